// LAYWALK: the layer walk dialog. Every change of the list's selection turns all layers off and
// the selected ones on, the last of them current; marked layers come on again when the dialog
// reopens after a pick, when a filter is applied and when the selection is cleared or inverted.
// The command's layer changes are one undo group with a mark at its start, so that closing with
// "restore" checked goes back to the drawing as it was.
#include "layer_dialog_ids.h"
#include "layer_lists.h"
#include "layer_strings.h"
#include "layer_walk.h"

#include <toolbelt/command_table.h>
#include <toolbelt/dialog_icon.h>
#include <toolbelt/layer_tool.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/module_handle.h>
#include <toolbelt/startup_order.h>
#include <toolbelt/sysvars.h>

#include <resource.h>

#include <mbstring.h>
#include <windows.h>

#include <unordered_set>

// Runs the layer walk as a loop of modal dialogs inside one undo group. c_laywalk gathers the
// layer lists once and hands them by reference to each dialog, so a layer purged in one round is
// absent from the next. A pick ends its dialog with a result of its own, sets layer visibility
// from the picked objects and lets the loop open a fresh dialog, which reads the shown layers back
// from the layer table. This array carries the marked names across that gap; OK and Cancel empty
// it.
CStringArray g_layerWalkSelection TOOLBELT_LAYER_TABLES;

namespace {

// Must differ from IDOK and IDCANCEL, because c_laywalk reopens the dialog on this result alone.
constexpr int kPickResult = 3;
constexpr const char* kRestoreKey = "LAYWALKRESTORE";

CString Text(unsigned id) { return g_hResModule.LoadResString(id); }

bool Contains(const CStringArray& names, const CString& name) {
    return FindLayerName(names, name, false) >= 0;
}

void RemoveName(CStringArray& names, const CString& name) {
    int index = FindLayerName(names, name, false);
    if (index >= 0)
        names.RemoveAt(index);
}

// Thawed and on (a colour above 0).
bool IsLayerShown(const ResultBuffer* record) {
    // Group 62 holds the layer's colour, negated while the layer is off; bit 1 of the flags means
    // frozen.
    const ResultBuffer* colour = FindGroup(record, 62);
    return !(RecordFlags(record) & 1) && colour && colour->value.integer > 0;
}

// The non-empty parts of an upper-cased filter text between its asterisks (one empty part for a
// text of asterisks alone).
void SplitFilter(const CString& filter, CStringArray& parts) {
    // "WA*L" gives "WA" and "L"; "**WALL*" gives just "WALL", since the test star > start drops
    // the empty stretches.
    int start = 0;
    for (int star = filter.Find('*'); star >= 0; star = filter.Find('*', start)) {
        if (star > start)
            parts.Add(filter.Mid(start, star - start));
        start = star + 1;
    }
    if (start < filter.GetLength())
        parts.Add(filter.Mid(start));
    // The empty part makes "*" match every name, because a search for an empty string succeeds at
    // once.
    if (parts.IsEmpty())
        parts.Add("");
}

// The text[1] test keeps a lone lead byte at the end of the string from counting as two bytes,
// which would step past the terminator.
int CharLength(const char* text) { return IsDBCSLeadByte(static_cast<BYTE>(*text)) && text[1] ? 2 : 1; }

// Whether the layer name holds the parts in order, each found after the one before, and, for a
// filter that does not begin with an asterisk, begins with the filter's first character. Parts are
// found at character boundaries only.
bool MatchesFilter(const CString& name, const CString& filter, const CStringArray& parts) {
    const unsigned char* text = reinterpret_cast<const unsigned char*>(static_cast<LPCTSTR>(name));
    // With "WA*L" and the name "WALL", the first characters agree, "WA" is found at 0 and the
    // search for "L" goes on from 2.
    if (filter.Left(1) != "*") {
        int first = CharLength(filter);
        if (name.Left(first) != filter.Left(first))
            return false;
    }
    const unsigned char* from = text;
    for (int i = 0; i < parts.GetSize(); ++i) {
        const unsigned char* found =
            _mbsstr(from, reinterpret_cast<const unsigned char*>(static_cast<LPCTSTR>(parts[i])));
        if (!found)
            return false;
        // Continuing behind the part just found keeps two parts from sharing characters: "A*A"
        // needs two separate A's in the name.
        from = found + parts[i].GetLength();
    }
    return true;
}

} // namespace

