// The selection tests: whether an entity's shape lies inside a window or polygon, touches one (the
// crossing forms), or is crossed by a fence. Every test works in the xy plane of the shape's coordinates;
// callers bring the shape into the selection's frame first (Shape::InFrame). Boundaries count as inside.
#pragma once

#include "geometry/primitives.h"

#include <vector>

namespace host {

struct Rect {
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;

    // The rectangle spanned by two opposite corners in any order.
    static Rect FromCorners(const Vec3& a, const Vec3& b);
    bool Contains(const Vec3& p) const { return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY; }
};

// Whole shape within the window (a shape with unbounded pieces never is).
bool ShapeInsideRect(const Shape& shape, const Rect& window);
// Some part of the shape within the window, or, for a filled shape, the window within its area.
bool ShapeTouchesRect(const Shape& shape, const Rect& window);
// The same for a closed polygon given by its corners (the closing edge is implied).
bool ShapeInsidePolygon(const Shape& shape, const std::vector<Vec3>& polygon);
bool ShapeTouchesPolygon(const Shape& shape, const std::vector<Vec3>& polygon);
// Some piece of the shape meets the open chain of fence points; a fence of one point meets what passes
// through that point.
bool ShapeCrossesFence(const Shape& shape, const std::vector<Vec3>& fence);

// Whether a point lies within the area that a filled shape's outline (its pieces in order) encloses.
bool FilledAreaContains(const Shape& shape, const Vec3& p);

// Point in polygon in the xy plane, points on an edge included.
bool PolygonContains(const std::vector<Vec3>& polygon, const Vec3& p);

} // namespace host
