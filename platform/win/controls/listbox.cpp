// List boxes ("ListBox"): items with texts and item data, sorted on insertion with LBS_SORT, single,
// multiple (LBS_MULTIPLESEL: a click toggles an item) or extended selection (LBS_EXTENDEDSEL: a click
// selects one item, Ctrl toggles, Shift extends from the anchor). Items are rows of kRowHeight pixels
// from the top index on. With LBS_NOTIFY a click sends LBN_SELCHANGE when the button is released
// (whether or not the selection changed), a double click then LBN_DBLCLK, and the focus
// LBN_SETFOCUS / LBN_KILLFOCUS. Selections made by the program send nothing.
#include "controls_internal.h"

#include <algorithm>

namespace standin::controls {
namespace {

// Keeps the rows, selection, caret and scroll position of a list box window and answers its
// messages from them. ListBoxProc creates this state at WM_NCCREATE, finds it again for each later
// message and drops it at WM_NCDESTROY. A single-selection list records its choice in current, the
// other kinds in the selected flag of each item, so code that reads or changes a selection asks
// IsSingle first. The indexes here are plain numbers: each insertion or deletion has to be
// followed by AfterInsert or AfterDelete, or they would point at other items. ListBoxItemPoint and
// ListBoxTexts read the same state from outside the window procedure.
struct ListBoxState : ControlState {
    ItemList list;
    int current = -1; // the selected item of a single-selection list
    int caret = 0;    // the item with the focus rectangle
    int anchor = -1;  // where a Shift-click extends from
    int top = 0;
    int itemHeight = kRowHeight;
    bool tracking = false; // the left button went down in the list
};

bool IsSingle(HWND listBox) { return (StyleOf(listBox) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) == 0; }
bool Notifies(HWND listBox) { return (StyleOf(listBox) & LBS_NOTIFY) != 0; }

// Index must be valid: the flags are read without a range check.
bool IsSelected(HWND listBox, const ListBoxState& state, int index) {
    return IsSingle(listBox) ? state.current == index
                             : state.list.items()[static_cast<size_t>(index)].selected;
}

void AfterInsert(ListBoxState& state, int index) {
    state.current = IndexAfterInsert(state.current, index);
    state.anchor = IndexAfterInsert(state.anchor, index);
    // The caret is 0 even in an empty list, so the first item inserted must leave it at 0.
    if (state.list.count() > 1)
        state.caret = IndexAfterInsert(state.caret, index);
}

// Runs after the item is gone, so count() is already the new count. Deleting an item before the
// caret moves it down by one; deleting the caret's own item keeps the number, which then means the
// next item. With five items and the caret at 4, deleting item 4 leaves a count of 4 and the clamp
// gives 3. The inner max keeps the upper bound at 0 when the list becomes empty.
void AfterDelete(ListBoxState& state, int index) {
    state.current = IndexAfterDelete(state.current, index);
    state.anchor = IndexAfterDelete(state.anchor, index);
    state.caret = std::clamp(state.caret > index ? state.caret - 1 : state.caret, 0,
                             std::max(state.list.count() - 1, 0));
    state.top = std::clamp(state.top, 0, std::max(state.list.count() - 1, 0));
}

// Counts whole rows only, and at least one: a client height of 100 with rows of 16 pixels gives 6.
int VisibleRows(HWND listBox, const ListBoxState& state) {
    RECT client{};
    GetClientRect(listBox, &client);
    return std::max(1, static_cast<int>(client.bottom - client.top) / std::max(state.itemHeight, 1));
}

// The list must not be empty, as the clamp needs an upper bound of at least 0. With top 3 and rows
// of 16 pixels, y = 40 gives item 5; a point below the last row gives the last item.
int ItemAt(const ListBoxState& state, LPARAM point) {
    int y = GET_Y_LPARAM(point);
    int index = state.top + (y < 0 ? -1 : y / std::max(state.itemHeight, 1));
    return std::clamp(index, 0, state.list.count() - 1);
}

// Takes the ends in either order and clips them to the list. For an empty list, callers pass 0 and
// -1, which are swapped to -1 and 0, and the loop then ends at once.
void SelectRange(ListBoxState& state, int first, int last, bool select) {
    if (first > last)
        std::swap(first, last);
    for (int i = std::max(first, 0); i <= last && i < state.list.count(); ++i)
        state.list.items()[static_cast<size_t>(i)].selected = select;
}

// The selection change of a click on item index with the keys of wParam.
void ClickItem(HWND listBox, ListBoxState& state, int index, WPARAM keys) {
    DWORD style = StyleOf(listBox);
    if ((style & LBS_NOSEL) != 0)
        return;
    state.caret = index;
    if (IsSingle(listBox)) {
        state.current = index;
        return;
    }
    ListItem& item = state.list.items()[static_cast<size_t>(index)];
    // With LBS_MULTIPLESEL alone the Shift and Ctrl keys play no part.
    if ((style & LBS_EXTENDEDSEL) == 0) {
        item.selected = !item.selected;
        state.anchor = index;
        return;
    }
    // Without an anchor yet (-1), a Shift-click is handled like a click without Shift.
    if ((keys & MK_SHIFT) != 0 && state.anchor >= 0) {
        // Shift alone replaces the selection; with Ctrl the range is added to it.
        if ((keys & MK_CONTROL) == 0)
            SelectRange(state, 0, state.list.count() - 1, false);
        SelectRange(state, state.anchor, index, true);
        // Leaves the anchor where it is, so that the next Shift-click extends from the same item:
        // with anchor 2, clicks on 5 and then 0 select 2 to 5 and then 0 to 2.
        return;
    }
    if ((keys & MK_CONTROL) != 0) {
        item.selected = !item.selected;
    } else {
        SelectRange(state, 0, state.list.count() - 1, false);
        item.selected = true;
    }
    state.anchor = index;
}

// An index outside the items clears the selection but leaves the caret alone.
LRESULT SetCurrent(ListBoxState& state, WPARAM index) {
    if (!state.list.valid(index)) {
        state.current = -1;
        return LB_ERR;
    }
    state.current = state.caret = static_cast<int>(index);
    return state.current;
}

// Gives the number of indexes written, not of all selected items: with 1, 3 and 4 selected and
// most = 2 it writes 1 and 3 and gives 2. Without a buffer it only counts.
LRESULT SelectedItems(const ListBoxState& state, WPARAM most, int* indexes) {
    int written = 0;
    for (int i = 0; i < state.list.count() && written < static_cast<int>(most); ++i) {
        if (state.list.items()[static_cast<size_t>(i)].selected) {
            if (indexes != nullptr)
                indexes[written] = i;
            ++written;
        }
    }
    return written;
}

LRESULT Scroll(HWND listBox, ListBoxState& state, WPARAM request) {
    // The highest top index that still fills the window: 20 items with 6 visible rows give 14.
    int last = std::max(state.list.count() - VisibleRows(listBox, state), 0);
    switch (LOWORD(request)) {
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        state.top = static_cast<int>(HIWORD(request));
        break;
    case SB_LINEUP:
        --state.top;
        break;
    case SB_LINEDOWN:
        ++state.top;
        break;
    case SB_PAGEUP:
        state.top -= VisibleRows(listBox, state);
        break;
    case SB_PAGEDOWN:
        state.top += VisibleRows(listBox, state);
        break;
    case SB_TOP:
        state.top = 0;
        break;
    case SB_BOTTOM:
        state.top = last;
        break;
    default:
        break;
    }
    // The steps above may overshoot at either end; this one clamp brings them back into 0 to last.
    state.top = std::clamp(state.top, 0, last);
    return 0;
}

} // namespace

LRESULT CALLBACK ListBoxProc(HWND listBox, UINT message, WPARAM wParam, LPARAM lParam) {
    // The state must exist before the lookup below. WM_NCCREATE then goes on to DefWindowProcA,
    // whose answer lets the creation continue.
    if (message == WM_NCCREATE)
        StoreState(listBox, std::make_unique<ListBoxState>());
    auto state = StateOf<ListBoxState>(listBox);
    if (!state)
        return DefWindowProcA(listBox, message, wParam, lParam);
    ItemList& list = state->list;
    // Called only in the cases whose lParam is a string; in others it is a number or another
    // pointer. A null pointer reads as an empty text.
    auto text = [lParam] { return std::string(lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : ""); };
    switch (message) {
    case WM_NCDESTROY:
        DropState(listBox);
        break;
    case LB_ADDSTRING: {
        int index = list.Add(text(), (StyleOf(listBox) & LBS_SORT) != 0);
        AfterInsert(*state, index);
        return index;
    }
    // The item goes where the program says, even in a list with LBS_SORT.
    case LB_INSERTSTRING: {
        int index = list.Insert(static_cast<int>(wParam), text());
        if (index != LB_ERR)
            AfterInsert(*state, index);
        return index;
    }
    case LB_DELETESTRING:
        if (!list.Delete(static_cast<int>(wParam)))
            return LB_ERR;
        AfterDelete(*state, static_cast<int>(wParam));
        return list.count();
    case LB_RESETCONTENT:
        list.Clear();
        state->current = state->anchor = -1;
        state->caret = state->top = 0;
        return 0;
    case LB_GETCOUNT:
        return list.count();
    case LB_GETTEXT:
        // No buffer size comes with the message; the caller needs room for LB_GETTEXTLEN
        // characters and the terminator.
        return list.valid(wParam) ? CopyWhole(list.items()[wParam].text, reinterpret_cast<LPSTR>(lParam))
                                  : LB_ERR;
    case LB_GETTEXTLEN:
        return list.valid(wParam) ? static_cast<LRESULT>(list.items()[wParam].text.size()) : LB_ERR;
    case LB_GETITEMDATA:
        // Item data of -1 looks the same as LB_ERR.
        return list.valid(wParam) ? list.items()[wParam].data : LB_ERR;
    case LB_SETITEMDATA:
        if (!list.valid(wParam))
            return LB_ERR;
        list.items()[wParam].data = lParam;
        return 0;
    case LB_SETCURSEL:
        return IsSingle(listBox) ? SetCurrent(*state, wParam) : LB_ERR;
    case LB_GETCURSEL:
        if (IsSingle(listBox))
            return state->current;
        // In a list with several selections this is the caret's item, selected or not. The caret
        // is 0 in an empty list too, hence the test of the count.
        return list.count() > 0 ? state->caret : LB_ERR;
    case LB_SETSEL: {
        if (IsSingle(listBox))
            return LB_ERR;
        // Here wParam is the new state and lParam the index, with -1 meaning all items.
        int index = static_cast<int>(lParam);
        if (index == -1) {
            SelectRange(*state, 0, list.count() - 1, wParam != 0);
            return 0;
        }
        if (!list.valid(static_cast<WPARAM>(index)))
            return LB_ERR;
        list.items()[static_cast<size_t>(index)].selected = wParam != 0;
        return 0;
    }
    case LB_GETSEL:
        return list.valid(wParam) ? (IsSelected(listBox, *state, static_cast<int>(wParam)) ? 1 : 0) : LB_ERR;
    case LB_GETSELCOUNT:
        return IsSingle(listBox) ? LB_ERR : SelectedItems(*state, static_cast<WPARAM>(list.count()), nullptr);
    case LB_GETSELITEMS:
        return IsSingle(listBox) ? LB_ERR : SelectedItems(*state, wParam, reinterpret_cast<int*>(lParam));
    case LB_SELITEMRANGE:
        if (IsSingle(listBox))
            return LB_ERR;
        // Both ends are packed into 16 bits each; LB_SELITEMRANGEEX carries them as full integers.
        SelectRange(*state, LOWORD(lParam), HIWORD(lParam), wParam != 0);
        return 0;
    case LB_SELITEMRANGEEX:
        if (IsSingle(listBox))
            return LB_ERR;
        // The order of the ends chooses the action: 2 and 5 select items 2 to 5, while 5 and 2
        // deselect them.
        SelectRange(*state, static_cast<int>(wParam), static_cast<int>(lParam),
                    static_cast<int>(wParam) <= static_cast<int>(lParam));
        return 0;
    case LB_GETCARETINDEX:
        return IsSingle(listBox) && state->current >= 0 ? state->current : state->caret;
    case LB_SETCARETINDEX:
        if (!list.valid(wParam))
            return LB_ERR;
        state->caret = static_cast<int>(wParam);
        return 0;
    case LB_GETANCHORINDEX:
        return state->anchor;
    case LB_SETANCHORINDEX:
        if (!list.valid(wParam))
            return LB_ERR;
        state->anchor = static_cast<int>(wParam);
        return 0;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        return list.Find(static_cast<int>(wParam), text(), message == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
        if (!IsSingle(listBox))
            return LB_ERR;
        int found = list.Find(static_cast<int>(wParam), text(), false);
        // When nothing matches, the current selection stays, unlike LB_SETCURSEL with a bad index.
        return found == LB_ERR ? LB_ERR : SetCurrent(*state, static_cast<WPARAM>(found));
    }
    case LB_GETTOPINDEX:
        return state->top;
    case LB_SETTOPINDEX:
        if (list.count() > 0 && !list.valid(wParam))
            return LB_ERR;
        state->top = static_cast<int>(wParam);
        return 0;
    case LB_GETITEMHEIGHT:
        return state->itemHeight;
    case LB_SETITEMHEIGHT:
        if (LOWORD(lParam) == 0 || LOWORD(lParam) > 255)
            return LB_ERR;
        state->itemHeight = LOWORD(lParam);
        return 0;
    case LB_GETITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (!list.valid(wParam) || rect == nullptr)
            return LB_ERR;
        RECT client{};
        GetClientRect(listBox, &client);
        // May lie outside the client area for a row scrolled away: item 2 with top 5 and rows of
        // 16 pixels starts at -48.
        LONG top = static_cast<LONG>((static_cast<int>(wParam) - state->top) * state->itemHeight);
        *rect = RECT{0, top, client.right, top + state->itemHeight};
        return 0;
    }
    case LB_ITEMFROMPOINT: {
        if (list.count() == 0)
            return MAKELRESULT(0, 1);
        int y = GET_Y_LPARAM(lParam);
        int row = state->top + (y < 0 ? -1 : y / state->itemHeight);
        bool outside = row < 0 || row >= list.count();
        // The low word is the nearest item, the high word 1 when the point is on no item: with
        // three items, top 0 and rows of 16 pixels, y = 60 is row 3 and gives item 2 with 1.
        return MAKELRESULT(std::clamp(row, 0, list.count() - 1), outside ? 1 : 0);
    }
    case LB_INITSTORAGE:
        // Nothing is reserved; the answer is just the count plus the number asked for.
        return list.count() + static_cast<LRESULT>(wParam);
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_VSCROLL:
        return Scroll(listBox, *state, wParam);
    case WM_SETFOCUS:
        if (Notifies(listBox))
            NotifyParent(listBox, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        // A button release after the focus is lost then sends no LBN_SELCHANGE.
        state->tracking = false;
        if (Notifies(listBox))
            NotifyParent(listBox, LBN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(listBox);
        // Read after SetFocus, whose notification may let the parent change the list, and needed
        // because ItemAt takes no empty list.
        if (list.count() > 0) {
            ClickItem(listBox, *state, ItemAt(*state, lParam), wParam);
            state->tracking = true;
        }
        return 0;
    case WM_LBUTTONUP:
        if (state->tracking) {
            // Cleared before the parent is told, since its handler may run further messages
            // through this procedure.
            state->tracking = false;
            if (Notifies(listBox))
                NotifyParent(listBox, LBN_SELCHANGE);
        }
        return 0;
    // The first click of the pair has already selected the item. Tracking is not set here, so the
    // second release sends no further LBN_SELCHANGE.
    case WM_LBUTTONDBLCLK:
        if (Notifies(listBox))
            NotifyParent(listBox, LBN_DBLCLK);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(listBox, message, wParam, lParam);
}

// Gives the middle of the item's row in client coordinates, scrolling the row into view first, so
// a mouse message at that point hits the item. Index must be that of an existing item.
POINT ListBoxItemPoint(HWND listBox, int index) {
    auto state = StateOf<ListBoxState>(listBox);
    if (!state)
        return POINT{0, 0};
    int rows = VisibleRows(listBox, *state);
    if (index < state->top || index >= state->top + rows) {
        // Scrolls no further than needed: an item above becomes the first row, one below the last
        // whole row. Item 9 with 4 visible rows gives top 6, showing 6 to 9.
        int top = index < state->top ? index : index - rows + 1;
        SendMessageA(listBox, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, top), 0);
    }
    RECT client{};
    GetClientRect(listBox, &client);
    // Reads top again, as the scroll message has changed it in the same state.
    return POINT{client.right / 2, (index - state->top) * state->itemHeight + state->itemHeight / 2};
}

// Copies of the texts in list order; empty for a window without list box state.
std::vector<std::string> ListBoxTexts(HWND listBox) {
    std::vector<std::string> texts;
    if (auto state = StateOf<ListBoxState>(listBox))
        for (const ListItem& item : state->list.items())
            texts.push_back(item.text);
    return texts;
}

} // namespace standin::controls
