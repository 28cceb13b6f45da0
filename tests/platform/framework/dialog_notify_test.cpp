// The notifications the user's actions bring to the dialog, in the order the platform sends them,
// and what the program's own changes send.
#include "dialog_test_support.h"

#include "standin/resources.h"

namespace dialog_test {
namespace {

// Compares the notifications reaching the sample dialog, as its log records them, with the exact
// order expected. User actions come from the script, while changes by the program are made through
// WhileOpen, which runs a piece of code when the dialog waits for the first time. Both kinds are
// needed, since many controls report only what the user does. Whatever needs a live window is
// copied inside that code, because the dialog has been destroyed when the checks run. Where the
// log must stay empty, the closing view proves that the change did take place.
class NotifyTest : public DialogTest {};

// A log entry gives the notification, mostly the number of the control, and then the state the
// handler found at that moment. That state shows whether the control had already changed when it
// sent the message.
struct OrderCase {
    const char* name;
    const char8_t* script; // the actions before the dialog is cancelled
    std::vector<std::string> log;
};

TEST_F(NotifyTest, EachActionSendsItsNotificationsInThePlatformsOrder) {
    // For a list view the entry gives the row and its old and new state: 1 is focused, 2 is
    // selected, 3 is both. Moving from row 0 to row 1 thus takes the selection first (3>1), then
    // the focus (1>0), and then gives row 1 both (0>3). A combo box with an edit part still shows
    // its old text at CBN_SELCHANGE and the new one only at CBN_SELENDOK, while a drop-down list
    // shows the new text at once. Choosing what is already chosen sends nothing.
    const OrderCase cases[] = {
        // The click on Cancel that ends each case takes the focus from the edit last.
        {"typing into an edit",
         u8"::settext 1030 ab\n",
         {"EN_SETFOCUS 1030", "EN_UPDATE 1030 \"ab\"", "EN_CHANGE 1030 \"ab\"", "EN_KILLFOCUS 1030"}},
        {"moving on to another edit",
         u8"::settext 1030 a\n::settext 1031 7\n",
         {"EN_SETFOCUS 1030", "EN_UPDATE 1030 \"a\"", "EN_CHANGE 1030 \"a\"", "EN_KILLFOCUS 1030",
          "EN_SETFOCUS 1031", "EN_UPDATE 1031 \"7\"", "EN_CHANGE 1031 \"7\"", "EN_KILLFOCUS 1031"}},
        {"an item of a list", u8"::choose 1040 B\n", {"LBN_SETFOCUS 1040", "LBN_SELCHANGE 1040 caret 1"}},
        {"several items of an extended list",
         u8"::choosemany 1040 A c\n",
         {"LBN_SETFOCUS 1040", "LBN_SELCHANGE 1040 caret 0", "LBN_SELCHANGE 1040 caret 2"}},
        {"a double click on an item",
         u8"::dblclick 1041 c\n",
         {"LBN_SETFOCUS 1041", "LBN_SELCHANGE 1041 caret 2", "LBN_DBLCLK 1041 caret 2"}},
        {"an item of a drop-down combo box",
         u8"::choose 1050 b\n",
         {"CBN_SETFOCUS 1050", "CBN_DROPDOWN 1050", "CBN_SELCHANGE 1050 \"无此项\" 1",
          "CBN_SELENDOK 1050 \"b\"", "CBN_CLOSEUP 1050"}},
        {"typing into a combo box",
         u8"::choose 1050 b\n::settext 1050 zz\n",
         {"CBN_SETFOCUS 1050", "CBN_DROPDOWN 1050", "CBN_SELCHANGE 1050 \"无此项\" 1",
          "CBN_SELENDOK 1050 \"b\"", "CBN_CLOSEUP 1050", "CBN_EDITUPDATE 1050 \"zz\"",
          "CBN_EDITCHANGE 1050 \"zz\" -1"}},
        {"an item of a drop-down list",
         u8"::choose 1051 一\n",
         {"CBN_SETFOCUS 1051", "CBN_DROPDOWN 1051", "CBN_SELCHANGE 1051 \"一\" 1", "CBN_SELENDOK 1051 \"一\"",
          "CBN_CLOSEUP 1051"}},
        {"a check box",
         u8"::click 1010\n::check 1010\n::check 1010\n",
         {"BN_CLICKED 1010 0", "BN_CLICKED 1010 1"}},
        {"a radio button", u8"::check 1014\n::check 1014\n", {"BN_CLICKED 1014 1"}},
        {"a notifying static", u8"::click 1022\n", {"STN_CLICKED 1022"}},
        {"a row of a list view", u8"::choose 1060 gamma\n", {"LVN_ITEMCHANGED 2 0>3", "NM_CLICK 2"}},
        {"another row, double-clicked",
         u8"::choose 1060 alpha\n::dblclick 1060 beta\n",
         {"LVN_ITEMCHANGED 0 0>3", "NM_CLICK 0", "LVN_ITEMCHANGED 0 3>1", "LVN_ITEMCHANGED 0 1>0",
          "LVN_ITEMCHANGED 1 0>3", "NM_CLICK 1", "NM_DBLCLK 1"}},
        {"a click beside the rows",
         u8"::choose 1060 #0\n::click 1060\n",
         {"LVN_ITEMCHANGED 0 0>3", "NM_CLICK 0", "LVN_ITEMCHANGED 0 3>1", "NM_CLICK -1"}},
        {"another tab", u8"::tab 1070 第二\n::tab 1070 #1\n", {"TCN_SELCHANGING 0", "TCN_SELCHANGE 1"}},
        {"the current tab again", u8"::tab 1070 第一\n", {}},
    };
    for (const OrderCase& order : cases) {
        Reset();
        Script(std::string(Utf8(order.script)) + "::click 2\n");
        CSampleDlg dialog;
        EXPECT_EQ(dialog.DoModal(), IDCANCEL) << order.name;
        EXPECT_FALSE(Failed()) << order.name << ": " << Failure();
        EXPECT_EQ(dialog.log, order.log) << order.name;
    }
}

TEST_F(NotifyTest, AnAutomaticRadioButtonUnchecksTheOthersOfItsGroupOnly) {
    // 1014 is in the first group and 1016 in the second. If the groups were not kept apart,
    // checking 1016 would uncheck 1014 again.
    Script("::check 1014\n::check 1016\n::click 2\n");
    CSampleDlg dialog;
    dialog.DoModal();
    const standin::DialogView& closed = LastClosed();
    EXPECT_EQ(closed.Control(kRadioA)->check, BST_UNCHECKED);
    EXPECT_EQ(closed.Control(kRadioB)->check, BST_UNCHECKED);
    EXPECT_EQ(closed.Control(kRadioC)->check, BST_CHECKED);
    EXPECT_EQ(closed.Control(kRadioD)->check, BST_UNCHECKED);
    EXPECT_EQ(closed.Control(kRadioE)->check, BST_CHECKED);
}

// Runs the sample dialog and calls `change` with it when it first waits for the user.
template <class Change>
void WhileOpen(CSampleDlg& dialog, Change change) {
    // The watcher is called at every wait, and this flag keeps the change to the first one.
    bool done = false;
    standin::SetDialogWatcher([&](HWND) {
        if (!done) {
            done = true;
            change();
        }
    });
    // The result is dropped: the callers look at the log, the closing view and what `change`
    // copied out.
    dialog.DoModal();
}

TEST_F(NotifyTest, TextSetByTheProgramSendsEnChangeBeforeTheCallReturns) {
    Script("::click 2\n");
    CSampleDlg dialog;
    // A copy of the log after each call. An entry found in the copy was sent before the call
    // returned, which the final log alone could not show.
    std::vector<std::vector<std::string>> seen;
    WhileOpen(dialog, [&] {
        dialog.SetDlgItemText(kText, "程序");
        seen.push_back(dialog.log);
        dialog.SetDlgItemText(kReadOnly, "多行");
        seen.push_back(dialog.log);
        // The caret still stands at the start of the text, so "加" comes before "多行". The cast
        // relies on GetDlgItem giving an object of the real control class.
        static_cast<CEdit*>(dialog.GetDlgItem(kReadOnly))->ReplaceSel("加");
        seen.push_back(dialog.log);
    });
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], (std::vector<std::string>{"EN_UPDATE 1030 \"程序\"", "EN_CHANGE 1030 \"程序\""}));
    EXPECT_EQ(seen[1], seen[0]) << "WM_SETTEXT to a multi-line edit sends nothing";
    EXPECT_EQ(seen[2].back(), "EN_CHANGE 1033 \"加多行\"") << "EM_REPLACESEL does, at the caret";
}

