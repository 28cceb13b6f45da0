/*
 * Converts 2D polylines between the groups stored in the drawing and one common form, and computes
 * segments and partial stretches from that form. ReadPolyline fills the form from either kind of
 * entity, and StorePolyline or MakePolyline writes it back through LightGeometry or VertexData.
 * PolylinePieces and PolylinePart both start from DrawnVertices, so a segment index means the same
 * in each, but it is no index into the form's full vertex list when frame points are present.
 */
#include "commands/polylines.h"

#include "commands/entity_edit.h"
#include "commands/layer_records.h"

#include "geometry/entity_geometry.h"
#include "host/entity_data.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

Vec3 PointOf(const Group& group) { return Vec3::From(group.point().data()); }

// Bits 8, 16 and 64 of group 70 mark the 3D polyline, the mesh and the polyface. A POLYLINE
// without a group 70 counts as 2D.
bool IsHeavy2d(const DbObject& entity) {
    const Group* flags = entity.Find(70);
    return entity.type() == "POLYLINE" && !(flags && (flags->integer() & (8 | 16 | 64)));
}

// Passes over erased vertices and children of another type, such as SEQEND, and keeps the order of
// the rest. StoreHeavy relies on that order when it writes vertex i of the form to live vertex i.
std::vector<Slot> LiveVertices(const Drawing& drawing, const DbObject& polyline) {
    std::vector<Slot> vertices;
    for (Slot child : polyline.children())
        if (const DbObject* vertex = drawing.Object(child);
            vertex && !vertex->erased() && vertex->type() == "VERTEX")
            vertices.push_back(child);
    return vertices;
}

double RealOf(const DbObject& object, int code) {
    const Group* group = object.Find(code);
    return group ? group->real() : 0.0;
}

// Codes 40, 41 and 42 belong to the latest group 10 before them, so the groups are read in one
// ordered pass. With 43 = 2, 10, 10, 40 = 1, the first vertex keeps widths 2 and 2 and the second
// gets 1 and 2. A width or bulge ahead of the first 10 is ignored.
void ReadLight(const DbObject& entity, Polyline2d& polyline) {
    const std::size_t end = entity.xdataStart();
    for (std::size_t i = 1; i < end; ++i) {
        const Group& group = entity.groups()[i];
        PolylineVertex* last = polyline.vertices.empty() ? nullptr : &polyline.vertices.back();
        switch (group.code()) {
        case 10: {
            // Vertices without widths of their own have the constant width.
            const double width = polyline.constantWidth.value_or(0.0);
            polyline.vertices.push_back({group.point()[0], group.point()[1], width, width});
            break;
        }
        case 40:
            if (last)
                last->startWidth = group.real();
            break;
        case 41:
            if (last)
                last->endWidth = group.real();
            break;
        case 42:
            if (last)
                last->bulge = group.real();
            break;
        case 43:
            polyline.constantWidth = group.real();
            break;
        default:
            break;
        }
    }
    polyline.elevation = RealOf(entity, 38);
}

// The elevation is the z of the POLYLINE's own group 10; the z of the vertices is not read.
// Widths, bulge and flags missing from a VERTEX read as zero.
void ReadHeavy(const Drawing& drawing, const DbObject& entity, Polyline2d& polyline) {
    if (const Group* base = entity.Find(10))
        polyline.elevation = base->point()[2];
    for (Slot slot : LiveVertices(drawing, entity)) {
        const DbObject& vertex = *drawing.Object(slot);
        PolylineVertex read;
        if (const Group* point = vertex.Find(10)) {
            read.x = point->point()[0];
            read.y = point->point()[1];
        }
        read.startWidth = RealOf(vertex, 40);
        read.endWidth = RealOf(vertex, 41);
        read.bulge = RealOf(vertex, 42);
        const Group* flags = vertex.Find(70);
        read.flags = flags ? static_cast<int>(flags->integer()) : 0;
        polyline.vertices.push_back(read);
    }
    if (const Group* curve = entity.Find(75))
        polyline.curveType = static_cast<int>(curve->integer());
}

