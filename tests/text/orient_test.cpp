// TORIENT: texts and attributes turned about their centres to a typed angle or, after Enter, the
// upside-down ones by half a turn; the reports of its pick loop.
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

const double kPi = 3.14159265358979323846;
// Larger than kPi by about 7e-15. The difference shows in exact comparisons, so expected angles
// must be built with this constant where the command turns by its own half turn.
const double kHalfTurn = 3.1415926535898; // the command's own half turn
double Radians(double degrees) { return degrees * kPi / 180; }

// Box sizes are set through free functions of the host and not on a session object, so they are
// cleared after each test, also when an ASSERT has ended it early.
class TextOrient : public ::testing::Test {
protected:
    void TearDown() override { host::ClearTextBoxOverrides(); }
};

// The points come out of sines and cosines, so they are compared with a small tolerance.
void ExpectNear(const Xy& actual, const Xy& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

// The attributes are kept in the order in which they were made, which is the order sds_entnext
// yields them.
struct InsertWithAttributes {
    EntityName insert;
    std::vector<EntityName> attributes;
};

// A reference to block "B" at (x, 0) followed by an attribute for each point given.
InsertWithAttributes MakeInsert(double x, std::vector<Xy> attributePoints) {
    // The block is made by the first call in a drawing; later calls find it and add only the
    // reference.
    ResultBuffer* list = sds_tblsearch("BLOCK", "B", 0);
    if (!list) {
        Point3 origin = {0, 0, 0};
        runtime_testing::MakeBlock({sds_buildlist(TYPE_GROUP0, "BLOCK", 2, "B", 70, 2, 10, origin, 0),
                                    sds_buildlist(TYPE_GROUP0, "ENDBLK", 0)});
    }
    sds_relrb(list);
    Point3 at = {x, 0, 0};
    InsertWithAttributes made;
    auto make = [](ResultBuffer* part) {
        EXPECT_EQ(sds_entmake(part), STATUS_OK);
        sds_relrb(part);
    };
    // Group 66 set to 1 announces attributes. The ATTRIB entities must then follow directly and
    // SEQEND must close them, because the host adds the whole reference to the drawing only at
    // that point.
    make(
        sds_buildlist(TYPE_GROUP0, "INSERT", 8, "0", 2, "B", 10, at, 66, attributePoints.empty() ? 0 : 1, 0));
    for (const Xy& point : attributePoints) {
        Point3 p = {point.x, point.y, 0};
        ResultBuffer* attribute = sds_buildlist(TYPE_GROUP0, "ATTRIB", 8, "0", 10, p, 40, 2.5, 1, "box", 2,
                                                "box", 50, 0.0, 70, 0, 0);
        EXPECT_EQ(sds_entmake(attribute), STATUS_OK);
        sds_relrb(attribute);
    }
    if (!attributePoints.empty())
        make(sds_buildlist(TYPE_GROUP0, "SEQEND", 0));
    // Valid only after SEQEND. sds_entlast gives the last main entity, so this is the INSERT and
    // not one of its attributes.
    sds_entlast(&made.insert);
    EntityName current = made.insert, next = {};
    // sds_entnext steps from the INSERT into its attributes. The limit on the count stops the walk
    // before SEQEND.
    for (std::size_t i = 0; i < attributePoints.size() && sds_entnext(&current, &next) == STATUS_OK; ++i) {
        made.attributes.push_back(next);
        current = next;
    }
    return made;
}

TEST_F(TextOrient, ATypedAngleTurnsATextAboutTheCentreOfItsBox) {
    host::TestSession session(VORL_HOST_DIR);
    host::SetTextBoxOverride("box", 20, 4);
    EntityName text = Text({.content = "box", .at = {0, 0}, .rotation = kPi / 2});
    RunLines(session, {Select({text}), "TORIENT", "0"});
    // The centre lies at (10, 2) in the text's own axes, which at 90 degrees is (-2, 10) in the
    // drawing. At angle 0 the start must be the centre less (10, 2), so (-12, 8).
    ExpectNear(PointGroup(text, 10), {-12, 8});
    EXPECT_NEAR(RealGroup(text, 50), 0.0, 1e-12);
    EXPECT_THAT(session.Transcript(), HasSubstr("1个实体被修改。"));
    EXPECT_EQ(CommandsNamed(session, {"Undo"}), (Commands{{"Undo", "BE"}, {"Undo", "E"}}));
    EXPECT_EQ(AnswerOf(session, "c:torient"), LINK_OK);
    // The command must leave the echo on again when it ends.
    EXPECT_EQ(Variable("CMDECHO"), 1);
}

// The cases fix the limits: 90 degrees stays and 270 is turned. The half turn is added to 135 and
// 180 but taken from 270, giving 90. The result is not brought back to zero: 180 becomes a full
// turn.
TEST_F(TextOrient, EnterTurnsOnlyUpsideDownTextsByTheCommandsHalfTurn) {
    // Hides the helper of the same name within this test, hence the qualified text_testing::Text
    // below.
    struct Text {
        double rotation;
        bool turned;
        double newRotation;
    };
    struct Case {
        std::vector<Text> texts;
        const char* count;
    };
    const Case cases[] = {
        {{{Radians(45), false, Radians(45)},
          {Radians(135), true, Radians(135) + kHalfTurn},
          {kPi, true, kPi + kHalfTurn},
          {Radians(300), false, Radians(300)}},
         "2个实体被修改。"},
        {{{kPi / 2, false, kPi / 2}, {3 * kPi / 2, true, 3 * kPi / 2 - kHalfTurn}}, "1个实体被修改。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        host::TestSession session(VORL_HOST_DIR);
        host::SetTextBoxOverride("box", 20, 4);
        std::vector<EntityName> texts;
        std::string select = "::select";
        for (const Text& text : c.texts) {
            texts.push_back(
                text_testing::Text({.content = "box", .at = {10, 10}, .rotation = text.rotation}));
            select += " " + Handle(texts.back());
        }
        RunLines(session, {select, "TORIENT", ""});
        EXPECT_THAT(session.Transcript(), HasSubstr(c.count));
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const Text& text = c.texts[i];
            SCOPED_TRACE(text.rotation);
            // Exact to a few units in the last place, which is fine enough to tell the command's
            // half turn from kPi. A looser tolerance would accept either.
            EXPECT_DOUBLE_EQ(RealGroup(texts[i], 50), text.newRotation);
            // A turned text's start goes to the far corner of its box.
            double r = text.rotation;
            // The half turn about the centre moves the start by twice the way to the centre, the
            // full 20 by 4 in the text's axes. At 180 degrees it goes from (10, 10) to (-10, 6).
            Xy expected = text.turned ? Xy{10 + 20 * std::cos(r) - 4 * std::sin(r),
                                           10 + 20 * std::sin(r) + 4 * std::cos(r)}
                                      : Xy{10, 10};
            ExpectNear(PointGroup(texts[i], 10), expected);
        }
    }
}

// Attachment 5 has its insertion at the centre, so the point stays. Attachment 1 has it at the top
// left: at 180 degrees the centre of a 40 by 10 box is (3 - 20, 4 + 5) = (-17, 9). After the half
// turn the insertion lies 20 left of and 5 above it, at (-37, 14).
TEST_F(TextOrient, AnMTextTurnsAboutTheCentreOfItsBoxWhateverItsAttachment) {
    struct Case {
        int attachment;
        double rotation;
        std::string answer;
        Xy insertion;
        double newRotation;
    };
    const Case cases[] = {
        {5, 0.0, "30", {3, 4}, Radians(30)},
        {5, kPi, "", {3, 4}, kPi + kHalfTurn},
        {1, kPi, "", {3 - 40, 4 + 10}, kPi + kHalfTurn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attachment);
        host::TestSession session(VORL_HOST_DIR);
        host::SetTextBoxOverride("box", 20, 4);
        host::SetTextBoxOverride("box", 40, 10);
        EntityName mtext = MText({.content = "box", .at = {3, 4}, .rotation = c.rotation}, c.attachment);
        RunLines(session, {Select({mtext}), "TORIENT", c.answer});
        ExpectNear(PointGroup(mtext, 10), c.insertion);
        EXPECT_NEAR(RealGroup(mtext, 50), c.newRotation, 1e-12);
        // The turn must not be reached by changing the attachment.
        EXPECT_EQ(ShortGroup(mtext, 71), c.attachment);
        // The direction a DXF reader takes turns with it.
        ExpectNear(PointGroup(mtext, 11), {std::cos(c.newRotation), std::sin(c.newRotation)});
    }
}

TEST_F(TextOrient, TheAttributesOfAnInsertTurnAndTheInsertCountsOnce) {
    host::TestSession session(VORL_HOST_DIR);
    host::SetTextBoxOverride("box", 20, 4);
    InsertWithAttributes first = MakeInsert(0, {{0, 0}, {0, 10}});
    InsertWithAttributes bare = MakeInsert(50, {});
    // Made right after the bare reference and left out of the selection. A walk with sds_entnext
    // that does not stop at the end of a reference would run from the bare one into this attribute
    // and turn it.
    InsertWithAttributes later = MakeInsert(100, {{100, 0}});
    ASSERT_EQ(first.attributes.size(), 2u);
    RunLines(session, {Select({first.insert, bare.insert}), "TORIENT", "90"});
    EXPECT_THAT(session.Transcript(), HasSubstr("1个实体被修改。"));
    // The centre (10, 2) stays and the start goes to (10, 2) - (-2, 10) = (12, -8). The second
    // attribute starts 10 higher and ends 10 higher.
    ExpectNear(PointGroup(first.attributes[0], 10), {12, -8});
    ExpectNear(PointGroup(first.attributes[1], 10), {12, 2});
    for (const EntityName& attribute : first.attributes)
        EXPECT_NEAR(RealGroup(attribute, 50), kPi / 2, 1e-12);
    EXPECT_FALSE(HasGroup(first.insert, 50)) << "the reference keeps its rotation";
    ExpectNear(PointGroup(later.attributes[0], 10), {100, 0});
    EXPECT_NEAR(RealGroup(later.attributes[0], 50), 0.0, 1e-12);
}

TEST_F(TextOrient, AnInsertWithoutAttributesIsNotTaken) {
    host::TestSession session(VORL_HOST_DIR);
    host::SetTextBoxOverride("box", 20, 4);
    InsertWithAttributes bare = MakeInsert(50, {});
    // Gives the search for attributes something to find beyond the picked reference, which must
    // still count as having none.
    MakeInsert(100, {{100, 0}});
    RunLines(session, {"TORIENT", Pick(bare.insert), ""});
    EXPECT_THAT(session.Transcript(), HasSubstr("\n找到 0 个\n"));
    EXPECT_THAT(session.Transcript(), HasSubstr("\n没有有效的对象被选择.\n"));
}

TEST_F(TextOrient, ThePickReportsShowFoundDuplicatesAndTotals) {
    host::TestSession session(VORL_HOST_DIR);
    host::SetTextBoxOverride("box", 20, 4);
    MakeLayer("L", 4);
    EntityName text = Text({.content = "box", .at = {0, 0}});
    EntityName locked = Text({.content = "box", .at = {0, 50}, .layer = "L"});
    EntityName line = Line("0", 200);
    // The preselected line yields the report of 0 and the command goes on to picking. The second
    // pick of the same text is a duplicate and leaves the total at 1. The text on the locked layer
    // still counts here, since locked ones are sorted out only when picking ends.
    RunLines(session, {Select({line}), "TORIENT", Pick(text), Pick(text), Pick(locked), "::escape"});
    std::string transcript = session.Transcript();
    EXPECT_THAT(transcript, HasSubstr("\n请选择 文字，多行文字，属性定义或插入块属性...\n找到 0 个\n"));
    EXPECT_THAT(transcript, HasSubstr("\n找到 1 个,总计 1 个\n"));
    EXPECT_THAT(transcript, HasSubstr("\n找到 1 个(1 个重复),总计 1 个\n"));
    EXPECT_THAT(transcript, HasSubstr("\n找到 1 个,总计 2 个\n"));
    EXPECT_THAT(transcript, HasSubstr("\n函数被取消!"));
    EXPECT_TRUE(CommandsNamed(session, {"Undo"}).empty());
    // Mode 4 of sds_redraw takes the highlight off, so a cancelled command leaves no picked text
    // highlighted.
    EXPECT_EQ(RedrawModes(session, text).back(), 4);
    EXPECT_EQ(LiveSelectionSets(), 0u);

    host::TestSession second(VORL_HOST_DIR);
    host::SetTextBoxOverride("box", 20, 4);
    MakeLayer("L", 4);
    EntityName lockedOnly = Text({.content = "box", .layer = "L"});
    RunLines(second, {"TORIENT", Pick(lockedOnly), ""});
    // The first report of a loop shows no total. In the session above the report on the line had
    // come before, so its first pick already showed one.
    EXPECT_THAT(second.Transcript(), HasSubstr("\n找到 1 个\n"));
    EXPECT_THAT(second.Transcript(), HasSubstr("1 个对象在锁定的图层上.\n\n没有有效的对象被选择.\n"));
    // With the locked text removed nothing is left to turn, so the angle must not be asked for.
    EXPECT_THAT(second.Transcript(), Not(HasSubstr("新的绝对旋转角度")));
}

TEST_F(TextOrient, EscapeAtTheAngleChangesNothing) {
    host::TestSession session(VORL_HOST_DIR);
    host::SetTextBoxOverride("box", 20, 4);
    // Upside down on purpose: Enter would turn this text, so an Escape taken for Enter would show.
    EntityName text = Text({.content = "box", .at = {0, 0}, .rotation = kPi});
    RunLines(session, {Select({text}), "TORIENT", "::escape"});
    EXPECT_NEAR(RealGroup(text, 50), kPi, 1e-12);
    EXPECT_TRUE(CommandsNamed(session, {"Undo"}).empty());
    EXPECT_TRUE(session.Calls().Calls("sds_entmod").empty());
}

} // namespace
