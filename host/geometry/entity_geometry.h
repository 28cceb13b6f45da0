// The geometry of the drawing's entities: an entity's shape in world coordinates (for selection,
// picking, snapping, lengths and extents), its own coordinate system, and the text box of a text.
//
// Entities are read from their group lists as the database keeps them, angles in degrees where the
// drawing file has degrees (IsDegreeAngle: ARC 50 and 51, TEXT 50, INSERT 50, ...).
//
// Shapes by type:
// - POINT, SHAPE, TOLERANCE: the point 10. LINE: 10 to 11. RAY, XLINE: from 10 along 11.
// - CIRCLE, ARC: in the entity system of 210, centre 10, radius 40, angles 50 to 51 counter-clockwise.
// - ELLIPSE: centre 10, major axis 11, ratio 40, parameters 41 to 42, about 210.
// - LWPOLYLINE: the vertices 10 at elevation 38 in the system of 210, each segment an arc when the 42
//   after its first vertex is not 0, closed when 70 has bit 1. POLYLINE: its VERTEX entities likewise
//   (spline frame points, 70 bit 16, left out); a 3D polyline (70 bit 8) and a mesh (bit 16) in world
//   coordinates, a polyface mesh (bit 64) as its vertex points.
// - SPLINE: sampled from its control points, knots and weights (or fit points), chord error 1e-4 of its
//   size.
// - TEXT, ATTDEF, ATTRIB: the text box turned by 50 about 10, or about 11 placed by the justification
//   (72, 73) when the text is justified; MTEXT: its box hanging from the top-left corner as the
//   attachment 71 places it at 10, along 11 (or 50). Filled.
// - SOLID, TRACE: the outline 10 11 13 12 in the system of 210, filled; 3DFACE: 10 11 12 13.
// - LEADER: the vertices 10; MLINE: the vertices 11. WIPEOUT, IMAGE: the parallelogram of 10, 11, 12 and
//   13, filled. VIEWPORT: the rectangle of 40 by 41 about 10.
// - INSERT: the entities of its block (base point 10 of BLOCK) scaled by 41, 42, 43, turned by 50 and
//   moved to 10 in the system of 210, once for each of 70 columns and 71 rows 44 and 45 apart; its
//   ATTRIB entities as they stand. DIMENSION: the entities of its block 2. Blocks nest 16 deep at most.
//   Block members that are not drawn are left out: erased or invisible ones, and those on a frozen or
//   off layer other than "0" (a member on "0" follows the reference's layer).
// - Any other type (HATCH, REGION, 3DSOLID, ...) has no shape.
#pragma once

#include "geometry/coordinate_system.h"
#include "geometry/primitives.h"
#include "geometry/spline.h"
#include "geometry/text_box.h"
#include "host/database.h"

namespace host {

Shape EntityShape(const Drawing& drawing, const DbObject& entity);

// A polyline segment from p to q, given in the polyline's plane (its entity system, elevation as z),
// with the bulge b (the tangent of a quarter of the included angle, positive counter-clockwise): a
// segment, or a circular arc whose parameter is the angle in that plane; in world coordinates.
Piece PolylineSegment(const Frame& plane, const Vec3& p, const Vec3& q, double bulge);

// A box in world coordinates that holds the shape of a LINE, CIRCLE, ARC, LWPOLYLINE, TEXT, ATTDEF,
// ATTRIB or MTEXT, read from its groups without making the shape (cheaper, and never smaller; a text's
// is the box of its shape); false for other types and for a text that cannot be measured.
bool QuickBounds(const Drawing& drawing, const DbObject& entity, Extents& box);
// The same box's corners in a frame, bounded again.
bool QuickBoundsIn(const Drawing& drawing, const DbObject& entity, const Frame& frame, Extents& box);

// A window, polygon or fence of a selection, its points given in a frame (the UCS for the selections
// of sds_ssget): whether it selects an entity by the entity's shape in that frame's xy plane.
struct SelectionRegion {
    enum class Kind { Window, Crossing, WindowPolygon, CrossingPolygon, Fence };
    Kind kind = Kind::Window;
    std::vector<Vec3> points; // two corners, the polygon's corners or the fence's points
    Frame frame;

    bool Selects(const Drawing& drawing, const DbObject& entity) const;
};

// The placements of a block reference (INSERT): the matrices from its block's coordinates to the world,
// one for each cell of its 70 columns and 71 rows, row by row and in each row column by column. The
// block's base point (10 of its BLOCK entity) goes to the insertion point; empty when the block does not
// exist.
std::vector<Matrix4> InsertTransforms(const Drawing& drawing, const DbObject& insert);

// The system an entity's points are given in: the world for LINE, POINT, RAY, XLINE, 3DFACE, ELLIPSE,
// SPLINE, MTEXT, LEADER, MLINE, WIPEOUT, IMAGE, VIEWPORT and 3D POLYLINE and their VERTEX entities; for
// other types the system of their extrusion 210 (a VERTEX takes its POLYLINE's). False for a zero
// extrusion.
bool EntityFrame(const Drawing& drawing, const DbObject& entity, Frame& frame);

// What the host's AREA takes of a curve: its length (for a closed curve its perimeter) and the area it
// encloses in its own plane (the plane of 210), an open curve closed by a straight line from its end to
// its start. False for an entity without a bounded shape.
bool MeasureEntityArea(const Drawing& drawing, const DbObject& entity, double& length, double& area);

// The curve of a SPLINE entity (groups 71, 40, 41, 10, 11), or nothing when they give none.
std::optional<Spline> EntitySpline(const DbObject& entity);

// Whether an entity is drawn: not erased, not invisible (60), on a layer that is neither frozen (70 bit
// 1) nor off (62 negative); a layer without a record counts as shown.
bool IsEntityShown(const Drawing& drawing, const DbObject& entity);
// Whether the entities of a layer are drawn: the layer neither frozen nor off (a layer the drawing
// lacks shows its entities).
bool IsLayerShown(const Drawing& drawing, std::string_view layer);
// Whether a member of a block definition is drawn: one on layer "0" (or without a layer) takes the state of
// the reference's layer and needs only to be visible; others need their own layer shown.
bool IsMemberShown(const Drawing& drawing, const DbObject& member);

// The text box of a TEXT, ATTDEF (its tag, group 2), ATTRIB or MTEXT list, or of a list without group 0
// taken as a TEXT: the height is group 40, else the fixed height (40) of its style (7, else the current
// "TEXTSTYLE"), else "TEXTSIZE"; the width factor group 41, else the style's; an MTEXT's line spacing is
// 44. False for another type or a list without the text (1, or 2 for ATTDEF).
bool MeasureEntityText(const Drawing* drawing, const GroupList& groups, TextBoxSize& box);

} // namespace host
