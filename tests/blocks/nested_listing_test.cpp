// XLIST and -XLIST: what they tell of an object inside references, of an attribute and of a vertex.
#include "blocks_test_support.h"

#include <standin/user_boxes.h>
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace blocks_testing;
using ::testing::HasSubstr;
using ::testing::Not;

// Takes over the list: it is released here whether or not the host accepted it, so a caller must
// not use it again. The list is formatted for the message before that.
void Make(ResultBuffer* list) {
    EXPECT_EQ(sds_entmake(list), STATUS_OK) << host::FormatList(list);
    sds_relrb(list);
}

// A block holding one line from (0, 0) to (1, 0) on layer "WALL", with the colour when it is not
// negative and the linetype when one is named, and a reference to another block when one is named.
void LineBlock(const char* name, int colour, const char* linetype = "", const char* reference = "") {
    // The nested reference goes in at (0, 5), clear of the block's own line at y = 0, so a pick
    // can tell the two apart.
    Point3 start = {0, 0, 0}, end = {1, 0, 0}, up = {0, 5, 0};
    Make(sds_buildlist(TYPE_GROUP0, "BLOCK", 2, name, 70, 0, 10, start, 0));
    ResultBuffer* line = sds_buildlist(TYPE_GROUP0, "LINE", 8, "WALL", 10, start, 11, end, 0);
    // Colour 0 is a real value (by block) and has to be written, so the test is for negative
    // numbers; -1 leaves group 62 out altogether.
    if (colour >= 0)
        AppendNodes(&line, sds_buildlist(62, colour, 0));
    if (*linetype)
        AppendNodes(&line, sds_buildlist(6, linetype, 0));
    Make(line);
    if (*reference)
        Make(sds_buildlist(TYPE_GROUP0, "INSERT", 8, "0", 2, reference, 10, up, 0));
    Make(sds_buildlist(TYPE_GROUP0, "ENDBLK", 0));
}

// Scale and rotation are left to their defaults, so a block's line from 0 to 1 shows from x to x +
// 1.
EntityName Reference(const char* block, double x, const char* layer = "0") {
    Point3 at = {x, 0, 0};
    return runtime_testing::Make(sds_buildlist(TYPE_GROUP0, "INSERT", 8, layer, 2, block, 10, at, 0));
}

// Builds the expected text with its exact label spacing. Extra lines that belong between the kind
// and the layer, such as a block name, are passed inside kindLine.
std::string Listing(const std::string& kindLine, const char* layer, const char* colour,
                    const char* linetype) {
    return "\n对    象 : " + kindLine + "\n图    层 : " + layer + "\n颜    色 : " + colour +
           "\n线    型 : " + linetype + "\n";
}

// Colour number 3 is listed by its name, Green, and the layer is the line's own WALL rather than
// the reference's 0.
TEST(NestedListing, LineOneLevelDownIsListedItself) {
    host::TestSession session(VORL_HOST_DIR);
    MakeLayer("WALL", 0);
    LineBlock("INNER", 3, "CONTINUOUS");
    Reference("INNER", 10);
    RunLines(session, {"-XLIST", "::pick 10.5,0"});
    EXPECT_THAT(session.Transcript(), HasSubstr(Listing("LINE", "WALL", "Green", "CONTINUOUS")));
    EXPECT_EQ(AnswerOf(session, "C:-xlist"), 1);
}

// The pick meets the line of INNER, two levels down, yet the listing describes the reference to
// INNER that OUTER holds. Its layer 0 shows this, as the line itself is on WALL.
TEST(NestedListing, TwoLevelsListTheInnerReferenceWithItsBlockName) {
    host::TestSession session(VORL_HOST_DIR);
    MakeLayer("WALL", 0);
    LineBlock("INNER", -1);
    LineBlock("OUTER", -1, "", "INNER");
    Reference("OUTER", 10);
    RunLines(session, {"-XLIST", "::pick 10.5,5"});
    EXPECT_THAT(session.Transcript(),
                HasSubstr(Listing("BLOCK\n块    名 : INNER", "0", "Bylayer", "Bylayer")));
}

