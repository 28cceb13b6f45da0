// TXT2MTXT: texts joined into one MTEXT top to bottom or as selected, with and without word wrap,
// the options dialog and its ini keys, and what is left when nothing can be joined.
#include "text_test_support.h"

#include "geometry/text_box.h"
#include "host/session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace {

using namespace text_testing;
using ::testing::HasSubstr;
using ::testing::Not;

const double kPi = 3.14159265358979323846;

// Shown dialogs and text box overrides are kept outside the session, so ending a session does not
// clear them. Without the two hooks one test would see the dialogs or the measures of another.
class TextJoin : public ::testing::Test {
protected:
    void SetUp() override { standin::ClearShownDialogs(); }
    void TearDown() override { host::ClearTextBoxOverrides(); }
};

// The newest entity of the drawing, which a successful join makes.
EntityName Newest() {
    // After a join that made nothing this is simply the last entity drawn, so tests check group 0
    // or the content before relying on it.
    EntityName last = {};
    sds_entlast(&last);
    return last;
}

void ExpectNear(const Xy& actual, const Xy& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

// A session whose ini file holds the two options ("" leaves a key out).
std::string Options(host::TestSession& session, const char* selectionOrder, const char* wordWrap) {
    // The path is returned so that a test can read the keys back after the run. With a key left
    // out the command falls back to its default, which is top down for the order and on for word
    // wrap.
    std::string ini = UseOwnIniFile(session);
    if (*selectionOrder)
        SetIniValue(ini, "TXT2MTXT_SELECTTYPE", selectionOrder);
    if (*wordWrap)
        SetIniValue(ini, "TXT2MTXT_WORDWARD", wordWrap);
    return ini;
}

// The text is selected before the command starts, so no prompt has to be answered. Its start (3,4)
// is the lower left corner; adding the height 2.5 gives the top left (3,6.5), where an MTEXT with
// attachment 1 is inserted.
TEST_F(TextJoin, OneTextBecomesAnMTextAtItsTopLeft) {
    host::TestSession session(VORL_HOST_DIR);
    Options(session, "", "FALSE");
    EntityName text = Text({.content = "only", .at = {3, 4}, .height = 2.5, .colour = 3});
    RunLines(session, {Select({text}), "TXT2MTXT"});
    EXPECT_FALSE(Exists(text));
    EntityName mtext = Newest();
    EXPECT_EQ(TextGroup(mtext, 0), "MTEXT");
    EXPECT_EQ(TextGroup(mtext, 1), "only");
    ExpectNear(PointGroup(mtext, 10), {3, 6.5});
    EXPECT_DOUBLE_EQ(RealGroup(mtext, 40), 2.5);
    // A width of zero in group 41 means that the MTEXT does not wrap, which is what the stored
    // FALSE asks for.
    EXPECT_DOUBLE_EQ(RealGroup(mtext, 41), 0.0);
    EXPECT_EQ(ShortGroup(mtext, 71), 1);
    EXPECT_EQ(ShortGroup(mtext, 62), 3);
    EXPECT_THAT(session.Transcript(),
                HasSubstr("找到 1 个.\n1 个文字实体被删除，1 个多行文字实体被创建。\n"));
    EXPECT_EQ(CommandsNamed(session, {"Undo"}), (Commands{{"Undo", "BE"}, {"Undo", "E"}}));
    EXPECT_EQ(AnswerOf(session, "c:txt2mtxt"), LINK_OK);
    // Selection sets have to be freed explicitly, so a count above zero would mean that the
    // command leaked one.
    EXPECT_EQ(LiveSelectionSets(), 0u);
}

// Codes are written against the text just before, not against the first one: with heights 2, 3, 2
// the last text gets \H2; although the MTEXT starts at height 2. The first text needs no code
// because the entity itself carries its height and colour. Without word wrap \P parts the texts;
// with it a space alone does.
TEST_F(TextJoin, TheContentFollowsTheOrderWithCodesWhereHeightOrColourChange) {
    struct Case {
        const char* what;
        const char* selectionOrder;
        const char* wordWrap;
        std::vector<TextSpec> texts; // in selection order
        std::string content;
    };
    const Case cases[] = {
        {"top down",
         "",
         "FALSE",
         {{.content = "ten", .at = {0, 10}},
          {.content = "thirty", .at = {0, 30}},
          {.content = "twenty", .at = {0, 20}}},
         "thirty\\P twenty\\P ten"},
        {"equal heights keep the selection order",
         "",
         "FALSE",
         {{.content = "first", .at = {5, 10}}, {.content = "second", .at = {0, 10}}},
         "first\\P second"},
        {"codes without word wrap",
         "TRUE",
         "FALSE",
         {{.content = "A", .height = 2.5, .colour = 7},
          {.content = "B", .height = 2.5, .colour = 1},
          {.content = "C", .height = 3.5, .colour = 1}},
         "A\\P\\C1; B\\P\\H3.5; C"},
        {"codes with word wrap",
         "TRUE",
         "TRUE",
         {{.content = "A", .height = 2.5, .colour = 7},
          {.content = "B", .height = 2.5, .colour = 1},
          {.content = "C", .height = 3.5, .colour = 1}},
         "A\\C1; B\\H3.5; C"},
        {"heights back and forth",
         "TRUE",
         "FALSE",
         {{.content = "a", .height = 2}, {.content = "b", .height = 3}, {.content = "c", .height = 2}},
         "a\\P\\H3; b\\P\\H2; c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        Options(session, c.selectionOrder, c.wordWrap);
        std::vector<EntityName> texts;
        // One selection line with the handles in the order of the specs fixes the selection order,
        // which the cases with TRUE and the one with equal heights depend on.
        std::string select = "::select";
        for (const TextSpec& spec : c.texts) {
            texts.push_back(Text(spec));
            select += " " + Handle(texts.back());
        }
        RunLines(session, {select, "TXT2MTXT"});
        EXPECT_EQ(TextGroup(Newest(), 1), c.content);
        for (const EntityName& text : texts)
            EXPECT_FALSE(Exists(text));
    }
}

// In the first case the boxes run from x 0 to 10 and from 5 to 25, so the width is 25, and the top
// left is (0, 10 + 2.5). The 30 degree text expects 10 * cos(30°), about 8.66. For the vertical
// text that cosine is zero, and the width expected is the box height 2.5. The insertion point lies
// 2.5 from the start, square to the baseline: (10 - 2.5, 0) when vertical.
TEST_F(TextJoin, WordWrapSpansTheTextsAlongTheFirstTextsBaseline) {
    struct Case {
        const char* what;
        std::vector<TextSpec> texts;
        double width;
        Xy insertion;
        double rotation;
    };
    const Case cases[] = {
        {"two texts side by side",
         {{.content = "w10", .at = {0, 10}}, {.content = "w20", .at = {5, 0}}},
         25,
         {0, 12.5},
         0},
        {"a vertical first text",
         {{.content = "w10", .at = {10, 0}, .rotation = kPi / 2}},
         2.5,
         {7.5, 0},
         kPi / 2},
        {"a rotated first text",
         {{.content = "w10", .at = {0, 0}, .rotation = kPi / 6}},
         10 * std::cos(kPi / 6),
         {-2.5 * std::sin(kPi / 6), 2.5 * std::cos(kPi / 6)},
         kPi / 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        // Fixed boxes make the expected widths independent of any font. They are looked up by
        // content, so the texts must read exactly w10 and w20.
        host::SetTextBoxOverride("w10", 10, 2.5);
        host::SetTextBoxOverride("w20", 20, 2.5);
        // Both keys are left out, so this also checks that word wrap is on by default.
        Options(session, "", "");
        std::string select = "::select";
        for (const TextSpec& spec : c.texts)
            select += " " + Handle(Text(spec));
        RunLines(session, {select, "TXT2MTXT"});
        EntityName mtext = Newest();
        EXPECT_NEAR(RealGroup(mtext, 41), c.width, 1e-9);
        ExpectNear(PointGroup(mtext, 10), c.insertion);
        // Group 11 is the direction vector of the MTEXT's x axis, hence the cosine and sine of the
        // rotation.
        ExpectNear(PointGroup(mtext, 11), {std::cos(c.rotation), std::sin(c.rotation)});
        EXPECT_NEAR(RealGroup(mtext, 50), c.rotation, 1e-9) << "the rotation follows the direction";
    }
}

// Control 1016 is the top down choice, 1014 the selection order and 1018 word wrap; button 1 is OK
// and 2 is Cancel. OK stores the order even when no key was there before, while Cancel leaves the
// stored TRUE alone although 1016 had been checked.
TEST_F(TextJoin, EnterOpensTheOptionsAndThePromptComesAgain) {
    struct Case {
        const char* what;
        const char* stored;
        std::vector<std::string> answers;
        int checkedOrder;
        std::string storedAfter;
    };
    const Case cases[] = {
        {"no key: top down shown and stored", "", {"::click 1"}, 1016, "FALSE"},
        {"TRUE: selection order", "TRUE", {"::click 1"}, 1014, "TRUE"},
        {"a new choice", "TRUE", {"::check 1016", "::uncheck 1018", "::click 1"}, 1014, "FALSE"},
        {"Cancel keeps the options", "TRUE", {"::check 1016", "::click 2"}, 1014, "TRUE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        // SetUp runs once for the whole test, not for every pass of this loop, so the list is
        // emptied here to keep the count of one dialog true for each case.
        standin::ClearShownDialogs();
        std::string ini = Options(session, c.stored, "");
        std::vector<std::string> lines = {"TXT2MTXT", ""};
        lines.insert(lines.end(), c.answers.begin(), c.answers.end());
        // Closing the dialog leads back to the selection prompt, and Escape is what leaves the
        // command there. That is why the prompt is counted twice below.
        lines.push_back("::escape");
        RunLines(session, lines);
        std::vector<standin::ShownDialog> shown = DialogsShown(132);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].caption, "文字到多行文字选项");
        EXPECT_EQ(shown[0].owner, session.mainWindow());
        // This is the state at opening, before the answers act on it: the case with a new choice
        // still opens with 1014 checked and only then stores FALSE.
        EXPECT_EQ(CheckedWhenOpened(shown[0], c.checkedOrder), 1);
        EXPECT_EQ(CheckedWhenOpened(shown[0], 1018), 1);
        EXPECT_EQ(IniValue(ini, "TXT2MTXT_SELECTTYPE"), c.storedAfter.empty() ? "(none)" : c.storedAfter);
        EXPECT_EQ(CountOf(session.Transcript(), "请选取文字对象，或[选项] <选项>:"), 2);
        EXPECT_TRUE(CommandsNamed(session, {"Undo"}).empty());
    }
}

// The lower text is selected first, so "low" in front proves that the new order was used in the
// same run; top down would put "high" first. The \P likewise shows that word wrap was already off.
TEST_F(TextJoin, TheOptionsChosenInTheDialogServeTheNextSelection) {
    host::TestSession session(VORL_HOST_DIR);
    std::string ini = Options(session, "", "");
    EntityName low = Text({.content = "low", .at = {0, 0}}), high = Text({.content = "high", .at = {0, 10}});
    RunLines(session,
             {"TXT2MTXT", "", "::check 1014", "::uncheck 1018", "::click 1", Select({low, high}), ""});
    EXPECT_EQ(TextGroup(Newest(), 1), "low\\P high");
    EXPECT_EQ(IniValue(ini, "TXT2MTXT_SELECTTYPE"), "TRUE");
    EXPECT_EQ(IniValue(ini, "TXT2MTXT_WORDWARD"), "FALSE");
}

// With a selection made beforehand, filtering everything out prints the counts but no failure
// message. At the command's own prompt the same outcome does report a failure. A locked text and a
// line are both filtered, and the one text left over is still joined.
TEST_F(TextJoin, WhatCannotBeJoinedIsCountedAndLeft) {
    host::TestSession session(VORL_HOST_DIR);
    MakeLayer("L", 4);
    EntityName a = MText({.content = "a"}), b = MText({.content = "b", .at = {5, 0}});
    RunLines(session, {Select({a, b}), "TXT2MTXT"});
    EXPECT_THAT(session.Transcript(), HasSubstr("找到 2 个.\n已滤除 2 个.\n"));
    EXPECT_THAT(session.Transcript(), Not(HasSubstr("转换失败")));
    EXPECT_TRUE(Exists(a) && Exists(b));

    host::TestSession picked(VORL_HOST_DIR);
    MakeLayer("L", 4);
    EntityName locked = Text({.content = "x", .layer = "L"}), kept = Text({.content = "y", .at = {0, 5}});
    EntityName line = Line("0", 20);
    RunLines(picked, {"TXT2MTXT", Select({locked, line}), "", "TXT2MTXT", Select({locked, kept, line}), ""});
    EXPECT_THAT(picked.Transcript(), HasSubstr("已滤除 2 个.\n\n转换失败!"));
    EXPECT_THAT(picked.Transcript(), HasSubstr("已滤除 2 个.\n1 个文字实体被删除"));
    EXPECT_TRUE(Exists(locked));
    EXPECT_FALSE(Exists(kept));
}

TEST_F(TextJoin, ARefusedMTextKeepsTheTexts) {
    host::TestSession session(VORL_HOST_DIR);
    // A release 12 drawing has no MTEXT.
    std::string path = std::string(VORL_SHARED_DIR) + "/fixtures/dxf/r12-leader.dxf";
    // The fixture lies outside this source, so its absence skips the test instead of failing it.
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "the fixture " << path << " is not there";
    std::string error;
    ASSERT_NE(session.Open(path, &error), nullptr) << error;
    Point3 high = {0, 10, 0}, low = {0, 0, 0};
    EntityName a =
        runtime_testing::Make(sds_buildlist(TYPE_GROUP0, "TEXT", 8, "0", 10, high, 40, 2.5, 1, "a", 0));
    EntityName b =
        runtime_testing::Make(sds_buildlist(TYPE_GROUP0, "TEXT", 8, "0", 10, low, 40, 2.5, 1, "b", 0));
    RunLines(session, {Select({a, b}), "TXT2MTXT"});
    EXPECT_THAT(session.Transcript(), HasSubstr("\n转换失败!"));
    // The texts may be deleted only once the MTEXT exists; deleting them first would lose their
    // content here.
    EXPECT_TRUE(Exists(a) && Exists(b));
}

// Making the MTEXT and deleting the texts must sit in one undo group, or a single U would bring
// back only part of the drawing.
TEST_F(TextJoin, OneUndoBringsTheTextsBackAndRemovesTheMText) {
    host::TestSession session(VORL_HOST_DIR);
    EntityName a = Text({.content = "a", .at = {0, 10}}), b = Text({.content = "b"});
    RunLines(session, {Select({a, b}), "TXT2MTXT", "U"});
    EXPECT_TRUE(Exists(a) && Exists(b));
    EXPECT_EQ(TextGroup(Newest(), 0), "TEXT");
}

// The content is 200 + 3 + 200 = 403 characters, more than one string group holds. DXF puts the
// leading pieces of such an MTEXT in groups 3 and the rest in group 1.
TEST_F(TextJoin, ALongContentIsMadeWhole) {
    host::TestSession session(VORL_HOST_DIR);
    Options(session, "TRUE", "FALSE");
    std::string first(200, 'a'), second(200, 'b');
    EntityName a = Text({.content = first.c_str(), .at = {0, 10}}), b = Text({.content = second.c_str()});
    RunLines(session, {Select({a, b}), "TXT2MTXT"});
    // The cast binds the temporary from Newest to a const reference so that its address can be
    // taken; it lives until the call has returned.
    ResultBuffer* list = sds_entget(&(const EntityName&)Newest());
    std::string content;
    // The pieces are joined in list order, which is the order of the content, and copied before
    // the list is released.
    for (const ResultBuffer* node = list; node; node = node->next)
        if (node->type == 3 || node->type == 1)
            content += node->value.string;
    sds_relrb(list);
    EXPECT_EQ(content, first + "\\P " + second);
}

} // namespace
