// OFFSET: each object type, the joints of polylines by "OFFSETGAPTYPE", vanishing arcs and swallowed
// shapes, Through, the side of the nearest segment, the copy's properties, "OFFSETDIST", and the item
// forms that the library sends (entity names, 2D and 3D points in the user's system).
#include "command_test_support.h"

#include "commands/entity_edit.h"
#include "commands/layer_records.h"
#include "commands/polylines.h"
#include "geometry/entity_geometry.h"
#include "host/session.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

namespace host::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

class OffsetTest : public CommandTest {
protected:
    // A number with five decimals at most, trailing zeros dropped.
    static std::string Number(double value) {
        char text[64];
        std::snprintf(text, sizeof text, "%.5f", value);
        std::string number = text;
        number.erase(number.find_last_not_of('0') + 1);
        if (number.back() == '.')
            number.pop_back();
        return number == "-0" ? "0" : number;
    }
    static std::string Text(const std::array<double, 3>& p) { return Number(p[0]) + "," + Number(p[1]); }
    std::vector<std::string> Vertices(Slot slot) {
        Polyline2d polyline;
        EXPECT_TRUE(ReadPolyline(drawing(), slot, polyline));
        std::vector<std::string> texts;
        for (const PolylineVertex& vertex : polyline.vertices) {
            std::string text = Number(vertex.x) + "," + Number(vertex.y);
            if (Number(vertex.bulge) != "0") {
                char bulge[32];
                std::snprintf(bulge, sizeof bulge, " b%.5f", vertex.bulge);
                text += bulge;
            }
            texts.push_back(text);
        }
        return texts;
    }
    // "_.offset" with a distance (or the word "Through"), one object, its side point (2D, in the
    // user's system) and the Enter that ends the command; gives the copy, or 0 when none was made.
    Slot Offset(Item distance, Slot slot, double x, double y) {
        const Slot before = drawing().LastEntity();
        EXPECT_EQ(Run({{TYPE_STRING, "_.offset"},
                       distance,
                       {TYPE_ENAME, Name(slot)},
                       PointItem(TYPE_POINT, x, y),
                       {TYPE_STRING, ""}}),
                  STATUS_OK);
        EXPECT_EQ(Interpreter::Get().runningCommand(), "");
        const Slot after = drawing().LastEntity();
        return after == before ? 0 : after;
    }
    Slot Offset(double distance, Slot slot, double x, double y) {
        return Offset(Item{TYPE_REAL, distance}, slot, x, y);
    }
    void GapType(int type) { Session::Get().SetVariable("OFFSETGAPTYPE", VarValue::Short(type)); }
};

TEST_F(OffsetTest, StraightObjectsMoveTowardsThePointAndKeepTheirDirection) {
    Slot line = AddLine(0, 0, 10, 0);
    Slot ray = AddEntity({Group::Text(0, "RAY"), Group::Point(10, 0, 0, 0), Group::Point(11, 0, 1, 0)});
    Slot xline =
        AddEntity({Group::Text(0, "XLINE"), Group::Point(10, 5, 5, 0), Group::Point(11, 0.6, 0.8, 0)});
    struct Case {
        const char* what;
        Slot slot;
        double x, y;
        const char* start;
        const char* second; // the end of a line, the direction of the others
    } cases[] = {
        {"a line, point above", line, 4, 3, "0,2", "10,2"},
        {"a line, point below beyond its end", line, 15, -1, "0,-2", "10,-2"},
        {"a ray, point on its left", ray, -3, 7, "-2,0", "0,1"},
        {"a construction line, point on its right", xline, 10, 0, "6.6,3.8", "0.6,0.8"},
    };
    for (const Case& c : cases) {
        Slot copy = Offset(2.0, c.slot, c.x, c.y);
        ASSERT_NE(copy, 0u) << c.what;
        EXPECT_EQ(Object(copy).type(), Object(c.slot).type()) << c.what;
        EXPECT_EQ(Text(Object(copy).Find(10)->point()), c.start) << c.what;
        EXPECT_EQ(Text(Object(copy).Find(11)->point()), c.second) << c.what;
    }
    EXPECT_EQ(RealVariable("OFFSETDIST"), 2.0);
    // Through a point: the copy passes through it.
    Slot through = Offset(Item{TYPE_STRING, "Through"}, line, 3, 7.5);
    ASSERT_NE(through, 0u);
    EXPECT_EQ(Text(Object(through).Find(10)->point()), "0,7.5");
    EXPECT_EQ(RealVariable("OFFSETDIST"), -1.0);
    // A point on the object gives no side.
    EXPECT_EQ(Offset(2.0, line, 20, 0), 0u);
    EXPECT_THAT(Transcript(), HasSubstr("The point lies on the object."));
}

