// RECTANG, BREAK, ROTATE, SCALE and the snap grid of picked points: their effect on the drawing.
#include "command_test_support.h"

#include "commands/entity_edit.h"

#include "host/session.h"

#include <gmock/gmock.h>

namespace host::testing {
namespace {

using ::testing::HasSubstr;

// Adds to the fixture what these tests compare: the entities left in the drawing, and their points
// as short texts.
class DrawCommandsTest : public CommandTest {
protected:
    // The entities of the drawing that are not erased, in order.
    std::vector<Slot> Entities() {
        std::vector<Slot> slots;
        for (Slot slot = drawing().FirstEntity(); slot; slot = drawing().NextEntity(slot))
            if (!Object(slot).parent())
                slots.push_back(slot);
        return slots;
    }
    // The vertices of an LWPOLYLINE as "x,y" texts with their bulges when not 0 ("x,y b").
    std::vector<std::string> Vertices(Slot slot) {
        std::vector<std::string> vertices;
        for (const Group& group : Object(slot).groups()) {
            char text[64];
            if (group.code() == 10) {
                std::snprintf(text, sizeof text, "%g,%g", group.point()[0], group.point()[1]);
                vertices.push_back(text);
            } else if (group.code() == 42 && group.real() != 0) {
                // The bulge follows the point of its vertex, so it is added to the text made last.
                // An arc from (0,0) with bulge 1 reads "0,0 1.00000".
                std::snprintf(text, sizeof text, " %.5f", group.real());
                vertices.back() += text;
            }
        }
        return vertices;
    }
    // Hides the AddPolyline of the base class. The third number of each point is its bulge here,
    // and the polyline is built from its groups directly.
    Slot AddPolyline(std::initializer_list<std::array<double, 3>> points, bool closed,
                     const std::string& layer = "0") {
        GroupList data{Group::Text(0, "LWPOLYLINE"), Group::Text(8, layer),
                       Group::Integer(90, static_cast<std::int64_t>(points.size())),
                       Group::Integer(70, closed)};
        for (const auto& p : points) {
            data.push_back(Group::Point(10, p[0], p[1], 0, 2));
            // A bulge is written only when it is not 0, straight after its vertex, which is the
            // order Vertices relies on.
            if (p[2] != 0)
                data.push_back(Group::Real(42, p[2]));
        }
        std::optional<Slot> slot = MakeEntity(drawing(), std::move(data), nullptr);
        EXPECT_TRUE(slot);
        return slot.value_or(0);
    }
    std::string Point(Slot slot, int code) {
        char text[64];
        const auto& p = Object(slot).Find(code)->point();
        std::snprintf(text, sizeof text, "%g,%g", p[0], p[1]);
        return text;
    }
};

TEST_F(DrawCommandsTest, RectangMakesAClosedPolylineAndSetsTheLastPoint) {
    // The corners (1,2) and (4,-1) are opposite ones, given from top to bottom. The outline starts
    // at the first and goes along x before y, so the second corner is the third vertex.
    EXPECT_EQ(Run({{TYPE_STRING, "_.rectang"}, PointItem(TYPE_POINT, 1, 2), PointItem(TYPE_POINT, 4, -1)}),
              STATUS_OK);
    std::vector<Slot> made = Entities();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(Object(made[0]).type(), "LWPOLYLINE");
    EXPECT_EQ(Object(made[0]).Find(70)->integer() & 1, 1);
    EXPECT_THAT(Vertices(made[0]), ::testing::ElementsAre("1,2", "4,2", "4,-1", "1,-1"));
    EXPECT_EQ(Variable("LASTPOINT"), "4,-1,0");
}

TEST_F(DrawCommandsTest, RectangCancelledAtItsPauseMakesNothing) {
    session().Type({"::escape"});
    // One corner is not enough, so the command stays open and the call still succeeds. The
    // backslash in the next call hands the prompt to the user, whose waiting escape cancels the
    // command.
    EXPECT_EQ(Run({{TYPE_STRING, "_.rectang"}, PointItem(TYPE_POINT, 1, 2)}), STATUS_OK);
    EXPECT_EQ(Run({{TYPE_STRING, "\\"}}), STATUS_CANCEL);
    EXPECT_TRUE(Entities().empty());
    EXPECT_EQ(Interpreter::Get().runningCommand(), "");
    // The same corner twice is refused.
    EXPECT_EQ(Run({{TYPE_STRING, "rectang"}, PointItem(TYPE_POINT, 1, 2), PointItem(TYPE_POINT, 1, 2)}),
              STATUS_ERROR);
    EXPECT_TRUE(Entities().empty());
}

TEST_F(DrawCommandsTest, BreakCutsALineInTwo) {
    Slot line = AddLine(0, 0, 10, 0);
    // The points lie beside the line and are given against its direction. They are taken to the
    // line at x = 6 and x = 3 and put in order, so the part from 3 to 6 goes.
    EXPECT_EQ(Run({{TYPE_STRING, "break"},
                   {TYPE_ENAME, Name(line)},
                   PointItem(TYPE_POINT, 6, 1),
                   PointItem(TYPE_POINT, 3, -1)}),
              STATUS_OK);
    std::vector<Slot> lines = Entities();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], line) << "the first piece keeps the name";
    EXPECT_EQ(Point(lines[0], 10) + " " + Point(lines[0], 11), "0,0 3,0");
    EXPECT_EQ(Point(lines[1], 10) + " " + Point(lines[1], 11), "6,0 10,0");
    // The second piece is a new entity with a handle of its own.
    EXPECT_NE(Object(lines[1]).handle(), Object(line).handle());
}

