// The key table of selection sets and the host's heap: inserts, updates and removals in any order
// agree with a map, including removals inside runs of colliding keys.
#include "host/key_index.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>

namespace host {
namespace {

TEST(KeyIndex, AgreesWithAMapThroughInsertsUpdatesAndRemovals) {
    KeyIndex index;
    std::unordered_map<std::uint64_t, std::size_t> model;
    std::mt19937_64 random(7);
    // Few distinct keys, so that removals fall inside probe runs; the high word varies as a drawing's
    // id does in entity keys.
    std::uniform_int_distribution<std::uint64_t> keys(0, 3000);
    for (std::size_t step = 0; step < 200000; ++step) {
        const std::uint64_t key = keys(random) | (keys(random) % 3) << 32;
        switch (random() % 3) {
        case 0:
            EXPECT_EQ(index.Insert(key, step), model.emplace(key, step).second);
            break;
        case 1:
            index.Update(key, step);
            if (auto found = model.find(key); found != model.end())
                found->second = step;
            break;
        default:
            EXPECT_EQ(index.Erase(key), model.erase(key) == 1);
        }
        ASSERT_EQ(index.size(), model.size()) << step;
    }
    for (std::uint64_t low = 0; low <= 3000; ++low)
        for (std::uint64_t high = 0; high < 3; ++high) {
            const std::uint64_t key = low | high << 32;
            const std::size_t* position = index.Find(key);
            auto found = model.find(key);
            ASSERT_EQ(position != nullptr, found != model.end()) << key;
            if (position) {
                EXPECT_EQ(*position, found->second);
            }
        }
    index.Reserve(100000);
    EXPECT_EQ(index.size(), model.size());
    EXPECT_FALSE(index.Contains(KeyIndex::kNoKey - 1));
}

} // namespace
} // namespace host
