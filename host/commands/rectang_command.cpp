// RECTANG: a closed four-vertex LWPOLYLINE from two opposite corners, its sides along the axes of
// the user's system and in its plane at the first corner's height. Corners in line give a flat one;
// the same corner twice is refused.
#include "commands/commands.h"

#include "commands/entity_edit.h"

#include "geometry/view_frames.h"

namespace host {

CommandTask RunRectang(Context& context) {
    Reply first = co_await context.Ask({"Specify first corner point: ", "", kWantPoint, false});
    Reply other = co_await context.Ask({"Specify other corner point: ", "", kWantPoint, false});
    Frame ucs = CurrentUcs();
    Vec3 a = ucs.PointFromWorld(first.point), b = ucs.PointFromWorld(other.point);
    if (a.x == b.x && a.y == b.y) {
        context.Print("The corners must differ.");
        co_return STATUS_ERROR;
    }
    Frame plane;
    Frame::FromExtrusion(ucs.zAxis, plane);
    GroupList data{Group::Text(0, "LWPOLYLINE"), Group::Integer(90, 4), Group::Integer(70, 1)};
    double elevation = 0.0;
    for (const Vec3& corner :
         {Vec3{a.x, a.y, a.z}, Vec3{b.x, a.y, a.z}, Vec3{b.x, b.y, a.z}, Vec3{a.x, b.y, a.z}}) {
        Vec3 at = plane.PointFromWorld(ucs.PointToWorld(corner));
        elevation = at.z;
        data.push_back(Group::Point(10, at.x, at.y, 0.0, 2));
    }
    data.insert(data.begin() + 3, Group::Real(38, elevation));
    if (!(ucs.zAxis == Vec3{0, 0, 1}))
        data.push_back(Group::Point(210, ucs.zAxis.x, ucs.zAxis.y, ucs.zAxis.z));
    std::string why;
    if (!MakeEntity(context.drawing(), std::move(data), &why)) {
        context.Print(why);
        co_return STATUS_ERROR;
    }
    co_return STATUS_OK;
}

} // namespace host
