// Filter lines made from a picked entity's list: one line per property the entity's type knows,
// with the display texts of distances, angles and colour numbers that typed lines share.
#pragma once

#include "filter_records.h"

// A length and an angle (radians) as the drawing shows them: at the drawing's precision when that
// text reads back within 1e-6, else with up to 15 places and no trailing zeros.
CString FormatDistanceText(double value);
CString FormatAngleText(double angle);
// "7 - 白", "256 - 随层", or the number for colours without a name.
CString ColorNumberText(int colour);
// The label left-aligned in `width` bytes, as the display texts begin.
CString PaddedLabel(const char* label, int width);
// The display text of an entity-type line for the label of the type's row.
CString EntityTypeLineText(const char* typeLabel);

// The lines of one entity type, appended to the target. The list is the caller's; the polyline
// builder changes it (an LWPOLYLINE reads as a POLYLINE, its elevation made a group 38).
int AddArcProperties(ResultBuffer* list, FilterList& target);
int AddAttributeProperties(ResultBuffer* list, FilterList& target);
int AddBlockProperties(ResultBuffer* list, FilterList& target);
int AddBodyProperties(ResultBuffer* list, FilterList& target);
int AddCircleProperties(ResultBuffer* list, FilterList& target);
int AddDimensionProperties(ResultBuffer* list, FilterList& target);
int AddEllipseProperties(ResultBuffer* list, FilterList& target);
int AddImageProperties(ResultBuffer* list, FilterList& target);
int AddLeaderProperties(ResultBuffer* list, FilterList& target);
int AddLineProperties(ResultBuffer* list, FilterList& target);
int AddMultiLineProperties(ResultBuffer* list, FilterList& target);
int AddPointProperties(ResultBuffer* list, FilterList& target);
int AddPolylineProperties(ResultBuffer* list, FilterList& target);
int AddRayProperties(ResultBuffer* list, FilterList& target);
int AddRegionProperties(ResultBuffer* list, FilterList& target);
int AddShapeProperties(ResultBuffer* list, FilterList& target);
int AddSolidProperties(ResultBuffer* list, FilterList& target);
int Add3dSolidProperties(ResultBuffer* list, FilterList& target);
int AddSplineProperties(ResultBuffer* list, FilterList& target);
int AddTextProperties(ResultBuffer* list, FilterList& target);
int AddToleranceProperties(ResultBuffer* list, FilterList& target);
int AddTraceProperties(ResultBuffer* list, FilterList& target);
int Add3dFaceProperties(ResultBuffer* list, FilterList& target);
int AddViewportProperties(ResultBuffer* list, FilterList& target);
int AddXlineProperties(ResultBuffer* list, FilterList& target);
