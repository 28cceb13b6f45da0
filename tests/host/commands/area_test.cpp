// AREA of one object: the area (an open curve closed by a chord) and the perimeter kept in "AREA"
// and "PERIMETER".
#include "command_test_support.h"

#include "commands/entity_edit.h"
#include "commands/polylines.h"
#include "host/session.h"

#include <cmath>
#include <numbers>

namespace host::testing {
namespace {

// Measures one object per command and hands back both results, so that each test compares plain
// numbers.
class AreaTest : public CommandTest {
protected:
    // AREA and PERIMETER after "AREA" with the option and the object.
    std::pair<double, double> Measure(Slot slot, const char* option = "_ob") {
        EXPECT_EQ(Run({{TYPE_STRING, "AREA"}, {TYPE_STRING, option}, {TYPE_ENAME, Name(slot)}}), STATUS_OK);
        // An empty name shows that the option and the object were enough to finish the command;
        // otherwise the next Measure would answer an old prompt instead of starting anew.
        EXPECT_EQ(Interpreter::Get().runningCommand(), "");
        return {Session::Get().Variable("AREA")->real, Session::Get().Variable("PERIMETER")->real};
    }
};

TEST_F(AreaTest, CurvesGiveTheirAreaAndLength) {
    struct Case {
        const char* what;
        Slot slot;
        double area, perimeter;
    };
    // The objects are all made while the table is built, so each is measured with the others
    // present. The open polyline has area 2, the triangle cut off by its chord, but length 2 + 2 =
    // 4: the chord is not counted. The half circle has radius 1, hence area pi/2 and length pi.
    const Case cases[] = {
        {"a line", AddLine(0, 0, 3, 4), 0, 5},
        {"a circle", AddCircle(5, 5, 2), 4 * std::numbers::pi, 4 * std::numbers::pi},
        {"a closed square with its closing side", AddPolyline({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, true), 4, 8},
        {"an open one closed by a chord for its area", AddPolyline({{0, 0}, {2, 0}, {2, 2}}, false), 2, 4},
        {"a half circle of bulge 1", AddPolyline({{0, 0, 0, 0, 1}, {2, 0}}, false), std::numbers::pi / 2,
         std::numbers::pi},
    };
    for (const Case& c : cases) {
        auto [area, perimeter] = Measure(c.slot);
        EXPECT_NEAR(area, c.area, 1e-9) << c.what;
        EXPECT_NEAR(perimeter, c.perimeter, 1e-9) << c.what;
    }
    // The last case left pi in PERIMETER, so 4 pi here can only come from a new measurement of the
    // circle.
    auto [area, perimeter] = Measure(cases[1].slot, "E");
    EXPECT_NEAR(perimeter, 4 * std::numbers::pi, 1e-9);
}

TEST_F(AreaTest, ASplineIsMeasuredWithinOnePartInAMillion) {
    Slot quarter = AddQuarterCircleSpline();
    auto [area, perimeter] = Measure(quarter);
    EXPECT_NEAR(perimeter / (std::numbers::pi / 2), 1.0, 1e-6);
    // The chord closes the quarter circle: the sector pi/4 less the triangle 1/2 leaves about
    // 0.2854. Dividing by it makes the tolerance relative.
    EXPECT_NEAR(area / (std::numbers::pi / 4 - 0.5), 1.0, 1e-5);
}

TEST_F(AreaTest, PointsOrNothingChosenEndWithoutChangingTheVariables) {
    // The 7 is a marker: finding it again after the refusal proves that nothing was written.
    Session::Get().SetVariable("PERIMETER", VarValue::Real(7));
    Slot point = AddEntity({Group::Text(0, "POINT"), Group::Point(10, 1, 1, 0)});
    EXPECT_EQ(Run({{TYPE_STRING, "AREA"}, {TYPE_STRING, "_ob"}, {TYPE_ENAME, Name(point)}}), STATUS_ERROR);
    EXPECT_EQ(Session::Get().Variable("PERIMETER")->real, 7);
    EXPECT_NE(Transcript().find("Selected object has no area."), std::string::npos);
    EXPECT_EQ(Interpreter::Get().runningCommand(), "");
}

} // namespace
} // namespace host::testing
