// The program's one application object and its start-up.
#include "shortcutpad.h"

#include "main_dialog.h"

#include <afxdisp.h>

CShortcutPadApp theApp;

BOOL CShortcutPadApp::InitInstance() {
    AfxEnableControlContainer();
    m_bCommandsChanged = FALSE;
    m_bAliasesChanged = FALSE;
    m_bShellCmdsChanged = FALSE;
    m_bMergeOnLoad = FALSE;
    m_bConfirmChanges = FALSE;
    // A missing or unreadable command list is reported and the editor starts knowing fewer names.
    LoadCommandList();
    m_strPgpPath = GetExeDir() + "vorl.pgp";
    // The reader has told the user why the alias file could not be read.
    if (!LoadPgpFile(m_strPgpPath))
        return FALSE;
    Enable3dControls();
    CShortcutPadDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = NULL;
    return FALSE;
}
