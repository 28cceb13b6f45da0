// The sample dialogs of the tests.
#include "dialog_samples.h"

#include "standin/user_stream.h"

namespace dialog_test {
namespace {

// Implements the dialogs the tests drive, whose handlers turn the notifications they receive into
// short text entries in a log. Initialisation fills the controls and attaches the member objects
// through data exchange; after that, user input reaches the handlers through the message maps. The
// sample dialog hands its log to its popup-menu list, so entries from both stand in one sequence
// in the order they happened. Some handlers also keep results in members, such as the outcome of
// the nested dialog or the control values read after the dialog has ended.
std::string Text(CWnd* window) {
    CString text;
    window->GetWindowText(text);
    return std::string(text, text.GetLength());
}

} // namespace

// --- CSampleList

BEGIN_MESSAGE_MAP(CSampleList, CListBox)
ON_WM_RBUTTONUP()
ON_WM_INITMENUPOPUP()
END_MESSAGE_MAP()

void CSampleList::OnRButtonUp(UINT, CPoint point) {
    // The submenu is built first so that its handle can be given to the main popup below.
    CMenu more;
    more.CreatePopupMenu();
    more.AppendMenu(MF_STRING, 103, "复制");
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 101, "删除");
    menu.AppendMenu(MF_SEPARATOR);
    // With an empty list this item is shown grayed and cannot be chosen.
    menu.AppendMenu(MF_STRING | (GetCount() == 0 ? MF_GRAYED : 0), 102, "全选");
    // Detach gives the submenu handle to the main popup, which destroys its submenus along with
    // itself. Without it, both CMenu destructors would destroy the same menu.
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(more.Detach()), "更多");
    // The mouse message gives client coordinates, while TrackPopupMenu expects screen coordinates.
    ClientToScreen(&point);
    // Logged before tracking, because TrackPopupMenu runs its own message loop and OnInitMenuPopup
    // adds its entries from inside that call. Passing this list as the owner is what brings those
    // messages and the chosen command here instead of to the dialog.
    m_log.push_back("popup");
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

void CSampleList::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL) {
    // For a submenu the index is the position of the item that opens it. The main popup has four
    // entries and the submenu is the last, with one entry of its own, so opening it logs "init
    // popup 3 of 1".
    m_log.push_back("init popup " + std::to_string(nIndex) + " of " +
                    std::to_string(pPopupMenu->GetMenuItemCount()));
}

BOOL CSampleList::OnCommand(WPARAM wParam, LPARAM lParam) {
    // A menu command has a zero lParam, whereas a control notification carries the window handle
    // there. The range covers the three ids used in OnRButtonUp and must grow with them; returning
    // TRUE ends the routing, and other commands go to the base class.
    if (lParam == 0 && LOWORD(wParam) >= 101 && LOWORD(wParam) <= 103) {
        m_log.push_back("menu " + std::to_string(LOWORD(wParam)));
        return TRUE;
    }
    return CListBox::OnCommand(wParam, lParam);
}

// --- CNestedDlg

void CNestedDlg::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, kNestedName, m_name); }

BOOL CNestedDlg::OnInitDialog() {
    // The base call runs the data exchange that puts m_name into the edit.
    CDialog::OnInitDialog();
    // DoModal disables the parent before it creates the dialog, so this records whether the parent
    // was still enabled at that moment. A dialog without a parent records false.
    m_parentEnabledAtOpen = m_pParentWnd != NULL && m_pParentWnd->IsWindowEnabled();
    return TRUE;
}

// --- CSampleDlg

CSampleDlg::CSampleDlg(CWnd* pParent) : CDialog(kSampleDialog, pParent), m_menuList(log) {}

