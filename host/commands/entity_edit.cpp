/*
 * Edits entities as lists of DXF groups: a list is copied or built, altered, and given back to the
 * drawing, which holds the only lasting state. Moves look up the entity's type in a rule table and
 * shift each listed point either by the world displacement or by the same displacement turned into
 * the entity's own system. Copies and elevation changes carry the sub-entities along with the main
 * entity. New data is completed and accepted by the database before it is appended, so refused
 * data adds no object. Slots passed in must name existing objects, since they are dereferenced
 * unchecked.
 */
#include "commands/entity_edit.h"

#include "commands/layer_records.h"

#include "geometry/entity_geometry.h"
#include "host/entity_data.h"

#include <string_view>

namespace host {

namespace {

// How a point group of a type is given: in world coordinates, or in the entity's own system; for
// the 2D polylines only the z (the elevation) or only x and y move.
enum class Axes { All, ZOnly, XYOnly };
// Covers each group with this code ahead of the extended data, so one rule moves all the repeated
// 10s of a polyline or leader.
struct PointRule {
    int code;
    bool world;
    Axes axes = Axes::All;
};

// An empty point list still marks a known type: SEQEND moves successfully with nothing to shift,
// while a type without an entry is refused.
struct TypeRules {
    const char* type;
    std::vector<PointRule> points;
};

// Codes left out stay put on purpose: 11 of a RAY, XLINE or ELLIPSE is a direction or an axis
// relative to 10, and shifting it would change the shape. List a code once per type, because
// MoveOne applies each matching rule and a duplicate would move the point twice.
const std::vector<TypeRules>& MoveRules() {
    static const std::vector<TypeRules> rules = {
        {"LINE", {{10, true}, {11, true}}},
        {"POINT", {{10, true}}},
        {"3DFACE", {{10, true}, {11, true}, {12, true}, {13, true}}},
        {"RAY", {{10, true}}},
        {"XLINE", {{10, true}}},
        {"ELLIPSE", {{10, true}}},
        {"SPLINE", {{10, true}, {11, true}}},
        {"MTEXT", {{10, true}}},
        {"LEADER", {{10, true}}},
        {"MLINE", {{10, true}, {11, true}}},
        {"WIPEOUT", {{10, true}}},
        {"IMAGE", {{10, true}}},
        {"TOLERANCE", {{10, true}}},
        {"CIRCLE", {{10, false}}},
        {"ARC", {{10, false}}},
        {"SHAPE", {{10, false}}},
        {"TEXT", {{10, false}, {11, false}}},
        {"ATTDEF", {{10, false}, {11, false}}},
        {"ATTRIB", {{10, false}, {11, false}}},
        {"INSERT", {{10, false}}},
        {"SOLID", {{10, false}, {11, false}, {12, false}, {13, false}}},
        {"TRACE", {{10, false}, {11, false}, {12, false}, {13, false}}},
        {"LWPOLYLINE", {{10, false, Axes::XYOnly}}},
        {"POLYLINE", {{10, false, Axes::ZOnly}}},
        {"VERTEX", {{10, false}}},
        {"DIMENSION",
         {{10, true}, {11, false}, {12, false}, {13, true}, {14, true}, {15, true}, {16, false}}},
        {"SEQEND", {}},
    };
    return rules;
}

const TypeRules* RulesOf(std::string_view type) {
    for (const TypeRules& rules : MoveRules())
        if (type == rules.type)
            return &rules;
    return nullptr;
}

// Bits 8, 16 and 64 mark a 3D polyline, a polygon mesh and a polyface mesh, whose vertices are
// world points. Flags 9 (closed, 3D) pass, flags 1 (closed only) do not, and a missing 70 means
// 2D.
bool Is3dPolyline(const DbObject& polyline) {
    const Group* flags = polyline.Find(70);
    return flags && (flags->integer() & (8 | 16 | 64));
}

// Keeps the group's number of coordinates, taking 3 when none is recorded. With ZOnly, (0,0,1)
// moved by (5,0,2) becomes (0,0,3).
Group Moved(const Group& group, const Vec3& by, Axes axes) {
    std::array<double, 3> point = group.point();
    if (axes != Axes::ZOnly) {
        point[0] += by.x;
        point[1] += by.y;
    }
    if (axes != Axes::XYOnly)
        point[2] += by.z;
    return Group::Point(group.code(), point, group.dimensions() ? group.dimensions() : 3);
}

// Moves a single object without its sub-entities. All changes are made on a copy of the list, so a
// refusal leaves the object untouched.
bool MoveOne(Drawing& drawing, Slot slot, const Vec3& displacement) {
    const DbObject& entity = *drawing.Object(slot);
    const TypeRules* rules = RulesOf(entity.type());
    if (!rules)
        return false;
    Frame frame;
    Vec3 local = EntityFrame(drawing, entity, frame) ? frame.VectorFromWorld(displacement) : displacement;
    // A vertex does not tell by itself which system its point is in; the flags of its polyline
    // decide, and override the table's rule.
    const DbObject* polyline =
        entity.type() == "VERTEX" && entity.parent() ? drawing.Object(entity.parent()) : nullptr;
    bool worldVertices = polyline && Is3dPolyline(*polyline);
    // The 10 of a 3D polyline's head is only a placeholder, so it must not take up the z of the
    // move.
    bool fixedBase = entity.type() == "POLYLINE" && Is3dPolyline(entity);

    GroupList groups = entity.groups();
    if (entity.type() == "LWPOLYLINE" && local.z != 0) {
        // The elevation takes the displacement across the polyline's plane.
        const Group* elevation = entity.Find(38);
        // A result here means a refusal. A missing 38 counts as elevation 0, so a local z of 2
        // writes 38 as 2.
        if (EditedGroups(drawing, entity, {Group::Real(38, (elevation ? elevation->real() : 0.0) + local.z)},
                         groups))
            return false;
        // Puts the entity's extended data after the edited groups, where the loop below also finds
        // its 1011 positions.
        groups.insert(groups.end(),
                      entity.groups().begin() + static_cast<std::ptrdiff_t>(entity.xdataStart()),
                      entity.groups().end());
    }
    // Measured on the working list, because an added 38 shifts where the extended data begins.
    std::size_t xdata = XdataStart(groups);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (i >= xdata) {
            // A world position in extended data goes with the entity.
            if (groups[i].code() == 1011)
                groups[i] = Moved(groups[i], displacement, Axes::All);
            continue;
        }
        for (const PointRule& rule : rules->points)
            if (rule.code == groups[i].code() && !fixedBase)
                groups[i] = Moved(groups[i], rule.world || worldVertices ? displacement : local, rule.axes);
    }
    // A move that changes nothing, such as a zero displacement, writes nothing but still counts as
    // success.
    if (groups != entity.groups())
        drawing.SetGroups(slot, std::move(groups));
    return true;
}

// Writes three coordinates even when the group had two, so that the new z is stored.
Group WithZ(const Group& group, double z) {
    std::array<double, 3> point = group.point();
    point[2] = z;
    return Group::Point(group.code(), point, 3);
}

} // namespace

