// List views, tab controls, tooltips and rich edits of the framework over their windows' messages,
// and the framework's own tooltips for windows with EnableToolTips.
#include <afxcmn.h>

#include "wndimpl.h"

#include <vector>

namespace {

using afximpl::CreateControl;

// Packs the address of a record into a message's LPARAM. SendMessageA returns only after the
// window has handled the message, so records on the caller's stack can be passed this way.
template <class Record>
LPARAM Pointer(Record* record) {
    return reinterpret_cast<LPARAM>(record);
}

// The record of InsertItem and SetItem given field by field.
LVITEM ItemRecord(UINT mask, int item, int subItem, LPCTSTR text, UINT state, UINT stateMask, int image,
                  LPARAM data) {
    // Fields not set below stay zero. The mask tells the control which of the others to read, so
    // callers may pass 0 or NULL for whatever they leave out of it.
    LVITEM record{};
    record.mask = mask;
    record.iItem = item;
    record.iSubItem = subItem;
    record.state = state;
    record.stateMask = stateMask;
    // LVITEM has a single text pointer for reading and writing. The cast is sound only because
    // insert and set messages just read the text.
    record.pszText = const_cast<LPSTR>(text);
    record.iImage = image;
    record.lParam = data;
    return record;
}

} // namespace

// --- CListCtrl

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // Passes no window text, since a list view shows none of its own.
    return CreateControl(*this, WC_LISTVIEWA, NULL, dwStyle, rect, pParentWnd, nID);
}

int CListCtrl::InsertColumn(int nCol, const LVCOLUMN* pColumn) {
    return static_cast<int>(::SendMessageA(m_hWnd, LVM_INSERTCOLUMNA, static_cast<WPARAM>(nCol),
                                           Pointer(const_cast<LVCOLUMN*>(pColumn))));
}

// Builds the record for the overload above. A width or subitem of -1 means not given: its mask bit
// stays clear and the control uses its own default.
int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem) {
    LVCOLUMN column{};
    column.mask = LVCF_TEXT | LVCF_FMT;
    column.pszText = const_cast<LPSTR>(lpszColumnHeading);
    column.fmt = nFormat;
    if (nWidth != -1) {
        column.mask |= LVCF_WIDTH;
        column.cx = nWidth;
    }
    if (nSubItem != -1) {
        column.mask |= LVCF_SUBITEM;
        column.iSubItem = nSubItem;
    }
    return InsertColumn(nCol, &column);
}

BOOL CListCtrl::DeleteColumn(int nCol) {
    return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_DELETECOLUMN, static_cast<WPARAM>(nCol), 0));
}
BOOL CListCtrl::GetColumn(int nCol, LVCOLUMN* pColumn) const {
    return static_cast<BOOL>(
        ::SendMessageA(m_hWnd, LVM_GETCOLUMNA, static_cast<WPARAM>(nCol), Pointer(pColumn)));
}
BOOL CListCtrl::SetColumn(int nCol, const LVCOLUMN* pColumn) {
    return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_SETCOLUMNA, static_cast<WPARAM>(nCol),
                                            Pointer(const_cast<LVCOLUMN*>(pColumn))));
}
int CListCtrl::GetColumnWidth(int nCol) const {
    return static_cast<int>(::SendMessageA(m_hWnd, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(nCol), 0));
}
// Only the low 16 bits of cx travel in the message: a width of 120 arrives as 120, and -1, the
// autosize request, as 0xFFFF.
BOOL CListCtrl::SetColumnWidth(int nCol, int cx) {
    return static_cast<BOOL>(
        ::SendMessageA(m_hWnd, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(nCol), MAKELPARAM(cx, 0)));
}

