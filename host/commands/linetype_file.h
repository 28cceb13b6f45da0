// The host's linetype files (".lin"): each definition is a header line "*NAME,description" and a
// pattern line "A,dash,gap,..." (dashes positive, gaps negative, dots 0). Lines starting with ";"
// are comments. An item in brackets, a text ["TEXT",STYLE,x=..,y=..,s=..,r=..] (or a= for an
// absolute rotation) or a shape [NAME,file,...], goes with the element before it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// A text or shape drawn with an element of the pattern.
struct LinetypeEmbedded {
    bool shape = false;
    std::string name;                             // the text (without its quotes) or the shape's name
    std::string source;                           // the text style, or the shape file
    double scale = 0, rotation = 0, x = 0, y = 0; // rotation in degrees, as the file gives it
    bool absolute = false;                        // a= in place of r=
};

struct LinetypeDefinition {
    std::string name;
    std::string description;
    char alignment = 'A';
    std::vector<double> elements;
    std::vector<std::optional<LinetypeEmbedded>> embedded; // one entry an element
    bool complex = false;                                  // holds text or shape elements
    bool malformed = false; // its pattern line is missing or holds something that is no number
};

// The definitions of a file's text (code page 936), in file order.
std::vector<LinetypeDefinition> ParseLinetypeFile(std::string_view text);

} // namespace host
