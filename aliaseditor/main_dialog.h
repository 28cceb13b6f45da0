// The editor's main window: the File menu, the alias and external-command tabs with the list of
// the current tab's entries, Add, Delete and Modify, the confirmation check box, OK, Apply and
// Close. It saves the tables of the application object and then tells the running host.
#pragma once

#include <afxwin.h>
#include <afxcmn.h>

#include "resource.h"

class CShortcutPadDlg : public CDialog {
public:
    explicit CShortcutPadDlg(CWnd* pParent = NULL);

    enum { IDD = IDD_SHORTCUTPAD_DIALOG };

    // Writes the tables to the current file (bCurrent) or to a file the user picks; TRUE when the
    // file was written. A file picked this way does not become the current file.
    BOOL SavePgpFile(BOOL bCurrent);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    // While minimised the dialog draws its icon itself, centred in the client area.
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnSelchangeTab(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnOkButton();
    afx_msg void OnApply();
    afx_msg void OnFileSave();
    afx_msg void OnAdd();
    afx_msg void OnDelete();
    afx_msg void OnModify();
    afx_msg void OnDblclkList(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnCloseButton();
    afx_msg void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnClickList(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnItemchangedList(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();
    afx_msg void OnFileImport();
    afx_msg void OnFileExport();
    afx_msg void OnAppAbout();
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    void InitTabs();
    BOOL SetupColumns(int nTab);
    BOOL FillList(int nTab);
    // Rebuilds the list after the tables changed and offers Delete and Modify.
    void RefillList();
    // Once anything has changed, Close reads "取消" and Apply is offered.
    void ShowChanged(UINT nCloseTextID);
    // Runs an entry dialog for Add (nMode 0) or for Modify of the remembered row (nMode 1).
    void EditEntry(int nMode);
    // Opens a file chosen by the user, plainly or merging it into the tables.
    void LoadChosenFile(BOOL bMerge);
    // The question of OK and Apply when confirmations are on: Yes, No or Cancel.
    int AskOverwrite();
    static int CALLBACK CompareItems(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

public:
    CButton m_chkConfirm;
    CListCtrl m_list;
    CTabCtrl m_tab;
    CString m_strTabText;
    int m_nTab;
    int m_nSelected;
    HICON m_hIcon;

private:
    // Set when the OK handling could not save: Close then leaves the dialog open.
    BOOL m_bSaveFailed;
};
