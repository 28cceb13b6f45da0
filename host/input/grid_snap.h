// The snap grid: with "SNAPMODE" 1 a point the user picks goes to the nearest node of the grid of
// "SNAPUNIT" spacing from "SNAPBASE", in the user's system. Typed points and points of entity
// picks stay as given.
#pragma once

#include "geometry/vector.h"

namespace host {

// The point (UCS) on the snap grid when snapping is on, else unchanged. A spacing is taken by its
// magnitude; an axis of spacing 0 is not snapped.
Vec3 SnapToGrid(const Vec3& ucsPoint);

} // namespace host
