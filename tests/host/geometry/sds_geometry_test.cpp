// The host's geometry and conversion functions as the library calls them.
#include "geometry/text_box.h"
#include "host/calllog.h"
#include "host/resbuf.h"
#include "host/session.h"

#include "../result_chain.h"

#include <sds.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace host {
namespace {

using testing::Chain;
using P = std::array<double, 3>;

constexpr double kPi = 3.14159265358979323846;

// Gives each test a reset session with one new drawing. Text box overrides are cleared before and
// after, so a size pinned in one test cannot change what another measures.
class SdsGeometryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Session::Get().Reset();
        drawing_ = &Session::Get().NewDrawing();
        ClearTextBoxOverrides();
    }
    void TearDown() override { ClearTextBoxOverrides(); }

    // The returned name carries the slot in word[0] and the drawing's id beside it; the sds_trans
    // test relies on this to erase an entity and to make up a name that finds nothing.
    EntityName Add(GroupList groups) {
        return Session::NameOf(*drawing_, drawing_->Append(Drawing::kEntities, std::move(groups)));
    }
    // Sets the user system through its three variables; the z axis follows from x and y. A failing
    // ASSERT leaves just this helper, and the calling test goes on.
    void SetUcs(const P& origin, const P& xAxis, const P& yAxis) {
        ASSERT_TRUE(Session::Get().SetVariable("UCSORG", VarValue::Point3(origin[0], origin[1], origin[2])));
        ASSERT_TRUE(Session::Get().SetVariable("UCSXDIR", VarValue::Point3(xAxis[0], xAxis[1], xAxis[2])));
        ASSERT_TRUE(Session::Get().SetVariable("UCSYDIR", VarValue::Point3(yAxis[0], yAxis[1], yAxis[2])));
    }
    void SetShort(const char* name, int value) {
        ASSERT_TRUE(Session::Get().SetVariable(name, VarValue::Short(value)));
    }

    // Takes a bare pointer so that both Point3 and P fit; it must point at three doubles. EXPECT
    // rather than ASSERT reports all the coordinates that are off, not just the first.
    static void ExpectPoint(const double* actual, const P& expected, const std::string& what,
                            double tolerance = 1e-9) {
        EXPECT_NEAR(actual[0], expected[0], tolerance) << what;
        EXPECT_NEAR(actual[1], expected[1], tolerance) << what;
        EXPECT_NEAR(actual[2], expected[2], tolerance) << what;
    }

    Drawing* drawing_ = nullptr;
};

TEST_F(SdsGeometryTest, PolarAngleAndDistance) {
    // The same array is input and output: from (1, 2), 2 units at 90 degrees give (1, 4), and z
    // stays 3.
    Point3 p = {1, 2, 3};
    sds_polar(p, kPi / 2, 2.0, p);
    ExpectPoint(p, {1, 4, 3}, "polar keeps z and may write over its input");
    // The angle uses x and y alone while the distance uses all three axes: (0, 0, 5) to (-1, -1,
    // 0) is 225 degrees and sqrt(1 + 1 + 25). Points above each other have angle 0. The tiny
    // negative y of -1e-300 is the hard case: adding a full turn to it rounds to exactly 2 pi,
    // which lies outside the half-open range, so 0 is expected.
    const struct {
        P from, to;
        double angle;
        double distance;
    } cases[] = {
        {{0, 0, 0}, {1, 0, 0}, 0.0, 1.0},        {{0, 0, 5}, {-1, -1, 0}, 1.25 * kPi, std::sqrt(27.0)},
        {{0, 0, 0}, {0, -1, 0}, 1.5 * kPi, 1.0}, {{0, 0, 0}, {1, -1e-300, 0}, 0.0, 1.0},
        {{2, 2, 0}, {2, 2, 7}, 0.0, 7.0},        {{1, 1, 1}, {2, 3, 3}, std::atan2(2.0, 1.0), 3.0},
    };
    for (const auto& c : cases) {
        const double angle = sds_angle(c.from.data(), c.to.data());
        EXPECT_NEAR(angle, c.angle, 1e-12);
        EXPECT_GE(angle, 0.0);
        EXPECT_LT(angle, 2 * kPi);
        EXPECT_NEAR(sds_distance(c.from.data(), c.to.data()), c.distance, 1e-12);
    }
}

