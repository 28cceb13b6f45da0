// The filter dialog: its opening, the fields each property enables, and the editing of the list.
// Every edit goes into the working list "*未命名"; a named list is only copied into it (take-over).
#include "filter_dialog.h"
#include "filter_fields.h"
#include "filter_file.h"

#include <strings_select.h>

#include <toolbelt/dialog_icon.h>
#include <toolbelt/module_handle.h>

namespace {

// The dialog state keeps operators as indexes into this order, and entry 0, "=", is the fallback
// for an index or a word that does not fit.
const char* const kOperators[] = {"=", "!=", "<", "<=", ">", ">=", "*"};
// Both arrays are indexed by axis, 0 to 2 for X, Y and Z, and must stay in step with each other
// and with m_operatorLists.
const int kOperatorLists[] = {IDC_FILTER_X_OPERATOR, IDC_FILTER_Y_OPERATOR, IDC_FILTER_Z_OPERATOR};
const int kValueFields[] = {IDC_FILTER_X, IDC_FILTER_Y, IDC_FILTER_Z};

CString Text(unsigned id) { return g_hResModule.LoadResString(id); }

// A restored index, or 0 when it lies outside the control's entries.
int InRange(int index, int count) { return index >= 0 && index < count ? index : 0; }

// The row of the property table whose label is the longest one the text begins with, or -1.
int RowOfLineText(const CString& text) {
    // The longest label has to win because one label can begin another: were "Block" and "Block
    // Name" both labels, a line starting "Block Name" would fit both and must give the second. An
    // empty label never wins, since its length is not above 0.
    int best = -1;
    int bestLength = 0;
    for (int row = 0; row < FILTER_PROPERTY_COUNT; ++row) {
        CString label = g_filterPropertyLabels[row];
        if (label.GetLength() > bestLength && text.Left(label.GetLength()).CompareNoCase(label) == 0) {
            best = row;
            bestLength = label.GetLength();
        }
    }
    return best;
}

// The key of an entity-type line's value ("INSERT" is the key "Block").
CString KeyOfTypeValue(CString value) {
    // The reverse of TypeValue in filter_fields.cpp, so a pair added there is needed here too. A
    // type without a pair, such as "CIRCLE", is its own key.
    static const std::pair<const char*, const char*> kKeys[] = {{"ATTDEF", "Attribute"},
                                                                {"INSERT", "Block"},
                                                                {"MLINE", "MultiLine"},
                                                                {"3DSOLID", "3D Solid"},
                                                                {"*TEXT", "Text"}};
    value.Trim();
    for (const auto& [type, key] : kKeys) {
        if (value.CompareNoCase(type) == 0)
            return key;
    }
    return value;
}

} // namespace

CFilterDlg::CFilterDlg(CWnd* parent) : CDialog(IDD_FILTER, parent) {}

void CFilterDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FILTER_ITEMS, m_itemList);
    DDX_Control(pDX, IDC_FILTER_PROPERTY, m_propertyList);
    for (int axis = 0; axis < 3; ++axis)
        DDX_Control(pDX, kOperatorLists[axis], m_operatorLists[axis]);
    DDX_Control(pDX, IDC_FILTER_NAMED_LIST, m_namedList);
}

CComboBox& CFilterDlg::OperatorList(int axis) { return m_operatorLists[axis]; }

