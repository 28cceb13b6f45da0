// The object selection filter's dialogs: the filter dialog with the state it keeps across a pick,
// and the list choice of drawing names.
#pragma once

#include "filter_records.h"

#include <afxcoll.h>
#include <afxwin.h>

// The filter dialog's controls, carried from one opening to the next within a run of the command.
struct FilterDlgState {
    int32_t m_nItem = 0;
    int32_t m_nProperty = 0;
    int32_t m_nXOperator = 0;
    int32_t m_nYOperator = 0;
    int32_t m_nZOperator = 0;
    CString m_strX;
    CString m_strY;
    CString m_strZ;
    int32_t m_nNamedList = 0;
    CString m_strSaveAsName;
    bool m_bFirstOpen = true;
};

// The dialog's results beside IDOK (Enter) and IDCANCEL.
constexpr int FILTER_RESULT_PICK = 3;
constexpr int FILTER_RESULT_APPLY = 4;

class CFilterDlg : public CDialog {
public:
    explicit CFilterDlg(CWnd* parent = NULL);

    FilterDlgState m_state;

    void SetErrorText(const CString& text);
    // 3002; 3003, 3006, 3022; 3004, 3007, 3020; 3005, 3008, 3021.
    void EnableFilterFields(bool select, bool xOperator, bool xValue, bool xLabel, bool yOperator,
                            bool yValue, bool yLabel, bool zOperator, bool zValue, bool zLabel);
    void EnableFieldsForProperty(const CString& key);
    void RefillItemList(CString name);
    void RefillNamedListCombo();
    int ReadFieldsIntoItems(FilterList& list);
    void LoadFieldsFromItem(const FilterItem& item);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OnSelchangeProperty();
    void OnSelect();
    void OnAddToList();
    void OnSubstitute();
    void OnEditItem();
    void OnDeleteItem();
    void OnClearList();
    void OnSelchangeNamedList();
    void OnSaveAs();
    void OnDeleteList();
    void OnAddSelected();
    void OnApplyFilter();
    void OnFilterHelp();

    DECLARE_MESSAGE_MAP()

private:
    CString CurrentName() const;
    int SelectedLine() const;
    bool TakeOver();
    void SelectWorkingList();
    void InsertLines(const FilterList& lines, int& at);
    CString TrimmedText(int id) const;
    CComboBox& OperatorList(int axis);

    CListBox m_itemList;
    CComboBox m_propertyList;
    CComboBox m_operatorLists[3];
    CComboBox m_namedList;
};

class CListChoiceDlg : public CDialog {
public:
    explicit CListChoiceDlg(CWnd* parent = NULL);

    CString m_strCaption;
    CStringArray m_names;
    CString m_strResult;
    CListBox m_lstNames;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnDblclkNames();

    DECLARE_MESSAGE_MAP()
};

// Lets the user pick one object and appends the lines of its properties to the list: STATUS_OK
// after a pick (an unsupported type gets a message), STATUS_CANCEL when it was cancelled,
// STATUS_ERROR for an object without a type, else the pick's own status.
int AddSelectedObject(FilterList& list);
// The host's colour dialog: true with the chosen colour's number in text.
bool PickColor(CString& text);
// Empties the table of named lists.
void FreeNamedFilters();
