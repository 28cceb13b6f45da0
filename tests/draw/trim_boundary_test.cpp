// The extended trim's geometry on tables: arc sampling, bulge arcs, outlines of every boundary type,
// conversions and the view's window, window fences and the self-crossing test, whose grid gives the
// answers of testing every pair of segments.
#include "draw_test_support.h"

#include "../../draw/trim_boundary.h"

#include "host/session.h"

#include <toolbelt/module_handle.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <tuple>
#include <vector>

namespace {

using namespace draw_testing;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr double kPi = 3.14159265358979323846;

// A host session with the library's texts loaded, for the code compiled into the test program.
struct BoundarySession {
    host::TestSession session{VORL_HOST_DIR};
    CLibraryLoader loader;
    ~BoundarySession() { g_hResModule.Set(NULL); }
};

// Frees a point list when the test is done with it.
struct Points {
    PointList list = nullptr;
    ~Points() { sds_relrb(list); }
    PointList* operator&() { return &list; }
    operator ResultBuffer*() const { return list; }
};

std::vector<std::array<double, 3>> ToVector(const ResultBuffer* list) {
    std::vector<std::array<double, 3>> points;
    for (; list; list = list->next)
        points.push_back({list->value.point[0], list->value.point[1], list->value.point[2]});
    return points;
}

PointList FromVector(const std::vector<std::array<double, 3>>& points) {
    PointList list = nullptr;
    for (const auto& p : points) {
        Point3 at = {p[0], p[1], p[2]};
        AppendPointResultBuffer(&list, at);
    }
    return list;
}

double Round(double value, double unit = 1e-6) { return std::round(value / unit) * unit + 0.0; }

// The angle of each point about the centre in whole degrees, [0, 360), joined by blanks.
std::string Degrees(const ResultBuffer* list, double cx, double cy) {
    std::string text;
    for (const auto& p : ToVector(list)) {
        double degrees = std::atan2(p[1] - cy, p[0] - cx) * 180.0 / kPi;
        degrees = Round(degrees < -1e-9 ? degrees + 360.0 : degrees, 1e-4);
        char number[32];
        std::snprintf(number, sizeof number, "%g", degrees);
        text += (text.empty() ? "" : " ") + std::string(number);
    }
    return text;
}

std::string Coordinates(const ResultBuffer* list) {
    std::string text;
    for (const auto& p : ToVector(list)) {
        char point[96];
        std::snprintf(point, sizeof point, "%g,%g,%g", Round(p[0]), Round(p[1]), Round(p[2]));
        text += (text.empty() ? "" : " ") + std::string(point);
    }
    return text;
}

EntityName Circle(double x, double y, double radius) {
    Point3 centre = {x, y, 0};
    return runtime_testing::Make(sds_buildlist(TYPE_GROUP0, "CIRCLE", 10, centre, 40, radius, 0));
}

EntityName Arc(double x, double y, double radius, double startDegrees, double endDegrees) {
    Point3 centre = {x, y, 0};
    return runtime_testing::Make(sds_buildlist(TYPE_GROUP0, "ARC", 10, centre, 40, radius, 50,
                                               startDegrees * kPi / 180, 51, endDegrees * kPi / 180, 0));
}

TEST(TrimBoundary, ArcsAreSampledUpToTheirEndAngle) {
    BoundarySession host;
    struct Case {
        EntityName entity;
        const char* degrees;
    };
    // A circle in 40-degree steps; an arc of 60 degrees in four steps of 15; an arc crossing 0 degrees.
    for (const Case& c :
         {Case{Circle(3, 4, 2), "0 40 80 120 160 200 240 280 320 0"},
          Case{Arc(3, 4, 2, 10, 70), "10 25 40 55 70"}, Case{Arc(3, 4, 2, 300, 60), "300 330 0 30 60"},
          Case{Arc(3, 4, 2, 0, 200), "0 40 80 120 160 200"}}) {
        Points outline;
        ASSERT_EQ(GetBoundaryOutline(&c.entity, false, 0.0, &outline), STATUS_OK);
        EXPECT_EQ(Degrees(outline, 3, 4), c.degrees);
    }
    // The end point closes the circle exactly where it began.
    Points circle;
    SampleArc(std::array<double, 3>{0, 0, 0}.data(), std::array<double, 3>{1, 0, 0}.data(),
              std::array<double, 3>{1, 0, 0}.data(), 2 * kPi, false, 0.0, &circle);
    EXPECT_EQ(ToVector(circle).back(), (std::array<double, 3>{1, 0, 0}));
}

TEST(TrimBoundary, TheChordStepFollowsTheTolerance) {
    BoundarySession host;
    // A sagitta of 1 - cos(10 degrees) on a unit circle is the chord of 20 degrees.
    EXPECT_NEAR(ChordStepAngle(1.0, 1.0 - std::cos(10 * kPi / 180)) * 180 / kPi, 20.0, 1e-9);
    EXPECT_EQ(GuardedAtan(1.0, 0.0), 1.5708);
    EXPECT_EQ(GuardedAtan(-2.0, 0.0), -1.5708);
    EXPECT_EQ(GuardedAtan(0.0, 0.0), 0.0);
    EXPECT_DOUBLE_EQ(GuardedAtan(1.0, 1.0), kPi / 4);
    EntityName circle = Circle(0, 0, 10);
    Points fine;
    GetBoundaryOutline(&circle, true, 10 * (1.0 - std::cos(5 * kPi / 180)), &fine);
    EXPECT_EQ(ToVector(fine).size(), 37u); // 36 steps of 10 degrees, the end point last
    // A tolerance giving no step falls back to 40 degrees instead of sampling for ever.
    Points coarse;
    GetBoundaryOutline(&circle, true, 0.0, &coarse);
    EXPECT_EQ(Degrees(coarse, 0, 0), "0 40 80 120 160 200 240 280 320 0");
}

TEST(TrimBoundary, BulgeArcsHaveTheirCentreAndSweep) {
    BoundarySession host;
    struct Case {
        double bulge;
        double cx, cy, sweepDegrees;
    };
    // From (0,0) to (2,0): a half circle; bulge 2 bends past the half circle counter-clockwise, its
    // centre below the chord; -2 the same arc clockwise.
    for (const Case& c : {Case{1, 1, 0, 180}, Case{-1, 1, 0, -180}, Case{2, 1, -0.75, 253.739795},
                          Case{-2, 1, 0.75, -253.739795}, Case{0.5, 1, 0.75, 106.260205}}) {
        Point3 centre;
        double sweep = 0;
        GetBulgeArc(std::array<double, 3>{0, 0, 0}.data(), std::array<double, 3>{2, 0, 0}.data(), c.bulge,
                    centre, sweep);
        EXPECT_NEAR(centre[0], c.cx, 1e-9) << c.bulge;
        EXPECT_NEAR(centre[1], c.cy, 1e-9) << c.bulge;
        EXPECT_NEAR(sweep * 180 / kPi, c.sweepDegrees, 1e-6) << c.bulge;
    }
}

TEST(TrimBoundary, PolylineOutlinesSampleTheirArcsOnly) {
    BoundarySession host;
    struct Case {
        EntityName entity;
        const char* outline;
    };
    // Bulge 1: a half circle counter-clockwise from (0,0) to (2,0), below the chord; the arc's first
    // sample repeats the vertex it starts at.
    EntityName half = MakePolyline({{0, 0, 1}, {2, 0, 0}}, false);
    EntityName plain = MakePolyline({{0, 0, 0}, {2, 0, 0.5}, {2, 0, 0}, {2, 3, 0}}, false);
    EntityName closed = MakePolyline({{0, 0, 0}, {4, 0, 0}, {4, 4, 1}}, true);
    for (const Case& c : {
             Case{half, "0,0,0 0,0,0 0.233956,-0.642788,0 0.826352,-0.984808,0 1.5,-0.866025,0 "
                        "1.93969,-0.34202,0 2,0,0"},
             // A bulge between two equal points is no arc.
             Case{plain, "0,0,0 2,0,0 2,0,0 2,3,0"},
             // The closing segment from (4,4) back to (0,0) is a half circle.
             Case{closed, "0,0,0 4,0,0 4,4,0 4,4,0 2.24651,4.81766,0 0.377681,4.31691,0 -0.732051,2.73205,0 "
                          "-0.563426,0.804655,0 0,0,0"},
         }) {
        Points outline;
        GetBoundaryOutline(&c.entity, false, 0.0, &outline);
        EXPECT_EQ(Coordinates(outline), c.outline);
    }
}

TEST(TrimBoundary, ElevationAndOwnSystemsComeIntoTheUserSystem) {
    BoundarySession host;
    EntityName raised = MakePolyline({{0, 0, 0}, {3, 0, 0}}, false);
    ResultBuffer* data = sds_entget(&raised);
    ResultBuffer* elevation = sds_buildlist(38, 5.0, 0);
    elevation->next = data->next;
    data->next = elevation;
    ASSERT_EQ(sds_entmod(data), STATUS_OK);
    sds_relrb(data);
    Points lifted;
    GetBoundaryOutline(&raised, false, 0.0, &lifted);
    EXPECT_EQ(Coordinates(lifted), "0,0,5 3,0,5");

    // A user system moved by (10, 0, 1): the outline and the vertices in its terms.
    sds_command(TYPE_STRING, "_.ucs", TYPE_STRING, "_za", TYPE_STRING, "*10,0,1", TYPE_STRING, "*10,0,2", 0);
    Points moved;
    GetBoundaryOutline(&raised, false, 0.0, &moved);
    EXPECT_EQ(Coordinates(moved), "-10,0,4 -7,0,4");
    EntityName line = MakeLine(10, 0, 12, 0);
    Points ends;
    GetBoundaryOutline(&line, false, 0.0, &ends);
    EXPECT_EQ(Coordinates(ends), "0,0,-1 2,0,-1");
    Points vertices;
    EntityName square = MakePolyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true);
    ASSERT_EQ(GetPolylineVertices(&square, 1, &vertices), STATUS_OK);
    EXPECT_EQ(Coordinates(vertices), "-10,0,-1 -9,0,-1 -9,1,-1 -10,0,-1");
    TransformPointList(vertices, nullptr, 1, 0);
    EXPECT_EQ(Coordinates(vertices), "0,0,0 1,0,0 1,1,0 0,0,0");
    // Other types have no outline; a name of nothing is refused.
    Points none;
    EntityName text = runtime_testing::Make(
        sds_buildlist(TYPE_GROUP0, "TEXT", 10, std::array<double, 3>{}.data(), 40, 1.0, 1, "x", 0));
    EXPECT_EQ(GetBoundaryOutline(&text, false, 0.0, &none), STATUS_OK);
    EXPECT_EQ(none.list, nullptr);
    sds_entdel(&text);
    EntityName gone = {{999999, text.word[1]}};
    EXPECT_EQ(GetBoundaryOutline(&gone, false, 0.0, &none), STATUS_ERROR);
    EXPECT_EQ(GetPolylineVertices(&gone, 1, &none), STATUS_NONE);
}

