// The host's side of the alias editor: when the editor has saved "vorl.pgp", it posts the
// registered message "AliasEditMSG" (wParam 100, lParam 100) to the host's main windows; the host
// then reads its alias file again and says so, so that a changed alias works at the next prompt.
#pragma once

#include <windef.h>

namespace host {

// The registered number of "AliasEditMSG" (0 when it cannot be registered).
UINT AliasEditMessage();

// Called by the main window's procedure with each message it receives: for the editor's notice,
// reloads the aliases (CommandLine::ReloadAliases), reports the outcome on the command line and
// gives true; any other message is left alone (false).
bool HandleAliasNotice(UINT message, WPARAM wParam, LPARAM lParam);

} // namespace host
