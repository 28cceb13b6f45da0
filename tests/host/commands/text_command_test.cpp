// TEXT: its prompts, a style of fixed height, a centred text, the default rotation, the plane of
// the user's system.
#include "command_test_support.h"

#include "geometry/text_box.h"
#include "host/session.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

namespace host::testing {
namespace {

using ::testing::HasSubstr;

// Sends TEXT its answers item by item and checks the entity made, the variables it leaves and the
// prompts in the transcript. The helpers read groups of the entity: 10 is the start point, 11 the
// alignment point, 40 the height, 41 the width factor, 50 the rotation and 51 the slant. Heights,
// rotations and styles carry over from one TEXT to the next, so the order of the calls inside a
// test matters.
class TextCommandTest : public CommandTest {
protected:
    // Cleared in the destructor so that it also happens when an ASSERT leaves the test early; a
    // box set for one test must not reach the next.
    ~TextCommandTest() override { ClearTextBoxOverrides(); }
    Slot Last() { return drawing().LastEntity(); }
    // A missing group fails the test with its code and reads as 0, so the test can go on without a
    // null pointer.
    double Real(Slot slot, int code) {
        const Group* group = Object(slot).Find(code);
        EXPECT_NE(group, nullptr) << code;
        return group ? group->real() : 0;
    }
    // %g keeps six significant digits, which hides the small rounding errors of a turned system;
    // where those matter the tests use EXPECT_NEAR on the numbers.
    std::string Point(Slot slot, int code) {
        const Group* group = Object(slot).Find(code);
        if (!group)
            return "(none)";
        char text[64];
        std::snprintf(text, sizeof text, "%g,%g,%g", group->point()[0], group->point()[1], group->point()[2]);
        return text;
    }
    void AddStyle(const char* name, double height, double widthFactor, double oblique) {
        // The new record goes into the container that holds "Standard", so that style must already
        // be in the drawing.
        ContainerId styles = Object(drawing().FindRecord(Table::Style, "Standard")).container();
        drawing().Append(styles,
                         {Group::Text(0, "STYLE"), Group::Text(2, name), Group::Integer(70, 0),
                          Group::Real(40, height), Group::Real(41, widthFactor), Group::Real(50, oblique)});
    }
};

TEST_F(TextCommandTest, EachPromptTakesItsAnswerAndTheHeightBecomesTextsize) {
    AddLayer("NOTES", 3);
    // "M" makes the layer the current one, which is why the text is later found on NOTES.
    Words({"-LAYER", "M", "NOTES", ""});
    Words({"CECOLOR", "5"});
    ASSERT_EQ(Run({{TYPE_STRING, "_.text"},
                   PointItem(TYPE_POINT, 1, 2),
                   {TYPE_REAL, 3.5},
                   {TYPE_REAL, 30.0},
                   {TYPE_STRING, "  A \xd6\xd0 "}}),
              STATUS_OK);
    Slot text = Last();
    ASSERT_NE(text, 0u);
    EXPECT_EQ(Object(text).type(), "TEXT");
    // Blanks at both ends and bytes above 0x7F come through unchanged.
    EXPECT_EQ(Object(text).Find(1)->text(), "  A \xd6\xd0 ");
    EXPECT_EQ(Point(text, 10), "1,2,0");
    EXPECT_DOUBLE_EQ(Real(text, 40), 3.5);
    EXPECT_NEAR(Real(text, 50), 30, 1e-12); // degrees, as the drawing keeps angles
    EXPECT_EQ(Object(text).Find(8)->text(), "NOTES");
    EXPECT_EQ(Object(text).Find(62)->integer(), 5);
    EXPECT_EQ(Object(text).Find(7)->text(), "Standard");
    EXPECT_EQ(Variable("TEXTSIZE"), "3.500000");
    for (const char* prompt : {"Specify start point of text or [Justify/Style]: ", "Specify height <",
                               "Specify rotation angle of text <0>: ", "Enter text: "})
        EXPECT_THAT(Transcript(), HasSubstr(prompt));
}

TEST_F(TextCommandTest, EnterTakesTextsizeAndTheLastRotationAndAPointGivesBoth) {
    Words({"TEXTSIZE", "4"});
    // Both values are given as points measured from the start at 0,0: the distance to 0,6 gives
    // the height 6, and the direction to 0,5 gives 90 degrees. The TEXTSIZE of 4 is only the
    // default and is passed over.
    ASSERT_EQ(Run({{TYPE_STRING, "text"},
                   PointItem(TYPE_POINT, 0, 0),
                   PointItem(TYPE_POINT, 0, 6),
                   PointItem(TYPE_POINT, 0, 5),
                   {TYPE_STRING, "up"}}),
              STATUS_OK);
    Slot first = Last();
    EXPECT_DOUBLE_EQ(Real(first, 40), 6);
    EXPECT_NEAR(Real(first, 50), 90, 1e-12);
    // The two empty words accept the defaults, which are now the 6 and the 90 of the text before
    // and no longer the 4 set at the start.
    ASSERT_EQ(Run({{TYPE_STRING, "._text"},
                   PointItem(TYPE_POINT, 5, 0),
                   {TYPE_STRING, ""},
                   {TYPE_STRING, ""},
                   {TYPE_STRING, "again"}}),
              STATUS_OK);
    Slot second = Last();
    ASSERT_NE(second, first);
    EXPECT_DOUBLE_EQ(Real(second, 40), 6);
    EXPECT_NEAR(Real(second, 50), 90, 1e-12);
    EXPECT_THAT(Transcript(), HasSubstr("Specify rotation angle of text <90>: "));
}

TEST_F(TextCommandTest, AStyleOfFixedHeightAsksNoHeightAndGivesItsFactorAndSlant) {
    AddStyle("FIXED", 5, 0.7, 0.25);
    // With the height prompt left out, the real 0.0 answers the rotation. If the height were
    // asked, it would take that number and every later answer would be off by one prompt.
    ASSERT_EQ(Run({{TYPE_STRING, "text"},
                   {TYPE_STRING, "s"},
                   {TYPE_STRING, "FIXED"},
                   PointItem(TYPE_POINT, 0, 0),
                   {TYPE_REAL, 0.0},
                   {TYPE_STRING, " "}}),
              STATUS_OK);
    Slot text = Last();
    EXPECT_EQ(Object(text).Find(7)->text(), "FIXED");
    EXPECT_DOUBLE_EQ(Real(text, 40), 5);
    EXPECT_DOUBLE_EQ(Real(text, 41), 0.7);
    // The slant is group 50 in the style but group 51 in the text, where 50 is the rotation.
    EXPECT_DOUBLE_EQ(Real(text, 51), 0.25);
    // A single blank counts as contents; only an empty answer makes no text.
    EXPECT_EQ(Object(text).Find(1)->text(), " ");
    EXPECT_THAT(Transcript(), ::testing::Not(HasSubstr("Specify height")));
    EXPECT_EQ(Variable("TEXTSTYLE"), "FIXED");
}

TEST_F(TextCommandTest, CenterPutsTheCentreInElevenAndStartsHalfTheBoxBack) {
    // A fixed box of 8 by 2 for this text keeps the expected start point independent of font
    // measurements.
    SetTextBoxOverride("mid", 8, 2);
    ASSERT_EQ(Run({{TYPE_STRING, "text"},
                   {TYPE_STRING, "j"},
                   {TYPE_STRING, "c"},
                   PointItem(TYPE_POINT, 10, 10),
                   {TYPE_REAL, 2.0},
                   {TYPE_REAL, 90.0},
                   {TYPE_STRING, "mid"}}),
              STATUS_OK);
    Slot text = Last();
    EXPECT_EQ(Object(text).Find(72)->integer(), 1);
    EXPECT_EQ(Object(text).Find(73)->integer(), 0);
    EXPECT_EQ(Point(text, 11), "10,10,0");
    const auto& start = Object(text).Find(10)->point();
    EXPECT_NEAR(start[0], 10, 1e-9);
    // Half the width, 8 / 2 = 4, is taken back along the text's direction. At 90 degrees that is
    // down the y axis: 10 - 4 = 6, with x still 10.
    EXPECT_NEAR(start[1], 6, 1e-9);
    EXPECT_THAT(Transcript(), HasSubstr("Specify center point of text: "));
}

TEST_F(TextCommandTest, EmptyContentsMakeNothingAndAnUnknownStyleIsRefused) {
    Slot before = Last();
    EXPECT_EQ(Run({{TYPE_STRING, "text"},
                   PointItem(TYPE_POINT, 0, 0),
                   {TYPE_REAL, 1.0},
                   {TYPE_REAL, 0.0},
                   {TYPE_STRING, ""}}),
              STATUS_OK);
    // The command ends normally, since empty contents are no error, but no entity is added.
    EXPECT_EQ(Last(), before);
    EXPECT_EQ(Run({{TYPE_STRING, "text"}, {TYPE_STRING, "s"}, {TYPE_STRING, "NOSUCH"}}), STATUS_ERROR);
    EXPECT_EQ(Last(), before);
    // The refused name must not have become the current style on the way.
    EXPECT_EQ(Variable("TEXTSTYLE"), "Standard");
}

TEST_F(TextCommandTest, PointsAreTakenInTheUsersSystemAndOneUndoTakesTheTextBack) {
    // The origin is at 100,0,0, and the user's y axis runs along the world's negative x.
    Words({"UCS", "3Point", "100,0,0", "100,1,0", "99,0,0"}); // x along world y
    ASSERT_EQ(Run({{TYPE_STRING, "text"},
                   PointItem(TYPE_POINT, 5, 0),
                   {TYPE_REAL, 1.0},
                   {TYPE_REAL, 0.0},
                   {TYPE_STRING, "T"}}),
              STATUS_OK);
    Slot text = Last();
    // Five units along the user's x axis are five along world y from the origin. The rotation 0
    // turns with the axes, so the drawing holds 90.
    EXPECT_EQ(Point(text, 10), "100,5,0");
    EXPECT_NEAR(Real(text, 50), 90, 1e-12);
    Words({"U"});
    const DbObject* undone = drawing().Object(text);
    // An undone object may be gone from the drawing or still be there marked as erased; both count
    // as undone.
    EXPECT_TRUE(!undone || undone->erased());
}

} // namespace
} // namespace host::testing
