// Selections by region: windows, crossings, polygons and fences over the selectable entities of a
// drawing, and the whole drawing. Region points are given in the UCS and the tests run in its xy plane.
#pragma once

#include "geometry/vector.h"
#include "host/database.h"
#include "host/session.h"
#include "standin/user_action.h"

#include <vector>

namespace host {

enum class Region {
    Window,          // entities wholly inside the rectangle of two corners
    Crossing,        // entities inside or crossing it
    WindowPolygon,   // wholly inside the polygon
    CrossingPolygon, // inside or crossing it
    Fence,           // crossed by the chain of points
};

// The selectable entities (IsSelectable) that the region takes, in drawing order.
std::vector<Slot> SelectRegion(const Drawing& drawing, Region region, const std::vector<Vec3>& ucsPoints);

// "Box" and the window that a pick in empty space opens: a window when the second corner lies to the
// right of the first, else a crossing.
Region BoxRegion(const Vec3& first, const Vec3& second);

// Every entity the user can select (IsSelectable): the "ALL" answer of "Select objects:".
std::vector<Slot> SelectAllSelectable(const Drawing& drawing);

// The entities a selection action of the user takes: the selectable ones among the handles of a
// "::select" (a sub-entity's handle stands for its main entity), those of a window's or a crossing's
// region. `unknown` tells that a handle names no
// entity of the drawing's entity list (a fault of the script). Picks are the caller's: they may miss.
std::vector<Slot> EntitiesOfSelection(const Drawing& drawing, const standin::Action& action, bool& unknown);

// The entities of a list of names that are still there in the drawing (not erased); with
// `selectable`, only those the user can select now.
std::vector<Slot> LiveMembers(const Drawing& drawing, const std::vector<EntityName>& members,
                              bool selectable);

} // namespace host
