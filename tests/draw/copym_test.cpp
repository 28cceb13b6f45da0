// COPYM: chains of dragged copies, Repeat, Divide, Measure and Undo, the orthogonal mode of the
// drag, objects on locked layers; after every run no undo group is open and no set is alive.
#include "draw_test_support.h"

#include "input/screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace draw_testing;
using ::testing::HasSubstr;

// The first x of every LINE of the drawing, in order.
std::string LineStarts() {
    // Entities come in drawing order, so the source line is first and the copies follow in the
    // order they were made. The expected strings therefore check the order as well as the places.
    std::string starts;
    for (const EntityName& entity : Entities())
        starts += (starts.empty() ? "" : " ") + PointText(entity, 10);
    return starts;
}

// Runs COPYM on a line from (0,0) to (0,1), the base point at the origin, then the answers.
void RunCopym(host::TestSession& session, std::vector<std::string> answers) {
    // With both the line's start and the base point at the origin, a copy starts exactly at the
    // point that was answered: "10,0" gives a start of 10,0. The empty answer after the selection
    // closes it.
    EntityName line = MakeLine(0, 0, 0, 1);
    std::vector<std::string> lines = {"COPYM", Select({line}), "", "0,0"};
    lines.insert(lines.end(), answers.begin(), answers.end());
    RunLines(session, lines);
}

// Use it only after runs that should succeed, because it expects LINK_OK. Runs that end without a
// base point answer LINK_ERROR and make their own checks.
void ExpectCleanEnd(const host::TestSession& session) {
    ExpectNothingLeft();
    EXPECT_EQ(StrayVectors(), 0u) << "no rubber-band line is left on the screen";
    EXPECT_EQ(AnswerOf(session, "C:COPYM"), LINK_OK);
}