int CListCtrl::InsertItem(const LVITEM* pItem) {
    return static_cast<int>(::SendMessageA(m_hWnd, LVM_INSERTITEMA, 0, Pointer(const_cast<LVITEM*>(pItem))));
}
// The overloads taking separate fields differ only in their mask and all end in the one that sends
// the record.
int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem) {
    return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0);
}
int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage) {
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
}
int CListCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage,
                          LPARAM lParam) {
    // The subitem is fixed at 0, because inserting creates a whole row; the texts of further
    // columns follow through SetItem or SetItemText.
    LVITEM item = ItemRecord(nMask, nItem, 0, lpszItem, nState, nStateMask, nImage, lParam);
    return InsertItem(&item);
}
BOOL CListCtrl::SetItem(const LVITEM* pItem) {
    return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_SETITEMA, 0, Pointer(const_cast<LVITEM*>(pItem))));
}
BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState,
                        UINT nStateMask, LPARAM lParam) {
    // Unlike insertion, this can address any column. Only the fields named in nMask change; the
    // rest of the item keeps its values.
    LVITEM item = ItemRecord(nMask, nItem, nSubItem, lpszItem, nState, nStateMask, nImage, lParam);
    return SetItem(&item);
}
BOOL CListCtrl::GetItem(LVITEM* pItem) const {
    return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_GETITEMA, 0, Pointer(pItem)));
}
// The row travels in WPARAM and the column in the record. This message always means the text, so
// no mask is needed.
BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText) {
    LVITEM item{};
    item.iSubItem = nSubItem;
    item.pszText = const_cast<LPSTR>(lpszText);
    return static_cast<BOOL>(
        ::SendMessageA(m_hWnd, LVM_SETITEMTEXTA, static_cast<WPARAM>(nItem), Pointer(&item)));
}
// Returns text of any length by retrying with a larger buffer, since the control cuts the text to
// the space given and does not report it.
CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
    std::vector<char> buffer(256);
    for (;;) {
        int length = GetItemText(nItem, nSubItem, buffer.data(), static_cast<int>(buffer.size()));
        // A result within two bytes of the buffer size may have been cut, so it is read again.
        // With 256 bytes, lengths up to 253 are accepted; 254 or more leads to a second read with
        // 512.
        if (length < static_cast<int>(buffer.size()) - 2)
            return CString(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}
int CListCtrl::GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const {
    LVITEM item{};
    item.iSubItem = nSubItem;
    item.pszText = lpszText;
    item.cchTextMax = nLen;
    // Leaves an empty string in the buffer if the control writes nothing, for example for a row
    // that does not exist.
    if (lpszText != NULL && nLen > 0)
        lpszText[0] = '\0';
    return static_cast<int>(
        ::SendMessageA(m_hWnd, LVM_GETITEMTEXTA, static_cast<WPARAM>(nItem), Pointer(&item)));
}
// The record starts zeroed and the result of GetItem is not checked, so a failed query looks the
// same as a row that stores 0.
DWORD_PTR CListCtrl::GetItemData(int nItem) const {
    LVITEM item{};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    GetItem(&item);
    return static_cast<DWORD_PTR>(item.lParam);
}
BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData) {
    return SetItem(nItem, 0, LVIF_PARAM, NULL, 0, 0, 0, static_cast<LPARAM>(dwData));
}
BOOL CListCtrl::DeleteItem(int nItem) {
    return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_DELETEITEM, static_cast<WPARAM>(nItem), 0));
}
BOOL CListCtrl::DeleteAllItems() {
    return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_DELETEALLITEMS, 0, 0));
}
int CListCtrl::GetItemCount() const {
    return static_cast<int>(::SendMessageA(m_hWnd, LVM_GETITEMCOUNT, 0, 0));
}

