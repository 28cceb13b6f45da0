// TRIM and EXTEND: which piece goes, what the object becomes (split, shortened, opened, an ARC for a
// CIRCLE), fences, edges by Enter, locked layers, the UCS plane, and EXTEND of lines and arcs.
#include "command_test_support.h"

#include "commands/entity_edit.h"
#include "commands/layer_records.h"
#include "commands/polylines.h"
#include "host/session.h"

#include <gmock/gmock.h>

#include <cmath>

namespace host::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Drives the TRIM and EXTEND commands on small drawings and checks the objects they leave. Most
// tests pass Trim a list that names the edges, an empty string that ends them, then picks or
// fences, and a last empty string that ends the command. Ends, Angles and Vertices read the result
// back as text for lines, arcs and polylines, and put coordinates and angles through Round so that
// expected values can be short literals. In several tests a later command works on what an earlier
// one left in the drawing, so the order of steps matters.
class TrimTest : public CommandTest {
protected:
    // Groups 10 and 11 are dereferenced unchecked, so the slot must hold an object that has both,
    // such as a LINE.
    std::string Ends(Slot slot) {
        const DbObject& line = Object(slot);
        return Text(line.Find(10)->point()) + " " + Text(line.Find(11)->point());
    }
    static std::string Text(const std::array<double, 3>& p) {
        char text[96];
        std::snprintf(text, sizeof text, "%g,%g,%g", Round(p[0]), Round(p[1]), Round(p[2]));
        return text;
    }
    // Rounds to six decimals so that noise from computing intersections doesn't reach the text.
    // Adding 0.0 turns a negative zero into a plain one: -1e-9 rounds to -0, which %g would print
    // as "-0".
    static double Round(double value) { return std::round(value * 1e6) / 1e6 + 0.0; }
    std::string Angles(Slot slot) {
        char text[64];
        std::snprintf(text, sizeof text, "%g-%g", Round(Object(slot).Find(50)->real()),
                      Round(Object(slot).Find(51)->real()));
        return text;
    }
    // A vertex reads "x,y", and a bulge is appended only when it isn't zero, so straight segments
    // stay short in the expected lists.
    std::vector<std::string> Vertices(Slot slot) {
        Polyline2d polyline;
        EXPECT_TRUE(ReadPolyline(drawing(), slot, polyline));
        std::vector<std::string> texts;
        for (const PolylineVertex& vertex : polyline.vertices) {
            char text[96];
            int length = std::snprintf(text, sizeof text, "%g,%g", Round(vertex.x), Round(vertex.y));
            if (vertex.bulge != 0.0)
                std::snprintf(text + length, sizeof text - length, " b%.5f", vertex.bulge);
            texts.push_back(text);
        }
        return texts;
    }
    // The items come by value because the command name is put in front of them. The result is only
    // the status of the command; a pick that cuts nothing still gives STATUS_OK, so tests must
    // check the objects or the transcript too.
    int Trim(std::vector<Item> items, const char* command = "_.trim") {
        items.insert(items.begin(), Item{TYPE_STRING, command});
        Chain chain(items);
        return sds_cmd(chain.head());
    }
};

TEST_F(TrimTest, APickBetweenTwoEdgesSplitsALineAndTheFirstPieceKeepsTheName) {
    AddLayer("pipes", 4);
    Slot left = AddLine(2, -5, 2, 5);
    Slot right = AddLine(6, -5, 6, 5);
    Slot line = AddLine(0, 0, 10, 0, "pipes");
    // The layer and this colour mark the line, so that the piece split off can be shown to inherit
    // both.
    ChangeObject(drawing(), line, {Group::Integer(62, 3)});
    // The edges cross the line at x = 2 and x = 6, and the pick at x = 4 lies between them, so 2
    // to 6 goes and two pieces remain.
    EXPECT_EQ(Trim({{TYPE_ENAME, Name(left)},
                    {TYPE_ENAME, Name(right)},
                    {TYPE_STRING, ""},
                    PointItem(TYPE_POINT, 4, 0),
                    {TYPE_STRING, ""}}),
              STATUS_OK);
    EXPECT_EQ(Interpreter::Get().runningCommand(), "");
    EXPECT_EQ(Ends(line), "0,0,0 2,0,0");
    // The split adds one object for the far piece. If nothing was added, this would be the line
    // itself, and the assertion stops the test there.
    Slot second = drawing().LastEntity();
    ASSERT_NE(second, line);
    EXPECT_EQ(Ends(second), "6,0,0 10,0,0");
    EXPECT_EQ(Object(second).Text(8), "pipes");
    EXPECT_EQ(Object(second).Find(62)->integer(), 3);
    // A pick beyond the last edge takes the piece to the end; the edges themselves are objects too.
    EXPECT_EQ(
        Trim(
            {{TYPE_STRING, ""}, PointItem(TYPE_POINT, 9, 0), PointItem(TYPE_POINT, 2, 4), {TYPE_STRING, ""}}),
        STATUS_OK);
    // The second piece runs from 6 to 10 and meets its edge only at its own start, so the cut from
    // x = 6 to the end leaves nothing and the object is erased.
    EXPECT_TRUE(Object(second).erased());
    // The edge at x = 2 is itself cut where the shortened first line ends on it, at y = 0, and the
    // pick at y = 4 removes the upper half.
    EXPECT_EQ(Ends(left), "2,-5,0 2,0,0");
}

