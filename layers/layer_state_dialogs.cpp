// LMAN: the layer-state manager. A modal dialog lists the drawing's layer states and saves, edits
// (in the host's layer dialog), renames, deletes, restores, imports and exports them; small dialogs
// ask for names, confirm overwriting and deleting, and choose what a restore brings back. All the
// work of one LMAN is one undo group.
#include "layer_dialog_ids.h"
#include "layer_lists.h"
#include "layer_states.h"
#include "layer_strings.h"

#include <toolbelt/command_table.h>
#include <toolbelt/dialog_icon.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/module_handle.h>
#include <toolbelt/sysvars.h>

#include <afxwin.h>
#include <mbstring.h>

#include <cstring>

namespace {

// Runs the LMAN dialog as a loop: c_lman builds a manager, and each handler works on the state
// selected in its list box, calls the layer-state functions and reports in a status line. Layer
// editing, import and export need the host's own dialogs, so their handlers end the manager with
// kEditResult; c_lman then opens a new one, which reads the states afresh and is given the last
// status text. IDOK, IDCANCEL or a failed opening ends the loop. The name, rename and warning
// dialogs only collect an answer and leave drawing and list to the manager.
CString Text(unsigned id) { return g_hResModule.LoadResString(id); }

constexpr const char* kDefaultStateName = "LAYER_STATE1";
// Serves both as the set that HasForbiddenCharacter searches and as the list shown in the
// complaint, so a character added here turns up in both.
constexpr const char* kForbiddenCharacters = "<>/\\`:?*|,=\"";
// The longest state name in bytes: its tag must fit the 255 bytes of an extended-data text.
constexpr int kMaxStateNameBytes = 254;
// Must differ from IDOK, IDCANCEL and -1, which end the loop in c_lman; this value makes it open
// the manager again.
constexpr int kEditResult = 3;

// Whether the name holds one of the forbidden characters; a two-byte character is passed whole, so
// that its trail byte is never read as one of them.
bool HasForbiddenCharacter(const CString& name) {
    // Unsigned bytes are needed because _ismbblead and the comparison expect 0 to 255, while a
    // plain char above 127 may be negative.
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(static_cast<LPCTSTR>(name));
    for (int i = 0; bytes[i]; ++i) {
        // In some double-byte code pages a trail byte can equal the backslash, 0x5C. Testing the
        // following byte keeps the index from stepping over the terminator when the name ends in a
        // lone lead byte.
        if (_ismbblead(bytes[i]) && bytes[i + 1]) {
            ++i;
            continue;
        }
        if (std::strchr(kForbiddenCharacters, bytes[i]))
            return true;
    }
    return false;
}

// The first complaint about a state name, or an empty text when the name will do. A trimmed name
// fails the first test only when it is empty.
CString StateNameComplaint(const CString& name, bool trimmed) {
    // The test for an empty name comes before the indexing, so name[GetLength() - 1] never reaches
    // index -1. Only spaces count here, not tabs.
    bool blankEnd = !trimmed && !name.IsEmpty() && (name[0] == ' ' || name[name.GetLength() - 1] == ' ');
    if (name.IsEmpty() || blankEnd)
        return Text(IDS_STATE_NAME_BLANKS);
    if (HasForbiddenCharacter(name))
        return Text(IDS_STATE_NAME_CHARACTERS) + "\n" + kForbiddenCharacters;
    // The tags in the extended data are the name with one brace added, "{" in front or "}" behind:
    // 254 bytes and the brace make exactly 255. A name of 255 bytes is therefore refused.
    if (name.GetLength() > kMaxStateNameBytes)
        return Text(IDS_STATE_NAME_TOO_LONG);
    return CString();
}

// Asks for the name under which to save a state (mode 1 the present layers, 2 modified ones).
class CLayerStateNameDlg : public CDialog {
public:
    CLayerStateNameDlg(const CString& proposal, int mode, CWnd* parent)
        : CDialog(IDD_STATE_NAME, parent), m_name(proposal), m_mode(mode) {}
    CString GetName() const { return m_name; }

protected:
    // The base OnInitDialog runs this exchange to put the proposal into the edit box, and
    // UpdateData(TRUE) runs it the other way to fetch what was typed.
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_STATE_NAME, m_nameEdit);
        DDX_Text(pDX, IDC_STATE_NAME, m_name);
    }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        SetToolbeltIcon(*this);
        SetDlgItemText(IDC_STATE_STATUS,
                       Text(m_mode == 2 ? IDS_SAVE_MODIFIED_STATE : IDS_SAVE_PRESENT_STATE));
        return TRUE;
    }
    void OnOK() override {
        UpdateData(TRUE);
        // The name is checked untrimmed, so a space at either end is refused rather than removed.
        // Returning without the base OnOK keeps the dialog open for a correction.
        CString complaint = StateNameComplaint(m_name, false);
        if (!complaint.IsEmpty()) {
            MessageBox(complaint, Text(IDS_STATE_NAME_CAPTION), MB_OK);
            m_nameEdit.SetFocus();
            return;
        }
        CDialog::OnOK();
    }

