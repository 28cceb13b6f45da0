// Block definitions and references for the tests of the commands that make, insert and explode
// them, made through sds_entmake as a program would.
#pragma once

#include "../sds_support.h"

#include "host/database.h"

#include <gtest/gtest.h>

#include <vector>

namespace host::testing {

// A definition from a BLOCK list (name, base point, flags) and its members' lists; each list is
// released here.
inline void MakeBlock(const char* name, const double base[3], const std::vector<ResultBuffer*>& members,
                      int flags = 0) {
    HostList begin(sds_buildlist(TYPE_GROUP0, "BLOCK", 2, name, 10, base, 70, flags, 0));
    ASSERT_EQ(sds_entmake(begin.get()), STATUS_OK);
    for (ResultBuffer* member : members) {
        HostList owned(member);
        ASSERT_EQ(sds_entmake(owned.get()), STATUS_OK);
    }
    HostList end(sds_buildlist(TYPE_GROUP0, "ENDBLK", 0));
    ASSERT_EQ(sds_entmake(end.get()), STATUS_OK);
}

// The main entities after `mark` (0: from the start), erased ones left out.
inline std::vector<Slot> EntitiesAfter(const Drawing& drawing, Slot mark) {
    std::vector<Slot> after;
    bool past = mark == 0;
    for (Slot slot : drawing.container(Drawing::kEntities).slots) {
        if (past && !drawing.Object(slot)->erased())
            after.push_back(slot);
        past = past || slot == mark;
    }
    return after;
}

} // namespace host::testing
