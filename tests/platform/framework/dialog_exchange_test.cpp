// Data exchange both ways: the members shown when the dialog opens, the user's changes read back by
// OK, and values that fail their validation.
#include "dialog_test_support.h"

namespace dialog_test {
namespace {

// Opens dialogs with DoModal under a scripted user and checks what passes between their members
// and their controls. A test hands over its script first, because DoModal takes the actions from
// it and returns only when the dialog has ended. What OK read back is then found in the members of
// the dialog object, and what the controls held at opening or closing in the recorded views. The
// loops over cases call Reset before each script, since they count the message boxes of one case
// alone.
class ExchangeTest : public DialogTest {};

TEST_F(ExchangeTest, TheMembersAreShownWhenTheDialogOpens) {
    Script("::click 2\n");
    CSampleDlg dialog;
    dialog.DoModal();
    // The window is gone once DoModal has returned, so the checks use the view recorded at
    // opening. It must be this view and not the closing one, to show what the exchange wrote
    // before the user did anything.
    const standin::DialogView& opened = standin::ShownDialogs().at(0).opened;
    EXPECT_EQ(opened.Control(kText)->text, "初始");
    EXPECT_EQ(opened.Control(kNumber)->text, "42");
    EXPECT_EQ(opened.Control(kReal)->text, "2.5");
    EXPECT_EQ(opened.Control(kCheck)->check, BST_CHECKED);
    EXPECT_EQ(opened.Control(kThreeState)->check, BST_INDETERMINATE);
    EXPECT_EQ(opened.Control(kRadioA)->check, BST_UNCHECKED);
    EXPECT_EQ(opened.Control(kRadioB)->check, BST_CHECKED);
    EXPECT_EQ(opened.Control(kRadioD)->check, BST_UNCHECKED) << "-1 checks none of the group";
    EXPECT_EQ(opened.Control(kRadioE)->check, BST_UNCHECKED);
    EXPECT_EQ(opened.Control(kSingleList)->selected, std::vector<int>{1}) << "\"b\" after the sorted \"a\"";
    EXPECT_EQ(opened.Control(kDropDown)->text, "无此项") << "no item starts so: the edit part shows it";
    EXPECT_TRUE(opened.Control(kDropDown)->selected.empty());
    EXPECT_EQ(opened.Control(kDropList)->text, "二");
    EXPECT_EQ(dialog.m_text, CString("初始")) << "Cancel reads nothing back";
}

TEST_F(ExchangeTest, OkReadsTheUsersChangesBack) {
    // The quotes keep the blanks around 7, and the field is still read as 7, so blanks around a
    // whole number are allowed. 1e3 is read as 1000. 1014 and 1016 belong to two radio groups, so
    // both checks last until OK.
    Script(Utf8(u8"::settext 1030 新文字\n"
                u8"::settext 1031 \" 7 \"\n"
                u8"::settext 1032 1e3\n"
                u8"::uncheck 1010\n"
                u8"::click 1011\n"
                u8"::check 1014\n"
                u8"::check 1016\n"
                u8"::choose 1041 c\n"
                u8"::choose 1050 a\n"
                u8"::choose 1051 零\n"
                u8"::click 1\n"));
    CSampleDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_FALSE(Failed()) << Failure();
    EXPECT_EQ(dialog.m_text, CString("新文字"));
    EXPECT_EQ(dialog.m_number, 7);
    EXPECT_DOUBLE_EQ(dialog.m_real, 1000.0);
    EXPECT_EQ(dialog.m_check, 0);
    EXPECT_EQ(dialog.m_threeState, 0) << "an automatic three-state box goes from indeterminate to unchecked";
    // The member holds the position in the group, counted from 0, not the control number: 1012,
    // 1013 and 1014 stand for 0, 1 and 2.
    EXPECT_EQ(dialog.m_radio, 2);
    EXPECT_EQ(dialog.m_radio2, 1);
    EXPECT_EQ(dialog.m_listChoice, CString("c"));
    EXPECT_EQ(dialog.m_comboText, CString("a"));
    // This member holds the position of the item where m_listChoice and m_comboText hold its text;
    // "零" is the first item and gives 0.
    EXPECT_EQ(dialog.m_dropListIndex, 0);
}

TEST_F(ExchangeTest, TypingIntoTheDropDownIsReadAsItsText) {
    // The combo box opens with nothing selected in its list, so "b" is chosen first; otherwise
    // there would be no selection for the typing to clear.
    Script("::choose 1050 b\n::settext 1050 xyz\n::click 1\n");
    CSampleDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_comboText, CString("xyz"));
    EXPECT_TRUE(LastClosed().Control(kDropDown)->selected.empty()) << "typing clears the list's selection";
}

// A text typed into the number field and the full text of the message box it must bring. The
// script puts the text between quotes, so that the empty text can be typed too.
struct RefusalCase {
    const char* typed;
    const char* message;
};

TEST_F(ExchangeTest, AValueThatFailsKeepsTheDialogOpenWithTheFocusOnItsControl) {
    // There are two kinds of refusal: a text that is no whole number, and a number outside 1 to
    // 100. 99999999999 does not fit in an int, so it gets the first message and not the one about
    // the range.
    const RefusalCase cases[] = {
        {"abc", "请输入一个整数。"},
        {"12x", "请输入一个整数。"},
        {"", "请输入一个整数。"},
        {"99999999999", "请输入一个整数。"},
        {"500", "请输入一个在 1 和 100 之间的整数。"},
        {"0", "请输入一个在 1 和 100 之间的整数。"},
    };
    for (const RefusalCase& refusal : cases) {
        Reset();
        // The ::ok line answers the message box. The dialog itself takes the other five lines, so
        // it waits five times.
        Script(std::string("::settext 1030 ok\n::settext 1031 \"") + refusal.typed + "\"\n::click 1\n::ok\n" +
               "::settext 1031 5\n::click 1\n");
        CSampleDlg dialog;
        std::vector<bool> numberFocused;
        // The watcher runs each time the dialog waits. Entries 0 to 2 come before the refused OK,
        // and entry 3 is the first wait after the message box has closed, where the focus must be
        // back on the number.
        standin::SetDialogWatcher([&](HWND waiting) {
            numberFocused.push_back(standin::ViewDialog(waiting).Control(kNumber)->focused);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK) << refusal.typed;
        EXPECT_FALSE(Failed()) << Failure();
        ASSERT_EQ(standin::ShownMessageBoxes().size(), 1u) << refusal.typed;
        EXPECT_EQ(standin::ShownMessageBoxes()[0].text, refusal.message);
        // The type also carries the buttons of the box; the mask leaves only the icon to compare.
        EXPECT_EQ(standin::ShownMessageBoxes()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
        ASSERT_EQ(numberFocused.size(), 5u);
        EXPECT_TRUE(numberFocused[3]) << "the refused field has the focus: " << refusal.typed;
        EXPECT_EQ(dialog.m_number, 5);
        EXPECT_EQ(dialog.m_text, CString("ok"));
    }
}

TEST_F(ExchangeTest, AFailedOkLeavesTheMembersReadBeforeTheFailureChangedAndTheRestAsTheyWere) {
    // The exchange goes from control to control and stops at the first failure. 1030 has been
    // copied by then, "x" in 1031 fails, and 1010 is not reached, so m_check keeps its 1 although
    // the box was unchecked. Cancelling afterwards does not take back the text already read.
    Script("::settext 1030 read\n::settext 1031 x\n::uncheck 1010\n::click 1\n::ok\n::click 2\n");
    CSampleDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.m_text, CString("read"));
    EXPECT_EQ(dialog.m_number, 42);
    EXPECT_EQ(dialog.m_check, 1);
}

// The value counts only when the text is accepted; the refused cases hold 0 there as a filler.
struct RealCase {
    const char* typed;
    bool accepted;
    double value;
};

TEST_F(ExchangeTest, RealNumbersReadWholeWithBlanksAround) {
    // A comma does not pass as the decimal point, an empty field is no number, and 1e999 is
    // refused because it lies beyond the range of a double.
    const RealCase cases[] = {
        {"3.25", true, 3.25}, {" -1e-2 ", true, -0.01}, {"1,5", false, 0},
        {"", false, 0},       {"1e999", false, 0},
    };
    for (const RealCase& real : cases) {
        Reset();
        // An accepted number lets the first click end the dialog. A refused one needs two more
        // actions: ::ok for the message box, then Cancel to leave the dialog that stayed open.
        Script(std::string("::settext 1032 \"") + real.typed + "\"\n::click 1\n" +
               (real.accepted ? "" : "::ok\n::click 2\n"));
        CSampleDlg dialog;
        dialog.DoModal();
        EXPECT_FALSE(Failed()) << real.typed << Failure();
        if (real.accepted) {
            EXPECT_DOUBLE_EQ(dialog.m_real, real.value) << real.typed;
        } else {
            ASSERT_EQ(standin::ShownMessageBoxes().size(), 1u) << real.typed;
            EXPECT_EQ(standin::ShownMessageBoxes()[0].text, "请输入一个数。");
        }
    }
}

// A dialog of the plain template with members of every remaining exchange.
class ExchangeDlg : public CDialog {
public:
    ExchangeDlg() : CDialog(kPlainDialog) {}
    // Six characters against a limit of 4, so the dialog opens with a text that is already too
    // long.
    CString m_name = "abcdef";
    UINT m_count = 7;
    int m_maxChars = 4;

protected:
    // Runs in both directions: it fills the controls at opening and reads them on OK. DDV_MaxChars
    // must follow the DDX_Text of the same edit, because a failing check puts the focus on the
    // control exchanged last. While filling, it gives the edit its limit, which holds for typing
    // but not for text set by the program.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, kPlainEdit, m_name);
        DDV_MaxChars(pDX, m_name, m_maxChars);
        DDX_Text(pDX, kPlainNumber, m_count);
    }
};

TEST_F(ExchangeTest, MaxCharsLimitsWhatTheUserTypes) {
    Script("::settext 10 123456\n::settext 11 -3\n::click 1\n::ok\n::settext 11 9\n::click 1\n");
    ExchangeDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_FALSE(Failed()) << Failure();
    // Typed text is cut at the limit, so "123456" arrives as "1234" and passes; "-3" is no unsigned number.
    ASSERT_EQ(standin::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(standin::ShownMessageBoxes()[0].text, "请输入一个正整数。");
    EXPECT_EQ(dialog.m_name, CString("1234"));
    EXPECT_EQ(dialog.m_count, 9u);
}

TEST_F(ExchangeTest, MaxCharsRefusesALongerTextTheProgramPutThere) {
    // Nothing is typed, so OK meets the six characters as they were written, and the check refuses
    // them by the limit of 4. The ::ok closes the message box and the last click cancels.
    Script("::click 1\n::ok\n::click 2\n");
    ExchangeDlg dialog; // writes "abcdef" into an edit limited to 4 characters
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(standin::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(standin::ShownMessageBoxes()[0].text, "请输入不超过 4 个字符。");
    EXPECT_EQ(dialog.m_name, CString("abcdef"));
}

} // namespace
} // namespace dialog_test
