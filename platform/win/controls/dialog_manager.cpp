// The dialog manager: dialogs made from templates, the dialog class's default procedure, EndDialog,
// the keyboard handling of IsDialogMessage, the tab and group order, and the by-id helpers.
//
// Dialog units follow the template's font: its height in pixels is pointSize * 96 / 72 (rounded
// down; 9 points give 12) and a character is half as wide, so the base units of "宋体" 9 are 6 by
// 12; a template without a font uses the system font's 8 by 16. A dialog is placed at its template
// position in its owner's client area (DS_ABSALIGN: on the screen), or centred over its owner
// (DS_CENTER; over the screen without an owner).
#include "controls_internal.h"

#include "standin/dialogs.h"
#include "standin/resources.h"
#include "standin/windowing.h"

#include <errhandlingapi.h>
#include <winuser_input.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace standin::controls {
namespace {

// Kept per window through StoreState and StateOf. Having one is what makes IsDialog call a window
// a dialog, and it goes away with WM_NCDESTROY.
struct DialogState : ControlState {
    std::string templateName;
    // 0 means that there is no default button. DM_GETDEFID then answers 0 and Enter falls back to
    // IDOK.
    int defaultId = 0;
    // The control may have been hidden, disabled or destroyed since it was noted, so FocusTarget
    // checks it again before using it.
    HWND savedFocus = nullptr;
    // EndDialog sets this while the window still exists. The modal loop stops on it, and the focus
    // code leaves an ended dialog alone.
    bool ended = false;
    INT_PTR result = 0;
};

// What the creating call hands the dialog window's first message.
struct Pending {
    // Lives on the stack of MakeDialog and is reached through t_pending, because the dialog's
    // first messages arrive before CreateWindowExA has returned a handle.
    DLGPROC procedure = nullptr;
    const std::function<WNDPROC(HWND)>* attach = nullptr;
    std::string templateName;
    // Set by the first WM_NCCREATE that reaches DialogClassProc, so that no second window takes
    // the same record. If it is still false after creation, the window's class has a procedure of
    // its own and MakeDialog does the setup itself.
    bool consumed = false;
};
thread_local Pending* t_pending = nullptr;

// Rounds to the nearest integer, halves away from zero, with a 64-bit product so that the
// multiplication cannot overflow. Scale(7, 6, 4) is (42 + 2) / 4 = 11, and Scale(-7, 6, 4) is -11.
int Scale(int value, int numerator, int denominator) {
    long long product = static_cast<long long>(value) * numerator;
    long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

struct BaseUnits {
    int x;
    int y;
};

BaseUnits UnitsOf(const rc::DialogTemplate& dialogTemplate) {
    if (dialogTemplate.fontName == nullptr || dialogTemplate.pointSize == 0) {
        LONG units = GetDialogBaseUnits();
        // The system call packs both units into one value, the width in the low word and the
        // height in the high word.
        return BaseUnits{LOWORD(units), HIWORD(units)};
    }
    // The order matters in integer arithmetic: multiplying first keeps the precision. 8 points
    // give 768 / 72 = 10 pixels, and a width of 5.
    int height = dialogTemplate.pointSize * 96 / 72;
    return BaseUnits{height / 2, height};
}

RECT Pixels(const rc::DialogRect& rect, BaseUnits units) {
    // The right and bottom edges are scaled from the sums, not by adding a scaled size, so
    // controls that touch in the template still touch in pixels. With a base unit of 6, x = 1 and
    // cx = 1 give the edges 2 and 3, a width of 1, where scaling cx alone would give 2.
    return RECT{Scale(rect.x, units.x, 4), Scale(rect.y, units.y, 8), Scale(rect.x + rect.cx, units.x, 4),
                Scale(rect.y + rect.cy, units.y, 8)};
}

std::string NameOfTemplate(LPCSTR name) {
    if (name == nullptr)
        return std::string();
    // Such a name is a number in pointer form and must not be read as a string. Resource 101
    // becomes "#101".
    if (IS_INTRESOURCE(name))
        return "#" + std::to_string(static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(name)));
    return name;
}

// The outer rectangle of a new dialog on the screen.
RECT PlaceDialog(const rc::DialogTemplate& dialogTemplate, BaseUnits units, DWORD style, DWORD exStyle,
                 bool hasMenu, HWND owner) {
    // Only the size counts here. AdjustWindowRectEx moves the left and top edges below zero for
    // the frame, so the differences of the edges are used afterwards.
    RECT client = Pixels(rc::DialogRect{0, 0, dialogTemplate.rect.cx, dialogTemplate.rect.cy}, units);
    RECT outer = client;
    AdjustWindowRectEx(&outer, style, hasMenu ? TRUE : FALSE, exStyle);
    LONG width = outer.right - outer.left, height = outer.bottom - outer.top;
    POINT origin{0, 0};
    if ((style & DS_CENTER) != 0) {
        RECT over{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        if (owner != nullptr)
            GetWindowRect(owner, &over);
        // With an owner from 100 to 500 and a dialog 300 wide, the left edge is 100 + (400 - 300)
        // / 2 = 150. A dialog wider than its owner sticks out evenly on both sides.
        origin = POINT{over.left + (over.right - over.left - width) / 2,
                       over.top + (over.bottom - over.top - height) / 2};
    } else {
        origin = POINT{Scale(dialogTemplate.rect.x, units.x, 4), Scale(dialogTemplate.rect.y, units.y, 8)};
        // Without an owner there is no client area to start from, so the scaled position is taken
        // as a screen position, the same as with DS_ABSALIGN.
        if ((style & DS_ABSALIGN) == 0 && owner != nullptr)
            ClientToScreen(owner, &origin);
    }
    return RECT{origin.x, origin.y, origin.x + width, origin.y + height};
}

void FillInitItems(HWND control, const rc::DialogControl& entry) {
    ControlKind kind = KindOf(control);
    UINT message = kind == ControlKind::ListBox    ? LB_ADDSTRING
                   : kind == ControlKind::ComboBox ? CB_ADDSTRING
                                                   : 0;
    // Initial items of a control that is neither a list box nor a combo box are ignored.
    if (message == 0)
        return;
    for (const char* item : entry.initItems)
        SendMessageA(control, message, 0, reinterpret_cast<LPARAM>(item));
}

// Creates the controls in template order, which is also the order that tabbing and groups rely on.
// False means that the dialog cannot be used, either because a control failed or because the
// dialog itself is gone.
bool MakeControls(HWND dialog, HINSTANCE instance, const rc::DialogTemplate& dialogTemplate, BaseUnits units,
                  int& defaultId) {
    bool mayFail = (dialogTemplate.style & DS_NOFAILCREATE) == 0;
    for (const rc::DialogControl& entry : dialogTemplate.controls) {
        RECT rect = Pixels(entry.rect, units);
        // Cutting the id to 16 bits keeps a negative one from being sign-extended into the
        // handle-sized parameter: -1 becomes 65535.
        UINT_PTR id = static_cast<WORD>(entry.id);
        HWND control =
            CreateWindowExA(entry.exStyle | WS_EX_NOPARENTNOTIFY, entry.className, entry.text, entry.style,
                            rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, dialog,
                            reinterpret_cast<HMENU>(id), instance, nullptr);
        // Creating a control can run code of the program that destroys the dialog. This is tested
        // before the control, since nothing more may be done with the dialog then, whatever
        // DS_NOFAILCREATE says.
        if (!IsWindow(dialog))
            return false;
        if (control == nullptr) {
            if (mayFail)
                return false;
            continue;
        }
        FillInitItems(control, entry);
        // The first default push button wins. Later ones keep their look but do not change the id.
        if (defaultId == 0 && KindOf(control) == ControlKind::PushButton &&
            (entry.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            defaultId = entry.id;
    }
    return true;
}

// A control that can take the focus by the keyboard: shown and enabled itself (the dialog may still
// be hidden, as while it is made).
bool IsTabCandidate(HWND control) { return (StyleOf(control) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE; }

// Takes a copy of the sibling chain in z-order, so callers can index it and walk it in both
// directions.
std::vector<HWND> ChildrenOf(HWND window) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

// Gives the focus to a control of a dialog as the dialog manager does: an edit's text is selected.
void FocusControl(HWND control) {
    if (control == nullptr)
        return;
    SetFocus(control);
    // The control may have handed the focus on, as a combo box does to its edit part, so the
    // window that really holds it is asked whether its text can be selected.
    HWND focus = GetFocus();
    if (focus != nullptr && (SendMessageA(focus, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0)
        SendMessageA(focus, EM_SETSEL, 0, -1);
}

// Prefers the remembered control if it still belongs to the dialog and is visible and enabled,
// else the first tab stop. Returns null when the dialog has no usable tab stop.
HWND FocusTarget(HWND dialog, const DialogState* state) {
    if (state != nullptr && state->savedFocus != nullptr && IsChild(dialog, state->savedFocus) &&
        IsTabCandidate(state->savedFocus))
        return state->savedFocus;
    return GetNextDlgTabItem(dialog, nullptr, FALSE);
}

// For these messages the dialog procedure's own return value is the answer. For others a nonzero
// return just means "handled", and the answer is read from DWLP_MSGRESULT.
bool ReturnsResultDirectly(UINT message) {
    switch (message) {
    case WM_INITDIALOG:
    case WM_COMPAREITEM:
    case 0x002E: // WM_VKEYTOITEM
    case 0x002F: // WM_CHARTOITEM
    case WM_QUERYDRAGICON:
        return true;
    default:
        return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
    }
}

// Reached from DefDlgProcA when the dialog procedure returned 0 or when there is none, so a
// program can override each case here by handling the message itself.
LRESULT DefaultDialogHandling(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto state = StateOf<DialogState>(dialog);
    switch (message) {
    case WM_NCDESTROY:
        DropState(dialog);
        break;
    case WM_CLOSE: {
        // Closing does not destroy the window. It is turned into a press of Cancel, and a disabled
        // Cancel button therefore blocks it with a beep.
        HWND cancel = GetDlgItem(dialog, IDCANCEL);
        if (cancel != nullptr && !IsWindowEnabled(cancel)) {
            MessageBeep(0);
            return 0;
        }
        // Sent on even when there is no Cancel button, with a null control handle. It is posted,
        // so the command is handled after WM_CLOSE has returned.
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case DM_GETDEFID:
        return state && state->defaultId != 0 ? MAKELRESULT(state->defaultId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
        if (state) {
            // The old default button loses its thick frame before the new one gets it, so that two
            // buttons do not look like the default at once. Ids of controls other than push
            // buttons are stored too, but no style is sent to them.
            HWND previous = GetDlgItem(dialog, state->defaultId);
            if (previous != nullptr && KindOf(previous) == ControlKind::PushButton)
                SendMessageA(previous, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
            state->defaultId = static_cast<int>(wParam);
            HWND next = GetDlgItem(dialog, state->defaultId);
            if (next != nullptr && KindOf(next) == ControlKind::PushButton)
                SendMessageA(next, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        }
        return TRUE;
    case WM_NEXTDLGCTL:
        // The message has two forms. With a nonzero low word in lParam, wParam is the handle of
        // the control to focus; otherwise wParam gives the direction, nonzero meaning backwards.
        FocusControl(LOWORD(lParam) != 0 ? reinterpret_cast<HWND>(wParam)
                                         : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0 ? TRUE : FALSE));
        return 0;
    case WM_SETFOCUS:
        // The dialog passes the focus it receives on to a control. EndDialog moves the focus to
        // the dialog on purpose after marking it ended, and without the test it would jump
        // straight back into a control.
        if (state && !state->ended)
            FocusControl(FocusTarget(dialog, state.get()));
        return 0;
    default:
        break;
    }
    return DefWindowProcA(dialog, message, wParam, lParam);
}

// Leaves an existing state untouched. DialogClassProc stores the template name first, and
// DefDlgProcA then calls this with an empty name for the same WM_NCCREATE, which must not wipe it.
void EnsureState(HWND dialog, const std::string& templateName) {
    if (!StateOf<DialogState>(dialog)) {
        auto made = std::make_unique<DialogState>();
        made->templateName = templateName;
        StoreState(dialog, std::move(made));
    }
}

// Makes the hidden window, then its controls, sends WM_INITDIALOG, and only then sets the focus
// and shows the dialog. Returns null if the template is not found, if creation fails, or if the
// window was destroyed on the way.
HWND MakeDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure, LPARAM param,
                const std::function<WNDPROC(HWND)>* attach) {
    const rc::DialogTemplate* dialogTemplate = FindDialogTemplate(instance, templateName);
    if (dialogTemplate == nullptr) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    BaseUnits units = UnitsOf(*dialogTemplate);
    DWORD style = dialogTemplate->style;
    DWORD exStyle = dialogTemplate->exStyle | ((style & DS_MODALFRAME) != 0 ? WS_EX_DLGMODALFRAME : 0);
    HMENU menu = nullptr;
    // A menu entry that is the number 0 stands for no menu.
    if (!(dialogTemplate->menu.IsNumber() && dialogTemplate->menu.number == 0)) {
        LPCSTR menuName = dialogTemplate->menu.IsNumber() ? MAKEINTRESOURCE(dialogTemplate->menu.number)
                                                          : dialogTemplate->menu.name;
        menu = LoadMenuA(instance, menuName);
    }
    // Must happen before the new window exists, while the focus is still in the owner.
    if (owner != nullptr && IsDialog(owner))
        RememberFocus(owner);
    RECT outer = PlaceDialog(*dialogTemplate, units, style, exStyle, menu != nullptr, owner);

    Pending pending{procedure, attach, NameOfTemplate(templateName), false};
    // Code run during the creation may make another dialog, so the outer record is saved here and
    // put back afterwards. The record is a local, and the pointer must not outlive it.
    Pending* outerPending = t_pending;
    t_pending = &pending;
    LPCSTR className = dialogTemplate->className != nullptr ? dialogTemplate->className : WC_DIALOG;
    // WS_VISIBLE is held back so that the window does not appear without its controls. It is
    // applied at the end, from the unchanged style.
    HWND dialog = CreateWindowExA(exStyle, className, dialogTemplate->caption, style & ~WS_VISIBLE,
                                  outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top,
                                  owner, menu, instance, nullptr);
    t_pending = outerPending;
    if (dialog == nullptr) {
        // No window was made to take over the menu, so it is released here.
        if (menu != nullptr)
            DestroyMenu(menu);
        return nullptr;
    }
    if (!pending.consumed) {
        // A dialog of a class of the program's own: the dialog manager's parts are set up now.
        EnsureState(dialog, pending.templateName);
        // The dialog procedure of such a class does not see the messages sent during
        // CreateWindowExA, because it is installed only now.
        SetWindowLongPtrA(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(procedure));
        if (attach != nullptr && *attach)
            if (WNDPROC subclass = (*attach)(dialog))
                SetWindowLongPtrA(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(subclass));
    }
    // Set before the controls and WM_INITDIALOG, whose handlers may already want to convert dialog
    // units.
    SetDialogBaseUnits(dialog, units.x, units.y);
    int defaultId = 0;
    if (!MakeControls(dialog, instance, *dialogTemplate, units, defaultId)) {
        // MakeControls also fails when the dialog has already been destroyed, so the handle is
        // tested first.
        if (IsWindow(dialog))
            DestroyWindow(dialog);
        return nullptr;
    }
    // Stored before WM_INITDIALOG, so a DM_SETDEFID sent by that handler is not overwritten.
    if (auto state = StateOf<DialogState>(dialog))
        state->defaultId = defaultId;
    HWND firstTabStop = nullptr;
    // This looks at WS_TABSTOP alone, so the control offered to WM_INITDIALOG may be hidden or
    // disabled. The focus set below goes through GetNextDlgTabItem, which skips those.
    for (HWND child : ChildrenOf(dialog))
        if ((StyleOf(child) & WS_TABSTOP) != 0) {
            firstTabStop = child;
            break;
        }
    // A nonzero answer asks the dialog manager to set the focus, while 0 means that the procedure
    // has placed it itself.
    LRESULT focusWanted = SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstTabStop), param);
    if (!IsWindow(dialog))
        return nullptr;
    auto state = StateOf<DialogState>(dialog);
    // If EndDialog was called during WM_INITDIALOG, the window still exists. It is neither focused
    // nor shown, but its handle is returned so that DialogBoxParamA can fetch the result.
    if (focusWanted != 0 && (!state || !state->ended))
        FocusControl(GetNextDlgTabItem(dialog, nullptr, FALSE));
    if ((style & WS_VISIBLE) != 0 && (!state || !state->ended))
        ShowWindow(dialog, SW_SHOWNORMAL);
    return dialog;
}

// Accepts the text only if it is one whole number with optional blanks around it: " 12 " passes,
// "12a" and "" do not. On failure the value is left unchanged.
bool ParseInteger(const std::string& text, bool isSigned, UINT& value) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    // A sign is read just for signed numbers. In unsigned mode "-5" stops at the minus with no
    // digit read and is refused.
    if (isSigned && i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    size_t digits = i;
    unsigned long long number = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        number = number * 10 + static_cast<unsigned>(text[i++] - '0');
        // Testing after each digit keeps the 64-bit number from ever overflowing, however long the
        // text is.
        if (number > 0xFFFFFFFFull)
            return false;
    }
    if (i == digits)
        return false;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i != text.size())
        return false;
    if (isSigned) {
        // The negative range reaches one further: "-2147483648" is accepted, "2147483648" is not.
        if (number > (negative ? 0x80000000ull : 0x7FFFFFFFull))
            return false;
        // Negating in 64 bits handles the lowest value too. -1 comes out as 0xFFFFFFFF, which the
        // caller casts back to int.
        value =
            static_cast<UINT>(negative ? -static_cast<long long>(number) : static_cast<long long>(number));
    } else {
        value = static_cast<UINT>(number);
    }
    return true;
}

} // namespace

LRESULT CALLBACK DialogClassProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE && t_pending != nullptr && !t_pending->consumed) {
        Pending* pending = t_pending;
        // Marked before any code of the program runs, since that code may create further dialogs
        // and get here again.
        pending->consumed = true;
        EnsureState(dialog, pending->templateName);
        SetWindowLongPtrA(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(pending->procedure));
        if (pending->attach != nullptr && *pending->attach) {
            if (WNDPROC subclass = (*pending->attach)(dialog)) {
                SetWindowLongPtrA(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(subclass));
                // The new window procedure gets later messages by itself, but this WM_NCCREATE is
                // already on its way, so it is handed over here. Without this the subclass would
                // miss its first message.
                return CallWindowProcA(subclass, dialog, message, wParam, lParam);
            }
        }
    }
    return DefDlgProcA(dialog, message, wParam, lParam);
}

bool IsDialog(HWND window) { return window != nullptr && StateOf<DialogState>(window) != nullptr; }

void RememberFocus(HWND dialog) {
    auto state = StateOf<DialogState>(dialog);
    HWND focus = GetFocus();
    // If the focus is outside the dialog, the earlier note is kept. MakeDialog calls this for the
    // owner and DialogBoxParamA does so again once the new dialog may hold the focus; the second
    // call then changes nothing.
    if (state && focus != nullptr && IsChild(dialog, focus))
        state->savedFocus = focus;
}

void ActivateDialog(HWND dialog) {
    auto state = StateOf<DialogState>(dialog);
    // A disabled dialog gets no focus, so an owner must be enabled again before this is called.
    if (!state || state->ended || !IsWindowEnabled(dialog))
        return;
    HWND focus = GetFocus();
    if (focus != nullptr && (focus == dialog || IsChild(dialog, focus)))
        return;
    HWND target = FocusTarget(dialog, state.get());
    // With no control to take it, the dialog itself gets the focus, so that keys still reach it.
    SetFocus(target != nullptr ? target : dialog);
}

std::string TemplateNameOf(HWND dialog) {
    auto state = StateOf<DialogState>(dialog);
    return state ? state->templateName : std::string();
}

// A window without state, such as one already destroyed, counts as ended, and the result is then
// left as the caller set it.
bool DialogEnded(HWND dialog, INT_PTR* result) {
    auto state = StateOf<DialogState>(dialog);
    if (!state)
        return true;
    if (result != nullptr)
        *result = state->result;
    return state->ended;
}

// A group runs from the nearest sibling with WS_GROUP, at or before the control, up to the next
// one that has it. With A and C marked among A, B, C, D, the group of B is A, B and that of D is
// C, D.
std::vector<HWND> GroupOf(HWND control) {
    HWND parent = GetParent(control);
    std::vector<HWND> siblings = parent != nullptr ? ChildrenOf(parent) : std::vector<HWND>{control};
    size_t at = 0;
    while (at < siblings.size() && siblings[at] != control)
        ++at;
    if (at == siblings.size())
        return {control};
    size_t first = at;
    while (first > 0 && (StyleOf(siblings[first]) & WS_GROUP) == 0)
        --first;
    // Starts after the control, because a WS_GROUP on the control itself opens its group and does
    // not end it.
    size_t last = at + 1;
    while (last < siblings.size() && (StyleOf(siblings[last]) & WS_GROUP) == 0)
        ++last;
    return std::vector<HWND>(siblings.begin() + static_cast<long>(first),
                             siblings.begin() + static_cast<long>(last));
}

} // namespace standin::controls

using namespace standin::controls;

extern "C" {

HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure,
                        LPARAM param) {
    return MakeDialog(instance, templateName, owner, procedure, param, nullptr);
}

// Returns the value given to EndDialog. It returns -1 when the dialog could not be made, and also
// when its window vanished without EndDialog.
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure,
                        LPARAM param) {
    HWND dialog = MakeDialog(instance, templateName, owner, procedure, param, nullptr);
    if (dialog == nullptr)
        return -1;
    if (owner != nullptr)
        RememberFocus(owner);
    // The owner is disabled after the dialog is made, so a failed creation leaves it as it was.
    // The flag notes whether this call did the disabling, and the enabling below depends on it.
    bool ownerDisabled = owner != nullptr && IsWindowEnabled(owner);
    if (ownerDisabled)
        EnableWindow(owner, FALSE);
    standin::ModalLoop loop;
    loop.dialog = dialog;
    loop.ended = [dialog] { return DialogEnded(dialog, nullptr); };
    // Gives Tab, Enter and Escape their dialog meaning before a message is dispatched. True means
    // that the message is used up.
    loop.preTranslate = [dialog](MSG& message) { return IsDialogMessageA(dialog, &message) != FALSE; };
    loop.end = [dialog](INT_PTR result) { EndDialog(dialog, result); };
    loop.result = [dialog] {
        INT_PTR result = -1;
        DialogEnded(dialog, &result);
        return result;
    };
    standin::RunModalLoop(loop);
    // Must be read before DestroyWindow, because WM_NCDESTROY drops the state that holds it.
    INT_PTR result = loop.result();
    // Done before the dialog is destroyed, so that activation can return to the owner and
    // ActivateDialog finds it enabled.
    if (ownerDisabled)
        EnableWindow(owner, TRUE);
    if (IsWindow(dialog))
        DestroyWindow(dialog);
    if (owner != nullptr)
        ActivateDialog(owner);
    return result;
}

