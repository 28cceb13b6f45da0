// UCS: the systems its options make, the stack Previous steps back through, and the variables it sets.
#include "command_test_support.h"

#include "geometry/view_frames.h"
#include "host/session.h"

namespace host::testing {
namespace {

class UcsTest : public CommandTest {
protected:
    static void ExpectNear(const Vec3& actual, const Vec3& expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-12);
        EXPECT_NEAR(actual.y, expected.y, 1e-12);
        EXPECT_NEAR(actual.z, expected.z, 1e-12);
    }
    static void ExpectUcs(const Vec3& origin, const Vec3& xAxis, const Vec3& yAxis) {
        Frame ucs = CurrentUcs();
        ExpectNear(ucs.origin, origin);
        ExpectNear(ucs.xAxis, xAxis);
        ExpectNear(ucs.yAxis, yAxis);
    }
    int ThreePoints(const Vec3& origin, const Vec3& onX, const Vec3& onY) {
        return Run({{TYPE_STRING, "_.ucs"},
                    {TYPE_STRING, "_3p"},
                    PointItem(TYPE_POINT3D, origin.x, origin.y, origin.z),
                    PointItem(TYPE_POINT3D, onX.x, onX.y, onX.z),
                    PointItem(TYPE_POINT3D, onY.x, onY.y, onY.z)});
    }
};

TEST_F(UcsTest, ThreePointsSetTheVariablesAndLaterPointsArriveInTheNewSystem) {
    ASSERT_EQ(ThreePoints({10, 5, 0}, {10, 8, 0}, {0, 5, 0}), STATUS_OK);
    ExpectUcs({10, 5, 0}, {0, 1, 0}, {-1, 0, 0});
    EXPECT_EQ(Variable("UCSORG"), "10,5,0");
    EXPECT_EQ(Variable("UCSXDIR"), "0,1,0");
    EXPECT_EQ(Variable("UCSYDIR"), "-1,0,0");
    EXPECT_EQ(Variable("WORLDUCS"), "0");
    // A second 3Point takes its points in the system now current.
    ASSERT_EQ(ThreePoints({1, 0, 0}, {2, 0, 0}, {1, 0, 1}), STATUS_OK);
    ExpectUcs({10, 6, 0}, {0, 1, 0}, {0, 0, 1});
    // Enter keeps the origin and the axes' directions.
    ASSERT_EQ(Words({"UCS", "3P", "", "", ""}), STATUS_OK);
    ExpectUcs({10, 6, 0}, {0, 1, 0}, {0, 0, 1});
    EXPECT_EQ(Interpreter::Get().runningCommand(), "");
}

TEST_F(UcsTest, CollinearPointsChangeNothing) {
    EXPECT_EQ(ThreePoints({0, 0, 0}, {1, 1, 0}, {2, 2, 0}), STATUS_ERROR);
    ExpectUcs({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    EXPECT_NE(Transcript().find("The points do not define a plane."), std::string::npos);
    // Nothing went on the stack either.
    EXPECT_EQ(Words({"UCS", "P"}), STATUS_OK);
    EXPECT_NE(Transcript().find("No previous UCS."), std::string::npos);
}

TEST_F(UcsTest, ZAxisTakesXByTheArbitraryAxisRule) {
    ASSERT_EQ(Words({"_.UCS", "_za", "*0.0,0.0,0.0", "*1,0,0"}), STATUS_OK);
    // The arbitrary-axis rule for +X: X is world Y, Y is world Z.
    ExpectUcs({0, 0, 0}, {0, 1, 0}, {0, 0, 1});
    // Typed without "*" the points are in the current system, whose (0,0,5) is the world's (5,0,0).
    ASSERT_EQ(Words({"UCS", "ZA", "0,0,5", "0,0,6"}), STATUS_OK);
    ExpectUcs({5, 0, 0}, {0, 1, 0}, {0, 0, 1});
    EXPECT_EQ(Words({"UCS", "ZA", "1,1,1", "1,1,1"}), STATUS_ERROR);
    ExpectUcs({5, 0, 0}, {0, 1, 0}, {0, 0, 1});
}

TEST_F(UcsTest, ViewKeepsTheOriginAndTakesTheScreenAxes) {
    ASSERT_EQ(ThreePoints({3, 4, 5}, {3, 5, 5}, {2, 4, 5}), STATUS_OK);
    Session::Get().SetVariable("VIEWDIR", VarValue::Point3(0, 0, 1));
    Session::Get().SetVariable("VIEWTWIST", VarValue::Real(0));
    ASSERT_EQ(Words({"_.ucs", "_View"}), STATUS_OK);
    ExpectUcs({3, 4, 5}, {1, 0, 0}, {0, 1, 0});
    // A view from +X: the screen's axes are those of the display system.
    Session::Get().SetVariable("VIEWDIR", VarValue::Point3(1, 0, 0));
    ASSERT_EQ(Words({"_.ucs", "_View"}), STATUS_OK);
    Frame display = CurrentDisplay();
    ExpectUcs({3, 4, 5}, display.xAxis, display.yAxis);
}

TEST_F(UcsTest, PreviousStepsBackThroughTenSystemsPerDrawing) {
    for (int i = 1; i <= 12; ++i)
        ASSERT_EQ(Words({"UCS", "3P", ("*" + std::to_string(i) + ",0,0").c_str(), "", ""}), STATUS_OK);
    ExpectUcs({12, 0, 0}, {1, 0, 0}, {0, 1, 0});

    // Another drawing has a system and a stack of its own.
    Drawing& first = drawing();
    Session::Get().NewDrawing();
    ExpectUcs({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    EXPECT_EQ(Words({"UCS", "P"}), STATUS_OK);
    EXPECT_NE(Transcript().find("No previous UCS."), std::string::npos);
    Session::Get().SetActive(first);

    // Ten systems were kept: those before the changes to 3 ... 12.
    for (int i = 11; i >= 2; --i) {
        ASSERT_EQ(Words({"_.ucs", i % 2 ? "_prev" : "p"}), STATUS_OK);
        ExpectUcs({static_cast<double>(i), 0, 0}, {1, 0, 0}, {0, 1, 0});
    }
    std::size_t told = Transcript().size();
    EXPECT_EQ(Words({"_.ucs", "_p"}), STATUS_OK);
    ExpectUcs({2, 0, 0}, {1, 0, 0}, {0, 1, 0});
    EXPECT_NE(Transcript().find("No previous UCS.", told), std::string::npos);
}

TEST_F(UcsTest, WorldIsTheDefaultAndAStepOfItsOwn) {
    ASSERT_EQ(ThreePoints({1, 2, 3}, {1, 3, 3}, {0, 2, 3}), STATUS_OK);
    ASSERT_EQ(Words({"UCS", ""}), STATUS_OK);
    ExpectUcs({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    EXPECT_EQ(Variable("WORLDUCS"), "1");
    ASSERT_EQ(Words({"U"}), STATUS_OK);
    ExpectUcs({1, 2, 3}, {0, 1, 0}, {-1, 0, 0});
}

} // namespace
} // namespace host::testing
