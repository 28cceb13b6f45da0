// The user stream: order and echo of taken actions, the failure of a session whose script went
// astray or ran out, key states, scripts from files, and the terminal source.
#include "user_test.h"

#include "standin/user_action.h"

#include <winuser_input.h>
#include <winuser_messagebox.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using standin::Action;
using standin::ActionKind;
using standin::Actions;
using standin::Asking;
using uitest::UserTest;

// Feeds the user stream from builder chains, script text, files and a terminal, and checks what
// Take returns, what is echoed and when the session fails. Take receives an Asking that describes
// what is waiting and which kinds of action fit. With a script, a misfit fails the session and
// Escape is returned from then on; at a terminal the refusal is explained and the next line is
// read. Failure and key states persist in the shared stream, so the order of calls within a test
// matters.
Asking PointAsking() {
    return {"a point", {ActionKind::Text, ActionKind::Pick, ActionKind::Enter, ActionKind::Escape}};
}

// Accepts each kind, which lets a test step over actions it does not examine. The loop relies on
// consecutive enumerators with SwitchDrawing as the last, so a kind added behind it would be
// refused until the bound is moved.
Asking AnyAsking() {
    Asking asking{"anything", {}};
    for (int kind = 0; kind <= static_cast<int>(ActionKind::SwitchDrawing); ++kind)
        asking.kinds = asking.kinds.With(static_cast<ActionKind>(kind));
    return asking;
}

using StreamTest = UserTest;

TEST_F(StreamTest, ActionsComeInOrderAndAreEchoedAsTheyReadInAScript) {
    Stream().Add(Actions().Type("LINE").PickPoint({1, 2}).Enter().Pick(0x2F, {3, 4}).Escape());
    standin::Transcript::Get().Write("Command: ");
    EXPECT_EQ(Stream().Take(AnyAsking()).text, "LINE");
    standin::Transcript::Get().Write("Point: ");
    EXPECT_EQ(Stream().Take(AnyAsking()).kind, ActionKind::Pick);
    EXPECT_EQ(Stream().Take(AnyAsking()).kind, ActionKind::Enter);
    Asking silent = AnyAsking();
    // Without echo the action is taken but leaves no trace, which is why "::pick 2F 3,4" does not
    // appear in the expected transcript.
    silent.echo = false;
    EXPECT_EQ(Stream().Take(silent).handle, 0x2Fu);
    Action escape = Stream().Take(AnyAsking());
    EXPECT_EQ(escape.kind, ActionKind::Escape);
    // The fifth link of the chain. The action taken silently has its number like the others.
    EXPECT_EQ(escape.line, 5);
    // Typed text completes the open prompt line, Enter leaves just its newline, and other actions
    // appear in their script form.
    EXPECT_EQ(Shown(), "Command: LINE\nPoint: ::pick 1,2\n\n::escape\n");
    EXPECT_FALSE(Stream().Failed());
    EXPECT_TRUE(Stream().AtEnd());
}

TEST_F(StreamTest, PeekLooksWithoutTaking) {
    Stream().Add(Actions().Hold(VK_SHIFT).Type("A"));
    ASSERT_NE(Stream().Peek(), nullptr);
    // Hold is not an action that Take or Peek returns. It waits in front of "A" and takes effect
    // when "A" is taken.
    EXPECT_EQ(Stream().Peek()->text, "A");
    EXPECT_FALSE(Stream().AtEnd());
    EXPECT_GE(GetKeyState(VK_SHIFT), 0); // looked past, not applied
    EXPECT_EQ(Stream().Take(AnyAsking()).text, "A");
    // A key that is down has the high bit set, which makes the SHORT negative.
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    EXPECT_EQ(Stream().Peek(), nullptr);
    EXPECT_EQ(Shown(), "A\n");
}

struct Misfit {
    const char* script;
    int takenBefore; // actions taken as "anything" first
    Asking asking;
    const char* failure;
};