TEST_F(NotifyTest, SelectionsAndChecksMadeByTheProgramSendNothing) {
    Script("::click 2\n");
    CSampleDlg dialog;
    WhileOpen(dialog, [&] {
        static_cast<CListBox*>(dialog.GetDlgItem(kSingleList))->SetCurSel(2);
        static_cast<CListBox*>(dialog.GetDlgItem(kExtendedList))->SetSel(0);
        static_cast<CComboBox*>(dialog.GetDlgItem(kDropDown))->SetCurSel(0);
        // -1 starts the search at the first item.
        static_cast<CComboBox*>(dialog.GetDlgItem(kDropList))->SelectString(-1, "零");
        dialog.m_tabs.SetCurSel(1);
        // Takes the first and last button of the group and the one to check; the others in that
        // range are unchecked.
        dialog.CheckRadioButton(kRadioA, kRadioC, kRadioC);
        dialog.CheckDlgButton(kThreeState, BST_CHECKED);
    });
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty log. The same holds for the similar check further down.
    EXPECT_TRUE(dialog.log.empty()) << dialog.log.front();
    const standin::DialogView& closed = LastClosed();
    EXPECT_EQ(closed.Control(kSingleList)->selected, std::vector<int>{2});
    EXPECT_EQ(closed.Control(kExtendedList)->selected, std::vector<int>{0});
    EXPECT_EQ(closed.Control(kDropDown)->text, "a") << "the edit part shows the item chosen by the program";
    EXPECT_EQ(closed.Control(kDropList)->text, "零");
    EXPECT_EQ(closed.Control(kTabs)->selected, std::vector<int>{1});
    EXPECT_EQ(closed.Control(kRadioB)->check, BST_UNCHECKED);
    EXPECT_EQ(closed.Control(kRadioC)->check, BST_CHECKED);
    EXPECT_EQ(closed.Control(kThreeState)->check, BST_CHECKED);
}

