/*
 * Gathers the input state behind free functions: the message queue and the help requests live here
 * as function-local statics, while selections and screen marks are forwarded to their singletons.
 * Selections made between commands reach the pick-first set through AddToPickFirst, and
 * EndOfCommand settles that set afterwards. Messages leave the queue as they are taken, but help
 * requests stay until ResetInput.
 */
#include "input/input_state.h"

#include "input/picking.h"
#include "input/prompt.h"
#include "input/regions.h"
#include "input/screen.h"
#include "input/selection_sets.h"

#include "host/session.h"

#include <deque>

namespace host {

namespace {

std::deque<std::string>& Messages() {
    static std::deque<std::string> messages;
    return messages;
}

std::vector<HelpRequest>& Help() {
    static std::vector<HelpRequest> requests;
    return requests;
}

} // namespace

void ResetInput() {
    SelectionSets::Get().Reset();
    Screen::Get().Reset();
    ResetReading();
    // Taking the rules removes them; the result is dropped so that they cannot govern the first
    // request after the reset.
    TakePendingRules();
    ForgetInput();
    Messages().clear();
    Help().clear();
}

bool AddToPickFirst(const standin::Action& action) {
    const Drawing* drawing = Session::Get().active();
    if (!drawing)
        return true;
    std::vector<Slot> slots;
    if (action.kind == standin::ActionKind::Pick) {
        const PickedEntity picked = ResolvePick(*drawing, action);
        if (!picked.known)
            return false;
        // A pick that hits nothing still succeeds and adds nothing.
        if (picked.slot) {
            const DbObject* entity = drawing->Object(picked.slot);
            // An entity with a parent is replaced by it, so the set gets the owner and not its
            // part.
            slots.push_back(entity->parent() ? entity->parent() : picked.slot);
        }
    } else {
        bool unknown = false;
        slots = EntitiesOfSelection(*drawing, action, unknown);
        // Returning before the loop below keeps a rejected action from adding part of its
        // entities.
        if (unknown)
            return false;
    }
    SelectionSet& pickFirst = SelectionSets::Get().pickFirst();
    for (Slot slot : slots)
        pickFirst.Add(Session::NameOf(*drawing, slot));
    return true;
}

void EndOfCommand() { SelectionSets::Get().EndCommand(); }

bool TakeQueuedMessage(std::string& text) {
    if (Messages().empty())
        return false;
    text = std::move(Messages().front());
    Messages().pop_front();
    return true;
}

void QueueMessage(std::string text) { Messages().push_back(std::move(text)); }

void ClearHighlights() { Screen::Get().ClearHighlights(); }
void ClearTemporaryVectors() { Screen::Get().ClearVectors(); }

const std::vector<HelpRequest>& HelpRequests() { return Help(); }
void RecordHelp(HelpRequest request) { Help().push_back(std::move(request)); }

} // namespace host
