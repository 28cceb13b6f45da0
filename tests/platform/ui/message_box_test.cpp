// Message boxes answered from the user stream: every button set, Enter on the default button,
// Escape where the platform lets it close the box, and answers that fail the session.
#include "user_test.h"

#include "standin/user_boxes.h"

#include <winuser_messagebox.h>

#include <string>

namespace {

using uitest::UserTest;

// Calls MessageBoxA with various button styles and compares the returned button, the session's
// state and the recorded box with the expected ones. The answer must be in the stream before the
// call that takes it. A fitting answer or Enter picks a button, while a wrong answer or an ended
// stream fails the session and returns what Escape would give. Where Escape cannot close the box a
// fixed button stands in: no for yes and no, abort for abort, retry and ignore.
struct BoxCase {
    UINT style;
    const char* answer; // the script line
    // The returned button even when the answer fails: ::yes at a retry and cancel box returns
    // IDCANCEL.
    int expected;
    bool fails;
};

using MessageBoxTest = UserTest;

TEST_F(MessageBoxTest, EachStyleTakesItsButtonsEnterAndEscape) {
    // Escape is accepted where there is a cancel button, and for MB_OK, where it gives IDOK. Icon
    // and modality bits must not change the buttons, which the MB_ICONQUESTION row and the last
    // one check.
    const BoxCase cases[] = {
        {MB_OK, "::ok", IDOK, false},
        {MB_OK, "", IDOK, false},
        {MB_OK, "::escape", IDOK, false},
        {MB_OK | MB_ICONERROR, "::cancel", IDOK, true},
        {MB_OK, "LAYCUR", IDOK, true},
        {MB_OKCANCEL, "::cancel", IDCANCEL, false},
        {MB_OKCANCEL, "::escape", IDCANCEL, false},
        {MB_OKCANCEL, "", IDOK, false},
        {MB_OKCANCEL | MB_DEFBUTTON2, "", IDCANCEL, false},
        {MB_YESNO, "::yes", IDYES, false},
        {MB_YESNO | MB_ICONQUESTION, "::no", IDNO, false},
        {MB_YESNO | MB_DEFBUTTON2, "", IDNO, false},
        {MB_YESNO, "::escape", IDNO, true},
        {MB_YESNO, "::ok", IDNO, true},
        {MB_YESNOCANCEL, "::cancel", IDCANCEL, false},
        {MB_YESNOCANCEL, "::no", IDNO, false},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, "", IDCANCEL, false},
        {MB_YESNOCANCEL | MB_DEFBUTTON4, "", IDYES, false}, // no fourth button: the first
        {MB_YESNOCANCEL, "::escape", IDCANCEL, false},
        {MB_RETRYCANCEL, "::retry", IDRETRY, false},
        {MB_RETRYCANCEL, "::yes", IDCANCEL, true},
        {MB_ABORTRETRYIGNORE, "::ignore", IDIGNORE, false},
        {MB_ABORTRETRYIGNORE, "::escape", IDABORT, true},
        {MB_CANCELTRYCONTINUE | MB_DEFBUTTON2, "", IDTRYAGAIN, false},
        {MB_CANCELTRYCONTINUE, "::continue", IDCONTINUE, false},
        {MB_YESNO | MB_ICONWARNING | MB_SYSTEMMODAL | MB_TOPMOST, "::yes", IDYES, false},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(std::string(c.answer) + " style " + std::to_string(c.style));
        uitest::ResetUser();
        // The added newline turns an empty answer into a blank line, which presses the default
        // button.
        ASSERT_TRUE(Stream().LoadScriptText(std::string(c.answer) + "\n", "box.scr"));
        EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", c.style), c.expected);
        EXPECT_EQ(Stream().Failed(), c.fails) << Stream().FailureMessage();
        // A wrong answer does not bring the box up again, so failing rows record one box too.
        ASSERT_EQ(standin::ShownMessageBoxes().size(), 1u);
        EXPECT_EQ(standin::ShownMessageBoxes()[0].answer, c.expected);
    }
}

