// The coordinate annotation's block drawing in the host folder: the line the leader meets and the
// two attribute definitions, upper then lower, placed by their alignment point.
#include "blocks_test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace blocks_testing;

TEST(CoordinateBlock, DrawingHoldsTheLineThenUpperAndLowerAttributes) {
    host::TestSession session(VORL_HOST_DIR);
    std::string error;
    ASSERT_NE(session.Open(std::string(VORL_HOST_DIR) + "/dedodeDoz/_dimzb1.dwg", &error), nullptr) << error;
    std::vector<std::string> kinds;
    EntityName entity, next;
    for (int status = sds_entnext(nullptr, &entity); status == STATUS_OK;
         status = sds_entnext(&entity, &next)) {
        if (!kinds.empty())
            entity = next;
        kinds.push_back(GroupOf(entity, 0) + " " + GroupOf(entity, 2));
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"LINE ?", "ATTDEF UPPER", "ATTDEF LOWER"}));
    std::vector<EntityName> definitions = EntitiesOfType("ATTDEF");
    ASSERT_EQ(definitions.size(), 2u);
    EXPECT_EQ(GroupOf(definitions[0], 74), "1");
    EXPECT_EQ(GroupOf(definitions[1], 74), "3");
    EXPECT_EQ(GroupOf(definitions[0], 40), "3");
    EXPECT_EQ(GroupOf(definitions[0], 11), "1,1,0");
    EXPECT_EQ(GroupOf(definitions[1], 11), "1,-1,0");
    EXPECT_EQ(GroupOf(EntitiesOfType("LINE")[0], 11), "24,0,0");
}

} // namespace
