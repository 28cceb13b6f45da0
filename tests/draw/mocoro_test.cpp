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
    for (const EntityName& entity : Entities())
        if (TextOf(entity, 0) == "POINT")
            points += (points.empty() ? "" : " ") + PointText(entity, 10);
    return points;
}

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
    if (before)
        *before = DrawingText();
    std::vector<std::string> lines = {"MOCORO", Select({line}), "", "0,0"};
    lines.insert(lines.end(), answers.begin(), answers.end());
    RunLines(session, lines);
}

void ExpectCleanEnd(host::TestSession& session, const std::string& before) {
    EXPECT_EQ(OpenUndoGroups(), 0);
    EXPECT_EQ(LiveSelectionSets(), 0u);
    EXPECT_EQ(PendingCommand(), "");
    EXPECT_EQ(Markers(), "") << "the base marker is gone";
    EXPECT_EQ(Variable("PDMODE"), 0);
    EXPECT_EQ(StrayVectors(), 0u);
    EXPECT_EQ(AnswerOf(session, "C:MOCORO"), LINK_OK);
    RunLines(session, {"U"});
    EXPECT_EQ(DrawingText(), before) << "one U takes the run back";
}

TEST(Mocoro, ActionsAboutTheBasePoint) {
    struct Case {
        const char* what;
        std::vector<std::string> answers;
        std::string lines;
    };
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
        EXPECT_EQ(LineStarts(), c.lines);
        ExpectCleanEnd(session, before);
    }
}

TEST(Mocoro, EscapeAtTheBaseOptionEndsTheCommand) {
    host::TestSession session(VORL_HOST_DIR);
    SetVariable("PDMODE", 3);
    std::string before;
    RunMocoro(session, {"M", "4,0", "B", "::escape"}, &before);
    EXPECT_EQ(LineStarts(), "4,0");
    EXPECT_EQ(Variable("PDMODE"), 3);
    EXPECT_EQ(Markers(), "");
    EXPECT_EQ(OpenUndoGroups(), 0);
}

TEST(Mocoro, AllInAnEmptyDrawingSaysNothingWasFound) {
    host::TestSession session(VORL_HOST_DIR);
    RunLines(session, {"MOCORO", "ALL"});
    EXPECT_THAT(session.Transcript(), HasSubstr("找到 0 个."));
    EXPECT_EQ(OpenUndoGroups(), 0);
    EXPECT_EQ(LiveSelectionSets(), 0u);
}

TEST(Mocoro, AllTakesEveryObjectOfTheDrawing) {
    host::TestSession session(VORL_HOST_DIR);
    MakeLayer("LOCKED", 4);
    MakeLine(0, 0, 0, 1);
    MakeLine(1, 0, 1, 1, "LOCKED");
    RunLines(session, {"MOCORO", "ALL", "0,0", "C", "0,5", "", ""});
    EXPECT_EQ(LineStarts(), "0,0 1,0 0,5") << "the host's COPY leaves the locked object out";
    EXPECT_EQ(LiveSelectionSets(), 0u);
}

TEST(Mocoro, EscapeAtTheSelectionOrTheBasePoint) {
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
    RunLines(session, {"MOCORO", Select({line}), "", "::escape"});
    EXPECT_THAT(session.Transcript(), HasSubstr("函数被取消!"));
    EXPECT_EQ(OpenUndoGroups(), 0);
    EXPECT_EQ(LiveSelectionSets(), 0u);
}

} // namespace
