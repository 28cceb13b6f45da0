// The order of sorted lists and list views, the searches of lists, and a list view sorted by the
// program's comparison.
#include "dialog_test_support.h"

#include <algorithm>

namespace dialog_test {
namespace {

// A modeless host dialog for controls made by the tests.
class SortTest : public DialogTest {
protected:
    // The base runs first, so the stream and records are already cleared when the host window
    // comes up. The host is modeless: Create returns at once and the test goes on without a dialog
    // loop.
    void SetUp() override {
        DialogTest::SetUp();
        ASSERT_TRUE(host.Create(kPlainDialog));
    }
    // The host has to go before the base TearDown, which expects a live window count of zero.
    void TearDown() override {
        host.DestroyWindow();
        DialogTest::TearDown();
    }

    // The lists share the host and the control id 500, so a test that makes several lists tells
    // them apart by object, not by id.
    void MakeList(CListBox& list, DWORD style) {
        ASSERT_TRUE(list.Create(WS_VISIBLE | WS_BORDER | style, CRect(0, 0, 100, 200), &host, 500));
    }

    // Gives the texts from top to bottom, read back from the control, so a comparison checks the
    // order the list really holds.
    static std::vector<std::string> Items(CListBox& list) {
        std::vector<std::string> items;
        for (int i = 0; i < list.GetCount(); ++i) {
            CString text;
            list.GetText(i, text);
            items.emplace_back(text, text.GetLength());
        }
        return items;
    }

