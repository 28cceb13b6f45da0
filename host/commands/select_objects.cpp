// The selection that MOVE, COPY, ERASE, CHANGE and CHPROP begin with.
#include "commands/commands.h"

#include "commands/layer_records.h"

#include "input/picking.h"
#include "input/regions.h"
#include "input/selection_sets.h"

#include "host/entity_data.h"
#include "host/key_index.h"
#include "host/session.h"

#include <vector>

namespace host {

// Gathers slots answer by answer, in the order chosen and each once. Enter ends the loop, as does
// a selection made by the user; with SelectionEnd::FirstAnswer the first answer of either kind
// ends it.
Task<std::vector<Slot>> SelectObjects(Context& context, SelectionEnd end) {
    Drawing& drawing = context.drawing();
    std::vector<Slot> selected;
    KeyIndex taken; // the slots selected, each with its place in `selected`
    auto add = [&](const std::vector<Slot>& slots, bool counted) {
        std::size_t found = 0;
        taken.Reserve(selected.size() + slots.size());
        // Insert succeeds only for a slot not yet taken. Three slots of which one was taken before
        // give found = 2 and print "3 found (1 duplicate)".
        for (Slot slot : slots)
            if (taken.Insert(slot, selected.size())) {
                selected.push_back(slot);
                ++found;
            }
        if (context.echoing() && !counted)
            context.Print(
                std::to_string(slots.size()) + " found" +
                (found < slots.size() ? " (" + std::to_string(slots.size() - found) + " duplicate)" : ""));
    };
    Query query{"Select objects: ", "Last Previous ALL", kWantSelection | kWantKeyword};
    for (;;) {
        Reply reply = co_await context.Ask(query);
        if (reply.kind == Reply::Kind::Enter)
            break;
        if (reply.kind == Reply::Kind::Objects) {
            // The user's own selection counted its objects as they came.
            add(reply.objects, reply.fromUser);
            if (reply.fromUser || end == SelectionEnd::FirstAnswer)
                break;
            continue;
        }
        std::vector<Slot> slots;
        if (reply.IsKeyword("Last")) {
            // With no last entity, or one that is not selectable, nothing is added and the report
            // reads "0 found".
            if (Slot last = drawing.LastEntity(); last && IsSelectable(drawing, last))
                slots.push_back(last);
        } else if (reply.IsKeyword("Previous")) {
            // The stored names may have gone stale since they were saved, so each is resolved
            // again and kept only if it is in this drawing and not erased.
            for (const EntityName& name : SelectionSets::Get().previous()) {
                ObjectRef ref = Session::Get().Resolve(name);
                if (ref && ref.drawing == &drawing && !ref.object->erased())
                    slots.push_back(ref.slot);
            }
        } else {
            slots = SelectAllSelectable(drawing);
        }
        add(slots, false);
        if (end == SelectionEnd::FirstAnswer)
            break;
    }
    // The result becomes the previous selection even when it is empty, and before LeaveOutLocked
    // has dropped anything from it.
    std::vector<EntityName> names;
    names.reserve(selected.size());
    for (Slot slot : selected)
        names.push_back(Session::NameOf(drawing, slot));
    SelectionSets::Get().SetPrevious(std::move(names));
    co_return selected;
}

// Gives a filtered copy in the same order and leaves `selected` as it was. Each slot must hold an
// object, since it is dereferenced here. The result can be empty although the selection was not.
std::vector<Slot> LeaveOutLocked(Context& context, const std::vector<Slot>& selected) {
    const Drawing& drawing = context.drawing();
    std::vector<Slot> open;
    for (Slot slot : selected)
        if (!OnLockedLayer(drawing, *drawing.Object(slot)))
            open.push_back(slot);
    std::size_t locked = selected.size() - open.size();
    if (locked == 1)
        context.Print("1 was on a locked layer.");
    else if (locked > 1)
        context.Print(std::to_string(locked) + " were on a locked layer.");
    return open;
}

} // namespace host
