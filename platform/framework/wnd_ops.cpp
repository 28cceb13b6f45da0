// CWnd's operations over the window functions: style, text, state, geometry, relatives, controls
// by id, messages and menus.
#include <afxwin.h>

#include "wndimpl.h"

#include <vector>

namespace afximpl {

// One byte is added for the terminator, so a window with no text still has a valid buffer. The
// string is built from the count actually copied, because the length reported beforehand can be
// larger than the real text.
CString WindowText(HWND hWnd) {
    int length = ::GetWindowTextLengthA(hWnd);
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    int copied = ::GetWindowTextA(hWnd, buffer.data(), length + 1);
    return CString(buffer.data(), copied);
}

// Setting the same text again would still make an edit control send change notifications and could
// move its caret, so equal text is left alone. Null counts as empty text.
void SetWindowTextIfChanged(HWND hWnd, LPCTSTR lpszText) {
    CString wanted = lpszText != NULL ? lpszText : "";
    if (WindowText(hWnd) != wanted)
        ::SetWindowTextA(hWnd, wanted);
}

} // namespace afximpl

DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_EXSTYLE)); }

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    DWORD style = GetStyle();
    // Bits are removed first and then added, so a bit named in both ends up set. Style 0x5 with
    // 0x4 removed and 0x2 added becomes 0x3.
    DWORD changed = (style & ~dwRemove) | dwAdd;
    // FALSE here means that the style already had the wanted value. It does not report a failure.
    if (changed == style)
        return FALSE;
    ::SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG>(changed));
    // The extra flags are meant for SetWindowPos, such as SWP_FRAMECHANGED to have the frame
    // recalculated. Size, position, order and activation are held fixed, so the zeros passed have
    // no effect.
    if (nFlags != 0)
        ::SetWindowPos(m_hWnd, NULL, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    DWORD style = GetExStyle();
    // The rule is the one in ModifyStyle, applied to the extended style: adding wins over
    // removing, and an unchanged value returns FALSE.
    DWORD changed = (style & ~dwRemove) | dwAdd;
    if (changed == style)
        return FALSE;
    ::SetWindowLongA(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(changed));
    if (nFlags != 0)
        ::SetWindowPos(m_hWnd, NULL, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

void CWnd::SetWindowText(LPCTSTR lpszString) { ::SetWindowTextA(m_hWnd, lpszString); }
// The count includes the terminator, so a buffer of 10 holds at most 9 bytes of text and longer
// text is cut.
int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const {
    return ::GetWindowTextA(m_hWnd, lpszStringBuf, nMaxCount);
}
// This overload sizes its own buffer, so the text is not cut to a length chosen by the caller.
void CWnd::GetWindowText(CString& rString) const { rString = afximpl::WindowText(m_hWnd); }
int CWnd::GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }

// The result tells whether the window was disabled before the call, not whether the call
// succeeded.
BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}
void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) {
    // Edges become sizes: a rectangle from 20 to 120 across gives a width of 100.
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
               bRepaint);
}
BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
    // A null window has the same value as HWND_TOP and so means the top of the order. Pass
    // SWP_NOZORDER to leave the order unchanged, or one of the objects such as wndTopMost for a
    // special place.
    return ::SetWindowPos(m_hWnd, pWndInsertAfter != NULL ? pWndInsertAfter->m_hWnd : NULL, x, y, cx, cy,
                          nFlags);
}
void CWnd::GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
void CWnd::GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
void CWnd::ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }
// The rectangle is treated as two points, its top left and bottom right corners, which lie one
// after the other in memory. The null window stands for the screen.
void CWnd::ClientToScreen(LPRECT lpRect) const {
    ::MapWindowPoints(m_hWnd, NULL, reinterpret_cast<LPPOINT>(lpRect), 2);
}
void CWnd::ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }
void CWnd::ScreenToClient(LPRECT lpRect) const {
    ::MapWindowPoints(NULL, m_hWnd, reinterpret_cast<LPPOINT>(lpRect), 2);
}
void CWnd::MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const {
    ::MapWindowPoints(m_hWnd, pwndTo != NULL ? pwndTo->m_hWnd : NULL, lpPoint, nCount);
}