TEST_F(StreamTest, AnActionThatDoesNotFitFailsTheSessionNamingItsLine) {
    Asking keyword{"a keyword (Yes No)", {ActionKind::Text, ActionKind::Enter, ActionKind::Escape}};
    // The check runs on top of the list of kinds. An empty string accepts the action, and other
    // text becomes the reason in parentheses at the end of the failure message.
    keyword.check = [](const Action& action) {
        return action.text == "Yes" || action.text == "No" ? std::string() : std::string("not a keyword");
    };
    Asking box{"the message box \"x\" (yes, no)", {ActionKind::Answer, ActionKind::Enter}};
    const Misfit cases[] = {
        {"::# a test\nLINE\n::click 5\n", 1, PointAsking(),
         "demo.scr:3: \"::click 5\" does not fit: a point is waiting"},
        {"Maybe\n", 0, keyword,
         "demo.scr:1: \"Maybe\" does not fit: a keyword (Yes No) is waiting (not a keyword)"},
        {"\n\n::escape\n", 2, box,
         "demo.scr:3: \"::escape\" does not fit: the message box \"x\" (yes, no) is waiting"},
    };
    for (const Misfit& c : cases) {
        SCOPED_TRACE(c.script);
        uitest::ResetUser();
        // The added ::ok must never be handed out. Because an action is still left, the null Peek
        // below shows that the stream stopped, not that it ran out.
        std::string script = std::string(c.script) + "::ok\n";
        ASSERT_TRUE(Stream().LoadScriptText(script, "demo.scr"));
        for (int i = 0; i < c.takenBefore; ++i)
            Stream().Take(AnyAsking());
        Action answer = Stream().Take(c.asking);
        EXPECT_EQ(answer.kind, ActionKind::Escape);
        EXPECT_EQ(answer.line, 0);
        EXPECT_TRUE(Stream().Failed());
        EXPECT_EQ(Stream().FailureMessage(), c.failure);
        // The failure is also written to the transcript, with three asterisks in front.
        EXPECT_NE(Shown().find("*** " + std::string(c.failure) + "\n"), std::string::npos) << Shown();
        // Once failed, the stream answers Escape and reads nothing more.
        EXPECT_EQ(Stream().Peek(), nullptr);
        EXPECT_TRUE(Stream().AtEnd());
        // Even an asking that accepts everything gets the made-up Escape and not the remaining
        // ::ok.
        EXPECT_EQ(Stream().Take(AnyAsking()).line, 0);
    }
}

TEST_F(StreamTest, RejectNamesTheTakenActionAndKeepsTheFirstFailure) {
    ASSERT_TRUE(Stream().LoadScriptText("LAYWALK\n::click 1090\n::click 7\n", "walk.scr"));
    Stream().Take(AnyAsking());
    Asking dialog{"the dialog \"图层漫游\"", {ActionKind::Click, ActionKind::Escape}};
    // The click fits by its kind, so Take accepts it. That the control does not exist is found out
    // afterwards by whoever took the action, and is reported through Reject.
    Action click = Stream().Take(dialog);
    ASSERT_EQ(click.control, 1090);
    Stream().Reject(click, dialog, "it has no control 1090");
    const char* first = "walk.scr:2: \"::click 1090\" does not fit: the dialog \"图层漫游\" is waiting (it "
                        "has no control 1090)";
    EXPECT_EQ(Stream().FailureMessage(), first);
    // A later failure must not replace the first message, which names the place where the script
    // went wrong.
    Stream().Reject(click, dialog, "again");
    EXPECT_EQ(Stream().FailureMessage(), first);
    // The waiting ::click 7 would fit this asking, so Escape shows that Reject has ended the
    // session.
    EXPECT_EQ(Stream().Take(dialog).kind, ActionKind::Escape);
}

