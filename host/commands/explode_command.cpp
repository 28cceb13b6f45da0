// EXPLODE: the first answer at "Select objects:" is the whole selection. A block reference goes one
// level down (its attributes and end marker with it) and transformed copies of its block's entities
// take its place at the end of the drawing; a 2D polyline becomes one LINE or ARC per segment in its
// plane. Each new object keeps every group of its source. What cannot be exploded stays and is
// counted in one line.
#include "commands/commands.h"

#include "commands/entity_edit.h"

#include "geometry/coordinate_system.h"
#include "geometry/entity_geometry.h"

#include "host/entity_data.h"

#include <cmath>

namespace host {

namespace {

// A new entity's list ready to be appended, with its sub-entities; `data` lists still have to be
// completed as new objects (a type the source did not have).
struct NewEntity {
    GroupList groups;
    std::vector<GroupList> children;
    bool data = false;
};

// The space of the exploded object: its owner, and its paper-space flag and layout.
struct Space {
    Handle owner = 0;
    std::optional<Group> paper;
    std::optional<Group> layout;

    explicit Space(const DbObject& entity) : owner(entity.owner()) {
        if (const Group* group = entity.Find(67))
            paper = *group;
        if (const Group* group = entity.Find(410))
            layout = *group;
    }
};

void PutInSpace(const Drawing& drawing, GroupList& groups, const Space& space, std::string_view type) {
    GroupList placed;
    std::size_t xdata = XdataStart(groups);
    for (std::size_t i = 0; i < groups.size(); ++i)
        if (i >= xdata || (groups[i].code() != 67 && groups[i].code() != 410))
            placed.push_back(groups[i]);
    for (const std::optional<Group>& group : {space.paper, space.layout})
        if (group)
            PlaceGroup(placed, type, true, *group);
    SetOwner(drawing, placed, space.owner);
    groups = std::move(placed);
}

void AppendPiece(Drawing& drawing, NewEntity piece, const Space& space) {
    std::string type(piece.groups.front().text());
    if (piece.data) {
        if (CompleteNewObject(drawing, piece.groups, space.owner))
            return;
    } else {
        piece.groups = WithoutReactors(piece.groups);
    }
    PutInSpace(drawing, piece.groups, space, type);
    Slot made = drawing.Append(Drawing::kEntities, std::move(piece.groups));
    Handle owner = drawing.Object(made)->handle();
    for (GroupList& child : piece.children) {
        GroupList groups = WithoutReactors(child);
        SetOwner(drawing, groups, owner);
        drawing.AppendChild(made, std::move(groups));
    }
}

bool IsExternalReference(const Drawing& drawing, const DbObject& insert) {
    const BlockDef* block = drawing.FindBlock(insert.Text(2));
    const DbObject* begin = block ? drawing.Object(block->block) : nullptr;
    const Group* flags = begin ? begin->Find(70) : nullptr;
    return flags && (flags->integer() & (4 | 8));
}

// The copies a reference explodes into, block member by member for each of its cells; nothing when
// one of them cannot be transformed exactly.
std::optional<std::vector<NewEntity>> ReferencePieces(const Drawing& drawing, const DbObject& insert) {
    const BlockDef* block = drawing.FindBlock(insert.Text(2));
    if (!block || IsExternalReference(drawing, insert))
        return std::nullopt;
    std::vector<NewEntity> pieces;
    std::vector<Slot> members = drawing.container(block->container).slots;
    for (const Matrix4& placement : InsertTransforms(drawing, insert))
        for (Slot slot : members) {
            const DbObject& member = *drawing.Object(slot);
            if (member.erased() || member.type() == "BLOCK" || member.type() == "ENDBLK")
                continue;
            std::optional<GroupList> groups = TransformedGroups(drawing, member, placement, {}, true);
            if (!groups)
                return std::nullopt;
            NewEntity piece;
            piece.data = groups->front().text() != member.type();
            piece.groups = std::move(*groups);
            for (Slot child : member.children()) {
                std::optional<GroupList> sub =
                    TransformedGroups(drawing, *drawing.Object(child), placement, {}, false);
                if (!sub)
                    return std::nullopt;
                piece.children.push_back(std::move(*sub));
            }
            pieces.push_back(std::move(piece));
        }
    return pieces;
}

struct Vertex {
    Vec3 point; // in the polyline's own system, at its elevation
    double bulge = 0.0;
};

bool IsClosed(const DbObject& polyline) {
    const Group* flags = polyline.Find(70);
    return flags && (flags->integer() & 1);
}

std::vector<Vertex> LightVertices(const DbObject& polyline) {
    std::vector<Vertex> vertices;
    const Group* elevation = polyline.Find(38);
    double z = elevation ? elevation->real() : 0.0;
    for (std::size_t i = 0; i < polyline.xdataStart(); ++i) {
        const Group& g = polyline.groups()[i];
        if (g.code() == 10)
            vertices.push_back({{g.point()[0], g.point()[1], z}});
        else if (g.code() == 42 && !vertices.empty())
            vertices.back().bulge = g.real();
    }
    return vertices;
}

std::vector<Vertex> HeavyVertices(const Drawing& drawing, const DbObject& polyline) {
    std::vector<Vertex> vertices;
    const Group* head = polyline.Find(10);
    double z = head ? head->point()[2] : 0.0;
    for (Slot child : polyline.children()) {
        const DbObject& vertex = *drawing.Object(child);
        const Group* flags = vertex.Find(70);
        if (vertex.type() != "VERTEX" || vertex.erased() || (flags && (flags->integer() & 16)))
            continue;
        const Group* point = vertex.Find(10);
        const Group* bulge = vertex.Find(42);
        if (point)
            vertices.push_back({{point->point()[0], point->point()[1], z}, bulge ? bulge->real() : 0.0});
    }
    return vertices;
}

// One LINE or ARC per segment of a 2D polyline (the closing one too), in its plane.
std::optional<std::vector<NewEntity>> PolylinePieces(const Drawing& drawing, const DbObject& polyline) {
    Frame plane;
    if (!EntityFrame(drawing, polyline, plane))
        return std::nullopt;
    std::vector<Vertex> vertices =
        polyline.type() == "LWPOLYLINE" ? LightVertices(polyline) : HeavyVertices(drawing, polyline);
    const Group* normalGroup = polyline.Find(210);
    GroupList properties = CommonProperties(polyline);
    std::size_t xdata = XdataStart(properties);
    std::vector<NewEntity> pieces;
    std::size_t count = vertices.size() < 2 ? 0 : IsClosed(polyline) ? vertices.size() : vertices.size() - 1;
    for (std::size_t i = 0; i < count; ++i) {
        const Vertex& from = vertices[i];
        const Vertex& to = vertices[(i + 1) % vertices.size()];
        double chord = DistanceXY(from.point, to.point);
        if (chord <= 0.0)
            continue;
        NewEntity piece;
        piece.data = true;
        GroupList geometry;
        if (from.bulge == 0.0) {
            Vec3 start = plane.PointToWorld(from.point);
            Vec3 end = plane.PointToWorld(to.point);
            geometry = {Group::Text(0, "LINE"), Group::Point(10, start.x, start.y, start.z),
                        Group::Point(11, end.x, end.y, end.z)};
        } else {
            // A counter-clockwise arc from p to q; a negative bulge runs from q to p.
            const Vec3& p = from.bulge > 0 ? from.point : to.point;
            const Vec3& q = from.bulge > 0 ? to.point : from.point;
            double angle = 4.0 * std::atan(std::fabs(from.bulge));
            double radius = chord / (2.0 * std::sin(angle / 2.0));
            double offset = chord / (2.0 * std::tan(angle / 2.0));
            Vec3 middle = Lerp(p, q, 0.5);
            Vec3 left{-(q.y - p.y) / chord, (q.x - p.x) / chord, 0};
            Vec3 centre = middle + left * offset;
            auto degrees = [&](const Vec3& point) {
                return NormalizeAngle(std::atan2(point.y - centre.y, point.x - centre.x)) * 180.0 / kPi;
            };
            geometry = {Group::Text(0, "ARC"), Group::Point(10, centre.x, centre.y, centre.z),
                        Group::Real(40, radius), Group::Real(50, degrees(p)), Group::Real(51, degrees(q))};
        }
        if (normalGroup)
            geometry.push_back(*normalGroup);
        piece.groups = geometry;
        piece.groups.insert(piece.groups.begin() + 1, properties.begin(),
                            properties.begin() + static_cast<std::ptrdiff_t>(xdata));
        piece.groups.insert(piece.groups.end(), properties.begin() + static_cast<std::ptrdiff_t>(xdata),
                            properties.end());
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

bool Is2dPolyline(const DbObject& entity) {
    if (entity.type() == "LWPOLYLINE")
        return true;
    const Group* flags = entity.Find(70);
    return entity.type() == "POLYLINE" && !(flags && (flags->integer() & (8 | 16 | 64)));
}

std::optional<std::vector<NewEntity>> PiecesOf(const Drawing& drawing, const DbObject& entity) {
    if (entity.type() == "INSERT")
        return ReferencePieces(drawing, entity);
    if (Is2dPolyline(entity))
        return PolylinePieces(drawing, entity);
    return std::nullopt;
}

} // namespace

CommandTask RunExplode(Context& context) {
    Drawing& drawing = context.drawing();
    std::vector<Slot> selected = co_await SelectObjects(context, SelectionEnd::FirstAnswer);
    std::size_t unchanged = 0;
    for (Slot slot : LeaveOutLocked(context, selected)) {
        const DbObject& entity = *drawing.Object(slot);
        std::optional<std::vector<NewEntity>> pieces = PiecesOf(drawing, entity);
        if (!pieces) {
            ++unchanged;
            continue;
        }
        Space space(entity);
        for (NewEntity& piece : *pieces)
            AppendPiece(drawing, std::move(piece), space);
        drawing.SetErased(slot, true);
    }
    if (unchanged == 1)
        context.Print("1 object could not be exploded.");
    else if (unchanged > 1)
        context.Print(std::to_string(unchanged) + " objects could not be exploded.");
    co_return STATUS_OK;
}

} // namespace host
