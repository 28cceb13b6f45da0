// Picking in the drawing: which entities the user can pick or select, the pick box about a point,
// the entity a pick hits, and the nested entity inside block references that a nested pick names.
//
// Points of picks are in the UCS; hits are judged in the display's frame, in which the pick box is a
// square of "PICKBOX" pixels on each side of the point. Of the entities that pass through the box the
// nearest to the point wins; a filled shape (a text's box, a solid) is at distance 0 when the point
// lies inside it; of equal distances the one drawn later wins.
#pragma once

#include "geometry/matrix.h"
#include "host/database.h"
#include "standin/user_action.h"

#include <optional>
#include <unordered_map>
#include <vector>

namespace host {

// A main entity of the drawing's entity list that is not erased, is drawn (not invisible, its layer
// neither frozen nor off) and lies in the current space (paper space, group 67 = 1, unless "CTAB" is
// "Model"). Made once for a walk over many entities: the current space is read when it is made.
class SelectableEntities {
public:
    explicit SelectableEntities(const Drawing& drawing);
    bool operator()(Slot slot) const;

private:
    const Drawing& drawing_;
    bool paperSpace_;
    // Whether each layer met so far is shown, by its interned name (the entities' layer()).
    mutable std::unordered_map<const char*, bool> layersShown_;
    mutable const char* lastLayer_ = nullptr;
    mutable bool lastLayerShown_ = false;
};

// The same test for one entity.
bool IsSelectable(const Drawing& drawing, Slot slot);

// The selectable entity a pick at a point hits, or 0.
Slot PickAt(const Drawing& drawing, const Vec3& ucsPoint);

// The point the host takes for a pick of an entity by handle alone, in the UCS: the middle of the
// first piece of its shape (its insertion point for a shape without pieces).
Vec3 PointOnEntity(const Drawing& drawing, const DbObject& entity);

// A pick of an entity nested in block references: the entity (an ATTRIB and a VERTEX of a heavy
// polyline are named themselves), the transformation from its coordinates to the world, and the
// block references around it, innermost first (none at the top level).
struct NestedPick {
    Slot entity = 0;
    Matrix4 transform;
    std::vector<Slot> containers;
};

// The nested pick at a point within a picked entity (`slot` names a selectable main entity or a
// sub-entity of one): for a block reference the nearest drawn entity of its block, through nested
// references, or its attribute; for a heavy polyline the vertex that starts the nearest segment;
// else the entity itself. Nothing when the point misses every drawn part of a block reference.
std::optional<NestedPick> NestedPickOf(const Drawing& drawing, Slot slot, const Vec3& ucsPoint);

// What a user's pick action names in the active drawing.
struct PickedEntity {
    bool known = true;     // false: the handle names no entity of the drawing's entity list (a script fault)
    bool byHandle = false; // the user named the entity by its handle
    Slot slot = 0;         // the entity the handle names, or that a pick at the point hits; 0 for a miss
    Vec3 point{};          // the pick point in the UCS
};
// For a pick by handle: the entity of the handle (0 when it is not selectable, as a pick that misses);
// for a pick at a point: the entity hit there.
PickedEntity ResolvePick(const Drawing& drawing, const standin::Action& pick);

// The point of a pick (or, by handle alone, the point taken on the entity), in the UCS; a point given
// with two coordinates lies at the current elevation. Nothing for a handle of no object, with a point
// or without one.
std::optional<Vec3> PointOfPick(const standin::Action& pick);

} // namespace host
