// WIPEOUT: a polygon that hides what lies beneath it, from three or more points closed by Enter; or
// "Frames" ON or OFF, whether wipeout frames show, kept in the drawing's "ACAD_WIPEOUT_VARS" object.
// The entity is an image of one pixel stretched over the boundary's extents, its boundary given in
// pixel coordinates; the drawing's class list gets the entries the format needs. A release 12
// drawing keeps no wipeouts.
#include "commands/commands.h"

#include "commands/entity_edit.h"

#include "host/entity_data.h"

#include <algorithm>

namespace host {

namespace {

// The "ACAD_WIPEOUT_VARS" object of the named-object dictionary, made when missing.
Slot WipeoutVariables(Drawing& drawing) {
    Slot named = drawing.NamedObjectDictionary();
    if (Slot existing = named ? drawing.DictionaryEntry(named, "ACAD_WIPEOUT_VARS") : 0)
        return existing;
    Slot made = NamedObjectEntry(drawing, "ACAD_WIPEOUT_VARS",
                                 {Group::Text(0, "WIPEOUTVARIABLES"), Group::Integer(70, 1)});
    if (made)
        EnsureClass(drawing, {"WIPEOUTVARIABLES", "AcDbWipeoutVariables", 0, false});
    return made;
}

Task<int> SetFrames(Context& context) {
    Reply mode = co_await context.Ask({"Enter mode [ON/OFF] <OFF>: ", "ON OFF"});
    Drawing& drawing = context.drawing();
    Slot variables = WipeoutVariables(drawing);
    if (!variables) {
        context.Print("The drawing has no named-object dictionary.");
        co_return STATUS_ERROR;
    }
    GroupList groups = drawing.Object(variables)->groups();
    int shown = mode.IsKeyword("ON") ? 1 : 0;
    bool set = false;
    for (Group& group : groups)
        if (group.code() == 70) {
            group = Group::Integer(70, shown);
            set = true;
        }
    if (!set)
        groups.push_back(Group::Integer(70, shown));
    drawing.SetGroups(variables, std::move(groups));
    co_return STATUS_OK;
}

// The wipeout's data for a boundary in world coordinates, laid in the plane z of its first point.
GroupList WipeoutData(const std::vector<Vec3>& boundary) {
    double minX = boundary[0].x, minY = boundary[0].y, maxX = minX, maxY = minY;
    for (const Vec3& p : boundary) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    double width = std::max(maxX - minX, 1e-12), height = std::max(maxY - minY, 1e-12);
    double z = boundary[0].z;
    GroupList data{Group::Text(0, "WIPEOUT"),
                   Group::Integer(90, 0),
                   Group::Point(10, minX, minY, z),
                   Group::Point(11, width, 0, 0),
                   Group::Point(12, 0, height, 0),
                   Group::Point(13, 1, 1, 0, 2),
                   Group::Pointer(340, 0),
                   Group::Integer(70, 7),
                   Group::Integer(280, 1),
                   Group::Integer(281, 50),
                   Group::Integer(282, 50),
                   Group::Integer(283, 0),
                   Group::Pointer(360, 0),
                   Group::Integer(71, 2),
                   Group::Integer(91, static_cast<std::int64_t>(boundary.size() + 1))};
    // Pixel coordinates: the image's one pixel spans -0.5 to 0.5, y running downward; the path is
    // closed by its first point again.
    for (std::size_t i = 0; i <= boundary.size(); ++i) {
        const Vec3& p = boundary[i % boundary.size()];
        data.push_back(Group::Point(14, (p.x - minX) / width - 0.5, 0.5 - (p.y - minY) / height, 0, 2));
    }
    data.push_back(Group::Integer(290, 0));
    return data;
}

} // namespace

void EnsureClass(Drawing& drawing, const ClassEntry& entry) {
    auto isClasses = [](const RawSection& s) { return s.name == "CLASSES"; };
    const std::vector<RawSection>& present = drawing.rawSections();
    auto classes = std::find_if(present.begin(), present.end(), isClasses);
    if (classes != present.end())
        for (const Group& group : classes->groups)
            if (group.code() == 1 && group.text() == entry.record)
                return;
    std::vector<RawSection>& sections = drawing.EditRawSections();
    auto section = std::find_if(sections.begin(), sections.end(), isClasses);
    if (section == sections.end()) {
        sections.insert(sections.begin(), RawSection{"CLASSES", {}});
        section = sections.begin();
    }
    section->groups.insert(section->groups.end(),
                           {Group::Text(0, "CLASS"), Group::Text(1, entry.record),
                            Group::Text(2, entry.className), Group::Text(3, "vorl"),
                            Group::Integer(90, entry.proxyFlags), Group::Integer(91, 0),
                            Group::Integer(280, 0), Group::Integer(281, entry.isEntity ? 1 : 0)});
}

CommandTask RunWipeout(Context& context) {
    Drawing& drawing = context.drawing();
    if (!HasSubclasses(drawing.release())) {
        context.Print("A release 12 drawing keeps no wipeouts.");
        co_return STATUS_ERROR;
    }
    Reply first =
        co_await context.Ask({"Specify first point or [Frames]: ", "Frames", kWantKeyword | kWantPoint});
    if (first.kind == Reply::Kind::Enter)
        co_return STATUS_OK;
    if (first.IsKeyword("Frames"))
        co_return co_await SetFrames(context);
    std::vector<Vec3> boundary{first.point};
    for (;;) {
        Reply next = co_await context.Ask({"Specify next point: ", "", kWantPoint});
        if (next.kind == Reply::Kind::Enter)
            break;
        boundary.push_back(next.point);
    }
    if (boundary.size() < 3) {
        context.Print("A wipeout needs three points at least.");
        co_return STATUS_ERROR;
    }
    std::string why;
    if (!MakeEntity(drawing, WipeoutData(boundary), &why)) {
        context.Print(why);
        co_return STATUS_ERROR;
    }
    EnsureClass(drawing, {"WIPEOUT", "AcDbWipeout", 127, true});
    co_return STATUS_OK;
}

} // namespace host