// Only the bits in nMask change. State 0 with mask LVIS_SELECTED deselects the row and leaves its
// focus as it was. Row -1 applies the change to all rows.
BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
    LVITEM item{};
    item.state = nState;
    item.stateMask = nMask;
    return SetItemState(nItem, &item);
}
BOOL CListCtrl::SetItemState(int nItem, LVITEM* pItem) {
    return static_cast<BOOL>(
        ::SendMessageA(m_hWnd, LVM_SETITEMSTATE, static_cast<WPARAM>(nItem), Pointer(pItem)));
}
UINT CListCtrl::GetItemState(int nItem, UINT nMask) const {
    return static_cast<UINT>(::SendMessageA(m_hWnd, LVM_GETITEMSTATE, static_cast<WPARAM>(nItem), nMask));
}
UINT CListCtrl::GetSelectedCount() const {
    return static_cast<UINT>(::SendMessageA(m_hWnd, LVM_GETSELECTEDCOUNT, 0, 0));
}
// The search starts after nItem, so -1 includes row 0. The result is -1 when no further row
// matches the flags.
int CListCtrl::GetNextItem(int nItem, int nFlags) const {
    return static_cast<int>(
        ::SendMessageA(m_hWnd, LVM_GETNEXTITEM, static_cast<WPARAM>(nItem), MAKELPARAM(nFlags, 0)));
}
// A position is the selected row's index plus one.
POSITION CListCtrl::GetFirstSelectedItemPosition() const {
    // The shift by one keeps row 0 apart from the end: row 0 becomes position 1, and a result of
    // -1 becomes 0, the null position.
    int first = GetNextItem(-1, LVNI_SELECTED);
    return reinterpret_cast<POSITION>(static_cast<UINT_PTR>(first + 1));
}
// Returns the row pos stands for and moves pos to the next selected one. With rows 0 and 3
// selected, position 1 returns 0 and becomes 4; position 4 returns 3 and becomes null. Call it
// only while pos is not null. Positions are plain indexes, so rows deleted during the walk shift
// what pos refers to.
int CListCtrl::GetNextSelectedItem(POSITION& pos) const {
    int row = static_cast<int>(reinterpret_cast<UINT_PTR>(pos)) - 1;
    int next = GetNextItem(row, LVNI_SELECTED);
    pos = reinterpret_cast<POSITION>(static_cast<UINT_PTR>(next + 1));
    return row;
}
int CListCtrl::GetSelectionMark() const {
    return static_cast<int>(::SendMessageA(m_hWnd, LVM_GETSELECTIONMARK, 0, 0));
}
int CListCtrl::SetSelectionMark(int iIndex) {
    return static_cast<int>(::SendMessageA(m_hWnd, LVM_SETSELECTIONMARK, 0, iIndex));
}
// The search begins after nStart; pass -1 to include the first row. The result is -1 if nothing
// matches.
int CListCtrl::FindItem(LVFINDINFO* pFindInfo, int nStart) const {
    return static_cast<int>(
        ::SendMessageA(m_hWnd, LVM_FINDITEMA, static_cast<WPARAM>(nStart), Pointer(pFindInfo)));
}
// The callback receives the lParam values of two items, not their indexes, followed by dwData.
// Items therefore need distinct data, set through InsertItem or SetItemData, to be told apart.
BOOL CListCtrl::SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData) {
    return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_SORTITEMS, static_cast<WPARAM>(dwData),
                                            reinterpret_cast<LPARAM>(pfnCompare)));
}
// WPARAM is the mask of styles to change, and 0 means all of them. The new value thus replaces the
// whole set: to add one style, combine it with GetExtendedStyle first. Returns the previous
// styles.
DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle) {
    return static_cast<DWORD>(::SendMessageA(m_hWnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, dwNewStyle));
}
DWORD CListCtrl::GetExtendedStyle() const {
    return static_cast<DWORD>(::SendMessageA(m_hWnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
}
BOOL CListCtrl::EnsureVisible(int nItem, BOOL bPartialOK) {
    return static_cast<BOOL>(
        ::SendMessageA(m_hWnd, LVM_ENSUREVISIBLE, static_cast<WPARAM>(nItem), bPartialOK));
}
int CListCtrl::GetTopIndex() const { return static_cast<int>(::SendMessageA(m_hWnd, LVM_GETTOPINDEX, 0, 0)); }
int CListCtrl::GetCountPerPage() const {
    return static_cast<int>(::SendMessageA(m_hWnd, LVM_GETCOUNTPERPAGE, 0, 0));
}
BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const {
    // The message takes the wanted part of the item (LVIR_BOUNDS, LVIR_LABEL and so on) in the
    // left field of the rectangle it then fills, so this has to be written before sending.
    if (lpRect != NULL)
        lpRect->left = static_cast<LONG>(nCode);
    return static_cast<BOOL>(
        ::SendMessageA(m_hWnd, LVM_GETITEMRECT, static_cast<WPARAM>(nItem), Pointer(lpRect)));
}
// Returns the row under a point in client coordinates, or -1. The flags tell which part was hit,
// or on which side the point lies outside, and may be left out with NULL.
int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const {
    LVHITTESTINFO hit{};
    hit.pt = pt;
    int row = HitTest(&hit);
    if (pFlags != NULL)
        *pFlags = hit.flags;
    return row;
}
int CListCtrl::HitTest(LVHITTESTINFO* pHitTestInfo) const {
    return static_cast<int>(::SendMessageA(m_hWnd, LVM_HITTEST, 0, Pointer(pHitTestInfo)));
}

// --- CTabCtrl

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CreateControl(*this, WC_TABCONTROLA, NULL, dwStyle, rect, pParentWnd, nID);
}
// Every insertion of a tab ends here. Returns the index of the new tab, or -1 on failure.
LONG CTabCtrl::InsertItem(int nItem, TCITEM* pTabCtrlItem) {
    return static_cast<LONG>(
        ::SendMessageA(m_hWnd, TCM_INSERTITEMA, static_cast<WPARAM>(nItem), Pointer(pTabCtrlItem)));
}
LONG CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem) {
    return InsertItem(TCIF_TEXT, nItem, lpszItem, 0, 0);
}
LONG CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage) {
    return InsertItem(TCIF_TEXT | TCIF_IMAGE, nItem, lpszItem, nImage, 0);
}
// Fills the record from separate fields; the control reads only those that nMask names.
LONG CTabCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, int nImage, LPARAM lParam) {
    TCITEM item{};
    item.mask = nMask;
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.iImage = nImage;
    item.lParam = lParam;
    return InsertItem(nItem, &item);
}
BOOL CTabCtrl::DeleteItem(int nItem) {
    return static_cast<BOOL>(::SendMessageA(m_hWnd, TCM_DELETEITEM, static_cast<WPARAM>(nItem), 0));
}
BOOL CTabCtrl::DeleteAllItems() {
    return static_cast<BOOL>(::SendMessageA(m_hWnd, TCM_DELETEALLITEMS, 0, 0));
}
int CTabCtrl::GetItemCount() const {
    return static_cast<int>(::SendMessageA(m_hWnd, TCM_GETITEMCOUNT, 0, 0));
}
BOOL CTabCtrl::GetItem(int nItem, TCITEM* pTabCtrlItem) const {
    return static_cast<BOOL>(
        ::SendMessageA(m_hWnd, TCM_GETITEMA, static_cast<WPARAM>(nItem), Pointer(pTabCtrlItem)));
}
BOOL CTabCtrl::SetItem(int nItem, TCITEM* pTabCtrlItem) {
    return static_cast<BOOL>(
        ::SendMessageA(m_hWnd, TCM_SETITEMA, static_cast<WPARAM>(nItem), Pointer(pTabCtrlItem)));
}
int CTabCtrl::GetCurSel() const { return static_cast<int>(::SendMessageA(m_hWnd, TCM_GETCURSEL, 0, 0)); }
// Returns the tab selected before, or -1. Selecting by message does not send TCN_SELCHANGE, so the
// caller has to switch the page shown itself.
int CTabCtrl::SetCurSel(int nItem) {
    return static_cast<int>(::SendMessageA(m_hWnd, TCM_SETCURSEL, static_cast<WPARAM>(nItem), 0));
}
int CTabCtrl::GetCurFocus() const { return static_cast<int>(::SendMessageA(m_hWnd, TCM_GETCURFOCUS, 0, 0)); }
void CTabCtrl::SetCurFocus(int nItem) {
    ::SendMessageA(m_hWnd, TCM_SETCURFOCUS, static_cast<WPARAM>(nItem), 0);
}
BOOL CTabCtrl::GetItemRect(int nItem, LPRECT lpRect) const {
    return static_cast<BOOL>(
        ::SendMessageA(m_hWnd, TCM_GETITEMRECT, static_cast<WPARAM>(nItem), Pointer(lpRect)));
}
// Converts in place between the two rectangles of a tab control. With bLarger FALSE, a window
// rectangle becomes the display area left for pages; with TRUE, a display area becomes the window
// rectangle it needs.
void CTabCtrl::AdjustRect(BOOL bLarger, LPRECT lpRect) {
    ::SendMessageA(m_hWnd, TCM_ADJUSTRECT, bLarger, Pointer(lpRect));
}

