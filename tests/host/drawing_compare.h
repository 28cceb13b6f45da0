// Two drawings compared object by object: every container's objects in order, group by group.
#pragma once

#include "host/database.h"

#include <gtest/gtest.h>

#include <string>

namespace host::testing {

// The objects of two lists of slots, with their sub-entities.
inline void ExpectSameSlots(const Drawing& a, const std::vector<Slot>& left, const Drawing& b,
                            const std::vector<Slot>& right, const std::string& what) {
    // The sizes must agree before the loop, which indexes both lists with one counter.
    ASSERT_EQ(left.size(), right.size()) << what;
    for (std::size_t i = 0; i < left.size(); ++i) {
        // Each slot is resolved in its own drawing; the slot numbers themselves may differ and are
        // not compared.
        const DbObject& x = *a.Object(left[i]);
        const DbObject& y = *b.Object(right[i]);
        ASSERT_EQ(x.groups().size(), y.groups().size())
            << what << " object " << x.type() << " " << x.handle();
        for (std::size_t g = 0; g < x.groups().size(); ++g)
            ASSERT_EQ(x.groups()[g], y.groups()[g])
                << what << " " << x.type() << " " << std::hex << x.handle() << " group " << std::dec
                << x.groups()[g].code();
        // A failed ASSERT inside the recursion leaves only that inner call, so the loop here goes
        // on with the next object.
        ExpectSameSlots(a, x.children(), b, y.children(), what);
    }
}

inline void ExpectSameObjects(const Drawing& a, const Drawing& b, const std::string& what) {
    // Containers are paired by id, so both drawings must have created their blocks in the same
    // order.
    ASSERT_EQ(a.containerCount(), b.containerCount()) << what;
    for (ContainerId id = 0; id < a.containerCount(); ++id)
        ExpectSameSlots(a, a.container(id).slots, b, b.container(id).slots,
                        what + " container " + std::to_string(id));
}

} // namespace host::testing
