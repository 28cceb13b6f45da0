// The modal loop: how a dialog ends and what DoModal gives, EndDialog inside a handler, a dialog
// opened from a dialog, actions that do not fit, and the dialog as the terminal shows it.
#include "dialog_test_support.h"

#include <cstdio>
#include <cstring>

namespace dialog_test {
namespace {

// Follows DoModal from the opening of a dialog to its result: the ways a user or the program can
// end it, nested dialogs, and actions that cannot be carried out. The script is the only source of
// user actions, so what is left in it shows whether a dialog waited at all. A failed session
// cancels the waiting dialog, so IDCANCEL alone does not prove that the user cancelled, and the
// tests look at Failed and Failure as well. State that exists only while a window is open is
// collected by a watcher or by the handlers of the dialog and checked after DoModal.
class ModalTest : public DialogTest {};

struct EndingCase {
    const char* script;
    INT_PTR result;
};

TEST_F(ModalTest, EachWayOfEndingGivesItsResult) {
    // Several ways lead to the same number, so the cases differ in the path and not only in the
    // result. Enter depends on the focus: on button 2 it clicks that button, while from the edit
    // 1030 it falls to the default button.
    const EndingCase cases[] = {
        {"::click 1\n", IDOK},
        {"::click 2\n", IDCANCEL},
        {"::escape\n", IDCANCEL},
        {"::close\n", IDCANCEL},
        {"::enter\n", IDOK},                // the default button
        {"::focus 2\n::enter\n", IDCANCEL}, // Enter clicks the focused push button
        {"::focus 1030\n::enter\n", IDOK},  // from an edit, the default button again
        {"::click 1001\n::pick 1,2\n", 3},  // EndDialog(3) in the handler
    };
    for (const EndingCase& ending : cases) {
        Reset();
        Script(ending.script);
        CSampleDlg dialog;
        EXPECT_EQ(dialog.DoModal(), ending.result) << ending.script;
        EXPECT_FALSE(Failed()) << ending.script << Failure();
        // Every line must have been used. A line left over would mean that the dialog ended sooner
        // than the case intends.
        EXPECT_TRUE(standin::UserStream::Get().AtEnd()) << ending.script;
        EXPECT_EQ(dialog.m_hWnd, nullptr) << "the window ends with DoModal";
        // The entries below are read by index, so the test stops here unless exactly one dialog
        // was recorded.
        ASSERT_EQ(standin::ShownDialogs().size(), 1u);
        EXPECT_EQ(standin::ShownDialogs()[0].result, ending.result) << ending.script;
        // A template known by number is recorded with a leading #.
        EXPECT_EQ(standin::ShownDialogs()[0].templateName, "#200");
    }
}

TEST_F(ModalTest, ATemplateThatCannotBeMadeGivesMinusOneWithoutTakingAnAction) {
    Script("::click 1\n");
    // One template is missing and the other is faulty, and DoModal gives -1 for both. They share
    // one script, since neither dialog gets as far as taking an action from it.
    CDialog missing(kMissingDialog);
    EXPECT_EQ(missing.DoModal(), -1);
    CDialog broken(kBrokenDialog);
    EXPECT_EQ(broken.DoModal(), -1);
    EXPECT_EQ(broken.m_hWnd, nullptr);
    EXPECT_TRUE(standin::ShownDialogs().empty());
    EXPECT_FALSE(standin::UserStream::Get().AtEnd()) << "the action is left for what comes next";
}

// The plain dialog, ending itself in one of the ways a program can.
class SelfEnding : public CDialog {
public:
    // AtInit acts while the dialog opens; the other two wait until the user presses OK.
    enum class Way { AtInit, ByDestroying, ByQuitting };
    explicit SelfEnding(Way way) : CDialog(kPlainDialog), m_way(way) {}

protected:
    // EndDialog is called here before the dialog has been shown. DoModal must then return the 5
    // without waiting for the user.
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        if (m_way == Way::AtInit)
            EndDialog(5);
        return TRUE;
    }
    // The base OnOK is not called and neither branch calls EndDialog, so no result is set and
    // DoModal falls back to -1.
    void OnOK() override {
        if (m_way == Way::ByDestroying)
            DestroyWindow();
        else
            PostQuitMessage(3);
    }

private:
    Way m_way;
};

TEST_F(ModalTest, ADialogEndedWhileItOpensIsNeverShown) {
    // The action must still be in the stream at the end, which shows that the dialog did not wait
    // even once.
    Script("::click 1\n");
    SelfEnding dialog(SelfEnding::Way::AtInit);
    EXPECT_EQ(dialog.DoModal(), 5);
    EXPECT_TRUE(standin::ShownDialogs().empty());
    EXPECT_FALSE(standin::UserStream::Get().AtEnd());
}

TEST_F(ModalTest, ADialogDestroyedByItsHandlerEndsItsLoop) {
    Script("::click 1\n");
    SelfEnding dialog(SelfEnding::Way::ByDestroying);
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

TEST_F(ModalTest, AQuitMessageEndsTheDialogAndStaysForTheProgramsLoop) {
    Script("::click 1\n");
    SelfEnding dialog(SelfEnding::Way::ByQuitting);
    EXPECT_EQ(dialog.DoModal(), -1);
    // The dialog's loop has to leave the quit message for the loop outside it. PM_REMOVE also
    // takes it from the queue here, so it cannot end a dialog opened later on this thread.
    MSG message{};
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    // For WM_QUIT, wParam carries the exit code given to PostQuitMessage, here 3.
    EXPECT_EQ(message.wParam, 3u);
}

TEST_F(ModalTest, TheEndOfTheStreamCancelsTheDialogAndFailsTheSession) {
    // No script is set, so the stream is at its end the first time the dialog waits.
    CSampleDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(Failed());
    EXPECT_NE(Failure().find("the user stream ended while the dialog \"样例对话框\" was waiting"),
              std::string::npos)
        << Failure();
}

TEST_F(ModalTest, EndDialogHidesTheDialogAndTheHandlerGoesOnWithItsControls) {
    // The handler of 1001 calls EndDialog first and goes on afterwards. The ::pick line is
    // therefore taken while the dialog is already hidden, and the handler keeps what it found in
    // the ...AfterEnd members.
    Script(Utf8(u8"::settext 1030 读得到\n::uncheck 1010\n::click 1001\n::pick 3,4\n"));
    CSampleDlg dialog;
    EXPECT_EQ(dialog.DoModal(), 3);
    EXPECT_FALSE(dialog.m_visibleAfterEnd);
    EXPECT_EQ(dialog.m_textAfterEnd, CString("读得到"));
    EXPECT_EQ(dialog.m_checkAfterEnd, static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(dialog.m_answerWhileHidden, "::pick 3,4");
    // EndDialog does not read the controls back: only OK does.
    EXPECT_EQ(dialog.m_text, CString("初始"));
    // The closing view is taken after the hiding but while the controls still exist: it is
    // invisible and yet holds the typed text.
    const standin::ShownDialog& shown = standin::ShownDialogs().at(0);
    EXPECT_FALSE(shown.closed.visible);
    EXPECT_EQ(shown.closed.Control(kText)->text, "读得到");
}

TEST_F(ModalTest, ADialogOpenedFromADialogOwnsTheUserUntilItEnds) {
    // 1002 opens the inner dialog, the next two lines belong to that one, and the last click goes
    // to the outer dialog again. So the waits are outer, inner, inner, outer, with indexes 0 to 3.
    Script(Utf8(u8"::click 1002\n::settext 100 内\n::click 1\n::click 2\n"));
    CSampleDlg dialog;
    HWND sample = nullptr;
    // What one wait looked like. It is copied at that moment, because both windows are gone when
    // the checks run.
    struct Wait {
        std::string caption;
        bool sampleEnabled;
        bool openerFocused; // the button that opens the inner dialog
    };
    std::vector<Wait> waits;
    standin::SetDialogWatcher([&](HWND waiting) {
        // The outer dialog is the first to wait, so the first handle seen is its own; later waits
        // compare against it.
        if (sample == nullptr)
            sample = waiting;
        waits.push_back({standin::ViewDialog(waiting).caption, IsWindowEnabled(sample) != FALSE,
                         GetFocus() == GetDlgItem(sample, kNested)});
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_FALSE(Failed()) << Failure();
    EXPECT_EQ(dialog.m_nestedResult, IDOK);
    EXPECT_EQ(dialog.m_nestedName, CString("内"));
    ASSERT_EQ(standin::ShownDialogs().size(), 2u);
    // Dialogs are recorded in the order they open, so the inner one is second although it ends
    // first.
    const standin::ShownDialog& inner = standin::ShownDialogs()[1];
    EXPECT_EQ(inner.caption, "嵌套");
    EXPECT_EQ(inner.owner, sample);
    EXPECT_EQ(inner.opened.Control(kNestedName)->text, "外");
    EXPECT_EQ(inner.result, IDOK);
    ASSERT_EQ(waits.size(), 4u);
    EXPECT_EQ(waits[1].caption, "嵌套");
    EXPECT_FALSE(waits[1].sampleEnabled) << "the parent is disabled under the inner dialog";
    // The button must have lost the focus here, or finding it focused at the last wait would not
    // show that the focus came back.
    EXPECT_TRUE(dialog.m_nestedResult == IDOK && !waits[1].openerFocused);
    EXPECT_EQ(waits[3].caption, "样例对话框");
    EXPECT_TRUE(waits[3].sampleEnabled);
    EXPECT_TRUE(waits[3].openerFocused) << "the focus went back to the button that opened the inner dialog";
}

TEST_F(ModalTest, AnActionForTheOuterDialogDoesNotFitTheInnerOne) {
    // 1001 is a button of the outer dialog, but the inner one is waiting and has no such control.
    // The action is not passed on to the owner: the session fails and both dialogs are cancelled.
    Script("::click 1002\n::click 1001\n");
    CSampleDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.m_nestedResult, IDCANCEL);
    EXPECT_TRUE(Failed());
    EXPECT_NE(Failure().find("test.scr:2: \"::click 1001\" does not fit: the dialog \"嵌套\" is waiting (it "
                             "has no control 1001)"),
              std::string::npos)
        << Failure();
}

// The line typed and the reason given in brackets. An empty reason stands for a line that is no
// dialog action at all, and then no brackets are expected.
struct MisfitCase {
    const char* line;
    const char* reason;
};

TEST_F(ModalTest, AnActionThatDoesNotFitTheDialogFailsTheSessionAndCancelsIt) {
    // Items given with # count from 0: list 1041 holds "a", "b" and "c", so #2 is the last and #3
    // lies one past the end.
    const MisfitCase cases[] = {
        {"::click 9999", "it has no control 9999"},
        {"::click 1004", "control 1004 is disabled"},
        {"::click 1005", "control 1005 is hidden"},
        {"::click 1040", "control 1040 is a list box, which is not clicked"},
        {"::choose 1041 zzz", "control 1041 has no item \"zzz\""},
        {"::choose 1041 #3", "control 1041 has no item #3"},
        {"::uncheck 1012", "a radio button is unchecked by checking another of its group"},
        {"::settext 1033 x", "control 1033 is an edit that takes no typing"},
        {"::settext 1051 x", "control 1051 is a combo box that takes no typing"},
        {"::tab 1040 x", "control 1040 is a list box, not a tab control"},
        {"::choosemany 1041 a", "control 1041 is a list box without multiple selection"},
        {"::dblclick 1010", "control 1010 is a check box, which is not double-clicked"},
        {"::focus 1020", "control 1020 is a static, which takes no focus"},
        {"::rclick 1040 9999,1", "the point lies outside control 1040"},
        {"::menu 57600", "no menu of the dialog has the item 57600"},
        {"::yes", ""},
        {"typed", ""},
    };
    for (const MisfitCase& misfit : cases) {
        Reset();
        // Were the misfit merely skipped, this click on OK would end the dialog with IDOK. The
        // result IDCANCEL shows that the script stops at the failure.
        Script(std::string(misfit.line) + "\n::click 1\n");
        CSampleDlg dialog;
        EXPECT_EQ(dialog.DoModal(), IDCANCEL) << misfit.line;
        EXPECT_TRUE(Failed()) << misfit.line;
        std::string expected = std::string("test.scr:1: \"") + misfit.line +
                               "\" does not fit: the dialog \"样例对话框\" is waiting";
        if (*misfit.reason != '\0')
            expected += std::string(" (") + misfit.reason + ")";
        EXPECT_EQ(Failure(), expected);
    }
}

TEST_F(ModalTest, ADialogThatStaysOpenOnEscapeIsCancelledAfterAFailure) {
    // The menu dialog's Cancel only notes the command; after a failure it still ends.
    class Stubborn : public CDialog {
    public:
        Stubborn() : CDialog(kPlainDialog) {}
        int cancels = 0;

    protected:
        // Does not call the base class, so the dialog stays open when it is cancelled.
        void OnCancel() override { ++cancels; }
    };
    Script("::click 77\n");
    Stubborn dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(Failed());
    // The failure asks the dialog to cancel once; when it stays open, it is ended without a second
    // try.
    EXPECT_EQ(dialog.cancels, 1);
}

TEST_F(ModalTest, TheTranscriptShowsTheDialogEachActionAndTheEnd) {
    Script(Utf8(u8"::check 1014\n::click 1\n"));
    CSampleDlg dialog;
    dialog.DoModal();
    const std::string& shown = Shown();
    // Each entry is searched for by itself, so the order among entries is not checked, only the
    // order inside one. Radio button 1013 appears checked because the picture is taken before
    // ::check 1014. In the last entry the actions follow each other directly: under a script the
    // dialog is not shown again between them.
    const char* expectedLines[] = {
        "== dialog \"样例对话框\" (#200)\n",
        "    1 button, default, focused: \"确定\"\n",
        " 1010 check box, checked: \"自动复选\"\n",
        " 1011 3-state check box, indeterminate: \"三态\"\n",
        " 1013 radio button, checked: \"乙\"\n",
        " 1005 static, hidden: \"隐藏\"\n",
        " 1004 button, disabled: \"禁用\"\n",
        " 1033 edit (multi-line), read-only: \"只读\"\n",
        " 1041 list box (sorted): \"\"\n        \"a\"\n      * \"b\"\n        \"c\"\n",
        " 1051 combo box (drop-down list): \"二\"\n",
        " 1060 list view (single selection, sorted): \"\"\n        [名称 | 值]\n        \"alpha | 1\"\n",
        " 1070 tab control: \"\"\n      * \"第一\"\n        \"第二\"\n",
        "== Enter: 1, Escape: 2\n::check 1014\n::click 1\n== end of dialog \"样例对话框\": 1\n",
    };
    for (const char* line : expectedLines)
        EXPECT_NE(shown.find(line), std::string::npos) << line << "\nin:\n" << shown;
}

TEST_F(ModalTest, OnTheTerminalTheDialogIsShownAgainWhenItChangesAndABadLineIsAskedAgain) {
    std::FILE* input = std::tmpfile();
    ASSERT_NE(input, nullptr);
    std::fputs("::click 9999\n::check 1012\n::click 1\n", input);
    // The stream was just written, so its position is at the end. Going back to the start is also
    // what C requires between writing and reading the same stream.
    std::rewind(input);
    standin::UserStream::Get().ReadTerminal(input);
    CSampleDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    std::fclose(input);
    EXPECT_FALSE(Failed()) << "the terminal user is asked again";
    // 1012 is the first button of its group and gives 0, so the lines after the bad one were
    // carried out.
    EXPECT_EQ(dialog.m_radio, 0);
    const std::string& shown = Shown();
    EXPECT_NE(shown.find("*** \"::click 9999\" does not fit"), std::string::npos) << shown;
    size_t first = shown.find("== dialog \"样例对话框\"");
    // If the first search found nothing, first + 1 wraps round to 0 and this search also finds
    // nothing, so the check below fails as it must.
    size_t second = shown.find("== dialog \"样例对话框\"", first + 1);
    EXPECT_NE(second, std::string::npos) << "shown again after the check changed it";
}

} // namespace
} // namespace dialog_test
