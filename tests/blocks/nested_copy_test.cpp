// NCOPY: nested picks rebuilt at top level through temporary blocks, then copied by the host.
#include "blocks_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace blocks_testing;
using ::testing::HasSubstr;

// A block of one line from base to base + (1, 0), based at base.
void LineBlock(const char* name, Point3 base, const char* reference = "", Point3 at = nullptr,
               int flags = 0) {
    // The end keeps the base's y and z, so a base of (10, 5, 0) gives a line from (10, 5, 0) to
    // (11, 5, 0).
    Point3 end = {base[0] + 1, base[1], base[2]};
    // Group code 0 would end the argument list of sds_buildlist, so TYPE_GROUP0 stands in for it
    // and the closing 0 is the terminator.
    std::vector<ResultBuffer*> lists = {sds_buildlist(TYPE_GROUP0, "BLOCK", 2, name, 70, flags, 10, base, 0),
                                        sds_buildlist(TYPE_GROUP0, "LINE", 8, "0", 10, base, 11, end, 0)};
    // Without a reference name the point is never read, which is why it may default to nullptr; a
    // caller that names a reference has to pass a point as well.
    if (*reference)
        lists.push_back(sds_buildlist(TYPE_GROUP0, "INSERT", 8, "0", 2, reference, 10, at, 0));
    lists.push_back(sds_buildlist(TYPE_GROUP0, "ENDBLK", 0));
    // The order of the lists matters: BLOCK opens the definition, the following entities go into
    // it and ENDBLK closes it. A list is released after its check because the failure message
    // still formats it.
    for (ResultBuffer* list : lists) {
        EXPECT_EQ(sds_entmake(list), STATUS_OK) << host::FormatList(list);
        sds_relrb(list);
    }
}

// The angle is in radians. One scale fills groups 41, 42 and 43, so a test that needs unequal
// scales has to build its own INSERT list.
EntityName Reference(const char* block, double x, double y, double angle = 0, double scale = 1) {
    Point3 at = {x, y, 0};
    return runtime_testing::Make(sds_buildlist(TYPE_GROUP0, "INSERT", 8, "0", 2, block, 10, at, 41, scale, 42,
                                               scale, 43, scale, 50, angle, 0));
}

// The start and end of every top-level line, "x,y,z x,y,z", in drawing order.
std::vector<std::string> TopLines() {
    std::vector<std::string> lines;
    for (const EntityName& line : EntitiesOfType("LINE"))
        lines.push_back(GroupOf(line, 10) + " " + GroupOf(line, 11));
    return lines;
}

// Walks the block table and keeps the names that begin with "REZ", whether the command or the test
// itself defined them. An empty result therefore means that no temporary block is left.
std::vector<std::string> RezBlocks() {
    std::vector<std::string> names;
    // The 1 rewinds the table to its first record and the 0 steps onward. Without the rewind, a
    // second call could start in the middle of the table.
    for (ResultBuffer* record = sds_tblnext("BLOCK", 1); record; record = sds_tblnext("BLOCK", 0)) {
        for (const ResultBuffer* node = record; node; node = node->next)
            if (node->type == 2 && std::string(node->value.string).rfind("REZ", 0) == 0)
                names.push_back(node->value.string);
        // The names are already copied into std::string, so releasing the record does not touch
        // the result.
        sds_relrb(record);
    }
    return names;
}

// The block names the library's "BLOCK" commands made, in order.
std::vector<std::string> TemporaryBlocks(const host::TestSession& session) {
    // Reads the recorded commands rather than the block table, so it also reports blocks that have
    // since been purged. Element 0 of a command is its name and element 1 the block name typed
    // after it.
    std::vector<std::string> names;
    for (const std::vector<std::string>& command : CommandsNamed(session, {"BLOCK"}))
        names.push_back(command[1]);
    return names;
}