// The range entries rely on consecutive ids: kCheck to kRadioE is 1010 to 1016, for example, so a
// new id placed inside a range reaches its handler too. The handler gets the id as its argument,
// which lets one function serve several controls.
BEGIN_MESSAGE_MAP(CSampleDlg, CDialog)
ON_BN_CLICKED(kPick, &CSampleDlg::OnPick)
ON_BN_CLICKED(kNested, &CSampleDlg::OnNested)
ON_CONTROL_RANGE(BN_CLICKED, kCheck, kRadioE, &CSampleDlg::OnButton)
ON_STN_CLICKED(kClickableLabel, &CSampleDlg::OnLabelClicked)
ON_CONTROL_RANGE(EN_SETFOCUS, kText, kReadOnly, &CSampleDlg::OnEditSetFocus)
ON_CONTROL_RANGE(EN_KILLFOCUS, kText, kReadOnly, &CSampleDlg::OnEditKillFocus)
ON_CONTROL_RANGE(EN_UPDATE, kText, kReadOnly, &CSampleDlg::OnEditUpdate)
ON_CONTROL_RANGE(EN_CHANGE, kText, kReadOnly, &CSampleDlg::OnEditChange)
ON_CONTROL_RANGE(LBN_SETFOCUS, kExtendedList, kSingleList, &CSampleDlg::OnListSetFocus)
ON_CONTROL_RANGE(LBN_SELCHANGE, kExtendedList, kSingleList, &CSampleDlg::OnListSelChange)
ON_CONTROL_RANGE(LBN_DBLCLK, kExtendedList, kSingleList, &CSampleDlg::OnListDblClk)
ON_CONTROL_RANGE(CBN_SETFOCUS, kDropDown, kDropList, &CSampleDlg::OnComboSetFocus)
ON_CONTROL_RANGE(CBN_DROPDOWN, kDropDown, kDropList, &CSampleDlg::OnComboDropDown)
ON_CONTROL_RANGE(CBN_SELCHANGE, kDropDown, kDropList, &CSampleDlg::OnComboSelChange)
ON_CONTROL_RANGE(CBN_SELENDOK, kDropDown, kDropList, &CSampleDlg::OnComboSelEndOk)
ON_CONTROL_RANGE(CBN_CLOSEUP, kDropDown, kDropList, &CSampleDlg::OnComboCloseUp)
ON_CONTROL_RANGE(CBN_EDITUPDATE, kDropDown, kDropList, &CSampleDlg::OnComboEditUpdate)
ON_CONTROL_RANGE(CBN_EDITCHANGE, kDropDown, kDropList, &CSampleDlg::OnComboEditChange)
ON_NOTIFY(LVN_ITEMCHANGED, kListView, &CSampleDlg::OnItemChanged)
ON_NOTIFY(LVN_DELETEITEM, kListView, &CSampleDlg::OnDeleteItem)
ON_NOTIFY(NM_CLICK, kListView, &CSampleDlg::OnListClick)
ON_NOTIFY(NM_DBLCLK, kListView, &CSampleDlg::OnListDoubleClick)
ON_NOTIFY(LVN_COLUMNCLICK, kListView, &CSampleDlg::OnColumnClick)
ON_NOTIFY(TCN_SELCHANGING, kTabs, &CSampleDlg::OnTabChanging)
ON_NOTIFY(TCN_SELCHANGE, kTabs, &CSampleDlg::OnTabChange)
END_MESSAGE_MAP()

void CSampleDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // The first exchange attaches these four members to their windows, so they can be used only
    // after the base OnInitDialog. For m_menuList this is also what makes its own message map
    // receive the mouse and menu messages.
    DDX_Control(pDX, kListView, m_list);
    DDX_Control(pDX, kTabs, m_tabs);
    DDX_Control(pDX, kRichEdit, m_rich);
    DDX_Control(pDX, kMenuList, m_menuList);
    DDX_Text(pDX, kText, m_text);
    DDX_Text(pDX, kNumber, m_number);
    // Must directly follow the exchange of kNumber, since a failed check returns the focus to the
    // control exchanged last. When saving, 1 and 100 pass, while 0 and 101 raise an exception that
    // ends the exchange: m_number already has the new value, but the members below keep their old
    // ones.
    DDV_MinMaxInt(pDX, m_number, 1, 100);
    DDX_Text(pDX, kReal, m_real);
    DDX_Check(pDX, kCheck, m_check);
    DDX_Check(pDX, kThreeState, m_threeState);
    // The member holds the position within the group, not an id: kRadioA, kRadioB and kRadioC give
    // 0, 1 and 2, and -1 means none is chosen. The id passed must be that of the first button in
    // the group.
    DDX_Radio(pDX, kRadioA, m_radio);
    DDX_Radio(pDX, kRadioD, m_radio2);
    DDX_LBString(pDX, kSingleList, m_listChoice);
    DDX_CBString(pDX, kDropDown, m_comboText);
    // Exchanges a position instead of text, so its meaning depends on the item order in the
    // template.
    DDX_CBIndex(pDX, kDropList, m_dropListIndex);
}

