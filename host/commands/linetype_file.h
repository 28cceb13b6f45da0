// The host's linetype files (".lin"): each definition is a header line "*NAME,description" and a
// pattern line "A,dash,gap,..." (dashes positive, gaps negative, dots 0). Lines starting with ";"
// are comments. Elements in brackets (texts and shapes) are read but not taken: a definition that
// holds one is reported as complex.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host {

struct LinetypeDefinition {
    std::string name;
    std::string description;
    char alignment = 'A';
    std::vector<double> elements;
    bool complex = false;   // holds text or shape elements
    bool malformed = false; // its pattern line is missing or holds something that is no number
};

// The definitions of a file's text (code page 936), in file order.
std::vector<LinetypeDefinition> ParseLinetypeFile(std::string_view text);

} // namespace host
