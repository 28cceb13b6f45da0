// Buttons ("Button"): push buttons, default push buttons, check boxes (two- and three-state, automatic
// or not), radio buttons (automatic ones check themselves and uncheck the other automatic radio
// buttons of their group), group boxes, and images (BM_SETIMAGE). A click (button down and up over
// the button) takes the focus, changes an automatic button's state and then sends BN_CLICKED.
#include "controls_internal.h"

#include <winuser_input.h>

namespace standin::controls {
namespace {

// Keeps the check, press, focus and image state of a button beside its window and answers the
// button messages from it. ButtonProc stores the state at WM_NCCREATE, looks it up for later
// messages and drops it at WM_NCDESTROY, while the type is read afresh from the window style.
// Mouse, space bar and BM_CLICK input set pushed and, once completed, end in Click, which changes
// the check by BM_SETCHECK messages before it notifies the parent.
struct ButtonState : ControlState {
    UINT check = BST_UNCHECKED;
    bool pushed = false;
    bool focused = false;
    HANDLE bitmap = nullptr;
    HANDLE icon = nullptr;
};

DWORD TypeOf(HWND button) { return StyleOf(button) & BS_TYPEMASK; }

bool HasCheckState(DWORD type) {
    switch (type) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return true;
    default:
        return false;
    }
}

bool IsThreeState(DWORD type) { return type == BS_3STATE || type == BS_AUTO3STATE; }

// Goes through BM_SETCHECK, which notifies nobody, so unchecking the rest of the group sets off no
// further clicks.
void UncheckOtherAutoRadios(HWND button) {
    for (HWND other : GroupOf(button)) {
        if (other != button && IsClass(other, "Button") && TypeOf(other) == BS_AUTORADIOBUTTON)
            SendMessageA(other, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

// The effect of a completed click: automatic buttons change their state, then BN_CLICKED.
void Click(HWND button) {
    auto state = StateOf<ButtonState>(button);
    if (!state)
        return;
    switch (TypeOf(button)) {
    case BS_AUTOCHECKBOX:
        SendMessageA(button, BM_SETCHECK, state->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
        break;
    case BS_AUTO3STATE:
        // The values run 0 unchecked, 1 checked, 2 indeterminate, so a click on an indeterminate
        // box gives (2 + 1) % 3 = 0.
        SendMessageA(button, BM_SETCHECK, (state->check + 1) % 3, 0);
        break;
    case BS_AUTORADIOBUTTON:
        SendMessageA(button, BM_SETCHECK, BST_CHECKED, 0);
        UncheckOtherAutoRadios(button);
        break;
    default:
        break;
    }
    // Comes last so that the parent's handler already reads the new check state.
    NotifyParent(button, BN_CLICKED);
}

// The point is sign-extended, so a release left of or above the button is negative and fails;
// right and bottom are exclusive, so a width of 80 accepts x from 0 to 79.
bool Inside(HWND window, LPARAM point) {
    RECT client{};
    GetClientRect(window, &client);
    int x = GET_X_LPARAM(point), y = GET_Y_LPARAM(point);
    return x >= client.left && x < client.right && y >= client.top && y < client.bottom;
}

LRESULT DialogCode(HWND button) {
    switch (TypeOf(button)) {
    case BS_PUSHBUTTON:
    case BS_OWNERDRAW:
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_DEFPUSHBUTTON:
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX:
        return DLGC_STATIC;
    default:
        return DLGC_BUTTON;
    }
}

// Takes the state by reference, so the caller must hold its shared_ptr: SetFocus runs handlers
// that may destroy the button.
void Press(HWND button, ButtonState& state) {
    if (TypeOf(button) == BS_GROUPBOX)
        return;
    SetFocus(button);
    state.pushed = true;
}

} // namespace

LRESULT CALLBACK ButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE)
        StoreState(button, std::make_unique<ButtonState>());
    auto state = StateOf<ButtonState>(button);
    if (!state)
        return DefWindowProcA(button, message, wParam, lParam);
    switch (message) {
    case WM_NCDESTROY:
        DropState(button);
        break;
    case WM_GETDLGCODE:
        return DialogCode(button);
    case BM_GETCHECK:
        return HasCheckState(TypeOf(button)) ? state->check : BST_UNCHECKED;
    case BM_SETCHECK: {
        DWORD type = TypeOf(button);
        // A two-state type has no indeterminate value and takes it as checked; other values are
        // cut to the two check bits.
        if (HasCheckState(type))
            state->check = wParam == BST_INDETERMINATE && !IsThreeState(type)
                               ? BST_CHECKED
                               : static_cast<UINT>(wParam & (BST_CHECKED | BST_INDETERMINATE));
        return 0;
    }
    case BM_GETSTATE:
        return state->check | (state->pushed ? BST_PUSHED : 0) | (state->focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
        state->pushed = wParam != 0;
        return 0;
    case BM_SETSTYLE:
        // Button styles live in the low word; the high word holds window styles such as WS_VISIBLE
        // and must survive.
        SetWindowLongA(
            button, GWL_STYLE,
            static_cast<LONG>((StyleOf(button) & 0xFFFF0000u) | (static_cast<DWORD>(wParam) & 0xFFFF)));
        return 0;
    case BM_CLICK:
        Press(button, *state);
        state->pushed = false;
        Click(button);
        return 0;
    case BM_SETIMAGE: {
        HANDLE& slot = wParam == IMAGE_ICON ? state->icon : state->bitmap;
        HANDLE previous = slot;
        // The previous handle goes back to the sender and is not deleted here, so the images stay
        // the caller's to free.
        slot = reinterpret_cast<HANDLE>(lParam);
        return reinterpret_cast<LRESULT>(previous);
    }
    case BM_GETIMAGE:
        return reinterpret_cast<LRESULT>(wParam == IMAGE_ICON ? state->icon : state->bitmap);
    case WM_LBUTTONDBLCLK: {
        DWORD type = TypeOf(button);
        if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON || type == BS_OWNERDRAW ||
            (StyleOf(button) & BS_NOTIFY) != 0)
            NotifyParent(button, BN_DOUBLECLICKED);
        // The second press of a double click arrives in place of WM_LBUTTONDOWN, so without this
        // its release would not count as a click.
        Press(button, *state);
        return 0;
    }
    case WM_LBUTTONDOWN:
        Press(button, *state);
        return 0;
    case WM_LBUTTONUP:
        if (state->pushed) {
            // Cleared before Click, so that a BN_CLICKED handler asking BM_GETSTATE finds the
            // button released.
            state->pushed = false;
            if (Inside(button, lParam))
                Click(button);
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE)
            state->pushed = TypeOf(button) != BS_GROUPBOX;
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE && state->pushed) {
            state->pushed = false;
            Click(button);
        }
        return 0;
    case WM_SETFOCUS:
        state->focused = true;
        if ((StyleOf(button) & BS_NOTIFY) != 0)
            NotifyParent(button, BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        state->focused = false;
        // Losing the focus cancels a half-finished press, so a later button or key release does
        // not click.
        state->pushed = false;
        if ((StyleOf(button) & BS_NOTIFY) != 0)
            NotifyParent(button, BN_KILLFOCUS);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(button, message, wParam, lParam);
}

} // namespace standin::controls
