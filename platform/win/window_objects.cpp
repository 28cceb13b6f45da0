// Window objects: creation and destruction, parents and owners, text, state, window values, the
// default window procedure, sending, and the keyboard focus.
#include "window_internal.h"

#include "standin/windowing.h"

#include <errhandlingapi.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace standin::windowing {
namespace {

// Keeps this process's windows in one table keyed by handle, and builds on it the calls that
// create, destroy, link, query and message windows. Table access happens under StateLock, which
// the extern "C" calls and some helpers take, while lookups such as FindWindowObject expect their
// caller to hold it. Messages go from SendMessageA through CallProcedureOf to the window's
// procedure, which may hand them on to DefWindowProcA for the stock behaviour. The lock is
// released before a procedure runs, because a procedure may call back into these functions and
// even destroy the window. Code that needs a window after a send therefore looks it up again by
// handle instead of keeping the pointer.
struct WindowTable {
    std::unordered_map<uintptr_t, std::unique_ptr<Window>> windows;
    uint32_t lastSerial = 0;
};

WindowTable& Table() {
    static WindowTable table;
    return table;
}

// Handles carry the process id in their upper half, so that every process's handles differ and a
// handle tells which process owns it.
HWND NewHandle() {
    // The serial is raised before use, so the first one is 1: process id 5 gives 0x500000001 as
    // its first handle, then 0x500000002.
    uint64_t value = (static_cast<uint64_t>(CurrentProcessId()) << 32) | ++Table().lastSerial;
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(value));
}

// The upper half is zero, so NewHandle cannot produce this value in a process with a nonzero id.
// No Window object stands behind it, which is why callers test IsDesktop separately.
constexpr uintptr_t kDesktopHandle = 0x10010;

// The platform's SW_FORCEMINIMIZE, the last ShowWindow command.
constexpr int kForceMinimize = 11;

// Default size of an overlapped window created with CW_USEDEFAULT.
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;

// Climbs parent links, not owner links. Gives null for a null window or when a parent on the way
// has no object.
Window* TopLevelAncestor(Window* window) {
    while (window != nullptr && window->parent != nullptr)
        window = FindWindowObject(window->parent);
    return window;
}

// Returns a copy made under the lock, so callers can send messages while they walk it even if a
// procedure adds or removes children.
std::vector<HWND> ChildrenOf(HWND handle) {
    Guard guard(StateLock());
    Window* window = FindWindowObject(handle);
    return window != nullptr ? window->children : std::vector<HWND>{};
}

// Flags the window and its descendants before any destroy message goes out. From then on a nested
// DestroyWindow on one of them returns FALSE, and CreateWindowExA refuses them as parent or owner.
// Owned windows are not reached here; DestroyWindow deals with them.
void MarkDestroying(Window& window) {
    window.destroying = true;
    for (HWND child : window.children) {
        if (Window* childWindow = FindWindowObject(child))
            MarkDestroying(*childWindow);
    }
}

// Parent first, then children, the reverse of FreeWindowTree. The child list is read after the
// parent has handled WM_DESTROY, so children that its handler removed are not visited.
void SendDestroyMessages(HWND handle) {
    SendMessageA(handle, WM_DESTROY, 0, 0);
    for (HWND child : ChildrenOf(handle))
        SendDestroyMessages(child);
}

// Undoes the links that tie a window to its parent, the window list, the message queue, the focus,
// its menus and its class, then frees the object. It sends no messages.
void RemoveWindowObject(HWND handle) {
    Guard guard(StateLock());
    Window* window = FindWindowObject(handle);
    if (window == nullptr)
        return;
    // A top-level window has a null parent, for which the lookup gives null, so this step is
    // skipped.
    if (Window* parent = FindWindowObject(window->parent))
        std::erase(parent->children, handle);
    UnlistWindow(*window);
    DropMessagesOf(handle);
    // The focus is cleared directly, without WM_KILLFOCUS, so that the thread does not keep the
    // handle of a window that is gone.
    if (FocusOf(window->threadId) == handle)
        SetFocusOf(window->threadId, nullptr);
    DestroyWindowMenus(window->menu, window->systemMenu);
    // Pairs with the increment in CreateWindowExA.
    --window->windowClass->windowCount;
    // Must stay last: erasing the entry frees the Window that the steps above read through the
    // pointer.
    Table().windows.erase(reinterpret_cast<uintptr_t>(handle));
}

