// Reading and writing drawings as ASCII DXF, releases 12 to 2018. Every group the host does not
// interpret is kept as read, so that a drawing read and written without changes gives an
// equivalent file. Texts are code page 936 inside the host (see dxf/text_codec.h for the files).
#pragma once

#include "host/database.h"

#include <memory>
#include <string>
#include <string_view>

namespace host {

// A drawing read from a file (a Linux path). On failure: null, and *error names the file, the
// line and the reason ("plan.dxf:120: 'abc' is not a number for group 40"); nothing is kept.
std::unique_ptr<Drawing> ReadDxfFile(const std::string& path, std::int32_t id, std::string* error);
// The same from bytes in memory; `source` names them in messages.
std::unique_ptr<Drawing> ReadDxf(std::string_view bytes, std::string_view source, std::int32_t id,
                                 std::string* error);

// The bytes of the drawing as a DXF file of its release.
std::string WriteDxf(const Drawing& drawing);
// Writes the file atomically (a Linux path); false with *error when it cannot be written.
bool WriteDxfFile(const Drawing& drawing, const std::string& path, std::string* error);

// The header variables of a drawing as its HEADER section has them, and back: used by the reader
// and the writer, and by whoever copies variables between drawings.
void VariablesFromHeader(Drawing& drawing);
// The HEADER entry of `name` ("$ACADVER"), or null.
const HeaderEntry* FindHeaderEntry(const Drawing& drawing, std::string_view name);

} // namespace host