TEST(TrimBoundary, HeavyPolylinesSkipFramePointsAndMadePolylinesHoldThePoints) {
    BoundarySession host;
    Points made = {FromVector({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}})};
    ASSERT_EQ(MakePolylineFromPoints(made), STATUS_OK);
    EntityName heavy;
    ASSERT_EQ(sds_entlast(&heavy), STATUS_OK);
    EXPECT_EQ(Types(), "POLYLINE");
    Points vertices;
    GetPolylineVertices(&heavy, 0, &vertices);
    EXPECT_EQ(Coordinates(vertices), "0,0,0 2,0,0 2,2,0");

    // A VERTEX flagged as a frame point (16) adds nothing to the outline, but its bulge still leads
    // into the next vertex; the first vertex's bulge makes an arc.
    auto make = [](ResultBuffer* list) {
        EXPECT_EQ(sds_entmake(list), STATUS_OK);
        sds_relrb(list);
    };
    make(sds_buildlist(TYPE_GROUP0, "POLYLINE", 66, 1, 70, 0, 0));
    for (const auto& [x, y, bulge, flags] : {std::tuple{0.0, 0.0, 1.0, 0}, std::tuple{2.0, 0.0, 0.0, 0},
                                             std::tuple{9.0, 9.0, 0.0, 16}, std::tuple{4.0, 0.0, 0.0, 0}}) {
        Point3 at = {x, y, 0};
        make(sds_buildlist(TYPE_GROUP0, "VERTEX", 10, at, 42, bulge, 70, flags, 0));
    }
    make(sds_buildlist(TYPE_GROUP0, "SEQEND", 0));
    EntityName second;
    sds_entlast(&second);
    Points outline;
    GetBoundaryOutline(&second, false, 0.0, &outline);
    EXPECT_EQ(Coordinates(outline), "0,0,0 0,0,0 0.233956,-0.642788,0 0.826352,-0.984808,0 1.5,-0.866025,0 "
                                    "1.93969,-0.34202,0 2,0,0 4,0,0");
}