// Both prefixes are two characters wide, which WalkItemName relies on when it cuts them off: "*
// WALL" and "  WALL" both give back "WALL". A change of the prefix must be made in all three
// functions.
CString WalkItemText(const CString& name, bool marked) { return (marked ? "* " : "  ") + name; }

CString WalkItemName(const CString& text) { return text.Mid(2); }

bool IsMarkedWalkItem(const CString& text) { return text.Left(1) == "*"; }

// A list box cannot change an item's text in place, so the item is deleted and inserted again at
// the same index. InsertString does not sort, so loops over the indices stay valid. The new item
// starts unselected, hence the explicit selection, which sends no LBN_SELCHANGE and so switches no
// layers.
void SetWalkItem(CListBox& list, int index, const CString& name, bool marked, bool selected) {
    list.DeleteString(static_cast<UINT>(index));
    list.InsertString(index, WalkItemText(name, marked));
    list.SetSel(index, selected);
}

std::vector<int> SelectedItems(const CListBox& list) {
    // GetSelCount gives -1 on an error; the clamp keeps that from becoming a huge vector size.
    std::vector<int> indices(static_cast<size_t>(std::max(list.GetSelCount(), 0)));
    if (!indices.empty())
        list.GetSelItems(static_cast<int>(indices.size()), indices.data());
    return indices;
}

CString CountText(long count) {
    char text[64] = "";
    // Mode 2 with precision 0 is plain decimal without a fraction, so 12 gives "12".
    sds_rtos(static_cast<double>(count), 2, 0, text);
    return text;
}

void CollectLayerLists(CStringArray& all, CStringArray& frozen) {
    ForEachTableRecord("LAYER", [&](const ResultBuffer* record) {
        CString name = GroupText(record, 2);
        all.Add(name);
        if (RecordFlags(record) & 1)
            frozen.Add(name);
    });
    // A frozen layer stays invisible even when it is on, so the frozen ones are thawed here and
    // turned off instead. They still look hidden, and from then on the walk can show them by ON
    // alone.
    CString names = JoinLayerNames(frozen, false);
    RunLayerOption("T", names, false);
    RunLayerOption("OFF", names, false);
}

void CollectUnreferencedLayers(const CStringArray& all, CStringArray& unreferenced) {
    CString current;
    GetSysVarString("CLAYER", current);
    // These layers are never offered for purging. The set is searched with folded names, so the
    // literals must be written in the form FoldedName gives.
    std::unordered_set<std::string> excluded = {"0", "DEFPOINTS", FoldedName(current)};
    std::unordered_set<std::string> used;
    EntityName first;
    // A drawing without entities has no first one; the walk is then skipped and first is not read.
    if (sds_entnext(nullptr, &first) == STATUS_OK)
        ForEachEntityFrom(first, [&](const EntityName&, const ResultBuffer* entity) {
            used.insert(FoldedName(GroupText(entity, 8)));
        });
    // Entities of named block definitions use their layers too; anonymous ones do not count.
    ForEachTableRecord("BLOCK", [&](const ResultBuffer* record) {
        // Anonymous block names begin with an asterisk.
        if (GroupText(record, 2).Left(1) == "*")
            return;
        ForEachEntityFrom(FirstBlockEntity(record), [&](const EntityName&, const ResultBuffer* entity) {
            used.insert(FoldedName(GroupText(entity, 8)));
        });
    });
    for (int i = 0; i < all.GetSize(); ++i) {
        std::string folded = FoldedName(all[i]);
        if (!excluded.count(folded) && !used.count(folded))
            unreferenced.Add(all[i]);
    }
}

