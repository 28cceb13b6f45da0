/*
 * Builds small drawings for the command tests, runs commands on them through sds_cmd, and turns
 * the results into text that a test can compare. The interpreter is shared by the tests, so it is
 * reset together with the input state before and after each one. The Add functions write straight
 * to the database without running a command and return the new slot, or 0 after a recorded
 * failure. Reading back goes from single layers and variables up to an image of the whole drawing,
 * which shows whether a refused command left a trace.
 */
#include "command_test_support.h"

#include "commands/entity_edit.h"
#include "commands/layer_records.h"
#include "input/input_state.h"

#include "host/dxf.h"
#include "host/entity_data.h"
#include "host/session.h"

#include <cmath>
#include <cstdio>

namespace host::testing {

// The session is a member and so exists before this body runs. The resets drop a command or typed
// input left over from an earlier test.
CommandTest::CommandTest() : session_(VORL_HOST_DIR) {
    Interpreter::Get().Reset();
    ResetInput();
}

// The body runs before the session member is destroyed, so the interpreter lets go of its command
// while the drawing still exists.
CommandTest::~CommandTest() {
    Interpreter::Get().Reset();
    ResetInput();
}

// The chain owns the list for the length of the call, and the items are read from its head. A
// command may stay open after the call and take its next answers from another Run.
int CommandTest::Run(std::initializer_list<Item> items) {
    Chain chain(items);
    return sds_cmd(chain.head());
}

int CommandTest::Words(std::initializer_list<const char*> words) {
    std::vector<Item> items;
    for (const char* word : words)
        items.push_back(Item{TYPE_STRING, word});
    Chain chain(items);
    return sds_cmd(chain.head());
}

// A layer that already exists, such as "0", is changed and not made twice. Colour and flags are
// both written, so leaving them out sets 7 and 0.
Slot CommandTest::AddLayer(const std::string& name, int colour, int flags) {
    Slot slot = drawing().FindRecord(Table::Layer, name);
    if (!slot)
        slot = MakeLayer(drawing(), name);
    ChangeObject(drawing(), slot, {Group::Integer(62, colour), Group::Integer(70, flags)});
    return slot;
}

// A failure to make the entity is recorded but does not stop the test: the caller gets slot 0,
// which names no entity.
Slot CommandTest::AddLine(double x1, double y1, double x2, double y2, const std::string& layer) {
    std::optional<Slot> slot = MakeEntity(drawing(),
                                          {Group::Text(0, "LINE"), Group::Text(8, layer),
                                           Group::Point(10, x1, y1, 0), Group::Point(11, x2, y2, 0)},
                                          nullptr);
    EXPECT_TRUE(slot.has_value());
    return slot.value_or(0);
}

Slot CommandTest::AddEntity(GroupList groups) {
    std::optional<Slot> made = MakeEntity(drawing(), std::move(groups), nullptr);
    EXPECT_TRUE(made.has_value());
    return made.value_or(0);
}

Slot CommandTest::AddPolyline(std::vector<PolylineVertex> vertices, bool closed, bool heavy) {
    Polyline2d form;
    form.vertices = std::move(vertices);
    form.flags = closed ? 1 : 0;
    std::optional<Slot> made = MakePolyline(drawing(), form, heavy, {}, nullptr);
    EXPECT_TRUE(made.has_value());
    return made.value_or(0);
}

// Three control points at the corners of the arc's tangents, with knots 0,0,0,1,1,1: three points
// plus degree 2 plus 1 make six. The middle weight is the cosine of half the 90 degrees,
// sqrt(0.5), which makes the curve an exact circle. At 0.5, x is (0.25 + 0.35355) / (0.5 +
// 0.35355) = 0.70711, and y is the same.
Slot CommandTest::AddQuarterCircleSpline() {
    const double w = std::sqrt(0.5);
    return AddEntity({Group::Text(0, "SPLINE"), Group::Integer(70, 8), Group::Integer(71, 2),
                      Group::Integer(72, 6), Group::Integer(73, 3), Group::Real(40, 0), Group::Real(40, 0),
                      Group::Real(40, 0), Group::Real(40, 1), Group::Real(40, 1), Group::Real(40, 1),
                      Group::Real(41, 1), Group::Real(41, w), Group::Real(41, 1), Group::Point(10, 1, 0, 0),
                      Group::Point(10, 1, 1, 0), Group::Point(10, 0, 1, 0)});
}

Slot CommandTest::AddCircle(double x, double y, double radius, const std::string& layer) {
    std::optional<Slot> slot = MakeEntity(
        drawing(),
        {Group::Text(0, "CIRCLE"), Group::Text(8, layer), Group::Point(10, x, y, 0), Group::Real(40, radius)},
        nullptr);
    EXPECT_TRUE(slot.has_value());
    return slot.value_or(0);
}

EntityName CommandTest::Name(Slot slot) { return Session::NameOf(session_.drawing(), slot); }

std::string CommandTest::LayerState(const std::string& name) {
    Slot slot = drawing().FindRecord(Table::Layer, name);
    if (!slot)
        return "missing";
    const DbObject& layer = *drawing().Object(slot);
    const Group* colour = layer.Find(62);
    const Group* flags = layer.Find(70);
    // A group the layer does not carry counts as 0, so a layer without either number still gives
    // three parts.
    return std::to_string(colour ? colour->integer() : 0) + "/" +
           std::to_string(flags ? flags->integer() : 0) + "/" + std::string(layer.Text(6));
}

// Gives one text for whatever type the variable has, and "unknown" when there is no such variable.
// Reals come with six decimals, so 2.5 reads "2.500000".
std::string CommandTest::Variable(const std::string& name) {
    const VarValue* value = Session::Get().Variable(name);
    if (!value)
        return "unknown";
    switch (value->type) {
    case VarType::Text:
        return value->text;
    case VarType::Real:
        return std::to_string(value->real);
    case VarType::Point2:
    // Two and three dimensional points share one form with three numbers, such as "4,-1,0".
    case VarType::Point3: {
        char text[96];
        std::snprintf(text, sizeof text, "%g,%g,%g", value->point[0], value->point[1], value->point[2]);
        return text;
    }
    default:
        return std::to_string(value->integer);
    }
}

// The DXF text comes first, then one line per slot with its handle in hexadecimal: slot 5 with
// handle 42 gives "#5 2A", followed by " erased" if it is. The slot lines also catch changes to
// names and erased objects.
std::string DrawingImage(const Drawing& drawing) {
    std::string image = WriteDxf(drawing);
    // Starts at 1 because 0 means no slot.
    for (Slot slot = 1; slot < drawing.slotLimit(); ++slot) {
        const DbObject* object = drawing.Object(slot);
        if (!object)
            continue; // a slot whose object was taken back names nothing, as one never used
        char line[64];
        std::snprintf(line, sizeof line, "\n#%u %llX%s", slot,
                      static_cast<unsigned long long>(object->handle()), object->erased() ? " erased" : "");
        image += line;
    }
    return image;
}

::testing::AssertionResult SameImage(const std::string& actual, const std::string& expected) {
    if (actual == expected)
        return ::testing::AssertionSuccess();
    std::size_t at = 0;
    int line = 1;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) {
        if (actual[at] == '\n')
            ++line;
        ++at;
    }
    auto around = [&](const std::string& text) {
        // Goes back from just before the difference to the start of its line, so a line break at
        // the difference itself is not taken for that start. Both texts are equal up to there, so
        // the two quotes begin at the same place.
        std::size_t begin = text.rfind('\n', at ? at - 1 : 0);
        begin = begin == std::string::npos ? 0 : begin + 1;
        // At most 60 characters are quoted, fewer near the end of the text.
        return text.substr(begin, std::min<std::size_t>(60, text.size() - begin));
    };
    return ::testing::AssertionFailure() << "the drawings differ at line " << line << ": \"" << around(actual)
                                         << "\" where \"" << around(expected) << "\" was expected";
}

} // namespace host::testing