// Fills the controls either with defaults, on the first opening, or from m_state after a pick.
// Each combo is filled before its index is restored, and restored indexes pass through InRange,
// since the lists may have changed in length.
BOOL CFilterDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetToolbeltIcon(*this);
    // C_filter reads this flag after DoModal to decide on reopening, so a value left from an
    // earlier pick must not survive into this opening.
    g_pickAborted = false;
    bool first = m_state.m_bFirstOpen;

    LoadFilterLabels();
    m_propertyList.ResetContent();
    for (int row = 0; row < FILTER_PROPERTY_COUNT; ++row)
        m_propertyList.AddString(g_filterPropertyLabels[row]);
    int property = first ? 0 : InRange(m_state.m_nProperty, FILTER_PROPERTY_COUNT);
    m_propertyList.SetCurSel(property);
    EnableFieldsForProperty(g_filterPropertyKeys[property]);

    // The file is read once per run. On a reopening the global table still holds the lists, along
    // with working lines that were never saved.
    if (first)
        ReadFilterFile(FilterFilePath());
    // The refill selects the working list itself, so the kept index can only be set after it. The
    // item list comes last because it is filled by the name the combo then shows.
    RefillNamedListCombo();
    if (!first)
        m_namedList.SetCurSel(InRange(m_state.m_nNamedList, m_namedList.GetCount()));
    RefillItemList(TrimmedText(IDC_FILTER_NAMED_LIST));
    if (!first)
        m_itemList.SetCurSel(InRange(m_state.m_nItem, m_itemList.GetCount()));

    const int operatorIndexes[] = {m_state.m_nXOperator, m_state.m_nYOperator, m_state.m_nZOperator};
    const CString values[] = {m_state.m_strX, m_state.m_strY, m_state.m_strZ};
    for (int axis = 0; axis < 3; ++axis) {
        OperatorList(axis).ResetContent();
        for (const char* op : kOperators)
            OperatorList(axis).AddString(op);
        OperatorList(axis).SetCurSel(first ? 0
                                           : InRange(operatorIndexes[axis], OperatorList(axis).GetCount()));
        SetDlgItemText(kValueFields[axis], first ? CString("0.0000") : values[axis]);
    }
    SetDlgItemText(IDC_FILTER_SAVE_AS_NAME, first ? CString() : m_state.m_strSaveAsName);

    // Stands at the end because both refills above clear the error text and would wipe the
    // message.
    if (first && MalformedFilterFileLine() > 0) {
        CString message;
        message.Format(Text(IDS_FILTER_FILE_MALFORMED), (LPCTSTR)FilterFilePath(), MalformedFilterFileLine());
        SetErrorText(message);
    }
    return TRUE;
}

void CFilterDlg::SetErrorText(const CString& text) { SetDlgItemText(IDC_FILTER_ERROR, text); }

void CFilterDlg::EnableFilterFields(bool select, bool xOperator, bool xValue, bool xLabel, bool yOperator,
                                    bool yValue, bool yLabel, bool zOperator, bool zValue, bool zLabel) {
    // Pairs each flag with its control; the flags are positional, so a new control means changing
    // every call in EnableFieldsForProperty.
    const std::pair<int, bool> fields[] = {
        {IDC_FILTER_SELECT, select},  {IDC_FILTER_X_OPERATOR, xOperator}, {IDC_FILTER_X, xValue},
        {IDC_FILTER_X_LABEL, xLabel}, {IDC_FILTER_Y_OPERATOR, yOperator}, {IDC_FILTER_Y, yValue},
        {IDC_FILTER_Y_LABEL, yLabel}, {IDC_FILTER_Z_OPERATOR, zOperator}, {IDC_FILTER_Z, zValue},
        {IDC_FILTER_Z_LABEL, zLabel},
    };
    for (const auto& [id, enabled] : fields) {
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(enabled);
    }
}

// Enables just the fields ParseFilterFields reads for the kind. Names and free texts get no
// operator list because their lines always show "=", and the select button is on only for colours
// and names, the kinds OnSelect can offer a choice for. An unknown key leaves the fields as they
// are.
void CFilterDlg::EnableFieldsForProperty(const CString& key) {
    switch (PropertyKind(key)) {
    case FilterPropertyKind::Type:
    case FilterPropertyKind::Bracket:
        EnableFilterFields(false, false, false, false, false, false, false, false, false, false);
        break;
    case FilterPropertyKind::Point:
    case FilterPropertyKind::Normal:
        EnableFilterFields(false, true, true, true, true, true, true, true, true, true);
        break;
    case FilterPropertyKind::Real:
    case FilterPropertyKind::Angle:
        EnableFilterFields(false, true, true, true, false, false, false, false, false, false);
        break;
    case FilterPropertyKind::Colour:
        EnableFilterFields(true, true, true, true, false, false, false, false, false, false);
        break;
    case FilterPropertyKind::FreeText:
        EnableFilterFields(false, false, true, true, false, false, false, false, false, false);
        break;
    case FilterPropertyKind::Name:
        EnableFilterFields(true, false, true, true, false, false, false, false, false, false);
        break;
    case FilterPropertyKind::None:
        break;
    }
}