TEST_F(SdsGeometryTest, IntersStatuses) {
    Point3 result = {9, 9, 9};
    const P a{0, 0, 0}, b{1, 1, 0}, c{0, 10, 0}, d{10, 0, 0};
    // The fifth argument chooses between endless lines (0) and the segments as given (1). The
    // lines meet at (5, 5), but the first segment stops at (1, 1), so the bounded call finds
    // nothing.
    EXPECT_EQ(sds_inters(a.data(), b.data(), c.data(), d.data(), 0, result), STATUS_OK);
    ExpectPoint(result, {5, 5, 0}, "unbounded");
    EXPECT_EQ(sds_inters(a.data(), b.data(), c.data(), d.data(), 1, result), STATUS_NONE);
    // A line with itself has no single crossing point, which is STATUS_NONE and not an error.
    EXPECT_EQ(sds_inters(a.data(), b.data(), a.data(), b.data(), 0, result), STATUS_NONE);
    EXPECT_EQ(sds_inters(nullptr, b.data(), c.data(), d.data(), 0, result), STATUS_ERROR);
    // Still the point from the first call: neither of the two STATUS_NONE answers nor the error
    // may write to the result.
    ExpectPoint(result, {5, 5, 0}, "untouched after a failure");
}

TEST_F(SdsGeometryTest, TransBetweenEverySystem) {
    // The user's x axis is the world's y and the user's y is the world's -x, with the origin at
    // (10, 5). User (1, 0, 0) is therefore world (10, 6, 0), and as a displacement, without the
    // origin, (0, 1, 0).
    SetUcs({10, 5, 0}, {0, 1, 0}, {-1, 0, 0});
    // Moves the origin of the display system, so that world (2, 1, 0) is seen at (1, 0, 0).
    ASSERT_TRUE(Session::Get().SetVariable("TARGET", VarValue::Point3(1, 1, 0)));
    // With the extrusion (0, 0, -1) the entity's x axis is the world's -x and its y axis stays, so
    // (x, y, z) becomes (-x, y, -z) in the world.
    const EntityName circle = Add({Group::Text(0, "CIRCLE"), Group::Point(10, 0, 0, 0), Group::Real(40, 1),
                                   Group::Point(210, 0, 0, -1)});
    const EntityName line =
        Add({Group::Text(0, "LINE"), Group::Point(10, 0, 0, 0), Group::Point(11, 1, 0, 0)});
    const Slot header = drawing_->Append(
        Drawing::kEntities, {Group::Text(0, "POLYLINE"), Group::Integer(70, 0), Group::Point(210, 0, 0, -1)});
    // The vertex has no extrusion of its own; the expected mirrored x can only come from the
    // polyline it hangs under.
    const EntityName vertex = Session::NameOf(
        *drawing_, drawing_->AppendChild(header, {Group::Text(0, "VERTEX"), Group::Point(10, 1, 0, 0)}));
    // Its extrusion is valid, so only the erasure can be the reason for refusing it.
    const EntityName erased = Add({Group::Text(0, "ARC"), Group::Point(210, 0, 0, 1)});
    drawing_->SetErased(static_cast<Slot>(erased.word[0]), true);

    const Chain world{{TYPE_SHORT, 0}};
    const Chain user{{TYPE_SHORT, 1}};
    const Chain display{{TYPE_SHORT, 2}};
    // Two units long on purpose: the direction is normalised, or (2, 3, 4) would not come out as
    // (-2, 3, -4).
    const Chain below{{TYPE_POINT3D, P{0, 0, -2}}};
    const Chain circleSystem{{TYPE_ENAME, circle}};
    const Chain lineSystem{{TYPE_ENAME, line}};
    const Chain vertexSystem{{TYPE_ENAME, vertex}};
    // "entity to user" goes through the world: (-2, 3, -4) is world (2, 3, 4), less the origin
    // (-8, -2, 4), and along the user's axes (-2, 8, 4).
    const struct {
        const char* name;
        const Chain* from;
        const Chain* to;
        int displacement;
        P in, out;
    } cases[] = {
        {"user to world", &user, &world, 0, {1, 0, 0}, {10, 6, 0}},
        {"world to user", &world, &user, 0, {10, 6, 0}, {1, 0, 0}},
        {"displacement", &user, &world, 1, {1, 0, 0}, {0, 1, 0}},
        {"world to display", &world, &display, 0, {2, 1, 0}, {1, 0, 0}},
        {"extrusion to world", &below, &world, 0, {2, 3, 4}, {-2, 3, -4}},
        {"extrusion displacement", &below, &world, 1, {2, 3, 4}, {-2, 3, -4}},
        {"entity to user", &circleSystem, &user, 0, {-2, 3, -4}, {-2, 8, 4}},
        {"line's system is the world", &lineSystem, &world, 0, {2, 3, 4}, {2, 3, 4}},
        {"vertex takes its polyline's", &vertexSystem, &world, 0, {1, 0, 0}, {-1, 0, 0}},
    };
    for (const auto& c : cases) {
        Point3 result;
        ASSERT_EQ(sds_trans(c.in.data(), c.from->head(), c.to->head(), c.displacement, result), STATUS_OK)
            << c.name;
        ExpectPoint(result, c.out, c.name);
        // Repeats the call with one array for input and output, which fails if a coordinate is
        // written before all three have been read.
        Point3 same = {c.in[0], c.in[1], c.in[2]};
        ASSERT_EQ(sds_trans(same, c.from->head(), c.to->head(), c.displacement, same), STATUS_OK) << c.name;
        ExpectPoint(same, c.out, std::string(c.name) + ", written over its input");
    }
    // Five ways to name no system: an unknown code, a vector without direction, an erased entity,
    // a slot that does not exist and a buffer of the wrong type.
    const Chain badCode{{TYPE_SHORT, 5}};
    const Chain zero{{TYPE_POINT3D, P{0, 0, 0}}};
    const Chain dead{{TYPE_ENAME, erased}};
    const Chain nothing{{TYPE_ENAME, EntityName{{9999, drawing_->id()}}}};
    const Chain text{{TYPE_STRING, "0"}};
    for (const Chain* bad : {&badCode, &zero, &dead, &nothing, &text}) {
        Point3 result = {7, 7, 7};
        const P in{1, 2, 3};
        // Each bad system is tried on both sides, as source and as target, and neither call may
        // touch the result.
        EXPECT_EQ(sds_trans(in.data(), bad->head(), world.head(), 0, result), STATUS_ERROR);
        EXPECT_EQ(sds_trans(in.data(), world.head(), bad->head(), 0, result), STATUS_ERROR);
        ExpectPoint(result, {7, 7, 7}, "untouched");
    }
    Point3 result;
    EXPECT_EQ(sds_trans(P{1, 2, 3}.data(), nullptr, world.head(), 0, result), STATUS_ERROR);
}

