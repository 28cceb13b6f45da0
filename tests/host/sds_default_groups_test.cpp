// The groups a file leaves out, as lists give them: texts completed at their places, dimension
// styles with every variable of their release; the stored objects and the saved file unchanged.
#include "host_test_support.h"
#include "sds_support.h"

#include "commands/undo.h"
#include "database/default_groups.h"
#include "selection/filter.h"

#include "host/dxf.h"
#include "host/harness.h"
#include "host/session.h"
#include "standin/testfiles.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace host {
namespace {

using testing::HostList;

// Gives the codes that follow the first node of type `first`, in list order; the result is empty
// when no node has that type.
std::vector<int> CodesAfter(const HostList& list, int first) {
    std::vector<int> codes;
    bool past = false;
    for (ResultBuffer* node = list.get(); node; node = node->next) {
        if (past)
            codes.push_back(node->type);
        // Set only after the push above, so the node that matches first is not listed itself,
        // while later nodes of the same type are.
        past = past || node->type == first;
    }
    return codes;
}

// Every test starts from a freshly opened release 2000 drawing. Get shows an object as the sds
// calls list it and Stored shows the groups the database holds, so a test can compare the view
// with what lies beneath it.
class DefaultGroupsTest : public ::testing::Test {
protected:
    // A skip or a failed assertion here also keeps the test body from running, so the tests can
    // count on an open drawing.
    void SetUp() override {
        if (!testing::HaveFixtures())
            GTEST_SKIP() << "the shared fixtures are not there";
        std::string error;
        ASSERT_TRUE(session_.Open(testing::FixtureFolder() + "/r2000-example.dxf", &error)) << error;
    }
    HostList Get(const char* handle) {
        EntityName name;
        EXPECT_EQ(sds_handent(handle, &name), STATUS_OK) << handle;
        return HostList(sds_entget(&name));
    }
    // Handles are hexadecimal text, so "17B" is parsed in base 16 to 379. The result refers to the
    // object in the drawing and is no copy.
    const DbObject& Stored(const char* handle) {
        Drawing& drawing = session_.drawing();
        return *drawing.Object(drawing.FindHandle(std::stoull(handle, nullptr, 16)));
    }