// WM_NCDESTROY to the descendants (children first), then to the window, which then ends.
void FreeWindowTree(HWND handle) {
    // For a window A with children B and C, WM_NCDESTROY reaches B, then C, then A. Each child's
    // object is removed before the next window's turn.
    for (HWND child : ChildrenOf(handle))
        FreeWindowTree(child);
    SendMessageA(handle, WM_NCDESTROY, 0, 0);
    RemoveWindowObject(handle);
}

// The search starts at the parent, so a window is not its own ancestor, and owners do not count.
// The loop ends only because parent links form no cycle, which SetParent enforces.
bool HasAncestor(const Window& window, HWND ancestor) {
    for (Window* up = FindWindowObject(window.parent); up != nullptr; up = FindWindowObject(up->parent)) {
        if (up->handle == ancestor)
            return true;
    }
    return false;
}

// A window counts as visible when it and its whole parent chain have WS_VISIBLE, so hiding a
// parent hides its children without touching their styles.
bool VisibleWithAncestors(const Window& window) {
    for (const Window* up = &window; up != nullptr; up = FindWindowObject(up->parent)) {
        if ((up->style & WS_VISIBLE) == 0)
            return false;
    }
    return true;
}

// A window and its ancestors neither disabled nor minimised: it can take the focus.
bool CanTakeFocus(const Window& window) {
    for (const Window* up = &window; up != nullptr; up = FindWindowObject(up->parent)) {
        if ((up->style & (WS_DISABLED | WS_MINIMIZE)) != 0)
            return false;
    }
    return true;
}

// The object of a window of this process. For any other handle it sets the last error: access
// denied for the desktop and another process's window, an invalid handle for the rest.
Window* RequireLocalWindow(HWND handle) {
    Window* window = FindWindowObject(handle);
    if (window == nullptr) {
        ListedWindow entry;
        SetLastError(IsDesktop(handle) || FindOtherProcessWindow(handle, entry)
                         ? ERROR_ACCESS_DENIED
                         : ERROR_INVALID_WINDOW_HANDLE);
    }
    return window;
}

// Copies the procedure under the lock and calls it after the lock is gone. The call runs directly
// on the calling thread, whichever thread created the window. A handle without a local object
// gives 0 and a last error.
LRESULT CallProcedureOf(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC procedure = nullptr;
    {
        Guard guard(StateLock());
        Window* window = RequireLocalWindow(handle);
        if (window == nullptr)
            return 0;
        procedure = window->procedure;
    }
    return procedure(handle, message, wParam, lParam);
}

void SetOwnText(HWND handle, LPCSTR text) {
    Guard guard(StateLock());
    Window* window = FindWindowObject(handle);
    if (window == nullptr)
        return;
    window->text = text != nullptr ? text : "";
    // The listed entry carries the title that GetWindowTextA reads for another process's window,
    // so it is refreshed once the text has changed.
    UpdateListedWindow(*window);
}

