// The main dialog: its tabs, list, buttons and File menu, saving and the notice to the host.
#include "main_dialog.h"

#include "entry_dialogs.h"
#include "shortcutpad.h"

#include <afxdlgs.h>
#include <shellapi.h>

#include <cstring>

namespace {

// The column clicked last and the direction of the next sort; the first click sorts descending.
int g_sortColumn = 0;
// Both values outlive a click and a tab change, and every header click flips the direction, even
// on another column: column 0 first sorts descending, then column 1 ascending.
BOOL g_sortAscending = TRUE;

// CFileDialog expects label and pattern pairs separated by "|" and closed by "||"; this is a
// single pair.
const char kPgpFilter[] = "文件(*.pgp)|*.pgp||";

struct Column {
    UINT textID;
    int width;
};
// The order of the columns is a contract: FillList, EditEntry and OnDelete address the texts by
// these positions, and SetupColumns holds the counts 2 and 4 that must match these arrays.
const Column kAliasColumns[] = {{IDS_COL_ALIAS, 80}, {IDS_COL_HOST_COMMAND, 200}};
const Column kShellCmdColumns[] = {
    {IDS_COL_ALIAS, 60}, {IDS_COL_COMMAND, 60}, {IDS_COL_FLAG, 60}, {IDS_COL_PROMPT, 200}};

BOOL IsChecked(const CButton& button) { return button.GetCheck() == BST_CHECKED; }

} // namespace

CShortcutPadDlg::CShortcutPadDlg(CWnd* pParent)
    : CDialog(IDD, pParent), m_nTab(0), m_nSelected(0), m_bSaveFailed(FALSE) {
    m_hIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_MAINFRAME));
}

void CShortcutPadDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CONFIRM, m_chkConfirm);
    DDX_Control(pDX, IDC_LIST, m_list);
    DDX_Control(pDX, IDC_TAB, m_tab);
}

// Handlers here also reach each other by sending WM_COMMAND with a bare control ID. Its high word
// is then 0, which equals BN_CLICKED, so the button's entry in this map takes it.
BEGIN_MESSAGE_MAP(CShortcutPadDlg, CDialog)
ON_WM_SYSCOMMAND()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_NOTIFY(TCN_SELCHANGE, IDC_TAB, &CShortcutPadDlg::OnSelchangeTab)
ON_BN_CLICKED(IDC_OK_BUTTON, &CShortcutPadDlg::OnOkButton)
ON_BN_CLICKED(IDC_APPLY, &CShortcutPadDlg::OnApply)
ON_COMMAND(ID_FILE_SAVE, &CShortcutPadDlg::OnFileSave)
ON_BN_CLICKED(IDC_ADD, &CShortcutPadDlg::OnAdd)
ON_BN_CLICKED(IDC_DELETE, &CShortcutPadDlg::OnDelete)
ON_BN_CLICKED(IDC_MODIFY, &CShortcutPadDlg::OnModify)
ON_NOTIFY(NM_DBLCLK, IDC_LIST, &CShortcutPadDlg::OnDblclkList)
ON_BN_CLICKED(IDC_CLOSE_BUTTON, &CShortcutPadDlg::OnCloseButton) // also the menu's exit item
ON_NOTIFY(LVN_COLUMNCLICK, IDC_LIST, &CShortcutPadDlg::OnColumnClick)
ON_NOTIFY(NM_CLICK, IDC_LIST, &CShortcutPadDlg::OnClickList)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_LIST, &CShortcutPadDlg::OnItemchangedList)
ON_COMMAND(ID_FILE_NEW, &CShortcutPadDlg::OnFileNew)
ON_COMMAND(ID_FILE_OPEN, &CShortcutPadDlg::OnFileOpen)
ON_COMMAND(ID_FILE_IMPORT, &CShortcutPadDlg::OnFileImport)
ON_COMMAND(ID_FILE_EXPORT, &CShortcutPadDlg::OnFileExport)
ON_COMMAND(ID_APP_ABOUT, &CShortcutPadDlg::OnAppAbout)
ON_COMMAND(ID_HELP, &CShortcutPadDlg::OnHelp)
END_MESSAGE_MAP()