private:
    CEdit m_nameEdit;
    CString m_name;
    int m_mode;
};

// Asks for a new name of a state; a name in use is refused on the dialog's message line.
class CLayerStateRenameDlg : public CDialog {
public:
    CLayerStateRenameDlg(const CString& oldName, const CStringArray& names, CWnd* parent)
        : CDialog(IDD_STATE_RENAME, parent), m_newName(oldName), m_oldName(oldName) {
        // The names are copied because CStringArray has no copy constructor to use in the
        // initialiser list.
        m_names.Copy(names);
    }
    // Gives the trimmed name, which has a meaning only after DoModal returned IDOK.
    CString GetName() const { return m_accepted; }

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_STATE_NEW_NAME, m_newEdit);
        DDX_Text(pDX, IDC_STATE_NEW_NAME, m_newName);
        DDX_Text(pDX, IDC_STATE_NAME, m_oldName);
    }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        SetToolbeltIcon(*this);
        return TRUE;
    }
    void OnOK() override {
        UpdateData(TRUE);
        // The trimmed name needs a member of its own: CDialog::OnOK transfers the controls once
        // more and would overwrite a trimmed m_newName with the raw text.
        m_accepted = m_newName;
        m_accepted.Trim(" \t\r\n");
        CString complaint = StateNameComplaint(m_accepted, true);
        if (!complaint.IsEmpty()) {
            MessageBox(complaint, Text(IDS_STATE_NAME_CAPTION), MB_OK);
            m_newEdit.SetFocus();
            return;
        }
        // OnRename passes the complete list, the old name included, so pressing OK on the
        // unchanged proposal ends here too.
        if (FindLayerName(m_names, m_accepted, true) >= 0) {
            SetDlgItemText(IDC_STATE_NAME_MESSAGE, Text(IDS_STATE_NAME_USED));
            return;
        }
        CDialog::OnOK();
    }

private:
    CEdit m_newEdit;
    CString m_newName;
    CString m_oldName;
    CString m_accepted;
    CStringArray m_names;
};

// Confirms overwriting (mode 1) or deleting (mode 2) a state.
class CWarningDlg : public CDialog {
public:
    CWarningDlg(const CString& name, int mode, CWnd* parent)
        : CDialog(IDD_STATE_WARNING, parent), m_name(name), m_mode(mode) {}

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        SetToolbeltIcon(*this);
        // Any mode other than 1 shows the question about deleting. The dialog changes nothing
        // itself; its callers go on only when DoModal returns IDOK.
        if (m_mode == 1)
            SetDlgItemText(IDC_WARNING_TEXT, "\" " + m_name + " \"" + Text(IDS_STATE_EXISTS));
        else
            SetDlgItemText(IDC_WARNING_TEXT, Text(IDS_CONFIRM_DELETE) + m_name + " ?");
        return TRUE;
    }

private:
    CString m_name;
    int m_mode;
};

