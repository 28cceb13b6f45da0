/*
 * Reads typed text as points, reals and whole numbers, and gives an empty optional when the text
 * does not fit. A point is stripped of its "@" or "*", split at commas and read field by field
 * through ParseDistance, and the prefix then decides which origin the numbers are measured from.
 * Nothing is remembered between calls.
 */
#include "input/typed_input.h"

#include "geometry/units.h"

#include <charconv>
#include <string>
#include <vector>

namespace host {

namespace {

std::string_view Trim(std::string_view text) {
    const std::size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string_view::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

// Empty fields are kept, so "1,,2" gives three parts and an empty text gives one. The caller
// counts the parts and refuses the blank ones.
std::vector<std::string_view> SplitAtCommas(std::string_view text) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t comma = text.find(',');
        parts.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos)
            return parts;
        text.remove_prefix(comma + 1);
    }
}

} // namespace

std::optional<Vec3> ParseTypedPoint(std::string_view text, const PointContext& context) {
    text = Trim(text);
    const bool relative = !text.empty() && text.front() == '@';
    const bool world = !text.empty() && text.front() == '*';
    if (relative || world)
        text.remove_prefix(1);
    if (relative && Trim(text).empty())
        return context.relativeTo;
    const std::vector<std::string_view> parts = SplitAtCommas(text);
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    // A relative point starts with z 0 rather than the elevation, as its z is an offset: with
    // elevation 5, "1,2" gets z 5, while "@1,2" keeps the z of `relativeTo`.
    double xyz[3] = {0.0, 0.0, relative ? 0.0 : context.elevation};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (Trim(parts[i]).empty() || !ParseDistance(parts[i], context.units, xyz[i]))
            return std::nullopt;
    }
    const Vec3 point{xyz[0], xyz[1], xyz[2]};
    if (relative)
        return context.relativeTo + point;
    if (world)
        return context.ucs.PointFromWorld(point);
    return point;
}

std::optional<double> ParseTypedReal(std::string_view text) {
    double value = 0.0;
    if (Trim(text).empty() || !ParseDistance(text, 2, value))
        return std::nullopt;
    return value;
}

std::optional<int> ParseTypedInteger(std::string_view text, bool* outOfRange) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too large for long long still has its digits consumed, so it counts as whole and is
    // reported as out of range. "40000" sets `outOfRange`; "12a" does not.
    const bool whole = !text.empty() && end == text.data() + text.size();
    const bool inRange = error == std::errc() && value >= -32768 && value <= 32767;
    if (outOfRange)
        *outOfRange = whole && !inRange;
    if (!whole || !inRange)
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace host
