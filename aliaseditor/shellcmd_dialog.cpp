// The external-command dialog: a name, the operating-system command it runs, its flag and the
// prompt the host shows.
#include "entry_dialogs.h"

#include "shortcutpad.h"

#include <cstdlib>

// Lets the user enter or change one external command and stores it in the application object's
// table. The constructor's texts reach the controls through the data exchange, except the flag,
// which is carried to and from the combo box by hand. OnOK reads the controls back, checks and
// uppercases them, and lets the name decide between overwriting an entry and appending one. Each
// refusal returns before CDialog::OnOK, so the dialog stays open and the table untouched.
CShellCmdDlg::CShellCmdDlg(LPCTSTR name, LPCTSTR command, LPCTSTR flag, LPCTSTR prompt, int nMode,
                           CWnd* pParent)
    : CDialog(IDD, pParent), m_strName(name), m_strCommand(command), m_strPrompt(prompt), m_strFlag(flag),
      m_nMode(nMode) {}

void CShellCmdDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FLAG, m_cbFlag);
    DDX_Text(pDX, IDC_NAME, m_strName);
    DDX_Text(pDX, IDC_COMMAND, m_strCommand);
    DDX_Text(pDX, IDC_PROMPT, m_strPrompt);
}

BEGIN_MESSAGE_MAP(CShellCmdDlg, CDialog)
END_MESSAGE_MAP()

BOOL CShellCmdDlg::OnInitDialog() {
    // The base call runs the first data exchange, which attaches m_cbFlag to its control, so it
    // must come before the combo box is filled or given a selection.
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_HINT, CShortcutPadApp::LoadResString(IDS_SHELL_HINT));
    FillFlagCombo();
    if (m_nMode == 1) {
        SetWindowText(CShortcutPadApp::LoadResString(IDS_SHELL_MODIFY));
        // A flag that is not a number reads as 0; one outside 0 to 15 leaves no item selected.
        m_cbFlag.SetCurSel(std::atoi(m_strFlag));
    } else {
        SetWindowText(CShortcutPadApp::LoadResString(IDS_SHELL_NEW));
        m_cbFlag.SetCurSel(0);
    }
    return TRUE;
}

// Adds the numbers in ascending order because OnInitDialog passes the flag to SetCurSel as a
// position; in a sorted list "10" would follow "1" and positions would no longer equal flags.
void CShellCmdDlg::FillFlagCombo() {
    CString item;
    for (int flag = 0; flag < 16; ++flag) {
        item.Format("%d", flag);
        m_cbFlag.AddString(item);
    }
}

void CShellCmdDlg::OnOK() {
    CShortcutPadApp* app = ShortcutPadApp();
    if (app == NULL || !UpdateData(TRUE))
        return;
    HWND self = GetSafeHwnd();
    if (m_strName.IsEmpty()) {
        ShowPadMessage(self, CShortcutPadApp::LoadResString(IDS_SHELL_INCOMPLETE), MB_OK);
        return;
    }
    if (!CheckEntryTexts(self, m_strName, {m_strCommand, m_strPrompt}))
        return;
    // An empty command is only pointed out and the entry is still stored, whereas an empty name
    // has already ended the method.
    if (m_strCommand.IsEmpty()) {
        CString note;
        note.Format("%s '%s' %s", (LPCTSTR)CShortcutPadApp::LoadResString(IDS_SHELL_NO_COMMAND),
                    (LPCTSTR)m_strName, (LPCTSTR)CShortcutPadApp::LoadResString(IDS_SHELL_NEW_HOST_COMMAND));
        ShowPadMessage(self, note, MB_OK);
    }
    m_strName.MakeUpper();
    m_strCommand.MakeUpper();
    // Without a chosen item (a flag outside 0 to 15 being changed) the entry keeps its flag.
    int selected = m_cbFlag.GetCurSel();
    if (selected != CB_ERR)
        m_cbFlag.GetLBText(selected, m_strFlag);

    int index = 0;
    // Only a result of 1 gives index a meaning; SET_APPEND ignores it. With confirmations off, a
    // match is overwritten without a question.
    if (app->FindShellCmd(m_strName, index) == 1) {
        if (app->m_bConfirmChanges) {
            CString question;
            question.Format("%s %s %s", (LPCTSTR)CShortcutPadApp::LoadResString(IDS_SHELL_ALIAS),
                            (LPCTSTR)m_strName, (LPCTSTR)CShortcutPadApp::LoadResString(IDS_SHELL_EXISTS));
            if (ShowPadMessage(self, question, MB_YESNO) != IDYES)
                return;
            CString summary;
            summary.Format(
                "%s %s %s\r\n\r\n%s'%s'\r\n%s '%s'\r\n'%s'",
                (LPCTSTR)CShortcutPadApp::LoadResString(IDS_SHELL_SUMMARY_ALIAS), (LPCTSTR)m_strName,
                (LPCTSTR)CShortcutPadApp::LoadResString(IDS_SHELL_SUMMARY_CHANGED),
                (LPCTSTR)CShortcutPadApp::LoadResString(IDS_SHELL_SUMMARY_COMMAND), (LPCTSTR)m_strCommand,
                (LPCTSTR)CShortcutPadApp::LoadResString(IDS_SHELL_SUMMARY_FLAG), (LPCTSTR)m_strFlag,
                (LPCTSTR)m_strPrompt);
            ShowPadMessage(self, summary, MB_OK);
        }
        app->SetShellCmd(m_strName, m_strCommand, m_strFlag, m_strPrompt, SET_OVERWRITE, index);
    } else {
        app->SetShellCmd(m_strName, m_strCommand, m_strFlag, m_strPrompt, SET_APPEND, index);
    }
    // Set for an overwrite as well as an append, even when the new texts equal the old ones.
    app->m_bShellCmdsChanged = TRUE;
    CDialog::OnOK();
}