// The check boxes of the restore options and their bits.
struct OptionBox {
    int id;
    int bit;
};
// Both loops of CRestoreOptionsDlg walk this table, so a new option needs its row here and a check
// box in the dialog. No bit may appear twice, because OnOK adds the bits up.
constexpr OptionBox kOptionBoxes[] = {
    {IDC_RESTORE_ON, kRestoreOn},
    {IDC_RESTORE_FROZEN, kRestoreFrozen},
    {IDC_RESTORE_VIEWPORT, kRestoreViewportFrozen},
    {IDC_RESTORE_LOCKED, kRestoreLocked},
    {IDC_RESTORE_COLOUR, kRestoreColour},
    {IDC_RESTORE_LINETYPE, kRestoreLinetype},
    {IDC_RESTORE_LINEWEIGHT, kRestoreLineweight},
    {IDC_RESTORE_PLOT, kRestorePlot},
    {IDC_RESTORE_PLOT_STYLE, kRestorePlotStyle},
};

// Chooses what a restore brings back; OK writes the choice to the ini file.
class CRestoreOptionsDlg : public CDialog {
public:
    explicit CRestoreOptionsDlg(CWnd* parent) : CDialog(IDD_RESTORE_OPTIONS, parent) {}

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        SetToolbeltIcon(*this);
        m_mask = ReadLayerStateOptions();
        for (const OptionBox& box : kOptionBoxes)
            CheckDlgButton(box.id, (m_mask & box.bit) ? BST_CHECKED : BST_UNCHECKED);
        return TRUE;
    }
    void OnOK() override {
        // The mask is rebuilt from zero, so a bit without a row in kOptionBoxes is dropped on OK.
        // With no box checked the text "0" is written; Cancel leaves the ini file alone.
        m_mask = 0;
        for (const OptionBox& box : kOptionBoxes)
            if (IsDlgButtonChecked(box.id) == BST_CHECKED)
                m_mask += box.bit;
        CString value;
        value.Format("%d", m_mask);
        WritePrivateProfileStringA(kLayerIniSection, kLayerStateOptionKey, value, HostIniPath());
        CDialog::OnOK();
    }

private:
    int m_mask = 0;
};

// The manager. Its status text is handed from one opening to the next by LMAN.
class CLayerStateDlg : public CDialog {
public:
    CLayerStateDlg(const CString& status, CWnd* parent)
        : CDialog(IDD_LAYER_STATES, parent), m_status(status) {}
    CString GetStatus() const { return m_status; }

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_STATE_LIST, m_list);
    }
    BOOL OnInitDialog() override;
    void OnSave();
    void OnEdit();
    void OnRename();
    void OnDelete();
    void OnRestore();
    void OnDblclkList();
    void OnOptions();
    void OnImport() { ExchangeFile(true); }
    void OnExport() { ExchangeFile(false); }
    // IDCANCEL is also what the Escape key yields, and c_lman ends LMAN on it.
    void OnCloseButton() { EndDialog(IDCANCEL); }

    DECLARE_MESSAGE_MAP()

private:
    // The text of the selected entry; false when nothing is selected.
    bool Selection(CString& name);
    CString Proposal();
    void Show(const CString& text);
    // Asks for a name (from the proposal) and saves the state under it; mode as the name dialog's.
    void SaveUnderName(const CString& proposal, int mode);
    void ExchangeFile(bool import);

    CListBox m_list;
    CString m_status;
};

// IDOK has no entry, so the base class handles it and closes the manager with that result, which
// ends LMAN as well.
BEGIN_MESSAGE_MAP(CLayerStateDlg, CDialog)
ON_BN_CLICKED(IDC_STATE_SAVE, &CLayerStateDlg::OnSave)
ON_BN_CLICKED(IDC_STATE_RESTORE, &CLayerStateDlg::OnRestore)
ON_BN_CLICKED(IDC_STATE_RENAME, &CLayerStateDlg::OnRename)
ON_BN_CLICKED(IDC_STATE_OPTIONS, &CLayerStateDlg::OnOptions)
ON_BN_CLICKED(IDC_STATE_IMPORT, &CLayerStateDlg::OnImport)
ON_BN_CLICKED(IDC_STATE_EXPORT, &CLayerStateDlg::OnExport)
ON_BN_CLICKED(IDC_STATE_EDIT, &CLayerStateDlg::OnEdit)
ON_BN_CLICKED(IDC_STATE_DELETE, &CLayerStateDlg::OnDelete)
ON_BN_CLICKED(IDC_STATE_CLOSE, &CLayerStateDlg::OnCloseButton)
ON_LBN_DBLCLK(IDC_STATE_LIST, &CLayerStateDlg::OnDblclkList)
END_MESSAGE_MAP()

