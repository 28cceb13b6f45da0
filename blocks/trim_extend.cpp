// BTRIM and BEXTEND: start the host's own TRIM and EXTEND as if the user had typed them. The text
// is queued; the host runs it after the command has returned and its settings are back.
#include <toolbelt/command_guard.h>
#include <toolbelt/command_table.h>

namespace {

int StartHostCommand(const char* text) {
    CCommandGuard guard;
    sds_sendmessage(text);
    return STATUS_OK;
}

} // namespace

extern "C" int C_btrim(ResultBuffer*) { return StartHostCommand("^C^PTRIM "); }

extern "C" int C_bextend(ResultBuffer*) { return StartHostCommand("^C^PEXTEND "); }