TEST_F(SdsGeometryTest, TextboxMeasuresTheListItIsGiven) {
    // A style of fixed height 5 and width factor 0.5.
    const ContainerId styles = drawing_->Object(drawing_->FindRecord(Table::Style, "Standard"))->container();
    // Stored as "FIXED" and asked for as "fixed" below: style names are found without regard to
    // case.
    drawing_->Append(styles, {Group::Text(0, "STYLE"), Group::Text(2, "FIXED"), Group::Integer(70, 0),
                              Group::Real(40, 5.0), Group::Real(41, 0.5)});
    ASSERT_TRUE(Session::Get().SetVariable("TEXTSIZE", VarValue::Real(4.0)));
    SetTextBoxOverride("pinned", 12.0, 2.5);
    // A single-byte character is half the height wide and a two-byte one the full height, times
    // the width factor: "ABCD" at 2.5 and 0.8 gives 4 * 0.5 * 2.5 * 0.8 = 4. A trailing space
    // counts, so the two-byte row is 1 + 1 + 0.5. The multiline row joins the group 3 chunk with
    // group 1 into two lines, the second 5/3 of the height further down. An empty text measures
    // zero by zero, but a list with no text at all is an error.
    const struct {
        const char* name;
        Chain list;
        int status;
        double width, height;
    } cases[] = {
        {"height and width factor",
         {{0, "TEXT"}, {1, "ABCD"}, {40, 2.5}, {41, 0.8}, {50, 1.2}},
         STATUS_OK,
         4.0,
         2.5},
        {"TEXTSIZE without a height", {{0, "TEXT"}, {1, "ABCD"}}, STATUS_OK, 8.0, 4.0},
        {"the style's fixed height and factor",
         {{0, "TEXT"}, {1, "ABCD"}, {7, "fixed"}},
         STATUS_OK,
         5.0,
         5.0},
        {"a list without a type is a text", {{1, "AB"}, {40, 1.0}}, STATUS_OK, 1.0, 1.0},
        {"two-byte characters", {{0, "TEXT"}, {1, "文字 "}, {40, 1.0}}, STATUS_OK, 2.5, 1.0},
        {"attribute definitions by their tag",
         {{0, "ATTDEF"}, {1, "x"}, {2, "TAG"}, {40, 2.0}},
         STATUS_OK,
         3.0,
         2.0},
        {"attributes by their value", {{0, "ATTRIB"}, {1, "x"}, {2, "TAG"}, {40, 2.0}}, STATUS_OK, 1.0, 2.0},
        {"multiline text in chunks",
         {{0, "MTEXT"}, {3, "ABCD\\P"}, {1, "AB"}, {40, 1.0}, {41, 1.0}},
         STATUS_OK,
         2.0,
         1.0 + 5.0 / 3.0},
        {"an empty text", {{0, "TEXT"}, {1, ""}, {40, 2.5}}, STATUS_OK, 0.0, 0.0},
        {"an override", {{0, "TEXT"}, {1, "pinned"}, {40, 100.0}}, STATUS_OK, 12.0, 2.5},
        {"another type", {{0, "LINE"}, {1, "ABCD"}}, STATUS_ERROR, -1, -1},
        {"no text", {{0, "TEXT"}, {40, 2.5}}, STATUS_ERROR, -1, -1},
        {"an attribute definition without a tag", {{0, "ATTDEF"}, {1, "x"}}, STATUS_ERROR, -1, -1},
    };
    for (const auto& c : cases) {
        // The -1 values show whether a call wrote: a failing one must leave the upper corner as it
        // was, z included.
        Point3 lowerLeft = {-1, -1, -1};
        Point3 upperRight = {-1, -1, -1};
        EXPECT_EQ(sds_textbox(c.list.head(), lowerLeft, upperRight), c.status) << c.name;
        if (c.status == STATUS_OK) {
            ExpectPoint(lowerLeft, {0, 0, 0}, c.name);
        }
        ExpectPoint(upperRight, {c.width, c.height, c.status == STATUS_OK ? 0.0 : -1.0}, c.name);
    }
}