// Works in three stages: list items, then the base call with its data exchange, then the controls
// that are reached through attached members. Strings in m_listChoice and m_comboText can only be
// selected if the items already exist.
BOOL CSampleDlg::OnInitDialog() {
    // Items first, so that the data exchange of the base initialisation finds them.
    CListBox* extended = static_cast<CListBox*>(GetDlgItem(kExtendedList));
    for (const char* item : {"B", "c", "A"})
        extended->AddString(item);
    CComboBox* dropDown = static_cast<CComboBox*>(GetDlgItem(kDropDown));
    for (const char* item : {"b", "a", "c"})
        dropDown->AddString(item);
    // Goes through GetDlgItem because m_menuList is not attached until the base call below.
    static_cast<CListBox*>(GetDlgItem(kMenuList))->AddString("项");
    CDialog::OnInitDialog();
    m_list.InsertColumn(0, "名称", LVCFMT_LEFT, 80);
    m_list.InsertColumn(1, "值", LVCFMT_LEFT, 60);
    const char* rows[][2] = {{"beta", "2"}, {"alpha", "1"}, {"gamma", "3"}};
    for (int i = 0; i < 3; ++i) {
        // The list sorts on insertion, so the returned row can differ from i. "beta" goes to row
        // 0, then "alpha" also lands at row 0 and pushes it down, and "gamma" gets row 2. The last
        // argument stores i as item data, which stays with the row: "alpha" ends at row 0 with
        // data 1. CompareRows needs these values to be distinct.
        int row = m_list.InsertItem(LVIF_TEXT | LVIF_PARAM, i, rows[i][0], 0, 0, 0, i);
        // Uses the returned row; with i, the value of "alpha" would be written to the row of
        // "beta".
        m_list.SetItemText(row, 1, rows[i][1]);
    }
    m_tabs.InsertItem(0, "第一");
    m_tabs.InsertItem(1, "第二");
    m_rich.SetWindowText("状态");
    // The template gives this button BS_BITMAP and no caption, so its picture has to be set here.
    static_cast<CButton*>(GetDlgItem(kBitmapButton))
        ->SetBitmap(::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCE(kBitmapId)));
    // Filling controls can itself cause notifications, such as EN_CHANGE when the exchange sets an
    // edit. Clearing last makes the log begin with what happens after initialisation.
    log.clear();
    return TRUE;
}

// Adds exactly one entry, which callers may extend through log.back(). For example, EN_CHANGE from
// kText holding abc becomes: EN_CHANGE 1030 "abc".
void CSampleDlg::Note(const char* what, UINT nID, bool withText) {
    std::string entry = std::string(what) + " " + std::to_string(nID);
    if (withText)
        entry += " \"" + Text(GetDlgItem(static_cast<int>(nID))) + "\"";
    log.push_back(entry);
}

// Ends the dialog, then goes on as a pick does: reads the controls and asks the user for a point
// while the dialog is hidden.
void CSampleDlg::OnPick() {
    // EndDialog hides the window and marks the modal loop to finish, but the window is destroyed
    // only after this handler has returned. The controls can therefore still be read below. It
    // does not run the data exchange, so the values are taken straight from the controls.
    EndDialog(3);
    m_visibleAfterEnd = IsWindowVisible();
    GetDlgItemText(kText, m_textAfterEnd);
    m_checkAfterEnd = IsDlgButtonChecked(kCheck);
    standin::Asking asking("a point", {standin::ActionKind::Pick});
    standin::Action answer = standin::UserStream::Get().Take(asking);
    m_answerWhileHidden = standin::FormatAction(answer);
}

void CSampleDlg::OnNested() {
    // The name set before DoModal is what the edit shows at first. The object outlives its window,
    // so m_name can be read after the call; leaving by Cancel does not save the edit, and the name
    // stays as set here.
    CNestedDlg nested(this);
    nested.m_name = "外";
    m_nestedResult = nested.DoModal();
    m_nestedName = nested.m_name;
    log.push_back("nested " + std::to_string(m_nestedResult));
}

void CSampleDlg::OnButton(UINT nID) {
    // Automatic buttons change state before they notify, so this logs the new state: the first
    // click on an unchecked kCheck gives "BN_CLICKED 1010 1". The three-state box can also report
    // 2.
    log.push_back("BN_CLICKED " + std::to_string(nID) + " " +
                  std::to_string(IsDlgButtonChecked(static_cast<int>(nID))));
}

