// BLOCK: the definition made from the selected objects, the redefine question, and the refusals.
#include "command_test_support.h"

#include "commands/entity_edit.h"
#include "host/session.h"

#include <gmock/gmock.h>

namespace host::testing {
namespace {

using ::testing::HasSubstr;

// Reads a definition back as short texts, so that a test compares its members and their order in
// one step.
class BlockCommandTest : public CommandTest {
protected:
    // The types and first points of the live entities of a block definition, in order.
    std::vector<std::string> Contents(const std::string& name) {
        std::vector<std::string> contents;
        const BlockDef* block = drawing().FindBlock(name);
        // A definition that does not exist gives one entry, "missing", which keeps it apart from
        // one that exists but has no members, whose list is empty.
        if (!block)
            return {"missing"};
        for (Slot slot : drawing().container(block->container).slots) {
            const DbObject& object = Object(slot);
            if (object.erased() || object.type() == "BLOCK" || object.type() == "ENDBLK")
                continue;
            // Only the whole part of x is kept, enough to tell the test objects apart: a circle
            // about (5,5) reads "CIRCLE 5". An entity without group 10 reads "-".
            const Group* point = object.Find(10);
            contents.push_back(std::string(object.type()) + " " +
                               (point ? std::to_string(int(point->point()[0])) : std::string("-")));
        }
        return contents;
    }
};

TEST_F(BlockCommandTest, DefinesTheBlockAtItsBaseAndErasesTheObjects) {
    Slot line = AddLine(1, 1, 2, 2);
    Slot circle = AddCircle(5, 5, 1);
    Slot kept = AddLine(9, 9, 10, 10);
    // The answers follow the prompts: name, base point, objects, and an empty string that ends the
    // selection.
    EXPECT_EQ(Run({{TYPE_STRING, "BLOCK"},
                   {TYPE_STRING, "PART"},
                   PointItem(TYPE_POINT, 10, 5, 0),
                   {TYPE_ENAME, Name(line)},
                   {TYPE_ENAME, Name(circle)},
                   {TYPE_STRING, ""}}),
              STATUS_OK);
    // The members keep their own coordinates, 1 and 5, although the base is (10,5): the base is
    // stored on the BLOCK entity, as checked next, and not subtracted from them.
    EXPECT_EQ(Contents("PART"), (std::vector<std::string>{"LINE 1", "CIRCLE 5"}));
    const DbObject& begin = Object(drawing().FindBlock("PART")->block);
    EXPECT_EQ(begin.Find(10)->point(), (std::array<double, 3>{10, 5, 0}));
    // The selected objects are erased once they are in the definition, while the line that was not
    // selected stays.
    EXPECT_TRUE(Object(line).erased());
    EXPECT_TRUE(Object(circle).erased());
    EXPECT_FALSE(Object(kept).erased());
    const DbObject& record = Object(drawing().FindBlock("PART")->record);
    const BlockDef& made = *drawing().FindBlock("PART");
    Slot first = drawing().container(made.container).slots[1];
    EXPECT_EQ(Object(first).owner(), record.handle()) << "the block's entities belong to its record";
}

TEST_F(BlockCommandTest, NameInUseIsRedefinedOnlyAfterYes) {
    Slot first = AddLine(1, 1, 2, 2);
    ASSERT_EQ(Run({{TYPE_STRING, "BLOCK"},
                   {TYPE_STRING, "PART"},
                   PointItem(TYPE_POINT, 0, 0, 0),
                   {TYPE_ENAME, Name(first)},
                   {TYPE_STRING, ""}}),
              STATUS_OK);
    Slot second = AddCircle(7, 7, 1);
    // Counted after the first definition, so that the redefinition below can be seen to add none.
    const std::size_t blocks = drawing().blocks().size();
    // The lower-case "part" must find "PART", and the empty string takes the default answer, No.
    // The command then ends with an error while a point, an object and an empty string are still
    // unread in the same call.
    EXPECT_EQ(Run({{TYPE_STRING, "BLOCK"},
                   {TYPE_STRING, "part"},
                   {TYPE_STRING, ""},
                   PointItem(TYPE_POINT, 0, 0, 0),
                   {TYPE_ENAME, Name(second)},
                   {TYPE_STRING, ""}}),
              STATUS_ERROR);
    EXPECT_THAT(Transcript(), HasSubstr("Block \"part\" already exists. Redefine it? [Yes/No] <N>: "));
    EXPECT_EQ(Contents("PART"), (std::vector<std::string>{"LINE 1"}));
    EXPECT_FALSE(Object(second).erased()) << "the remaining items were not taken as a new command";

    // The same call with "Y" goes on to the base point and the selection, and the circle refused
    // before now takes the place of the line.
    EXPECT_EQ(Run({{TYPE_STRING, "BLOCK"},
                   {TYPE_STRING, "PART"},
                   {TYPE_STRING, "Y"},
                   PointItem(TYPE_POINT, 0, 0, 0),
                   {TYPE_ENAME, Name(second)},
                   {TYPE_STRING, ""}}),
              STATUS_OK);
    EXPECT_EQ(Contents("PART"), (std::vector<std::string>{"CIRCLE 7"}));
    EXPECT_EQ(drawing().blocks().size(), blocks) << "the definition was replaced, not added";
}

TEST_F(BlockCommandTest, RefusesBadNamesEmptySelectionsAndSelfReference) {
    Slot line = AddLine(1, 1, 2, 2);
    // The name is refused as soon as it is read, so no further answers are needed here.
    EXPECT_EQ(Run({{TYPE_STRING, "BLOCK"}, {TYPE_STRING, "A<B"}}), STATUS_ERROR);
    EXPECT_THAT(Transcript(), HasSubstr("Invalid block name."));
    // The empty string closes the selection before it holds an object. The refusal must also leave
    // no empty definition behind, which Contents reports as "missing".
    EXPECT_EQ(Run({{TYPE_STRING, "BLOCK"},
                   {TYPE_STRING, "EMPTY"},
                   PointItem(TYPE_POINT, 0, 0, 0),
                   {TYPE_STRING, ""}}),
              STATUS_ERROR);
    EXPECT_THAT(Transcript(), HasSubstr("No objects selected."));
    EXPECT_EQ(Contents("EMPTY"), (std::vector<std::string>{"missing"}));

    // The definition has to exist first, because the reference made next names it.
    ASSERT_EQ(Run({{TYPE_STRING, "BLOCK"},
                   {TYPE_STRING, "SELF"},
                   PointItem(TYPE_POINT, 0, 0, 0),
                   {TYPE_ENAME, Name(line)},
                   {TYPE_STRING, ""}}),
              STATUS_OK);
    std::optional<Slot> insert = MakeEntity(
        drawing(), {Group::Text(0, "INSERT"), Group::Text(2, "SELF"), Group::Point(10, 0, 0, 0)}, nullptr);
    ASSERT_TRUE(insert);
    // "Y" gets past the redefine question, so the error comes from the selection: SELF would
    // contain an insert of SELF and could never be fully expanded.
    EXPECT_EQ(Run({{TYPE_STRING, "BLOCK"},
                   {TYPE_STRING, "SELF"},
                   {TYPE_STRING, "Y"},
                   PointItem(TYPE_POINT, 0, 0, 0),
                   {TYPE_ENAME, Name(*insert)},
                   {TYPE_STRING, ""}}),
              STATUS_ERROR);
    EXPECT_THAT(Transcript(), HasSubstr("Block \"SELF\" references itself."));
    // The refusal comes before the selected objects are erased, so the reference is still there.
    EXPECT_FALSE(Object(*insert).erased());
}

TEST_F(BlockCommandTest, UndoTakesTheBlockAway) {
    Slot line = AddLine(1, 1, 2, 2);
    ASSERT_EQ(Run({{TYPE_STRING, "BLOCK"},
                   {TYPE_STRING, "PART"},
                   PointItem(TYPE_POINT, 0, 0, 0),
                   {TYPE_ENAME, Name(line)},
                   {TYPE_STRING, ""}}),
              STATUS_OK);
    // One U takes back the whole command: the definition goes and the erased line returns
    // together. Were they separate steps, one of the two checks below would fail.
    EXPECT_EQ(Words({"U"}), STATUS_OK);
    EXPECT_EQ(drawing().FindBlock("PART"), nullptr);
    EXPECT_FALSE(Object(line).erased());
}

} // namespace
} // namespace host::testing
