// CWnd: the handle maps, attaching and subclassing, the framework's window procedure, and the
// dispatch of messages through message maps.
#include <afxwin.h>

#include "standin/dialogs.h"
#include "wndimpl.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace {

// The permanent objects of this thread's windows, and the temporary ones made by FromHandle.
struct HandleMaps {
    // These pointers are not owned. Attach adds an entry and Detach removes it, so an object must
    // leave the map before its memory goes.
    std::unordered_map<HWND, CWnd*> permanent;
    // These objects are owned by the map and stand for windows nobody attached an object to.
    // Erasing an entry deletes its object.
    std::unordered_map<HWND, std::unique_ptr<CWnd>> temporary;

    ~HandleMaps() { DeleteTemporaries(); }
    void DeleteTemporaries() {
        // With the handle cleared, the CWnd destructor skips its map lookup and cannot destroy the
        // window. That matters most when the maps themselves are being torn down at thread exit.
        for (auto& [handle, window] : temporary)
            window->m_hWnd = NULL;
        temporary.clear();
    }
};

// The maps are per thread, so an object attached on one thread is not found by FromHandlePermanent
// on another.
HandleMaps& Maps() {
    thread_local HandleMaps maps;
    return maps;
}

// The message the framework's window procedure is handling now, for Default.
struct CurrentMessage {
    HWND hWnd = NULL;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};
thread_local CurrentMessage t_current;

// The window whose control notifications UpdateData holds back.
thread_local HWND t_lockedOut = NULL;

// Whether an entry takes a command or notification (nCode, nID), or a window message.
bool Takes(const AFX_MSGMAP_ENTRY& entry, UINT message, UINT nCode, UINT nID) {
    // Commands and notifications match on an id range. A command compares its whole code, a
    // notification only the low 16 bits, because OnNotify packs the code into one word. NM_CLICK,
    // which is -2, is therefore compared as 0xFFFE on both sides.
    if (message == WM_COMMAND || message == WM_NOTIFY) {
        if (entry.nMessage != message || nID < entry.nID || nID > entry.nLastID)
            return false;
        return message == WM_COMMAND ? entry.nCode == nCode : LOWORD(entry.nCode) == LOWORD(nCode);
    }
    // The number of a registered message is known only at run time, so nSig holds the address of
    // the variable with that number instead of a signature code.
    if (entry.nMessage == AFX_REGISTERED_MESSAGE)
        return *reinterpret_cast<const UINT*>(entry.nSig) == message;
    return entry.nMessage == message && entry.nCode == 0 && entry.nID == 0;
}

// Entries are tried in the order they were written, so the earliest match in a map wins.
const AFX_MSGMAP_ENTRY* FindEntry(const AFX_MSGMAP* map, UINT message) {
    for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->nSig != AfxSig_end; ++entry)
        if (Takes(*entry, message, 0, 0))
            return entry;
    return nullptr;
}

// Member has to agree with the entry's signature code, since the handler is called through that
// type. The switches in OnWndMsg and OnCmdMsg make this choice.
template <class Member>
Member As(const AFX_MSGMAP_ENTRY* entry) {
    return afximpl::KeptHandler<Member>(entry->pfn);
}

} // namespace

// The previous window is handed back so that nested exchanges can each restore what they found.
HWND afximpl::ExchangeLockout(HWND hWnd) {
    HWND previous = t_lockedOut;
    t_lockedOut = hWnd;
    return previous;
}

// These four hold the special z-order values that SetWindowPos takes in place of a window. They
// are never entered in the handle maps.
const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

CWnd::CWnd() : m_hWnd(NULL), m_pfnSuper(NULL), m_nModalResult(0), m_nFlags(0) {}

CWnd::CWnd(HWND special) : m_hWnd(special), m_pfnSuper(NULL), m_nModalResult(0), m_nFlags(0) {}

