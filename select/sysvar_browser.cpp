// SYSVDLG: the system-variable browser. It lists the variables of the catalogue "sysvdlg.dat" in
// the host's program folder, shows the chosen one's value, initial value, type and description, and
// collects new values as pending edits that OK sets.
#include "sysvar_browser.h"
#include "sysvar_values.h"

#include <strings_select.h>

#include <toolbelt/command_table.h>
#include <toolbelt/dialog_icon.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/module_handle.h>
#include <toolbelt/sysvars.h>

#include <vector>

std::map<CString, CString> g_pendingSysVarEdits TOOLBELT_SELECT_TABLES;

namespace {

constexpr const char* kCatalogueName = "sysvdlg.dat";
constexpr int kMaxSelectedItems = 5000;

CString Text(unsigned id) { return g_hResModule.LoadResString(id); }

bool IsRecord(const CString& line) { return !line.IsEmpty() && (line[0] == '!' || line[0] == '#'); }

// A description line with its two-character escapes turned into a line end and a tab.
CString DecodeDescription(CString line) {
    line.Replace("\\n", "\r\n");
    line.Replace("\\t", "\t");
    return line;
}

} // namespace

CSysVarDlg::CSysVarDlg(CWnd* parent) : CDialog(IDD_SYSVAR, parent) {}

void CSysVarDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SYSVAR_FILTER, m_editFilter);
    DDX_Control(pDX, IDC_SYSVAR_NEW_VALUE, m_editValue);
    DDX_Control(pDX, IDC_SYSVAR_LIST, m_list);
}

BOOL CSysVarDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetToolbeltIcon(*this);
    ReadSysVarCatalog();
    m_editFilter.SetFocus();
    return FALSE;
}

// Reads the catalogue into the five arrays and the list. A record is a marker, the name, then type,
// saved-in place and initial value after three "|"; each further line describes the record before
// it. Lines before the first record and records without their three "|" are passed over.
void CSysVarDlg::ReadSysVarCatalog() {
    for (CStringArray* array : {&m_names, &m_savedIn, &m_types, &m_descriptions, &m_initials})
        array->RemoveAll();
    m_list.ResetContent();

    CString path;
    GetSysVarString("EXEDIR", path);
    path += kCatalogueName;
    CStdioFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeText)) {
        CString message;
        message.Format(Text(IDS_CATALOGUE_UNREADABLE), (LPCTSTR)path);
        SetStatus(message);
        ShowFirstItem();
        return;
    }
    CString line;
    bool inRecord = false;
    bool described = false;
    while (file.ReadString(line)) {
        if (IsRecord(line)) {
            int typeAt = line.Find('|', 1);
            int savedAt = typeAt < 0 ? -1 : line.Find('|', typeAt + 1);
            int initialAt = savedAt < 0 ? -1 : line.Find('|', savedAt + 1);
            inRecord = initialAt >= 0;
            if (!inRecord)
                continue;
            CString name = line.Left(typeAt);
            CString type = line.Mid(typeAt + 1, savedAt - typeAt - 1);
            CString initial = line.Mid(initialAt + 1);
            if (initial.IsEmpty())
                initial = " ";
            if (type.CompareNoCase("String") == 0)
                initial = initial.GetLength() < 2 ? CString() : initial.Mid(1, initial.GetLength() - 2);
            m_names.Add(name);
            m_types.Add(type);
            m_savedIn.Add(line.Mid(savedAt + 1, initialAt - savedAt - 1));
            m_initials.Add(initial);
            m_descriptions.Add(CString());
            m_list.AddString(name.Mid(1));
            described = false;
        } else if (inRecord) {
            CString& description = m_descriptions[m_descriptions.GetSize() - 1];
            if (described)
                description += "\r\n";
            description += DecodeDescription(line);
            described = true;
        }
    }
    file.Close();
    ShowFirstItem();
}

// Selects the list's first item and shows it, or empties the fields when the list is empty.
void CSysVarDlg::ShowFirstItem() {
    if (m_list.GetCount() > 0) {
        m_list.SetSel(0, TRUE);
        ShowSysVar(ListText(0));
    } else
        ShowSysVar(CString());
}

CString CSysVarDlg::ListText(int index) const {
    CString text;
    m_list.GetText(index, text);
    return text;
}

// The catalogue position of the variable (without marker, any letter case), or -1.
int CSysVarDlg::FindEntry(const CString& name) const {
    for (int i = 0; i < m_names.GetSize(); ++i) {
        if (m_names[i].Mid(1).CompareNoCase(name) == 0)
            return i;
    }
    return -1;
}

bool CSysVarDlg::FilterShowsAll() const {
    CString filter;
    m_editFilter.GetWindowText(filter);
    return filter.IsEmpty() || filter == "*";
}

void CSysVarDlg::SetExportText(unsigned id) { SetDlgItemText(IDC_SYSVAR_EXPORT, Text(id)); }

void CSysVarDlg::SetStatus(const CString& text) { SetDlgItemText(IDC_SYSVAR_STATUS, text); }

// The new-value box with its text, writable and enabled or read-only and disabled. A text the
// program puts there is no edit of the user's.
void CSysVarDlg::SetValueBox(const CString& text, bool writable) {
    m_editValue.SetWindowText(text);
    m_editValue.SetModify(FALSE);
    m_editValue.SetReadOnly(!writable);
    m_editValue.EnableWindow(writable);
}

void CSysVarDlg::ClearFields() {
    for (int id : {IDC_SYSVAR_TYPE, IDC_SYSVAR_SAVED_IN, IDC_SYSVAR_INITIAL, IDC_SYSVAR_DESCRIPTION})
        SetDlgItemText(id, "");
    m_editValue.SetWindowText("");
    m_editValue.SetModify(FALSE);
}

