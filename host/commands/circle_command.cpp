// CIRCLE: a circle by its centre and its radius or diameter, in the plane of the user's system.
#include "commands/commands.h"

#include "commands/entity_edit.h"

#include "geometry/view_frames.h"

namespace host {

// Asks for the centre first because the second answer may be a point, which gives the size by its
// distance from that centre.
CommandTask RunCircle(Context& context) {
    Reply centre = co_await context.Ask({"Specify center point for circle: ", "", kWantPoint, false});
    Reply size = co_await context.Ask({"Specify radius of circle or [Diameter]: ", "Diameter",
                                       kWantKeyword | kWantReal | kWantPoint, false});
    double factor = 1.0;
    if (size.kind == Reply::Kind::Keyword) {
        size = co_await context.Ask({"Specify diameter of circle: ", "", kWantReal | kWantPoint, false});
        factor = 0.5;
    }
    // After Diameter, 10 or a point 10 units from the centre gives a radius of 5. Both points are
    // in world coordinates, so they can be measured before the change of frame.
    double radius =
        factor * (size.kind == Reply::Kind::Point ? Distance(size.point, centre.point) : size.number);
    // The negated test refuses NaN as well as a size point lying on the centre, which gives 0.
    if (!(radius > 0)) {
        context.Print("Value must be positive and nonzero.");
        co_return STATUS_ERROR;
    }
    Frame plane;
    Vec3 normal = CurrentUcs().zAxis;
    Frame::FromExtrusion(normal, plane);
    // Group 10 is stored in the frame of the normal, so at.z is the height along it.
    Vec3 at = plane.PointFromWorld(centre.point);
    GroupList data{Group::Text(0, "CIRCLE"), Group::Point(10, at.x, at.y, at.z), Group::Real(40, radius)};
    if (!(normal == Vec3{0, 0, 1}))
        data.push_back(Group::Point(210, normal.x, normal.y, normal.z));
    std::string why;
    if (!MakeEntity(context.drawing(), std::move(data), &why)) {
        context.Print(why);
        co_return STATUS_ERROR;
    }
    co_return STATUS_OK;
}

} // namespace host
