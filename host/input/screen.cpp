/*
 * Keeps the display state in one shared object: entity marks as sets of keys, where setting a mark
 * twice changes nothing, and vectors as a list in drawing order.
 */
#include "input/screen.h"

#include <algorithm>

namespace host {

namespace {

bool SameLine(const DrawnVector& a, const DrawnVector& b) {
    return (a.from == b.from && a.to == b.to) || (a.from == b.to && a.to == b.from);
}

} // namespace

Screen& Screen::Get() {
    static Screen screen;
    return screen;
}

void Screen::Reset() { *this = Screen(); }

void Screen::SetHighlighted(const EntityName& entity, bool on) {
    if (on)
        highlighted_.insert(EntityKey(entity));
    else
        highlighted_.erase(EntityKey(entity));
}

void Screen::SetUndrawn(const EntityName& entity, bool on) {
    if (on)
        undrawn_.insert(EntityKey(entity));
    else
        undrawn_.erase(EntityKey(entity));
}

void Screen::DrawVector(const DrawnVector& vector) {
    if (vector.from == vector.to)
        return;
    // Ends must match exactly and `highlight` is ignored: drawing (0,0) to (1,0) and then (1,0) to
    // (0,0) leaves nothing, and a third drawing adds it again.
    if (vector.colour == -1) {
        auto same = std::find_if(vectors_.begin(), vectors_.end(), [&](const DrawnVector& drawn) {
            return drawn.colour == -1 && SameLine(drawn, vector);
        });
        if (same != vectors_.end()) {
            vectors_.erase(same);
            return;
        }
    }
    vectors_.push_back(vector);
}

} // namespace host