bool MoveEntity(Drawing& drawing, Slot slot, const Vec3& displacement) {
    if (!MoveOne(drawing, slot, displacement))
        return false;
    // The main entity goes first, so an unsupported type leaves its children alone. The move does
    // not alter the flags that the vertices look up in it.
    std::vector<Slot> children = drawing.Object(slot)->children();
    for (Slot child : children)
        MoveOne(drawing, child, displacement);
    return true;
}

// A 102 whose text starts with "{" opens a block and any other 102 closes it; both markers go with
// the contents. Blocks are not expected to nest.
GroupList WithoutReactors(const GroupList& groups) {
    GroupList kept;
    bool inBlock = false;
    for (const Group& group : groups) {
        if (group.code() == 102) {
            inBlock = !group.text().empty() && group.text().front() == '{';
            continue;
        }
        if (!inBlock)
            kept.push_back(group);
    }
    return kept;
}

Slot CopyEntity(Drawing& drawing, Slot slot, ContainerId container, std::optional<Handle> owner) {
    const DbObject& entity = *drawing.Object(slot);
    // Everything needed from the original is read before Append, and the reference is not used
    // once the drawing grows.
    std::vector<Slot> children = entity.children();
    GroupList main = WithoutReactors(entity.groups());
    if (owner)
        SetOwner(drawing, main, *owner);
    Slot copy = drawing.Append(container, std::move(main));
    // The sub-entities name the copy as their owner, so it must be in the drawing and have its
    // handle first.
    Handle copyHandle = drawing.Object(copy)->handle();
    for (Slot child : children) {
        if (drawing.Object(child)->erased())
            continue; // a vertex an edit replaced
        GroupList groups = WithoutReactors(drawing.Object(child)->groups());
        SetOwner(drawing, groups, copyHandle);
        drawing.AppendChild(copy, std::move(groups));
    }
    return copy;
}