CString CFilterDlg::TrimmedText(int id) const {
    CString text;
    GetDlgItemText(id, text);
    text.Trim();
    return text;
}

CString CFilterDlg::CurrentName() const { return TrimmedText(IDC_FILTER_NAMED_LIST); }

int CFilterDlg::SelectedLine() const {
    int line = m_itemList.GetCurSel();
    return line < 0 ? 0 : line;
}

void CFilterDlg::SelectWorkingList() {
    int working = m_namedList.FindStringExact(-1, WorkingListName());
    m_namedList.SetCurSel(working < 0 ? 0 : working);
}

// The working list made the one edited: a named list current is copied into it. False when the
// current or the working list is missing.
bool CFilterDlg::TakeOver() {
    // The name must be read before SelectWorkingList, which changes the very combo it comes from.
    // The combo stays on the working list even when the result is false.
    CString name = CurrentName();
    SelectWorkingList();
    FilterList* current = FindNamedList(name);
    FilterList* working = FindNamedList(WorkingListName());
    if (!current || !working)
        return false;
    // The copy replaces whatever the working list held. The named list keeps its own lines and is
    // not touched by later edits.
    if (name != WorkingListName())
        *working = *current;
    return true;
}

// Moves at past the last inserted line: two lines inserted at 2 take places 2 and 3 and leave at
// as 4. The working list is used without a test, so call this only after TakeOver has returned
// true.
void CFilterDlg::InsertLines(const FilterList& lines, int& at) {
    FilterList* working = FindNamedList(WorkingListName());
    for (int i = 0; i < lines.m_items.GetSize(); ++i)
        working->m_items.InsertAt(at++, lines.m_items[i]);
}

// Also clears the error text, so a message meant to stay must be set after this call. An empty or
// unknown name leaves the box without any line, not even the blank one.
void CFilterDlg::RefillItemList(CString name) {
    SetErrorText("");
    m_itemList.ResetContent();
    name.Trim();
    const FilterList* list = name.IsEmpty() ? nullptr : FindNamedList(name);
    if (!list)
        return;
    for (int i = 0; i < list->m_items.GetSize(); ++i)
        m_itemList.AddString(list->m_items[i].m_strText);
    // The blank last line is the place for appending: three filter lines give four entries, and
    // adding at entry 3 puts the new line at the end. The edit handlers take GetCount() - 1 as its
    // index.
    m_itemList.AddString("");
}

// Always ends on the working list, whatever was selected before; a caller that wants another list
// shown selects it afterwards.
void CFilterDlg::RefillNamedListCombo() {
    SetErrorText("");
    m_namedList.ResetContent();
    for (const auto& entry : g_namedFilterTable)
        m_namedList.AddString(entry.first);
    SelectWorkingList();
}

// Returns 1 when the fields were accepted and 0 when they were refused, with the message shown and
// the focus in the refused field. After a refusal the list may already hold an entity-type line,
// so callers pass a fresh list and drop it on 0.
int CFilterDlg::ReadFieldsIntoItems(FilterList& list) {
    SetErrorText("");
    CString message;
    int field = IDC_FILTER_X;
    if (ParseFilterFields(TrimmedText(IDC_FILTER_PROPERTY), TrimmedText(IDC_FILTER_X),
                          TrimmedText(IDC_FILTER_Y), TrimmedText(IDC_FILTER_Z),
                          TrimmedText(IDC_FILTER_X_OPERATOR), TrimmedText(IDC_FILTER_Y_OPERATOR),
                          TrimmedText(IDC_FILTER_Z_OPERATOR), message, field, list) != STATUS_ERROR)
        return 1;
    SetErrorText(message);
    if (CWnd* control = GetDlgItem(field))
        control->SetFocus();
    return 0;
}

