/*
 * Turns a database entity into a world-space Shape made of pieces, and works out boxes, areas,
 * text sizes, frames and visibility from its groups. EntityShape starts ShapeAtDepth, which picks
 * a builder by type; an INSERT or DIMENSION goes through BlockShape, which calls ShapeAtDepth
 * again for the block's members, with a depth count that ends the recursion. Coordinates stored in
 * an entity's own system pass through its extrusion frame on the way into a piece. QuickBounds
 * builds no pieces and may return a box larger than the shape. Both paths size texts with
 * MeasureEntityText.
 */
#include "geometry/entity_geometry.h"

#include "geometry/region.h"
#include "geometry/spline.h"
#include "host/entity_data.h"
#include "host/resbuf.h"
#include "host/session.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace host {

namespace {

// Deepest block level that BlockShape still expands. A top-level insert opens its block at depth
// 1, so depth 16 is drawn and depth 17 adds nothing; a block that contains itself ends here as
// well.
constexpr int kMaxBlockDepth = 16;
// Allowed deviation of a sampled spline as a fraction of its size, so that precision scales with
// the curve: a size of 50 gives 0.005.
constexpr double kSplineSagitta = 1e-4;

Vec3 PointOf(const Group& group) {
    const std::array<double, 3>& p = group.point();
    return {p[0], p[1], p[2]};
}

// Reading one entity's groups (before its extended data).
class Reader {
public:
    explicit Reader(const DbObject& entity) : entity_(entity) {}

    std::string_view type() const { return entity_.type(); }
    bool Has(int code) const { return entity_.Find(code) != nullptr; }
    // The fallback stands in only for a missing group; a group that is present with the value zero
    // is returned as zero.
    double Real(int code, double fallback = 0.0) const {
        const Group* group = entity_.Find(code);
        return group ? group->real() : fallback;
    }
    std::int64_t Integer(int code, std::int64_t fallback = 0) const {
        const Group* group = entity_.Find(code);
        return group ? group->integer() : fallback;
    }
    Vec3 Point(int code, const Vec3& fallback = {}) const {
        const Group* group = entity_.Find(code);
        return group ? PointOf(*group) : fallback;
    }
    std::string_view Text(int code) const { return entity_.Text(code); }
    // An angle in radians; the database keeps some in degrees, as the drawing file does.
    double Angle(int code) const {
        const double value = Real(code);
        return IsDegreeAngle(type(), code) ? DegreesToRadians(value) : value;
    }
    const GroupList& groups() const { return entity_.groups(); }
    std::size_t end() const { return entity_.xdataStart(); }

