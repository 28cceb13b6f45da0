// The standard controls of the framework over their windows' messages, and the typed temporary
// objects FromHandle makes for control windows.
#include <afxcmn.h>

#include "wndimpl.h"

#include <string>

namespace afximpl {

// Thin wrappers turn each control method into a synchronous ANSI window message to m_hWnd, so the
// state lives in the window and results, including error codes, come back as the control gave
// them. The Create methods share one helper that adds WS_CHILD and forwards to CreateEx. Reading
// an item as a CString goes through a second helper, used by list boxes and combo boxes alike.
// Separately, a factory picks the wrapper type for an existing window from its class name. Apart
// from creation, a method needs a live window behind m_hWnd.
BOOL CreateControl(CWnd& control, LPCTSTR className, LPCTSTR text, DWORD style, const RECT& rect,
                   CWnd* parent, UINT nID) {
    // CreateEx takes a size, not a right and bottom edge: a rect of (10, 20, 110, 45) becomes
    // position 10, 20 with width 100 and height 25. For a child window the menu argument carries
    // the control ID, hence the cast of nID.
    return control.CreateEx(0, className, text, style | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                            rect.bottom - rect.top, parent != NULL ? parent->m_hWnd : NULL,
                            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)));
}

// Asks for the length first and then fetches the text, so callers need no buffer of their own. The
// two messages must belong to the same control family, LB_ or CB_.
CString ItemText(HWND control, UINT lengthMessage, UINT textMessage, LRESULT index) {
    LRESULT length = ::SendMessageA(control, lengthMessage, static_cast<WPARAM>(index), 0);
    // LB_ERR and CB_ERR are both -1, so a bad index yields an empty string. Without this test, -1
    // plus 1 would give a zero-sized buffer for the second message to write into.
    if (length < 0)
        return CString();
    // The reported length leaves out the terminating null, which the control does write, so a
    // 5-character item needs 6 bytes. The zero fill also leaves an empty string if the second
    // message fails.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    ::SendMessageA(control, textMessage, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    // Building from c_str() stops at the first null, so a length reported larger than the real
    // text adds no trailing zero bytes.
    return CString(text.c_str());
}

} // namespace afximpl

namespace {

using afximpl::CreateControl;
using afximpl::ItemText;

// Only the pointer is passed on, with no copy made here. That is enough because SendMessageA
// returns only after the control has handled the message.
LPARAM Text(LPCTSTR text) { return reinterpret_cast<LPARAM>(text); }

} // namespace

// Chooses the wrapper by exact class name, ignoring case as Windows does for class names. The
// handle is only read here, not stored in the new object, and the object is allocated with new, so
// the caller must attach and eventually delete it.
CWnd* afximpl::NewTemporaryWindow(HWND hWnd) {
    // Starts out empty so that a failed GetClassNameA matches none of the names below and ends in
    // the plain CWnd.
    char name[64] = "";
    ::GetClassNameA(hWnd, name, sizeof name);
    CString className = name;
    if (className.CompareNoCase("Button") == 0)
        return new CButton;
    if (className.CompareNoCase("Static") == 0)
        return new CStatic;
    if (className.CompareNoCase("Edit") == 0)
        return new CEdit;
    if (className.CompareNoCase("ListBox") == 0)
        return new CListBox;
    if (className.CompareNoCase("ComboBox") == 0)
        return new CComboBox;
    if (className.CompareNoCase(WC_LISTVIEWA) == 0)
        return new CListCtrl;
    if (className.CompareNoCase(WC_TABCONTROLA) == 0)
        return new CTabCtrl;
    if (className.CompareNoCase(TOOLTIPS_CLASSA) == 0)
        return new CToolTipCtrl;
    // Rich edit controls register different class names depending on the library generation, and
    // both of these map to the same wrapper.
    if (className.CompareNoCase(RICHEDIT_CLASSA) == 0 || className.CompareNoCase(RICHEDIT_CLASS10A) == 0)
        return new CRichEditCtrl;
    // Any other class still gets a usable object, with just the general window methods.
    return new CWnd;
}

