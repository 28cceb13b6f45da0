// The walk over the entities that follow a marker: what a host command made after it, main
// entities only, and the empty marker.
#include "runtime_test_support.h"

#include <toolbelt/entity_walk.h>

#include "host/session.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace runtime_testing;

// Draws entities in a fresh session, calls CollectEntitiesAfter with one of them as the marker and
// compares the members of the resulting selection set with the entities expected. Entities are
// told apart by the first word of their names, which Members reads out in set order. Each set that
// was made is freed by the test before its variable is used again or goes away.
EntityName Line(double x) {
    Point3 a = {x, 0, 0}, b = {x, 1, 0};
    return Make(sds_buildlist(TYPE_GROUP0, "LINE", 10, a, 11, b, 0));
}

// Gives an empty list when the length cannot be read, so a failed set shows up as a mismatch in
// the caller's comparison.
std::vector<int32_t> Members(const SelectionSetName& set) {
    std::vector<int32_t> slots;
    int32_t length = 0;
    if (sds_sslength(&set, &length) != STATUS_OK)
        return slots;
    for (int32_t i = 0; i < length; ++i) {
        EntityName member;
        EXPECT_EQ(sds_ssname(&set, i, &member), STATUS_OK);
        slots.push_back(member.word[0]);
    }
    return slots;
}

TEST(CollectEntitiesAfter, EntitiesAfterTheMarkerInDrawingOrder) {
    host::TestSession session;
    Line(0);
    EntityName marker = Line(1);
    EntityName second = Line(2);
    EntityName erased = Line(3);
    EntityName fourth = Line(4);
    // Erased after the later line was drawn, so the walk has to pass over a gap and still reach
    // the fourth line.
    ASSERT_EQ(sds_entdel(&erased), STATUS_OK);

    SelectionSetName set = {};
    ASSERT_EQ(CollectEntitiesAfter(&marker, &set), STATUS_OK);
    EXPECT_EQ(Members(set), (std::vector<int32_t>{second.word[0], fourth.word[0]}));
    sds_ssfree(&set);

    // From the last entity nothing follows: no set is made.
    SelectionSetName none = {7, 7};
    ASSERT_EQ(CollectEntitiesAfter(&fourth, &none), STATUS_OK);
    // The name was filled with sevens, so the zeros prove that the call itself cleared it.
    EXPECT_EQ(none.word[0], 0);
    EXPECT_EQ(none.word[1], 0);

    // A marker that was erased since still leads to what follows it.
    ASSERT_EQ(CollectEntitiesAfter(&erased, &set), STATUS_OK);
    EXPECT_EQ(Members(set), (std::vector<int32_t>{fourth.word[0]}));
    sds_ssfree(&set);
}

TEST(CollectEntitiesAfter, EmptyMarkerIsRefused) {
    host::TestSession session;
    // With an entity in the drawing, the refusal cannot come from there being nothing to walk.
    Line(0);
    EntityName empty = {};
    SelectionSetName set = {};
    EXPECT_EQ(CollectEntitiesAfter(&empty, &set), STATUS_ERROR);
    EXPECT_EQ(CollectEntitiesAfter(nullptr, &set), STATUS_ERROR);
}

TEST(CollectEntitiesAfter, AttributesOfTheMarkerAndOfLaterReferencesAreLeftOut) {
    host::TestSession session;
    Point3 origin = {0, 0, 0};
    MakeBlock({sds_buildlist(TYPE_GROUP0, "BLOCK", 2, "DOOR", 70, 2, 10, origin, 0),
               sds_buildlist(TYPE_GROUP0, "ATTDEF", 10, origin, 40, 1.0, 1, "", 2, "TAG", 3, "Tag", 70, 0, 0),
               sds_buildlist(TYPE_GROUP0, "ENDBLK", 0)});
    // The reference, its attribute and the SEQEND are one complex entity. sds_entlast gives the
    // name of the main entity, the INSERT, and not that of the attribute.
    auto reference = [&] {
        MakeBlock({sds_buildlist(TYPE_GROUP0, "INSERT", 2, "DOOR", 10, origin, 66, 1, 0),
                   sds_buildlist(TYPE_GROUP0, "ATTRIB", 10, origin, 40, 1.0, 1, "D1", 2, "TAG", 70, 0, 0),
                   sds_buildlist(TYPE_GROUP0, "SEQEND", 0)});
        EntityName last;
        EXPECT_EQ(sds_entlast(&last), STATUS_OK);
        return last;
    };
    EntityName marker = reference();
    EntityName line = Line(5);
    EntityName copy = reference();

    SelectionSetName set = {};
    ASSERT_EQ(CollectEntitiesAfter(&marker, &set), STATUS_OK);
    // The marker's own attribute comes right after it in the drawing but must not be collected,
    // and the second reference counts once, without its attribute.
    EXPECT_EQ(Members(set), (std::vector<int32_t>{line.word[0], copy.word[0]}));
    sds_ssfree(&set);
}

} // namespace
