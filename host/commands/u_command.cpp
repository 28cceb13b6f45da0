// U: undoes the last step or the last closed group.
#include "commands/commands.h"

#include "commands/undo.h"

namespace host {

CommandTask RunU(Context& context) {
    ShowUndone(context, UndoLog::Get().UndoUnits(context.drawing(), 1));
    co_return STATUS_OK;
}

} // namespace host
