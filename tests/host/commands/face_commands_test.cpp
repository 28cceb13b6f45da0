// 3DFACE and SOLID: the corners they keep, further pieces on the last edge, the system of a solid
// under a turned UCS, and a solid's group 70 written back by sds_entmod.
#include "command_test_support.h"

#include "host/dxf.h"
#include "host/session.h"

#include <gmock/gmock.h>

namespace host::testing {
namespace {

class FaceCommandsTest : public CommandTest {
protected:
    std::vector<Slot> Made(const char* type) {
        std::vector<Slot> slots;
        for (Slot slot = drawing().FirstEntity(); slot; slot = drawing().NextEntity(slot))
            if (Object(slot).type() == type)
                slots.push_back(slot);
        return slots;
    }
    // Groups 10 to 13 as "x,y,z" texts.
    std::vector<std::string> Corners(Slot slot) {
        std::vector<std::string> corners;
        for (int code = 10; code <= 13; ++code) {
            const auto& p = Object(slot).Find(code)->point();
            char text[96];
            std::snprintf(text, sizeof text, "%g,%g,%g", p[0] + 0.0, p[1] + 0.0, p[2] + 0.0);
            corners.push_back(text);
        }
        return corners;
    }
    // Three-dimensional points (TYPE_POINT items take their z from the elevation).
    int Points(const char* command, std::initializer_list<std::array<double, 3>> points,
               bool enterAtEnd = true) {
        std::vector<Item> items{{TYPE_STRING, command}};
        for (const auto& p : points)
            items.push_back(PointItem(TYPE_POINT3D, p[0], p[1], p[2]));
        if (enterAtEnd)
            items.push_back({TYPE_STRING, ""});
        return RunItems(items);
    }
    int RunItems(const std::vector<Item>& items);
};

int FaceCommandsTest::RunItems(const std::vector<Item>& items) {
    Chain chain(items);
    return sds_cmd(chain.head());
}

TEST_F(FaceCommandsTest, AFaceKeepsItsWorldCornersAndGoesOnFromItsLastEdge) {
    ASSERT_EQ(Points("3DFACE", {{0, 0, 0}, {4, 0, 0}, {4, 3, 1}, {0, 3, 1}, {4, 6, 2}, {0, 6, 2}}),
              STATUS_OK);
    std::vector<Slot> faces = Made("3DFACE");
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_THAT(Corners(faces[0]), ::testing::ElementsAre("0,0,0", "4,0,0", "4,3,1", "0,3,1"));
    EXPECT_THAT(Corners(faces[1]), ::testing::ElementsAre("0,3,1", "4,3,1", "4,6,2", "0,6,2"));
    EXPECT_EQ(Object(faces[0]).Find(70)->integer(), 0);
    EXPECT_EQ(Interpreter::Get().runningCommand(), "");
    EntityName last = {};
    ASSERT_EQ(sds_entlast(&last), STATUS_OK);
    EXPECT_EQ(last.word[0], static_cast<std::int64_t>(faces[1]));
}

TEST_F(FaceCommandsTest, EnterAtTheFourthPointRepeatsTheThird) {
    for (const char* command : {"3DFACE", "_.solid"}) {
        SCOPED_TRACE(command);
        ASSERT_EQ(Run({{TYPE_STRING, command},
                       PointItem(TYPE_POINT, 0, 0),
                       PointItem(TYPE_POINT, 2, 0),
                       PointItem(TYPE_POINT, 1, 2),
                       {TYPE_STRING, ""},
                       {TYPE_STRING, ""}}),
                  STATUS_OK);
        EntityName last = {};
        ASSERT_EQ(sds_entlast(&last), STATUS_OK);
        Slot made = static_cast<Slot>(last.word[0]);
        EXPECT_THAT(Corners(made), ::testing::ElementsAre("0,0,0", "2,0,0", "1,2,0", "1,2,0"));
    }
}

TEST_F(FaceCommandsTest, ASolidKeepsTheOrderGivenInTheSystemOfTheUcsNormalAndTakesGroup70) {
    ASSERT_EQ(Points("SOLID", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 2, 0}, {1, 2, 0}}), STATUS_OK);
    std::vector<Slot> solids = Made("SOLID");
    ASSERT_EQ(solids.size(), 2u);
    EXPECT_THAT(Corners(solids[0]), ::testing::ElementsAre("0,0,0", "1,0,0", "0,1,0", "1,1,0"));
    EXPECT_THAT(Corners(solids[1]), ::testing::ElementsAre("0,1,0", "1,1,0", "0,2,0", "1,2,0"));
    EXPECT_EQ(Object(solids[0]).Find(210), nullptr);
    // sds_entmod with a colour and a group 70 at the head of the list.
    EntityName name = Name(solids[0]);
    ResultBuffer* list = sds_entget(&name);
    ResultBuffer* flags = sds_buildlist(70, 1, 62, 3, 0);
    flags->next->next = list;
    EXPECT_EQ(sds_entmod(flags), STATUS_OK);
    sds_relrb(flags);
    EXPECT_EQ(Object(solids[0]).Find(70)->integer(), 1);
    EXPECT_EQ(Object(solids[0]).Find(62)->integer(), 3);
    // Under a UCS turned about x, the corners are kept in the system of its normal (0, -1, 0).
    ASSERT_EQ(Words({"UCS", "3P", "0,0,0", "1,0,0", "0,0,1"}), STATUS_OK);
    ASSERT_EQ(Points("SOLID", {{0, 0, 0}, {2, 0, 0}, {0, 3, 0}, {2, 3, 0}}), STATUS_OK);
    EntityName last = {};
    ASSERT_EQ(sds_entlast(&last), STATUS_OK);
    const DbObject& turned = Object(static_cast<Slot>(last.word[0]));
    ASSERT_NE(turned.Find(210), nullptr);
    EXPECT_NEAR(turned.Find(210)->point()[1], -1, 1e-12);
    // The UCS point (0, 3) is world (0, 0, 3); the normal's system by the arbitrary-axis rule has
    // x = (1, 0, 0) and y = (0, 0, 1), so it lies at (0, 3, 0) there.
    EXPECT_NEAR(turned.Find(12)->point()[0], 0, 1e-12);
    EXPECT_NEAR(turned.Find(12)->point()[1], 3, 1e-12);
    EXPECT_NEAR(turned.Find(11)->point()[0], 2, 1e-12);
}

TEST_F(FaceCommandsTest, EachRunIsOneUndoStep) {
    ASSERT_EQ(Points("3DFACE", {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}, {4, 6, 0}, {0, 6, 0}}),
              STATUS_OK);
    ASSERT_EQ(Points("SOLID", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}), STATUS_OK);
    ASSERT_EQ(Words({"U"}), STATUS_OK);
    EXPECT_TRUE(Made("SOLID").empty());
    EXPECT_EQ(Made("3DFACE").size(), 2u);
    ASSERT_EQ(Words({"U"}), STATUS_OK);
    EXPECT_TRUE(Made("3DFACE").empty());
}

} // namespace
} // namespace host::testing