void CSampleDlg::OnLabelClicked() { Note("STN_CLICKED", kClickableLabel, false); }
void CSampleDlg::OnEditSetFocus(UINT nID) { Note("EN_SETFOCUS", nID, false); }
void CSampleDlg::OnEditKillFocus(UINT nID) { Note("EN_KILLFOCUS", nID, false); }
// EN_UPDATE comes before the edit redraws and EN_CHANGE after, but both already see the new text.
void CSampleDlg::OnEditUpdate(UINT nID) { Note("EN_UPDATE", nID, true); }
void CSampleDlg::OnEditChange(UINT nID) { Note("EN_CHANGE", nID, true); }
void CSampleDlg::OnListSetFocus(UINT nID) { Note("LBN_SETFOCUS", nID, false); }
void CSampleDlg::OnListSelChange(UINT nID) {
    CListBox* list = static_cast<CListBox*>(GetDlgItem(static_cast<int>(nID)));
    Note("LBN_SELCHANGE", nID, false);
    // The caret is the item with the focus rectangle, which in the extended-selection list need
    // not be a selected one.
    log.back() += " caret " + std::to_string(list->GetCaretIndex());
}
void CSampleDlg::OnListDblClk(UINT nID) {
    CListBox* list = static_cast<CListBox*>(GetDlgItem(static_cast<int>(nID)));
    Note("LBN_DBLCLK", nID, false);
    log.back() += " caret " + std::to_string(list->GetCaretIndex());
}
void CSampleDlg::OnComboSetFocus(UINT nID) { Note("CBN_SETFOCUS", nID, false); }
void CSampleDlg::OnComboDropDown(UINT nID) { Note("CBN_DROPDOWN", nID, false); }
void CSampleDlg::OnComboSelChange(UINT nID) {
    // In kDropDown the edit part still has its previous text when this notification arrives, while
    // GetCurSel already gives the new item. Choosing "c" with an empty edit therefore logs an
    // empty text followed by index 2.
    Note("CBN_SELCHANGE", nID, true);
    log.back() +=
        " " + std::to_string(static_cast<CComboBox*>(GetDlgItem(static_cast<int>(nID)))->GetCurSel());
}
void CSampleDlg::OnComboSelEndOk(UINT nID) { Note("CBN_SELENDOK", nID, true); }
void CSampleDlg::OnComboCloseUp(UINT nID) { Note("CBN_CLOSEUP", nID, false); }
void CSampleDlg::OnComboEditUpdate(UINT nID) { Note("CBN_EDITUPDATE", nID, true); }
void CSampleDlg::OnComboEditChange(UINT nID) {
    Note("CBN_EDITCHANGE", nID, true);
    // The index is -1 when the typed text leaves no list item selected.
    log.back() +=
        " " + std::to_string(static_cast<CComboBox*>(GetDlgItem(static_cast<int>(nID)))->GetCurSel());
}

void CSampleDlg::OnItemChanged(NMHDR* pNMHDR, LRESULT*) {
    auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    // The states are bit sets in which focused is 1 and selected is 2, so "0>3" is a row that
    // gains both at once.
    log.push_back("LVN_ITEMCHANGED " + std::to_string(change->iItem) + " " +
                  std::to_string(change->uOldState) + ">" + std::to_string(change->uNewState));
}

void CSampleDlg::OnDeleteItem(NMHDR* pNMHDR, LRESULT*) {
    auto* deleted = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    // Position and item data are logged separately because sorting makes them differ: deleting
    // "alpha" from the initial list reports item 0 with data 1.
    log.push_back("LVN_DELETEITEM " + std::to_string(deleted->iItem) + " data " +
                  std::to_string(deleted->lParam) + " of " + std::to_string(m_list.GetItemCount()));
}

void CSampleDlg::OnListClick(NMHDR* pNMHDR, LRESULT*) {
    // The item is -1 when the click falls outside the rows.
    log.push_back("NM_CLICK " + std::to_string(reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->iItem));
}

void CSampleDlg::OnListDoubleClick(NMHDR* pNMHDR, LRESULT*) {
    log.push_back("NM_DBLCLK " + std::to_string(reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->iItem));
}

namespace {

// Orders rows by their first text, as the alias editor's comparison does: both rows are found by
// their item data while the list sorts.
int CALLBACK CompareRows(LPARAM first, LPARAM second, LPARAM sortData) {
    auto* dialog = reinterpret_cast<CSampleDlg*>(sortData);
    LVFINDINFO find{};
    // Searching by item data finds the row wherever it currently stands, as the sort passes item
    // data and not row numbers.
    find.flags = LVFI_PARAM;
    find.lParam = first;
    CString a = dialog->m_list.GetItemText(dialog->m_list.FindItem(&find), 0);
    find.lParam = second;
    CString b = dialog->m_list.GetItemText(dialog->m_list.FindItem(&find), 0);
    // A direction of 1 puts "alpha" before "beta"; -1 reverses the sign and so the order.
    return a.Compare(b) * dialog->m_sortDirection;
}

} // namespace

