// SCALE: scales the selected objects uniformly about a base point by a factor above 0, typed or
// shown by the distance of a point from the base.
#include "commands/commands.h"

#include "commands/entity_edit.h"

#include "geometry/view_frames.h"

namespace host {

CommandTask RunScale(Context& context) {
    std::vector<Slot> selected = co_await SelectObjects(context);
    if (selected.empty())
        co_return STATUS_ERROR;
    std::vector<Slot> objects = LeaveOutLocked(context, selected);
    Reply base = co_await context.Ask({"Specify base point: ", "", kWantPoint, false});
    Query ask("Specify scale factor: ", "", kWantReal | kWantPoint, false);
    ask.base = CurrentUcs().PointFromWorld(base.point);
    Reply answer = co_await context.Ask(ask);
    double factor = answer.kind == Reply::Kind::Point ? Distance(answer.point, base.point) : answer.number;
    if (!(factor > 0)) {
        context.Print("Value must be positive and nonzero.");
        co_return STATUS_ERROR;
    }
    Matrix4 scaling = Matrix4::Translation(base.point) * Matrix4::Scale({factor, factor, factor}) *
                      Matrix4::Translation(-base.point);
    for (Slot slot : objects)
        TransformEntity(context.drawing(), slot, scaling);
    co_return STATUS_OK;
}

} // namespace host
