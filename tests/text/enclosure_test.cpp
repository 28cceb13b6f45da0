// TCIRCLE: the questions and their ini key, and the circles, slots and rectangles laid out in each
// text's frame around its box.
#include "text_test_support.h"

#include "geometry/text_box.h"
#include "host/session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>

namespace {

using namespace text_testing;
using ::testing::HasSubstr;

const double kQuarterTurn = 3.14159265358979323846 / 2;

class TextEnclosure : public ::testing::Test {
protected:
    void TearDown() override { host::ClearTextBoxOverrides(); }
};

// What the host holds of an entity made after the texts: its type, its points 10 (with z), its
// bulges, and a circle's radius.
struct Made {
    std::string type;
    std::vector<std::array<double, 3>> points;
    std::vector<double> bulges;
    double radius = 0.0;
};

std::vector<Made> MadeAfter(const EntityName& last) {
    std::vector<Made> made;
    EntityName entity = last, next = {};
    while (sds_entnext(&entity, &next) == STATUS_OK) {
        entity = next;
        ResultBuffer* list = sds_entget(&entity);
        Made one;
        for (const ResultBuffer* node = list; node; node = node->next) {
            if (node->type == 0)
                one.type = node->value.string;
            else if (node->type == 10)
                one.points.push_back({node->value.point[0], node->value.point[1], node->value.point[2]});
            else if (node->type == 42)
                one.bulges.push_back(node->value.real);
            else if (node->type == 40)
                one.radius = node->value.real;
        }
        sds_relrb(list);
        made.push_back(one);
    }
    return made;
}

void ExpectPoints(const Made& made, const std::vector<Xy>& expected) {
    ASSERT_EQ(made.points.size(), expected.size()) << made.type;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(made.points[i][0], expected[i].x, 1e-9);
        EXPECT_NEAR(made.points[i][1], expected[i].y, 1e-9);
        EXPECT_EQ(made.points[i][2], 0.0);
    }
}

// Runs TCIRCLE on the texts with the answers; gives what it made.
std::vector<Made> Enclose(host::TestSession& session, std::initializer_list<EntityName> texts,
                          std::vector<std::string> answers) {
    std::vector<std::string> lines = {Select(texts), "TCIRCLE"};
    lines.insert(lines.end(), answers.begin(), answers.end());
    RunLines(session, lines);
    return MadeAfter(*(texts.end() - 1));
}

TEST_F(TextEnclosure, TheWorkedExampleAsSlotRectangleAndCircle) {
    const std::vector<Xy> corners = {{9.125, 19.125}, {9.125, 23.375}, {22.875, 23.375}, {22.875, 19.125}};
    struct Case {
        std::vector<std::string> answers;
        const char* type;
        const char* message;
    };
    const Case cases[] = {
        {{"0.35", "S", ""}, "LWPOLYLINE", "\n 1 个长孔被创建。\n"},
        {{"0.35", "R", ""}, "LWPOLYLINE", "\n 1 个矩形被创建。\n"},
        {{"0.35", "", ""}, "CIRCLE", "\n 1 个圆被创建。\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers[1]);
        host::TestSession session(VORL_HOST_DIR);
        UseOwnIniFile(session);
        host::SetTextBoxOverride("box", 12, 2.5);
        EntityName text = Text({.content = "box", .at = {10, 20}, .height = 2.5});
        std::vector<Made> made = Enclose(session, {text}, c.answers);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0].type, c.type);
        if (c.answers[1] == "S") {
            ExpectPoints(made[0], corners);
            EXPECT_THAT(made[0].bulges, ::testing::ElementsAre(-1.0, 0.0, -1.0));
        } else if (c.answers[1] == "R") {
            ExpectPoints(made[0], corners);
        } else {
            ExpectPoints(made[0], {{16, 21.25}});
            EXPECT_NEAR(made[0].radius, std::sqrt(150.25) / 2 + 1.75, 1e-9);
        }
        EXPECT_THAT(session.Transcript(), HasSubstr(c.message));
        EXPECT_EQ(ShortGroup(text, 72), 0) << "the text stays as it was";
    }
}