// The reference at x = 10 shows the block's line from (10, 0) to (11, 0), and the pick hits its
// middle. The empty answer ends the picking, and the points 0,0 and 0,5 move the copy up by 5.
TEST(NestedCopy, LineOneLevelDownIsCopiedToTopLevel) {
    host::TestSession session(VORL_HOST_DIR);
    Point3 origin = {0, 0, 0};
    LineBlock("INNER", origin);
    Reference("INNER", 10, 0);
    RunLines(session, {"NCOPY", "::pick 10.5,0", "", "0,0", "0,5"});
    EXPECT_EQ(TopLines(), (std::vector<std::string>{"10,5,0 11,5,0"}));
    // Together these two checks show that the temporary block did exist and was purged: the table
    // has no REZ name, while the command record still holds REZ200.
    EXPECT_TRUE(RezBlocks().empty());
    EXPECT_EQ(TemporaryBlocks(session), (std::vector<std::string>{"REZ200"}));
    EXPECT_THAT(session.Transcript(), HasSubstr("\n指定基点:"));
    EXPECT_EQ(LiveSelectionSets(), 0u);
}

// OUTER at (10, 0) holds INNER at (0, 5), so the inner line shows from (10, 5) to (11, 5). Moving
// it by (100, 0) gives 110 to 111. OUTER's own line at y = 0 must not come along, hence a single
// top-level line.
TEST(NestedCopy, TwoLevelsUseTwoTemporaryBlocksAndPurgeBoth) {
    host::TestSession session(VORL_HOST_DIR);
    Point3 origin = {0, 0, 0}, up = {0, 5, 0};
    LineBlock("INNER", origin);
    LineBlock("OUTER", origin, "INNER", up);
    Reference("OUTER", 10, 0);
    RunLines(session, {"NCOPY", "::pick 10.5,5", "", "0,0", "100,0"});
    EXPECT_EQ(TopLines(), (std::vector<std::string>{"110,5,0 111,5,0"}));
    EXPECT_EQ(TemporaryBlocks(session), (std::vector<std::string>{"REZ200", "REZ201"}));
    EXPECT_TRUE(RezBlocks().empty());
}

// REZ200 belongs to the drawing here, so the command has to go on to REZ201. The drawing's block
// must also survive the clean-up, although no reference uses it.
TEST(NestedCopy, TakenTemporaryNameIsPassedOver) {
    host::TestSession session(VORL_HOST_DIR);
    Point3 origin = {0, 0, 0};
    LineBlock("INNER", origin);
    LineBlock("REZ200", origin);
    Reference("INNER", 10, 0);
    RunLines(session, {"NCOPY", "::pick 10.5,0", "", "0,0", "0,5"});
    EXPECT_EQ(TemporaryBlocks(session), (std::vector<std::string>{"REZ201"}));
    EXPECT_EQ(RezBlocks(), (std::vector<std::string>{"REZ200"}));
}