    // The system of the extrusion 210 (the world z axis when the entity has none).
    Frame Extrusion() const {
        const Group* extrusion = entity_.Find(210);
        Frame frame;
        // A zero direction is treated like a missing one and gives the world frame, whereas
        // EntityFrame reports it as false.
        if (!extrusion || !Frame::FromExtrusion(PointOf(*extrusion), frame)) {
            return Frame::World();
        }
        return frame;
    }

private:
    // Held by reference, so a Reader must not outlive its entity.
    const DbObject& entity_;
};

// Finds a variable by name: one flagged kVarDrawing comes from the given drawing, others from the
// session. Without a drawing even the flagged ones are asked of the session. An unknown name gives
// null, and the result points into storage the caller does not own.
const VarValue* VariableOf(const Drawing* drawing, std::string_view name) {
    const VarDef* def = FindVarDef(name);
    if (!def) {
        return nullptr;
    }
    if (drawing && (def->flags & kVarDrawing)) {
        return &drawing->variables().Get(*def);
    }
    return Session::Get().Variable(name);
}

// The modulo joins the last corner to the first, so the corners must come in order around the
// outline and must not repeat the first one at the end.
void AddClosedOutline(Shape& shape, const std::vector<Vec3>& corners) {
    for (std::size_t i = 0; i < corners.size(); ++i) {
        shape.pieces.push_back(Piece::MakeSegment(corners[i], corners[(i + 1) % corners.size()]));
    }
}

// The bulge belongs to the segment that starts at this vertex; on the last vertex it matters only
// when the polyline is closed.
struct Vertex {
    Vec3 point;
    double bulge = 0.0;
};

// Adds the segments between vertices given in the plane's coordinates. Three vertices make two
// segments when open and three when closed, the third running from the last vertex back to the
// first.
void AddPolyline(Shape& shape, const Frame& plane, const std::vector<Vertex>& vertices, bool closed) {
    // A lone vertex has no neighbour to join, so it is kept as a point piece instead of a segment
    // of zero length.
    if (vertices.size() == 1) {
        shape.pieces.push_back(Piece::MakePoint(plane.PointToWorld(vertices[0].point)));
        return;
    }
    const std::size_t count = closed ? vertices.size() : vertices.size() - 1;
    for (std::size_t i = 0; i < count; ++i) {
        const Vertex& from = vertices[i];
        const Vertex& to = vertices[(i + 1) % vertices.size()];
        shape.pieces.push_back(PolylineSegment(plane, from.point, to.point, from.bulge));
    }
}

// Walks the groups in order because 10 and 42 repeat, while a lookup by code yields a single
// group. Each 10 opens a vertex and a following 42 sets the bulge of the vertex opened last; a 42
// ahead of the first vertex is ignored. The points are flat, so the shared elevation 38 becomes
// their z in the entity's own system.
void LightweightPolyline(const Reader& entity, Shape& shape) {
    const double elevation = entity.Real(38);
    std::vector<Vertex> vertices;
    for (std::size_t i = 1; i < entity.end(); ++i) {
        const Group& group = entity.groups()[i];
        if (group.code() == 10) {
            const Vec3 p = PointOf(group);
            vertices.push_back({{p.x, p.y, elevation}});
        } else if (group.code() == 42 && !vertices.empty()) {
            vertices.back().bulge = group.real();
        }
    }
    AddPolyline(shape, entity.Extrusion(), vertices, (entity.Integer(70) & 1) != 0);
}

// Collects the VERTEX children of an old-style polyline. A 3D polyline (8), a mesh (16) and a
// polyface mesh (64) hold world points without bulges; otherwise the vertices are in the system of
// the header's extrusion.
void HeavyPolyline(const Drawing& drawing, const DbObject& polyline, Shape& shape) {
    const Reader header(polyline);
    const std::int64_t flags = header.Integer(70);
    const bool inWorld = (flags & (8 | 16 | 64)) != 0;
    const double elevation = header.Point(10).z;
    std::vector<Vertex> vertices;
    for (Slot child : polyline.children()) {
        const DbObject* vertex = drawing.Object(child);
        if (!vertex || vertex->erased() || vertex->type() != "VERTEX") {
            continue;
        }
        const Reader reader(*vertex);
        const std::int64_t vertexFlags = reader.Integer(70);
        // Leaves out the control points of a spline frame (16) and, in a polyface mesh, the
        // records without 64, which describe faces and hold no position to draw.
        if ((vertexFlags & 16) || ((flags & 64) && !(vertexFlags & 64))) {
            continue;
        }
        Vec3 p = reader.Point(10);
        if (!inWorld) {
            // In a flat polyline the header's elevation replaces whatever z the vertex itself
            // carries, which keeps the vertices in one plane.
            p.z = elevation;
        }
        vertices.push_back({p, inWorld ? 0.0 : reader.Real(42)});
    }
    // Since the face records were skipped, nothing tells which vertices are joined; a polyface
    // mesh is therefore represented by its points alone.
    if (flags & 64) {
        for (const Vertex& vertex : vertices) {
            shape.pieces.push_back(Piece::MakePoint(vertex.point));
        }
        return;
    }
    AddPolyline(shape, inWorld ? Frame::World() : header.Extrusion(), vertices, (flags & 1) != 0);
}

// Replaces the curve by chords, so lengths, areas and selection tests on the shape are approximate
// within the sampling tolerance. If no spline can be made from the entity, the shape gets no
// pieces.
void SplineShape(const DbObject& entity, Shape& shape) {
    const std::optional<Spline> spline = EntitySpline(entity);
    if (!spline) {
        return;
    }
    // The lower limit on the size keeps the tolerance above zero when the spline's size is zero.
    const std::vector<Vec3> points = spline->Sample(std::max(spline->Size(), 1e-12) * kSplineSagitta);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        shape.pieces.push_back(Piece::MakeSegment(points[i], points[i + 1]));
    }
}

// The corners of a box of width w and height h in a plane, from its lower-left corner along the
// direction of angle in that plane.
std::vector<Vec3> BoxCorners(const Frame& plane, const Vec3& lowerLeft, double angle, double w, double h) {
    const Vec3 along{std::cos(angle), std::sin(angle), 0.0};
    const Vec3 up{-along.y, along.x, 0.0};
    // The corners run counter-clockwise in the plane from the lower left, the order
    // AddClosedOutline needs.
    return {plane.PointToWorld(lowerLeft), plane.PointToWorld(lowerLeft + along * w),
            plane.PointToWorld(lowerLeft + along * w + up * h), plane.PointToWorld(lowerLeft + up * h)};
}

