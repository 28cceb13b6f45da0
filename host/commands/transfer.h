// The base point and second point that MOVE and COPY ask for.
#pragma once

#include "commands/command.h"

namespace host {

// The displacement in world coordinates: from the base point to the second point, or the base
// point itself taken as a displacement of the user's system when Enter answers the second point.
Task<Vec3> AskDisplacement(Context& context);

} // namespace host
