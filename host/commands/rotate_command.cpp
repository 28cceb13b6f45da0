// ROTATE: turns the selected objects about a base point, in the plane of the user's system, by an
// angle in degrees (typed, or shown by a point from the base), or by Reference: from the direction
// of a reference angle (two points, or degrees) to a new one (a point seen from the base, or degrees).
#include "commands/commands.h"

#include "commands/entity_edit.h"

#include "geometry/view_frames.h"

#include <cmath>

namespace host {

namespace {

constexpr double kDegree = 3.141592653589793 / 180.0;

// The direction of `to` seen from `from` in the UCS's xy plane (radians).
double AngleInUcs(const Frame& ucs, const Vec3& from, const Vec3& to) {
    Vec3 a = ucs.PointFromWorld(from), b = ucs.PointFromWorld(to);
    return std::atan2(b.y - a.y, b.x - a.x);
}

// An angle answer: degrees, or the direction of a point from `from`; Enter gives 0.
double AngleOf(const Reply& reply, const Frame& ucs, const Vec3& from) {
    if (reply.kind == Reply::Kind::Number)
        return reply.number * kDegree;
    if (reply.kind == Reply::Kind::Point)
        return AngleInUcs(ucs, from, reply.point);
    return 0.0;
}

// The world transformation of a turn by `angle` about the UCS z axis through the base point.
Matrix4 TurnAbout(const Frame& ucs, const Vec3& base, double angle) {
    Matrix4 toWorld = Matrix4::FromFrame(ucs), fromWorld;
    toWorld.InvertAffine(fromWorld);
    Vec3 at = ucs.PointFromWorld(base);
    return toWorld * Matrix4::Translation(at) * Matrix4::RotationZ(angle) * Matrix4::Translation(-at) *
           fromWorld;
}

} // namespace

CommandTask RunRotate(Context& context) {
    std::vector<Slot> selected = co_await SelectObjects(context);
    if (selected.empty())
        co_return STATUS_ERROR;
    std::vector<Slot> objects = LeaveOutLocked(context, selected);
    Reply base = co_await context.Ask({"Specify base point: ", "", kWantPoint, false});
    Frame ucs = CurrentUcs();
    Query ask("Specify rotation angle or [Reference] <0>: ", "Reference",
              kWantKeyword | kWantReal | kWantPoint);
    ask.base = ucs.PointFromWorld(base.point);
    Reply answer = co_await context.Ask(ask);
    double angle = 0.0;
    if (answer.IsKeyword("Reference")) {
        Reply first = co_await context.Ask({"Specify the reference angle <0>: ", "", kWantReal | kWantPoint});
        double reference = first.kind == Reply::Kind::Number ? first.number * kDegree : 0.0;
        if (first.kind == Reply::Kind::Point) {
            Reply second = co_await context.Ask({"Specify second point: ", "", kWantPoint, false});
            reference = AngleInUcs(ucs, first.point, second.point);
        }
        Reply target = co_await context.Ask({"Specify the new angle <0>: ", "", kWantReal | kWantPoint});
        angle = AngleOf(target, ucs, base.point) - reference;
    } else {
        angle = AngleOf(answer, ucs, base.point);
    }
    Matrix4 turn = TurnAbout(ucs, base.point, angle);
    for (Slot slot : objects)
        TransformEntity(context.drawing(), slot, turn);
    co_return STATUS_OK;
}

} // namespace host