// Window values addressed by GetWindowLong(Ptr) and SetWindowLong(Ptr); width is the size of the
// value in bytes (4 for the LONG forms, which have no procedure or handle values).
LONG_PTR ExchangeValue(HWND handle, int index, LONG_PTR value, size_t width, bool store) {
    // Old value and new value are handled under one lock, so the value returned is exactly the one
    // that was replaced.
    Guard guard(StateLock());
    Window* window = RequireWindow(handle);
    if (window == nullptr)
        return 0;
    auto invalid = [] {
        SetLastError(ERROR_INVALID_INDEX);
        return LONG_PTR{0};
    };
    LONG_PTR previous = 0;
    switch (index) {
    case GWL_STYLE:
        // Going through LONG sign-extends the 32-bit style: WS_POPUP alone, 0x80000000, comes back
        // as 0xFFFFFFFF80000000 in a 64-bit LONG_PTR.
        previous = static_cast<LONG>(window->style);
        if (store)
            window->style = static_cast<DWORD>(value);
        return previous;
    case GWL_EXSTYLE:
        previous = static_cast<LONG>(window->exStyle);
        if (store)
            window->exStyle = static_cast<DWORD>(value);
        return previous;
    case GWLP_ID:
        previous = static_cast<LONG_PTR>(window->id);
        if (store)
            window->id = static_cast<UINT_PTR>(value);
        return previous;
    case GWLP_USERDATA:
        previous = window->userData;
        if (store)
            window->userData = value;
        // The LONG form returns just the low 32 bits. Storing through it still replaces the whole
        // field, with the value widened from 32 bits, so a pointer kept here needs the LONG_PTR
        // form.
        return width == sizeof(LONG) ? static_cast<LONG>(previous) : previous;
    case GWLP_WNDPROC:
        if (width != sizeof(LONG_PTR))
            return invalid();
        previous = reinterpret_cast<LONG_PTR>(window->procedure);
        if (store) {
            // CallProcedureOf calls the stored pointer without a null check, so a null procedure
            // is refused and the old one stays.
            if (value == 0) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return 0;
            }
            window->procedure = reinterpret_cast<WNDPROC>(value);
        }
        return previous;
    case GWLP_HINSTANCE:
        if (width != sizeof(LONG_PTR))
            return invalid();
        previous = reinterpret_cast<LONG_PTR>(window->instance);
        if (store)
            window->instance = reinterpret_cast<HINSTANCE>(value);
        return previous;
    case GWLP_HWNDPARENT:
        if (width != sizeof(LONG_PTR))
            return invalid();
        // For a child this index reads the parent, and a store is ignored; the parent link is
        // changed by SetParent.
        if (!IsTopLevel(*window))
            return reinterpret_cast<LONG_PTR>(window->parent);
        previous = reinterpret_cast<LONG_PTR>(window->owner);
        if (store) {
            // The owner is raised to the top-level window above the handle given. An unknown
            // handle, or one that leads back to this window, clears the owner.
            Window* owner = TopLevelAncestor(FindWindowObject(reinterpret_cast<HWND>(value)));
            window->owner = owner != nullptr && owner != window ? owner->handle : nullptr;
        }
        return previous;
    default:
        break;
    }
    // The sign is tested first, so the cast cannot turn a negative index into a huge one. With 8
    // extra bytes, an 8-byte value fits at index 0 but not at 4 (4 + 8 = 12), while a 4-byte value
    // at index 4 just fits.
    if (index < 0 || static_cast<size_t>(index) + width > window->extraBytes.size())
        return invalid();
    unsigned char* bytes = window->extraBytes.data() + index;
    if (width == sizeof(LONG)) {
        LONG old = 0;
        // The index need not be a multiple of the value's size, so the bytes are copied instead of
        // being read through a typed pointer.
        std::memcpy(&old, bytes, width);
        LONG stored = static_cast<LONG>(value);
        if (store)
            std::memcpy(bytes, &stored, width);
        return old;
    }
    std::memcpy(&previous, bytes, width);
    if (store)
        std::memcpy(bytes, &value, width);
    return previous;
}

LRESULT DefaultSystemCommand(HWND handle, WPARAM command) {
    // The low four bits of a system command are not part of its identity: 0xF032 masks to 0xF030,
    // which is SC_MAXIMIZE.
    switch (command & 0xFFF0) {
    case SC_CLOSE:
        // Sends WM_CLOSE instead of destroying the window, so its procedure can still decline to
        // close.
        SendMessageA(handle, WM_CLOSE, 0, 0);
        break;
    case SC_MINIMIZE:
        ShowWindow(handle, SW_MINIMIZE);
        break;
    case SC_MAXIMIZE:
        ShowWindow(handle, SW_MAXIMIZE);
        break;
    case SC_RESTORE:
        ShowWindow(handle, SW_RESTORE);
        break;
    default:
        break;
    }
    return 0;
}

// Serves both WM_SETICON and WM_GETICON, returning the icon held before the call. Storing null
// empties the slot, and a selector other than ICON_BIG or ICON_SMALL gives 0.
LRESULT ExchangeIcon(HWND handle, WPARAM which, HICON icon, bool store) {
    Guard guard(StateLock());
    Window* window = FindWindowObject(handle);
    if (window == nullptr || (which != ICON_BIG && which != ICON_SMALL))
        return 0;
    HICON& slot = which == ICON_BIG ? window->bigIcon : window->smallIcon;
    HICON previous = slot;
    if (store)
        slot = icon;
    return reinterpret_cast<LRESULT>(previous);
}

} // namespace

