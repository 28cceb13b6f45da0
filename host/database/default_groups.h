// The groups the drawing format defaults when a file leaves them out, as the host's lists give them:
// a TEXT, ATTDEF, ATTRIB or MTEXT with its missing groups at their places, a DIMSTYLE with every
// variable its release knows. These are views made when a list is given out; the stored object
// stays as read, so an unedited drawing is saved as it was read.
#pragma once

#include "host/database.h"

#include <optional>
#include <string_view>

namespace host {

// The value the format gives group `code` of an object of `type` that lacks it, or nothing when the
// format gives none that the host completes. `drawing` spells the default text style as its table
// does (null: "STANDARD"). An MTEXT's 50 and 11, which follow each other, are given here as for an
// MTEXT that has neither.
std::optional<Group> DefaultGroup(const Drawing* drawing, std::string_view type, int code);

// The list of an object as lists give it out, for the types completed here; nothing for the others
// (their stored list is the one given out).
std::optional<GroupList> CompletedGroups(const Drawing& drawing, const DbObject& object);

} // namespace host
