// CHANGEZ and MPEDIT: one elevation for a selection through the host's CHANGE, and one polyline
// edit after another on a selection of polylines through the host's PEDIT.
#include "draw_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace draw_testing;
using ::testing::HasSubstr;
using ::testing::Not;

// The z of each point of group `code`, joined by blanks.
std::string Heights(const EntityName& entity, int code) {
    std::string text;
    ResultBuffer* list = sds_entget(&entity);
    // The cut to int keeps the expected text short and loses nothing here, as the tests use whole
    // elevations: 5.0 reads "5".
    for (const ResultBuffer* node = list; node; node = node->next)
        if (node->type == code)
            text += (text.empty() ? "" : " ") + std::to_string(static_cast<int>(node->value.point[2]));
    sds_relrb(list);
    return text;
}

// An entity without group 70 gives -1, which differs from the 0 of a polyline with no flag set.
int Flags(const EntityName& entity) {
    ResultBuffer* list = sds_entget(&entity);
    int flags = -1;
    for (const ResultBuffer* node = list; node; node = node->next)
        if (node->type == 70) {
            flags = node->value.integer;
            break;
        }
    sds_relrb(list);
    return flags;
}

// The four corners run counter-clockwise from (x,0), one unit apart. Without closed the left side
// is missing, which is the side that Close adds.
EntityName Square(double x, bool closed, const char* layer = "0") {
    return MakePolyline({{x, 0, 0}, {x + 1, 0, 0}, {x + 1, 1, 0}, {x, 1, 0}}, closed, layer);
}

TEST(ChangeZ, TheTypedElevationOrZeroAtEnter) {
    for (auto [answer, heights] : {std::pair{"5", "5 5"}, std::pair{"", "0 0"}}) {
        host::TestSession session(VORL_HOST_DIR);
        EntityName line = MakeLine(0, 0, 3, 0);
        // A new line already lies at 0, so it is first raised to 7. Only then does the "0 0" after
        // Enter prove a change, and also that Enter means 0 and not the elevation typed last.
        if (!*answer) {
            RunLines(session, {"CHANGEZ", Select({line}), "", "7"});
            EXPECT_EQ(Heights(line, 10) + " " + Heights(line, 11), "7 7");
        }
        RunLines(session, {"CHANGEZ", Select({line}), "", answer});
        EXPECT_EQ(Heights(line, 10) + " " + Heights(line, 11), heights) << answer;
        EXPECT_THAT(session.Transcript(), HasSubstr("修改了1个实体的Z坐标."));
        EXPECT_EQ(AnswerOf(session, "C:changeZ"), LINK_OK);
        ExpectNothingLeft();
    }
}

TEST(ChangeZ, EscapeAtTheElevationChangesNothingAndEmptySelectionEnds) {
    host::TestSession session(VORL_HOST_DIR);
    EntityName line = MakeLine(0, 0, 3, 0);
    std::string before = DrawingText();
    RunLines(session, {"CHANGEZ", Select({line}), "", "::escape"});
    EXPECT_EQ(DrawingText(), before);
    EXPECT_THAT(session.Transcript(), Not(HasSubstr("修改了")));
    // The first run has freed its own set, so the number of calls is noted here and must not grow
    // in the run whose selection fails.
    std::size_t freed = session.Calls().Calls("sds_ssfree").size();
    RunLines(session, {"CHANGEZ", ""});
    EXPECT_EQ(AnswerOf(session, "C:changeZ"), LINK_ERROR);
    EXPECT_EQ(session.Calls().Calls("sds_ssfree").size(), freed) << "a failed selection made no set";
    EXPECT_EQ(DrawingText(), before);
    ExpectNothingLeft();
}

// The number in the message is the size of the selection, not the number of objects changed: the
// line on the locked layer is counted among the five but stays at 0.
TEST(ChangeZ, CountsEverySelectedObjectEvenOnesWithoutElevation) {
    host::TestSession session(VORL_HOST_DIR);
    MakeLayer("LOCKED", 4);
    EntityName a = MakeLine(0, 0, 1, 0), b = MakeLine(0, 1, 1, 1), c = MakeLine(0, 2, 1, 2);
    EntityName d = Square(5, true), e = MakeLine(0, 3, 1, 3, "LOCKED");
    RunLines(session, {"CHANGEZ", Select({a, b, c, d, e}), "", "2"});
    EXPECT_THAT(session.Transcript(), HasSubstr("修改了5个实体的Z坐标."));
    EXPECT_EQ(Heights(a, 10), "2");
    EXPECT_EQ(Heights(e, 10), "0");
}