TEST_F(StreamTest, AStreamThatEndsWhileSomethingWaitsAnswersEscapeAndFails) {
    struct Case {
        const char* script;
        const char* failure;
    } cases[] = {
        {"", "the user stream ended while a point was waiting"},
        {"LINE\n::hold shift\n", "end.scr: the user stream ended while a point was waiting"},
    };
    for (const Case& c : cases) {
        uitest::ResetUser();
        ASSERT_TRUE(Stream().LoadScriptText(c.script, "end.scr"));
        // Steps over LINE in the second case; the empty script has nothing to take. The ::hold
        // that follows LINE does not count as an action, so the stream is then at its end.
        if (!Stream().AtEnd())
            Stream().Take(AnyAsking());
        EXPECT_TRUE(Stream().AtEnd()) << c.script;
        // Reaching the end is no failure in itself. It becomes one when something asks for a
        // further action.
        EXPECT_FALSE(Stream().Failed()) << c.script;
        Action answer = Stream().Take(PointAsking());
        EXPECT_EQ(answer.kind, ActionKind::Escape);
        // The script is named once an action was taken from it, whereas the empty script gives the
        // message without a name.
        EXPECT_EQ(Stream().FailureMessage(), c.failure);
    }
}

TEST_F(StreamTest, KeysAreHeldFromTheActionAfterHoldUntilTheActionAfterRelease) {
    // Hold and Release take effect together with the next action taken. Releasing Shift therefore
    // shows when Escape is taken, and the last Release and both Holds show when "last" is taken.
    Stream().Add(Actions()
                     .Hold(VK_SHIFT)
                     .Type("first")
                     .Type("second")
                     .Release(VK_SHIFT)
                     .Hold(VK_ESCAPE)
                     .Escape()
                     .Release(VK_ESCAPE)
                     .Hold(VK_SHIFT)
                     .Hold(VK_SHIFT)
                     .Type("last"));
    struct Step {
        bool take; // take the next action first
        int key;
        bool asynchronous;
        SHORT expected;
    };
    // The high bit means that the key is down. The low bit is the toggle for GetKeyState, and for
    // GetAsyncKeyState it tells of a press since the previous query.
    const SHORT down = static_cast<SHORT>(0x8000);
    // The steps build on one another and cannot be reordered, as an asynchronous query clears the
    // low bit it reports. Shift's toggle goes to 1 with the first press, stays 1 after the release
    // and returns to 0 with the next press. The repeated Hold finds the key down already and does
    // not flip it again, which leaves down alone.
    const Step steps[] = {
        {false, VK_SHIFT, true, 0},
        {true, VK_SHIFT, false, static_cast<SHORT>(down | 1)},  // "first": held, toggled
        {false, VK_SHIFT, true, static_cast<SHORT>(down | 1)},  // pressed since the last asynchronous query
        {false, VK_SHIFT, true, down},                          // reported once
        {true, VK_SHIFT, true, down},                           // "second": still held
        {true, VK_ESCAPE, false, static_cast<SHORT>(down | 1)}, // Escape taken while Escape is held
        {false, VK_SHIFT, false, 1},                            // released, toggle kept
        {false, VK_ESCAPE, true, static_cast<SHORT>(down | 1)},
        {true, VK_ESCAPE, false, 1},    // "last": Escape released
        {false, VK_SHIFT, false, down}, // held twice: toggled once more only
        {false, VK_CONTROL, true, 0},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        if (step.take)
            Stream().Take(AnyAsking());
        SHORT state = step.asynchronous ? GetAsyncKeyState(step.key) : GetKeyState(step.key);
        EXPECT_EQ(state, step.expected) << "step " << i;
    }
    EXPECT_FALSE(Stream().Failed());
}

