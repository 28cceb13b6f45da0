// vx_GetEntityExt on each kind of entity, made through the host interface, with the value read
// back as the host's LISP prints it: (maximum minimum), or nil.
#include "runtime_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

using namespace runtime_testing;

// Builds entities from result buffer lists, queues one vx_GetEntityExt call for each, runs the
// library once and compares the printed answers in queue order. The helpers above the tests each
// build one list, and Make, MakeAll or MakeBlock hand the lists to the host. A session must be
// open before an entity is made, so the cases hold functions that are called later. Answers come
// maximum first, and the expected values follow that order.
constexpr double kPi = 3.14159265358979323846;

double Radians(double degrees) { return degrees * kPi / 180; }

// The maximum comes first, as in the printed answer: numbers 0 to 2 are the maximum and 3 to 5 the
// minimum.
struct Box {
    double maximum[3];
    double minimum[3];
};

// The entity is given as a function because the case table is built before the session exists.
// When hasExtents is false the answer must be nil and expected is not looked at.
struct Case {
    const char* what;
    std::function<EntityName()> make;
    bool hasExtents;
    Box expected;
};

EntityName Last() {
    EntityName last = {};
    EXPECT_EQ(sds_entlast(&last), STATUS_OK);
    return last;
}

// For an entity made of several records, such as a POLYLINE with its vertices and SEQEND. The
// lists are passed in order, and the name of the finished entity is asked for afterwards.
EntityName MakeAll(std::initializer_list<ResultBuffer*> lists) {
    MakeBlock(lists);
    return Last();
}

// A plain 0 ends the arguments of sds_buildlist, so the entity type has to go under TYPE_GROUP0.
ResultBuffer* Line(const Point3 from, const Point3 to) {
    return sds_buildlist(TYPE_GROUP0, "LINE", 10, from, 11, to, 0);
}

ResultBuffer* Text(const Point3 at, double height, double rotation, const char* text) {
    return sds_buildlist(TYPE_GROUP0, "TEXT", 10, at, 40, height, 50, rotation, 1, text, 0);
}

// The axis is the half major axis as a vector from the centre, and ratio gives the minor one.
// Parameters 0 to 2 pi make it a full ellipse.
ResultBuffer* Ellipse(const Point3 centre, const Point3 axis, double ratio) {
    return sds_buildlist(TYPE_GROUP0, "ELLIPSE", 10, centre, 11, axis, 40, ratio, 41, 0.0, 42, 2 * kPi, 0);
}

ResultBuffer* BlockBegin(const char* name, const Point3 base) {
    return sds_buildlist(TYPE_GROUP0, "BLOCK", 2, name, 70, 0, 10, base, 0);
}

ResultBuffer* BlockEnd() { return sds_buildlist(TYPE_GROUP0, "ENDBLK", 0); }

// One scale serves all three axes, and the rotation is in radians.
ResultBuffer* Insert(const char* name, const Point3 at, double scale, double rotation) {
    return sds_buildlist(TYPE_GROUP0, "INSERT", 2, name, 10, at, 41, scale, 42, scale, 43, scale, 50,
                         rotation, 0);
}

// A bulge is the tangent of a quarter of the arc's angle, so 1 is a half circle. It belongs to the
// segment that starts at this vertex, and a positive one runs counterclockwise.
ResultBuffer* Vertex(double x, double y, double bulge) {
    Point3 point = {x, y, 0};
    return sds_buildlist(TYPE_GROUP0, "VERTEX", 10, point, 42, bulge, 0);
}

// Each vertex is x, y and bulge. The number of vertices varies, so the list is built piece by
// piece and linked at its tail. Flag 1 closes the polyline.
ResultBuffer* LwPolyline(std::initializer_list<std::array<double, 3>> vertices, int flags) {
    ResultBuffer* list =
        sds_buildlist(TYPE_GROUP0, "LWPOLYLINE", 90, static_cast<int32_t>(vertices.size()), 70, flags, 0);
    ResultBuffer* end = list;
    // One sds_buildlist call makes several linked buffers, so the tail has to be found before the
    // next piece is attached.
    while (end->next)
        end = end->next;
    for (const auto& vertex : vertices) {
        Point3 point = {vertex[0], vertex[1], 0};
        end->next = sds_buildlist(10, point, 42, vertex[2], 0);
        while (end->next)
            end = end->next;
    }
    return list;
}

