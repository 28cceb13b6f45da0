// EXTRIM: everything crossing a picked boundary cut away on the side pointed to, side after side;
// refusals of other types and of self-crossing polylines; the boundary, layers, user system, view
// and variables as they were, and no invisible helper left behind.
#include "draw_test_support.h"

#include "geometry/view_frames.h"
#include "host/session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace draw_testing;
using ::testing::HasSubstr;
using ::testing::Not;

// Objects with group 60 set to 1 (the command's invisible helpers).
int InvisibleCount() {
    // The walk covers the active drawing's entity slots, so a helper is found whatever its type or
    // layer.
    int count = 0;
    host::Drawing& drawing = *host::Session::Get().active();
    for (host::Slot slot = drawing.FirstEntity(); slot; slot = drawing.NextEntity(slot)) {
        const host::DbObject* object = drawing.Object(slot);
        const host::Group* visibility = object->Find(60);
        // Erased objects are left out, and an object without group 60 counts as visible.
        if (!object->erased() && visibility && visibility->integer() == 1)
            ++count;
    }
    return count;
}

// Start and end in one string, so a comparison also shows which end of a line was moved.
std::string Ends(const EntityName& line) { return PointText(line, 10) + " " + PointText(line, 11); }

// No data comes back for an erased entity. After the release the pointer is only compared with
// null, not followed.
bool Erased(const EntityName& entity) {
    ResultBuffer* list = sds_entget(&entity);
    sds_relrb(list);
    return list == nullptr;
}

// The user system and the view, to compare before and after.
std::string UcsAndView() {
    const host::Frame ucs = host::CurrentUcs();
    char text[160];
    // %g keeps six significant digits, so tiny rounding differences in a restored frame do not
    // make the texts differ.
    std::snprintf(text, sizeof text, "%g,%g,%g %g,%g,%g ", ucs.origin.x, ucs.origin.y, ucs.origin.z,
                  ucs.xAxis.x, ucs.xAxis.y, ucs.xAxis.z);
    return text + PointVariableText("VIEWCTR") + " " + std::to_string(host::RealVariable("VIEWSIZE"));
}

// Shared end check for the runs that return normally, including those that refuse the boundary: a
// refusal still answers LINK_OK and must leave no helper behind.
void ExpectCleanRun(host::TestSession& session) {
    EXPECT_EQ(AnswerOf(session, "C:extrim"), LINK_OK);
    EXPECT_EQ(InvisibleCount(), 0);
    ExpectNothingLeft();
}

TEST(ExtendedTrim, ALineCutsWhatCrossesItAboveThenBelow) {
    host::TestSession session(VORL_HOST_DIR);
    EntityName boundary = MakeLine(0, 0, 10, 0);
    EntityName a = MakeLine(2, -5, 2, 5), b = MakeLine(5, -3, 6, 4);
    // Neither line crosses the boundary: one lies wholly on the side pointed to, the other passes
    // beyond the boundary's end. Both must keep their full length.
    EntityName above = MakeLine(1, 1, 9, 1), beside = MakeLine(20, -5, 20, 5);
    RunLines(session, {"EXTRIM", Pick(boundary), "5,3", ""});
    EXPECT_EQ(Ends(a), "2,-5 2,0");
    // The line climbs 7 while x grows by 1, and reaches y 0 after 3/7 of its length, at x 5.42857.
    EXPECT_EQ(Ends(b), "5,-3 5.42857,0");
    EXPECT_EQ(Ends(above), "1,1 9,1");
    EXPECT_EQ(Ends(beside), "20,-5 20,5");
    EXPECT_EQ(Ends(boundary), "0,0 10,0");
    ExpectCleanRun(session);

    // Two sides in one run: what crosses loses both parts.
    EntityName c = MakeLine(8, -2, 8, 2);
    RunLines(session, {"EXTRIM", Pick(boundary), "5,3", "5,-3", ""});
    // The first side point cuts the line back to 8,-2 8,0; the second then takes this remainder,
    // so the entity itself is erased.
    EXPECT_TRUE(Erased(c));
    EXPECT_EQ(Ends(above), "1,1 9,1");
    EXPECT_EQ(Ends(boundary), "0,0 10,0");
    ExpectCleanRun(session);
}