TEST_F(DrawCommandsTest, BreakCutsPolylines) {
    struct Case {
        const char* what;
        bool closed;
        std::array<double, 2> first, second;
        std::vector<std::vector<std::string>> pieces;
    };
    // On an open polyline the order of the points does not matter. On a closed one it chooses the
    // part that goes: from (5,0) on to (10,5) the corner (10,0) is lost, and the rest becomes one
    // open piece starting at the second point. From (0,5) to (5,0) the lost part runs over the
    // start vertex (0,0), so the remainder needs no joining there.
    const Case cases[] = {
        {"open, across a vertex", false, {5, 1}, {10, 3}, {{"0,0", "5,0"}, {"10,3", "10,10"}}},
        {"open, points in reverse", false, {10, 3}, {5, -1}, {{"0,0", "5,0"}, {"10,3", "10,10"}}},
        {"closed: the part from the first point to the second goes",
         true,
         {5, 0},
         {10, 5},
         {{"10,5", "10,10", "0,10", "0,0", "5,0"}}},
        {"closed, across the closing vertex",
         true,
         {0, 5},
         {5, 0},
         {{"5,0", "10,0", "10,10", "0,10", "0,5"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Slot polyline = c.closed ? AddPolyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true)
                                 : AddPolyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, false);
        EXPECT_EQ(Run({{TYPE_STRING, "break"},
                       {TYPE_ENAME, Name(polyline)},
                       PointItem(TYPE_POINT, c.first[0], c.first[1]),
                       PointItem(TYPE_POINT, c.second[0], c.second[1])}),
                  STATUS_OK);
        std::vector<Slot> pieces = Entities();
        ASSERT_EQ(pieces.size(), c.pieces.size());
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(Vertices(pieces[i]), c.pieces[i]);
            // The stored vertex count must follow the cut, and no piece may keep the closed flag,
            // which would draw the missing part again as a straight side.
            EXPECT_EQ(Object(pieces[i]).Find(90)->integer(), static_cast<std::int64_t>(c.pieces[i].size()));
            EXPECT_EQ(Object(pieces[i]).Find(70)->integer() & 1, 0);
        }
        EXPECT_EQ(pieces[0], polyline);
        // Erases the pieces so that Entities gives the next case only its own.
        for (Slot slot : pieces)
            drawing().SetErased(slot, true);
    }
}

TEST_F(DrawCommandsTest, BreakSplitsAnArcSegmentIntoTwoArcs) {
    // A half circle of radius 5 over (0,0)-(10,0), bulging below the chord.
    Slot polyline = AddPolyline({{0, 0, 1}, {10, 0, 0}}, false);
    // The same point twice cuts without a gap. (5,-6) is taken to the arc at (5,-5), its lowest
    // point.
    EXPECT_EQ(Run({{TYPE_STRING, "break"},
                   {TYPE_ENAME, Name(polyline)},
                   PointItem(TYPE_POINT, 5, -6),
                   PointItem(TYPE_POINT, 5, -6)}),
              STATUS_OK);
    std::vector<Slot> pieces = Entities();
    ASSERT_EQ(pieces.size(), 2u);
    // A bulge is the tangent of a quarter of the arc's angle. The half circle has tan(45 degrees)
    // = 1, and each half of it covers 90 degrees, giving tan(22.5 degrees) = 0.41421.
    double quarter = std::tan(3.141592653589793 / 8);
    char bulge[32];
    std::snprintf(bulge, sizeof bulge, " %.5f", quarter);
    EXPECT_EQ(Vertices(pieces[0]), (std::vector<std::string>{std::string("0,0") + bulge, "5,-5"}));
    EXPECT_EQ(Vertices(pieces[1]), (std::vector<std::string>{std::string("5,-5") + bulge, "10,0"}));
}

