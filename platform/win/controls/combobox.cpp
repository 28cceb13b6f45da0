// Combo boxes ("ComboBox"): a list of items (sorted with CBS_SORT) and, for CBS_DROPDOWN and
// CBS_SIMPLE, an edit part: a child "Edit" window with id 1001, which takes the focus for the combo
// box. Text typed into the edit part sends CBN_EDITUPDATE and CBN_EDITCHANGE and clears the list's
// selection; text set by the program (WM_SETTEXT, CB_SETCURSEL, CB_SELECTSTRING) sends nothing.
// Choosing an item from the list sends CBN_DROPDOWN, CBN_SELCHANGE (the edit part still shows the
// previous text), then CBN_SELENDOK with the new text shown, then CBN_CLOSEUP. WM_CLEAR, WM_CUT,
// WM_COPY and WM_PASTE go to the edit part, whose changes then count as typed.
#include "controls_internal.h"

#include <algorithm>

namespace standin::controls {
namespace {

// Runs a combo box over an ItemList, the index of the current item and, unless the style is
// CBS_DROPDOWNLIST, a child edit window. ComboBoxProc makes the state at WM_NCCREATE and the child
// at WM_CREATE, then answers list messages itself and hands editing messages to the child. The
// child's notifications return as WM_COMMAND and go on to the parent as CBN_ codes through
// EditPartNotified, where settingEdit tells the combo box's own text changes from typed ones. The
// functions at the end stand in for the user and for lookups of the item texts.
constexpr int kEditPartId = 1001;
constexpr int kEditPartHeight = 20;

struct ComboState : ControlState {
    ItemList list;
    // Index into list, or -1 for no selection; each insertion or deletion must adjust it, since
    // ShownText indexes the list with it unchecked.
    int current = -1;
    // Stays null for a drop-down list, and the null test is how the rest of the code tells the two
    // forms apart.
    HWND edit = nullptr;
    bool dropped = false;
    bool settingEdit = false; // the combo box itself is changing its edit part's text
    bool focused = false;
};

DWORD TypeOf(HWND combo) { return StyleOf(combo) & 0x3; }
bool HasEditPart(HWND combo) { return TypeOf(combo) != CBS_DROPDOWNLIST; }

// SetWindowTextA returns only after the edit part has handled the text, so its notifications
// arrive while settingEdit is set and are swallowed. Selecting 0 to -1 marks the whole text.
void SetEditText(ComboState& state, const std::string& text) {
    if (state.edit == nullptr)
        return;
    state.settingEdit = true;
    SetWindowTextA(state.edit, text.c_str());
    SendMessageA(state.edit, EM_SETSEL, 0, -1);
    state.settingEdit = false;
}

// An invalid index, including the -1 that programs send to clear the selection, empties both
// selection and edit part and gives CB_ERR. The parent is not notified either way.
LRESULT SetCurrent(ComboState& state, WPARAM index) {
    if (!state.list.valid(index)) {
        state.current = -1;
        SetEditText(state, "");
        return CB_ERR;
    }
    state.current = static_cast<int>(index);
    SetEditText(state, state.list.items()[index].text);
    return state.current;
}

// The edit part's text comes first because it need not match an item; without one, the current
// item's text or an empty string is shown.
std::string ShownText(const ComboState& state) {
    if (state.edit != nullptr)
        return TextOf(state.edit);
    return state.current >= 0 ? state.list.items()[static_cast<size_t>(state.current)].text : std::string();
}

bool FocusInside(HWND combo) {
    HWND focus = GetFocus();
    return focus != nullptr && (focus == combo || IsChild(combo, focus));
}

void GainFocus(HWND combo, ComboState& state) {
    if (state.focused)
        return;
    state.focused = true;
    NotifyParent(combo, CBN_SETFOCUS);
}

// Focus that merely moves between the combo box and its edit part is no loss; together with the
// focused flag this gives the parent one CBN_KILLFOCUS for each CBN_SETFOCUS.
void LoseFocus(HWND combo, ComboState& state) {
    if (!state.focused || FocusInside(combo))
        return;
    state.focused = false;
    NotifyParent(combo, CBN_KILLFOCUS);
}

// Notifications of the edit part.
void EditPartNotified(HWND combo, ComboState& state, WORD code) {
    switch (code) {
    case EN_UPDATE:
        if (!state.settingEdit)
            NotifyParent(combo, CBN_EDITUPDATE);
        break;
    case EN_CHANGE:
        if (!state.settingEdit) {
            // Cleared before CBN_EDITCHANGE, so the handler already gets -1 from CB_GETCURSEL;
            // while the list is dropped the selection is kept.
            if (!state.dropped)
                state.current = -1;
            NotifyParent(combo, CBN_EDITCHANGE);
        }
        break;
    case EN_SETFOCUS:
        GainFocus(combo, state);
        break;
    case EN_KILLFOCUS:
        LoseFocus(combo, state);
        break;
    default:
        break;
    }
}

// Only a real change notifies, so a repeated CB_SHOWDROPDOWN is silent. The flag is set first, so
// a handler asking CB_GETDROPPEDSTATE gets the new state.
void ShowList(HWND combo, ComboState& state, bool show) {
    if (state.dropped == show)
        return;
    state.dropped = show;
    NotifyParent(combo, show ? CBN_DROPDOWN : CBN_CLOSEUP);
}

} // namespace

LRESULT CALLBACK ComboBoxProc(HWND combo, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE)
        StoreState(combo, std::make_unique<ComboState>());
    auto state = StateOf<ComboState>(combo);
    if (!state)
        return DefWindowProcA(combo, message, wParam, lParam);
    ItemList& list = state->list;
    // Reads lParam as a string, null as empty, so call it only in messages whose lParam is a
    // string pointer.
    auto text = [lParam] { return std::string(lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : ""); };
    switch (message) {
    case WM_CREATE:
        if (HasEditPart(combo)) {
            RECT client{};
            GetClientRect(combo, &client);
            DWORD editStyle =
                WS_CHILD | WS_VISIBLE | ((StyleOf(combo) & CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0);
            state->edit = CreateWindowExA(
                0, "Edit", "", editStyle, 0, 0, client.right, std::min<LONG>(kEditPartHeight, client.bottom),
                combo, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kEditPartId)),
                reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(combo, GWLP_HINSTANCE)), nullptr);
            // Returning -1 from WM_CREATE makes the creation of the combo box itself fail.
            if (state->edit == nullptr)
                return -1;
        }
        return 0;
    case WM_NCDESTROY:
        DropState(combo);
        break;
    case CB_ADDSTRING: {
        int index = list.Add(text(), (StyleOf(combo) & CBS_SORT) != 0);
        // Keeps the same item selected: with item 2 current, an item sorted in at index 1 makes it
        // 3.
        state->current = IndexAfterInsert(state->current, index);
        return index;
    }
    case CB_INSERTSTRING: {
        int index = list.Insert(static_cast<int>(wParam), text());
        if (index != CB_ERR)
            state->current = IndexAfterInsert(state->current, index);
        return index;
    }
    case CB_DELETESTRING:
        if (!list.Delete(static_cast<int>(wParam)))
            return CB_ERR;
        // Deleting the current item leaves -1, and a later item's index drops by one; the edit
        // part keeps its text.
        state->current = IndexAfterDelete(state->current, static_cast<int>(wParam));
        return list.count();
    case CB_RESETCONTENT:
        list.Clear();
        state->current = -1;
        SetEditText(*state, "");
        return CB_OKAY;
    case CB_GETCOUNT:
        return list.count();
    case CB_GETLBTEXT:
        // The length is not checked, so the caller's buffer must hold CB_GETLBTEXTLEN plus one
        // byte for the zero.
        return list.valid(wParam) ? CopyWhole(list.items()[wParam].text, reinterpret_cast<LPSTR>(lParam))
                                  : CB_ERR;
    case CB_GETLBTEXTLEN:
        return list.valid(wParam) ? static_cast<LRESULT>(list.items()[wParam].text.size()) : CB_ERR;
    case CB_GETITEMDATA:
        return list.valid(wParam) ? list.items()[wParam].data : CB_ERR;
    case CB_SETITEMDATA:
        if (!list.valid(wParam))
            return CB_ERR;
        list.items()[wParam].data = lParam;
        return CB_OKAY;
    case CB_SETCURSEL:
        return SetCurrent(*state, wParam);
    case CB_GETCURSEL:
        return state->current;
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
        return list.Find(static_cast<int>(wParam), text(), message == CB_FINDSTRINGEXACT);
    case CB_SELECTSTRING: {
        int found = list.Find(static_cast<int>(wParam), text(), false);
        // A failed search returns before SetCurrent, which would otherwise clear the present
        // selection.
        return found == CB_ERR ? CB_ERR : SetCurrent(*state, static_cast<WPARAM>(found));
    }
    case CB_SETEDITSEL:
        if (state->edit == nullptr)
            return CB_ERR;
        // The halves go through short so that 0xFFFF becomes -1: an lParam of 0xFFFF0000 means
        // start 0 and end -1, the whole text.
        SendMessageA(state->edit, EM_SETSEL, static_cast<WPARAM>(static_cast<short>(LOWORD(lParam))),
                     static_cast<short>(HIWORD(lParam)));
        return TRUE;
    case CB_GETEDITSEL:
        return state->edit != nullptr ? SendMessageA(state->edit, EM_GETSEL, wParam, lParam) : CB_ERR;
    case CB_LIMITTEXT:
        if (state->edit == nullptr)
            return CB_ERR;
        SendMessageA(state->edit, EM_LIMITTEXT, wParam, 0);
        return TRUE;
    case CB_SHOWDROPDOWN:
        ShowList(combo, *state, wParam != 0);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return state->dropped ? TRUE : FALSE;
    case WM_SETTEXT:
        if (state->edit != nullptr) {
            SetEditText(*state, text());
            return TRUE;
        } else {
            // Without an edit part, setting the text means selecting the item equal to it apart
            // from letter case; with no match the selection stays.
            int found = list.Find(-1, text(), true);
            if (found == CB_ERR)
                return CB_ERR;
            SetCurrent(*state, static_cast<WPARAM>(found));
            return TRUE;
        }
    case WM_GETTEXT:
        return CopyCut(ShownText(*state), reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(ShownText(*state).size());
    case WM_COMMAND:
        // Menu commands carry a zero lParam, which would equal a null edit handle, hence the
        // second test.
        if (reinterpret_cast<HWND>(lParam) == state->edit && state->edit != nullptr)
            EditPartNotified(combo, *state, HIWORD(wParam));
        return 0;
    case WM_CLEAR:
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
        return state->edit != nullptr ? SendMessageA(state->edit, message, wParam, lParam) : 0;
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_WANTARROWS;
    case WM_SETFOCUS:
        // The edit part then reports EN_SETFOCUS, and GainFocus runs from there.
        if (state->edit != nullptr)
            SetFocus(state->edit);
        else
            GainFocus(combo, *state);
        return 0;
    case WM_KILLFOCUS:
        if (state->edit == nullptr) {
            // The list closes first, so the parent gets CBN_CLOSEUP before CBN_KILLFOCUS.
            ShowList(combo, *state, false);
            LoseFocus(combo, *state);
        }
        return 0;
    case WM_ENABLE:
        if (state->edit != nullptr)
            EnableWindow(state->edit, static_cast<BOOL>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(combo);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(combo, message, wParam, lParam);
}

bool UserTypes(HWND control, const std::string& text) {
    if (KindOf(control) != ControlKind::ComboBox)
        return TypeIntoEdit(control, text);
    auto state = StateOf<ComboState>(control);
    return state && state->edit != nullptr && TypeIntoEdit(state->edit, text);
}

// An index outside the list is ignored without any notification.
void UserChoosesComboItem(HWND combo, int index) {
    auto state = StateOf<ComboState>(combo);
    if (!state || !state->list.valid(static_cast<WPARAM>(index)))
        return;
    ShowList(combo, *state, true);
    state->current = index;
    NotifyParent(combo, CBN_SELCHANGE);
    // The CBN_SELCHANGE handler may have changed the list or the selection, for example with
    // CB_RESETCONTENT, so current is read and checked again instead of using index.
    if (state->current >= 0 && state->list.valid(static_cast<WPARAM>(state->current)))
        SetEditText(*state, state->list.items()[static_cast<size_t>(state->current)].text);
    NotifyParent(combo, CBN_SELENDOK);
    ShowList(combo, *state, false);
}

// Gives an empty vector when the window has no combo box state.
std::vector<std::string> ComboBoxTexts(HWND combo) {
    std::vector<std::string> texts;
    if (auto state = StateOf<ComboState>(combo))
        for (const ListItem& item : state->list.items())
            texts.push_back(item.text);
    return texts;
}

} // namespace standin::controls
