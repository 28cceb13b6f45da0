// A host session for the tests of the host commands: the built host folder (with its vorl.lin), a
// new drawing, the interpreter and the input state reset, and helpers that build small drawings and
// read their state back.
#pragma once

#include "../result_chain.h"

#include "commands/interpreter.h"
#include "commands/polylines.h"
#include "commands/undo.h"
#include "host/database.h"
#include "host/harness.h"

#include <gtest/gtest.h>

#include <sds.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace host::testing {

class CommandTest : public ::testing::Test {
protected:
    CommandTest();
    ~CommandTest() override;

    Drawing& drawing() { return session_.drawing(); }
    TestSession& session() { return session_; }

    // Runs one sds_cmd call with these items.
    int Run(std::initializer_list<Item> items);
    // Runs items given as words (every item a TYPE_STRING).
    int Words(std::initializer_list<const char*> words);

    // A layer with a colour (negative: off) and flags (1 frozen, 4 locked).
    Slot AddLayer(const std::string& name, int colour = 7, int flags = 0);
    Slot AddLine(double x1, double y1, double x2, double y2, const std::string& layer = "0");
    Slot AddCircle(double x, double y, double radius, const std::string& layer = "0");
    // Any entity from its groups; a 2D polyline (light, or heavy with its vertices) from its vertices.
    Slot AddEntity(GroupList groups);
    Slot AddPolyline(std::vector<PolylineVertex> vertices, bool closed = false, bool heavy = false);
    // A quarter of the unit circle about the origin, from (1,0) to (0,1), as a rational spline of
    // degree 2.
    Slot AddQuarterCircleSpline();
    EntityName Name(Slot slot);
    const DbObject& Object(Slot slot) { return *drawing().Object(slot); }

    // A layer's state as "colour/flags/linetype", e.g. "-7/1/Continuous".
    std::string LayerState(const std::string& name);
    std::string Variable(const std::string& name);
    const std::string& Transcript() const { return session_.Transcript(); }

private:
    TestSession session_;
};

// The whole drawing: its DXF text and, for every slot that holds an object, its handle and whether
// it is erased, so that two images are equal only when the database is the same, entity names
// included.
std::string DrawingImage(const Drawing& drawing);

// Whether two drawing images are the same; a failure names the first line where they differ.
::testing::AssertionResult SameImage(const std::string& actual, const std::string& expected);

// A point given as a three-double array item.
inline Item PointItem(int type, double x, double y, double z = 0) {
    return Item{type, std::array<double, 3>{x, y, z}};
}

} // namespace host::testing