// The groups a light polyline's geometry takes, in the order the drawing format gives them.
GroupList LightGeometry(const Polyline2d& polyline) {
    // Bits 1 and 128 alone pass, so flags 133 (1 + 4 + 128) become 129: the fitting bits have a
    // meaning for heavy polylines only.
    GroupList groups{Group::Integer(90, static_cast<std::int64_t>(polyline.vertices.size())),
                     Group::Integer(70, polyline.flags & (1 | 128))};
    if (polyline.constantWidth)
        groups.push_back(Group::Real(43, *polyline.constantWidth));
    if (polyline.elevation != 0.0)
        groups.push_back(Group::Real(38, polyline.elevation));
    // The widths and bulge must follow their own point, because ReadLight attaches them to the
    // last group 10 it has seen. Both widths are written as soon as one of them is not zero.
    for (const PolylineVertex& vertex : polyline.vertices) {
        groups.push_back(Group::Point(10, vertex.x, vertex.y, 0.0, 2));
        if (vertex.startWidth != 0.0 || vertex.endWidth != 0.0) {
            groups.push_back(Group::Real(40, vertex.startWidth));
            groups.push_back(Group::Real(41, vertex.endWidth));
        }
        if (vertex.bulge != 0.0)
            groups.push_back(Group::Real(42, vertex.bulge));
    }
    if (!(polyline.normal == Vec3{0, 0, 1}))
        groups.push_back(Group::Point(210, polyline.normal.x, polyline.normal.y, polyline.normal.z));
    return groups;
}

// The codes StoreLight strips before it inserts the new geometry. A code that LightGeometry writes
// must be listed here, or the old group would stay beside the new one; 91 is stripped and not
// written again.
bool IsLightGeometry(int code) {
    switch (code) {
    case 90:
    case 70:
    case 43:
    case 38:
    case 10:
    case 40:
    case 41:
    case 42:
    case 91:
    case 210:
        return true;
    default:
        return false;
    }
}

// Puts the new geometry where the first old geometry group stood and keeps the order of the other
// groups. With codes 0, 5, 8, 90, 70, 10, 10 three groups have been kept when 90 is met, so `at`
// is 3 and the new groups follow the 8. Without old geometry they go last, ahead of the extended
// data.
void StoreLight(Drawing& drawing, Slot slot, const Polyline2d& polyline) {
    const DbObject& entity = *drawing.Object(slot);
    const GroupList& stored = entity.groups();
    const std::size_t end = entity.xdataStart();
    GroupList groups;
    std::size_t at = end;
    for (std::size_t i = 0; i < end; ++i) {
        if (IsLightGeometry(stored[i].code())) {
            at = std::min(at, groups.size());
            continue;
        }
        groups.push_back(stored[i]);
    }
    at = std::min(at, groups.size());
    GroupList geometry = LightGeometry(polyline);
    groups.insert(groups.begin() + static_cast<std::ptrdiff_t>(at), geometry.begin(), geometry.end());
    groups.insert(groups.end(), stored.begin() + static_cast<std::ptrdiff_t>(end), stored.end());
    // Storing a form that changes nothing does not touch the drawing.
    if (groups != stored)
        drawing.SetGroups(slot, std::move(groups));
}

GroupList VertexData(const Polyline2d& polyline, const PolylineVertex& vertex) {
    return {Group::Point(10, vertex.x, vertex.y, polyline.elevation), Group::Real(40, vertex.startWidth),
            Group::Real(41, vertex.endWidth), Group::Real(42, vertex.bulge),
            Group::Integer(70, vertex.flags)};
}

void StoreHeavy(Drawing& drawing, Slot slot, const Polyline2d& polyline) {
    const DbObject& entity = *drawing.Object(slot);
    GroupList header{Group::Integer(70, polyline.flags)};
    // A 75 that is already there is written even when the new type is 0, so that the old curve
    // type does not survive; 210 is treated the same way below.
    if (entity.Find(75) || polyline.curveType != 0)
        header.push_back(Group::Integer(75, polyline.curveType));
    // Only the z of the base point carries the elevation; its x and y are written back as found.
    if (const Group* base = entity.Find(10)) {
        Vec3 point = PointOf(*base);
        header.push_back(Group::Point(10, point.x, point.y, polyline.elevation));
    }
    if (entity.Find(210) || !(polyline.normal == Vec3{0, 0, 1}))
        header.push_back(Group::Point(210, polyline.normal.x, polyline.normal.y, polyline.normal.z));
    ChangeObject(drawing, slot, std::move(header));

    std::vector<Slot> vertices = LiveVertices(drawing, *drawing.Object(slot));
    // With an equal count the VERTEX entities are changed in place and so remain the same objects.
    if (vertices.size() == polyline.vertices.size()) {
        for (std::size_t i = 0; i < vertices.size(); ++i)
            ChangeObject(drawing, vertices[i], VertexData(polyline, polyline.vertices[i]));
        return;
    }
    // Another number of vertices: new VERTEX entities like the first one replace the old.
    GroupList model =
        vertices.empty() ? GroupList{Group::Text(0, "VERTEX")} : drawing.Object(vertices[0])->groups();
    // `model` is a copy of the first vertex's groups, taken before the erasing, so new vertices
    // inherit what VertexData does not set, such as the layer.
    for (Slot vertex : vertices)
        drawing.SetErased(vertex, true);
    const Handle owner = drawing.Object(slot)->handle();
    for (const PolylineVertex& vertex : polyline.vertices) {
        GroupList groups = model;
        SetOwner(drawing, groups, owner);
        ChangeObject(drawing, drawing.AppendChild(slot, std::move(groups)), VertexData(polyline, vertex));
    }
}

} // namespace