TEST_F(NotifyTest, AListViewTellsOfStateChangesTheProgramMakes) {
    Script("::click 2\n");
    CSampleDlg dialog;
    WhileOpen(dialog, [&] {
        // Sets only the selected state, so the log shows 0>2 and not the 0>3 of a user's click,
        // which moves the focus as well. Selecting row 2 then first takes the selection from row
        // 1.
        dialog.m_list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        dialog.m_list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    });
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"LVN_ITEMCHANGED 1 0>2", "LVN_ITEMCHANGED 1 2>0",
                                                    "LVN_ITEMCHANGED 2 0>2"}))
        << "single selection: selecting a row deselects the other";
}

// Emptying a list view tells of each row, the last first while it is still there, as the platform
// does; so emptying a long list takes one step a row.
TEST_F(NotifyTest, EmptyingAListViewTellsOfEachRowLastFirst) {
    Script("::click 2\n");
    CSampleDlg dialog;
    // Starts at a count no list can have, so a 0 at the end must come from the list itself.
    int left = -1;
    WhileOpen(dialog, [&] {
        dialog.m_list.DeleteItem(1); // the rows are alpha (data 1), beta (0), gamma (2)
        // DeleteItem has logged its own entry, which must not mix with those of DeleteAllItems.
        dialog.log.clear();
        dialog.m_list.DeleteAllItems();
        left = dialog.m_list.GetItemCount();
    });
    // Each entry gives the row, its data and how many rows are still there. After beta is deleted,
    // gamma is row 1 of 2 and goes first, then alpha as row 0 of 1.
    EXPECT_EQ(dialog.log,
              (std::vector<std::string>{"LVN_DELETEITEM 1 data 2 of 2", "LVN_DELETEITEM 0 data 1 of 1"}));
    EXPECT_EQ(left, 0);
}

TEST_F(NotifyTest, UpdateDataHoldsBackTheNotificationsOfItsOwnWrites) {
    Script("::click 2\n");
    CSampleDlg dialog;
    WhileOpen(dialog, [&] {
        // UpdateData(FALSE) writes the members into the controls. SetDlgItemText on this same edit
        // does send EN_UPDATE and EN_CHANGE, so the silence comes from UpdateData and not from the
        // control.
        dialog.m_text = "交换";
        dialog.UpdateData(FALSE);
    });
    EXPECT_TRUE(dialog.log.empty()) << dialog.log.front();
    EXPECT_EQ(LastClosed().Control(kText)->text, "交换");
}

TEST_F(NotifyTest, ButtonStatesAnswerTheMessagesOfTheirKind) {
    Script("::click 2\n");
    CSampleDlg dialog;
    std::vector<LRESULT> answers;
    WhileOpen(dialog, [&] {
        dialog.CheckDlgButton(kThreeState, BST_INDETERMINATE);
        dialog.CheckDlgButton(kCheck, BST_INDETERMINATE); // a two-state box takes it as checked
        dialog.CheckDlgButton(IDOK, BST_CHECKED);         // a push button has no check state
        // The answers are collected while the window is open. A control number the dialog lacks,
        // 9999, answers 0, and GetCheckedRadioButton gives the number of the control and not its
        // position in the group.
        answers = {dialog.SendDlgItemMessage(kThreeState, BM_GETCHECK),
                   dialog.SendDlgItemMessage(kCheck, BM_GETCHECK),
                   static_cast<LRESULT>(dialog.IsDlgButtonChecked(IDOK)),
                   static_cast<LRESULT>(dialog.IsDlgButtonChecked(9999)),
                   dialog.GetCheckedRadioButton(kRadioA, kRadioC)};
    });
    EXPECT_EQ(answers, (std::vector<LRESULT>{BST_INDETERMINATE, BST_CHECKED, 0, 0, kRadioB}));
}

