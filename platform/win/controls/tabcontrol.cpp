// Tab controls ("SysTabControl32"): tabs with texts and item data in one row (commctrl.h gives the
// layout), the current tab (the first tab inserted becomes current), and TCM_ADJUSTRECT between the
// window and its display area. A click on another tab sends TCN_SELCHANGING (a nonzero answer keeps
// the current tab) and TCN_SELCHANGE; releasing the button sends NM_CLICK. TCM_SETCURSEL sends
// nothing.
#include "controls_internal.h"

#include <algorithm>

namespace standin::controls {
namespace {

// Models a tab control as a list of equally wide tabs in one row at the top or bottom of the
// window. TabControlProc answers the item messages straight from TabState; a mouse press goes
// through TabAt to find the tab and ChooseTab to ask the parent and switch. TabAt, TCM_GETITEMRECT
// and TabPoint share one geometry, so a change to one must be made in all. The parent can change
// or destroy the control while it handles a notification, so state is fetched again after the
// question.
struct Tab {
    std::string text;
    LPARAM data = 0;
    DWORD state = 0;
    int image = -1;
};

struct TabState : ControlState {
    std::vector<Tab> tabs;
    // An index into tabs, or -1 while no tab is selected.
    int current = -1;
    int focus = -1;
    // Set by a press on a tab and cleared by the release, which sends NM_CLICK only if it was set.
    bool tracking = false;
};

bool AtBottom(HWND tabControl) { return (StyleOf(tabControl) & TCS_BOTTOM) != 0; }

// The cast to int turns a WPARAM made from -1 back into a negative number, so it is refused.
bool Valid(const TabState& state, WPARAM index) {
    return static_cast<int>(index) >= 0 && static_cast<int>(index) < static_cast<int>(state.tabs.size());
}

void Fill(const Tab& tab, TCITEMA& item) {
    if ((item.mask & TCIF_TEXT) != 0)
        CopyCut(tab.text, item.pszText, item.cchTextMax);
    if ((item.mask & TCIF_PARAM) != 0)
        item.lParam = tab.data;
    // The caller sees only the state bits it named in dwStateMask.
    if ((item.mask & TCIF_STATE) != 0)
        item.dwState = tab.state & item.dwStateMask;
    if ((item.mask & TCIF_IMAGE) != 0)
        item.iImage = tab.image;
}

void Store(const TCITEMA& item, Tab& tab) {
    if ((item.mask & TCIF_TEXT) != 0)
        tab.text = item.pszText != nullptr ? item.pszText : "";
    if ((item.mask & TCIF_PARAM) != 0)
        tab.data = item.lParam;
    // Bits outside the mask keep their value: state 5 with mask 4 and new state 0 becomes 1.
    if ((item.mask & TCIF_STATE) != 0)
        tab.state = (tab.state & ~item.dwStateMask) | (item.dwState & item.dwStateMask);
    if ((item.mask & TCIF_IMAGE) != 0)
        tab.image = item.iImage;
}

// With larger set, a display area grows to its window rectangle; otherwise a window rectangle
// shrinks to its display area. The sign flips every edge, so the two undo each other: with a
// margin of 4, left 10 becomes 14, and 14 becomes 10 again.
void AdjustRect(HWND tabControl, BOOL larger, RECT& rect) {
    int sign = larger ? -1 : 1;
    rect.left += sign * kTabMargin;
    rect.right -= sign * kTabMargin;
    // The side that holds the row of tabs loses its height besides the margin.
    if (AtBottom(tabControl)) {
        rect.top += sign * kTabMargin;
        rect.bottom -= sign * (kTabHeight + kTabMargin);
    } else {
        rect.top += sign * (kTabHeight + kTabMargin);
        rect.bottom -= sign * kTabMargin;
    }
}

int TabAt(HWND tabControl, const TabState& state, LPARAM point) {
    RECT client{};
    GetClientRect(tabControl, &client);
    int x = GET_X_LPARAM(point), y = GET_Y_LPARAM(point);
    int rowTop = AtBottom(tabControl) ? static_cast<int>(client.bottom) - kTabHeight : 0;
    // A negative x must be refused here, because the division below rounds toward zero and would
    // make -1 a hit on tab 0.
    if (y < rowTop || y >= rowTop + kTabHeight || x < 0)
        return -1;
    int index = x / kTabWidth;
    // The part of the row right of the last tab belongs to no tab.
    return index < static_cast<int>(state.tabs.size()) ? index : -1;
}

void ChooseTab(HWND tabControl, int index) {
    NMHDR changing{};
    if (NotifyParent(tabControl, TCN_SELCHANGING, changing) != 0)
        return;
    // The state is fetched and the index tested after the parent has answered, as its handler may
    // have deleted tabs or destroyed the control.
    auto state = StateOf<TabState>(tabControl);
    if (!state || !Valid(*state, static_cast<WPARAM>(index)))
        return;
    // Set before TCN_SELCHANGE, so a parent that asks for TCM_GETCURSEL in its handler gets the
    // new tab.
    state->current = state->focus = index;
    NMHDR changed{};
    NotifyParent(tabControl, TCN_SELCHANGE, changed);
}

} // namespace

LRESULT CALLBACK TabControlProc(HWND tabControl, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE)
        StoreState(tabControl, std::make_unique<TabState>());
    auto state = StateOf<TabState>(tabControl);
    if (!state)
        return DefWindowProcA(tabControl, message, wParam, lParam);
    switch (message) {
    case WM_NCDESTROY:
        DropState(tabControl);
        break;
    case TCM_INSERTITEMA: {
        auto* item = reinterpret_cast<const TCITEMA*>(lParam);
        if (item == nullptr || static_cast<int>(wParam) < 0)
            return -1;
        // A position past the end appends: 10 with three tabs becomes 3, which is also the answer.
        int at = std::min(static_cast<int>(wParam), static_cast<int>(state->tabs.size()));
        Tab tab;
        Store(*item, tab);
        state->tabs.insert(state->tabs.begin() + at, std::move(tab));
        // The first tab is selected without a notification. Later the selection stays with its
        // tab: with current 2, an insert at 1 moves it to 3.
        if (state->current < 0)
            state->current = state->focus = 0;
        else if (state->current >= at)
            ++state->current;
        return at;
    }
    case TCM_DELETEITEM:
        if (!Valid(*state, wParam))
            return FALSE;
        state->tabs.erase(state->tabs.begin() + static_cast<long>(wParam));
        // Tabs behind the erased one have moved down by one, so both stored indices are corrected.
        state->current = IndexAfterDelete(state->current, static_cast<int>(wParam));
        state->focus = IndexAfterDelete(state->focus, static_cast<int>(wParam));
        return TRUE;
    case TCM_DELETEALLITEMS:
        state->tabs.clear();
        state->current = state->focus = -1;
        return TRUE;
    case TCM_GETITEMCOUNT:
        return static_cast<LRESULT>(state->tabs.size());
    case TCM_GETITEMA:
    case TCM_SETITEMA: {
        auto* item = reinterpret_cast<TCITEMA*>(lParam);
        if (item == nullptr || !Valid(*state, wParam))
            return FALSE;
        if (message == TCM_GETITEMA)
            Fill(state->tabs[wParam], *item);
        else
            Store(*item, state->tabs[wParam]);
        return TRUE;
    }
    case TCM_GETCURSEL:
        return state->current;
    case TCM_SETCURSEL: {
        // A bad index leaves the selection as it was.
        if (!Valid(*state, wParam))
            return -1;
        int previous = state->current;
        state->current = state->focus = static_cast<int>(wParam);
        return previous;
    }
    case TCM_GETCURFOCUS:
        return state->focus;
    case TCM_SETCURFOCUS:
        if (Valid(*state, wParam))
            state->focus = static_cast<int>(wParam);
        return 0;
    case TCM_GETITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (rect == nullptr || !Valid(*state, wParam))
            return FALSE;
        RECT client{};
        GetClientRect(tabControl, &client);
        // The same row as in TabAt, but for any valid index, even where the tab lies beyond the
        // window's right edge.
        LONG top = AtBottom(tabControl) ? client.bottom - kTabHeight : 0;
        LONG left = static_cast<LONG>(wParam) * kTabWidth;
        *rect = RECT{left, top, left + kTabWidth, top + kTabHeight};
        return TRUE;
    }
    case TCM_ADJUSTRECT:
        if (lParam != 0)
            AdjustRect(tabControl, static_cast<BOOL>(wParam), *reinterpret_cast<RECT*>(lParam));
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN: {
        if ((StyleOf(tabControl) & TCS_FOCUSONBUTTONDOWN) != 0)
            SetFocus(tabControl);
        int index = TabAt(tabControl, *state, lParam);
        if (index < 0)
            return 0;
        // A press on the current tab counts too, so its release sends NM_CLICK although nothing is
        // switched. The flag is set before ChooseTab, whose notifications may destroy the control;
        // state isn't touched after it.
        state->tracking = true;
        if (index != state->current)
            ChooseTab(tabControl, index);
        return 0;
    }
    case WM_LBUTTONUP:
        if (state->tracking) {
            // Cleared before the parent is told, so a second release without a press sends
            // nothing.
            state->tracking = false;
            NMHDR clicked{};
            NotifyParent(tabControl, NM_CLICK, clicked);
        }
        return 0;
    default:
        break;
    }
    return DefWindowProcA(tabControl, message, wParam, lParam);
}

// The middle of the tab, which TabAt maps back to the same index; the index isn't checked against
// the number of tabs.
POINT TabPoint(HWND tabControl, int index) {
    RECT client{};
    GetClientRect(tabControl, &client);
    LONG y = AtBottom(tabControl) ? client.bottom - kTabHeight / 2 : kTabHeight / 2;
    return POINT{index * kTabWidth + kTabWidth / 2, y};
}

// The texts are copies in tab order; a window without tab state gives an empty list.
std::vector<std::string> TabTexts(HWND tabControl) {
    std::vector<std::string> texts;
    if (auto state = StateOf<TabState>(tabControl))
        for (const Tab& tab : state->tabs)
            texts.push_back(tab.text);
    return texts;
}

} // namespace standin::controls