// Gives an int because UpdatePurgeButton passes it straight to EnableWindow.
int HaveCommonName(const CStringArray& first, const CStringArray& second) {
    for (int i = 0; i < first.GetSize(); ++i) {
        if (Contains(second, first[i]))
            return 1;
    }
    return 0;
}

BEGIN_MESSAGE_MAP(CLayerWalkDlg, CDialog)
ON_LBN_SELCHANGE(IDC_WALK_LIST, &CLayerWalkDlg::OnSelChangeLayerList)
ON_LBN_DBLCLK(IDC_WALK_LIST, &CLayerWalkDlg::OnDblClkLayerList)
ON_BN_CLICKED(IDC_WALK_PICK, &CLayerWalkDlg::OnPick)
ON_BN_CLICKED(IDC_WALK_PURGE, &CLayerWalkDlg::OnPurge)
ON_BN_CLICKED(IDC_WALK_FILTER, &CLayerWalkDlg::OnFilter)
ON_CBN_SELCHANGE(IDC_WALK_FILTER_TEXT, &CLayerWalkDlg::OnSelChangeFilter)
ON_CBN_EDITCHANGE(IDC_WALK_FILTER_TEXT, &CLayerWalkDlg::OnEditChangeFilter)
END_MESSAGE_MAP()

CLayerWalkDlg::CLayerWalkDlg(CStringArray& allLayers, CStringArray& unreferencedLayers, CWnd* parent)
    : CDialog(IDD_LAYER_WALK, parent), m_allLayers(allLayers), m_unreferencedLayers(unreferencedLayers) {}

void CLayerWalkDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_WALK_FILTER, m_filterCheck);
    DDX_Control(pDX, IDC_WALK_FILTER_TEXT, m_filterCombo);
    DDX_Control(pDX, IDC_WALK_LIST, m_layerList);
}

// The button is available while at least one shown layer is unreferenced, so this must run again
// whenever m_shownLayers is rebuilt from the selection.
void CLayerWalkDlg::UpdatePurgeButton() {
    GetDlgItem(IDC_WALK_PURGE)->EnableWindow(HaveCommonName(m_shownLayers, m_unreferencedLayers));
}

void CLayerWalkDlg::SetCaption(const CString& count) { SetWindowText(Text(IDS_WALK_CAPTION) + count); }

BOOL CLayerWalkDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetToolbeltIcon(*this);
    g_pickAborted = false;
    if (m_pickBitmap.LoadBitmap(IDB_WALK_PICK))
        static_cast<CButton*>(GetDlgItem(IDC_WALK_PICK))->SetBitmap(m_pickBitmap);
    GetDlgItem(IDC_WALK_PURGE)->EnableWindow(FALSE);
    // The filter box stays disabled until a filter text is chosen from the combo or applied with
    // Enter.
    m_filterCheck.EnableWindow(FALSE);

    char restore[30] = "";
    GetPrivateProfileStringA(kLayerIniSection, kRestoreKey, "0", restore, sizeof restore, HostIniPath());
    // Any stored value but "0" checks the box; without an entry it starts unchecked.
    static_cast<CButton*>(GetDlgItem(IDC_WALK_RESTORE))->SetCheck(CString(restore) != "0");

    ForEachTableRecord("LAYER", [&](const ResultBuffer* record) {
        CString name = GroupText(record, 2);
        if (IsLayerShown(record))
            m_shownLayers.Add(name);
        m_layerList.AddString(WalkItemText(name, false));
    });
    SetCaption(CountText(m_allLayers.GetSize()));
    UpdatePurgeButton();

    // Marks made before a pick come back here, from the copy OnPick left behind.
    m_markedLayers.Copy(g_layerWalkSelection);
    CLayerTool tool;
    for (int i = 0; i < m_layerList.GetCount(); ++i) {
        // The name is read back from the list because AddString may sort, so an item's index need
        // not follow the table order.
        CString text;
        m_layerList.GetText(i, text);
        CString name = WalkItemName(text);
        // Decided before the layer is turned on: a marked layer that was off becomes visible, but
        // its item is not selected.
        bool shown = Contains(m_shownLayers, name);
        if (Contains(g_layerWalkSelection, name)) {
            tool.TurnLayerOn(name);
            SetWalkItem(m_layerList, i, name, true, shown);
        } else if (shown) {
            m_layerList.SetSel(i, TRUE);
        }
    }
    return TRUE;
}

