// Coordinate systems of the host: the world (WCS), the user's (UCS), the display's (DCS) and an entity's
// own system (OCS, from its extrusion by the arbitrary-axis rule). Each is a right-handed orthonormal frame
// given in world coordinates; converting between two goes through the world.
#pragma once

#include "geometry/vector.h"

namespace host {

struct Frame {
    Vec3 origin{};
    Vec3 xAxis{1, 0, 0};
    Vec3 yAxis{0, 1, 0};
    Vec3 zAxis{0, 0, 1};

    static Frame World() { return {}; }
    // A frame from an origin and two axis directions (the y direction is made perpendicular to x);
    // false when the directions are zero or parallel.
    static bool FromAxes(const Vec3& origin, const Vec3& xDirection, const Vec3& yDirection, Frame& frame);
    // The entity system of an extrusion direction (group 210) by the arbitrary-axis rule, origin at the
    // world origin; false for a zero direction.
    static bool FromExtrusion(const Vec3& extrusion, Frame& frame);
    // The display system: origin at the view target, z along the view direction (towards the viewer),
    // x the arbitrary-axis x of that direction turned by -twist about z (so a view twisted by twist shows
    // the world turned by twist); false for a zero direction.
    static bool ForView(const Vec3& target, const Vec3& viewDirection, double twist, Frame& frame);

    bool IsWorld() const {
        return origin.x == 0 && origin.y == 0 && origin.z == 0 && xAxis.x == 1 && xAxis.y == 0 &&
               xAxis.z == 0 && yAxis.x == 0 && yAxis.y == 1 && yAxis.z == 0 && zAxis.x == 0 && zAxis.y == 0 &&
               zAxis.z == 1;
    }
    Vec3 PointToWorld(const Vec3& p) const { return origin + VectorToWorld(p); }
    Vec3 VectorToWorld(const Vec3& v) const { return xAxis * v.x + yAxis * v.y + zAxis * v.z; }
    Vec3 PointFromWorld(const Vec3& w) const { return VectorFromWorld(w - origin); }
    Vec3 VectorFromWorld(const Vec3& w) const { return {Dot(w, xAxis), Dot(w, yAxis), Dot(w, zAxis)}; }
};

// A point (or, with displacement set, a vector) given in one frame expressed in another.
inline Vec3 TransformBetween(const Vec3& p, const Frame& from, const Frame& to, bool displacement) {
    return displacement ? to.VectorFromWorld(from.VectorToWorld(p)) : to.PointFromWorld(from.PointToWorld(p));
}

} // namespace host