// --- CButton

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CreateControl(*this, "Button", lpszCaption, dwStyle, rect, pParentWnd, nID);
}
// Gives BST_UNCHECKED (0), BST_CHECKED (1) or, for three-state buttons, BST_INDETERMINATE (2), so
// a nonzero result does not always mean checked.
int CButton::GetCheck() const { return static_cast<int>(::SendMessageA(m_hWnd, BM_GETCHECK, 0, 0)); }
void CButton::SetCheck(int nCheck) { ::SendMessageA(m_hWnd, BM_SETCHECK, static_cast<WPARAM>(nCheck), 0); }
// The result is a set of bits combining check state, pushed look and focus; test it with a mask
// instead of comparing the whole value.
UINT CButton::GetState() const { return static_cast<UINT>(::SendMessageA(m_hWnd, BM_GETSTATE, 0, 0)); }
// Changes only the pushed look; the check mark is left to SetCheck.
void CButton::SetState(BOOL bHighlight) { ::SendMessageA(m_hWnd, BM_SETSTATE, bHighlight, 0); }
// Button styles occupy the low word and general window styles the high word. A visible child
// checkbox with a tab stop has style 0x50010003, and the mask leaves 0x0003, BS_AUTOCHECKBOX.
UINT CButton::GetButtonStyle() const { return GetStyle() & 0xFFFF; }
void CButton::SetButtonStyle(UINT nStyle, BOOL bRedraw) {
    ::SendMessageA(m_hWnd, BM_SETSTYLE, nStyle, bRedraw);
}
// Returns the bitmap that was set before, or NULL. The button does not take over the new handle,
// so the caller keeps it alive while shown and deletes it afterwards.
HBITMAP CButton::SetBitmap(HBITMAP hBitmap) {
    return reinterpret_cast<HBITMAP>(
        ::SendMessageA(m_hWnd, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hBitmap)));
}
HBITMAP CButton::GetBitmap() const {
    return reinterpret_cast<HBITMAP>(::SendMessageA(m_hWnd, BM_GETIMAGE, IMAGE_BITMAP, 0));
}
HICON CButton::SetIcon(HICON hIcon) {
    return reinterpret_cast<HICON>(
        ::SendMessageA(m_hWnd, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(hIcon)));
}
HICON CButton::GetIcon() const {
    return reinterpret_cast<HICON>(::SendMessageA(m_hWnd, BM_GETIMAGE, IMAGE_ICON, 0));
}

// --- CStatic

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CreateControl(*this, "Static", lpszText, dwStyle, rect, pParentWnd, nID);
}
// STM_SETICON carries the handle in wParam, whereas STM_SETIMAGE below has the image type there
// and the handle in lParam. The previous icon is returned.
HICON CStatic::SetIcon(HICON hIcon) {
    return reinterpret_cast<HICON>(::SendMessageA(m_hWnd, STM_SETICON, reinterpret_cast<WPARAM>(hIcon), 0));
}
HICON CStatic::GetIcon() const { return reinterpret_cast<HICON>(::SendMessageA(m_hWnd, STM_GETICON, 0, 0)); }
HBITMAP CStatic::SetBitmap(HBITMAP hBitmap) {
    return reinterpret_cast<HBITMAP>(
        ::SendMessageA(m_hWnd, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hBitmap)));
}
HBITMAP CStatic::GetBitmap() const {
    return reinterpret_cast<HBITMAP>(::SendMessageA(m_hWnd, STM_GETIMAGE, IMAGE_BITMAP, 0));
}