class ScriptFileTest : public UserTest {
protected:
    void TearDown() override {
        // Removing a file that does not exist just returns false, so the test that writes no
        // script can share this teardown.
        std::filesystem::remove(path_);
        UserTest::TearDown();
    }
    std::string Write(const std::string& bytes) {
        // Binary mode keeps line ends and invalid bytes as given, and the temporary stream has
        // closed the file before the path is returned.
        std::ofstream(path_, std::ios::binary) << bytes;
        return path_;
    }
    // The test's own name is part of the file name, so tests of this fixture do not write to the
    // same file.
    std::string path_ = (std::filesystem::temp_directory_path() /
                         ("ui-script-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                          "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".scr"))
                            .string();
};

TEST_F(ScriptFileTest, ScriptFilesAreUtf8AndBecomeCodePage936) {
    // The first three bytes are the UTF-8 byte order mark. It must be dropped, or the first text
    // would not equal LAYCUR.
    std::string path =
        Write("\xEF\xBB\xBF" + uitest::Utf8(u8"LAYCUR\r\n::# 注释\r\n选择对象\r\n::menu \"删除 图层\"\r\n"));
    ASSERT_TRUE(Stream().LoadScript(path));
    EXPECT_EQ(Stream().Take(AnyAsking()).text, "LAYCUR");
    Action typed = Stream().Take(AnyAsking());
    EXPECT_EQ(typed.text, "选择对象"); // the literal is code page 936 here
    EXPECT_EQ(typed.line, 3);
    Action menu = Stream().Take(AnyAsking());
    ASSERT_EQ(menu.items.size(), 1u);
    EXPECT_EQ(menu.items[0].text, "删除 图层");
}

TEST_F(ScriptFileTest, AScriptWithErrorsAddsNothingAndNamesEveryBadLine) {
    std::string path = Write("LAYCUR\n\xC3\x28\n::bogus\n::escape\n");
    EXPECT_FALSE(Stream().LoadScript(path));
    EXPECT_TRUE(Stream().Failed());
    std::string message = Stream().FailureMessage();
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // message begins with the text.
    EXPECT_EQ(message.rfind(path + ":2: not UTF-8 text: ", 0), 0u) << message;
    EXPECT_NE(message.find("\n" + path + ":3: unknown action \"::bogus\""), std::string::npos) << message;
    EXPECT_EQ(message.find(":4:"), std::string::npos);
    // The good lines LAYCUR and ::escape are not queued either: one bad line keeps out the whole
    // script.
    EXPECT_EQ(Stream().Peek(), nullptr);
}

// A NUL byte would cut the text the program gets; a character code page 936 lacks is no fault of
// the UTF-8. Each is named with its line and column.
TEST_F(ScriptFileTest, NulBytesAndCharactersCodePage936LacksAreRefusedWithTheirColumn) {
    std::string path = Write(std::string("a\0b,c\n", 6) + uitest::Utf8(u8"墙\U0001F600\n") + "ok\n");
    EXPECT_FALSE(Stream().LoadScript(path));
    const std::string message = Stream().FailureMessage();
    EXPECT_NE(message.find(path + ":1: a NUL byte at column 2"), std::string::npos) << message;
    EXPECT_NE(message.find(path + ":2: the character U+1F600 at column 2 is not in code page 936"),
              std::string::npos)
        << message;
    EXPECT_EQ(message.find(":3:"), std::string::npos) << message;
}

TEST_F(ScriptFileTest, AMissingScriptFails) {
    EXPECT_FALSE(Stream().LoadScript("/nonexistent/demo.scr"));
    EXPECT_EQ(Stream().FailureMessage(),
              "cannot read the script \"/nonexistent/demo.scr\": No such file or directory");
}

TEST_F(StreamTest, SourcesAreUsedInTheOrderAddedAndNamedApart) {
    ASSERT_TRUE(Stream().LoadScriptText("::yes\n", "later.scr"));
    Stream().Add(Actions().Type("x"));
    EXPECT_EQ(Stream().Take(AnyAsking()).kind, ActionKind::Answer);
    Stream().Take(PointAsking());
    EXPECT_FALSE(Stream().Failed());
    // Numbering starts again with each chain, so Click(3) is action 2 here although another chain
    // came before. Actions from the builder are reported under the name "actions".
    Stream().Add(Actions().Type("a").Click(3));
    Stream().Take(AnyAsking());
    Stream().Take(PointAsking());
    EXPECT_EQ(Stream().FailureMessage(), "actions:2: \"::click 3\" does not fit: a point is waiting");
}