// Each step is measured from the newest copy: a drag to 10 followed by two Repeats gives 20 and
// 30. A "::move" only moves the cursor and makes no copy, so 5,0 is missing from the first result.
// Measure makes as many whole steps as fit: 0.5 by 0.2 gives two copies, at 0.2 and 0.4. 9.9 and
// 3.3 have no exact binary form, so cutting a quotient slightly below 3 to a whole number would
// lose the last copy.
TEST(Copym, EachCopyStepContinuesFromTheLastCopy) {
    struct Case {
        const char* what;
        std::vector<std::string> answers;
        std::string starts;
        std::string message;
    };
    const Case cases[] = {
        {"three drags", {"::move 5,0", "10,0", "15,0", "::pick 30,0", ""}, "0,0 10,0 15,0 30,0", ""},
        {"Repeat after a drag", {"10,0", "R", "r", ""}, "0,0 10,0 20,0 30,0", ""},
        {"Repeat before any copy", {"R", ""}, "0,0", "\n没有实体repeat。"},
        {"Divide of 4 up to (8,0)", {"D", "8,0", "4", ""}, "0,0 2,0 4,0 6,0 8,0", ""},
        {"Divide, then a drag from its last copy", {"D", "8,0", "2", "9,1", ""}, "0,0 4,0 8,0 9,1", ""},
        {"Measure 10 by 2.5: the last on the end", {"M", "10,0", "2.5", ""}, "0,0 2.5,0 5,0 7.5,0 10,0", ""},
        {"Measure 9.9 by 3.3 gives three", {"M", "9.9,0", "3.3", ""}, "0,0 3.3,0 6.6,0 9.9,0", ""},
        {"Measure below one unit", {"M", "0.5,0", "0.2", ""}, "0,0 0.2,0 0.4,0", ""},
        {"Measure beyond the distance makes nothing", {"M", "1,0", "3", "U", ""}, "0,0", "\n没有实体undo。"},
        {"Enter at Divide's count makes nothing", {"D", "8,0", "", "R", ""}, "0,0", "\n没有实体repeat。"},
        {"eXit ends the chain", {"10,0", "X"}, "0,0 10,0", ""},
        {"Escape keeps the copies made", {"10,0", "::escape"}, "0,0 10,0", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        RunCopym(session, c.answers);
        EXPECT_EQ(LineStarts(), c.starts);
        // Cases without a message check the starts and the clean end alone.
        if (!c.message.empty()) {
            EXPECT_THAT(session.Transcript(), HasSubstr(c.message));
        }
        ExpectCleanEnd(session);
    }
}

TEST(Copym, UndoTakesBackTheLastStepAndItsSelection) {
    host::TestSession session(VORL_HOST_DIR);
    // Divide's five copies go at once; the chain then continues from the first drag's copy.
    RunCopym(session, {"10,0", "D", "20,0", "5", "U", "12,0", "U", "U", "U", ""});
    EXPECT_EQ(LineStarts(), "0,0");
    EXPECT_THAT(session.Transcript(), HasSubstr("\n没有实体undo。"));
    ExpectCleanEnd(session);

    // The same answers, stopped after the drag to 12, show the state in the middle of the chain.
    // Exactly one start at 12 must remain: the new drag's, not the first of the divided copies.
    host::TestSession again(VORL_HOST_DIR);
    RunCopym(again, {"10,0", "D", "20,0", "5", "U", "12,0", ""});
    EXPECT_EQ(LineStarts(), "0,0 10,0 12,0") << "after Undo the copy at 10 and its base are current again";
    ExpectCleanEnd(again);
}

TEST(Copym, OneUndoOfTheHostTakesTheRunBack) {
    host::TestSession session(VORL_HOST_DIR);
    EntityName line = MakeLine(0, 0, 0, 1);
    std::string before = DrawingText();
    // The run makes five copies in three steps: one by drag, three by Divide and one by Repeat.
    // The single U after it must remove them together and leave the source line, which was made
    // before the command.
    RunLines(session, {"COPYM", Select({line}), "", "0,0", "10,0", "D", "20,0", "3", "R", "", "U"});
    EXPECT_EQ(DrawingText(), before);
}

TEST(Copym, TheOrthogonalModeGovernsTheDragAndTheCopy) {
    struct Case {
        const char* cursor;
        const char* placed;
    };
    // The larger distance wins by its absolute value and the other becomes 0, so (-5,3) gives
    // (-5,0). When both are equal the y direction wins: (5,5) gives (0,5).
    const Case cases[] = {{"3,5", "0,5"}, {"5,5", "0,5"}, {"5,3", "5,0"}, {"-5,3", "-5,0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cursor);
        host::TestSession session(VORL_HOST_DIR);
        SetVariable("ORTHOMODE", 1);
        // The cursor goes to the point first, so that the screen records a drag sample, and then
        // the same point is given as the answer. Both must be turned onto the axis.
        RunCopym(session, {std::string("::move ") + c.cursor, c.cursor, ""});
        ASSERT_EQ(Entities().size(), 2u);
        EXPECT_EQ(PointText(Entities()[1], 10), c.placed);
        const std::vector<host::DragSample>& samples = host::Screen::Get().dragSamples();
        // Reading the last sample of an empty list would be undefined, so the test stops here if
        // the drag was never shown.
        ASSERT_FALSE(samples.empty());
        // The fourth column of the matrix holds the displacement. The cut to int loses nothing
        // because the expected distances are whole numbers.
        std::string shown = std::to_string(int(samples.back().matrix.m[0][3])) + "," +
                            std::to_string(int(samples.back().matrix.m[1][3]));
        EXPECT_EQ(shown, c.placed) << "the drag shows the displacement the copy gets";
        ExpectCleanEnd(session);
    }
}

TEST(Copym, ObjectsOnLockedLayersAreLeftOutSilently) {
    host::TestSession session(VORL_HOST_DIR);
    MakeLayer("LOCKED", 4);
    EntityName open = MakeLine(0, 0, 0, 1);
    EntityName locked = MakeLine(1, 0, 1, 1, "LOCKED");
    EntityName other = MakeLine(2, 0, 2, 1, "LOCKED");
    // The open line stands between two locked ones, so leaving out the first and the last must not
    // disturb the one that is kept. Only it gets a copy, at 10,0.
    RunLines(session, {"COPYM", Select({locked, open, other}), "", "0,0", "10,0", ""});
    EXPECT_EQ(LineStarts(), "0,0 1,0 2,0 10,0");
    EXPECT_EQ(LiveSelectionSets(), 0u);

    host::TestSession onlyLocked(VORL_HOST_DIR);
    MakeLayer("LOCKED", 4);
    EntityName line = MakeLine(1, 0, 1, 1, "LOCKED");
    // Nothing is left once the locked line is taken out, so the command must end before it asks
    // for the base point. That is why no answers follow the selection.
    RunLines(onlyLocked, {"COPYM", Select({line}), ""});
    EXPECT_EQ(Entities().size(), 1u);
    EXPECT_THAT(onlyLocked.Transcript(), ::testing::Not(HasSubstr("基点")));
    EXPECT_EQ(AnswerOf(onlyLocked, "C:COPYM"), LINK_ERROR);
    EXPECT_EQ(LiveSelectionSets(), 0u);
}

// Pick works in a UCS turned by the angle and snaps to multiples of the cell. With the cell 2.5 by
// 1.5, the pick (5.2,1.4) snaps to (5,1.5), which at 30 degrees is 3.58013,3.79904 in the drawing.
// Divide counts cells, not copies up to the corner: (9,6) in 3 by 2 gives a step of 3 both ways,
// and the last start is 6,3.
TEST(CopymArray, ModesLayCopiesInRowsAndColumns) {
    struct Case {
        const char* what;
        std::vector<std::string> answers; // after "A" at the main prompt
        std::string starts;
        std::string message;
    };
    const Case cases[] = {
        {"Pick at 30 degrees on the snap grid",
         {"", "30", "::pick 2.5,1.5", "::pick 5.2,1.4", "::pick 2.4,3.1", "", ""},
         "0,0 3.58013,3.79904 0.665064,3.84808",
         ""},
        {"Measure 2.5 by 1.5 up to (10,4.5): 19 copies, the last on the corner",
         {"M", "", "2.5,1.5", "10,4.5", ""},
         "",
         ""},
        {"Measure with the cell to the lower left", {"M", "", "-2.5,-1.5", "10,4.5", ""}, "", ""},
        {"Divide up to (9,6) in 3 by 2", {"D", "", "9,6", "3", "2", ""}, "0,0 3,0 6,0 0,3 3,3 6,3", ""},
        {"a corner of the same x or y is refused",
         {"D", "", "0,3", "3,0", "9,6", "3", "2", ""},
         "0,0 3,0 6,0 0,3 3,3 6,3",
         "\n*X 坐标不能相等*"},
        {"Escape at the rectangle ends the command", {"D", "", "::escape"}, "0,0", ""},
        {"a far corner within one cell makes nothing",
         {"M", "", "2,2", "1,1", "U", ""},
         "0,0",
         "\n没有实体undo。"},
        {"Enter before the first element ends the command", {"P", "", "2,2", ""}, "0,0", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        std::vector<std::string> answers = {"A"};
        answers.insert(answers.end(), c.answers.begin(), c.answers.end());
        RunCopym(session, answers);
        // An empty starts marks the two Measure cases of 20 entities. 10 / 2.5 and 4.5 / 1.5 give
        // 4 and 3 steps, hence 5 columns by 4 rows, of which one place is the source. A cell drawn
        // to the lower left must give the same copies.
        if (c.starts.empty()) {
            ASSERT_EQ(Entities().size(), 20u);
            EXPECT_EQ(PointText(Entities()[1], 10), "2.5,0");
            EXPECT_EQ(PointText(Entities()[19], 10), "10,4.5");
        } else {
            EXPECT_EQ(LineStarts(), c.starts);
        }
        if (!c.message.empty()) {
            EXPECT_THAT(session.Transcript(), HasSubstr(c.message));
        }
        // The array turns the UCS and uses the snap grid while it runs. These checks stand outside
        // the branches so that they also cover the cases ended early by Escape or Enter.
        EXPECT_EQ(PointVariableText("UCSXDIR"), "1,0") << "the UCS is the one before";
        EXPECT_EQ(PointVariableText("UCSORG"), "0,0");
        EXPECT_EQ(Variable("SNAPMODE"), 0);
        EXPECT_EQ(Variable("GRIDMODE"), 0);
        ExpectCleanEnd(session);
    }
}

// Snap and grid are not put back to what they were: both start at 1 here and must be 0 after the
// run. CMDECHO, in contrast, must return to its value.
TEST(Copym, SnapAndGridAreOffAfterwards) {
    host::TestSession session(VORL_HOST_DIR);
    SetVariable("SNAPMODE", 1);
    SetVariable("GRIDMODE", 1);
    SetVariable("CMDECHO", 1);
    RunCopym(session, {"10,0", ""});
    EXPECT_EQ(Variable("SNAPMODE"), 0);
    EXPECT_EQ(Variable("GRIDMODE"), 0);
    EXPECT_EQ(Variable("SNAPTYPE"), 0);
    EXPECT_EQ(Variable("CMDECHO"), 1);
}

TEST(Copym, NoBasePointEndsWithoutACopy) {
    host::TestSession session(VORL_HOST_DIR);
    EntityName line = MakeLine(0, 0, 0, 1);
    // Escape comes at the base point, when the selection set already exists, so it must still be
    // freed on this early way out.
    RunLines(session, {"COPYM", Select({line}), "", "::escape"});
    EXPECT_EQ(Entities().size(), 1u);
    EXPECT_EQ(AnswerOf(session, "C:COPYM"), LINK_ERROR);
    EXPECT_EQ(LiveSelectionSets(), 0u);
    EXPECT_EQ(OpenUndoGroups(), 0);
}

} // namespace
