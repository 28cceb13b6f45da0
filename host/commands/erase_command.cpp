// ERASE: erases the selected objects.
#include "commands/commands.h"

namespace host {

CommandTask RunErase(Context& context) {
    std::vector<Slot> selected = co_await SelectObjects(context);
    if (selected.empty())
        co_return STATUS_ERROR;
    // The empty check covers only the raw selection; if LeaveOutLocked returns no slots, nothing
    // is erased and STATUS_OK still follows.
    for (Slot slot : LeaveOutLocked(context, selected))
        context.drawing().SetErased(slot, true);
    co_return STATUS_OK;
}

} // namespace host