// A normal that yields no frame falls back to the world system, so callers need no failure path.
Frame Polyline2d::Plane() const {
    Frame plane;
    if (!Frame::FromExtrusion(normal, plane))
        return Frame::World();
    return plane;
}

Vec3 Polyline2d::WorldPoint(const PolylineVertex& vertex) const {
    return Plane().PointToWorld({vertex.x, vertex.y, elevation});
}

// Frame points are marked by bit 16: vertices with flags 16, 8, 8, 16 give two drawn ones.
std::vector<PolylineVertex> Polyline2d::DrawnVertices() const {
    std::vector<PolylineVertex> drawn;
    for (const PolylineVertex& vertex : vertices)
        if (!(vertex.flags & 16))
            drawn.push_back(vertex);
    return drawn;
}

// On false the caller's form is left as it was. Otherwise it is reset first, so nothing of an
// earlier read remains.
bool ReadPolyline(const Drawing& drawing, Slot slot, Polyline2d& polyline) {
    const DbObject* entity = drawing.Object(slot);
    if (!entity || (entity->type() != "LWPOLYLINE" && !IsHeavy2d(*entity)))
        return false;
    polyline = Polyline2d{};
    const Group* flags = entity->Find(70);
    polyline.flags = flags ? static_cast<int>(flags->integer()) : 0;
    if (const Group* normal = entity->Find(210))
        polyline.normal = PointOf(*normal);
    if (entity->type() == "LWPOLYLINE")
        ReadLight(*entity, polyline);
    else
        ReadHeavy(drawing, *entity, polyline);
    return true;
}

std::vector<Piece> PolylinePieces(const Polyline2d& polyline) {
    const std::vector<PolylineVertex> drawn = polyline.DrawnVertices();
    std::vector<Piece> pieces;
    if (drawn.size() < 2)
        return pieces;
    const Frame plane = polyline.Plane();
    // Three vertices give three pieces when closed, the last running from index 2 back to 0, and
    // two when open, where the last vertex's bulge is unused.
    const std::size_t count = polyline.closed() ? drawn.size() : drawn.size() - 1;
    for (std::size_t i = 0; i < count; ++i) {
        const PolylineVertex& from = drawn[i];
        const PolylineVertex& to = drawn[(i + 1) % drawn.size()];
        pieces.push_back(PolylineSegment(plane, {from.x, from.y, polyline.elevation},
                                         {to.x, to.y, polyline.elevation}, from.bulge));
    }
    return pieces;
}

