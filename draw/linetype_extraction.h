// The pattern of a linetype drawn along x between a start and an end point: dashes from lines and
// polylines, dots from points, gaps between them, and texts and shapes at their positions.
#pragma once

#include "linetype_definition.h"

#include <sds.h>

// The elements, ordered along x from s0 to s1 (s0.x <= s1.x), for the objects of the set; objects
// outside the span are reported and left out. t is the smallest length told apart.
LinetypeElements ExtractLinetypeElements(const Point3 s0, const Point3 s1, const SelectionSetName& set,
                                         double t);

// The steps, for tests: overlapping dashes joined into one; the dashes with dots at both ends and
// gaps between; the texts and shapes put in at their positions.
LinetypeElements MergeOverlappingDashes(double s0, double s1, const LinetypeElements& dashes);
LinetypeElements BuildDashGapSequence(double s0, double s1, LinetypeElements merged);
LinetypeElements InsertTextElements(const LinetypeElements& dashesAndGaps, LinetypeElements textLike,
                                    double t);
