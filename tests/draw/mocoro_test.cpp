// MOCORO: moves, copies and undo about a base point marked by a temporary POINT, in the world and
// in a turned UCS; after every run no undo group is open, the marker is gone and one U restores the
// drawing.
#include "draw_test_support.h"

#include "input/screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace draw_testing;
using ::testing::HasSubstr;

// The POINT entities of the drawing, as "x,y" in world coordinates.
std::string Markers() {
    std::string points;
    // Gives an empty string when the drawing has no POINT, which is how ExpectCleanEnd tests that
    // the marker is gone.
    for (const EntityName& entity : Entities())
        if (TextOf(entity, 0) == "POINT")
            points += (points.empty() ? "" : " ") + PointText(entity, 10);
    return points;
}

// Joins the start points in the order in which Entities lists the lines, so the expected strings
// depend on that order as well as on the positions.
std::string LineStarts() {
    std::string starts;
    for (const EntityName& entity : Entities())
        if (TextOf(entity, 0) == "LINE")
            starts += (starts.empty() ? "" : " ") + PointText(entity, 10);
    return starts;
}

// Runs MOCORO on a line from (0,0) to (0,1) with the base point at the origin, then the answers.
// The drawing as it was before comes back in `before`.
void RunMocoro(host::TestSession& session, const std::vector<std::string>& answers,
               std::string* before = nullptr) {
    EntityName line = MakeLine(0, 0, 0, 1);
    // The snapshot is taken after the line is drawn and before the command runs, so undoing the
    // command must bring back a drawing that still holds the line.
    if (before)
        *before = DrawingText();
    // The empty line closes the selection and 0,0 answers the base point prompt. The answers that
    // follow must also end the command, or later lines would be taken as its input.
    std::vector<std::string> lines = {"MOCORO", Select({line}), "", "0,0"};
    lines.insert(lines.end(), answers.begin(), answers.end());
    RunLines(session, lines);
}

// Expects PDMODE to be 0, so it suits only runs that started with that value. The state checks
// come before the U, which changes the drawing and is itself a command.
void ExpectCleanEnd(host::TestSession& session, const std::string& before) {
    ExpectNothingLeft();
    EXPECT_EQ(Markers(), "") << "the base marker is gone";
    EXPECT_EQ(Variable("PDMODE"), 0);
    EXPECT_EQ(StrayVectors(), 0u);
    EXPECT_EQ(AnswerOf(session, "C:MOCORO"), LINK_OK);
    // A single U is enough only if the command kept all its steps in one undo group.
    RunLines(session, {"U"});
    EXPECT_EQ(DrawingText(), before) << "one U takes the run back";
}