// The world corners of a TEXT, ATTDEF or ATTRIB box: the text box turned by 50 about 10, or placed at
// 11 by the justification; false when the text cannot be measured.
bool TextCorners(const Drawing& drawing, const DbObject& entity, std::vector<Vec3>& corners) {
    TextBoxSize box;
    if (!MeasureEntityText(&drawing, entity.groups(), box)) {
        return false;
    }
    const Reader text(entity);
    const std::int64_t horizontal = text.Integer(72);
    // The vertical justification sits in group 73 for a TEXT but in 74 for the attribute types.
    const std::int64_t vertical = text.Integer(entity.type() == "TEXT" ? 73 : 74);
    double angle = text.Angle(50);
    Vec3 lowerLeft = text.Point(10);
    // With both justifications zero the text starts at 10 and a stored 11 is ignored.
    if ((horizontal != 0 || vertical != 0) && text.Has(11)) {
        const Vec3 alignment = text.Point(11);
        if (horizontal == 3 || horizontal == 5) {
            // Aligned and fitted texts run from 10 to 11.
            angle = std::atan2(alignment.y - lowerLeft.y, alignment.x - lowerLeft.x);
            // The distance between the two points overrides the measured width; the measured
            // height stays.
            box.width = DistanceXY(lowerLeft, alignment);
        } else {
            // Steps back from the alignment point to the lower-left corner, along the turned text
            // axes. A box 10 wide and 2 high, right (2) and top (3) justified at (20,5) with angle
            // 0, has dx 10 and dy 2 and so starts at (10,3).
            const double dx =
                horizontal == 1 || horizontal == 4 ? box.width / 2 : (horizontal == 2 ? box.width : 0.0);
            const double dy =
                horizontal == 4 || vertical == 2 ? box.height / 2 : (vertical == 3 ? box.height : 0.0);
            const Vec3 along{std::cos(angle), std::sin(angle), 0.0};
            const Vec3 up{-along.y, along.x, 0.0};
            lowerLeft = alignment - along * dx - up * dy;
        }
    }
    corners = BoxCorners(text.Extrusion(), lowerLeft, angle, box.width, box.height);
    return true;
}

// The world corners of an MTEXT box, hanging from the corner the attachment 71 puts at 10, along 11
// (or 50); false when the text cannot be measured.
bool MultilineTextCorners(const Drawing& drawing, const DbObject& entity, std::vector<Vec3>& corners) {
    TextBoxSize box;
    if (!MeasureEntityText(&drawing, entity.groups(), box)) {
        return false;
    }
    const Reader text(entity);
    const Frame plane = text.Extrusion();
    // The direction 11 is a world vector, so it is brought into the plane and its part along the
    // normal is dropped. If nothing remains, or there is no 11, the angle 50 is used, read here
    // directly as radians.
    Vec3 along = plane.VectorFromWorld(text.Point(11));
    along.z = 0.0;
    if (!text.Has(11) || Length(along) == 0.0) {
        along = {std::cos(text.Real(50)), std::sin(text.Real(50)), 0.0};
    }
    along = Normalized(along);
    const Vec3 up{-along.y, along.x, 0.0};
    // Attachments count 1 to 9 by rows from the top left; clamping keeps column and row within 0
    // to 2. Attachment 6 gives column 2 and row 1: with a box 10 wide and 4 high, inserted at the
    // origin and unturned, the top-left corner is (-10,2) and the lower-left (-10,-2).
    const std::int64_t attachment = std::clamp<std::int64_t>(text.Integer(71, 1), 1, 9);
    const double column = static_cast<double>((attachment - 1) % 3);
    const double row = static_cast<double>((attachment - 1) / 3);
    const Vec3 insertion = plane.PointFromWorld(text.Point(10));
    const Vec3 topLeft = insertion - along * (column * box.width / 2) + up * (row * box.height / 2);
    const Vec3 lowerLeft = topLeft - up * box.height;
    corners = BoxCorners(plane, lowerLeft, std::atan2(along.y, along.x), box.width, box.height);
    return true;
}

// The corners of the box of any of the text types, false for other types.
bool AnyTextCorners(const Drawing& drawing, const DbObject& entity, std::vector<Vec3>& corners) {
    const std::string_view type = entity.type();
    if (type == "TEXT" || type == "ATTDEF" || type == "ATTRIB") {
        return TextCorners(drawing, entity, corners);
    }
    return type == "MTEXT" && MultilineTextCorners(drawing, entity, corners);
}

// Represents a text by its filled box, not by its letters. A text that cannot be measured leaves
// the shape untouched, without an insertion point.
void TextShape(const Drawing& drawing, const DbObject& entity, Shape& shape) {
    std::vector<Vec3> corners;
    if (!AnyTextCorners(drawing, entity, corners)) {
        return;
    }
    AddClosedOutline(shape, corners);
    shape.filled = true;
    const Reader text(entity);
    // MTEXT stores its point 10 in world coordinates, the other text types in their own system.
    shape.insertion =
        entity.type() == "MTEXT" ? text.Point(10) : text.Extrusion().PointToWorld(text.Point(10));
}