TEST(Mpedit, CloseRunsPeditOnlyOnTheOpenOnesAndEnterEnds) {
    host::TestSession session(VORL_HOST_DIR);
    EntityName open = Square(0, false), closed = Square(3, true);
    // C acts on the whole selection, but PEDIT is started only for the open square. The Enter
    // after it ends the command.
    RunLines(session, {"MPEDIT", Select({open, closed}), "", "C", ""});
    EXPECT_EQ(Flags(open) & 1, 1);
    EXPECT_EQ(Flags(closed) & 1, 1);
    Commands pedits = CommandsNamed(session, {"_.pedit"});
    ASSERT_EQ(pedits.size(), 1u);
    // Word 2 of a recorded PEDIT command is its option.
    EXPECT_EQ(pedits[0][2], "Close");
    EXPECT_EQ(AnswerOf(session, "C:mpedit"), LINK_OK);
    ExpectNothingLeft();
}

// The inner block lets the first session end before the second begins. N turns the conversion
// down, so nothing is left to edit and the line stays a line.
TEST(Mpedit, LinesAndArcsBecomePolylinesOnYesAndNoLeavesNothing) {
    {
        host::TestSession session(VORL_HOST_DIR);
        EntityName line = MakeLine(0, 0, 4, 0);
        RunLines(session, {"MPEDIT", Select({line}), "", "N"});
        EXPECT_THAT(session.Transcript(), HasSubstr("没有选择."));
        EXPECT_EQ(Types(), "LINE");
        ExpectNothingLeft();
    }
    host::TestSession session(VORL_HOST_DIR);
    EntityName line = MakeLine(0, 0, 4, 0);
    // The first empty answer closes the selection and the second answers the conversion question,
    // where Enter counts as yes. The -1 in the width check below would show a polyline without a
    // constant width.
    RunLines(session, {"MPEDIT", Select({line}), "", "", "W", "0.5", "X"});
    ASSERT_EQ(Types(), "LWPOLYLINE");
    EXPECT_EQ(RealOf(Entities()[0], 43, -1), 0.5);
    EXPECT_EQ(Variable("PLINETYPE"), 2);
    ExpectNothingLeft();
}

TEST(Mpedit, FitMakesHeavyPolylinesSkipsTwoVerticesAndWidthSetsEveryVertex) {
    host::TestSession session(VORL_HOST_DIR);
    EntityName square = Square(0, false);
    EntityName two = MakePolyline({{5, 0, 0}, {6, 0, 0}}, false);
    RunLines(session, {"MPEDIT", Select({square, two}), "", "F", "W", "0.25", "X"});
    // Fit replaces the light square by a new heavy polyline at the end of the drawing, so the
    // polyline of two vertices now comes first. The name in square is not used after this point;
    // the new entity is taken from the list.
    EXPECT_EQ(Types(), "LWPOLYLINE POLYLINE");
    EXPECT_EQ(CommandsNamed(session, {"_.pedit"}).size(), 2u);
    EntityName heavy = Entities()[1];
    EXPECT_EQ(Flags(heavy) & 2, 2);
    EXPECT_EQ(RealOf(two, 43, -1), 0.25);
    std::string widths;
    EntityName vertex = heavy;
    // The vertices follow their polyline in the database, so the walk goes on until an entity of
    // another type. The type is read only after sds_entnext has succeeded.
    while (sds_entnext(&vertex, &vertex) == STATUS_OK && TextOf(vertex, 0) == "VERTEX")
        widths += RealsText(vertex, 40) + "/" + RealsText(vertex, 41) + " ";
    // No vertex may keep a width of 0, including those that Fit added. The next check is needed as
    // well, since an empty text would pass this one.
    EXPECT_THAT(widths, Not(HasSubstr("0.00000")));
    EXPECT_THAT(widths, HasSubstr("0.25000/0.25000"));
    ExpectNothingLeft();
}

TEST(Mpedit, LinetypeGenerationOnAndOffAndLockedLayersLeftOut) {
    host::TestSession session(VORL_HOST_DIR);
    MakeLayer("LOCKED", 4);
    EntityName mine = Square(0, false), locked = Square(3, false, "LOCKED");
    RunLines(session, {"MPEDIT", Select({mine, locked}), "", "L", "ON", "C", ""});
    // 129 is 128 for the linetype generation and 1 for closed, so C must keep the bit that L set
    // before it. Switching L off, even twice, then leaves 1.
    EXPECT_EQ(Flags(mine), 129);
    EXPECT_EQ(Flags(locked), 0);
    RunLines(session, {"MPEDIT", Select({mine}), "", "L", "OFF", "L", "OFF", ""});
    EXPECT_EQ(Flags(mine), 1);
    // With the locked square left out the selection is empty, and it is answered with the same
    // message as a refused conversion.
    RunLines(session, {"MPEDIT", Select({locked}), ""});
    EXPECT_THAT(session.Transcript(), HasSubstr("没有选择."));
    ExpectNothingLeft();
}

