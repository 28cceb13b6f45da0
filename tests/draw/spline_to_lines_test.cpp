// SPLINE2LINE and ARCSUM: splines replaced by chains of lines counted from their length and the
// stored settings, on the spline's layer and in its colour, in any UCS; the total length of curves.
#include "draw_test_support.h"

#include "host/session.h"

#include <winbase.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace draw_testing;
using ::testing::HasSubstr;
using ::testing::Not;

// A spline of degree 1 through the points: its length is that of the polyline they make.
EntityName MakeSpline(std::initializer_list<std::array<double, 2>> points, bool closed = false,
                      const char* layer = "0", int colour = -1) {
    // Group 70 holds flags: 8 for a planar spline, plus 1 when closed, hence 9. Group 71 is the
    // degree.
    ResultBuffer* list = sds_buildlist(TYPE_GROUP0, "SPLINE", 8, layer, 70, closed ? 9 : 8, 71, 1, 0);
    ResultBuffer* last = list;
    // Later groups are hung on the tail, so the points keep the order in which they were given.
    while (last->next)
        last = last->next;
    // A negative colour leaves group 62 out, and the spline then takes its colour from its layer.
    if (colour >= 0) {
        last->next = sds_buildlist(62, colour, 0);
        last = last->next;
    }
    for (const auto& point : points) {
        Point3 at = {point[0], point[1], 0};
        last->next = sds_buildlist(10, at, 0);
        last = last->next;
    }
    EXPECT_EQ(sds_entmake(list), STATUS_OK);
    // The list still belongs to the caller after sds_entmake and is released here; the new entity
    // is then fetched by name as the last one in the drawing.
    sds_relrb(list);
    EntityName made = {};
    sds_entlast(&made);
    return made;
}

// Radius 1 gives a circumference of 2 pi, which the ARCSUM test expects as 6.28.
EntityName MakeCircle(double x, double radius) {
    Point3 centre = {x, 0, 0};
    ResultBuffer* list = sds_buildlist(TYPE_GROUP0, "CIRCLE", 10, centre, 40, radius, 0);
    EXPECT_EQ(sds_entmake(list), STATUS_OK);
    sds_relrb(list);
    EntityName made = {};
    sds_entlast(&made);
    return made;
}

// Keeps the order of Entities(), on which Chain relies to follow the lines from one end to the
// other, and the colour test to tell one spline's lines from the next.
std::vector<EntityName> OfType(const char* type) {
    std::vector<EntityName> found;
    for (const EntityName& entity : Entities())
        if (TextOf(entity, 0) == type)
            found.push_back(entity);
    return found;
}

// The lines as one chain "x,y x,y ..." when each starts where the one before ends.
std::string Chain() {
    // Stays empty when the drawing has no lines, so a test that only looks for "broken" must also
    // check the line count.
    std::string chain;
    std::string end;
    for (const EntityName& line : OfType("LINE")) {
        if (chain.empty())
            chain = PointText(line, 10);
        else if (PointText(line, 10) != end)
            return "broken at " + PointText(line, 10);
        // Ends are compared as printed text, so differences too small to be printed do not break
        // the chain.
        end = PointText(line, 11);
        chain += " " + end;
    }
    return chain;
}