TEST_F(OffsetTest, CirclesAndArcsChangeTheirRadiusAndNeverReachZero) {
    Slot circle = AddCircle(0, 0, 5);
    Slot arc = AddEntity({Group::Text(0, "ARC"), Group::Point(10, 20, 0, 0), Group::Real(40, 4),
                          Group::Real(50, 30), Group::Real(51, 120)});
    struct Case {
        const char* what;
        Item distance;
        Slot slot;
        double x, y;
        double radius; // 0: no copy
    } cases[] = {
        {"outside grows", {TYPE_REAL, 2.0}, circle, 9, 0, 7},
        {"inside shrinks", {TYPE_REAL, 2.0}, circle, 0, 1, 3},
        {"inside by the radius is refused", {TYPE_REAL, 5.0}, circle, 1, 0, 0},
        {"inside beyond the radius is refused", {TYPE_REAL, 6.0}, circle, 1, 0, 0},
        {"through a point", {TYPE_STRING, "T"}, circle, 0, -8, 8},
        {"an arc, inside", {TYPE_REAL, 1.5}, arc, 20, 1, 2.5},
        {"an arc, outside its angles", {TYPE_REAL, 1.5}, arc, 20, -9, 5.5},
    };
    for (const Case& c : cases) {
        Slot copy = Offset(c.distance, c.slot, c.x, c.y);
        if (c.radius == 0) {
            EXPECT_EQ(copy, 0u) << c.what;
            continue;
        }
        ASSERT_NE(copy, 0u) << c.what;
        EXPECT_DOUBLE_EQ(Object(copy).Find(40)->real(), c.radius) << c.what;
        EXPECT_EQ(Text(Object(copy).Find(10)->point()), Text(Object(c.slot).Find(10)->point())) << c.what;
    }
    EXPECT_THAT(Transcript(), HasSubstr("The offset would leave a radius of zero or less."));
    Slot arcCopy = drawing().LastEntity();
    EXPECT_EQ(Object(arcCopy).Find(50)->real(), 30);
    EXPECT_EQ(Object(arcCopy).Find(51)->real(), 120);
}

