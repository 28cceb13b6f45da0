// Value lists and the host's heap: every block handed out comes back exactly once, strings are
// freed by the kinds of the group codes, and a block given back twice is caught, not freed twice.
#include "host/harness.h"
#include "host/resbuf.h"

#include "sds_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace host {
namespace {

using testing::HostList;

// The types read back show that the argument list ends at the bare 0, which is not stored as a
// node. A group of code 0 therefore has to be passed as TYPE_GROUP0, or it would end the list at
// once. The code in front of each value tells the host what C type to read next, so a value of
// another type would misread the arguments after it.
TEST(Lists, BuildListTakesEachKindOfValue) {
    TestSession session;
    Point3 point = {1, 2, 3};
    EntityName name{{4, 5}};
    HostList list(sds_buildlist(TYPE_GROUP0, "LINE", 8, "WALL", 10, point, 40, 2.5, 62, 3, 90, 70000, -1,
                                &name, -4, "<OR", 1000, "data", TYPE_LIST_BEGIN, TYPE_STRING, "s",
                                TYPE_LIST_END, 0));
    ASSERT_TRUE(list);
    EXPECT_EQ(list.Types(), (std::vector<int>{TYPE_GROUP0, 8, 10, 40, 62, 90, -1, -4, 1000, TYPE_LIST_BEGIN,
                                              TYPE_STRING, TYPE_LIST_END}));
    EXPECT_EQ(list.Text(TYPE_GROUP0), "LINE");
    EXPECT_EQ(list.Text(8), "WALL");
    EXPECT_EQ(list.Find(10)->value.point[2], 3.0);
    EXPECT_EQ(list.Find(40)->value.real, 2.5);
    EXPECT_EQ(list.Find(62)->value.integer, 3);
    // 70000 does not fit in 16 bits, so a list that kept group 90 as a short would fail here,
    // while the 3 of group 62 would not show it.
    EXPECT_EQ(list.Find(90)->value.longInteger, 70000);
    EXPECT_TRUE(testing::SameName(list.Find(-1)->value.name, name));
    EXPECT_EQ(list.Text(-4), "<OR");
    // The host copies the texts it is given.
    EXPECT_NE(list.Find(8)->value.string, nullptr);
    // TYPE_GROUP0 prints as 0, a point prints without the dot, and the list markers become the
    // parentheses around "s".
    EXPECT_EQ(FormatList(list.get()), "((0 . \"LINE\") (8 . \"WALL\") (10 1 2 3) (40 . 2.5) (62 . 3) (90 . "
                                      "70000) (-1 . <Entity name: 4,5>) "
                                      "(-4 . \"<OR\") (1000 . \"data\") (\"s\"))");
}

TEST(Lists, RelrbFreesStringsByTheKindsOfGroupCodes) {
    TestSession session;
    // One node per kind: string codes get a host string, the others values that are no pointers.
    const int stringCodes[] = {0,    1,    9,    100,  102, 300,         309,
                               1000, 1001, 1005, 1009, -4,  TYPE_STRING, TYPE_GROUP0};
    const int otherCodes[] = {
        10,   38,   40,   59, 60, 79,        90,         99,         210,       330,        369,      1010,
        1040, 1070, 1071, -1, -2, TYPE_REAL, TYPE_POINT, TYPE_SHORT, TYPE_LONG, TYPE_ENAME, TYPE_NIL, TYPE_T};
    ResultBuffer* head = nullptr;
    // The tail points at the link to fill next, so the first node, which sets head, needs no case
    // of its own.
    ResultBuffer** tail = &head;
    for (int code : stringCodes) {
        *tail = sds_newrb(code);
        (*tail)->value.string = static_cast<char*>(sds_malloc(8));
        std::strcpy((*tail)->value.string, "text");
        tail = &(*tail)->next;
    }
    for (int code : otherCodes) {
        *tail = sds_newrb(code);
        (*tail)->value.point[0] = 1e300; // a bit pattern no allocator handed out
        (*tail)->value.point[1] = 12345.0;
        tail = &(*tail)->next;
    }
    EXPECT_GT(session.Heap().live, 0u);
    // Both mistakes show in the counters below. A string code taken for a plain value leaves its
    // text live, and a plain value taken for a string passes the bits of 1e300 to the heap as a
    // pointer and raises badFrees.
    sds_relrb(head);
    HeapStats heap = session.Heap();
    EXPECT_EQ(heap.live, 0u);
    EXPECT_EQ(heap.badFrees, 0u);
    EXPECT_EQ(heap.allocations, heap.frees);
}

TEST(Lists, ABlockGivenBackTwiceOrNotHandedOutIsCaught) {
    TestSession session;
    void* block = sds_malloc(16);
    sds_free(block);
    sds_free(block);
    char onStack[8];
    sds_free(onStack);
    sds_free(nullptr);
    EXPECT_EQ(sds_relrb(nullptr), STATUS_OK);
    HeapStats heap = session.Heap();
    // The two are the second release of the block and the address on the stack; releasing null is
    // not counted.
    EXPECT_EQ(heap.badFrees, 2u);
    EXPECT_EQ(heap.live, 0u);
}

TEST(Lists, ManyBlocksGivenBackInAnyOrderAreEachKnownOnce) {
    TestSession session;
    std::vector<void*> blocks;
    for (int i = 0; i < 5000; ++i)
        blocks.push_back(sds_malloc(static_cast<size_t>(1 + i % 40)));
    // A fixed shuffle: every seventh, then the rest backwards.
    std::vector<void*> order;
    for (std::size_t i = 0; i < blocks.size(); i += 7)
        order.push_back(blocks[i]);
    // The index is unsigned, so it is tested before it is lowered; the body still sees 0 and the
    // loop ends without wrapping round.
    for (std::size_t i = blocks.size(); i-- > 0;)
        if (i % 7 != 0)
            order.push_back(blocks[i]);
    for (std::size_t i = 0; i < order.size(); ++i) {
        sds_free(order[i]);
        // The repeat follows directly, with no allocation in between, so the address cannot
        // already belong to a new block. It happens at 0, 1000, 2000, 3000 and 4000, which gives
        // the 5 bad frees below; frees stays at 5000 because refused ones are not counted there.
        if (i % 1000 == 0)
            sds_free(order[i]); // given back twice
    }
    HeapStats heap = session.Heap();
    EXPECT_EQ(heap.allocations, 5000u);
    EXPECT_EQ(heap.frees, 5000u);
    EXPECT_EQ(heap.badFrees, 5u);
    EXPECT_EQ(heap.live, 0u);
}

TEST(Lists, NewNodesAreEmpty) {
    TestSession session;
    HostList node(sds_newrb(TYPE_STRING));
    ASSERT_TRUE(node);
    EXPECT_EQ(node.get()->type, TYPE_STRING);
    EXPECT_EQ(node.get()->next, nullptr);
    // The value has to start as null, because the node is released as a string node when the test
    // ends.
    EXPECT_EQ(node.get()->value.string, nullptr);
}

TEST(Lists, HostListsComeBackBalanced) {
    TestSession session;
    {
        Point3 from = {0, 0, 0};
        Point3 to = {1, 1, 0};
        HostList made(sds_buildlist(TYPE_GROUP0, "LINE", 10, from, 11, to, 0));
        ASSERT_EQ(sds_entmake(made.get()), STATUS_OK);
        EntityName line;
        ASSERT_EQ(sds_entlast(&line), STATUS_OK);
        HostList read(sds_entget(&line));
        ResultBuffer variable{};
        ASSERT_EQ(sds_getvar("CLAYER", &variable), STATUS_OK);
        // The result buffer is a local variable and no HostList owns it, so just the string inside
        // is given back. The closing brace then releases both lists before the counters are read.
        sds_free(variable.value.string);
    }
    HeapStats heap = session.Heap();
    EXPECT_EQ(heap.live, 0u);
    EXPECT_EQ(heap.badFrees, 0u);
    // Without this, a heap that counted nothing would pass the two checks above.
    EXPECT_GT(heap.allocations, 10u);
}

} // namespace
} // namespace host
