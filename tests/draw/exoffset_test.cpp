// EXOFFSET: its settings line and the options kept in the ini file and in "offsetgaptype", the
// objects it filters out, the copy moved to the current layer, its own undo, and the side prompt's
// Enter and Escape.
#include "draw_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace draw_testing;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// The filter reports one refused object at a time, so a test tells how many picks were refused by
// counting this text.
const char kFiltered[] = "\n已滤除1个。";
// Printed when U finds no copy of the current run left to take back.
const char kAllUndone[] = "\n命令已经全部undo了。";

// Makes a TEXT of height 2.5 and returns its name, which sds_entlast finds because the new entity
// is the last in the drawing.
EntityName Text(double x, double y) {
    // The temporary point array lives until the end of this statement, long enough for the list to
    // be built from it.
    ResultBuffer* data =
        sds_buildlist(TYPE_GROUP0, "TEXT", 10, std::array<double, 3>{x, y, 0}.data(), 40, 2.5, 1, "x", 0);
    EXPECT_EQ(sds_entmake(data), STATUS_OK);
    sds_relrb(data);
    EntityName text = {};
    sds_entlast(&text);
    return text;
}

// A distance is stored with two decimals, so 1.234 becomes 1.23, and Through is stored as 0. Enter
// and Escape store nothing.
TEST(Exoffset, TheFirstRunShowsTheDefaultsAndEachDistanceAnswerWritesItsOwnValue) {
    struct Case {
        const char* answer;
        const char* stored;
    } cases[] = {{"2.5", "2.50"}, {"1.234", "1.23"}, {"T", "0"}, {"", "(none)"}, {"::escape", "(none)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Each case needs a session and an ini file of its own, since a distance stored by an
        // earlier case would replace the Through default expected below.
        host::TestSession session(VORL_HOST_DIR);
        std::string ini = UseOwnIniFile(session);
        SetVariable("CMDECHO", 1);
        RunLines(session, {"EXOFFSET", c.answer, "::escape"});
        EXPECT_THAT(session.Transcript(),
                    HasSubstr("\n设置: 距离 = Through, 图层 = Source, 偏移类型 = Normal"));
        EXPECT_THAT(session.Transcript(), HasSubstr("\n指定偏移距离或[通过(T)]<T>:"));
        EXPECT_EQ(IniValue(ini, "EXOFFSET-DIST"), c.stored);
        // A distance answer must leave the layer mode's entry alone.
        EXPECT_EQ(IniValue(ini, "EXOFFSET-LAYERMODE"), "(none)");
        EXPECT_EQ(Variable("CMDECHO"), 1) << "put back";
        EXPECT_EQ(AnswerOf(session, "c:exoffset"), LINK_OK);
        ExpectNothingLeft();
    }
}

TEST(Exoffset, ZeroAndNegativeDistancesAreRefusedByTheInput) {
    host::TestSession session(VORL_HOST_DIR);
    std::string ini = UseOwnIniFile(session);
    // 0 and -3 are refused and the distance is asked for again, so 4 is the first answer that gets
    // stored.
    RunLines(session, {"EXOFFSET", "0", "-3", "4", "::escape"});
    EXPECT_EQ(IniValue(ini, "EXOFFSET-DIST"), "4.00");
}

TEST(Exoffset, OffsetsEachPickedObjectTowardsItsSidePoint) {
    host::TestSession session(VORL_HOST_DIR);
    std::string ini = UseOwnIniFile(session);
    EntityName line = MakeLine(0, 0, 10, 0);
    // The side point 25,5 lies inside this square, so the copy shrinks by 2.5 on each side: 20 to
    // 22.5 and 30 to 27.5 in x, 0 to 2.5 and 10 to 7.5 in y.
    EntityName square = MakePolyline({{20, 0, 0}, {30, 0, 0}, {30, 10, 0}, {20, 10, 0}}, true);
    RunLines(session, {"EXOFFSET", "2.5", Pick(line), "5,3", Pick(square), "25,5", "::escape"});
    std::vector<EntityName> all = Entities();
    ASSERT_EQ(all.size(), 4u) << session.Transcript();
    EXPECT_EQ(Types(), "LINE LWPOLYLINE LINE LWPOLYLINE");
    EXPECT_EQ(PointText(all[2], 10) + " " + PointText(all[2], 11), "0,2.5 10,2.5");
    EXPECT_EQ(PointsText(all[3], 10), "22.5,2.5 27.5,2.5 27.5,7.5 22.5,7.5");
    // Redraw mode 3 highlights and 4 takes the highlight off, so the line was lit once and put out
    // again after its copy was made.
    EXPECT_EQ(RedrawModes(session, line), (std::vector<int>{3, 4}));
    // The stored distance (two decimals) serves the next run; Through passes the copy through the point.
    RunLines(session, {"EXOFFSET", "", Pick(line), "5,-1", "::escape"});
    // The side point is 1 below the line, yet the copy lies 2.5 below it: with a distance set, the
    // point only chooses the side.
    EXPECT_EQ(PointText(Entities().back(), 10), "0,-2.5");
    RunLines(session, {"EXOFFSET", "T", Pick(line), "5,7", "::escape"});
    EXPECT_EQ(PointText(Entities().back(), 10), "0,7");
    EXPECT_EQ(AnswerOf(session, "c:exoffset"), LINK_OK);
    ExpectNothingLeft();
}

TEST(Exoffset, TextsAndObjectsOnLockedLayersAreFilteredOut) {
    host::TestSession session(VORL_HOST_DIR);
    UseOwnIniFile(session);
    // Layer flag 4 means locked.
    MakeLayer("LOCKED", 4);
    EntityName text = Text(0, 5);
    EntityName locked = MakePolyline({{0, 0, 0}, {10, 0, 0}}, false, "LOCKED");
    EntityName line = MakeLine(0, 20, 10, 20);
    // The two refused picks have no side point after them, because a filtered object leads
    // straight back to the object prompt. Only the line takes one, and its copy goes from y 20 to
    // 21.
    RunLines(session, {"EXOFFSET", "1", Pick(text), Pick(locked), Pick(line), "5,25", "::escape"});
    EXPECT_EQ(CountOf(session.Transcript(), kFiltered), 2);
    EXPECT_EQ(Types(), "TEXT LWPOLYLINE LINE LINE");
    EXPECT_EQ(PointText(Entities().back(), 10), "0,21");
}

TEST(Exoffset, CurrentLayerModeMovesEachCopyToTheCurrentLayer) {
    for (const char* mode : {"Current", "Source"}) {
        SCOPED_TRACE(mode);
        host::TestSession session(VORL_HOST_DIR);
        std::string ini = UseOwnIniFile(session);
        // The settings go into the ini file before the command starts, so the run must read them
        // from there; Enter then accepts the stored 1.00.
        SetIniValue(ini, "EXOFFSET-LAYERMODE", mode);
        SetIniValue(ini, "EXOFFSET-DIST", "1.00");
        MakeLayer("WALLS", 0);
        MakeLayer("NOTES", 0);
        SetVariable("CLAYER", "NOTES");
        // The line's layer differs from the current one, so the copy's layer shows which mode was
        // used.
        EntityName line = MakeLine(0, 0, 10, 0, "WALLS");
        // One copy on each side of the line, so the mode is tested on a second copy in the same
        // run too.
        RunLines(session, {"EXOFFSET", "", Pick(line), "5,3", Pick(line), "5,-3", "::escape"});
        std::vector<EntityName> all = Entities();
        ASSERT_EQ(all.size(), 3u);
        const std::string expected = std::string(mode) == "Current" ? "NOTES" : "WALLS";
        EXPECT_EQ(LayerOf(all[1]), expected);
        EXPECT_EQ(LayerOf(all[2]), expected);
        EXPECT_THAT(session.Transcript(),
                    HasSubstr("\n设置: 距离 = 1.00, 图层 = " + std::string(mode) + ", 偏移类型 = Normal"));
    }
}

TEST(Exoffset, UndoTakesBackTheCopiesOfThisRunNewestFirst) {
    host::TestSession session(VORL_HOST_DIR);
    UseOwnIniFile(session);
    EntityName line = MakeLine(0, 0, 10, 0);
    // Two undos after three copies take the newest two; a further copy comes after the first.
    RunLines(session, {"EXOFFSET", "1", Pick(line), "5,1", Pick(line), "5,2", Pick(line), "5,3", "U", "U",
                       Pick(line), "5,-1", "::escape"});
    std::vector<EntityName> all = Entities();
    // The side points 5,1, 5,2 and 5,3 all give a copy at y 1, since the distance is 1. After two
    // undos one of these is left, and the later pick adds the copy at y -1.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(PointText(all[1], 10), "0,1");
    EXPECT_EQ(PointText(all[2], 10), "0,-1");
    EXPECT_THAT(session.Transcript(), Not(HasSubstr(kAllUndone)));
    // A new run undoes only its own copies: three, one of them from the side prompt, then nothing.
    RunLines(session, {"EXOFFSET", "", Pick(line), "5,4", Pick(line), "5,5", Pick(line), "5,6", "U",
                       Pick(line), "U", "", "U", "U", "::escape"});
    // The second run starts with these three entities and adds three copies. The first U takes the
    // third copy, the U at the side prompt the second, Enter returns to the object prompt, and the
    // next U takes the first.
    EXPECT_EQ(Entities().size(), 3u);
    // The last U finds the run's own list empty and gets the message, although copies of the first
    // run are still in the drawing.
    EXPECT_EQ(CountOf(session.Transcript(), kAllUndone), 1);
    EXPECT_EQ(AnswerOf(session, "c:exoffset"), LINK_OK);
    ExpectNothingLeft();
}

TEST(Exoffset, EnterOrEscapeAtTheSidePromptGoesBackToTheObjectPromptUnhighlighted) {
    for (const char* answer : {"", "::escape"}) {
        SCOPED_TRACE(answer);
        host::TestSession session(VORL_HOST_DIR);
        UseOwnIniFile(session);
        EntityName line = MakeLine(0, 0, 10, 0);
        RunLines(session, {"EXOFFSET", "1", Pick(line), answer, Pick(line), "5,1", "::escape"});
        EXPECT_EQ(Types(), "LINE LINE");
        // One highlight and one removal for the abandoned pick, then the same pair for the pick
        // that made a copy.
        EXPECT_EQ(RedrawModes(session, line), (std::vector<int>{3, 4, 3, 4}));
        // The prompt comes at the start, after the side prompt is left, and after the copy; the
        // closing Escape answers the third.
        EXPECT_EQ(CountOf(session.Transcript(), "\n选择偏移对象或[选项(O)/取消(U)]: "), 3);
        ExpectNothingLeft();
    }
}

TEST(Exoffset, TheOptionsMenuSetsTheGapTypeLayerModeAndDistance) {
    // An L, east then north: its outer corner (below, right) is closed as the gap type says.
    struct Case {
        const char* gap;
        int value;
        // The offset edges lie on y = -1 and x = 11. Normal extends them to 11,-1; the fillet is
        // an arc of radius 1 about 10,0 from 10,-1 to 11,0. The chamfer touches that arc at its
        // middle, on the line x - y = 10 + 1.4142, which meets the edges at 10.4142,-1 and
        // 11,-0.4142.
        const char* vertices;
    } cases[] = {
        {"N", 0, "0,-1 11,-1 11,10"},
        {"F", 1, "0,-1 10,-1 11,0 11,10"},
        {"C", 2, "0,-1 10.4142,-1 11,-0.414214 11,10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        host::TestSession session(VORL_HOST_DIR);
        std::string ini = UseOwnIniFile(session);
        // N starts from 2 and C from 0, so in those cases only the command can have brought the
        // variable to the expected value.
        SetVariable("OFFSETGAPTYPE", 2 - c.value);
        EntityName ell = MakePolyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, false);
        // The options menu stays open from one setting to the next until Enter leaves it, so gap
        // type, layer mode and distance are all set in one visit.
        RunLines(session,
                 {"EXOFFSET", "", "O", "G", c.gap, "L", "C", "D", "1", "", Pick(ell), "5,-3", "::escape"});
        EXPECT_EQ(Variable("OFFSETGAPTYPE"), c.value);
        // The layer mode is kept as a whole word though it was answered with one letter, while the
        // gap type goes to the host's variable.
        EXPECT_EQ(IniValue(ini, "EXOFFSET-LAYERMODE"), "Current");
        EXPECT_EQ(IniValue(ini, "EXOFFSET-DIST"), "1.00");
        ASSERT_EQ(Entities().size(), 2u);
        EXPECT_EQ(PointsText(Entities()[1], 10), c.vertices);
        EXPECT_THAT(session.Transcript(), HasSubstr("\n为PLINE对象指定偏移类型[正常(N)/圆角(F)/倒角(C)]<"));
    }
}

TEST(Exoffset, IniValuesAreReadWhole) {
    host::TestSession session(VORL_HOST_DIR);
    std::string ini = UseOwnIniFile(session);
    // Longer than any fixed buffer of thirty characters would keep.
    SetIniValue(ini, "EXOFFSET-DIST", "000000000000000000000000000000000000002.25");
    EntityName line = MakeLine(0, 0, 10, 0);
    RunLines(session, {"EXOFFSET", "", Pick(line), "5,3", "::escape"});
    EXPECT_THAT(session.Transcript(), HasSubstr("\n设置: 距离 = 2.25,"));
    // The first thirty characters are all zeros, so a value cut there would read as 0; the copy at
    // 2.25 shows that the end was read too.
    EXPECT_EQ(PointText(Entities().back(), 10), "0,2.25");
}

} // namespace