TEST_F(OffsetTest, PolylineCornersAreExtendedFilletedOrChamferedOnTheirOuterSide) {
    // An L: east, then north; its outer side is below and to the right.
    const std::vector<PolylineVertex> ell{{0, 0}, {10, 0}, {10, 10}};
    // A line, a half circle bending down (bulge 1 from its left end), a line: corners of 90° where the
    // arc meets the lines.
    const std::vector<PolylineVertex> bow{{0, 0}, {10, 0, 0, 0, 1.0}, {20, 0}, {30, 0}};
    struct Case {
        const char* what;
        const std::vector<PolylineVertex>& shape;
        int gap;
        double x, y;
        std::vector<std::string> vertices;
    } cases[] = {
        {"L outside, extended", ell, 0, 5, -3, {"0,-1", "11,-1", "11,10"}},
        {"L outside, filleted", ell, 1, 5, -3, {"0,-1", "10,-1 b0.41421", "11,0", "11,10"}},
        {"L outside, chamfered", ell, 2, 5, -3, {"0,-1", "10.41421,-1", "11,-0.41421", "11,10"}},
        {"L inside, whatever the gap type", ell, 1, 5, 3, {"0,1", "9,1", "9,10"}},
        {"L inside, chamfer type", ell, 2, 5, 3, {"0,1", "9,1", "9,10"}},
        {"bow above, extended to meet the smaller arc",
         bow,
         0,
         5,
         1,
         {"0,1", "11.12702,1 b1.29099", "18.87298,1", "30,1"}},
        {"bow above, filleted",
         bow,
         1,
         5,
         1,
         {"0,1", "10,1 b-0.41421", "11,0 b1.00000", "19,0 b-0.41421", "20,1", "30,1"}},
        {"bow above, chamfered",
         bow,
         2,
         5,
         1,
         {"0,1", "10.41421,1", "11,0.41421", "11,0 b1.00000", "19,0", "19,0.41421", "19.58579,1", "30,1"}},
        {"bow below, the lines cut at the larger arc",
         bow,
         2,
         5,
         -1,
         {"0,-1", "9.08392,-1 b0.84515", "20.91608,-1", "30,-1"}},
    };
    for (const Case& c : cases) {
        GapType(c.gap);
        Slot source = AddPolyline(c.shape, false);
        Slot copy = Offset(1.0, source, c.x, c.y);
        ASSERT_NE(copy, 0u) << c.what;
        EXPECT_EQ(Object(copy).type(), "LWPOLYLINE") << c.what;
        EXPECT_THAT(Vertices(copy), ElementsAreArray(c.vertices)) << c.what;
    }
}

TEST_F(OffsetTest, SwallowedArcsAndSegmentsAreLeftOutAndAShapeOffsetBeyondItsMiddleGivesNothing) {
    GapType(0);
    // The arc of radius 5 vanishes at 5 and beyond; the lines are joined straight.
    Slot bow = AddPolyline({{0, 0}, {10, 0, 0, 0, 1.0}, {20, 0}, {30, 0}}, false);
    for (double distance : {5.0, 6.0}) {
        Slot copy = Offset(distance, bow, 5, 1);
        ASSERT_NE(copy, 0u);
        const std::string y = distance == 5.0 ? "5" : "6";
        EXPECT_THAT(Vertices(copy), ElementsAre("0," + y, "10," + y, "20," + y, "30," + y));
    }
    // A short step on the inner side of an offset is swallowed by its neighbours, which are then joined
    // straight.
    Slot step = AddPolyline({{0, 0}, {10, 0}, {10, 0.5}, {20, 0.5}}, false);
    Slot copy = Offset(2.0, step, 5, 5);
    ASSERT_NE(copy, 0u);
    EXPECT_THAT(Vertices(copy), ElementsAre("0,2", "10,2", "10,2.5", "20,2.5"));

    // A closed square inwards, outwards, and beyond its middle.
    Slot square = AddPolyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    copy = Offset(3.0, square, 5, 4);
    ASSERT_NE(copy, 0u);
    EXPECT_EQ(Object(copy).Find(70)->integer() & 1, 1);
    EXPECT_THAT(Vertices(copy), ElementsAre("3,3", "7,3", "7,7", "3,7"));
    copy = Offset(1.0, square, 5, -4);
    ASSERT_NE(copy, 0u);
    EXPECT_THAT(Vertices(copy), ElementsAre("-1,-1", "11,-1", "11,11", "-1,11"));
    EXPECT_EQ(Offset(6.0, square, 5, 4), 0u);
    EXPECT_THAT(Transcript(), HasSubstr("Nothing is left of the object at that distance."));
}

