// The filter dialog's buttons beyond editing: save the current list under a name, delete a named
// list, add a picked object's properties (the dialog closes for the pick and the command reopens
// it), apply the current list to the user's selection, and help.
#include "filter_chain.h"
#include "filter_dialog.h"
#include "filter_file.h"
#include "filter_lines.h"

#include <strings_select.h>

#include <toolbelt/list_helpers.h>
#include <toolbelt/module_handle.h>
#include <toolbelt/sysvars.h>

#include <windows.h>

#include <cstring>
#include <iterator>

namespace {

// What a saved list's name may not hold: ] # . ? * ~ [ , ' ! % ^ & ( ) + = { } | \ : ; " < > / and @.
constexpr const char* kBadNameCharacters = "*[]`#`@`.`?`*`~`[`,`'!%^&()+={}|`\\:;\"<>/]*";

CString Text(unsigned id) { return g_hResModule.LoadResString(id); }

// Pairs an entity type name with the function that turns such an entity's list into filter lines.
// The function only reads from a list that AddSelectedObject goes on to release.
struct EntityBuilder {
    const char* type;
    int (*build)(ResultBuffer*, FilterList&);
};

const EntityBuilder kBuilders[] = {
    {"ARC", AddArcProperties},
    {"BODY", AddBodyProperties},
    {"CIRCLE", AddCircleProperties},
    {"DIMENSION", AddDimensionProperties},
    {"ELLIPSE", AddEllipseProperties},
    {"IMAGE", AddImageProperties},
    {"INSERT", AddBlockProperties},
    {"LEADER", AddLeaderProperties},
    {"LINE", AddLineProperties},
    {"MLINE", AddMultiLineProperties},
    {"POINT", AddPointProperties},
    {"POLYLINE", AddPolylineProperties},
    {"LWPOLYLINE", AddPolylineProperties},
    {"RAY", AddRayProperties},
    {"REGION", AddRegionProperties},
    {"SHAPE", AddShapeProperties},
    {"SOLID", AddSolidProperties},
    {"3DSOLID", Add3dSolidProperties},
    {"SPLINE", AddSplineProperties},
    {"TEXT", AddTextProperties},
    {"MTEXT", AddTextProperties},
    {"ATTDEF", AddAttributeProperties},
    {"TOLERANCE", AddToleranceProperties},
    {"TRACE", AddTraceProperties},
    {"3DFACE", Add3dFaceProperties},
    {"VIEWPORT", AddViewportProperties},
    {"XLINE", AddXlineProperties},
};

// The host's verdict on the list as a chain; the message of its refusal in message.
int ValidateList(const FilterList& list, CString& message) {
    // The chain exists only for this check and is released whatever the verdict.
    ResultBuffer* chain = nullptr;
    FilterToResultBuffer(list, &chain);
    int status = ValidateFilter(chain, message);
    sds_relrb(chain);
    return status;
}

// Writes the table to the file, unless the run read a damaged file, which stays as it is: then
// the message that the change was not written.
CString SaveTable() {
    // The callers change the table in memory first, so the change holds for this run even when the
    // file is left alone. An empty result means no message to show.
    if (MalformedFilterFileLine() > 0)
        return Text(IDS_FILTER_FILE_NOT_WRITTEN);
    WriteFilterFile(FilterFilePath());
    return CString();
}

// The position serves as the combo box selection in m_nNamedList, so the combo must list the names
// in the table's order. A name not found gives 0, the first entry.
int PositionInTable(const CString& name) {
    auto entry = g_namedFilterTable.find(name);
    return entry == g_namedFilterTable.end()
               ? 0
               : static_cast<int>(std::distance(g_namedFilterTable.begin(), entry));
}

} // namespace

