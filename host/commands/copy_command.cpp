// COPY: one copy of the selected objects, placed by the displacement of two points.
#include "commands/commands.h"

#include "commands/entity_edit.h"
#include "commands/transfer.h"

namespace host {

CommandTask RunCopy(Context& context) {
    std::vector<Slot> selected = co_await SelectObjects(context);
    if (selected.empty())
        co_return STATUS_ERROR;
    std::vector<Slot> objects = LeaveOutLocked(context, selected);
    Vec3 displacement = co_await AskDisplacement(context);
    for (Slot slot : objects)
        MoveEntity(context.drawing(), CopyEntity(context.drawing(), slot), displacement);
    co_return STATUS_OK;
}

} // namespace host