    CDialog host;
};

// `added` is the order of the AddString calls, and `order` is what the list must then show from
// top to bottom.
struct SortCase {
    const char* name;
    std::vector<std::string> added;
    std::vector<std::string> order;
};

// Letters must fold to lower case: "_" (0x5F) lies between "B" (0x42) and "b" (0x62), so "_x"
// comes before "b" only that way. In the last case, folding the trail byte 0x61 to 0x41 would make
// the first text equal to the second, and being added first it would stay on top instead of going
// last.
TEST_F(SortTest, SortedListsOrderTextsByCharactersFoldingOnlySingleByteLetters) {
    const SortCase cases[] = {
        {"letters without regard to case", {"b", "C", "a"}, {"a", "b", "C"}},
        {"equal texts keep the order they came in", {"Ab", "aB", "AB"}, {"Ab", "aB", "AB"}},
        {"a start of a text comes first", {"abc", "ab", "a"}, {"a", "ab", "abc"}},
        {"blank, star, digits, underscore, letters",
         {"b", "_x", "1", "* m", "  m"},
         {"  m", "* m", "1", "_x", "b"}},
        {"two-byte characters after single bytes", {"中文", "z", "Z1"}, {"z", "Z1", "中文"}},
        // 0x81 0x41 and 0x81 0x61 differ only in a trail byte that looks like a letter.
        {"trail bytes are not folded",
         {"\x81\x61", "\x81\x41", "\x81\x41x"},
         {"\x81\x41", "\x81\x41x", "\x81\x61"}},
    };
    for (const SortCase& sort : cases) {
        CListBox list;
        // Each case starts with an empty list; the loop destroys it at the end so that the next
        // case doesn't add a second one to the host.
        MakeList(list, LBS_SORT);
        for (const std::string& text : sort.added)
            list.AddString(text.c_str());
        EXPECT_EQ(Items(list), sort.order) << sort.name;
        list.DestroyWindow();
    }
}

// The sorted list grows as "m", then "a m", then "a m z", which gives the places 0, 0 and 2.
// InsertString takes the index as given: 1 puts "zz" between "a" and "m", -1 appends at 4, and 9
// is beyond the five items and fails without adding anything.
TEST_F(SortTest, AddStringGivesThePlaceAndInsertStringDoesNotSort) {
    CListBox list;
    MakeList(list, LBS_SORT);
    EXPECT_EQ(list.AddString("m"), 0);
    EXPECT_EQ(list.AddString("a"), 0);
    EXPECT_EQ(list.AddString("z"), 2);
    EXPECT_EQ(list.InsertString(1, "zz"), 1);
    EXPECT_EQ(list.InsertString(-1, "0"), 4);
    EXPECT_EQ(list.InsertString(9, "x"), LB_ERR);
    EXPECT_EQ(Items(list), (std::vector<std::string>{"a", "zz", "m", "z", "0"}));
    CListBox unsorted;
    MakeList(unsorted, 0);
    for (const char* text : {"b", "a"})
        unsorted.AddString(text);
    EXPECT_EQ(Items(unsorted), (std::vector<std::string>{"b", "a"}));
}

// `prefix` is the row expected from FindString and `exact` the one from FindStringExact for the
// same start and text. LB_ERR means no match.
struct FindCase {
    int start;
    const char* text;
    int prefix;
    int exact;
};

// The search begins on the row after `start`, wraps at the end and tries `start` itself last; -1
// begins at the top. From 0, "line" finds "LINE2" in row 1 as a start, but as a whole text only
// "line" in row 3. From 3 it wraps to row 0, and from 2 "C" comes all the way round to "circle".
// An empty text starts every item yet equals none.
TEST_F(SortTest, FindStringMatchesAStartAndFindStringExactTheWholeTextBothWrapping) {
    CListBox list;
    MakeList(list, 0);
    for (const char* text : {"Line", "LINE2", "circle", "line"})
        list.AddString(text);
    const FindCase cases[] = {
        {-1, "li", 0, LB_ERR}, {-1, "LINE", 0, 0},          {0, "line", 1, 3},   {1, "LINE", 3, 3},
        {3, "line", 0, 0},     {-1, "arc", LB_ERR, LB_ERR}, {-1, "", 0, LB_ERR}, {2, "C", 2, LB_ERR},
    };
    for (const FindCase& find : cases) {
        EXPECT_EQ(list.FindString(find.start, find.text), find.prefix) << find.start << " " << find.text;
        EXPECT_EQ(list.FindStringExact(find.start, find.text), find.exact) << find.start << " " << find.text;
    }
    // SelectString matches a start as FindString does and also selects the row it finds.
    EXPECT_EQ(list.SelectString(0, "ci"), 2);
    EXPECT_EQ(list.GetCurSel(), 2);
    EXPECT_EQ(list.SelectString(-1, "nothing"), LB_ERR);
    EXPECT_EQ(list.GetCurSel(), 2) << "a failed search keeps the selection";
}

// The selection belongs to the item, not to the index. With "d" selected in row 1, adding "a"
// above moves it to 2, deleting "a" brings it back to 1, and deleting "d" itself leaves nothing
// selected.
TEST_F(SortTest, SingleSelectionFollowsInsertionsAndDeletions) {
    CListBox list;
    MakeList(list, LBS_SORT);
    for (const char* text : {"b", "d"})
        list.AddString(text);
    list.SetCurSel(1);
    list.AddString("a");
    EXPECT_EQ(list.GetCurSel(), 2) << "\"d\" moved down";
    list.DeleteString(0);
    EXPECT_EQ(list.GetCurSel(), 1);
    list.DeleteString(1);
    EXPECT_EQ(list.GetCurSel(), LB_ERR) << "the selected item is gone";
    EXPECT_EQ(list.SetCurSel(5), LB_ERR);
    list.SetCurSel(0);
    // Clearing the selection with -1 also returns LB_ERR, so the result can't tell success from
    // failure; GetCurSel on the next line shows that it worked.
    EXPECT_EQ(list.SetCurSel(-1), LB_ERR);
    EXPECT_EQ(list.GetCurSel(), LB_ERR);
    EXPECT_EQ(list.GetSelCount(), LB_ERR) << "no count for a single-selection list";
    EXPECT_EQ(list.SetSel(0), LB_ERR);
}

// The sorted rows are a b c d e. Rows 3, 0 and 4 are selected and 4 is cleared again, which leaves
// 0 and 3. GetSelItems reports them in row order although 3 was selected first.
TEST_F(SortTest, MultipleSelectionCountsAndListsTheSelectedItemsTopToBottom) {
    CListBox list;
    MakeList(list, LBS_SORT | LBS_EXTENDEDSEL);
    for (const char* text : {"e", "c", "a", "d", "b"})
        list.AddString(text);
    list.SetSel(3);
    list.SetSel(0);
    list.SetSel(4);
    list.SetSel(4, FALSE);
    EXPECT_EQ(list.GetSelCount(), 2);
    int indexes[5] = {-1, -1, -1, -1, -1};
    EXPECT_EQ(list.GetSelItems(5, indexes), 2);
    EXPECT_EQ(indexes[0], 0);
    EXPECT_EQ(indexes[1], 3);
    EXPECT_EQ(list.GetSelItems(1, indexes), 1) << "no more than asked";
    EXPECT_EQ(list.SetCurSel(0), LB_ERR) << "SetCurSel is for single selection";
    // Index -1 addresses all items at once, so the count goes from 2 to 5. Deleting a selected row
    // then lowers it to 4.
    list.SetSel(-1);
    EXPECT_EQ(list.GetSelCount(), 5);
    list.DeleteString(2);
    EXPECT_EQ(list.GetSelCount(), 4);
    list.ResetContent();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetSelCount(), 0);
}

// The index AddString returns holds only until the next insertion, so the data is set at once. "b"
// gets 20 in row 0, then "a" takes row 0 and pushes "b" with its 20 to row 1.
TEST_F(SortTest, ItemDataStaysWithItsItem) {
    CListBox list;
    MakeList(list, LBS_SORT);
    list.SetItemData(list.AddString("b"), 20);
    list.SetItemData(list.AddString("a"), 10);
    EXPECT_EQ(list.GetItemData(0), 10u);
    EXPECT_EQ(list.GetItemData(1), 20u);
    // GetItemData returns an unsigned value, so the error is LB_ERR with all bits set, and an item
    // whose data is -1 would look the same.
    EXPECT_EQ(list.GetItemData(2), static_cast<DWORD_PTR>(LB_ERR));
}

// Builds on the host of SortTest and puts report list views on it in place of list boxes.
class ListViewTest : public SortTest {
protected:
    // Report style is what shows the columns. Column 0 holds the item's own text, by which the
    // view sorts, and column 1 is a subitem that must travel with its row.
    void MakeView(CListCtrl& view, DWORD style) {
        ASSERT_TRUE(view.Create(WS_VISIBLE | LVS_REPORT | style, CRect(0, 0, 200, 200), &host, 600));
        view.InsertColumn(0, "名称", LVCFMT_LEFT, 80);
        view.InsertColumn(1, "值", LVCFMT_LEFT, 60);
    }
    static std::vector<std::string> Labels(CListCtrl& view) {
        std::vector<std::string> labels;
        for (int i = 0; i < view.GetItemCount(); ++i) {
            CString text = view.GetItemText(i, 0);
            labels.emplace_back(text, text.GetLength());
        }
        return labels;
    }
};

// A search by item data finds the first row holding it, whatever changed the rows before.
TEST_F(ListViewTest, TheRowOfAnItemDataFollowsEveryChange) {
    CListCtrl view;
    MakeView(view, LVS_SORTASCENDING);
    // Searches from the top by item data alone and gives -1 when no row holds the value.
    auto rowOf = [&view](LPARAM data) {
        LVFINDINFO find = {};
        find.flags = LVFI_PARAM;
        find.lParam = data;
        return view.FindItem(&find);
    };
    // Makes the rows b, d, f and h with the data 0 to 3, equal to their row numbers. The gaps
    // between the letters leave room for a row to be sorted in between.
    for (int i = 0; i < 4; ++i)
        view.InsertItem(LVIF_TEXT | LVIF_PARAM, i, std::string(1, char('b' + 2 * i)).c_str(), 0, 0, 0, i);
    EXPECT_EQ(rowOf(2), 2); // rows b d f h
    view.SetItemData(2, 9);
    EXPECT_EQ(rowOf(2), -1);
    EXPECT_EQ(rowOf(9), 2);
    view.InsertItem(LVIF_TEXT | LVIF_PARAM, 0, "a", 0, 0, 0, 9); // a b d f h: two rows hold 9
    EXPECT_EQ(rowOf(9), 0) << "the first row holding it";
    // Without "a" the rows are b d f h again, and the remaining 9 is on "f" in row 2.
    view.DeleteItem(0);
    EXPECT_EQ(rowOf(9), 2);
    // The comparison receives the data of two rows, not their indexes. The rows hold 0, 1, 9 and 3
    // here, so descending order is 9, 3, 1, 0.
    view.SortItems([](LPARAM a, LPARAM b, LPARAM) { return a < b ? 1 : a > b ? -1 : 0; }, 0);
    EXPECT_EQ(rowOf(9), 0) << "the largest data first";
    EXPECT_EQ(rowOf(0), 3);
    view.DeleteAllItems();
    EXPECT_EQ(rowOf(0), -1);
}

TEST_F(ListViewTest, AscendingOrderPlacesEachNewRowByItsFirstText) {
    CListCtrl view;
    MakeView(view, LVS_SORTASCENDING);
    const char* names[] = {"pline", "Arc", "line", "circle", "ARC"};
    for (int i = 0; i < 5; ++i) {
        // Index 0 is only a request under LVS_SORTASCENDING. The returned row is where the item
        // went, and the second column must be written there, or the text would land on another
        // item.
        int row = view.InsertItem(LVIF_TEXT | LVIF_PARAM, 0, names[i], 0, 0, 0, i);
        view.SetItemText(row, 1, std::to_string(i).c_str());
    }
    // "Arc" and "ARC" are equal without regard to case, so the one inserted later stands below.
    EXPECT_EQ(Labels(view), (std::vector<std::string>{"Arc", "ARC", "circle", "line", "pline"}));
    EXPECT_EQ(view.GetItemText(4, 1), CString("0")) << "the texts of a row move with it";
    // Sorting takes place at insertion, so the renamed row stays on top with "zzz" although it
    // would now belong at the end.
    view.SetItemText(0, 0, "zzz");
    EXPECT_EQ(Labels(view).front(), "zzz") << "a row is not moved when its text changes";
    EXPECT_EQ(view.GetItemText(9, 0), CString("")) << "no row";
    EXPECT_EQ(view.GetItemText(0, 7), CString("")) << "no column";
    LVFINDINFO find{};
    find.flags = LVFI_PARAM;
    find.lParam = 3;
    EXPECT_EQ(view.FindItem(&find), 2);
    find.lParam = 99;
    EXPECT_EQ(view.FindItem(&find), -1);
    // The whole text must match, but case doesn't count: "LINE" finds "line" in row 3. With
    // LVFI_PARTIAL a start is enough, and "ci" finds "circle" in row 2.
    find.flags = LVFI_STRING;
    find.psz = "LINE";
    EXPECT_EQ(view.FindItem(&find), 3);
    find.flags = LVFI_PARTIAL;
    find.psz = "ci";
    EXPECT_EQ(view.FindItem(&find), 2);
}

TEST_F(ListViewTest, WithoutASortStyleARowGoesWhereItIsInserted) {
    CListCtrl view;
    MakeView(view, 0);
    view.InsertItem(0, "b");
    view.InsertItem(0, "a");
    // An index beyond the end appends: with two rows, 9 puts "c" in row 2.
    view.InsertItem(9, "c");
    EXPECT_EQ(Labels(view), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(view.DeleteColumn(1));
    EXPECT_TRUE(view.DeleteColumn(0));
    // Both columns are gone by now, so there is no column 0 left to delete.
    EXPECT_FALSE(view.DeleteColumn(0));
}

// Carries the view into the comparison and its findings back out. SortItems passes the address on
// as the sort parameter, so the object must live until the sort returns.
struct Sorted {
    CListCtrl* view;
    int calls = 0;
    bool consistent = true;
};

// Descending by the first text; the rows are found by their data while the list sorts.
int CALLBACK ByTextDescending(LPARAM first, LPARAM second, LPARAM sortData) {
    auto* sorted = reinterpret_cast<Sorted*>(sortData);
    ++sorted->calls;
    LVFINDINFO find{};
    find.flags = LVFI_PARAM;
    find.lParam = first;
    int a = sorted->view->FindItem(&find);
    find.lParam = second;
    int b = sorted->view->FindItem(&find);
    // Both rows must be found, and the row found for `first` must still carry that data. A sort
    // that moved rows while still comparing could break this.
    if (a < 0 || b < 0 || static_cast<LPARAM>(sorted->view->GetItemData(a)) != first)
        sorted->consistent = false;
    // The minus sign turns ascending into descending. Compare tells case apart, which makes no
    // difference for the lower-case names used here.
    return -sorted->view->GetItemText(a, 0).Compare(sorted->view->GetItemText(b, 0));
}

// With no row before another, a stable sort must leave the order as it was.
int CALLBACK AllEqual(LPARAM, LPARAM, LPARAM) { return 0; }

// A comparison that answers at random, to check that sorting stays within the rows.
int CALLBACK Erratic(LPARAM first, LPARAM second, LPARAM) {
    // The remainder depends on `first` alone, since 7 leaves 1 and 3 leaves 0 when divided by 3.
    // Data 101 and 104 each answer 1 against the other, which no order can satisfy, and the
    // answers are the same on every run.
    return static_cast<int>((first * 7 + second * 3) % 3) - 1;
}

TEST_F(ListViewTest, SortItemsOrdersRowsByTheProgramsComparisonKeepingEqualRowsInOrder) {
    CListCtrl view;
    MakeView(view, 0);
    // The two "b" rows get the data 100 and 104, which tells them apart after the sort.
    const char* names[] = {"b", "d", "a", "c", "b"};
    for (int i = 0; i < 5; ++i)
        view.InsertItem(LVIF_TEXT | LVIF_PARAM, i, names[i], 0, 0, 0, 100 + i);
    // Selects "a", which the descending sort moves from row 2 to row 4.
    view.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    Sorted sorted{&view};
    EXPECT_TRUE(view.SortItems(&ByTextDescending, reinterpret_cast<DWORD_PTR>(&sorted)));
    EXPECT_EQ(Labels(view), (std::vector<std::string>{"d", "c", "b", "b", "a"}));
    EXPECT_TRUE(sorted.consistent) << "the rows stay where they were while the comparison looks them up";
    EXPECT_GT(sorted.calls, 0);
    EXPECT_EQ(view.GetItemData(2), 100u) << "equal rows keep their order";
    EXPECT_EQ(view.GetItemData(3), 104u);
    EXPECT_EQ(view.GetItemState(4, LVIS_SELECTED), static_cast<UINT>(LVIS_SELECTED))
        << "the state moves with its row";
    view.SortItems(&AllEqual, 0);
    EXPECT_EQ(Labels(view), (std::vector<std::string>{"d", "c", "b", "b", "a"}));
    view.SortItems(&Erratic, 0);
    EXPECT_EQ(view.GetItemCount(), 5);
    std::vector<std::string> labels = Labels(view);
    // Contradictory answers leave the order open, so the labels are sorted first and compared as a
    // set that may neither lose nor double a row.
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ(labels, (std::vector<std::string>{"a", "b", "b", "c", "d"})) << "every row is still there once";
}

TEST_F(ListViewTest, SelectedRowsAreWalkedTopToBottom) {
    CListCtrl view;
    MakeView(view, 0);
    for (const char* name : {"a", "b", "c", "d"})
        view.InsertItem(view.GetItemCount(), name);
    // Row 3 is selected before row 1 to show that the walk follows the rows and not the order of
    // selection.
    view.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    view.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    std::vector<int> rows;
    // GetNextSelectedItem returns the row at the position and moves the position on; it becomes
    // NULL after the last selected row, which ends the loop.
    POSITION position = view.GetFirstSelectedItemPosition();
    while (position != NULL)
        rows.push_back(view.GetNextSelectedItem(position));
    EXPECT_EQ(rows, (std::vector<int>{1, 3}));
    EXPECT_EQ(view.GetSelectedCount(), 2u);
    // The search begins after the given row, so -1 includes row 0, and nothing selected follows
    // row 3.
    EXPECT_EQ(view.GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_EQ(view.GetNextItem(3, LVNI_SELECTED), -1);
    // Removes the selected "b"; the selected "d" moves up from row 3 to row 2.
    view.DeleteItem(1);
    EXPECT_EQ(view.GetNextItem(-1, LVNI_SELECTED), 2);
    // The result is the style before the call, which is 0 for a new view.
    EXPECT_EQ(view.SetExtendedStyle(LVS_EX_FULLROWSELECT), 0u);
    EXPECT_EQ(view.GetExtendedStyle(), static_cast<DWORD>(LVS_EX_FULLROWSELECT));
    EXPECT_TRUE(view.DeleteAllItems());
    EXPECT_EQ(view.GetItemCount(), 0);
}

TEST_F(DialogTest, AColumnClickSortsTheSamplesListOneWayAndThenTheOther) {
    // A click over the second column's heading, as a script writes it.
    standin::ParsedLine header = standin::ParseLine("::click " + std::to_string(kListView) + " 100,5");
    ASSERT_TRUE(header.ok()) << header.error;
    ASSERT_TRUE(header.action);
    // The same heading click is queued twice, then Cancel. The actions must be in place before
    // DoModal, which doesn't return until the dialog has ended.
    Act(standin::Actions().Add(*header.action).Add(*header.action).Click(IDCANCEL));
    CSampleDlg dialog;
    std::vector<std::string> orders;
    // Runs each time the dialog waits for its user, thus before the first click, after it and
    // after the second. Each run joins the first bytes of the rows into one string, which gives
    // the three orders expected below.
    standin::SetDialogWatcher([&](HWND waiting) {
        std::string order;
        standin::DialogView view = standin::ViewDialog(waiting);
        for (const std::string& row : view.Control(kListView)->items)
            order += row.substr(0, 1);
        orders.push_back(order);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_FALSE(Failed()) << Failure();
    EXPECT_EQ(orders, (std::vector<std::string>{"abg", "gba", "abg"}));
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"LVN_COLUMNCLICK 1", "LVN_COLUMNCLICK 1"}));
}

} // namespace
} // namespace dialog_test