// All checks come before the table is touched: the name, the overwrite question and the host's
// verdict on the list. Leaving at one of them changes neither table nor file.
void CFilterDlg::OnSaveAs() {
    SetErrorText("");
    CString name = TrimmedText(IDC_FILTER_SAVE_AS_NAME);
    if (name.IsEmpty() || name == WorkingListName()) {
        SetErrorText(Text(IDS_FILTER_BAD_LIST_NAME));
        return;
    }
    // STATUS_OK means the pattern matched, so the name holds at least one of the characters.
    if (sds_wcmatch(name, kBadNameCharacters) == STATUS_OK) {
        SetErrorText(Text(IDS_FILTER_BAD_NAME_CHARACTERS));
        return;
    }
    const FilterList* current = FindNamedList(CurrentName());
    if (!current)
        return;
    if (FindNamedList(name)) {
        CString question;
        question.Format(Text(IDS_FILTER_REDEFINE), (LPCTSTR)name);
        if (MessageBox(question, Text(IDS_FILTER_WARNING), MB_OKCANCEL) != IDOK)
            return;
    }
    CString message;
    if (ValidateList(*current, message) != STATUS_OK) {
        SetErrorText(message);
        return;
    }
    // `current` may be the very entry being replaced, when a list is saved under its own name; the
    // copy keeps source and target apart.
    FilterList copy = *current;
    g_namedFilterTable[name] = copy;
    CString notWritten = SaveTable();
    RefillNamedListCombo();
    // The saved name itself, not another that begins like it in other letter case.
    for (int entry = 0; entry < m_namedList.GetCount(); ++entry) {
        CString text;
        m_namedList.GetLBText(entry, text);
        if (text == name) {
            m_namedList.SetCurSel(entry);
            break;
        }
    }
    // Shown last, after the combo is refilled; an empty text means the file was not held back.
    SetErrorText(notWritten);
}

void CFilterDlg::OnDeleteList() {
    SetErrorText("");
    CString name = CurrentName();
    // The working list has to stay, since OnAddSelected copies other lists into it and gives up
    // without it.
    if (name == WorkingListName()) {
        SetErrorText(Text(IDS_FILTER_KEEP_WORKING_LIST));
        return;
    }
    auto entry = g_namedFilterTable.find(name);
    if (entry == g_namedFilterTable.end())
        return;
    entry->second.m_items.RemoveAll();
    g_namedFilterTable.erase(entry);
    CString notWritten = SaveTable();
    RefillNamedListCombo();
    // The deleted name is gone, so the list to show is read from the refilled combo rather than
    // taken from `name`.
    RefillItemList(TrimmedText(IDC_FILTER_NAMED_LIST));
    SetErrorText(notWritten);
}

// Lets the user pick one entity and adds its properties to `list`. STATUS_CANCEL means the pick
// was given up; an entity type without a builder prints a message and still returns STATUS_OK,
// with `list` unchanged.
int AddSelectedObject(FilterList& list) {
    EntityName entity = {};
    Point3 point = {};
    int status = sds_entsel(nullptr, &entity, point);
    if (status == STATUS_CANCEL) {
        // Escape held reopens the dialog; a pick given up otherwise ends the command.
        if ((GetKeyState(VK_ESCAPE) & 0x8000) == 0)
            g_pickAborted = true;
        return STATUS_CANCEL;
    }
    if (status != STATUS_OK)
        return status;
    // The "*" asks for the extended data of all registered applications along with the entity's
    // own groups; the closing 0 ends the argument list.
    ResultBuffer* applications = sds_buildlist(TYPE_STRING, "*", 0);
    ResultBuffer* entityList = sds_entgetx(&entity, applications);
    sds_relrb(applications);
    const ResultBuffer* type = FindGroup(entityList, 0);
    // A failed read gives no type group either, so this covers both cases.
    if (!type || !type->value.string) {
        sds_relrb(entityList);
        return STATUS_ERROR;
    }
    const EntityBuilder* builder = nullptr;
    // The type names in the table are distinct, so at most one entry matches and running on to the
    // end does no harm.
    for (const EntityBuilder& candidate : kBuilders) {
        if (CString(candidate.type).CompareNoCase(type->value.string) == 0)
            builder = &candidate;
    }
    if (builder)
        builder->build(entityList, list);
    else
        sds_printf("%s", (LPCTSTR)Text(IDS_FILTER_UNSUPPORTED));
    sds_relrb(entityList);
    return STATUS_OK;
}