CWnd::~CWnd() {
    // The z-order objects hold marker values, not windows, so there is nothing to look up or
    // destroy.
    if (this == &wndTop || this == &wndBottom || this == &wndTopMost || this == &wndNoTopMost)
        return;
    // Only the object registered for the window ends it. A temporary object merely refers to a
    // window, and its destruction must leave that window alone.
    if (m_hWnd != NULL && FromHandlePermanent(m_hWnd) == this) {
        // A window outliving its object ends with it, as on the platform.
        if (::IsWindow(m_hWnd))
            ::DestroyWindow(m_hWnd);
        // Destroying the window normally brings OnNcDestroy, which detaches the object. This
        // covers a handle that is still set, such as when the window was already gone and sent no
        // last message.
        if (m_hWnd != NULL)
            Detach();
    }
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    if (hWnd == NULL)
        return NULL;
    auto& permanent = Maps().permanent;
    auto found = permanent.find(hWnd);
    return found != permanent.end() ? found->second : NULL;
}

// A permanent object comes first, then a temporary one made earlier, so repeated calls give the
// same pointer while that object lasts. A temporary result should not be stored: DeleteTempMap
// deletes it, and so does a later call once its window is gone.
CWnd* CWnd::FromHandle(HWND hWnd) {
    if (hWnd == NULL)
        return NULL;
    if (CWnd* permanent = FromHandlePermanent(hWnd))
        return permanent;
    auto& temporary = Maps().temporary;
    auto found = temporary.find(hWnd);
    if (found != temporary.end())
        return found->second.get();
    // Objects of windows that are gone make room first.
    for (auto it = temporary.begin(); it != temporary.end();) {
        // The sweep runs only when a new object is needed, which keeps repeated lookups cheap and
        // still stops the map from growing with dead windows.
        if (!::IsWindow(it->first)) {
            it->second->m_hWnd = NULL;
            it = temporary.erase(it);
        } else {
            ++it;
        }
    }
    // The handle is set without Attach, so the object stays out of the permanent map and receives
    // no messages.
    CWnd* made = afximpl::NewTemporaryWindow(hWnd);
    made->m_hWnd = hWnd;
    temporary.emplace(hWnd, std::unique_ptr<CWnd>(made));
    return made;
}

void CWnd::DeleteTempMap() { Maps().DeleteTemporaries(); }

// An object holds one handle at a time, so a second Attach fails until Detach is called. The
// window's procedure is not touched here; SubclassWindow does that.
BOOL CWnd::Attach(HWND hWndNew) {
    if (hWndNew == NULL || m_hWnd != NULL)
        return FALSE;
    m_hWnd = hWndNew;
    Maps().permanent[hWndNew] = this;
    return TRUE;
}

HWND CWnd::Detach() {
    HWND hWnd = m_hWnd;
    if (hWnd != NULL) {
        auto& permanent = Maps().permanent;
        auto found = permanent.find(hWnd);
        // A temporary object has no permanent entry, and the entry may belong to another object.
        // Comparing with this keeps Detach from removing somebody else's registration.
        if (found != permanent.end() && found->second == this)
            permanent.erase(found);
    }
    m_hWnd = NULL;
    return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
    // The object is registered before the procedure is replaced, so AfxWndProc can find it from
    // the first message it gets. A window that already has a permanent object is refused.
    if (!::IsWindow(hWnd) || FromHandlePermanent(hWnd) != NULL || !Attach(hWnd))
        return FALSE;
    auto previous = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    // If the window already used AfxWndProc, keeping it as the previous procedure would make
    // DefWindowProc call back into AfxWndProc without end. The field then stays null and the
    // system default is used.
    if (previous != &AfxWndProc)
        m_pfnSuper = previous;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    HWND hWndControl = pParent != NULL ? ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID)) : NULL;
    return hWndControl != NULL && SubclassWindow(hWndControl);
}

