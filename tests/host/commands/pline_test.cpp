// PLINE: the LWPOLYLINE its points, arcs and closes make, in the world and in a turned UCS.
#include "command_test_support.h"

#include "commands/polylines.h"
#include "host/session.h"

#include <gmock/gmock.h>

#include <cmath>

namespace host::testing {
namespace {

class PlineTest : public CommandTest {
protected:
    // The vertices of the last entity, which must be an LWPOLYLINE, as "x,y,bulge" with 5 places.
    std::vector<std::string> Vertices() {
        Slot last = drawing().LastEntity();
        EXPECT_EQ(Object(last).type(), "LWPOLYLINE");
        std::vector<std::string> texts;
        double x = 0, y = 0;
        for (const Group& group : Object(last).groups()) {
            if (group.code() == 10) {
                x = group.point()[0];
                y = group.point()[1];
                texts.push_back(Format(x, y, 0));
            } else if (group.code() == 42) {
                texts.back() = Format(x, y, group.real());
            }
        }
        return texts;
    }
    static std::string Format(double x, double y, double bulge) {
        char text[96];
        std::snprintf(text, sizeof text, "%.5f,%.5f,%.5f", x + 0.0, y + 0.0, bulge + 0.0);
        return text;
    }
    std::int64_t Flags() { return Object(drawing().LastEntity()).Find(70)->integer(); }
};

TEST_F(PlineTest, PointsUntilEnterMakeOneOpenPolylineOfTheCurrentWidth) {
    Session::Get().SetVariable("PLINEWID", VarValue::Real(0.5));
    Slot before = drawing().LastEntity();
    EXPECT_EQ(Words({"PLINE", "0,0", "10,0", "10,5", ""}), STATUS_OK);
    Slot made = drawing().LastEntity();
    ASSERT_NE(made, before);
    EXPECT_THAT(Vertices(), ::testing::ElementsAre("0.00000,0.00000,0.00000", "10.00000,0.00000,0.00000",
                                                   "10.00000,5.00000,0.00000"));
    EXPECT_EQ(Flags(), 0);
    EXPECT_EQ(Object(made).Find(90)->integer(), 3);
    EXPECT_EQ(Object(made).Find(43)->real(), 0.5);
    EXPECT_EQ(Object(made).Find(40)->real(), 0.5);
    EXPECT_EQ(Object(made).Find(41)->real(), 0.5);
    EXPECT_EQ(Interpreter::Get().runningCommand(), "");
    // One undo step takes it back.
    EXPECT_EQ(Words({"U"}), STATUS_OK);
    EXPECT_EQ(drawing().LastEntity(), before);
}

TEST_F(PlineTest, ArcsOfAnIncludedAngleAcrossCallsCloseOnTheFirstPoint) {
    // A cloud as a program lays it: the command stays open between calls.
    EXPECT_EQ(Run({{TYPE_STRING, "_.pline"},
                   PointItem(TYPE_POINT, 0, 0),
                   {TYPE_STRING, "a"},
                   {TYPE_STRING, "a"},
                   {TYPE_REAL, 110.0}}),
              STATUS_OK);
    EXPECT_EQ(Interpreter::Get().runningCommand(), "PLINE");
    EXPECT_EQ(Run({PointItem(TYPE_POINT, 5, 0), {TYPE_STRING, "a"}, {TYPE_REAL, 110.0}}), STATUS_OK);
    EXPECT_EQ(Run({PointItem(TYPE_POINT, 5, 5), {TYPE_STRING, "a"}, {TYPE_REAL, 110.0}}), STATUS_OK);
    EXPECT_EQ(Run({PointItem(TYPE_POINT, 0, 0), {TYPE_STRING, "cl"}}), STATUS_OK);
    EXPECT_EQ(Interpreter::Get().runningCommand(), "");
    // tan(110° / 4) = 0.52057; the last vertex, on the first, went and its arc closes the polyline.
    EXPECT_THAT(Vertices(), ::testing::ElementsAre("0.00000,0.00000,0.52057", "5.00000,0.00000,0.52057",
                                                   "5.00000,5.00000,0.52057"));
    EXPECT_EQ(Flags(), 1);
}

TEST_F(PlineTest, LineAndArcModesCloseInTheirOwnWay) {
    // Line mode: the closing segment is straight.
    EXPECT_EQ(Words({"PLINE", "0,0", "4,0", "A", "A", "-90", "4,4", "L", "CL"}), STATUS_OK);
    EXPECT_THAT(Vertices(), ::testing::ElementsAre("0.00000,0.00000,0.00000", "4.00000,0.00000,-0.41421",
                                                   "4.00000,4.00000,0.00000"));
    EXPECT_EQ(Flags(), 1);
    // Arc mode without an angle: each arc is tangent to the segment before, the closing one too.
    EXPECT_EQ(Words({"PLINE", "0,0", "4,0", "A", "4,4", "CL"}), STATUS_OK);
    EXPECT_THAT(Vertices(), ::testing::ElementsAre("0.00000,0.00000,0.00000", "4.00000,0.00000,1.00000",
                                                   "4.00000,4.00000,0.41421"));
    EXPECT_EQ(Flags(), 1);
    // Closing needs a segment first.
    Slot before = drawing().LastEntity();
    EXPECT_EQ(Words({"PLINE", "9,9", "CL", ""}), STATUS_OK);
    EXPECT_EQ(drawing().LastEntity(), before);
    EXPECT_THAT(Transcript(), ::testing::HasSubstr("A polyline needs a segment before it can be closed."));
}

TEST_F(PlineTest, ACancelKeepsWhatWasDrawn) {
    session().Type({"::escape"});
    EXPECT_EQ(Words({"PLINE", "0,0", "3,0", "3,3", "\\"}), STATUS_CANCEL);
    EXPECT_THAT(Vertices(), ::testing::ElementsAre("0.00000,0.00000,0.00000", "3.00000,0.00000,0.00000",
                                                   "3.00000,3.00000,0.00000"));
    EXPECT_EQ(Interpreter::Get().runningCommand(), "");
}

TEST_F(PlineTest, ThePolylineLiesInTheUcsPlaneAtTheFirstPointsHeight) {
    // A UCS whose XY plane is the world's XZ plane, moved to y = -2.
    ASSERT_EQ(Words({"UCS", "3P", "*0,-2,0", "*1,-2,0", "*0,-2,1"}), STATUS_OK);
    EXPECT_EQ(Run({{TYPE_STRING, "PLINE"},
                   PointItem(TYPE_POINT3D, 0, 0, 7),
                   PointItem(TYPE_POINT3D, 2, 0, 9),
                   PointItem(TYPE_POINT3D, 2, 3, 7),
                   {TYPE_STRING, ""}}),
              STATUS_OK);
    const DbObject& made = Object(drawing().LastEntity());
    const std::array<double, 3>& normal = made.Find(210)->point();
    EXPECT_NEAR(normal[0], 0, 1e-12);
    EXPECT_NEAR(normal[1], -1, 1e-12);
    EXPECT_NEAR(normal[2], 0, 1e-12);
    Polyline2d polyline;
    ASSERT_TRUE(ReadPolyline(drawing(), drawing().LastEntity(), polyline));
    ASSERT_EQ(polyline.vertices.size(), 3u);
    // Every vertex is at UCS z 7 (world y -9): the second point's own z does not count.
    const Vec3 expected[] = {{0, -9, 0}, {2, -9, 0}, {2, -9, 3}};
    for (std::size_t i = 0; i < 3; ++i) {
        Vec3 world = polyline.WorldPoint(polyline.vertices[i]);
        EXPECT_NEAR(world.x, expected[i].x, 1e-9);
        EXPECT_NEAR(world.y, expected[i].y, 1e-9);
        EXPECT_NEAR(world.z, expected[i].z, 1e-9);
    }
}

} // namespace
} // namespace host::testing
