// sds_ssget: selections by mode, and the host's own "Select objects:" prompt.
#include "input/picking.h"
#include "input/prompt.h"
#include "input/regions.h"
#include "input/selection_sets.h"

#include "host/calllog.h"
#include "host/resbuf.h"
#include "host/session.h"
#include "selection/filter.h"

#include "standin/transcript.h"

#include <sds.h>

#include <string>

namespace host {

namespace {

using standin::ActionKind;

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
    if (!text)
        return Mode::Interactive;
    std::string_view mode = text;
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
    std::vector<Vec3> points;
    for (auto node = static_cast<const ResultBuffer*>(first); node; node = node->next) {
        if (node->type != TYPE_POINT3D && node->type != TYPE_POINT)
            return std::nullopt;
        points.push_back(Vec3::From(node->value.point));
    }
    return points;
}

std::vector<Slot> LiveMembers(const Drawing& drawing, const std::vector<EntityName>& members,
                              bool selectable) {
    std::vector<Slot> slots;
    for (const EntityName& name : members) {
        const ObjectRef object = Session::Get().Resolve(name);
        if (object.drawing == &drawing && !object.object->erased() &&
            (!selectable || IsSelectable(drawing, object.slot)))
            slots.push_back(object.slot);
    }
    return slots;
}

// The host's "Select objects:" prompt. Picks, "::select", windows and crossings add to the selection
// (or remove from it after "Remove"); a pick that hits nothing opens a window to a second corner
// (a crossing when it lies to the left); "ALL", "Previous", "Add" and "Remove" are typed; a typed
// point is a pick there; Enter ends. The keywords of sds_initget answer STATUS_KEYWORD at once.
class SelectObjects {
public:
    SelectObjects(const Drawing& drawing, InputRules rules) : drawing_(drawing), rules_(std::move(rules)) {}

    // STATUS_OK with the selection, STATUS_KEYWORD, or STATUS_CANCEL.
    int Run(std::vector<Slot>& selected) {
        static const standin::KindSet kKinds{ActionKind::Text,   ActionKind::Enter,  ActionKind::Pick,
                                             ActionKind::Select, ActionKind::Window, ActionKind::Crossing};
        Prompt add(nullptr, "\nSelect objects: ", "objects to select", kKinds);
        Prompt remove(nullptr, "\nRemove objects: ", "objects to remove", kKinds);
        for (;;) {
            Prompt& prompt = adding_ ? add : remove;
            const standin::Action action = prompt.Next();
            switch (action.kind) {
            case ActionKind::Escape:
                return STATUS_CANCEL;
            case ActionKind::Enter:
                selected = set_;
                return STATUS_OK;
            case ActionKind::Pick: {
                const PickedEntity picked = ResolvePick(drawing_, action);
                if (!picked.known) {
                    prompt.Reject(action, "no entity of the drawing has that handle");
                    return STATUS_CANCEL;
                }
                if (!PickOrWindow(picked))
                    return STATUS_CANCEL;
                break;
            }
            case ActionKind::Select:
            case ActionKind::Window:
            case ActionKind::Crossing: {
                bool unknown = false;
                const std::vector<Slot> slots = EntitiesOfSelection(drawing_, action, unknown);
                if (unknown) {
                    prompt.Reject(action, "no entity of the drawing has that handle");
                    return STATUS_CANCEL;
                }
                Step(slots);
                break;
            }
            case ActionKind::Text: {
                const std::optional<int> status = Typed(prompt, action.text);
                if (status)
                    return *status;
                break;
            }
            default:
                break;
            }
        }
    }

private:
    // A pick: the entity hit, or a window from the pick point to a second corner.
    bool PickOrWindow(const PickedEntity& picked) {
        if (picked.slot) {
            const DbObject* entity = drawing_.Object(picked.slot);
            Step({entity->parent() ? entity->parent() : picked.slot});
            return true;
        }
        Prompt corner(nullptr, "Specify opposite corner: ", "the opposite corner",
                      {ActionKind::Text, ActionKind::Enter, ActionKind::Pick});
        for (;;) {
            const standin::Action action = corner.Next();
            std::optional<Vec3> second;
            if (action.kind == ActionKind::Escape)
                return false;
            if (action.kind == ActionKind::Enter)
                return true;
            if (action.kind == ActionKind::Pick) {
                second = PointOfPick(action);
                if (!second) {
                    corner.Reject(action, "no entity of the drawing has that handle");
                    return false;
                }
            } else {
                second = ParseTypedPoint(action.text, CurrentPointContext(picked.point));
            }
            if (second) {
                Step(SelectRegion(drawing_, BoxRegion(picked.point, *second), {picked.point, *second}));
                return true;
            }
            corner.Retry("Invalid point.");
        }
    }