HWND DesktopHandle() { return reinterpret_cast<HWND>(kDesktopHandle); }

bool IsDesktop(HWND window) { return window == DesktopHandle(); }

// The caller must hold StateLock, and the pointer is good only while it does. The table holds the
// objects through unique_ptr, so adding other windows does not move them. A null handle gives null
// without setting an error.
Window* FindWindowObject(HWND window) {
    if (window == nullptr)
        return nullptr;
    auto& windows = Table().windows;
    auto found = windows.find(reinterpret_cast<uintptr_t>(window));
    return found != windows.end() ? found->second.get() : nullptr;
}

// Unlike RequireLocalWindow, this reports an invalid handle for the desktop and for other
// processes' windows too.
Window* RequireWindow(HWND window) {
    Window* found = FindWindowObject(window);
    if (found == nullptr)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return found;
}

// Decided by the parent link and not by WS_CHILD, since SetParent changes the link and leaves the
// style as it was.
bool IsTopLevel(const Window& window) { return window.parent == nullptr; }

// The order is that of the hash table and carries no meaning. Windows still being created or
// destroyed are included, and the pointers hold only while the caller keeps the lock.
std::vector<Window*> LocalTopLevelWindows() {
    std::vector<Window*> result;
    for (auto& [value, window] : Table().windows) {
        if (IsTopLevel(*window))
            result.push_back(window.get());
    }
    return result;
}

size_t WindowObjectCount() { return Table().windows.size(); }

} // namespace standin::windowing

using namespace standin::windowing;