HWND CWnd::UnsubclassWindow() {
    // The previous procedure goes back while the handle is still known. If none was kept,
    // AfxWndProc stays in place and, finding no object, passes messages to the system default.
    if (m_pfnSuper != NULL && m_hWnd != NULL)
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = NULL;
    return Detach();
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x,
                    int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
    HWND hWnd = ::CreateWindowExA(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, nWidth, nHeight,
                                  hWndParent, nIDorHMenu, AfxGetInstanceHandle(), lpParam);
    return hWnd != NULL && SubclassWindow(hWnd);
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, void*) {
    // The rectangle's edges become a position and a size: left 10 and right 110 give x 10 and
    // width 100. WS_CHILD is always added, and for a child window the menu parameter carries the
    // control id.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top,
                    pParentWnd != NULL ? pParentWnd->m_hWnd : NULL,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), NULL);
}

BOOL CWnd::DestroyWindow() {
    if (m_hWnd == NULL)
        return FALSE;
    // Ownership is worked out before the call, because afterwards even reading a member could
    // touch a deleted object. A temporary object gets no last message of its own, so its handle is
    // cleared here.
    bool permanent = FromHandlePermanent(m_hWnd) == this;
    HWND hWnd = m_hWnd;
    BOOL result = ::DestroyWindow(hWnd);
    // A permanent object was detached by the window's last message and may be gone now.
    if (!permanent)
        Detach();
    return result;
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd == NULL)
        return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
    // Handlers can send further messages, which come through here again. Saving and restoring the
    // record lets the outer handler's later call to Default still pass on its own message.
    CurrentMessage saved = t_current;
    t_current = CurrentMessage{hWnd, nMsg, wParam, lParam};
    LRESULT result = pWnd->WindowProc(nMsg, wParam, lParam);
    // Only thread data is touched from here on, because the object may have deleted itself while
    // handling its last message.
    t_current = saved;
    return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // FALSE means that no handler took the message, and only then does the default processing run.
    // A handler that wants it as well calls Default.
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A subclassed control keeps its built-in behaviour through the procedure it had before.
    // Without one, the system default applies.
    if (m_pfnSuper != NULL)
        return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// The parameters come from the record kept by AfxWndProc, so values a handler changed in its own
