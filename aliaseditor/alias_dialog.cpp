// The alias dialog: an alias and the host command it stands for, with the known commands offered
// as the command is typed.
#include "entry_dialogs.h"

#include "shortcutpad.h"

#include <mbstring.h>

CAliasDlg::CAliasDlg(LPCTSTR alias, LPCTSTR command, int nMode, CWnd* pParent)
    : CDialog(IDD, pParent), m_strAlias(alias), m_strCommand(command), m_nMode(nMode) {}

// DDX_Control attaches m_cmdList during the first exchange, which CDialog::OnInitDialog starts, so
// the list can be filled only after that call. OnOK reads both texts back through here.
void CAliasDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_COMMAND_LIST, m_cmdList);
    DDX_Text(pDX, IDC_NAME, m_strAlias);
    DDX_Text(pDX, IDC_COMMAND, m_strCommand);
}

BEGIN_MESSAGE_MAP(CAliasDlg, CDialog)
ON_EN_CHANGE(IDC_COMMAND, &CAliasDlg::OnChangeCommand)
ON_LBN_SELCHANGE(IDC_COMMAND_LIST, &CAliasDlg::OnSelchangeCommandList)
END_MESSAGE_MAP()

BOOL CAliasDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_HINT, CShortcutPadApp::LoadResString(IDS_ALIAS_HINT));
    // The mode only picks the caption. OnOK looks the alias up by name in either mode, so a
    // changed name that is not found is appended and the entry first shown stays.
    SetWindowText(CShortcutPadApp::LoadResString(m_nMode == 1 ? IDS_ALIAS_MODIFY : IDS_ALIAS_NEW));
    FillCommandList();
    return TRUE;
}

void CAliasDlg::FillCommandList() {
    CShortcutPadApp* app = ShortcutPadApp();
    if (app == NULL)
        return;
    for (int i = 0; i < app->m_commands.GetSize(); ++i)
        m_cmdList.AddString(app->m_commands[i]);
}

// The typed text is matched as a prefix without regard to case: "li" selects the first item such
// as "LINE". Empty text has length 0 and matches the first item; with no match the old selection
// stays. SetCurSel sends no LBN_SELCHANGE, so the selected item does not replace what is being
// typed.
void CAliasDlg::OnChangeCommand() {
    if (m_cmdList.GetSafeHwnd() == NULL)
        return;
    CString typed;
    GetDlgItemText(IDC_COMMAND, typed);
    const size_t length = static_cast<size_t>(typed.GetLength());
    CString item;
    for (int i = 0; i < m_cmdList.GetCount(); ++i) {
        m_cmdList.GetText(i, item);
        // Both lengths are in bytes, which is also what _mbsnbicmp counts; an item shorter than
        // the typed text cannot start with it.
        if (static_cast<size_t>(item.GetLength()) >= length &&
            _mbsnbicmp(reinterpret_cast<const unsigned char*>((LPCTSTR)item),
                       reinterpret_cast<const unsigned char*>((LPCTSTR)typed), length) == 0) {
            m_cmdList.SetCurSel(i);
            return;
        }
    }
}

void CAliasDlg::OnSelchangeCommandList() {
    int selected = m_cmdList.GetCurSel();
    if (selected == LB_ERR)
        return;
    CString item;
    m_cmdList.GetText(selected, item);
    SetDlgItemText(IDC_COMMAND, item);
}

// Relies on OnOK for a non-null app and an upper-case m_strCommand. The positions returned by both
// additions are kept so that a failed write can take them out again.
BOOL CAliasDlg::AddNewCommand() {
    CShortcutPadApp* app = ShortcutPadApp();
    int listed = m_cmdList.AddString(m_strCommand);
    int known = app->m_commands.Add(m_strCommand);
    app->m_bCommandsChanged = TRUE;
    if (!AppendCommand(GetSafeHwnd(), app->m_strPgcPath, m_strCommand)) {
        // Not recorded in the file, so not offered as known either.
        if (listed >= 0)
            m_cmdList.DeleteString(listed);
        app->m_commands.RemoveAt(known);
        return FALSE;
    }
    app->m_bCommandsChanged = FALSE;
    return TRUE;
}

void CAliasDlg::OnOK() {
    CShortcutPadApp* app = ShortcutPadApp();
    if (app == NULL || !UpdateData(TRUE))
        return;
    HWND self = GetSafeHwnd();
    if (m_strAlias.IsEmpty() || m_strCommand.IsEmpty()) {
        ShowPadMessage(self, CShortcutPadApp::LoadResString(IDS_ALIAS_INCOMPLETE), MB_OK);
        return;
    }
    if (!CheckEntryTexts(self, m_strAlias, {m_strCommand}))
        return;
    // Done before the lookups, so that the command list, the table and the messages all get the
    // upper-case form.
    m_strAlias.MakeUpper();
    m_strCommand.MakeUpper();

    // Answering No still stores the alias, just without recording its command; only a Yes whose
    // write fails keeps the dialog open.
    if (!app->IsKnownCommand(m_strCommand)) {
        CString question;
        question.Format("'%s' %s", (LPCTSTR)m_strCommand,
                        (LPCTSTR)CShortcutPadApp::LoadResString(IDS_ALIAS_NEW_COMMAND));
        if (ShowPadMessage(self, question, MB_YESNO) == IDYES && !AddNewCommand())
            return;
    }

    int index = 0;
    switch (app->FindAlias(m_strAlias, m_strCommand, index)) {
    case ALIAS_NOT_FOUND:
        app->SetAlias(m_strAlias, m_strCommand, SET_APPEND, index);
        app->m_bAliasesChanged = TRUE;
        break;
    case ALIAS_SAME_COMMAND:
        break;
    // The name exists with another command. No returns to the open dialog, Cancel closes it with
    // the table unchanged, and Yes overwrites; without confirmation it is overwritten at once.
    default: {
        if (app->m_bConfirmChanges) {
            CString question;
            question.Format(
                "%s %s %s '%s' %s", (LPCTSTR)CShortcutPadApp::LoadResString(IDS_ALIAS_EXISTS_ALIAS),
                (LPCTSTR)m_strAlias, (LPCTSTR)CShortcutPadApp::LoadResString(IDS_ALIAS_EXISTS_COMMAND),
                (LPCTSTR)app->m_aliases[index].command,
                (LPCTSTR)CShortcutPadApp::LoadResString(IDS_ALIAS_EXISTS_REDEFINE));
            int answer = ShowPadMessage(self, question, MB_YESNOCANCEL);
            if (answer == IDNO)
                return;
            if (answer == IDCANCEL)
                break;
            CString done;
            done.Format("%s %s %s '%s'.", (LPCTSTR)CShortcutPadApp::LoadResString(IDS_ALIAS_NOW_ALIAS),
                        (LPCTSTR)m_strAlias, (LPCTSTR)CShortcutPadApp::LoadResString(IDS_ALIAS_NOW_POINTS),
                        (LPCTSTR)m_strCommand);
            ShowPadMessage(self, done, MB_OK);
        }
        app->SetAlias(m_strAlias, m_strCommand, SET_OVERWRITE, index);
        app->m_bAliasesChanged = TRUE;
        break;
    }
    }
    // The base class reads the controls again before it ends the dialog, so the members return to
    // the case typed; the table already has its upper-case texts.
    CDialog::OnOK();
}
