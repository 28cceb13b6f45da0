// The drawing the selection benchmarks share: n entities on 20 layers ("LAYER-0" to "LAYER-19"),
// lines, circles, arcs, lightweight polylines and texts by turns, spread over a square of about 1000
// units. Each size is made once and made the active drawing again when asked for anew.
#pragma once

#include "host/database.h"
#include "host/session.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace host {

// The groups of a short line and of a left-aligned TEXT at (x, y) on layer "0".
inline GroupList LineGroups(double x, double y) {
    return {Group::Text(0, "LINE"),    Group::Text(100, "AcDbEntity"),
            Group::Text(8, "0"),       Group::Text(100, "AcDbLine"),
            Group::Point(10, x, y, 0), Group::Point(11, x + 0.5, y + 0.3, 0)};
}

inline GroupList TextGroups(double x, double y) {
    return {Group::Text(0, "TEXT"),       Group::Text(100, "AcDbEntity"),
            Group::Text(8, "0"),          Group::Text(100, "AcDbText"),
            Group::Point(10, x, y, 0),    Group::Real(40, 0.1),
            Group::Text(1, "text one"),   Group::Real(50, 0),
            Group::Integer(72, 0),        Group::Point(11, 0, 0, 0),
            Group::Text(100, "AcDbText"), Group::Integer(73, 0)};
}

// Entities a benchmark works on: their names, and the scripted user's line that selects them all at
// the command prompt.
struct PickedEntities {
    std::vector<EntityName> names;
    std::string selectLine = "::select";

    void Add(Drawing& drawing, Slot slot) {
        names.push_back(Session::NameOf(drawing, slot));
        char handle[32] = {};
        std::snprintf(handle, sizeof handle, " %llX",
                      static_cast<unsigned long long>(drawing.Object(slot)->handle()));
        selectLine += handle;
    }
};

inline Drawing& MakeMixedDrawing(int count) {
    constexpr int kLayers = 20;
    static std::map<int, Drawing*> made;
    if (made.count(count)) {
        Session::Get().SetActive(*made[count]);
        return *made[count];
    }
    Drawing& drawing = Session::Get().NewDrawing();
    drawing.SetRecording(false);
    std::vector<std::string> layers;
    for (int i = 0; i < kLayers; ++i) {
        layers.push_back("LAYER-" + std::to_string(i));
    }
    const int side = static_cast<int>(std::sqrt(static_cast<double>(count))) + 1;
    for (int i = 0; i < count; ++i) {
        const double x = (i % side) * 1000.0 / side;
        const double y = (i / side) * 1000.0 / side;
        GroupList groups;
        const std::string& layer = layers[static_cast<size_t>(i % kLayers)];
        switch (i % 5) {
        case 0:
            groups = {Group::Text(0, "LINE"),    Group::Text(100, "AcDbEntity"),
                      Group::Text(8, layer),     Group::Text(100, "AcDbLine"),
                      Group::Point(10, x, y, 0), Group::Point(11, x + 0.5, y + 0.3, 0)};
            break;
        case 1:
            groups = {Group::Text(0, "CIRCLE"),       Group::Text(100, "AcDbEntity"), Group::Text(8, layer),
                      Group::Text(100, "AcDbCircle"), Group::Point(10, x, y, 0),      Group::Real(40, 0.2)};
            break;
        case 2:
            groups = {Group::Text(0, "ARC"),       Group::Text(100, "AcDbEntity"),
                      Group::Text(8, layer),       Group::Text(100, "AcDbCircle"),
                      Group::Point(10, x, y, 0),   Group::Real(40, 0.2),
                      Group::Text(100, "AcDbArc"), Group::Real(50, 30),
                      Group::Real(51, 300)};
            break;
        case 3:
            groups = {Group::Text(0, "LWPOLYLINE"),
                      Group::Text(100, "AcDbEntity"),
                      Group::Text(8, layer),
                      Group::Text(100, "AcDbPolyline"),
                      Group::Integer(90, 3),
                      Group::Integer(70, 0),
                      Group::Point(10, x, y, 0, 2),
                      Group::Real(42, 0.0),
                      Group::Point(10, x + 0.4, y, 0, 2),
                      Group::Real(42, 0.5),
                      Group::Point(10, x + 0.4, y + 0.4, 0, 2)};
            break;
        default:
            groups = {Group::Text(0, "TEXT"),    Group::Text(100, "AcDbEntity"),
                      Group::Text(8, layer),     Group::Text(100, "AcDbText"),
                      Group::Point(10, x, y, 0), Group::Real(40, 0.1),
                      Group::Text(1, "Text"),    Group::Real(50, 0)};
            break;
        }
        drawing.Append(Drawing::kEntities, std::move(groups));
    }
    made[count] = &drawing;
    return drawing;
}

} // namespace host