TEST_F(OffsetTest, TheSideIsThatOfTheNearestSegment) {
    GapType(0);
    // A Z: the point is nearest to the middle segment, on its right, though it lies on the left of the
    // first one.
    Slot zed = AddPolyline({{0, 0}, {10, 0}, {10, 10}, {20, 10}}, false);
    Slot copy = Offset(1.0, zed, 15, 2);
    ASSERT_NE(copy, 0u);
    EXPECT_THAT(Vertices(copy), ElementsAre("0,-1", "11,-1", "11,9", "20,9"));
    // Through a point: the distance is that from the nearest segment.
    copy = Offset(Item{TYPE_STRING, "Through"}, zed, 7, 8);
    ASSERT_NE(copy, 0u);
    EXPECT_THAT(Vertices(copy), ElementsAre("0,3", "7,3", "7,13", "20,13"));
}

TEST_F(OffsetTest, OffsetsLieInTheObjectsPlaneWhereverThePointIs) {
    // A circle standing in the world's XZ plane: the point's distance from the centre is measured in
    // that plane.
    Slot upright = AddEntity({Group::Text(0, "CIRCLE"), Group::Point(10, 0, 0, 0), Group::Real(40, 5),
                              Group::Point(210, 0, 1, 0)});
    Slot copy = Offset(2.0, upright, 8, 3);
    ASSERT_NE(copy, 0u);
    EXPECT_DOUBLE_EQ(Object(copy).Find(40)->real(), 7);
    // A polyline seen from below (extrusion -Z, at elevation 4): its copy keeps plane and elevation.
    Polyline2d below;
    below.normal = {0, 0, -1};
    below.elevation = 4;
    below.vertices = {{0, 0}, {10, 0}};
    std::optional<Slot> flipped = MakePolyline(drawing(), below, false, {}, nullptr);
    ASSERT_TRUE(flipped);
    copy = Offset(2.0, *flipped, -5, 3);
    ASSERT_NE(copy, 0u);
    Polyline2d read;
    ASSERT_TRUE(ReadPolyline(drawing(), copy, read));
    EXPECT_EQ(read.elevation, 4);
    const Vec3 start = read.WorldPoint(read.vertices.front());
    EXPECT_EQ(Text({start.x, start.y, start.z}), "0,2");
    EXPECT_DOUBLE_EQ(start.z, -4);
}

TEST_F(OffsetTest, HeavyPolylinesStayHeavyAndFitCurvesBecomeTheirSegments) {
    GapType(0);
    Slot heavy = AddPolyline({{0, 0}, {10, 0}, {10, 10}}, false, true);
    Slot copy = Offset(1.0, heavy, 5, -3);
    ASSERT_NE(copy, 0u);
    EXPECT_EQ(Object(copy).type(), "POLYLINE");
    EXPECT_THAT(Vertices(copy), ElementsAre("0,-1", "11,-1", "11,10"));
    // The source is untouched.
    EXPECT_THAT(Vertices(heavy), ElementsAre("0,0", "10,0", "10,10"));

    // A spline-fit one: its frame points (16) are left out, the copy is plain.
    Polyline2d fitted;
    fitted.flags = 4;
    fitted.curveType = 6;
    fitted.vertices = {{0, 0, 0, 0, 0, 16}, {10, 0, 0, 0, 0, 8}, {20, 0, 0, 0, 0, 8}, {30, 30, 0, 0, 0, 16}};
    std::optional<Slot> spline = MakePolyline(drawing(), fitted, true, {}, nullptr);
    ASSERT_TRUE(spline);
    copy = Offset(2.0, *spline, 15, 5);
    ASSERT_NE(copy, 0u);
    EXPECT_THAT(Vertices(copy), ElementsAre("10,2", "20,2"));
    EXPECT_EQ(Object(copy).Find(70)->integer() & 6, 0);
}

