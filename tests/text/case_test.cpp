// TCASE: the five modes on the contents of texts, the dialog's radio buttons and its ini key.
#include "text_test_support.h"

#include "host/session.h"
#include "standin/filefaults.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace text_testing;
using ::testing::HasSubstr;

// Checks how TCASE rewrites the contents of selected texts for each of its five radio buttons, and
// how the chosen mode is remembered. Converted makes texts in a session of its own, runs the
// command on them and returns the new contents. The other tests set up their sessions themselves
// to look at the dialog, the undo commands and the ini file. The key TCASE_STA stores a number and
// not a button id: 1 goes with kSentence, 2 with kLower and 3 with kUpper. The session, its ini
// file and the selection have to be ready before the command runs.
enum Button { kSentence = 1020, kLower = 1022, kUpper = 1024, kTitle = 1026, kToggle = 1028 };

// The record of shown dialogs is not part of a session, so it is emptied before each test.
class TextCase : public ::testing::Test {
protected:
    void SetUp() override { standin::ClearShownDialogs(); }
};

// Runs TCASE on texts of the contents (in set order; an MTEXT where mtext is set) with the mode
// chosen in the dialog; gives the contents afterwards.
std::vector<std::string> Converted(int button, std::vector<std::string> contents, bool mtext = false) {
    host::TestSession session(VORL_HOST_DIR);
    // With an ini file of its own, a mode stored by an earlier call cannot affect this one.
    UseOwnIniFile(session);
    std::vector<EntityName> texts;
    double x = 0;
    for (const std::string& content : contents) {
        TextSpec spec{.content = content.c_str(), .at = {x, 0}};
        texts.push_back(mtext ? MText(spec) : Text(spec));
        x += 100;
    }
    // The texts are selected before TCASE starts, in the order they were made. That order matters
    // because the sentence mode carries its state from one text to the next.
    std::string select = "::select";
    for (const EntityName& text : texts)
        select += " " + Handle(text);
    RunLines(session, {select, "TCASE", "::check " + std::to_string(button), "::click 1"});
    // The count holds for unchanged texts too, such as " word" in title mode.
    EXPECT_EQ(session.Calls().Calls("sds_entmod").size(), texts.size()) << "every text is written back";
    std::vector<std::string> result;
    for (const EntityName& text : texts)
        result.push_back(TextGroup(text, 1));
    return result;
}