void CLayerWalkDlg::OnSelChangeLayerList() {
    // Switching layers may make the list change again; that change is not followed.
    static bool busy = false;
    if (busy)
        return;
    busy = true;
    std::vector<int> selected = SelectedItems(m_layerList);
    // The thaw comes first because a frozen layer would stay hidden after ON and cannot be made
    // current.
    RunLayerOption("T", "*", false);
    RunLayerOption("OFF", "*", true);
    m_shownLayers.RemoveAll();
    for (int index : selected) {
        CString text;
        m_layerList.GetText(index, text);
        m_shownLayers.Add(WalkItemName(text));
    }
    if (!selected.empty()) {
        RunLayerOption("ON", JoinLayerNames(m_shownLayers, false), false);
        // GetSelItems gives the indices in ascending order, so the lowest selected item in the
        // list becomes current, whatever the order of clicks. With nothing selected the current
        // layer is left alone.
        SetSysVarString("CLAYER", m_shownLayers[m_shownLayers.GetSize() - 1]);
    }
    UpdatePurgeButton();
    busy = false;
}

void CLayerWalkDlg::OnDblClkLayerList() {
    int index = m_layerList.GetCaretIndex();
    if (index < 0)
        return;
    CString text;
    m_layerList.GetText(index, text);
    CString name = WalkItemName(text);
    if (!IsMarkedWalkItem(text)) {
        SetWalkItem(m_layerList, index, name, true, true);
        m_markedLayers.Add(name);
        RunLayerOption("ON", EscapeWildcards(name), false);
        return;
    }
    // Taking the mark away switches nothing: the layer stays on and its item selected.
    SetWalkItem(m_layerList, index, name, false, true);
    RemoveName(m_markedLayers, name);
}

void CLayerWalkDlg::OnPick() {
    // EndDialog only flags the modal loop to end, so the rest of this handler still runs with the
    // dialog object alive, and DoModal returns afterwards.
    EndDialog(kPickResult);
    CString space;
    GetSysVarString("CTAB", space);
    m_shownLayers.RemoveAll();
    // This dialog object is about to go; the next one takes its marks from this copy.
    g_layerWalkSelection.Copy(m_markedLayers);

    SelectionSetName set;
    int status = sds_ssget(nullptr, nullptr, nullptr, nullptr, &set);
    if (status == STATUS_CANCEL) {
        // A cancel with Escape held down prints the message and the dialog reopens. A cancel from
        // elsewhere sets g_pickAborted, which ends the loop in c_laywalk.
        if (GetKeyState(VK_ESCAPE) < 0)
            sds_printf("%s", (LPCTSTR)Text(IDS_FUNCTION_CANCELLED));
        else
            g_pickAborted = true;
        return;
    }
    if (status != STATUS_OK)
        return;
    // Only objects picked in model space choose layers.
    if (space == "Model") {
        CStringArray layers;
        CollectSelectionLayers(set, layers);
        // With everything off first, just the picked layers are on when the next dialog opens, and
        // OnInitDialog selects them from the layer table.
        RunLayerOption("OFF", "*", true);
        CLayerTool tool;
        for (int i = 0; i < layers.GetSize(); ++i)
            tool.TurnLayerOn(layers[i]);
    }
    sds_ssfree(&set);
}

void CLayerWalkDlg::RemovePurgedLayer(const CString& name) {
    for (int i = 0; i < m_layerList.GetCount(); ++i) {
        CString text;
        m_layerList.GetText(i, text);
        if (WalkItemName(text) == name) {
            m_layerList.DeleteString(static_cast<UINT>(i));
            break;
        }
    }
    // The first two arrays belong to c_laywalk, so the removal also holds for later dialogs. The
    // name passed in must not be an element of these arrays, since the removal would destroy it.
    for (CStringArray* names : {&m_allLayers, &m_unreferencedLayers, &m_shownLayers, &m_markedLayers})
        RemoveName(*names, name);
}