void BlockShape(const Drawing& drawing, std::string_view name, const Matrix4& transform, int depth,
                Shape& shape);

// Adds the block once for each cell of the insert's array, then the attributes. These are children
// of the insert that already carry their final position, so the array transforms must not be
// applied to them. Only their pieces are taken over; the insertion point is the insert's own.
void InsertShape(const Drawing& drawing, const DbObject& entity, int depth, Shape& shape) {
    const Reader insert(entity);
    for (const Matrix4& transform : InsertTransforms(drawing, entity)) {
        BlockShape(drawing, insert.Text(2), transform, depth + 1, shape);
    }
    for (Slot child : entity.children()) {
        const DbObject* attribute = drawing.Object(child);
        if (attribute && !attribute->erased() && attribute->type() == "ATTRIB") {
            Shape part;
            TextShape(drawing, *attribute, part);
            shape.pieces.insert(shape.pieces.end(), part.pieces.begin(), part.pieces.end());
        }
    }
    shape.insertion = insert.Extrusion().PointToWorld(insert.Point(10));
}

// Declared ahead because the functions call each other in a ring: ShapeAtDepth to InsertShape to
// BlockShape and back.
Shape ShapeAtDepth(const Drawing& drawing, const DbObject& entity, int depth);

// Adds the shown members of a block, moved by the transform. A missing block or one nested too
// deeply adds nothing. ATTDEF members are templates for the attributes, which InsertShape draws
// from the insert's children, so they are passed over.
void BlockShape(const Drawing& drawing, std::string_view name, const Matrix4& transform, int depth,
                Shape& shape) {
    const BlockDef* block = drawing.FindBlock(name);
    if (!block || depth > kMaxBlockDepth) {
        return;
    }
    for (Slot slot : drawing.container(block->container).slots) {
        const DbObject* member = drawing.Object(slot);
        if (!member || member->type() == "BLOCK" || member->type() == "ENDBLK" ||
            member->type() == "ATTDEF" || !IsMemberShown(drawing, *member)) {
            continue;
        }
        // The member's shape is complete in block coordinates, nested inserts included, before the
        // transform is applied; nested blocks thus compose their placements from the inside out.
        Shape part = ShapeAtDepth(drawing, *member, depth);
        part.Transform(transform);
        shape.pieces.insert(shape.pieces.end(), part.pieces.begin(), part.pieces.end());
    }
}

