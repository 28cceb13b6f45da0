// sds_ssget: selections by mode (without one, the host's "Select objects:" prompt).
#include "input/picking.h"
#include "input/prompt.h"
#include "input/regions.h"
#include "input/select_objects.h"
#include "input/selection_sets.h"

#include "host/calllog.h"
#include "host/resbuf.h"
#include "host/session.h"
#include "selection/entity_walk.h"
#include "selection/filter.h"

#include "standin/transcript.h"

#include <sds.h>

#include <string>

namespace host {

namespace {

// The ways sds_ssget can choose entities. Select turns each into a list of slots, and Box ends up
// as a window or a crossing once both corners are known.
enum class Mode {
    Interactive,
    PickFirst,
    Previous,
    All,
    Window,
    Crossing,
    Box,
    WindowPolygon,
    CrossingPolygon,
    Fence
};

// The mode a mode string names, in any letter case, with or without the "_" of the host's own names.
std::optional<Mode> ModeOf(const char* text) {
    // Only a null pointer asks for the prompt. Text that names no mode gives nullopt, which Select
    // answers with an error.
    if (!text)
        return Mode::Interactive;
    std::string_view mode = text;
    // One leading underscore is dropped, so "_wp" is looked up as "wp" and gives WindowPolygon.
    if (!mode.empty() && mode.front() == '_')
        mode.remove_prefix(1);
    static const struct {
        const char* name;
        Mode mode;
    } kModes[] = {{"I", Mode::PickFirst},
                  {"P", Mode::Previous},
                  {"X", Mode::All},
                  {"W", Mode::Window},
                  {"Window", Mode::Window},
                  {"C", Mode::Crossing},
                  {"Crossing", Mode::Crossing},
                  {"Box", Mode::Box},
                  {"WP", Mode::WindowPolygon},
                  {"WPolygon", Mode::WindowPolygon},
                  {"CP", Mode::CrossingPolygon},
                  {"CPolygon", Mode::CrossingPolygon},
                  {"F", Mode::Fence},
                  {"Fence", Mode::Fence}};
    for (const auto& entry : kModes) {
        if (EqualNoCase(mode, entry.name))
            return entry.mode;
    }
    return std::nullopt;
}

// The points of a polygon or fence: a chain of TYPE_POINT3D (or TYPE_POINT) nodes.
std::optional<std::vector<Vec3>> ChainPoints(const void* first) {
    // A null chain gives an empty list rather than nullopt, and the minimum count in Select turns
    // it down.
    std::vector<Vec3> points;
    for (auto node = static_cast<const ResultBuffer*>(first); node; node = node->next) {
        // One node of another type rejects the whole chain, since value.point may be read only
        // from a point node.
        if (node->type != TYPE_POINT3D && node->type != TYPE_POINT)
            return std::nullopt;
        points.push_back(Vec3::From(node->value.point));
    }
    return points;
}

// Formats the first argument for the call log. The pointer is untyped, so the mode decides how it
// is read: as a node chain for the polygon and fence modes, otherwise as the coordinates of one
// point.
std::string ModeArgument(const char* mode, const void* first, const void* second) {
    std::optional<Mode> known = ModeOf(mode);
    if (!first)
        return "nil";
    if (known && (*known == Mode::WindowPolygon || *known == Mode::CrossingPolygon || *known == Mode::Fence))
        return FormatList(static_cast<const ResultBuffer*>(first));
    (void)second;
    return FormatPoint(static_cast<const double*>(first));
}

// Collects slots by mode, filters them, and makes the named set. The result is written only on the
// way to STATUS_OK, so a failed, cancelled or keyword-answered call leaves the caller's name and
// the previous selection as they were.
int Select(const char* mode, const void* first, const void* second, const ResultBuffer* filter,
           SelectionSetName* result) {
    // Both calls stand before the argument checks, so they happen even when this call then fails.
    const InputRules rules = TakePendingRules();
    ForgetInput();
    Session& session = Session::Get();
    const Drawing* drawing = session.active();
    const std::optional<Mode> known = ModeOf(mode);
    if (!result || !drawing || !known)
        return STATUS_ERROR;
    int errorNumber = 0;
    // Compiling first means that a bad filter fails before the user is asked for anything.
    const std::optional<SelectionFilter> compiled = SelectionFilter::Compile(filter, errorNumber);
    if (!compiled) {
        session.SetErrno(errorNumber);
        return STATUS_ERROR;
    }
    std::vector<Slot> slots;
    bool filtered = false;
    switch (*known) {
    case Mode::Interactive: {
        // A keyword or cancel answer goes straight back to the caller, and no set is made.
        const int status = AskObjects(*drawing, rules, slots);
        if (status != STATUS_OK)
            return status;
        break;
    }
    case Mode::PickFirst:
        slots = LiveMembers(*drawing, SelectionSets::Get().pickFirst().members(), true);
        break;
    case Mode::Previous:
        slots = LiveMembers(*drawing, SelectionSets::Get().previous(), false);
        break;
    case Mode::All:
        // One walk tests the filter as it reaches each entity, rather than a second pass over them all.
        ForEachEntity(*drawing, [&](Slot slot, const DbObject& entity) {
            if (compiled->Matches(entity))
                slots.push_back(slot);
        });
        // Keeps the loop after the switch from testing these entities a second time.
        filtered = true;
        break;
    case Mode::Window:
    case Mode::Crossing:
    case Mode::Box: {
        if (!first || !second)
            return STATUS_ERROR;
        const Vec3 a = Vec3::From(static_cast<const double*>(first));
        const Vec3 b = Vec3::From(static_cast<const double*>(second));
        // Box leaves the choice to the order of the two corners, while the other two modes fix it
        // whatever the order.
        const Region region = *known == Mode::Window     ? Region::Window
                              : *known == Mode::Crossing ? Region::Crossing
                                                         : BoxRegion(a, b);
        slots = SelectRegion(*drawing, region, {a, b});
        break;
    }
    case Mode::WindowPolygon:
    case Mode::CrossingPolygon:
    case Mode::Fence: {
        const std::optional<std::vector<Vec3>> points = ChainPoints(first);
        // A fence may have a single point but a polygon needs three, so a chain of two points
        // passes for "F" and fails for "WP". The second argument plays no part in these modes.
        const std::size_t least = *known == Mode::Fence ? 1 : 3;
        if (!points || points->size() < least)
            return STATUS_ERROR;
        slots = SelectRegion(*drawing,
                             *known == Mode::Fence           ? Region::Fence
                             : *known == Mode::WindowPolygon ? Region::WindowPolygon
                                                             : Region::CrossingPolygon,
                             *points);
        break;
    }
    }
    // Slots mean something only within this drawing, so they are turned into entity names here, in
    // the order they were selected.
    std::vector<EntityName> members;
    for (Slot slot : slots) {
        if (filtered || compiled->Matches(*drawing->Object(slot)))
            members.push_back(Session::NameOf(*drawing, slot));
    }
    // The user saw "N found" for everything chosen; the host says what the filter left out.
    if (*known == Mode::Interactive && slots.size() > members.size()) {
        // With 5 chosen and 3 matching, this reports "2 were filtered out."; with 4 matching, "1
        // was filtered out."
        const std::size_t left = slots.size() - members.size();
        standin::Transcript::Get().StartLine();
        standin::Transcript::Get().Write(std::to_string(left) +
                                         (left == 1 ? " was filtered out.\n" : " were filtered out.\n"));
    }
    // Selecting nothing is an error too, but with the error number set to 0, whereas a bad filter
    // stores the number its compilation gave.
    if (members.empty()) {
        session.SetErrno(0);
        return STATUS_ERROR;
    }
    SelectionSets& sets = SelectionSets::Get();
    *result = sets.Create(members);
    // The move must come after Create, which copies the names into the new set. In the other order
    // the set would be made from a moved-from list.
    sets.SetPrevious(std::move(members));
    return STATUS_OK;
}

} // namespace

} // namespace host

using namespace host;

extern "C" int sds_ssget(const char* mode, const void* first, const void* second, const ResultBuffer* filter,
                         SelectionSetName* result) {
    // The call is logged before Select checks anything, so refused calls are logged as well.
    LogCall("sds_ssget", [&] {
        return std::vector<std::string>{QuoteArgument(mode), ModeArgument(mode, first, second),
                                        PointArgument(static_cast<const double*>(second)),
                                        FormatList(filter)};
    });
    return Select(mode, first, second, filter, result);
}