// Builds one vertex per segment touched plus a final end vertex. `from` must not be negative, and
// on an open polyline `to` may not exceed the number of segments.
std::vector<PolylineVertex> PolylinePart(const Polyline2d& polyline, double from, double to) {
    constexpr double kNoLength = 1e-12;
    const std::vector<PolylineVertex> drawn = polyline.DrawnVertices();
    const std::vector<Piece> pieces = PolylinePieces(polyline);
    std::vector<PolylineVertex> part;
    if (pieces.empty() || to - from < kNoLength)
        return part;
    const Frame plane = polyline.Plane();
    std::size_t first = static_cast<std::size_t>(std::floor(from));
    std::size_t last = static_cast<std::size_t>(std::floor(to));
    double endFraction = to - static_cast<double>(last);
    // An end right on a vertex belongs to the segment before it: `to` = 2.0 becomes segment 1 at
    // fraction 1. This avoids a last segment of no length and, at the end of an open polyline, an
    // index past the last piece.
    if (endFraction < kNoLength && last > first) {
        --last;
        endFraction = 1.0;
    }
    // Pieces are in world coordinates, so the point is brought back into the polyline's plane. The
    // width is linear between the segment's two widths.
    auto vertexAt = [&](std::size_t segment, double fraction) {
        const Piece& piece = pieces[segment];
        const Vec3 local = plane.PointFromWorld(
            piece.At(piece.ParamBegin() + fraction * (piece.ParamEnd() - piece.ParamBegin())));
        const PolylineVertex& start = drawn[segment];
        const double width = start.startWidth + (start.endWidth - start.startWidth) * fraction;
        return PolylineVertex{local.x, local.y, width, width};
    };
    // The count runs on past the last segment and the remainder wraps it. On a closed polyline of
    // four segments, 3.5 to 5.25 visits segments 3, 0 and 1, the first from fraction 0.5, the last
    // up to 0.25.
    for (std::size_t i = first; i <= last; ++i) {
        const std::size_t segment = i % pieces.size();
        const double f0 = i == first ? from - static_cast<double>(first) : 0.0;
        const double f1 = i == last ? endFraction : 1.0;
        PolylineVertex vertex = vertexAt(segment, f0);
        vertex.endWidth = vertexAt(segment, f1).startWidth;
        // A bulge is the tangent of a quarter of the arc's angle, so the angle is scaled, not the
        // bulge. Half of a semicircle (bulge 1) gets tan(0.5 * 45°), about 0.414; a straight
        // segment stays 0.
        vertex.bulge = std::tan((f1 - f0) * std::atan(drawn[segment].bulge));
        part.push_back(vertex);
        if (i == last)
            part.push_back(vertexAt(segment, f1));
    }
    return part;
}

// The properties are split at their extended data so that the geometry goes in between. A light
// polyline is complete after MakeEntity; a heavy one still needs its children, which are owned by
// the new entity's handle.
std::optional<Slot> MakePolyline(Drawing& drawing, const Polyline2d& polyline, bool heavy,
                                 const GroupList& properties, std::string* why) {
    const std::size_t xdata = XdataStart(properties);
    GroupList data{Group::Text(0, heavy ? "POLYLINE" : "LWPOLYLINE")};
    data.insert(data.end(), properties.begin(), properties.begin() + static_cast<std::ptrdiff_t>(xdata));
    if (heavy) {
        data.push_back(Group::Point(10, 0.0, 0.0, polyline.elevation));
        data.push_back(Group::Integer(70, polyline.flags));
        if (polyline.curveType != 0)
            data.push_back(Group::Integer(75, polyline.curveType));
        if (!(polyline.normal == Vec3{0, 0, 1}))
            data.push_back(Group::Point(210, polyline.normal.x, polyline.normal.y, polyline.normal.z));
    } else {
        GroupList geometry = LightGeometry(polyline);
        data.insert(data.end(), geometry.begin(), geometry.end());
    }
    data.insert(data.end(), properties.begin() + static_cast<std::ptrdiff_t>(xdata), properties.end());
    std::optional<Slot> made = MakeEntity(drawing, std::move(data), why);
    if (!made || !heavy)
        return made;
    const DbObject& main = *drawing.Object(*made);
    const Handle owner = main.handle();
    // Children take the layer the finished entity ended up with, whether given or filled in, and
    // "0" if it has none.
    const Group layer = Group::Text(8, main.Text(8).empty() ? "0" : main.Text(8));
    auto append = [&](GroupList part) {
        if (!CompleteNewObject(drawing, part, owner))
            drawing.AppendChild(*made, std::move(part));
    };
    for (const PolylineVertex& vertex : polyline.vertices) {
        GroupList part{Group::Text(0, "VERTEX"), layer};
        GroupList vertexData = VertexData(polyline, vertex);
        part.insert(part.end(), vertexData.begin(), vertexData.end());
        append(std::move(part));
    }
    // SEQEND closes the vertex list, so it is appended after the last VERTEX.
    append({Group::Text(0, "SEQEND"), layer});
    return made;
}

// The slot must already hold a polyline: its object is used without a null check, and any type
// other than LWPOLYLINE is stored as heavy.
void StorePolyline(Drawing& drawing, Slot slot, const Polyline2d& polyline) {
    if (drawing.Object(slot)->type() == "LWPOLYLINE")
        StoreLight(drawing, slot, polyline);
    else
        StoreHeavy(drawing, slot, polyline);
}

} // namespace host
