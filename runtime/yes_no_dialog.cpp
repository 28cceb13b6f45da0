// The yes/no question.
#include <toolbelt/dialog_icon.h>
#include <toolbelt/yes_no_dialog.h>

#include <resource.h>

// Asks a question whose text, m_prompt, must be set before the dialog opens, as the initial data
// exchange copies it to the control.
CYesNoDlg::CYesNoDlg(CWnd* parent) : CDialog(IDD_YES_NO, parent) {}

void CYesNoDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_YES_NO_PROMPT, m_prompt);
}

BOOL CYesNoDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetToolbeltIcon(*this);
    return TRUE;
}

BEGIN_MESSAGE_MAP(CYesNoDlg, CDialog)
END_MESSAGE_MAP()
