// INSERT and -INSERT: references of the drawing's blocks with their attributes, and of drawing files
// found by path or by name, which define the block and bring what its entities name.
#include "block_fixtures.h"
#include "command_test_support.h"

#include "commands/entity_edit.h"
#include "geometry/vector.h"

#include "host/dxf.h"
#include "host/entity_data.h"

#include "standin/paths.h"

#include <gmock/gmock.h>

#include <fstream>

namespace host::testing {
namespace {

using ::testing::HasSubstr;

// Inserts blocks and DXF files through the command interpreter and checks the reference, its
// attributes and the block definition that results. Tests with files first build a drawing, write
// it under the session's work folder and switch to a new drawing, so that whatever is found there
// afterwards came in with the insert. Paths are handed to the commands in Windows form, while the
// tests write the files by their Linux paths. Since the answers are given in one list, each test
// has to supply exactly as many as the command asks for; a surplus one is read as the next
// command.
constexpr double kTol = 1e-9;

class InsertCommandTest : public CommandTest {
protected:
    // Reports a missing group itself, because the origin it returns could pass for a real point.
    Vec3 PointAt(Slot slot, int code) {
        const Group* group = Object(slot).Find(code);
        if (!group)
            ADD_FAILURE() << "no group " << code << " in " << Object(slot).type();
        return group ? Vec3::From(group->point().data()) : Vec3{};
    }
    double Real(Slot slot, int code, double absent = 0.0) {
        const Group* group = Object(slot).Find(code);
        return group ? group->real() : absent;
    }
    static std::string Windows(const std::string& linuxPath) {
        std::string path;
        EXPECT_TRUE(standin::LinuxToWindowsPath(linuxPath, path));
        return path;
    }
    // Block "TAGS": a line and three attribute definitions, the second constant.
    void MakeTags() {
        // The three definitions differ on purpose. UPPER is plain, KIND is constant (flag 2) and
        // so gets neither a prompt nor an attribute, and LOWER is placed by its alignment point in
        // group 11 with a vertical alignment in group 74.
        double origin[3] = {0, 0, 0}, end[3] = {4, 0, 0}, upper[3] = {1, 1, 0}, lower[3] = {1, -1, 0};
        MakeBlock("TAGS", origin,
                  {sds_buildlist(TYPE_GROUP0, "LINE", 10, origin, 11, end, 0),
                   sds_buildlist(TYPE_GROUP0, "ATTDEF", 10, upper, 40, 0.5, 1, "u?", 3, "Upper text", 2,
                                 "UPPER", 70, 0, 0),
                   sds_buildlist(TYPE_GROUP0, "ATTDEF", 10, origin, 40, 0.5, 1, "fixed", 3, "", 2, "KIND", 70,
                                 2, 0),
                   sds_buildlist(TYPE_GROUP0, "ATTDEF", 10, lower, 11, lower, 40, 0.5, 1, "", 3, "Lower text",
                                 2, "LOWER", 70, 0, 72, 0, 74, 3, 0)},
                  2);
    }
    // The value is narrowed to 16 bits, so it has to lie within -32768 to 32767. A failed ASSERT
    // leaves only this helper; the test itself goes on.
    void SetVariable(const char* name, int value) {
        ResultBuffer rb{};
        rb.type = TYPE_SHORT;
        rb.value.integer = static_cast<int16_t>(value);
        ASSERT_EQ(sds_setvar(name, &rb), STATUS_OK);
    }
};

TEST_F(InsertCommandTest, ReferenceWithAttributesPlacedByItsScaleAndRotation) {
    MakeTags();
    ASSERT_EQ(Run({{TYPE_STRING, "-INSERT"},
                   {TYPE_STRING, "tags"},
                   PointItem(TYPE_POINT3D, 10, 20),
                   {TYPE_STRING, "2"},
                   {TYPE_STRING, ""},
                   {TYPE_STRING, "90"},
                   {TYPE_STRING, "X=1000"},
                   {TYPE_STRING, "Y=2000"}}),
              STATUS_OK);
    Slot insert = drawing().LastEntity();
    ASSERT_EQ(Object(insert).type(), "INSERT");
    EXPECT_EQ(Object(insert).Text(2), "TAGS");
    EXPECT_NEAR(Real(insert, 41), 2, kTol);
    // The Y scale was answered with "", which takes over the X scale of 2.
    EXPECT_NEAR(Real(insert, 42), 2, kTol);
    EXPECT_NEAR(Real(insert, 50), 90, kTol);
    EXPECT_EQ(Object(insert).Find(66)->integer(), 1);
    const std::vector<Slot>& children = Object(insert).children();
    // Two attributes and the SEQEND. The constant KIND adds none, and the values went to UPPER and
    // LOWER in the order of their definitions.
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(Object(children[0]).Text(2), "UPPER");
    EXPECT_EQ(Object(children[0]).Text(1), "X=1000");
    // (1, 1) scaled by 2 and turned a quarter: (-2, 2) from (10, 20).
    Vec3 upper = PointAt(children[0], 10);
    EXPECT_NEAR(upper.x, 8, kTol);
    EXPECT_NEAR(upper.y, 22, kTol);
    // Text height 0.5 times scale 2.
    EXPECT_NEAR(Real(children[0], 40), 1, kTol);
    EXPECT_NEAR(Real(children[0], 50), 90, kTol);
    EXPECT_EQ(Object(children[1]).Text(1), "Y=2000");
    EXPECT_EQ(Object(children[1]).Find(74)->integer(), 3);
    // (1, -1) scaled by 2 is (2, -2); a quarter turn makes it (2, 2), which from (10, 20) gives
    // (12, 22).
    Vec3 lower = PointAt(children[1], 11);
    EXPECT_NEAR(lower.x, 12, kTol);
    EXPECT_NEAR(lower.y, 22, kTol);
    EXPECT_EQ(Object(children[2]).type(), "SEQEND");
    EXPECT_EQ(Interpreter::Get().runningCommand(), "");
}

TEST_F(InsertCommandTest, WithoutAttributeRequestsTheDefaultsAreTaken) {
    MakeTags();
    // With ATTREQ at 0 no values are asked for, so the command ends at the rotation. Otherwise
    // "._erase" below would be taken as the value of UPPER.
    SetVariable("ATTREQ", 0);
    Slot line = AddLine(0, 0, 1, 1);
    ASSERT_EQ(Run({{TYPE_STRING, "INSERT"},
                   {TYPE_STRING, "TAGS"},
                   PointItem(TYPE_POINT3D, 0, 0),
                   {TYPE_STRING, ""},
                   {TYPE_STRING, ""},
                   {TYPE_STRING, ""},
                   {TYPE_STRING, "._erase"},
                   {TYPE_ENAME, Name(line)},
                   {TYPE_STRING, ""}}),
              STATUS_OK);
    EXPECT_TRUE(Object(line).erased());
    Slot insert = drawing().LastEntity();
    // The attributes are still made; they take the default texts of their definitions.
    ASSERT_EQ(Object(insert).children().size(), 3u);
    EXPECT_EQ(Object(Object(insert).children()[0]).Text(1), "u?");
    // A scale of 1 is the default and is not stored as a group.
    EXPECT_EQ(Object(insert).Find(41), nullptr);
}

TEST_F(InsertCommandTest, DrawingFileDefinesTheBlockAndBringsWhatItNames) {
    // The file: a line on DEFPOINTS, a reference of its own block, based at (1, 1).
    Drawing& source = session().NewDrawing();
    // The Add and Make helpers work on the current drawing, which is the new source.
    AddLayer("DEFPOINTS", 7);
    double origin[3] = {0, 0, 0}, end[3] = {1, 0, 0};
    MakeBlock("INNER", origin, {sds_buildlist(TYPE_GROUP0, "LINE", 10, origin, 11, end, 0)});
    AddLine(1, 1, 5, 1, "DEFPOINTS");
    ASSERT_TRUE(MakeEntity(
        source, {Group::Text(0, "INSERT"), Group::Text(2, "INNER"), Group::Point(10, 3, 3, 0)}, nullptr));
    // The file's INSBASE becomes the base point of the block, checked further down as x = 1.
    ASSERT_EQ(Words({"INSBASE", "1,1"}), STATUS_OK);
    std::string path = session().WorkPath("Mark.dxf");
    std::string error;
    ASSERT_TRUE(WriteDxfFile(source, path, &error)) << error;

    session().NewDrawing();
    // Makes sure the new drawing starts without INNER, else finding it after the insert would
    // prove nothing.
    ASSERT_EQ(drawing().FindBlock("INNER"), nullptr);
    // The path has no extension and differs in case from Mark.dxf. Its c_str() belongs to a
    // temporary that lives until the end of this statement; a list of items kept in a variable
    // would need the string kept too.
    ASSERT_EQ(Run({{TYPE_STRING, "_.insert"},
                   {TYPE_STRING, Windows(session().WorkPath("MARK")).c_str()},
                   PointItem(TYPE_POINT3D, 10, 0),
                   {TYPE_STRING, "1"},
                   {TYPE_STRING, "1"},
                   {TYPE_STRING, "0"}}),
              STATUS_OK);
    const BlockDef* mark = drawing().FindBlock("MARK");
    ASSERT_NE(mark, nullptr);
    EXPECT_NE(drawing().FindBlock("INNER"), nullptr);
    EXPECT_NE(drawing().FindRecord(Table::Layer, "DEFPOINTS"), 0u);
    EXPECT_NEAR(Vec3::From(drawing().Object(mark->block)->Find(10)->point().data()).x, 1, kTol);
    std::vector<std::string> types;
    // Erased objects keep their slots in the container, so they have to be skipped to see the
    // current contents.
    for (Slot slot : drawing().container(mark->container).slots)
        if (!drawing().Object(slot)->erased())
            types.emplace_back(drawing().Object(slot)->type());
    EXPECT_EQ(types, (std::vector<std::string>{"BLOCK", "LINE", "INSERT", "ENDBLK"}));
    EXPECT_EQ(Object(drawing().LastEntity()).Text(2), "MARK");

    // A second insert reads the file again and replaces the definition without a question.
    std::ofstream(path, std::ios::binary)
        << "  0\nSECTION\n  2\nENTITIES\n  0\nCIRCLE\n  8\n0\n 10\n0\n 20\n0\n"
           " 30\n0\n 40\n1\n  0\nENDSEC\n  0\nEOF\n";
    // The stream above was a temporary, closed at the end of its statement, so the file is
    // complete before it is read here.
    ASSERT_EQ(Run({{TYPE_STRING, "_.insert"},
                   {TYPE_STRING, Windows(path).c_str()},
                   PointItem(TYPE_POINT3D, 0, 0),
                   {TYPE_STRING, "1"},
                   {TYPE_STRING, "1"},
                   {TYPE_STRING, "0"}}),
              STATUS_OK);
    types.clear();
    // This reads through the mark found before the second insert, so it relies on the block
    // keeping its BlockDef and its container when it is redefined.
    for (Slot slot : drawing().container(mark->container).slots)
        if (!drawing().Object(slot)->erased())
            types.emplace_back(drawing().Object(slot)->type());
    // Nothing of the first definition remains beside the new circle.
    EXPECT_EQ(types, (std::vector<std::string>{"BLOCK", "CIRCLE", "ENDBLK"}));
}

TEST_F(InsertCommandTest, BareNameIsTheDrawingsBlockElseAFileAlongTheSearchPath) {
    MakeTags();
    std::string folder = session().WorkPath("symbols");
    ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
    std::string error;
    {
        // One circle is written under two names: DOT, which the drawing lacks, and tags, which
        // clashes with a block it has.
        Drawing& file = session().NewDrawing();
        AddCircle(0, 0, 2);
        ASSERT_TRUE(WriteDxfFile(file, folder + "/DOT.DXF", &error)) << error;
        ASSERT_TRUE(WriteDxfFile(file, folder + "/tags.dxf", &error)) << error;
    }
    session().NewDrawing();
    // Blocks belong to a drawing, so the new one needs its own TAGS.
    MakeTags();
    ResultBuffer path{};
    path.type = TYPE_STRING;
    // A named string, because the result buffer holds only a pointer, which must stay valid during
    // sds_setvar.
    std::string searchPath = Windows(folder);
    path.value.string = searchPath.data();
    ASSERT_EQ(sds_setvar("SRCHPATH", &path), STATUS_OK);
    SetVariable("ATTREQ", 0);
    ASSERT_EQ(Words({"INSERT", "dot", "0,0", "", "", ""}), STATUS_OK);
    const BlockDef* dot = drawing().FindBlock("DOT");
    ASSERT_NE(dot, nullptr);
    // BLOCK, CIRCLE and ENDBLK.
    EXPECT_EQ(drawing().container(dot->container).slots.size(), 3u);
    // TAGS is the drawing's own block: the file of that name is not read.
    ASSERT_EQ(Words({"INSERT", "tags", "0,0", "", "", ""}), STATUS_OK);
    // Two attributes and the SEQEND come from the block TAGS; the circle in tags.dxf would have
    // given none.
    EXPECT_EQ(Object(drawing().LastEntity()).children().size(), 3u);
}

TEST_F(InsertCommandTest, MissingOrBinaryFilesAndZeroScalesInsertNothing) {
    Slot line = AddLine(0, 0, 1, 1);
    std::string binary = session().WorkPath("solid.dwg");
    // The length of 10 is passed because the text would otherwise end at its first zero byte.
    std::ofstream(binary, std::ios::binary) << std::string("AC1015\0\0\0\0", 10);
    struct Case {
        std::vector<std::string> words;
        const char* message;
    };
    MakeTags();
    const Case cases[] = {
        {{"INSERT", "nowhere"}, "Cannot find the drawing file \"nowhere\"."},
        {{"INSERT", Windows(binary)}, "is a binary drawing; only DXF text can be inserted."},
        {{"INSERT", "TAGS", "0,0", "0"}, "A scale factor of 0 is not allowed; nothing was inserted."},
    };
    // The items hold pointers into the strings of cases, so word has to stay a reference: a copy
    // would be gone before sds_cmd runs.
    for (const Case& c : cases) {
        std::vector<Item> items;
        for (const std::string& word : c.words)
            items.push_back({TYPE_STRING, word.c_str()});
        // What follows a refusal is dropped, not run as commands.
        items.push_back({TYPE_STRING, "._erase"});
        items.push_back({TYPE_ENAME, Name(line)});
        items.push_back({TYPE_STRING, ""});
        Chain chain(items);
        EXPECT_EQ(sds_cmd(chain.head()), STATUS_ERROR) << c.message;
        EXPECT_THAT(Transcript(), HasSubstr(c.message));
        EXPECT_FALSE(Object(line).erased());
        // The line is still the last entity, so no reference was added, even for TAGS, whose block
        // exists and whose scale alone was refused.
        EXPECT_EQ(drawing().LastEntity(), line);
    }
}

} // namespace
} // namespace host::testing