void CSampleDlg::OnColumnClick(NMHDR* pNMHDR, LRESULT*) {
    auto* click = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    // Flipped before the sort, so each click reverses the order of the one before. The clicked
    // column is only logged; CompareRows uses the first column in every case.
    m_sortDirection = -m_sortDirection;
    log.push_back("LVN_COLUMNCLICK " + std::to_string(click->iSubItem));
    m_list.SortItems(&CompareRows, reinterpret_cast<DWORD_PTR>(this));
}

void CSampleDlg::OnTabChanging(NMHDR*, LRESULT* pResult) {
    // The old tab is still current here, and the zero result allows the change. Going from the
    // first tab to the second logs 0 in this handler and then 1 in OnTabChange.
    log.push_back("TCN_SELCHANGING " + std::to_string(m_tabs.GetCurSel()));
    *pResult = 0;
}

void CSampleDlg::OnTabChange(NMHDR*, LRESULT*) {
    log.push_back("TCN_SELCHANGE " + std::to_string(m_tabs.GetCurSel()));
}

// --- CMenuDlg

BEGIN_MESSAGE_MAP(CMenuDlg, CDialog)
ON_COMMAND_RANGE(kNew, kGrayedAtOpen, &CMenuDlg::OnFileCommand)
ON_COMMAND(kExit, &CMenuDlg::OnCancel)
ON_WM_SYSCOMMAND()
ON_WM_INITMENU()
ON_WM_INITMENUPOPUP()
END_MESSAGE_MAP()

BOOL CMenuDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CString about;
    about.LoadString(101);
    // FALSE asks for this window's own modifiable copy of the system menu; TRUE would reset it to
    // the default.
    CMenu* system = GetSystemMenu(FALSE);
    system->AppendMenu(MF_SEPARATOR);
    system->AppendMenu(MF_STRING, kAboutItem, about);
    return TRUE;
}

void CMenuDlg::OnFileCommand(UINT nID) { log.push_back("command " + std::to_string(nID)); }

void CMenuDlg::OnSysCommand(UINT nID, LPARAM lParam) {
    // Windows uses the low four bits of a system command internally, so they are masked off before
    // logging and comparing: 0xF012 becomes 0xF010, logged as 61456. An added item needs an id
    // with those bits clear, as kAboutItem has with 16.
    log.push_back("system command " + std::to_string(nID & 0xFFF0));
    // Commands other than the added item must reach the base class, or moving and closing through
    // the system menu would stop working.
    if ((nID & 0xFFF0) != kAboutItem)
        CDialog::OnSysCommand(nID, lParam);
}

void CMenuDlg::OnInitMenu(CMenu* pMenu) {
    log.push_back("init menu " + std::to_string(pMenu->GetMenuItemCount()));
}

void CMenuDlg::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) {
    log.push_back(std::string("init popup ") + std::to_string(nIndex) + (bSysMenu ? " system" : ""));
    // Only popups of the menu bar are changed. MF_BYCOMMAND looks the item up by id, so its
    // position in the popup does not matter.
    if (!bSysMenu)
        pPopupMenu->EnableMenuItem(kGrayedAtOpen, MF_BYCOMMAND | MF_GRAYED);
}

// --- CTipDlg

BEGIN_MESSAGE_MAP(CTipDlg, CDialog)
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, &CTipDlg::OnToolTipText)
END_MESSAGE_MAP()

BOOL CTipDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Makes the framework follow the mouse over the controls and ask for tip texts, which arrive
    // in OnToolTipText.
    EnableToolTips(TRUE);
    return TRUE;
}

BOOL CTipDlg::OnToolTipText(UINT nID, NMHDR* pNMHDR, LRESULT* pResult) {
    auto* tip = reinterpret_cast<TOOLTIPTEXTA*>(pNMHDR);
    UINT_PTR tool = pNMHDR->idFrom;
    bool isWindow = (tip->uFlags & TTF_IDISHWND) != 0;
    // With TTF_IDISHWND set, idFrom is a window handle and has to be turned into a control id;
    // otherwise it is the id already. For kTipButton both ways lead to 20, and the tip reads "tip
    // of 20".
    int control = isWindow ? ::GetDlgCtrlID(reinterpret_cast<HWND>(tool)) : static_cast<int>(tool);
    log.push_back("tip " + std::to_string(nID) + (isWindow ? " window " : " id ") + std::to_string(control));
    // The text goes into the fixed buffer of the structure, and the size limit keeps it terminated
    // within that buffer.
    std::snprintf(tip->szText, sizeof tip->szText, "tip of %d", control);
    *pResult = 0;
    // In an extended notify handler TRUE ends the routing; FALSE would pass the request on to
    // further handlers.
    return TRUE;
}

} // namespace dialog_test