// --- CToolTipCtrl

namespace {

// Builds the identity by which the tooltip knows a tool, a window handle plus an id. Adding,
// deleting, updating and reading must produce the same pair, or the control does not find the
// tool.
TOOLINFO ToolFor(CWnd* pWnd, LPCRECT lpRectTool, UINT_PTR nIDTool) {
    TOOLINFO info{};
    info.cbSize = sizeof info;
    // With neither rectangle nor id, the tool is the whole window: its own handle serves as the id
    // and its parent receives the notifications.
    if (lpRectTool == NULL && nIDTool == 0) {
        info.hwnd = ::GetParent(pWnd->m_hWnd);
        info.uFlags = TTF_IDISHWND;
        info.uId = reinterpret_cast<UINT_PTR>(pWnd->m_hWnd);
    } else {
        // Otherwise the tool is an area inside pWnd, known by nIDTool. DelTool, UpdateTipText and
        // GetText pass no rectangle, so they reach such a tool only if its id is not 0.
        info.hwnd = pWnd->m_hWnd;
        info.uId = nIDTool;
        if (lpRectTool != NULL)
            info.rect = *lpRectTool;
    }
    return info;
}

} // namespace

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle) {
    // The tooltip is a popup window, so a parent given here is its owner and does not clip it.
    return CreateEx(0, TOOLTIPS_CLASSA, NULL, WS_POPUP | dwStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                    CW_USEDEFAULT, pParentWnd != NULL ? pParentWnd->m_hWnd : NULL, NULL);
}
BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
    TOOLINFO info = ToolFor(pWnd, lpRectTool, nIDTool);
    // The module handle matters when the text is a string resource id: the control then loads the
    // string from it.
    info.hinst = AfxGetResourceHandle();
    info.lpszText = const_cast<LPSTR>(lpszText);
    return static_cast<BOOL>(::SendMessageA(m_hWnd, TTM_ADDTOOLA, 0, Pointer(&info)));
}
BOOL CToolTipCtrl::AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
    // MAKEINTRESOURCE packs the id into a pointer value, which the tooltip recognises as an id
    // because its high part is zero.
    return AddTool(pWnd, MAKEINTRESOURCE(nIDText), lpRectTool, nIDTool);
}
void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool) {
    TOOLINFO info = ToolFor(pWnd, NULL, nIDTool);
    ::SendMessageA(m_hWnd, TTM_DELTOOLA, 0, Pointer(&info));
}
void CToolTipCtrl::UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool) {
    TOOLINFO info = ToolFor(pWnd, NULL, nIDTool);
    info.hinst = AfxGetResourceHandle();
    info.lpszText = const_cast<LPSTR>(lpszText);
    ::SendMessageA(m_hWnd, TTM_UPDATETIPTEXTA, 0, Pointer(&info));
}
// The buffer starts empty, so a tool the control doesn't know gives an empty string.
void CToolTipCtrl::GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool) const {
    char text[256] = "";
    TOOLINFO info = ToolFor(pWnd, NULL, nIDTool);
    info.lpszText = text;
    ::SendMessageA(m_hWnd, TTM_GETTEXTA, sizeof text, Pointer(&info));
    str = text;
}
int CToolTipCtrl::GetToolCount() const {
    return static_cast<int>(::SendMessageA(m_hWnd, TTM_GETTOOLCOUNT, 0, 0));
}
void CToolTipCtrl::Activate(BOOL bActivate) { ::SendMessageA(m_hWnd, TTM_ACTIVATE, bActivate, 0); }
// ToolFor does not set TTF_SUBCLASS, so the control doesn't see the mouse messages of its tools by
// itself. They have to be passed in here for a tip to appear.
void CToolTipCtrl::RelayEvent(LPMSG lpMsg) { ::SendMessageA(m_hWnd, TTM_RELAYEVENT, 0, Pointer(lpMsg)); }
void CToolTipCtrl::Pop() { ::SendMessageA(m_hWnd, TTM_POP, 0, 0); }
// Setting a width also allows tips of several lines; until then the text stays on one line.
// Returns the previous width.
int CToolTipCtrl::SetMaxTipWidth(int iWidth) {
    return static_cast<int>(::SendMessageA(m_hWnd, TTM_SETMAXTIPWIDTH, 0, iWidth));
}