// Numbers with a name are shown by it and 12 is shown as a number. A line without a colour group
// (-1) reads the same as an explicit 256.
TEST(NestedListing, ColoursByNumberAndName) {
    struct Case {
        int colour;
        const char* shown;
    } cases[] = {{0, "Byblock"}, {256, "Bylayer"}, {12, "12"}, {7, "White"}, {-1, "Bylayer"}};
    for (const Case& c : cases) {
        host::TestSession session(VORL_HOST_DIR);
        MakeLayer("WALL", 0);
        LineBlock("INNER", c.colour);
        Reference("INNER", 10);
        RunLines(session, {"-XLIST", "::pick 10.5,0"});
        // The label of the next line is part of the match, so "12" cannot pass as the beginning of
        // a longer number.
        EXPECT_THAT(session.Transcript(), HasSubstr("\n颜    色 : " + std::string(c.shown) + "\n线    型"))
            << c.colour;
    }
}

// The tag and the text style from group 7 stand between the kind and the layer, which is why the
// expected text runs on to the layer label.
TEST(NestedListing, AttributeShowsTagThenStyle) {
    host::TestSession session(VORL_HOST_DIR);
    AttributedBlock("TB", {"NAME"});
    AttributedInsert("TB", "0", 10, {{"NAME", "PUMP"}});
    std::vector<EntityName> attributes = EntitiesOfType("ATTRIB");
    ASSERT_EQ(attributes.size(), 1u);
    RunLines(session, {"-XLIST", Pick(attributes[0])});
    EXPECT_THAT(session.Transcript(), HasSubstr("\n对    象 : ATTRIB\n属性标记 : NAME\n字 体 名 : " +
                                                GroupOf(attributes[0], 7) + "\n图    层"));
}

// The plain line is refused and the command asks again, so one run takes both picks. The polyline
// is accepted through its vertex although it lies at top level, and is listed under its own kind.
TEST(NestedListing, VertexIsListedAsPolylineAndPlainObjectsAreRefused) {
    host::TestSession session(VORL_HOST_DIR);
    Point3 a = {0, 0, 0}, b = {10, 0, 0};
    Make(sds_buildlist(TYPE_GROUP0, "POLYLINE", 8, "0", 66, 1, 70, 0, 0));
    Make(sds_buildlist(TYPE_GROUP0, "VERTEX", 8, "0", 10, a, 0));
    Make(sds_buildlist(TYPE_GROUP0, "VERTEX", 8, "0", 10, b, 0));
    Make(sds_buildlist(TYPE_GROUP0, "SEQEND", 8, "0", 0));
    EntityName plain = Line("0", 100);
    std::vector<EntityName> vertices = EntitiesOfType("VERTEX");
    ASSERT_FALSE(vertices.empty());
    RunLines(session, {"-XLIST", Pick(plain), Pick(vertices[0])});
    // A count of exactly one shows that the first pick was refused and the second was not.
    EXPECT_EQ(CountOf(session.Transcript(), "\n选择的对象不是块或外部参照中的对象."), 1);
    EXPECT_THAT(session.Transcript(), HasSubstr("\n对    象 : POLYLINE\n图    层 : 0"));
    EXPECT_EQ(session.Heap().live, 0u) << "the lists of refused and accepted picks are released";
}

TEST(NestedListing, BoxHoldsWhatTheCommandLinePrints) {
    host::TestSession session(VORL_HOST_DIR);
    MakeLayer("WALL", 0);
    LineBlock("INNER", 1);
    Reference("INNER", 10);
    // The record of shown boxes is kept outside the session, so it is emptied first to make the
    // count of one below belong to this run.
    standin::ClearShownBoxes();
    RunLines(session, {"XLIST", "::pick 10.5,0", "::ok"});
    ASSERT_EQ(standin::ShownMessageBoxes().size(), 1u);
    const standin::ShownMessageBox& box = standin::ShownMessageBoxes()[0];
    EXPECT_EQ(box.caption, "外部参照/块嵌套对象列表");
    // Compared in full, unlike the transcript checks, so the box must hold the listing and nothing
    // else. Colour 1 reads Red, and the linetype the block leaves out reads Bylayer.
    EXPECT_EQ(box.text, Listing("LINE", "WALL", "Red", "Bylayer"));
    EXPECT_EQ(box.type, MB_OK);
}

// Both outputs are checked, since a cancelled pick must neither open a box nor print a listing on
// the command line.
TEST(NestedListing, EscapeShowsNothing) {
    host::TestSession session(VORL_HOST_DIR);
    standin::ClearShownBoxes();
    RunLines(session, {"XLIST", "::escape"});
    EXPECT_TRUE(standin::ShownMessageBoxes().empty());
    EXPECT_THAT(session.Transcript(), Not(HasSubstr("对    象")));
}

} // namespace
