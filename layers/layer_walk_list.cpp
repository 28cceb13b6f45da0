// The layer walk's list and its right-button menu: marking and releasing layers, selecting all,
// none, the inverse or the unreferenced layers, filter texts kept in the combo box, and the layer
// statistics.
#include "layer_dialog_ids.h"
#include "layer_lists.h"
#include "layer_strings.h"
#include "layer_walk.h"

#include <toolbelt/dialog_icon.h>
#include <toolbelt/layer_tool.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/module_handle.h>

namespace {

CString Text(unsigned id) { return g_hResModule.LoadResString(id); }

// The cast is unchecked, so the list must be a direct child of a CLayerWalkDlg. In another window
// the menu commands would read that window's memory as the dialog's fields.
CLayerWalkDlg& WalkDialog(const CWnd& list) { return *static_cast<CLayerWalkDlg*>(list.GetParent()); }

CString ItemText(const CListBox& list, int index) {
    CString text;
    list.GetText(index, text);
    return text;
}

// Looks at the whole list, selected or not, and stops at the first marked item. An empty list has
// none.
bool HasMarkedItem(const CListBox& list) {
    for (int i = 0; i < list.GetCount(); ++i) {
        if (IsMarkedWalkItem(ItemText(list, i)))
            return true;
    }
    return false;
}

} // namespace

// The menu is tracked with the list itself as its owner, so its WM_COMMAND messages arrive here
// and not in the dialog's map. A new menu row needs an entry here to have an effect.
BEGIN_MESSAGE_MAP(CLayerWalkList, CListBox)
ON_WM_RBUTTONUP()
ON_COMMAND(ID_WALK_SAVE_SELECTION, &CLayerWalkList::OnSaveSelection)
ON_COMMAND(ID_WALK_RELEASE, &CLayerWalkList::OnReleaseSelection)
ON_COMMAND(ID_WALK_RELEASE_ALL, &CLayerWalkList::OnReleaseAll)
ON_COMMAND(ID_WALK_SELECT_ALL, &CLayerWalkList::OnSelectAll)
ON_COMMAND(ID_WALK_CLEAR, &CLayerWalkList::OnClearSelection)
ON_COMMAND(ID_WALK_INVERT, &CLayerWalkList::OnInvertSelection)
ON_COMMAND(ID_WALK_UNREFERENCED, &CLayerWalkList::OnSelectUnreferenced)
ON_COMMAND(ID_WALK_SAVE_STATE, &CLayerWalkList::OnSaveLayerState)
ON_COMMAND(ID_WALK_STATISTICS, &CLayerWalkList::OnShowStatistics)
ON_COMMAND(ID_WALK_COPY_AS_FILTER, &CLayerWalkList::OnCopyAsFilter)
ON_COMMAND(ID_WALK_SAVE_FILTER, &CLayerWalkList::OnSaveFilter)
ON_COMMAND(ID_WALK_DELETE_FILTER, &CLayerWalkList::OnDeleteFilter)
END_MESSAGE_MAP()