TEST_F(TrimTest, ACircleNeedsTwoCrossingsAndBecomesAnArc) {
    Slot edge = AddLine(-10, 0, 10, 0);
    Slot circle = AddCircle(0, 0, 5);
    EXPECT_EQ(
        Trim({{TYPE_ENAME, Name(edge)}, {TYPE_STRING, ""}, PointItem(TYPE_POINT, 0, -5), {TYPE_STRING, ""}}),
        STATUS_OK);
    // A circle can't hold an open curve, so it is erased and an ARC is added. The crossings are at
    // (-5,0) and (5,0), and the pick at the bottom leaves the upper half, 0 to 180 degrees.
    EXPECT_TRUE(Object(circle).erased());
    Slot arc = drawing().LastEntity();
    EXPECT_EQ(Object(arc).type(), "ARC");
    EXPECT_EQ(Angles(arc), "0-180");
    EXPECT_EQ(Object(arc).Find(40)->real(), 5);

    // One crossing only: the circle stays.
    Slot tangent = AddLine(20, 0, 40, 0);
    // With its centre at (30,5) and radius 5, the circle touches the line at (30,0) only. One
    // point doesn't bound a piece of a closed curve.
    Slot other = AddCircle(30, 5, 5);
    EXPECT_EQ(Trim({{TYPE_ENAME, Name(tangent)},
                    {TYPE_STRING, ""},
                    PointItem(TYPE_POINT, 30, 10),
                    {TYPE_STRING, ""}}),
              STATUS_OK);
    EXPECT_FALSE(Object(other).erased());
    EXPECT_THAT(Transcript(), HasSubstr("Object does not intersect an edge."));
}

