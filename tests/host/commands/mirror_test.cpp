// MIRROR: objects reflected about a line in place or as copies; references and texts under MIRRTEXT.
#include "command_test_support.h"

#include "commands/entity_edit.h"

#include "host/session.h"

#include <gmock/gmock.h>

#include <cmath>

namespace host::testing {
namespace {

// Runs MIRROR on entities built from raw groups and reads the result back from their records.
class MirrorTest : public CommandTest {
protected:
    Slot Make(GroupList data) {
        // A failed creation is recorded but does not stop the test; slot 0 then stands for no
        // entity, the same value that ends the walk in Lines().
        std::optional<Slot> slot = MakeEntity(drawing(), std::move(data), nullptr);
        EXPECT_TRUE(slot);
        return slot.value_or(0);
    }
    std::string Point(Slot slot, int code) {
        char text[64];
        // The group must be present, as the result of Find is used unchecked. Rounding to six
        // decimals hides floating-point noise, and adding 0.0 turns a negative zero into a plain
        // one, so the text reads "0" and not "-0". The z coordinate is left out.
        const auto& p = Object(slot).Find(code)->point();
        std::snprintf(text, sizeof text, "%g,%g", std::round(p[0] * 1e6) / 1e6 + 0.0,
                      std::round(p[1] * 1e6) / 1e6 + 0.0);
        return text;
    }
    std::int64_t IntegerOf(Slot slot, int code) {
        // An absent group counts as 0, so a flag that was never written compares equal to a
        // cleared one.
        const Group* group = Object(slot).Find(code);
        return group ? group->integer() : 0;
    }
    // Mirrors the entity about the vertical line x = 20 with the answer to the erase question.
    int MirrorAboutX20(Slot slot, const char* erase) {
        // The empty string ends the object selection; the two points after it give the mirror
        // line, and the last item answers whether the source is erased. Every x becomes 40 - x and
        // y stays.
        return Run({{TYPE_STRING, "mirror"},
                    {TYPE_ENAME, Name(slot)},
                    {TYPE_STRING, ""},
                    PointItem(TYPE_POINT, 20, 0),
                    PointItem(TYPE_POINT, 20, 1),
                    {TYPE_STRING, erase}});
    }
    // Erased entities are skipped, and the order is that of the drawing, so a new copy comes after
    // its source.
    std::vector<Slot> Lines() {
        std::vector<Slot> slots;
        for (Slot slot = drawing().FirstEntity(); slot; slot = drawing().NextEntity(slot))
            if (!Object(slot).erased() && Object(slot).Find(0)->text() == "LINE")
                slots.push_back(slot);
        return slots;
    }
};

TEST_F(MirrorTest, YesMirrorsInPlaceAndNoMakesAMirroredCopy) {
    Slot line = AddLine(0, 0, 10, 5);
    // Ends at x 0 and 10 move to 40 - 0 = 40 and 40 - 10 = 30, in the same slot. The second run
    // mirrors that result again, so the copy lands on the original coordinates.
    EXPECT_EQ(MirrorAboutX20(line, "Y"), STATUS_OK);
    EXPECT_EQ(Lines(), std::vector<Slot>{line});
    EXPECT_EQ(Point(line, 10), "40,0");
    EXPECT_EQ(Point(line, 11), "30,5");

    EXPECT_EQ(MirrorAboutX20(line, "N"), STATUS_OK);
    std::vector<Slot> lines = Lines();
    // Stops the test here if no copy was made, since lines[1] is read below.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Point(line, 10), "40,0") << "the source stays";
    EXPECT_EQ(Point(lines[1], 10), "0,0");
    EXPECT_EQ(Point(lines[1], 11), "10,5");
}

TEST_F(MirrorTest, AboutAHorizontalLineThroughTwoPoints) {
    Slot line = AddLine(0, 3, 10, 3);
    EXPECT_EQ(Run({{TYPE_STRING, "mirror"},
                   {TYPE_ENAME, Name(line)},
                   {TYPE_STRING, ""},
                   PointItem(TYPE_POINT, 0, 1),
                   PointItem(TYPE_POINT, 1000, 1),
                   {TYPE_STRING, "Y"}}),
              STATUS_OK);
    // About y = 1 a point at y 3 goes to 2 * 1 - 3 = -1, and x is unchanged. The second point lies
    // 1000 units away, so a result that depended on its distance and not just on the direction
    // would show.
    EXPECT_EQ(Point(line, 10), "0,-1");
    EXPECT_EQ(Point(line, 11), "10,-1");
}

TEST_F(MirrorTest, TextsReadForwardsUnderMirrtextZeroAndBackwardsUnderOne) {
    for (int mirrtext : {0, 1}) {
        SCOPED_TRACE(mirrtext);
        Session::Get().SetVariable("MIRRTEXT", VarValue::Short(mirrtext));
        Slot text = Make({Group::Text(0, "TEXT"), Group::Text(8, "0"), Group::Point(10, 10, 0, 0),
                          Group::Real(40, 2.5), Group::Text(1, "AB"), Group::Integer(72, 0)});
        EXPECT_EQ(MirrorAboutX20(text, "Y"), STATUS_OK);
        if (mirrtext == 0) {
            // Bit 2 of group 71 marks text as written backwards. Without it the letters stay
            // readable, and the justification in group 72 changes from 0 (left) to 2 (right)
            // because the text now extends to the other side of its mirrored start point.
            EXPECT_EQ(IntegerOf(text, 71) & 2, 0);
            EXPECT_EQ(IntegerOf(text, 72), 2) << "left becomes right";
        } else {
            EXPECT_EQ(IntegerOf(text, 71) & 2, 2) << "written backwards";
        }
        // Removes the text so that the next pass starts without it.
        drawing().SetErased(text, true);
    }
}

TEST_F(MirrorTest, ReferenceGetsANegativeXScale) {
    EXPECT_EQ(Run({{TYPE_STRING, "-block"},
                   {TYPE_STRING, "B"},
                   PointItem(TYPE_POINT, 0, 0),
                   {TYPE_ENAME, Name(AddLine(0, 0, 1, 0))},
                   {TYPE_STRING, ""}}),
              STATUS_OK);
    Slot insert =
        Make({Group::Text(0, "INSERT"), Group::Text(8, "0"), Group::Text(2, "B"), Group::Point(10, 5, 0, 0)});
    EXPECT_EQ(MirrorAboutX20(insert, "Y"), STATUS_OK);
    // The insertion point at x 5 is reflected to 40 - 5 = 35.
    EXPECT_EQ(Point(insert, 10), "35,0");
    const Group* xScale = Object(insert).Find(41);
    const Group* rotation = Object(insert).Find(50);
    // A missing rotation group means angle 0, whereas the x scale in group 41 has to be written.
    const double angle = rotation ? rotation->real() : 0.0;
    ASSERT_NE(xScale, nullptr);
    // A reflection about a vertical line: x scale -1 at rotation 0, or the same as +1 turned by pi
    // with the y axis flipped; either way the block's x axis points to -x.
    EXPECT_NEAR(xScale->real() * std::cos(angle), -1.0, 1e-9);
}

} // namespace
} // namespace host::testing
