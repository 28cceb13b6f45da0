// Walks over the drawing's entities in the order the host keeps them.
#pragma once

#include <sds.h>

// Puts into `result` every main entity that follows `marker` in the drawing (the objects a host
// command made after the marker was taken with sds_entlast). Sub-entities (attributes, vertices,
// their end markers) are left out: the host selects an owner through them, so the marker's own
// attributes would select the marker. `result` is left empty ({0, 0}) when nothing follows.
// STATUS_ERROR when the marker is empty, else STATUS_OK.
int CollectEntitiesAfter(const EntityName* marker, SelectionSetName* result);
