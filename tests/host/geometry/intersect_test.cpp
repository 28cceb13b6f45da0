/*
 * Checks two intersection routines against tables of hand-worked cases: IntersectLines, which
 * meets two straight lines in space, and IntersectPiecesXY, which meets two pieces as seen from
 * above. Rows for lines are solved twice, first unbounded and then limited to the segments. Rows
 * for pieces are solved in both argument orders, and the parameters returned with each hit are fed
 * back through Piece::At to show that they lead to the reported point. Row names appear in the
 * failure messages, so they need to stay distinct.
 */
#include "geometry/intersect.h"

#include <gtest/gtest.h>

#include <cmath>

namespace host {
namespace {

constexpr double kDegree = kPi / 180.0;

// The four points give two lines, a1 to a2 and b1 to b2. A row that expects no hit in either mode
// leaves point empty, as it is read only when a hit is expected.
struct LineCase {
    const char* name;
    Vec3 a1, a2, b1, b2;
    bool onLines;    // an intersection of the unbounded lines
    bool onSegments; // one within both segments
    Vec3 point;
};

TEST(IntersectLines, UnboundedAndOnSegments) {
    // Two rows bracket the tolerance at the end of a segment: a gap of 1e-12 still counts as
    // touching, one of 1e-6 does not. Parallel, collinear and zero-length input has no single
    // meeting point and must give false, even where the segments overlap. Skew lines fail as well:
    // at heights 0 and 1 they cross only when seen from above.
    const LineCase cases[] = {
        {"crossing", {0, 0, 0}, {10, 10, 0}, {0, 10, 0}, {10, 0, 0}, true, true, {5, 5, 0}},
        {"beyond the segments", {0, 0, 0}, {1, 1, 0}, {0, 10, 0}, {10, 0, 0}, true, false, {5, 5, 0}},
        {"T beyond the second", {0, 0, 0}, {10, 0, 0}, {5, 1, 0}, {5, 5, 0}, true, false, {5, 0, 0}},
        {"parallel", {0, 0, 0}, {10, 0, 0}, {0, 1, 0}, {10, 1, 0}, false, false, {}},
        {"collinear overlapping", {0, 0, 0}, {10, 0, 0}, {5, 0, 0}, {15, 0, 0}, false, false, {}},
        {"touching at ends", {0, 0, 0}, {5, 0, 0}, {5, 0, 0}, {5, 5, 0}, true, true, {5, 0, 0}},
        {"touching within the tolerance",
         {0, 0, 0},
         {5, 0, 0},
         {5 + 1e-12, 0, 0},
         {5, 5, 0},
         true,
         true,
         {5, 0, 0}},
        {"missing by 1e-6",
         {0, 0, 0},
         {5, 0, 0},
         {5 + 1e-6, 0, 0},
         {5 + 1e-6, 5, 0},
         true,
         false,
         {5 + 1e-6, 0, 0}},
        {"zero-length first", {1, 1, 0}, {1, 1, 0}, {0, 0, 0}, {2, 2, 0}, false, false, {}},
        {"zero-length second", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {1, 0, 0}, false, false, {}},
        {"skew at different heights", {0, 0, 0}, {10, 0, 0}, {5, -5, 1}, {5, 5, 1}, false, false, {}},
        {"coplanar above the xy plane", {0, 0, 2}, {10, 0, 2}, {5, -5, 2}, {5, 5, 2}, true, true, {5, 0, 2}},
        {"in a sloped plane", {0, 0, 0}, {10, 10, 10}, {0, 10, 0}, {10, 0, 10}, true, true, {5, 5, 5}},
        {"far from the origin",
         {1e6, 1e6, 0},
         {1e6 + 10, 1e6 + 10, 0},
         {1e6, 1e6 + 10, 0},
         {1e6 + 10, 1e6, 0},
         true,
         true,
         {1e6 + 5, 1e6 + 5, 0}},
    };
    for (const LineCase& c : cases) {
        for (bool onSegments : {false, true}) {
            // The marker is set afresh for each call, so a hit from the unbounded pass cannot hide
            // a write in the segment pass. "beyond the segments" yields (5, 5, 0) first and must
            // then leave -1 in place. No row may expect (-1, -1, -1) as its point.
            Vec3 result{-1, -1, -1};
            const bool expected = onSegments ? c.onSegments : c.onLines;
            EXPECT_EQ(IntersectLines(c.a1, c.a2, c.b1, c.b2, onSegments, result), expected)
                << c.name << " onSegments " << onSegments;
            if (expected) {
                // Near 1e6 neighbouring doubles lie about 1.2e-10 apart, so 1e-9 leaves the row
                // far from the origin only some eight steps of rounding.
                EXPECT_NEAR(result.x, c.point.x, 1e-9) << c.name;
                EXPECT_NEAR(result.y, c.point.y, 1e-9) << c.name;
                EXPECT_NEAR(result.z, c.point.z, 1e-9) << c.name;
            } else {
                EXPECT_EQ(result, (Vec3{-1, -1, -1})) << c.name << ": result untouched";
            }
        }
    }
}

// The full sweep starts and ends on the positive x side, so that point has two parameters, 0 and
// kTwoPi. "segment through a circle" hits exactly there, at (5, 0, 0), and must get it once.
Piece Circle(const Vec3& centre, double radius) {
    return Piece::MakeCircularArc(Frame::World(), centre, radius, 0.0, kTwoPi);
}

// The order of points is free but their number is not; an empty list means the pieces must not
// meet.
struct PieceCase {
    const char* name;
    Piece first;
    Piece second;
    std::vector<Vec3> points;
};

TEST(IntersectPiecesXY, FindsEveryMeetingPoint) {
    // Ellipse x²/16 + y²/4 = 1 and circle x² + y² = 9 give x² = 20/3 and y² = 7/3, hence four
    // points with every mix of signs.
    const double r3 = std::sqrt(20.0 / 3.0);
    const double s3 = std::sqrt(7.0 / 3.0);
    // Runs from 350 to 370 degrees. The line x = 0.99 meets the circle at about 8.1 degrees either
    // side of 0, inside the arc, while x = 0.5 meets it at 60 degrees either side, outside.
    const Piece unitArcAcrossZero =
        Piece::MakeCircularArc(Frame::World(), {0, 0, 0}, 1.0, 350 * kDegree, 20 * kDegree);
    // The negative sweep goes from 90 down to 0 degrees, so of the two crossings with y = 0.5 only
    // the one at 30 degrees, with positive x, counts.
    const Piece clockwiseArc =
        Piece::MakeCircularArc(Frame::World(), {0, 0, 0}, 1.0, 90 * kDegree, -90 * kDegree);
    Frame mirrored;
    ASSERT_TRUE(Frame::FromExtrusion({0, 0, -1}, mirrored));
    // In the mirrored system angles run clockwise seen from above: 0 to 90 degrees covers the quadrant
    // of negative x and positive y.
    const Piece mirroredArc = Piece::MakeCircularArc(mirrored, {0, 0, 0}, 1.0, 0.0, 90 * kDegree);
    const Piece ellipse = Piece::MakeEllipticArc({0, 0, 0}, {4, 0, 0}, {0, 2, 0}, 0.0, kTwoPi);
    // Tangent contacts must come back as one point, not as a double root. Collinear segments that
    // overlap share a whole stretch, here x from 4 to 10, and the expected answer is the single
    // point where it begins, in both argument orders.
    const std::vector<PieceCase> cases = {
        {"segment through a circle",
         Piece::MakeSegment({-10, 0, 0}, {10, 0, 0}),
         Circle({0, 0, 0}, 5),
         {{-5, 0, 0}, {5, 0, 0}}},
        {"segment ending inside",
         Piece::MakeSegment({0, 0, 0}, {10, 0, 0}),
         Circle({0, 0, 0}, 5),
         {{5, 0, 0}}},
        {"tangent segment", Piece::MakeSegment({-10, 5, 0}, {10, 5, 0}), Circle({0, 0, 0}, 5), {{0, 5, 0}}},
        {"segment missing", Piece::MakeSegment({-10, 6, 0}, {10, 6, 0}), Circle({0, 0, 0}, 5), {}},
        {"arc across 0 degrees",
         Piece::MakeSegment({0.99, -1, 0}, {0.99, 1, 0}),
         unitArcAcrossZero,
         {{0.99, -std::sqrt(1 - 0.99 * 0.99), 0}, {0.99, std::sqrt(1 - 0.99 * 0.99), 0}}},
        {"outside the arc's angles", Piece::MakeSegment({0.5, -1, 0}, {0.5, 1, 0}), unitArcAcrossZero, {}},
        {"clockwise arc",
         Piece::MakeSegment({-2, 0.5, 0}, {2, 0.5, 0}),
         clockwiseArc,
         {{std::sqrt(0.75), 0.5, 0}}},
        {"mirrored system",
         Piece::MakeSegment({-2, 0.5, 0}, {2, 0.5, 0}),
         mirroredArc,
         {{-std::sqrt(0.75), 0.5, 0}}},
        {"two circles", Circle({0, 0, 0}, 5), Circle({8, 0, 0}, 5), {{4, 3, 0}, {4, -3, 0}}},
        {"touching circles", Circle({0, 0, 0}, 1), Circle({2, 0, 0}, 1), {{1, 0, 0}}},
        {"concentric circles", Circle({0, 0, 0}, 1), Circle({0, 0, 0}, 2), {}},
        {"circle within circle", Circle({0, 0, 0}, 5), Circle({1, 0, 0}, 1), {}},
        {"ellipse and line",
         ellipse,
         Piece::MakeSegment({-5, 1, 0}, {5, 1, 0}),
         {{-std::sqrt(12.0), 1, 0}, {std::sqrt(12.0), 1, 0}}},
        {"ellipse and circle",
         ellipse,
         Circle({0, 0, 0}, 3),
         {{r3, s3, 0}, {-r3, s3, 0}, {-r3, -s3, 0}, {r3, -s3, 0}}},
        {"collinear overlap",
         Piece::MakeSegment({0, 0, 0}, {10, 0, 0}),
         Piece::MakeSegment({4, 0, 0}, {20, 0, 0}),
         {{4, 0, 0}}},
        {"collinear apart",
         Piece::MakeSegment({0, 0, 0}, {1, 0, 0}),
         Piece::MakeSegment({4, 0, 0}, {20, 0, 0}),
         {}},
        {"ray ahead",
         Piece::MakeRay({0, 0, 0}, {1, 0, 0}),
         Piece::MakeSegment({5, -1, 0}, {5, 1, 0}),
         {{5, 0, 0}}},
        {"ray behind", Piece::MakeRay({0, 0, 0}, {1, 0, 0}), Piece::MakeSegment({-5, -1, 0}, {-5, 1, 0}), {}},
        {"construction line",
         Piece::MakeXline({0, 0, 0}, {1, 0, 0}),
         Piece::MakeSegment({-5, -1, 0}, {-5, 1, 0}),
         {{-5, 0, 0}}},
        {"heights ignored",
         Piece::MakeSegment({0, 0, 5}, {10, 0, 5}),
         Piece::MakeSegment({5, -5, -3}, {5, 5, -3}),
         {{5, 0, 5}}},
        {"point on a segment",
         Piece::MakePoint({3, 0, 0}),
         Piece::MakeSegment({0, 0, 0}, {10, 0, 0}),
         {{3, 0, 0}}},
        {"point off a segment", Piece::MakePoint({3, 0.1, 0}), Piece::MakeSegment({0, 0, 0}, {10, 0, 0}), {}},
    };
    for (const PieceCase& c : cases) {
        for (bool swapped : {false, true}) {
            const std::vector<PieceIntersection> found =
                swapped ? IntersectPiecesXY(c.second, c.first) : IntersectPiecesXY(c.first, c.second);
            // Duplicates are caught here, since the matching below would accept them. With equal
            // counts and expected points far more than 1e-7 apart, matching every expected point
            // also rules out stray hits.
            ASSERT_EQ(found.size(), c.points.size()) << c.name << (swapped ? " swapped" : "");
            for (const Vec3& expected : c.points) {
                bool matched = false;
                for (const PieceIntersection& hit : found) {
                    matched = matched || DistanceXY(hit.point, expected) < 1e-7;
                }
                EXPECT_TRUE(matched) << c.name << ": (" << expected.x << ", " << expected.y << ")";
            }
            // paramFirst belongs to the first argument of the call, so the pieces are exchanged
            // along with it. Distances leave out z because the pieces may lie at different
            // heights, 5 and -3 in "heights ignored", and one point could not be on both in space.
            for (const PieceIntersection& hit : found) {
                const Piece& first = swapped ? c.second : c.first;
                const Piece& second = swapped ? c.first : c.second;
                EXPECT_LT(DistanceXY(first.At(hit.paramFirst), hit.point), 1e-7) << c.name;
                EXPECT_LT(DistanceXY(second.At(hit.paramSecond), hit.point), 1e-7) << c.name;
            }
        }
    }
}

} // namespace
} // namespace host