TEST_F(OffsetTest, TheCopyGoesAtTheEndWithTheSourcesProperties) {
    AddLayer("pipes", 4);
    Slot source = AddPolyline({{0, 0}, {10, 0}}, false);
    ChangeObject(
        drawing(), source,
        {Group::Text(8, "pipes"), Group::Integer(62, 3), Group::Integer(370, 50), Group::Integer(60, 1)});
    Slot ellipse =
        AddEntity({Group::Text(0, "ELLIPSE"), Group::Text(8, "pipes"), Group::Integer(62, 5),
                   Group::Integer(60, 1), Group::Point(10, 0, 0, 0), Group::Point(11, 10, 0, 0),
                   Group::Real(40, 0.5), Group::Real(41, 0), Group::Real(42, 2 * std::numbers::pi)});
    AddLine(50, 50, 60, 60); // not last any more
    for (Slot slot : {source, ellipse}) {
        Slot copy = Offset(1.0, slot, 0, 20);
        ASSERT_NE(copy, 0u);
        EXPECT_EQ(drawing().LastEntity(), copy);
        const DbObject& made = Object(copy);
        EXPECT_EQ(made.Text(8), "pipes");
        EXPECT_EQ(made.Find(62)->integer(), Object(slot).Find(62)->integer());
        ASSERT_NE(made.Find(60), nullptr);
        EXPECT_EQ(made.Find(60)->integer(), 1);
    }
    EXPECT_EQ(Object(drawing().LastEntity()).type(), "SPLINE");
}

// The distance of a point from the nearest of many points of a curve.
double DistanceFrom(const std::vector<Vec3>& curve, const Vec3& point) {
    double nearest = INFINITY;
    for (std::size_t i = 0; i + 1 < curve.size(); ++i) {
        const Vec3 chord = curve[i + 1] - curve[i];
        const double t = std::clamp(Dot(point - curve[i], chord) / Dot(chord, chord), 0.0, 1.0);
        nearest = std::min(nearest, Distance(point, curve[i] + chord * t));
    }
    return nearest;
}

TEST_F(OffsetTest, EllipsesAndSplinesGiveASplineAtTheDistance) {
    Slot ellipse =
        AddEntity({Group::Text(0, "ELLIPSE"), Group::Point(10, 0, 0, 0), Group::Point(11, 10, 0, 0),
                   Group::Real(40, 0.5), Group::Real(41, 0), Group::Real(42, std::numbers::pi)});
    Slot quarter = AddQuarterCircleSpline();
    struct Case {
        const char* what;
        Slot slot;
        double distance, x, y;
        bool outside;
    } cases[] = {
        {"half an ellipse, outside", ellipse, 1.0, 0, 8, true},
        {"half an ellipse, inside", ellipse, 1.0, 0, 1, false},
        {"a spline arc, outside", quarter, 0.5, 2, 2, true},
        {"a spline arc, inside", quarter, 0.25, 0.2, 0.2, false},
    };
    for (const Case& c : cases) {
        Slot copy = Offset(c.distance, c.slot, c.x, c.y);
        ASSERT_NE(copy, 0u) << c.what;
        ASSERT_EQ(Object(copy).type(), "SPLINE") << c.what;
        std::vector<Vec3> source;
        for (const Piece& piece : EntityShape(drawing(), Object(c.slot)).pieces) {
            std::vector<Vec3> points = SamplePiece(piece, 1e-7);
            source.insert(source.end(), points.begin(), points.end());
        }
        const std::optional<Spline> offset = EntitySpline(Object(copy));
        ASSERT_TRUE(offset) << c.what;
        const std::vector<Vec3> points = offset->Sample(1e-5);
        for (const Vec3& point : points)
            EXPECT_NEAR(DistanceFrom(source, point), c.distance, 2e-3 * c.distance) << c.what;
        // The middle of the copy lies beyond (or within) the middle of the source, seen from the centre.
        EXPECT_EQ(Length(points[points.size() / 2]) > Length(source[source.size() / 2]), c.outside) << c.what;
    }
}

