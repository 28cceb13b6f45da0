/*
 * Runs the dialogue in which a user builds up a selection from picks, windows, typed points and
 * typed words. Each round reads one action, resolves it to slots of the drawing, and passes them
 * to Step, which adds or removes them according to the current mode and reports the counts. The
 * chosen slots stay inside the dialogue until Enter, and only then are they appended to the
 * caller's list. A cancel or a keyword therefore returns without touching that list.
 */
#include "input/select_objects.h"

#include "input/picking.h"
#include "input/regions.h"
#include "input/selection_sets.h"
#include "input/value_prompt.h"

#include "standin/transcript.h"

#include <sds.h>

#include <string>

namespace host {

namespace {

using standin::ActionKind;

// The objects chosen so far, in the order they came: slots of one drawing, so membership is an array
// over the drawing's slots (made at the first choice) and a selection of every object costs no
// hashing. A removal leaves a gap in the order.
class ChosenSlots {
public:
    explicit ChosenSlots(const Drawing& drawing) : drawing_(drawing) {}

    std::size_t size() const { return count_; }
    // False when the slot was chosen already.
    bool Add(Slot slot) {
        // The array is sized once and not grown later, so each slot passed in must lie below the
        // slotLimit() of the first Add.
        if (positions_.empty())
            positions_.assign(drawing_.slotLimit(), 0);
        if (positions_[slot])
            return false;
        order_.push_back(slot);
        // The size after the push is the place plus 1, so the first slot gets 1 and 0 stays free
        // to mean not chosen.
        positions_[slot] = static_cast<std::uint32_t>(order_.size());
        ++count_;
        return true;
    }
    // False when the slot was not chosen.
    bool Remove(Slot slot) {
        // Before the first Add the array has no elements, so it must not be indexed.
        if (positions_.empty() || !positions_[slot])
            return false;
        // After choosing 7, 9 and 4, removing 9 leaves 7, 0, 4 and a count of 2. Choosing 9 again
        // puts it at the end, not back in its old place. This relies on 0 not being the slot of an
        // entity.
        order_[positions_[slot] - 1] = 0;
        positions_[slot] = 0;
        --count_;
        return true;
    }
    void AppendTo(std::vector<Slot>& selected) const {
        selected.reserve(selected.size() + count_);
        for (Slot slot : order_)
            if (slot)
                selected.push_back(slot);
    }

private:
    const Drawing& drawing_;
    std::vector<Slot> order_;              // 0 where a removed slot stood
    std::vector<std::uint32_t> positions_; // by slot: its place in order_ plus 1, 0 when not chosen
    std::size_t count_ = 0;
};

// One run of the prompt. The mode set by "Add" or "Remove" holds until the other word is typed.
class SelectObjects {
public:
    SelectObjects(const Drawing& drawing, InputRules rules)
        : drawing_(drawing), rules_(std::move(rules)), chosen_(drawing) {}