TEST_F(SdsGeometryTest, RtosAndAngtosFollowTheDrawingsUnits) {
    // A mode or precision of -1 takes the drawing's LUNITS or LUPREC; other values win over them.
    // In mode 4 the value counts inches: 17.5 is one foot and 5 1/2 inches.
    const struct {
        const char* name;
        int lunits, luprec, dimzin;
        double value;
        int mode, precision;
        const char* text;
    } cases[] = {
        {"decimal", 2, 4, 0, 1.5, 2, -1, "1.5000"},
        {"bit 8 drops trailing zeros", 2, 4, 8, 1.5, 2, -1, "1.5"},
        {"the drawing's precision", 2, 2, 0, 3.14159, 2, -1, "3.14"},
        {"the drawing's unit mode", 4, 2, 0, 17.5, -1, -1, "1'-5 1/2\""},
        {"fifteen places", 2, 4, 8, 1.2345678, 2, 15, "1.2345678"},
        {"integers", 2, 4, 0, 42.0, 2, 0, "42"},
        {"precision 8 of a direction", 2, 4, 0, -0.5, 2, 8, "-0.50000000"},
    };
    for (const auto& c : cases) {
        // The variables stay set in the session, so each row sets all three and does not depend on
        // the row before.
        SetShort("LUNITS", c.lunits);
        SetShort("LUPREC", c.luprec);
        SetShort("DIMZIN", c.dimzin);
        char text[128] = "";
        ASSERT_EQ(sds_rtos(c.value, c.mode, c.precision, text), STATUS_OK) << c.name;
        EXPECT_STREQ(text, c.text) << c.name;
        double back = 0.0;
        ASSERT_EQ(sds_distof(text, c.mode, &back), STATUS_OK) << c.name;
        // The tolerance covers what rounding to text loses: 3.14159 comes back as 3.14.
        EXPECT_NEAR(back, c.value, 0.01) << c.name;
    }
    // With AUNITS 1 an angle is written in degrees, minutes and seconds. The added pi / 720 is a
    // quarter of a degree, so 45.25 degrees reads 45d15'0".
    SetShort("AUNITS", 1);
    SetShort("AUPREC", 4);
    SetShort("DIMZIN", 0);
    char text[128] = "";
    ASSERT_EQ(sds_angtos(kPi / 4 + kPi / 720, -1, -1, text), STATUS_OK);
    EXPECT_STREQ(text, "45d15'0\"");
    double angle = 0.0;
    ASSERT_EQ(sds_angtof(text, -1, &angle), STATUS_OK);
    EXPECT_NEAR(angle, kPi / 4 + kPi / 720, 1e-12);
    // An explicit mode 0 reads plain degrees although AUNITS is still 1.
    ASSERT_EQ(sds_angtof("90", 0, &angle), STATUS_OK);
    EXPECT_NEAR(angle, kPi / 2, 1e-15);
    // Bit 8 of DIMZIN works on angles too: four places would otherwise give 90.0000.
    SetShort("DIMZIN", 8);
    ASSERT_EQ(sds_angtos(kPi / 2, 0, 4, text), STATUS_OK);
    EXPECT_STREQ(text, "90");

    // From here on the calls fail, and both the text and the number must keep these values.
    std::strcpy(text, "kept");
    double value = 7.0;
    EXPECT_EQ(sds_rtos(1.0, 9, 2, text), STATUS_ERROR);
    // Written out in decimal, 1e200 has 201 digits before the point, more than the 128 characters
    // of this buffer; the function gets no buffer size and refuses the value.
    EXPECT_EQ(sds_rtos(1e200, 2, 2, text), STATUS_ERROR);
    EXPECT_EQ(sds_angtos(1.0, 7, 2, text), STATUS_ERROR);
    EXPECT_STREQ(text, "kept");
    EXPECT_EQ(sds_distof("abc", 2, &value), STATUS_ERROR);
    EXPECT_EQ(sds_distof("", 2, &value), STATUS_ERROR);
    EXPECT_EQ(sds_angtof("north", 0, &value), STATUS_ERROR);
    EXPECT_EQ(value, 7.0);
    EXPECT_EQ(sds_distof(nullptr, 2, &value), STATUS_ERROR);
    EXPECT_EQ(sds_rtos(1.0, 2, 2, nullptr), STATUS_ERROR);
}

