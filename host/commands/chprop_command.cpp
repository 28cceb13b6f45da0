// CHPROP: the properties of the selected objects.
#include "commands/commands.h"

namespace host {

CommandTask RunChprop(Context& context) {
    std::vector<Slot> selected = co_await SelectObjects(context);
    if (selected.empty())
        co_return STATUS_ERROR;
    co_return co_await ChangeProperties(context, LeaveOutLocked(context, selected), false);
}

} // namespace host
