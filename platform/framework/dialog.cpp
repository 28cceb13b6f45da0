// CDialog: dialogs from the current module's templates, modal and modeless, and the default OK and
// Cancel.
#include <afxwin.h>

#include "standin/dialogs.h"
#include "standin/resources.h"
#include "wndimpl.h"

#include <winuser_input.h>

namespace {

// The dialog procedure behind the framework's dialogs: WM_INITDIALOG goes to OnInitDialog, whose
// result decides the focus; everything else is the message map's or the dialog manager's.
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM) {
    // FALSE tells the dialog manager that the message was not handled here, so its default
    // processing goes on.
    if (message != WM_INITDIALOG)
        return FALSE;
    // The object can be found by handle at this point because CreateFromTemplate attaches it while
    // the window is being created. Without a CDialog, TRUE lets the dialog manager set the focus.
    auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hWnd));
    return dialog != NULL ? dialog->OnInitDialog() : TRUE;
}

// A popup's owner is a top-level window.
HWND TopLevelOf(HWND hWnd) {
    // Climbs from a child window through its parents until a window without WS_CHILD; NULL stays
    // NULL.
    while (hWnd != NULL && (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) != 0)
        hWnd = ::GetParent(hWnd);
    return hWnd;
}

} // namespace

CDialog::CDialog() : m_lpszTemplateName(NULL), m_nIDHelp(0), m_pParentWnd(NULL) {}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_nIDHelp(0), m_pParentWnd(pParentWnd) {
    // A template name is copied and the pointer moved to the copy, so the caller's buffer may go
    // away before DoModal. A resource number is not text and stays in the pointer as it is.
    if (lpszTemplateName != NULL && !IS_INTRESOURCE(lpszTemplateName)) {
        m_strTemplateName = lpszTemplateName;
        m_lpszTemplateName = m_strTemplateName;
    }
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate)), m_nIDHelp(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() = default;

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

HWND CDialog::OwnerForModal() const {
    // The order is the given parent, the main window, then the last of the open dialogs, and
    // finally no owner. The test against this matters when the dialog is itself the main window,
    // since it cannot own itself.
    if (m_pParentWnd != NULL)
        return TopLevelOf(m_pParentWnd->m_hWnd);
    CWnd* main = AfxGetMainWnd();
    if (main != NULL && main->m_hWnd != NULL && main != this)
        return TopLevelOf(main->m_hWnd);
    std::vector<HWND> open = standin::OpenDialogs();
    return open.empty() ? NULL : open.back();
}

BOOL CDialog::CreateFromTemplate(HWND hWndOwner) {
    // Ties the object to the new window during creation. The window's own procedure is kept in
    // m_pfnSuper, and AfxWndProc is returned to take its place, so messages reach the message map.
    auto attach = [this](HWND hWnd) -> WNDPROC {
        if (!Attach(hWnd))
            return NULL;
        m_pfnSuper = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hWnd, GWLP_WNDPROC));
        return &AfxWndProc;
    };
    HWND hWnd = standin::CreateDialogAttached(AfxGetResourceHandle(), m_lpszTemplateName, hWndOwner,
                                              &AfxDlgProc, 0, attach);
    // Creation can fail after the object was attached; it must then let go of the handle.
    if (hWnd == NULL && m_hWnd != NULL)
        Detach();
    return hWnd != NULL;
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd) {
    m_strTemplateName = IS_INTRESOURCE(lpszTemplateName) ? CString() : CString(lpszTemplateName);
    // Points at the member copy made above, not at the caller's text.
    m_lpszTemplateName = IS_INTRESOURCE(lpszTemplateName) ? lpszTemplateName : (LPCTSTR)m_strTemplateName;
    m_pParentWnd = pParentWnd;
    if (m_hWnd != NULL)
        return FALSE;
    // Without a parent a modeless dialog gets no owner, whereas DoModal looks for one.
    return CreateFromTemplate(pParentWnd != NULL ? TopLevelOf(pParentWnd->m_hWnd) : NULL);
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    m_nIDHelp = nIDTemplate;
    return Create(MAKEINTRESOURCE(nIDTemplate), pParentWnd);
}