TEST_F(TrimTest, AClosedPolylineOpensAndAnArcSegmentKeepsItsCurve) {
    Slot square = AddPolyline({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, true);
    Slot cut = AddLine(2, -1, 2, 5);
    EXPECT_EQ(
        Trim({{TYPE_ENAME, Name(cut)}, {TYPE_STRING, ""}, PointItem(TYPE_POINT, 0, 2), {TYPE_STRING, ""}}),
        STATUS_OK);
    // Bit 1 of group 70 is the closed flag, and it must be cleared, or the removed side would be
    // drawn again as the closing segment.
    EXPECT_EQ(Object(square).Find(70)->integer() & 1, 0);
    // The crossings (2,0) and (2,4) become the new ends. The rest runs from the first of them
    // round the side away from the pick, so (0,0) and (0,4) are gone.
    EXPECT_THAT(Vertices(square), ElementsAre("2,0", "4,0", "4,4", "2,4"));

    // An open polyline of a half circle: the piece beyond the edge goes, the rest is a quarter.
    Slot bow = AddPolyline({{10, 0, 0, 0, 1.0}, {20, 0}}, false);
    // A bulge of 1 is a half circle, here counterclockwise about (15,0) with radius 5, so it hangs
    // below the axis and meets this edge only at (15,-5).
    Slot edge = AddLine(15, -10, 15, 10);
    EXPECT_EQ(
        Trim({{TYPE_ENAME, Name(edge)}, {TYPE_STRING, ""}, PointItem(TYPE_POINT, 18, -4), {TYPE_STRING, ""}}),
        STATUS_OK);
    // The bulge is the tangent of a quarter of the included angle. The remaining arc spans 90
    // degrees, and tan(22.5°) is 0.41421; keeping the old bulge of 1 would bend the shorter chord
    // into a half circle.
    EXPECT_THAT(Vertices(bow), ElementsAre("10,0 b0.41421", "15,-5"));
    // Cutting off an end changes the polyline in place, so the edge is still the last object.
    EXPECT_EQ(drawing().LastEntity(), edge);
}

TEST_F(TrimTest, AHeavyPolylineShortensAndSplitsWithItsVertices) {
    Slot polyline = AddPolyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, false, true);
    Slot across = AddLine(8, 5, 12, 5);
    EXPECT_EQ(
        Trim(
            {{TYPE_ENAME, Name(across)}, {TYPE_STRING, ""}, PointItem(TYPE_POINT, 5, 10), {TYPE_STRING, ""}}),
        STATUS_OK);
    // The edge meets the right side at (10,5). The pick is on the top side, past that point, so
    // the last two vertices go and the crossing becomes the end.
    EXPECT_THAT(Vertices(polyline), ElementsAre("0,0", "10,0", "10,5"));
    Slot left = AddLine(3, -1, 3, 1);
    Slot right = AddLine(7, -1, 7, 1);
    EXPECT_EQ(Trim({{TYPE_ENAME, Name(left)},
                    {TYPE_ENAME, Name(right)},
                    {TYPE_STRING, ""},
                    PointItem(TYPE_POINT, 5, 0),
                    {TYPE_STRING, ""}}),
              STATUS_OK);
    // The second cut works on the polyline already shortened: the original keeps the part up to x
    // = 3, and the part from x = 7 becomes a new object.
    EXPECT_THAT(Vertices(polyline), ElementsAre("0,0", "3,0"));
    Slot second = drawing().LastEntity();
    EXPECT_EQ(Object(second).type(), "POLYLINE");
    // The copy has the live vertices only, and its own SEQEND.
    EXPECT_THAT(Vertices(second), ElementsAre("7,0", "10,0", "10,5"));
    // Three vertices and the SEQEND. Vertices dropped by the first trim must not be counted here.
    EXPECT_EQ(Object(second).children().size(), 4u);
    EXPECT_EQ(Object(Object(second).children().back()).type(), "SEQEND");
}

TEST_F(TrimTest, FencesCutEveryObjectTheyCrossOutsideTheBoundary) {
    // As an extended trim sends it: the boundary, then fence pairs, each ended by Enter.
    Slot boundary = AddPolyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    Slot across = AddLine(-5, 5, 15, 5);
    Slot up = AddLine(5, -5, 5, 15);
    Slot outside = AddLine(-5, 20, 15, 20);
    // The first fence runs up x = -2 and crosses only the horizontal line, left of the boundary;
    // the second runs along y = 12 and crosses only the vertical one, above it. Each fence removes
    // the end it crosses, so the opposite ends stay.
    EXPECT_EQ(Trim({{TYPE_ENAME, Name(boundary)},
                    {TYPE_STRING, ""},
                    {TYPE_STRING, "F"},
                    PointItem(TYPE_POINT, -2, -2),
                    PointItem(TYPE_POINT, -2, 12),
                    {TYPE_STRING, ""},
                    {TYPE_STRING, "F"},
                    PointItem(TYPE_POINT, -2, 12),
                    PointItem(TYPE_POINT, 12, 12),
                    {TYPE_STRING, ""},
                    {TYPE_STRING, ""}}),
              STATUS_OK);
    EXPECT_EQ(Interpreter::Get().runningCommand(), "");
    EXPECT_EQ(Ends(across), "0,5,0 15,5,0");
    EXPECT_EQ(Ends(up), "5,-5,0 5,10,0");
    EXPECT_EQ(Ends(outside), "-5,20,0 15,20,0");
    // No fence touches the boundary, so it must still be closed.
    EXPECT_EQ(Object(boundary).Find(70)->integer() & 1, 1);
}