TEST(Mocoro, ActionsAboutTheBasePoint) {
    struct Case {
        const char* what;
        std::vector<std::string> answers;
        std::string lines;
    };
    // The copy case shows that the base follows the copies: the undos remove those at 15,0 and
    // 10,0 and leave the base at 5,0. The move to 20,0 is then a shift of 15, which takes the
    // original to 15,0 and leaves the copy at 5,0. In the Base case the shift is 5,2 minus 2,2, so
    // the line lands at 3,0.
    const Case cases[] = {
        {"Move, then Move again from the new base", {"M", "::move 4,4", "10,0", "M", "10,5", ""}, "10,5"},
        {"Copy three times, undo twice",
         {"C", "5,0", "10,0", "15,0", "U", "U", "", "M", "20,0", ""},
         "15,0 5,0"},
        {"Undo in the copy prompt with no copy", {"C", "U", "X", "M", "3,0", ""}, "3,0"},
        {"main Undo after a Move puts the base back", {"M", "10,0", "U", "M", "1,0", ""}, "1,0"},
        {"a second Undo does nothing", {"M", "10,0", "M", "20,0", "U", "U", "M", "30,0", ""}, "30,0"},
        {"Base moves the base point", {"B", "2,2", "M", "5,2", ""}, "3,0"},
        {"Escape in a drag changes nothing", {"M", "::move 3,3", "::escape", "M", "1,1", ""}, "1,1"},
        {"eXit", {"M", "4,0", "X"}, "4,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        std::string before;
        RunMocoro(session, c.answers, &before);
        // The lines are compared first, because ExpectCleanEnd undoes the run.
        EXPECT_EQ(LineStarts(), c.lines);
        ExpectCleanEnd(session, before);
    }
}

TEST(Mocoro, EscapeAtTheBaseOptionEndsTheCommand) {
    host::TestSession session(VORL_HOST_DIR);
    // A value other than 0 shows that the escape path puts back the old setting and does not
    // simply reset it. ExpectCleanEnd, which expects 0, is not used here for that reason.
    SetVariable("PDMODE", 3);
    std::string before;
    RunMocoro(session, {"M", "4,0", "B", "::escape"}, &before);
    // The move made before the escape stays in place.
    EXPECT_EQ(LineStarts(), "4,0");
    EXPECT_EQ(Variable("PDMODE"), 3);
    EXPECT_EQ(Markers(), "");
    EXPECT_EQ(OpenUndoGroups(), 0);
}

TEST(Mocoro, RotateAndScaleByDragOrTypedValue) {
    struct Case {
        const char* what;
        std::vector<std::string> answers;
        const char* start;
        const char* end;
        int ortho;
    };
    // In the first case the move puts the base at 10,0 and the cursor at 10,5 is straight above
    // it, so the turn is 90 degrees and the end goes from 10,1 to 9,0. The pick at 3,5 is steeper
    // than 45 degrees, so the orthogonal mode makes it a quarter turn. For scaling, the cursor's
    // distance from the base is the factor: 2 units take the end from 0,1 to 0,2.
    const Case cases[] = {
        {"Move, then Rotate with the cursor above the new base",
         {"M", "10,0", "R", "::move 10,5", "10,5", ""},
         "10,0",
         "9,0",
         0},
        {"a typed angle in degrees", {"R", "180", ""}, "0,0", "0,-1", 0},
        {"the orthogonal mode turns a pick at (3,5) into 90 degrees", {"R", "3,5", ""}, "0,0", "-1,0", 1},
        {"Scale by the cursor two units away", {"S", "::move 2,0", "2,0", ""}, "0,0", "0,2", 0},
        {"a typed factor", {"S", "0.5", ""}, "0,0", "0,0.5", 0},
        {"a factor of 0 or the cursor on the base is ignored",
         {"S", "0", "S", "0,0", "S", "-2", ""},
         "0,0",
         "0,1",
         0},
        {"unreadable text is ignored", {"R", "wide", "S", "far", ""}, "0,0", "0,1", 0},
        {"Undo after a Rotate", {"R", "90", "U", ""}, "0,0", "0,1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        SetVariable("ORTHOMODE", c.ortho);
        std::string before;
        RunMocoro(session, c.answers, &before);
        // Exactly one line must be left before Entities()[0] is read.
        ASSERT_EQ(Types(), "LINE");
        EXPECT_EQ(PointText(Entities()[0], 10), c.start);
        // The start lies on the base and does not move in a turn or a scaling, so only the end
        // shows the result.
        EXPECT_EQ(PointText(Entities()[0], 11), c.end);
        ExpectCleanEnd(session, before);
    }
}

TEST(Mocoro, RotateDragsShowTheTurnAboutTheBase) {
    host::TestSession session(VORL_HOST_DIR);
    std::string before;
    RunMocoro(session, {"B", "2,0", "R", "::move 2,3", "::escape", ""}, &before);
    const std::vector<host::DragSample>& samples = host::Screen::Get().dragSamples();
    // The script has one cursor move, which gives one sample; the escape then drops the rotation,
    // so the undo check still starts from an unchanged line.
    ASSERT_EQ(samples.size(), 1u);
    // The point 3,0 is one unit to the right of the base at 2,0. A turn about the base takes it to
    // 2,1, while a turn about the origin would give 0,3.
    host::Vec3 turned = samples[0].matrix.ApplyToPoint({3, 0, 0});
    EXPECT_NEAR(turned.x, 2, 1e-9) << "a quarter turn about (2,0)";
    EXPECT_NEAR(turned.y, 1, 1e-9);
    ExpectCleanEnd(session, before);
}

TEST(Mocoro, InATurnedUcsPointsAreTakenInIt) {
    host::TestSession session(VORL_HOST_DIR);
    EntityName line = MakeLine(0, 0, 0, 1);
    // The three points are the origin, a point on the x axis and one on the y side: x runs along
    // world +y and y along world -x.
    RunLines(session, {"UCS", "3Point", "5,5", "5,6", "4,5"});
    // Taken after the UCS command, so the single U has to take back MOCORO only.
    std::string before = DrawingText();
    RunLines(session, {"MOCORO", Select({line}), "", "0,0", "M", "2,0", "C", "0,1", "", "R", "90", ""});
    // UCS x runs along world y from (5,5): the move from its (0,0) to (2,0) is world (0,2); the copy
    // from there to UCS (0,1), world (4,5), is world (-1,-2); the turn is about (4,5).
    ASSERT_EQ(Types(), "LINE LINE");
    // The move has put the original at 0,2 to 0,3. Seen from 4,5 its start is at -4,-3, and a
    // quarter turn makes that 3,-4, which is world 7,1. The end goes from -4,-2 to 2,-4, world
    // 6,1.
    EXPECT_EQ(PointText(Entities()[0], 10), "7,1");
    EXPECT_EQ(PointText(Entities()[0], 11), "6,1");
    // The copy stays where it was placed: the turn acts on the original only.
    EXPECT_EQ(PointText(Entities()[1], 10), "-1,0");
    ExpectCleanEnd(session, before);
}

TEST(Mocoro, AllInAnEmptyDrawingSaysNothingWasFound) {
    host::TestSession session(VORL_HOST_DIR);
    // The script ends here, because the command stops by itself when nothing is found and does not
    // ask for a base point.
    RunLines(session, {"MOCORO", "ALL"});
    EXPECT_THAT(session.Transcript(), HasSubstr("找到 0 个."));
    EXPECT_EQ(OpenUndoGroups(), 0);
    EXPECT_EQ(LiveSelectionSets(), 0u);
}

TEST(Mocoro, AllTakesEveryObjectOfTheDrawing) {
    host::TestSession session(VORL_HOST_DIR);
    // The flag 4 locks the layer.
    MakeLayer("LOCKED", 4);
    MakeLine(0, 0, 0, 1);
    MakeLine(1, 0, 1, 1, "LOCKED");
    // ALL takes the place of the selection, so no empty line follows it. Of the two at the end,
    // the first closes the copy prompt and the second the command.
    RunLines(session, {"MOCORO", "ALL", "0,0", "C", "0,5", "", ""});
    EXPECT_EQ(LineStarts(), "0,0 1,0 0,5") << "the host's COPY leaves the locked object out";
    EXPECT_EQ(LiveSelectionSets(), 0u);
}

TEST(Mocoro, EscapeAtTheSelectionOrTheBasePoint) {
    // An escape and an empty answer at the selection both end the command normally, with no undo
    // group or selection set left behind.
    for (const std::vector<std::string>& lines :
         {std::vector<std::string>{"MOCORO", "::escape"}, std::vector<std::string>{"MOCORO", ""}}) {
        host::TestSession session(VORL_HOST_DIR);
        MakeLine(0, 0, 0, 1);
        RunLines(session, lines);
        EXPECT_EQ(OpenUndoGroups(), 0);
        EXPECT_EQ(LiveSelectionSets(), 0u);
        EXPECT_EQ(AnswerOf(session, "C:MOCORO"), LINK_OK);
    }
    host::TestSession session(VORL_HOST_DIR);
    EntityName line = MakeLine(0, 0, 0, 1);
    // The empty line closes a valid selection, so this escape meets the base point prompt, where a
    // selection set is already held and has to be freed.
    RunLines(session, {"MOCORO", Select({line}), "", "::escape"});
    EXPECT_THAT(session.Transcript(), HasSubstr("函数被取消!"));
    EXPECT_EQ(OpenUndoGroups(), 0);
    EXPECT_EQ(LiveSelectionSets(), 0u);
}

} // namespace