    // STATUS_OK with the selection, STATUS_KEYWORD, or STATUS_CANCEL.
    int Run(std::vector<Slot>& selected) {
        static const standin::KindSet kKinds{ActionKind::Text,   ActionKind::Enter,  ActionKind::Pick,
                                             ActionKind::Select, ActionKind::Window, ActionKind::Crossing};
        // Both prompts outlive the rounds of the loop, and adding_ picks the one that asks next,
        // so a typed "Remove" shows from the following round on.
        Prompt add(nullptr, "\nSelect objects: ", "objects to select", kKinds);
        Prompt remove(nullptr, "\nRemove objects: ", "objects to remove", kKinds);
        for (;;) {
            Prompt& prompt = adding_ ? add : remove;
            const standin::Action action = prompt.Next();
            prompt.ShowAgain();
            switch (action.kind) {
            case ActionKind::Escape:
                return STATUS_CANCEL;
            case ActionKind::Enter:
                chosen_.AppendTo(selected);
                return STATUS_OK;
            case ActionKind::Pick: {
                const PickedEntity picked = ResolvePick(drawing_, action);
                // Reject decides what an unknown handle does: true asks again, false ends the
                // whole selection as a cancel.
                if (!picked.known) {
                    if (prompt.Reject(action, "no entity of the drawing has that handle"))
                        continue;
                    return STATUS_CANCEL;
                }
                // Giving up at the second corner with Escape cancels the entire selection, not
                // just the window.
                if (!PickOrWindow(picked))
                    return STATUS_CANCEL;
                break;
            }
            case ActionKind::Select:
            case ActionKind::Window:
            case ActionKind::Crossing: {
                // One unknown handle refuses the whole action, so even the slots that did resolve
                // are not passed to Step.
                bool unknown = false;
                const std::vector<Slot> slots = EntitiesOfSelection(drawing_, action, unknown);
                if (unknown) {
                    if (prompt.Reject(action, "no entity of the drawing has that handle"))
                        continue;
                    return STATUS_CANCEL;
                }
                Step(slots);
                break;
            }
            case ActionKind::Text: {
                // An empty answer means the text was dealt with and the prompt goes on; a value
                // ends the run with that status.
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
        // Slot 0 means the pick hit nothing. A hit on a sub-entity selects its parent instead, so
        // slot 12 with parent 9 adds 9.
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
            // Enter drops the window but returns true, so the selection goes on unchanged.
            if (action.kind == ActionKind::Enter)
                return true;
            if (action.kind == ActionKind::Pick) {
                second = PointOfPick(action);
                if (!second) {
                    if (corner.Reject(action, "no entity of the drawing has that handle"))
                        continue;
                    return false;
                }
            } else {
                // The first corner goes along as the context for reading the typed second one.
                second = ParseTypedPoint(action.text, CurrentPointContext(picked.point));
            }
            if (second) {
                Step(SelectRegion(drawing_, BoxRegion(picked.point, *second), {picked.point, *second}));
                return true;
            }
            // Reached only for text that is no point. The first corner is kept, and only the
            // second is asked for again.
            corner.Retry("Invalid point.");
        }
    }

    // Typed text: a keyword of sds_initget, a word of the prompt, a point, or arbitrary text.
    std::optional<int> Typed(Prompt& prompt, const std::string& text) {
        // The caller's keywords are tried first, so one that matches a word of the prompt or looks
        // like a point still goes to the caller.
        const KeywordList::Match keyword = rules_.keywords.Find(text);
        if (keyword.ambiguous) {
            prompt.Retry("Ambiguous response, please clarify...");
            return std::nullopt;
        }
        if (keyword.keyword) {
            RememberInput(*keyword.keyword);
            return STATUS_KEYWORD;
        }
        static const KeywordList kWords("ALL Last Previous Add Remove");
        const KeywordList::Match word = kWords.Find(text);
        if (word.keyword) {
            const std::string& chosen = *word.keyword;
            if (chosen == "ALL") {
                Step(SelectAllSelectable(drawing_));
            } else if (chosen == "Last") {
                const Slot last = drawing_.LastEntity();
                // An empty list still goes through Step, so the user gets "0 found" rather than
                // silence.
                Step(last && IsSelectable(drawing_, last) ? std::vector<Slot>{last} : std::vector<Slot>{});
            } else if (chosen == "Previous") {
                Step(LiveMembers(drawing_, SelectionSets::Get().previous(), true));
            } else {
                adding_ = chosen == "Add";
            }
            return std::nullopt;
        }
        // A typed point goes the way of a pick: it selects the entity found there, or becomes the
        // first corner of a window.
        if (const std::optional<Vec3> point = ParseTypedPoint(text, CurrentPointContext(std::nullopt))) {
            PickedEntity picked;
            picked.point = *point;
            picked.slot = PickAt(drawing_, *point);
            if (!PickOrWindow(picked))
                return STATUS_CANCEL;
            return std::nullopt;
        }
        // Tested last, so that under this flag the prompt's own words and typed points still
        // select.
        if (rules_.flags & kInputArbitrary) {
            RememberInput(text);
            return STATUS_KEYWORD;
        }
        prompt.Retry("*Invalid selection*");
        return std::nullopt;
    }

    // Adds the entities to the selection (or removes them) and says how many.
    void Step(const std::vector<Slot>& slots) {
        // Counts the slots that really changed the selection; the rest were chosen already, or
        // were not there to remove.
        std::size_t changed = 0;
        for (Slot slot : slots)
            changed += adding_ ? chosen_.Add(slot) : chosen_.Remove(slot);
        const std::size_t total = chosen_.size();
        std::string message;
        if (adding_) {
            message = std::to_string(slots.size()) + " found";
            if (changed < slots.size())
                message += " (" + std::to_string(slots.size() - changed) + " duplicate)";
        } else {
            message = std::to_string(changed) + " removed";
        }
        // The total is left out only when it would repeat the count found. A first choice of 2
        // gives "2 found"; with 3 chosen, adding 4 of which 1 is a repeat gives "4 found (1
        // duplicate), 6 total"; removing 2 of 5 gives "2 removed, 3 total".
        if (total != slots.size() || changed < slots.size() || !adding_)
            message += ", " + std::to_string(total) + " total";
        standin::Transcript::Get().StartLine();
        standin::Transcript::Get().Write(message + "\n");
    }

    const Drawing& drawing_;
    InputRules rules_;
    bool adding_ = true;
    ChosenSlots chosen_;
};

} // namespace

// A new dialogue is made per call, so each one starts in add mode with nothing chosen.
int AskObjects(const Drawing& drawing, const InputRules& rules, std::vector<Slot>& selected) {
    SelectObjects prompt(drawing, rules);
    return prompt.Run(selected);
}

} // namespace host