TEST_F(TextEnclosure, FramesOfTurnedTextsAndMTextAttachments) {
    host::TestSession session(VORL_HOST_DIR);
    UseOwnIniFile(session);
    host::SetTextBoxOverride("box", 12, 2.5);
    host::SetTextBoxOverride("mid", 20, 4);
    // Turned a quarter: the slot's straight sides run upward from below the start point.
    EntityName turned = Text({.content = "box", .at = {10, 20}, .height = 2.5, .rotation = kQuarterTurn});
    // Attached in the middle, turned or not, the enclosure is centred on the point; an MTEXT's
    // rectangle starts at its top left corner and runs the other way round.
    EntityName middle = MText({.content = "mid", .at = {50, 50}, .height = 2}, 5);
    EntityName middleTurned = MText({.content = "mid", .at = {80, 50}, .height = 2, .rotation = 1.0}, 5);
    EntityName topLeft = MText({.content = "mid", .at = {0, 100}, .height = 2}, 1);
    // A rotation of 1e-10 is none; an ATTDEF is laid out as a TEXT.
    EntityName almost = Attdef({.content = "box", .at = {0, -50}, .height = 2.5, .rotation = 1e-10}, "box");
    std::vector<Made> made =
        Enclose(session, {turned, middle, middleTurned, topLeft, almost}, {"0", "R", "V"});
    ASSERT_EQ(made.size(), 5u);
    ExpectPoints(made[0], {{10, 20}, {7.5, 20}, {7.5, 32}, {10, 32}});
    ExpectPoints(made[1], {{40, 52}, {40, 48}, {60, 48}, {60, 52}});
    Xy centre{0, 0};
    for (const auto& point : made[2].points) {
        centre.x += point[0] / 4;
        centre.y += point[1] / 4;
    }
    EXPECT_NEAR(centre.x, 80, 1e-9);
    EXPECT_NEAR(centre.y, 50, 1e-9);
    ExpectPoints(made[3], {{0, 100}, {0, 96}, {20, 96}, {20, 100}});
    ExpectPoints(made[4], {{0, -50}, {0, -47.5}, {12, -47.5}, {12, -50}});
    EXPECT_THAT(session.Transcript(), HasSubstr("\n 5 个矩形被创建。\n"));
}

TEST_F(TextEnclosure, CommonSizesAreTheLargestOfTheSetWhileTheClearanceIsEachTextsOwn) {
    host::TestSession session(VORL_HOST_DIR);
    UseOwnIniFile(session);
    host::SetTextBoxOverride("wide", 12, 2.5);
    host::SetTextBoxOverride("thin", 5, 1);
    EntityName wide = Text({.content = "wide", .at = {0, 0}, .height = 2.5});
    EntityName thin = Text({.content = "thin", .at = {0, 10}, .height = 1});
    // "Width": the thin text's slot is 12 + its clearance long, centred on its box.
    std::vector<Made> width = Enclose(session, {wide, thin}, {"0.5", "S", "C", "W"});
    ASSERT_EQ(width.size(), 2u);
    ExpectPoints(width[1], {{-4, 9.5}, {-4, 11.5}, {9, 11.5}, {9, 9.5}});
    // "Both": the boxes share 12 by 2.5 and differ by 2 k (2.5 - 1) in each direction.
    EntityName last = {};
    sds_entlast(&last);
    RunLines(session, {Select({wide, thin}), "TCIRCLE", "0.5", "R", "C", ""});
    std::vector<Made> both = MadeAfter(last);
    ASSERT_EQ(both.size(), 2u);
    ExpectPoints(both[0], {{-1.25, -1.25}, {-1.25, 3.75}, {13.25, 3.75}, {13.25, -1.25}});
    ExpectPoints(both[1], {{-4, 8.75}, {-4, 12.25}, {9, 12.25}, {9, 8.75}});
    // Constant circles share the largest half-diagonal.
    sds_entlast(&last);
    RunLines(session, {Select({wide, thin}), "TCIRCLE", "0.5", "C", "C"});
    std::vector<Made> circles = MadeAfter(last);
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_NEAR(circles[0].radius, std::sqrt(150.25) / 2 + 2.5, 1e-9);
    EXPECT_NEAR(circles[1].radius, std::sqrt(150.25) / 2 + 1, 1e-9);
}

