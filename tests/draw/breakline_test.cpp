// BREAKLINE: its options and their ini keys, and the built-in symbol of sPecify cut into lines and
// lightweight polylines.
#include "draw_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace draw_testing;
using ::testing::HasSubstr;

// The pick of the entity at a point, as entsel takes it.
std::string PickAt(const EntityName& entity, const char* point) { return Pick(entity) + " " + point; }

TEST(BreakLineOptions, SizeAndExtensionAreWrittenWithTwoDecimals) {
    struct Case {
        const char* what;
        std::vector<std::string> answers;
        const char* size;
        const char* extension;
        const char* message;
    };
    const Case cases[] = {
        {"Enter keeps the size and still writes it", {"S", ""}, "1.00", "(none)", ""},
        {"a size must be above 0", {"S", "-2", "0", "2.5"}, "2.50", "(none)", "\n值必须为正且非零。"},
        {"an extension may be 0, not below", {"E", "-1", "0"}, "(none)", "0.00", "\n值必须为正。"},
        {"both, the prompt shows the value",
         {"s", "0.127", "e", "3"},
         "0.13",
         "3.00",
         "\n折线延伸距离<2.50>:"},
    };
    // Each case runs in a new session with its own ini file. An option that was not chosen must
    // stay "(none)" there: choosing S alone writes Breakline-Size and leaves Breakline-Exe absent.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        std::string ini = UseOwnIniFile(session);
        std::vector<std::string> lines = {"BREAKLINE"};
        lines.insert(lines.end(), c.answers.begin(), c.answers.end());
        // This last Enter answers the main prompt and ends the command. In the first case the
        // Enter before it is the one that keeps the size.
        lines.push_back("");
        RunLines(session, lines);
        EXPECT_EQ(IniValue(ini, "Breakline-Size"), c.size);
        EXPECT_EQ(IniValue(ini, "Breakline-Exe"), c.extension);
        // The header line is printed before any option is answered, so it shows the defaults 1.00
        // and 2.50 even in the case that goes on to store 0.13 and 3.00.
        EXPECT_THAT(session.Transcript(), HasSubstr("\n块 = BRKLINE.DWG, 块尺寸 = 1.00, 块延伸 = 2.50"));
        // An empty message is found in any text, so the case without one passes here.
        EXPECT_THAT(session.Transcript(), HasSubstr(c.message));
        ExpectNothingLeft();
        EXPECT_EQ(AnswerOf(session, "C:BREAKLINE"), LINK_OK);
    }
}

TEST(BreakLineOptions, StoredSettingsAreReadWholeAndBadNumbersCountAsDefaults) {
    host::TestSession session(VORL_HOST_DIR);
    std::string ini = UseOwnIniFile(session);
    // 300 characters make a reader that cuts the value at a shorter fixed length show up in the
    // header line checked below.
    std::string longName(300, 'k');
    SetIniValue(ini, "Breakline-Block", (longName + ".dwg").c_str());
    // Text that is no number must give the default 1.00, while the valid "4" beside it is still
    // used and shown as 4.00.
    SetIniValue(ini, "Breakline-Size", "wide");
    SetIniValue(ini, "Breakline-Exe", "4");
    RunLines(session, {"BREAKLINE", "X"});
    EXPECT_THAT(session.Transcript(), HasSubstr("\n块 = " + longName + ".dwg, 块尺寸 = 1.00, 块延伸 = 4.00"));
    ExpectNothingLeft();
}

TEST(BreakLineOptions, ABlockThatCannotBeFoundIsAskedAgain) {
    host::TestSession session(VORL_HOST_DIR);
    std::string ini = UseOwnIniFile(session);
    // Set to 1 so that the check after the escape can tell a restored value from one left at 0.
    SetVariable("CMDECHO", 1);
    // The typed name gets the ending .DWG for the search. The escape then cancels the prompt that
    // follows the failed search, and the refused name must not reach the ini file.
    RunLines(session, {"BREAKLINE", "B", "nosuch", "::escape"});
    EXPECT_THAT(session.Transcript(), HasSubstr("\n为折线符号指定块名<BRKLINE.DWG>:"));
    EXPECT_THAT(session.Transcript(), HasSubstr("\n不能找到块nosuch.DWG"));
    EXPECT_EQ(IniValue(ini, "Breakline-Block"), "(none)");
    EXPECT_EQ(Variable("CMDECHO"), 1);
    ExpectNothingLeft();
}