// Centres the window over its owner (a child: over its parent), else over the screen.
void CWnd::CenterWindow(CWnd* pAlternateOwner) {
    // A window given by the caller is preferred. Otherwise a child uses its parent and another
    // window its owner, which may be null.
    HWND over = pAlternateOwner != NULL
                    ? pAlternateOwner->m_hWnd
                    : ((GetStyle() & WS_CHILD) != 0 ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER));
    // The primary screen's size is the starting area and stays in use when there is no window to
    // centre over.
    CRect area(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    if (over != NULL)
        ::GetWindowRect(over, &area);
    CRect rect;
    GetWindowRect(&rect);
    // Half the spare space goes on each side, in screen coordinates. An area starting at 100 and
    // 800 wide with a window of 300 gives 100 + 250 = 350. A window larger than the area starts
    // before its edge.
    CPoint topLeft(area.left + (area.Width() - rect.Width()) / 2,
                   area.top + (area.Height() - rect.Height()) / 2);
    // A child is positioned relative to its parent's client area, so the screen position has to be
    // converted first.
    if ((GetStyle() & WS_CHILD) != 0)
        ::ScreenToClient(::GetParent(m_hWnd), &topLeft);
    ::SetWindowPos(m_hWnd, NULL, topLeft.x, topLeft.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Nothing is painted: the window's look is its state.
void CWnd::Invalidate(BOOL) {}
void CWnd::UpdateWindow() {}
void CWnd::SetRedraw(BOOL bRedraw) { SendMessage(WM_SETREDRAW, bRedraw, 0); }

// The previous icon's handle is returned, so a caller that made that icon can still release it.
HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
}
HICON CWnd::GetIcon(BOOL bBigIcon) const {
    return reinterpret_cast<HICON>(::SendMessageA(m_hWnd, WM_GETICON, bBigIcon ? ICON_BIG : ICON_SMALL, 0));
}

// Wrappers like this one go through FromHandle: no window gives NULL, and a window without an
// attached object gives a temporary one that should not be stored.
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::SetParent(CWnd* pWndNewParent) {
    return FromHandle(::SetParent(m_hWnd, pWndNewParent != NULL ? pWndNewParent->m_hWnd : NULL));
}
CWnd* CWnd::GetOwner() const { return FromHandle(::GetWindow(m_hWnd, GW_OWNER)); }
CWnd* CWnd::GetTopLevelParent() const {
    HWND top = m_hWnd;
    // For a popup, the system's GetParent returns the owner. Testing WS_CHILD first stops the
    // climb at the dialog or frame that holds the control instead of going on to its owner.
    while ((::GetWindowLongA(top, GWL_STYLE) & WS_CHILD) != 0 && ::GetParent(top) != NULL)
        top = ::GetParent(top);
    return FromHandle(top);
}
CWnd* CWnd::GetWindow(UINT nCmd) const { return FromHandle(::GetWindow(m_hWnd, nCmd)); }
BOOL CWnd::IsChild(const CWnd* pWnd) const { return pWnd != NULL && ::IsChild(m_hWnd, pWnd->m_hWnd); }
// The result is the window that had the focus before, or NULL if there was none.
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }

CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }
// This overload gives the bare handle and makes no temporary object.
void CWnd::GetDlgItem(int nID, HWND* phWnd) const { *phWnd = ::GetDlgItem(m_hWnd, nID); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
// The previous id is returned. Message map entries select by this id, so changing it changes which
// handlers the control's messages reach.
int CWnd::SetDlgCtrlID(int nID) { return static_cast<int>(::SetWindowLongPtrA(m_hWnd, GWLP_ID, nID)); }
void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString) { ::SetDlgItemTextA(m_hWnd, nID, lpszString); }
int CWnd::GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const {
    return static_cast<int>(::GetDlgItemTextA(m_hWnd, nID, lpStr, nMaxCount));
}
int CWnd::GetDlgItemText(int nID, CString& rString) const {
    HWND control = ::GetDlgItem(m_hWnd, nID);
    // A missing control gives an empty string and a length of 0, the same outcome as a control
    // with no text.
    rString = control != NULL ? afximpl::WindowText(control) : CString();
    return rString.GetLength();
}
void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) {
    ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned);
}
// A result of 0 can be a real value or a failed conversion. Pass lpTrans to tell the two apart.
UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const {
    return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned);
}
void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) { ::CheckDlgButton(m_hWnd, nIDButton, nCheck); }
void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
    ::CheckRadioButton(m_hWnd, nIDFirstButton, nIDLastButton, nIDCheckButton);
}
UINT CWnd::IsDlgButtonChecked(int nIDButton) const { return ::IsDlgButtonChecked(m_hWnd, nIDButton); }
int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) {
    // Both ends of the range are included, and the first checked button wins: with 101 to 103 and
    // 102 checked, the result is 102. Zero means that none is checked, so it should not be used as
    // a button's id.
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        if (::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED)
            return id;
    return 0;
}
CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const {
    // A null control is passed on as no starting point, which makes the search begin at the
    // dialog's first suitable control.
    return FromHandle(::GetNextDlgTabItem(m_hWnd, pWndCtl != NULL ? pWndCtl->m_hWnd : NULL, bPrevious));
}
CWnd* CWnd::GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious) const {
    return FromHandle(::GetNextDlgGroupItem(m_hWnd, pWndCtl != NULL ? pWndCtl->m_hWnd : NULL, bPrevious));
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
}
// The call returns before the message is handled, so anything the parameters point to must still
// exist when it is.
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostMessageA(m_hWnd, message, wParam, lParam);
}
LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) {
    return ::SendDlgItemMessageA(m_hWnd, nID, message, wParam, lParam);
}

CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }
BOOL CWnd::SetMenu(CMenu* pMenu) { return ::SetMenu(m_hWnd, pMenu != NULL ? pMenu->m_hMenu : NULL); }
CMenu* CWnd::GetSystemMenu(BOOL bRevert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert)); }
void CWnd::DrawMenuBar() { ::DrawMenuBar(m_hWnd); }

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) {
    // The application's name is the default caption. Unlike AfxMessageBox, this box is owned by
    // the window, and the type is used as given, with no icon added.
    if (lpszCaption == NULL)
        lpszCaption = AfxGetAppName();
    return ::MessageBoxA(m_hWnd, lpszText, lpszCaption, nType);
}

BOOL CWnd::EnableToolTips(BOOL bEnable) {
    // The comparison turns the flag bit into plain TRUE or FALSE, so the result can be passed back
    // later to restore the setting. PreTranslateMessage reads the flag for each message it is
    // offered.
    BOOL previous = (m_nFlags & WF_TOOLTIPS) != 0;
    if (bEnable)
        m_nFlags |= WF_TOOLTIPS;
    else
        m_nFlags &= ~static_cast<UINT>(WF_TOOLTIPS);
    return previous;
}