TEST(TrimBoundary, TheViewWindowAndPixelFollowTheView) {
    BoundarySession host;
    host::Session::Get().SetVariable("VIEWSIZE", host::VarValue::Real(80));
    host::Session::Get().SetVariable("VIEWCTR", host::VarValue::Point3(50, 20, 0));
    host::Session::Get().SetVariable("SCREENSIZE", host::VarValue::Point2(1000, 400));
    Point3 low, high;
    ASSERT_EQ(GetViewCorners(low, high), STATUS_OK);
    EXPECT_EQ(Round(low[0]), -50);
    EXPECT_EQ(Round(low[1]), -20);
    EXPECT_EQ(Round(high[0]), 150);
    EXPECT_EQ(Round(high[1]), 60);
    double pixel = 0;
    GetPixelSize(pixel);
    EXPECT_DOUBLE_EQ(pixel, 0.2);
    Points points = {FromVector({{1, 5, 0}, {-2, 7, 0}, {4, -3, 0}})};
    double minX, maxX, minY, maxY;
    ASSERT_EQ(GetPointListBounds(points, minX, maxX, minY, maxY), STATUS_OK);
    EXPECT_EQ(std::vector<double>({minX, maxX, minY, maxY}), std::vector<double>({-2, 4, -3, 7}));
    EXPECT_EQ(GetPointListBounds(nullptr, minX, maxX, minY, maxY), STATUS_ERROR);
}