// --- CRichEditCtrl

BOOL CRichEditCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CreateControl(*this, RICHEDIT_CLASSA, NULL, dwStyle, rect, pParentWnd, nID);
}
BOOL CRichEditCtrl::SetReadOnly(BOOL bReadOnly) {
    return static_cast<BOOL>(::SendMessageA(m_hWnd, EM_SETREADONLY, bReadOnly, 0));
}
// Rich edits send notifications such as EN_CHANGE only for the events in this mask. The previous
// mask is returned, so that a caller can silence the control and restore it later.
DWORD CRichEditCtrl::SetEventMask(DWORD dwEventMask) {
    return static_cast<DWORD>(::SendMessageA(m_hWnd, EM_SETEVENTMASK, 0, dwEventMask));
}
DWORD CRichEditCtrl::GetEventMask() const {
    return static_cast<DWORD>(::SendMessageA(m_hWnd, EM_GETEVENTMASK, 0, 0));
}
// EM_EXLIMITTEXT carries the limit in LPARAM.
void CRichEditCtrl::LimitText(long nChars) { ::SendMessageA(m_hWnd, EM_EXLIMITTEXT, 0, nChars); }
// The range runs from the start up to, but not including, the end: 2 and 5 select three
// characters. 0 and -1 select everything.
void CRichEditCtrl::SetSel(long nStartChar, long nEndChar) {
    CHARRANGE range{static_cast<LONG>(nStartChar), static_cast<LONG>(nEndChar)};
    ::SendMessageA(m_hWnd, EM_EXSETSEL, 0, Pointer(&range));
}
// Equal values mean a caret without a selection.
void CRichEditCtrl::GetSel(long& nStartChar, long& nEndChar) const {
    CHARRANGE range{};
    ::SendMessageA(m_hWnd, EM_EXGETSEL, 0, Pointer(&range));
    nStartChar = range.cpMin;
    nEndChar = range.cpMax;
}
// Replaces the selection, or inserts at the caret if there is none. With bCanUndo FALSE the change
// can't be undone.
void CRichEditCtrl::ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo) {
    ::SendMessageA(m_hWnd, EM_REPLACESEL, bCanUndo, reinterpret_cast<LPARAM>(lpszNewText));
}
long CRichEditCtrl::GetTextLength() const { return static_cast<long>(::GetWindowTextLengthA(m_hWnd)); }
int CRichEditCtrl::GetLineCount() const {
    return static_cast<int>(::SendMessageA(m_hWnd, EM_GETLINECOUNT, 0, 0));
}
BOOL CRichEditCtrl::GetModify() const {
    return static_cast<BOOL>(::SendMessageA(m_hWnd, EM_GETMODIFY, 0, 0));
}
void CRichEditCtrl::SetModify(BOOL bModified) { ::SendMessageA(m_hWnd, EM_SETMODIFY, bModified, 0); }
// With bSysColor nonzero the control uses the system's window colour and ignores cr. Returns the
// previous colour.
COLORREF CRichEditCtrl::SetBackgroundColor(BOOL bSysColor, COLORREF cr) {
    return static_cast<COLORREF>(
        ::SendMessageA(m_hWnd, EM_SETBKGNDCOLOR, bSysColor, static_cast<LPARAM>(cr)));
}