// arguments do not reach the default processing.
LRESULT CWnd::Default() { return DefWindowProc(t_current.message, t_current.wParam, t_current.lParam); }

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    LRESULT result = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        // A handled command reports 1 to its sender, because command handlers have no result of
        // their own to give.
        result = 1;
    } else if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header == NULL || header->hwndFrom == NULL || !OnNotify(wParam, lParam, &result))
            return FALSE;
    } else {
        const AFX_MSGMAP_ENTRY* entry = nullptr;
        // The walk goes from the most derived class towards the base and stops at the first match,
        // so a derived class's entry hides the one it inherits.
        for (const AFX_MSGMAP* map = GetMessageMap(); map != NULL && entry == nullptr;
             map = map->pfnGetBaseMap != NULL ? map->pfnGetBaseMap() : NULL)
            entry = FindEntry(map, message);
        if (entry == nullptr)
            return FALSE;
        // For a registered message nSig is an address, so the signature is fixed here: the handler
        // takes both raw parameters and returns the result.
        UINT_PTR signature = entry->nMessage == AFX_REGISTERED_MESSAGE ? AfxSig_lwl : entry->nSig;
        switch (signature) {
        case AfxSig_vv:
            (this->*As<void (CWnd::*)()>(entry))();
            break;
        case AfxSig_is:
            result =
                (this->*As<int (CWnd::*)(LPCREATESTRUCT)>(entry))(reinterpret_cast<LPCREATESTRUCT>(lParam));
            break;
        case AfxSig_vwl:
            (this->*As<void (CWnd::*)(UINT, LPARAM)>(entry))(static_cast<UINT>(wParam), lParam);
            break;
        case AfxSig_hv:
            result = reinterpret_cast<LRESULT>((this->*As<HCURSOR (CWnd::*)()>(entry))());
            break;
        case AfxSig_vwp:
            (this->*As<void (CWnd::*)(UINT, CPoint)>(entry))(static_cast<UINT>(wParam), CPoint(lParam));
            break;
        // The window may be known only by its handle, so FromHandle can make a temporary object
        // for it. A handler should use the pointer during the call and not keep it.
        case AfxSig_vWp:
            (this->*As<void (CWnd::*)(CWnd*, CPoint)>(entry))(FromHandle(reinterpret_cast<HWND>(wParam)),
                                                              CPoint(lParam));
            break;
        case AfxSig_vW:
            (this->*As<void (CWnd::*)(CWnd*)>(entry))(FromHandle(reinterpret_cast<HWND>(wParam)));
            break;
        case AfxSig_vbw:
            (this->*As<void (CWnd::*)(BOOL, UINT)>(entry))(static_cast<BOOL>(wParam),
                                                           static_cast<UINT>(lParam));
            break;
        // The two values are packed into 16-bit halves and may be negative. Going through short
        // restores the sign: -5 arrives as 0xFFFB and would otherwise read as 65531.
        case AfxSig_vwii:
            (this->*As<void (CWnd::*)(UINT, int, int)>(entry))(static_cast<UINT>(wParam),
                                                               static_cast<short>(LOWORD(lParam)),
                                                               static_cast<short>(HIWORD(lParam)));
            break;
        case AfxSig_vii:
            (this->*As<void (CWnd::*)(int, int)>(entry))(static_cast<short>(LOWORD(lParam)),
                                                         static_cast<short>(HIWORD(lParam)));
            break;
        case AfxSig_vt:
            (this->*As<void (CWnd::*)(UINT_PTR)>(entry))(static_cast<UINT_PTR>(wParam));
            break;
        case AfxSig_vMwb:
            (this->*As<void (CWnd::*)(CMenu*, UINT, BOOL)>(entry))(
                CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)), LOWORD(lParam), HIWORD(lParam));
            break;
        case AfxSig_vM:
            (this->*As<void (CWnd::*)(CMenu*)>(entry))(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)));
            break;
        case AfxSig_lwl:
            result = (this->*As<LRESULT (CWnd::*)(WPARAM, LPARAM)>(entry))(wParam, lParam);
            break;
        // An entry with a signature not listed here counts as unhandled, so the message goes on to
        // the default processing.
        default:
            return FALSE;
        }
    }
    if (pResult != NULL)
        *pResult = result;
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT nID = LOWORD(wParam);
    HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
    int nCode = HIWORD(wParam);
    // No control handle means a menu or an accelerator. They put 0 and 1 in the high word, and
    // replacing that with CN_COMMAND lets one map entry serve both.
    if (hWndCtrl == NULL) {
        if (nID == 0)
            return FALSE;
        nCode = CN_COMMAND;
    } else {
        // While UpdateData is filling this window's controls, their notifications are reported as
        // handled and dropped. Otherwise a change handler could run in the middle of the exchange
        // and see half the data.
        if (t_lockedOut == m_hWnd)
            return TRUE;
        if (nID == 0)
            return FALSE;
    }
    return OnCmdMsg(nID, nCode, NULL, NULL);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // Notifications are held back during an exchange just as commands from controls are. The
    // result stays at the zero OnWndMsg set.
    if (t_lockedOut == m_hWnd)
        return TRUE;
    // The id of the sending control itself, as the platform's framework takes it.
    UINT nID = static_cast<UINT>(::GetDlgCtrlID(header->hwndFrom));
    // The handler writes its result through this structure, which points at OnWndMsg's local
    // value. It lives on the stack and is valid only during the call.
    AFX_NOTIFY notify{pResult, header};
    return OnCmdMsg(nID, MAKELONG(header->code, WM_NOTIFY), &notify, NULL);
}

