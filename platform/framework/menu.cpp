// CMenu over the menu functions, with temporary objects for menu handles, and the GDI objects of
// the framework (bitmaps from resources).
#include <afxwin.h>

#include <memory>
#include <unordered_map>

namespace {

// Wraps menu and GDI handles in objects that own them: Attach takes a handle into an empty object,
// Detach gives it up, and the destructor destroys whatever is still held. The create and load
// methods pass their new handle through Attach, so a NULL result becomes FALSE. FromHandle instead
// wraps a handle owned elsewhere in an object kept in a per-thread map. Such an object must lose
// its handle before it is deleted, or ~CMenu would destroy a menu still in use.
struct TemporaryMenus {
    std::unordered_map<HMENU, std::unique_ptr<CMenu>> menus;
    ~TemporaryMenus() { Clear(); }
    void Clear() {
        for (auto& [handle, menu] : menus)
            menu->m_hMenu = NULL;
        menus.clear();
    }
};

TemporaryMenus& Temporaries() {
    thread_local TemporaryMenus temporaries;
    return temporaries;
}

} // namespace

CMenu::CMenu() : m_hMenu(NULL) {}

CMenu::~CMenu() { DestroyMenu(); }

CMenu* CMenu::FromHandle(HMENU hMenu) {
    if (hMenu == NULL)
        return NULL;
    auto& menus = Temporaries().menus;
    // Entries whose menu no longer exists are dropped on each lookup, so dead handles do not pile
    // up. The requested handle is exempt, so an object already given out for it survives the call.
    for (auto it = menus.begin(); it != menus.end();) {
        if (it->first != hMenu && !::IsMenu(it->first)) {
            it->second->m_hMenu = NULL;
            it = menus.erase(it);
        } else {
            ++it;
        }
    }
    auto found = menus.find(hMenu);
    if (found != menus.end())
        return found->second.get();
    auto made = std::make_unique<CMenu>();
    made->m_hMenu = hMenu;
    return menus.emplace(hMenu, std::move(made)).first->second.get();
}

// Pointers obtained earlier on this thread from FromHandle or GetSubMenu dangle after this.
void CMenu::DeleteTempMap() { Temporaries().Clear(); }

BOOL CMenu::Attach(HMENU hMenu) {
    // A second handle is refused, since overwriting the first would lose it without destroying it.
    if (hMenu == NULL || m_hMenu != NULL)
        return FALSE;
    m_hMenu = hMenu;
    return TRUE;
}

HMENU CMenu::Detach() {
    HMENU hMenu = m_hMenu;
    m_hMenu = NULL;
    return hMenu;
}

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
BOOL CMenu::LoadMenu(UINT nIDResource) { return LoadMenu(MAKEINTRESOURCE(nIDResource)); }
BOOL CMenu::LoadMenu(LPCTSTR lpszResourceName) {
    return Attach(::LoadMenuA(AfxGetResourceHandle(), lpszResourceName));
}

BOOL CMenu::DestroyMenu() {
    if (m_hMenu == NULL)
        return FALSE;
    // Detach clears m_hMenu before the menu is destroyed, so the destructor later finds NULL and
    // does not destroy it twice.
    return ::DestroyMenu(Detach());
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
    return ::AppendMenuA(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
    return ::InsertMenuA(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
    return ::ModifyMenuA(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags) { return ::RemoveMenu(m_hMenu, nPosition, nFlags); }
BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags) { return ::DeleteMenu(m_hMenu, nPosition, nFlags); }
UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
    return static_cast<UINT>(::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable));
}
UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) {
    return static_cast<UINT>(::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck));
}
// A failure result of -1 comes out of the cast as 4294967295, so test for that value and not for a
// negative one.
UINT CMenu::GetMenuItemCount() const { return static_cast<UINT>(::GetMenuItemCount(m_hMenu)); }
UINT CMenu::GetMenuItemID(int nPos) const { return ::GetMenuItemID(m_hMenu, nPos); }
UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const { return ::GetMenuState(m_hMenu, nID, nFlags); }
int CMenu::GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const {
    return ::GetMenuStringA(m_hMenu, nIDItem, lpString, nMaxCount, nFlags);
}
int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
    // With no buffer the call only reports the text length; a missing item and an empty text both
    // end as 0 with rString emptied.
    int length = ::GetMenuStringA(m_hMenu, nIDItem, NULL, 0, nFlags);
    if (length <= 0) {
        rString.Empty();
        return 0;
    }
    // One extra byte holds the terminator: for "Open" the length is 4, the buffer and the count
    // passed are 5.
    std::unique_ptr<char[]> buffer(new char[static_cast<size_t>(length) + 1]);
    ::GetMenuStringA(m_hMenu, nIDItem, buffer.get(), length + 1, nFlags);
    rString = CString(buffer.get(), length);
    return length;
}
// The result is a temporary object, or NULL where the item has no submenu; the parent menu keeps
// ownership.
CMenu* CMenu::GetSubMenu(int nPos) const { return FromHandle(::GetSubMenu(m_hMenu, nPos)); }

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd != NULL ? pWnd->m_hWnd : NULL, lpRect);
}

CGdiObject::~CGdiObject() { DeleteObject(); }

BOOL CGdiObject::Attach(HGDIOBJ hObject) {
    if (hObject == NULL || m_hObject != NULL)
        return FALSE;
    m_hObject = hObject;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ hObject = m_hObject;
    m_hObject = NULL;
    return hObject;
}

BOOL CGdiObject::DeleteObject() {
    if (m_hObject == NULL)
        return FALSE;
    // As in CMenu, the member is emptied first, so the object holds nothing even if the deletion
    // fails.
    return ::DeleteObject(Detach());
}

BOOL CBitmap::LoadBitmap(UINT nIDResource) { return LoadBitmap(MAKEINTRESOURCE(nIDResource)); }
BOOL CBitmap::LoadBitmap(LPCTSTR lpszResourceName) {
    return Attach(::LoadBitmapA(AfxGetResourceHandle(), lpszResourceName));
}
int CBitmap::GetBitmap(BITMAP* pBitMap) { return ::GetObjectA(m_hObject, sizeof(BITMAP), pBitMap); }