TEST(ExtendedTrim, ASquareCutsOutsideOrInside) {
    // A side point and the ends expected afterwards of a line through the square, a line within it
    // and a line above it.
    struct Case {
        const char* side;
        const char* across;
        const char* inner;
        const char* outer;
    };
    for (const Case& c : {Case{"20,20", "0,5 10,5", "2,2 3,3", "-5,20 15,20"},
                          Case{"5,8", "-5,5 0,5", "2,2 3,3", "-5,20 15,20"}}) {
        host::TestSession session(VORL_HOST_DIR);
        EntityName square = MakePolyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true);
        EntityName across = MakeLine(-5, 5, 15, 5);
        EntityName inner = MakeLine(2, 2, 3, 3), outer = MakeLine(-5, 20, 15, 20);
        RunLines(session, {"EXTRIM", Pick(square), c.side, ""});
        // Inside, the line's part between the square's sides goes and its part outside the right
        // side is split off as a line of its own.
        EXPECT_EQ(Ends(across), c.across) << c.side;
        // These two do not cross the square, so they stay whole even when they lie on the side
        // being cut.
        EXPECT_EQ(Ends(inner), c.inner) << c.side;
        EXPECT_EQ(Ends(outer), c.outer) << c.side;
        EXPECT_EQ(PointsText(square, 10), "0,0 10,0 10,10 0,10");
        // Only the inside case has a side point starting with 5. There the original entity keeps
        // the left part, -5,5 0,5, and the right part is a new entity, the last in the drawing.
        if (*c.side == '5') {
            EXPECT_EQ(Ends(Entities().back()), "10,5 15,5");
        }
        ExpectCleanRun(session);
    }
}

TEST(ExtendedTrim, AnOpenPolylineWhoseEndsMeetCutsLikeAClosedOne) {
    host::TestSession session(VORL_HOST_DIR);
    // The last vertex repeats the first, but the polyline is not flagged as closed.
    EntityName square = MakePolyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}}, false);
    EntityName across = MakeLine(-5, 5, 15, 5), up = MakeLine(3, -5, 3, 15);
    RunLines(session, {"EXTRIM", Pick(square), "20,20", ""});
    EXPECT_EQ(Ends(across), "0,5 10,5");
    EXPECT_EQ(Ends(up), "3,0 3,10");
    // The boundary must keep all five vertices and not lose the repeated one.
    EXPECT_EQ(PointsText(square, 10), "0,0 10,0 10,10 0,10 0,0");
    ExpectCleanRun(session);
}

TEST(ExtendedTrim, AnOpenPolylineWithArcsIsABoundaryAndComesBackWithItsWidth) {
    host::TestSession session(VORL_HOST_DIR);
    // Arcs up and down between straight pieces, drawn 2 wide.
    EntityName wave = MakePolyline({{0, 0, 0.5}, {10, 0, 0}, {20, 0, -0.5}, {30, 0, 0}}, false);
    // The width is added by appending group 43 to the polyline's own data and writing it back. The
    // appended node then belongs to the list and is released with it.
    ResultBuffer* data = sds_entget(&wave);
    ResultBuffer* tail = data;
    while (tail->next)
        tail = tail->next;
    tail->next = sds_buildlist(43, 2.0, 0);
    ASSERT_EQ(sds_entmod(data), STATUS_OK);
    sds_relrb(data);
    EntityName crossing = MakeLine(15, -4, 15, 4), overArc = MakeLine(5, -8, 5, 8);
    const std::string before = PointsText(wave, 10) + " | " + RealsText(wave, 42);
    RunLines(session, {"EXTRIM", Pick(wave), "15,3", ""});
    EXPECT_THAT(session.Transcript(), Not(HasSubstr("自相交")));
    // Trimmed at the centre line, not at the edges of the width.
    EXPECT_EQ(Ends(crossing), "15,-4 15,0");
    EXPECT_EQ(PointText(overArc, 10), "5,-8");
    // A bulge of 0.5 on a chord of 10 gives an arc of height 0.5 * 10 / 2 = 2.5, and a positive
    // bulge on an eastward piece hangs below it. The substr skips the "5," in front of the y
    // value.
    EXPECT_NEAR(std::stod(PointText(overArc, 11).substr(2)), -2.5, 1e-6);
    EXPECT_EQ(PointsText(wave, 10) + " | " + RealsText(wave, 42), before);
    EXPECT_EQ(RealOf(wave, 43), 2.0);
    // The polyline and the two lines and nothing else: no copy of the boundary remains.
    EXPECT_EQ(Types(), "LWPOLYLINE LINE LINE");
    ExpectCleanRun(session);
}