// Marks, hides and wakes, but does not destroy: the window stays until DialogBoxParamA, or the
// program for a modeless dialog, destroys it.
BOOL EndDialog(HWND dialog, INT_PTR result) {
    auto state = StateOf<DialogState>(dialog);
    if (!state) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    state->ended = true;
    state->result = result;
    HWND owner = GetWindow(dialog, GW_OWNER);
    if (owner != nullptr)
        EnableWindow(owner, TRUE);
    HWND focus = GetFocus();
    // Takes the focus off a control that is about to be hidden. The ended flag set above keeps
    // WM_SETFOCUS from giving it back.
    if (focus != nullptr && IsChild(dialog, focus))
        SetFocus(dialog);
    SetWindowPos(dialog, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    // An empty message that wakes a loop waiting for input, so that it notices the end.
    PostMessageA(dialog, WM_NULL, 0, 0);
    return TRUE;
}

LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Covers window classes of the program's own whose procedure passes its messages on to this
    // function.
    if (message == WM_NCCREATE)
        EnsureState(dialog, std::string());
    auto procedure = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(dialog, DWLP_DLGPROC));
    if (procedure != nullptr) {
        // Cleared before each call, so a procedure that returns TRUE without setting a result
        // answers 0 and not a value left from an earlier message.
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
        INT_PTR handled = procedure(dialog, message, wParam, lParam);
        // This is the window's last message, so the state is dropped whatever the procedure
        // returned.
        if (message == WM_NCDESTROY) {
            DropState(dialog);
            return DefWindowProcA(dialog, message, wParam, lParam);
        }
        if (handled != 0) {
            if (ReturnsResultDirectly(message))
                return handled;
            // The procedure may have destroyed the window while handling the message, and its
            // stored result can then no longer be read.
            return IsWindow(dialog) ? GetWindowLongPtrA(dialog, DWLP_MSGRESULT) : 0;
        }
        if (!IsWindow(dialog))
            return 0;
    }
    return DefaultDialogHandling(dialog, message, wParam, lParam);
}

