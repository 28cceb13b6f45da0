/*
 * Small entities are built as result buffer lists and handed to the host, then read back through
 * sds_entget as short texts that a test can compare with a literal. The readers walk the entity's
 * list, pick the groups of one code and free the list before they return. The other helpers ask
 * the host's shared objects for the state of the current session. A test must therefore have a
 * session with an active drawing before it calls them.
 */
#include "draw_test_support.h"

#include "commands/interpreter.h"
#include "commands/undo.h"
#include "input/screen.h"

#include "host/dxf.h"
#include "host/session.h"
#include "standin/testfiles.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>

namespace draw_testing {

namespace {

host::Drawing& Active() { return *host::Session::Get().active(); }

// Rounding first turns noise such as -0.0000001 into -0, and since -0 equals 0 the assignment
// below removes the sign. The text then has at most six significant digits: 34.8660254 becomes
// "34.866".
std::string Number(double value) {
    double rounded = std::round(value * 1e6) / 1e6;
    if (rounded == 0)
        rounded = 0;
    char text[48];
    std::snprintf(text, sizeof text, "%.6g", rounded);
    return text;
}

std::string PointOf(const double* point) { return Number(point[0]) + "," + Number(point[1]); }

} // namespace

EntityName MakeLine(double x1, double y1, double x2, double y2, const char* layer) {
    Point3 from = {x1, y1, 0}, to = {x2, y2, 0};
    return runtime_testing::Make(sds_buildlist(TYPE_GROUP0, "LINE", 8, layer, 10, from, 11, to, 0));
}

EntityName MakePolyline(std::initializer_list<std::array<double, 3>> points, bool closed, const char* layer) {
    // The vertex count must match the points appended below. It needs the cast because a variadic
    // call does not convert a size_t to the 32-bit integer this group takes.
    ResultBuffer* list = sds_buildlist(TYPE_GROUP0, "LWPOLYLINE", 8, layer, 90,
                                       static_cast<int32_t>(points.size()), 70, closed ? 1 : 0, 0);
    ResultBuffer* tail = list;
    while (tail->next)
        tail = tail->next;
    for (const auto& p : points) {
        Point3 at = {p[0], p[1], 0};
        // Each point adds two nodes, the position and its bulge, so the tail moves on by two to
        // stay on the last node.
        tail->next = sds_buildlist(10, at, 42, p[2], 0);
        tail = tail->next->next;
    }
    return runtime_testing::Make(list);
}

std::vector<EntityName> Entities() {
    std::vector<EntityName> names;
    host::Drawing& drawing = Active();
    // Slot 0 ends the walk. Objects with a parent are parts of another entity and are left out, so
    // a heavy polyline counts once, without its vertices.
    for (host::Slot slot = drawing.FirstEntity(); slot; slot = drawing.NextEntity(slot))
        if (!drawing.Object(slot)->parent())
            names.push_back(EntityName{{static_cast<int32_t>(slot), drawing.id()}});
    return names;
}

std::string Types() {
    std::string types;
    for (const EntityName& entity : Entities())
        types += (types.empty() ? "" : " ") + TextOf(entity, 0);
    return types;
}

// The code must be one whose value is a point, because the value is read as a point without a
// check. The result is empty when the entity has no such group.
std::string PointsText(const EntityName& entity, int code) {
    std::string text;
    ResultBuffer* list = sds_entget(&entity);
    for (const ResultBuffer* node = list; node; node = node->next)
        if (node->type == code)
            text += (text.empty() ? "" : " ") + PointOf(node->value.point);
    sds_relrb(list);
    return text;
}

std::string PointText(const EntityName& entity, int code) {
    std::string all = PointsText(entity, code);
    // With a single point there is no blank, find gives npos and substr returns the whole text.
    return all.substr(0, all.find(' '));
}

std::string RealsText(const EntityName& entity, int code) {
    std::string text;
    ResultBuffer* list = sds_entget(&entity);
    for (const ResultBuffer* node = list; node; node = node->next)
        if (node->type == code) {
            char value[32];
            // The fixed five decimals give each value one spelling, so a test can search for
            // "0.25000" or rule out "0.00000".
            std::snprintf(value, sizeof value, "%.5f", node->value.real);
            text += (text.empty() ? "" : " ") + std::string(value);
        }
    sds_relrb(list);
    return text;
}

// The first match counts. A fallback outside the possible values, such as -1 for a width, lets a
// test tell a missing group from a stored 0.
double RealOf(const EntityName& entity, int code, double fallback) {
    ResultBuffer* list = sds_entget(&entity);
    double value = fallback;
    for (const ResultBuffer* node = list; node; node = node->next)
        if (node->type == code) {
            value = node->value.real;
            break;
        }
    sds_relrb(list);
    return value;
}

std::string TextOf(const EntityName& entity, int code) {
    ResultBuffer* list = sds_entget(&entity);
    std::string value;
    for (const ResultBuffer* node = list; node; node = node->next)
        if (node->type == (code == 0 ? TYPE_GROUP0 : code) || (code == 0 && node->type == 0)) {
            value = node->value.string ? node->value.string : "";
            break;
        }
    sds_relrb(list);
    return value;
}

bool SameName(const EntityName& a, const EntityName& b) {
    return a.word[0] == b.word[0] && a.word[1] == b.word[1];
}

std::string PointVariableText(const char* name) {
    const host::VarValue* value = host::Session::Get().Variable(name);
    // "?" can never equal a point's text, so an unknown variable name fails the comparison.
    return value ? PointOf(value->point.data()) : "?";
}

void SetReal(const char* name, double value) {
    EXPECT_EQ(host::SetVariableChecked(name, host::VarValue::Real(value)), 0) << name;
}

std::string DrawingText() { return host::WriteDxf(Active()); }

int OpenUndoGroups() { return host::UndoLog::Get().OpenGroups(Active()); }

std::size_t StrayVectors() { return host::Screen::Get().vectors().size(); }

std::string PendingCommand() { return host::Interpreter::Get().runningCommand(); }

void ExpectNothingLeft() {
    EXPECT_EQ(OpenUndoGroups(), 0);
    EXPECT_EQ(LiveSelectionSets(), 0u);
    EXPECT_EQ(PendingCommand(), "");
}

std::optional<std::map<std::string, std::string>> ReadLinetypesIndependently(const std::string& kind,
                                                                             const std::string& path) {
    // The Debian package installs for the system interpreter, not for others that may come first.
    std::string command = "/usr/bin/python3 '" + std::string(VORL_SOURCE_DIR) +
                          "/tests/draw/read_linetypes.py' " + kind + " '" + path + "'";
    standin::CommandRun run = standin::RunCommand(command);
    // Status 2 means that the reader could not be used, which differs from an empty map, where it
    // ran but gave no linetypes.
    if (run.status == 2)
        return std::nullopt;
    const std::string& output = run.output;
    std::map<std::string, std::string> linetypes;
    std::size_t start = 0;
    for (std::size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = output.substr(start, end - start);
        std::size_t tab = line.find('\t');
        // Only the first tab splits the line. The later one stays in the value, between the
        // description and the elements.
        if (tab != std::string::npos)
            linetypes[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return linetypes;
}

} // namespace draw_testing