extern "C" {

// Works in two stages: the object is built and entered in the table under the lock, then
// WM_NCCREATE and WM_CREATE go out without it. The window must be in the table first, or the sends
// would not find its procedure.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    HWND handle = nullptr;
    {
        Guard guard(StateLock());
        auto windowClass = FindClassForWindow(className, instance);
        if (!windowClass) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        if (IsDesktop(parent))
            parent = nullptr;
        Window* parentWindow = nullptr;
        if (parent != nullptr) {
            parentWindow = FindWindowObject(parent);
            // A parent under destruction is refused because the walk over its children may already
            // have passed, and the new window would be left behind.
            if (parentWindow == nullptr || parentWindow->destroying) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return nullptr;
            }
        }
        bool child = (style & WS_CHILD) != 0;
        if (child && parentWindow == nullptr) {
            SetLastError(ERROR_TLW_WITH_WSCHILD);
            return nullptr;
        }
        // For a child the menu argument carries the control id, so it is checked as a menu only
        // for other windows.
        if (!child && menu != nullptr && !IsMenu(menu)) {
            SetLastError(ERROR_INVALID_MENU_HANDLE);
            return nullptr;
        }
        bool overlapped = !child && (style & WS_POPUP) == 0;
        if (overlapped)
            style |= WS_CAPTION | WS_CLIPSIBLINGS;
        // CW_USEDEFAULT in x makes y irrelevant, and likewise width decides for height below.
        // Popups and children then get a size of 0 by 0.
        if (x == CW_USEDEFAULT)
            x = y = 0;
        if (width == CW_USEDEFAULT) {
            width = overlapped ? kDefaultWidth : 0;
            height = overlapped ? kDefaultHeight : 0;
        }
        auto window = std::make_unique<Window>();
        window->handle = handle = NewHandle();
        window->windowClass = windowClass;
        window->style = style;
        window->exStyle = exStyle;
        // Negative sizes count as zero: x = 10 with width = -5 gives left 10 and right 10. The
        // creation messages still carry the size before this clamp.
        window->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
        window->procedure = windowClass->procedure;
        window->instance = instance;
        window->extraBytes.assign(static_cast<size_t>(windowClass->windowExtraBytes), 0);
        window->threadId = CurrentThreadId();
        if (child) {
            window->parent = parent;
            window->id = reinterpret_cast<UINT_PTR>(menu);
            // New children go to the end of the list, while SetParent inserts at the front. The
            // order matters to GetDlgItem, which takes the first match.
            parentWindow->children.push_back(handle);
        } else {
            // The owner has to be top-level: passing a button as parent makes the window that
            // holds the button the owner.
            Window* owner = TopLevelAncestor(parentWindow);
            window->owner = owner != nullptr ? owner->handle : nullptr;
            window->menu = menu;
            window->order = NewOrderKey(true);
        }
        ++windowClass->windowCount;
        Table().windows.emplace(reinterpret_cast<uintptr_t>(handle), std::move(window));
    }
    CREATESTRUCTA create{};
    create.lpCreateParams = param;
    create.hInstance = instance;
    create.hMenu = menu;
    create.hwndParent = parent;
    create.cy = height;
    create.cx = width;
    create.y = y;
    create.x = x;
    create.style = static_cast<LONG>(style);
    create.lpszName = windowName;
    create.lpszClass = className;
    create.dwExStyle = exStyle;
    // A zero answer abandons the window with WM_NCDESTROY but no WM_DESTROY, since WM_CREATE was
    // never sent.
    if (!SendMessageA(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
        FreeWindowTree(handle);
        return nullptr;
    }
    // The procedure may have destroyed the window while handling WM_NCCREATE and still have
    // returned nonzero.
    if (!IsWindow(handle))
        return nullptr;
    // Only -1 rejects the window here, and it then goes through the full DestroyWindow sequence.
    if (SendMessageA(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    Guard guard(StateLock());
    Window* window = FindWindowObject(handle);
    if (window == nullptr || window->destroying)
        return nullptr;
    // Listing waits until both creation messages have succeeded, so a window whose creation fails
    // is not listed by this call.
    if (IsTopLevel(*window))
        ListWindow(*window);
    return handle;
}

// Only the thread that created the window may destroy it. If A owns D and has a child B, D is
// destroyed completely first, then WM_DESTROY goes to A and B, and WM_NCDESTROY to B and A.
BOOL DestroyWindow(HWND handle) {
    std::vector<HWND> owned;
    {
        Guard guard(StateLock());
        Window* window = RequireLocalWindow(handle);
        if (window == nullptr)
            return FALSE;
        if (window->threadId != CurrentThreadId()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        // Stops recursion when a handler calls DestroyWindow again for the same window; no last
        // error is set.
        if (window->destroying)
            return FALSE;
        MarkDestroying(*window);
        UnlistWindow(*window);
        // Owned windows are collected as handles, because destroying one runs procedures that may
        // free others before their turn.
        for (Window* other : LocalTopLevelWindows()) {
            if (other->owner == handle && !other->destroying)
                owned.push_back(other->handle);
        }
    }
    for (HWND ownedWindow : owned)
        DestroyWindow(ownedWindow);
    SendDestroyMessages(handle);
    FreeWindowTree(handle);
    return TRUE;
}

BOOL IsWindow(HWND handle) {
    Guard guard(StateLock());
    if (IsDesktop(handle) || FindWindowObject(handle) != nullptr)
        return TRUE;
    ListedWindow entry;
    return FindOtherProcessWindow(handle, entry) ? TRUE : FALSE;
}

BOOL IsChild(HWND parent, HWND handle) {
    Guard guard(StateLock());
    Window* window = FindWindowObject(handle);
    return window != nullptr && parent != nullptr && HasAncestor(*window, parent) ? TRUE : FALSE;
}

// A child gives its parent and a popup its owner. An owned window without WS_POPUP gives null with
// no error, so null alone does not mean failure.
HWND GetParent(HWND handle) {
    Guard guard(StateLock());
    Window* window = FindWindowObject(handle);
    if (window == nullptr) {
        ListedWindow entry;
        if (!IsDesktop(handle) && !FindOtherProcessWindow(handle, entry))
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (!IsTopLevel(*window))
        return window->parent;
    return (window->style & WS_POPUP) != 0 ? window->owner : nullptr;
}

HWND SetParent(HWND handle, HWND parent) {
    Guard guard(StateLock());
    Window* window = RequireWindow(handle);
    if (window == nullptr)
        return nullptr;
    if (IsDesktop(parent))
        parent = nullptr;
    Window* newParent = nullptr;
    if (parent != nullptr) {
        newParent = RequireWindow(parent);
        if (newParent == nullptr)
            return nullptr;
        // A window placed under itself or one of its descendants would close a loop of parents,
        // and the walks up the chain would never end.
        if (newParent == window || HasAncestor(*newParent, handle)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
    }
    // A window that was top-level reports the desktop as its former parent, which keeps null free
    // to mean failure.
    HWND previous = IsTopLevel(*window) ? DesktopHandle() : window->parent;
    if (Window* oldParent = FindWindowObject(window->parent))
        std::erase(oldParent->children, handle);
    else
        UnlistWindow(*window);
    // Just the links change: WS_CHILD and WS_POPUP stay as they were, and a former owner is
    // dropped even when the window stays top-level.
    window->parent = parent;
    window->owner = nullptr;
    if (newParent != nullptr) {
        newParent->children.insert(newParent->children.begin(), handle);
    } else {
        window->order = NewOrderKey(true);
        ListWindow(*window);
    }
    return previous;
}

// Searches direct children only and returns the first match. Ids are compared as int, so a control
// created with an id of -1 is found by -1 although the stored field is wider and unsigned.
HWND GetDlgItem(HWND dialog, int id) {
    Guard guard(StateLock());
    Window* window = RequireWindow(dialog);
    if (window == nullptr)
        return nullptr;
    for (HWND child : window->children) {
        Window* control = FindWindowObject(child);
        if (control != nullptr && static_cast<int>(control->id) == id)
            return child;
    }
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

// Gives 0 for a top-level window without an error, and 0 with an error for an unknown handle.
int GetDlgCtrlID(HWND handle) {
    Guard guard(StateLock());
    Window* window = RequireWindow(handle);
    return window != nullptr && !IsTopLevel(*window) ? static_cast<int>(window->id) : 0;
}

// Goes through WM_SETTEXT, so a procedure that handles the message itself decides what happens to
// the text and what is reported.
BOOL SetWindowTextA(HWND handle, LPCSTR text) {
    return SendMessageA(handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0 ? TRUE : FALSE;
}

int GetWindowTextA(HWND handle, LPSTR buffer, int size) {
    if (buffer == nullptr || size < 1)
        return 0;
    // Terminated up front, so the failure paths leave an empty string in the buffer.
    buffer[0] = '\0';
    {
        Guard guard(StateLock());
        if (FindWindowObject(handle) == nullptr) {
            ListedWindow entry;
            // Text of another process's window comes from its listed entry; no message is sent to
            // it.
            if (FindOtherProcessWindow(handle, entry))
                return CopyTextCut(entry.title, buffer, size);
            if (!IsDesktop(handle))
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
    }
    return static_cast<int>(
        SendMessageA(handle, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND handle) {
    {
        Guard guard(StateLock());
        if (FindWindowObject(handle) == nullptr) {
            ListedWindow entry;
            if (FindOtherProcessWindow(handle, entry))
                return static_cast<int>(entry.title.size());
            if (!IsDesktop(handle))
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
    }
    return static_cast<int>(SendMessageA(handle, WM_GETTEXTLENGTH, 0, 0));
}

// Returns whether the window was disabled before the call, not whether the call succeeded.
// WM_ENABLE is sent after the style has changed.
BOOL EnableWindow(HWND handle, BOOL enable) {
    bool wasDisabled = false;
    bool losesFocus = false;
    {
        Guard guard(StateLock());
        Window* window = RequireWindow(handle);
        if (window == nullptr)
            return FALSE;
        wasDisabled = (window->style & WS_DISABLED) != 0;
        // Already in the wanted state, so neither the style nor the focus is touched and no
        // WM_ENABLE goes out.
        if (wasDisabled == !enable)
            return wasDisabled ? TRUE : FALSE;
        HWND focus = FocusOf(window->threadId);
        Window* focused = FindWindowObject(focus);
        // Disabling a window also takes the focus from a descendant, since CanTakeFocus rejects
        // windows with a disabled ancestor.
        losesFocus = !enable && focused != nullptr && (focus == handle || HasAncestor(*focused, handle));
    }
    if (losesFocus)
        SetFocus(nullptr);
    {
        // The WM_KILLFOCUS handler may have destroyed the window, so it is looked up afresh.
        Guard guard(StateLock());
        Window* window = FindWindowObject(handle);
        if (window == nullptr)
            return wasDisabled ? TRUE : FALSE;
        if (enable)
            window->style &= ~static_cast<DWORD>(WS_DISABLED);
        else
            window->style |= WS_DISABLED;
    }
    SendMessageA(handle, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled ? TRUE : FALSE;
}

// Looks at the window's own style; a disabled parent does not change the answer.
BOOL IsWindowEnabled(HWND handle) {
    Guard guard(StateLock());
    Window* window = RequireWindow(handle);
    return window != nullptr && (window->style & WS_DISABLED) == 0 ? TRUE : FALSE;
}

// Returns whether the window was visible before, judged by its own style. It changes style bits
// and leaves the rectangle alone.
BOOL ShowWindow(HWND handle, int command) {
    if (command < SW_HIDE || command > kForceMinimize) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    bool wasVisible = false;
    bool show = command != SW_HIDE;
    {
        Guard guard(StateLock());
        Window* window = RequireWindow(handle);
        if (window == nullptr)
            return FALSE;
        wasVisible = (window->style & WS_VISIBLE) != 0;
    }
    // Sent only on a real change and before the style is updated, so a handler still sees the old
    // state.
    if (wasVisible != show)
        SendMessageA(handle, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    Guard guard(StateLock());
    Window* window = FindWindowObject(handle);
    if (window == nullptr)
        return wasVisible ? TRUE : FALSE;
    constexpr DWORD kSizeState = WS_MINIMIZE | WS_MAXIMIZE;
    switch (command) {
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
        // The size commands clear both bits before setting at most one, so a window is not left
        // minimised and maximised at once by this call. The remaining commands keep the size
        // state.
        window->style &= ~kSizeState;
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case kForceMinimize:
        window->style = (window->style & ~kSizeState) | WS_MINIMIZE;
        break;
    case SW_SHOWMAXIMIZED:
        window->style = (window->style & ~kSizeState) | WS_MAXIMIZE;
        break;
    default:
        break;
    }
    // Every command except SW_HIDE sets WS_VISIBLE, the minimising ones included.
    if (show)
        window->style |= WS_VISIBLE;
    else
        window->style &= ~static_cast<DWORD>(WS_VISIBLE);
    return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND handle) {
    Guard guard(StateLock());
    Window* window = FindWindowObject(handle);
    return window != nullptr && VisibleWithAncestors(*window) ? TRUE : FALSE;
}

BOOL IsIconic(HWND handle) {
    Guard guard(StateLock());
    Window* window = FindWindowObject(handle);
    return window != nullptr && (window->style & WS_MINIMIZE) != 0 ? TRUE : FALSE;
}

BOOL IsZoomed(HWND handle) {
    Guard guard(StateLock());
    Window* window = FindWindowObject(handle);
    return window != nullptr && (window->style & WS_MAXIMIZE) != 0 ? TRUE : FALSE;
}

// Null is returned on failure but also when nothing had the focus before. A disabled or minimised
// window, or one below such a window, is refused without a last error.
HWND SetFocus(HWND handle) {
    DWORD thread = CurrentThreadId();
    HWND previous = nullptr;
    {
        Guard guard(StateLock());
        previous = FocusOf(thread);
        if (handle != nullptr) {
            Window* window = RequireWindow(handle);
            if (window == nullptr)
                return nullptr;
            if (window->threadId != thread) {
                SetLastError(ERROR_ACCESS_DENIED);
                return nullptr;
            }
            if (handle == previous)
                return previous;
            if (!CanTakeFocus(*window))
                return nullptr;
        }
        // Recorded before the messages go out, so GetFocus already reports the new window inside
        // the WM_KILLFOCUS handler.
        SetFocusOf(thread, handle);
    }
    if (previous != nullptr && IsWindow(previous))
        SendMessageA(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(handle), 0);
    // The WM_KILLFOCUS handler may have moved the focus on or destroyed the target, and then
    // WM_SETFOCUS would be false news.
    if (handle != nullptr && GetFocus() == handle)
        SendMessageA(handle, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

HWND GetFocus(void) {
    Guard guard(StateLock());
    HWND focus = FocusOf(CurrentThreadId());
    return FindWindowObject(focus) != nullptr ? focus : nullptr;
}

LRESULT SendMessageA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    return CallProcedureOf(handle, message, wParam, lParam);
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND control = GetDlgItem(dialog, id);
    return control != nullptr ? SendMessageA(control, message, wParam, lParam) : 0;
}

// Calls the given procedure instead of the window's current one. A replacement procedure can thus
// pass messages to the one it replaced without calling itself.
LRESULT CallWindowProcA(WNDPROC procedure, HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    return procedure != nullptr ? procedure(handle, message, wParam, lParam) : 0;
}

// Messages without a case return 0. Cases that send further messages or destroy the window do so
// without holding the lock.
LRESULT DefWindowProcA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE: {
        auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // A resource id passed as a name is a small integer in pointer form and must not be read
        // as a string. The TRUE below lets creation go on.
        if (create != nullptr && create->lpszName != nullptr && !IS_INTRESOURCE(create->lpszName))
            SetOwnText(handle, create->lpszName);
        return TRUE;
    }
    case WM_SETTEXT:
        SetOwnText(handle, reinterpret_cast<LPCSTR>(lParam));
        return TRUE;
    case WM_GETTEXT: {
        Guard guard(StateLock());
        Window* window = FindWindowObject(handle);
        return window != nullptr
                   ? CopyTextCut(window->text, reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam))
                   : 0;
    }
    case WM_GETTEXTLENGTH: {
        Guard guard(StateLock());
        Window* window = FindWindowObject(handle);
        return window != nullptr ? static_cast<LRESULT>(window->text.size()) : 0;
    }
    case WM_CLOSE:
        DestroyWindow(handle);
        return 0;
    case WM_SYSCOMMAND:
        return DefaultSystemCommand(handle, wParam);
    case WM_SETICON:
        return ExchangeIcon(handle, wParam, reinterpret_cast<HICON>(lParam), true);
    case WM_GETICON:
        return ExchangeIcon(handle, wParam, nullptr, false);
    case WM_QUERYDRAGICON: {
        Guard guard(StateLock());
        Window* window = FindWindowObject(handle);
        return window != nullptr ? reinterpret_cast<LRESULT>(window->windowClass->icon) : 0;
    }
    case WM_RBUTTONUP: {
        // The mouse message has client coordinates and WM_CONTEXTMENU expects screen ones. The
        // macros keep the sign, so points left of or above the origin survive.
        POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(handle, &point);
        SendMessageA(handle, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(handle), MAKELPARAM(point.x, point.y));
        return 0;
    }
    case WM_CONTEXTMENU: {
        HWND parent = nullptr;
        {
            Guard guard(StateLock());
            Window* window = FindWindowObject(handle);
            if (window != nullptr && !IsTopLevel(*window))
                parent = window->parent;
        }
        // Climbs one parent per call until a procedure handles it or a top-level window returns 0.
        // The wParam is passed on unchanged, so an ancestor can tell which window was clicked.
        return parent != nullptr ? SendMessageA(parent, WM_CONTEXTMENU, wParam, lParam) : 0;
    }
    default:
        return 0;
    }
}

// A return of 0 may be the old value or a failure. Success does not reset the last error, so a
// caller that must tell them apart clears it first.
LONG_PTR SetWindowLongPtrA(HWND handle, int index, LONG_PTR value) {
    return ExchangeValue(handle, index, value, sizeof(LONG_PTR), true);
}

LONG_PTR GetWindowLongPtrA(HWND handle, int index) {
    return ExchangeValue(handle, index, 0, sizeof(LONG_PTR), false);
}

// The procedure, instance and parent indexes are refused in this form with ERROR_INVALID_INDEX,
// because their values may not fit in a LONG.
LONG SetWindowLongA(HWND handle, int index, LONG value) {
    return static_cast<LONG>(ExchangeValue(handle, index, value, sizeof(LONG), true));
}

LONG GetWindowLongA(HWND handle, int index) {
    return static_cast<LONG>(ExchangeValue(handle, index, 0, sizeof(LONG), false));
}

} // extern "C"

namespace standin {

// Counts children as well as top-level windows, and a window under destruction until
// RemoveWindowObject has erased it.
size_t LiveWindowCount() {
    windowing::Guard guard(windowing::StateLock());
    return windowing::WindowObjectCount();
}

} // namespace standin
