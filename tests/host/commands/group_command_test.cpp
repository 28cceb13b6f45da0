// GROUP and -GROUP: groups made in the group dictionary with reactors on their members, and
// dissolved by name.
#include "../sds_support.h"
#include "command_test_support.h"

#include "host/dxf.h"
#include "host/session.h"

#include <gmock/gmock.h>

namespace host::testing {
namespace {

using ::testing::HasSubstr;

// Runs GROUP and -GROUP through the command interpreter and checks the group object, its entry in
// the ACAD_GROUP dictionary and the reactors on its members. GroupNamed finds a group by its entry
// and gives 0 when there is none, Members reads the group's side of the link from the database,
// and Reactors reads the entity's side from the list sds_entget returns. Tests for refusals and
// undo compare a DrawingImage taken before the command with one taken after it, so the image has
// to be taken once all preparation is done.
class GroupCommandTest : public CommandTest {
protected:
    Slot Dictionary() { return drawing().DictionaryEntry(drawing().NamedObjectDictionary(), "ACAD_GROUP"); }
    Slot GroupNamed(const char* name) { return drawing().DictionaryEntry(Dictionary(), name); }
    // The order of the 340 groups is kept, since it stands for the order of selection.
    std::vector<Handle> Members(Slot group) {
        std::vector<Handle> members;
        for (const Group& g : Object(group).groups())
            if (g.code() == 340)
                members.push_back(g.pointer());
        return members;
    }
    // The entity names of the 330 groups inside the reactor block of an entity's list.
    std::vector<std::string> Reactors(Slot slot) {
        // A 330 group also names an entity's owner, so only those between the opening 102 and the
        // next 102 count. Any other 102 text, the closing brace included, ends the block. The
        // names are returned as slot numbers in text form.
        EntityName name = Name(slot);
        HostList list(sds_entget(&name));
        std::vector<std::string> reactors;
        bool inside = false;
        for (ResultBuffer* node = list.get(); node; node = node->next) {
            if (node->type == 102)
                inside = std::string(node->value.string) == "{ACAD_REACTORS";
            else if (inside && node->type == 330)
                reactors.push_back(std::to_string(node->value.name.word[0]));
        }
        return reactors;
    }
};

TEST_F(GroupCommandTest, CreateMakesTheGroupItsEntryAndReactorsInSelectionOrder) {
    Slot first = AddLine(0, 0, 1, 0);
    Slot second = AddCircle(5, 5, 1);
    // The words stop at the selection prompt. The command stays open and the next call answers it.
    ASSERT_EQ(Words({"-GROUP", "C", "doors", "two doors"}), STATUS_OK);
    // The later entity is picked first, so drawing order and selection order differ and Members
    // shows which one was kept.
    ASSERT_EQ(Run({{TYPE_ENAME, Name(second)}, {TYPE_ENAME, Name(first)}, {TYPE_STRING, ""}}), STATUS_OK);
    // The name was given as "doors": the lookup ignores case, while the DXF text below keeps the
    // spelling.
    Slot group = GroupNamed("DOORS");
    ASSERT_NE(group, 0u);
    EXPECT_EQ(Object(group).Text(300), "two doors");
    // Group 70 is 0 for a named group and 1 for an unnamed one; group 71 = 1 makes it selectable.
    EXPECT_EQ(Object(group).Find(70)->integer(), 0);
    EXPECT_EQ(Object(group).Find(71)->integer(), 1);
    EXPECT_EQ(Members(group), (std::vector<Handle>{Object(second).handle(), Object(first).handle()}));
    EXPECT_EQ(Object(group).owner(), Object(Dictionary()).handle());
    for (Slot member : {first, second})
        EXPECT_EQ(Reactors(member), std::vector<std::string>{std::to_string(group)});
    std::string written = WriteDxf(drawing());
    EXPECT_THAT(written, HasSubstr("AcDbGroup\r\n300\r\ntwo doors\r\n"));
    EXPECT_THAT(written, HasSubstr("\n  3\r\ndoors\r\n350\r\n"));
    EXPECT_EQ(Interpreter::Get().runningCommand(), "");
}

TEST_F(GroupCommandTest, UnnamedGroupsTakeTheNextFreeNumberAndKeepTheirDescriptionBytes) {
    Slot line = AddLine(0, 0, 1, 0);
    // These bytes are not valid UTF-8, so any conversion on the way would show. The space after
    // \xA2 also ends the escape, which would otherwise take in following hex digits.
    const char* description = "\xB1\xEA\xD7\xA2 mask";
    for (int run = 0; run < 2; ++run)
        ASSERT_EQ(Run({{TYPE_STRING, "GROUP"},
                       {TYPE_STRING, ""},
                       {TYPE_STRING, "*"},
                       {TYPE_STRING, description},
                       {TYPE_ENAME, Name(line)},
                       {TYPE_STRING, ""}}),
                  STATUS_OK);
    Slot a1 = GroupNamed("*A1");
    Slot a2 = GroupNamed("*A2");
    ASSERT_NE(a1, 0u);
    ASSERT_NE(a2, 0u);
    EXPECT_EQ(Object(a2).Find(70)->integer(), 1);
    EXPECT_EQ(Object(a2).Text(300), description);
    // The line is a member of both groups and carries one reactor for each.
    EXPECT_EQ(Reactors(line).size(), 2u);
}

TEST_F(GroupCommandTest, UndoTakesTheEntryOutOfTheDictionaryAndItsNumberIsFreeAgain) {
    Slot line = AddLine(0, 0, 1, 0);
    auto unnamed = [&] {
        return Run({{TYPE_STRING, "GROUP"},
                    {TYPE_STRING, ""},
                    {TYPE_STRING, "*"},
                    {TYPE_STRING, ""},
                    {TYPE_ENAME, Name(line)},
                    {TYPE_STRING, ""}});
    };
    ASSERT_EQ(unnamed(), STATUS_OK);
    // Taken with *A1 already in place, so undoing the second run must leave the first group and
    // its reactor alone.
    const std::string before = DrawingImage(drawing());
    ASSERT_EQ(unnamed(), STATUS_OK);
    ASSERT_NE(GroupNamed("*A2"), 0u);
    ASSERT_EQ(Words({"U"}), STATUS_OK);
    EXPECT_TRUE(SameImage(DrawingImage(drawing()), before));
    EXPECT_EQ(GroupNamed("*A2"), 0u);
    ASSERT_EQ(unnamed(), STATUS_OK);
    EXPECT_NE(GroupNamed("*A2"), 0u);
    // The third run took the freed number 2 and did not count on to 3.
    EXPECT_EQ(GroupNamed("*A3"), 0u);
}

TEST_F(GroupCommandTest, RefusedNamesAndEmptySelectionsMakeNothingAndDropTheRestOfTheCall) {
    Slot line = AddLine(0, 0, 1, 0);
    // The "" after G1 is an empty description, "L" picks the last entity and the final "" ends the
    // selection.
    ASSERT_EQ(Words({"-GROUP", "C", "G1", "", "L", ""}), STATUS_OK);
    std::string before = DrawingImage(drawing());
    // The description and the object would otherwise be read as commands.
    EXPECT_EQ(Run({{TYPE_STRING, "-GROUP"},
                   {TYPE_STRING, "C"},
                   {TYPE_STRING, "g1"},
                   {TYPE_STRING, "erase"},
                   {TYPE_ENAME, Name(line)},
                   {TYPE_STRING, ""}}),
              STATUS_ERROR);
    EXPECT_THAT(Transcript(), HasSubstr("A group named g1 already exists."));
    // The equal image shows that "erase" was dropped as well: the line is still there.
    EXPECT_TRUE(SameImage(DrawingImage(drawing()), before));
    // The first "" is the description; the second ends the selection with nothing in it.
    EXPECT_EQ(Words({"-GROUP", "C", "G2", "", ""}), STATUS_ERROR);
    EXPECT_EQ(GroupNamed("G2"), 0u);
    EXPECT_TRUE(SameImage(DrawingImage(drawing()), before));
}

TEST_F(GroupCommandTest, ExplodeDissolvesTheGroupOfThatExactName) {
    Slot line = AddLine(0, 0, 1, 0);
    // A copy, so it keeps the line's groups as they were before any reactor was added.
    GroupList bare = Object(line).groups();
    ASSERT_EQ(Run({{TYPE_STRING, "-GROUP"},
                   {TYPE_STRING, ""},
                   {TYPE_STRING, "*"},
                   {TYPE_STRING, ""},
                   {TYPE_ENAME, Name(line)},
                   {TYPE_STRING, ""}}),
              STATUS_OK);
    Slot group = GroupNamed("*A1");
    ASSERT_NE(group, 0u);
    // "*A" is the beginning of "*A1" and would match it as a pattern, but it is taken literally.
    EXPECT_EQ(Words({"-group", "e", "*A"}), STATUS_ERROR);
    EXPECT_THAT(Transcript(), HasSubstr("Group *A not found."));
    EXPECT_FALSE(Object(group).erased());
    ASSERT_EQ(Words({"-group", "e", "*a1"}), STATUS_OK);
    EXPECT_TRUE(Object(group).erased());
    EXPECT_EQ(GroupNamed("*A1"), 0u);
    // The whole reactor block is gone, not just the 330 inside it.
    EXPECT_EQ(Object(line).groups(), bare);
}

TEST_F(GroupCommandTest, ReleaseTwelveDrawingGetsAMessageAndNoChange) {
    Slot line = AddLine(0, 0, 1, 0);
    drawing().SetRelease(Release::R12);
    // Taken after the release is set, so that change is not part of the comparison.
    std::string before = DrawingImage(drawing());
    EXPECT_EQ(Run({{TYPE_STRING, "GROUP"},
                   {TYPE_STRING, "C"},
                   {TYPE_STRING, "*"},
                   {TYPE_STRING, ""},
                   {TYPE_ENAME, Name(line)},
                   {TYPE_STRING, ""}}),
              STATUS_ERROR);
    EXPECT_THAT(Transcript(), HasSubstr("A release 12 drawing keeps no groups."));
    EXPECT_TRUE(SameImage(DrawingImage(drawing()), before));
}

} // namespace
} // namespace host::testing
