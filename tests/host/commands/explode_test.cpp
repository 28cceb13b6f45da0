// EXPLODE: polylines into segments, references one level down, the first answer as the selection.
#include "block_fixtures.h"
#include "command_test_support.h"

#include "commands/entity_edit.h"
#include "geometry/vector.h"

#include <gmock/gmock.h>

#include <cmath>

namespace host::testing {
namespace {

using ::testing::HasSubstr;

// Runs EXPLODE through the command interpreter and checks what it leaves in the drawing. The
// source object is built straight in the database by Make, or through sds_entmake by MakePart and
// InsertPart, and the command is then given its entity name. The results are read as what
// EntitiesAfter lists behind a known slot, so that slot has to be the newest entity when the
// command starts; anything made in between would count as a piece. Expected coordinates are worked
// out by hand from the block geometry, the base point, the scales and the rotation, and compared
// within kTol.
constexpr double kTol = 1e-9;

class ExplodeTest : public CommandTest {
protected:
    // EXPECT is used because the ASSERT macros return void and cannot stand in a function with a
    // result. After a failure the caller goes on with slot 0.
    Slot Make(GroupList data) {
        std::optional<Slot> slot = MakeEntity(drawing(), std::move(data), nullptr);
        EXPECT_TRUE(slot.has_value());
        return slot.value_or(0);
    }
    // The failure is reported here because the fallback is the origin: a check that expects a
    // coordinate of 0 would otherwise pass on a missing group.
    Vec3 PointAt(Slot slot, int code) {
        const Group* group = Object(slot).Find(code);
        if (!group)
            ADD_FAILURE() << "no group " << code << " in " << Object(slot).type();
        return group ? Vec3::From(group->point().data()) : Vec3{};
    }
    // A missing group gives the absent value without a failure, so a check for 0 could not tell it
    // from a stored 0. The checks in these tests expect values other than 0.
    double Real(Slot slot, int code, double absent = 0.0) {
        const Group* group = Object(slot).Find(code);
        return group ? group->real() : absent;
    }
    std::vector<std::string> Types(const std::vector<Slot>& slots) {
        std::vector<std::string> types;
        for (Slot slot : slots)
            types.emplace_back(Object(slot).type());
        return types;
    }
    // The entity name is the only answer given. No closing "" follows, so the command has to end
    // by itself after its first selection.
    int Explode(Slot slot) { return Run({{TYPE_STRING, "EXPLODE"}, {TYPE_ENAME, Name(slot)}}); }

