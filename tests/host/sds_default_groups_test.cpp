// The groups a file leaves out, as lists give them: texts completed at their places, dimension
// styles with every variable of their release; the stored objects and the saved file unchanged.
#include "host_test_support.h"
#include "sds_support.h"

#include "database/default_groups.h"
#include "selection/filter.h"

#include "host/dxf.h"
#include "host/harness.h"
#include "host/session.h"

#include <gtest/gtest.h>

#include <fstream>

namespace host {
namespace {

using testing::HostList;

std::vector<int> CodesAfter(const HostList& list, int first) {
    std::vector<int> codes;
    bool past = false;
    for (ResultBuffer* node = list.get(); node; node = node->next) {
        if (past)
            codes.push_back(node->type);
        past = past || node->type == first;
    }
    return codes;
}

class DefaultGroupsTest : public ::testing::Test {
protected:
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
    const DbObject& Stored(const char* handle) {
        Drawing& drawing = session_.drawing();
        return *drawing.Object(drawing.FindHandle(std::stoull(handle, nullptr, 16)));
    }

    TestSession session_;
};

TEST_F(DefaultGroupsTest, TextsGetTheGroupsTheFileLeftOutAtTheirPlaces) {
    std::string before = WriteDxf(session_.drawing());
    GroupList stored = Stored("17B").groups();
    HostList text = Get("17B");
    EXPECT_EQ(CodesAfter(text, 40), (std::vector<int>{1, 50, 41, 51, 7, 71, 72, 11, 210, 100, 73}));
    EXPECT_EQ(text.Text(7), "Standard");
    EXPECT_EQ(text.Find(41)->value.real, 1.0);
    EXPECT_EQ(text.Find(72)->value.integer, 0);

    HostList mtext = Get("179");
    ASSERT_NE(mtext.Find(7), nullptr);
    ASSERT_NE(mtext.Find(11), nullptr);
    ASSERT_NE(mtext.Find(50), nullptr);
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
    std::erase_if(groups, [](const Group& g) { return g.code() == 11; });
    drawing.SetGroups(slot, groups);
    HostList list(sds_entget(&name));
    EXPECT_NEAR(list.Find(11)->value.point[0], 0.0, 1e-12);
    EXPECT_NEAR(list.Find(11)->value.point[1], 1.0, 1e-12);

    HostList pointed(sds_buildlist(TYPE_GROUP0, "MTEXT", 10, origin, 40, 2.0, 1, "b", 11, direction, 0));
    ASSERT_EQ(sds_entmakex(pointed.get(), &name), STATUS_OK);
    slot = drawing.LastEntity();
    groups = drawing.Object(slot)->groups();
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
    for (int first : {40, 140})
        for (int code = first; code <= first + 8; ++code)
            expected.push_back(code);
    for (int first : {71, 170})
        for (int code = first; code <= first + 8 + (first == 170); ++code)
            expected.push_back(code);
    for (int code = 270; code <= 289; ++code)
        expected.push_back(code);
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
    groups.insert(groups.begin() + static_cast<std::ptrdiff_t>(drawing.Object(style)->xdataStart()),
                  Group::Pointer(343, drawing.Object(record)->handle()));
    drawing.SetGroups(style, groups);
    HostList list(sds_tblsearch("DIMSTYLE", "ISO-25", 0));
    EXPECT_EQ(list.Text(6), "*Model_Space");
    EXPECT_EQ(list.Find(343), nullptr);
}

TEST_F(DefaultGroupsTest, FilterTestsAnAbsentGroupWithItsDefault) {
    Drawing& drawing = session_.drawing();
    const DbObject& text = *drawing.Object(drawing.FindHandle(0x17B));
    auto matches = [&](ResultBuffer* chain) {
        HostList owned(chain);
        int errorNumber = 0;
        std::optional<SelectionFilter> filter = SelectionFilter::Compile(owned.get(), errorNumber);
        EXPECT_TRUE(filter.has_value());
        return filter && filter->Matches(text);
    };
    EXPECT_TRUE(matches(sds_buildlist(7, "STANDARD", 0)));
    EXPECT_TRUE(matches(sds_buildlist(41, 1.0, 0)));
    EXPECT_FALSE(matches(sds_buildlist(41, 2.0, 0)));
    EXPECT_FALSE(matches(sds_buildlist(7, "NOTES", 0)));
    EXPECT_EQ(DefaultGroup(nullptr, "LINE", 7), std::nullopt);
}

} // namespace
} // namespace host
