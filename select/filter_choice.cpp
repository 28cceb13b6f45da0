// The filter dialog's select button: a colour from the host's colour dialog, or names chosen from
// one table of the drawing in the list choice, into the X value. Chosen names are literal patterns.
#include "filter_dialog.h"

#include <strings_select.h>

#include <toolbelt/dialog_icon.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/module_handle.h>

namespace {

// The symbol table a name property chooses from, or null.
const char* TableOfKey(const CString& key) {
    // Keys are the untranslated property keys, not the labels the dialog shows. A key without a
    // row, such as "Text Value", gives null, and the list choice then opens without names.
    static const std::pair<const char*, const char*> kTables[] = {
        {"Block Name", "Block"}, {"Dimension Style", "Dimstyle"}, {"Layer", "Layer"},
        {"Linetype", "Ltype"},   {"Text Style Name", "Style"},    {"Xdata ID", "Appid"}};
    for (const auto& [tableKey, table] : kTables) {
        if (key.CompareNoCase(tableKey) == 0)
            return table;
    }
    return nullptr;
}

void CollectNames(const char* table, CStringArray& names) {
    // A second argument of 1 restarts the table at its first record, and 0 moves on from there.
    // Each record is a node chain to be released here, after Add has copied the name out of it.
    for (ResultBuffer* record = sds_tblnext(table, 1); record; record = sds_tblnext(table, 0)) {
        if (const ResultBuffer* name = FindGroup(record, 2); name && name->value.string)
            names.Add(name->value.string);
        sds_relrb(record);
    }
}

} // namespace

// Runs the host's colour function through an invoke list, which is released as soon as the call
// returns. On cancel, or without a result node, text stays as it was, so the caller must test the
// return value.
bool PickColor(CString& text) {
    ResultBuffer* call = sds_buildlist(TYPE_STRING, "acad_colordlg", TYPE_SHORT, 0, 0);
    ResultBuffer* result = nullptr;
    int status = sds_invoke(call, &result);
    sds_relrb(call);
    bool chosen = status != STATUS_CANCEL && result;
    if (chosen)
        text.Format("%d", result->value.integer);
    sds_relrb(result);
    return chosen;
}

void CFilterDlg::OnSelect() {
    CString label = TrimmedText(IDC_FILTER_PROPERTY);
    int row = -1;
    for (int i = 0; i < FILTER_PROPERTY_COUNT && row < 0; ++i) {
        if (label.CompareNoCase(g_filterPropertyLabels[i]) == 0)
            row = i;
    }
    if (row < 0)
        return;
    CString key = g_filterPropertyKeys[row];
    if (key.CompareNoCase("Color") == 0) {
        CString colour;
        if (PickColor(colour))
            SetDlgItemText(IDC_FILTER_X, colour);
        return;
    }
    CListChoiceDlg choice;
    choice.m_strCaption = g_hResModule.LoadResString(IDS_FILTER_CHOOSE);
    if (const char* table = TableOfKey(key)) {
        choice.m_strCaption += g_filterPropertyLabels[row];
        CollectNames(table, choice.m_names);
    }
    // An empty result leaves X untouched, so OK with no line selected does not wipe a value
    // already typed.
    if (choice.DoModal() == IDOK && !choice.m_strResult.IsEmpty())
        SetDlgItemText(IDC_FILTER_X, choice.m_strResult);
    SetErrorText("");
}

CListChoiceDlg::CListChoiceDlg(CWnd* parent) : CDialog(IDD_LIST_CHOICE, parent) {}

void CListChoiceDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CHOICE_NAMES, m_lstNames);
}

BOOL CListChoiceDlg::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches m_lstNames; the names can be added only
    // after it.
    CDialog::OnInitDialog();
    SetToolbeltIcon(*this);
    SetWindowText(m_strCaption);
    SetDlgItemText(IDC_CHOICE_TYPE, "*");
    for (int i = 0; i < m_names.GetSize(); ++i)
        m_lstNames.AddString(m_names[i]);
    return TRUE;
}

// Joins the selected lines, in list order, with commas, which separate alternatives in a wildcard
// pattern. Lines A and C selected give "A,C", which matches either name. Each name is escaped
// before joining, so the separating commas themselves stay active.
void CListChoiceDlg::OnOK() {
    m_strResult.Empty();
    for (int i = 0; i < m_lstNames.GetCount(); ++i) {
        if (m_lstNames.GetSel(i) <= 0)
            continue;
        CString name;
        m_lstNames.GetText(i, name);
        if (!m_strResult.IsEmpty())
            m_strResult += ",";
        m_strResult += EscapeWildcards(name);
    }
    CDialog::OnOK();
}

// Takes the line under the caret alone, whatever else is selected. It closes through the base
// OnOK, because the class's own OnOK would rebuild m_strResult from the selection.
void CListChoiceDlg::OnDblclkNames() {
    int line = m_lstNames.GetCaretIndex();
    if (line < 0 || line >= m_lstNames.GetCount())
        return;
    CString name;
    m_lstNames.GetText(line, name);
    m_strResult = EscapeWildcards(name);
    CDialog::OnOK();
}

BEGIN_MESSAGE_MAP(CListChoiceDlg, CDialog)
ON_LBN_DBLCLK(IDC_CHOICE_NAMES, &CListChoiceDlg::OnDblclkNames)
END_MESSAGE_MAP()