// Builds the shape by type; a type not listed gives an empty shape. The depth is that of the block
// the entity sits in, 0 for an entity taken directly, and only grows when another block is
// entered.
Shape ShapeAtDepth(const Drawing& drawing, const DbObject& entity, int depth) {
    Shape shape;
    const Reader e(entity);
    const std::string_view type = e.type();
    if (type == "POINT" || type == "SHAPE" || type == "TOLERANCE") {
        shape.pieces.push_back(
            Piece::MakePoint(type == "SHAPE" ? e.Extrusion().PointToWorld(e.Point(10)) : e.Point(10)));
    } else if (type == "LINE") {
        shape.pieces.push_back(Piece::MakeSegment(e.Point(10), e.Point(11)));
    } else if (type == "RAY") {
        shape.pieces.push_back(Piece::MakeRay(e.Point(10), e.Point(11, {1, 0, 0})));
    } else if (type == "XLINE") {
        shape.pieces.push_back(Piece::MakeXline(e.Point(10), e.Point(11, {1, 0, 0})));
    } else if (type == "CIRCLE" || type == "ARC") {
        const Frame plane = e.Extrusion();
        double start = 0.0;
        double sweep = kTwoPi;
        if (type == "ARC") {
            start = e.Angle(50);
            sweep = NormalizeAngle(e.Angle(51) - start);
            // Equal start and end angles mean a full turn, not an arc of no length.
            if (sweep == 0.0) {
                sweep = kTwoPi;
            }
        }
        shape.pieces.push_back(
            Piece::MakeCircularArc(plane, plane.PointToWorld(e.Point(10)), e.Real(40), start, sweep));
    } else if (type == "ELLIPSE") {
        const Vec3 major = e.Point(11, {1, 0, 0});
        // The minor axis is square to the normal and the major axis, scaled by the ratio 40. With
        // normal (0,0,1), major axis (4,0,0) and ratio 0.5 it is (0,2,0).
        const Vec3 minor =
            Normalized(Cross(Normalized(e.Point(210, {0, 0, 1})), major)) * (Length(major) * e.Real(40, 1.0));
        const double start = e.Real(41);
        double end = e.Real(42, kTwoPi);
        // Makes the end follow the start so that the sweep is positive: parameters 5 to 1 end at
        // about 7.28 and sweep 2.28. Equal parameters give the whole ellipse.
        while (end <= start) {
            end += kTwoPi;
        }
        shape.pieces.push_back(Piece::MakeEllipticArc(e.Point(10), major, minor, start, end - start));
    } else if (type == "LWPOLYLINE") {
        LightweightPolyline(e, shape);
    } else if (type == "POLYLINE") {
        HeavyPolyline(drawing, entity, shape);
    } else if (type == "SPLINE") {
        SplineShape(entity, shape);
    } else if (type == "TEXT" || type == "ATTDEF" || type == "ATTRIB" || type == "MTEXT") {
        TextShape(drawing, entity, shape);
    } else if (type == "SOLID" || type == "TRACE") {
        const Frame plane = e.Extrusion();
        // A solid stores its corners in zigzag order, so 13 comes before 12 here; taking them by
        // number would cross the outline like a bow tie. Corners (0,0), (1,0), (0,1), (1,1) in 10
        // to 13 become a square. Without a 13 the figure is a triangle with one edge of zero
        // length.
        AddClosedOutline(shape,
                         {plane.PointToWorld(e.Point(10)), plane.PointToWorld(e.Point(11)),
                          plane.PointToWorld(e.Point(13, e.Point(12))), plane.PointToWorld(e.Point(12))});
        shape.filled = true;
    } else if (type == "3DFACE") {
        AddClosedOutline(shape, {e.Point(10), e.Point(11), e.Point(12), e.Point(13, e.Point(12))});
    } else if (type == "LEADER" || type == "MLINE") {
        // The path runs through the repeated points of one code. For an MLINE that is the line of
        // its vertices, without the parallel lines its style draws beside it.
        const int code = type == "LEADER" ? 10 : 11;
        std::vector<Vertex> vertices;
        for (std::size_t i = 1; i < e.end(); ++i) {
            if (e.groups()[i].code() == code) {
                vertices.push_back({PointOf(e.groups()[i])});
            }
        }
        AddPolyline(shape, Frame::World(), vertices, type == "MLINE" && (e.Integer(71) & 2));
    } else if (type == "WIPEOUT" || type == "IMAGE") {
        const Vec3 origin = e.Point(10);
        const Vec3 size = e.Point(13, {1, 1, 0});
        // Groups 11 and 12 span a single pixel and 13 counts the pixels, so a step of 0.5 and 200
        // pixels make a side of 100.
        const Vec3 u = e.Point(11, {1, 0, 0}) * size.x;
        const Vec3 v = e.Point(12, {0, 1, 0}) * size.y;
        AddClosedOutline(shape, {origin, origin + u, origin + u + v, origin + v});
        shape.filled = true;
    } else if (type == "VIEWPORT") {
        const Vec3 c = e.Point(10);
        const double w = e.Real(40) / 2;
        const double h = e.Real(41) / 2;
        AddClosedOutline(shape,
                         {c + Vec3{-w, -h, 0}, c + Vec3{w, -h, 0}, c + Vec3{w, h, 0}, c + Vec3{-w, h, 0}});
    } else if (type == "INSERT") {
        InsertShape(drawing, entity, depth, shape);
    } else if (type == "DIMENSION") {
        // A dimension's block is already drawn at its place in the world, hence the identity
        // transform.
        BlockShape(drawing, e.Text(2), Matrix4::Identity(), depth + 1, shape);
    }
    return shape;
}

// Types whose points are stored in world coordinates, so that EntityFrame must not apply an
// extrusion to them even if they have one.
bool IsWorldType(std::string_view type) {
    for (std::string_view world : {"LINE", "POINT", "RAY", "XLINE", "3DFACE", "ELLIPSE", "SPLINE", "MTEXT",
                                   "LEADER", "MLINE", "WIPEOUT", "IMAGE", "VIEWPORT"}) {
        if (type == world) {
            return true;
        }
    }
    return false;
}

} // namespace

// The bulge is the tangent of a quarter of the arc's angle, positive for counter-clockwise. From
// (0,0) to (2,0) with bulge 1 the centre is (1,0), the radius 1, the start angle pi and the sweep
// pi, a half circle passing below the chord. A negative bulge puts the centre offset and the sweep
// on the other side. Zero bulge or chord would divide by zero, so those cases become a straight
// segment.
Piece PolylineSegment(const Frame& plane, const Vec3& p, const Vec3& q, double bulge) {
    const Vec3 pw = plane.PointToWorld(p);
    const Vec3 qw = plane.PointToWorld(q);
    const double chord = DistanceXY(p, q);
    if (bulge == 0.0 || chord == 0.0) {
        return Piece::MakeSegment(pw, qw);
    }
    const Vec3 middle = Lerp(p, q, 0.5);
    const Vec3 left{-(q.y - p.y) / chord, (q.x - p.x) / chord, 0.0};
    const Vec3 centre = middle + left * (chord / 2.0 * (1.0 - bulge * bulge) / (2.0 * bulge));
    const double radius = chord * (1.0 + bulge * bulge) / (4.0 * std::fabs(bulge));
    const double start = std::atan2(p.y - centre.y, p.x - centre.x);
    return Piece::MakeCircularArc(plane, plane.PointToWorld(centre), radius, start, 4.0 * std::atan(bulge));
}

