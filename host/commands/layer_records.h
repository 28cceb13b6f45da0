// What the host commands read and change on table records and objects: name lists, the state of
// layers, and edits that keep each object's structure (host/entity_data.h).
#pragma once

#include "host/database.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// The names of a comma-separated list, blanks around each dropped and empty ones left out. A comma
// or blank after a backquote belongs to the name (the wild-card escape), so "A` " keeps its blank.
std::vector<std::string> SplitNameList(std::string_view list);

// The records of a table whose names match a wild-card pattern without regard to letter case, in
// table order; a pattern without wild cards finds its one record by name.
std::vector<Slot> MatchRecords(const Drawing& drawing, Table table, std::string_view pattern);

// A colour typed by number (1 to 255) or by name ("red" to "white", any beginning of a name that
// tells it apart); with `byValues` also "BYLAYER" (256), "BYBLOCK" (0) and the numbers 0 and 256.
std::optional<int> ColourFromText(std::string_view text, bool byValues);
// "2 (yellow)", "BYLAYER", "12".
std::string ColourName(int colour);

// The messages of the refusals to freeze the current layer and to make a frozen layer current.
std::string FreezeCurrentRefusal(std::string_view layer);
std::string FrozenCurrentRefusal(std::string_view layer);

// The current layer's name ("CLAYER").
std::string CurrentLayer(const Drawing& drawing);

// Replaces groups of an object (each replacing the first group of its code, or placed in its
// subclass), keeping its structure and extended data. Nothing is recorded when nothing changes.
// False when the database refuses the data.
bool ChangeObject(Drawing& drawing, Slot slot, GroupList data);

} // namespace host