// TRUE means that the message is fully dealt with, dispatched included, so the caller must not
// dispatch it again. FALSE is returned for messages that do not belong to the dialog.
BOOL IsDialogMessageA(HWND dialog, LPMSG message) {
    if (dialog == nullptr || message == nullptr ||
        (message->hwnd != dialog && !IsChild(dialog, message->hwnd)))
        return FALSE;
    if (message->message == WM_KEYDOWN) {
        // The control is asked first which keys it wants. One that wants the key gets it as
        // ordinary input through the dispatch below.
        LRESULT code =
            SendMessageA(message->hwnd, WM_GETDLGCODE, message->wParam, reinterpret_cast<LPARAM>(message));
        if ((code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) == 0) {
            switch (message->wParam) {
            case VK_TAB:
                if ((code & DLGC_WANTTAB) == 0) {
                    bool back = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
                    SendMessageA(dialog, WM_NEXTDLGCTL, back ? 1 : 0, FALSE);
                    return TRUE;
                }
                break;
            case VK_RETURN: {
                // The button to press is the focused push button, else the dialog's default
                // button, else IDOK.
                HWND focus = GetFocus();
                int id = 0;
                if (focus != nullptr && IsChild(dialog, focus) &&
                    (SendMessageA(focus, WM_GETDLGCODE, 0, 0) &
                     (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0)
                    id = GetDlgCtrlID(focus);
                if (id == 0) {
                    LRESULT defaultId = SendMessageA(dialog, DM_GETDEFID, 0, 0);
                    id = HIWORD(defaultId) == DC_HASDEFID ? LOWORD(defaultId) : IDOK;
                }
                HWND button = GetDlgItem(dialog, id);
                // A disabled button swallows Enter with a beep, and no other button is tried in
                // its place.
                if (button != nullptr && !IsWindowEnabled(button)) {
                    MessageBeep(0);
                    return TRUE;
                }
                SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                             reinterpret_cast<LPARAM>(button));
                return TRUE;
            }
            case VK_ESCAPE: {
                // Unlike Enter, Escape sends its command even when the Cancel button is disabled
                // or does not exist.
                HWND cancel = GetDlgItem(dialog, IDCANCEL);
                SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                             reinterpret_cast<LPARAM>(cancel));
                return TRUE;
            }
            default:
                break;
            }
        }
    }
    TranslateMessage(message);
    DispatchMessageA(message);
    return TRUE;
}

