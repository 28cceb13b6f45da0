// List views ("SysListView32"): columns with headings and widths, rows with one text per column,
// item data and states. In report view a header row of kHeaderHeight pixels lies above the rows, which
// are kRowHeight pixels high from the top index on; a point is on a row only left of the columns' total
// width, unless LVS_EX_FULLROWSELECT. A click on the header sends LVN_COLUMNCLICK; a click on a row
// selects it (LVS_SINGLESEL, or without Ctrl: only it) and focuses it, a click below the rows clears
// the selection; NM_CLICK follows when the button is released, NM_DBLCLK on a double click, NM_RCLICK
// when the right button is released.
#include "controls_internal.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace standin::controls {
namespace {

// Columns and row texts are matched by position: columns[i] heads texts[i] of a row, so inserting
// or deleting a column has to edit the rows as well. A column inserted without LVCF_WIDTH keeps
// width 0 and adds nothing to the clickable width.
struct Column {
    std::string text;
    int width = 0;
    int format = LVCFMT_LEFT;
};

struct Row {
    // May be shorter than the column list; readers take a missing text as empty, and TextAt
    // lengthens the vector only when a text is written.
    std::vector<std::string> texts; // by column position; texts[0] is the item's own text
    LPARAM data = 0;
    // LVIS_ bits. SetRowState is where they change, so that the parent hears of it and the single
    // selection and single focus hold.
    UINT state = 0;
    int image = 0;
};

// One instance belongs to each window, created on WM_NCCREATE and dropped on WM_NCDESTROY. Parent
// notifications run in the middle of operations, and a handler may delete rows or destroy the
// window. Code that goes on using the state after notifying therefore fetches it again with
// StateOf and checks its index once more; references to rows must not be kept across a
// notification.
struct ListViewState : ControlState {
    std::vector<Column> columns;
    std::vector<Row> rows;
    // The first row of each item data, made when a search by data needs it and dropped whenever
    // rows or their data change: a sort whose comparison finds both rows by their data then takes
    // one step a search.
    std::unordered_map<LPARAM, int> rowOfData;
    // Clearing this flag is all it takes to drop the map: the old entries stay until FindRowOfData
    // rebuilds them. Code that inserts, removes or reorders rows, or writes Row::data, must clear
    // it.
    bool rowOfDataKnown = false;
    DWORD extendedStyle = 0;
    // Row index or -1. It is carried along when rows are inserted, deleted or sorted, so it keeps
    // pointing at the same item.
    int selectionMark = -1;
    // Index of the first row shown. ScrollTo keeps it between 0 and the last position that still
    // fills the view.
    int top = 0;
    // True from a button press outside the header until the release, loss of focus or a double
    // click; only then does a release send a click notification.
    bool tracking = false;
    // Row found at the press, -1 for none. The release reports this row and clickedAt, not
    // whatever lies under the pointer by then.
    int clickedRow = -1;
    POINT clickedAt{};
};

bool IsSingle(HWND listView) { return (StyleOf(listView) & LVS_SINGLESEL) != 0; }

// The heading row exists in report view alone, and LVS_NOCOLUMNHEADER removes it there; the type
// bits must be compared as a whole under LVS_TYPEMASK.
bool HasHeader(HWND listView) {
    DWORD style = StyleOf(listView);
    return (style & LVS_TYPEMASK) == LVS_REPORT && (style & LVS_NOCOLUMNHEADER) == 0;
}

int HeaderHeight(HWND listView) { return HasHeader(listView) ? kHeaderHeight : 0; }

// The cast to int comes first so that an index of -1 passed through WPARAM turns negative again
// and is refused instead of looking like a huge row number.
bool Valid(const ListViewState& state, WPARAM index) {
    return static_cast<int>(index) >= 0 && static_cast<int>(index) < static_cast<int>(state.rows.size());
}

// Makes room before returning: writing column 3 of a row with one text first adds empty texts 1 to
// 3. The reference lasts only until the row's texts or the rows themselves are resized.
std::string& TextAt(Row& row, size_t column) {
    if (row.texts.size() <= column)
        row.texts.resize(column + 1);
    return row.texts[column];
}

std::string Label(const Row& row) { return row.texts.empty() ? std::string() : row.texts[0]; }

// Fills everything but hdr, which stays zeroed here. hdr is the first member of NMLISTVIEW, so a
// receiver handed the address of hdr can reach the other fields too.
NMLISTVIEW ListViewRecord(int item, int subItem, UINT newState, UINT oldState, UINT changed, LPARAM data) {
    NMLISTVIEW record{};
    record.iItem = item;
    record.iSubItem = subItem;
    record.uNewState = newState;
    record.uOldState = oldState;
    record.uChanged = changed;
    record.lParam = data;
    return record;
}

// Changes the state bits of `mask` of one row, with LVN_ITEMCHANGING (which may refuse) and
// LVN_ITEMCHANGED.
bool SetRowState(HWND listView, int index, UINT bits, UINT mask);

// Clears the bits on the other rows through SetRowState, so each change is notified. The recursion
// ends there, because a call with bits 0 can never newly select or focus a row. The state is
// fetched again after each row since a handler may have shortened the list or destroyed the
// window.
void ClearOthers(HWND listView, int keep, UINT bits) {
    auto state = StateOf<ListViewState>(listView);
    for (int i = 0; state && i < static_cast<int>(state->rows.size()); ++i) {
        if (i != keep && (state->rows[static_cast<size_t>(i)].state & bits) != 0)
            SetRowState(listView, i, 0, bits);
        state = StateOf<ListViewState>(listView);
    }
}

bool SetRowState(HWND listView, int index, UINT bits, UINT mask) {
    auto state = StateOf<ListViewState>(listView);
    if (!state || !Valid(*state, static_cast<WPARAM>(index)))
        return false;
    Row& row = state->rows[static_cast<size_t>(index)];
    UINT old = row.state;
    // Bits outside the mask survive. With old 1 (focused), bits 2 and mask 2 the result is 3; with
    // mask 3 it is 2, as the focus bit is then cleared.
    UINT wanted = (old & ~mask) | (bits & mask);
    // An unchanged state counts as success and sends no notification, which lets callers sweep
    // over all rows without flooding the parent.
    if (wanted == old)
        return true;
    // The other rows give up the selection before this one takes it, so the parent never sees two
    // selected rows in a single selection list. If the parent then refuses this row, the others
    // stay cleared.
    if ((wanted & LVIS_SELECTED) != 0 && (old & LVIS_SELECTED) == 0 && IsSingle(listView))
        ClearOthers(listView, index, LVIS_SELECTED);
    if ((wanted & LVIS_FOCUSED) != 0 && (old & LVIS_FOCUSED) == 0)
        ClearOthers(listView, index, LVIS_FOCUSED);
    // Clearing other rows may have run parent code, so the row is looked up again and both old and
    // wanted are computed anew from its present bits.
    state = StateOf<ListViewState>(listView);
    if (!state || !Valid(*state, static_cast<WPARAM>(index)))
        return false;
    old = state->rows[static_cast<size_t>(index)].state;
    wanted = (old & ~mask) | (bits & mask);
    NMLISTVIEW changing =
        ListViewRecord(index, 0, wanted, old, LVIF_STATE, state->rows[static_cast<size_t>(index)].data);
    // A nonzero answer vetoes the change: the row keeps its bits, no LVN_ITEMCHANGED follows and
    // the caller gets false.
    if (NotifyParent(listView, LVN_ITEMCHANGING, changing.hdr) != 0)
        return false;
    state = StateOf<ListViewState>(listView);
    if (!state || !Valid(*state, static_cast<WPARAM>(index)))
        return false;
    state->rows[static_cast<size_t>(index)].state = wanted;
    NMLISTVIEW changed =
        ListViewRecord(index, 0, wanted, old, LVIF_STATE, state->rows[static_cast<size_t>(index)].data);
    NotifyParent(listView, LVN_ITEMCHANGED, changed.hdr);
    return true;
}

// The count is taken once; rows deleted by a handler meanwhile fail the index check in
// SetRowState. Selecting all rows under LVS_SINGLESEL leaves just the last accepted one selected,
// because each selection clears the previous one.
void SetAllRowStates(HWND listView, UINT bits, UINT mask) {
    auto state = StateOf<ListViewState>(listView);
    size_t count = state ? state->rows.size() : 0;
    for (size_t i = 0; i < count; ++i)
        SetRowState(listView, static_cast<int>(i), bits, mask);
}

// Returns -1 when the list has no sort style, which tells InsertItem to use the requested index.
// Descending order only flips the sign of the comparison. An equal label is passed over, so adding
// "c" to "a", "c", "d" gives position 2, behind the existing "c".
int SortedPosition(HWND listView, const ListViewState& state, const std::string& text) {
    DWORD style = StyleOf(listView);
    int sign = (style & LVS_SORTASCENDING) != 0 ? 1 : (style & LVS_SORTDESCENDING) != 0 ? -1 : 0;
    if (sign == 0)
        return -1;
    // After the rows that do not sort after the text, found by halving: the rows are in order.
    auto at = std::upper_bound(state.rows.begin(), state.rows.end(), text,
                               [sign](const std::string& added, const Row& row) {
                                   return sign * CompareItemTexts(Label(row), added) > 0;
                               });
    return static_cast<int>(at - state.rows.begin());
}

// Writes only the fields named in item.mask. A subitem beyond the row's texts yields an empty
// text, and a negative one is read as column 0.
void FillItem(const Row& row, LVITEMA& item) {
    if ((item.mask & LVIF_TEXT) != 0 && item.pszText != nullptr && item.pszText != LPSTR_TEXTCALLBACKA) {
        size_t column = static_cast<size_t>(std::max(item.iSubItem, 0));
        CopyCut(column < row.texts.size() ? row.texts[column] : std::string(), item.pszText, item.cchTextMax);
    }
    if ((item.mask & LVIF_PARAM) != 0)
        item.lParam = row.data;
    // The caller's stateMask limits the answer: bits that were not asked for come back as 0.
    if ((item.mask & LVIF_STATE) != 0)
        item.state = row.state & item.stateMask;
    if ((item.mask & LVIF_IMAGE) != 0)
        item.iImage = row.image;
}

// LPSTR_TEXTCALLBACKA is a marker value and not a real address, so it must be recognised before
// the pointer is read. Such an item is stored with an empty text.
std::string TextOfItem(const LVITEMA& item) {
    if (item.pszText == nullptr || item.pszText == LPSTR_TEXTCALLBACKA)
        return std::string();
    return item.pszText;
}

// Inserts whole items only, so a subitem or a negative index gives -1. The result is the row's
// actual position, which in a sorted list may differ from iItem.
LRESULT InsertItem(HWND listView, const LVITEMA* item) {
    auto state = StateOf<ListViewState>(listView);
    if (!state || item == nullptr || item->iSubItem != 0 || item->iItem < 0)
        return -1;
    Row row;
    row.texts.resize(std::max<size_t>(1, state->columns.size()));
    if ((item->mask & LVIF_TEXT) != 0)
        row.texts[0] = TextOfItem(*item);
    if ((item->mask & LVIF_PARAM) != 0)
        row.data = item->lParam;
    if ((item->mask & LVIF_IMAGE) != 0)
        row.image = item->iImage;
    // The starting state is held back and applied after LVN_INSERTITEM through SetRowState, so it
    // is notified like a later change and can displace an earlier selection or focus.
    UINT initial = (item->mask & LVIF_STATE) != 0 ? item->state & item->stateMask : 0;
    int at = SortedPosition(listView, *state, row.texts[0]);
    // Positions past the end append: iItem 99 in a list of 3 rows gives 3.
    if (at < 0)
        at = std::min(item->iItem, static_cast<int>(state->rows.size()));
    state->rows.insert(state->rows.begin() + at, std::move(row));
    state->rowOfDataKnown = false;
    // A mark at or behind the new row moves down with its item: mark 4 becomes 5 after an
    // insertion at 2. A mark of -1 stays, since the position is never negative.
    if (state->selectionMark >= at)
        ++state->selectionMark;
    NMLISTVIEW inserted = ListViewRecord(at, 0, 0, 0, 0, state->rows[static_cast<size_t>(at)].data);
    NotifyParent(listView, LVN_INSERTITEM, inserted.hdr);
    if (initial != 0)
        SetRowState(listView, at, initial, initial);
    return at;
}

BOOL SetItem(HWND listView, const LVITEMA* item) {
    auto state = StateOf<ListViewState>(listView);
    if (!state || item == nullptr || !Valid(*state, static_cast<WPARAM>(item->iItem)) || item->iSubItem < 0)
        return FALSE;
    Row& row = state->rows[static_cast<size_t>(item->iItem)];
    if ((item->mask & LVIF_TEXT) != 0)
        TextAt(row, static_cast<size_t>(item->iSubItem)) = TextOfItem(*item);
    // Item data belongs to the whole row, so it is accepted through subitem 0 only; the lookup map
    // is stale from here on.
    if (item->iSubItem == 0 && (item->mask & LVIF_PARAM) != 0) {
        row.data = item->lParam;
        state->rowOfDataKnown = false;
    }
    if ((item->mask & LVIF_IMAGE) != 0)
        row.image = item->iImage;
    // The state comes last because SetRowState notifies the parent, after which the row reference
    // above may no longer be valid. A refusal by the parent does not change the TRUE result.
    if ((item->mask & LVIF_STATE) != 0)
        SetRowState(listView, item->iItem, item->state, item->stateMask);
    return TRUE;
}

BOOL DeleteItem(HWND listView, int index) {
    auto state = StateOf<ListViewState>(listView);
    if (!state || !Valid(*state, static_cast<WPARAM>(index)))
        return FALSE;
    // The parent is told while the row still exists, so its handler can read the item or release
    // what the item data points to. The index is checked again before erasing because the handler
    // may have removed rows itself.
    NMLISTVIEW deleted = ListViewRecord(index, 0, 0, 0, 0, state->rows[static_cast<size_t>(index)].data);
    NotifyParent(listView, LVN_DELETEITEM, deleted.hdr);
    state = StateOf<ListViewState>(listView);
    if (!state || !Valid(*state, static_cast<WPARAM>(index)))
        return FALSE;
    state->rows.erase(state->rows.begin() + index);
    state->rowOfDataKnown = false;
    state->selectionMark = IndexAfterDelete(state->selectionMark, index);
    return TRUE;
}

// Last row first, as the platform does, so that emptying a long list takes one step a row.
BOOL DeleteAllItems(HWND listView) {
    auto state = StateOf<ListViewState>(listView);
    if (!state)
        return FALSE;
    NMLISTVIEW all = ListViewRecord(-1, 0, 0, 0, 0, 0);
    // A nonzero answer to LVN_DELETEALLITEMS asks for silence, and the rows then go without an
    // LVN_DELETEITEM each.
    bool quiet = NotifyParent(listView, LVN_DELETEALLITEMS, all.hdr) != 0;
    for (;;) {
        state = StateOf<ListViewState>(listView);
        if (!state || state->rows.empty())
            break;
        if (!quiet) {
            int last = static_cast<int>(state->rows.size()) - 1;
            NMLISTVIEW deleted = ListViewRecord(last, 0, 0, 0, 0, state->rows.back().data);
            NotifyParent(listView, LVN_DELETEITEM, deleted.hdr);
            // The handler may have removed rows or the window itself; pop_back on an empty vector
            // would be undefined.
            state = StateOf<ListViewState>(listView);
            if (!state || state->rows.empty())
                break;
        }
        state->rows.pop_back();
        state->rowOfDataKnown = false;
    }
    if (state) {
        state->selectionMark = -1;
        state->top = 0;
    }
    return TRUE;
}

LRESULT NextItem(const ListViewState& state, int start, UINT flags) {
    // The LVNI_ search bits have the same values as the matching LVIS_ state bits, so they can be
    // compared directly. With none of them given, wanted is 0 and the next row in the chosen
    // direction matches.
    UINT wanted = flags & (LVNI_SELECTED | LVNI_FOCUSED | LVNI_CUT | LVNI_DROPHILITED);
    int count = static_cast<int>(state.rows.size());
    bool backwards = (flags & LVNI_ABOVE) != 0;
    int step = backwards ? -1 : 1;
    // The start row itself is left out. A negative start begins at the first row, or at the last
    // when going backwards. In a list of 5, start 2 looks at 3 and 4, and with LVNI_ABOVE at 1 and
    // 0.
    int i = start < 0 ? (backwards ? count - 1 : 0) : start + step;
    for (; i >= 0 && i < count; i += step) {
        if ((state.rows[static_cast<size_t>(i)].state & wanted) == wanted)
            return i;
    }
    return -1;
}

// The first row holding the item data.
LRESULT FindRowOfData(ListViewState& state, LPARAM data) {
    if (!state.rowOfDataKnown) {
        state.rowOfData.clear();
        // Filled from the last row to the first so that the lowest index is written last and wins:
        // if rows 1 and 4 hold the same data, the map ends up with 1.
        for (size_t i = state.rows.size(); i-- > 0;)
            state.rowOfData[state.rows[i].data] = static_cast<int>(i);
        state.rowOfDataKnown = true;
    }
    auto found = state.rowOfData.find(data);
    return found != state.rowOfData.end() ? found->second : -1;
}

// The search begins after start. In a list of 5 with start 2 it tries rows 3 and 4; LVFI_WRAP
// makes it 3, 4, 0, 1, 2, so the start row comes last. Data takes precedence over text, and with
// no criterion the first row tried matches.
LRESULT FindItem(ListViewState& state, int start, const LVFINDINFOA* find) {
    if (find == nullptr)
        return -1;
    // The map knows only the first row of each data value, so it can answer only a search from the
    // top by data alone.
    if (start < 0 && find->flags == LVFI_PARAM)
        return FindRowOfData(state, find->lParam);
    int count = static_cast<int>(state.rows.size());
    int first = start < 0 ? 0 : start + 1;
    // The min keeps the count at 0 when start lies at or beyond the last row.
    int steps = (find->flags & LVFI_WRAP) != 0 ? count : count - std::min(first, count);
    for (int step = 0; step < steps; ++step) {
        int i = (first + step) % std::max(count, 1);
        const Row& row = state.rows[static_cast<size_t>(i)];
        bool match = true;
        if ((find->flags & LVFI_PARAM) != 0)
            match = row.data == find->lParam;
        else if ((find->flags & (LVFI_STRING | LVFI_PARTIAL)) != 0 && find->psz != nullptr)
            match = (find->flags & LVFI_PARTIAL) != 0 ? StartsWithFolded(Label(row), find->psz)
                                                      : EqualFolded(Label(row), find->psz);
        if (match)
            return i;
    }
    return -1;
}

// A stable merge sort that stays within bounds whatever the comparison answers.
BOOL SortItems(HWND listView, LPARAM sortData, PFNLVCOMPARE compare) {
    auto state = StateOf<ListViewState>(listView);
    if (!state || compare == nullptr)
        return FALSE;
    // The comparison gets copies of the item data and the sort moves only indices. The rows stay
    // untouched until the end, so a comparison that sends messages to the list finds it in its old
    // order.
    std::vector<LPARAM> data;
    for (const Row& row : state->rows)
        data.push_back(row.data);
    std::vector<size_t> order(data.size()), merged(data.size());
    std::iota(order.begin(), order.end(), 0);
    // Runs of width 1, 2, 4 and so on are merged in pairs; 5 rows need three passes. A leftover
    // run without a partner has middle equal to right and is copied over, so merged is complete
    // before the swap.
    for (size_t width = 1; width < order.size(); width *= 2) {
        for (size_t left = 0; left < order.size(); left += 2 * width) {
            size_t middle = std::min(left + width, order.size());
            size_t right = std::min(left + 2 * width, order.size());
            size_t i = left, j = middle, out = left;
            // The right element goes first only when it is strictly smaller. On a tie the left one
            // is taken, and this keeps equal rows in their former order.
            while (i < middle && j < right)
                merged[out++] =
                    compare(data[order[j]], data[order[i]], sortData) < 0 ? order[j++] : order[i++];
            while (i < middle)
                merged[out++] = order[i++];
            while (j < right)
                merged[out++] = order[j++];
        }
        order.swap(merged);
    }
    // The comparison is caller code and may have altered the list. With a different row count the
    // indices in order no longer fit, so the sort is given up and the rows stay as they are.
    state = StateOf<ListViewState>(listView);
    if (!state || state->rows.size() != order.size())
        return FALSE;
    std::vector<Row> sorted;
    int mark = -1;
    for (size_t i = 0; i < order.size(); ++i) {
        // order[i] is the old index of the row now at i. With order 2, 0, 1 a mark on row 0
        // becomes 1. Selection and focus need no such step, as they move inside the rows.
        if (static_cast<int>(order[i]) == state->selectionMark)
            mark = static_cast<int>(i);
        sorted.push_back(std::move(state->rows[order[i]]));
    }
    state->rows = std::move(sorted);
    state->rowOfDataKnown = false;
    state->selectionMark = mark;
    return TRUE;
}

// Counts whole rows only; a row cut off at the bottom does not count. The result is at least 1
// even in a tiny window, so scrolling always has a page to work with.
int VisibleRows(HWND listView) {
    RECT client{};
    GetClientRect(listView, &client);
    return std::max(1, (static_cast<int>(client.bottom) - HeaderHeight(listView)) / kRowHeight);
}

int ColumnsWidth(const ListViewState& state) {
    int width = 0;
    for (const Column& column : state.columns)
        width += column.width;
    return width;
}

// The row at a client point; -1 below the rows or beside them, -2 on the header.
int RowAt(HWND listView, const ListViewState& state, POINT point) {
    int header = HeaderHeight(listView);
    if (point.y < header)
        return -2;
    bool beside = (StyleOf(listView) & LVS_TYPEMASK) == LVS_REPORT &&
                  (state.extendedStyle & LVS_EX_FULLROWSELECT) == 0 && point.x >= ColumnsWidth(state);
    // With top 3, a point two full row heights below the header lies on row 5.
    int row = state.top + (point.y - header) / kRowHeight;
    return beside || row >= static_cast<int>(state.rows.size()) ? -1 : row;
}

// Each column owns its left edge but not its right: for widths 50 and 30, x 49 gives 0, x 50 gives
// 1 and x 80 gives -1.
int ColumnAt(const ListViewState& state, int x) {
    int left = 0;
    for (size_t i = 0; i < state.columns.size(); ++i) {
        left += state.columns[i].width;
        if (x < left)
            return static_cast<int>(i);
    }
    return -1;
}

void SendActivation(HWND listView, UINT code, int row, POINT at, UINT keys) {
    NMITEMACTIVATE record{};
    record.iItem = row;
    record.ptAction = at;
    record.uKeyFlags = keys;
    NotifyParent(listView, code, record.hdr);
}

void ButtonDown(HWND listView, WPARAM keys, POINT point, bool left) {
    // Taking the focus can notify the parent, so the state is fetched only afterwards.
    SetFocus(listView);
    auto state = StateOf<ListViewState>(listView);
    if (!state)
        return;
    int row = RowAt(listView, *state, point);
    if (row == -2) {
        int column = ColumnAt(*state, point.x);
        // Only the left button sorts, and LVS_NOSORTHEADER turns it off. The column travels in
        // iSubItem with iItem -1. The return comes before tracking is set, so this press starts no
        // click of its own.
        if (left && column >= 0 && (StyleOf(listView) & LVS_NOSORTHEADER) == 0) {
            NMLISTVIEW clicked = ListViewRecord(-1, column, 0, 0, 0, 0);
            NotifyParent(listView, LVN_COLUMNCLICK, clicked.hdr);
        }
        return;
    }
    // Stored before the selection changes, because those notify the parent while the release still
    // needs the row and point of the press.
    state->tracking = true;
    state->clickedRow = row;
    state->clickedAt = point;
    // Ctrl counts only for the left button and only where several rows can be selected; otherwise
    // the press acts like a plain one.
    bool control = left && (keys & MK_CONTROL) != 0 && !IsSingle(listView);
    if (row < 0) {
        if (!control)
            SetAllRowStates(listView, 0, LVIS_SELECTED);
        return;
    }
    // A right press on a selected row moves only the focus, so that a command on several selected
    // rows can still apply to all of them.
    if (!left && (state->rows[static_cast<size_t>(row)].state & LVIS_SELECTED) != 0) {
        SetRowState(listView, row, LVIS_FOCUSED, LVIS_FOCUSED);
        return;
    }
    if (control) {
        bool selected = (state->rows[static_cast<size_t>(row)].state & LVIS_SELECTED) != 0;
        // Ctrl toggles the selection of this row and leaves the others alone; the focus bit is set
        // either way.
        SetRowState(listView, row, (selected ? 0 : LVIS_SELECTED) | LVIS_FOCUSED,
                    LVIS_SELECTED | LVIS_FOCUSED);
    } else {
        // The other rows are deselected before the pressed one is selected. Rows that were not
        // selected pass through SetRowState without a notification.
        auto current = StateOf<ListViewState>(listView);
        for (int i = 0; current && i < static_cast<int>(current->rows.size()); ++i) {
            if (i != row)
                SetRowState(listView, i, 0, LVIS_SELECTED);
            current = StateOf<ListViewState>(listView);
        }
        SetRowState(listView, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    if (auto current = StateOf<ListViewState>(listView))
        current->selectionMark = row;
}

POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// For 20 rows with 8 visible the last top is 12; a list shorter than the view stays at 0. The
// fixed result 0 lets WM_VSCROLL return the call directly.
LRESULT ScrollTo(HWND listView, ListViewState& state, int top) {
    int last = std::max(static_cast<int>(state.rows.size()) - VisibleRows(listView), 0);
    state.top = std::clamp(top, 0, last);
    return 0;
}

} // namespace

// Creates the state on WM_NCCREATE and then hands each message to the helpers above. Messages
// arriving before that, or after WM_NCDESTROY has dropped the state, go to the default procedure.
LRESULT CALLBACK ListViewProc(HWND listView, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE)
        StoreState(listView, std::make_unique<ListViewState>());
    auto state = StateOf<ListViewState>(listView);
    if (!state)
        return DefWindowProcA(listView, message, wParam, lParam);
    switch (message) {
    case WM_NCDESTROY:
        DropState(listView);
        break;
    case LVM_INSERTCOLUMNA: {
        auto* column = reinterpret_cast<const LVCOLUMNA*>(lParam);
        if (column == nullptr || static_cast<int>(wParam) < 0)
            return -1;
        size_t at = std::min(static_cast<size_t>(wParam), state->columns.size());
        Column made;
        if ((column->mask & LVCF_TEXT) != 0 && column->pszText != nullptr)
            made.text = column->pszText;
        if ((column->mask & LVCF_WIDTH) != 0)
            made.width = column->cx;
        if ((column->mask & LVCF_FMT) != 0)
            made.format = column->fmt;
        state->columns.insert(state->columns.begin() + static_cast<long>(at), std::move(made));
        // Keeps the texts under their headings: inserting column 1 moves texts 1 and 2 to 2 and 3.
        // A row too short to reach the position is left alone, because its missing texts already
        // read as empty.
        for (Row& row : state->rows)
            if (row.texts.size() >= at)
                row.texts.insert(row.texts.begin() + static_cast<long>(at), std::string());
        return static_cast<LRESULT>(at);
    }
    case LVM_DELETECOLUMN: {
        size_t at = static_cast<size_t>(wParam);
        if (static_cast<int>(wParam) < 0 || at >= state->columns.size())
            return FALSE;
        state->columns.erase(state->columns.begin() + static_cast<long>(at));
        // Removes the text at the same position so that later texts move left with their columns;
        // rows that never had a text there need no change.
        for (Row& row : state->rows)
            if (at < row.texts.size())
                row.texts.erase(row.texts.begin() + static_cast<long>(at));
        return TRUE;
    }
    case LVM_GETCOLUMNA:
    case LVM_SETCOLUMNA: {
        auto* column = reinterpret_cast<LVCOLUMNA*>(lParam);
        size_t at = static_cast<size_t>(wParam);
        if (column == nullptr || static_cast<int>(wParam) < 0 || at >= state->columns.size())
            return FALSE;
        Column& kept = state->columns[at];
        // Reading and writing share one path, with the mask choosing the fields in both
        // directions. LVCF_SUBITEM is answered on reading only, with the column's position.
        bool get = message == LVM_GETCOLUMNA;
        if ((column->mask & LVCF_TEXT) != 0 && column->pszText != nullptr) {
            if (get)
                CopyCut(kept.text, column->pszText, column->cchTextMax);
            else
                kept.text = column->pszText;
        }
        if ((column->mask & LVCF_WIDTH) != 0)
            get ? void(column->cx = kept.width) : void(kept.width = column->cx);
        if ((column->mask & LVCF_FMT) != 0)
            get ? void(column->fmt = kept.format) : void(kept.format = column->fmt);
        if (get && (column->mask & LVCF_SUBITEM) != 0)
            column->iSubItem = static_cast<int>(at);
        return TRUE;
    }
    case LVM_GETCOLUMNWIDTH:
        return static_cast<size_t>(wParam) < state->columns.size() ? state->columns[wParam].width : 0;
    case LVM_SETCOLUMNWIDTH:
        if (static_cast<size_t>(wParam) >= state->columns.size())
            return FALSE;
        // The width is the low word taken as signed, so 0xFFFF is stored as -1 and not as 65535.
        state->columns[wParam].width = static_cast<short>(LOWORD(lParam));
        return TRUE;
    case LVM_INSERTITEMA:
        return InsertItem(listView, reinterpret_cast<const LVITEMA*>(lParam));
    case LVM_SETITEMA:
        return SetItem(listView, reinterpret_cast<const LVITEMA*>(lParam));
    case LVM_GETITEMA: {
        auto* item = reinterpret_cast<LVITEMA*>(lParam);
        if (item == nullptr || !Valid(*state, static_cast<WPARAM>(item->iItem)))
            return FALSE;
        FillItem(state->rows[static_cast<size_t>(item->iItem)], *item);
        return TRUE;
    }
    case LVM_SETITEMTEXTA: {
        auto* item = reinterpret_cast<const LVITEMA*>(lParam);
        if (item == nullptr || !Valid(*state, wParam) || item->iSubItem < 0)
            return FALSE;
        TextAt(state->rows[wParam], static_cast<size_t>(item->iSubItem)) = TextOfItem(*item);
        return TRUE;
    }
    case LVM_GETITEMTEXTA: {
        auto* item = reinterpret_cast<LVITEMA*>(lParam);
        if (item == nullptr)
            return 0;
        // An invalid row or a column without text leaves this empty, so the caller's buffer still
        // goes through CopyCut.
        std::string text;
        if (Valid(*state, wParam) && item->iSubItem >= 0 &&
            static_cast<size_t>(item->iSubItem) < state->rows[wParam].texts.size())
            text = state->rows[wParam].texts[static_cast<size_t>(item->iSubItem)];
        return CopyCut(text, item->pszText, item->cchTextMax);
    }
    case LVM_DELETEITEM:
        return DeleteItem(listView, static_cast<int>(wParam));
    case LVM_DELETEALLITEMS:
        return DeleteAllItems(listView);
    case LVM_GETITEMCOUNT:
        return static_cast<LRESULT>(state->rows.size());
    case LVM_GETNEXTITEM:
        return NextItem(*state, static_cast<int>(wParam), static_cast<UINT>(LOWORD(lParam)));
    case LVM_SETITEMSTATE: {
        auto* item = reinterpret_cast<const LVITEMA*>(lParam);
        if (item == nullptr)
            return FALSE;
        // Index -1 addresses all rows and reports TRUE even if the parent refused some; for a
        // single row the refusal is returned.
        if (static_cast<int>(wParam) == -1) {
            SetAllRowStates(listView, item->state, item->stateMask);
            return TRUE;
        }
        return SetRowState(listView, static_cast<int>(wParam), item->state, item->stateMask) ? TRUE : FALSE;
    }
    case LVM_GETITEMSTATE:
        return Valid(*state, wParam) ? state->rows[wParam].state & static_cast<UINT>(lParam) : 0;
    case LVM_GETSELECTEDCOUNT:
        return std::count_if(state->rows.begin(), state->rows.end(),
                             [](const Row& row) { return (row.state & LVIS_SELECTED) != 0; });
    case LVM_FINDITEMA:
        return FindItem(*state, static_cast<int>(wParam), reinterpret_cast<const LVFINDINFOA*>(lParam));
    case LVM_SORTITEMS:
        return SortItems(listView, static_cast<LPARAM>(wParam), reinterpret_cast<PFNLVCOMPARE>(lParam));
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        DWORD previous = state->extendedStyle;
        // A mask of 0 means that all bits are replaced. From 0x20, value 0x01 with mask 0x01 gives
        // 0x21, but with mask 0 it gives 0x01.
        DWORD mask = wParam == 0 ? 0xFFFFFFFF : static_cast<DWORD>(wParam);
        state->extendedStyle = (previous & ~mask) | (static_cast<DWORD>(lParam) & mask);
        return previous;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return state->extendedStyle;
    case LVM_ENSUREVISIBLE:
        if (!Valid(*state, wParam))
            return FALSE;
        // Scrolls as little as needed: a row above the view becomes the top row, one below it the
        // last. With 10 visible rows and top 0, row 12 gives top 3, which shows rows 3 to 12.
        if (static_cast<int>(wParam) < state->top)
            ScrollTo(listView, *state, static_cast<int>(wParam));
        else if (static_cast<int>(wParam) >= state->top + VisibleRows(listView))
            ScrollTo(listView, *state, static_cast<int>(wParam) - VisibleRows(listView) + 1);
        return TRUE;
    case LVM_GETTOPINDEX:
        return state->top;
    case LVM_GETCOUNTPERPAGE:
        return VisibleRows(listView);
    case LVM_GETSELECTIONMARK:
        return state->selectionMark;
    case LVM_SETSELECTIONMARK: {
        int previous = state->selectionMark;
        state->selectionMark = static_cast<int>(lParam);
        return previous;
    }
    case LVM_GETITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (rect == nullptr || !Valid(*state, wParam))
            return FALSE;
        // Measured from the top row, so a row scrolled out above gets a position above the first
        // visible one. The width is that of the columns.
        LONG top = HeaderHeight(listView) + (static_cast<int>(wParam) - state->top) * kRowHeight;
        *rect = RECT{0, top, ColumnsWidth(*state), top + kRowHeight};
        return TRUE;
    }
    case LVM_HITTEST: {
        auto* hit = reinterpret_cast<LVHITTESTINFO*>(lParam);
        if (hit == nullptr)
            return -1;
        int row = RowAt(listView, *state, hit->pt);
        // RowAt's -1 and -2 are both reported as no item.
        hit->iItem = row >= 0 ? row : -1;
        hit->iSubItem = 0;
        hit->flags = row >= 0 ? LVHT_ONITEMLABEL : LVHT_NOWHERE;
        return hit->iItem;
    }
    case WM_VSCROLL:
        // Only thumb positions scroll, and the high word is taken directly as the new top row.
        if (LOWORD(wParam) == SB_THUMBPOSITION || LOWORD(wParam) == SB_THUMBTRACK)
            return ScrollTo(listView, *state, HIWORD(wParam));
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS: {
        NMHDR header{};
        NotifyParent(listView, NM_SETFOCUS, header);
        return 0;
    }
    case WM_KILLFOCUS: {
        // A press left unfinished when the focus goes away must not turn into a click on a later
        // release.
        state->tracking = false;
        NMHDR header{};
        NotifyParent(listView, NM_KILLFOCUS, header);
        return 0;
    }
    case WM_LBUTTONDOWN:
        ButtonDown(listView, wParam, PointOf(lParam), true);
        return 0;
    case WM_RBUTTONDOWN:
        ButtonDown(listView, wParam, PointOf(lParam), false);
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        if (state->tracking) {
            // Cleared before the notification, so a handler that pumps messages cannot make the
            // same press report twice.
            state->tracking = false;
            SendActivation(listView, message == WM_LBUTTONUP ? NM_CLICK : NM_RCLICK, state->clickedRow,
                           state->clickedAt, static_cast<UINT>(wParam));
        }
        // DefWindowProc turns the right button's release into WM_CONTEXTMENU, so this message has
        // to reach it.
        if (message == WM_RBUTTONUP)
            break;
        return 0;
    case WM_LBUTTONDBLCLK:
        ButtonDown(listView, wParam, PointOf(lParam), true);
        if (auto current = StateOf<ListViewState>(listView)) {
            // The second press has just set tracking; clearing it keeps the release that follows
            // from sending another NM_CLICK after NM_DBLCLK.
            current->tracking = false;
            SendActivation(listView, NM_DBLCLK, current->clickedRow, current->clickedAt,
                           static_cast<UINT>(wParam));
        }
        return 0;
    default:
        break;
    }
    return DefWindowProcA(listView, message, wParam, lParam);
}

