// What the host shows beside the drawing's own entities, kept so that tests can see it: which
// entities are highlighted or undrawn (sds_redraw), the temporary vectors of sds_grdraw, and the
// drag samples of sds_draggen.
//
// Vectors drawn with colour -1 are drawn in the complement of the screen: drawing the same vector
// again (between the same two points, in either direction) removes it. Vectors of other colours
// stay until the screen is redrawn (sds_redraw without an entity, the REDRAW command). A vector of no
// length draws nothing.
#pragma once

#include "input/selection_sets.h"

#include "geometry/matrix.h"

#include <sds.h>

#include <cstdint>
#include <set>
#include <vector>

namespace host {

struct DrawnVector {
    Vec3 from{};
    Vec3 to{};
    int colour = 0;
    int highlight = 0;
};

// One cursor sample of a drag: where the cursor was and the matrix the library's callback gave
// (identity when it gave none).
struct DragSample {
    Vec3 cursor{};
    Matrix4 matrix;
};

class Screen {
public:
    static Screen& Get();
    void Reset();

    bool IsHighlighted(const EntityName& entity) const { return highlighted_.count(EntityKey(entity)) != 0; }
    void SetHighlighted(const EntityName& entity, bool on);
    std::size_t highlightedCount() const { return highlighted_.size(); }
    void ClearHighlights() { highlighted_.clear(); }

    bool IsUndrawn(const EntityName& entity) const { return undrawn_.count(EntityKey(entity)) != 0; }
    void SetUndrawn(const EntityName& entity, bool on);

    void DrawVector(const DrawnVector& vector);
    const std::vector<DrawnVector>& vectors() const { return vectors_; }
    void ClearVectors() { vectors_.clear(); }

    void AddDragSample(const DragSample& sample) { dragSamples_.push_back(sample); }
    const std::vector<DragSample>& dragSamples() const { return dragSamples_; }

private:
    Screen() = default;

    std::set<std::uint64_t> highlighted_;
    std::set<std::uint64_t> undrawn_;
    std::vector<DrawnVector> vectors_;
    std::vector<DragSample> dragSamples_;
};

// Forgets the events sds_grread has still to report (the rest of a typed line, a button event).
void ResetReading();

} // namespace host