TEST(EntityExtents, OfEachKindOfEntity) {
    Point3 origin = {0, 0, 0};
    // Sine and cosine of 30 degrees, which also serve for 60 and 300 with their signs.
    const double s30 = 0.5, c30 = std::sqrt(3.0) / 2;
    // The closing half circle runs from (5, 5) to (0, 0) around (2.5, 2.5) with radius 3.5355. It
    // reaches up to 6.0355 and left to 5 - 6.0355 = -1.0355.
    const double bulgedCorner = 2.5 + 2.5 * std::sqrt(2.0); // centre 2.5 plus the radius
    const Case cases[] = {
        {"a line keeps its elevation",
         [] {
             Point3 from = {0, 0, 5}, to = {10, 10, 5};
             return Make(Line(from, to));
         },
         true,
         {{10, 10, 5}, {0, 0, 5}}},
        {"a circle",
         [] {
             Point3 centre = {0, 0, 0};
             return Make(sds_buildlist(TYPE_GROUP0, "CIRCLE", 10, centre, 40, 1.0, 0));
         },
         true,
         {{1, 1, 0}, {-1, -1, 0}}},
        {"an arc over angle 0, from 300 to 30 degrees",
         [] {
             // The arc crosses angle 0, which gives x = 1. The other limits are its ends: (0.5,
             // -0.866) at 300 degrees and y = 0.5 at 30.
             Point3 centre = {0, 0, 0};
             return Make(sds_buildlist(TYPE_GROUP0, "ARC", 10, centre, 40, 1.0, 50, Radians(300), 51,
                                       Radians(30), 0));
         },
         true,
         {{1, s30, 0}, {s30, -c30, 0}}},
        {"an arc from 30 to 300 degrees",
         [] {
             // Passes 90, 180 and 270 degrees, so three sides reach the full radius. The largest x
             // is that of the start, cos 30 = 0.866.
             Point3 centre = {0, 0, 0};
             return Make(sds_buildlist(TYPE_GROUP0, "ARC", 10, centre, 40, 1.0, 50, Radians(30), 51,
                                       Radians(300), 0));
         },
         true,
         {{c30, 1, 0}, {-1, -1, 0}}},
        {"an arc over angle 0 from 185 to 30 degrees, sampled at 10-degree steps",
         [] {
             // Steps from 185 go to 265 and 275 and miss 270, so the lowest y is sin 265 = -0.9962
             // and not -1. They miss angle 0 as well (355, then 5), yet x must reach 1 there.
             Point3 centre = {0, 0, 0};
             return Make(sds_buildlist(TYPE_GROUP0, "ARC", 10, centre, 40, 1.0, 50, Radians(185), 51,
                                       Radians(30), 0));
         },
         true,
         {{1, s30, 0}, {std::cos(Radians(185)), std::sin(Radians(265)), 0}}},
        {"a light polyline with a half circle",
         [] {
             // Counterclockwise from (0, 0) to (2, 0) leads below the chord, down to (1, -1).
             return Make(LwPolyline({{0, 0, 1}, {2, 0, 0}}, 0));
         },
         true,
         {{2, 0, 0}, {0, -1, 0}}},
        {"a closed light polyline whose closing segment bulges",
         [] {
             // The bulge of the last vertex applies to the segment from (0, 2) back to (0, 0),
             // whose half circle reaches x = -1.
             return Make(LwPolyline({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 1}}, 1));
         },
         true,
         {{2, 2, 0}, {-1, 0, 0}}},
        {"a closed polyline whose closing segment bulges",
         [] {
             Point3 at = {0, 0, 0};
             return MakeAll({sds_buildlist(TYPE_GROUP0, "POLYLINE", 66, 1, 10, at, 70, 1, 0), Vertex(0, 0, 0),
                             Vertex(5, 0, 0), Vertex(5, 5, 1), sds_buildlist(TYPE_GROUP0, "SEQEND", 0)});
         },
         true,
         {{5, bulgedCorner, 0}, {5 - bulgedCorner, 0, 0}}},
        {"an ellipse turned 90 degrees",
         [] {
             // The major axis points up with half length 2; the ratio 0.5 gives a half width of 1.
             Point3 centre = {0, 0, 0}, axis = {0, 2, 0};
             return Make(Ellipse(centre, axis, 0.5));
         },
         true,
         {{1, 2, 0}, {-1, -2, 0}}},
        {"an ellipse over angle 0, from 300 to 60 degrees",
         [] {
             // x = 2 cos t runs from 1 to 2 and back, and y = sin t from -0.866 to 0.866.
             Point3 centre = {0, 0, 0}, axis = {2, 0, 0};
             return Make(sds_buildlist(TYPE_GROUP0, "ELLIPSE", 10, centre, 11, axis, 40, 0.5, 41,
                                       Radians(300), 42, Radians(60), 0));
         },
         true,
         {{2, c30, 0}, {1, -c30, 0}}},
        {"a light polyline with a negative bulge: the half circle turns the other way",
         [] {
             return Make(LwPolyline({{0, 0, -1}, {2, 0, 0}}, 0));
         },
         true,
         {{2, 1, 0}, {0, 0, 0}}},
        {"a text turned 30 degrees: the four corners of its box",
         [] {
             // The expected box of "AB" is 2 wide and 2 high before turning. Its corners then give
             // x from 10 - 1 = 9 to 11.732 and y from 20 to 22.732.
             Point3 at = {10, 20, 0};
             return Make(Text(at, 2, Radians(30), "AB"));
         },
         true,
         {{10 + 2 * c30, 20 + 2 * s30 + 2 * c30, 0}, {10 - 2 * s30, 20, 0}}},
        {"a block reference scaled by 2 and turned 90 degrees",
         [origin] {
             // The unit line becomes 2 long, then points up from (100, 0) to (100, 2).
             Point3 from = {0, 0, 0}, to = {1, 0, 0}, at = {100, 0, 0};
             MakeBlock({BlockBegin("UNITLINE", origin), Line(from, to), BlockEnd()});
             return Make(Insert("UNITLINE", at, 2, Radians(90)));
         },
         true,
         {{100, 2, 0}, {100, 0, 0}}},
        {"a block whose base point is not the origin",
         [] {
             // The base point is taken off before placing, so the line from (5, 5) to (6, 5) lands
             // on (0, 0) to (1, 0).
             Point3 base = {5, 5, 0}, from = {5, 5, 0}, to = {6, 5, 0}, at = {0, 0, 0};
             MakeBlock({BlockBegin("BASED", base), Line(from, to), BlockEnd()});
             return Make(Insert("BASED", at, 1, 0));
         },
         true,
         {{1, 0, 0}, {0, 0, 0}}},
        {"a nested block reference",
         [origin] {
             // Inside OUTER the line stands from (10, 0) to (10, 1). The outer scale of 2 acts on
             // the inner position too, giving (20, 0) to (20, 2).
             Point3 from = {0, 0, 0}, to = {1, 0, 0}, inner = {10, 0, 0};
             MakeBlock({BlockBegin("INNER", origin), Line(from, to), BlockEnd()});
             MakeBlock({BlockBegin("OUTER", origin), Insert("INNER", inner, 1, Radians(90)), BlockEnd()});
             return Make(Insert("OUTER", origin, 2, 0));
         },
         true,
         {{20, 2, 0}, {20, 0, 0}}},
        {"a text and an ellipse in a turned block",
         [origin] {
             // Turned by 90 degrees, the text covers x -2 to 0 and y 0 to 2, the ellipse x -1 to 1
             // and y 8 to 12. The expected box is the union of both.
             Point3 centre = {10, 0, 0}, axis = {2, 0, 0};
             MakeBlock({BlockBegin("MIXED", origin), Text(origin, 2, 0, "AB"), Ellipse(centre, axis, 0.5),
                        BlockEnd()});
             return Make(Insert("MIXED", origin, 1, Radians(90)));
         },
         true,
         {{1, 12, 0}, {-2, 0, 0}}},
        {"a point has no extents",
         [origin] { return Make(sds_buildlist(TYPE_GROUP0, "POINT", 10, origin, 0)); },
         false,
         {}},
        {"a multiline text has none either",
         [origin] { return Make(sds_buildlist(TYPE_GROUP0, "MTEXT", 10, origin, 40, 1.0, 1, "abc", 0)); },
         false,
         {}},
        {"a reference to an empty block",
         [origin] {
             MakeBlock({BlockBegin("EMPTY", origin), BlockEnd()});
             return Make(Insert("EMPTY", origin, 1, 0));
         },
         false,
         {}},
    };

    host::TestSession session(VORL_HOST_DIR);
    // Calls make() here, with the session open. The calls are answered later, in one run of the
    // library.
    for (const Case& c : cases)
        session.link().QueueCall("vx_GetEntityExt", EntityArgument(c.make()));
    ASSERT_TRUE(session.RunLibrary(ToolbeltPath()).libraryLoaded);
    std::vector<host::RequestRecord> calls = CallsOf(session, "vx_GetEntityExt");
    // Stops the test on a missing answer, since the loop pairs cases and calls by index.
    ASSERT_EQ(calls.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        EXPECT_EQ(calls[i].answer, LINK_OK);
        if (!c.hasExtents) {
            EXPECT_EQ(calls[i].value, "nil");
            continue;
        }
        std::vector<double> numbers = Numbers(calls[i].value);
        ASSERT_EQ(numbers.size(), 6u) << calls[i].value;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(numbers[axis], c.expected.maximum[axis], 1e-4) << calls[i].value;
            EXPECT_NEAR(numbers[3 + axis], c.expected.minimum[axis], 1e-4) << calls[i].value;
        }
    }
    // No heap block may stay allocated after the run, neither from answers with a value nor from
    // nil.
    EXPECT_EQ(session.Heap().live, 0u);
}