BOOL CShortcutPadDlg::OnInitDialog() {
    // Attaches m_list, m_tab and m_chkConfirm through DoDataExchange; the calls below need them.
    CDialog::OnInitDialog();
    CString aboutText = CShortcutPadApp::LoadResString(IDS_ABOUTBOX);
    CMenu* pSysMenu = GetSystemMenu(FALSE);
    if (pSysMenu != NULL && !aboutText.IsEmpty()) {
        pSysMenu->AppendMenu(MF_SEPARATOR);
        pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, aboutText);
    }
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    m_nTab = 0;
    m_nSelected = 0;
    m_strTabText.Empty();
    InitTabs();
    SetupColumns(0);
    // The box is what counts: the application's m_bConfirmChanges starts FALSE and is copied from
    // here before each edit or save that reads it.
    m_chkConfirm.SetCheck(BST_CHECKED);
    return TRUE;
}

// Shrinks the tab control to its display area and cuts the bottom edge to five sixths, so a bottom
// of 300 becomes 250. HWND_BOTTOM puts it behind its sibling controls, which would otherwise be
// covered by it.
void CShortcutPadDlg::InitTabs() {
    RECT rect;
    GetClientRect(&rect);
    m_tab.AdjustRect(FALSE, &rect);
    rect.bottom = rect.bottom / 6 * 5;
    ::SetWindowPos(m_tab.GetSafeHwnd(), HWND_BOTTOM, rect.left, rect.top, rect.right - rect.left,
                   rect.bottom - rect.top, 0);
    m_strTabText = CShortcutPadApp::LoadResString(IDS_CAPTION);
    m_tab.InsertItem(0, m_strTabText);
    m_strTabText = CShortcutPadApp::LoadResString(IDS_TAB_SHELL);
    m_tab.InsertItem(1, m_strTabText);
}

// Rebuilds the columns for a tab and then adds its rows. Rows already there are not removed, so
// callers must empty the list first or the entries would show twice. A tab other than 1 is treated
// as the alias tab.
BOOL CShortcutPadDlg::SetupColumns(int nTab) {
    if (ShortcutPadApp() == NULL)
        return FALSE;
    // With an empty mask GetColumn fetches nothing and only tells whether the column exists. The
    // count then runs backwards, so with two columns 1 goes before 0 and no index shifts.
    LVCOLUMN existing = {};
    int columns = 0;
    while (m_list.GetColumn(columns, &existing))
        ++columns;
    while (columns > 0)
        m_list.DeleteColumn(--columns);

    SetDlgItemText(IDC_GROUP,
                   CShortcutPadApp::LoadResString(nTab == 1 ? IDS_GROUP_SHELL : IDS_GROUP_ALIASES));
    const Column* first = nTab == 1 ? kShellCmdColumns : kAliasColumns;
    int count = nTab == 1 ? 4 : 2;
    for (int i = 0; i < count; ++i)
        m_list.InsertColumn(i, CShortcutPadApp::LoadResString(first[i].textID), LVCFMT_LEFT, first[i].width);
    // From here on the other handlers use m_nTab to choose the table they work on, so it must
    // change together with the columns.
    m_nTab = nTab;
    return FillList(nTab);
}

BOOL CShortcutPadDlg::FillList(int nTab) {
    CShortcutPadApp* app = ShortcutPadApp();
    if (app == NULL)
        return FALSE;
    // The entry dialogs only set these flags; the refill after them is where the buttons come to
    // show that something is unsaved.
    if (app->m_bAliasesChanged || app->m_bShellCmdsChanged)
        ShowChanged(IDS_CANCEL);
    // The control keeps the rows in the order of their first column; each row's data is its
    // entry's position in the table.
    if (nTab == 1) {
        for (int i = 0; i < app->m_shellCmds.GetSize(); ++i) {
            const ShellCmdEntry& entry = app->m_shellCmds[i];
            // A sorted control may place the row elsewhere than at i, so the other texts must go
            // to the returned row.
            int row = m_list.InsertItem(LVIF_TEXT | LVIF_PARAM, i, entry.name, 0, 0, 0, i);
            m_list.SetItemText(row, 1, entry.command);
            m_list.SetItemText(row, 2, entry.flag);
            m_list.SetItemText(row, 3, entry.prompt);
        }
    } else {
        for (int i = 0; i < app->m_aliases.GetSize(); ++i) {
            int row = m_list.InsertItem(LVIF_TEXT | LVIF_PARAM, i, app->m_aliases[i].alias, 0, 0, 0, i);
            m_list.SetItemText(row, 1, app->m_aliases[i].command);
        }
    }
    return TRUE;
}

