// Window geometry: positions and sizes, the frame given by the style, coordinate conversions, the
// order of siblings, dialog units and the system metrics they rest on.
#include "window_internal.h"

#include "standin/windowing.h"

#include <errhandlingapi.h>

#include <algorithm>

namespace standin::windowing {
namespace {

// GetSystemMetrics and the desktop's rectangle both report this size, so the two agree.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
// Widths in pixels that FrameInsets adds up and GetSystemMetrics reports. Sharing the constants
// keeps a caller's own sum from the metrics equal to the real frame.
constexpr int kBorder = 1;
constexpr int kDialogFrame = 3;
constexpr int kSizingFrame = 4;
constexpr int kEdge = 2;
constexpr int kCaption = 19;
constexpr int kMenuBar = 19;
// The same values as the defaults of Window::baseUnitX and baseUnitY in window_internal.h; change
// them together, or GetDialogBaseUnits and MapDialogRect disagree for a dialog whose units were
// not set.
constexpr int kDialogBaseX = 8;
constexpr int kDialogBaseY = 16;

// value * numerator / denominator, rounded half away from zero.
int Scale(int value, int numerator, int denominator) {
    // The product is taken in 64 bits so that it cannot overflow before the division. Division
    // cuts toward zero, so the half is added on the side of the sign: -5 * 6 / 4 is -7.5, computed
    // as (-30 - 2) / 4 = -8.
    long long product = static_cast<long long>(value) * numerator;
    long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

int Width(const RECT& rect) { return rect.right - rect.left; }
int Height(const RECT& rect) { return rect.bottom - rect.top; }

// A child window's menu takes no room in its frame.
bool HasMenuBar(const Window& window) { return IsTopLevel(window) && window.menu != nullptr; }

// Never negative: a window smaller than its frame has an empty client area. A window of 100 by 50
// with a caption and a sizing frame loses 4 + 4 across and 23 + 4 down, which leaves 92 by 23.
SIZE ClientSizeOf(const Window& window) {
    RECT insets = FrameInsets(window.style, window.exStyle, HasMenuBar(window));
    return SIZE{std::max(0, Width(window.rect) - insets.left - insets.right),
                std::max(0, Height(window.rect) - insets.top - insets.bottom)};
}

// The origin of a window's client area in screen coordinates; the screen's for NULL and the desktop.
bool OriginOf(HWND handle, POINT& origin) {
    if (handle == nullptr || IsDesktop(handle)) {
        origin = POINT{0, 0};
        return true;
    }
    Window* window = RequireWindow(handle);
    if (window == nullptr)
        return false;
    origin = ClientOriginOf(*window);
    return true;
}

// Reorders the parent's list of children, whose front is the top. For a child the two topmost
// values mean no more than the top, and its extended style is not touched.
void PlaceAmongSiblings(Window& window, HWND insertAfter) {
    Window* parent = FindWindowObject(window.parent);
    if (parent == nullptr || insertAfter == window.handle)
        return;
    auto& siblings = parent->children;
    bool toTop = insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST;
    auto after = std::find(siblings.begin(), siblings.end(), insertAfter);
    // Checked before the window is taken out of the list, so an unknown insertAfter leaves the
    // order as it was.
    if (!toTop && insertAfter != HWND_BOTTOM && after == siblings.end())
        return;
    // Erasing shifts the elements and makes the iterator found above unusable, hence the second
    // search below. With children A, B, C, moving A after C first gives B, C and then B, C, A.
    std::erase(siblings, window.handle);
    if (toTop)
        siblings.insert(siblings.begin(), window.handle);
    else if (insertAfter == HWND_BOTTOM)
        siblings.push_back(window.handle);
    else
        siblings.insert(std::find(siblings.begin(), siblings.end(), insertAfter) + 1, window.handle);
}

// Top-level windows have no shared list to reorder. Their place follows from the topmost style and
// the order key, so both are set here and then written to the window's entry.
void PlaceAmongTopLevel(Window& window, HWND insertAfter) {
    if (insertAfter == window.handle)
        return;
    if (insertAfter == HWND_TOPMOST) {
        window.exStyle |= WS_EX_TOPMOST;
        window.order = NewOrderKey(true);
    } else if (insertAfter == HWND_NOTOPMOST) {
        window.exStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
        window.order = NewOrderKey(true);
    } else if (insertAfter == HWND_TOP) {
        window.order = NewOrderKey(true);
    } else if (insertAfter == HWND_BOTTOM) {
        // The style has to go as well: ComesFirst compares it before the key, so a topmost window
        // would stay above the ordinary ones however low its key.
        window.exStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
        window.order = NewOrderKey(false);
    } else {
        // The window takes over the topmost state of the one it is put behind, because a key
        // places it correctly only within the same group. The search covers windows of other
        // processes too; if insertAfter is not among them, nothing changes.
        bool found = false;
        for (const ListedWindow& entry : AllTopLevelWindows()) {
            if (entry.handle == insertAfter) {
                found = true;
                if (entry.topmost)
                    window.exStyle |= WS_EX_TOPMOST;
                else
                    window.exStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
            }
        }
        if (!found)
            return;
        window.order = OrderKeyAfter(window.handle, insertAfter);
    }
    UpdateListedWindow(window);
}

} // namespace

// One frame kind is chosen, the sizing frame before the dialog frame before the plain border, and
// the edges are added to it. A sizing frame with a caption, a client edge and a menu gives 4 + 2 =
// 6 on the sides and the bottom, and 6 + 19 + 19 = 44 at the top.
RECT FrameInsets(DWORD style, DWORD exStyle, bool hasMenu) {
    int frame = 0;
    if ((style & WS_THICKFRAME) != 0)
        frame = kSizingFrame;
    else if ((style & WS_DLGFRAME) != 0 || (exStyle & WS_EX_DLGMODALFRAME) != 0)
        frame = kDialogFrame;
    else if ((style & WS_BORDER) != 0)
        frame = kBorder;
    if ((exStyle & WS_EX_CLIENTEDGE) != 0)
        frame += kEdge;
    if ((exStyle & WS_EX_STATICEDGE) != 0)
        frame += kBorder;
    int top = frame;
    // WS_CAPTION consists of two bits, WS_BORDER and WS_DLGFRAME. Testing for nonzero would give a
    // caption to windows that have just one of them.
    if ((style & WS_CAPTION) == WS_CAPTION)
        top += kCaption;
    if (hasMenu)
        top += kMenuBar;
    return RECT{frame, top, frame, frame};
}

// Works together with ClientOriginOf: each step asks for the parent's client origin, which asks
// for the parent's screen rectangle, until a top-level window ends the chain.
RECT ScreenRectOf(const Window& window) {
    if (IsTopLevel(window))
        return window.rect;
    Window* parent = FindWindowObject(window.parent);
    POINT origin = parent != nullptr ? ClientOriginOf(*parent) : POINT{0, 0};
    return RECT{window.rect.left + origin.x, window.rect.top + origin.y, window.rect.right + origin.x,
                window.rect.bottom + origin.y};
}

// For a parent at (100, 50) with a caption and a sizing frame this is (104, 73), so a child at
// (10, 10) in it lies at (114, 83) on the screen.
POINT ClientOriginOf(const Window& window) {
    RECT screen = ScreenRectOf(window);
    RECT insets = FrameInsets(window.style, window.exStyle, HasMenuBar(window));
    return POINT{screen.left + insets.left, screen.top + insets.top};
}

namespace {

RECT ClientRectOf(const Window& window) {
    SIZE size = ClientSizeOf(window);
    return RECT{0, 0, size.cx, size.cy};
}

// GetWindowRect and GetClientRect: the rectangle `rectOf` gives for the window, the whole screen for
// the desktop.
BOOL QueryRect(HWND handle, LPRECT rect, RECT (*rectOf)(const Window&)) {
    if (rect == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Guard guard(StateLock());
    // The desktop is answered before the lookup, which would otherwise have to find a window
    // object for it.
    if (IsDesktop(handle)) {
        *rect = RECT{0, 0, kScreenWidth, kScreenHeight};
        return TRUE;
    }
    Window* window = RequireWindow(handle);
    if (window == nullptr)
        return FALSE;
    *rect = rectOf(*window);
    return TRUE;
}

} // namespace

} // namespace standin::windowing

using namespace standin::windowing;

extern "C" {

// All changes are made under the lock, and what the messages need is copied into locals. The
// messages go out after the lock is released, by handle, since a window procedure may do anything,
// including destroying the window.
BOOL SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    bool moved = false;
    bool sized = false;
    WPARAM sizeKind = SIZE_RESTORED;
    POINT clientOrigin{};
    SIZE clientSize{};
    {
        Guard guard(StateLock());
        Window* window = RequireWindow(handle);
        if (window == nullptr)
            return FALSE;
        RECT rect = window->rect;
        if ((flags & SWP_NOMOVE) == 0)
            rect = RECT{x, y, x + Width(rect), y + Height(rect)};
        // Applied after the move, so the new size is measured from the new corner. A negative
        // width or height counts as 0.
        if ((flags & SWP_NOSIZE) == 0)
            rect = RECT{rect.left, rect.top, rect.left + std::max(width, 0), rect.top + std::max(height, 0)};
        // Both comparisons need the old rectangle, which the assignment after them overwrites. A
        // call that changes nothing sends neither message.
        moved = rect.left != window->rect.left || rect.top != window->rect.top;
        sized = Width(rect) != Width(window->rect) || Height(rect) != Height(window->rect);
        window->rect = rect;
        if ((flags & SWP_SHOWWINDOW) != 0)
            window->style |= WS_VISIBLE;
        if ((flags & SWP_HIDEWINDOW) != 0)
            window->style &= ~static_cast<DWORD>(WS_VISIBLE);
        if ((flags & SWP_NOZORDER) == 0) {
            if (IsTopLevel(*window))
                PlaceAmongTopLevel(*window, insertAfter);
            else
                PlaceAmongSiblings(*window, insertAfter);
        }
        RECT insets = FrameInsets(window->style, window->exStyle, HasMenuBar(*window));
        // In the coordinates of the rectangle itself: the parent's client area for a child, the
        // screen for a top-level window.
        clientOrigin = POINT{rect.left + insets.left, rect.top + insets.top};
        clientSize = ClientSizeOf(*window);
        if ((window->style & WS_MINIMIZE) != 0)
            sizeKind = SIZE_MINIMIZED;
        else if ((window->style & WS_MAXIMIZE) != 0)
            sizeKind = SIZE_MAXIMIZED;
    }
    if (moved)
        SendMessageA(handle, WM_MOVE, 0, MAKELPARAM(clientOrigin.x, clientOrigin.y));
    if (sized)
        SendMessageA(handle, WM_SIZE, sizeKind, MAKELPARAM(clientSize.cx, clientSize.cy));
    return TRUE;
}

BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL) {
    // The null insertAfter equals HWND_TOP and would raise the window, were it not for
    // SWP_NOZORDER. The repaint argument is not used.
    return SetWindowPos(handle, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL GetWindowRect(HWND handle, LPRECT rect) { return QueryRect(handle, rect, ScreenRectOf); }

BOOL GetClientRect(HWND handle, LPRECT rect) { return QueryRect(handle, rect, ClientRectOf); }

// Adds the difference of the two client origins to each point: from a client area at (104, 73) to
// the screen, (10, 10) becomes (114, 83). The result packs that shift, so 0 means either failure
// or equal origins. With null points just the shift is computed.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    Guard guard(StateLock());
    POINT fromOrigin{}, toOrigin{};
    if (!OriginOf(from, fromOrigin) || !OriginOf(to, toOrigin))
        return 0;
    int dx = fromOrigin.x - toOrigin.x;
    int dy = fromOrigin.y - toOrigin.y;
    for (UINT i = 0; points != nullptr && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return MAKELONG(dx, dy);
}

BOOL ClientToScreen(HWND handle, LPPOINT point) {
    Guard guard(StateLock());
    // The handle is tested here because MapWindowPoints would take NULL for the screen. The nested
    // call locks again, which the recursive mutex permits.
    if (point == nullptr || RequireWindow(handle) == nullptr)
        return FALSE;
    MapWindowPoints(handle, nullptr, point, 1);
    return TRUE;
}

BOOL ScreenToClient(HWND handle, LPPOINT point) {
    Guard guard(StateLock());
    if (point == nullptr || RequireWindow(handle) == nullptr)
        return FALSE;
    MapWindowPoints(nullptr, handle, point, 1);
    return TRUE;
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
    Guard guard(StateLock());
    Window* window = RequireWindow(dialog);
    if (window == nullptr || rect == nullptr || !window->windowClass->dialog) {
        // For a missing window RequireWindow has already set the error, which must not be
        // overwritten.
        if (window != nullptr)
            SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Horizontal dialog units are quarters of the base width and vertical ones eighths of the base
    // height. With base units of 6 by 13, x = 50 becomes 75 and y = 14 becomes 22.75, rounded to
    // 23.
    rect->left = Scale(rect->left, window->baseUnitX, 4);
    rect->right = Scale(rect->right, window->baseUnitX, 4);
    rect->top = Scale(rect->top, window->baseUnitY, 8);
    rect->bottom = Scale(rect->bottom, window->baseUnitY, 8);
    return TRUE;
}

// The general units, not affected by what SetDialogBaseUnits stores for one dialog.
LONG GetDialogBaseUnits(void) { return MAKELONG(kDialogBaseX, kDialogBaseY); }

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
    if (rect == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The reverse of ClientSizeOf: a client rectangle of 92 by 23 at (0, 0) with a caption and a
    // sizing frame becomes (-4, -23, 96, 27), which is 100 by 50.
    RECT insets = FrameInsets(style, exStyle, menu != FALSE);
    rect->left -= insets.left;
    rect->top -= insets.top;
    rect->right += insets.right;
    rect->bottom += insets.bottom;
    return TRUE;
}

int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN:
        return kScreenWidth;
    case SM_CYSCREEN:
        return kScreenHeight;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CYCAPTION:
        return kCaption;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return kBorder;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return kDialogFrame;
    case SM_CXICON:
    case SM_CYICON:
        return 32;
    case SM_CYMENU:
        return kMenuBar;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return kSizingFrame;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return kEdge;
    default:
        // An index not listed gives 0 and leaves the last error alone.
        return 0;
    }
}

} // extern "C"

namespace standin {

bool SetDialogBaseUnits(HWND dialog, int baseX, int baseY) {
    windowing::Guard guard(windowing::StateLock());
    windowing::Window* window = windowing::FindWindowObject(dialog);
    // Zero or negative units are refused, as MapDialogRect multiplies by them. The new units count
    // for later conversions; nothing already placed is moved.
    if (window == nullptr || !window->windowClass->dialog || baseX <= 0 || baseY <= 0)
        return false;
    window->baseUnitX = baseX;
    window->baseUnitY = baseY;
    return true;
}

} // namespace standin