TEST(Spline2Line, TheLineCountFollowsLengthAndSettings) {
    struct Case {
        const char* what;
        std::initializer_list<std::array<double, 2>> points;
        bool closed;
        const char* minLength;
        const char* maxCount;
        std::size_t lines;
    };
    // The counts fit the whole part of length / minlength, plus 1, held between 3 and maxcount.
    // Length 10 at the default of 1 gives 11; length 0.5 gives 1, raised to 3; length 16 at 8
    // gives 2 + 1 = 3; length 10 at 0.5 gives 21, cut to 7. A maxcount below 3 is itself raised to
    // 3.
    const Case cases[] = {
        {"length 10", {{0, 0}, {10, 0}}, false, nullptr, nullptr, 11},
        {"length 0.5", {{0, 0}, {0.5, 0}}, false, nullptr, nullptr, 3},
        {"closed, length 16 at 8", {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}, true, "8.00", nullptr, 3},
        {"open, length 2", {{0, 0}, {2, 0}}, false, "1.0", nullptr, 3},
        {"minlength 0 counts as 1", {{0, 0}, {10, 0}}, false, "0", nullptr, 11},
        {"minlength text counts as 1", {{0, 0}, {10, 0}}, false, "abc", nullptr, 11},
        {"maxcount 2 counts as 3", {{0, 0}, {10, 0}}, false, nullptr, "2", 3},
        {"maxcount limits", {{0, 0}, {10, 0}}, false, "0.5", "7", 7},
    };
    for (const Case& c : cases) {
        host::TestSession session(VORL_HOST_DIR);
        std::string ini = UseOwnIniFile(session);
        // A null setting is not written at all, so the command's own default is tested and not a
        // stored value.
        if (c.minLength)
            WritePrivateProfileStringA("SPLINE2LINE", "minlength", c.minLength, ini.c_str());
        if (c.maxCount)
            WritePrivateProfileStringA("SPLINE2LINE", "maxcount", c.maxCount, ini.c_str());
        EntityName spline = MakeSpline(c.points, c.closed);
        RunLines(session, {"SPLINE2LINE", Pick(spline), ""});
        EXPECT_EQ(OfType("LINE").size(), c.lines) << c.what;
        EXPECT_TRUE(OfType("SPLINE").empty()) << c.what;
        EXPECT_THAT(Chain(), Not(HasSubstr("broken"))) << c.what;
        EXPECT_EQ(AnswerOf(session, "c:spline2line"), LINK_OK);
        ExpectNothingLeft();
    }
}

TEST(Spline2Line, LinesTakeTheSplinesLayerAndColourAndTheCurrentLayerStays) {
    host::TestSession session(VORL_HOST_DIR);
    MakeLayer("CURVES", 0, 5);
    EntityName red = MakeSpline({{0, 0}, {1, 0}}, false, "CURVES", 1);
    // Without a colour of its own, this spline shows whether its lines follow the layer too.
    EntityName plain = MakeSpline({{0, 5}, {1, 5}}, false, "CURVES");
    RunLines(session, {"SPLINE2LINE", Pick(red), Pick(plain), ""});
    std::vector<EntityName> lines = OfType("LINE");
    // Each spline has length 1, which gives the least count of 3 lines, so two make 6.
    ASSERT_EQ(lines.size(), 6u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(LayerOf(lines[i]), "CURVES");
        // The lines come in the order of picking: the first three from the red spline with colour
        // 1, the rest with 256, which means by layer, and not the layer's colour copied onto them.
        EXPECT_EQ(ColourOf(lines[i]), i < 3 ? 1 : 256) << i;
    }
    EXPECT_EQ(CurrentLayer(), "0");
    ExpectNothingLeft();
}

TEST(Spline2Line, LinesJoinOnTheSplineInATurnedUcs) {
    host::TestSession session(VORL_HOST_DIR);
    EntityName spline = MakeSpline({{10, 0}, {10, 2}});
    // The origin moves to 5,5 and the X axis points along the world's Y, a quarter turn. World
    // point 10,0 is then -5,-5 in this system, so a point left unconverted would put the lines
    // visibly elsewhere.
    RunLines(session, {"UCS", "3Point", "5,5", "5,6", "4,5", "SPLINE2LINE", Pick(spline), ""});
    // LINE ends are stored in world coordinates, so the expected text is free of the UCS: length 2
    // in three equal parts of 0.666667.
    EXPECT_EQ(Chain(), "10,0 10,0.666667 10,1.33333 10,2");
}

