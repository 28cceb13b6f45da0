// COPY: one copy of the selected objects, placed by the displacement of two points.
#include "commands/commands.h"

#include "commands/transfer.h"

namespace host {

CommandTask RunCopy(Context& context) { return TransferSelected(context, true); }

} // namespace host