// The symbol is centred on the point of the line nearest to the pick: (50,3) gives (50,0). At
// scale 10 the gap is 70 long, 35 to each side, so the line keeps 0 to 15 and a second line covers
// 85 to 100.
TEST(BuiltInBreakSymbol, ALineGetsTheZigzagInASeventyUnitGap) {
    host::TestSession session(VORL_HOST_DIR);
    UseOwnIniFile(session);
    SetReal("DIMSCALE", 10);
    MakeLayer("WALLS", 0);
    EntityName line = MakeLine(0, 0, 100, 0, "WALLS");
    ResultBuffer* data = sds_entget(&line);
    ResultBuffer* tail = data;
    while (tail->next)
        tail = tail->next;
    // The lineweight is appended to the list read from the entity, because MakeLine sets none. The
    // new pair is part of that list from here on, so the one sds_relrb below frees both.
    tail->next = sds_buildlist(370, 35, 0);
    ASSERT_EQ(sds_entmod(data), STATUS_OK);
    sds_relrb(data);
    SetVariable("OSMODE", 33);
    RunLines(session, {"BREAKLINE", "P", PickAt(line, "50,3"), "", ""});
    std::vector<EntityName> entities = Entities();
    ASSERT_EQ(Types(), "LINE LWPOLYLINE LINE");
    // The picked line itself is shortened and keeps its name. The symbol comes next in the
    // drawing, and the far piece is a new entity at the end.
    EXPECT_TRUE(SameName(entities[0], line));
    EXPECT_EQ(PointText(entities[0], 10) + " " + PointText(entities[0], 11), "0,0 15,0");
    EXPECT_EQ(PointText(entities[2], 10) + " " + PointText(entities[2], 11), "85,0 100,0");
    // The two inner points mirror each other through the centre (50,0): x is 50 - 17.2349 and 50 +
    // 17.2349, y is -34.866 and 34.866.
    EXPECT_EQ(PointsText(entities[1], 10), "15,0 32.7651,-34.866 67.2349,34.866 85,0");
    EXPECT_EQ(TextOf(entities[1], 8), "WALLS");
    ResultBuffer* symbol = sds_entget(&entities[1]);
    const ResultBuffer* weight = symbol;
    while (weight && weight->type != 370)
        weight = weight->next;
    // The search ends on null when the symbol has no group 370, so this must stop the test before
    // the value is read.
    ASSERT_TRUE(weight);
    EXPECT_EQ(weight->value.integer, 35);
    sds_relrb(symbol);
    EXPECT_EQ(Variable("OSMODE"), 33);
    ExpectNothingLeft();
}

// The first pick is nearest to the side from (0,100) back to (0,0), which runs downwards, so the
// symbol starts at y = 85 and ends at 15. In the second case a bulge of 0.2 on a chord of 100 puts
// the arc 10 below it, yet the symbol lies on the chord, from x = 115 to 185.
TEST(BuiltInBreakSymbol, PolylinesGetItOnTheNearestSegment) {
    struct Case {
        const char* what;
        std::initializer_list<std::array<double, 3>> points;
        bool closed;
        const char* pick;
        const char* symbol;
        const char* rest;
    };
    const Case cases[] = {
        {"the closing segment of a closed polyline",
         {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}},
         true,
         "1,50",
         "0,85 -34.866,67.2349 34.866,32.7651 0,15",
         "0,15 0,0 100,0 100,100 0,100 0,85"},
        {"the chord of an arc segment",
         {{0, 0, 0}, {100, 0, 0.2}, {200, 0, 0}},
         false,
         "150,-3",
         "115,0 132.765,-34.866 167.235,34.866 185,0",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        UseOwnIniFile(session);
        SetReal("DIMSCALE", 10);
        EntityName polyline = MakePolyline(c.points, c.closed);
        RunLines(session, {"BREAKLINE", "P", PickAt(polyline, c.pick), "", ""});
        std::vector<EntityName> entities = Entities();
        // A lower bound is enough to index the symbol at 1, since the number of pieces differs: a
        // closed polyline stays in one open piece that runs from one end of the gap round to the
        // other.
        ASSERT_GE(entities.size(), 2u);
        EXPECT_EQ(PointsText(entities[1], 10), c.symbol);
        // An empty rest means that the case does not check the remaining piece.
        if (*c.rest) {
            EXPECT_EQ(PointsText(entities[0], 10), c.rest);
        }
        ExpectNothingLeft();
    }
}

