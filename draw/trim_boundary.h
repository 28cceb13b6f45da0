// The geometry of the extended trim: a boundary's outline as a list of points with its arcs broken
// into chords, conversions of point lists between coordinate systems, the view's window and pixel
// size, a fence clipped to the window that must never cross the boundary, and the test that refuses
// an outline crossing itself. Point lists are chains of TYPE_POINT nodes from sds_newrb (an empty
// list is a null chain); whoever holds the head releases it with sds_relrb. Coordinate systems are
// the codes sds_trans takes: 0 world, 1 user, 2 display.
#pragma once

#include <sds.h>

using PointList = ResultBuffer*;

// A segment of the self-crossing test.
struct Segment3d {
    Point3 start = {0, 0, 0};
    Point3 end = {0, 0, 0};
};

// A new node holding a copy of the point, linked at the end of the list. STATUS_OK.
int AppendPointResultBuffer(PointList* list, const Point3 point);
// The extent of the list's points in x and y. STATUS_ERROR for an empty list.
int GetPointListBounds(const ResultBuffer* list, double& minX, double& maxX, double& minY, double& maxY);

// One sds_trans each, from an entity's own system or between two coded systems. STATUS_OK; the
// result may be the point itself.
int TransEntityPoint(const Point3 point, const EntityName* entity, short target, Point3 result);
int TransPoint(const Point3 point, short source, short target, Point3 result);
// Every point of the list converted in place: from `source`, or from the entity's own system when
// `source` is -1. STATUS_OK.
int TransformPointList(ResultBuffer* list, const EntityName* entity, short source, short target);

// The corners of the view in the user's system ("viewsize", "screensize", "viewctr"), z 0.
int GetViewCorners(Point3 lowerLeft, Point3 upperRight);
// The size of one screen pixel in drawing units.
int GetPixelSize(double& size);

// The vertices of a POLYLINE or LWPOLYLINE, without their arcs, converted into the target system and
// appended to the list; a closed one repeats its first vertex at the end. STATUS_NONE when the entity
// cannot be read.
int GetPolylineVertices(const EntityName* entity, short target, PointList* list);
// A heavy POLYLINE through the points (world), made with sds_entmake. STATUS_OK.
int MakePolylineFromPoints(const ResultBuffer* list);

// The central angle of a chord of sagitta `tolerance` on a circle of `radius`.
double ChordStepAngle(double radius, double tolerance);
// atan(y / x), and ±1.5708 or 0 for x exactly 0.
double GuardedAtan(double y, double x);
// Appends the arc from `start` about `centre` through `sweep` (signed, radians): samples every
// 40 degrees, or at the chord step of `tolerance` when `useTolerance` is set, at least four steps,
// stopping short of the end angle, then the end point. A point equal to the one before is left out.
int SampleArc(const Point3 centre, const Point3 start, const Point3 end, double sweep, bool useTolerance,
              double tolerance, PointList* list);
// The centre and signed sweep of a polyline segment's arc of bulge `bulge` from p1 to p2.
void GetBulgeArc(const Point3 p1, const Point3 p2, double bulge, Point3 centre, double& sweep);

// The outline of a POLYLINE, LWPOLYLINE, LINE, CIRCLE or ARC in the user's system, appended to the
// list (another type adds nothing). STATUS_ERROR when the entity has no type.
int GetBoundaryOutline(const EntityName* entity, bool useTolerance, double tolerance, PointList* list);

// One clipping pass of p (towards q) to the window: a point left or right of it moves onto that edge
// (p itself moves too); then a point below or above it moves onto that edge in the result only.
void ClipPointToWindow(Point3 p, const Point3 q, double minX, double minY, double maxX, double maxY,
                       Point3 result);
// The offset list clipped to the window as a fence, left empty when a segment of the offset list
// crosses or touches a segment of the boundary. The offset list's points may move onto the window.
int BuildWindowFence(const ResultBuffer* boundary, ResultBuffer* offset, const Point3 lowerLeft,
                     const Point3 upperRight, PointList* fence);
// Whether two segments of the list that are not neighbours meet; the first meeting (in the order of
// the first segment, then the second) is left in `crossing`. With `withMessage`, says so.
bool HasSelfCrossing(const ResultBuffer* list, bool withMessage, Point3 crossing);