// The insertion point shows where the block's base lies, so the base has to be subtracted before
// scaling and turning. In the second case the line's end is (1, 0) from the base, becomes (2, 0)
// at scale 2 and (0, 2) after the quarter turn, which puts it at (100, 2).
TEST(NestedCopy, BlocksBasedOffTheOriginLandWhereTheyAreShown) {
    struct Case {
        // Bit 4 in the block flags marks an external reference; with flags 0 the block is an
        // ordinary one.
        const char* what;
        int flags;
        double angle, scale;
        const char* pick;
        const char* line;
    };
    const Case cases[] = {
        {"an external reference based at (10, 5, 0)", 4, 0, 1, "::pick 100.5,0", "100,0,0 101,0,0"},
        {"a block based at (10, 5, 0) turned 90 degrees at scale 2", 0, 1.5707963267948966, 2, "::pick 100,1",
         "100,0,0 100,2,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        Point3 base = {10, 5, 0};
        LineBlock("BASED", base, "", nullptr, c.flags);
        Reference("BASED", 100, 0, c.angle, c.scale);
        // Base and target point are the same, so the copy has to lie exactly over the picked line
        // and any error in the base offset shows directly in the coordinates.
        RunLines(session, {"NCOPY", c.pick, "", "0,0", "0,0"});
        std::vector<std::string> lines = TopLines();
        // Guards the index below. A failed ASSERT leaves the whole test, so the remaining cases
        // are then not run.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], c.line);
    }
}

// The new ATTDEF keeps the tag in group 2 and takes the attribute's value as its prompt in group
// 3, so the text "hello" is not lost when the attribute leaves its reference.
TEST(NestedCopy, AttributeBecomesAnAttributeDefinitionPromptedByItsValue) {
    host::TestSession session(VORL_HOST_DIR);
    AttributedBlock("TB", {"NAME"});
    EntityName insert = AttributedInsert("TB", "0", 10, {{"NAME", "hello"}});
    EntityName attribute;
    // Attributes follow their INSERT in the drawing database, so the next entity after the
    // reference is the NAME attribute.
    sds_entnext(&insert, &attribute);
    RunLines(session, {"NCOPY", Pick(attribute), "", "0,0", "0,5"});
    std::vector<EntityName> definitions = EntitiesOfType("ATTDEF");
    ASSERT_EQ(definitions.size(), 1u);
    EXPECT_EQ(GroupOf(definitions[0], 3), "hello");
    EXPECT_EQ(GroupOf(definitions[0], 2), "NAME");
    EXPECT_EQ(GroupOf(definitions[0], 10), "10,4,0");
}

// A pick on a vertex has to copy the whole polyline, since a vertex cannot stand alone. Both picks
// are already at top level and share one move of (0, 20), so the line goes from y = 10 to y = 30
// and the polyline from y = 0 to y = 20.
TEST(NestedCopy, TopLevelPicksAndVerticesCopyTheirObjects) {
    host::TestSession session(VORL_HOST_DIR);
    Point3 a = {0, 0, 0}, b = {5, 0, 0}, from = {0, 10, 0}, to = {1, 10, 0};
    runtime_testing::MakeBlock({sds_buildlist(TYPE_GROUP0, "POLYLINE", 66, 1, 70, 0, 0),
                                sds_buildlist(TYPE_GROUP0, "VERTEX", 10, a, 0),
                                sds_buildlist(TYPE_GROUP0, "VERTEX", 10, b, 0),
                                sds_buildlist(TYPE_GROUP0, "SEQEND", 0)});
    EntityName polyline;
    // Has to run before the LINE is made, or sds_entlast would return the line. It gives the
    // polyline's header and not its vertices or SEQEND, so sds_entnext then steps to the first
    // vertex.
    sds_entlast(&polyline);
    EntityName vertex;
    sds_entnext(&polyline, &vertex);
    EntityName line = runtime_testing::Make(sds_buildlist(TYPE_GROUP0, "LINE", 10, from, 11, to, 0));
    RunLines(session, {"NCOPY", Pick(vertex), Pick(line), "", "0,0", "0,20"});
    EXPECT_EQ(TopLines(), (std::vector<std::string>{"0,10,0 1,10,0", "0,30,0 1,30,0"}));
    std::vector<EntityName> polylines = EntitiesOfType("POLYLINE");
    // The original comes first in drawing order and the copy second, which is why index 1 is
    // examined below.
    ASSERT_EQ(polylines.size(), 2u);
    EntityName copied;
    sds_entnext(&polylines[1], &copied);
    EXPECT_EQ(GroupOf(copied, 10), "0,20,0");
}

// The polyline shows from (10, 0) to (14, 0) and is picked halfway. Both vertices are checked
// after the move by (0, 5), so a copy that took over just one of them would fail.
TEST(NestedCopy, VertexInsideABlockStandsForItsPolyline) {
    host::TestSession session(VORL_HOST_DIR);
    Point3 origin = {0, 0, 0}, a = {0, 0, 0}, b = {4, 0, 0};
    runtime_testing::MakeBlock(
        {sds_buildlist(TYPE_GROUP0, "BLOCK", 2, "POLY", 70, 0, 10, origin, 0),
         sds_buildlist(TYPE_GROUP0, "POLYLINE", 66, 1, 70, 0, 0),
         sds_buildlist(TYPE_GROUP0, "VERTEX", 10, a, 0), sds_buildlist(TYPE_GROUP0, "VERTEX", 10, b, 0),
         sds_buildlist(TYPE_GROUP0, "SEQEND", 0), sds_buildlist(TYPE_GROUP0, "ENDBLK", 0)});
    Reference("POLY", 10, 0);
    RunLines(session, {"NCOPY", "::pick 12,0", "", "0,0", "0,5"});
    std::vector<EntityName> polylines = EntitiesOfType("POLYLINE");
    ASSERT_EQ(polylines.size(), 1u) << session.Transcript();
    EntityName first, second;
    sds_entnext(&polylines[0], &first);
    sds_entnext(&first, &second);
    EXPECT_EQ(GroupOf(first, 10), "10,5,0");
    EXPECT_EQ(GroupOf(second, 10), "14,5,0");
    EXPECT_TRUE(RezBlocks().empty());
}

// The temporary work needs the current layer unlocked, so the lock has to be put back on either
// way out of the command. The loop runs the same setup once to a finished copy and once to Escape
// after an accepted pick.
TEST(NestedCopy, LockedCurrentLayerIsLockedAgainAfterCopyAndCancel) {
    for (bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancel" : "copy");
        host::TestSession session(VORL_HOST_DIR);
        Point3 origin = {0, 0, 0};
        LineBlock("INNER", origin);
        Reference("INNER", 10, 0);
        // Flag 4 is the locked bit of a layer; the same value is expected back at the end.
        MakeLayer("LK", 4);
        SetVariable("CLAYER", "LK");
        std::vector<std::string> lines = {"NCOPY", "::pick 10.5,0"};
        if (cancel)
            lines.push_back("::escape");
        else
            lines.insert(lines.end(), {"", "0,0", "0,5"});
        RunLines(session, lines);
        EXPECT_EQ(LayerFlags("LK"), 4);
        EXPECT_EQ(TopLines().size(), cancel ? 0u : 1u) << "a cancel leaves no temporary copy";
        // The whole list is compared, so a missing relock, a second unlock or a wrong order fails.
        // It is the same for the cancelled run.
        EXPECT_EQ(CommandsNamed(session, {"_.layer"}),
                  (Commands{{"_.layer", "_unlock", "LK", ""}, {"_.layer", "_lock", "LK", ""}}));
    }
}

// With an empty selection the command must stop before the host's COPY starts; no base point is
// supplied for it either.
TEST(NestedCopy, EnterWithNothingPickedSaysSo) {
    host::TestSession session(VORL_HOST_DIR);
    RunLines(session, {"NCOPY", ""});
    EXPECT_THAT(session.Transcript(), HasSubstr("功能COPY:没有有效的实体被选择."));
    EXPECT_TRUE(CommandsNamed(session, {"COPY"}).empty());
}

TEST(NestedCopy, AnObjectTheHostCannotMakeAgainIsDropped) {
    host::TestSession session(VORL_HOST_DIR);
    Point3 origin = {0, 0, 0};
    // The unusual radius gives the replacement below a text that nothing else in this test's data
    // contains.
    runtime_testing::MakeBlock({sds_buildlist(TYPE_GROUP0, "BLOCK", 2, "DOT", 70, 0, 10, origin, 0),
                                sds_buildlist(TYPE_GROUP0, "CIRCLE", 8, "0", 10, origin, 40, 0.123456, 0),
                                sds_buildlist(TYPE_GROUP0, "ENDBLK", 0)});
    Reference("DOT", 10, 0);
    // The host makes no circle of radius 0; a drawing file can still hold one.
    ReopenRenamed(session, "0.123456", "0.0");
    // No base points follow the empty answer, because the refused circle leaves nothing to copy
    // and the command ends with its message.
    RunLines(session, {"NCOPY", "::pick 10,0", ""});
    // The pick reached the circle, which the host refused to make again.
    std::vector<std::string> made;
    // The recorded calls prove that the command really tried the circle; the message alone would
    // also appear if the pick had missed.
    for (const auto& call : session.Calls().Calls("sds_entmake"))
        made.push_back(call.arguments.at(0));
    EXPECT_THAT(made, ::testing::Contains(::testing::HasSubstr("CIRCLE")));
    EXPECT_THAT(session.Transcript(), HasSubstr("功能COPY:没有有效的实体被选择."));
    // With no object made there is nothing to wrap, erase, purge or copy, so none of these
    // commands may run, and the original reference stays as it was.
    EXPECT_TRUE(CommandsNamed(session, {"BLOCK", "_.erase", "erase", "_.purge", "COPY"}).empty());
    EXPECT_TRUE(RezBlocks().empty());
    EXPECT_TRUE(EntitiesOfType("CIRCLE").empty());
    EXPECT_EQ(EntitiesOfType("INSERT").size(), 1u);
    EXPECT_EQ(LiveSelectionSets(), 0u);
}

TEST(NestedCopy, AReferenceTheHostCannotExplodeStaysWithItsBlockMadeVisible) {
    host::TestSession session(VORL_HOST_DIR);
    // INNER holds a polyline with an arc segment; OUTER holds INNER at its origin; OUTER is placed
    // at (100, 0) stretched twice along y, which no arc survives exactly, so its temporary
    // reference is not exploded.
    Point3 origin = {0, 0, 0}, a = {0, 0, 0}, b = {2, 0, 0}, c = {4, 0, 0};
    // The bulge of 1.0 follows the second vertex, so the piece from x = 2 to x = 4 is a half
    // circle and the piece from 0 to 2 is straight. The pick at (101, 0) meets the straight piece.
    runtime_testing::MakeBlock({sds_buildlist(TYPE_GROUP0, "BLOCK", 2, "INNER", 70, 0, 10, origin, 0),
                                sds_buildlist(TYPE_GROUP0, "LWPOLYLINE", 8, "0", 90, static_cast<int32_t>(3),
                                              70, 0, 10, a, 10, b, 42, 1.0, 10, c, 0),
                                sds_buildlist(TYPE_GROUP0, "ENDBLK", 0)});
    runtime_testing::MakeBlock({sds_buildlist(TYPE_GROUP0, "BLOCK", 2, "OUTER", 70, 0, 10, origin, 0),
                                sds_buildlist(TYPE_GROUP0, "INSERT", 8, "0", 2, "INNER", 10, origin, 0),
                                sds_buildlist(TYPE_GROUP0, "ENDBLK", 0)});
    Point3 at = {100, 0, 0};
    runtime_testing::Make(
        sds_buildlist(TYPE_GROUP0, "INSERT", 8, "0", 2, "OUTER", 10, at, 41, 1.0, 42, 2.0, 43, 1.0, 0));
    RunLines(session, {"NCOPY", "::pick 101,0", "", "0,0", "0,50"});
    EXPECT_EQ(TemporaryBlocks(session), (std::vector<std::string>{"REZ200", "REZ201"}));
    // REZ200 was exploded and is purged; REZ201 stays, as the copy refers to it.
    EXPECT_EQ(RezBlocks(), (std::vector<std::string>{"REZ201"}));
    std::vector<EntityName> references = EntitiesOfType("INSERT");
    // The original reference is first in drawing order and the copy second. The copy carries the
    // move of (0, 50) and keeps the y scale of 2.
    ASSERT_EQ(references.size(), 2u) << "the temporary reference is erased, its copy kept";
    EXPECT_EQ(GroupOf(references[0], 2), "OUTER");
    EXPECT_EQ(GroupOf(references[1], 2), "REZ201");
    EXPECT_EQ(GroupOf(references[1], 10), "100,50,0");
    EXPECT_EQ(GroupOf(references[1], 42), "2");
    // The pieces of the inner explosion were hidden inside REZ201; its redefinition shows them.
    ResultBuffer* record = sds_tblsearch("BLOCK", "REZ201", 0);
    ASSERT_NE(record, nullptr);
    // Group -2 of a block record holds the name of the block's first entity. It is copied out
    // before the record is released.
    EntityName first = {};
    for (const ResultBuffer* node = record; node; node = node->next)
        if (node->type == -2)
            first = node->value.name;
    sds_relrb(record);
    EXPECT_EQ(GroupOf(first, 0), "LWPOLYLINE");
    // Group 60 at 0 means visible, which is also the default when an entity lacks the group; a
    // piece left hidden would have 1 and fail here.
    EXPECT_THAT(GroupOf(first, 60), ::testing::AnyOf("0", "?"));
    EXPECT_TRUE(EntitiesOfType("LWPOLYLINE").empty()) << "nothing of the copy lies loose at top level";
    EXPECT_EQ(LiveSelectionSets(), 0u);
}

} // namespace
