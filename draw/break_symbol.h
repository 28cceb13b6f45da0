// The built-in break symbol of BREAKLINE's sPecify option.
#pragma once

#include <sds.h>

// Picks lines and lightweight polylines until Enter and cuts the zigzag of width 7 x the symbol
// size x the drawing scale into each at the pick. STATUS_OK on Enter, STATUS_CANCEL on a cancelled
// pick. Objects of other types are passed over silently, those on locked layers with a message.
int InsertBuiltInBreakSymbols(double symbolSize);

// The segment of the polyline (its vertices in order, the closing one last when it is closed)
// whose unbounded line lies nearest the point; ties keep the earlier. STATUS_ERROR for fewer than
// two vertices. Bulges are not looked at.
int FindNearestPolylineSegment(const EntityName& polyline, const Point3 pick, Point3 first, Point3 second);

// The distance from p to the unbounded line through a and b in the xy plane (to a when the two
// coincide within 0.0001).
double DistanceToLine(const Point3 a, const Point3 b, const Point3 p);