// --- The framework's tooltips

namespace {

// The tooltip of this thread's windows with EnableToolTips, owned by the window that made it; it
// ends with its window.
class FrameworkToolTip : public CToolTipCtrl {
public:
    // The slot is one per thread, as windows belong to the thread that created them. It is
    // returned by reference so that ToolTipFor and PostNcDestroy can change it.
    static FrameworkToolTip*& Current() {
        thread_local FrameworkToolTip* current = nullptr;
        return current;
    }
    // The window the tooltip was made for; ToolTipFor compares it to decide whether the tooltip
    // can be reused.
    HWND owner = NULL;
    // The control registered as the single tool at present, or NULL before the first one.
    HWND tool = NULL;

protected:
    void PostNcDestroy() override {
        // The slot is cleared before the object goes, or ToolTipFor would later read a deleted
        // one. The comparison spares a slot that holds another tooltip.
        if (Current() == this)
            Current() = nullptr;
        delete this;
    }
};

// Returns the thread's tooltip if pWnd already owns it and otherwise replaces it with a new one,
// so a thread keeps at most one in the slot. The result is null if the window can't be created.
FrameworkToolTip* ToolTipFor(CWnd* pWnd) {
    FrameworkToolTip*& current = FrameworkToolTip::Current();
    if (current != nullptr && current->owner == pWnd->m_hWnd)
        return current;
    // Destroying the window runs PostNcDestroy, which deletes the object and empties the slot.
    // Since current refers to that slot, it must not be used as the old object after this call.
    if (current != nullptr)
        current->DestroyWindow();
    auto* made = new FrameworkToolTip;
    if (!made->Create(pWnd, TTS_ALWAYSTIP)) {
        delete made;
        return nullptr;
    }
    made->owner = pWnd->m_hWnd;
    current = made;
    return made;
}

} // namespace