void CLayerWalkDlg::OnPurge() {
    CStringArray candidates;
    // Works on a copy because RemovePurgedLayer shortens m_shownLayers: with A and B shown,
    // removing A moves B to index 0 and a loop going on at 1 would miss it.
    candidates.Copy(m_shownLayers);
    for (int i = 0; i < candidates.GetSize(); ++i) {
        // Being unreferenced only makes a layer a candidate; it leaves the lists when PurgeNamed
        // reports success.
        if (Contains(m_unreferencedLayers, candidates[i]) && PurgeNamed("la", candidates[i]))
            RemovePurgedLayer(candidates[i]);
    }
    GetDlgItem(IDC_WALK_PURGE)->EnableWindow(FALSE);
    SetCaption(CountText(m_layerList.GetCount()));
}

// Rebuilds the list without switching any layer. Marked items take their selection from
// selectMarked, even when they are also among the shown layers.
void CLayerWalkDlg::ListAllLayers(bool selectMarked) {
    m_layerList.ResetContent();
    for (int i = 0; i < m_allLayers.GetSize(); ++i)
        m_layerList.AddString(WalkItemText(m_allLayers[i], false));
    for (int i = 0; i < m_layerList.GetCount(); ++i) {
        CString text;
        m_layerList.GetText(i, text);
        CString name = WalkItemName(text);
        if (Contains(m_markedLayers, name))
            SetWalkItem(m_layerList, i, name, true, selectMarked);
        else if (Contains(m_shownLayers, name))
            m_layerList.SetSel(i, TRUE);
    }
}

void CLayerWalkDlg::OnFilter() {
    if (!m_filterCheck.GetCheck()) {
        SetCaption(CountText(m_allLayers.GetSize()));
        ListAllLayers(true);
        return;
    }
    m_shownLayers.RemoveAll();
    CString filter;
    m_filterCombo.GetWindowText(filter);
    filter.MakeUpper();
    CLayerTool tool;
    // Without an asterisk the filter is one whole layer name, and the list shows at most that
    // layer.
    if (filter.Find('*') < 0) {
        RunLayerOption("OFF", "*", true);
        m_layerList.ResetContent();
        for (int i = 0; i < m_allLayers.GetSize(); ++i) {
            if (m_allLayers[i] != filter)
                continue;
            m_shownLayers.Add(m_allLayers[i]);
            m_layerList.SetSel(m_layerList.AddString(WalkItemText(m_allLayers[i], false)), TRUE);
            RunLayerOption("ON", EscapeWildcards(m_allLayers[i]), false);
        }
        // Marked layers are turned on after the filter has turned layers off, so a mark outlasts
        // the filter. Those that do not match are visible without being listed.
        for (int i = 0; i < m_markedLayers.GetSize(); ++i)
            tool.TurnLayerOn(m_markedLayers[i]);
        if (Contains(m_markedLayers, filter)) {
            // The list is emptied again so that the plain item added above gives way to the
            // starred one instead of standing beside it.
            m_layerList.ResetContent();
            m_layerList.SetSel(m_layerList.AddString(WalkItemText(filter, true)), TRUE);
        }
    } else {
        m_layerList.ResetContent();
        CStringArray parts;
        SplitFilter(filter, parts);
        for (int i = 0; i < m_allLayers.GetSize(); ++i) {
            if (MatchesFilter(m_allLayers[i], filter, parts)) {
                m_shownLayers.Add(m_allLayers[i]);
                m_layerList.AddString(WalkItemText(m_allLayers[i], false));
                tool.TurnLayerOn(m_allLayers[i]);
            } else {
                tool.TurnLayerOff(m_allLayers[i]);
            }
        }
        // Must follow the loop above, which turns off marked layers that do not match.
        for (int i = 0; i < m_markedLayers.GetSize(); ++i)
            tool.TurnLayerOn(m_markedLayers[i]);
        for (int i = 0; i < m_layerList.GetCount(); ++i) {
            CString text;
            m_layerList.GetText(i, text);
            if (Contains(m_markedLayers, WalkItemName(text)))
                SetWalkItem(m_layerList, i, WalkItemName(text), true, true);
            else
                m_layerList.SetSel(i, TRUE);
        }
    }
    // Three matches among twelve layers read "3 of 12" after the caption text.
    SetCaption(CountText(m_shownLayers.GetSize()) + " of " + CountText(m_allLayers.GetSize()));
}