BOOL CLayerStateDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetToolbeltIcon(*this);
    SetDlgItemText(IDC_STATE_STATUS, m_status);
    CStringArray names;
    ListLayerStates(names);
    for (int i = 0; i < names.GetSize(); ++i)
        m_list.AddString(names[i]);
    return TRUE;
}

// Leaves name untouched when it returns false.
bool CLayerStateDlg::Selection(CString& name) {
    int selected = m_list.GetCurSel();
    if (selected == LB_ERR)
        return false;
    m_list.GetText(selected, name);
    return true;
}

// Falls back to the default name when no entry is selected.
CString CLayerStateDlg::Proposal() {
    CString name;
    return Selection(name) ? name : CString(kDefaultStateName);
}

// Keeps the text in m_status besides showing it, because the window's copy is lost when the
// manager closes and c_lman hands the member to the next one.
void CLayerStateDlg::Show(const CString& text) {
    m_status = text;
    SetDlgItemText(IDC_STATE_STATUS, text);
}

// Asks until a name is settled or the name dialog is cancelled, then updates the list, saves and
// reports. OnEdit calls it after EndDialog, which works because the window and its list box last
// until the handler has returned.
void CLayerStateDlg::SaveUnderName(const CString& proposal, int mode) {
    CString offered = proposal;
    for (;;) {
        CLayerStateNameDlg nameDialog(offered, mode, nullptr);
        if (nameDialog.DoModal() != IDOK)
            return;
        CString name = nameDialog.GetName();
        int listed = m_list.FindStringExact(-1, name);
        // FindStringExact ignores letter case but the comparison does not: with "Plan" proposed,
        // typing "PLAN" finds the entry and still brings the warning. A name left exactly as
        // proposed goes ahead without one.
        if (listed != LB_ERR && name != proposal) {
            CWarningDlg warning(name, 1, nullptr);
            if (warning.DoModal() != IDOK) {
                // The refused name is offered next time for editing, while proposal stays as it
                // was, so entering the same listed name again warns again.
                offered = name;
                continue;
            }
        }
        unsigned shown = IDS_STATE_REDEFINED;
        if (listed == LB_ERR) {
            // The index comes from AddString because a sorting list box may place the entry
            // anywhere, not just at the end.
            listed = m_list.AddString(name);
            shown = IDS_STATE_CREATED;
        }
        m_list.SetCurSel(listed);
        int saved = SaveLayerState(name);
        Show(Text(saved == STATUS_OK ? shown : IDS_STATE_NOT_STORED) + name);
        return;
    }
}

void CLayerStateDlg::OnSave() { SaveUnderName(Proposal(), 1); }

void CLayerStateDlg::OnEdit() {
    // The selection is read first, as it decides which state the edited layers are compared with
    // and offered for.
    CString proposal = Proposal();
    // Hides the manager so that the host's layer dialog can be used. The rest of the handler still
    // runs, and the modal loop ends only after it returns.
    EndDialog(kEditResult);
    sds_command(TYPE_STRING, "ddlmodes", TYPE_NONE);
    // A result of 1 means there is nothing to save; on any other result the user is asked for a
    // name, with the state's own name proposed.
    if (LayerStateMatchesDrawing(proposal) == 1)
        return;
    SaveUnderName(proposal, 2);
}