TEST(Spline2Line, LockedSplinesNothingCollectedAndTheCrossingWindow) {
    host::TestSession session(VORL_HOST_DIR);
    // Flag 4 marks the layer as locked.
    MakeLayer("LOCKED", 4);
    EntityName locked = MakeSpline({{0, 0}, {1, 0}}, false, "LOCKED");
    MakeSpline({{0, 3}, {1, 3}}, false, "LOCKED");
    EntityName free = MakeSpline({{0, 6}, {1, 6}});
    // The direct pick of a locked spline is refused with its own message. The two corners then
    // enclose all three splines, of which the two locked ones are counted and dropped, leaving one
    // to convert.
    RunLines(session, {"SPLINE2LINE", Pick(locked), "-5,-5", "2,7", ""});
    std::string transcript = session.Transcript();
    EXPECT_THAT(transcript, HasSubstr("实体位于一个锁定图层上。\n"));
    EXPECT_THAT(transcript, HasSubstr("找到 3 个.\n"));
    EXPECT_THAT(transcript, HasSubstr("2个在锁定图层上。\n"));
    // Both locked splines survive, and the free one is replaced by its 3 lines.
    EXPECT_EQ(OfType("SPLINE").size(), 2u);
    EXPECT_EQ(OfType("LINE").size(), 3u);
    EXPECT_FALSE(SameName(OfType("SPLINE")[0], free));
    RunLines(session, {"SPLINE2LINE", ""});
    EXPECT_THAT(session.Transcript(), HasSubstr("没有选择。\n"));
    ExpectNothingLeft();
}

TEST(Spline2Line, SettingsAreTypedOrMeasured) {
    host::TestSession session(VORL_HOST_DIR);
    std::string ini = UseOwnIniFile(session);
    // Both settings are stored as soon as they are typed, so Escape at the selection that follows
    // does not lose them. The length is written with two decimals, the count as a whole number.
    RunLines(session, {"SPLINE2LINE", "S", "2.5", "40", "::escape"});
    char value[64] = "";
    GetPrivateProfileStringA("SPLINE2LINE", "minlength", "", value, sizeof value, ini.c_str());
    EXPECT_STREQ(value, "2.50");
    GetPrivateProfileStringA("SPLINE2LINE", "maxcount", "", value, sizeof value, ini.c_str());
    EXPECT_STREQ(value, "40");
    // The second S measures the length between two points. The repeated 0,0 gives distance 0 and
    // is refused, and the next point, 3,4, is measured from the first one: 5, stored as 5.00. The
    // empty answer then keeps the count of 40.
    RunLines(session, {"SPLINE2LINE", "S", "S", "0,0", "0,0", "3,4", "", "::escape"});
    EXPECT_THAT(session.Transcript(), HasSubstr("\n起始点距离应大于0!"));
    GetPrivateProfileStringA("SPLINE2LINE", "minlength", "", value, sizeof value, ini.c_str());
    EXPECT_STREQ(value, "5.00");
    GetPrivateProfileStringA("SPLINE2LINE", "maxcount", "", value, sizeof value, ini.c_str());
    EXPECT_STREQ(value, "40");
    ExpectNothingLeft();
}

TEST(ArcSum, TotalsTheLengthsOfTheSelectedCurves) {
    host::TestSession session(VORL_HOST_DIR);
    EntityName circle = MakeCircle(0, 1);
    RunLines(session, {"ARCSUM", Select({circle}), ""});
    EXPECT_THAT(session.Transcript(), HasSubstr("\n总长 = 6.28 ."));
    EntityName line = MakeLine(0, 0, 3, 4);
    EntityName spline = MakeSpline({{0, 0}, {1, 0}, {1, 1}});
    // The circle's 6.28, the line's 5 (a 3-4-5 triangle) and the spline's two legs of 1 make
    // 13.28. The total starts afresh in each run, or the circle from the first run would be
    // counted twice.
    RunLines(session, {"ARCSUM", Select({circle, line, spline}), ""});
    EXPECT_THAT(session.Transcript(), HasSubstr("\n总长 = 13.28 ."));
    EXPECT_EQ(AnswerOf(session, "C:ArcSum"), LINK_OK);
    // An empty selection makes the command answer with an error.
    RunLines(session, {"ARCSUM", ""});
    EXPECT_EQ(AnswerOf(session, "C:ArcSum"), LINK_ERROR);
    ExpectNothingLeft();
}

} // namespace
