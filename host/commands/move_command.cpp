// MOVE: moves the selected objects by the displacement of two points.
#include "commands/commands.h"

#include "commands/transfer.h"

namespace host {

CommandTask RunMove(Context& context) { return TransferSelected(context, false); }

} // namespace host
