// GROUPUNNAME, GROUPEXPLODE, BURST, BTRIM and BEXTEND.
#include "blocks_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

namespace {

using namespace blocks_testing;
using ::testing::HasSubstr;

// Locks a layer that has objects on it already (a locked layer takes no new objects).
void LockLayer(const char* name) {
    ResultBuffer* record = sds_tblsearch("LAYER", name, 0);
    // Bit 4 of the layer's group 70 marks it as locked. Setting it with OR keeps the other flags
    // as they were.
    for (ResultBuffer* node = record; node; node = node->next)
        if (node->type == 70)
            node->value.integer |= 4;
    EXPECT_EQ(sds_entmod(record), STATUS_OK);
    sds_relrb(record);
}

// The "_.chprop" commands the library sent, each selection set item written "<selection set>".
Commands ChpropCommands(const host::TestSession& session) {
    // The name of a selection set can change from run to run, so it is masked before the commands
    // are compared with fixed lists. Only this copy is changed, not the session's record.
    Commands commands = CommandsNamed(session, {"_.chprop"});
    for (std::vector<std::string>& command : commands)
        for (std::string& item : command)
            if (item.rfind("<Selection set", 0) == 0)
                item = "<selection set>";
    return commands;
}

void AppendList(ResultBuffer* list, ResultBuffer* more) {
    // The list must have at least one node, since its first node is read without a check.
    // Afterwards both lists form one chain and are released together.
    while (list->next)
        list = list->next;
    list->next = more;
}

TEST(GroupUnname, GroupsTheUnlockedObjectsOfTheSelection) {
    struct Case {
        const char* what;
        bool pickFirst;
        bool withLocked;
        const char* shown;
    };
    const Case cases[] = {
        {"the objects selected before the command", true, false, ""},
        {"a selection with objects on a locked layer", false, true, "\n1个在锁定图层上。\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        MakeLayer("FIXED", 0);
        EntityName a = Line("0", 0), b = Line("0", 2), locked = Line("FIXED", 4);
        // The lines on FIXED have to exist before the layer is locked, so this call follows their
        // creation.
        LockLayer("FIXED");
        std::vector<std::string> lines;
        std::string selection = c.withLocked ? Select({a, b, locked}) : Select({a, b});
        // Selected beforehand, the objects are taken over by the command without a prompt.
        // Otherwise the command asks twice: once for the selection and once more for the empty
        // line that ends it, which is the 2 counted below.
        if (c.pickFirst)
            lines = {selection, "GROUPUNNAME"};
        else
            lines = {"GROUPUNNAME", selection, ""};
        RunLines(session, lines);
        // Only the two unlocked lines are in the group, in the order they were selected. *A1 is
        // the name the host gives to the first unnamed group.
        EXPECT_EQ(Groups(),
                  (std::map<std::string, std::vector<std::string>>{{"*A1", {Handle(a), Handle(b)}}}));
        EXPECT_THAT(session.Transcript(), HasSubstr(c.shown));
        EXPECT_EQ(CountOf(session.Transcript(), "Select objects:"), c.pickFirst ? 0 : 2);
        EXPECT_EQ(LiveSelectionSets(), 0u);
    }
}

TEST(GroupUnname, AllOnLockedLayersMakesNoGroup) {
    host::TestSession session(VORL_HOST_DIR);
    MakeLayer("FIXED", 0);
    EntityName a = Line("FIXED", 0), b = Line("FIXED", 2);
    LockLayer("FIXED");
    RunLines(session, {"GROUPUNNAME", Select({a, b}), ""});
    EXPECT_TRUE(Groups().empty());
    EXPECT_THAT(session.Transcript(), HasSubstr("\n2个在锁定图层上。\n"));
    // With no object left over, the command must not start -GROUP at all, as it would wait for a
    // selection that never comes.
    EXPECT_TRUE(CommandsNamed(session, {"-GROUP"}).empty());
}

TEST(GroupExplode, DissolvesEveryGroupOfTheSelectedObjectsOnce) {
    host::TestSession session(VORL_HOST_DIR);
    MakeLayer("FIXED", 0);
    EntityName a1 = Line("0", 0), a2 = Line("0", 2), b1 = Line("0", 4), b2 = Line("0", 6), c1 = Line("0", 8);
    EntityName lockedMember = Line("FIXED", 10), d1 = Line("0", 12);
    // This sets up four groups: A with two lines, an unnamed one with two, C with one, and D with
    // a line on FIXED and one on layer 0. FIXED is locked only after D exists. GROUPEXPLODE then
    // gets both members of A, one of the unnamed group and the locked member of D.
    RunLines(session, {"-GROUP",
                       "",
                       "A",
                       "",
                       Select({a1, a2}),
                       "",
                       "-GROUP",
                       "",
                       "*",
                       "",
                       Select({b1, b2}),
                       "",
                       "-GROUP",
                       "",
                       "C",
                       "",
                       Select({c1}),
                       "",
                       "-GROUP",
                       "",
                       "D",
                       "",
                       Select({lockedMember, d1}),
                       "",
                       "-LAYER",
                       "LO",
                       "FIXED",
                       "",
                       "GROUPEXPLODE",
                       Select({a1, a2, b2, lockedMember}),
                       ""});
    // C stays because none of its members was selected. D stays because its only selected member
    // is on a locked layer, although its other member could be changed.
    EXPECT_EQ(Groups(), (std::map<std::string, std::vector<std::string>>{
                            {"C", {Handle(c1)}}, {"D", {Handle(lockedMember), Handle(d1)}}}));
    // A is exploded once even though both of its members were selected; a second attempt would
    // name a group that no longer exists.
    EXPECT_EQ(CommandsNamed(session, {"-group"}), (Commands{{"-group", "e", "A"}, {"-group", "e", "*A1"}}));
    EXPECT_EQ(LiveSelectionSets(), 0u);
}

TEST(GroupExplode, AllSelectedOnLockedLayersChangesNothing) {
    host::TestSession session(VORL_HOST_DIR);
    MakeLayer("FIXED", 0);
    EntityName a = Line("FIXED", 0);
    RunLines(session, {"-GROUP", "", "A", "", Select({a}), "", "-LAYER", "LO", "FIXED", "", "GROUPEXPLODE",
                       Select({a}), ""});
    EXPECT_EQ(Groups().size(), 1u);
    // With every selected object on a locked layer, the command answers with an error code and the
    // group remains.
    EXPECT_EQ(AnswerOf(session, "C:groupexplode"), LINK_ERROR);
}

// Block B: a line on layer "0" of colour and linetype BYBLOCK, a line on L1 of colour 3, a variable
// attribute definition V and a constant one C.
void BurstBlock() {
    // The layers are made before the entities that refer to them.
    MakeLayer("L1", 0);
    MakeLayer("REF", 0);
    Point3 origin = {0, 0, 0}, end = {1, 0, 0}, up = {0, 1, 0}, at = {0, -1, 0}, low = {0, -2, 0};
    // Each piece covers one rule of BURST: a line that takes its properties from the reference, a
    // line with its own layer and colour that must stay as it is, an attribute with a value in
    // each reference, and one whose text comes from the definition.
    runtime_testing::MakeBlock({
        sds_buildlist(TYPE_GROUP0, "BLOCK", 2, "B", 70, 2, 10, origin, 0),
        sds_buildlist(TYPE_GROUP0, "LINE", 8, "0", 62, 0, 6, "BYBLOCK", 10, origin, 11, end, 0),
        sds_buildlist(TYPE_GROUP0, "LINE", 8, "L1", 62, 3, 10, origin, 11, up, 0),
        sds_buildlist(TYPE_GROUP0, "ATTDEF", 8, "0", 10, at, 40, 1.0, 1, "", 3, "V?", 2, "V", 70, 0, 0),
        sds_buildlist(TYPE_GROUP0, "ATTDEF", 8, "0", 10, low, 40, 1.0, 1, "CONST", 3, "", 2, "C", 70, 2, 0),
        sds_buildlist(TYPE_GROUP0, "ENDBLK", 0),
    });
}

// A reference of B at (x, 0) on REF with its colour (-1: none) and one invisible, middle-aligned
// attribute V whose field length is 5.
EntityName BurstInsert(double x, int colour, int space = 0) {
    Point3 at = {x, 0, 0}, place = {x, -1, 0};
    ResultBuffer* insert =
        sds_buildlist(TYPE_GROUP0, "INSERT", 8, "REF", 2, "B", 66, 1, 10, at, 67, space, 0);
    // Without group 62 the reference has the colour BYLAYER, which differs from an explicit colour
    // 0, BYBLOCK.
    if (colour >= 0)
        AppendList(insert, sds_buildlist(62, colour, 0));
    // In an ATTRIB group 73 is the field length and group 74 the vertical alignment, while in a
    // TEXT the alignment is group 73. The values 5 and 2 differ, so a copy that doesn't move the
    // group is noticed.
    runtime_testing::MakeBlock({insert,
                                sds_buildlist(TYPE_GROUP0, "ATTRIB", 8, "0", 10, place, 40, 1.0, 1, "val", 2,
                                              "V", 70, 1, 67, space, 72, 1, 11, place, 73, 5, 74, 2, 0),
                                sds_buildlist(TYPE_GROUP0, "SEQEND", 8, "REF", 67, space, 0)});
    // sds_entlast returns the last main entity, so this is the INSERT and not its ATTRIB or
    // SEQEND.
    EntityName made = {};
    sds_entlast(&made);
    return made;
}

TEST(Burst, PiecesTakeTheReferencesPropertiesAndAttributesBecomeTexts) {
    host::TestSession session(VORL_HOST_DIR);
    BurstBlock();
    EntityName insert = BurstInsert(10, 5);
    RunLines(session, {"BURST", Select({insert}), ""});
    EXPECT_TRUE(IsErased(insert));
    EXPECT_TRUE(EntitiesOfType("ATTDEF").empty());
    std::vector<EntityName> texts = EntitiesOfType("TEXT");
    // The texts are read by index below, so a wrong count must end the test here.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(GroupOf(texts[0], 1), "val");
    EXPECT_EQ(GroupOf(texts[0], 8), "REF") << "a text on layer 0 moves to the reference's layer";
    EXPECT_EQ(GroupOf(texts[0], 73), "2") << "the attribute's vertical alignment, not its field length";
    EXPECT_EQ(GroupOf(texts[1], 1), "CONST");
    std::vector<EntityName> lines = EntitiesOfType("LINE");
    ASSERT_EQ(lines.size(), 2u);
    // The first line lay on layer 0 with BYBLOCK properties, so it takes layer REF and colour 5
    // from the reference. The reference has no linetype of its own, which gives BYLAYER.
    EXPECT_EQ(GroupOf(lines[0], 8), "REF");
    EXPECT_EQ(GroupOf(lines[0], 62), "5");
    EXPECT_EQ(GroupOf(lines[0], 6), "BYLAYER");
    // The second line has its own layer and colour, and the property changes must not reach it.
    EXPECT_EQ(GroupOf(lines[1], 8), "L1");
    EXPECT_EQ(GroupOf(lines[1], 62), "3");
    // Layer, colour and linetype are set by three separate commands, in this order.
    EXPECT_EQ(ChpropCommands(session), (Commands{{"_.chprop", "<selection set>", "", "_LA", "REF", ""},
                                                 {"_.chprop", "<selection set>", "", "_C", "5", ""},
                                                 {"_.chprop", "<selection set>", "", "_LI", "BYLAYER", ""}}));
    // Each progress mark follows a carriage return, so it overwrites the one before it. The
    // positions show the order in which the marks first appear.
    std::string transcript = session.Transcript();
    std::size_t first = transcript.find("\r\\"), second = transcript.find("\r|"),
                third = transcript.find("\r/");
    EXPECT_NE(first, std::string::npos);
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
    EXPECT_EQ(LiveSelectionSets(), 0u);
}

TEST(Burst, ColourTextOfTheReference) {
    struct Case {
        int colour;
        const char* text;
    };
    // Colour 0 is sent as BYBLOCK, an ordinary number as its digits, and a reference without group
    // 62 as BYLAYER.
    for (const Case& c : {Case{0, "BYBLOCK"}, Case{7, "7"}, Case{-1, "BYLAYER"}}) {
        SCOPED_TRACE(c.text);
        host::TestSession session(VORL_HOST_DIR);
        BurstBlock();
        EntityName insert = BurstInsert(10, c.colour);
        RunLines(session, {"BURST", Select({insert}), ""});
        Commands colour;
        // Item 3 of a command is the property option, after the command name, the selection set
        // and the empty line that ends the selection.
        for (const std::vector<std::string>& command : ChpropCommands(session))
            if (command[3] == "_C")
                colour.push_back(command);
        EXPECT_EQ(colour, (Commands{{"_.chprop", "<selection set>", "", "_C", c.text, ""}}));
    }
}

TEST(Burst, OnlyReferencesOfTheCurrentSpaceAreSelected) {
    host::TestSession session(VORL_HOST_DIR);
    BurstBlock();
    EntityName model = BurstInsert(10, 5);
    EntityName paper = BurstInsert(20, 5, 1);
    // Both references are offered, but the filter accepts only group 67 equal to 0, so the one in
    // paper space is left alone.
    RunLines(session, {"BURST", Select({model, paper}), ""});
    EXPECT_TRUE(IsErased(model));
    EXPECT_FALSE(IsErased(paper));
    // The call is read by index next, so there must be exactly one. The filter is the last
    // argument of sds_ssget.
    ASSERT_EQ(session.Calls().Calls("sds_ssget").size(), 1u);
    EXPECT_EQ(session.Calls().Calls("sds_ssget")[0].arguments.back(), "((0 . \"INSERT\") (67 . 0))");
}

TEST(Burst, InPaperSpaceTheFilterTakesPaperSpaceReferences) {
    host::TestSession session(VORL_HOST_DIR);
    SetVariable("CTAB", "Layout1");
    // Cancelling at the selection is enough here: the call with its filter has already been
    // recorded, and no block is needed.
    RunLines(session, {"BURST", "::escape"});
    ASSERT_EQ(session.Calls().Calls("sds_ssget").size(), 1u);
    EXPECT_EQ(session.Calls().Calls("sds_ssget")[0].arguments.back(), "((0 . \"INSERT\") (67 . 1))");
}

TEST(Burst, ReferenceThatStaysKeepsNoCopiesOfItsAttributes) {
    host::TestSession session(VORL_HOST_DIR);
    Xref("XR", {"0"});
    MakeLayer("REF", 0);
    Point3 at = {0, 0, 0};
    // The reference points to an external reference, which can't be exploded, so it stays in the
    // drawing. Its attribute must not remain as a separate text beside it.
    runtime_testing::MakeBlock(
        {sds_buildlist(TYPE_GROUP0, "INSERT", 8, "REF", 2, "XR", 66, 1, 10, at, 0),
         sds_buildlist(TYPE_GROUP0, "ATTRIB", 8, "REF", 10, at, 40, 1.0, 1, "val", 2, "V", 0),
         sds_buildlist(TYPE_GROUP0, "SEQEND", 0)});
    EntityName insert = {};
    sds_entlast(&insert);
    RunLines(session, {"BURST", Select({insert}), ""});
    EXPECT_FALSE(IsErased(insert));
    EXPECT_TRUE(EntitiesOfType("TEXT").empty());
}

TEST(TrimStarters, HostCommandRunsAfterTheSettingsAreBack) {
    struct Case {
        const char* command;
        const char* prompt;
        double end; // where the picked line's right end lies afterwards
    };
    for (const Case& c : {Case{"BTRIM", "Select object to trim or [Fence]: ", 5},
                          Case{"BEXTEND", "Select object to extend: ", 5}}) {
        SCOPED_TRACE(c.command);
        host::TestSession session(VORL_HOST_DIR);
        // The edge stands at x = 5. For BTRIM the line reaches x = 10 and crosses it; for BEXTEND
        // it ends at x = 3, short of it. Both commands must bring the right end to x = 5.
        Point3 from = {0, 0, 0}, to = {std::string(c.command) == "BTRIM" ? 10.0 : 3.0, 0, 0};
        Point3 edgeFrom = {5, -5, 0}, edgeTo = {5, 5, 0};
        EntityName line = runtime_testing::Make(sds_buildlist(TYPE_GROUP0, "LINE", 10, from, 11, to, 0));
        EntityName edge =
            runtime_testing::Make(sds_buildlist(TYPE_GROUP0, "LINE", 10, edgeFrom, 11, edgeTo, 0));
        // Both variables are set to 1 beforehand, so a command that turned one off and didn't
        // restore it would show up in the checks below.
        SetVariable("CMDECHO", 1);
        SetVariable("HIGHLIGHT", 1);
        // The picked point decides which end changes. At x = 8 it lies beyond the edge, so the
        // part from 5 to 10 is cut off; at x = 2.5 it is nearer to the right end at 3, so that end
        // is extended.
        std::string pick = "::pick " + Handle(line) + (std::string(c.command) == "BTRIM" ? " 8,0" : " 2.5,0");
        RunLines(session, {c.command, Select({edge}), "", pick, ""});
        EXPECT_THAT(session.Transcript(), HasSubstr(c.prompt));
        EXPECT_EQ(GroupOf(line, 11), "5,0,0");
        EXPECT_EQ(Variable("CMDECHO"), 1);
        EXPECT_EQ(Variable("HIGHLIGHT"), 1);
        // The host's own command is started by a single message, which a second call would repeat.
        EXPECT_EQ(session.Calls().Calls("sds_sendmessage").size(), 1u);
    }
}

} // namespace
