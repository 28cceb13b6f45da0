// PEDIT: joining, widths, conversion of lines and arcs, opening and closing, fitting and decurving, and
// which edits keep the polyline's name.
#include "command_test_support.h"

#include "commands/entity_edit.h"
#include "commands/layer_records.h"
#include "commands/polylines.h"
#include "geometry/entity_geometry.h"
#include "input/selection_sets.h"
#include "host/session.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

namespace host::testing {
namespace {

using ::testing::ElementsAre;

// Tests run the command through the item list of Pedit, or sds_command directly in the first one,
// and then inspect the drawing by slot. An edit that keeps the polyline's name shows as a slot
// that is not erased while LastEntity still gives it; a conversion shows as an erased source and a
// new last entity.
class PeditTest : public CommandTest {
protected:
    // Angles are in degrees, counter-clockwise from start to end. A failed creation is recorded
    // without stopping the test, so the result falls back to slot 0 instead of reading an empty
    // optional.
    Slot Arc(double x, double y, double radius, double start, double end) {
        std::optional<Slot> made =
            MakeEntity(drawing(),
                       {Group::Text(0, "ARC"), Group::Point(10, x, y, 0), Group::Real(40, radius),
                        Group::Real(50, start), Group::Real(51, end)},
                       nullptr);
        EXPECT_TRUE(made);
        return made.value_or(0);
    }
    Polyline2d Read(Slot slot) {
        Polyline2d polyline;
        EXPECT_TRUE(ReadPolyline(drawing(), slot, polyline));
        return polyline;
    }
    // "x,y" of each vertex, with its bulge when it has one, and its flags when they are set.
    std::vector<std::string> Texts(Slot slot) {
        std::vector<std::string> texts;
        for (const PolylineVertex& vertex : Read(slot).vertices) {
            char text[96];
            // Rounding to six decimals hides floating-point noise, and adding 0.0 turns a negative
            // zero into a plain one. An x of -1e-9 rounds to -0, which %g would print as "-0";
            // after the addition it prints "0".
            int length = std::snprintf(text, sizeof text, "%g,%g", std::round(vertex.x * 1e6) / 1e6 + 0.0,
                                       std::round(vertex.y * 1e6) / 1e6 + 0.0);
            if (vertex.bulge != 0.0)
                length += std::snprintf(text + length, sizeof text - length, " b%.5f", vertex.bulge);
            if (vertex.flags != 0)
                std::snprintf(text + length, sizeof text - length, " f%d", vertex.flags);
            texts.push_back(text);
        }
        return texts;
    }
    // The list is taken by value because the command name is put in front of it. The result is the
    // status of sds_cmd, so a test can tell a refused object (STATUS_ERROR) from a call that ran
    // to its end.
    int Pedit(std::vector<Item> items) {
        items.insert(items.begin(), Item{TYPE_STRING, "_.pedit"});
        Chain chain(items);
        return sds_cmd(chain.head());
    }
};

TEST_F(PeditTest, JoinTakesPiecesInAnyOrderAndDirectionAndKeepsTheName) {
    Slot p1 = AddPolyline({{0, 0}, {5, 0}});
    Slot arc = Arc(5, 2.5, 2.5, 270, 90);       // from (5,0) round to (5,5), counter-clockwise
    Slot reversed = AddLine(0, 5, 5, 5);        // meets the arc's end with its own end
    Slot before = AddLine(-3, 0, 0.0000005, 0); // meets the start within the tolerance
    Slot apart = AddLine(20, 20, 30, 30);       // meets nothing
    // The set holds the target itself, which must be neither joined to itself nor erased. It also
    // lists the reversed line, which touches nothing but the arc, and the arc is picked after the
    // set. A single pass in the order of selection would therefore miss that line.
    SelectionSetName set = SelectionSets::Get().Create({Name(p1), Name(reversed), Name(apart), Name(before)});
    EntityName target = Name(p1);
    EntityName last = Name(arc);
    // The arguments are pairs of a type and a value, ended by 0; names and sets go by address. The
    // first target is the object to edit, the second is part of the selection for Join, the first
    // empty string ends that selection and "_x" leaves the command.
    EXPECT_EQ(sds_command(TYPE_STRING, "_.pedit", TYPE_ENAME, &target, TYPE_STRING, "_join", TYPE_ENAME,
                          &target, TYPE_SELSET, &set, TYPE_ENAME, &last, TYPE_STRING, "", TYPE_STRING, "_x",
                          0),
              STATUS_OK);
    sds_ssfree(&set);
    EXPECT_EQ(Interpreter::Get().runningCommand(), "");
    EXPECT_FALSE(Object(p1).erased());
    // Shared end points appear once, and a bulge stands on the vertex where its arc starts: the
    // half turn gives tan(180°/4) = 1 at 5,0. The reversed line is walked backwards, from 5,5 to
    // 0,5, and the earlier line puts its far end in front.
    EXPECT_THAT(Texts(p1), ElementsAre("-3,0", "0,0", "5,0 b1.00000", "5,5", "0,5"));
    EXPECT_TRUE(Object(arc).erased());
    EXPECT_TRUE(Object(reversed).erased());
    EXPECT_TRUE(Object(before).erased());
    EXPECT_FALSE(Object(apart).erased());
    EXPECT_THAT(Transcript(), ::testing::HasSubstr("3 segments added to polyline"));
}

TEST_F(PeditTest, WidthSetsEveryWidthOfLightAndHeavyPolylines) {
    Slot light = AddPolyline({{0, 0}, {5, 0}, {5, 5}});
    EXPECT_EQ(Pedit({{TYPE_ENAME, Name(light)}, {TYPE_STRING, "W"}, {TYPE_REAL, 0.25}, {TYPE_STRING, "_x"}}),
              STATUS_OK);
    EXPECT_EQ(Object(light).Find(43)->real(), 0.25);
    // A light polyline has its constant width in group 43 and a start and end width (40 and 41)
    // per vertex, and they must agree. Three vertices with two widths make six groups.
    int widths = 0;
    for (const Group& group : Object(light).groups())
        if (group.code() == 40 || group.code() == 41) {
            EXPECT_EQ(group.real(), 0.25);
            ++widths;
        }
    EXPECT_EQ(widths, 6);

    Slot heavy = AddPolyline({{0, 0}, {5, 0}, {5, 5}}, false, true);
    // The width is accepted as text as well as a real, and zero is a valid width. The second call
    // then replaces it by 2.0, which is what the vertices are checked for.
    EXPECT_EQ(
        Pedit({{TYPE_ENAME, Name(heavy)}, {TYPE_STRING, "_w"}, {TYPE_STRING, "0.0"}, {TYPE_STRING, "_x"}}),
        STATUS_OK);
    EXPECT_EQ(
        Pedit({{TYPE_ENAME, Name(heavy)}, {TYPE_STRING, "_width"}, {TYPE_REAL, 2.0}, {TYPE_STRING, "_exit"}}),
        STATUS_OK);
    for (const PolylineVertex& vertex : Read(heavy).vertices) {
        EXPECT_EQ(vertex.startWidth, 2.0);
        EXPECT_EQ(vertex.endWidth, 2.0);
    }
    EXPECT_EQ(drawing().LastEntity(), heavy);
}

TEST_F(PeditTest, LinesAndArcsBecomeNewLightPolylinesWhenTheUserAgrees) {
    AddLayer("walls", 3);
    Slot line = AddLine(1, 2, 4, 6, "walls");
    // The colour is set on the object itself, so that the checks below show it carried over to the
    // new polyline along with the layer.
    ChangeObject(drawing(), line, {Group::Integer(62, 5)});
    // Declining the conversion is a normal end, not an error: the status is OK, the line stays and
    // nothing is added.
    EXPECT_EQ(Pedit({{TYPE_ENAME, Name(line)}, {TYPE_STRING, "N"}}), STATUS_OK);
    EXPECT_FALSE(Object(line).erased());
    EXPECT_EQ(drawing().LastEntity(), line);

    EXPECT_EQ(Pedit({{TYPE_ENAME, Name(line)}, {TYPE_STRING, "_yes"}, {TYPE_STRING, "_exit"}}), STATUS_OK);
    Slot made = drawing().LastEntity();
    EXPECT_TRUE(Object(line).erased());
    EXPECT_EQ(Object(made).type(), "LWPOLYLINE");
    EXPECT_EQ(Object(made).Text(8), "walls");
    EXPECT_EQ(Object(made).Find(62)->integer(), 5);
    EXPECT_THAT(Texts(made), ElementsAre("1,2", "4,6"));

    // Enter agrees too; an arc keeps its sweep as the bulge.
    Slot arc = Arc(0, 0, 2, 0, 90);
    // The first empty string accepts the conversion, the second ends the option prompt.
    EXPECT_EQ(Pedit({{TYPE_ENAME, Name(arc)}, {TYPE_STRING, ""}, {TYPE_STRING, ""}}), STATUS_OK);
    EXPECT_TRUE(Object(arc).erased());
    // A quarter turn has the bulge tan(90°/4) = 0.41421, held by the vertex at the arc's start
    // angle.
    EXPECT_THAT(Texts(drawing().LastEntity()), ElementsAre("2,0 b0.41421", "0,2"));
}

TEST_F(PeditTest, AnArcOfAWholeTurnBecomesAClosedPolylineOfTwoHalfCircles) {
    Slot arc = Arc(1, 1, 2, 0, 360);
    EXPECT_EQ(Pedit({{TYPE_ENAME, Name(arc)}, {TYPE_STRING, "_yes"}, {TYPE_STRING, "_exit"}}), STATUS_OK);
    EXPECT_TRUE(Object(arc).erased());
    Slot made = drawing().LastEntity();
    EXPECT_EQ(Object(made).type(), "LWPOLYLINE");
    EXPECT_EQ(Object(made).Find(70)->integer() & 1, 1);
    // One segment cannot hold a whole turn: its ends would coincide and its bulge, tan(360°/4),
    // has no finite value. Two halves from 3,1 to -1,1 and back, round the centre 1,1, have a
    // bulge of 1 each.
    EXPECT_THAT(Texts(made), ElementsAre("3,1 b1.00000", "-1,1 b1.00000"));
    double length = 0, area = 0;
    ASSERT_TRUE(MeasureEntityArea(drawing(), Object(made), length, area));
    // With radius 2 the circumference 2π·2 and the area π·2² are the same number, hence the equal
    // expectations.
    EXPECT_NEAR(length, 4 * std::numbers::pi, 1e-9);
    EXPECT_NEAR(area, 4 * std::numbers::pi, 1e-9);
    // Being closed, such a turn (start and end angle equal) joins no polyline, even one ending on it.
    Slot target = AddPolyline({{3, -5}, {3, 1}});
    Slot turn = Arc(1, 1, 2, 0, 0);
    EXPECT_EQ(Pedit({{TYPE_ENAME, Name(target)},
                     {TYPE_STRING, "J"},
                     {TYPE_ENAME, Name(turn)},
                     {TYPE_STRING, ""},
                     {TYPE_STRING, "X"}}),
              STATUS_OK);
    EXPECT_FALSE(Object(turn).erased());
    EXPECT_THAT(Texts(target), ElementsAre("3,-5", "3,1"));
}

TEST_F(PeditTest, OpenAndCloseChangeThePolylineInPlaceWhateverItsState) {
    Slot polyline = AddPolyline({{0, 0}, {5, 0}, {5, 5}});
    EXPECT_EQ(Pedit({{TYPE_ENAME, Name(polyline)}, {TYPE_STRING, "Close"}, {TYPE_STRING, "_exit"}}),
              STATUS_OK);
    EXPECT_EQ(Object(polyline).Find(70)->integer() & 1, 1);
    // Close on a closed polyline changes nothing and the call goes on.
    EXPECT_EQ(Pedit({{TYPE_ENAME, Name(polyline)},
                     {TYPE_STRING, "Close"},
                     {TYPE_STRING, "Open"},
                     {TYPE_STRING, "_exit"}}),
              STATUS_OK);
    EXPECT_EQ(Object(polyline).Find(70)->integer() & 1, 0);
    EXPECT_EQ(drawing().LastEntity(), polyline);
    EXPECT_THAT(Texts(polyline), ElementsAre("0,0", "5,0", "5,5"));
}

TEST_F(PeditTest, FitAndSplineMakeAHeavyPolylineThatDecurveTakesBackInPlace) {
    Slot light = AddPolyline({{0, 0}, {4, 4}, {8, 0}});
    EXPECT_EQ(Pedit({{TYPE_ENAME, Name(light)}, {TYPE_STRING, "Fit"}, {TYPE_STRING, "_exit"}}), STATUS_OK);
    Slot fitted = drawing().LastEntity();
    EXPECT_TRUE(Object(light).erased());
    EXPECT_EQ(Object(fitted).type(), "POLYLINE");
    // Bit 2 of group 70 marks a curve-fit polyline and bit 4 a spline-fit one. Masking with both
    // checks that one is set and the other clear.
    EXPECT_EQ(Object(fitted).Find(70)->integer() & (2 | 4), 2);
    // Each segment became two arcs meeting at an added vertex; the curve passes through the vertices.
    std::vector<PolylineVertex> vertices = Read(fitted).vertices;
    // Three vertices and one added in each of the two segments make five; flag 1 marks the added
    // ones.
    ASSERT_EQ(vertices.size(), 5u);
    EXPECT_THAT((std::vector<int>{vertices[0].flags, vertices[1].flags, vertices[2].flags, vertices[3].flags,
                                  vertices[4].flags}),
                ElementsAre(0, 1, 0, 1, 0));
    EXPECT_EQ(vertices[2].x, 4);
    EXPECT_EQ(vertices[2].y, 4);
    // Symmetric about x = 4: the arcs on the right mirror those on the left.
    EXPECT_NEAR(vertices[1].x, 8 - vertices[3].x, 1e-9);
    // The mirror of the first arc is the last one, which starts at vertex 3. Mirroring changes the
    // sign of a bulge and walking the arc the other way changes it back, so the two are equal, not
    // opposite.
    EXPECT_NEAR(vertices[0].bulge, vertices[3].bulge, 1e-9);
    EXPECT_LT(vertices[0].bulge, 0.0); // turning right, clockwise

    // Type 5 asks for a quadratic B-spline, and 4 is the number of chords for each segment of the
    // frame.
    Session::Get().SetVariable("SPLINETYPE", VarValue::Short(5));
    Session::Get().SetVariable("SPLINESEGS", VarValue::Short(4));
    EXPECT_EQ(Pedit({{TYPE_ENAME, Name(fitted)}, {TYPE_STRING, "Spline"}, {TYPE_STRING, "_exit"}}),
              STATUS_OK);
    EXPECT_EQ(drawing().LastEntity(), fitted); // a heavy polyline is fitted in place
    EXPECT_EQ(Object(fitted).Find(70)->integer() & (2 | 4), 4);
    EXPECT_EQ(Object(fitted).Find(75)->integer(), 5);
    std::vector<std::string> splined = Texts(fitted);
    // The three frame vertices come first, then the curve: two frame segments of four chords give
    // eight chords and so nine points. The vertices added by Fit must be gone, or the frame would
    // have five.
    ASSERT_EQ(splined.size(), 3u + 9u);
    EXPECT_THAT(std::vector<std::string>(splined.begin(), splined.begin() + 3),
                ElementsAre("0,0 f16", "4,4 f16", "8,0 f16"));
    EXPECT_EQ(splined[3], "0,0 f8");
    // Index 7 is the fifth of the nine curve points, at t = 0.5: a quarter of 0,0 plus half of 4,4
    // plus a quarter of 8,0 gives 4,2.
    EXPECT_EQ(splined[7], "4,2 f8"); // the quadratic's middle: half way to its control point
    EXPECT_EQ(splined.back(), "8,0 f8");

    // Decurve has to drop the curve points and also clear the flag 16 of the frame vertices; Texts
    // would print any flag left over.
    EXPECT_EQ(Pedit({{TYPE_ENAME, Name(fitted)}, {TYPE_STRING, "D"}, {TYPE_STRING, ""}}), STATUS_OK);
    EXPECT_EQ(drawing().LastEntity(), fitted);
    EXPECT_EQ(Object(fitted).Find(70)->integer() & (2 | 4), 0);
    EXPECT_EQ(Object(fitted).Find(75)->integer(), 0);
    EXPECT_THAT(Texts(fitted), ElementsAre("0,0", "4,4", "8,0"));
}

TEST_F(PeditTest, FitAndSplineLeaveTwoVerticesAsTheyAre) {
    Slot light = AddPolyline({{0, 0}, {4, 4}});
    // Two vertices have no corner to round. Both options leave the light polyline unconverted and
    // the command goes on to the next option, so the call still ends with STATUS_OK.
    EXPECT_EQ(
        Pedit(
            {{TYPE_ENAME, Name(light)}, {TYPE_STRING, "Fit"}, {TYPE_STRING, "Spline"}, {TYPE_STRING, "_x"}}),
        STATUS_OK);
    EXPECT_FALSE(Object(light).erased());
    EXPECT_EQ(drawing().LastEntity(), light);
    EXPECT_EQ(Object(light).type(), "LWPOLYLINE");
    EXPECT_THAT(Texts(light), ElementsAre("0,0", "4,4"));
}

TEST_F(PeditTest, ObjectsItCannotEditEndTheCall) {
    // The 4 is the layer flag for locked.
    AddLayer("locked", 7, 4);
    Slot locked = AddLine(0, 0, 1, 0, "locked");
    Slot circle = AddCircle(0, 0, 1);
    // The refusal ends the command with an error although answers are still waiting in the list;
    // they must not leave it running, which the check of runningCommand below confirms.
    EXPECT_EQ(Pedit({{TYPE_ENAME, Name(locked)}, {TYPE_STRING, "_yes"}, {TYPE_STRING, "_exit"}}),
              STATUS_ERROR);
    EXPECT_FALSE(Object(locked).erased());
    EXPECT_EQ(Pedit({{TYPE_ENAME, Name(circle)}, {TYPE_STRING, "W"}, {TYPE_REAL, 1.0}, {TYPE_STRING, "_x"}}),
              STATUS_ERROR);
    EXPECT_THAT(Transcript(), ::testing::HasSubstr("Object selected is not a 2D polyline."));
    EXPECT_EQ(Interpreter::Get().runningCommand(), "");
    // A heavy polyline without vertices has nothing to join to.
    Slot empty = AddPolyline({}, false, true);
    Slot line = AddLine(0, 0, 1, 0);
    // Unlike the refusals above, this one comes after the polyline was accepted: the command stays
    // at its options, "X" ends it normally and the line survives.
    EXPECT_EQ(Pedit({{TYPE_ENAME, Name(empty)},
                     {TYPE_STRING, "J"},
                     {TYPE_ENAME, Name(line)},
                     {TYPE_STRING, ""},
                     {TYPE_STRING, "X"}}),
              STATUS_OK);
    EXPECT_FALSE(Object(line).erased());
    EXPECT_THAT(Transcript(), ::testing::HasSubstr("The polyline has no vertices to join to."));
}

} // namespace
} // namespace host::testing
