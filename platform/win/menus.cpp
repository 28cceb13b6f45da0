// Menus: menu bars, popup menus and the windows' system menus, with their items and states, and
// TrackPopupMenu, whose choice the user layer gives through the popup-menu chooser.
#include "window_internal.h"

#include "standin/windowing.h"

#include <errhandlingapi.h>

#include <unordered_map>

namespace standin::windowing {
namespace {

// MakeItem keeps just the bits in these two masks, so lookup flags such as MF_BYPOSITION that
// arrive in the same argument are not stored with the item.
constexpr UINT kKindFlags = MF_SEPARATOR | MF_POPUP | MF_BITMAP | MF_OWNERDRAW;
constexpr UINT kStateFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT | MF_MENUBARBREAK |
                             MF_MENUBREAK | MF_RIGHTJUSTIFY;
// Deeper nesting than this is taken for a menu that contains itself.
constexpr int kDeepestNesting = 32;

// The submenu is held as a handle, not a pointer, because it can be destroyed on its own while
// this item still names it. Code that follows it therefore looks it up again with FindMenu and
// copes with a missing menu.
struct MenuItem {
    UINT flags = 0;
    // For an MF_POPUP item this is the submenu's handle as a number; otherwise it is the command
    // id.
    UINT_PTR id = 0;
    std::string text;
    HMENU submenu = nullptr;
};

struct Menu {
    bool popup = false;
    // Set only by MakeSystemMenu. When it is not null, TrackPopupMenu reports the choice as
    // WM_SYSCOMMAND instead of WM_COMMAND.
    HWND systemMenuOf = nullptr;
    std::vector<MenuItem> items;
};

struct MenuTable {
    // The table owns the menus through unique_ptr, so a Menu pointer stays valid when the map
    // grows, but not once that menu is destroyed.
    std::unordered_map<uintptr_t, std::unique_ptr<Menu>> menus;
    uintptr_t lastHandle = 0;
    PopupMenuChooser chooser;
};

// The one table of the process, made on first use. Callers hold StateLock while they use it, and
// the helpers that return Menu pointers rely on that same lock.
MenuTable& Menus() {
    static MenuTable table;
    return table;
}

Menu* FindMenu(HMENU menu) {
    auto& menus = Menus().menus;
    auto found = menus.find(reinterpret_cast<uintptr_t>(menu));
    return found != menus.end() ? found->second.get() : nullptr;
}

// Use this for handles the caller passed in, since it sets the last error. FindMenu is for handles
// that may be stale without that being an error.
Menu* RequireMenu(HMENU menu) {
    Menu* found = FindMenu(menu);
    if (found == nullptr)
        SetLastError(ERROR_INVALID_MENU_HANDLE);
    return found;
}

HMENU NewMenu(bool popup) {
    // GetSystemMenu already holds this lock when it gets here through MakeSystemMenu, so the lock
    // has to allow being taken again by the same thread.
    Guard guard(StateLock());
    MenuTable& table = Menus();
    // The counter only goes up, so a destroyed menu's handle is not given to a later menu and
    // stale handles simply fail the lookup. The first handle is 0x20000 + 4 * 1 = 0x20004, which
    // also keeps null out of the table.
    HMENU handle = reinterpret_cast<HMENU>(0x20000 + 4 * ++table.lastHandle);
    auto menu = std::make_unique<Menu>();
    menu->popup = popup;
    table.menus.emplace(reinterpret_cast<uintptr_t>(handle), std::move(menu));
    return handle;
}

void DestroyMenuTree(HMENU handle) {
    auto& menus = Menus().menus;
    auto found = menus.find(reinterpret_cast<uintptr_t>(handle));
    // Null and already destroyed handles end here without an error, so callers need not check
    // first.
    if (found == menus.end())
        return;
    // The menu leaves the table before its submenus are visited. The recursive calls erase from
    // the same map, and a menu that contains itself through others is no longer found the second
    // time, which ends the recursion.
    std::unique_ptr<Menu> menu = std::move(found->second);
    menus.erase(found);
    for (const MenuItem& item : menu->items) {
        if ((item.flags & MF_POPUP) != 0)
            DestroyMenuTree(item.submenu);
    }
}

// Fills item from the arguments of an insert or modify call. On failure the last error is set and
// item may be half filled, so callers must drop it.
bool MakeItem(HMENU owner, UINT flags, UINT_PTR id, LPCSTR text, MenuItem& item) {
    item.flags = flags & (kKindFlags | kStateFlags);
    item.id = id;
    if ((flags & MF_POPUP) != 0) {
        item.submenu = reinterpret_cast<HMENU>(id);
        // Only a menu placed directly in itself is refused here. A longer loop, A in B in A,
        // passes, and Locate's depth limit deals with it.
        if (item.submenu == owner) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return false;
        }
        if (RequireMenu(item.submenu) == nullptr)
            return false;
    }
    // Text is copied for string items, including those that open a submenu; for the other kinds
    // the argument need not be a string and is not read.
    if ((flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) == 0 && text != nullptr)
        item.text = text;
    return true;
}

// Names an item by menu and index, because inserting and erasing need the containing menu, which
// may be a submenu of the one asked for. It is good only under the lock and until that menu's
// items change.
struct Location {
    Menu* menu = nullptr;
    size_t index = 0;
};

// By position in the menu itself, or by command id in the menu and its submenus, depth first; a
// submenu item is also found by its submenu's handle.
bool Locate(Menu& menu, UINT item, UINT flags, Location& found, int depth = 0) {
    // Positions do not descend: in a menu of three items, 0 to 2 are found and 3 fails, whatever
    // the submenus hold.
    if ((flags & MF_BYPOSITION) != 0) {
        if (item >= menu.items.size())
            return false;
        found = Location{&menu, item};
        return true;
    }
    for (size_t i = 0; i < menu.items.size(); ++i) {
        const MenuItem& entry = menu.items[i];
        bool submenu = (entry.flags & MF_POPUP) != 0;
        // A submenu's handle is cut to UINT before comparing, since item has only that width.
        if ((!submenu && entry.id == item) ||
            (submenu && static_cast<UINT>(reinterpret_cast<UINT_PTR>(entry.submenu)) == item)) {
            found = Location{&menu, i};
            return true;
        }
        // A submenu destroyed separately gives null here and is skipped. The search continues with
        // the next entry.
        Menu* inner = submenu ? FindMenu(entry.submenu) : nullptr;
        if (inner != nullptr && depth < kDeepestNesting && Locate(*inner, item, flags, found, depth + 1))
            return true;
    }
    return false;
}

// Tells the two failures apart through the last error: the menu does not exist, or it exists but
// has no such item.
bool LocateIn(HMENU menu, UINT item, UINT flags, Location& found) {
    Menu* owner = RequireMenu(menu);
    if (owner == nullptr)
        return false;
    if (!Locate(*owner, item, flags, found)) {
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return false;
    }
    return true;
}

// Takes the item out; destroys its submenu when asked.
BOOL TakeOut(HMENU menu, UINT position, UINT flags, bool destroySubmenu) {
    Guard guard(StateLock());
    Location found;
    if (!LocateIn(menu, position, flags, found))
        return FALSE;
    // Copied, not referenced, because the erase below destroys the stored item while its flags and
    // submenu are still needed. Without destroySubmenu the submenu stays alive under its own
    // handle.
    MenuItem item = found.menu->items[found.index];
    found.menu->items.erase(found.menu->items.begin() + static_cast<std::ptrdiff_t>(found.index));
    if (destroySubmenu && (item.flags & MF_POPUP) != 0)
        DestroyMenuTree(item.submenu);
    return TRUE;
}

// Sets the bits of mask to those of flags; gives the previous bits, or -1 when there is no item.
LONG ChangeState(HMENU menu, UINT item, UINT flags, UINT mask) {
    Guard guard(StateLock());
    Location found;
    if (!LocateIn(menu, item, flags, found))
        return -1;
    MenuItem& entry = found.menu->items[found.index];
    // The argument flags carries both the lookup mode and the new bits, and mask separates them.
    // For EnableMenuItem on an item with MF_GRAYED (1), passing MF_BYPOSITION | MF_ENABLED gives
    // previous = 1 and leaves the bit clear; MF_CHECKED and the item's kind are untouched.
    UINT previous = entry.flags & mask;
    entry.flags = (entry.flags & ~mask) | (flags & mask);
    return static_cast<LONG>(previous);
}

struct SystemItem {
    const char* text;
    UINT id;
};

// In menu order; the entry with a null text becomes a separator.
constexpr SystemItem kSystemItems[] = {
    {"还原(&R)", SC_RESTORE},       {"移动(&M)", SC_MOVE},       {"大小(&S)", SC_SIZE},
    {"最小化(&N)", SC_MINIMIZE},    {"最大化(&X)", SC_MAXIMIZE}, {nullptr, 0},
    {"关闭(&C)\tAlt+F4", SC_CLOSE},
};

// Which items of the system menu the window's style allows.
bool SystemItemEnabled(UINT id, const Window& window) {
    DWORD style = window.style;
    // Minimised or maximised. A maximised window thus has Restore enabled but Move, Size and
    // Maximise greyed, while a minimised one can still be moved.
    bool sized = (style & (WS_MINIMIZE | WS_MAXIMIZE)) != 0;
    switch (id) {
    case SC_RESTORE:
        return sized;
    case SC_MOVE:
        return (style & WS_MAXIMIZE) == 0;
    case SC_SIZE:
        return (style & WS_THICKFRAME) != 0 && !sized;
    case SC_MINIMIZE:
        return (style & WS_MINIMIZEBOX) != 0 && (style & WS_MINIMIZE) == 0;
    case SC_MAXIMIZE:
        return (style & WS_MAXIMIZEBOX) != 0 && (style & WS_MAXIMIZE) == 0;
    case SC_CLOSE:
        return (window.windowClass->style & CS_NOCLOSE) == 0;
    default:
        return true;
    }
}

HMENU MakeSystemMenu(const Window& window) {
    HMENU handle = NewMenu(true);
    Menu* menu = FindMenu(handle);
    // Marks the menu so that TrackPopupMenu can recognise it later from its handle alone.
    menu->systemMenuOf = window.handle;
    for (const SystemItem& entry : kSystemItems) {
        MenuItem item;
        if (entry.text == nullptr) {
            item.flags = MF_SEPARATOR;
        } else {
            item.id = entry.id;
            item.text = entry.text;
            // The state is taken from the window's style at this moment. GetSystemMenu keeps
            // returning the same menu, so a new look at the style comes only with a newly built
            // menu.
            item.flags = SystemItemEnabled(entry.id, window) ? MF_ENABLED : MF_GRAYED;
        }
        menu->items.push_back(item);
    }
    return handle;
}

} // namespace