TEST_F(SdsGeometryTest, CaseFunctionsTouchSingleByteLettersOnly) {
    // '@' and '[' are the neighbours of 'A' and 'Z' and catch a range that is off by one. Bytes
    // from 0x80 up may be half of a two-byte character and stay as they are, as do values outside
    // a byte, such as -1 and 0x1C4.
    const struct {
        int c, lower, upper;
        bool isUpper, isLower;
    } cases[] = {
        {'A', 'a', 'A', true, false},  {'z', 'z', 'Z', false, true},        {'5', '5', '5', false, false},
        {'[', '[', '[', false, false}, {'@', '@', '@', false, false},       {0xC4, 0xC4, 0xC4, false, false},
        {-1, -1, -1, false, false},    {0x1C4, 0x1C4, 0x1C4, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sds_tolower(c.c), c.lower) << c.c;
        EXPECT_EQ(sds_toupper(c.c), c.upper) << c.c;
        // Compared with zero because only zero or non-zero matters, not which non-zero value comes
        // back.
        EXPECT_EQ(sds_isupper(c.c) != 0, c.isUpper) << c.c;
        EXPECT_EQ(sds_islower(c.c) != 0, c.isLower) << c.c;
    }
}

TEST_F(SdsGeometryTest, WcmatchStatuses) {
    // STATUS_ERROR stands both for "no match" and for a null argument. Letters match by case, and
    // '|' is an ordinary character.
    EXPECT_EQ(sds_wcmatch("PLAN.DWG", "*.DWG"), STATUS_OK);
    EXPECT_EQ(sds_wcmatch("plan.dwg", "*.DWG"), STATUS_ERROR);
    EXPECT_EQ(sds_wcmatch("XREF|WALL", "*|*"), STATUS_OK);
    EXPECT_EQ(sds_wcmatch(nullptr, "*"), STATUS_ERROR);
    EXPECT_EQ(sds_wcmatch("A", nullptr), STATUS_ERROR);
    // Clearing first and logging around a single call makes the count of one exact; strings are
    // logged with their quotes.
    CallLog::Get().Clear();
    CallLog::Get().Enable(true);
    sds_wcmatch("A", "B");
    CallLog::Get().Enable(false);
    ASSERT_EQ(CallLog::Get().Calls("sds_wcmatch").size(), 1u);
    EXPECT_EQ(CallLog::Get().Calls("sds_wcmatch")[0].arguments, (std::vector<std::string>{"\"A\"", "\"B\""}));
}

