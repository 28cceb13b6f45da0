// Splitting a script into lines, shared by the parsers of code page 936 and UTF-8 scripts.
#pragma once

#include <functional>
#include <string_view>

namespace standin {

// Calls `line` for every line of `text` with its number from 1; LF or CR LF end a line, and a
// last line without an end counts too.
void ForEachLine(std::string_view text, const std::function<void(std::string_view line, int number)>& line);

} // namespace standin
