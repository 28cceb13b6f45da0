// 3DFACE and SOLID: four-sided pieces from four points (Enter at the fourth repeats the third), then
// further pieces on the last edge until Enter. A 3DFACE keeps its corners in world coordinates with
// all edges visible; a SOLID keeps them in the order given, in the system of the UCS normal.
#include "commands/commands.h"

#include "commands/entity_edit.h"

#include "geometry/coordinate_system.h"
#include "geometry/view_frames.h"

#include <array>

namespace host {

namespace {

using Corners = std::array<Vec3, 4>;

// Asks the third and fourth corner of a piece; false on Enter at the third.
Task<bool> AskLastCorners(Context& context, Corners& corners) {
    Reply third = co_await context.Ask({"Specify third point: ", "", kWantPoint});
    if (third.kind == Reply::Kind::Enter)
        co_return false;
    corners[2] = third.point;
    Reply fourth = co_await context.Ask({"Specify fourth point or <exit>: ", "", kWantPoint});
    corners[3] = fourth.kind == Reply::Kind::Enter ? third.point : fourth.point;
    co_return true;
}

// The first piece's four corners, then one further piece per pair of corners until Enter; each
// piece made with make(corners), which gives false (the message printed) when the drawing refused it.
// `next` gives the first two corners of the following piece from the last one.
template <typename Make, typename Next>
CommandTask RunPieces(Context& context, Make make, Next next) {
    Corners corners;
    Reply first = co_await context.Ask({"Specify first point: ", "", kWantPoint});
    if (first.kind == Reply::Kind::Enter)
        co_return STATUS_OK;
    corners[0] = first.point;
    Reply second = co_await context.Ask({"Specify second point: ", "", kWantPoint, false});
    corners[1] = second.point;
    while (co_await AskLastCorners(context, corners)) {
        if (!make(corners))
            co_return STATUS_ERROR;
        corners = next(corners);
    }
    co_return STATUS_OK;
}

bool MakeOrSay(Context& context, GroupList data) {
    std::string why;
    if (MakeEntity(context.drawing(), std::move(data), &why))
        return true;
    context.Print(why);
    return false;
}

} // namespace

CommandTask RunFace(Context& context) {
    auto make = [&](const Corners& c) {
        GroupList data{Group::Text(0, "3DFACE")};
        for (int i = 0; i < 4; ++i)
            data.push_back(Group::Point(10 + i, c[i].x, c[i].y, c[i].z));
        data.push_back(Group::Integer(70, 0));
        return MakeOrSay(context, std::move(data));
    };
    // The next face goes on from the last edge, walked back so that the faces keep their sense.
    auto next = [](const Corners& c) { return Corners{c[3], c[2], {}, {}}; };
    co_return co_await RunPieces(context, make, next);
}

CommandTask RunSolid(Context& context) {
    Frame plane;
    Vec3 normal = CurrentUcs().zAxis;
    Frame::FromExtrusion(normal, plane);
    auto make = [&](const Corners& c) {
        GroupList data{Group::Text(0, "SOLID")};
        for (int i = 0; i < 4; ++i) {
            Vec3 at = plane.PointFromWorld(c[i]);
            data.push_back(Group::Point(10 + i, at.x, at.y, at.z));
        }
        if (!(normal == Vec3{0, 0, 1}))
            data.push_back(Group::Point(210, normal.x, normal.y, normal.z));
        return MakeOrSay(context, std::move(data));
    };
    // The next piece starts on the last two corners, in the order they were given.
    auto next = [](const Corners& c) { return Corners{c[2], c[3], {}, {}}; };
    co_return co_await RunPieces(context, make, next);
}

} // namespace host
