// The tooltip dialog base.
#include <toolbelt/dialog_icon.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/tooltip_dialog.h>

#include "text_characters.h"

#include <cstring>

namespace {

// One get-message hook for the library, held while a dialog with tooltips is open: it brings the
// keyboard and mouse-move messages of the host's own message loop to the framework's
// pre-translation, so that the tooltips and the dialog's keys work inside the host.
HHOOK g_hMsgHook = NULL;
// Counts the dialogs that hold the hook: the first one installs it and the last one to let go
// removes it.
int g_hookHolders = 0;

LRESULT CALLBACK DialogMsgHookProc(int code, WPARAM removal, LPARAM lParam) {
    // The host's message loop calls in here, so the library's own module state must be set first;
    // AfxGetApp depends on it.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    MSG* message = reinterpret_cast<MSG*>(lParam);
    bool wanted = message && ((message->message >= WM_KEYFIRST && message->message <= WM_KEYLAST) ||
                              message->message == WM_MOUSEMOVE);
    // Only messages being taken off the queue are handled. One that is merely peeked at stays
    // queued and comes by again, and would otherwise be translated twice.
    if (code >= 0 && removal == PM_REMOVE && wanted) {
        CWinApp* application = AfxGetApp();
        if (application && application->PreTranslateMessage(message)) {
            // The framework has used the message up; turning it into a null message keeps the host
            // from acting on the same key as well.
            message->message = 0;
            message->wParam = 0;
            message->lParam = 0;
        }
    }
    return CallNextHookEx(g_hMsgHook, code, removal, lParam);
}

} // namespace

CToolTipDialog::CToolTipDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {
    m_position.SetFile(GetHostExeDir() + "vorl.ini");
    m_position.SetSection("VORLEXCMD");
}

CToolTipDialog::~CToolTipDialog() { ReleaseMessageHook(); }

void CToolTipDialog::InitSettings() {}

void CToolTipDialog::SaveSettings() {}

INT_PTR CToolTipDialog::DoModal() {
    // Marks the object as the caller's: PostNcDestroy then does not delete it, and OnOK ends the
    // modal loop instead of destroying the window.
    m_modeless = 0;
    return CDialog::DoModal();
}

int CToolTipDialog::OnCreate(LPCREATESTRUCT createStruct) {
    if (CDialog::OnCreate(createStruct) == -1)
        return -1;
    // The position OnDestroy stored last time; without one the dialog opens at 0, 0. The size
    // stays that of the template.
    int x = m_position.GetInt("x", 0, NULL);
    int y = m_position.GetInt("y", 0, NULL);
    MoveWindow(x, y, createStruct->cx, createStruct->cy, TRUE);
    return 0;
}

BOOL CToolTipDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    SetToolbeltIcon(*this);
    if (m_toolTips) {
        m_toolTip.Create(this, TTS_ALWAYSTIP);
        EnableToolTips(TRUE);
        HoldMessageHook();
    }
    // InitSettings comes first, so that values it puts into the dialog's variables reach the
    // controls through UpdateData.
    InitSettings();
    UpdateData(FALSE);
    return TRUE;
}

void CToolTipDialog::OnOK() {
    if (!UpdateData(TRUE))
        return;
    if (m_toolTips)
        ReleaseMessageHook();
    // No SaveSettings on this path, because OnDestroy does it for a modeless dialog.
    if (m_modeless) {
        DestroyWindow();
        return;
    }
    SaveSettings();
    EndDialog(IDOK);
}

// The base class would call EndDialog, which does not destroy a modeless window.
void CToolTipDialog::OnCancel() {
    if (m_modeless)
        DestroyWindow();
    else
        CDialog::OnCancel();
}

void CToolTipDialog::OnClose() {
    if (m_toolTips)
        ReleaseMessageHook();
    CDialog::OnClose();
}

void CToolTipDialog::OnDestroy() {
    CRect rect;
    // The position has to be read while the window still exists. Modal settings are not saved
    // here, so cancelling a modal dialog drops them.
    GetWindowRect(&rect);
    m_position.WriteInt("x", rect.left);
    m_position.WriteInt("y", rect.top);
    if (m_modeless)
        SaveSettings();
    if (m_toolTips)
        ReleaseMessageHook();
    CDialog::OnDestroy();
}

