/*
 * Builds right-handed orthonormal frames from two axes, an extrusion or a view; where a direction
 * is unusable, false is returned before the caller's frame is written.
 */
#include "geometry/coordinate_system.h"

#include <cmath>

namespace host {

bool Frame::FromAxes(const Vec3& origin, const Vec3& xDirection, const Vec3& yDirection, Frame& frame) {
    const Vec3 x = Normalized(xDirection);
    const Vec3 z = Normalized(Cross(x, yDirection));
    if (Length(x) == 0.0 || Length(z) == 0.0) {
        return false;
    }
    // Crossing z with x squares up a slanted y: x (1,0,0) with y (1,1,0) gives z (0,0,1) and a
    // stored y axis of (0,1,0).
    frame = {origin, x, Cross(z, x), z};
    return true;
}

bool Frame::FromExtrusion(const Vec3& extrusion, Frame& frame) {
    const Vec3 n = Normalized(extrusion);
    if (Length(n) == 0.0) {
        return false;
    }
    // The arbitrary-axis rule: near the world z axis the x axis is taken from the world y axis.
    constexpr double kLimit = 1.0 / 64.0;
    const Vec3 helper = (std::fabs(n.x) < kLimit && std::fabs(n.y) < kLimit) ? Vec3{0, 1, 0} : Vec3{0, 0, 1};
    const Vec3 x = Normalized(Cross(helper, n));
    frame = {{}, x, Cross(n, x), n};
    return true;
}

bool Frame::ForView(const Vec3& target, const Vec3& viewDirection, double twist, Frame& frame) {
    Frame base;
    if (!FromExtrusion(viewDirection, base)) {
        return false;
    }
    const double c = std::cos(twist);
    const double s = std::sin(twist);
    // At a twist of 90 degrees the x axis becomes the base's negative y axis.
    frame = {target, base.xAxis * c - base.yAxis * s, base.xAxis * s + base.yAxis * c, base.zAxis};
    return true;
}

} // namespace host