TEST(TrimBoundary, WindowFencesAreClippedAndEmptyWhereTheyMeetTheBoundary) {
    BoundarySession host;
    const Point3 low = {0, 0, 0}, high = {10, 10, 0};
    Points boundary = {FromVector({{2, 2, 0}, {8, 2, 0}})};
    struct Case {
        std::vector<std::array<double, 3>> offset;
        const char* fence;
    };
    for (const Case& c : {
             // Inside the window: the offset as it is.
             Case{{{2, 3, 0}, {8, 3, 0}}, "2,3,0 8,3,0"},
             // Beyond the window on both sides: cut at its edges.
             Case{{{-5, 3, 0}, {15, 3, 0}}, "0,3,0 10,3,0"},
             // Leaving through the top: the end moves onto the top edge.
             Case{{{5, 5, 0}, {5, 15, 0}}, "5,5,0 5,10,0"},
             // Touching the boundary at its end, or crossing it: no fence.
             Case{{{8, 2, 0}, {9, 5, 0}}, ""},
             Case{{{5, 1, 0}, {6, 3, 0}, {7, 3, 0}}, ""},
         }) {
        Points offset = {FromVector(c.offset)};
        Points fence;
        ASSERT_EQ(BuildWindowFence(boundary, offset, low, high, &fence), STATUS_OK);
        EXPECT_EQ(Coordinates(fence), c.fence);
    }
}

