// LINE: one LINE entity for each segment between the points given, until Enter.
#include "commands/commands.h"

#include "commands/entity_edit.h"

namespace host {

// An Enter at the first prompt ends the command with nothing drawn.
CommandTask RunLine(Context& context) {
    Reply first = co_await context.Ask({"Specify first point: ", "", kWantPoint});
    if (first.kind == Reply::Kind::Enter)
        co_return STATUS_OK;
    Vec3 from = first.point;
    for (;;) {
        Reply next = co_await context.Ask({"Specify next point: ", "", kWantPoint});
        if (next.kind == Reply::Kind::Enter)
            co_return STATUS_OK;
        std::string why;
        // Each segment enters the drawing as soon as its end point is given, so the ones already
        // made stay when a later one is refused or Enter ends the loop.
        if (!MakeEntity(context.drawing(),
                        {Group::Text(0, "LINE"), Group::Point(10, from.x, from.y, from.z),
                         Group::Point(11, next.point.x, next.point.y, next.point.z)},
                        &why)) {
            context.Print(why);
            co_return STATUS_ERROR;
        }
        // The end of this segment starts the next, so the segments join up.
        from = next.point;
    }
}

} // namespace host