class TerminalTest : public UserTest {
protected:
    void TearDown() override {
        // input_ is null when Type was not called or could not open the text.
        if (input_)
            std::fclose(input_);
        UserTest::TearDown();
    }
    void Type(const std::string& utf8) {
        // fmemopen reads from the buffer it is given, so the text has to stay in a member for as
        // long as the stream is open.
        text_ = utf8;
        input_ = fmemopen(text_.data(), text_.size(), "r");
        ASSERT_NE(input_, nullptr);
        Stream().ReadTerminal(input_);
        // The mirror receives UTF-8 and is called piece by piece, so the parts are appended. It
        // captures the fixture and must not be called after the test object is gone.
        standin::Transcript::Get().SetMirror([this](std::string_view utf8) { mirrored_ += utf8; });
    }
    std::string text_;
    std::FILE* input_ = nullptr;
    std::string mirrored_;
};

TEST_F(TerminalTest, RefusedLinesAreExplainedAndAskedAgainWithoutFailing) {
    Type(uitest::Utf8(u8"::bogus\n") + "\xC3\x28\n" +
         uitest::Utf8(u8"::click 5\n::hold shift\nLAYCUR\n::click 1090\n"));
    Asking command{"a command", {ActionKind::Text, ActionKind::Click}};
    // This prompt is printed again after a refused line, which is why the expected messages below
    // end with it.
    command.prompt = "命令: ";
    // Click 5 is refused here, before it is taken. Click 1090 passes and is turned down later
    // through Reject, so both ways of refusing are covered.
    command.check = [](const Action& action) {
        return action.kind == ActionKind::Click && action.control == 5 ? "no button 5" : std::string();
    };
    standin::Transcript::Get().Write("命令: ");
    Action typed = Stream().Take(command);
    EXPECT_EQ(typed.text, "LAYCUR");
    EXPECT_EQ(typed.line, 5);
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    Action click = Stream().Take(command);
    Stream().Reject(click, command, "it has no control 1090");
    // At a terminal Reject explains the problem but leaves the session running, unlike with a
    // script.
    EXPECT_FALSE(Stream().Failed());

    const std::string& shown = Shown();
    EXPECT_NE(shown.find("*** unknown action \"::bogus\"\n命令: "), std::string::npos) << shown;
    EXPECT_NE(shown.find("*** not UTF-8 text: "), std::string::npos) << shown;
    EXPECT_NE(shown.find("*** \"::click 5\" does not fit: a command is waiting (no button 5)\n命令: "),
              std::string::npos)
        << shown;
    EXPECT_NE(shown.find("LAYCUR\n"), std::string::npos);
    EXPECT_NE(shown.find("*** \"::click 1090\" does not fit: a command is waiting (it has no control 1090)"),
              std::string::npos);
    // The terminal shows what was typed already: answers are recorded, not mirrored; messages are mirrored.
    EXPECT_EQ(mirrored_.find("LAYCUR"), std::string::npos) << mirrored_;
    EXPECT_NE(mirrored_.find(uitest::Utf8(u8"*** unknown action \"::bogus\"\n命令: ")), std::string::npos)
        << mirrored_;

    // The end of the input ends the stream.
    EXPECT_TRUE(Stream().AtEnd());
    // A refused line can be typed again, but an ended input cannot be asked again, so here the
    // terminal session does fail and Escape is returned.
    EXPECT_EQ(Stream().Take(command).kind, ActionKind::Escape);
    EXPECT_EQ(Stream().FailureMessage(), "terminal: the user stream ended while a command was waiting");
}

} // namespace