TEST_F(DrawCommandsTest, BreakRefusesALockedObject) {
    AddLayer("locked", 7, 4);
    Slot line = AddLine(0, 0, 10, 0, "locked");
    // The image is taken after the layer and the line are made, so any difference would come from
    // the refused command.
    std::string before = DrawingImage(drawing());
    EXPECT_EQ(Run({{TYPE_STRING, "break"},
                   {TYPE_ENAME, Name(line)},
                   PointItem(TYPE_POINT, 2, 0),
                   PointItem(TYPE_POINT, 4, 0)}),
              STATUS_ERROR);
    EXPECT_TRUE(SameImage(DrawingImage(drawing()), before));
    EXPECT_THAT(Transcript(), HasSubstr("locked"));
}

TEST_F(DrawCommandsTest, PickedPointsGoToTheSnapGrid) {
    Session::Get().SetVariable("SNAPMODE", VarValue::Short(1));
    Session::Get().SetVariable("SNAPUNIT", VarValue::Point2(2.5, 1.5));
    Session::Get().SetVariable("SNAPBASE", VarValue::Point2(1, 0));
    // The first two entries answer the first LINE and the last one waits for the second. Only
    // those marked as picks may be moved to the grid.
    session().Type({"::pick 4.4,2.4", "4.4,2.4", "::pick -1.6,-1.2"});
    EXPECT_EQ(Run({{TYPE_STRING, "line"}, {TYPE_STRING, "\\"}, {TYPE_STRING, "\\"}, {TYPE_STRING, ""}}),
              STATUS_OK);
    // With spacing 2.5 by 1.5 from (1,0), the pick (4.4,2.4) is 1.36 and 1.6 steps away, which
    // round to 1 and 2: (3.5,3). With the signs turned, (-1.6,-1.2) is -1.04 and -0.8 steps by
    // size, giving (-1.5,-1.5).
    Session::Get().SetVariable("SNAPUNIT", VarValue::Point2(-2.5, -1.5));
    EXPECT_EQ(
        Run({{TYPE_STRING, "line"}, PointItem(TYPE_POINT, 0.3, 0.3), {TYPE_STRING, "\\"}, {TYPE_STRING, ""}}),
        STATUS_OK);
    std::vector<Slot> lines = Entities();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Point(lines[0], 10), "3.5,3") << "a pick goes to the nearest node";
    EXPECT_EQ(Point(lines[0], 11), "4.4,2.4") << "a typed point stays";
    EXPECT_EQ(Point(lines[1], 10), "0.3,0.3") << "an item point stays";
    EXPECT_EQ(Point(lines[1], 11), "-1.5,-1.5") << "a negative spacing counts by its size";
    Session::Get().SetVariable("SNAPMODE", VarValue::Short(0));
}

