/*
 * Finds the entity that a point or a handle refers to. A UCS point becomes a square pick box in
 * the display frame; an entity's shape is moved into that frame and either misses the box or
 * yields the distance of its nearest piece. PickAt runs this test over the selectable entities,
 * while NestedPickOf runs it inside one block reference or heavy polyline, passing the best
 * candidate so far down its recursion. ResolvePick turns a user's action into a point and a slot.
 * View, UCS and variables are read from the session when needed, so results follow the current
 * view.
 */
#include "input/picking.h"

#include "geometry/entity_geometry.h"
#include "geometry/region.h"
#include "geometry/view_frames.h"
#include "host/session.h"
#include "selection/entity_walk.h"

#include <limits>

namespace host {

namespace {

constexpr double kFar = std::numeric_limits<double>::infinity();

// Without a "CTAB" variable the model space counts as current.
bool InPaperSpace() {
    const VarValue* tab = Session::Get().Variable("CTAB");
    return tab && !EqualNoCase(tab->text, "Model");
}

// The pick box about a point: its centre in the display frame and the square around it.
struct PickBox {
    Vec3 centre;
    Rect box;
};

PickBox PickBoxAt(const Vec3& ucsPoint) {
    const Vec3 centre = CurrentDisplay().PointFromWorld(CurrentUcs().PointToWorld(ucsPoint));
    const VarValue* pickbox = Session::Get().Variable("PICKBOX");
    const double half = (pickbox ? pickbox->integer : 3) * PixelSize();
    return {centre, {centre.x - half, centre.y - half, centre.x + half, centre.y + half}};
}

// The index of the shape's piece nearest to the point and its distance in the xy plane; a point
// inside a filled shape is at distance 0.
struct Nearest {
    std::size_t piece = 0;
    double distance = kFar;
};

Nearest NearestPiece(const Shape& shape, const Vec3& p) {
    Nearest nearest;
    for (std::size_t i = 0; i < shape.pieces.size(); ++i) {
        const Piece& piece = shape.pieces[i];
        const double d = DistanceXY(piece.At(NearestParamXY(piece, p)), p);
        // The strict comparison keeps the earlier of two equally near pieces, so a point on a
        // vertex shared by pieces 1 and 2 yields piece 1.
        if (d < nearest.distance)
            nearest = {i, d};
    }
    // Only the distance is overridden; `piece` still names the nearest outline piece.
    if (shape.filled && FilledAreaContains(shape, p))
        nearest.distance = 0.0;
    return nearest;
}

// The distance of a shape (in world coordinates) from the pick, or nothing when it misses the box.
std::optional<Nearest> Hit(Shape shape, const PickBox& pick) {
    if (shape.IsEmpty())
        return std::nullopt;
    // The shape is this function's own copy, so moving it into the display frame leaves the
    // caller's shape in world coordinates.
    shape.ToFrame(CurrentDisplay());
    const Extents bounds = shape.Bounds();
    // A cheap test by bounds before the exact one. Unbounded shapes have no usable box and go
    // straight to ShapeTouchesRect.
    if (!bounds.unbounded && (bounds.min.x > pick.box.maxX || bounds.max.x < pick.box.minX ||
                              bounds.min.y > pick.box.maxY || bounds.max.y < pick.box.minY))
        return std::nullopt;
    if (!ShapeTouchesRect(shape, pick.box))
        return std::nullopt;
    return NearestPiece(shape, pick.centre);
}

// The VERTEX of a heavy polyline that starts the piece `index` of its shape (spline frame points,
// which the shape leaves out, left out here too).
Slot VertexOfPiece(const Drawing& drawing, const DbObject& polyline, std::size_t index) {
    std::vector<Slot> vertices;
    for (Slot child : polyline.children()) {
        const DbObject* vertex = drawing.Object(child);
        if (vertex && !vertex->erased() && vertex->type() == "VERTEX") {
            // A vertex without group 70 counts as having no flags and is kept.
            const Group* flags = vertex->Find(70);
            if (!(flags && (flags->integer() & 16)))
                vertices.push_back(child);
        }
    }
    if (vertices.empty())
        return 0;
    // An index past the last vertex is held to the last one: with 4 vertices, index 6 gives the
    // vertex at 3.
    return vertices[std::min(index, vertices.size() - 1)];
}

// The best nested candidate found so far.
struct Candidate {
    NestedPick pick;
    double distance = kFar;
};

// Tests one entity, moved to the world by `transform`, and replaces the best candidate unless the
// new hit is farther. A tie goes to the entity considered later. `slot` must name an existing
// object, as it is dereferenced unchecked.
void Consider(const Drawing& drawing, Slot slot, const Matrix4& transform,
              const std::vector<Slot>& containers, const PickBox& pick, Candidate& best) {
    const DbObject* entity = drawing.Object(slot);
    Shape shape = EntityShape(drawing, *entity);
    shape.Transform(transform);
    const std::optional<Nearest> hit = Hit(shape, pick);
    if (!hit || hit->distance > best.distance)
        return;
    // The polyline itself stays named when VertexOfPiece finds no vertex and gives 0.
    Slot named = slot;
    if (entity->type() == "POLYLINE") {
        if (Slot vertex = VertexOfPiece(drawing, *entity, hit->piece))
            named = vertex;
    }
    best.pick = {named, transform, containers};
    best.distance = hit->distance;
}

void ConsiderAttributes(const Drawing& drawing, const DbObject& insert, const Matrix4& transform,
                        const std::vector<Slot>& containers, const PickBox& pick, Candidate& best) {
    for (Slot child : insert.children()) {
        const DbObject* attribute = drawing.Object(child);
        if (attribute && !attribute->erased() && attribute->type() == "ATTRIB" &&
            IsEntityShown(drawing, *attribute))
            Consider(drawing, child, transform, containers, pick, best);
    }
}

constexpr int kMaxNesting = 16;

// The entities of the block an INSERT shows, each placed by `outer` times the reference's placement;
// `containers` holds the references around them, innermost first.
void ConsiderBlock(const Drawing& drawing, Slot insertSlot, const Matrix4& outer,
                   std::vector<Slot> containers, const PickBox& pick, Candidate& best) {
    // `insertSlot` must name an existing INSERT; a reference to an undefined block adds no
    // candidates.
    const DbObject& insert = *drawing.Object(insertSlot);
    const BlockDef* block = drawing.FindBlock(insert.Text(2));
    // Ends the recursion for a block that contains itself: the references at depths 0 to 15 are
    // opened, the one with 16 containers around it is not.
    if (!block || containers.size() >= kMaxNesting)
        return;
    // `containers` is passed by value, so adding this reference at the front affects the levels
    // below but not the caller's list or sibling references.
    containers.insert(containers.begin(), insertSlot);
    for (const Matrix4& placement : InsertTransforms(drawing, insert)) {
        // A member's point goes through this reference's placement first and then through those
        // around it, so the product must keep this order.
        const Matrix4 transform = outer * placement;
        for (Slot slot : drawing.container(block->container).slots) {
            const DbObject* member = drawing.Object(slot);
            if (!member || member->erased() || member->type() == "BLOCK" || member->type() == "ENDBLK" ||
                member->type() == "ATTDEF" || !IsMemberShown(drawing, *member))
                continue;
            if (member->type() == "INSERT") {
                ConsiderBlock(drawing, slot, transform, containers, pick, best);
                // Attributes of a nested reference lie in the same coordinates as the reference
                // itself, not in those of its block. They therefore take this level's transform
                // and containers, without the nested reference among them.
                ConsiderAttributes(drawing, *member, transform, containers, pick, best);
            } else {
                Consider(drawing, slot, transform, containers, pick, best);
            }
        }
    }
}

} // namespace

SelectableEntities::SelectableEntities(const Drawing& drawing)
    : drawing_(drawing), paperSpace_(InPaperSpace()) {}

// Tests run from cheap to dear. Sub-entities and members of block definitions fail at once, since
// only main entities of the entity list can be selected.
bool SelectableEntities::operator()(Slot slot) const {
    const DbObject* entity = drawing_.Object(slot);
    if (!entity || entity->erased() || entity->parent() || entity->container() != Drawing::kEntities)
        return false;
    // As IsEntityShown, with each layer's state looked up once for the walk, and one pass over the
    // groups for visibility (60) and space (67).
    bool paper = false;
    const GroupList& groups = entity->groups();
    // Stops where the extended data begins, so only the entity's own groups are read.
    for (std::size_t i = 0; i < entity->xdataStart(); ++i) {
        const int code = groups[i].code();
        if (code == 60 && groups[i].integer() != 0)
            return false;
        if (code == 67)
            paper = groups[i].integer() == 1;
    }
    if (paper != paperSpace_)
        return false;
    // Names are interned, so comparing pointers is enough. Runs of entities on one layer skip even
    // the map; a new layer is looked up in the drawing once and then remembered. A layer switched
    // off during the walk is not noticed, so make a new object after such a change.
    if (entity->layer() != lastLayer_) {
        auto [layer, added] = layersShown_.try_emplace(entity->layer(), true);
        if (added)
            layer->second = IsLayerShown(drawing_, entity->layer());
        lastLayer_ = entity->layer();
        lastLayerShown_ = layer->second;
    }
    return lastLayerShown_;
}

// Builds the whole test for one call and drops its layer cache; for many entities keep one
// SelectableEntities.
bool IsSelectable(const Drawing& drawing, Slot slot) { return SelectableEntities(drawing)(slot); }

Slot PickAt(const Drawing& drawing, const Vec3& ucsPoint) {
    const PickBox pick = PickBoxAt(ucsPoint);
    Slot picked = 0;
    double best = kFar;
    const SelectableEntities selectable(drawing);
    ForEachEntity(drawing, [&](Slot slot, const DbObject& entity) {
        if (!selectable(slot))
            return;
        const std::optional<Nearest> hit = Hit(EntityShape(drawing, entity), pick);
        // With `<=` the later entity wins a tie: where two lines cross exactly under the point,
        // both are at distance 0 and the second drawn is picked. It also admits a hit whose
        // distance stayed infinite while nothing nearer is found.
        if (hit && hit->distance <= best) {
            best = hit->distance;
            picked = slot;
        }
    });
    return picked;
}

Vec3 PointOnEntity(const Drawing& drawing, const DbObject& entity) {
    const Shape shape = EntityShape(drawing, entity);
    Vec3 world = shape.insertion.value_or(Vec3{});
    if (!shape.pieces.empty()) {
        const Piece& piece = shape.pieces.front();
        // The middle is taken by parameter: a piece running from 0 to 4 is evaluated at 2. An
        // unbounded piece has no middle, so its point `a` serves. A shape with neither pieces nor
        // insertion point gives the world origin.
        world = piece.IsBounded() ? piece.At((piece.ParamBegin() + piece.ParamEnd()) / 2) : piece.a;
    }
    return CurrentUcs().PointFromWorld(world);
}

std::optional<NestedPick> NestedPickOf(const Drawing& drawing, Slot slot, const Vec3& ucsPoint) {
    const DbObject* entity = drawing.Object(slot);
    // Sub-entities and simple entities are returned as they are, without testing the point against
    // them.
    if (entity->parent() || (entity->type() != "INSERT" && entity->type() != "POLYLINE"))
        return NestedPick{slot, Matrix4::Identity(), {}};
    const PickBox pick = PickBoxAt(ucsPoint);
    Candidate best;
    if (entity->type() == "POLYLINE") {
        Consider(drawing, slot, Matrix4::Identity(), {}, pick, best);
    } else {
        ConsiderBlock(drawing, slot, Matrix4::Identity(), {}, pick, best);
        // Attributes come after the block's members, so at equal distance the attribute wins.
        ConsiderAttributes(drawing, *entity, Matrix4::Identity(), {}, pick, best);
    }
    // A missed polyline still answers with itself, whereas a missed block reference answers with
    // nothing.
    if (!best.pick.entity) {
        if (entity->type() == "POLYLINE")
            return NestedPick{slot, Matrix4::Identity(), {}};
        return std::nullopt;
    }
    return best.pick;
}

std::optional<Vec3> PointOfPick(const standin::Action& pick) {
    const Drawing* drawing = Session::Get().active();
    const Slot slot = drawing && pick.handle ? drawing->FindHandle(*pick.handle) : 0;
    // A handle that finds nothing fails even when a point was given. Without an active drawing a
    // pick by point alone still works.
    if (pick.handle && !slot)
        return std::nullopt;
    if (pick.point) {
        const VarValue* elevation = Session::Get().Variable("ELEVATION");
        return Vec3{pick.point->x, pick.point->y,
                    pick.point->hasZ ? pick.point->z : (elevation ? elevation->real : 0.0)};
    }
    const DbObject* entity = slot ? drawing->Object(slot) : nullptr;
    if (!entity)
        return std::nullopt;
    return PointOnEntity(*drawing, *entity);
}

// PointOfPick looks the handle up in the active drawing and the slot is looked up in `drawing`, so
// both must be the same.
PickedEntity ResolvePick(const Drawing& drawing, const standin::Action& pick) {
    PickedEntity picked;
    const std::optional<Vec3> point = PointOfPick(pick);
    if (!point) {
        picked.known = false;
        return picked;
    }
    picked.point = *point;
    picked.byHandle = pick.handle.has_value();
    if (!pick.handle) {
        picked.slot = PickAt(drawing, *point);
        return picked;
    }
    const Slot slot = drawing.FindHandle(*pick.handle);
    const DbObject* entity = slot ? drawing.Object(slot) : nullptr;
    // A sub-entity is judged by its main entity but returned itself: the handle of a VERTEX gives
    // the vertex's slot when its polyline is selectable.
    const Slot main = entity && entity->parent() ? entity->parent() : slot;
    if (!entity || drawing.Object(main)->container() != Drawing::kEntities) {
        picked.known = false;
        return picked;
    }
    // An entity that cannot be selected leaves `known` true, so the caller sees a miss and not a
    // script fault.
    picked.slot = IsSelectable(drawing, main) ? slot : 0;
    return picked;
}

} // namespace host
