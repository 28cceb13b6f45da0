// The arrow blocks of a DIMSTYLE as its release stores them. Lists give DIMBLK, DIMBLK1 and
// DIMBLK2 as block names (groups 5, 6, 7); from release 2000 on a drawing stores them as pointers
// to the blocks' records (342, 343, 344), before that as the names.
#pragma once

#include "host/database.h"
#include "host/entity_data.h"

#include <optional>

namespace host {

// Whether every arrow name of a DIMSTYLE's groups can be stored: "" (the default arrowhead), a block
// of the drawing, or a built-in arrowhead ("_DOT", "Oblique", ...), whose block is made when the
// drawing lacks it. Any other name is refused, as the host refuses a missing block.
std::optional<Refusal> CheckDimstyleArrows(const Drawing& drawing, const GroupList& groups);

// Turns the arrow names of checked groups into the release's own form: from release 2000 on each
// name becomes its block record's pointer (none for ""), the built-in arrowheads' blocks made as
// needed, and null arrow pointers go; older releases keep the names.
void StoreDimstyleArrows(Drawing& drawing, GroupList& groups);

} // namespace host