TEST_F(SdsGeometryTest, SplineToLightweightPolyline) {
    // Degree 1 makes the curve run along its control points, so the expected vertices can be
    // worked out by hand. No knots are given. The flags 8 and 9 differ in bit 1, which marks a
    // closed spline.
    const auto spline = [&](int flags, std::vector<P> controls) {
        GroupList groups = {Group::Text(0, "SPLINE"),   Group::Text(8, "CURVES"),  Group::Integer(62, 3),
                            Group::Point(210, 0, 0, 1), Group::Integer(70, flags), Group::Integer(71, 1)};
        for (const P& c : controls) {
            groups.push_back(Group::Point(10, c[0], c[1], c[2]));
        }
        return Add(std::move(groups));
    };
    const EntityName open = spline(8, {{0, 0, 2}, {10, 0, 2}, {10, 10, 2}});
    const EntityName closed = spline(9, {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}});
    // Comes after the entities are made, so that the counts cover the result lists alone.
    ResetHeapCounts();
    // The open spline is 20 long, so 5 vertices lie 5 apart and the third falls on the corner (10,
    // 0). The closed one is 16 round, so 4 vertices lie 4 apart on the corners, without repeating
    // the start. Two is the smallest count accepted; 1 is refused below.
    for (const auto& [name, count, isClosed] :
         {std::tuple{open, 5, false}, std::tuple{closed, 4, true}, std::tuple{open, 2, false}}) {
        ResultBuffer* list = sds_spline2lwpolyline(&name, count);
        ASSERT_NE(list, nullptr);
        EXPECT_STREQ(list->value.string, "LWPOLYLINE");
        std::vector<P> vertices;
        // Starting at -1, a group missing from the list fails its check instead of passing as
        // zero.
        int flags = -1, declared = -1, colour = -1;
        std::string layer;
        for (const ResultBuffer* node = list; node; node = node->next) {
            if (node->type == 10) {
                vertices.push_back({node->value.point[0], node->value.point[1], node->value.point[2]});
            } else if (node->type == 70) {
                flags = node->value.integer;
            } else if (node->type == 90) {
                declared = node->value.longInteger;
            } else if (node->type == 62) {
                colour = node->value.integer;
            } else if (node->type == 8) {
                layer = node->value.string;
            }
        }
        EXPECT_EQ(declared, count);
        // ASSERT, because the checks below index into the vertices.
        ASSERT_EQ(vertices.size(), static_cast<size_t>(count));
        EXPECT_EQ(flags, isClosed ? 1 : 0);
        EXPECT_EQ(colour, 3);
        EXPECT_EQ(layer, "CURVES");
        if (!isClosed) {
            ExpectPoint(vertices.front().data(), {0, 0, 2}, "start");
            ExpectPoint(vertices.back().data(), {10, 10, 2}, "end");
            // Equal distances along the curve.
            if (count == 5) {
                ExpectPoint(vertices[2].data(), {10, 0, 2}, "middle");
            }
        } else {
            // The square's corners, each a quarter of the way round.
            ExpectPoint(vertices[1].data(), {4, 0, 0}, "corner 1");
            ExpectPoint(vertices[3].data(), {0, 4, 0}, "corner 3");
        }
        // The caller owns the list and gives it back whole; the heap counts after the loop fail if
        // a node or a string in it stays behind or is freed twice.
        sds_relrb(list);
    }
    EXPECT_EQ(Heap().live, 0u);
    EXPECT_EQ(Heap().badFrees, 0u);
    const EntityName line = Add({Group::Text(0, "LINE")});
    EXPECT_EQ(sds_spline2lwpolyline(&line, 5), nullptr);
    EXPECT_EQ(sds_spline2lwpolyline(&open, 1), nullptr);
    EXPECT_EQ(sds_spline2lwpolyline(nullptr, 5), nullptr);
}