// A modeless dialog owns itself: it must be created with new, and nothing may touch it after this
// call.
void CToolTipDialog::PostNcDestroy() {
    CDialog::PostNcDestroy();
    if (m_modeless)
        delete this;
}

BOOL CToolTipDialog::PreTranslateMessage(MSG* pMsg) {
    if (m_toolTips && pMsg->message == WM_MOUSEMOVE && m_toolTip.GetSafeHwnd()) {
        m_toolTip.RelayEvent(pMsg);
        // FALSE lets the mouse move go on to the control under the pointer.
        return FALSE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

BOOL CToolTipDialog::OnToolTipNotify(UINT, NMHDR* header, LRESULT* result) {
    bool narrow = header->code == TTN_NEEDTEXTA;
    UINT flags = narrow ? reinterpret_cast<TOOLTIPTEXTA*>(header)->uFlags
                        : reinterpret_cast<TOOLTIPTEXTW*>(header)->uFlags;
    UINT_PTR tool = header->idFrom;
    // With this flag idFrom is a window handle, not an identifier, so the control's number is
    // looked up to find its string.
    if (flags & TTF_IDISHWND)
        tool = static_cast<UINT_PTR>(::GetDlgCtrlID(reinterpret_cast<HWND>(tool)));
    if (tool == 0)
        return FALSE;

    // The entry holds a short name, a line break and the description the tip shows.
    CString text;
    text.LoadString(static_cast<UINT>(tool));
    int lineBreak = text.Find('\n');
    if (lineBreak >= 0)
        text = text.Mid(lineBreak + 1);

    if (narrow) {
        TOOLTIPTEXTA* tip = reinterpret_cast<TOOLTIPTEXTA*>(header);
        // One byte is kept for the terminator. In an 80-byte field, 40 two-byte characters do not
        // fit in the 79 left, so 39 of them, 78 bytes, are copied and none is split.
        size_t length = WholeCharactersWithin(text, sizeof tip->szText - 1);
        std::memcpy(tip->szText, (LPCTSTR)text, length);
        tip->szText[length] = '\0';
    } else {
        // Each character of code page 936 is one wide character.
        TOOLTIPTEXTW* tip = reinterpret_cast<TOOLTIPTEXTW*>(header);
        const int kMaxCharacters = sizeof tip->szText / sizeof tip->szText[0] - 1;
        int bytes = 0;
        for (int characters = 0; text[bytes] != '\0' && characters < kMaxCharacters; ++characters)
            bytes += static_cast<int>(CharacterLength((LPCTSTR)text + bytes));
        // Given a byte count, the conversion writes no terminator, and a count of 0 makes it fail;
        // hence the separate case and the closing zero below.
        int length = bytes ? MultiByteToWideChar(CP_ACP, 0, text, bytes, tip->szText, kMaxCharacters) : 0;
        tip->szText[length] = 0;
    }
    *result = 0;
    ::SetWindowPos(header->hwndFrom, HWND_TOP, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    return TRUE;
}

void CToolTipDialog::HoldMessageHook() {
    if (m_holdsHook)
        return;
    m_holdsHook = true;
    // The hook covers this thread only, the one that runs the dialog.
    if (g_hookHolders++ == 0)
        g_hMsgHook =
            SetWindowsHookExA(WH_GETMESSAGE, DialogMsgHookProc, AfxGetInstanceHandle(), GetCurrentThreadId());
}

// A second release (on OK or close, then on destroy) has no effect.
void CToolTipDialog::ReleaseMessageHook() {
    if (!m_holdsHook)
        return;
    m_holdsHook = false;
    if (--g_hookHolders == 0 && g_hMsgHook) {
        UnhookWindowsHookEx(g_hMsgHook);
        g_hMsgHook = NULL;
    }
}

// The tooltip control may ask for its text in either the narrow or the wide form, so both go to
// the same handler.
BEGIN_MESSAGE_MAP(CToolTipDialog, CDialog)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, &CToolTipDialog::OnToolTipNotify)
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, &CToolTipDialog::OnToolTipNotify)
END_MESSAGE_MAP()
