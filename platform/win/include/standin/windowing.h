// Control interface of the window layer, for the dialog and user layers, the host and tests.
#pragma once

#include <winuser_menus.h>
#include <winuser_windows.h>

#include <cstddef>
#include <functional>
#include <string>

namespace standin {

// Gives a predefined class ("BUTTON", "EDIT", ..., "#32770") its behaviour: windows created from then
// on run procedure and have windowExtraBytes extra bytes (at least DLGWINDOWEXTRA for "#32770").
// procedure NULL restores DefWindowProc. False for a name that is not predefined.
bool SetPredefinedClassBehaviour(const char* className, WNDPROC procedure, int windowExtraBytes);

// Answers TrackPopupMenu: given the menu, its owner and the screen position, gives the command id
// chosen (0: the menu was dismissed). The id is taken as given. Without a chooser every popup menu
// is dismissed. Gives the previous chooser.
using PopupMenuChooser = std::function<UINT(HMENU menu, HWND owner, POINT position)>;
PopupMenuChooser SetPopupMenuChooser(PopupMenuChooser chooser);

// The dialog base units of a dialog window, from its font (MapDialogRect uses them).
bool SetDialogBaseUnits(HWND dialog, int baseX, int baseY);

// Dispatches every message waiting for the calling thread, those posted by other processes
// included (translating key messages as a message loop does), and gives how many it dispatched.
// WM_QUIT is left in the queue. The host calls this between prompts.
size_t PumpWindowMessages();
// Waits at most timeoutMilliseconds (negative: no limit) for a message to the calling thread;
// true when one is waiting.
bool WaitForPostedMessage(int timeoutMilliseconds);

// Windows of this process that exist now, for tests that look for leaks.
size_t LiveWindowCount();

// The folder of the window list and the file of message names under the stand-in root.
std::string WindowListFolder();
std::string MessageNameFile();

} // namespace standin