TEST_F(TrimTest, ALaterFenceReachesThePiecesAPickSplitOffAndOnlyObjectsNearTheFence) {
    Slot left = AddLine(2, -5, 2, 5);
    Slot right = AddLine(6, -5, 6, 5);
    Slot line = AddLine(0, 0, 10, 0);
    Slot far = AddLine(0, 40, 10, 40);
    // A short upright fence through y = 0 at the given x, with the Enter that ends it.
    auto fence = [](double x) -> std::vector<Item> {
        return {
            {TYPE_STRING, "F"}, PointItem(TYPE_POINT, x, -1), PointItem(TYPE_POINT, x, 1), {TYPE_STRING, ""}};
    };
    // A fence crossing nothing, a pick that splits the line, then a fence across the piece split off.
    std::vector<Item> items{{TYPE_ENAME, Name(left)}, {TYPE_ENAME, Name(right)}, {TYPE_STRING, ""}};
    for (const Item& item : fence(20))
        items.push_back(item);
    // The order matters: the piece from 6 to 10 comes into being here, in the middle of the
    // command, and the next fence at x = 8 must find it.
    items.push_back(PointItem(TYPE_POINT, 4, 0));
    for (const Item& item : fence(8))
        items.push_back(item);
    items.push_back({TYPE_STRING, ""});
    EXPECT_EQ(Trim(items), STATUS_OK);
    EXPECT_EQ(Ends(line), "0,0,0 2,0,0");
    // Accepts either behaviour of LastEntity, returning the erased piece or passing over it to the
    // line drawn before.
    EXPECT_TRUE(Object(drawing().LastEntity()).erased() || drawing().LastEntity() == far);
    std::vector<std::string> live;
    for (Slot slot = drawing().FirstEntity(); slot; slot = drawing().NextEntity(slot))
        if (!Object(slot).erased())
            live.push_back(Ends(slot));
    // The list is in order of creation, and the piece split off is missing from it.
    EXPECT_THAT(live, ElementsAre("2,-5,0 2,5,0", "6,-5,0 6,5,0", "0,0,0 2,0,0", "0,40,0 10,40,0"));
}

TEST_F(TrimTest, FencesFarBeyondTheFirstStillFindTheObjectsTheyCross) {
    // Short lines far apart across one long edge, each crossed by a fence of its own, nearest first,
    // so that fences lie beyond the objects the fences before them looked among; and a long line
    // reaching into the first fence's neighbourhood from far away, crossed at its far end.
    Slot edge = AddLine(-20000, 0, 20000, 0);
    const double places[] = {0, 3, 40, -700, 12000, -19000};
    std::vector<Slot> lines;
    for (double x : places)
        lines.push_back(AddLine(x, -5, x, 5));
    // Rises from -3 to 3, so it crosses the edge halfway, at x = (2 + 15000) / 2 = 7501. Near x =
    // 14999 its y is just under 3, within the last fence's span of 4 to 1.
    Slot reaching = AddLine(2, -3, 15000, 3);
    // Many small objects apart from it all keep the grid's cells small.
    for (int i = 0; i < 3000; ++i)
        AddLine(i * 0.02, 100, i * 0.02 + 0.01, 100);
    std::vector<Item> items{{TYPE_ENAME, Name(edge)}, {TYPE_STRING, ""}};
    auto addFence = [&](double x1, double y1, double x2, double y2) {
        for (const Item& item : std::vector<Item>{{TYPE_STRING, "F"},
                                                  PointItem(TYPE_POINT, x1, y1),
                                                  PointItem(TYPE_POINT, x2, y2),
                                                  {TYPE_STRING, ""}})
            items.push_back(item);
    };
    // At y = 3 and one unit wide, each fence crosses its own short line and nothing else, so the
    // half above the edge goes.
    for (double x : places)
        addFence(x - 0.5, 3, x + 0.5, 3);
    addFence(14999, 4, 14999, 1);
    items.push_back({TYPE_STRING, ""});
    EXPECT_EQ(Trim(items), STATUS_OK);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string x = std::to_string(static_cast<int>(places[i]));
        EXPECT_EQ(Ends(lines[i]), x + ",-5,0 " + x + ",0,0") << places[i];
    }
    EXPECT_EQ(Ends(reaching), "2,-3,0 7501,0,0");
}

TEST_F(TrimTest, EnterMakesEveryObjectAnEdgeAndLockedOrLooseObjectsStay) {
    AddLayer("locked", 7, 4);
    AddLine(5, -5, 5, 5);
    // This line crosses the edge at (5,1), so only its layer can keep it whole.
    Slot held = AddLine(0, 1, 10, 1, "locked");
    Slot loose = AddLine(20, 0, 30, 0);
    Slot line = AddLine(0, 0, 10, 0);
    // The first Enter stands where edges would be named. The three picks then hit a line that can
    // be cut, the locked one and the one that meets nothing, and the command goes on after each
    // refusal.
    EXPECT_EQ(Words({"TRIM", "", "8,0", "8,1", "25,0", ""}), STATUS_OK);
    EXPECT_EQ(Ends(line), "0,0,0 5,0,0");
    EXPECT_EQ(Ends(held), "0,1,0 10,1,0");
    EXPECT_EQ(Ends(loose), "20,0,0 30,0,0");
    EXPECT_THAT(Transcript(), HasSubstr("1 was on a locked layer."));
    EXPECT_THAT(Transcript(), HasSubstr("Object does not intersect an edge."));
}

