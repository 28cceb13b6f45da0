// Edits ("Edit") and rich edits ("RICHEDIT", "RichEdit20A"): a text with a selection, a modified flag,
// a limit for what the user enters, read-only state and case or digit rules for typed text.
// Changing the text sends EN_UPDATE and then EN_CHANGE to the parent before the call returns
// (winuser_dialogs.h); a rich edit sends them only for the events of its event mask.
#include "controls_internal.h"

#include <richedit.h>
#include <winuser_input.h>

#include "standin/codepage.h"

#include <algorithm>

namespace standin::controls {
namespace {

// What the user may type into an edit whose limit was never set.
constexpr size_t kDefaultLimit = 32767;
// Stands for "no limit" when EM_LIMITTEXT is sent with zero.
constexpr size_t kLargestLimit = 0x7FFFFFFE;

// One state per control, stored at WM_NCCREATE and dropped at WM_NCDESTROY. The selection is a
// pair of byte offsets into text, with selectionStart <= selectionEnd <= text.size(); equal
// offsets mean a caret without a selection. Code that shortens text must also move the offsets,
// because std::string::replace throws when its start lies past the end.
struct EditState : ControlState {
    explicit EditState(bool rich) : rich(rich) {}
    bool rich;
    std::string text;
    size_t selectionStart = 0;
    size_t selectionEnd = 0;
    bool modified = false;
    size_t limit = kDefaultLimit;
    DWORD eventMask = ENM_NONE;
    COLORREF background = 0xFFFFFF;
    std::string pendingLead; // the lead byte of a two-byte character typed in two WM_CHARs
};

bool IsReadOnly(HWND edit) { return (StyleOf(edit) & ES_READONLY) != 0; }
bool IsMultiLine(HWND edit) { return (StyleOf(edit) & ES_MULTILINE) != 0; }

void Notify(HWND edit, const EditState& state, WORD code) {
    if (state.rich) {
        // Only EN_CHANGE and EN_UPDATE depend on the event mask; any other code, such as
        // EN_MAXTEXT, leaves needed at 0 and passes. The mask starts as ENM_NONE, so a rich edit
        // reports no changes until EM_SETEVENTMASK asks for them.
        DWORD needed = code == EN_CHANGE ? ENM_CHANGE : code == EN_UPDATE ? ENM_UPDATE : 0;
        if (needed != 0 && (state.eventMask & needed) == 0)
            return;
    }
    NotifyParent(edit, code);
}

void NotifyChange(HWND edit, const EditState& state) {
    Notify(edit, state, EN_UPDATE);
    // The parent runs its own code during EN_UPDATE and may destroy the edit or change its mask.
    // Looking the state up again sends EN_CHANGE only if the edit still has one, and under the
    // mask then in force.
    if (auto current = StateOf<EditState>(edit))
        Notify(edit, *current, EN_CHANGE);
}

// Case and digit rules for typed text, and the limit.
std::string Typed(HWND edit, std::string text, size_t room, bool& cut) {
    DWORD style = StyleOf(edit);
    std::string out;
    for (size_t i = 0; i < text.size();) {
        // Goes by whole characters so that the rules touch single-byte ones only. The second byte
        // of a two-byte character can equal an ASCII letter, and changing its case would turn it
        // into another character.
        size_t length = CharacterLength(text, i);
        std::string character = text.substr(i, length);
        i += length;
        if (length == 1) {
            char& c = character[0];
            if ((style & ES_NUMBER) != 0 && (c < '0' || c > '9'))
                continue;
            if ((style & ES_UPPERCASE) != 0 && c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
            if ((style & ES_LOWERCASE) != 0 && c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        }
        out += character;
    }
    // The limit applies after the digit filter: under ES_NUMBER with room for 2, "a1b2" becomes
    // "12" and cut stays false. Only text lost to the limit sets cut, not characters the rules
    // dropped.
    size_t kept = WholeCharacters(out, room);
    cut = kept < out.size();
    out.resize(kept);
    return out;
}

// Replaces the selection by text and puts the caret after it.
void ReplaceSelection(EditState& state, const std::string& text) {
    // With "abcd" and a selection from 1 to 3, the text "X" gives "aXd" and both offsets become 2.
    // The limit, the modified flag and the notifications are left to the callers.
    size_t start = std::min(state.selectionStart, state.selectionEnd);
    size_t end = std::max(state.selectionStart, state.selectionEnd);
    state.text.replace(start, end - start, text);
    state.selectionStart = state.selectionEnd = start + text.size();
}

// Text the user types over the selection.
void TypeOverSelection(HWND edit, const std::string& text) {
    auto state = StateOf<EditState>(edit);
    if (!state || IsReadOnly(edit))
        return;
    size_t selected = std::max(state->selectionStart, state->selectionEnd) -
                      std::min(state->selectionStart, state->selectionEnd);
    // The selected bytes will be replaced, so they count as free: limit 10, 9 bytes of text and 3
    // selected leave room for 4. The inner minimum stops the unsigned subtraction from wrapping
    // when WM_SETTEXT has stored more than the limit: limit 5 and 8 bytes give 0.
    size_t room = state->limit - std::min(state->limit, state->text.size() - selected);
    bool cut = false;
    std::string typed = Typed(edit, text, room, cut);
    ReplaceSelection(*state, typed);
    state->modified = true;
    // Sent after the text, selection and flag are updated, so a parent that reads the edit in its
    // handler sees the new values.
    NotifyChange(edit, *state);
    if (cut)
        Notify(edit, *state, EN_MAXTEXT);
}

void SetSelection(EditState& state, LONG start, LONG end) {
    size_t size = state.text.size();
    // A negative start drops the selection and leaves the caret at its end.
    if (start < 0) {
        state.selectionStart = state.selectionEnd = std::min(state.selectionEnd, size);
        return;
    }
    size_t from = std::min(static_cast<size_t>(start), size);
    // A negative end means the end of the text. For 5 bytes of text, (1, -1) selects 1 to 5, (0,
    // 99) is clamped to 0 to 5, and (4, 2) is put in order as 2 to 4.
    size_t to = end < 0 ? size : std::min(static_cast<size_t>(end), size);
    state.selectionStart = std::min(from, to);
    state.selectionEnd = std::max(from, to);
}

LRESULT DialogCode(HWND edit) {
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    // Asking for all keys lets Enter reach a multi-line edit as a line break; otherwise the
    // dialog's keyboard handling would use it for the default button.
    if (IsMultiLine(edit) && (StyleOf(edit) & ES_WANTRETURN) != 0)
        code |= DLGC_WANTALLKEYS;
    return code;
}

void TypeCharacter(HWND edit, EditState& state, WPARAM code) {
    char c = static_cast<char>(code & 0xFF);
    if (c == '\b') {
        // Without a selection, Backspace first selects the character before the caret, then types
        // nothing over it. Characters are walked from the start because a byte alone does not tell
        // whether it is the second half of a pair. With a two-byte character followed by "a" and
        // the caret at 3, previous goes from 0 to 2 and only "a" is removed.
        if (state.selectionStart == state.selectionEnd && state.selectionStart > 0) {
            size_t at = state.selectionStart;
            size_t previous = 0;
            for (size_t i = 0; i < at; i += CharacterLength(state.text, i))
                previous = i;
            state.selectionStart = previous;
        }
        TypeOverSelection(edit, "");
        return;
    }
    if (c == '\r') {
        if (IsMultiLine(edit))
            TypeOverSelection(edit, "\r\n");
        return;
    }
    // The cast matters where char is signed: bytes from 0x80 up would be negative there, and every
    // two-byte character would be dropped as a control character.
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
        return;
    if (!state.pendingLead.empty()) {
        std::string pair = state.pendingLead + c;
        // Cleared before typing because the notifications run the parent's code, which may send
        // this edit more characters; a lead byte left here would be joined to them.
        state.pendingLead.clear();
        TypeOverSelection(edit, pair);
    } else if (static_cast<unsigned char>(c) >= 0x81 && static_cast<unsigned char>(c) <= 0xFE) {
        // The first half is only held back. The next WM_CHAR completes it, so the text never holds
        // half a character and the parent hears of one change, not two.
        state.pendingLead = std::string(1, c);
    } else {
        TypeOverSelection(edit, std::string(1, c));
    }
}

LRESULT EditMessage(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, bool rich) {
    // The state is made here, so messages that arrive earlier find none and go to DefWindowProcA
    // below. The window name may be a resource number instead of a pointer, which IS_INTRESOURCE
    // rules out before it is read as text. The initial text sends no notification.
    if (message == WM_NCCREATE) {
        auto made = std::make_unique<EditState>(rich);
        auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        if (create != nullptr && create->lpszName != nullptr && !IS_INTRESOURCE(create->lpszName))
            made->text = create->lpszName;
        StoreState(edit, std::move(made));
        return TRUE;
    }
    auto state = StateOf<EditState>(edit);
    if (!state)
        return DefWindowProcA(edit, message, wParam, lParam);
    switch (message) {
    case WM_NCDESTROY:
        DropState(edit);
        return 0;
    case WM_SETTEXT:
        // Text set by the program skips the limit and the typing rules, and counts as unmodified.
        state->text = lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "";
        state->selectionStart = state->selectionEnd = 0;
        state->modified = false;
        // A plain multi-line edit stays silent when its text is set this way; single-line edits
        // and rich edits notify, the latter subject to their event mask.
        if (rich || !IsMultiLine(edit))
            NotifyChange(edit, *state);
        return TRUE;
    case WM_GETTEXT:
        return CopyCut(state->text, reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(state->text.size());
    case WM_GETDLGCODE:
        return DialogCode(edit);
    case EM_GETSEL: {
        if (wParam != 0)
            *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(state->selectionStart);
        if (lParam != 0)
            *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(state->selectionEnd);
        // The return value has only 16 bits for each offset, so positions above 65535 are right
        // only through the two pointers.
        return MAKELRESULT(state->selectionStart, state->selectionEnd);
    }
    case EM_SETSEL:
        // The casts to LONG turn a -1 passed in a wider WPARAM back into a negative number, which
        // SetSelection relies on.
        SetSelection(*state, static_cast<LONG>(wParam), static_cast<LONG>(lParam));
        return 0;
    case EM_EXGETSEL: {
        auto* range = reinterpret_cast<CHARRANGE*>(lParam);
        if (range != nullptr)
            *range =
                CHARRANGE{static_cast<LONG>(state->selectionStart), static_cast<LONG>(state->selectionEnd)};
        return 0;
    }
    case EM_EXSETSEL: {
        auto* range = reinterpret_cast<const CHARRANGE*>(lParam);
        if (range != nullptr)
            SetSelection(*state, range->cpMin, range->cpMax);
        return static_cast<LRESULT>(state->selectionEnd);
    }
    case EM_REPLACESEL:
        // Unlike TypeOverSelection, this path checks neither the read-only style nor the limit,
        // and applies no case or digit rules.
        ReplaceSelection(*state, lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "");
        NotifyChange(edit, *state);
        return 0;
    case EM_GETMODIFY:
        return state->modified ? TRUE : FALSE;
    case EM_SETMODIFY:
        state->modified = wParam != 0;
        return 0;
    case EM_LIMITTEXT:
        // Zero means the largest limit here but 65535 in EM_EXLIMITTEXT. Neither message shortens
        // text already present; a lower limit only leaves less room for later typing.
        state->limit = wParam == 0 ? kLargestLimit : static_cast<size_t>(wParam);
        return 0;
    case EM_EXLIMITTEXT:
        state->limit = lParam == 0 ? 65535 : static_cast<size_t>(lParam);
        return 0;
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(state->limit);
    case EM_SETREADONLY:
        SetStyleBits(edit, ES_READONLY, wParam != 0);
        return TRUE;
    case EM_GETLINECOUNT:
        // Counts line feeds, so "a\r\nb" has 2 lines and an empty text has 1. Lines wrapped for
        // display are not counted.
        return IsMultiLine(edit) ? 1 + std::count(state->text.begin(), state->text.end(), '\n') : 1;
    case EM_CANUNDO:
    case EM_UNDO:
        return FALSE;
    case EM_EMPTYUNDOBUFFER:
        return 0;
    case EM_SCROLLCARET:
        return TRUE;
    case EM_SETEVENTMASK: {
        // The old mask is returned so that a caller can silence the edit for a while and then
        // restore it.
        DWORD previous = state->eventMask;
        state->eventMask = static_cast<DWORD>(lParam);
        return previous;
    }
    case EM_GETEVENTMASK:
        return state->eventMask;
    case EM_SETBKGNDCOLOR: {
        COLORREF previous = state->background;
        state->background = wParam != 0 ? 0xFFFFFF : static_cast<COLORREF>(lParam);
        return previous;
    }
    case WM_CLEAR:
    case WM_CUT:
        if (!IsReadOnly(edit) && state->selectionStart != state->selectionEnd) {
            ReplaceSelection(*state, "");
            NotifyChange(edit, *state);
        }
        return 0;
    case WM_COPY:
    case WM_PASTE:
        return 0;
    case WM_CHAR:
        if (!IsReadOnly(edit))
            TypeCharacter(edit, *state, wParam);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_DELETE && !IsReadOnly(edit)) {
            // Delete mirrors Backspace: without a selection it first selects the whole character
            // after the caret. At the end of the text there is nothing to select.
            if (state->selectionStart == state->selectionEnd && state->selectionEnd < state->text.size())
                state->selectionEnd += CharacterLength(state->text, state->selectionEnd);
            TypeOverSelection(edit, "");
        }
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(edit);
        return 0;
    case WM_SETFOCUS:
        NotifyParent(edit, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        NotifyParent(edit, EN_KILLFOCUS);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(edit, message, wParam, lParam);
}

} // namespace

LRESULT CALLBACK EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    return EditMessage(edit, message, wParam, lParam, false);
}

LRESULT CALLBACK RichEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    return EditMessage(edit, message, wParam, lParam, true);
}

// Replaces the whole text as if the user had selected it all and typed, so the style rules, the
// limit and the notifications apply. With everything selected, the room equals the full limit.
// False means a read-only edit or one without state; text cut by the limit still returns true.
bool TypeIntoEdit(HWND edit, const std::string& text) {
    auto state = StateOf<EditState>(edit);
    if (!state || IsReadOnly(edit))
        return false;
    state->selectionStart = 0;
    state->selectionEnd = state->text.size();
    TypeOverSelection(edit, text);
    return true;
}

} // namespace standin::controls
