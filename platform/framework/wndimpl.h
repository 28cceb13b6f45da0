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

// Creates a control's window, a child of parent (when given) with the id, as the controls' Create
// does.
BOOL CreateControl(CWnd& control, LPCTSTR className, LPCTSTR text, DWORD style, const RECT& rect,
                   CWnd* parent, UINT nID);

// The text of an item of a list box or combo box, asked with the control's length and text
// messages; empty when the index is none of the control's.
CString ItemText(HWND control, UINT lengthMessage, UINT textMessage, LRESULT index);

} // namespace afximpl