// A damaged drawing: a reference to a block it does not define has no extents, and one nested in a
// block adds nothing to the block's other entities.
TEST(EntityExtents, AReferenceToAMissingBlockAddsNothing) {
    host::TestSession session(VORL_HOST_DIR);
    std::string path = session.WorkPath("missing-block.dxf");
    std::FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    // HOLDER holds a line from (0, 0) to (3, 4) and a reference to the undefined GONE at (50, 50).
    // Entity A0 refers to GONE directly, A1 to HOLDER placed at (10, 0).
    std::fputs("0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nHOLDER\n70\n0\n10\n0\n20\n0\n30\n0\n"
               "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n3\n21\n4\n31\n0\n"
               "0\nINSERT\n8\n0\n2\nGONE\n10\n50\n20\n50\n30\n0\n0\nENDBLK\n8\n0\n0\nENDSEC\n"
               "0\nSECTION\n2\nENTITIES\n"
               "0\nINSERT\n5\nA0\n8\n0\n2\nGONE\n10\n0\n20\n0\n30\n0\n"
               "0\nINSERT\n5\nA1\n8\n0\n2\nHOLDER\n10\n10\n20\n0\n30\n0\n"
               "0\nENDSEC\n0\nEOF\n",
               file);
    // Closing writes out the buffered text, so the session opens a complete file.
    std::fclose(file);
    std::string error;
    ASSERT_NE(session.Open(path, &error), nullptr) << error;
    for (const char* handle : {"A0", "A1"}) {
        EntityName entity = {};
        ASSERT_EQ(sds_handent(handle, &entity), STATUS_OK) << handle;
        session.link().QueueCall("vx_GetEntityExt", EntityArgument(entity));
    }
    ASSERT_TRUE(session.RunLibrary(ToolbeltPath()).libraryLoaded);
    std::vector<host::RequestRecord> calls = CallsOf(session, "vx_GetEntityExt");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].value, "nil");
    // The line moved by 10 spans (10, 0) to (13, 4). Had the nested reference counted as a point,
    // the maximum would be (60, 50).
    EXPECT_EQ(Numbers(calls[1].value), (std::vector<double>{13, 4, 0, 10, 0, 0}));
}

// No argument, a number, a text and an all-zero entity name. Each is answered LINK_OK, because nil
// is a regular value here and not a failed request.
TEST(EntityExtents, AnythingButAnEntityNameGivesNil) {
    host::TestSession session(VORL_HOST_DIR);
    session.link().QueueCall("vx_GetEntityExt", nullptr);
    session.link().QueueCall("vx_GetEntityExt", ShortArgument(7));
    session.link().QueueCall("vx_GetEntityExt", TextArguments({"LINE"}));
    EntityName nothing = {};
    session.link().QueueCall("vx_GetEntityExt", EntityArgument(nothing));
    ASSERT_TRUE(session.RunLibrary(ToolbeltPath()).libraryLoaded);
    std::vector<host::RequestRecord> calls = CallsOf(session, "vx_GetEntityExt");
    ASSERT_EQ(calls.size(), 4u);
    for (const host::RequestRecord& call : calls) {
        EXPECT_EQ(call.value, "nil") << call.arguments;
        EXPECT_EQ(call.answer, LINK_OK);
    }
}

} // namespace
