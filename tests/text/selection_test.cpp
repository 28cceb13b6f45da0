// Gathering texts for TCASE (and the other commands that share its pick loop): the pick-first
// selection, picks, crossing windows, Enter and Escape, and the counts printed on the way.
#include "text_test_support.h"

#include "host/session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace text_testing;
using ::testing::HasSubstr;
using ::testing::Not;

// Whether this prompt is in the transcript tells which path a command took: present, it went on to
// ask for picks; absent, the pick-first set was enough.
const char* const kPrompt = "\n选择对象:";

class TextPicks : public ::testing::Test {
protected:
    // The record of shown dialogs lives outside the session, so without this an expectation such
    // as "one dialog 133" would also count dialogs of an earlier test.
    void SetUp() override { standin::ClearShownDialogs(); }
};

// TCASE with the case dialog answered: upper case, so that the texts the action got are the ones
// upper-cased afterwards.
std::vector<std::string> WithUpperCase(std::vector<std::string> lines) {
    // The two dialog answers go last, so the caller's list must already hold what the command
    // reads before the dialog opens, including the empty line that ends the picks.
    lines.push_back("::check 1024");
    lines.push_back("::click 1");
    return lines;
}

// Of the four selected entities the line is left out of the count, which gives 3 found; one of
// those is locked, so the action gets a and b and must leave "c" in lower case.
TEST_F(TextPicks, APickFirstSetWithUsableTextsRunsTheActionAtOnceOnThoseTexts) {
    host::TestSession session(VORL_HOST_DIR);
    MakeLayer("L", 4);
    EntityName a = Text({.content = "a"}), b = MText({.content = "b", .at = {5, 0}});
    EntityName locked = Text({.content = "c", .at = {10, 0}, .layer = "L"});
    EntityName line = Line("0", 20);
    RunLines(session, WithUpperCase({Select({a, b, locked, line}), "TCASE"}));
    EXPECT_THAT(session.Transcript(), HasSubstr("找到 3个\n\n1个在锁定图层上.\n"));
    EXPECT_THAT(session.Transcript(), Not(HasSubstr(kPrompt)));
    EXPECT_EQ(TextGroup(a, 1), "A");
    EXPECT_EQ(TextGroup(b, 1), "B");
    EXPECT_EQ(TextGroup(locked, 1), "c");
    EXPECT_EQ(DialogsShown(133).size(), 1u);
    EXPECT_TRUE(RedrawModes(session, a).empty()) << "nothing is highlighted on this path";
    EXPECT_EQ(Variable("CMDECHO"), 1);
    EXPECT_EQ(AnswerOf(session, "c:tcase"), LINK_OK);
    EXPECT_EQ(LiveSelectionSets(), 0u);
}

// One text is found and that one is locked, so nothing usable remains and the command falls back
// to prompting. The empty line then ends the picks with an empty set, which is why no dialog
// answers are queued.
TEST_F(TextPicks, APickFirstSetOfLockedTextsOnlyIsCountedAndThePromptFollows) {
    host::TestSession session(VORL_HOST_DIR);
    MakeLayer("L", 4);
    EntityName locked = Text({.content = "c", .layer = "L"});
    RunLines(session, {Select({locked}), "TCASE", ""});
    EXPECT_THAT(session.Transcript(), HasSubstr("找到 1个\n\n1个在锁定图层上.\n"));
    EXPECT_THAT(session.Transcript(), HasSubstr(kPrompt));
    EXPECT_THAT(session.Transcript(), HasSubstr("\n没有有效的对象被选择.\n"));
    EXPECT_TRUE(DialogsShown(133).empty());
}