// Hidden and disabled controls are passed over, and the search wraps around at both ends. If the
// dialog has no usable tab stop, the given control comes back, which may be null.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    std::vector<HWND> children = ChildrenOf(dialog);
    std::vector<HWND> stops;
    for (HWND child : children)
        if ((StyleOf(child) & WS_TABSTOP) != 0 && IsTabCandidate(child))
            stops.push_back(child);
    if (stops.empty())
        return control;
    if (control == nullptr || (control != dialog && !IsChild(dialog, control)))
        return previous ? stops.back() : stops.front();
    // The control may be inside a child (a combo box's edit part): count from that child.
    while (control != nullptr && GetParent(control) != dialog)
        control = GetParent(control);
    size_t at = 0;
    while (at < children.size() && children[at] != control)
        ++at;
    size_t n = children.size();
    // The last step returns to the starting control, so a sole tab stop finds itself. With n = 5
    // and at = 0, going back starts at (0 + 5 - 1) % 5 = 4, the last child.
    for (size_t step = 1; step <= n; ++step) {
        HWND candidate = children[previous ? (at + n - step % n) % n : (at + step) % n];
        if ((StyleOf(candidate) & WS_TABSTOP) != 0 && IsTabCandidate(candidate))
            return candidate;
    }
    return control;
}