TEST(BuiltInBreakSymbol, ARaisedPolylineInATurnedUcs) {
    host::TestSession session(VORL_HOST_DIR);
    UseOwnIniFile(session);
    SetReal("DIMSCALE", 10);
    Point3 from = {0, 0, 0}, to = {100, 0, 0};
    // The list is built by hand because MakePolyline has no argument for the elevation, group 38.
    EntityName polyline = runtime_testing::Make(sds_buildlist(
        TYPE_GROUP0, "LWPOLYLINE", 90, static_cast<int32_t>(2), 70, 0, 38, 5.0, 10, from, 10, to, 0));
    // The UCS turned a quarter about z: world (50,1) is its (1,-50).
    RunLines(session,
             {"UCS", "3Point", "0,0", "0,1", "-1,0", "BREAKLINE", "P", PickAt(polyline, "1,-50"), "", ""});
    ASSERT_EQ(Types(), "LWPOLYLINE LWPOLYLINE LWPOLYLINE");
    std::vector<EntityName> entities = Entities();
    // The stored points do not depend on the current UCS, so they equal those of the unturned line
    // of 100 units, although the pick was given in UCS coordinates.
    EXPECT_EQ(PointsText(entities[1], 10), "15,0 32.7651,-34.866 67.2349,34.866 85,0");
    EXPECT_EQ(PointsText(entities[0], 10), "0,0 15,0");
    EXPECT_EQ(PointsText(entities[2], 10), "85,0 100,0");
    // The pieces keep the elevation 5 and the symbol between them must take it over.
    for (const EntityName& entity : entities)
        EXPECT_EQ(RealOf(entity, 38), 5);
    ExpectNothingLeft();
}

TEST(BuiltInBreakSymbol, ObjectsOnLockedLayersAndOtherTypesArePassedOver) {
    host::TestSession session(VORL_HOST_DIR);
    UseOwnIniFile(session);
    MakeLayer("LOCKED", 4);
    EntityName locked = MakeLine(0, 0, 100, 0, "LOCKED");
    Point3 centre = {0, 50, 0};
    // With its centre at (0,50) and radius 5 the circle passes through the pick (5,50), so it is
    // really hit and is refused for its type.
    EntityName circle = runtime_testing::Make(sds_buildlist(TYPE_GROUP0, "CIRCLE", 10, centre, 40, 5.0, 0));
    std::string before = DrawingText();
    RunLines(session, {"BREAKLINE", "P", PickAt(locked, "50,0"), PickAt(circle, "5,50"), "::escape"});
    EXPECT_EQ(DrawingText(), before);
    // The count of one shows that the locked line is reported and the circle does not bring the
    // same message.
    EXPECT_EQ(CountOf(session.Transcript(), "实体位于一个锁定图层上。"), 1);
    ExpectNothingLeft();
    EXPECT_EQ(AnswerOf(session, "C:BREAKLINE"), LINK_OK);
}

TEST(BuiltInBreakSymbol, EachPickIsOneStepOfTheCommandsUndoGroup) {
    host::TestSession session(VORL_HOST_DIR);
    UseOwnIniFile(session);
    EntityName line = MakeLine(0, 0, 100, 0);
    std::string before = DrawingText();
    // The second pick names the same line, left of the first break, where the shortened original
    // still lies. The two Enters end the picking and then the command, and a single U must bring
    // back the text from before both breaks.
    RunLines(session, {"BREAKLINE", "P", PickAt(line, "20,0"), PickAt(line, "5,0"), "", "", "U"});
    EXPECT_EQ(DrawingText(), before);
}

} // namespace