TEST(TrimBoundary, AFigureEightCrossesItselfASquareDoesNot) {
    BoundarySession host;
    struct Case {
        std::vector<std::array<double, 3>> points;
        bool crossing;
        const char* at;
    };
    for (const Case& c : {
             Case{{{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}}, true, "1,1,0"},
             Case{{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}, false, ""},
             // A point repeated (as an arc's first sample repeats its start) is no crossing.
             Case{{{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}}, false, ""},
             Case{{{0, 0, 0}, {1, 0, 0}}, false, ""},
             // An end that comes back onto an earlier segment touches it.
             Case{{{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {2, 2, 0}, {2, 0, 0}}, true, "2,0,0"},
         }) {
        Points list = {FromVector(c.points)};
        Point3 at = {0, 0, 0};
        EXPECT_EQ(HasSelfCrossing(list, false, at), c.crossing) << Coordinates(list);
        if (c.crossing) {
            Points where = {FromVector({{at[0], at[1], at[2]}})};
            EXPECT_EQ(Coordinates(where), c.at);
        }
    }
    EXPECT_THAT(host.session.Transcript(), Not(HasSubstr("Crossing polygon")));
    Points eight = {FromVector({{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}})};
    Point3 at;
    EXPECT_TRUE(HasSelfCrossing(eight, true, at));
    EXPECT_THAT(host.session.Transcript(), HasSubstr("无效处理. Crossing polygon 不能自相交."));
}

// Every pair of segments tested, as the grid's answers must be.
bool CrossingOfEveryPair(const std::vector<std::array<double, 3>>& p, Point3 at) {
    for (std::size_t i = 0; i + 1 < p.size(); ++i)
        for (std::size_t j = i + 1; j + 1 < p.size(); ++j) {
            if (p[i + 1] == p[j] || p[j + 1] == p[i])
                continue;
            if (sds_inters(p[i].data(), p[i + 1].data(), p[j].data(), p[j + 1].data(), 1, at) == STATUS_OK)
                return true;
        }
    return false;
}

bool AnyPairMeets(const std::vector<std::array<double, 3>>& a, const std::vector<std::array<double, 3>>& b) {
    Point3 at;
    for (std::size_t i = 0; i + 1 < a.size(); ++i)
        for (std::size_t j = 0; j + 1 < b.size(); ++j)
            if (sds_inters(a[i].data(), a[i + 1].data(), b[j].data(), b[j + 1].data(), 1, at) == STATUS_OK)
                return true;
    return false;
}

TEST(TrimBoundary, TheGridGivesTheAnswersOfTestingEveryPair) {
    BoundarySession host;
    std::mt19937 random(24);
    std::uniform_real_distribution<double> coordinate(-50, 50), step(-3, 3);
    int crossings = 0, meetings = 0;
    for (int round = 0; round < 120; ++round) {
        // Random walks of short steps with a few long jumps, some on a coarse lattice so that ends
        // touch segments exactly, and a few very long segments among short ones.
        std::vector<std::array<double, 3>> walk{{coordinate(random), coordinate(random), 0}};
        const int count = 3 + round % 40;
        for (int i = 0; i < count; ++i) {
            std::array<double, 3> next = walk.back();
            const bool jump = i % 11 == 5;
            next[0] += jump ? coordinate(random) : step(random);
            next[1] += jump ? coordinate(random) : step(random);
            if (round % 3 == 0) {
                next[0] = std::round(next[0]);
                next[1] = std::round(next[1]);
            }
            walk.push_back(next);
        }
        Points list = {FromVector(walk)};
        Point3 expected = {0, 0, 0}, found = {0, 0, 0};
        const bool reference = CrossingOfEveryPair(walk, expected);
        ASSERT_EQ(HasSelfCrossing(list, false, found), reference) << Coordinates(list);
        if (reference) {
            ++crossings;
            EXPECT_EQ(std::vector<double>(found, found + 3), std::vector<double>(expected, expected + 3));
        }

        // The same walk as an offset against a boundary of another walk, in a window holding both.
        std::vector<std::array<double, 3>> other{{coordinate(random), coordinate(random), 0}};
        for (int i = 0; i < count; ++i)
            other.push_back({other.back()[0] + step(random), other.back()[1] + step(random), 0});
        Points boundary = {FromVector(other)};
        Points offset = {FromVector(walk)};
        Points fence;
        const Point3 low = {-1e6, -1e6, 0}, high = {1e6, 1e6, 0};
        BuildWindowFence(boundary, offset, low, high, &fence);
        const bool meets = AnyPairMeets(walk, other);
        EXPECT_EQ(fence.list == nullptr, meets) << Coordinates(offset) << " | " << Coordinates(boundary);
        meetings += meets;
    }
    // The table holds both answers often enough to mean something.
    EXPECT_GT(crossings, 20);
    EXPECT_GT(120 - crossings, 10);
    EXPECT_GT(meetings, 5);
    EXPECT_GT(120 - meetings, 5);
}

} // namespace
