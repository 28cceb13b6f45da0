// Helpers shared by the framework's window sources.
#pragma once

#include <afxwin.h>

namespace afximpl {

// A new temporary object for a window, of the framework class that fits the window's class.
CWnd* NewTemporaryWindow(HWND hWnd);

// The framework's tooltips of a window with EnableToolTips: shows the tip of the control under a
// mouse move.
void FilterToolTipMessage(CWnd* pWnd, MSG* pMsg);

// Makes hWnd the window whose control notifications are held back (UpdateData); gives the previous one.
HWND ExchangeLockout(HWND hWnd);

// The window's text.
CString WindowText(HWND hWnd);

// Sets a window's text unless it already shows exactly that text.
void SetWindowTextIfChanged(HWND hWnd, LPCTSTR lpszText);

} // namespace afximpl