// Moves within the control's group and wraps around there. WS_TABSTOP is not asked for, since
// usually one button of a radio group carries it.
HWND GetNextDlgGroupItem(HWND, HWND control, BOOL previous) {
    std::vector<HWND> group = GroupOf(control);
    size_t n = group.size();
    size_t at = 0;
    while (at < n && group[at] != control)
        ++at;
    for (size_t step = 1; step <= n; ++step) {
        HWND candidate = group[previous ? (at + n - step % n) % n : (at + step) % n];
        if (IsTabCandidate(candidate))
            return candidate;
    }
    return control;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND button = GetDlgItem(dialog, id);
    if (button == nullptr)
        return FALSE;
    SendMessageA(button, BM_SETCHECK, check, 0);
    return TRUE;
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
    bool any = false;
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        int id = GetDlgCtrlID(child);
        // Goes by the id range and not by WS_GROUP or the kind of control. If the id to check lies
        // outside the range, the whole range ends up unchecked.
        if (id >= first && id <= last) {
            SendMessageA(child, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
            any = true;
        }
    }
    return any ? TRUE : FALSE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    HWND button = GetDlgItem(dialog, id);
    // A missing control gives 0, the same answer as an unchecked button.
    return button != nullptr ? static_cast<UINT>(SendMessageA(button, BM_GETCHECK, 0, 0)) : 0;
}

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
    HWND control = GetDlgItem(dialog, id);
    return control != nullptr ? SetWindowTextA(control, text) : FALSE;
}

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size) {
    HWND control = GetDlgItem(dialog, id);
    if (control == nullptr) {
        // The buffer is emptied so that the caller does not read old contents as the control's
        // text.
        if (buffer != nullptr && size > 0)
            buffer[0] = '\0';
        return 0;
    }
    return static_cast<UINT>(GetWindowTextA(control, buffer, size));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    // The longest text, "-2147483648", takes 12 characters with its terminator.
    char text[16];
    if (isSigned)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    else
        std::snprintf(text, sizeof text, "%u", value);
    return SetDlgItemTextA(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    // Set to FALSE first, so the early returns report failure. A returned 0 alone does not tell a
    // failure from the number 0.
    if (translated != nullptr)
        *translated = FALSE;
    HWND control = GetDlgItem(dialog, id);
    if (control == nullptr)
        return 0;
    UINT value = 0;
    if (!ParseInteger(TextOf(control), isSigned != FALSE, value))
        return 0;
    if (translated != nullptr)
        *translated = TRUE;
    return value;
}

void InitCommonControls(void) {}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* controls) { return controls != nullptr ? TRUE : FALSE; }

} // extern "C"

namespace standin {

HWND CreateDialogAttached(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure,
                          LPARAM param, const std::function<WNDPROC(HWND)>& attach) {
    // The function is passed by address and used only while the dialog is being made, so it need
    // not live longer than this call.
    return MakeDialog(instance, templateName, owner, procedure, param, &attach);
}

void DeactivateDialog(HWND dialog) { RememberFocus(dialog); }

void ReactivateDialog(HWND dialog) { ActivateDialog(dialog); }

} // namespace standin