void CFilterDlg::LoadFieldsFromItem(const FilterItem& item) {
    CString key;
    int row = -1;
    // A type line is found again through its value. Any other line is found through the label its
    // display text begins with, so the text made in filter_fields.cpp must keep the label at the
    // front.
    if (item.m_nGroup == 0) {
        key = KeyOfTypeValue(item.m_strValue);
        row = FindStringIndex(key, FILTER_PROPERTY_COUNT, g_filterPropertyKeys);
    } else {
        CString text = item.m_strText;
        text.TrimLeft();
        row = RowOfLineText(text);
        if (row >= 0)
            key = g_filterPropertyKeys[row];
    }
    m_propertyList.SetCurSel(row < 0 ? 0 : row);
    EnableFieldsForProperty(key);

    CString number;
    switch (ValueKindOfGroup(item.m_nGroup)) {
    case FilterValueKind::Text:
        // Object types and brackets have no value to show.
        if (item.m_nGroup != 0 && item.m_nGroup != -4)
            SetDlgItemText(IDC_FILTER_X, item.m_strValue);
        break;
    case FilterValueKind::Real:
        number.Format("%f", item.m_dValue);
        SetDlgItemText(IDC_FILTER_X, number);
        break;
    case FilterValueKind::Colour:
        number.Format("%d", item.m_nValue);
        SetDlgItemText(IDC_FILTER_X, number);
        break;
    case FilterValueKind::Point:
        for (int axis = 0; axis < 3; ++axis) {
            number.Format("%f", item.m_ptValue[axis]);
            SetDlgItemText(kValueFields[axis], number);
        }
        break;
    case FilterValueKind::None:
        break;
    }

    if (item.m_nOperatorGroup != -4)
        return;
    // "=,<,>" selects one operator in each list; a list without a word keeps its choice.
    CString words = item.m_strOperator;
    // For "=,<,>" the words become "= < >"; each pass cuts the first word off, giving "=" to X,
    // "<" to Y and ">" to Z. A line with the single operator ">" ends the loop after X.
    words.Replace(',', ' ');
    words.Trim();
    for (int axis = 0; axis < 3 && !words.IsEmpty(); ++axis) {
        int blank = words.Find(' ');
        CString word = blank < 0 ? words : words.Left(blank);
        words = blank < 0 ? CString() : words.Mid(blank + 1);
        words.TrimLeft();
        // The whole entry must match, so "<" does not land on "<=".
        int entry = OperatorList(axis).FindStringExact(-1, word);
        OperatorList(axis).SetCurSel(entry < 0 ? 0 : entry);
    }
}

void CFilterDlg::OnSelchangeProperty() {
    CString label = TrimmedText(IDC_FILTER_PROPERTY);
    for (int row = 0; row < FILTER_PROPERTY_COUNT; ++row) {
        if (label.CompareNoCase(g_filterPropertyLabels[row]) == 0) {
            EnableFieldsForProperty(g_filterPropertyKeys[row]);
            return;
        }
    }
}

// Only shows the chosen list; it is copied into the working list when an edit calls TakeOver.
void CFilterDlg::OnSelchangeNamedList() { RefillItemList(TrimmedText(IDC_FILTER_NAMED_LIST)); }

// The line and the current name are read first, because TakeOver switches the combo and a refill
// drops the selection. After a success the selection stands behind the new lines, so repeated adds
// keep their order: a type line and its property added at 1 leave it at 3. After a refusal there
// is no further refill, which keeps the message on screen.
void CFilterDlg::OnAddToList() {
    int at = SelectedLine();
    bool copied = CurrentName() != WorkingListName();
    if (!TakeOver())
        return;
    if (copied)
        RefillItemList(WorkingListName());
    FilterList lines;
    if (ReadFieldsIntoItems(lines)) {
        InsertLines(lines, at);
        RefillItemList(WorkingListName());
    }
    m_itemList.SetCurSel(at);
}

