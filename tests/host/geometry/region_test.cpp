/*
 * Runs the window, polygon and fence selection predicates over one fixed set of named shapes. The
 * fixture builds the set anew for each test, and Names turns a predicate into the list of names it
 * accepts, so a table row states the whole selection: a shape picked by mistake fails the row just
 * as a missed one does. PolygonContains is checked on its own at the end, since it needs a bare
 * polygon and a point, not the shapes.
 */
#include "geometry/region.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace host {
namespace {

// A small set of shapes, by name, and the selection tests over it.
class RegionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Add("segment", {Piece::MakeSegment({1, 1, 0}, {3, 1, 0})});
        // The last two arguments are the start angle and the sweep, not the end angle: the arc
        // below starts at 350 degrees and sweeps 20, which ends it at 10.
        Add("circle", {Piece::MakeCircularArc(Frame::World(), {5, 5, 0}, 1.0, 0, kTwoPi)});
        // An arc of radius 1 about (10, 0) from 350 to 10 degrees: x from 9.985 to 11, y from -0.17 to 0.17.
        Add("arc",
            {Piece::MakeCircularArc(Frame::World(), {10, 0, 0}, 1.0, 350 * kPi / 180, 20 * kPi / 180)});
        Add("point", {Piece::MakePoint({2, 4, 0})});
        Add("ray", {Piece::MakeRay({20, 20, 0}, {1, 0, 0})});
        Shape box;
        box.pieces = {
            Piece::MakeSegment({10, 10, 0}, {14, 10, 0}), Piece::MakeSegment({14, 10, 0}, {14, 12, 0}),
            Piece::MakeSegment({14, 12, 0}, {10, 12, 0}), Piece::MakeSegment({10, 12, 0}, {10, 10, 0})};
        // Filled makes the interior count for areas: the window from (11, 11) to (12, 11.5) meets
        // no edge of the box and still touches it. A fence from (12, 11) to (13, 11) crosses
        // nothing, as fences look at the outline.
        box.filled = true;
        shapes_["text"] = box;
        // An elevated segment: the tests work in the xy plane.
        Add("high", {Piece::MakeSegment({1, 7, 50}, {2, 7, 50})});
    }
    void Add(const std::string& name, std::vector<Piece> pieces) {
        Shape shape;
        shape.pieces = std::move(pieces);
        shapes_[name] = shape;
    }

    template <typename Test>
    std::string Names(Test test) const {
        std::string names;
        // The map walks its keys in sorted order, so expected strings must list names
        // alphabetically.
        for (const auto& [name, shape] : shapes_) {
            if (test(shape)) {
                names += (names.empty() ? "" : " ") + name;
            }
        }
        return names;
    }

    std::map<std::string, Shape> shapes_;
};

TEST_F(RegionTest, WindowAndCrossing) {
    // Touching an edge is enough: the segment ends at x = 3, so a window starting at 3 touches it
    // and one starting at 3.001 does not. The ray is never inside, even in the window up to 100,
    // because it has no end.
    const struct {
        Vec3 a, b;
        const char* inside;
        const char* touching;
    } cases[] = {
        {{0, 0, 0}, {4, 2, 0}, "segment", "segment"},
        {{4, 2, 0}, {0, 0, 0}, "segment", "segment"},
        {{2, 0, 0}, {4, 2, 0}, "", "segment"},
        {{3, 0, 0}, {4, 2, 0}, "", "segment"},
        {{3.001, 0, 0}, {4, 2, 0}, "", ""},
        {{0, 0, 0}, {8, 8, 0}, "circle high point segment", "circle high point segment"},
        {{3.9, 3.9, 0}, {6.1, 6.1, 0}, "circle", "circle"},
        {{4.5, 4.5, 0}, {5.5, 5.5, 0}, "", ""},
        {{4.5, 4.5, 0}, {6.5, 5.5, 0}, "", "circle"},
        {{9.9, -0.2, 0}, {11, 0.2, 0}, "arc", "arc"},
        {{10.5, -0.05, 0}, {10.9, 0.05, 0}, "", ""},
        {{10.99, -0.01, 0}, {12, 0.01, 0}, "", "arc"},
        {{11, 11, 0}, {12, 11.5, 0}, "", "text"},
        {{9, 9, 0}, {15, 13, 0}, "text", "text"},
        {{25, 19, 0}, {26, 21, 0}, "", "ray"},
        {{15, 19, 0}, {19, 21, 0}, "", ""},
        {{0, 0, 0},
         {100, 100, 0},
         "circle high point segment text",
         "arc circle high point ray segment text"},
        {{0, -1, 0},
         {100, 100, 0},
         "arc circle high point segment text",
         "arc circle high point ray segment text"},
    };
    for (const auto& c : cases) {
        // The first two rows give the same corners in opposite order and expect the same result.
        const Rect window = Rect::FromCorners(c.a, c.b);
        EXPECT_EQ(Names([&](const Shape& s) { return ShapeInsideRect(s, window); }), c.inside)
            << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y;
        EXPECT_EQ(Names([&](const Shape& s) { return ShapeTouchesRect(s, window); }), c.touching)
            << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y;
    }
}

