// SELGRIPS: the gripped set it makes, as the previous selection at once and as the pick-first set
// once the command that ran it has ended.
#include "command_test_support.h"

#include "input/input_state.h"
#include "input/selection_sets.h"

#include "commands/entity_edit.h"
#include "host/session.h"

#include <gmock/gmock.h>

namespace host::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs SELGRIPS from program calls and from typed input, then reads the gripped, pick-first and
// previous sets that SelectionSets keeps. Entity names are resolved to drawing slots through the
// session, so a check compares the objects themselves and their order. Where a test sends the
// command as a program would, it calls EndOfCommand itself to mark the end of that program's
// command; the typed test gets there through RunCommandLine.
class SelgripsTest : public CommandTest {
protected:
    static std::vector<Slot> Slots(const std::vector<EntityName>& names) {
        std::vector<Slot> slots;
        for (const EntityName& name : names)
            slots.push_back(Session::Get().Resolve(name).slot);
        return slots;
    }
    static std::vector<Slot> Gripped() { return Slots(SelectionSets::Get().gripped()); }
    static std::vector<Slot> PickFirst() { return Slots(SelectionSets::Get().pickFirst().members()); }
    static std::vector<Slot> Previous() { return Slots(SelectionSets::Get().previous()); }
};

TEST_F(SelgripsTest, ASetBecomesTheGrippedSetAndThenThePickFirstSetOfTheNextCommand) {
    Slot first = AddLine(0, 0, 1, 0);
    Slot second = AddLine(0, 1, 1, 1);
    AddLine(0, 2, 1, 2);
    // The lines are put in against their drawing order, so the checks show that the set's own
    // order is kept.
    SelectionSetName set = SelectionSets::Get().Create({Name(second), Name(first)});
    EXPECT_EQ(sds_command(TYPE_STRING, "selgrips", TYPE_SELSET, &set, TYPE_STRING, "", 0), STATUS_OK);
    // The caller's set is freed before the checks, so the gripped set must not depend on it.
    sds_ssfree(&set);
    EXPECT_EQ(Interpreter::Get().runningCommand(), "");
    EXPECT_THAT(Gripped(), ElementsAre(second, first));
    EXPECT_THAT(Previous(), ElementsAre(second, first));
    // The program that sent it is still running: the pick-first set comes when it ends.
    EXPECT_THAT(PickFirst(), IsEmpty());
    EndOfCommand();
    EXPECT_THAT(PickFirst(), ElementsAre(second, first));
    SelectionSetName taken{};
    // "I" asks for the pick-first set, the way a following command would fetch it.
    ASSERT_EQ(sds_ssget("I", nullptr, nullptr, nullptr, &taken), STATUS_OK);
    std::int32_t length = 0;
    sds_sslength(&taken, &length);
    EXPECT_EQ(length, 2);
    sds_ssfree(&taken);
    // The next command's end takes the grips and the pick-first set away.
    EndOfCommand();
    EXPECT_THAT(PickFirst(), IsEmpty());
    EXPECT_THAT(Gripped(), IsEmpty());
}

TEST_F(SelgripsTest, AllTakesTheShownObjectsOfTheCurrentSpace) {
    Slot line = AddLine(0, 0, 1, 0);
    Slot circle = AddCircle(5, 5, 1);
    AddLayer("off", -7);
    AddLine(0, 3, 1, 3, "off");
    Slot erased = AddLine(0, 4, 1, 4);
    drawing().SetErased(erased, true);
    // Group 67 with value 1 puts this line in paper space, while the current space is the model.
    std::optional<Slot> paper = MakeEntity(
        drawing(),
        {Group::Text(0, "LINE"), Group::Integer(67, 1), Group::Point(10, 0, 0, 0), Group::Point(11, 1, 0, 0)},
        nullptr);
    ASSERT_TRUE(paper);
    EXPECT_EQ(Words({"SELGRIPS", "_ALL", ""}), STATUS_OK);
    // Three of the five objects stay out: the line on the layer that is off, the erased one and
    // the one in paper space.
    EXPECT_THAT(Gripped(), ElementsAre(line, circle));
}

TEST_F(SelgripsTest, AnEmptySelectionFailsAndKeepsTheGrippedSet) {
    Slot line = AddLine(0, 0, 1, 0);
    EXPECT_EQ(Run({{TYPE_STRING, "SELGRIPS"}, {TYPE_ENAME, Name(line)}, {TYPE_STRING, ""}}), STATUS_OK);
    // The empty word ends the selection with no object in it. The words after it would draw a line
    // if they were still run.
    EXPECT_EQ(Words({"SELGRIPS", "", "LINE", "0,0", "1,1", ""}), STATUS_ERROR);
    EXPECT_THAT(Gripped(), ElementsAre(line));
    // The failure dropped the rest of the call.
    EXPECT_EQ(drawing().LastEntity(), line);
}

TEST_F(SelgripsTest, TypedItHandsItsObjectsOnWhenItEnds) {
    Slot line = AddLine(0, 0, 1, 0);
    Slot circle = AddCircle(5, 5, 1);
    session().Type({"SELGRIPS", "ALL", ""});
    RunOutcome run = session().RunCommandLine();
    EXPECT_FALSE(run.userFailed) << session().UserFailure();
    EXPECT_THAT(PickFirst(), ElementsAre(line, circle));
    // A command that has nothing to do with selection is enough: its end clears both sets.
    session().Type({"REDRAW"});
    run = session().RunCommandLine();
    EXPECT_FALSE(run.userFailed) << session().UserFailure();
    EXPECT_THAT(PickFirst(), IsEmpty());
    EXPECT_THAT(Gripped(), IsEmpty());
}

} // namespace
} // namespace host::testing