TEST_F(DrawCommandsTest, RotateTurnsAboutTheBasePointInTheUcsPlane) {
    struct Case {
        const char* what;
        std::vector<Item> answers; // after the base point (0,0)
        const char* end;
    };
    // Each case turns the end point (10,0). The point (-3,0) lies at 180 degrees from the base.
    // The reference from (5,5) to (10,10) is 45 degrees and (0,4) lies at 90, so the turn is the
    // difference, 45. From reference 90 to new angle 0 the turn is -90.
    const Case cases[] = {
        {"degrees", {{TYPE_REAL, 90.0}}, "0,10"},
        {"a point from the base", {PointItem(TYPE_POINT, -3, 0)}, "-10,0"},
        {"Reference by two points, then a point",
         {{TYPE_STRING, "R"},
          PointItem(TYPE_POINT, 5, 5),
          PointItem(TYPE_POINT, 10, 10),
          PointItem(TYPE_POINT, 0, 4)},
         "7.07107,7.07107"},
        {"Reference in degrees", {{TYPE_STRING, "r"}, {TYPE_REAL, 90.0}, {TYPE_REAL, 0.0}}, "0,-10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Slot line = AddLine(0, 0, 10, 0);
        std::vector<Item> items = {{TYPE_STRING, "rotate"},
                                   {TYPE_ENAME, Name(line)},
                                   {TYPE_STRING, ""},
                                   PointItem(TYPE_POINT, 0, 0)};
        items.insert(items.end(), c.answers.begin(), c.answers.end());
        // The cases have different numbers of answers, so the chain is built from a vector and not
        // through Run.
        Chain chain(items);
        EXPECT_EQ(sds_cmd(chain.head()), STATUS_OK);
        char end[64];
        const auto& p = Object(line).Find(11)->point();
        // Rounding to five decimals removes what the sine and cosine leave, such as 6e-16 in place
        // of 0. Adding 0.0 turns a negative zero into a plain one, which would otherwise print as
        // "-0".
        std::snprintf(end, sizeof end, "%g,%g", std::round(p[0] * 1e5) / 1e5 + 0.0,
                      std::round(p[1] * 1e5) / 1e5 + 0.0);
        EXPECT_EQ(std::string(end), c.end);
        EXPECT_EQ(Point(line, 10), "0,0");
        drawing().SetErased(line, true);
    }
    // In a UCS whose x axis runs along world y from (5,5), 90 degrees about its origin.
    Slot line = AddLine(5, 5, 15, 5);
    // The third point puts the y axis along negative world x, so the plane still faces up and 90
    // degrees turns the same way as in world coordinates.
    EXPECT_EQ(Run({{TYPE_STRING, "ucs"},
                   {TYPE_STRING, "_3p"},
                   PointItem(TYPE_POINT, 5, 5),
                   PointItem(TYPE_POINT, 5, 6),
                   PointItem(TYPE_POINT, 4, 5)}),
              STATUS_OK);
    // The base (0,0) is read in the UCS and means world (5,5), the start of the line, which
    // therefore stays. Taken as the world origin it would move the start to (-5,5).
    EXPECT_EQ(Run({{TYPE_STRING, "rotate"},
                   {TYPE_ENAME, Name(line)},
                   {TYPE_STRING, ""},
                   PointItem(TYPE_POINT, 0, 0),
                   {TYPE_REAL, 90.0}}),
              STATUS_OK);
    // The points are read from the database in world coordinates, although the UCS is still set.
    EXPECT_EQ(Point(line, 10), "5,5");
    EXPECT_EQ(Point(line, 11), "5,15");
}

TEST_F(DrawCommandsTest, ScaleByAFactorAboveZero) {
    Slot line = AddLine(1, 0, 11, 0);
    // The base is the start of the line, so only the end moves: 1 + 10 * 2 = 21.
    EXPECT_EQ(Run({{TYPE_STRING, "scale"},
                   {TYPE_ENAME, Name(line)},
                   {TYPE_STRING, ""},
                   PointItem(TYPE_POINT, 1, 0),
                   {TYPE_REAL, 2.0}}),
              STATUS_OK);
    EXPECT_EQ(Point(line, 11), "21,0");
    // A point in place of a number gives its distance from the base as the factor: 0.5, which
    // takes the length from 20 to 10.
    EXPECT_EQ(Run({{TYPE_STRING, "scale"},
                   {TYPE_ENAME, Name(line)},
                   {TYPE_STRING, ""},
                   PointItem(TYPE_POINT, 1, 0),
                   PointItem(TYPE_POINT, 1, 0.5)}),
              STATUS_OK);
    EXPECT_EQ(Point(line, 11), "11,0") << "a point half a unit from the base halves";
    std::string before = DrawingImage(drawing());
    // A factor of 0 would shrink the line to a point. It is refused before anything changes, as
    // the image shows.
    EXPECT_EQ(Run({{TYPE_STRING, "scale"},
                   {TYPE_ENAME, Name(line)},
                   {TYPE_STRING, ""},
                   PointItem(TYPE_POINT, 1, 0),
                   {TYPE_REAL, 0.0}}),
              STATUS_ERROR);
    EXPECT_TRUE(SameImage(DrawingImage(drawing()), before));
}

} // namespace
} // namespace host::testing