void CSysVarDlg::ShowSysVar(const CString& name) {
    if (name.IsEmpty()) {
        ClearFields();
        return;
    }
    int entry = FindEntry(name);
    if (entry < 0)
        return;
    SetDlgItemText(IDC_SYSVAR_TYPE, m_types[entry]);
    SetDlgItemText(IDC_SYSVAR_SAVED_IN, m_savedIn[entry]);
    SetDlgItemText(IDC_SYSVAR_INITIAL, m_initials[entry]);
    SetDlgItemText(IDC_SYSVAR_DESCRIPTION, m_descriptions[entry]);

    const CString* pending = nullptr;
    for (const auto& [key, value] : g_pendingSysVarEdits) {
        if (key.Mid(1).CompareNoCase(name) == 0) {
            pending = &value;
            break;
        }
    }
    CString current;
    if (!ReadSysVarText(name, m_types[entry], SysVarForm::Shown, current)) {
        // Nothing of the previous variable may stay under this one's name.
        SetDlgItemText(IDC_SYSVAR_CURRENT, "");
        SetValueBox("", false);
        return;
    }
    SetDlgItemText(IDC_SYSVAR_CURRENT, current);
    bool writable = m_names[entry][0] == '!';
    SetValueBox(pending ? *pending : writable ? current : CString("(Read-only)"), writable);
}

void CSysVarDlg::OnUpdateFilter() {
    m_list.ResetContent();
    CString filter;
    m_editFilter.GetWindowText(filter);
    if (filter.IsEmpty() || filter == "*") {
        ReadSysVarCatalog();
        SetExportText(IDS_EXPORT_ALL);
        return;
    }
    filter.MakeUpper();
    for (int i = 0; i < m_names.GetSize(); ++i) {
        CString name = m_names[i].Mid(1);
        if (sds_wcmatch(name, filter) == STATUS_OK)
            m_list.AddString(name);
    }
    SetExportText(IDS_EXPORT_FILTERED);
    ShowFirstItem();
}

void CSysVarDlg::OnSelchangeVarList() {
    std::vector<int> selected(kMaxSelectedItems);
    int count = m_list.GetSelItems(kMaxSelectedItems, selected.data());
    if (count == 1) {
        ShowSysVar(ListText(selected[0]));
        SetExportText(FilterShowsAll() ? IDS_EXPORT_ALL : IDS_EXPORT_FILTERED);
        return;
    }
    ClearFields();
    SetDlgItemText(IDC_SYSVAR_CURRENT, "");
    SetValueBox("", false);
    SetExportText(IDS_EXPORT_SELECTED);
}

void CSysVarDlg::OnKillfocusValue() {
    if (!m_editValue.GetModify())
        return;
    CString value;
    m_editValue.GetWindowText(value);
    CString name;
    int selected = 0;
    if (m_list.GetSelCount() == 1 && m_list.GetSelItems(1, &selected) == 1)
        name = ListText(selected);
    g_pendingSysVarEdits[CString("!") + name] = value;
}

void CSysVarDlg::OnOK() {
    for (const auto& [key, value] : g_pendingSysVarEdits)
        SetSysVarFromText(key, value);
    EndDialog(IDOK);
}

int CSysVarDlg::SetSysVarFromText(const CString& key, const CString& value) {
    for (int i = 0; i < m_names.GetSize(); ++i) {
        if (m_names[i].CompareNoCase(key) == 0) {
            ResultBuffer record = {};
            switch (TextToSysVar(m_types[i], value, record)) {
            case SysVarConversion::Nothing:
                return 1;
            case SysVarConversion::Malformed:
                SetStatus(Text(IDS_BAD_VALUE));
                return 0;
            case SysVarConversion::Refused:
                return 0;
            case SysVarConversion::Converted:
                break;
            }
            return sds_setvar(key.Mid(1), &record) == STATUS_OK ? 1 : 0;
        }
        if (m_names[i].Mid(1).CompareNoCase(key.Mid(1)) == 0)
            return 0; // a read-only variable
    }
    return 1;
}

BEGIN_MESSAGE_MAP(CSysVarDlg, CDialog)
ON_LBN_SELCHANGE(IDC_SYSVAR_LIST, &CSysVarDlg::OnSelchangeVarList)
ON_EN_CHANGE(IDC_SYSVAR_FILTER, &CSysVarDlg::OnUpdateFilter)
ON_EN_KILLFOCUS(IDC_SYSVAR_NEW_VALUE, &CSysVarDlg::OnKillfocusValue)
ON_BN_CLICKED(IDC_SYSVAR_EXPORT, &CSysVarDlg::ExportSysVars)
ON_BN_CLICKED(IDC_SYSVAR_IMPORT, &CSysVarDlg::ImportSysVars)
ON_BN_CLICKED(IDC_SYSVAR_COMPARE, &CSysVarDlg::CompareSysVars)
END_MESSAGE_MAP()

extern "C" int c_sysvdlg(ResultBuffer*) {
    CSysVarIntScope echo("CMDECHO", 0);
    sds_command(TYPE_STRING, "Undo", TYPE_STRING, "BE", 0);
    {
        CSysVarDlg dialog(CWnd::FromHandle(g_hwndMain));
        // One run: OK, Cancel and a dialog that could not be made all end the command.
        dialog.DoModal();
    }
    // What was confirmed is set; nothing pending outlives the command.
    g_pendingSysVarEdits.clear();
    sds_command(TYPE_STRING, "Undo", TYPE_STRING, "E", 0);
    return STATUS_OK;
}