// A 3D polyline falls through to false, as its vertices each have their own height. Optional
// points, such as a TEXT's 11, are set only where present.
bool SetElevation(Drawing& drawing, Slot slot, double elevation) {
    const DbObject& entity = *drawing.Object(slot);
    std::string_view type = entity.type();
    GroupList data;
    if (type == "LWPOLYLINE") {
        data.push_back(Group::Real(38, elevation));
        return ChangeObject(drawing, slot, std::move(data));
    }
    std::vector<int> codes;
    if (type == "LINE" || type == "TEXT" || type == "ATTDEF")
        codes = {10, 11};
    else if (type == "POINT" || type == "CIRCLE" || type == "ARC" || type == "SHAPE" || type == "INSERT" ||
             (type == "POLYLINE" && !Is3dPolyline(entity)))
        codes = {10};
    else
        return false;
    for (int code : codes)
        if (const Group* point = entity.Find(code))
            data.push_back(WithZ(*point, elevation));
    ChangeObject(drawing, slot, std::move(data));
    // The vertices carry the elevation as well as the head; a child without a 10, such as SEQEND,
    // is skipped.
    if (type == "POLYLINE") {
        std::vector<Slot> children = drawing.Object(slot)->children();
        for (Slot child : children)
            if (const Group* point = drawing.Object(child)->Find(10))
                ChangeObject(drawing, child, {WithZ(*point, elevation)});
    }
    return true;
}

std::optional<Slot> MakeEntity(Drawing& drawing, GroupList data, std::string* why) {
    if (std::optional<Refusal> refusal = CompleteNewObject(drawing, data, 0)) {
        if (why)
            *why = refusal->reason;
        return std::nullopt;
    }
    // Done only once the data is accepted, so a refusal leaves no stray layer, and before the
    // append, so the entity's layer exists when it arrives.
    std::string layer = MissingLayer(drawing, data);
    if (!layer.empty())
        MakeLayer(drawing, layer);
    return drawing.Append(Drawing::kEntities, std::move(data));
}

// Group 0 is not among those kept, so the caller supplies the type.
GroupList CommonProperties(const DbObject& entity) {
    GroupList kept;
    for (std::size_t i = 0; i < entity.groups().size(); ++i) {
        const Group& g = entity.groups()[i];
        int code = g.code();
        bool common = code == 8 || code == 6 || code == 62 || code == 370 || code == 48 || code == 60 ||
                      code == 420 || code == 430 || code == 440 || code == 347 || code == 390 ||
                      code == 284 || code == 39;
        if (common || i >= entity.xdataStart())
            kept.push_back(g);
    }
    // Defaults go in at the front, which keeps the extended data last. Writing them out stops a
    // new entity from taking the current colour or linetype instead.
    if (!FirstGroup(kept, 8))
        kept.insert(kept.begin(), Group::Text(8, "0"));
    if (!FirstGroup(kept, 62))
        kept.insert(kept.begin(), Group::Integer(62, 256));
    if (!FirstGroup(kept, 6))
        kept.insert(kept.begin(), Group::Text(6, "BYLAYER"));
    return kept;
}

Slot AppendOwnedObject(Drawing& drawing, GroupList data, Handle owner) {
    if (CompleteNewObject(drawing, data, owner))
        return 0;
    // The reactor block belongs after the type and handle: for a list starting 0, 5, 330 it goes
    // in at index 2.
    std::size_t at = 1;
    while (at < data.size() && data[at].code() == 5)
        ++at;
    data.insert(data.begin() + static_cast<std::ptrdiff_t>(at),
                {Group::Text(102, "{ACAD_REACTORS"), Group::Pointer(330, owner), Group::Text(102, "}")});
    return drawing.Append(Drawing::kObjects, std::move(data));
}

Slot NamedObjectEntry(Drawing& drawing, std::string_view key, GroupList data) {
    Slot named = drawing.NamedObjectDictionary();
    if (!named)
        return 0;
    // An existing entry wins and the data is then ignored, so repeated calls give the same object.
    if (Slot existing = drawing.DictionaryEntry(named, key))
        return existing;
    Slot made = AppendOwnedObject(drawing, std::move(data), drawing.Object(named)->handle());
    // The entry needs the new object's handle, so the object is made first; a refused one leaves
    // the dictionary unchanged.
    if (made)
        drawing.AddDictionaryEntry(named, key, drawing.Object(made)->handle());
    return made;
}

} // namespace host