void CShortcutPadDlg::ShowChanged(UINT nCloseTextID) {
    SetDlgItemText(IDC_CLOSE_BUTTON, CShortcutPadApp::LoadResString(nCloseTextID));
    GetDlgItem(IDC_APPLY)->EnableWindow(TRUE);
}

// Emptying comes first because SetupColumns only adds rows. Delete and Modify are switched on
// again here, since a tab change switches them off.
void CShortcutPadDlg::RefillList() {
    m_list.DeleteAllItems();
    SetupColumns(m_nTab);
    GetDlgItem(IDC_DELETE)->EnableWindow(TRUE);
    GetDlgItem(IDC_MODIFY)->EnableWindow(TRUE);
}

void CShortcutPadDlg::OnSysCommand(UINT nID, LPARAM lParam) {
    // Windows uses the low four bits of a system command itself, so they are masked off;
    // IDM_ABOUTBOX must therefore have them clear to match.
    if ((nID & 0xFFF0) == IDM_ABOUTBOX)
        OnAppAbout();
    else
        CDialog::OnSysCommand(nID, lParam);
}

void CShortcutPadDlg::OnPaint() {
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    // Made only once the normal case has gone to the base class, because a paint DC validates the
    // window and a second one would find nothing left to paint.
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    CRect rect;
    GetClientRect(&rect);
    // Centres the icon, rounding up: a width of 37 with a 32 pixel icon gives (37 - 32 + 1) / 2 =
    // 3.
    int x = (rect.Width() - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
    int y = (rect.Height() - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR CShortcutPadDlg::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(m_hIcon); }

void CShortcutPadDlg::OnSelchangeTab(NMHDR*, LRESULT* pResult) {
    // Both stay off until a row is clicked in the new list, or a refill turns them on.
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
    GetDlgItem(IDC_MODIFY)->EnableWindow(FALSE);
    m_list.DeleteAllItems();
    int nTab = m_tab.GetCurSel();
    if (nTab != m_nTab) {
        SetupColumns(nTab);
        // The old row number belonged to the other table.
        m_nSelected = 0;
    }
    *pResult = 0;
}

// Yes means the current file, No a file to be chosen, and Cancel no saving; callers pass answer ==
// IDYES to SavePgpFile.
int CShortcutPadDlg::AskOverwrite() {
    CString text;
    text.Format("%s\r\n%s", (LPCTSTR)ShortcutPadApp()->m_strPgpPath,
                (LPCTSTR)CShortcutPadApp::LoadResString(IDS_ASK_OVERWRITE));
    return ShowPadMessage(GetSafeHwnd(), text, MB_YESNOCANCEL);
}

// Leaves its outcome in m_bSaveFailed for OnCloseButton. With nothing pending it still tells the
// host and closes; Cancel at the question closes without saving.
void CShortcutPadDlg::OnOkButton() {
    m_bSaveFailed = FALSE;
    CShortcutPadApp* app = ShortcutPadApp();
    if (app == NULL)
        return;
    if (!app->m_bAliasesChanged && !app->m_bShellCmdsChanged) {
        NotifyHostWindows();
        EndDialog(IDOK);
        return;
    }
    app->m_bConfirmChanges = IsChecked(m_chkConfirm);
    int answer = app->m_bConfirmChanges ? AskOverwrite() : IDYES;
    if (answer == IDCANCEL) {
        EndDialog(IDOK);
        return;
    }
    // A file saved under another name keeps the dialog open, and the host is not told.
    BOOL saved = SavePgpFile(answer == IDYES);
    // Also reached when the user leaves the file dialog, so the changes are not lost by closing.
    if (!saved)
        m_bSaveFailed = TRUE;
    else if (answer == IDYES) {
        NotifyHostWindows();
        EndDialog(IDOK);
    }
}

// Does nothing unless a change flag is set, and never closes the dialog. Unlike the OK button it
// tells the host after a save under either name.
void CShortcutPadDlg::OnApply() {
    CShortcutPadApp* app = ShortcutPadApp();
    if (app == NULL || (!app->m_bAliasesChanged && !app->m_bShellCmdsChanged))
        return;
    app->m_bConfirmChanges = IsChecked(m_chkConfirm);
    int answer = app->m_bConfirmChanges ? AskOverwrite() : IDYES;
    if (answer == IDCANCEL)
        return;
    if (SavePgpFile(answer == IDYES))
        NotifyHostWindows();
}

void CShortcutPadDlg::OnFileSave() { SendMessage(WM_COMMAND, IDC_APPLY); }

void CShortcutPadDlg::OnCloseButton() {
    // SendMessage returns only after OnOkButton has finished, so m_bSaveFailed is current on the
    // next line; a posted message would leave an old value there. A failed save keeps the dialog
    // open.
    SendMessage(WM_COMMAND, IDC_OK_BUTTON);
    if (!m_bSaveFailed)
        EndDialog(IDCANCEL);
}

BOOL CShortcutPadDlg::SavePgpFile(BOOL bCurrent) {
    CShortcutPadApp* app = ShortcutPadApp();
    if (app == NULL)
        return FALSE;
    // Saving under another name leaves m_strPgpPath alone, so the next save starts from the
    // current file again.
    CString path = app->m_strPgpPath;
    if (!bCurrent) {
        CFileDialog dialog(FALSE, NULL, NULL, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kPgpFilter, NULL);
        if (dialog.DoModal() != IDOK)
            return FALSE;
        path = dialog.GetPathName();
        CString name = dialog.GetFileName();
        name.MakeLower();
        // The extension may stand anywhere in the name and in any case: "LIST.PGP" and "a.pgp.txt"
        // are kept, "list" becomes "list.pgp".
        if (name.Find(".pgp") < 0) {
            path += ".pgp";
            // The dialog asked about the name as typed, not about this one.
            if (::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) {
                CString text;
                text.Format("%s\r\n%s", (LPCTSTR)path,
                            (LPCTSTR)CShortcutPadApp::LoadResString(IDS_ASK_OVERWRITE));
                if (ShowPadMessage(GetSafeHwnd(), text, MB_YESNO) != IDYES)
                    return FALSE;
            }
        }
    }
    return app->WritePgpFile(path, GetSafeHwnd());
}

// Mode 1 starts from the texts of the remembered row, mode 0 from empty ones. The dialogs write to
// the tables themselves, so all that is left here is to rebuild the list when they end with IDOK.
void CShortcutPadDlg::EditEntry(int nMode) {
    CShortcutPadApp* app = ShortcutPadApp();
    if (app == NULL)
        return;
    // Must be copied before the dialog opens, since CAliasDlg::OnOK reads it to decide whether to
    // ask.
    app->m_bConfirmChanges = IsChecked(m_chkConfirm);
    INT_PTR result;
    if (m_nTab == 1) {
        CString name, command, flag, prompt;
        if (nMode == 1) {
            name = m_list.GetItemText(m_nSelected, 0);
            command = m_list.GetItemText(m_nSelected, 1);
            flag = m_list.GetItemText(m_nSelected, 2);
            prompt = m_list.GetItemText(m_nSelected, 3);
        }
        CShellCmdDlg dialog(name, command, flag, prompt, nMode);
        result = dialog.DoModal();
    } else {
        CString alias, command;
        if (nMode == 1) {
            alias = m_list.GetItemText(m_nSelected, 0);
            command = m_list.GetItemText(m_nSelected, 1);
        }
        CAliasDlg dialog(alias, command, nMode);
        result = dialog.DoModal();
    }
    if (result != IDOK)
        return;
    RefillList();
    // Selects by row number, so a new entry sorted in above can leave a different entry selected
    // than before.
    m_list.SetItemState(m_nSelected, LVIS_SELECTED, LVIS_SELECTED);
}

void CShortcutPadDlg::OnAdd() { EditEntry(0); }

void CShortcutPadDlg::OnModify() { EditEntry(1); }

void CShortcutPadDlg::OnDblclkList(NMHDR*, LRESULT* pResult) {
    SendMessage(WM_COMMAND, IDC_MODIFY);
    *pResult = 0;
}

void CShortcutPadDlg::OnDelete() {
    CShortcutPadApp* app = ShortcutPadApp();
    if (app == NULL)
        return;
    if (ShowPadMessage(GetSafeHwnd(), CShortcutPadApp::LoadResString(IDS_ASK_DELETE), MB_YESNO) != IDYES)
        return;
    // m_nSelected keeps its number after a deletion, so the next one takes the row that moved up.
    // After row 4 of five rows is deleted, 4 is no longer below the count and nothing happens.
    if (m_nSelected < 0 || m_nSelected >= m_list.GetItemCount())
        return;
    // Read before the row goes, as they are the key for the search in the table.
    CString first = m_list.GetItemText(m_nSelected, 0);
    CString second = m_list.GetItemText(m_nSelected, 1);
    m_list.DeleteItem(m_nSelected);
    // The entry is found by its texts: the list may no longer match the table.
    if (m_nTab == 1) {
        for (int i = 0; i < app->m_shellCmds.GetSize(); ++i) {
            const ShellCmdEntry& entry = app->m_shellCmds[i];
            if (entry.name.CompareNoCase(first) == 0 && entry.command.CompareNoCase(second) == 0) {
                app->SetShellCmd(entry.name, entry.command, entry.flag, entry.prompt, SET_REMOVE, i);
                app->m_bShellCmdsChanged = TRUE;
                // Only the first match is removed, and entry refers into the table just changed,
                // so the loop must not go on.
                break;
            }
        }
    } else {
        for (int i = 0; i < app->m_aliases.GetSize(); ++i) {
            const AliasEntry& entry = app->m_aliases[i];
            if (entry.alias.CompareNoCase(first) == 0 && entry.command.CompareNoCase(second) == 0) {
                app->SetAlias(entry.alias, entry.command, SET_REMOVE, i);
                app->m_bAliasesChanged = TRUE;
                break;
            }
        }
    }
    if (app->m_bAliasesChanged || app->m_bShellCmdsChanged)
        ShowChanged(IDS_CANCEL_DELETE);
}

// The control passes the data of two rows, not their numbers, so each row is looked up by its data
// first; this needs the data to be unique, as FillList makes it. For "A" and "B" the result is -1
// ascending and 1 descending.
int CALLBACK CShortcutPadDlg::CompareItems(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort) {
    CListCtrl* list = reinterpret_cast<CListCtrl*>(lParamSort);
    LVFINDINFO find = {};
    find.flags = LVFI_PARAM;
    find.lParam = lParam1;
    CString text1 = list->GetItemText(list->FindItem(&find), g_sortColumn);
    find.lParam = lParam2;
    CString text2 = list->GetItemText(list->FindItem(&find), g_sortColumn);
    // Byte by byte, as unsigned characters.
    int order = std::strcmp(text1, text2);
    int result = order < 0 ? -1 : order > 0 ? 1 : 0;
    return g_sortAscending ? result : -result;
}

void CShortcutPadDlg::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult) {
    g_sortColumn = reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem;
    g_sortAscending = !g_sortAscending;
    // The remembered row follows its entry to the place the sort gives it (each row's data is
    // its own).
    bool remembered = m_nSelected >= 0 && m_nSelected < m_list.GetItemCount();
    LVFINDINFO find = {};
    find.flags = LVFI_PARAM;
    // Taken before the sort, while m_nSelected still names the right row: an entry with data 7
    // that moves from row 2 to row 5 is found again by the 7.
    find.lParam = remembered ? static_cast<LPARAM>(m_list.GetItemData(m_nSelected)) : 0;
    m_list.SortItems(CompareItems, reinterpret_cast<DWORD_PTR>(&m_list));
    int row = remembered ? m_list.FindItem(&find) : -1;
    if (row >= 0)
        m_nSelected = row;
    *pResult = 0;
}

void CShortcutPadDlg::OnClickList(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    // An empty list has nothing to edit or delete, so the buttons stay as they are.
    if (m_list.GetItemCount() == 0)
        return;
    int selected = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (selected >= 0)
        m_nSelected = selected;
    // A click beside the rows selects the remembered row again.
    m_list.SetItemState(m_nSelected, LVIS_SELECTED, LVIS_SELECTED);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    GetDlgItem(IDC_DELETE)->EnableWindow(TRUE);
    GetDlgItem(IDC_MODIFY)->EnableWindow(TRUE);
}

void CShortcutPadDlg::OnItemchangedList(NMHDR*, LRESULT* pResult) {
    // Selecting another row first reports the old one losing its selection. Nothing may be
    // selected at that moment, and the last row is then remembered, which also lets it survive a
    // refill.
    int selected = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (selected >= 0)
        m_nSelected = selected;
    *pResult = 0;
}

// Empties both tables, not just the one shown. m_strPgpPath stays, so a later save still goes to
// the file in use.
void CShortcutPadDlg::OnFileNew() {
    CShortcutPadApp* app = ShortcutPadApp();
    if (app == NULL)
        return;
    app->m_aliases.RemoveAll();
    app->m_shellCmds.RemoveAll();
    m_list.DeleteAllItems();
    SetupColumns(m_nTab);
}

void CShortcutPadDlg::LoadChosenFile(BOOL bMerge) {
    CShortcutPadApp* app = ShortcutPadApp();
    if (app == NULL)
        return;
    CFileDialog dialog(TRUE, NULL, NULL, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kPgpFilter, NULL);
    if (dialog.DoModal() != IDOK)
        return;
    CString path = dialog.GetPathName();
    // LoadPgpFile reads this shared flag to choose between adding to the tables and replacing
    // them. It is reset whether or not the load succeeds, so that a later load does not merge by
    // accident.
    app->m_bMergeOnLoad = bMerge;
    BOOL loaded = app->LoadPgpFile(path);
    app->m_bMergeOnLoad = FALSE;
    // A file that could not be read has been reported and changed nothing.
    if (!loaded)
        return;
    // An import adds to the current file, so only an opened file becomes the one that later saves
    // write to.
    if (!bMerge)
        app->m_strPgpPath = path;
    // Marked even when a file was just opened, so that OK and Apply write it and Apply does not
    // return early.
    app->m_bAliasesChanged = TRUE;
    app->m_bShellCmdsChanged = TRUE;
    RefillList();
}

void CShortcutPadDlg::OnFileOpen() { LoadChosenFile(FALSE); }

void CShortcutPadDlg::OnFileImport() { LoadChosenFile(TRUE); }

void CShortcutPadDlg::OnFileExport() {
    CShortcutPadApp* app = ShortcutPadApp();
    if (app == NULL)
        return;
    // Without a flag OnApply would return at once. Another file is chosen by answering No to its
    // question; with confirmation off the current file is written directly.
    app->m_bAliasesChanged = TRUE;
    app->m_bShellCmdsChanged = TRUE;
    SendMessage(WM_COMMAND, IDC_APPLY);
}

void CShortcutPadDlg::OnAppAbout() {
    CAboutDlg dialog;
    dialog.DoModal();
}

void CShortcutPadDlg::OnHelp() {
    // The name is appended directly, so GetExeDir must end with a separator. The shell opens the
    // file with the program registered for its type.
    CString helpFile = CShortcutPadApp::GetExeDir() + CShortcutPadApp::LoadResString(IDS_HELP_FILE);
    ::ShellExecuteA(NULL, "open", helpFile, NULL, NULL, SW_SHOWNORMAL);
}