// Takes handles rather than a window and accepts null or stale ones, as DestroyMenuTree ignores
// what it cannot find.
void DestroyWindowMenus(HMENU menuBar, HMENU systemMenu) {
    Guard guard(StateLock());
    DestroyMenuTree(menuBar);
    DestroyMenuTree(systemMenu);
}

} // namespace standin::windowing

using namespace standin::windowing;

extern "C" {

HMENU CreateMenu(void) { return NewMenu(false); }

HMENU CreatePopupMenu(void) { return NewMenu(true); }

BOOL DestroyMenu(HMENU menu) {
    Guard guard(StateLock());
    if (RequireMenu(menu) == nullptr)
        return FALSE;
    DestroyMenuTree(menu);
    return TRUE;
}

BOOL IsMenu(HMENU menu) {
    Guard guard(StateLock());
    return FindMenu(menu) != nullptr ? TRUE : FALSE;
}

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text) {
    // As an unsigned number -1 is larger than any position in use, so InsertMenuA cuts it down to
    // the end of the list.
    return InsertMenuA(menu, static_cast<UINT>(-1), flags | MF_BYPOSITION, id, text);
}

BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR text) {
    Guard guard(StateLock());
    Menu* owner = RequireMenu(menu);
    MenuItem item;
    if (owner == nullptr || !MakeItem(menu, flags, id, text, item))
        return FALSE;
    if ((flags & MF_BYPOSITION) != 0) {
        // A position past the end appends: 7 in a menu of three items becomes 3.
        size_t at = position < owner->items.size() ? position : owner->items.size();
        owner->items.insert(owner->items.begin() + static_cast<std::ptrdiff_t>(at), item);
        return TRUE;
    }
    Location found;
    if (!LocateIn(menu, position, flags, found))
        return FALSE;
    // By command the new item goes in front of the one found, inside the menu that holds it, which
    // can be a submenu.
    found.menu->items.insert(found.menu->items.begin() + static_cast<std::ptrdiff_t>(found.index), item);
    return TRUE;
}

BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR text) {
    Guard guard(StateLock());
    Location found;
    MenuItem item;
    // Both steps must succeed before the slot is touched, so a failed call leaves the old item as
    // it was.
    if (!LocateIn(menu, position, flags, found) || !MakeItem(menu, flags, id, text, item))
        return FALSE;
    MenuItem& slot = found.menu->items[found.index];
    HMENU oldSubmenu = (slot.flags & MF_POPUP) != 0 ? slot.submenu : nullptr;
    slot = item;
    // The replaced submenu is destroyed with its item, unless the new item uses the same one, as
    // when only the text or state changes.
    if (oldSubmenu != nullptr && oldSubmenu != item.submenu)
        DestroyMenuTree(oldSubmenu);
    return TRUE;
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return TakeOut(menu, position, flags, false); }

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return TakeOut(menu, position, flags, true); }

BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
    return ChangeState(menu, item, enable, MF_GRAYED | MF_DISABLED);
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
    // A missing item's -1 comes out as 0xFFFFFFFF, which differs from the two real results, 0 and
    // MF_CHECKED.
    return static_cast<DWORD>(ChangeState(menu, item, check, MF_CHECKED));
}

int GetMenuItemCount(HMENU menu) {
    Guard guard(StateLock());
    Menu* found = RequireMenu(menu);
    return found != nullptr ? static_cast<int>(found->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
    Guard guard(StateLock());
    Menu* found = RequireMenu(menu);
    if (found == nullptr || position < 0 || static_cast<size_t>(position) >= found->items.size())
        return static_cast<UINT>(-1);
    const MenuItem& item = found->items[static_cast<size_t>(position)];
    // A submenu item has no command id, so it gives the same -1 as a bad position.
    return (item.flags & MF_POPUP) != 0 ? static_cast<UINT>(-1) : static_cast<UINT>(item.id);
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    Guard guard(StateLock());
    Location found;
    if (!LocateIn(menu, item, flags, found))
        return static_cast<UINT>(-1);
    const MenuItem& entry = found.menu->items[found.index];
    if ((entry.flags & MF_POPUP) == 0)
        return entry.flags;
    Menu* submenu = FindMenu(entry.submenu);
    UINT count = submenu != nullptr ? static_cast<UINT>(submenu->items.size()) : 0;
    // The low byte holds the flags and the bits above it the submenu's item count: three items
    // under a greyed entry give (3 << 8) | 0x11 = 0x311. Flags above 0xFF are cut off because they
    // would mix with the count.
    return (count << 8) | (entry.flags & 0xFF);
}

int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags) {
    Guard guard(StateLock());
    Location found;
    if (!LocateIn(menu, item, flags, found))
        return 0;
    const std::string& text = found.menu->items[found.index].text;
    // Without a buffer the full length is given, so a caller can size one first.
    if (buffer == nullptr)
        return static_cast<int>(text.size());
    return CopyTextCut(text, buffer, size);
}