TEST_F(OffsetTest, TheLibrarysItemFormsWorkInAUserSystemAndOnManyShortChords) {
    // A half circle of radius 50 in 400 chords, at (100, 0) in the world, seen from a system whose
    // origin is there.
    std::vector<PolylineVertex> chords;
    for (int i = 0; i <= 400; ++i) {
        const double angle = std::numbers::pi * i / 400;
        chords.push_back({100 + 50 * std::cos(angle), 50 * std::sin(angle)});
    }
    Slot arc = AddPolyline(chords, false);
    Slot heavy = AddPolyline(chords, false, true);
    ASSERT_EQ(Words({"_.UCS", "_za", "*100,0,0", "*100,0,1"}), STATUS_OK);
    const Slot before = drawing().LastEntity();
    // 3D points for the first, 2D for the second, both in the user's system; two objects in one run.
    ASSERT_EQ(Run({{TYPE_STRING, "_.offset"},
                   {TYPE_REAL, 1.0},
                   {TYPE_ENAME, Name(arc)},
                   PointItem(TYPE_POINT3D, 0, 60, 0),
                   {TYPE_ENAME, Name(heavy)},
                   PointItem(TYPE_POINT, 0, 40),
                   {TYPE_STRING, ""}}),
              STATUS_OK);
    EXPECT_EQ(Interpreter::Get().runningCommand(), "");
    std::vector<Slot> copies;
    for (Slot slot = before + 1; slot <= drawing().LastEntity(); ++slot)
        if (const DbObject* object = drawing().Object(slot); object && !object->parent())
            copies.push_back(slot);
    ASSERT_EQ(copies.size(), 2u);
    for (auto [copy, radius] : {std::pair{copies[0], 51.0}, std::pair{copies[1], 49.0}}) {
        Polyline2d polyline;
        ASSERT_TRUE(ReadPolyline(drawing(), copy, polyline));
        EXPECT_EQ(polyline.vertices.size(), chords.size());
        for (const PolylineVertex& vertex : polyline.vertices)
            EXPECT_NEAR(std::hypot(vertex.x - 100, vertex.y), radius, 0.01);
    }
    EXPECT_EQ(Object(copies[1]).type(), "POLYLINE");
}

TEST_F(OffsetTest, OtherObjectsLockedLayersAndBadDistancesAreRefused) {
    AddLayer("locked", 7, 4);
    Slot text = AddEntity(
        {Group::Text(0, "TEXT"), Group::Point(10, 0, 0, 0), Group::Real(40, 2.5), Group::Text(1, "x")});
    Slot locked = AddLine(0, 0, 10, 0, "locked");
    Slot line = AddLine(0, 20, 10, 20);
    const Slot before = drawing().LastEntity();
    // A refused object asks again; a later object in the same run is offset.
    ASSERT_EQ(Run({{TYPE_STRING, "_.offset"},
                   {TYPE_REAL, 1.0},
                   {TYPE_ENAME, Name(text)},
                   {TYPE_ENAME, Name(locked)},
                   {TYPE_ENAME, Name(line)},
                   PointItem(TYPE_POINT, 5, 25),
                   {TYPE_STRING, ""}}),
              STATUS_OK);
    EXPECT_THAT(Transcript(), HasSubstr("Cannot offset that object."));
    EXPECT_THAT(Transcript(), HasSubstr("locked layer"));
    ASSERT_NE(drawing().LastEntity(), before);
    EXPECT_EQ(Text(Object(drawing().LastEntity()).Find(10)->point()), "0,21");

    // Zero and negative distances are refused and asked again; Enter takes OFFSETDIST.
    Session::Get().SetVariable("OFFSETDIST", VarValue::Real(3));
    ASSERT_EQ(Run({{TYPE_STRING, "_.offset"},
                   {TYPE_REAL, 0.0},
                   {TYPE_REAL, -2.0},
                   {TYPE_STRING, ""},
                   {TYPE_ENAME, Name(line)},
                   PointItem(TYPE_POINT, 5, 10),
                   {TYPE_STRING, ""}}),
              STATUS_OK);
    EXPECT_THAT(Transcript(), HasSubstr("Value must be positive and nonzero."));
    EXPECT_EQ(Text(Object(drawing().LastEntity()).Find(10)->point()), "0,17");
    EXPECT_EQ(RealVariable("OFFSETDIST"), 3.0);
}

} // namespace
} // namespace host::testing
