/*
 * Recognises one registered window message and, when it carries the expected parameters, has the
 * command line reload its aliases and writes the outcome to the transcript. A failed reload is
 * reported too and still counts as handled.
 */
#include "aliases/alias_reload.h"

#include "host/command_line.h"

#include "standin/transcript.h"

#include <windows.h>

#include <string>
#include <string_view>

namespace host {

namespace {

void Report(std::string_view text) {
    standin::Transcript& transcript = standin::Transcript::Get();
    transcript.StartLine();
    transcript.Write(text);
}

} // namespace

UINT AliasEditMessage() {
    static const UINT message = RegisterWindowMessageA("AliasEditMSG");
    return message;
}

bool HandleAliasNotice(UINT message, WPARAM wParam, LPARAM lParam) {
    // AliasEditMessage gives 0 when registration fails, so without the zero test message 0 could
    // pass as the notice.
    if (message == 0 || message != AliasEditMessage() || wParam != 100 || lParam != 100)
        return false;
    std::string error;
    if (CommandLine::Get().ReloadAliases(&error))
        Report("Command aliases reloaded from \"vorl.pgp\".\n");
    else
        Report("The command aliases could not be reloaded: " + (error.empty() ? "no alias file" : error) +
               ".\n");
    return true;
}

} // namespace host