    TestSession session_;
};

TEST_F(DefaultGroupsTest, TextsGetTheGroupsTheFileLeftOutAtTheirPlaces) {
    std::string before = WriteDxf(session_.drawing());
    // A copy, so that the comparison at the end sets the groups of now against those from before
    // the list was asked for.
    GroupList stored = Stored("17B").groups();
    HostList text = Get("17B");
    // The order matters as well as the presence: completed groups stand among those from the file,
    // and 73 comes after the second 100 marker.
    EXPECT_EQ(CodesAfter(text, 40), (std::vector<int>{1, 50, 41, 51, 7, 71, 72, 11, 210, 100, 73}));
    EXPECT_EQ(text.Text(7), "Standard");
    EXPECT_EQ(text.Find(41)->value.real, 1.0);
    EXPECT_EQ(text.Find(72)->value.integer, 0);

    HostList mtext = Get("179");
    ASSERT_NE(mtext.Find(7), nullptr);
    ASSERT_NE(mtext.Find(11), nullptr);
    ASSERT_NE(mtext.Find(50), nullptr);
    // Direction (1,0,0) and rotation 0 say the same thing, so the two completed groups agree with
    // each other.
    EXPECT_EQ(mtext.Find(11)->value.point[0], 1.0);
    EXPECT_EQ(mtext.Find(50)->value.real, 0.0);

    // The lists are views: the stored object and the saved file are as read.
    EXPECT_EQ(Stored("17B").groups(), stored);
    EXPECT_EQ(WriteDxf(session_.drawing()), before);
}

TEST_F(DefaultGroupsTest, AnMtextTakesItsDirectionFromItsRotationAndBack) {
    double origin[3] = {0, 0, 0};
    double direction[3] = {0, 1, 0};
    HostList turned(
        sds_buildlist(TYPE_GROUP0, "MTEXT", 10, origin, 40, 2.0, 1, "a", 50, 1.5707963267948966, 0));
    EntityName name;
    ASSERT_EQ(sds_entmakex(turned.get(), &name), STATUS_OK);
    Drawing& drawing = session_.drawing();
    Slot slot = drawing.LastEntity();
    GroupList groups = drawing.Object(slot)->groups();
    // Takes any direction out of the stored groups, so that the 11 in the next list has to be
    // worked out from the rotation: 1.5707963267948966 is a quarter turn, which gives (0,1,0).
    std::erase_if(groups, [](const Group& g) { return g.code() == 11; });
    drawing.SetGroups(slot, groups);
    HostList list(sds_entget(&name));
    EXPECT_NEAR(list.Find(11)->value.point[0], 0.0, 1e-12);
    EXPECT_NEAR(list.Find(11)->value.point[1], 1.0, 1e-12);

    HostList pointed(sds_buildlist(TYPE_GROUP0, "MTEXT", 10, origin, 40, 2.0, 1, "b", 11, direction, 0));
    ASSERT_EQ(sds_entmakex(pointed.get(), &name), STATUS_OK);
    slot = drawing.LastEntity();
    groups = drawing.Object(slot)->groups();
    // The reverse case: with 50 taken out of the stored groups, the rotation has to come from the
    // direction (0,1,0), again a quarter turn.
    std::erase_if(groups, [](const Group& g) { return g.code() == 50; });
    drawing.SetGroups(slot, groups);
    HostList again(sds_entget(&name));
    EXPECT_NEAR(again.Find(50)->value.real, 1.5707963267948966, 1e-12);
}

TEST_F(DefaultGroupsTest, DimensionStyleListsEveryVariableOfItsReleaseInOrder) {
    std::string before = WriteDxf(session_.drawing());
    HostList style(sds_tblsearch("DIMSTYLE", "ISO-25", 0));
    ASSERT_TRUE(style);
    std::vector<int> expected = {2, 70, 3, 4, 5, 6, 7};
    // Adds 40 to 48, then 140 to 148.
    for (int first : {40, 140})
        for (int code = first; code <= first + 8; ++code)
            expected.push_back(code);
    // The comparison counts as 1 for the second range only, so this adds 71 to 79 and then 170 to
    // 179.
    for (int first : {71, 170})
        for (int code = first; code <= first + 8 + (first == 170); ++code)
            expected.push_back(code);
    for (int code = 270; code <= 289; ++code)
        expected.push_back(code);
    // The arrow pointers 342 to 344 are not expected here, because lists give the arrows as names
    // in 5, 6 and 7.
    expected.insert(expected.end(), {340, 341, 371, 372});
    std::vector<int> codes = CodesAfter(style, 100);
    // The 100 markers stand before the record's name; after it come the variables.
    codes.erase(codes.begin(), std::find(codes.begin(), codes.end(), 2));
    EXPECT_EQ(codes, expected);
    // Left out by the file: the format's defaults.
    EXPECT_EQ(style.Find(40)->value.real, 1.0);
    EXPECT_EQ(style.Find(75)->value.integer, 0);
    EXPECT_EQ(style.Find(371)->value.integer, -2);
    // Kept from the file.
    EXPECT_EQ(style.Find(41)->value.real, 2.5);
    EXPECT_EQ(style.Find(278)->value.integer, 44);
    EXPECT_EQ(style.Text(5), "");
    EXPECT_EQ(WriteDxf(session_.drawing()), before);
}

TEST_F(DefaultGroupsTest, ArrowPointersAreListedAsBlockNames) {
    Drawing& drawing = session_.drawing();
    Slot style = drawing.FindRecord(Table::Dimstyle, "ISO-25");
    Slot record = drawing.FindRecord(Table::BlockRecord, "*Model_Space");
    ASSERT_NE(style, 0u);
    ASSERT_NE(record, 0u);
    GroupList groups = drawing.Object(style)->groups();
    // The pointer goes in ahead of the extended data, which has to stay at the end of an object's
    // groups. The index is read from the stored object but fits the copy, as the two are still
    // equal.
    groups.insert(groups.begin() + static_cast<std::ptrdiff_t>(drawing.Object(style)->xdataStart()),
                  Group::Pointer(343, drawing.Object(record)->handle()));
    drawing.SetGroups(style, groups);
    HostList list(sds_tblsearch("DIMSTYLE", "ISO-25", 0));
    // Pointer 343 shows up as the name in group 6, and the pointer itself is not listed. In the
    // same way 342 belongs to 5 and 344 to 7.
    EXPECT_EQ(list.Text(6), "*Model_Space");
    EXPECT_EQ(list.Find(343), nullptr);
}

// The arrow blocks the independent reader finds in a style of a saved file: DIMBLK, DIMBLK1 and
// DIMBLK2 separated by "|"; empty when python3-ezdxf is not installed.
std::string ArrowsRead(const std::string& path, const std::string& style) {
    // The script is passed with -c, so sys.argv[1] is the path and sys.argv[2] the style name. Its
    // print ends the output with a line feed, which the expected text must include.
    std::string command = "/usr/bin/python3 -c \"import ezdxf,sys\n"
                          "s = ezdxf.readfile(sys.argv[1]).dimstyles.get(sys.argv[2])\n"
                          "print('|'.join((s.dxf.dimblk, s.dxf.dimblk1, s.dxf.dimblk2)))\" '" +
                          path + "' '" + style + "' 2>&1";
    return standin::RunCommand(command).output;
}

// The name of the block record a stored arrow pointer (342 to 344) names, "" for none.
std::string PointedBlock(const Drawing& drawing, const DbObject& style, int code) {
    const Group* pointer = style.Find(code);
    // Goes from the pointer's handle to the record's slot and then to the record, whose group 2 is
    // the name. A style without the pointer and a handle that leads to no object both end in "".
    const DbObject* record = pointer ? drawing.Object(drawing.FindHandle(pointer->pointer())) : nullptr;
    return record ? std::string(record->Text(2)) : "";
}

TEST_F(DefaultGroupsTest, ArrowNamesAreStoredAsPointersToTheirBlocks) {
    Drawing& drawing = session_.drawing();
    std::string before = WriteDxf(drawing);
    Slot slot = drawing.FindRecord(Table::Dimstyle, "ISO-25");
    HostList style(sds_tblsearch("DIMSTYLE", "ISO-25", 0));
    ASSERT_TRUE(style);
    // Built-in arrowheads by either spelling (their blocks made), the default one, a block of the
    // drawing.
    HostList change(sds_buildlist(-1, &style.Find(-1)->value.name, 5, "_DOT", 6, "oblique", 7, "", 0));
    ASSERT_EQ(sds_entmod(change.get()), STATUS_OK);
    const DbObject& stored = *drawing.Object(slot);
    // Only pointers may be stored in this release; a name left beside its pointer could come to
    // contradict it.
    for (int code : {5, 6, 7})
        EXPECT_EQ(stored.Find(code), nullptr) << code;
    EXPECT_EQ(PointedBlock(drawing, stored, 342), "_DOT");
    EXPECT_EQ(PointedBlock(drawing, stored, 343), "_OBLIQUE");
    // The empty name in group 7 stands for the default arrowhead, which is stored as no pointer at
    // all.
    EXPECT_EQ(stored.Find(344), nullptr);
    const BlockDef* dot = drawing.FindBlock("_DOT");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(drawing.Object(drawing.container(dot->container).slots[1])->type(), "LWPOLYLINE");
    HostList list(sds_tblsearch("DIMSTYLE", "ISO-25", 0));
    EXPECT_EQ(list.Text(5), "_DOT");
    EXPECT_EQ(list.Text(6), "_OBLIQUE");
    EXPECT_EQ(list.Text(7), "");

    // The whole list given back keeps the pointers; a block of the drawing is found by its name.
    std::size_t blocks = drawing.blocks().size();
    ASSERT_EQ(sds_entmod(list.get()), STATUS_OK);
    EXPECT_EQ(drawing.Object(slot)->Find(5), nullptr);
    EXPECT_EQ(PointedBlock(drawing, *drawing.Object(slot), 342), "_DOT");
    EXPECT_EQ(PointedBlock(drawing, *drawing.Object(slot), 343), "_OBLIQUE");
    EXPECT_EQ(drawing.blocks().size(), blocks);
    HostList block(sds_buildlist(-1, &style.Find(-1)->value.name, 7, "BLOKO", 0));
    ASSERT_EQ(sds_entmod(block.get()), STATUS_OK);
    // Asked for as "BLOKO" but found as "bloko", so the lookup ignores case and the record keeps
    // its own spelling.
    EXPECT_EQ(PointedBlock(drawing, *drawing.Object(slot), 344), "bloko");

    std::string path = session_.WorkPath("arrows.dxf");
    std::string error;
    ASSERT_TRUE(WriteDxfFile(drawing, path, &error)) << error;
    // The audit result is optional; without one, the checks by the outside reader are left out and
    // the test goes on.
    if (std::optional<testing::Audit> audit = testing::AuditDxf(path)) {
        EXPECT_EQ(audit->errors, 0) << audit->messages;
        EXPECT_EQ(ArrowsRead(path, "ISO-25"), "_DOT|_OBLIQUE|bloko\n");
    }

    // Each change is one undo step, the arrow blocks made with it.
    UndoLog::Get().UndoUnits(drawing, 3);
    EXPECT_EQ(drawing.FindBlock("_DOT"), nullptr);
    EXPECT_EQ(WriteDxf(drawing), before);
}

TEST_F(DefaultGroupsTest, AStyleNamingNoBlockIsRefusedAndReleaseTwelveKeepsTheNames) {
    Drawing& drawing = session_.drawing();
    // One name is unknown and the other is a built-in arrowhead, to show that a refusal is
    // complete: neither the style nor the block for "_DOT" may remain.
    HostList missing(sds_buildlist(TYPE_GROUP0, "DIMSTYLE", 2, "PFEIL", 70, 0, 5, "NOSUCH", 6, "_DOT", 0));
    EXPECT_EQ(sds_entmake(missing.get()), STATUS_ERROR);
    EXPECT_EQ(testing::Errno(), 39);
    EXPECT_EQ(drawing.FindRecord(Table::Dimstyle, "PFEIL"), 0u);
    EXPECT_EQ(drawing.FindBlock("_DOT"), nullptr);
    HostList shown(sds_tblsearch("DIMSTYLE", "ISO-25", 0));
    // The same unknown name given to an existing style, so that sds_entmod is held to the rule as
    // well as sds_entmake.
    HostList change(sds_buildlist(-1, &shown.Find(-1)->value.name, 5, "NOSUCH", 0));
    EXPECT_EQ(sds_entmod(change.get()), STATUS_ERROR);
    EXPECT_EQ(testing::Errno(), 39);

    // The name "PFEIL" is still free because the first attempt left no record. "ArchTick" has no
    // underscore and mixed case, yet leads to the block "_ARCHTICK".
    HostList made(sds_buildlist(TYPE_GROUP0, "DIMSTYLE", 2, "PFEIL", 70, 0, 5, "ArchTick", 0));
    ASSERT_EQ(sds_entmake(made.get()), STATUS_OK);
    const DbObject& style = *drawing.Object(drawing.FindRecord(Table::Dimstyle, "PFEIL"));
    EXPECT_EQ(PointedBlock(drawing, style, 342), "_ARCHTICK");
    EXPECT_EQ(style.Find(5), nullptr);

    std::string error;
    // The sds calls work on the newly opened drawing from here on, so the checks below go through
    // `old`.
    Drawing* old = session_.Open(testing::FixtureFolder() + "/r12-leader.dxf", &error);
    ASSERT_NE(old, nullptr) << error;
    HostList plain(sds_buildlist(TYPE_GROUP0, "DIMSTYLE", 2, "PFEIL", 70, 0, 5, "_DOT", 0));
    ASSERT_EQ(sds_entmake(plain.get()), STATUS_OK);
    // In release 12 the name itself is stored in group 5, so there is no pointer 342 and no arrow
    // block is made for it.
    const DbObject& kept = *old->Object(old->FindRecord(Table::Dimstyle, "PFEIL"));
    EXPECT_EQ(kept.Text(5), "_DOT");
    EXPECT_EQ(kept.Find(342), nullptr);
    EXPECT_EQ(old->FindBlock("_DOT"), nullptr);
}

TEST_F(DefaultGroupsTest, FilterTestsAnAbsentGroupWithItsDefault) {
    Drawing& drawing = session_.drawing();
    const DbObject& text = *drawing.Object(drawing.FindHandle(0x17B));
    // Takes over the chain it is given, compiles it into a filter and tries that on the one text.
    // A filter that does not compile fails the test and counts as no match, so the empty optional
    // is not dereferenced.
    auto matches = [&](ResultBuffer* chain) {
        HostList owned(chain);
        int errorNumber = 0;
        std::optional<SelectionFilter> filter = SelectionFilter::Compile(owned.get(), errorNumber);
        EXPECT_TRUE(filter.has_value());
        return filter && filter->Matches(text);
    };
    // The default is "Standard", so this match also shows that names are compared without regard
    // to case.
    EXPECT_TRUE(matches(sds_buildlist(7, "STANDARD", 0)));
    EXPECT_TRUE(matches(sds_buildlist(41, 1.0, 0)));
    // An absent group is compared by its default and does not match everything: the width factor
    // counts as 1.0, so 2.0 is turned down.
    EXPECT_FALSE(matches(sds_buildlist(41, 2.0, 0)));
    EXPECT_FALSE(matches(sds_buildlist(7, "NOTES", 0)));
    // A LINE has no text style to fall back on, and nullopt keeps "no default" apart from a
    // default that happens to be empty.
    EXPECT_EQ(DefaultGroup(nullptr, "LINE", 7), std::nullopt);
}

} // namespace
} // namespace host