TEST_F(SdsGeometryTest, OsnapFindsThePointsOfEachMode) {
    // Aperture: 10 pixels of 297 / 800 drawing units each, 3.7125 units.
    ASSERT_TRUE(Session::Get().SetVariable("VIEWSIZE", VarValue::Real(297.0)));
    ASSERT_TRUE(Session::Get().SetVariable("SCREENSIZE", VarValue::Point2(1200, 800)));
    Session::Get().SetVariable("APERTURE", VarValue::Short(10));
    Add({Group::Text(0, "LINE"), Group::Point(10, 0, 0, 0), Group::Point(11, 10, 0, 0)});
    Add({Group::Text(0, "LINE"), Group::Point(10, 2, -3, 0), Group::Point(11, 2, 3, 0)});
    Add({Group::Text(0, "CIRCLE"), Group::Point(10, 30, 0, 0), Group::Real(40, 5)});
    Add({Group::Text(0, "POINT"), Group::Point(10, 50, 50, 0)});
    Add({Group::Text(0, "TEXT"), Group::Point(10, 60, 0, 0), Group::Real(40, 1), Group::Text(1, "X")});
    const ContainerId layers = drawing_->Object(drawing_->FindRecord(Table::Layer, "0"))->container();
    // Bit 1 of group 70 freezes the layer.
    drawing_->Append(layers, {Group::Text(0, "LAYER"), Group::Text(2, "ICE"), Group::Integer(70, 1),
                              Group::Integer(62, 7)});
    // The pick (6, 1) lies right on this line, yet the rows expect (6, 0) from the line below:
    // frozen layers offer no points.
    Add({Group::Text(0, "LINE"), Group::Text(8, "ICE"), Group::Point(10, 6, 1, 0),
         Group::Point(11, 6, 1.5, 0)});
    // Each pick has a reason. From (6, 1) the end (10, 0) is 4.1 away, outside the aperture, so
    // "end" fails. For "cen" the rim must be near, not the centre: (34.5, 0.5) is 4.5 from the
    // centre but 0.5 from the circle. In "end,nea" at (9, 1) the end wins at 1.4 although the
    // nearest point (9, 0) is only 1 away, so nearest is used when the other modes find nothing.
    // Names may be long, in capitals or start with an underscore.
    const struct {
        const char* modes;
        P pick;
        int status;
        P snapped;
    } cases[] = {
        {"nea", {6, 1, 0}, STATUS_OK, {6, 0, 0}},       {"_nea", {6, 1, 0}, STATUS_OK, {6, 0, 0}},
        {"NEAREST", {6, -3, 0}, STATUS_OK, {6, 0, 0}},  {"end", {9, 1, 0}, STATUS_OK, {10, 0, 0}},
        {"end", {6, 1, 0}, STATUS_ERROR, {}},           {"mid", {5.5, 1, 0}, STATUS_OK, {5, 0, 0}},
        {"int", {2.5, 0.5, 0}, STATUS_OK, {2, 0, 0}},   {"cen", {34.5, 0.5, 0}, STATUS_OK, {30, 0, 0}},
        {"qua", {31, 4.5, 0}, STATUS_OK, {30, 5, 0}},   {"nod", {51, 49, 0}, STATUS_OK, {50, 50, 0}},
        {"ins", {60.5, 0.5, 0}, STATUS_OK, {60, 0, 0}}, {"end,nea", {6, 1, 0}, STATUS_OK, {6, 0, 0}},
        {"end,nea", {9, 1, 0}, STATUS_OK, {10, 0, 0}},  {"end, mid", {4.5, 0.2, 0}, STATUS_OK, {5, 0, 0}},
        {"nea", {100, 100, 0}, STATUS_ERROR, {}},       {"non", {6, 0.1, 0}, STATUS_ERROR, {}},
        {"xyz", {6, 1, 0}, STATUS_ERROR, {}},
    };
    for (const auto& c : cases) {
        Point3 result = {-1, -1, -1};
        EXPECT_EQ(sds_osnap(c.pick.data(), c.modes, result), c.status) << c.modes << " " << c.pick[0];
        if (c.status == STATUS_OK) {
            ExpectPoint(result, c.snapped, c.modes);
        }
    }
    // Points come and go in the user's system.
    SetUcs({100, 0, 0}, {1, 0, 0}, {0, 1, 0});
    Point3 result;
    // User (-91, 1) is world (9, 1), which snaps to the end at (10, 0) and comes back as (-90, 0).
    ASSERT_EQ(sds_osnap(P{-91, 1, 0}.data(), "end", result), STATUS_OK);
    ExpectPoint(result, {-90, 0, 0}, "in the UCS");
}

} // namespace
} // namespace host