BOOL CWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, void*) {
    // WM_NOTIFY in the high word marks a notification, and the code is then in the low word. For
    // NM_CLICK, OnNotify sends 0x004EFFFE, which splits into 0x004E and 0xFFFE.
    bool notification = HIWORD(static_cast<UINT>(nCode)) == WM_NOTIFY;
    UINT message = notification ? WM_NOTIFY : WM_COMMAND;
    UINT code = notification ? LOWORD(static_cast<UINT>(nCode)) : static_cast<UINT>(nCode);
    auto* notify = static_cast<AFX_NOTIFY*>(pExtra);
    for (const AFX_MSGMAP* map = GetMessageMap(); map != NULL;
         map = map->pfnGetBaseMap != NULL ? map->pfnGetBaseMap() : NULL) {
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->nSig != AfxSig_end; ++entry) {
            if (!Takes(*entry, message, code, nID))
                continue;
            switch (entry->nSig) {
            // Handlers without a return value end the search as soon as they have run, so a later
            // entry or a base class does not see the same command.
            case AfxSigCmd_v:
                (this->*entry->pfn)();
                return TRUE;
            case AfxSigCmd_w:
                (this->*As<void (CCmdTarget::*)(UINT)>(entry))(nID);
                return TRUE;
            case AfxSigNotify_v:
                // A notification handler needs the header and the result pointer. If the caller
                // passed none, the entry is skipped and the search continues.
                if (notify == NULL)
                    continue;
                (this->*As<void (CWnd::*)(NMHDR*, LRESULT*)>(entry))(notify->pNMHDR, notify->pResult);
                return TRUE;
            case AfxSigNotify_w:
                if (notify == NULL)
                    continue;
                (this->*As<void (CWnd::*)(UINT, NMHDR*, LRESULT*)>(entry))(nID, notify->pNMHDR,
                                                                           notify->pResult);
                return TRUE;
            // Here the handler decides: TRUE ends the search, while FALSE lets later entries and
            // the base classes' maps have the notification too.
            case AfxSigNotify_b:
                if (notify != NULL &&
                    (this->*As<BOOL (CWnd::*)(NMHDR*, LRESULT*)>(entry))(notify->pNMHDR, notify->pResult))
                    return TRUE;
                continue;
            case AfxSigNotify_bw:
                if (notify != NULL && (this->*As<BOOL (CWnd::*)(UINT, NMHDR*, LRESULT*)>(entry))(
                                          nID, notify->pNMHDR, notify->pResult))
                    return TRUE;
                continue;
            default:
                continue;
            }
        }
    }
    return FALSE;
}

void CWnd::DoDataExchange(CDataExchange*) {}

void CWnd::PostNcDestroy() {}

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
ON_WM_NCDESTROY()
END_MESSAGE_MAP()

int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
// The map above lists only the window's last message, so these stock handlers run when a derived
// class maps them or its override calls them. They then give the current message its default
// processing.
void CWnd::OnClose() { Default(); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
HCURSOR CWnd::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnInitMenu(CMenu*) { Default(); }
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }

// The window's last message: the default processing, then the window leaves its object, which may
// delete itself in PostNcDestroy.
void CWnd::OnNcDestroy() {
    // If something else subclassed the window after this object, the current procedure is not
    // AfxWndProc, and writing the old one back would cut that other procedure out. The check is
    // made before the default processing runs.
    auto ownProcedure = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC));
    Default();
    if (ownProcedure == &AfxWndProc && m_pfnSuper != NULL)
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    // The object must be fully detached before PostNcDestroy, whose override may delete it. The
    // destructor then finds no handle and leaves the window alone, and nothing here uses the
    // object afterwards.
    m_pfnSuper = NULL;
    Detach();
    PostNcDestroy();
}

