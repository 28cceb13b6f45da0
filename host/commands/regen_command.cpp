// REGEN: the drawing is regenerated; highlights and temporary vectors go.
#include "commands/commands.h"

#include "input/input_state.h"

namespace host {

CommandTask RunRegen(Context& context) {
    if (context.echoing())
        context.Print("Regenerating model.");
    ClearHighlights();
    ClearTemporaryVectors();
    co_return STATUS_OK;
}

} // namespace host
