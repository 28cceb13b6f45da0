/*
 * Checks that ForEachEntity hands its callback the live top-level entities in the order they were
 * appended, skipping erased entities and the children of a polyline, and makes no call for an
 * empty drawing.
 */
#include "selection/entity_walk.h"

#include <gtest/gtest.h>

#include <string>

namespace host {
namespace {

TEST(ForEachEntity, VisitsTheLiveMainEntitiesInDrawingOrder) {
    Drawing drawing(1, Release::R2018);
    std::vector<Slot> expected;
    for (int i = 0; i < 40; ++i) {
        const Slot slot =
            drawing.Append(Drawing::kEntities, {Group::Text(0, "POINT"), Group::Text(8, std::to_string(i))});
        // This erases 3, 10, 17, 24, 31 and 38, so 34 points remain and the gaps lie at changing
        // distances.
        if (i % 7 == 3) {
            drawing.SetErased(slot, true);
        } else {
            expected.push_back(slot);
        }
    }
    const Slot polyline = drawing.Append(Drawing::kEntities, {Group::Text(0, "POLYLINE")});
    drawing.AppendChild(polyline, {Group::Text(0, "VERTEX")});
    drawing.AppendChild(polyline, {Group::Text(0, "SEQEND")});
    expected.push_back(polyline);

    std::vector<Slot> visited;
    ForEachEntity(drawing, [&](Slot slot, const DbObject& entity) {
        // The callback must get the drawing's own object and not a copy of it.
        EXPECT_EQ(&entity, drawing.Object(slot));
        visited.push_back(slot);
    });
    EXPECT_EQ(visited, expected);

    Drawing empty(2, Release::R2018);
    int count = 0;
    ForEachEntity(empty, [&](Slot, const DbObject&) { ++count; });
    EXPECT_EQ(count, 0);
}

} // namespace
} // namespace host
