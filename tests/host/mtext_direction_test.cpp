// An MTEXT's rotation (50) and direction (11) kept in step by sds_entmod and sds_entmake, so that
// a reader that takes the direction sees the turn too.
#include "host/dxf.h"
#include "host/harness.h"
#include "host/session.h"

#include "sds_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

namespace host {
namespace {

using testing::HostList;
using testing::Make;

// Written out to double precision because standard C++ does not guarantee M_PI in <cmath>.
const double kPi = 3.14159265358979323846;

// The rotation and the direction are both in the list and may contradict each other, which lets a
// test see which of the two the host follows.
EntityName MakeMText(double rotation, const Point3 direction, const Point3 extrusion) {
    Point3 at = {0, 0, 0};
    return Make(sds_buildlist(TYPE_GROUP0, "MTEXT", 8, "0", 10, at, 40, 2.5, 1, "x", 50, rotation, 11,
                              direction, 210, extrusion, 0));
}

struct Direction {
    double angle;
    double x, y, z;
};

// Reads both groups back through sds_entget, so the checks see what a caller of the library sees.
Direction DirectionOf(const EntityName& mtext) {
    HostList list(sds_entget(&mtext));
    const ResultBuffer* direction = list.Find(11);
    const ResultBuffer* rotation = list.Find(50);
    EXPECT_TRUE(direction && rotation);
    // EXPECT_TRUE records a failure but does not return, so this check keeps a missing group from
    // being dereferenced.
    if (!direction || !rotation)
        return {};
    return {rotation->value.real, direction->value.point[0], direction->value.point[1],
            direction->value.point[2]};
}

void ExpectDirection(const Direction& actual, const Direction& expected) {
    // A tolerance is needed because the cosine of kPi / 2 comes out near 6e-17 in doubles, not as
    // exact zero.
    EXPECT_NEAR(actual.angle, expected.angle, 1e-12);
    EXPECT_NEAR(actual.x, expected.x, 1e-12);
    EXPECT_NEAR(actual.y, expected.y, 1e-12);
    EXPECT_NEAR(actual.z, expected.z, 1e-12);
}

// Changes the groups of the MTEXT's list that `change` sets and writes it back.
template <typename Change>
int Modify(const EntityName& mtext, Change change) {
    HostList list(sds_entget(&mtext));
    change(list);
    // The whole list goes back, so after a change to 50 alone it still holds the old 11, and
    // sds_entmod has to tell which of the two was changed.
    return sds_entmod(list.get());
}

// Not const, because the case table below holds the extrusion as a plain double pointer.
Point3 up = {0, 0, 1};
Point3 down = {0, 0, -1};
Point3 east = {1, 0, 0};
Point3 north = {0, 1, 0};

TEST(MTextDirection, ANewMTextWithBothTakesItsDirection) {
    TestSession session;
    // Rotation 0 would mean east, but the direction says north, so a result of kPi / 2 shows that
    // 11 wins over 50.
    ExpectDirection(DirectionOf(MakeMText(0.0, north, up)), {kPi / 2, 0, 1, 0});
}

TEST(MTextDirection, AChangedRotationTurnsTheDirectionInThePlaneOfTheExtrusion) {
    struct Case {
        const char* what;
        double* extrusion;
        double startAngle;
        Point3 start; // the direction the MTEXT is made with
        double angle;
        Direction expected;
    };
    // Each start angle agrees with its start direction, so only the edit brings a difference. With
    // extrusion (0,0,-1) the arbitrary axis rule gives x = (0,1,0) × (0,0,-1) = (-1,0,0) and y =
    // (0,1,0): the start angle kPi / 2 is north, and angle 0 points west.
    const Case cases[] = {
        {"a quarter turn", up, 0.0, {1, 0, 0}, kPi / 2, {kPi / 2, 0, 1, 0}},
        {"half a turn", up, 0.0, {1, 0, 0}, kPi, {kPi, -1, 0, 0}},
        {"seen from below: the object system's x runs west", down, kPi / 2, {0, 1, 0}, 0.0, {0.0, -1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSession session;
        EntityName mtext = MakeMText(c.startAngle, c.start, c.extrusion);
        ASSERT_EQ(Modify(mtext, [&](HostList& list) { list.Find(50)->value.real = c.angle; }), STATUS_OK);
        ExpectDirection(DirectionOf(mtext), c.expected);
    }
}

TEST(MTextDirection, AChangedDirectionSetsTheRotationAndAnUnchangedListKeepsBoth) {
    TestSession session;
    EntityName mtext = MakeMText(0.0, east, up);
    ASSERT_EQ(Modify(mtext,
                     [](HostList& list) {
                         // East (1,0,0) becomes south (0,-1,0) while 50 still says 0. The angle
                         // expected back is signed, -kPi / 2 and not 3 * kPi / 2.
                         list.Find(11)->value.point[0] = 0;
                         list.Find(11)->value.point[1] = -1;
                     }),
              STATUS_OK);
    ExpectDirection(DirectionOf(mtext), {-kPi / 2, 0, -1, 0});
    // Overwrites the one letter of "x" in place, so the text keeps its length and neither 50 nor
    // 11 differs from the stored values.
    ASSERT_EQ(Modify(mtext, [](HostList& list) { list.Find(1)->value.string[0] = 'y'; }), STATUS_OK);
    ExpectDirection(DirectionOf(mtext), {-kPi / 2, 0, -1, 0});
}

TEST(MTextDirection, AnMTextTurnedThroughItsRotationIsTurnedInTheSavedFile) {
    TestSession session;
    EntityName mtext = MakeMText(0.0, east, up);
    ASSERT_EQ(Modify(mtext, [](HostList& list) { list.Find(50)->value.real = kPi / 2; }), STATUS_OK);
    // The MTEXT's pairs in the written file, from its subclass marker to the next entity.
    std::istringstream saved(WriteDxf(session.drawing()));
    std::string code, value;
    std::map<int, double> pairs;
    bool inMText = false;
    // A DXF text file alternates a line with the group code and a line with its value, so the
    // lines must be read two at a time to stay in step.
    while (std::getline(saved, code) && std::getline(saved, value)) {
        // getline removes only the line feed; a carriage return left in place would make the
        // comparison with "AcDbMText" fail.
        if (!value.empty() && value.back() == '\r')
            value.pop_back();
        int group = std::stoi(code);
        // Group 0 starts the next entity. Those before the marker are passed over, since inMText
        // is still false.
        if (group == 0 && inMText)
            break;
        if (group == 100 && value == "AcDbMText")
            inMText = true;
        else if (inMText && (group == 11 || group == 21 || group == 50))
            pairs[group] = std::stod(value);
    }
    EXPECT_NEAR(pairs[11], 0.0, 1e-12);
    EXPECT_NEAR(pairs[21], 1.0, 1e-12);
    EXPECT_NEAR(pairs[50], kPi / 2, 1e-12);
}

} // namespace
} // namespace host
