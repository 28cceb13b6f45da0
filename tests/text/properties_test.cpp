// CHGSTY, CHGTXT, TXTHEI, TXTWID, TXTANG and TXTPOS: what each changes, what it counts, its
// defaults and the answers it refuses.
#include "text_test_support.h"

#include "host/session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace text_testing;
using ::testing::HasSubstr;

const double kPi = 3.14159265358979323846;

// The entities of the drawing, counted by sds_entnext from the first.
int EntityCount() {
    // The walk also enters subentities such as attributes. Passing the same name in and out is how
    // it moves on.
    int count = 0;
    EntityName entity = {};
    for (int status = sds_entnext(nullptr, &entity); status == STATUS_OK;
         status = sds_entnext(&entity, &entity))
        ++count;
    return count;
}

// A height of 0 leaves the height to each text, any other fixes it. The width factor 0.8 differs
// from the commands' own default of 0.7, so a test can see where a default came from.
void AddStyle(const char* name, double height) {
    ResultBuffer* style =
        sds_buildlist(TYPE_GROUP0, "STYLE", 2, name, 70, 0, 40, height, 41, 0.8, 50, 0.0, 3, "txt", 0);
    EXPECT_EQ(sds_entmake(style), STATUS_OK);
    sds_relrb(style);
}

// The search respects case, so "ab" stays. The count is of texts and not of occurrences: "ABAB"
// counts once, and with the text between two-byte characters that makes 2. The locked text
// contains the query but cannot be changed, so it is not counted.
TEST(TextProperties, ChgtxtReplacesEveryOccurrenceAndCountsTheTextsTheHostChanged) {
    host::TestSession session(VORL_HOST_DIR);
    MakeLayer("LOCKED", 4);
    EntityName twice = Text({.content = "ABAB ab"}), none = Text({.content = "ab ab", .at = {0, 10}}),
               pair = Text({.content = "中AB中", .at = {0, 20}}),
               locked = Text({.content = "AB", .at = {0, 30}, .layer = "LOCKED"});
    RunLines(session, {"CHGTXT", Select({twice, none, pair, locked}), "", "AB", "X"});
    EXPECT_EQ(TextGroup(twice, 1), "XX ab");
    EXPECT_EQ(TextGroup(none, 1), "ab ab");
    EXPECT_EQ(TextGroup(pair, 1), "中X中");
    EXPECT_EQ(TextGroup(locked, 1), "AB");
    EXPECT_THAT(session.Transcript(), HasSubstr("修改了 2  行文字.\n"));
    EXPECT_EQ(LiveSelectionSets(), 0u);
}

TEST(TextProperties, ChgtxtAsksAgainForAnEmptyOldStringAndAnEmptyNewOneDeletes) {
    host::TestSession session(VORL_HOST_DIR);
    EntityName text = Text({.content = "a-b-c"});
    // The first empty line after the selection ends it. The next is refused as the old string, "-"
    // is then taken, and the last empty line is a valid new string that deletes each "-".
    RunLines(session, {"CHGTXT", Select({text}), "", "", "-", ""});
    EXPECT_EQ(TextGroup(text, 1), "abc");
    EXPECT_THAT(session.Transcript(), HasSubstr("无效输入."));
}

TEST(TextProperties, ChgtxtTakesAnAnswerLongerThanTwoHundredAndFiftyFiveBytes) {
    host::TestSession session(VORL_HOST_DIR);
    EntityName text = Text({.content = "<x>"});
    // The brackets around the replaced x show that neither end of the 402-byte result is cut off.
    const std::string longer(400, 'w');
    RunLines(session, {"CHGTXT", Select({text}), "", "x", longer});
    EXPECT_EQ(TextGroup(text, 1), "<" + longer + ">");
}

TEST(TextProperties, TxtheiRefusesZeroAndNegativesThroughTheHostAndEnterTakesTextsize) {
    host::TestSession session(VORL_HOST_DIR);
    EntityName a = Text({.content = "a"}), b = Text({.content = "b", .at = {0, 10}});
    // The height is asked for before the selection. Both 0 and -2 are refused and asked again, so
    // the Enter after them takes the 7.5 just set in TEXTSIZE.
    RunLines(session, {"TEXTSIZE", "7.5", "TXTHEI", "0", "-2", "", Select({a, b}), ""});
    EXPECT_DOUBLE_EQ(RealGroup(a, 40), 7.5);
    EXPECT_DOUBLE_EQ(RealGroup(b, 40), 7.5);
    EXPECT_THAT(session.Transcript(), HasSubstr("\n请输入字符新高度<7.5000>"));
    // With b left out of the second selection, its height shows that only picked texts change.
    RunLines(session, {"TXTHEI", "4", Select({a}), ""});
    EXPECT_DOUBLE_EQ(RealGroup(a, 40), 4);
    EXPECT_DOUBLE_EQ(RealGroup(b, 40), 7.5);
}

TEST(TextProperties, TxtwidTakesItsDefaultFromAProbeTextThatGoesAgain) {
    host::TestSession session(VORL_HOST_DIR);
    AddStyle("NARROW", 0);
    SetVariable("TEXTSTYLE", "NARROW");
    EntityName text = Text({.content = "a"});
    // Counted after the test's own text is made, so an equal count later means that the probe was
    // removed.
    int before = EntityCount();
    RunLines(session, {"TXTWID", "", Select({text}), ""});
    EXPECT_THAT(session.Transcript(), HasSubstr("\n请输入字符新宽度<0.8000>"));
    EXPECT_DOUBLE_EQ(RealGroup(text, 41), 0.8);
    EXPECT_EQ(EntityCount(), before);
    // Unlike the height, a negative width factor is accepted as typed.
    RunLines(session, {"TXTWID", "-0.5", Select({text}), ""});
    EXPECT_DOUBLE_EQ(RealGroup(text, 41), -0.5);
}