TEST(ExtendedTrim, ASelfCrossingPolylineIsRefusedAndLeavesUcsAndViewAsTheyWere) {
    host::TestSession session(VORL_HOST_DIR);
    // The first and third edges cross at 5,5.
    EntityName eight = MakePolyline({{0, 0, 0}, {10, 10, 0}, {10, 0, 0}, {0, 10, 0}}, false);
    MakeLine(2, -5, 2, 15);
    // The user system is moved off the world origin first; otherwise a command that reset it to
    // the world system would go unnoticed.
    RunLines(session, {"UCS", "ZA", "3,4,0", "3,4,1"});
    const std::string drawing = DrawingText(), place = UcsAndView();
    RunLines(session, {"EXTRIM", Pick(eight), "5,12", "::escape"});
    EXPECT_THAT(session.Transcript(), HasSubstr("选择的实体不能有自相交的边."));
    EXPECT_EQ(DrawingText(), drawing);
    EXPECT_EQ(UcsAndView(), place);
    ExpectCleanRun(session);
}

TEST(ExtendedTrim, LockedLayersAreLockedAgainAfterTheTrim) {
    host::TestSession session(VORL_HOST_DIR);
    MakeLayer("EDGE", 4);
    // The boundary's layer and the current layer are separate and both locked, so each has to be
    // locked again.
    MakeLayer("CURRENT", 4);
    SetVariable("CLAYER", "CURRENT");
    EntityName edge = MakePolyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, false, "EDGE");
    EntityName crossing = MakeLine(5, -5, 5, 5);
    RunLines(session, {"EXTRIM", Pick(edge), "5,-3", ""});
    // The side point lies below the edge, so the lower half goes and the part from y 0 up stays.
    EXPECT_EQ(Ends(crossing), "5,0 5,5");
    EXPECT_EQ(LayerState("EDGE"), "on locked");
    EXPECT_EQ(LayerState("CURRENT"), "on locked");
    EXPECT_EQ(CurrentLayer(), "CURRENT");
    EXPECT_EQ(PointsText(edge, 10), "0,0 10,0 10,10");
    ExpectCleanRun(session);
}

TEST(ExtendedTrim, ABoundaryOfLessThanTwoDistinctPointsEndsThePassWithUcsAndViewBack) {
    host::TestSession session(VORL_HOST_DIR);
    Point3 centre = {5, 5, 0};
    // With a radius of 0.00002 the points taken along the circle fall together, so they form no
    // usable boundary.
    EntityName dot = runtime_testing::Make(sds_buildlist(TYPE_GROUP0, "CIRCLE", 10, centre, 40, 0.00002, 0));
    // This line runs through the circle's centre, so there is something a trim could have changed.
    MakeLine(0, 5, 10, 5);
    RunLines(session, {"UCS", "ZA", "1,0,0", "1,0,1"});
    const std::string drawing = DrawingText(), place = UcsAndView();
    // No Enter follows the side point: the pass ends by itself and does not ask for another side.
    RunLines(session, {"EXTRIM", Pick(dot), "5,6"});
    EXPECT_EQ(DrawingText(), drawing);
    EXPECT_EQ(UcsAndView(), place);
    EXPECT_EQ(CountOf(session.Transcript(), "请选择修剪一边:"), 1);
    ExpectCleanRun(session);
}

