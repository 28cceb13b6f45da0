// Affine transformations of entities: turns, mirrors, even and uneven scales, by type.
#include "../sds_support.h"
#include "command_test_support.h"

#include "commands/entity_edit.h"
#include "geometry/vector.h"

#include <cmath>

namespace host::testing {
namespace {

// Applies 4 by 4 matrices to entities of many types and checks the groups that come out.
// TransformEntity writes its result into the drawing and returns false, with the entity unchanged,
// where the type cannot hold the exact shape; TransformedGroups hands back a new group list and
// may be allowed to change the type. Results that go through sines and cosines are compared within
// this tolerance, while groups that must stay untouched are compared exactly. References need
// their block first, so tests with an INSERT call MakeBlockB before they build it.
constexpr double kTol = 1e-9;

class TransformTest : public CommandTest {
protected:
    // Google Test's ASSERT macros need a function that returns void, so a failure is recorded here
    // and slot 0 returned, and the test runs on.
    Slot Make(GroupList data) {
        std::optional<Slot> slot = MakeEntity(drawing(), std::move(data), nullptr);
        EXPECT_TRUE(slot.has_value());
        return slot.value_or(0);
    }
    // A missing group is reported as a failure and read as the origin, which avoids using a null
    // pointer. Meant for points that must be there.
    Vec3 PointAt(Slot slot, int code) {
        const Group* group = Object(slot).Find(code);
        if (!group)
            ADD_FAILURE() << "no group " << code;
        return group ? Vec3::From(group->point().data()) : Vec3{};
    }
    // Here a missing group is no failure, because optional groups may be left out at their
    // default. A test that must tell absent from zero asks Find itself.
    double Real(Slot slot, int code, double absent = 0.0) {
        const Group* group = Object(slot).Find(code);
        return group ? group->real() : absent;
    }
    // The default of 0 lets the flag tests on group 71 work for text that has no such group.
    std::int64_t Integer(Slot slot, int code, std::int64_t absent = 0) {
        const Group* group = Object(slot).Find(code);
        return group ? group->integer() : absent;
    }
    // A block "B" with a line, so that references can be made.
    void MakeBlockB() {
        double origin[3] = {0, 0, 0};
        double end[3] = {1, 0, 0};
        // BLOCK opens the definition, the entities made next go into it, and ENDBLK closes it, so
        // the three calls must keep this order. A failed ASSERT leaves this helper only, not the
        // test that called it.
        HostList begin(sds_buildlist(TYPE_GROUP0, "BLOCK", 2, "B", 10, origin, 70, 0, 0));
        ASSERT_EQ(sds_entmake(begin.get()), STATUS_OK);
        HostList line(sds_buildlist(TYPE_GROUP0, "LINE", 10, origin, 11, end, 0));
        ASSERT_EQ(sds_entmake(line.get()), STATUS_OK);
        HostList close(sds_buildlist(TYPE_GROUP0, "ENDBLK", 0));
        ASSERT_EQ(sds_entmake(close.get()), STATUS_OK);
    }
};

// Compares each coordinate on its own, so a failure shows which axis is off.
void ExpectPoint(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, kTol);
    EXPECT_NEAR(actual.y, expected.y, kTol);
    EXPECT_NEAR(actual.z, expected.z, kTol);
}

// A quarter turn about (1, 1).
Matrix4 QuarterTurnAbout11() {
    // The factors act from right to left: (1,1) goes to the origin, the turn is made there, and
    // the shift is undone. For example (3,1) becomes (2,0), then (0,2), then (1,3).
    return Matrix4::Translation({1, 1, 0}) * Matrix4::RotationZ(kPi / 2) * Matrix4::Translation({-1, -1, 0});
}
// The mirror in the line x = 5.
Matrix4 MirrorInX5() {
    // Works out to x becoming 10 - x: 1 goes to -4, then 4, then 9. The determinant is negative,
    // which is what turns arcs and bulges round.
    return Matrix4::Translation({5, 0, 0}) * Matrix4::Scale({-1, 1, 1}) * Matrix4::Translation({-5, 0, 0});
}

TEST_F(TransformTest, IdentityChangesNoGroupOfAnyType) {
    MakeBlockB();
    std::vector<Slot> slots = {
        AddLine(0, 0, 3, 4),
        AddCircle(1, 2, 3),
        Make({Group::Text(0, "ARC"), Group::Point(10, 0, 0, 0), Group::Real(40, 2), Group::Real(50, 10),
              Group::Real(51, 80)}),
        Make({Group::Text(0, "TEXT"), Group::Point(10, 1, 1, 0), Group::Real(40, 2), Group::Text(1, "abc")}),
        Make({Group::Text(0, "MTEXT"), Group::Point(10, 1, 1, 0), Group::Real(40, 2), Group::Text(1, "abc")}),
        Make({Group::Text(0, "INSERT"), Group::Text(2, "B"), Group::Point(10, 1, 1, 0), Group::Real(50, 30)}),
        Make({Group::Text(0, "LWPOLYLINE"), Group::Integer(90, 2), Group::Point(10, 0, 0, 0, 2),
              Group::Real(42, 1), Group::Point(10, 1, 0, 0, 2)}),
        Make({Group::Text(0, "ELLIPSE"), Group::Point(10, 0, 0, 0), Group::Point(11, 2, 0, 0),
              Group::Real(40, 0.5), Group::Real(41, 0), Group::Real(42, kTwoPi)}),
    };
    for (Slot slot : slots) {
        // A copy is needed, since the transformation writes to the same object.
        GroupList before = Object(slot).groups();
        ASSERT_TRUE(TransformEntity(drawing(), slot, Matrix4::Identity())) << Object(slot).type();
        // Exact equality, without a tolerance: the identity may not add default groups, drop any
        // or rewrite an angle, such as the full turn in the ellipse's group 42.
        EXPECT_EQ(Object(slot).groups(), before) << Object(slot).type();
    }
}

TEST_F(TransformTest, QuarterTurnMovesPointsAnglesAndRotations) {
    MakeBlockB();
    Slot line = AddLine(1, 1, 3, 1);
    Slot arc = Make({Group::Text(0, "ARC"), Group::Point(10, 2, 1, 0), Group::Real(40, 1), Group::Real(50, 0),
                     Group::Real(51, 90)});
    Slot text =
        Make({Group::Text(0, "TEXT"), Group::Point(10, 2, 1, 0), Group::Real(40, 2), Group::Text(1, "t")});
    Slot insert =
        Make({Group::Text(0, "INSERT"), Group::Text(2, "B"), Group::Point(10, 3, 1, 0), Group::Real(41, 2)});
    Slot polyline = Make({Group::Text(0, "LWPOLYLINE"), Group::Integer(90, 2), Group::Real(38, 4),
                          Group::Point(10, 1, 1, 0, 2), Group::Point(10, 2, 1, 0, 2)});
    for (Slot slot : {line, arc, text, insert, polyline})
        ASSERT_TRUE(TransformEntity(drawing(), slot, QuarterTurnAbout11())) << Object(slot).type();
    ExpectPoint(PointAt(line, 10), {1, 1, 0});
    ExpectPoint(PointAt(line, 11), {1, 3, 0});
    // The centre (2,1) is one unit to the right of the pivot and ends one unit above it, at (1,2).
    ExpectPoint(PointAt(arc, 10), {1, 2, 0});
    // Both angles grow by the quarter turn, so the arc still covers 90 degrees.
    EXPECT_NEAR(Real(arc, 50), 90, kTol);
    EXPECT_NEAR(Real(arc, 51), 180, kTol);
    ExpectPoint(PointAt(text, 10), {1, 2, 0});
    // The text was made without a group 50, so the rotation has to be added, not just changed.
    EXPECT_NEAR(Real(text, 50), 90, kTol);
    EXPECT_NEAR(Real(text, 40), 2, kTol);
    ExpectPoint(PointAt(insert, 10), {1, 3, 0});
    EXPECT_NEAR(Real(insert, 50), 90, kTol);
    // The x scale runs along the reference's own axis. The turn goes into group 50 and leaves the
    // scale at 2.
    EXPECT_NEAR(Real(insert, 41), 2, kTol);
    // A y scale that was never given stays absent and is not written out as 1.
    EXPECT_EQ(Object(insert).Find(42), nullptr);
    std::vector<Vec3> vertices;
    // The vertices repeat group 10, so they are gathered in order instead of being looked up by
    // code.
    for (const Group& g : Object(polyline).groups())
        if (g.code() == 10)
            vertices.push_back(Vec3::From(g.point().data()));
    ASSERT_EQ(vertices.size(), 2u);
    ExpectPoint(vertices[1], {1, 2, 0});
    // The elevation lies along the axis of the turn and must not change.
    EXPECT_NEAR(Real(polyline, 38), 4, kTol);
}

TEST_F(TransformTest, MirrorKeepsArcsArcsAndGivesReferencesANegativeXScale) {
    MakeBlockB();
    Slot arc = Make({Group::Text(0, "ARC"), Group::Point(10, 0, 0, 0), Group::Real(40, 1), Group::Real(50, 0),
                     Group::Real(51, 90)});
    Slot insert = Make({Group::Text(0, "INSERT"), Group::Text(2, "B"), Group::Point(10, 1, 0, 0)});
    Slot polyline = Make({Group::Text(0, "LWPOLYLINE"), Group::Integer(90, 2), Group::Point(10, 0, 0, 0, 2),
                          Group::Real(42, 0.5), Group::Point(10, 1, 0, 0, 2)});
    for (Slot slot : {arc, insert, polyline})
        ASSERT_TRUE(TransformEntity(drawing(), slot, MirrorInX5()));
    // The quarter from 0° to 90° about (0, 0) mirrored about x = 5 runs from 90° to 180° about (10, 0).
    EXPECT_EQ(Object(arc).type(), "ARC");
    ExpectPoint(PointAt(arc, 10), {10, 0, 0});
    // The mirror takes an angle a to 180 - a, so 0 becomes 180 and 90 stays 90. Start and end are
    // then exchanged, because an arc runs counterclockwise.
    EXPECT_NEAR(Real(arc, 50), 90, kTol);
    EXPECT_NEAR(Real(arc, 51), 180, kTol);
    // With the angles exchanged no reversed extrusion is needed, so no group 210 may appear.
    EXPECT_EQ(Object(arc).Find(210), nullptr);
    ExpectPoint(PointAt(insert, 10), {9, 0, 0});
    EXPECT_NEAR(Real(insert, 41), -1, kTol);
    // The remainder makes a rotation of 360 count as 0. Together with the x scale of -1 this is
    // the mirror; a half turn would need the y scale negative instead.
    EXPECT_NEAR(std::fmod(Real(insert, 50), 360.0), 0, kTol);
    // The sign of a bulge tells to which side the segment curves, and a mirror swaps the sides;
    // its size stays.
    EXPECT_NEAR(Real(polyline, 42), -0.5, kTol);
}

TEST_F(TransformTest, MirroredTextIsBackwardsOrKeptReadableWithItsJustificationSwapped) {
    // Both points are set to (1,1), since justified text is placed by its group 11 and not by
    // group 10 alone.
    auto text = [&](int horizontal, int vertical) {
        return Make({Group::Text(0, "TEXT"), Group::Point(10, 1, 1, 0), Group::Point(11, 1, 1, 0),
                     Group::Real(40, 2), Group::Text(1, "t"), Group::Integer(72, horizontal),
                     Group::Integer(73, vertical)});
    };
    Slot backwards = text(1, 0);
    ASSERT_TRUE(TransformEntity(drawing(), backwards, MirrorInX5()));
    // Bit 2 of group 71 marks text that is drawn backwards. Without the readable option the mirror
    // is kept in this bit, and the rotation stays 0.
    EXPECT_EQ(Integer(backwards, 71) & 2, 2);
    EXPECT_NEAR(std::fmod(Real(backwards, 50), 360.0), 0, kTol);

    struct Case {
        int horizontal, vertical;
        Matrix4 mirror;
        int expectedHorizontal, expectedVertical;
        double expectedRotation;
    };
    Matrix4 aboutXAxis = Matrix4::Scale({1, -1, 1});
    // Group 72 counts 0 left, 1 centre, 2 right, and group 73 counts 1 bottom, 2 middle, 3 top.
    // The letters stay readable while their box changes sides, so the justification must change
    // with it to cover the mirrored place.
    const Case cases[] = {
        {2, 1, MirrorInX5(), 0, 1, 0}, // right about a vertical line: left
        {1, 3, MirrorInX5(), 1, 3, 0}, // centred: stays
        {1, 3, aboutXAxis, 1, 1, 0},   // top about a horizontal line: bottom
        {0, 2, aboutXAxis, 0, 2, 0},   // middle: stays
    };
    for (const Case& c : cases) {
        Slot slot = text(c.horizontal, c.vertical);
        ASSERT_TRUE(TransformEntity(drawing(), slot, c.mirror, {.readableText = true}));
        EXPECT_EQ(Integer(slot, 72), c.expectedHorizontal) << c.horizontal << "/" << c.vertical;
        EXPECT_EQ(Integer(slot, 73), c.expectedVertical) << c.horizontal << "/" << c.vertical;
        EXPECT_NEAR(std::fmod(Real(slot, 50), 360.0), c.expectedRotation, kTol);
        // Readable text may not have the backwards bit as well, or it would be mirrored after all.
        EXPECT_EQ(Integer(slot, 71) & 2, 0);
        // The alignment point itself follows the mirror: (1,1) goes to (9,1) about x = 5 and to
        // (1,-1) about the x axis.
        ExpectPoint(PointAt(slot, 11), c.mirror.ApplyToPoint({1, 1, 0}));
    }
}

TEST_F(TransformTest, UnevenScaleMakesEllipsesOfCirclesOnlyWhereAllowed) {
    Slot circle = AddCircle(1, 0, 2);
    Matrix4 stretch = Matrix4::Scale({3, 1, 1});
    GroupList before = Object(circle).groups();
    // A circle has one radius and cannot hold the stretched shape, so a change in place is
    // refused.
    EXPECT_FALSE(TransformEntity(drawing(), circle, stretch));
    EXPECT_EQ(Object(circle).groups(), before);

    // The last argument allows another type. The result is a separate list, and the circle in the
    // drawing is left as it is.
    std::optional<GroupList> ellipse = TransformedGroups(drawing(), Object(circle), stretch, {}, true);
    ASSERT_TRUE(ellipse);
    EXPECT_EQ(ellipse->front().text(), "ELLIPSE");
    ASSERT_NE(FirstGroup(*ellipse, 11), nullptr);
    ExpectPoint(Vec3::From(FirstGroup(*ellipse, 10)->point().data()), {3, 0, 0});
    Vec3 major = Vec3::From(FirstGroup(*ellipse, 11)->point().data());
    // The radius 2 becomes 6 along x and stays 2 along y, so the half axis is 6 and the ratio 2/6.
    EXPECT_NEAR(Length(major), 6, kTol);
    // The axis may point either way along x; both describe the same ellipse.
    EXPECT_NEAR(std::fabs(major.x), 6, kTol);
    EXPECT_NEAR(FirstGroup(*ellipse, 40)->real(), 1.0 / 3.0, kTol);
    // A full ellipse is checked by its span, since the parameter it starts from is free.
    EXPECT_NEAR(FirstGroup(*ellipse, 42)->real() - FirstGroup(*ellipse, 41)->real(), kTwoPi, kTol);
    EXPECT_EQ(FirstGroup(*ellipse, 8)->text(), "0");
    // The layer is carried over but the handle is not, as the list describes an entity that has
    // none yet.
    EXPECT_EQ(FirstGroup(*ellipse, 5), nullptr);
}

TEST_F(TransformTest, UnevenScaleOfAnArcKeepsItsEndPoints) {
    Slot arc = Make({Group::Text(0, "ARC"), Group::Point(10, 0, 0, 0), Group::Real(40, 1), Group::Real(50, 0),
                     Group::Real(51, 90)});
    Matrix4 stretch = Matrix4::Scale({1, 2, 1});
    std::optional<GroupList> ellipse = TransformedGroups(drawing(), Object(arc), stretch, {}, true);
    ASSERT_TRUE(ellipse);
    Vec3 major = Vec3::From(FirstGroup(*ellipse, 11)->point().data());
    double ratio = FirstGroup(*ellipse, 40)->real();
    // The minor axis is not stored: it is the normal crossed with the major axis, times the ratio.
    // With a major axis of (0,2,0) and a ratio of 0.5 it is (-1,0,0).
    Vec3 minor = Cross({0, 0, 1}, major) * ratio;
    // Evaluates the ellipse at a parameter, so the test checks places and not raw parameters. With
    // the major axis (0,2,0) the start (1,0,0) is at -90 degrees and the end at 0; with the axis
    // reversed the numbers differ but the points agree.
    auto at = [&](double t) { return major * std::cos(t) + minor * std::sin(t); };
    ExpectPoint(at(FirstGroup(*ellipse, 41)->real()), {1, 0, 0});
    ExpectPoint(at(FirstGroup(*ellipse, 42)->real()), {0, 2, 0});
}

TEST_F(TransformTest, WhatCannotBeExactStaysUnchanged) {
    // A bulge of 1 is a half circle. Stretched unevenly it would be half an ellipse, which a bulge
    // cannot express.
    Slot curved = Make({Group::Text(0, "LWPOLYLINE"), Group::Integer(90, 2), Group::Point(10, 0, 0, 0, 2),
                        Group::Real(42, 1), Group::Point(10, 1, 0, 0, 2)});
    Slot straight = Make({Group::Text(0, "LWPOLYLINE"), Group::Integer(90, 2), Group::Point(10, 0, 0, 0, 2),
                          Group::Point(10, 1, 1, 0, 2)});
    Matrix4 stretch = Matrix4::Scale({2, 1, 1});
    GroupList before = Object(curved).groups();
    EXPECT_FALSE(TransformEntity(drawing(), curved, stretch));
    EXPECT_EQ(Object(curved).groups(), before);
    // Without a bulge the segments stay straight under any scale, so the same stretch is exact
    // here.
    EXPECT_TRUE(TransformEntity(drawing(), straight, stretch));
    // A scale of 0 flattens the shape and cannot be undone, so it is refused even for straight
    // segments.
    EXPECT_FALSE(TransformEntity(drawing(), straight, Matrix4::Scale({0, 1, 1})));
}

TEST_F(TransformTest, ScaleReachesSizesAndExtendedData) {
    // The application name has to be registered before extended data can be attached under it.
    ASSERT_EQ(sds_regapp("APP"), STATUS_OK);
    // The extended data has one of each kind that matters: 1011 a position, 1012 a displacement,
    // 1041 a distance and 1040 a plain number.
    Slot circle = Make({Group::Text(0, "CIRCLE"), Group::Point(10, 1, 0, 0), Group::Real(40, 1.5),
                        Group::Text(1001, "APP"), Group::Point(1011, 1, 0, 0), Group::Point(1012, 1, 0, 0),
                        Group::Real(1041, 2), Group::Real(1040, 7)});
    ASSERT_TRUE(TransformEntity(drawing(), circle, Matrix4::Scale({2, 2, 2})));
    EXPECT_NEAR(Real(circle, 40), 3, kTol);
    ExpectPoint(PointAt(circle, 10), {2, 0, 0});
    const GroupList& groups = Object(circle).groups();
    // The search starts where the extended data begins, so the entity's ordinary groups are passed
    // over. A code that is not found gives an empty group.
    auto xdata = [&](int code) {
        for (std::size_t i = XdataStart(groups); i < groups.size(); ++i)
            if (groups[i].code() == code)
                return groups[i];
        return Group();
    };
    ExpectPoint(Vec3::From(xdata(1011).point().data()), {2, 0, 0});
    ExpectPoint(Vec3::From(xdata(1012).point().data()), {2, 0, 0});
    EXPECT_NEAR(xdata(1041).real(), 4, kTol);
    // A plain real has no link to the geometry, so it stays 7 while the distance doubles from 2 to
    // 4.
    EXPECT_NEAR(xdata(1040).real(), 7, kTol);
}

TEST_F(TransformTest, HatchPathsSeedsAndPatternTurn) {
    // Group 10 has three roles here: the elevation point first, then the three vertices of one
    // closed polyline path, and last the seed point. The count in 93 and the one in 98 tell them
    // apart, so the order of the groups matters.
    Slot hatch = Make({Group::Text(0, "HATCH"),
                       Group::Point(10, 0, 0, 0),
                       Group::Point(210, 0, 0, 1),
                       Group::Text(2, "ANSI31"),
                       Group::Integer(70, 0),
                       Group::Integer(71, 0),
                       Group::Integer(91, 1),
                       Group::Integer(92, 2),
                       Group::Integer(72, 0),
                       Group::Integer(73, 1),
                       Group::Integer(93, 3),
                       Group::Point(10, 2, 1, 0, 2),
                       Group::Point(10, 3, 1, 0, 2),
                       Group::Point(10, 3, 2, 0, 2),
                       Group::Integer(97, 0),
                       Group::Integer(75, 0),
                       Group::Integer(76, 1),
                       Group::Real(52, 45),
                       Group::Real(41, 1),
                       Group::Integer(77, 0),
                       Group::Integer(78, 1),
                       Group::Real(53, 45),
                       Group::Real(43, 0),
                       Group::Real(44, 0),
                       Group::Real(45, -0.1),
                       Group::Real(46, 0.1),
                       Group::Integer(79, 0),
                       Group::Integer(98, 1),
                       Group::Point(10, 2.5, 1.2, 0, 2)});
    ASSERT_TRUE(TransformEntity(drawing(), hatch, QuarterTurnAbout11()));
    std::vector<Vec3> points;
    std::vector<double> reals;
    for (const Group& g : Object(hatch).groups()) {
        if (g.code() == 10)
            points.push_back(Vec3::From(g.point().data()));
        // Picks the pattern's reals by code and kind, in the order they are stored, so the indexes
        // below follow the list above.
        if (g.code() >= 41 && g.code() <= 53 && g.kind() == ValueKind::Real)
            reals.push_back(g.real());
    }
    // One elevation point, three vertices and one seed.
    ASSERT_EQ(points.size(), 5u);
    ExpectPoint(points[1], {1, 2, 0});
    ExpectPoint(points[3], {0, 3, 0});
    // The seed is 1.5 right of the pivot and 0.2 above it. Turned, that is 0.2 left and 1.5 above,
    // which gives (0.8,2.5).
    ExpectPoint(points[4], {0.8, 2.5, 0});
    // 52, 41, 53, base 43 44, offset 45 46.
    ASSERT_EQ(reals.size(), 7u);
    // The pattern angle and the angle of its line both turn with the boundary, from 45 to 135.
    EXPECT_NEAR(reals[0], 135, kTol);
    EXPECT_NEAR(reals[2], 135, kTol);
    // The base of the pattern line is a position: (0,0) is (-1,-1) from the pivot, turns to (1,-1)
    // and lands on (2,0).
    EXPECT_NEAR(reals[3], 2, kTol);
    EXPECT_NEAR(reals[4], 0, kTol);
    // The offset between lines is a direction, so it turns without the shift: (-0.1,0.1) becomes
    // (-0.1,-0.1).
    EXPECT_NEAR(reals[5], -0.1, kTol);
    EXPECT_NEAR(reals[6], -0.1, kTol);
    // An uneven scale is refused for this patterned hatch, although its boundary has straight
    // edges.
    EXPECT_FALSE(TransformEntity(drawing(), hatch, Matrix4::Scale({2, 1, 1})));
}

} // namespace
} // namespace host::testing
