// TEXTFIT: the width factor that makes a text run to the point given, a new start point, the
// settings it changes while the user points, and the texts and ends it refuses.
#include "text_test_support.h"

#include "host/session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace text_testing;
using ::testing::HasSubstr;

// The values the library gave the variable with sds_setvar, in order.
std::vector<std::string> SetsOf(const host::TestSession& session, const std::string& name) {
    std::vector<std::string> values;
    // The name is searched for inside the recorded argument, so a longer variable name that
    // contains it would match too. Records with fewer than two arguments are passed over.
    for (const host::CallRecord& call : session.Calls().Calls("sds_setvar"))
        if (call.arguments.size() >= 2 && call.arguments[0].find(name) != std::string::npos)
            values.push_back(call.arguments[1]);
    return values;
}

// The factor is the distance divided by the width at factor 1: 8 / 4 gives 2.0 and 2 / 4 gives
// 0.5. A distance of 0 ends at 1e-6, so the stored factor stays above zero.
TEST(TextFit, TheDistanceGivenSetsTheWidthFactorInOneUndoStep) {
    struct Case {
        const char* distance;
        double factor;
    };
    // "ABCD" at height 2 and width factor 1 measures 4.
    const Case cases[] = {{"4", 1.0}, {"8", 2.0}, {"2", 0.5}, {"0", 1e-6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        host::TestSession session(VORL_HOST_DIR);
        EntityName text = Text({.content = "ABCD", .height = 2});
        RunLines(session, {"TEXTFIT", Pick(text), c.distance});
        EXPECT_DOUBLE_EQ(RealGroup(text, 41), c.factor);
        // The whole list is compared, so a second undo group or one left open fails as well.
        EXPECT_EQ(CommandsNamed(session, {"Undo"}), (Commands{{"Undo", "BE"}, {"Undo", "E"}}));
        EXPECT_EQ(AnswerOf(session, "c:textfit"), LINK_ERROR);
        EXPECT_EQ(RedrawModes(session, text), (std::vector<int>{3, 4}));
    }
}

// The five letters measure 5, and from (20,5) to (20,15) is 10, hence 10 / 5 = 2.0. The two points
// lie straight above one another while the text is turned by 0.25: only their distance counts, and
// the rotation is kept.
TEST(TextFit, StartpointMovesTheTextToTheFirstPointAndFitsItBetweenBoth) {
    host::TestSession session(VORL_HOST_DIR);
    EntityName text = Text({.content = "ABCDE", .height = 2, .rotation = 0.25});
    RunLines(session, {"TEXTFIT", Pick(text), "S", "20,5", "20,15"});
    EXPECT_DOUBLE_EQ(RealGroup(text, 41), 2.0);
    Xy start = PointGroup(text, 10);
    EXPECT_DOUBLE_EQ(start.x, 20);
    EXPECT_DOUBLE_EQ(start.y, 5);
    EXPECT_DOUBLE_EQ(RealGroup(text, 50), 0.25);
}

// Enter at the distance prompt changes nothing, so the recorded settings are the only trace of the
// run. A rotation of 0.5 sets SNAPANG to 0.5 and then back to 0, while 1e-10 counts as unturned
// and leaves just the restoring call.
TEST(TextFit, ATurnedTextSetsTheSnapAngleWhileTheUserPointsAndBothSettingsComeBack) {
    struct Case {
        double rotation;
        std::vector<std::string> snapSets;
    };
    const Case cases[] = {{0.5, {"(0.5)", "(0)"}}, {1e-10, {"(0)"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        host::TestSession session(VORL_HOST_DIR);
        EntityName text = Text({.content = "ABCD", .height = 2, .rotation = c.rotation});
        RunLines(session, {"TEXTFIT", Pick(text), ""});
        EXPECT_DOUBLE_EQ(RealGroup(text, 41), 1.0);
        EXPECT_EQ(SetsOf(session, "SNAPANG"), c.snapSets);
        EXPECT_EQ(SetsOf(session, "ORTHOMODE"), (std::vector<std::string>{"(1)", "(0)"}));
        EXPECT_EQ(Variable("ORTHOMODE"), 0);
        EXPECT_EQ(Variable("CMDECHO"), 1);
        EXPECT_TRUE(CommandsNamed(session, {"Undo"}).empty());
    }
}

TEST(TextFit, OnlyASingleLineTextOnAnUnlockedLayerIsFitted) {
    host::TestSession session(VORL_HOST_DIR);
    MakeLayer("LOCKED", 4);
    EntityName mtext = MText({.content = "m"}), attdef = Attdef({.content = "d", .at = {0, 10}}, "T");
    EntityName line = Line("0", 50);
    for (const EntityName& other : {mtext, attdef, line}) {
        RunLines(session, {"TEXTFIT", Pick(other)});
        EXPECT_EQ(AnswerOf(session, "c:textfit"), LINK_ERROR);
    }
    // The transcript grows over the whole session, so the three refusals are counted together
    // after the loop.
    EXPECT_EQ(CountOf(session.Transcript(), "\n所选对象非文字。\n"), 3);
    EntityName locked = Text({.content = "L", .at = {0, 20}, .layer = "LOCKED"});
    RunLines(session, {"TEXTFIT", Pick(locked)});
    EXPECT_THAT(session.Transcript(), HasSubstr("\n选择实体位于锁定图层上!\n"));
    EXPECT_EQ(AnswerOf(session, "c:textfit"), LINK_OK);
    RunLines(session, {"TEXTFIT", "::pick 500,500"});
    EXPECT_THAT(session.Transcript(), HasSubstr("\n未选中对象。\n"));
    EXPECT_EQ(Variable("ORTHOMODE"), 0);
}

// A distance is typed here, yet the factor must stay 1.0 and no undo group may be opened.
TEST(TextFit, AnEmptyTextGetsNoWidthFactor) {
    host::TestSession session(VORL_HOST_DIR);
    EntityName text = Text({.content = "", .height = 2});
    RunLines(session, {"TEXTFIT", Pick(text), "5"});
    EXPECT_DOUBLE_EQ(RealGroup(text, 41), 1.0);
    EXPECT_TRUE(CommandsNamed(session, {"Undo"}).empty());
}

} // namespace
