// CHANGE: the properties of the selected objects, elevation included.
#include "commands/commands.h"

namespace host {

CommandTask RunChange(Context& context) {
    std::vector<Slot> selected = co_await SelectObjects(context);
    if (selected.empty())
        co_return STATUS_ERROR;
    std::vector<Slot> objects = LeaveOutLocked(context, selected);
    Reply option = co_await context.Ask({"Enter an option [Properties]: ", "Properties"});
    if (option.kind == Reply::Kind::Enter)
        co_return STATUS_OK;
    co_return co_await ChangeProperties(context, std::move(objects), true);
}

} // namespace host
