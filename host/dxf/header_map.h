// Between the drawing's variables and the entries of its HEADER section.
#pragma once

#include "host/database.h"

#include <optional>

namespace host {

// The groups of a HEADER entry holding `value`. `model` is the entry's first group as read, whose
// code and point dimensions are kept; without one the catalogue's group code is used.
GroupList HeaderGroups(const VarDef& def, const VarValue& value, const std::optional<Group>& model);

} // namespace host