HMENU GetSubMenu(HMENU menu, int position) {
    Guard guard(StateLock());
    Menu* found = RequireMenu(menu);
    if (found == nullptr || position < 0 || static_cast<size_t>(position) >= found->items.size())
        return nullptr;
    const MenuItem& item = found->items[static_cast<size_t>(position)];
    return (item.flags & MF_POPUP) != 0 && FindMenu(item.submenu) != nullptr ? item.submenu : nullptr;
}

HMENU GetMenu(HWND window) {
    Guard guard(StateLock());
    Window* found = RequireWindow(window);
    // The bar may have been destroyed with DestroyMenu while the window still names it; such a
    // handle is reported as no menu.
    return found != nullptr && IsTopLevel(*found) && FindMenu(found->menu) != nullptr ? found->menu : nullptr;
}

BOOL SetMenu(HWND window, HMENU menu) {
    Guard guard(StateLock());
    Window* found = RequireWindow(window);
    if (found == nullptr)
        return FALSE;
    if (!IsTopLevel(*found)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (menu != nullptr && RequireMenu(menu) == nullptr)
        return FALSE;
    // The previous bar is only detached, not destroyed, so it remains the caller's to destroy.
    // NULL leaves the window without one.
    found->menu = menu;
    return TRUE;
}

BOOL DrawMenuBar(HWND window) {
    Guard guard(StateLock());
    return RequireWindow(window) != nullptr ? TRUE : FALSE;
}

HMENU GetSystemMenu(HWND window, BOOL revert) {
    Guard guard(StateLock());
    Window* found = RequireWindow(window);
    if (found == nullptr)
        return nullptr;
    if (revert) {
        // Dropping the menu discards the caller's changes to it; the next call without revert
        // builds a new one from the current style.
        DestroyMenuTree(found->systemMenu);
        found->systemMenu = nullptr;
        return nullptr;
    }
    if ((found->style & WS_SYSMENU) == 0)
        return nullptr;
    // True both before the first request and after someone destroyed the menu by its handle, so
    // either way a new one is made.
    if (FindMenu(found->systemMenu) == nullptr)
        found->systemMenu = MakeSystemMenu(*found);
    return found->systemMenu;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    standin::PopupMenuChooser chooser;
    bool systemMenu = false;
    {
        // The lock covers only this block. The chooser is copied and the menu's kind noted here,
        // because the message and the chooser below run other code that may change or destroy
        // menus, or wait for another thread that needs the lock.
        Guard guard(StateLock());
        Menu* found = RequireMenu(menu);
        if (found == nullptr || RequireWindow(owner) == nullptr)
            return FALSE;
        chooser = Menus().chooser;
        systemMenu = found->systemMenuOf != nullptr;
    }
    // Sent before the choice so that the owner can still add, check or grey items. The high word
    // is 1 for a system menu, making lParam 0x10000.
    if ((flags & TPM_NONOTIFY) == 0)
        SendMessageA(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                     MAKELPARAM(0, systemMenu ? 1 : 0));
    // With no chooser set the result is 0, the same as a menu closed without a choice.
    UINT chosen = chooser ? chooser(menu, owner, POINT{x, y}) : 0;
    // The id goes straight back to the caller and no command is posted, so the choice is not
    // handled twice.
    if ((flags & TPM_RETURNCMD) != 0)
        return static_cast<BOOL>(chosen);
    if (chosen != 0) {
        if (systemMenu)
            PostMessageA(owner, WM_SYSCOMMAND, chosen, MAKELPARAM(x, y));
        else
            PostMessageA(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    }
    // TRUE means the menu was shown, even when nothing was chosen.
    return TRUE;
}

} // extern "C"

namespace standin {

// Gives back the previous chooser so that a caller can put it back later. A TrackPopupMenu already
// under way keeps using its own copy, and an empty chooser makes later menus end without a choice.
PopupMenuChooser SetPopupMenuChooser(PopupMenuChooser chooser) {
    windowing::Guard guard(windowing::StateLock());
    PopupMenuChooser previous = std::move(windowing::Menus().chooser);
    windowing::Menus().chooser = std::move(chooser);
    return previous;
}

} // namespace standin