TEST_F(TextPicks, PicksAddUsableTextsOnceAndReportEachPick) {
    struct Case {
        const char* what;
        std::vector<std::string> picks; // 'a' stands for the text, 'l' the locked text, 'n' the line
        // Texts that must occur in the transcript; an empty list checks nothing here, so the
        // line's silence has its own check below.
        std::vector<std::string> messages;
        bool upperCased; // the text reached the action
    };
    const Case cases[] = {
        {"a line is ignored without a message", {"n"}, {}, false},
        {"a locked text is reported, not added", {"l"}, {"\n找到 1 个\n", "\n1 个在锁定的图层上.\n"}, false},
        {"the same text twice is reported twice and held once", {"a", "a"}, {"\n找到 1 个\n"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        // SetUp runs once for the whole test, not once per case, so the record is cleared again
        // before the dialogs of this case are counted.
        standin::ClearShownDialogs();
        MakeLayer("L", 4);
        EntityName text = Text({.content = "a"});
        EntityName locked = Text({.content = "l", .at = {10, 0}, .layer = "L"});
        EntityName line = Line("0", 20);
        std::vector<std::string> lines = {"TCASE"};
        for (const std::string& pick : c.picks)
            lines.push_back(Pick(pick == "a" ? text : pick == "l" ? locked : line));
        // Enter ends the picks and has to come before the dialog answers.
        lines.push_back("");
        if (c.upperCased)
            lines = WithUpperCase(lines);
        RunLines(session, lines);
        for (const std::string& message : c.messages)
            EXPECT_THAT(session.Transcript(), HasSubstr(message));
        // HasSubstr is content with one occurrence, so the report of the second pick is proved by
        // counting.
        if (c.picks == std::vector<std::string>{"a", "a"}) {
            EXPECT_EQ(CountOf(session.Transcript(), "\n找到 1 个\n"), 2);
        }
        if (c.picks == std::vector<std::string>{"n"}) {
            EXPECT_THAT(session.Transcript(), Not(HasSubstr("找到")));
        }
        EXPECT_EQ(TextGroup(text, 1), c.upperCased ? "A" : "a");
        EXPECT_EQ(DialogsShown(133).size(), c.upperCased ? 1u : 0u);
        EXPECT_EQ(TextGroup(locked, 1), "l");
        if (!c.upperCased) {
            EXPECT_THAT(session.Transcript(), HasSubstr("\n没有有效的对象被选择.\n"));
        }
        EXPECT_EQ(LiveSelectionSets(), 0u);
    }
}

// The point 100,100 hits no text and becomes the first corner; -5,-5 closes the window from right
// to left around the texts at x = 0, 10 and 20. Three are found and one is locked, in both rounds.
TEST_F(TextPicks, AMissedPickOpensACrossingWindowWhoseLockedTextsAreCounted) {
    host::TestSession session(VORL_HOST_DIR);
    MakeLayer("L", 4);
    EntityName a = Text({.content = "a", .at = {0, 0}});
    EntityName b = Text({.content = "b", .at = {10, 0}});
    EntityName locked = Text({.content = "c", .at = {20, 0}, .layer = "L"});
    RunLines(session, WithUpperCase({"TCASE", "::pick 100,100", "-5,-5", "::pick 100,100", "-5,-5", ""}));
    EXPECT_THAT(session.Transcript(), HasSubstr("\n另一角点:"));
    // The second window catches the same texts again: the set holds them once.
    EXPECT_EQ(CountOf(session.Transcript(), "找到 3个\n\n1个在锁定图层上.\n"), 2);
    EXPECT_EQ(TextGroup(a, 1), "A");
    EXPECT_EQ(TextGroup(b, 1), "B");
    EXPECT_EQ(TextGroup(locked, 1), "c");
    // Redraw mode 3 highlights and 4 restores: each window highlights a again although the set
    // holds it once, and the end of the command restores it once.
    EXPECT_THAT(RedrawModes(session, a), ::testing::ElementsAre(3, 3, 4));
}

TEST_F(TextPicks, EscapeAfterThreeTextsRunsNoActionAndUnhighlightsThem) {
    host::TestSession session(VORL_HOST_DIR);
    EntityName a = Text({.content = "a"}), b = Text({.content = "b", .at = {10, 0}}),
               c = Text({.content = "c", .at = {20, 0}});
    RunLines(session, {"TCASE", Pick(a), Pick(b), Pick(c), "::escape"});
    EXPECT_THAT(session.Transcript(), HasSubstr("\n函数被取消!"));
    EXPECT_TRUE(DialogsShown(133).empty());
    // The last redraw of each text decides how it is left on the screen, so the final mode has to
    // be 4.
    for (const EntityName& text : {a, b, c})
        EXPECT_EQ(RedrawModes(session, text).back(), 4);
    EXPECT_EQ(TextGroup(a, 1), "a");
    EXPECT_EQ(Variable("CMDECHO"), 1);
    // A cancelled TCASE still answers LINK_OK; the cancellation shows in the message, not in the
    // status.
    EXPECT_EQ(AnswerOf(session, "c:tcase"), LINK_OK);
    EXPECT_EQ(LiveSelectionSets(), 0u);
}

} // namespace