TEST_F(NotifyTest, ControlsOfTheSampleAreTheirFrameworkClasses) {
    Script("::click 2\n");
    CSampleDlg dialog;
    std::vector<bool> kinds;
    WhileOpen(dialog, [&] {
        // A cast that is not null shows the real class of the object, on which the static_casts in
        // these tests rely. The list view and the menu list must be the dialog's own members, and
        // asking twice for the same control must give the same object.
        kinds = {dynamic_cast<CButton*>(dialog.GetDlgItem(kCheck)) != nullptr,
                 dynamic_cast<CEdit*>(dialog.GetDlgItem(kText)) != nullptr,
                 dynamic_cast<CListBox*>(dialog.GetDlgItem(kSingleList)) != nullptr,
                 dynamic_cast<CComboBox*>(dialog.GetDlgItem(kDropList)) != nullptr,
                 dynamic_cast<CStatic*>(dialog.GetDlgItem(kLabel)) != nullptr,
                 dialog.GetDlgItem(kListView) == &dialog.m_list,
                 dialog.GetDlgItem(kMenuList) == &dialog.m_menuList,
                 CWnd::FromHandle(dialog.m_hWnd) == &dialog,
                 dialog.GetDlgItem(kText) == dialog.GetDlgItem(kText)};
    });
    // One `true` for each of the nine questions above, compared in one go.
    EXPECT_EQ(kinds, std::vector<bool>(9, true));
}

TEST_F(NotifyTest, TheIconAndBitmapOfTheResourcesAreShown) {
    Script("::click 2\n");
    CSampleDlg dialog;
    HICON icon = nullptr;
    HBITMAP bitmap = nullptr;
    WhileOpen(dialog, [&] {
        // Both handles are fetched while the controls exist and used after the dialog has ended.
        icon = static_cast<CStatic*>(dialog.GetDlgItem(kIcon))->GetIcon();
        bitmap = static_cast<CButton*>(dialog.GetDlgItem(kBitmapButton))->GetBitmap();
        dialog.SetIcon(icon, TRUE);
        EXPECT_EQ(dialog.GetIcon(TRUE), icon);
    });
    // LoadIcon gives a shared icon, so loading the same resource again returns the same handle,
    // and comparing handles is enough.
    EXPECT_EQ(icon, ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCE(kIconId)));
    ASSERT_NE(bitmap, nullptr);
    // Asks whether the handle leads back to a bitmap of the resources. This has to come before
    // DeleteObject, which ends the handle.
    EXPECT_NE(standin::BitmapResource(bitmap), nullptr);
    ::DeleteObject(bitmap);
}

} // namespace
} // namespace dialog_test

namespace dialog_test {
namespace {

// The sample with more items in its extended list than the list shows at once.
class LongListDlg : public CSampleDlg {
protected:
    BOOL OnInitDialog() override {
        // The base class fills the list with its first three items, so the new ones are added
        // behind them.
        CSampleDlg::OnInitDialog();
        CListBox* list = static_cast<CListBox*>(GetDlgItem(kExtendedList));
        // Adds 30 items to the three already there. All the numbers have two digits, so their
        // order as text is the same as their order as numbers.
        for (int i = 10; i < 40; ++i)
            list->AddString(("item" + std::to_string(i)).c_str());
        // Drops what the set-up may have logged, so that the test sees the user's actions alone.
        log.clear();
        return TRUE;
    }
};

TEST_F(NotifyTest, AnItemBelowTheVisibleRowsIsScrolledToAndClicked) {
    // item10 stands at index 3, so item37 is at 3 + 27 = 30, counted from 0. The double click on A
    // then has to scroll back to the top.
    Script("::choose 1040 item37\n::dblclick 1040 A\n::click 2\n");
    LongListDlg dialog;
    dialog.DoModal();
    EXPECT_FALSE(Failed()) << Failure();
    // A, B, c, then item10 to item39 in order: item37 is the 31st item.
    EXPECT_EQ(dialog.log,
              (std::vector<std::string>{"LBN_SETFOCUS 1040", "LBN_SELCHANGE 1040 caret 30",
                                        "LBN_SELCHANGE 1040 caret 0", "LBN_DBLCLK 1040 caret 0"}));
    // A plain click in an extended list replaces the selection, so item37 is no longer selected
    // after A was clicked.
    EXPECT_EQ(LastClosed().Control(kExtendedList)->selected, std::vector<int>{0});
}

} // namespace
} // namespace dialog_test
