// Intersections of lines and of entity pieces.
#pragma once

#include "geometry/primitives.h"
#include "geometry/vector.h"

#include <vector>

namespace host {

// The intersection of the line through a1 and a2 with the line through b1 and b2, in 3D: lines that do not
// meet within a tolerance (skew lines at different heights included) have none, and neither have parallel
// or collinear lines nor a line given by two equal points. With onSegments the point must lie on both
// segments, their end points included within the tolerance. The tolerance is 1e-10 of the largest
// coordinate involved (at least 1e-10). The result is the point on the first line.
bool IntersectLines(const Vec3& a1, const Vec3& a2, const Vec3& b1, const Vec3& b2, bool onSegments,
                    Vec3& result);

struct PieceIntersection {
    double paramFirst = 0.0;
    double paramSecond = 0.0;
    Vec3 point{}; // on the first piece, in the pieces' coordinates
};

// Where two pieces meet in the xy plane of their coordinates (z is ignored), within their parameter
// ranges. Collinear overlapping lines give one point, the start of the overlap along the first piece.
std::vector<PieceIntersection> IntersectPiecesXY(const Piece& first, const Piece& second);

} // namespace host