    // Block "PART": a line (0,0)-(1,0), a circle at (2,0) radius 1, an attribute definition "TAG".
    void MakePart(const double base[3]) {
        // The entity type goes in as TYPE_GROUP0 because a plain 0 ends the argument list; in "70,
        // 0, 0" the first 0 is the flag's value and the second the end. Reals must be written as
        // 1.0, since variable arguments are not converted to double.
        double origin[3] = {0, 0, 0}, end[3] = {1, 0, 0}, centre[3] = {2, 0, 0};
        MakeBlock("PART", base,
                  {sds_buildlist(TYPE_GROUP0, "LINE", 8, "0", 62, 3, 10, origin, 11, end, 0),
                   sds_buildlist(TYPE_GROUP0, "CIRCLE", 8, "0", 10, centre, 40, 1.0, 0),
                   sds_buildlist(TYPE_GROUP0, "ATTDEF", 10, origin, 40, 0.5, 1, "v", 3, "Tag?", 2, "TAG", 70,
                                 0, 0)},
                  2);
    }
    // A reference of PART with one attribute.
    Slot InsertPart(const double at[3], double xScale, double yScale, double degrees) {
        // Group 66 announces attributes, so the reference is complete only once the ATTRIB and the
        // SEQEND have followed in this order. Angles in these lists are in radians, while the
        // database checks read degrees: 90 goes in as pi / 2.
        HostList insert(sds_buildlist(TYPE_GROUP0, "INSERT", 2, "PART", 66, 1, 10, at, 41, xScale, 42, yScale,
                                      50, degrees * kPi / 180.0, 0));
        EXPECT_EQ(sds_entmake(insert.get()), STATUS_OK);
        HostList attribute(
            sds_buildlist(TYPE_GROUP0, "ATTRIB", 10, at, 40, 0.5, 1, "value", 2, "TAG", 70, 0, 0));
        EXPECT_EQ(sds_entmake(attribute.get()), STATUS_OK);
        HostList seqend(sds_buildlist(TYPE_GROUP0, "SEQEND", 0));
        EXPECT_EQ(sds_entmake(seqend.get()), STATUS_OK);
        // The attribute and the SEQEND are children of the reference, so the last entity is the
        // INSERT itself.
        return drawing().LastEntity();
    }
};

TEST_F(ExplodeTest, ClosedLightPolylineBecomesLinesAndArcsWithItsProperties) {
    AddLayer("wall", 2);
    // Flag 70 = 1 closes the polyline, so three vertices give three segments. Group 42 belongs to
    // the vertex before it, (2,0). A bulge is the tangent of a quarter of the arc's angle, so 1
    // means 180 degrees.
    Slot polyline = Make({Group::Text(0, "LWPOLYLINE"), Group::Text(8, "wall"), Group::Integer(62, 5),
                          Group::Integer(90, 3), Group::Integer(70, 1), Group::Point(10, 0, 0, 0, 2),
                          Group::Point(10, 2, 0, 0, 2), Group::Real(42, 1), Group::Point(10, 2, 2, 0, 2)});
    ASSERT_EQ(Explode(polyline), STATUS_OK);
    EXPECT_TRUE(Object(polyline).erased());
    std::vector<Slot> pieces = EntitiesAfter(drawing(), polyline);
    ASSERT_EQ(Types(pieces), (std::vector<std::string>{"LINE", "ARC", "LINE"}));
    for (Slot piece : pieces) {
        EXPECT_EQ(Object(piece).Text(8), "wall");
        EXPECT_EQ(Object(piece).Find(62)->integer(), 5);
    }
    // The half circle from (2,0) to (2,2) bulging to the right of its chord.
    EXPECT_NEAR(PointAt(pieces[1], 10).x, 2, kTol);
    // The chord is 2 long, so a half circle has radius 1 and its centre at the chord's midpoint
    // (2, 1).
    EXPECT_NEAR(PointAt(pieces[1], 10).y, 1, kTol);
    EXPECT_NEAR(Real(pieces[1], 40), 1, kTol);
    // Arcs run counterclockwise: from (2,0) below the centre at 270, through (3,1), to (2,2) above
    // it at 90.
    EXPECT_NEAR(Real(pieces[1], 50), 270, kTol);
    EXPECT_NEAR(Real(pieces[1], 51), 90, kTol);
    // The closing segment runs back to the first vertex.
    EXPECT_NEAR(PointAt(pieces[2], 11).x, 0, kTol);
    EXPECT_NEAR(PointAt(pieces[2], 11).y, 0, kTol);
    EXPECT_EQ(drawing().LastEntity(), pieces[2]);
}

TEST_F(ExplodeTest, ReferenceGoesOneLevelDownWithTransformedCopies) {
    double base[3] = {1, 0, 0}, at[3] = {10, 10, 0};
    MakePart(base);
    Slot insert = InsertPart(at, 2, 2, 90);
    ASSERT_EQ(Explode(insert), STATUS_OK);
    EXPECT_TRUE(Object(insert).erased());
    std::vector<Slot> pieces = EntitiesAfter(drawing(), insert);
    ASSERT_EQ(Types(pieces), (std::vector<std::string>{"LINE", "CIRCLE", "ATTDEF"}));
    // Block point (x, y) goes to (10, 10) + 2 * (-(y - 0), x - 1).
    EXPECT_NEAR(PointAt(pieces[0], 10).x, 10, kTol);
    // The line's start (0, 0) lies one unit before the base point in x: 10 + 2 * (0 - 1) = 8.
    EXPECT_NEAR(PointAt(pieces[0], 10).y, 8, kTol);
    // The line's end (1, 0) is the base point, which lands on the insertion point.
    EXPECT_NEAR(PointAt(pieces[0], 11).y, 10, kTol);
    EXPECT_EQ(Object(pieces[0]).Find(62)->integer(), 3);
    // The centre (2, 0) is one unit past the base point: 10 + 2 * (2 - 1) = 12.
    EXPECT_NEAR(PointAt(pieces[1], 10).y, 12, kTol);
    EXPECT_NEAR(Real(pieces[1], 40), 2, kTol);
    // Text height 0.5 times scale 2. The definition has no rotation of its own, so the reference's
    // 90 degrees is all of it.
    EXPECT_NEAR(Real(pieces[2], 40), 1, kTol);
    EXPECT_NEAR(Real(pieces[2], 50), 90, kTol);
    // The block's attribute definition comes back; the reference's own ATTRIB with "value" leaves
    // no piece.
    EXPECT_EQ(Object(pieces[2]).Text(2), "TAG");
    EXPECT_EQ(Interpreter::Get().runningCommand(), "");
}

TEST_F(ExplodeTest, UnevenScaleMakesEllipsesAndNestedReferencesKeepAttributes) {
    double origin[3] = {0, 0, 0};
    MakePart(origin);
    // Block "OUTER" holds a reference of PART with its attribute.
    HostList begin(sds_buildlist(TYPE_GROUP0, "BLOCK", 2, "OUTER", 10, origin, 70, 2, 0));
    // From here to the ENDBLK, what sds_entmake makes goes into the definition of OUTER and not
    // into the drawing.
    ASSERT_EQ(sds_entmake(begin.get()), STATUS_OK);
    HostList insert(sds_buildlist(TYPE_GROUP0, "INSERT", 2, "PART", 66, 1, 10, origin, 0));
    ASSERT_EQ(sds_entmake(insert.get()), STATUS_OK);
    HostList attribute(
        sds_buildlist(TYPE_GROUP0, "ATTRIB", 10, origin, 40, 0.5, 1, "inner", 2, "TAG", 70, 0, 0));
    ASSERT_EQ(sds_entmake(attribute.get()), STATUS_OK);
    HostList seqend(sds_buildlist(TYPE_GROUP0, "SEQEND", 0));
    ASSERT_EQ(sds_entmake(seqend.get()), STATUS_OK);
    HostList end(sds_buildlist(TYPE_GROUP0, "ENDBLK", 0));
    ASSERT_EQ(sds_entmake(end.get()), STATUS_OK);
    Slot outer = Make({Group::Text(0, "INSERT"), Group::Text(2, "OUTER"), Group::Point(10, 0, 0, 0)});
    ASSERT_EQ(Explode(outer), STATUS_OK);
    std::vector<Slot> pieces = EntitiesAfter(drawing(), outer);
    ASSERT_EQ(Types(pieces), std::vector<std::string>{"INSERT"});
    // The two children are the ATTRIB and the SEQEND.
    ASSERT_EQ(Object(pieces[0]).children().size(), 2u);
    EXPECT_EQ(Object(Object(pieces[0]).children()[0]).Text(1), "inner");

    Slot stretched = InsertPart(origin, 3, 1, 0);
    ASSERT_EQ(Explode(stretched), STATUS_OK);
    pieces = EntitiesAfter(drawing(), stretched);
    ASSERT_EQ(Types(pieces), (std::vector<std::string>{"LINE", "ELLIPSE", "ATTDEF"}));
    // For an ellipse, group 11 is the major axis measured from the centre and group 40 the ratio
    // of the axes. Radius 1 scaled by 3 and 1 gives a major axis of 3 and a ratio of 1/3.
    EXPECT_NEAR(Length(PointAt(pieces[1], 11)), 3, kTol);
    EXPECT_NEAR(Real(pieces[1], 40), 1.0 / 3.0, kTol);
    // Here the base point is the origin, so the centre x is 2 * 3 = 6.
    EXPECT_NEAR(PointAt(pieces[1], 10).x, 6, kTol);
}

TEST_F(ExplodeTest, WhatCannotBeExplodedStaysAndIsCountedOnce) {
    double origin[3] = {0, 0, 0};
    MakeBlock("XREF", origin, {}, 4);
    MakeBlock("HATCHED", origin,
              {sds_buildlist(TYPE_GROUP0, "HATCH", 10, origin, 2, "SOLID", 70, 1, 71, 0, 91, 0, 75, 0, 76, 1,
                             98, 0, 0)});
    Slot xref = Make({Group::Text(0, "INSERT"), Group::Text(2, "XREF"), Group::Point(10, 0, 0, 0)});
    // The scales 2 and 1 are uneven, and the block holds a hatch.
    Slot hatched = Make({Group::Text(0, "INSERT"), Group::Text(2, "HATCHED"), Group::Point(10, 0, 0, 0),
                         Group::Real(41, 2), Group::Real(42, 1)});
    Slot circle = AddCircle(0, 0, 1);
    Slot line = AddLine(0, 0, 1, 1);
    ASSERT_EQ(sds_command(TYPE_STRING, "EXPLODE", TYPE_STRING, "ALL", TYPE_NONE), STATUS_OK);
    for (Slot slot : {xref, hatched, circle, line})
        EXPECT_FALSE(Object(slot).erased());
    EXPECT_THAT(Transcript(), HasSubstr("4 objects could not be exploded."));
    // No piece was left behind by a reference that had to stay whole.
    EXPECT_EQ(drawing().LastEntity(), line);
}

TEST_F(ExplodeTest, FirstAnswerIsTheWholeSelectionAndTheNextItemIsACommand) {
    Slot first = Make({Group::Text(0, "LWPOLYLINE"), Group::Integer(90, 2), Group::Point(10, 0, 0, 0, 2),
                       Group::Point(10, 1, 0, 0, 2)});
    Slot other = AddLine(5, 5, 6, 6);
    EXPECT_EQ(Run({{TYPE_STRING, "_.explode"},
                   {TYPE_ENAME, Name(first)},
                   {TYPE_STRING, "._erase"},
                   {TYPE_ENAME, Name(other)},
                   {TYPE_STRING, ""}}),
              STATUS_OK);
    EXPECT_TRUE(Object(first).erased());
    EXPECT_TRUE(Object(other).erased());
    // The one entity behind the erased line is the segment made from the two-vertex polyline.
    ASSERT_EQ(EntitiesAfter(drawing(), other).size(), 1u);
    // A closing "" meets the command prompt and is ignored.
    Slot second = Make({Group::Text(0, "LWPOLYLINE"), Group::Integer(90, 2), Group::Point(10, 0, 0, 0, 2),
                        Group::Point(10, 1, 0, 0, 2)});
    EXPECT_EQ(Run({{TYPE_STRING, "explode"}, {TYPE_ENAME, Name(second)}, {TYPE_STRING, ""}}), STATUS_OK);
    EXPECT_TRUE(Object(second).erased());
    EXPECT_EQ(Interpreter::Get().runningCommand(), "");
}

TEST_F(ExplodeTest, LockedObjectsAreLeftOutAndUndoBringsTheReferenceBack) {
    AddLayer("locked", 1, 4);
    double origin[3] = {0, 0, 0};
    MakePart(origin);
    Slot locked = Make({Group::Text(0, "LWPOLYLINE"), Group::Text(8, "locked"), Group::Integer(90, 2),
                        Group::Point(10, 0, 0, 0, 2), Group::Point(10, 1, 0, 0, 2)});
    // Leaving out a locked object is not an error: the status is OK and only the message tells of
    // it.
    ASSERT_EQ(Explode(locked), STATUS_OK);
    EXPECT_FALSE(Object(locked).erased());
    EXPECT_THAT(Transcript(), HasSubstr("1 was on a locked layer."));

    Slot insert = InsertPart(origin, 1, 1, 0);
    // Taken after the reference is complete, so the undo has to bring back exactly this state,
    // attribute included.
    std::string before = DrawingImage(drawing());
    ASSERT_EQ(Explode(insert), STATUS_OK);
    ASSERT_TRUE(Object(insert).erased());
    ASSERT_EQ(Words({"_u"}), STATUS_OK);
    EXPECT_TRUE(SameImage(DrawingImage(drawing()), before));
}

} // namespace
} // namespace host::testing
