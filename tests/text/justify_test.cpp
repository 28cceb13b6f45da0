// TJUST: the new justification groups and alignment points of TEXT, ATTDEF and MTEXT, the messages
// of its gathering, and its one undo group.
#include "text_test_support.h"

#include "geometry/text_box.h"
#include "host/session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace text_testing;
using ::testing::HasSubstr;
using ::testing::Not;

// The value is pi / 2, ninety degrees in radians.
const double kHalfTurn = 3.14159265358979323846 / 2;

// The overrides are not part of a session, so they are dropped after every test; otherwise the box
// set for "box" would reach the next one.
class TextJustify : public ::testing::Test {
protected:
    void TearDown() override { host::ClearTextBoxOverrides(); }
};

void ExpectNear(const Xy& actual, const Xy& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

// The box runs 30 along the baseline from (10,20) and 5 above it, so MC lands on (10 + 15, 20 +
// 2.5). The bottom row lies 2 under the baseline, a third of the height 6, which gives BL (10,18).
// Turned by ninety degrees, an offset (x, y) becomes (-y, x): BR moves by (30,-2), then (2,30),
// and ends at (12,50). The lower case "ml" shows that case does not matter.
TEST_F(TextJustify, SingleLineTextsGetTheRowsCodesAndAnAlignmentPointOnTheirBox) {
    struct Case {
        const char* keyword;
        double rotation;
        bool attdef;
        int horizontal, vertical;
        Xy alignment;
    };
    const Case cases[] = {
        {"MC", 0, false, 1, 2, {25, 22.5}},      {"BL", 0, false, 0, 1, {10, 18}},
        {"TR", 0, false, 2, 3, {40, 25}},        {"TC", kHalfTurn, false, 1, 3, {5, 35}},
        {"M", 0, false, 4, 0, {25, 22.5}},       {"C", 0, false, 1, 0, {25, 20}},
        {"R", 0, true, 2, 0, {40, 20}},          {"ml", 0, true, 0, 2, {10, 22.5}},
        {"BR", kHalfTurn, true, 2, 1, {12, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword);
        host::TestSession session(VORL_HOST_DIR);
        host::SetTextBoxOverride("box", 30, 5);
        // The height 6 differs from the box height 5 on purpose of the numbers: the top row at y
        // 25 follows the box, the bottom row at 18 follows the text height.
        TextSpec spec{.content = "box", .at = {10, 20}, .height = 6, .rotation = c.rotation};
        EntityName text = c.attdef ? Attdef(spec, "box") : Text(spec); // an ATTDEF is measured by its tag
        RunLines(session, {Select({text}), "TJUST", c.keyword});
        EXPECT_EQ(ShortGroup(text, 72), c.horizontal);
        // DXF keeps the vertical justification in group 74 for an ATTDEF and in 73 for a TEXT.
        EXPECT_EQ(ShortGroup(text, c.attdef ? 74 : 73), c.vertical);
        ExpectNear(PointGroup(text, 11), c.alignment);
        // Only the alignment point is moved; the start point in group 10 has to stay as it was.
        ExpectNear(PointGroup(text, 10), {10, 20});
        EXPECT_NEAR(RealGroup(text, 50), c.rotation, 1e-12);
        EXPECT_THAT(session.Transcript(), HasSubstr("\n 1 个对象被修改。\n"));
    }
}

// The first TJUST centres the text so that the second has something to undo. Enter must act like
// S, as Start is the default answer.
TEST_F(TextJustify, StartOnACentredTextPutsTheAlignmentPointAtTheOriginAndKeepsTheStart) {
    for (const char* answer : {"S", ""}) {
        SCOPED_TRACE(answer);
        host::TestSession session(VORL_HOST_DIR);
        host::SetTextBoxOverride("box", 30, 5);
        EntityName text = Text({.content = "box", .at = {10, 20}, .height = 6});
        RunLines(session, {Select({text}), "TJUST", "MC", Select({text}), "TJUST", answer});
        EXPECT_EQ(ShortGroup(text, 72), 0);
        EXPECT_EQ(ShortGroup(text, 73), 0);
        ExpectNear(PointGroup(text, 11), {0, 0});
        ExpectNear(PointGroup(text, 10), {10, 20});
    }
}

// The MTEXT hangs from its top left corner, so its box reaches 40 along the text and 10 down. BR
// is the offset (40,-10), which a quarter turn makes (10,40). BR followed by TL has to return to
// (0,0), which shows that the move starts from the current attachment. C and R mean the top row
// here, unlike the baseline they stand for on a TEXT.
TEST_F(TextJustify, AnMTextGetsTheAttachmentAndItsPointMovesAlongItsBox) {
    struct Case {
        const char* keywords[2];
        int attachment;
        Xy insertion;
    };
    const Case cases[] = {
        {{"BR", nullptr}, 9, {10, 40}}, {{"BR", "TL"}, 1, {0, 0}},    {{"M", nullptr}, 5, {5, 20}},
        {{"MC", nullptr}, 5, {5, 20}},  {{"S", nullptr}, 1, {0, 0}},  {{"C", nullptr}, 2, {0, 20}},
        {{"TC", nullptr}, 2, {0, 20}},  {{"R", nullptr}, 3, {0, 40}}, {{"TR", nullptr}, 3, {0, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keywords[0]);
        host::TestSession session(VORL_HOST_DIR);
        host::SetTextBoxOverride("box", 40, 10);
        EntityName mtext = MText({.content = "box", .at = {0, 0}, .rotation = kHalfTurn}, 1);
        std::vector<std::string> lines = {Select({mtext}), "TJUST", c.keywords[0]};
        // A null second keyword means that the command runs only once.
        if (c.keywords[1])
            lines.insert(lines.end(), {Select({mtext}), "TJUST", c.keywords[1]});
        RunLines(session, lines);
        EXPECT_EQ(ShortGroup(mtext, 71), c.attachment);
        ExpectNear(PointGroup(mtext, 10), c.insertion);
    }
}

// The window case starts with a pick on empty space at (100,100), which becomes the first corner.
// Its box down to (-5,-5) holds the three texts and the line, but not the locked text at
// (200,200): four found, one filtered, three changed.
TEST_F(TextJustify, TheGatheringReportsWhatItFoundAndLeftOut) {
    struct Case {
        const char* what;
        std::vector<std::string> lines; // @T1, @T2, @T3 the texts, @N the line, @L the locked text
        std::vector<std::string> messages;
        const char* closing; // the count of changed objects, or nullptr when nothing was asked
    };
    const Case cases[] = {
        {"two texts and a line picked first",
         {"::select @T1 @T2 @N", "TJUST", "MC"},
         {"找到 3 个.\n已滤除 1 个.\n\n输入新的对正方式...\n"},
         "\n 2 个对象被修改。\n"},
        {"lines only picked first, then the pick loop",
         {"::select @N", "TJUST", ""},
         {"找到 1 个.\n已滤除 1 个.\n选择对象:"},
         nullptr},
        {"a picked line is left out at the next pass",
         {"TJUST", "::pick @T1", "::pick @N", "", "MC"},
         {"找到 1 个.总计 1 个.\n", "找到 1 个.总计 1 个.\n已滤除 1 个.\n"},
         "\n 1 个对象被修改。\n"},
        {"a window of four entities, three of them texts",
         {"TJUST", "::pick 100,100", "-5,-5", "", "TL"},
         {"找到 4 个.\n总计 3 个.\n已滤除 1 个.\n"},
         "\n 3 个对象被修改。\n"},
        {"a text on a locked layer is dropped",
         {"::select @T1 @T2 @L", "TJUST", "BC"},
         {"1 个对象在锁定的图层上."},
         "\n 2 个对象被修改。\n"},
        {"Enter with nothing collected", {"TJUST", ""}, {}, nullptr},
        {"Escape at the keyword", {"::select @T1", "TJUST", "::escape"}, {"\n函数被取消!"}, nullptr},
        {"Escape in the pick loop", {"TJUST", "::pick @T1", "::escape"}, {"\n函数被取消!"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        MakeLayer("L", 4);
        EntityName t1 = Text({.content = "a", .at = {0, 0}}), t2 = Text({.content = "b", .at = {10, 0}}),
                   t3 = MText({.content = "c", .at = {20, 5}});
        EntityName other = Line("0", 30);
        EntityName locked = Text({.content = "d", .at = {200, 200}, .layer = "L"});
        const std::pair<std::string, EntityName> marks[] = {
            {"@T1", t1}, {"@T2", t2}, {"@T3", t3}, {"@N", other}, {"@L", locked}};
        std::vector<std::string> lines;
        for (std::string line : c.lines) {
            // Handles are known only after the entities are made, so the marks are replaced here.
            // Searching again from the start ends, because a handle is a hexadecimal number and
            // cannot contain a mark.
            for (const auto& [mark, entity] : marks)
                for (std::size_t at = line.find(mark); at != std::string::npos; at = line.find(mark))
                    line.replace(at, mark.size(), Handle(entity));
            lines.push_back(line);
        }
        RunLines(session, lines);
        for (const std::string& message : c.messages)
            EXPECT_THAT(session.Transcript(), HasSubstr(message));
        if (c.closing) {
            EXPECT_THAT(session.Transcript(), HasSubstr(c.closing));
        } else {
            EXPECT_THAT(session.Transcript(), Not(HasSubstr("个对象被修改")));
        }
        // The undo group is opened and closed in all the cases, also after Escape and when nothing
        // was collected, so no way out may skip the end mark.
        EXPECT_EQ(CommandsNamed(session, {"Undo"}), (Commands{{"Undo", "BE"}, {"Undo", "E"}}));
        EXPECT_EQ(Variable("CMDECHO"), 1);
        EXPECT_EQ(AnswerOf(session, "c:tjust"), LINK_OK);
        EXPECT_EQ(LiveSelectionSets(), 0u);
        // The locked text keeps the baseline left justification it was made with, whether or not
        // it was selected.
        EXPECT_EQ(ShortGroup(locked, 72), 0);
    }
}

// Both texts change within one undo group, so a single U must reset them together.
TEST_F(TextJustify, OneUndoTakesTheWholeChangeBack) {
    host::TestSession session(VORL_HOST_DIR);
    EntityName a = Text({.content = "a", .at = {0, 0}}), b = Text({.content = "b", .at = {10, 0}});
    RunLines(session, {Select({a, b}), "TJUST", "MC", "U"});
    for (const EntityName& text : {a, b}) {
        EXPECT_EQ(ShortGroup(text, 72), 0);
        EXPECT_EQ(ShortGroup(text, 73), 0);
    }
}

// Groups 71 and 50 are left out of the list, so the command has to assume top left and no
// rotation. With a box of 4 by 2 the bottom right is (1 + 4, 2 - 2) = (5,0).
TEST_F(TextJustify, AnMTextWithoutAttachmentOrRotationIsJustifiedFromTheDefaults) {
    host::TestSession session(VORL_HOST_DIR);
    host::SetTextBoxOverride("x", 4, 2);
    Point3 at = {1, 2, 0};
    EntityName text =
        runtime_testing::Make(sds_buildlist(TYPE_GROUP0, "MTEXT", 8, "0", 10, at, 40, 2.5, 1, "x", 0));
    RunLines(session, {Select({text}), "TJUST", "BR"});
    EXPECT_EQ(ShortGroup(text, 71), 9);
    ExpectNear(PointGroup(text, 10), {5, 0});
    EXPECT_THAT(session.Transcript(), HasSubstr("\n 1 个对象被修改。\n"));
}

} // namespace