TEST_F(MessageBoxTest, AWrongAnswerNamesItsLineAndTheBox) {
    ASSERT_TRUE(Stream().LoadScriptText("::# asks twice\n::yes\n::ok\n", "box.scr"));
    EXPECT_EQ(MessageBoxA(nullptr, "覆盖?", "警告", MB_YESNO), IDYES);
    EXPECT_EQ(MessageBoxA(nullptr, "覆盖?", "警告", MB_YESNO), IDNO);
    EXPECT_EQ(Stream().FailureMessage(), "box.scr:3: \"::ok\" does not fit: the message box \"警告\" (yes, "
                                         "no) is waiting (not one of its buttons)");
    // Later boxes get the Escape answer at once.
    EXPECT_EQ(MessageBoxA(nullptr, "x", "y", MB_OKCANCEL), IDCANCEL);
}

TEST_F(MessageBoxTest, AnEndedStreamAnswersAsEscapeWouldOrWithTheSafeButton) {
    const struct {
        UINT style;
        int expected;
    } cases[] = {{MB_OK, IDOK}, {MB_OKCANCEL, IDCANCEL}, {MB_YESNO, IDNO}, {MB_ABORTRETRYIGNORE, IDABORT}};
    for (const auto& c : cases) {
        uitest::ResetUser();
        EXPECT_EQ(MessageBoxA(nullptr, "t", "c", c.style), c.expected);
        EXPECT_TRUE(Stream().Failed());
    }
    // The reset at the start of each pass clears the earlier messages, so this one belongs to the
    // last case, abort, retry and ignore.
    EXPECT_EQ(Stream().FailureMessage(),
              "the user stream ended while the message box \"c\" (abort, retry, ignore) was waiting");
}

TEST_F(MessageBoxTest, TheBoxIsShownWithCaptionTextAndButtons) {
    // An invented handle that belongs to no window. The test just checks that the same value is
    // recorded.
    HWND owner = reinterpret_cast<HWND>(0x1234);
    Stream().Add(standin::Actions().Answer(IDOK).Enter());
    standin::Transcript::Get().Write("命令: ");
    EXPECT_EQ(MessageBoxA(owner, "图层A不存在,是否新建?", "新建图层?", MB_OKCANCEL | MB_ICONQUESTION), IDOK);
    EXPECT_EQ(MessageBoxA(nullptr, "第一行\r\n第二行\n", nullptr, MB_YESNO | MB_DEFBUTTON2), IDNO);
    // The box starts on a new line although the prompt left its line open. CRLF becomes one
    // newline, text that already ends in a newline gets no second one, and a null caption is shown
    // as "错误". The last empty line is the echo of Enter.
    EXPECT_EQ(Shown(), "命令: \n"
                       "== message box \"新建图层?\" (question)\n"
                       "图层A不存在,是否新建?\n"
                       "== buttons: ok, cancel (Enter: ok)\n"
                       "::ok\n"
                       "== message box \"错误\"\n"
                       "第一行\n第二行\n"
                       "== buttons: yes, no (Enter: no)\n"
                       "\n");
    const auto& shown = standin::ShownMessageBoxes();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].owner, owner);
    EXPECT_EQ(shown[0].caption, "新建图层?");
    EXPECT_EQ(shown[0].text, "图层A不存在,是否新建?");
    EXPECT_EQ(shown[0].type, MB_OKCANCEL | MB_ICONQUESTION);
    EXPECT_EQ(shown[1].caption, "错误");
    EXPECT_EQ(shown[1].answer, IDNO);
}

TEST_F(MessageBoxTest, AStyleWithoutButtonsFailsTheCallAndTakesNothing) {
    Stream().Add(standin::Actions().Answer(IDOK));
    // Button sets are numbered 0 to 6 in the low four bits of the style, so 7 and 0xF name none.
    // The result 0 is no button's id.
    EXPECT_EQ(MessageBoxA(nullptr, "t", "c", 7), 0);
    EXPECT_EQ(MessageBoxA(nullptr, "t", "c", 0xF), 0);
    EXPECT_TRUE(standin::ShownMessageBoxes().empty());
    ASSERT_NE(Stream().Peek(), nullptr);
    EXPECT_EQ(Shown(), "");
    // The call takes the answer that both failed calls left in the stream.
    EXPECT_EQ(MessageBox(nullptr, "t", "c", MB_OK), IDOK);
}

} // namespace