Shape EntityShape(const Drawing& drawing, const DbObject& entity) { return ShapeAtDepth(drawing, entity, 0); }

// One matrix for each cell of the insert's array, row by row; none when the block or its BLOCK
// entity is not found. Column and row counts below 1 count as 1.
std::vector<Matrix4> InsertTransforms(const Drawing& drawing, const DbObject& entity) {
    const Reader insert(entity);
    const BlockDef* block = drawing.FindBlock(insert.Text(2));
    const DbObject* begin = block ? drawing.Object(block->block) : nullptr;
    if (!begin) {
        return {};
    }
    const Vec3 base = Reader(*begin).Point(10);
    const Vec3 scale{insert.Real(41, 1.0), insert.Real(42, 1.0), insert.Real(43, 1.0)};
    const std::int64_t columns = std::max<std::int64_t>(1, insert.Integer(70, 1));
    const std::int64_t rows = std::max<std::int64_t>(1, insert.Integer(71, 1));
    const Matrix4 placement = Matrix4::FromFrame(insert.Extrusion()) *
                              Matrix4::Translation(insert.Point(10)) * Matrix4::RotationZ(insert.Angle(50));
    std::vector<Matrix4> transforms;
    for (std::int64_t r = 0; r < rows; ++r) {
        for (std::int64_t c = 0; c < columns; ++c) {
            const Vec3 offset{static_cast<double>(c) * insert.Real(44),
                              static_cast<double>(r) * insert.Real(45), 0};
            // Read from right to left: the base point moves to the origin, then come scale, cell
            // offset, rotation and insertion. The offset stands left of the scale, so spacings are
            // turned but not scaled. With base (1,0), scale 2, spacing 10 and insertion (100,0),
            // block point (3,0) lands at (114,0) in the second column.
            transforms.push_back(placement * Matrix4::Translation(offset) * Matrix4::Scale(scale) *
                                 Matrix4::Translation(-base));
        }
    }
    return transforms;
}

// Gives a box that holds the entity but need not be tight: an ARC gets the box of its whole
// circle. False means that there is no quick answer for this type or content, not that the entity
// is empty; the box is then left empty.
bool QuickBounds(const Drawing& drawing, const DbObject& entity, Extents& box) {
    const Reader e(entity);
    const std::string_view type = e.type();
    box = Extents{};
    if (type == "LINE") {
        box.Add(e.Point(10));
        box.Add(e.Point(11));
        return true;
    }
    // A text's box is its shape.
    if (std::vector<Vec3> corners; AnyTextCorners(drawing, entity, corners)) {
        for (const Vec3& corner : corners)
            box.Add(corner);
        return true;
    }
    // Own-system boxes go into the world by their corners.
    Extents own;
    if (type == "CIRCLE" || type == "ARC") {
        const Vec3 centre = e.Point(10);
        const double radius = std::fabs(e.Real(40));
        own.Add(centre - Vec3{radius, radius, 0});
        own.Add(centre + Vec3{radius, radius, 0});
    } else if (type == "LWPOLYLINE") {
        const double elevation = e.Real(38);
        std::optional<Vec3> previous;
        double bulge = 0.0;
        for (std::size_t i = 1; i < e.end(); ++i) {
            const Group& group = e.groups()[i];
            // A bulge follows its own vertex, so it is held until the next 10 supplies the other
            // end of the chord, then cleared for the following segment. For bulge 1 and chord 2
            // the reach is 2, twice the radius of 1.
            if (group.code() == 42) {
                bulge = group.real();
            } else if (group.code() == 10) {
                const Vec3 vertex{group.point()[0], group.point()[1], elevation};
                own.Add(vertex);
                // An arc stays within its radius of its centre, which lies within the radius of
                // the chord's middle.
                if (previous && bulge != 0.0) {
                    const double chord = DistanceXY(*previous, vertex);
                    const double reach = chord * (1.0 + bulge * bulge) / (2.0 * std::fabs(bulge));
                    const Vec3 middle = Lerp(*previous, vertex, 0.5);
                    own.Add(middle - Vec3{reach, reach, 0});
                    own.Add(middle + Vec3{reach, reach, 0});
                }
                previous = vertex;
                bulge = 0.0;
            }
        }
        // The closing segment's bulge stands after the last vertex; its chord is shorter than the
        // box's width and height together.
        const Group* flags = entity.Find(70);
        if (previous && bulge != 0.0 && flags && (flags->integer() & 1) && !own.IsEmpty()) {
            const double reach = (own.max.x - own.min.x + own.max.y - own.min.y) * (1.0 + bulge * bulge) /
                                 (2.0 * std::fabs(bulge));
            own.Add(own.min - Vec3{reach, reach, 0});
            own.Add(own.max + Vec3{reach, reach, 0});
        }
        if (own.IsEmpty())
            return false;
    } else {
        return false;
    }
    const Group* extrusion = entity.Find(210);
    // Without an extrusion, or with exactly the world z axis, the own system is the world and the
    // box can be passed on unchanged.
    if (!extrusion || extrusion->point() == std::array<double, 3>{0, 0, 1}) {
        box = own;
        return true;
    }
    const Frame plane = e.Extrusion();
    // The three low bits of the counter choose min or max for x, y and z, so 0 to 7 visit the
    // eight corners. The box around the turned corners can be larger than the entity needs.
    for (int corner = 0; corner < 8; ++corner)
        box.Add(plane.PointToWorld({corner & 1 ? own.max.x : own.min.x, corner & 2 ? own.max.y : own.min.y,
                                    corner & 4 ? own.max.z : own.min.z}));
    return true;
}