// The probe cannot be made in a style of fixed height, so the defaults are 0.7 and 0 and not the
// style's 0.8. The command must notice this: the last entity is then the user's own text, and
// taking it for the probe would read its rotation of 1.0 as the default and erase it.
TEST(TextProperties, WithAStyleOfFixedHeightTheProbeMakesNoTextAndTheDefaultsStay) {
    host::TestSession session(VORL_HOST_DIR);
    AddStyle("FIXED", 3);
    SetVariable("TEXTSTYLE", "FIXED");
    EntityName text = Text({.content = "a", .rotation = 1.0});
    EntityName last = {};
    sds_entlast(&last);
    RunLines(session, {"TXTWID", "", Select({text}), ""});
    EXPECT_THAT(session.Transcript(), HasSubstr("\n请输入字符新宽度<0.7000>"));
    EXPECT_DOUBLE_EQ(RealGroup(text, 41), 0.7);
    RunLines(session, {"TXTANG", "", Select({text}), ""});
    EXPECT_THAT(session.Transcript(), HasSubstr("\n请输入字符新角度<0.0000>"));
    EXPECT_DOUBLE_EQ(RealGroup(text, 50), 0.0);
    EXPECT_TRUE(Exists(last));
}

// From 10 degrees "@15" gives 25 and a bare "@" adds nothing. Enter takes the default 0 as an
// absolute angle, so it does turn the text. Fractions, a sign, trailing letters and other
// characters are refused until 60 is typed.
TEST(TextProperties, TxtangTakesWholeDegreesAbsoluteOrAfterAnAtSignRelative) {
    struct Case {
        std::vector<std::string> answers;
        double expected; // degrees, from a text at 10 degrees, the probe's rotation 0
    };
    const Case cases[] = {
        {{"30"}, 30}, {{"@15"}, 25}, {{"@"}, 10},
        {{""}, 0},    {{"45"}, 45},  {{"30.5", "-30", "30d", "中", "60"}, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers.front());
        host::TestSession session(VORL_HOST_DIR);
        EntityName text = Text({.content = "a", .rotation = 10 * kPi / 180});
        std::vector<std::string> lines = {"TXTANG"};
        lines.insert(lines.end(), c.answers.begin(), c.answers.end());
        lines.insert(lines.end(), {Select({text}), ""});
        RunLines(session, lines);
        EXPECT_NEAR(RealGroup(text, 50), c.expected * kPi / 180, 1e-9);
        // Each refused answer brings the prompt again, so prompts and answers must match in
        // number: five for the list that ends in 60.
        EXPECT_EQ(CountOf(session.Transcript(), "\n请输入字符新角度<0.0000>"),
                  static_cast<int>(c.answers.size()));
    }
}

TEST(TextProperties, ChgstyGivesEveryPickedEntityWithAStyleTheCurrentOne) {
    host::TestSession session(VORL_HOST_DIR);
    AddStyle("NEW", 0);
    SetVariable("TEXTSTYLE", "NEW");
    EntityName mtext = MText({.content = "m"}), attdef = Attdef({.content = "d", .at = {0, 10}}, "TAG");
    EntityName line = Line("0", 50);
    RunLines(session, {"CHGSTY", Pick(mtext), Pick(attdef), Pick(line), ""});
    EXPECT_EQ(TextGroup(mtext, 7), "NEW");
    EXPECT_EQ(TextGroup(attdef, 7), "NEW");
    // A line has no text style, so picking it must neither add the group nor end the loop.
    EXPECT_FALSE(HasGroup(line, 7));
    // Three picks and the Enter that ends the loop make four prompts.
    EXPECT_EQ(CountOf(session.Transcript(), "\n请选择要修改成当前字型的文字<回车结束>:"), 4);
    EXPECT_EQ(Variable("BLIPMODE"), 0);
}

TEST(TextProperties, TxtposMovesEachTextByItsPointInSelectionOrder) {
    host::TestSession session(VORL_HOST_DIR);
    EntityName a = Text({.content = "a", .at = {1, 1}}), b = Text({.content = "b", .at = {2, 2}}),
               c = Text({.content = "c", .at = {3, 3}});
    // The points belong to c, a and b in that order. Going by the order of creation would give a
    // the 30.
    RunLines(session, {"TXTPOS", Select({c, a, b}), "", "30,0", "10,0", "20,0"});
    EXPECT_DOUBLE_EQ(PointGroup(c, 10).x, 30);
    EXPECT_DOUBLE_EQ(PointGroup(a, 10).x, 10);
    EXPECT_DOUBLE_EQ(PointGroup(b, 10).x, 20);
    EXPECT_DOUBLE_EQ(PointGroup(b, 10).y, 0);
    EXPECT_EQ(CountOf(session.Transcript(), "\n输入新位置:"), 3);
}

TEST(TextProperties, TxtposTakesTheBasePointInTheUsersSystem) {
    host::TestSession session(VORL_HOST_DIR);
    EntityName text = Text({.content = "a", .at = {5, 5}});
    RunLines(session, {"UCS", "3Point", "100,0,0", "101,0,0", "100,1,0"});
    // The user's origin lies at 100,0 in the drawing with axes parallel to it, so "0,0" must
    // arrive as (100, 0). Without the conversion the text would end at (0, 0).
    RunLines(session, {"TXTPOS", Select({text}), "", "0,0"});
    Xy moved = PointGroup(text, 10);
    EXPECT_NEAR(moved.x, 100, 1e-9);
    EXPECT_NEAR(moved.y, 0, 1e-9);
}

} // namespace
