// Values the user types at the host's prompts: points, distances, angles, reals and integers.
#pragma once

#include "geometry/coordinate_system.h"

#include <optional>
#include <string_view>

namespace host {

// What a typed point is read against.
struct PointContext {
    Vec3 relativeTo{};    // what "@" refers to: the prompt's base point, else "LASTPOINT" (UCS)
    double elevation = 0; // the z of a point typed with two coordinates ("ELEVATION")
    int units = 2;        // "LUNITS": each coordinate is read as a distance of that mode
    Frame ucs;            // the current UCS, for points typed in world coordinates
};

// A point typed as "x,y" or "x,y,z", "@dx,dy[,dz]" or "@" alone (relative), or "*x,y[,z]" (in world
// coordinates), given in the UCS. Blanks around the text and around each coordinate are allowed.
std::optional<Vec3> ParseTypedPoint(std::string_view text, const PointContext& context);

// A real number in decimal notation with an optional exponent.
std::optional<double> ParseTypedReal(std::string_view text);
// A whole number of the host's 16-bit range, -32768 to 32767; `outOfRange` tells a number beyond it.
std::optional<int> ParseTypedInteger(std::string_view text, bool* outOfRange);

} // namespace host
