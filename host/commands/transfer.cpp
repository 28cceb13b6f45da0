/*
 * Moves the selected objects, or copies of them, by one world displacement, which is asked for
 * only after the selection has been made and its locked objects left out.
 */
#include "commands/transfer.h"

#include "commands/commands.h"
#include "commands/entity_edit.h"
#include "geometry/view_frames.h"

namespace host {

Task<Vec3> AskDisplacement(Context& context) {
    Reply base = co_await context.Ask({"Specify base point or displacement: ", "", kWantPoint, false});
    Reply second = co_await context.Ask(
        {"Specify second point of displacement or <use first point as displacement>: ", "", kWantPoint});
    if (second.kind == Reply::Kind::Enter) {
        // The point's coordinates in the user's system become the vector, so a typed 2,1 moves by
        // 2,1 along its axes wherever its origin lies.
        Frame ucs = CurrentUcs();
        co_return ucs.VectorToWorld(ucs.PointFromWorld(base.point));
    }
    co_return second.point - base.point;
}

CommandTask TransferSelected(Context& context, bool copy) {
    std::vector<Slot> selected = co_await SelectObjects(context);
    if (selected.empty())
        co_return STATUS_ERROR;
    std::vector<Slot> objects = LeaveOutLocked(context, selected);
    Vec3 displacement = co_await AskDisplacement(context);
    for (Slot slot : objects)
        MoveEntity(context.drawing(), copy ? CopyEntity(context.drawing(), slot) : slot, displacement);
    co_return STATUS_OK;
}

} // namespace host