    // Typed text: a keyword of sds_initget, a word of the prompt, a point, or arbitrary text.
    std::optional<int> Typed(Prompt& prompt, const std::string& text) {
        const KeywordList::Match keyword = rules_.keywords.Find(text);
        if (keyword.ambiguous) {
            prompt.Retry("Ambiguous response, please clarify...");
            return std::nullopt;
        }
        if (keyword.keyword) {
            RememberInput(*keyword.keyword);
            return STATUS_KEYWORD;
        }
        static const KeywordList kWords("ALL Previous Add Remove");
        const KeywordList::Match word = kWords.Find(text);
        if (word.keyword) {
            const std::string& chosen = *word.keyword;
            if (chosen == "ALL") {
                std::vector<Slot> all;
                for (Slot slot : SelectAll(drawing_)) {
                    if (IsSelectable(drawing_, slot))
                        all.push_back(slot);
                }
                Step(all);
            } else if (chosen == "Previous") {
                Step(LiveMembers(drawing_, SelectionSets::Get().previous(), true));
            } else {
                adding_ = chosen == "Add";
            }
            return std::nullopt;
        }
        if (const std::optional<Vec3> point = ParseTypedPoint(text, CurrentPointContext(std::nullopt))) {
            PickedEntity picked;
            picked.point = *point;
            picked.slot = PickAt(drawing_, *point);
            if (!PickOrWindow(picked))
                return STATUS_CANCEL;
            return std::nullopt;
        }
        if (rules_.flags & kInputArbitrary) {
            RememberInput(text);
            return STATUS_KEYWORD;
        }
        prompt.Retry("*Invalid selection*");
        return std::nullopt;
    }

    // Adds the entities to the selection (or removes them) and says how many.
    void Step(const std::vector<Slot>& slots) {
        std::size_t changed = 0;
        for (Slot slot : slots) {
            auto at = std::find(set_.begin(), set_.end(), slot);
            if (adding_ && at == set_.end()) {
                set_.push_back(slot);
                ++changed;
            } else if (!adding_ && at != set_.end()) {
                set_.erase(at);
                ++changed;
            }
        }
        std::string message;
        if (adding_) {
            message = std::to_string(slots.size()) + " found";
            if (changed < slots.size())
                message += " (" + std::to_string(slots.size() - changed) + " duplicate)";
        } else {
            message = std::to_string(changed) + " removed";
        }
        if (set_.size() != slots.size() || changed < slots.size() || !adding_)
            message += ", " + std::to_string(set_.size()) + " total";
        standin::Transcript::Get().StartLine();
        standin::Transcript::Get().Write(message + "\n");
    }

    const Drawing& drawing_;
    InputRules rules_;
    bool adding_ = true;
    std::vector<Slot> set_;
};

std::string ModeArgument(const char* mode, const void* first, const void* second) {
    std::optional<Mode> known = ModeOf(mode);
    if (!first)
        return "nil";
    if (known && (*known == Mode::WindowPolygon || *known == Mode::CrossingPolygon || *known == Mode::Fence))
        return FormatList(static_cast<const ResultBuffer*>(first));
    (void)second;
    return FormatPoint(static_cast<const double*>(first));
}

int Select(const char* mode, const void* first, const void* second, const ResultBuffer* filter,
           SelectionSetName* result) {
    const InputRules rules = TakePendingRules();
    ForgetInput();
    Session& session = Session::Get();
    const Drawing* drawing = session.active();
    const std::optional<Mode> known = ModeOf(mode);
    if (!result || !drawing || !known)
        return STATUS_ERROR;
    int errorNumber = 0;
    const std::optional<SelectionFilter> compiled = SelectionFilter::Compile(filter, errorNumber);
    if (!compiled) {
        session.SetErrno(errorNumber);
        return STATUS_ERROR;
    }
    std::vector<Slot> slots;
    switch (*known) {
    case Mode::Interactive: {
        SelectObjects prompt(*drawing, rules);
        const int status = prompt.Run(slots);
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
        slots = SelectAll(*drawing);
        break;
    case Mode::Window:
    case Mode::Crossing:
    case Mode::Box: {
        if (!first || !second)
            return STATUS_ERROR;
        const Vec3 a = Vec3::From(static_cast<const double*>(first));
        const Vec3 b = Vec3::From(static_cast<const double*>(second));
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
    std::vector<EntityName> members;
    for (Slot slot : slots) {
        if (compiled->Matches(*drawing->Object(slot)))
            members.push_back(Session::NameOf(*drawing, slot));
    }
    if (members.empty()) {
        session.SetErrno(0);
        return STATUS_ERROR;
    }
    SelectionSets& sets = SelectionSets::Get();
    *result = sets.Create(members);
    sets.SetPrevious(std::move(members));
    return STATUS_OK;
}

} // namespace

} // namespace host

using namespace host;

extern "C" int sds_ssget(const char* mode, const void* first, const void* second, const ResultBuffer* filter,
                         SelectionSetName* result) {
    LogCall("sds_ssget", [&] {
        return std::vector<std::string>{QuoteArgument(mode), ModeArgument(mode, first, second),
                                        second ? FormatPoint(static_cast<const double*>(second)) : "nil",
                                        FormatList(filter)};
    });
    return Select(mode, first, second, filter, result);
}
