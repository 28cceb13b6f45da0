/*
 * Checks the measurements taken from single pieces (length, extents, nearest point, signed area,
 * sampling) and then the transforms and frame changes of a Shape built from them. Expected values
 * come mostly from closed formulas, so a change in how a curve is measured shows up as a numeric
 * difference. Arcs that cross 0 degrees or run clockwise recur throughout, because their end
 * angles alone do not tell which part of the circle they cover.
 */
#include "geometry/primitives.h"

#include <gtest/gtest.h>

#include <cmath>

namespace host {
namespace {

constexpr double kDegree = kPi / 180.0;

// The sign of the sweep sets the direction and the end is start plus sweep: 350 with 20 ends at
// 370, the same place as 10 degrees, and 90 with -90 ends at 0.
Piece Arc(double radius, double startDegrees, double sweepDegrees, const Vec3& centre = {}) {
    return Piece::MakeCircularArc(Frame::World(), centre, radius, startDegrees * kDegree,
                                  sweepDegrees * kDegree);
}

TEST(Piece, Lengths) {
    // Length follows the size of the sweep, not its sign, so both quarter arcs of radius 2 give
    // pi. It is measured in space: the tilted circle has radius 3 in the yz plane and keeps its
    // full 6 pi, though from above it looks like a straight line.
    const struct {
        const char* name;
        Piece piece;
        double length;
    } cases[] = {
        {"segment", Piece::MakeSegment({0, 0, 0}, {3, 4, 0}), 5.0},
        {"3D segment", Piece::MakeSegment({1, 1, 1}, {2, 2, 2}), std::sqrt(3.0)},
        {"point", Piece::MakePoint({1, 2, 3}), 0.0},
        {"circle", Arc(2, 0, 360), 4 * kPi},
        {"quarter arc", Arc(2, 0, 90), kPi},
        {"clockwise arc", Arc(2, 90, -90), kPi},
        {"arc across 0 degrees", Arc(1, 350, 20), 20 * kDegree},
        {"ellipse 2 x 1", Piece::MakeEllipticArc({}, {2, 0, 0}, {0, 1, 0}, 0, kTwoPi), 9.688448220547675},
        {"quarter of that ellipse", Piece::MakeEllipticArc({}, {2, 0, 0}, {0, 1, 0}, 0, kPi / 2),
         2.4221120551369186},
        {"tilted circle", Piece::MakeEllipticArc({}, {0, 0, 3}, {0, 3, 0}, 0, kTwoPi), 6 * kPi},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(PieceLength(c.piece), c.length, 1e-9) << c.name;
    }
    EXPECT_TRUE(std::isinf(PieceLength(Piece::MakeRay({}, {1, 0, 0}))));
}

TEST(Piece, ExtentsFollowTheArcsAngles) {
    // An arc reaches beyond its ends only where it passes a multiple of 90 degrees: 80 to 100
    // passes 90, so the highest y is 1 and not sin 80. For a full ellipse the half width is the
    // root of the summed squares of both axes' x parts, here sqrt(2 + 0.5).
    const struct {
        const char* name;
        Piece piece;
        Vec3 min, max;
    } cases[] = {
        {"circle", Arc(2, 0, 360, {1, 1, 0}), {-1, -1, 0}, {3, 3, 0}},
        {"across 0 degrees",
         Arc(1, 350, 20),
         {std::cos(10 * kDegree), -std::sin(10 * kDegree), 0},
         {1, std::sin(10 * kDegree), 0}},
        {"over the top",
         Arc(1, 80, 20),
         {-std::cos(80 * kDegree), std::sin(80 * kDegree), 0},
         {std::cos(80 * kDegree), 1, 0}},
        {"clockwise through 270",
         Arc(1, 300, -60),
         {-std::cos(60 * kDegree), -1, 0},
         {std::cos(60 * kDegree), -std::sin(60 * kDegree), 0}},
        {"ellipse", Piece::MakeEllipticArc({}, {2, 0, 0}, {0, 1, 0}, 0, kTwoPi), {-2, -1, 0}, {2, 1, 0}},
        {"turned ellipse",
         Piece::MakeEllipticArc({}, {std::sqrt(2.0), std::sqrt(2.0), 0}, {-std::sqrt(0.5), std::sqrt(0.5), 0},
                                0, kTwoPi),
         {-std::sqrt(2.5), -std::sqrt(2.5), 0},
         {std::sqrt(2.5), std::sqrt(2.5), 0}},
        {"segment", Piece::MakeSegment({3, -1, 2}, {1, 4, -2}), {1, -1, -2}, {3, 4, 2}},
    };
    for (const auto& c : cases) {
        // A new Extents must not already hold the origin: "over the top" has a lowest y of about
        // 0.985, which a box starting at zero would pull down to 0.
        Extents extents;
        AddPieceExtents(c.piece, extents);
        EXPECT_FALSE(extents.unbounded) << c.name;
        for (int i = 0; i < 3; ++i) {
            const double* lo = &extents.min.x;
            const double* hi = &extents.max.x;
            EXPECT_NEAR(lo[i], (&c.min.x)[i], 1e-12) << c.name << " min " << i;
            EXPECT_NEAR(hi[i], (&c.max.x)[i], 1e-12) << c.name << " max " << i;
        }
    }
    Extents extents;
    AddPieceExtents(Piece::MakeXline({}, {1, 0, 0}), extents);
    EXPECT_TRUE(extents.unbounded);
}

TEST(Piece, NearestPointInThePlane) {
    const Piece ellipse = Piece::MakeEllipticArc({}, {4, 0, 0}, {0, 2, 0}, 0, kTwoPi);
    // Distance is judged in the plane, but the answer keeps the piece's own height, as the segment
    // at z = 5 shows. For (0.1, -1) the closest point of the full circle lies off the quarter arc,
    // so the nearer end (1, 0) wins, about 1.35 away against 2.0 for the other.
    const struct {
        const char* name;
        Piece piece;
        Vec3 point;
        Vec3 nearest;
    } cases[] = {
        {"segment middle", Piece::MakeSegment({0, 0, 0}, {10, 0, 0}), {4, 3, 0}, {4, 0, 0}},
        {"segment end", Piece::MakeSegment({0, 0, 0}, {10, 0, 0}), {14, 3, 0}, {10, 0, 0}},
        {"segment above the plane", Piece::MakeSegment({0, 0, 5}, {10, 0, 5}), {4, 3, 0}, {4, 0, 5}},
        {"ray behind its base", Piece::MakeRay({0, 0, 0}, {1, 0, 0}), {-4, 3, 0}, {0, 0, 0}},
        {"construction line", Piece::MakeXline({0, 0, 0}, {1, 0, 0}), {-4, 3, 0}, {-4, 0, 0}},
        {"circle", Arc(1, 0, 360), {2, 2, 0}, {std::sqrt(0.5), std::sqrt(0.5), 0}},
        {"outside the arc", Arc(1, 0, 90), {0.1, -1, 0}, {1, 0, 0}},
        {"arc across 0 degrees",
         Arc(1, 350, 20),
         {3, -0.01, 0},
         {std::cos(0.01 / 3), -std::sin(0.01 / 3), 0}},
        {"ellipse top", ellipse, {0, 5, 0}, {0, 2, 0}},
        {"ellipse side", ellipse, {6, 0, 0}, {4, 0, 0}},
    };
    for (const auto& c : cases) {
        // Going back through At compares points instead of parameters, so the test does not depend
        // on how a piece is parametrised.
        const Vec3 p = c.piece.At(NearestParamXY(c.piece, c.point));
        EXPECT_NEAR(p.x, c.nearest.x, 1e-4) << c.name;
        EXPECT_NEAR(p.y, c.nearest.y, 1e-4) << c.name;
        EXPECT_NEAR(p.z, c.nearest.z, 1e-9) << c.name;
    }
}

TEST(Piece, SignedAreaOfClosedChains) {
    // Counterclockwise seen from above, which makes the area positive. Each segment starts where
    // the one before ends, and the last returns to the first.
    const std::vector<Piece> square = {
        Piece::MakeSegment({0, 0, 0}, {2, 0, 0}), Piece::MakeSegment({2, 0, 0}, {2, 2, 0}),
        Piece::MakeSegment({2, 2, 0}, {0, 2, 0}), Piece::MakeSegment({0, 2, 0}, {0, 0, 0})};
    EXPECT_DOUBLE_EQ(SignedAreaXY(square), 4.0);
    std::vector<Piece> reversed;
    // Turning the chain round takes both steps, walking it backwards and swapping each segment's
    // ends; with only one of them the pieces would no longer join.
    for (auto it = square.rbegin(); it != square.rend(); ++it) {
        reversed.push_back(Piece::MakeSegment(it->b, it->a));
    }
    EXPECT_DOUBLE_EQ(SignedAreaXY(reversed), -4.0);
    // One full circle is a closed chain by itself, and its distance from the origin must not
    // affect the area. In the half disc the whole area comes from the arc's bulge, since its chord
    // merely retraces the diameter.
    EXPECT_NEAR(SignedAreaXY({Arc(2, 0, 360, {5, 5, 0})}), 4 * kPi, 1e-12);
    // A half disc: a diameter and the arc back over the top.
    EXPECT_NEAR(SignedAreaXY({Piece::MakeSegment({-1, 0, 0}, {1, 0, 0}), Arc(1, 0, 180)}), kPi / 2, 1e-12);
    EXPECT_NEAR(SignedAreaXY({Piece::MakeEllipticArc({}, {2, 0, 0}, {0, 1, 0}, 0, kTwoPi)}), 2 * kPi, 1e-12);
}

TEST(Piece, SamplesStayWithinTheSagitta) {
    const Piece arc = Arc(10, 30, 200);
    std::vector<double> params;
    const std::vector<Vec3> points = SamplePiece(arc, 0.01, &params);
    // Stops the test before front() and back() are called on an empty list.
    ASSERT_GE(points.size(), 3u);
    EXPECT_EQ(points.size(), params.size());
    EXPECT_LT(Distance(points.front(), arc.StartPoint()), 1e-12);
    EXPECT_LT(Distance(points.back(), arc.EndPoint()), 1e-12);
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        // On a circular arc the gap to the chord is widest midway. With radius 10 and a limit of
        // 0.01 a chord may span about 5.125 degrees, so 200 degrees take at least 40 chords.
        const Vec3 middle = arc.At(0.5 * (params[i] + params[i + 1]));
        const Vec3 chordMiddle = Lerp(points[i], points[i + 1], 0.5);
        EXPECT_LE(Distance(middle, chordMiddle), 0.01 + 1e-12);
    }
    EXPECT_TRUE(SamplePiece(Piece::MakeXline({}, {1, 0, 0}), 0.01).empty());
}

TEST(Shape, TransformsAndFrames) {
    Shape shape;
    shape.pieces = {Piece::MakeSegment({0, 0, 0}, {1, 0, 0}), Arc(1, 0, 90)};
    shape.insertion = Vec3{1, 1, 0};
    // The right-hand matrix acts first: (1, 0, 0) is scaled to (2, 0, 0) and then moved to (12, 0,
    // 0). The other order would give (22, 0, 0). The insertion point goes through the same matrix.
    shape.Transform(Matrix4::Translation({10, 0, 0}) * Matrix4::Scale({2, 2, 2}));
    EXPECT_EQ(shape.pieces[0].b, (Vec3{12, 0, 0}));
    EXPECT_NEAR(shape.Length(), 2.0 + kPi, 1e-12);
    EXPECT_EQ(*shape.insertion, (Vec3{12, 2, 0}));
    Frame ucs;
    // The frame's x axis is world y and its y axis is world -x, from origin (10, 0, 0). The
    // segment's end (12, 0) therefore becomes (0, -2) and the arc's end (10, 2) becomes (2, 0),
    // which gives the bounds below.
    ASSERT_TRUE(Frame::FromAxes({10, 0, 0}, {0, 1, 0}, {-1, 0, 0}, ucs));
    const Extents bounds = shape.InFrame(ucs).Bounds();
    EXPECT_NEAR(bounds.min.x, 0, 1e-12);
    EXPECT_NEAR(bounds.max.x, 2, 1e-12);
    EXPECT_NEAR(bounds.min.y, -2, 1e-12);
    EXPECT_NEAR(bounds.max.y, 0, 1e-12);
}

} // namespace
} // namespace host