void CLayerWalkList::OnRButtonUp(UINT flags, CPoint point) {
    CListBox::OnRButtonUp(flags, point);
    // TrackPopupMenu takes screen coordinates, while the message brings the point relative to the
    // list.
    ClientToScreen(&point);
    struct Item {
        UINT id;
        unsigned text;
        bool enabled;
    };
    // Each row holds the state a command has before the list and the filter text are looked at,
    // and an id of 0 stands for a separator. The tests after the loop only change the rows that
    // depend on the selection, the marks or the filter.
    const Item items[] = {
        {ID_WALK_SAVE_SELECTION, IDS_MENU_SAVE_SELECTION, true},
        {ID_WALK_RELEASE, IDS_MENU_RELEASE, false},
        {ID_WALK_RELEASE_ALL, IDS_MENU_RELEASE_ALL, false},
        {0, 0, false},
        {ID_WALK_SELECT_ALL, IDS_MENU_SELECT_ALL, true},
        {ID_WALK_CLEAR, IDS_MENU_CLEAR, true},
        {ID_WALK_INVERT, IDS_MENU_INVERT, true},
        {ID_WALK_UNREFERENCED, IDS_MENU_UNREFERENCED, true},
        {0, 0, false},
        {ID_WALK_SAVE_STATE, IDS_MENU_SAVE_STATE, false},
        {ID_WALK_STATISTICS, IDS_MENU_STATISTICS, true},
        {0, 0, false},
        {ID_WALK_COPY_AS_FILTER, IDS_MENU_COPY_AS_FILTER, false},
        {ID_WALK_SAVE_FILTER, IDS_MENU_SAVE_FILTER, false},
        {ID_WALK_DELETE_FILTER, IDS_MENU_DELETE_FILTER, false},
    };
    CMenu menu;
    menu.CreatePopupMenu();
    for (const Item& item : items) {
        if (item.id == 0)
            menu.AppendMenu(MF_SEPARATOR);
        else
            menu.AppendMenu(MF_STRING | (item.enabled ? MF_ENABLED : MF_GRAYED), item.id, Text(item.text));
    }
    // With nothing selected, six commands are greyed. With one item, copying it as a filter
    // becomes possible, because a filter takes one name. With three items that command keeps its
    // greyed start state. The test is for zero or less because GetSelCount answers LB_ERR, which
    // is negative, on failure.
    int selected = GetSelCount();
    if (selected <= 0) {
        for (UINT id : {ID_WALK_SAVE_SELECTION, ID_WALK_CLEAR, ID_WALK_INVERT, ID_WALK_SAVE_STATE,
                        ID_WALK_STATISTICS, ID_WALK_COPY_AS_FILTER})
            menu.EnableMenuItem(id, MF_BYCOMMAND | MF_GRAYED);
    } else if (selected == 1) {
        menu.EnableMenuItem(ID_WALK_COPY_AS_FILTER, MF_BYCOMMAND | MF_ENABLED);
    }
    // The marks of all items count here, so both release commands can be enabled while no marked
    // item is selected. Releasing the selection then changes nothing.
    if (HasMarkedItem(*this)) {
        menu.EnableMenuItem(ID_WALK_RELEASE, MF_BYCOMMAND | MF_ENABLED);
        menu.EnableMenuItem(ID_WALK_RELEASE_ALL, MF_BYCOMMAND | MF_ENABLED);
    }
    CComboBox& combo = WalkDialog(*this).m_filterCombo;
    CString filter;
    combo.GetWindowText(filter);
    // One of the two filter commands is enabled at most: deleting when the combo box finds the
    // text in its list, saving when it does not. An empty text leaves both greyed.
    if (!filter.IsEmpty()) {
        bool saved = combo.FindString(-1, filter) != CB_ERR;
        menu.EnableMenuItem(saved ? ID_WALK_DELETE_FILTER : ID_WALK_SAVE_FILTER, MF_BYCOMMAND | MF_ENABLED);
    }
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

void CLayerWalkList::OnSaveSelection() {
    CLayerWalkDlg& dialog = WalkDialog(*this);
    CLayerTool tool;
    // The indices are collected before the loop and stay right during it, because SetWalkItem puts
    // the new text at the same index. Items that already have a mark are skipped, which keeps
    // their names from entering m_markedLayers twice.
    for (int index : SelectedItems(*this)) {
        CString text = ItemText(*this, index);
        if (IsMarkedWalkItem(text))
            continue;
        CString name = WalkItemName(text);
        SetWalkItem(*this, index, name, true, true);
        tool.ThawLayer(name);
        dialog.m_markedLayers.Add(name);
    }
}

// The reverse of OnSaveSelection: the mark goes from the item's text and the name from
// m_markedLayers, so the two stay in step. The items remain selected and no layer is switched, so
// the drawing looks the same afterwards.
void CLayerWalkList::OnReleaseSelection() {
    CLayerWalkDlg& dialog = WalkDialog(*this);
    for (int index : SelectedItems(*this)) {
        CString text = ItemText(*this, index);
        if (!IsMarkedWalkItem(text))
            continue;
        CString name = WalkItemName(text);
        SetWalkItem(*this, index, name, false, true);
        int marked = FindLayerName(dialog.m_markedLayers, name, false);
        if (marked >= 0)
            dialog.m_markedLayers.RemoveAt(marked);
    }
}

void CLayerWalkList::OnReleaseAll() {
    WalkDialog(*this).m_markedLayers.RemoveAll();
    CLayerTool tool;
    // Every listed layer goes off here, and the second loop turns on those whose items are still
    // selected. Take "* A" and "  B" selected and "  C" not: A loses its mark and its selection
    // and stays off, B goes off and comes back on, C stays off.
    for (int i = 0; i < GetCount(); ++i) {
        CString text = ItemText(*this, i);
        CString name = WalkItemName(text);
        if (IsMarkedWalkItem(text))
            SetWalkItem(*this, i, name, false, false);
        tool.TurnLayerOff(name);
    }
    // The selection is read again here because the first loop has deselected the items that were
    // marked.
    for (int index : SelectedItems(*this)) {
        SetSel(index, TRUE);
        tool.TurnLayerOn(WalkItemName(ItemText(*this, index)));
    }
}

void CLayerWalkList::OnSelectAll() {
    CLayerWalkDlg& dialog = WalkDialog(*this);
    // The shown layers must be filled before UpdatePurgeButton runs at the end, since the button
    // depends on which of them are unreferenced.
    dialog.m_shownLayers.Copy(dialog.m_allLayers);
    RunLayerOption("ON", "*", false);
    // An empty list has no last item, and its range would end at -1.
    if (GetCount() > 0)
        SelItemRange(TRUE, 0, GetCount() - 1);
    dialog.UpdatePurgeButton();
}

// Leaves just the marked layers visible. With no layer shown there is nothing to purge, so the
// button is disabled directly.
void CLayerWalkList::OnClearSelection() {
    CLayerWalkDlg& dialog = WalkDialog(*this);
    dialog.GetDlgItem(IDC_WALK_PURGE)->EnableWindow(FALSE);
    dialog.m_shownLayers.RemoveAll();
    // An index of -1 addresses all items of a multiple-selection list at once.
    SetSel(-1, FALSE);
    RunLayerOption("OFF", "*", true);
    // The marked layers come on after the general switch-off; in the other order it would hide
    // them again.
    CLayerTool tool;
    for (int i = 0; i < dialog.m_markedLayers.GetSize(); ++i)
        tool.TurnLayerOn(dialog.m_markedLayers[i]);
}

// Flips each item and its layer together and rebuilds m_shownLayers from the items that become
// selected. With A selected and B not, A is deselected and turned off, B is selected and turned
// on, and m_shownLayers ends up holding B alone.
void CLayerWalkList::OnInvertSelection() {
    CLayerWalkDlg& dialog = WalkDialog(*this);
    dialog.m_shownLayers.RemoveAll();
    CLayerTool tool;
    bool anyUnreferenced = false;
    for (int i = 0; i < GetCount(); ++i) {
        CString name = WalkItemName(ItemText(*this, i));
        anyUnreferenced = anyUnreferenced || FindLayerName(dialog.m_unreferencedLayers, name, false) >= 0;
        if (GetSel(i) > 0) {
            SetSel(i, FALSE);
            tool.TurnLayerOff(name);
        } else {
            SetSel(i, TRUE);
            dialog.m_shownLayers.Add(name);
            tool.TurnLayerOn(name);
        }
    }
    dialog.GetDlgItem(IDC_WALK_PURGE)->EnableWindow(anyUnreferenced);
    // A marked layer whose item was selected has just been turned off by the loop. This brings it
    // back, so a mark keeps its layer visible whatever the selection is.
    for (int i = 0; i < dialog.m_markedLayers.GetSize(); ++i)
        tool.TurnLayerOn(dialog.m_markedLayers[i]);
}

void CLayerWalkList::OnSelectUnreferenced() {
    CLayerWalkDlg& dialog = WalkDialog(*this);
    dialog.GetDlgItem(IDC_WALK_PURGE)->EnableWindow(!dialog.m_unreferencedLayers.IsEmpty());
    // The old selection is dropped first, so in the end just the items named in
    // m_unreferencedLayers are selected.
    SetSel(-1, FALSE);
    for (int i = 0; i < GetCount(); ++i) {
        if (FindLayerName(dialog.m_unreferencedLayers, WalkItemName(ItemText(*this, i)), false) >= 0)
            SetSel(i, TRUE);
    }
}

void CLayerWalkList::OnShowStatistics() {
    CLayerStatDlg statistics;
    statistics.DoModal();
}

// The menu offers this for a single selected item, so the front index is that item; the empty test
// keeps front() valid. The prefix is cut off, so "* WALLS" puts WALLS in the edit field. The text
// is then selected and focused, and typing replaces it.
void CLayerWalkList::OnCopyAsFilter() {
    std::vector<int> selected = SelectedItems(*this);
    if (selected.empty())
        return;
    CComboBox& combo = WalkDialog(*this).m_filterCombo;
    combo.SetWindowText(WalkItemName(ItemText(*this, selected.front())));
    combo.SetEditSel(0, -1);
    combo.SetFocus();
}

void CLayerWalkList::OnSaveFilter() {
    CComboBox& combo = WalkDialog(*this).m_filterCombo;
    CString filter;
    combo.GetWindowText(filter);
    // The menu enables this command for a text that is not empty and was not found in the list,
    // which keeps repeated filters out.
    combo.AddString(filter);
}

void CLayerWalkList::OnDeleteFilter() {
    CLayerWalkDlg& dialog = WalkDialog(*this);
    CString filter;
    dialog.m_filterCombo.GetWindowText(filter);
    int index = dialog.m_filterCombo.FindString(-1, filter);
    if (index != CB_ERR)
        dialog.m_filterCombo.DeleteString(static_cast<UINT>(index));
    dialog.m_filterCombo.Clear();
    dialog.m_filterCheck.EnableWindow(FALSE);
}

// One selection of the objects on any of the layers: the layers are distinct, so its size is the
// sum of their counts, found in one pass over the drawing.
long CountObjectsOnLayers(const CStringArray& layers) {
    // Without names there would be no layer pattern to search by, so the count is settled before
    // the drawing is searched.
    if (layers.IsEmpty())
        return 0;
    CString pattern = JoinLayerNames(layers, false);
    ResultBuffer filter = {};
    // Group code 8 is an entity's layer name. With the "X" mode the whole drawing is searched
    // through this filter and the user is not asked to pick.
    filter.type = 8;
    filter.value.string = pattern.GetBuffer(pattern.GetLength());
    SelectionSetName set;
    int status = sds_ssget("X", nullptr, nullptr, &filter, &set);
    // The filter points into the string's own buffer, so the buffer is released only after the
    // search has used it.
    pattern.ReleaseBuffer();
    // A search that matches nothing does not report success either, so layers without objects
    // count as 0 here.
    if (status != STATUS_OK)
        return 0;
    int32_t length = 0;
    sds_sslength(&set, &length);
    // The number of selection sets open at once is limited, so the set is freed as soon as its
    // length is known.
    sds_ssfree(&set);
    return length;
}

BEGIN_MESSAGE_MAP(CLayerStatDlg, CDialog)
END_MESSAGE_MAP()

CLayerStatDlg::CLayerStatDlg() : CDialog(IDD_LAYER_STATS) {}

void CLayerStatDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_STATS_OBJECTS, m_objectCount);
    DDX_Control(pDX, IDC_STATS_SELECTED, m_selectedCount);
    DDX_Control(pDX, IDC_STATS_LAYERS, m_layerCount);
}

BOOL CLayerStatDlg::OnInitDialog() {
    // The base call runs DoDataExchange, which binds the three edit controls. Setting their texts
    // before it would reach no window.
    CDialog::OnInitDialog();
    SetToolbeltIcon(*this);
    // The walk dialog owns this one while it runs.
    CLayerWalkDlg& walk = *static_cast<CLayerWalkDlg*>(GetOwner());
    // The list is read when the dialog opens, and the texts are not refreshed later. With 12
    // layers, three of them selected and holding 40, 0 and 2 objects, the fields show 12, 3 and
    // 42. The total comes from m_allLayers, so it does not depend on which rows the list has.
    std::vector<int> selected = SelectedItems(walk.m_layerList);
    CStringArray layers;
    for (int index : selected)
        layers.Add(WalkItemName(ItemText(walk.m_layerList, index)));
    long objects = CountObjectsOnLayers(layers);
    m_layerCount.SetWindowText(CountText(walk.m_allLayers.GetSize()));
    m_selectedCount.SetWindowText(CountText(static_cast<long>(selected.size())));
    m_objectCount.SetWindowText(CountText(objects));
    return TRUE;
}
