/*
 * Checks how a spline is built from its definition, evaluated, sampled and divided into equal
 * lengths. Spline::Make is the single way in: it returns an empty optional when the data gives no
 * curve, so each test asserts the result before using it. Expected values come from curves with a
 * known shape, such as a quarter circle, a polyline or the hull of the control points.
 */
#include "geometry/spline.h"

#include <gtest/gtest.h>

#include <cmath>

namespace host {
namespace {

TEST(Spline, EvaluatesFromControlPointsKnotsAndWeights) {
    // A quadratic Bezier arc, and the same control points with weights that make a quarter circle.
    SplineDefinition bezier;
    bezier.degree = 2;
    bezier.controlPoints = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    bezier.knots = {0, 0, 0, 1, 1, 1};
    const std::optional<Spline> plain = Spline::Make(bezier);
    ASSERT_TRUE(plain);
    // At 0.5 the Bezier weighs its points 1/4, 1/2, 1/4, so x = 0.25 + 0.5 = 0.75, and y likewise.
    const Vec3 middle = plain->At(0.5);
    EXPECT_NEAR(middle.x, 0.75, 1e-12);
    EXPECT_NEAR(middle.y, 0.75, 1e-12);

    bezier.weights = {1, std::sqrt(0.5), 1};
    const std::optional<Spline> circle = Spline::Make(bezier);
    ASSERT_TRUE(circle);
    // The step 0.125 is exact in binary, so the loop does reach t = 1.
    for (double t = 0; t <= 1.0; t += 0.125) {
        EXPECT_NEAR(Length(circle->At(t)), 1.0, 1e-12) << t;
    }
    EXPECT_EQ(circle->At(0), (Vec3{1, 0, 0}));
    EXPECT_NEAR(circle->At(1).y, 1.0, 1e-15);

    // Knots that do not fit the control points are replaced by clamped uniform ones, weights likewise.
    bezier.knots = {0, 1};
    bezier.weights = {1};
    const std::optional<Spline> repaired = Spline::Make(bezier);
    ASSERT_TRUE(repaired);
    // 0.75 is the unweighted middle; with the circle's weights it would be 0.707. The range is
    // asked for because the replacement knots choose it.
    EXPECT_NEAR(
        repaired->At(repaired->ParamBegin() + 0.5 * (repaired->ParamEnd() - repaired->ParamBegin())).x, 0.75,
        1e-12);
}

TEST(Spline, CubicWithInnerKnotsPassesThroughItsEnds) {
    SplineDefinition cubic;
    cubic.degree = 3;
    cubic.controlPoints = {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}, {6, -1, 0}, {7, 1, 0}};
    // Six points of degree 3 need 6 + 3 + 1 = 10 knots. Repeating the end values four times pins
    // the curve to its first and last point.
    cubic.knots = {0, 0, 0, 0, 1, 2, 3, 3, 3, 3};
    const std::optional<Spline> spline = Spline::Make(cubic);
    ASSERT_TRUE(spline);
    EXPECT_EQ(spline->ParamBegin(), 0.0);
    EXPECT_EQ(spline->ParamEnd(), 3.0);
    EXPECT_LT(Distance(spline->At(0), {0, 0, 0}), 1e-12);
    EXPECT_LT(Distance(spline->At(3), {7, 1, 0}), 1e-12);
    // The curve stays within the convex hull of the control points.
    for (double t = 0; t <= 3; t += 0.1) {
        const Vec3 p = spline->At(t);
        EXPECT_GE(p.x, -1e-12);
        EXPECT_LE(p.x, 7 + 1e-12);
        EXPECT_GE(p.y, -1 - 1e-12);
        EXPECT_LE(p.y, 2 + 1e-12);
    }
}

TEST(Spline, FitPointsAloneGiveTheirPolyline) {
    SplineDefinition fit;
    fit.fitPoints = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}};
    const std::optional<Spline> spline = Spline::Make(fit);
    ASSERT_TRUE(spline);
    // Straight pieces need no points between their ends, however small the tolerance, so three
    // samples remain.
    const std::vector<Vec3> samples = spline->Sample(1e-6);
    ASSERT_EQ(samples.size(), 3u);
    EXPECT_EQ(samples[1], (Vec3{2, 0, 0}));
}

TEST(Spline, RefusesWhatGivesNoCurve) {
    SplineDefinition none;
    EXPECT_FALSE(Spline::Make(none));
    none.fitPoints = {{1, 1, 1}};
    EXPECT_FALSE(Spline::Make(none));
    SplineDefinition descending;
    descending.degree = 1;
    descending.controlPoints = {{0, 0, 0}, {1, 0, 0}};
    // The count fits (2 + 1 + 1 = 4), so these knots are not replaced but refused for going down
    // from 1 to 0.5.
    descending.knots = {0, 1, 0.5, 1};
    EXPECT_FALSE(Spline::Make(descending));
    SplineDefinition flat;
    flat.degree = 1;
    flat.controlPoints = {{0, 0, 0}, {1, 0, 0}};
    // Equal knots leave a parameter range of no length.
    flat.knots = {1, 1, 1, 1};
    EXPECT_FALSE(Spline::Make(flat));
}

TEST(Spline, EvenPointsShareTheLength) {
    SplineDefinition arc;
    arc.degree = 2;
    arc.controlPoints = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    arc.knots = {0, 0, 0, 1, 1, 1};
    arc.weights = {1, std::sqrt(0.5), 1};
    const std::optional<Spline> spline = Spline::Make(arc);
    ASSERT_TRUE(spline);
    // Seven points on the open curve make six gaps over 90 degrees, both ends included. Equal
    // steps of the parameter would not give equal angles here.
    const std::vector<Vec3> open = spline->EvenPoints(7, false);
    ASSERT_EQ(open.size(), 7u);
    EXPECT_LT(Distance(open.front(), {1, 0, 0}), 1e-12);
    EXPECT_LT(Distance(open.back(), {0, 1, 0}), 1e-12);
    for (size_t i = 0; i < open.size(); ++i) {
        // On a quarter circle equal lengths mean equal angles: 15 degrees apart.
        const double angle = std::atan2(open[i].y, open[i].x);
        EXPECT_NEAR(angle, kPi / 2 * static_cast<double>(i) / 6.0, 1e-5) << i;
        EXPECT_NEAR(Length(open[i]), 1.0, 1e-12) << i << ": a point of the curve itself, not of a chord";
    }
    // Closed leaves out the end point, as it would repeat the start: three points divide the
    // length by 3, at 0, 30 and 60 degrees.
    const std::vector<Vec3> closed = spline->EvenPoints(3, true);
    ASSERT_EQ(closed.size(), 3u);
    EXPECT_NEAR(std::atan2(closed[1].y, closed[1].x), kPi / 6, 1e-5);
    EXPECT_NEAR(std::atan2(closed[2].y, closed[2].x), kPi / 3, 1e-5);
}

} // namespace
} // namespace host
