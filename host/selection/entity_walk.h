// The walk of a selection over the drawing's entities.
#pragma once

#include "host/database.h"

#include <cstddef>

namespace host {

// Calls visit(slot, entity) for every main entity of the drawing's entity list that is not erased, in
// drawing order. It asks the processor for the object a few places ahead, so that a pass over a drawing
// larger than the caches does not wait for memory at every entity (a filter on type or layer then reads
// nothing but the object itself).
template <typename Visit>
void ForEachEntity(const Drawing& drawing, Visit&& visit) {
    constexpr std::size_t kAhead = 16;
    const std::vector<Slot>& slots = drawing.container(Drawing::kEntities).slots;
    const std::size_t count = slots.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) {
            __builtin_prefetch(drawing.Object(slots[i + kAhead]));
        }
        const DbObject* entity = drawing.Object(slots[i]);
        if (entity && !entity->erased()) {
            visit(slots[i], *entity);
        }
    }
}

} // namespace host