// Boxes the corners of the world box in the given frame, so the result may grow a second time when
// the frame is turned. The caller's box is left alone when there is no quick box.
bool QuickBoundsIn(const Drawing& drawing, const DbObject& entity, const Frame& frame, Extents& box) {
    Extents world;
    if (!QuickBounds(drawing, entity, world))
        return false;
    if (frame.IsWorld()) {
        box = world;
        return true;
    }
    box = Extents{};
    for (int corner = 0; corner < 8; ++corner)
        box.Add(frame.PointFromWorld({corner & 1 ? world.max.x : world.min.x,
                                      corner & 2 ? world.max.y : world.min.y,
                                      corner & 4 ? world.max.z : world.min.z}));
    return true;
}

// Tests the exact shape in the region's frame, so the region's points must be given in that frame
// as well. An entity without a shape is not selected, nor is anything by a window with fewer than
// two corners.
bool SelectionRegion::Selects(const Drawing& drawing, const DbObject& entity) const {
    Shape shape = EntityShape(drawing, entity);
    if (shape.IsEmpty()) {
        return false;
    }
    shape.ToFrame(frame);
    switch (kind) {
    case Kind::Window:
    case Kind::Crossing: {
        if (points.size() < 2) {
            return false;
        }
        const Rect window = Rect::FromCorners(points[0], points[1]);
        return kind == Kind::Window ? ShapeInsideRect(shape, window) : ShapeTouchesRect(shape, window);
    }
    case Kind::WindowPolygon:
        return ShapeInsidePolygon(shape, points);
    case Kind::CrossingPolygon:
        return ShapeTouchesPolygon(shape, points);
    case Kind::Fence:
        return ShapeCrossesFence(shape, points);
    }
    return false;
}

// The area takes the pieces as one chain, end to end, and closes it with a straight segment where
// it is open. The length is taken before that: three sides of a square of side 2 give length 6 and
// area 4. Empty and unbounded shapes return false with both results untouched.
bool MeasureEntityArea(const Drawing& drawing, const DbObject& entity, double& length, double& area) {
    Shape shape = EntityShape(drawing, entity);
    if (shape.IsEmpty() || shape.Bounds().unbounded) {
        return false;
    }
    length = shape.Length();
    // The area is computed from x and y alone, so the pieces must first lie in the entity's own
    // plane.
    shape.ToFrame(Reader(entity).Extrusion());
    std::vector<Piece> chain = shape.pieces;
    const Vec3 end = chain.back().EndPoint();
    const Vec3 start = chain.front().StartPoint();
    if (DistanceXY(end, start) > 0.0) {
        chain.push_back(Piece::MakeSegment(end, start));
    }
    area = std::fabs(SignedAreaXY(chain));
    return true;
}

// Knots, weights and points are repeated groups, collected in stored order because their position
// in the list gives them their meaning. The degree is 3 when absent.
std::optional<Spline> EntitySpline(const DbObject& entity) {
    const Reader reader(entity);
    SplineDefinition definition;
    definition.degree = static_cast<int>(reader.Integer(71, 3));
    for (std::size_t i = 1; i < reader.end(); ++i) {
        const Group& group = reader.groups()[i];
        switch (group.code()) {
        case 40:
            definition.knots.push_back(group.real());
            break;
        case 41:
            definition.weights.push_back(group.real());
            break;
        case 10:
            definition.controlPoints.push_back(PointOf(group));
            break;
        case 11:
            definition.fitPoints.push_back(PointOf(group));
            break;
        default:
            break;
        }
    }
    return Spline::Make(definition);
}

