// The base point and second point that MOVE and COPY ask for, and the selection both then move.
#pragma once

#include "commands/command.h"

namespace host {

// The displacement in world coordinates: from the base point to the second point, or the base
// point itself taken as a displacement of the user's system when Enter answers the second point.
Task<Vec3> AskDisplacement(Context& context);

// The user selects objects (STATUS_ERROR when none); those on locked layers are left out, and each
// of the others, or with `copy` a copy of it, moves by the displacement the user gives.
CommandTask TransferSelected(Context& context, bool copy);

} // namespace host
