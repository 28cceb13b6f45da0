// The dialogs of the tests, written as the system's dialogs are: framework classes with members,
// data exchange and message maps. Every notification a sample receives is written into its log,
// in order, so tests can check what arrived and when.
#pragma once

#include "dialog_resources.h"

#include <afxcmn.h>
#include <afxwin.h>

#include <string>
#include <vector>

namespace dialog_test {

using Log = std::vector<std::string>;

// A multiple-selection list with a popup menu: a right click shows 101 "删除", a separator, 102
// "全选" (grayed while the list is empty) and a submenu "更多" with 103 "复制"; the commands come back
// to the list.
class CSampleList : public CListBox {
public:
    explicit CSampleList(Log& log) : m_log(log) {}

protected:
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    Log& m_log;
};

// Opened by the sample dialog: an edit bound to m_name.
class CNestedDlg : public CDialog {
public:
    explicit CNestedDlg(CWnd* pParent = NULL) : CDialog(kNestedDialog, pParent) {}
    CString m_name;
    BOOL m_parentEnabledAtOpen = TRUE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

class CSampleDlg : public CDialog {
public:
    explicit CSampleDlg(CWnd* pParent = NULL);

    Log log;

    // Members exchanged with the controls.
    CString m_text = "初始";
    int m_number = 42;
    double m_real = 2.5;
    int m_check = 1;
    int m_threeState = 2;
    int m_radio = 1;
    int m_radio2 = -1;
    CString m_listChoice = "b";
    CString m_comboText = "无此项";
    int m_dropListIndex = 2;
    CListCtrl m_list;
    CTabCtrl m_tabs;
    CRichEditCtrl m_rich;
    CSampleList m_menuList;

    // What the pick handler saw after EndDialog: the dialog's visibility, the text of the edit, the
    // check box, and the user's answer while the dialog was hidden.
    BOOL m_visibleAfterEnd = TRUE;
    CString m_textAfterEnd;
    UINT m_checkAfterEnd = 0;
    std::string m_answerWhileHidden;
    // The nested dialog's result and name.
    INT_PTR m_nestedResult = 0;
    CString m_nestedName;
    // The order of the list view's rows by the last column click: 1 ascending, -1 descending.
    int m_sortDirection = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnPick();
    afx_msg void OnNested();
    afx_msg void OnButton(UINT nID);
    afx_msg void OnLabelClicked();
    afx_msg void OnEditSetFocus(UINT nID);
    afx_msg void OnEditKillFocus(UINT nID);
    afx_msg void OnEditUpdate(UINT nID);
    afx_msg void OnEditChange(UINT nID);
    afx_msg void OnListSetFocus(UINT nID);
    afx_msg void OnListSelChange(UINT nID);
    afx_msg void OnListDblClk(UINT nID);
    afx_msg void OnComboSetFocus(UINT nID);
    afx_msg void OnComboDropDown(UINT nID);
    afx_msg void OnComboSelChange(UINT nID);
    afx_msg void OnComboSelEndOk(UINT nID);
    afx_msg void OnComboCloseUp(UINT nID);
    afx_msg void OnComboEditUpdate(UINT nID);
    afx_msg void OnComboEditChange(UINT nID);
    afx_msg void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDeleteItem(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnListClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnListDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnTabChanging(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnTabChange(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void Note(const char* what, UINT nID, bool withText);
};

// The dialog with the menu bar: every command and system command goes into its log; "最近"
// (57602) is grayed whenever its popup opens.
class CMenuDlg : public CDialog {
public:
    CMenuDlg() : CDialog(kMenuDialog) {}
    Log log;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnFileCommand(UINT nID);
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnInitMenu(CMenu* pMenu);
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    DECLARE_MESSAGE_MAP()
};

// A dialog with the framework's tooltips: the tip of a control is "tip of ID"; each request goes into
// the log with the notification's id, its flags and the control's id.
class CTipDlg : public CDialog {
public:
    CTipDlg() : CDialog(kTipDialog) {}
    Log log;

protected:
    BOOL OnInitDialog() override;
    afx_msg BOOL OnToolTipText(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};

} // namespace dialog_test
