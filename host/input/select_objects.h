// The host's "Select objects:" prompt, as sds_ssget without a mode and the host's own commands ask
// for objects. Picks, "::select", windows and crossings add to the selection (or remove from it after
// "Remove"); a pick that hits nothing opens a window to a second corner (a crossing when it lies to the
// left); "ALL", "Last", "Previous", "Add" and "Remove" are typed; a typed point is a pick there; Enter
// ends. The keywords of the rules answer STATUS_KEYWORD at once (remembered for sds_getinput), and so,
// under flag 128, does any other text.
#pragma once

#include "input/prompt.h"

#include "host/database.h"

#include <vector>

namespace host {

// STATUS_OK with the selected entities in the order they were selected (none after Enter alone),
// STATUS_KEYWORD, or STATUS_CANCEL (Escape).
int AskObjects(const Drawing& drawing, const InputRules& rules, std::vector<Slot>& selected);

} // namespace host