void CLayerWalkDlg::OnOK() {
    // Enter while the filter text is typed applies the filter.
    CWnd* focus = CWnd::GetFocus();
    CWnd* focusParent = focus ? focus->GetParent() : nullptr;
    // While text is typed, the focus is in the combo's edit child and not in the combo itself, so
    // the parent is compared as well.
    bool inCombo = focus && (focus->m_hWnd == m_filterCombo.m_hWnd ||
                             (focusParent && focusParent->m_hWnd == m_filterCombo.m_hWnd));
    if (inCombo) {
        m_filterCheck.EnableWindow(TRUE);
        // SetCheck sends no click notification, so OnFilter is called directly.
        m_filterCheck.SetCheck(1);
        OnFilter();
        return;
    }
    g_layerWalkSelection.RemoveAll();
    EndDialog(IDOK);
}

void CLayerWalkDlg::OnCancel() {
    g_layerWalkSelection.RemoveAll();
    if (static_cast<CButton*>(GetDlgItem(IDC_WALK_RESTORE))->GetCheck())
        SendUndo("B");
    EndDialog(IDCANCEL);
}

void CLayerWalkDlg::OnSelChangeFilter() {
    // Choosing a text does not filter yet; checking the box or pressing Enter in the combo does.
    m_filterCheck.EnableWindow(TRUE);
    m_filterCheck.SetCheck(0);
}

void CLayerWalkDlg::OnEditChangeFilter() {
    CString filter;
    m_filterCombo.GetWindowText(filter);
    if (!filter.IsEmpty())
        return;
    m_filterCheck.EnableWindow(FALSE);
    m_filterCheck.SetCheck(0);
    SetCaption(CountText(m_allLayers.GetSize()));
    // An emptied filter text lists every layer again, with the marked ones unselected, and leaves
    // the layers' visibility as the last filter set it.
    ListAllLayers(false);
}

BOOL CLayerWalkDlg::DestroyWindow() {
    CString state;
    // The check box must be read before the base class destroys the controls. DoModal comes
    // through here however the dialog ended, so the choice is kept in each case.
    state.Format("%d", static_cast<CButton*>(GetDlgItem(IDC_WALK_RESTORE))->GetCheck());
    WritePrivateProfileStringA(kLayerIniSection, kRestoreKey, state, HostIniPath());
    return CDialog::DestroyWindow();
}

int c_laywalk(ResultBuffer*) {
    {
        CQuietEcho echo;
        SendUndo("BE");
        // Begin and mark must come before CollectLayerLists, which already thaws and turns off
        // layers; otherwise going back to the mark would not bring the frozen ones back.
        SendUndo("M");
        CWnd* parent = CWnd::FromHandle(g_hwndMain);
        CStringArray all, frozen, unreferenced;
        CollectLayerLists(all, frozen);
        CollectUnreferencedLayers(all, unreferenced);
        for (;;) {
            // Each round builds a new dialog whose shown and marked lists start empty and are
            // filled in OnInitDialog.
            CLayerWalkDlg dialog(all, unreferenced, parent);
            if (dialog.DoModal() != kPickResult || g_pickAborted)
                break;
        }
        // Reached on every way out of the loop, so the group is closed after a cancel or an
        // aborted pick too; echo is destroyed only after this last command.
        SendUndo("E");
    }
    sds_retvoid();
    return STATUS_OK;
}
