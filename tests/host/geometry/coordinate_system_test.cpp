/*
 * Checks the coordinate systems and the 4x4 matrices against results worked out by hand. Frames
 * are built from an extrusion direction, from two axes or from a view, and then used to carry
 * points and displacements from one system to another and back. The matrix test composes and
 * inverts transformations and ties them to the frames by comparing both ways of placing the same
 * point. Input that defines no system or no inverse must be refused through a false return.
 */
#include "geometry/coordinate_system.h"
#include "geometry/matrix.h"

#include <gtest/gtest.h>

#include <cmath>

namespace host {
namespace {

void ExpectNear(const Vec3& actual, const Vec3& expected, const char* what, double tolerance = 1e-12) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// A yAxis left at zero means that no y axis is given for the case; the right-handed check still
// fixes it through x and z.
struct ExtrusionCase {
    Vec3 normal;
    Vec3 xAxis;
    Vec3 yAxis;
};

// If x and y of the unit normal are both below 1/64 (0.015625) in size, the x axis is world y
// cross normal, otherwise world z cross normal. For (0, 0, -1) the first gives (-1, 0, 0); for (1,
// 0, 0) the second gives (0, 1, 0). The two near cases use 0.015 and 0.016 to stand on either side
// of the limit.
TEST(Frame, ArbitraryAxisRule) {
    const double r2 = std::sqrt(0.5);
    const ExtrusionCase cases[] = {
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, 5}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
        {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
        // Just inside and just outside the 1/64 limit around the world z axis.
        {{0.015, 0, 1}, Normalized(Cross({0, 1, 0}, Normalized({0.015, 0, 1}))), {}},
        {{0.016, 0, 1}, Normalized(Cross({0, 0, 1}, Normalized({0.016, 0, 1}))), {}},
        {{1, 1, 0}, {-r2, r2, 0}, {0, 0, 1}},
    };
    for (const ExtrusionCase& c : cases) {
        Frame frame;
        ASSERT_TRUE(Frame::FromExtrusion(c.normal, frame));
        ExpectNear(frame.zAxis, Normalized(c.normal), "z");
        ExpectNear(frame.xAxis, c.xAxis, "x");
        if (Length(c.yAxis) > 0) {
            ExpectNear(frame.yAxis, c.yAxis, "y");
        }
        ExpectNear(Cross(frame.xAxis, frame.yAxis), frame.zAxis, "right-handed");
        EXPECT_NEAR(Length(frame.xAxis), 1.0, 1e-12);
    }
    Frame frame;
    // A zero vector has no direction to normalise.
    EXPECT_FALSE(Frame::FromExtrusion({0, 0, 0}, frame));
}

TEST(Frame, FromAxesMakesTheYAxisPerpendicular) {
    Frame ucs;
    ASSERT_TRUE(Frame::FromAxes({10, 20, 0}, {2, 0, 0}, {1, 1, 0}, ucs));
    ExpectNear(ucs.xAxis, {1, 0, 0}, "x");
    ExpectNear(ucs.yAxis, {0, 1, 0}, "y");
    ExpectNear(ucs.zAxis, {0, 0, 1}, "z");
    // Parallel axes span no plane, and a zero x axis gives no direction, so both are refused.
    EXPECT_FALSE(Frame::FromAxes({}, {1, 0, 0}, {2, 0, 0}, ucs));
    EXPECT_FALSE(Frame::FromAxes({}, {0, 0, 0}, {0, 1, 0}, ucs));
}

TEST(Frame, ConvertsPointsAndDisplacementsBetweenSystems) {
    Frame world = Frame::World();
    Frame ucs; // origin (10, 5, 0), turned 90 degrees about z
    ASSERT_TRUE(Frame::FromAxes({10, 5, 0}, {0, 1, 0}, {-1, 0, 0}, ucs));
    Frame ocs;
    ASSERT_TRUE(Frame::FromExtrusion({0, 0, -1}, ocs));
    Frame view; // target (1, 1, 0), plan view twisted by 90 degrees
    ASSERT_TRUE(Frame::ForView({1, 1, 0}, {0, 0, 1}, std::acos(0.0), view));
    struct Case {
        const Frame* from;
        const Frame* to;
        bool displacement;
        Vec3 in;
        Vec3 out;
    } cases[] = {
        {&ucs, &world, false, {1, 0, 0}, {10, 6, 0}}, {&world, &ucs, false, {10, 6, 0}, {1, 0, 0}},
        {&ucs, &world, true, {1, 0, 0}, {0, 1, 0}},   {&world, &ocs, false, {2, 3, 4}, {-2, 3, -4}},
        {&ocs, &ucs, false, {-2, 3, -4}, {-2, 8, 4}}, {&world, &view, false, {2, 1, 0}, {0, 1, 0}},
        {&view, &world, true, {0, 1, 0}, {1, 0, 0}},  {&world, &world, false, {7, 8, 9}, {7, 8, 9}},
    };
    // Each case also runs backwards, which catches an error in only one direction. The point (1,
    // 0, 0) of the ucs is its origin (10, 5, 0) plus its x axis (0, 1, 0), so (10, 6, 0). As a
    // displacement it leaves out the origin and gives (0, 1, 0).
    for (const Case& c : cases) {
        ExpectNear(TransformBetween(c.in, *c.from, *c.to, c.displacement), c.out, "convert");
        ExpectNear(TransformBetween(c.out, *c.to, *c.from, c.displacement), c.in, "back");
    }
}

TEST(Matrix4, ComposesInvertsAndMatchesFrames) {
    const Matrix4 move = Matrix4::Translation({1, 2, 3});
    const Matrix4 turn = Matrix4::RotationZ(std::acos(0.0));
    const Matrix4 scale = Matrix4::Scale({2, 2, 2});
    const Matrix4 both = move * turn * scale; // scale first, then turn, then move
    // The point goes from (1, 0, 0) to (2, 0, 0), then (0, 2, 0), then (1, 4, 3). The vector skips
    // the move and stops at (0, 2, 0).
    ExpectNear(both.ApplyToPoint({1, 0, 0}), {1, 4, 3}, "point");
    ExpectNear(both.ApplyToVector({1, 0, 0}), {0, 2, 0}, "vector");
    Matrix4 inverse;
    ASSERT_TRUE(both.InvertAffine(inverse));
    ExpectNear(inverse.ApplyToPoint({1, 4, 3}), {1, 0, 0}, "inverse");
    // A scale of 0 flattens y, which nothing can undo.
    EXPECT_FALSE(Matrix4::Scale({1, 0, 1}).InvertAffine(inverse));

    Frame frame;
    ASSERT_TRUE(Frame::FromExtrusion({1, 2, 3}, frame));
    frame.origin = {4, 5, 6};
    const Vec3 p{0.5, -2, 7};
    ExpectNear(Matrix4::FromFrame(frame).ApplyToPoint(p), frame.PointToWorld(p), "frame");

    double rows[4][4];
    both.ToArray(rows);
    EXPECT_EQ(rows[0][3], 1.0); // the displacement stands in the last column
    EXPECT_EQ(rows[1][3], 2.0);
    EXPECT_EQ(rows[2][3], 3.0);
    ExpectNear(Matrix4::FromArray(rows).ApplyToPoint({1, 0, 0}), {1, 4, 3}, "array");
}

} // namespace
} // namespace host
