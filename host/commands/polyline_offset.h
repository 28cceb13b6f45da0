// The offset of a 2D polyline in its own plane, as OFFSET makes it: every segment moved sideways by the
// distance (an arc segment becomes the concentric arc), the joints closed as "OFFSETGAPTYPE" says, and
// the segments that the offset swallows (short ones on the inner side of a bend, arcs whose radius would
// fall to zero or below) left out.
#pragma once

#include "commands/polylines.h"

#include <optional>
#include <vector>

namespace host {

// How the gaps at the outer side of a corner are closed: the two segments extended until they meet,
// an arc about the corner, or a straight chamfer that lies at the offset distance from the corner.
enum class OffsetGap { Extend = 0, Fillet = 1, Chamfer = 2 };

// The nearest segment of a chain of vertices (x, y, bulge; the closing segment too when closed) to a
// point of the chain's plane: its distance from the point, and the point's side of it, +1 on the left
// (looking along the segment), -1 on the right, 0 on the segment itself. Nothing for a chain without
// a segment of some length.
struct SegmentSide {
    double distance = 0.0;
    int side = 0;
};
std::optional<SegmentSide> NearestSegmentSide(const std::vector<PolylineVertex>& vertices, bool closed,
                                              double x, double y);

// The vertices of the chain offset by `distance` to the left (to the right when negative), with the
// widths of the segments they come from. Nothing when nothing is left of the chain.
std::optional<std::vector<PolylineVertex>> OffsetVertices(const std::vector<PolylineVertex>& vertices,
                                                          bool closed, double distance, OffsetGap gap);

} // namespace host