TEST_F(TrimTest, IntersectionsAreFoundInTheUcsPlane) {
    // The edge lies 5 above the line: in the XY plane they cross.
    std::optional<Slot> high = MakeEntity(
        drawing(), {Group::Text(0, "LINE"), Group::Point(10, 5, -5, 5), Group::Point(11, 5, 5, 5)}, nullptr);
    ASSERT_TRUE(high);
    Slot line = AddLine(0, 0, 10, 0);
    EXPECT_EQ(
        Trim({{TYPE_ENAME, Name(*high)}, {TYPE_STRING, ""}, PointItem(TYPE_POINT, 8, 0), {TYPE_STRING, ""}}),
        STATUS_OK);
    EXPECT_EQ(Ends(line), "0,0,0 5,0,0");
    // In a UCS seen from the side (XY the world's XZ) they no longer cross.
    Slot other = AddLine(0, 0, 10, 0);
    // The new Y axis is the world's Z, so the high edge shrinks to the point (5,5) in this plane
    // while the line lies along Y = 0. The X axis is unchanged, so a pick at (2,0) still falls on
    // the line.
    ASSERT_EQ(Words({"UCS", "3P", "*0,0,0", "*1,0,0", "*0,0,1"}), STATUS_OK);
    EXPECT_EQ(
        Trim({{TYPE_ENAME, Name(*high)}, {TYPE_STRING, ""}, PointItem(TYPE_POINT, 2, 0), {TYPE_STRING, ""}}),
        STATUS_OK);
    EXPECT_EQ(Ends(other), "0,0,0 10,0,0");
}

TEST_F(TrimTest, ExtendMovesThePickedEndOfALineOrArcToTheNearestEdge) {
    Slot near = AddLine(8, -10, 8, 10);
    // Farther along the line than the first edge, and beyond the reach of the arc's radius of 10,
    // so it must stop neither.
    Slot far = AddLine(12, -10, 12, 10);
    Slot line = AddLine(0, 0, 4, 0);
    Slot arc = 0;
    {
        std::optional<Slot> made =
            MakeEntity(drawing(),
                       {Group::Text(0, "ARC"), Group::Point(10, 0, 0, 0), Group::Real(40, 10),
                        Group::Real(50, 90), Group::Real(51, 120)},
                       nullptr);
        ASSERT_TRUE(made);
        arc = *made;
    }
    // The first pick, at x = 3, is nearer to the end at 4 than to the start, so that end moves.
    // The second is exactly on the arc's start point.
    EXPECT_EQ(Trim({{TYPE_ENAME, Name(near)},
                    {TYPE_ENAME, Name(far)},
                    {TYPE_STRING, ""},
                    PointItem(TYPE_POINT, 3, 0),
                    PointItem(TYPE_POINT, 0, 10),
                    {TYPE_STRING, ""}},
                   "EXTEND"),
              STATUS_OK);
    EXPECT_EQ(Ends(line), "0,0,0 8,0,0");
    // The arc's start (90°, at the pick) went on clockwise to x = 8: 36.87°.
    EXPECT_EQ(Object(arc).Find(51)->real(), 120);
    EXPECT_NEAR(Object(arc).Find(50)->real(), std::acos(0.8) * 180 / kPi, 1e-9);
    EXPECT_EQ(Interpreter::Get().runningCommand(), "");
}

TEST_F(TrimTest, TypedPicksTrimUntilEnter) {
    AddLine(5, -5, 5, 5);
    Slot line = AddLine(0, 0, 10, 0);
    // Goes through the session's command line instead of sds_cmd, with the pick typed as a word of
    // its own.
    session().Type({"TRIM", "", "::pick 8,0", ""});
    RunOutcome run = session().RunCommandLine();
    EXPECT_FALSE(run.userFailed) << session().UserFailure();
    EXPECT_EQ(Ends(line), "0,0,0 5,0,0");
}

} // namespace
} // namespace host::testing