TEST_F(TextEnclosure, EmptyBoxesZeroAndNegativeFactorsAndElevation) {
    host::TestSession session(VORL_HOST_DIR);
    UseOwnIniFile(session);
    host::SetTextBoxOverride("box", 12, 2.5);
    EntityName empty = Text({.content = "", .at = {0, 0}, .height = 2});
    // An empty box: a square of side c on the point, a circle of radius c.
    std::vector<Made> square = Enclose(session, {empty}, {"0.5", "R", ""});
    ASSERT_EQ(square.size(), 1u);
    ExpectPoints(square[0], {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}});
    EntityName last = {};
    sds_entlast(&last);
    RunLines(session, {Select({empty}), "TCIRCLE", "0.5", "", ""});
    std::vector<Made> circle = MadeAfter(last);
    ASSERT_EQ(circle.size(), 1u);
    EXPECT_NEAR(circle[0].radius, 2, 1e-9);
    // Factor 0 on an empty box: the host refuses a circle of radius 0, which is not counted.
    sds_entlast(&last);
    RunLines(session, {Select({empty}), "TCIRCLE", "0", "", ""});
    EXPECT_TRUE(MadeAfter(last).empty());
    EXPECT_THAT(session.Transcript(), HasSubstr("\n 0 个圆被创建。\n"));
    // A negative factor shrinks the enclosure; a text at elevation 5 gets one at 0.
    Point3 high = {10, 20, 5};
    ResultBuffer* list = sds_buildlist(TYPE_GROUP0, "TEXT", 10, high, 40, 2.5, 1, "box", 50, 0.0, 0);
    ASSERT_EQ(sds_entmake(list), STATUS_OK);
    sds_relrb(list);
    EntityName raised = {};
    sds_entlast(&raised);
    std::vector<Made> shrunk = Enclose(session, {raised}, {"-0.1", "R", ""});
    ASSERT_EQ(shrunk.size(), 1u);
    ExpectPoints(shrunk[0], {{10.25, 20.25}, {10.25, 22.25}, {21.75, 22.25}, {21.75, 20.25}});
}

TEST_F(TextEnclosure, TheStoredFactorItsDefaultAndWhatEachRunWrites) {
    struct Case {
        const char* stored; // nullptr: no key
        const char* typed;
        const char* offered;
        const char* written;
    };
    const Case cases[] = {
        {"0", "", "<0.3500>", "0.3500"},         {"-1", "", "<0.3500>", "0.3500"},
        {"x", "", "<0.3500>", "0.3500"},         {nullptr, "", "<0.3500>", "0.3500"},
        {"1.5", "", "<1.5000>", "1.5000"},       {"0.35", "0", "<0.3500>", "0.0000"},
        {"0.35", "-0.2", "<0.3500>", "-0.2000"}, {"0.35", "0.00004", "<0.3500>", "0.0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        host::TestSession session(VORL_HOST_DIR);
        std::string ini = UseOwnIniFile(session);
        if (c.stored)
            SetIniValue(ini, "TEXTCIRCLE", c.stored);
        EntityName text = Text({.content = "A"});
        RunLines(session, {Select({text}), "TCIRCLE", c.typed, "", ""});
        EXPECT_THAT(session.Transcript(), HasSubstr(std::string("输入偏移距离伸缩因子") + c.offered));
        EXPECT_EQ(IniValue(ini, "TEXTCIRCLE"), c.written);
        EXPECT_EQ(MadeAfter(text).size(), 1u);
    }
}

TEST_F(TextEnclosure, EscapeAtTheShapeKeepsTheNewFactorAndOpensNoUndoGroup) {
    host::TestSession session(VORL_HOST_DIR);
    std::string ini = UseOwnIniFile(session);
    EntityName text = Text({.content = "A"});
    RunLines(session, {Select({text}), "TCIRCLE", "0.7", "::escape"});
    EXPECT_EQ(IniValue(ini, "TEXTCIRCLE"), "0.7000");
    EXPECT_TRUE(MadeAfter(text).empty());
    EXPECT_TRUE(CommandsNamed(session, {"Undo"}).empty());
    // Slot, "Constant" and Enter: both sizes shared, in one undo group that one U takes back.
    RunLines(session, {Select({text}), "TCIRCLE", "", "S", "C", ""});
    EXPECT_EQ(MadeAfter(text).size(), 1u);
    EXPECT_EQ(CommandsNamed(session, {"Undo"}), (Commands{{"Undo", "BE"}, {"Undo", "E"}}));
    RunLines(session, {"U"});
    EXPECT_TRUE(MadeAfter(text).empty());
}

} // namespace