// --- CEdit

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CreateControl(*this, "Edit", NULL, dwStyle, rect, pParentWnd, nID);
}
BOOL CEdit::GetModify() const { return static_cast<BOOL>(::SendMessageA(m_hWnd, EM_GETMODIFY, 0, 0)); }
void CEdit::SetModify(BOOL bModified) { ::SendMessageA(m_hWnd, EM_SETMODIFY, bModified, 0); }
BOOL CEdit::SetReadOnly(BOOL bReadOnly) {
    return static_cast<BOOL>(::SendMessageA(m_hWnd, EM_SETREADONLY, bReadOnly, 0));
}
// Limits what the user can enter; text already present or set by the program is not cut. Zero
// selects the control's own maximum, not an empty field.
void CEdit::LimitText(int nChars) { ::SendMessageA(m_hWnd, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0); }
void CEdit::SetLimitText(UINT nMax) { ::SendMessageA(m_hWnd, EM_SETLIMITTEXT, nMax, 0); }
UINT CEdit::GetLimitText() const { return static_cast<UINT>(::SendMessageA(m_hWnd, EM_GETLIMITTEXT, 0, 0)); }
// Packs the start into the low word and the end into the high word: characters 3 up to 7 give
// 0x00070003. Positions beyond 65535 do not fit, so long texts need the overload with two
// integers.
DWORD CEdit::GetSel() const { return static_cast<DWORD>(::SendMessageA(m_hWnd, EM_GETSEL, 0, 0)); }
// Passing pointers makes the control write full 32-bit positions, avoiding the 16-bit halves of
// the packed result.
void CEdit::GetSel(int& nStartChar, int& nEndChar) const {
    DWORD start = 0, end = 0;
    ::SendMessageA(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    nStartChar = static_cast<int>(start);
    nEndChar = static_cast<int>(end);
}
// Each half is widened through short so that 0xFFFF turns back into -1, which EM_SETSEL treats
// specially. For 0xFFFF0000 the start is 0 and the end -1, selecting everything. This form
// therefore suits positions up to 32767.
void CEdit::SetSel(DWORD dwSelection, BOOL) {
    ::SendMessageA(m_hWnd, EM_SETSEL, static_cast<WPARAM>(static_cast<short>(LOWORD(dwSelection))),
                   static_cast<short>(HIWORD(dwSelection)));
}
void CEdit::SetSel(int nStartChar, int nEndChar, BOOL) {
    ::SendMessageA(m_hWnd, EM_SETSEL, static_cast<WPARAM>(nStartChar), nEndChar);
}
// With nothing selected, the text is inserted at the caret. bCanUndo decides whether Undo can take
// the change back.
void CEdit::ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo) {
    ::SendMessageA(m_hWnd, EM_REPLACESEL, bCanUndo, Text(lpszNewText));
}
// An empty edit control still counts as one line, so the result does not drop to 0.
int CEdit::GetLineCount() const { return static_cast<int>(::SendMessageA(m_hWnd, EM_GETLINECOUNT, 0, 0)); }
BOOL CEdit::CanUndo() const { return static_cast<BOOL>(::SendMessageA(m_hWnd, EM_CANUNDO, 0, 0)); }
BOOL CEdit::Undo() { return static_cast<BOOL>(::SendMessageA(m_hWnd, EM_UNDO, 0, 0)); }
// Deletes only the current selection and leaves the clipboard alone; Cut does the same deletion
// after copying.
void CEdit::Clear() { ::SendMessageA(m_hWnd, WM_CLEAR, 0, 0); }
void CEdit::Cut() { ::SendMessageA(m_hWnd, WM_CUT, 0, 0); }
void CEdit::Copy() { ::SendMessageA(m_hWnd, WM_COPY, 0, 0); }
void CEdit::Paste() { ::SendMessageA(m_hWnd, WM_PASTE, 0, 0); }

