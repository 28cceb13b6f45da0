#include "commands/transfer.h"

#include "geometry/view_frames.h"

namespace host {

Task<Vec3> AskDisplacement(Context& context) {
    Reply base = co_await context.Ask({"Specify base point or displacement: ", "", kWantPoint, false});
    Reply second = co_await context.Ask(
        {"Specify second point of displacement or <use first point as displacement>: ", "", kWantPoint});
    if (second.kind == Reply::Kind::Enter) {
        Frame ucs = CurrentUcs();
        co_return ucs.VectorToWorld(ucs.PointFromWorld(base.point));
    }
    co_return second.point - base.point;
}

} // namespace host
