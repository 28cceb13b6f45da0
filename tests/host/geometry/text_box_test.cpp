/*
 * Checks the size that MeasureTextBox works out for single-line and multiline drawing text. One
 * table pairs contents and text settings with the expected width and height, and a loop measures
 * each row and compares both numbers. A second test pins sizes by content through overrides that
 * later calls share, so it clears them before it ends.
 */
#include "geometry/text_box.h"

#include <gtest/gtest.h>

namespace host {
namespace {

struct BoxCase {
    TextKind kind;
    const char* content;
    double height;
    double widthFactor;
    double lineSpacing;
    double width;
    double boxHeight;
};

TEST(MeasureTextBox, FollowsTheFontModel) {
    // Lines lie 5/3 of the text height apart, times the line spacing: two lines at height 1 and
    // spacing 1.5 give 1 + 5/3 * 1.5 = 3.5.
    const double pitch = 5.0 / 3.0;
    // A narrow character is half the height wide and a wide one the full height, so "AB中" at
    // height 2 gives 1 + 1 + 2 = 4. Codes that draw nothing add no width, the widest line counts,
    // and only single-line text is scaled by the width factor.
    const BoxCase cases[] = {
        {TextKind::SingleLine, "ABCD", 2.5, 1.0, 1.0, 5.0, 2.5},
        {TextKind::SingleLine, "ABCD", 2.5, 0.8, 1.0, 4.0, 2.5},
        {TextKind::SingleLine, "AB  ", 2.0, 1.0, 1.0, 4.0, 2.0},
        {TextKind::SingleLine, " ", 2.0, 1.0, 1.0, 1.0, 2.0},
        {TextKind::SingleLine, "中文", 3.0, 1.0, 1.0, 6.0, 3.0},
        {TextKind::SingleLine, "AB中", 2.0, 1.0, 1.0, 4.0, 2.0},
        {TextKind::SingleLine, "", 2.5, 1.0, 1.0, 0.0, 0.0},
        {TextKind::SingleLine, "30%%d", 1.0, 1.0, 1.0, 1.5, 1.0},
        {TextKind::SingleLine, "%%uAB%%u", 1.0, 1.0, 1.0, 1.0, 1.0},
        {TextKind::SingleLine, "%%130x", 1.0, 1.0, 1.0, 1.0, 1.0},
        {TextKind::SingleLine, "100%%%", 1.0, 1.0, 1.0, 2.0, 1.0},
        {TextKind::Multiline, "ABCD", 2.0, 1.0, 1.0, 4.0, 2.0},
        {TextKind::Multiline, "AB\\PABCDEF\\PC", 1.0, 1.0, 1.0, 3.0, 1.0 + 2 * pitch},
        {TextKind::Multiline, "AB\\PCD", 1.0, 1.0, 1.5, 1.0, 1.0 + pitch * 1.5},
        {TextKind::Multiline, "{\\H3.5;\\C1;AB}", 2.0, 1.0, 1.0, 2.0, 2.0},
        {TextKind::Multiline, "\\fArial|b0;A\\LB\\lC", 2.0, 1.0, 1.0, 3.0, 2.0},
        {TextKind::Multiline, "A\\\\B\\{C\\}", 2.0, 1.0, 1.0, 6.0, 2.0},
        {TextKind::Multiline, "A\\~B", 2.0, 1.0, 1.0, 3.0, 2.0},
        {TextKind::Multiline, "X\\S1/234;", 2.0, 1.0, 1.0, 4.0, 2.0},
        {TextKind::Multiline, "\\U+4E2DA", 2.0, 1.0, 1.0, 3.0, 2.0},
        {TextKind::Multiline, "\\U+0041", 2.0, 1.0, 1.0, 1.0, 2.0},
        {TextKind::Multiline, "\\M+1B4D6", 2.0, 1.0, 1.0, 2.0, 2.0},
        {TextKind::Multiline, "中\\P文字", 1.0, 1.0, 1.0, 2.0, 1.0 + pitch},
        {TextKind::Multiline, "", 2.0, 1.0, 1.0, 0.0, 0.0},
        {TextKind::Multiline, "{\\C1;}", 2.0, 1.0, 1.0, 0.0, 0.0},
        {TextKind::Multiline, "AB", 2.0, 0.5, 1.0, 2.0, 2.0},
    };
    for (const BoxCase& c : cases) {
        const TextBoxSize box = MeasureTextBox(c.kind, c.content, c.height, c.widthFactor, c.lineSpacing);
        EXPECT_DOUBLE_EQ(box.width, c.width) << c.content;
        EXPECT_DOUBLE_EQ(box.height, c.boxHeight) << c.content;
    }
}

TEST(MeasureTextBox, OverridesPinBoxesByContent) {
    SetTextBoxOverride("pinned", 12.0, 2.5);
    SetTextBoxOverride("AB\\PCD", 30.0, 5.0);
    EXPECT_DOUBLE_EQ(MeasureTextBox(TextKind::SingleLine, "pinned", 100.0, 3.0, 1.0).width, 12.0);
    EXPECT_DOUBLE_EQ(MeasureTextBox(TextKind::SingleLine, "pinned", 100.0, 3.0, 1.0).height, 2.5);
    EXPECT_DOUBLE_EQ(MeasureTextBox(TextKind::Multiline, "AB\\PCD", 1.0, 1.0, 1.0).width, 30.0);
    // Only an exact match is pinned: the extra character falls back to measuring, 7 * 0.5 = 3.5.
    EXPECT_DOUBLE_EQ(MeasureTextBox(TextKind::SingleLine, "pinned!", 1.0, 1.0, 1.0).width, 3.5);
    // A second override for the same content replaces the first.
    SetTextBoxOverride("pinned", 40.0, 10.0);
    EXPECT_DOUBLE_EQ(MeasureTextBox(TextKind::SingleLine, "pinned", 1.0, 1.0, 1.0).width, 40.0);
    ClearTextBoxOverrides();
    EXPECT_DOUBLE_EQ(MeasureTextBox(TextKind::SingleLine, "pinned", 1.0, 1.0, 1.0).width, 3.0);
}

} // namespace
} // namespace host
