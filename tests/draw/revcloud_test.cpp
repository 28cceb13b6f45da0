// REVCLOUD: a cloud of 110-degree arcs laid down by cursor moves, closed near its start, ended by
// Enter, a right click or Escape; its spacing from the ini file or the drawing scale.
#include "draw_test_support.h"

#include "host/session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace draw_testing;
using ::testing::HasSubstr;

// Drives the REVCLOUD command through scripted sessions and checks the polyline it leaves, its
// prompts and the system variables it must restore. Each run gets a fresh session and its own ini
// file, because the arc spacing comes from there first and otherwise from DIMSCALE. Scripted input
// follows the command name in prompt order: an optional spacing, the start point, then cursor
// events. The first test covers where arcs end and how the cloud finishes, the second a typed
// spacing, the third a stored spacing and leaving at the first prompt.
TEST(RevCloud, ArcEndsFollowTheCursor) {
    struct Case {
        const char* what;
        std::vector<std::string> events;
        const char* vertices;
        bool closed;
    };
    // With a spacing of 5, a move to 7,0 ends an arc at 5,0, one spacing along the way, while a
    // move to 12,0 takes the cursor itself. In the first case the last end lies 5 from 5,5 towards
    // 0,3, at 0.357617,3.14305; that is about 3.16 from the start, less than one spacing, so the
    // cloud closes.
    const Case cases[] = {
        {"moves one spacing apart, closed near the start",
         {"::move 3,0", "::move 7,0", "::move 10,0", "::move 10,5", "::move 5,5", "::move 0,3"},
         "0,0 5,0 10,0 10,5 5,5 0.357617,3.14305",
         true},
        {"a short pick adds its point; Enter ends at the next event",
         {"::pick 2,0", "::move 8,0", "", "::move 9,9"},
         "0,0 2,0 7,0 9,9",
         false},
        {"a far move puts the end at the cursor",
         {"::move 12,0", " ", "::move 13,0"},
         "0,0 12,0 13,0",
         false},
        {"a pick near the start does not close; a right click ends",
         {"::move 5,0", "::move 5,4", "::pick 1,1", "::rclick 0"},
         "0,0 5,0 1,1",
         false},
        {"Escape keeps what was drawn", {"::move 6,0", "::escape"}, "0,0 5,0", false},
        {"Enter, then a key: the cloud ends at its last arc end", {"::move 6,0", "", "x"}, "0,0 5,0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        UseOwnIniFile(session);
        // The spacing is half the scale: 10 gives the 5.000 expected in the transcript.
        SetReal("DIMSCALE", 10);
        // A width other than zero shows both that the cloud ignores it and that the command
        // restores it.
        SetReal("PLINEWID", 2);
        std::vector<std::string> lines = {"REVCLOUD", "0,0"};
        lines.insert(lines.end(), c.events.begin(), c.events.end());
        RunLines(session, lines);
        ASSERT_EQ(Types(), "LWPOLYLINE");
        EntityName cloud = Entities()[0];
        EXPECT_EQ(PointsText(cloud, 10), c.vertices);
        std::string vertices = c.vertices;
        std::size_t count = std::count(vertices.begin(), vertices.end(), ' ') + 1;
        std::string bulges;
        // A bulge is the tangent of a quarter of the arc's angle, so 110 degrees give tan(27.5) =
        // 0.52057. A closed cloud has an arc from each vertex; in an open one the last vertex
        // starts none and its bulge is left out of the comparison.
        for (std::size_t i = 0; i + (c.closed ? 0 : 1) < count; ++i)
            bulges += (bulges.empty() ? "" : " ") + std::string("0.52057");
        EXPECT_EQ(RealsText(cloud, 42).substr(0, bulges.size()), bulges);
        EXPECT_EQ(static_cast<int>(RealOf(cloud, 43, 0)), 0) << "drawn without width";
        EXPECT_EQ(c.closed, session.Transcript().find("\n云图命令结束。") != std::string::npos);
        EXPECT_THAT(session.Transcript(), HasSubstr("\n弧长设置：5.000"));
        EXPECT_EQ(PendingCommand(), "");
        EXPECT_EQ(host::RealVariable("PLINEWID"), 2) << "the width is put back";
        EXPECT_EQ(Variable("CMDECHO"), 1);
        EXPECT_EQ(AnswerOf(session, "C:REVCLOUD"), LINK_OK);
    }
}

TEST(RevCloud, TheArcOptionStoresTheSpacingWithTwoDecimals) {
    host::TestSession session(VORL_HOST_DIR);
    std::string ini = UseOwnIniFile(session);
    // A scale of 0 counts as 1, so the spacing offered is 0.500.
    SetReal("DIMSCALE", 0);
    RunLines(session, {"REVCLOUD", "A", "0.127", "0,0", "::move 0.2,0", "::escape"});
    EXPECT_EQ(IniValue(ini, "Draw-arcDist"), "0.13");
    EXPECT_THAT(session.Transcript(), HasSubstr("\n弧长设置：0.500"));
    EXPECT_THAT(session.Transcript(), HasSubstr("\nA弧长 < 0.500 >: "));
    ASSERT_EQ(Types(), "LWPOLYLINE");
    // Only the stored text is rounded: the running command keeps 0.127, and the arc ends there
    // rather than at 0.13.
    EXPECT_EQ(PointsText(Entities()[0], 10), "0,0 0.127,0");
}

TEST(RevCloud, AStoredSpacingIsUsedAndTheFirstPromptCanEndTheCommand) {
    struct Case {
        const char* iniValue;
        std::vector<std::string> answers;
        int answer;
        const char* shown;
    };
    // Text that is no number, such as "wide", falls back to 0.500. The last case leaves at the
    // spacing prompt, which offers the stored value.
    const Case cases[] = {
        {"2", {"::escape"}, LINK_ERROR, "\n弧长设置：2.000"},
        {"wide", {""}, LINK_ERROR, "\n弧长设置：0.500"},
        {"3", {"A", "::escape"}, LINK_ERROR, "\nA弧长 < 3.000 >: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iniValue);
        host::TestSession session(VORL_HOST_DIR);
        std::string ini = UseOwnIniFile(session);
        SetIniValue(ini, "Draw-arcDist", c.iniValue);
        SetReal("PLINEWID", 1.5);
        std::vector<std::string> lines = {"REVCLOUD"};
        lines.insert(lines.end(), c.answers.begin(), c.answers.end());
        RunLines(session, lines);
        EXPECT_THAT(session.Transcript(), HasSubstr(c.shown));
        // Ending before a start point is given reports an error and must leave no entity behind.
        EXPECT_EQ(Entities().size(), 0u);
        EXPECT_EQ(AnswerOf(session, "C:REVCLOUD"), c.answer);
        EXPECT_EQ(host::RealVariable("PLINEWID"), 1.5);
        EXPECT_EQ(Variable("CMDECHO"), 1);
    }
}

} // namespace