BOOL CWnd::PreTranslateMessage(MSG* pMsg) {
    // The tooltip filter only gets to look at the message. FALSE is returned either way, so
    // dispatch continues.
    if ((m_nFlags & WF_TOOLTIPS) != 0)
        afximpl::FilterToolTipMessage(this, pMsg);
    return FALSE;
}

BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
    // The message is offered to the window it is for, then upwards, skipping windows without a
    // permanent object. The stop window still gets its turn before the walk ends, and a null stop
    // means going to the top.
    for (HWND hWnd = pMsg->hwnd; hWnd != NULL; hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = FromHandlePermanent(hWnd);
        if (pWnd != NULL && pWnd->PreTranslateMessage(pMsg))
            return TRUE;
        if (hWnd == hWndStop)
            break;
    }
    return FALSE;
}

BOOL CWnd::PreTranslateInput(LPMSG lpMsg) {
    // Only keyboard and mouse messages are tried as dialog input. Others, such as WM_TIMER, return
    // FALSE and are dispatched as usual.
    bool key = lpMsg->message >= WM_KEYFIRST && lpMsg->message <= WM_KEYLAST;
    bool mouse = lpMsg->message >= WM_MOUSEFIRST && lpMsg->message <= WM_MOUSELAST;
    return key || mouse ? IsDialogMessage(lpMsg) : FALSE;
}

BOOL CWnd::IsDialogMessage(LPMSG lpMsg) { return ::IsDialogMessageA(m_hWnd, lpMsg); }

BOOL AfxPreTranslateMessage(MSG* pMsg) {
    CWinApp* app = AfxGetApp();
    return app != NULL ? app->PreTranslateMessage(pMsg) : CWnd::WalkPreTranslateTree(NULL, pMsg);
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange exchange(this, bSaveAndValidate);
    // The window is locked out before any control is touched, so setting an edit's text does not
    // run its change handler. The earlier value is kept because exchanges can nest.
    HWND previous = afximpl::ExchangeLockout(m_hWnd);
    BOOL ok = FALSE;
    try {
        DoDataExchange(&exchange);
        ok = TRUE;
    } catch (CUserException* failure) {
        failure->Delete();
    }
    afximpl::ExchangeLockout(previous);
    return ok;
}

int CWnd::RunModalLoop(DWORD) {
    // This flag only marks that a loop is running. WF_CONTINUEMODAL is the one that keeps it
    // going, and it has to be set beforehand, because ContinueModal is what the loop's ended test
    // asks.
    m_nFlags |= WF_MODALLOOP;
    standin::ModalLoop loop;
    loop.dialog = m_hWnd;
    loop.ended = [this] { return !ContinueModal(); };
    loop.preTranslate = [](MSG& message) { return AfxPreTranslateMessage(&message) != FALSE; };
    loop.end = [this](INT_PTR result) {
        // The handle is read first, then the result is stored and the continue flag cleared, and
        // only then is the dialog ended. The result is thus in place by the time the loop asks for
        // it.
        HWND hWnd = m_hWnd;
        EndModalLoop(static_cast<int>(result));
        ::EndDialog(hWnd, result);
    };
    loop.result = [this] { return static_cast<INT_PTR>(m_nModalResult); };
    standin::RunModalLoop(loop);
    m_nFlags &= ~static_cast<UINT>(WF_MODALLOOP);
    return m_nModalResult;
}

BOOL CWnd::ContinueModal() { return (m_nFlags & WF_CONTINUEMODAL) != 0; }

void CWnd::EndModalLoop(int nResult) {
    m_nModalResult = nResult;
    // Only the call that clears the flag posts a message. WM_NULL does nothing in itself, but it
    // wakes a loop waiting for input so that it notices the cleared flag.
    if ((m_nFlags & WF_CONTINUEMODAL) != 0) {
        m_nFlags &= ~static_cast<UINT>(WF_CONTINUEMODAL);
        if (m_hWnd != NULL)
            ::PostMessageA(m_hWnd, WM_NULL, 0, 0);
    }
}