// --- CListBox

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CreateControl(*this, "ListBox", NULL, dwStyle, rect, pParentWnd, nID);
}
int CListBox::GetCount() const { return static_cast<int>(::SendMessageA(m_hWnd, LB_GETCOUNT, 0, 0)); }
int CListBox::GetCurSel() const { return static_cast<int>(::SendMessageA(m_hWnd, LB_GETCURSEL, 0, 0)); }
// Meant for single-selection lists. Passing -1 removes the selection, and the control then returns
// LB_ERR although nothing failed.
int CListBox::SetCurSel(int nSelect) {
    return static_cast<int>(::SendMessageA(m_hWnd, LB_SETCURSEL, static_cast<WPARAM>(nSelect), 0));
}
int CListBox::GetSel(int nIndex) const {
    return static_cast<int>(::SendMessageA(m_hWnd, LB_GETSEL, static_cast<WPARAM>(nIndex), 0));
}
// For multiple-selection lists only. The flag goes in wParam and the index in lParam, the reverse
// of what most index messages here suggest; index -1 applies the flag to all items.
int CListBox::SetSel(int nIndex, BOOL bSelect) {
    return static_cast<int>(::SendMessageA(m_hWnd, LB_SETSEL, bSelect, nIndex));
}
int CListBox::GetSelCount() const { return static_cast<int>(::SendMessageA(m_hWnd, LB_GETSELCOUNT, 0, 0)); }
// rgIndex must have room for nMaxItems integers. The result is the number actually stored, or
// LB_ERR for a single-selection list.
int CListBox::GetSelItems(int nMaxItems, LPINT rgIndex) const {
    return static_cast<int>(::SendMessageA(m_hWnd, LB_GETSELITEMS, static_cast<WPARAM>(nMaxItems),
                                           reinterpret_cast<LPARAM>(rgIndex)));
}
// Both ends are included and share one 32-bit value: items 2 to 5 travel as 0x00050002. Each index
// must therefore fit in 16 bits.
int CListBox::SelItemRange(BOOL bSelect, int nFirstItem, int nLastItem) {
    return static_cast<int>(
        ::SendMessageA(m_hWnd, LB_SELITEMRANGE, bSelect, MAKELPARAM(nFirstItem, nLastItem)));
}
int CListBox::GetCaretIndex() const {
    return static_cast<int>(::SendMessageA(m_hWnd, LB_GETCARETINDEX, 0, 0));
}
// With bScroll FALSE the item is scrolled until fully visible; with TRUE, partly visible is
// enough.
int CListBox::SetCaretIndex(int nIndex, BOOL bScroll) {
    return static_cast<int>(::SendMessageA(m_hWnd, LB_SETCARETINDEX, static_cast<WPARAM>(nIndex), bScroll));
}
int CListBox::GetAnchorIndex() const {
    return static_cast<int>(::SendMessageA(m_hWnd, LB_GETANCHORINDEX, 0, 0));
}
void CListBox::SetAnchorIndex(int nIndex) {
    ::SendMessageA(m_hWnd, LB_SETANCHORINDEX, static_cast<WPARAM>(nIndex), 0);
}
int CListBox::GetTopIndex() const { return static_cast<int>(::SendMessageA(m_hWnd, LB_GETTOPINDEX, 0, 0)); }
int CListBox::SetTopIndex(int nIndex) {
    return static_cast<int>(::SendMessageA(m_hWnd, LB_SETTOPINDEX, static_cast<WPARAM>(nIndex), 0));
}
// The caller's buffer must hold GetTextLen(nIndex) + 1 characters, as no size is passed to the
// control. The CString overload does this sizing itself.
int CListBox::GetText(int nIndex, LPTSTR lpszBuffer) const {
    return static_cast<int>(::SendMessageA(m_hWnd, LB_GETTEXT, static_cast<WPARAM>(nIndex),
                                           reinterpret_cast<LPARAM>(lpszBuffer)));
}
void CListBox::GetText(int nIndex, CString& rString) const {
    rString = ItemText(m_hWnd, LB_GETTEXTLEN, LB_GETTEXT, nIndex);
}
int CListBox::GetTextLen(int nIndex) const {
    return static_cast<int>(::SendMessageA(m_hWnd, LB_GETTEXTLEN, static_cast<WPARAM>(nIndex), 0));
}
// An invalid index returns LB_ERR, which looks the same as a stored value of -1.
DWORD_PTR CListBox::GetItemData(int nIndex) const {
    return static_cast<DWORD_PTR>(::SendMessageA(m_hWnd, LB_GETITEMDATA, static_cast<WPARAM>(nIndex), 0));
}
int CListBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
    return static_cast<int>(
        ::SendMessageA(m_hWnd, LB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData)));
}
// Shares the single per-item value with GetItemData, so SetItemData and SetItemDataPtr overwrite
// each other. The list never frees the pointed-to object; release it before deleting the item.
void* CListBox::GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
int CListBox::SetItemDataPtr(int nIndex, void* pData) {
    return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData));
}
int CListBox::GetItemHeight(int nIndex) const {
    return static_cast<int>(::SendMessageA(m_hWnd, LB_GETITEMHEIGHT, static_cast<WPARAM>(nIndex), 0));
}
// The index matters only for variable-height owner-drawn lists; otherwise it must be 0 and the
// height applies to every item.
int CListBox::SetItemHeight(int nIndex, UINT cyItemHeight) {
    return static_cast<int>(
        ::SendMessageA(m_hWnd, LB_SETITEMHEIGHT, static_cast<WPARAM>(nIndex), MAKELPARAM(cyItemHeight, 0)));
}
int CListBox::GetItemRect(int nIndex, LPRECT lpRect) const {
    return static_cast<int>(::SendMessageA(m_hWnd, LB_GETITEMRECT, static_cast<WPARAM>(nIndex),
                                           reinterpret_cast<LPARAM>(lpRect)));
}
// In a sorted list the new item may land anywhere, so use the returned index for follow-up calls
// such as SetItemData. Negative results are LB_ERR or LB_ERRSPACE.
int CListBox::AddString(LPCTSTR lpszItem) {
    return static_cast<int>(::SendMessageA(m_hWnd, LB_ADDSTRING, 0, Text(lpszItem)));
}
// Places the item exactly at nIndex, even in a sorted list; -1 appends it.
int CListBox::InsertString(int nIndex, LPCTSTR lpszItem) {
    return static_cast<int>(
        ::SendMessageA(m_hWnd, LB_INSERTSTRING, static_cast<WPARAM>(nIndex), Text(lpszItem)));
}
// Returns the number of items left. Later items move down by one, so delete several from the
// highest index to the lowest.
int CListBox::DeleteString(UINT nIndex) {
    return static_cast<int>(::SendMessageA(m_hWnd, LB_DELETESTRING, nIndex, 0));
}
void CListBox::ResetContent() { ::SendMessageA(m_hWnd, LB_RESETCONTENT, 0, 0); }
// Matches a prefix without regard to case, starting after nStartAfter and wrapping round to the
// top; -1 searches from the first item. FindStringExact needs the whole text to match.
int CListBox::FindString(int nStartAfter, LPCTSTR lpszItem) const {
    return static_cast<int>(
        ::SendMessageA(m_hWnd, LB_FINDSTRING, static_cast<WPARAM>(nStartAfter), Text(lpszItem)));
}
int CListBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const {
    return static_cast<int>(
        ::SendMessageA(m_hWnd, LB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart), Text(lpszFind)));
}
int CListBox::SelectString(int nStartAfter, LPCTSTR lpszItem) {
    return static_cast<int>(
        ::SendMessageA(m_hWnd, LB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), Text(lpszItem)));
}
// Reserves memory ahead of a large fill. nBytes is the total for all strings, not the size per
// item.
int CListBox::InitStorage(int nItems, UINT nBytes) {
    return static_cast<int>(::SendMessageA(m_hWnd, LB_INITSTORAGE, static_cast<WPARAM>(nItems), nBytes));
}