INT_PTR CDialog::DoModal() {
    // Checked before the owner is touched, so a dialog that already has a window or lacks its
    // template returns -1 with nothing to undo.
    if (m_hWnd != NULL || standin::FindDialogTemplate(AfxGetResourceHandle(), m_lpszTemplateName) == NULL)
        return -1;
    HWND hWndOwner = OwnerForModal();
    if (hWndOwner != NULL)
        standin::DeactivateDialog(hWndOwner);
    // Remembers whether this call disables the owner. One that was already disabled, perhaps by
    // another modal dialog, must not be enabled at the end.
    bool ownerDisabled = hWndOwner != NULL && ::IsWindowEnabled(hWndOwner);
    if (ownerDisabled)
        ::EnableWindow(hWndOwner, FALSE);
    // This is the result if the dialog cannot be created.
    m_nModalResult = -1;
    // Set before creation because OnInitDialog runs inside it and may already end the dialog. The
    // test after creation then skips the loop if the flag is gone.
    m_nFlags |= WF_CONTINUEMODAL;
    if (CreateFromTemplate(hWndOwner)) {
        if ((m_nFlags & WF_CONTINUEMODAL) != 0)
            RunModalLoop();
        // The dialog is only hidden here and is destroyed after the owner is enabled again.
        // Destroying it while the owner is disabled would let Windows activate some other window.
        if (m_hWnd != NULL)
            ::SetWindowPos(m_hWnd, NULL, 0, 0, 0, 0,
                           SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
    m_nFlags &= ~static_cast<UINT>(WF_CONTINUEMODAL);
    if (ownerDisabled)
        ::EnableWindow(hWndOwner, TRUE);
    if (m_hWnd != NULL)
        DestroyWindow();
    if (hWndOwner != NULL)
        standin::ReactivateDialog(hWndOwner);
    return m_nModalResult;
}

void CDialog::EndDialog(int nResult) {
    // OnOK and OnCancel also arrive here for modeless dialogs, which have no modal loop to end.
    if ((m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) != 0)
        EndModalLoop(nResult);
    ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::OnInitDialog() {
    // Fills the controls from the members. If that fails the dialog ends with -1 instead of
    // showing half-filled controls.
    if (!UpdateData(FALSE)) {
        EndDialog(-1);
        return FALSE;
    }
    return TRUE;
}

void CDialog::OnOK() {
    // If a value is refused the dialog stays open, so the user can correct it in the control that
    // CDataExchange::Fail gave the focus.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

// Does not read the controls, so the members keep the values they had.
void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::NextDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
void CDialog::PrevDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
    // TRUE as the last argument marks the first as a window handle; the two methods above pass 0
    // there, which makes it a direction.
    if (pWndCtrl != NULL)
        ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->m_hWnd), TRUE);
}
void CDialog::SetDefID(UINT nID) { ::SendMessageA(m_hWnd, DM_SETDEFID, nID, 0); }
// The raw reply is returned: the identifier is in the low word and DC_HASDEFID in the high word,
// or it is 0 without a default button.
DWORD CDialog::GetDefID() const { return static_cast<DWORD>(::SendMessageA(m_hWnd, DM_GETDEFID, 0, 0)); }

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    // Escape in a multi-line edit, which takes every key, still cancels the dialog.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE && ::IsChild(m_hWnd, pMsg->hwnd) &&
        (::GetWindowLongA(pMsg->hwnd, GWL_STYLE) & ES_MULTILINE) != 0 &&
        (::SendMessageA(pMsg->hwnd, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS) != 0) {
        HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL);
        // A disabled Cancel button blocks the key here, and the message goes on to the usual input
        // handling. A dialog without such a button can still be cancelled.
        if (cancel == NULL || ::IsWindowEnabled(cancel)) {
            SendMessage(WM_COMMAND, IDCANCEL, 0);
            return TRUE;
        }
    }
    return PreTranslateInput(pMsg);
}
