// Undo: every change an undo step, groups that nest, marks, back, a number of steps and U, each
// checked on the whole drawing, entity names included.
#include "command_test_support.h"

#include "host/session.h"

#include <gmock/gmock.h>

#include <array>
#include <cstring>

namespace host::testing {
namespace {

using ::testing::HasSubstr;

// Checks the undo history by comparing images of the whole drawing. A test takes Image before a
// change, runs commands through Words, Run or the entity functions, undoes them and expects the
// earlier image again, so anything an undo leaves behind shows up. UndoLog is asked directly for
// what an image can't tell: how many units are recorded, how many groups are open and whether
// automatic mode is on. Images must be taken at the moment to be returned to, before the next
// command runs.
class UndoTest : public CommandTest {
protected:
    std::string Image() { return DrawingImage(drawing()); }
    // A line drawn with the LINE command.
    void DrawLine(const char* from, const char* to) { EXPECT_EQ(Words({"LINE", from, to, ""}), STATUS_OK); }
};

TEST_F(UndoTest, UTakesBackOneCommandExactly) {
    AddLayer("A", 3);
    std::string start = Image();
    DrawLine("0,0", "1,0");
    Slot line = drawing().LastEntity();
    std::string afterLine = Image();
    // Three options in one run of the command, turning the layer off, freezing it and making it
    // current, must count as a single step.
    EXPECT_EQ(Words({"-LAYER", "OFF", "A", "F", "A", "S", "A", ""}), STATUS_OK);
    // Makes sure the layer command changed something; otherwise the comparison after U would prove
    // nothing.
    EXPECT_FALSE(SameImage(Image(), afterLine));
    EXPECT_EQ(Words({"U"}), STATUS_OK);
    EXPECT_TRUE(SameImage(Image(), afterLine));
    EXPECT_EQ(Words({"_.u"}), STATUS_OK);
    EXPECT_TRUE(SameImage(Image(), start));
    // With its creation undone, the name the line had must no longer lead to an object.
    EXPECT_FALSE(Session::Get().Resolve(Name(line)));
    // Nothing is left to undo, yet U still succeeds; only the transcript tells.
    EXPECT_EQ(Words({"U"}), STATUS_OK);
    EXPECT_TRUE(SameImage(Image(), start));
    EXPECT_THAT(Transcript(), HasSubstr("Everything has been undone"));
}

TEST_F(UndoTest, AnUndoneEraseGivesBackTheSameEntityName) {
    Slot line = AddLine(0, 0, 1, 0);
    EntityName name = Name(line);
    std::string before = Image();
    EXPECT_EQ(Run({{TYPE_STRING, "ERASE"}, {TYPE_ENAME, name}, {TYPE_STRING, ""}}), STATUS_OK);
    EXPECT_TRUE(Object(line).erased());
    EXPECT_EQ(Words({"U"}), STATUS_OK);
    EXPECT_TRUE(SameImage(Image(), before));
    // The name was taken before the erase, so callers that kept it can go on using it after the
    // undo.
    ObjectRef ref = Session::Get().Resolve(name);
    ASSERT_TRUE(ref);
    EXPECT_FALSE(ref.object->erased());
    EXPECT_EQ(ref.object->type(), "LINE");
}

TEST_F(UndoTest, EntityFunctionsAreOneStepEach) {
    std::string start = Image();
    // The closing 0 ends the argument list, which is why the entity type is passed under
    // TYPE_GROUP0. The temporary arrays live only until the end of this statement.
    ResultBuffer* made = sds_buildlist(TYPE_GROUP0, "LINE", 10, std::array<double, 3>{0, 0, 0}.data(), 11,
                                       std::array<double, 3>{1, 1, 0}.data(), 0);
    ASSERT_EQ(sds_entmake(made), STATUS_OK);
    sds_relrb(made);
    std::string afterMake = Image();
    EntityName line{};
    ASSERT_EQ(sds_entlast(&line), STATUS_OK);
    ResultBuffer* list = sds_entget(&line);
    for (ResultBuffer* node = list; node; node = node->next)
        if (node->type == 8) {
            // sds_relrb later releases the whole list, so the new string must come from sds_malloc
            // like the one it replaces. Six bytes hold the five letters of "Other" and the
            // terminator.
            sds_free(node->value.string);
            node->value.string = static_cast<char*>(sds_malloc(6));
            std::memcpy(node->value.string, "Other", 6);
        }
    ASSERT_EQ(sds_entmod(list), STATUS_OK);
    sds_relrb(list);
    std::string afterMod = Image();
    ASSERT_EQ(sds_entdel(&line), STATUS_OK);
    // One unit each for making, modifying and deleting.
    EXPECT_EQ(UndoLog::Get().UnitCount(drawing()), 3u);

    EXPECT_EQ(Words({"U"}), STATUS_OK);
    EXPECT_TRUE(SameImage(Image(), afterMod));
    EXPECT_EQ(Words({"Undo", "1"}), STATUS_OK);
    EXPECT_TRUE(SameImage(Image(), afterMake)); // the layer "Other" that entmod made goes with it
    EXPECT_EQ(LayerState("Other"), "missing");
    EXPECT_EQ(Words({"U"}), STATUS_OK);
    EXPECT_TRUE(SameImage(Image(), start));
}

TEST_F(UndoTest, AClosedGroupIsUndoneWhole) {
    // Every spelling of begin and end the libraries use.
    const std::pair<const char*, const char*> spellings[] = {{"BE", "E"}, {"be", "e"},   {"_begin", "_end"},
                                                             {"g", "e"},  {"_be", "_e"}, {"BEGIN", "End"}};
    for (const auto& [begin, end] : spellings) {
        // Each round undoes what it drew, so the next spelling starts from the same drawing.
        std::string before = Image();
        EXPECT_EQ(Words({"Undo", begin}), STATUS_OK) << begin;
        DrawLine("0,0", "1,0");
        DrawLine("1,0", "1,1");
        EXPECT_EQ(Words({"Undo", end}), STATUS_OK) << end;
        EXPECT_EQ(UndoLog::Get().OpenGroups(drawing()), 0) << begin;
        EXPECT_EQ(Words({"u"}), STATUS_OK);
        EXPECT_EQ(Image(), before) << begin << " " << end;
    }
}

TEST_F(UndoTest, GroupsNest) {
    std::string start = Image();
    EXPECT_EQ(Words({"UNDO", "BE"}), STATUS_OK);
    DrawLine("0,0", "1,0");
    std::string afterFirst = Image();
    EXPECT_EQ(Words({"UNDO", "BE"}), STATUS_OK);
    DrawLine("1,0", "2,0");
    DrawLine("2,0", "3,0");
    EXPECT_EQ(Words({"UNDO", "E"}), STATUS_OK);
    // An end closes only the innermost group.
    EXPECT_EQ(UndoLog::Get().OpenGroups(drawing()), 1);
    // Inside the open outer group, U takes back the closed inner group whole.
    EXPECT_EQ(Words({"U"}), STATUS_OK);
    EXPECT_TRUE(SameImage(Image(), afterFirst));
    EXPECT_EQ(Words({"UNDO", "BE"}), STATUS_OK);
    DrawLine("5,0", "6,0");
    // The first end closes the new inner group and the second the outer one, so the single U that
    // follows takes back the first line and the inner group together.
    EXPECT_EQ(Words({"UNDO", "E", "UNDO", "E"}), STATUS_OK);
    EXPECT_EQ(UndoLog::Get().OpenGroups(drawing()), 0);
    EXPECT_EQ(Words({"U"}), STATUS_OK);
    EXPECT_TRUE(SameImage(Image(), start));
}

TEST_F(UndoTest, UAndANumberStopAtTheStartOfAnOpenGroup) {
    DrawLine("0,0", "1,0");
    std::string beforeGroup = Image();
    EXPECT_EQ(Words({"Undo", "BE"}), STATUS_OK);
    DrawLine("1,0", "2,0");
    std::string afterOne = Image();
    DrawLine("2,0", "3,0");
    DrawLine("3,0", "4,0");
    EXPECT_EQ(Words({"Undo", "2"}), STATUS_OK);
    EXPECT_TRUE(SameImage(Image(), afterOne));
    // Only one line is left in the group, so a count of five stops early at the group's start and
    // still succeeds.
    EXPECT_EQ(Words({"Undo", "5"}), STATUS_OK);
    EXPECT_TRUE(SameImage(Image(), beforeGroup));
    EXPECT_EQ(Words({"U"}), STATUS_OK);
    EXPECT_TRUE(SameImage(Image(), beforeGroup)); // the line before the group stays while the group is open
    EXPECT_EQ(UndoLog::Get().OpenGroups(drawing()), 1);
    // Once closed, the emptied group is no longer in the way, and U reaches the line drawn before
    // it. LastEntity gives 0 for a drawing without entities.
    EXPECT_EQ(Words({"Undo", "E", "U"}), STATUS_OK);
    EXPECT_EQ(drawing().LastEntity(), 0u);
}

TEST_F(UndoTest, BackGoesToTheMarkOrToTheStartOfTheOpenGroup) {
    DrawLine("0,0", "1,0");
    // The mark is set right after the begin, so this image is also the one at the start of the
    // group, which the last B below relies on.
    EXPECT_EQ(Words({"Undo", "BE", "Undo", "M"}), STATUS_OK);
    std::string atMark = Image();
    DrawLine("1,0", "2,0");
    EXPECT_EQ(Words({"Undo", "m"}), STATUS_OK);
    std::string atSecondMark = Image();
    DrawLine("2,0", "3,0");
    DrawLine("3,0", "4,0");
    EXPECT_EQ(Words({"Undo", "B"}), STATUS_OK);
    EXPECT_TRUE(SameImage(Image(), atSecondMark));
    // The first B used up the second mark, so this one goes on to the mark before it.
    EXPECT_EQ(Words({"Undo", "b"}), STATUS_OK);
    EXPECT_TRUE(SameImage(Image(), atMark));
    EXPECT_EQ(UndoLog::Get().OpenGroups(drawing()), 1);
    // No mark left: back to the start of the open group, which stays open.
    DrawLine("5,0", "6,0");
    EXPECT_EQ(Words({"Undo", "B"}), STATUS_OK);
    EXPECT_TRUE(SameImage(Image(), atMark));
    EXPECT_EQ(UndoLog::Get().OpenGroups(drawing()), 1);
    EXPECT_EQ(Words({"Undo", "E"}), STATUS_OK);
    // A closed group that took back all its changes leaves nothing to undo: U takes the first line.
    EXPECT_EQ(Words({"U"}), STATUS_OK);
    EXPECT_EQ(drawing().LastEntity(), 0u);
}

TEST_F(UndoTest, BackWithoutMarkOrGroupTakesBackEverything) {
    std::string start = Image();
    DrawLine("0,0", "1,0");
    AddLayer("A");
    EXPECT_EQ(Words({"-LAYER", "F", "A", ""}), STATUS_OK);
    // With no mark and no open group to stop at, B goes back past every step to the empty start.
    // Here an Enter follows it, unlike in the calls that have a mark or a group.
    EXPECT_EQ(Words({"Undo", "B", ""}), STATUS_OK);
    EXPECT_TRUE(SameImage(Image(), start));
}

TEST_F(UndoTest, AnEndWithoutABeginIsHarmless) {
    DrawLine("0,0", "1,0");
    std::string before = Image();
    EXPECT_EQ(Words({"Undo", "E", "_.undo", "_end"}), STATUS_OK);
    EXPECT_TRUE(SameImage(Image(), before));
    // A stray end must not take the count below zero, or the next begin would seem to open
    // nothing.
    EXPECT_EQ(UndoLog::Get().OpenGroups(drawing()), 0);
    // The two ends recorded no step, so one U reaches the line.
    EXPECT_EQ(Words({"U"}), STATUS_OK);
    EXPECT_EQ(drawing().LastEntity(), 0u);
}

TEST_F(UndoTest, TheGuardsGroupsAreOneUnitAndAutoComesBackOn) {
    std::string start = Image();
    EXPECT_EQ(Words({".undo", "g"}), STATUS_OK);
    // Automatic mode is switched off between two begins, so a second group opens inside the first
    // while it is off.
    EXPECT_EQ(Words({".undo", "a", "off", ".undo", "g"}), STATUS_OK);
    EXPECT_FALSE(UndoLog::Get().automatic());
    DrawLine("0,0", "1,0");
    AddLayer("A");
    EXPECT_EQ(Words({"-LAYER", "LO", "A", ""}), STATUS_OK);
    EXPECT_EQ(Words({".undo", "e"}), STATUS_OK);
    // The groups close in reverse order, and automatic mode comes back only after the outer one is
    // closed.
    EXPECT_EQ(Words({".undo", "e", ".undo", "a", "on"}), STATUS_OK);
    EXPECT_TRUE(UndoLog::Get().automatic());
    EXPECT_EQ(UndoLog::Get().OpenGroups(drawing()), 0);
    EXPECT_EQ(UndoLog::Get().UnitCount(drawing()), 1u);
    EXPECT_EQ(Words({"U"}), STATUS_OK);
    EXPECT_TRUE(SameImage(Image(), start));
}

TEST_F(UndoTest, AGroupInWhichNothingChangedLeavesNothingToUndo) {
    DrawLine("0,0", "1,0");
    EXPECT_EQ(Words({"Undo", "BE", "REGEN", "Undo", "E"}), STATUS_OK);
    // REGEN changes nothing in the drawing, so the only unit is the line drawn before the group.
    EXPECT_EQ(UndoLog::Get().UnitCount(drawing()), 1u);
    EXPECT_EQ(Words({"U"}), STATUS_OK);
    EXPECT_EQ(drawing().LastEntity(), 0u);
}

TEST_F(UndoTest, UndoRestoresTheHandleSeedAndTheVariables) {
    AddLayer("A");
    std::string before = Image();
    // Holds the name of the current layer, to be compared after the undo.
    std::string seed = Variable("CLAYER");
    EXPECT_EQ(Words({"-LAYER", "S", "A", "", "LINE", "0,0", "1,0", ""}), STATUS_OK);
    Handle first = Object(drawing().LastEntity()).handle();
    EXPECT_EQ(Variable("CLAYER"), "A");
    // Setting the layer and drawing the line were two commands in one call, so two steps go back.
    EXPECT_EQ(Words({"Undo", "2"}), STATUS_OK);
    EXPECT_TRUE(SameImage(Image(), before));
    EXPECT_EQ(Variable("CLAYER"), seed);
    // The next object gets the handle the undone line had.
    DrawLine("0,0", "1,0");
    // Equal only if the undo also put back the counter that handles are given out from; otherwise
    // the new line would get the next one.
    EXPECT_EQ(Object(drawing().LastEntity()).handle(), first);
}

TEST_F(UndoTest, AnUnknownOptionOrANumberBelowOneIsRefused) {
    DrawLine("0,0", "1,0");
    std::string before = Image();
    EXPECT_EQ(Words({"Undo", "X"}), STATUS_ERROR);
    EXPECT_EQ(Words({"Undo", "0"}), STATUS_ERROR);
    EXPECT_EQ(Words({"Undo", "-2"}), STATUS_ERROR);
    // A refused option or number must leave the line in place, with no step undone.
    EXPECT_TRUE(SameImage(Image(), before));
}

TEST_F(UndoTest, EachDrawingHasItsOwnHistory) {
    Drawing& first = drawing();
    DrawLine("0,0", "1,0");
    // Commands from here on act on the new drawing, so the reference to the first is kept to look
    // at it afterwards.
    Drawing& second = session().NewDrawing();
    ASSERT_NE(&first, &second);
    EXPECT_EQ(Words({"LINE", "5,5", "6,6", ""}), STATUS_OK);
    EXPECT_EQ(Words({"U"}), STATUS_OK);
    EXPECT_EQ(second.LastEntity(), 0u);
    EXPECT_NE(first.LastEntity(), 0u);
    // The U above used the second drawing's history, so the first still has its one step.
    EXPECT_EQ(UndoLog::Get().UnitCount(first), 1u);
}

} // namespace
} // namespace host::testing