// Shows tooltips for the direct children of pWnd. It takes a mouse message, finds the child
// concerned, makes that child the tooltip's only tool and relays the message to the tooltip.
void afximpl::FilterToolTipMessage(CWnd* pWnd, MSG* pMsg) {
    // Mouse moves and all button and wheel messages pass. The tooltip needs the button messages as
    // well, because a click hides the tip.
    if (pMsg->message != WM_MOUSEMOVE && !(pMsg->message >= WM_LBUTTONDOWN && pMsg->message <= WM_MOUSELAST))
        return;
    HWND control = pMsg->hwnd;
    // Climbs from the window that got the message to the child of pWnd containing it, so the edit
    // field inside a combo box counts as the combo box. The climb stops at a window without
    // WS_CHILD, because GetParent would give its owner instead of a parent. A message for pWnd
    // itself ends with NULL.
    while (control != NULL && ::GetParent(control) != pWnd->m_hWnd)
        control = (::GetWindowLongA(control, GWL_STYLE) & WS_CHILD) != 0 ? ::GetParent(control) : NULL;
    if (control == NULL || !::IsWindowVisible(control))
        return;
    FrameworkToolTip* tip = ToolTipFor(pWnd);
    if (tip == nullptr)
        return;
    // The tool is exchanged only when the mouse reaches another control. Doing so on each move
    // would restart the delay and the tip would never show.
    if (tip->tool != control) {
        TOOLINFO info{};
        info.cbSize = sizeof info;
        info.hwnd = pWnd->m_hWnd;
        info.uFlags = TTF_IDISHWND;
        // The same record serves twice: first with the old control's handle to remove it, then
        // with the new one's to add it.
        info.uId = reinterpret_cast<UINT_PTR>(tip->tool);
        if (tip->tool != NULL)
            ::SendMessageA(tip->m_hWnd, TTM_DELTOOLA, 0, Pointer(&info));
        info.uId = reinterpret_cast<UINT_PTR>(control);
        // With the callback value, the tooltip asks pWnd for the text by a TTN_NEEDTEXT
        // notification each time it is about to show the tip.
        info.lpszText = LPSTR_TEXTCALLBACKA;
        ::SendMessageA(tip->m_hWnd, TTM_ADDTOOLA, 0, Pointer(&info));
        tip->tool = control;
    }
    // A copy is relayed because the handle must be that of the registered control for the tooltip
    // to match it, while the caller's message keeps its real target.
    MSG relayed = *pMsg;
    relayed.hwnd = control;
    tip->RelayEvent(&relayed);
}
