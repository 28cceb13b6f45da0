// Polygon and fence corners picked one after another with a rubber band following the cursor; U takes
// the last point back, and a polygon refuses a pick whose new edges would cross an earlier edge. No
// line stays on the screen afterwards.
#pragma once

#include <sds.h>

#include <array>
#include <vector>

using PolygonPoint = std::array<double, 3>;

// Modes: 0 a fence; 1 a crossing and 2 a window polygon (alike here).
// STATUS_NONE when fewer than two points were entered; else STATUS_OK with 0x10000 when Shift was
// down at a first-point pick and 0x20000 when it was down as the input ended.
int GetPolygonPoints(int mode, std::vector<PolygonPoint>& points);

// One rubber-band input: STATUS_OK with the picked point, STATUS_NONE (Enter, space, an input of
// type 12), STATUS_KEYWORD (U) or STATUS_CANCEL.
int TrackPolygonPoint(int mode, const Point3 first, const Point3 previous, Point3 picked);
// Draws the rubber band for the cursor; drawn again with the same arguments it is erased.
void DrawRubberBand(int mode, const Point3 first, const Point3 previous, const Point3 cursor);
// 1 when the candidate's new edges cross no stored edge (touching at shared corners within 0.001
// allowed), else 0.
int IsPolygonPointValid(const Point3 candidate, const std::vector<PolygonPoint>& points);
// The segments' intersection in the output; STATUS_OK, or a failure status when they do not meet (an
// intersection of the lines within 0.001 of an end counts as a meeting).
int IntersectSegments(const Point3 a, const Point3 b, const Point3 c, const Point3 d, Point3 result);
double Distance3d(const Point3 a, const Point3 b);
