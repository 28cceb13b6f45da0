/*
 * Decides by plane geometry whether shapes lie inside, touch or cross a rectangle, polygon or
 * fence. The touch and fence tests turn the boundary into segment pieces and intersect the shape's
 * exact pieces with them. The polygon containment tests instead replace arcs by fine chords and
 * work on the resulting points. A touch test that finds no contact ends by asking whether a filled
 * shape surrounds the selection area. The functions keep no state between calls and ignore z.
 */
#include "geometry/region.h"

#include "geometry/intersect.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

// Chord error allowed when an arc is replaced by chords for the polygon tests, relative to its size.
constexpr double kRelativeSagitta = 1e-6;

std::vector<Piece> PolygonEdges(const std::vector<Vec3>& corners, bool closed) {
    std::vector<Piece> edges;
    for (size_t i = 0; i + 1 < corners.size(); ++i) {
        edges.push_back(Piece::MakeSegment(corners[i], corners[i + 1]));
    }
    // Two corners would give the same edge again in reverse, so closing needs at least three.
    if (closed && corners.size() > 2) {
        edges.push_back(Piece::MakeSegment(corners.back(), corners.front()));
    }
    return edges;
}

bool PieceMeetsAny(const Piece& piece, const std::vector<Piece>& edges) {
    return std::any_of(edges.begin(), edges.end(),
                       [&](const Piece& edge) { return !IntersectPiecesXY(piece, edge).empty(); });
}

// Rounding error grows with the size of the coordinates, so the tolerance does too: a largest
// coordinate of 50000 gives 5e-5. The floor of 1 keeps it at 1e-9 or more near the origin.
double OnEdgeTolerance(const std::vector<Vec3>& polygon) {
    double scale = 1.0;
    for (const Vec3& p : polygon) {
        scale = std::max(scale, std::max(std::fabs(p.x), std::fabs(p.y)));
    }
    return 1e-9 * scale;
}

double SegmentDistanceXY(const Vec3& p, const Vec3& a, const Vec3& b) {
    const Piece segment = Piece::MakeSegment(a, b);
    return DistanceXY(segment.At(NearestParamXY(segment, p)), p);
}

// Points of a bounded piece fine enough that chords between them stand for it.
std::vector<Vec3> PieceOutline(const Piece& piece) {
    // The longer axis sets the scale, so an arc of radius 100 may deviate from its chords by 1e-4.
    // Other kinds have no curvature and pass 0.
    const double size = piece.kind == Piece::Kind::Arc ? std::max(Length(piece.u), Length(piece.v)) : 0.0;
    return SamplePiece(piece, size * kRelativeSagitta);
}

// Twice the signed area of the triangle abc in xy: positive when c lies left of the direction from
// a to b, zero when the three are in line.
double Orientation(const Vec3& a, const Vec3& b, const Vec3& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Segments that cross each other at a point inside both (touching does not count).
bool CrossProperly(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, double tolerance) {
    // Dividing by the segment's length turns each orientation into a distance from its line, which
    // can be compared with the tolerance. The tiny floor avoids 0/0 for a segment of no length,
    // which then never crosses.
    const double scaleAB = std::max(DistanceXY(a, b), 1e-300);
    const double scaleCD = std::max(DistanceXY(c, d), 1e-300);
    const double o1 = Orientation(a, b, c) / scaleAB;
    const double o2 = Orientation(a, b, d) / scaleAB;
    const double o3 = Orientation(c, d, a) / scaleCD;
    const double o4 = Orientation(c, d, b) / scaleCD;
    // Each segment's ends must lie on opposite sides of the other's line. For (0,0)-(10,0) and
    // (5,-2)-(5,3) the distances are -2 and 3, then 5 and -5, so they cross; an end on the other
    // line gives 0 and does not.
    return ((o1 > tolerance && o2 < -tolerance) || (o1 < -tolerance && o2 > tolerance)) &&
           ((o3 > tolerance && o4 < -tolerance) || (o3 < -tolerance && o4 > tolerance));
}

} // namespace

bool FilledAreaContains(const Shape& shape, const Vec3& p) {
    if (!shape.filled) {
        return false;
    }
    const Extents bounds = shape.Bounds();
    if (bounds.unbounded || p.x < bounds.min.x || p.x > bounds.max.x || p.y < bounds.min.y ||
        p.y > bounds.max.y) {
        return false;
    }
    std::vector<Vec3> outline;
    for (const Piece& piece : shape.pieces) {
        if (!piece.IsBounded()) {
            return false;
        }
        const std::vector<Vec3> points = PieceOutline(piece);
        // The pieces must follow one another end to end, since the joined points are read as one
        // polygon. A joint repeated by two pieces makes an edge of no height, which leaves the
        // crossing count unchanged.
        outline.insert(outline.end(), points.begin(), points.end());
    }
    return PolygonContains(outline, p);
}