bool IsEntityShown(const Drawing& drawing, const DbObject& entity) {
    const Reader reader(entity);
    if (entity.erased() || reader.Integer(60) != 0) {
        return false;
    }
    // An entity that names no layer belongs to layer "0".
    return IsLayerShown(drawing, reader.Has(8) ? reader.Text(8) : "0");
}

// A layer is hidden when it is frozen (bit 1 of 70) or switched off, which is stored as a negative
// colour number in 62. A layer without a record counts as shown.
bool IsLayerShown(const Drawing& drawing, std::string_view layer) {
    const DbObject* record = drawing.Object(drawing.FindRecord(Table::Layer, layer));
    if (!record)
        return true;
    const Reader reader(*record);
    return !(reader.Integer(70) & 1) && reader.Integer(62, 7) >= 0;
}

// Members on layer "0" take on the layer of the insert, so the state of layer "0" itself must not
// hide them; only erasure and the invisibility flag 60 do.
bool IsMemberShown(const Drawing& drawing, const DbObject& member) {
    if (EqualNoCase(member.layer(), "0")) {
        return !member.erased() && Reader(member).Integer(60) == 0;
    }
    return IsEntityShown(drawing, member);
}

bool EntityFrame(const Drawing& drawing, const DbObject& entity, Frame& frame) {
    const DbObject* own = &entity;
    // A vertex is stored in the system of its polyline, so the parent's type, flags and extrusion
    // decide; if the parent cannot be found, the vertex is judged by itself.
    if (entity.type() == "VERTEX" && entity.parent()) {
        own = drawing.Object(entity.parent());
        if (!own) {
            own = &entity;
        }
    }
    if (IsWorldType(own->type()) ||
        (own->type() == "POLYLINE" && (Reader(*own).Integer(70) & (8 | 16 | 64)))) {
        frame = Frame::World();
        return true;
    }
    return Frame::FromExtrusion(Reader(*own).Point(210, {0, 0, 1}), frame);
}

// Works on a bare group list, so a text can be measured without being in a drawing; a list without
// a type group is taken as TEXT. Returns false for other types or when the content group is
// missing.
bool MeasureEntityText(const Drawing* drawing, const GroupList& groups, TextBoxSize& box) {
    const Group* typeGroup = FirstGroup(groups, 0);
    const std::string_view type = typeGroup ? typeGroup->text() : "TEXT";
    const bool multiline = type == "MTEXT";
    if (!multiline && type != "TEXT" && type != "ATTDEF" && type != "ATTRIB") {
        return false;
    }
    std::string content;
    // An ATTDEF is measured by its tag in group 2, the other types by their text in group 1.
    const Group* text = FirstGroup(groups, type == "ATTDEF" ? 2 : 1);
    if (!text) {
        return false;
    }
    // Long contents are split: the leading parts are in 3 and the last one in 1, so "ab" and "c"
    // must be joined in this order to give "abc".
    if (multiline) {
        for (const Group& group : groups) {
            if (group.code() == 3) {
                content += group.text();
            }
        }
    }
    content += text->text();

    // The style is looked up only when the list leaves its height or width factor open.
    const Group* heightGroup = FirstGroup(groups, 40);
    // In an MTEXT group 41 is not a width factor, so it is not read and the factor stays 1.
    const Group* factorGroup = multiline ? nullptr : FirstGroup(groups, 41);
    double height = heightGroup ? heightGroup->real() : 0.0;
    double widthFactor = factorGroup ? factorGroup->real() : 1.0;
    if (drawing && (height <= 0.0 || (!multiline && !factorGroup))) {
        const Group* styleName = FirstGroup(groups, 7);
        const VarValue* currentStyle = styleName ? nullptr : VariableOf(drawing, "TEXTSTYLE");
        std::string_view name;
        if (styleName) {
            name = styleName->text();
        } else if (currentStyle) {
            name = currentStyle->text;
        }
        if (const DbObject* style = drawing->Object(drawing->FindRecord(Table::Style, name))) {
            if (height <= 0.0 && style->Find(40)) {
                height = style->Find(40)->real();
            }
            if (!multiline && !factorGroup && style->Find(41)) {
                widthFactor = style->Find(41)->real();
            }
        }
    }
    // Reached when neither the list nor the style fixes a height, as with a style of height 0;
    // then TEXTSIZE applies, or 2.5 without that variable.
    if (height <= 0.0) {
        const VarValue* textSize = VariableOf(drawing, "TEXTSIZE");
        height = textSize ? textSize->real : 2.5;
    }
    const Group* spacing = FirstGroup(groups, 44);
    box = MeasureTextBox(multiline ? TextKind::Multiline : TextKind::SingleLine, content, height, widthFactor,
                         spacing ? spacing->real() : 1.0);
    return true;
}

} // namespace host