TEST(ExtendedTrim, ATextIsNoBoundary) {
    host::TestSession session(VORL_HOST_DIR);
    Point3 at = {0, 0, 0};
    EntityName text = runtime_testing::Make(sds_buildlist(TYPE_GROUP0, "TEXT", 10, at, 40, 2.0, 1, "AB", 0));
    // The line passes through the text, so an unchanged drawing means that no trim took place.
    MakeLine(1, -5, 1, 5);
    const std::string before = DrawingText();
    RunLines(session, {"EXTRIM", Pick(text), "1,3"});
    EXPECT_EQ(DrawingText(), before);
    // No host command may be left waiting for input after the refusal.
    EXPECT_EQ(PendingCommand(), "");
    // The side is asked for once even with a text picked; the refusal shows in what happens after
    // the side point.
    EXPECT_EQ(CountOf(session.Transcript(), "请选择修剪一边:"), 1);
    ExpectCleanRun(session);
}

TEST(ExtendedTrim, TheEightVariablesAndTheUcsIconComeBack) {
    host::TestSession session(VORL_HOST_DIR);
    EntityName boundary = MakeLine(0, 0, 10, 0);
    MakeLine(5, -5, 5, 5);
    // Only the first entry spells out std::pair; the list's element type is deduced from it and
    // the others convert to it.
    for (auto [name, value] : {std::pair{"REGENMODE", 0},
                               {"OSMODE", 37},
                               {"ATTREQ", 1},
                               {"PLINETYPE", 0},
                               {"GRIDMODE", 1},
                               {"UCSICON", 3}})
        SetVariable(name, value);
    SetReal("OFFSETDIST", 2.5);
    SetReal("PLINEWID", 0.25);
    SetVariable("CELTYPE", "BYBLOCK");
    // Read back after setting, because the host may keep the name in its own spelling.
    const std::string celtype = host::TextVariable("CELTYPE");
    RunLines(session, {"EXTRIM", Pick(boundary), "5,3", ""});
    EXPECT_EQ(Variable("REGENMODE"), 0);
    EXPECT_EQ(Variable("OSMODE"), 37);
    EXPECT_EQ(host::RealVariable("OFFSETDIST"), 2.5);
    EXPECT_EQ(Variable("ATTREQ"), 1);
    EXPECT_EQ(Variable("PLINETYPE"), 0);
    EXPECT_EQ(Variable("GRIDMODE"), 1);
    EXPECT_EQ(host::RealVariable("PLINEWID"), 0.25);
    EXPECT_EQ(host::TextVariable("CELTYPE"), celtype);
    // Makes sure that the setting took effect: with ByLayer still current, the comparison above
    // would prove nothing.
    EXPECT_NE(celtype, "ByLayer");
    EXPECT_EQ(Variable("UCSICON"), 3);
    EXPECT_EQ(Variable("HIGHLIGHT"), 1);
    ExpectCleanRun(session);
}

TEST(ExtendedTrim, AMissedPickEndsTheCommandWithThePicksStatus) {
    host::TestSession session(VORL_HOST_DIR);
    MakeLine(0, 0, 10, 0);
    // Nothing lies at 50,50, so the pick fails and the command ends before it asks for a side.
    RunLines(session, {"OFFSETDIST", "2.5", "EXTRIM", "::pick 50,50"});
    EXPECT_EQ(AnswerOf(session, "C:extrim"), LINK_ERROR);
    // The variable must hold its value on this early way out too, not only after a finished trim.
    EXPECT_EQ(host::RealVariable("OFFSETDIST"), 2.5);
    EXPECT_THAT(session.Transcript(), Not(HasSubstr("请选择修剪一边")));
    ExpectNothingLeft();
}

} // namespace