// Replaces the selected line, or just inserts when the blank last line is selected. The old line
// is taken out before the fields are parsed because parsing looks in the working list for the
// entity type: if the only "INSERT" line is replaced by a block name, a new type line is made
// along with it. A refusal puts the old line back in its place.
void CFilterDlg::OnSubstitute() {
    int at = SelectedLine();
    int lineCount = m_itemList.GetCount();
    if (!TakeOver())
        return;
    FilterList* working = FindNamedList(WorkingListName());
    bool replacing = at < lineCount - 1 && at < working->m_items.GetSize();
    FilterItem kept;
    if (replacing) {
        kept = working->m_items[at];
        working->m_items.RemoveAt(at);
    }
    FilterList lines;
    if (ReadFieldsIntoItems(lines)) {
        // InsertLines moves its index, so it gets a copy, and the selection returns to the first
        // new line.
        int insertAt = at;
        InsertLines(lines, insertAt);
    } else if (replacing)
        working->m_items.InsertAt(at, kept);
    RefillItemList(WorkingListName());
    m_itemList.SetCurSel(at);
}

void CFilterDlg::OnEditItem() {
    SetErrorText("");
    int at = SelectedLine();
    // The blank line and an empty box (0 >= -1) leave before TakeOver is called, so a click there
    // neither switches the combo nor overwrites the working list. The item box is not refilled, so
    // its selection stays on the edited line, ready for OnSubstitute.
    if (at >= m_itemList.GetCount() - 1 || !TakeOver())
        return;
    const FilterList* working = FindNamedList(WorkingListName());
    if (at < working->m_items.GetSize())
        LoadFieldsFromItem(working->m_items[at]);
}

void CFilterDlg::OnDeleteItem() {
    SetErrorText("");
    int at = SelectedLine();
    if (at >= m_itemList.GetCount() - 1 || !TakeOver())
        return;
    FilterList* working = FindNamedList(WorkingListName());
    if (at < working->m_items.GetSize())
        working->m_items.RemoveAt(at);
    RefillItemList(WorkingListName());
    // The same index now stands on the line after the deleted one, or on the blank line if the
    // last was deleted.
    m_itemList.SetCurSel(at);
}

// Empties the working list only; a named list shown until now stays in the table. The box is given
// its blank line by hand, as RefillItemList would leave it.
void CFilterDlg::OnClearList() {
    SetErrorText("");
    SelectWorkingList();
    m_itemList.ResetContent();
    m_itemList.AddString("");
    m_itemList.SetCurSel(0);
    if (FilterList* working = FindNamedList(WorkingListName()))
        working->m_items.RemoveAll();
}

BEGIN_MESSAGE_MAP(CFilterDlg, CDialog)
ON_CBN_SELCHANGE(IDC_FILTER_PROPERTY, &CFilterDlg::OnSelchangeProperty)
ON_BN_CLICKED(IDC_FILTER_SELECT, &CFilterDlg::OnSelect)
ON_BN_CLICKED(IDC_FILTER_ADD, &CFilterDlg::OnAddToList)
ON_BN_CLICKED(IDC_FILTER_SUBSTITUTE, &CFilterDlg::OnSubstitute)
ON_BN_CLICKED(IDC_FILTER_EDIT_ITEM, &CFilterDlg::OnEditItem)
ON_BN_CLICKED(IDC_FILTER_DELETE_ITEM, &CFilterDlg::OnDeleteItem)
ON_BN_CLICKED(IDC_FILTER_CLEAR, &CFilterDlg::OnClearList)
ON_CBN_SELCHANGE(IDC_FILTER_NAMED_LIST, &CFilterDlg::OnSelchangeNamedList)
ON_BN_CLICKED(IDC_FILTER_SAVE_AS, &CFilterDlg::OnSaveAs)
ON_BN_CLICKED(IDC_FILTER_DELETE_LIST, &CFilterDlg::OnDeleteList)
ON_BN_CLICKED(IDC_FILTER_ADD_SELECTED, &CFilterDlg::OnAddSelected)
ON_BN_CLICKED(IDC_FILTER_APPLY, &CFilterDlg::OnApplyFilter)
ON_BN_CLICKED(IDC_FILTER_HELP, &CFilterDlg::OnFilterHelp)
END_MESSAGE_MAP()