TEST_F(RegionTest, Polygons) {
    // The last corner joins the first without being repeated. With the hypotenuse x + y = 8,
    // "high" starts on it (1 + 7) and ends beyond it (2 + 7), so it is touched but not inside.
    const struct {
        std::vector<Vec3> polygon;
        const char* inside;
        const char* touching;
    } cases[] = {
        {{{0, 0, 0}, {8, 0, 0}, {0, 8, 0}}, "point segment", "high point segment"},
        {{{0, 0, 0}, {12, 0, 0}, {0, 12, 0}}, "circle high point segment", "arc circle high point segment"},
        // The segment's start lies on the hypotenuse: on the boundary counts as inside.
        {{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}, "segment", "segment"},
        {{{0, 0, 0}, {4, 0, 0}, {4, 3.9, 0}}, "", "segment"},
        {{{0, 0, 0}, {5, 0, 0}, {5, 2, 0}, {0, 2, 0}}, "segment", "segment"},
        // A concave outline whose notch holds the segment's middle but not its ends.
        {{{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {2.5, 3, 0}, {2, 0.5, 0}, {1.5, 3, 0}, {0, 3, 0}}, "", "segment"},
        {{{11, 11, 0}, {12, 11, 0}, {12, 11.5, 0}}, "", "text"},
        {{{4.5, 4.5, 0}, {5.5, 4.5, 0}, {5.5, 5.5, 0}}, "", ""},
        {{{0, 0, 0}, {1, 0, 0}}, "", ""},
    };
    for (const auto& c : cases) {
        // The failure message reads polygon[1], so each row needs at least two corners.
        EXPECT_EQ(Names([&](const Shape& s) { return ShapeInsidePolygon(s, c.polygon); }), c.inside)
            << c.polygon.size() << " corners from " << c.polygon[1].x << "," << c.polygon[1].y;
        EXPECT_EQ(Names([&](const Shape& s) { return ShapeTouchesPolygon(s, c.polygon); }), c.touching)
            << c.polygon.size() << " corners from " << c.polygon[1].x << "," << c.polygon[1].y;
    }
}

TEST_F(RegionTest, Fences) {
    // A fence stays open: closing the fourth-last multi-leg path from (30, 0) back to (0, 0) would
    // cross the arc, yet just the ray is expected. A single point selects what passes through it.
    const struct {
        std::vector<Vec3> fence;
        const char* crossed;
    } cases[] = {
        {{{2, 0, 0}, {2, 10, 0}}, "high point segment"},
        {{{4, 0, 0}, {4, 10, 0}}, "circle"},
        {{{2, 0, 0}, {2, 0.5, 0}, {6, 0.5, 0}, {6, 10, 0}}, "circle"},
        {{{1.5, 0, 0}, {1.5, 8, 0}}, "high segment"},
        {{{3, 1, 0}, {3, 0, 0}}, "segment"},
        {{{0, 1, 0}, {10, 1, 0}}, "segment"},
        {{{0, 0, 0}, {0, 30, 0}, {30, 30, 0}, {30, 0, 0}}, "ray"},
        {{{12, 11, 0}, {13, 11, 0}}, ""},
        {{{12, 0, 0}}, ""},
        {{{2, 1, 0}}, "segment"},
        {{{5, 6, 0}}, "circle"},
        {{{5, 5, 0}}, ""},
        {{}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Names([&](const Shape& s) { return ShapeCrossesFence(s, c.fence); }), c.crossed);
    }
}

// The boundary belongs to the polygon and z is ignored, as the point at height 99 shows.
TEST(PolygonContains, EdgesAndCornersCount) {
    const std::vector<Vec3> square = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    const struct {
        Vec3 p;
        bool inside;
    } cases[] = {{{1, 1, 0}, true},       {{0, 1, 0}, true},    {{2, 2, 0}, true},
                 {{2.0001, 1, 0}, false}, {{-1, -1, 0}, false}, {{1, 1, 99}, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(PolygonContains(square, c.p), c.inside) << c.p.x << "," << c.p.y;
    }
}

} // namespace
} // namespace host