void CFilterDlg::OnAddSelected() {
    SetErrorText("");
    CString name = CurrentName();
    int at = SelectedLine();
    // The controls are saved while the dialog still exists; m_state carries them over to the
    // reopened one.
    m_state.m_nItem = at;
    m_state.m_nNamedList = m_namedList.GetCurSel();
    m_state.m_bFirstOpen = false;
    GetDlgItemText(IDC_FILTER_X, m_state.m_strX);
    GetDlgItemText(IDC_FILTER_Y, m_state.m_strY);
    GetDlgItemText(IDC_FILTER_Z, m_state.m_strZ);
    GetDlgItemText(IDC_FILTER_SAVE_AS_NAME, m_state.m_strSaveAsName);
    m_state.m_nXOperator = OperatorList(0).GetCurSel();
    m_state.m_nYOperator = OperatorList(1).GetCurSel();
    m_state.m_nZOperator = OperatorList(2).GetCurSel();
    m_state.m_nProperty = m_propertyList.GetCurSel();
    // EndDialog does not leave this handler: the pick and the changes below run before DoModal
    // returns to the command.
    EndDialog(FILTER_RESULT_PICK);

    FilterList lines;
    // A cancelled pick leaves the lists as they were, and the reopened dialog shows the saved
    // selection.
    if (AddSelectedObject(lines) == STATUS_CANCEL)
        return;
    FilterList* current = FindNamedList(name);
    FilterList* working = FindNamedList(WorkingListName());
    if (!current || !working)
        return;
    // A saved list is not edited directly. Its lines are copied over the working list, and the
    // dialog reopens on that one.
    if (name != WorkingListName())
        *working = *current;
    InsertLines(lines, at);
    m_state.m_nItem = at;
    m_state.m_nNamedList = PositionInTable(WorkingListName());
}

void CFilterDlg::OnApplyFilter() {
    const FilterList* current = FindNamedList(CurrentName());
    if (!current)
        return;
    // Restores the variable on each way out of the function.
    CSysVarIntScope echo("cmdecho", 0);
    ResultBuffer* chain = nullptr;
    FilterToResultBuffer(*current, &chain);
    CString message;
    // Checked before the dialog closes, since a refusal is shown in the dialog itself.
    if (ValidateFilter(chain, message) != STATUS_OK) {
        SetErrorText(message);
        sds_relrb(chain);
        return;
    }
    EndDialog(FILTER_RESULT_APPLY);

    SelectedSet selection;
    int status = selection.Select(nullptr, chain);
    // The selection is done with the filter here, so one release serves both success and failure.
    sds_relrb(chain);
    if (status != STATUS_OK)
        return;
    // Starts at 0 so that a failed length query counts as nothing selected.
    int32_t count = 0;
    sds_sslength(&selection.set(), &count);
    if (count > 0) {
        // Arguments go in pairs of type and value, and the single 0 ends them.
        sds_command(TYPE_STRING, "selgrips", TYPE_SELSET, &selection.set(), TYPE_STRING, "", 0);
        sds_printf(Text(IDS_FILTER_GRIPPED), static_cast<long>(count));
    } else
        sds_prompt(Text(IDS_FILTER_NOTHING_SELECTED));
}

void CFilterDlg::OnFilterHelp() {
    CSysVarIntScope echo("cmdecho", 0);
    CString path = GetHostExeDir() + "Help\\VORL_QRF.chm";
    // The call gets a buffer of its own, terminator included, which is freed once sds_help
    // returns.
    char* file = static_cast<char*>(sds_malloc(path.GetLength() + 1));
    if (!file)
        return;
    std::memcpy(file, (LPCTSTR)path, path.GetLength() + 1);
    sds_help(file, "Filter", 0);
    sds_free(file);
}