Rect Rect::FromCorners(const Vec3& a, const Vec3& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

bool ShapeInsideRect(const Shape& shape, const Rect& window) {
    if (shape.IsEmpty()) {
        return false;
    }
    const Extents bounds = shape.Bounds();
    // The window is axis-aligned, so holding two opposite corners of the bounds means holding
    // everything between them.
    return !bounds.unbounded && window.Contains(bounds.min) && window.Contains(bounds.max);
}

bool ShapeTouchesRect(const Shape& shape, const Rect& window) {
    const std::vector<Vec3> corners = {{window.minX, window.minY, 0},
                                       {window.maxX, window.minY, 0},
                                       {window.maxX, window.maxY, 0},
                                       {window.minX, window.maxY, 0}};
    const std::vector<Piece> edges = PolygonEdges(corners, true);
    for (const Piece& piece : shape.pieces) {
        Extents bounds;
        AddPieceExtents(piece, bounds);
        if (!bounds.unbounded && (bounds.max.x < window.minX || bounds.min.x > window.maxX ||
                                  bounds.max.y < window.minY || bounds.min.y > window.maxY)) {
            continue;
        }
        // A piece wholly within the window meets no edge, so its start point has to reveal it. An
        // Xline has no finite start, but one that passes through the window must meet an edge.
        if ((piece.IsBounded() || piece.kind == Piece::Kind::Ray) && window.Contains(piece.StartPoint())) {
            return true;
        }
        for (const Piece& edge : edges) {
            if (!IntersectPiecesXY(piece, edge).empty()) {
                return true;
            }
        }
    }
    // No piece reaches the window here, so it lies entirely inside or entirely outside the filled
    // area, and one corner decides for all of it.
    return FilledAreaContains(shape, corners[0]);
}

bool PolygonContains(const std::vector<Vec3>& polygon, const Vec3& p) {
    const size_t n = polygon.size();
    if (n < 3) {
        return false;
    }
    const double tolerance = OnEdgeTolerance(polygon);
    bool inside = false;
    // j trails i by one and starts at the last corner, which brings in the closing edge.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec3& a = polygon[i];
        const Vec3& b = polygon[j];
        if (SegmentDistanceXY(p, a, b) <= tolerance) {
            return true;
        }
        // Counts the edges that a ray from p towards +x crosses; an odd count means inside. The
        // strict comparison on both ends counts a corner at p's height once and skips horizontal
        // edges, so the division never meets zero. In the triangle (0,0), (4,0), (0,4), the point
        // (1,1) crosses only the slanted edge, at x = 3, and is inside.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

bool ShapeInsidePolygon(const Shape& shape, const std::vector<Vec3>& polygon) {
    if (shape.IsEmpty() || polygon.size() < 3) {
        return false;
    }
    const double tolerance = OnEdgeTolerance(polygon);
    for (const Piece& piece : shape.pieces) {
        if (!piece.IsBounded()) {
            return false;
        }
        const std::vector<Vec3> outline = PieceOutline(piece);
        for (size_t i = 0; i < outline.size(); ++i) {
            if (!PolygonContains(polygon, outline[i])) {
                return false;
            }
            if (i + 1 == outline.size()) {
                continue;
            }
            // Sample points inside are not enough for a concave polygon, where a chord can leave
            // and return across a notch. Only proper crossings count, so a shape may run along the
            // boundary or touch it.
            for (size_t k = 0; k < polygon.size(); ++k) {
                if (CrossProperly(outline[i], outline[i + 1], polygon[k], polygon[(k + 1) % polygon.size()],
                                  tolerance)) {
                    return false;
                }
            }
        }
    }
    return true;
}

bool ShapeTouchesPolygon(const Shape& shape, const std::vector<Vec3>& polygon) {
    if (polygon.size() < 3) {
        return false;
    }
    const std::vector<Piece> edges = PolygonEdges(polygon, true);
    for (const Piece& piece : shape.pieces) {
        if ((piece.IsBounded() || piece.kind == Piece::Kind::Ray) &&
            PolygonContains(polygon, piece.StartPoint())) {
            return true;
        }
        if (PieceMeetsAny(piece, edges)) {
            return true;
        }
    }
    // The polygon may lie wholly within a filled outline.
    return FilledAreaContains(shape, polygon.front());
}

bool ShapeCrossesFence(const Shape& shape, const std::vector<Vec3>& fence) {
    // A single point yields no edges, so it is intersected as a point piece instead.
    if (fence.size() == 1) {
        const Piece point = Piece::MakePoint(fence.front());
        return std::any_of(shape.pieces.begin(), shape.pieces.end(),
                           [&](const Piece& piece) { return !IntersectPiecesXY(point, piece).empty(); });
    }
    if (fence.empty()) {
        return false;
    }
    // The fence stays open: a shape lying only between its last and first points is not crossed.
    const std::vector<Piece> edges = PolygonEdges(fence, false);
    return std::any_of(shape.pieces.begin(), shape.pieces.end(),
                       [&](const Piece& piece) { return PieceMeetsAny(piece, edges); });
}

} // namespace host
