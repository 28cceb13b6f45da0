// The layer walk: a dialog that lists every layer and shows in the drawing only the layers selected
// in its list, with marks that survive a pick in the drawing, a name filter, purging of unused
// layers and a right-button menu on the list with the layer statistics.
#pragma once

#include <afxcoll.h>
#include <afxwin.h>
#include <sds.h>

#include <vector>

// The marked layers, carried from one opening of the walk dialog to the next when its pick button
// closed it.
extern CStringArray g_layerWalkSelection;

// Fills all with every layer name and frozen with the frozen ones, in layer-table order, then thaws
// the frozen layers and turns them off.
void CollectLayerLists(CStringArray& all, CStringArray& frozen);
// The layers of all that nothing uses: no entity of the drawing nor of a named block definition
// lies on them. Layer 0, DEFPOINTS and the current layer are never among them.
void CollectUnreferencedLayers(const CStringArray& all, CStringArray& unreferenced);
// 1 when a name of first equals (with letter case) a name of second, else 0.
int HaveCommonName(const CStringArray& first, const CStringArray& second);

// The walk's list: a right-button click opens the menu of commands 101 to 112 on the list's items
// and the fields of the walk dialog that owns it.
class CLayerWalkList : public CListBox {
protected:
    void OnRButtonUp(UINT flags, CPoint point);
    void OnSaveSelection();
    void OnReleaseSelection();
    void OnReleaseAll();
    void OnSelectAll();
    void OnClearSelection();
    void OnInvertSelection();
    void OnSelectUnreferenced();
    void OnSaveLayerState() {}
    void OnShowStatistics();
    void OnCopyAsFilter();
    void OnSaveFilter();
    void OnDeleteFilter();

    DECLARE_MESSAGE_MAP()
};

class CLayerWalkDlg : public CDialog {
public:
    // The arrays are the command's: a layer the dialog purges leaves them for later openings too.
    CLayerWalkDlg(CStringArray& allLayers, CStringArray& unreferencedLayers, CWnd* parent);

    BOOL DestroyWindow() override;

    CButton m_filterCheck;
    CComboBox m_filterCombo;
    CLayerWalkList m_layerList;
    CStringArray& m_allLayers;
    CStringArray& m_unreferencedLayers;
    CStringArray m_markedLayers;
    CStringArray m_shownLayers;

    // The purge button is enabled exactly when a shown layer is unreferenced.
    void UpdatePurgeButton();
    // The caption: the walk's title and the count (a text of its own).
    void SetCaption(const CString& count);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnSelChangeLayerList();
    void OnDblClkLayerList();
    void OnPick();
    void OnPurge();
    void OnFilter();
    void OnSelChangeFilter();
    void OnEditChangeFilter();

    DECLARE_MESSAGE_MAP()

private:
    // Lists every layer of m_allLayers, marked ones with their mark; with selectMarked the marked
    // items are selected, and unmarked items are selected when they are shown.
    void ListAllLayers(bool selectMarked);
    void RemovePurgedLayer(const CString& name);

    CBitmap m_pickBitmap;
};

// The number of objects of the drawing on the layers.
long CountObjectsOnLayers(const CStringArray& layers);

// The counts of the drawing's layers, the walk list's selected layers and their objects.
class CLayerStatDlg : public CDialog {
public:
    CLayerStatDlg();

    CEdit m_objectCount;
    CEdit m_selectedCount;
    CEdit m_layerCount;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    DECLARE_MESSAGE_MAP()
};

// Texts of the walk's list items: two characters of prefix, "* " for a marked layer, "  " for
// another, then the layer name.
CString WalkItemText(const CString& name, bool marked);
CString WalkItemName(const CString& text);
bool IsMarkedWalkItem(const CString& text);
// Replaces the item at index by the name with or without its mark, selected as asked.
void SetWalkItem(CListBox& list, int index, const CString& name, bool marked, bool selected);
// The indices of the list's selected items, all of them.
std::vector<int> SelectedItems(const CListBox& list);
// A number as the walk writes it (sds_rtos, mode 2, no decimals).
CString CountText(long count);