// Gives a client point that hits the wanted row, or with a negative index one that lies on no row.
// It uses the same geometry as RowAt, so the two must change together.
POINT ListViewItemPoint(HWND listView, int index) {
    auto state = StateOf<ListViewState>(listView);
    if (!state)
        return POINT{0, 0};
    int header = HeaderHeight(listView);
    int rows = static_cast<int>(state->rows.size());
    if (index >= 0) {
        // Scrolls first, since the top index read in the next line decides where the row lies.
        SendMessageA(listView, LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), FALSE);
        return POINT{2, header + (index - state->top) * kRowHeight + kRowHeight / 2};
    }
    // The middle of the first free row position serves if it is inside the window. Beside the
    // columns RowAt answers -1 only in report view without LVS_EX_FULLROWSELECT. The max guards
    // against negative widths adding up to a point left of the window.
    RECT client{};
    GetClientRect(listView, &client);
    int below = header + (rows - state->top) * kRowHeight + kRowHeight / 2;
    if (below < client.bottom)
        return POINT{2, below};
    // No room below the rows: beside them, right of the columns.
    return POINT{static_cast<LONG>(std::max(ColumnsWidth(*state), 0) + 2), header + kRowHeight / 2};
}

// Returns copies, so the caller may keep them while the list changes. Without a state the result
// is empty.
std::vector<std::vector<std::string>> ListViewRows(HWND listView) {
    std::vector<std::vector<std::string>> rows;
    if (auto state = StateOf<ListViewState>(listView))
        for (const Row& row : state->rows) {
            std::vector<std::string> texts = row.texts;
            // Pads short rows to one text per column, while texts beyond the last column are kept.
            texts.resize(std::max(texts.size(), state->columns.size()));
            rows.push_back(std::move(texts));
        }
    return rows;
}

std::vector<std::string> ListViewColumns(HWND listView) {
    std::vector<std::string> headings;
    if (auto state = StateOf<ListViewState>(listView))
        for (const Column& column : state->columns)
            headings.push_back(column.text);
    return headings;
}

} // namespace standin::controls
