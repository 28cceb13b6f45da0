/*
 * Collects the slots of entities for the ways of selecting that involve more than one pick. Each
 * function makes one SelectableEntities and uses it for its whole pass, so the current space and
 * the layer states are read once. SelectRegion does the geometric work, and EntitiesOfSelection
 * routes a user's window or crossing to it but resolves handles itself.
 */
#include "input/regions.h"

#include "input/picking.h"

#include "geometry/entity_geometry.h"
#include "geometry/view_frames.h"
#include "selection/entity_walk.h"

namespace host {

namespace {

SelectionRegion::Kind KindOf(Region region) {
    switch (region) {
    case Region::Window:
        return SelectionRegion::Kind::Window;
    case Region::Crossing:
        return SelectionRegion::Kind::Crossing;
    case Region::WindowPolygon:
        return SelectionRegion::Kind::WindowPolygon;
    case Region::CrossingPolygon:
        return SelectionRegion::Kind::CrossingPolygon;
    case Region::Fence:
        return SelectionRegion::Kind::Fence;
    }
    // Reached only by a value outside the enumeration.
    return SelectionRegion::Kind::Window;
}

} // namespace

std::vector<Slot> SelectRegion(const Drawing& drawing, Region region, const std::vector<Vec3>& ucsPoints) {
    std::vector<Slot> selected;
    const SelectionRegion test{KindOf(region), ucsPoints, CurrentUcs()};
    const SelectableEntities selectable(drawing);
    // A fence meets only what its points' box meets: an object whose quick box lies apart from it is
    // passed over without making its shape.
    Extents reach;
    for (const Vec3& point : ucsPoints)
        reach.Add(point);
    // The margin grows with the size of the coordinates, so rounding far from the origin does not
    // make a touching object count as apart.
    const double margin = ScaledTolerance(std::max(MaxAbs(reach.min), MaxAbs(reach.max)), 1e-6);
    // True only when the boxes are surely separate: with a fence from x = 0 to 10, a box starting
    // at x = 12 is passed over. Other regions, an empty chain and entities without quick bounds go
    // on to the full test.
    auto apart = [&](const DbObject& entity) {
        Extents box;
        return region == Region::Fence && !reach.IsEmpty() &&
               QuickBoundsIn(drawing, entity, test.frame, box) &&
               (box.min.x > reach.max.x + margin || box.max.x < reach.min.x - margin ||
                box.min.y > reach.max.y + margin || box.max.y < reach.min.y - margin);
    };
    ForEachEntity(drawing, [&](Slot slot, const DbObject& entity) {
        if (selectable(slot) && !apart(entity) && test.Selects(drawing, entity))
            selected.push_back(slot);
    });
    return selected;
}

Region BoxRegion(const Vec3& first, const Vec3& second) {
    // Only x decides; corners with equal x make a crossing.
    return second.x > first.x ? Region::Window : Region::Crossing;
}

std::vector<Slot> SelectAllSelectable(const Drawing& drawing) {
    std::vector<Slot> all;
    const SelectableEntities selectable(drawing);
    ForEachEntity(drawing, [&](Slot slot, const DbObject&) {
        if (selectable(slot))
            all.push_back(slot);
    });
    return all;
}

std::vector<Slot> EntitiesOfSelection(const Drawing& drawing, const standin::Action& action, bool& unknown) {
    unknown = false;
    std::vector<Slot> slots;
    const SelectableEntities selectable(drawing);
    switch (action.kind) {
    case standin::ActionKind::Select:
        for (std::uint64_t handle : action.handles) {
            Slot slot = drawing.FindHandle(handle);
            const DbObject* entity = drawing.Object(slot);
            // The main entity replaces its sub-entity before the tests below. Slots are not made
            // unique, so the handles of two vertices of one polyline give its slot twice.
            if (entity && entity->parent()) {
                slot = entity->parent();
                entity = drawing.Object(slot);
            }
            if (!entity || entity->container() != Drawing::kEntities) {
                unknown = true;
                // One unknown handle discards the slots gathered so far, whereas an entity that
                // merely cannot be selected is left out quietly.
                return {};
            }
            if (selectable(slot))
                slots.push_back(slot);
        }
        return slots;
    case standin::ActionKind::Window:
    case standin::ActionKind::Crossing: {
        std::vector<Vec3> corners;
        for (const standin::UserPoint& corner : action.corners)
            corners.push_back({corner.x, corner.y, corner.z});
        return SelectRegion(
            drawing, action.kind == standin::ActionKind::Window ? Region::Window : Region::Crossing, corners);
    }
    default:
        // Other kinds of action, picks among them, give an empty list with `unknown` false.
        return slots;
    }
}

std::vector<Slot> LiveMembers(const Drawing& drawing, const std::vector<EntityName>& members,
                              bool selectable) {
    std::vector<Slot> slots;
    const SelectableEntities isSelectable(drawing);
    for (const EntityName& name : members) {
        const ObjectRef object = Session::Get().Resolve(name);
        // The drawing is compared first, so `object` is dereferenced only for a name that resolves
        // into this drawing. The order of the names is kept.
        if (object.drawing == &drawing && !object.object->erased() &&
            (!selectable || isSelectable(object.slot)))
            slots.push_back(object.slot);
    }
    return slots;
}

} // namespace host
