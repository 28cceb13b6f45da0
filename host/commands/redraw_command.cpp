// REDRAW: the screen is drawn anew; temporary vectors and highlights go.
#include "commands/commands.h"

#include "input/input_state.h"

namespace host {

CommandTask RunRedraw(Context&) {
    ClearHighlights();
    ClearTemporaryVectors();
    co_return STATUS_OK;
}

} // namespace host