void CLayerStateDlg::OnRename() {
    CString oldName;
    if (!Selection(oldName))
        return;
    CStringArray names;
    for (int i = 0; i < m_list.GetCount(); ++i) {
        CString entry;
        m_list.GetText(i, entry);
        names.Add(entry);
    }
    CLayerStateRenameDlg rename(oldName, names, nullptr);
    if (rename.DoModal() != IDOK)
        return;
    CString newName = rename.GetName();
    int selected = m_list.GetCurSel();
    // InsertString does not sort, so the new name takes the old one's place. For the last of three
    // entries, index 2, the deletion leaves two and inserting at 2 appends.
    m_list.DeleteString(selected);
    m_list.InsertString(selected, newName);
    m_list.SetCurSel(selected);
    // The new name is the first argument and the old one the second; both are strings, so the
    // compiler would not notice a swap.
    int renamed = RenameLayerState(newName, oldName);
    Show(Text(renamed == STATUS_OK ? IDS_STATE_RENAMED : IDS_STATE_NOT_STORED) + newName);
}

void CLayerStateDlg::OnDelete() {
    CString name;
    if (!Selection(name))
        return;
    CWarningDlg warning(name, 2, nullptr);
    if (warning.DoModal() != IDOK)
        return;
    m_list.DeleteString(m_list.GetCurSel());
    int deleted = DeleteLayerState(name);
    Show(Text(deleted == STATUS_OK ? IDS_STATE_DELETED : IDS_STATE_NOT_STORED) + name);
}

void CLayerStateDlg::OnRestore() {
    CString name;
    if (!Selection(name))
        return;
    RestoreLayerState(name);
    Show(Text(IDS_STATE_RESTORED) + name);
}

void CLayerStateDlg::OnDblclkList() {
    CString name;
    if (!Selection(name)) {
        sds_alert(Text(IDS_CHOOSE_STATE));
        return;
    }
    // OnRestore looks up the selection again; the check above only decides between the alert and
    // the restore. Unlike the Restore button, a double click also ends LMAN, through IDOK.
    OnRestore();
    EndDialog(IDOK);
}

void CLayerStateDlg::OnOptions() {
    CRestoreOptionsDlg options(nullptr);
    options.DoModal();
}

void CLayerStateDlg::ExchangeFile(bool import) {
    ResultBuffer* chosen = sds_newrb(TYPE_STRING);
    // Comes before the allocation test, so the manager closes and is opened again by c_lman even
    // when no buffer could be made.
    EndDialog(kEditResult);
    if (!chosen)
        return;
    CString drawing;
    GetSysVarString("dwgname", drawing);
    CString title = Text(import ? IDS_IMPORT_TITLE : IDS_EXPORT_TITLE);
    if (sds_getfiled(title, NameWithExtension(drawing, "lay"), "lay", import ? 10 : 11, chosen) ==
            STATUS_OK &&
        chosen->value.string) {
        // The path is copied because the buffer that holds it is released at the end.
        CString path = chosen->value.string;
        int done = import ? ImportLayerStates(path) : ExportLayerStates(path);
        // After a cancelled file dialog or a failed transfer m_status keeps its earlier text,
        // which the next manager then shows.
        if (done == STATUS_OK)
            m_status = Text(import ? IDS_IMPORTED_FROM : IDS_EXPORTED_TO) + path;
    }
    sds_relrb(chosen);
}

} // namespace

int c_lman(ResultBuffer*) {
    // The value is kept for the end. Each way out of the loop is a break, not a return, so the
    // undo group is closed and the echo put back on all of them.
    int echo = GetSysVarInt("cmdecho");
    SetSysVarInt("cmdecho", 0);
    SendUndo("BE");
    CString status = Text(IDS_STATE_NONE_CURRENT);
    for (;;) {
        CLayerStateDlg manager(status, CWnd::FromHandle(sds_getmainhwnd()));
        INT_PTR result = manager.DoModal();
        // DoModal gives -1 when the dialog could not be created; trying again would only repeat
        // the failure.
        if (result == -1) {
            sds_printf("%s", (LPCTSTR)Text(IDS_MANAGER_NOT_OPENED));
            break;
        }
        if (result == IDOK || result == IDCANCEL)
            break;
        // Reached after an edit, import or export. The text has to be fetched here, since this
        // manager is destroyed at the end of the round.
        status = manager.GetStatus();
    }
    SendUndo("E");
    SetSysVarInt("cmdecho", static_cast<short>(echo));
    sds_retvoid();
    return STATUS_OK;
}
