// Control of the graphics layer's handle table for tests: what is live, what was released wrongly,
// what was drawn, and injected failures.
#pragma once

#include <windef.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace standin {

struct GdiObjectCounts {
    size_t bitmaps = 0;
    size_t memoryContexts = 0;
    // Contexts of GetDC not yet released.
    size_t windowContexts = 0;

    bool operator==(const GdiObjectCounts&) const = default;
};

// What is live now (the default bitmap of memory contexts is not counted).
GdiObjectCounts LiveGdiObjects();

// The wrong releases recorded since the last call (each a line naming the call and the handle),
// cleared by the call.
std::vector<std::string> TakeGdiFaults();

// An icon drawn on a device context.
struct DrawnIcon {
    HDC dc = nullptr;
    HICON icon = nullptr;
    int x = 0;
    int y = 0;

    bool operator==(const DrawnIcon&) const = default;
};

// How test frameworks print a draw.
inline void PrintTo(const DrawnIcon& drawn, std::ostream* out) {
    *out << "icon " << drawn.icon << " at " << drawn.x << "," << drawn.y << " on " << drawn.dc;
}

// The icons drawn since the last call, in order, cleared by the call.
std::vector<DrawnIcon> TakeDrawnIcons();

enum class GdiCall {
    GetDC,
    CreateCompatibleDC,
    CreateCompatibleBitmap,
    CreateDIBitmap,
    SelectObject,
    BitBlt,
};

// The next count calls of the kind fail as the platform reports it (NULL or FALSE) after skip calls
// of that kind have succeeded.
void FailGdiCalls(GdiCall call, int count = 1, int skip = 0);
void ClearGdiFailures();

} // namespace standin
