// The editor's small dialogs: one command alias, one external command, and the about box. The
// entry dialogs check what was typed, ask before changing an existing name, and write into the
// application's tables themselves; they end with IDOK when the main dialog should rebuild its list.
#pragma once

#include <afxwin.h>

#include <initializer_list>

#include "resource.h"

class CAliasDlg : public CDialog {
public:
    // nMode 0 enters a new alias, 1 changes one (the dialog works by name, not by row).
    CAliasDlg(LPCTSTR alias, LPCTSTR command, int nMode, CWnd* pParent = NULL);

    enum { IDD = IDD_ALIAS_DIALOG };

    CListBox m_cmdList;
    CString m_strAlias;
    CString m_strCommand;
    int m_nMode;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    // Selects the first known command that starts with the typed text.
    afx_msg void OnChangeCommand();
    afx_msg void OnSelchangeCommandList();
    DECLARE_MESSAGE_MAP()

private:
    void FillCommandList();
    // Records an unknown command in the command list; FALSE (the dialog stays open) when it could
    // not be written.
    BOOL AddNewCommand();
};

class CShellCmdDlg : public CDialog {
public:
    // nMode 0 enters a new external command, 1 changes one.
    CShellCmdDlg(LPCTSTR name, LPCTSTR command, LPCTSTR flag, LPCTSTR prompt, int nMode,
                 CWnd* pParent = NULL);

    enum { IDD = IDD_SHELLCMD_DIALOG };

    CComboBox m_cbFlag;
    CString m_strName;
    CString m_strCommand;
    CString m_strPrompt;
    CString m_strFlag;
    int m_nMode;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    DECLARE_MESSAGE_MAP()

private:
    void FillFlagCombo();
};

class CAboutDlg : public CDialog {
public:
    CAboutDlg();

    enum { IDD = IDD_ABOUTBOX };
};

// Refuses what the alias file cannot hold: a comma in any field, or a name that starts with ";",
// blanks before it aside (it would be read back as a comment). Says so, owned by owner, and gives FALSE.
BOOL CheckEntryTexts(HWND owner, LPCTSTR name, std::initializer_list<LPCTSTR> otherFields);
