// Statics ("Static"): texts, frames, icons and bitmaps. An SS_ICON or SS_BITMAP static made with a
// resource name ("#218") shows that icon or bitmap of the creating instance. With SS_NOTIFY a click
// sends STN_CLICKED, a double click STN_DBLCLK, and enabling STN_ENABLE / STN_DISABLE.
#include "controls_internal.h"

#include <winuser_resources.h>

namespace standin::controls {
namespace {

// Keeps the icon and bitmap handles of a static control and answers its messages from them.
// StaticProc creates the state at WM_NCCREATE, filling a handle from the window name where the
// style asks for it, and drops it at WM_NCDESTROY. Clicks and enabling go to the parent only if
// SS_NOTIFY is set.
struct StaticState : ControlState {
    HANDLE icon = nullptr;
    HANDLE bitmap = nullptr;
};

bool Notifies(HWND control) { return (StyleOf(control) & SS_NOTIFY) != 0; }

void LoadImageOfTemplate(StaticState& state, const CREATESTRUCTA* create) {
    // IS_INTRESOURCE has to come before the look at the first character: such a name is a number
    // in a pointer's place and can't be read through.
    if (create == nullptr || create->lpszName == nullptr || IS_INTRESOURCE(create->lpszName) ||
        create->lpszName[0] == '\0')
        return;
    // The types are numbers within the mask and not single bits, hence the comparison of the whole
    // masked value.
    DWORD type = static_cast<DWORD>(create->style) & SS_TYPEMASK;
    if (type == SS_ICON)
        state.icon = LoadIconA(create->hInstance, create->lpszName);
    else if (type == SS_BITMAP)
        state.bitmap = LoadBitmapA(create->hInstance, create->lpszName);
}

// The sender gets the handle that was in the slot, null if there was none, as the STM_SET messages
// promise.
LRESULT Exchange(HANDLE& slot, LPARAM value) {
    HANDLE previous = slot;
    slot = reinterpret_cast<HANDLE>(value);
    return reinterpret_cast<LRESULT>(previous);
}

} // namespace

LRESULT CALLBACK StaticProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto made = std::make_unique<StaticState>();
        LoadImageOfTemplate(*made, reinterpret_cast<const CREATESTRUCTA*>(lParam));
        // WM_NCCREATE goes on to DefWindowProcA below, whose answer lets the creation continue.
        StoreState(control, std::move(made));
    }
    auto state = StateOf<StaticState>(control);
    if (!state)
        return DefWindowProcA(control, message, wParam, lParam);
    switch (message) {
    case WM_NCDESTROY:
        DropState(control);
        break;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case STM_SETICON:
        return Exchange(state->icon, static_cast<LPARAM>(wParam));
    case STM_GETICON:
        return reinterpret_cast<LRESULT>(state->icon);
    case STM_SETIMAGE:
        // Any image type other than IMAGE_ICON uses the bitmap slot, here and in STM_GETIMAGE.
        return Exchange(wParam == IMAGE_ICON ? state->icon : state->bitmap, lParam);
    case STM_GETIMAGE:
        return reinterpret_cast<LRESULT>(wParam == IMAGE_ICON ? state->icon : state->bitmap);
    case WM_LBUTTONDOWN:
        if (Notifies(control))
            NotifyParent(control, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (Notifies(control))
            NotifyParent(control, STN_DBLCLK);
        return 0;
    case WM_ENABLE:
        if (Notifies(control))
            NotifyParent(control, wParam ? STN_ENABLE : STN_DISABLE);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(control, message, wParam, lParam);
}

} // namespace standin::controls
