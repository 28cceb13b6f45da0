// Linetype files (".lin") as the linetype maker reads and writes them, and the pattern under
// construction: elements along the definition line, sorted, scaled by LTSCALE and written as a
// pattern line "A,dash,gap,...,["text",STYLE,x=0,y=..,s=..,r=..]".
//
// A file is text in code page 936 with CR LF line ends: a definition is a header line
// "*NAME,description" followed by its pattern line; every other line is kept as it is.
#pragma once

#include <string>
#include <vector>

// One item of a pattern under construction.
struct LinetypeElement {
    double startX = 0.0;  // along the definition line (drawing x)
    double endX = 0.0;    // equal to startX for texts, shapes and dots
    double offsetY = 0.0; // texts and shapes: across the line from its mid height; others: the object's y
    std::string kind;     // "LINE", "LWPOLYLINE", "POLYLINE", "POINT", "TEXT" or "SHAPE"
    std::string styleOrShapeName;      // TEXT: its style; SHAPE: the shape's name
    std::string quotedTextOrShapeFile; // TEXT: the text in double quotes; SHAPE: the shape file
    double size = 0.0;                 // TEXT: the height; SHAPE: the size
    double rotation = 0.0;             // degrees
    double value = 0.0;                // +1 dash or dot, -1 gap; after scaling the signed pattern length
};
using LinetypeElements = std::vector<LinetypeElement>;

// Texts and shapes; the others are numeric.
bool IsTextLike(const LinetypeElement& element);

// Ascending by startX (an exchange sort, which settles the order of equal starts).
void SortElementsByStart(LinetypeElements& elements);
// The pattern values: dashes and gaps their signed length / LTSCALE, dots 0; the offset and size of
// texts and shapes divided alike (LTSCALE counts as 1 when unreadable or not positive). Prints that
// the pattern is being optimised when it counts more than 12 items other than shapes.
LinetypeElements ApplyLinetypeScale(const LinetypeElements& elements);
// The number as a pattern line writes it: .5, -.25, 12, 0.
std::string FormatLinetypeNumber(double value);
// The pattern line "A,..." of the scaled elements.
std::string BuildLinetypeDefinition(const LinetypeElements& elements);

// The definition names of the file, in the case of the file. STATUS_NONE when the file does not
// exist, STATUS_ERROR when it cannot be read.
int ReadLinetypeNames(const char* path, std::vector<std::string>& names);
// Writes the definition (header "*NAME,description" and pattern line) at the end of the file in
// place of any definition of that name, keeping every other line; the file is replaced whole, and
// left as it was on STATUS_ERROR (it could not be read or written).
int WriteLinetypeDefinition(const char* path, const std::string& header, const std::string& pattern,
                            const std::string& name);
// 1 when no entry equals the name without regard to case, else 0.
int IsNameNotInList(const std::vector<std::string>& names, const std::string& name);