TEST_F(TextCase, EachModeChangesSingleByteLettersOutsideCodes) {
    struct Case {
        const char* what;
        int button;
        bool mtext;
        std::vector<std::string> before, after;
    };
    // In sentence mode each full stop asks for a capital even without a space after it, so "e.g.
    // TEST" becomes "E.G. Test". In title mode the first character uses up the opening capital: "
    // word" stays as it is, while the second space of "  word" starts a new word. The byte 0x81
    // leads a two-byte character, so the 0x61 or 0x41 after it is no letter and must stay. A code
    // without its semicolon protects the rest of its own text only, so "ef" still becomes "EF".
    const Case cases[] = {
        {"upper keeps the font code", kUpper, true, {"{\\fArial|b0;abc}\\Pdef"}, {"{\\fArial|b0;ABC}\\PDEF"}},
        {"lower keeps the height code", kLower, true, {"\\H2.5X;ABC"}, {"\\H2.5X;abc"}},
        {"toggle", kToggle, false, {"aBc 1"}, {"AbC 1"}},
        {"sentence after each full stop", kSentence, false, {"HELLO. WORLD. OK"}, {"Hello. World. Ok"}},
        {"sentence on abbreviations", kSentence, false, {"e.g. TEST"}, {"E.G. Test"}},
        {"the sentence runs on to the next text",
         kSentence,
         false,
         {"FIRST LINE", "SECOND LINE"},
         {"First line", "second line"}},
        {"a full stop starts the next text's sentence",
         kSentence,
         false,
         {"FIRST.", "SECOND"},
         {"First.", "Second"}},
        {"title", kTitle, false, {"ONE two  THREE"}, {"One Two  Three"}},
        {"title after a paragraph break", kTitle, true, {"first\\Psecond"}, {"First\\PSecond"}},
        {"title: one leading space takes the capital", kTitle, false, {" word"}, {" word"}},
        {"title: two leading spaces", kTitle, false, {"  word"}, {"  Word"}},
        {"title starts again in every text", kTitle, false, {"one", "TWO"}, {"One", "Two"}},
        {"a pair whose second byte is a small letter", kUpper, false, {"a\x81\x61z"}, {"A\x81\x61Z"}},
        {"a pair whose second byte is a capital", kLower, false, {"A\x81\x41Z"}, {"a\x81\x41z"}},
        {"a pair under toggle", kToggle, false, {"\x81\x61\x81\x41"}, {"\x81\x61\x81\x41"}},
        {"a code without its semicolon leaves the rest", kUpper, true, {"ab\\Hcd", "ef"}, {"AB\\Hcd", "EF"}},
        {"a final backslash ends the scan", kUpper, true, {"ab\\"}, {"AB\\"}},
        {"escaped braces and backslashes are codes", kUpper, true, {"a\\{b\\\\c"}, {"A\\{B\\\\C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Converted(c.button, c.before, c.mtext), c.after);
    }
}

// The tag in small letters and the mixed "Prompt" would both show a change if upper case reached
// groups 2 or 3.
TEST_F(TextCase, OnlyGroupOneOfAnAttributeDefinitionChanges) {
    host::TestSession session(VORL_HOST_DIR);
    UseOwnIniFile(session);
    EntityName attdef = Attdef({.content = "value"}, "tag");
    RunLines(session, {Select({attdef}), "TCASE", "::check 1024", "::click 1"});
    EXPECT_EQ(TextGroup(attdef, 1), "VALUE");
    EXPECT_EQ(TextGroup(attdef, 2), "tag");
    EXPECT_EQ(TextGroup(attdef, 3), "Prompt");
}

TEST_F(TextCase, TheDialogShowsTheRememberedModeAndOkStoresTheChoice) {
    struct Case {
        const char* what;
        const char* stored; // nullptr: no key
        std::vector<std::string> answers;
        int checkedButton; // 0: none
        std::string storedAfter;
        std::string content;
        int undoCommands;
    };
    // The text is "aBC" in each case, so sentence, lower and upper case all give different
    // results. The value 7 belongs to no button: OK keeps it stored and leaves the text alone, yet
    // both Undo commands that open and close the group are sent. Cancel sends neither.
    const Case cases[] = {
        {"no key: sentence case", nullptr, {"::click 1"}, kSentence, "1", "Abc", 2},
        {"3: upper case", "3", {"::click 1"}, kUpper, "3", "ABC", 2},
        {"another choice is stored", "3", {"::check 1022", "::click 1"}, kUpper, "2", "abc", 2},
        {"7 checks nothing; OK makes an empty undo group", "7", {"::click 1"}, 0, "7", "aBC", 2},
        {"Cancel changes nothing", "3", {"::click 2"}, kUpper, "3", "aBC", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        // SetUp clears the record only once for the whole test, while the check below expects
        // exactly one dialog for each case.
        standin::ClearShownDialogs();
        std::string ini = UseOwnIniFile(session);
        // Without a stored value the key is not written at all, which is different from writing an
        // empty one.
        if (c.stored)
            SetIniValue(ini, "TCASE_STA", c.stored);
        EntityName text = Text({.content = "aBC"});
        std::vector<std::string> lines = {Select({text}), "TCASE"};
        lines.insert(lines.end(), c.answers.begin(), c.answers.end());
        RunLines(session, lines);
        std::vector<standin::ShownDialog> shown = DialogsShown(133);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].caption, "TCASE-改变文本大小写");
        EXPECT_EQ(shown[0].owner, session.mainWindow());
        // These are the states at opening, before the answers are applied. The case that picks
        // 1022 therefore still expects kUpper here, and its new choice only shows in the stored
        // key.
        for (int button : {kSentence, kLower, kUpper, kTitle, kToggle})
            EXPECT_EQ(CheckedWhenOpened(shown[0], button), button == c.checkedButton ? 1 : 0) << button;
        EXPECT_EQ(IniValue(ini, "TCASE_STA"), c.storedAfter);
        EXPECT_EQ(TextGroup(text, 1), c.content);
        EXPECT_EQ(CommandsNamed(session, {"Undo"}).size(), static_cast<std::size_t>(c.undoCommands));
        // Holds after OK and after Cancel, so both ways out must release the selection set.
        EXPECT_EQ(LiveSelectionSets(), 0u);
    }
}

TEST_F(TextCase, TheKeyIsWrittenAsTheBytesOfItsValueAndAFailedWriteKeepsTheFile) {
    host::TestSession session(VORL_HOST_DIR);
    std::string ini = UseOwnIniFile(session);
    SetIniValue(ini, "TCASE_STA", "1");
    EntityName text = Text({.content = "aBC"});
    RunLines(session, {Select({text}), "TCASE", "::check 1024", "::click 1"});
    std::ifstream file(session.WorkPath("vorl.ini"), std::ios::binary);
    // The raw bytes are read instead of asking for the key, so a file in a wide encoding would not
    // contain this substring.
    std::string bytes((std::istreambuf_iterator<char>(file)), {});
    EXPECT_THAT(bytes, HasSubstr("TCASE_STA=3"));

    host::TestSession second(VORL_HOST_DIR);
    ini = UseOwnIniFile(second);
    // The key has to be set before the failure is injected, because setting it writes to the same
    // file.
    SetIniValue(ini, "TCASE_STA", "2");
    std::ifstream before(second.WorkPath("vorl.ini"), std::ios::binary);
    std::string kept((std::istreambuf_iterator<char>(before)), {});
    EntityName other = Text({.content = "aBC"});
    standin::InjectFileFailure(second.WorkPath("vorl.ini"), standin::FileOperation::Write, ERROR_DISK_FULL);
    RunLines(second, {Select({other}), "TCASE", "::check 1024", "::click 1"});
    // Injected failures are not tied to the session, so they are removed here before they can
    // reach a later test.
    standin::ClearFileFailures();
    std::ifstream after(second.WorkPath("vorl.ini"), std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), kept);
    EXPECT_EQ(TextGroup(other, 1), "ABC") << "the texts are converted all the same";
}

} // namespace
