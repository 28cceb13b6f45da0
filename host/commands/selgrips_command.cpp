// SELGRIPS: the objects selected become the gripped set, at once the previous selection and, when
// the command that ran SELGRIPS ends, the pick-first set of the next command. An empty selection
// fails it.
#include "commands/commands.h"

#include "input/selection_sets.h"

#include "host/session.h"

namespace host {

CommandTask RunSelgrips(Context& context) {
    std::vector<Slot> selected = co_await SelectObjects(context);
    if (selected.empty())
        co_return STATUS_ERROR;
    std::vector<EntityName> names;
    names.reserve(selected.size());
    for (Slot slot : selected)
        names.push_back(Session::NameOf(context.drawing(), slot));
    SelectionSets::Get().SetGripped(std::move(names));
    co_return STATUS_OK;
}

} // namespace host