// A conversion PEDIT refuses adds nothing: not the drawing's last object, which here is an open
// polyline outside the selection that Close would otherwise close.
TEST(Mpedit, AFailedConversionAddsNothingToTheWorkingSet) {
    host::TestSession session(VORL_HOST_DIR);
    EntityName square = Square(0, false);
    // The ends have different heights, 0 and 4, so the line cannot become a flat polyline and the
    // conversion fails although the answer is Y.
    Point3 from = {5, 0, 0}, to = {6, 0, 4};
    EntityName slanted = runtime_testing::Make(sds_buildlist(TYPE_GROUP0, "LINE", 10, from, 11, to, 0));
    EntityName bystander = Square(10, false);
    RunLines(session, {"MPEDIT", Select({square, slanted}), "", "Y", "C", ""});
    EXPECT_EQ(TextOf(slanted, 0), "LINE");
    EXPECT_EQ(Flags(square) & 1, 1);
    EXPECT_EQ(Flags(bystander) & 1, 0);
    Commands pedits = CommandsNamed(session, {"_.pedit"});
    // One run is the refused conversion and the other closes the square. A third would mean that
    // Close had also reached an object that does not belong to the set.
    ASSERT_EQ(pedits.size(), 2u);
    EXPECT_EQ(pedits[0][2], "_yes");
    EXPECT_EQ(pedits[1][2], "Close");
    // A conversion that fails does not make the command itself fail.
    EXPECT_EQ(AnswerOf(session, "C:mpedit"), LINK_OK);
    ExpectNothingLeft();
}

// Each option runs PEDIT only where it changes something, on the objects the previous option left:
// Spline replaces light polylines by new heavy ones, which Decurve then edits.
TEST(Mpedit, TheWorkingSetFollowsTheObjectsPeditPutsInPlace) {
    host::TestSession session(VORL_HOST_DIR);
    EntityName closed = Square(0, true), open = Square(3, false);
    EntityName two = MakePolyline({{7, 0, 0}, {8, 0, 0}}, false);
    RunLines(session, {"MPEDIT", Select({closed, open, two}), "", "O", "S", "D", "X"});
    std::vector<std::string> options;
    for (const std::vector<std::string>& pedit : CommandsNamed(session, {"_.pedit"}))
        options.push_back(pedit[2]);
    // Open runs once, on the closed square. Spline runs on the two squares and skips the polyline
    // of two vertices, while Decurve runs on all three.
    EXPECT_EQ(options,
              (std::vector<std::string>{"Open", "Spline", "Spline", "Decurve", "Decurve", "Decurve"}));
    EXPECT_EQ(Types(), "LWPOLYLINE POLYLINE POLYLINE");
    // The bits 1, 2 and 4 stand for closed, curve fit and spline fit. After Open and Decurve none
    // may be left, on the new heavy polylines as on the light one.
    for (const EntityName& polyline : Entities())
        EXPECT_EQ(Flags(polyline) & (1 | 2 | 4), 0) << TextOf(polyline, 0);
    EXPECT_TRUE(SameName(Entities()[0], two));
    ExpectNothingLeft();
}

TEST(Mpedit, AFailedSelectionOrACancelledQuestionChangesNothing) {
    host::TestSession session(VORL_HOST_DIR);
    // The square makes sure that the drawing is not empty, so the selection fails because nothing
    // is chosen and not because nothing is there.
    Square(0, false);
    RunLines(session, {"MPEDIT", ""});
    // No set has been made in this session yet, so there must be no call to free one at all. The
    // check has to stay ahead of the next run, which does make a set.
    EXPECT_TRUE(session.Calls().Calls("sds_ssfree").empty()) << "a failed selection made no set";
    EntityName line = MakeLine(0, 5, 4, 5);
    std::string before = DrawingText();
    // Escape at the conversion question ends the whole command with LINK_ERROR before PEDIT is
    // started, and the set already made must still be freed.
    RunLines(session, {"MPEDIT", Select({line}), "", "::escape"});
    EXPECT_EQ(AnswerOf(session, "C:mpedit"), LINK_ERROR);
    EXPECT_EQ(DrawingText(), before);
    EXPECT_TRUE(CommandsNamed(session, {"_.pedit"}).empty());
    ExpectNothingLeft();
}

} // namespace