// --- CComboBox

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CreateControl(*this, "ComboBox", NULL, dwStyle, rect, pParentWnd, nID);
}
int CComboBox::GetCount() const { return static_cast<int>(::SendMessageA(m_hWnd, CB_GETCOUNT, 0, 0)); }
int CComboBox::GetCurSel() const { return static_cast<int>(::SendMessageA(m_hWnd, CB_GETCURSEL, 0, 0)); }
// Passing -1 clears the selection and the edit field, returning CB_ERR. The parent gets no
// CBN_SELCHANGE for a change made this way.
int CComboBox::SetCurSel(int nSelect) {
    return static_cast<int>(::SendMessageA(m_hWnd, CB_SETCURSEL, static_cast<WPARAM>(nSelect), 0));
}
DWORD CComboBox::GetEditSel() const {
    return static_cast<DWORD>(::SendMessageA(m_hWnd, CB_GETEDITSEL, 0, 0));
}
// Unlike EM_SETSEL, both positions share lParam. Arguments 0 and -1 pack to 0xFFFF0000, which
// selects all the text. A drop-down list has no edit field and answers CB_ERR, which is nonzero
// too.
BOOL CComboBox::SetEditSel(int nStartChar, int nEndChar) {
    return static_cast<BOOL>(::SendMessageA(m_hWnd, CB_SETEDITSEL, 0, MAKELPARAM(nStartChar, nEndChar)));
}
BOOL CComboBox::LimitText(int nMaxChars) {
    return static_cast<BOOL>(::SendMessageA(m_hWnd, CB_LIMITTEXT, static_cast<WPARAM>(nMaxChars), 0));
}
int CComboBox::GetLBText(int nIndex, LPTSTR lpszText) const {
    return static_cast<int>(::SendMessageA(m_hWnd, CB_GETLBTEXT, static_cast<WPARAM>(nIndex),
                                           reinterpret_cast<LPARAM>(lpszText)));
}
// Same two-step read as the list box version, with the CB_ messages; an invalid index leaves
// rString empty.
void CComboBox::GetLBText(int nIndex, CString& rString) const {
    rString = ItemText(m_hWnd, CB_GETLBTEXTLEN, CB_GETLBTEXT, nIndex);
}
int CComboBox::GetLBTextLen(int nIndex) const {
    return static_cast<int>(::SendMessageA(m_hWnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(nIndex), 0));
}
DWORD_PTR CComboBox::GetItemData(int nIndex) const {
    return static_cast<DWORD_PTR>(::SendMessageA(m_hWnd, CB_GETITEMDATA, static_cast<WPARAM>(nIndex), 0));
}
int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
    return static_cast<int>(
        ::SendMessageA(m_hWnd, CB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData)));
}
int CComboBox::AddString(LPCTSTR lpszString) {
    return static_cast<int>(::SendMessageA(m_hWnd, CB_ADDSTRING, 0, Text(lpszString)));
}
int CComboBox::InsertString(int nIndex, LPCTSTR lpszString) {
    return static_cast<int>(
        ::SendMessageA(m_hWnd, CB_INSERTSTRING, static_cast<WPARAM>(nIndex), Text(lpszString)));
}
int CComboBox::DeleteString(UINT nIndex) {
    return static_cast<int>(::SendMessageA(m_hWnd, CB_DELETESTRING, nIndex, 0));
}
// Empties the edit field as well as the list. Objects stored through SetItemData are not freed.
void CComboBox::ResetContent() { ::SendMessageA(m_hWnd, CB_RESETCONTENT, 0, 0); }
int CComboBox::FindString(int nStartAfter, LPCTSTR lpszString) const {
    return static_cast<int>(
        ::SendMessageA(m_hWnd, CB_FINDSTRING, static_cast<WPARAM>(nStartAfter), Text(lpszString)));
}
int CComboBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const {
    return static_cast<int>(
        ::SendMessageA(m_hWnd, CB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart), Text(lpszFind)));
}
// On a match, selects the item and copies its text to the edit field; without one, returns CB_ERR
// and leaves the selection unchanged.
int CComboBox::SelectString(int nStartAfter, LPCTSTR lpszString) {
    return static_cast<int>(
        ::SendMessageA(m_hWnd, CB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), Text(lpszString)));
}
void CComboBox::ShowDropDown(BOOL bShowIt) { ::SendMessageA(m_hWnd, CB_SHOWDROPDOWN, bShowIt, 0); }
BOOL CComboBox::GetDroppedState() const {
    return static_cast<BOOL>(::SendMessageA(m_hWnd, CB_GETDROPPEDSTATE, 0, 0));
}
// Acts on the selected text in the edit field, not on the list items; ResetContent removes those.
void CComboBox::Clear() { ::SendMessageA(m_hWnd, WM_CLEAR, 0, 0); }
void CComboBox::Cut() { ::SendMessageA(m_hWnd, WM_CUT, 0, 0); }
void CComboBox::Copy() { ::SendMessageA(m_hWnd, WM_COPY, 0, 0); }
void CComboBox::Paste() { ::SendMessageA(m_hWnd, WM_PASTE, 0, 0); }
