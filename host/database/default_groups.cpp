/*
 * Fills in the groups a stored object may lack, working on copies so the object itself does not
 * change. Two constant tables hold the rules: one gives the text types their group order and the
 * codes to complete, the other gives the DIMSTYLE variables with their first release and default.
 * CompletedGroups chooses by type: CompletedText inserts just the missing groups into a copy of a
 * text's list, while CompletedDimstyle builds a new list in table order. DefaultGroup answers for
 * one code from the same tables.
 */
#include "default_groups.h"

#include "mtext_direction.h"

#include "host/entity_data.h"

#include <algorithm>
#include <initializer_list>

namespace host {

namespace {

// The text types' groups in the order the format lists them, subclass by subclass.
struct TextLayout {
    std::string_view type;
    std::initializer_list<std::initializer_list<int>> subclasses;
    std::initializer_list<int> defaulted; // the codes completed, in the order they are placed
};

// The sequence matters, not just the membership: 50 stands ahead of 41, so a missing 50 goes in
// front of a stored 41.
constexpr std::initializer_list<int> kTextCodes = {39, 10, 40, 1, 50, 41, 51, 7, 71, 72, 11, 210};

// Each inner list is one subclass. Being listed there only gives a code its place; it is completed
// only when `defaulted` names it too. ATTRIB, for example, orders 73 among its own codes but gets
// none added.
const TextLayout kTextLayouts[] = {
    {"TEXT", {kTextCodes, {73}}, {7, 41, 50, 51, 71, 72, 11, 210, 73}},
    {"ATTDEF", {kTextCodes, {3, 2, 70, 73, 74, 280}}, {7, 41, 50, 51, 71, 72, 11, 210, 70, 74}},
    {"ATTRIB", {kTextCodes, {2, 70, 73, 74, 280}}, {7, 41, 50, 51, 71, 72, 11, 210, 70, 74}},
    {"MTEXT", {{10, 40, 41, 46, 71, 72, 1, 3, 7, 210, 11, 42, 43, 50, 73, 44}}, {71, 72, 7, 210, 11, 50, 44}},
};

const TextLayout* TextLayoutOf(std::string_view type) {
    for (const TextLayout& layout : kTextLayouts)
        if (layout.type == type)
            return &layout;
    return nullptr;
}

// A DIMSTYLE variable: its code, the first release that knows it and its value when a file leaves it
// out. The table's order is the order lists give.
struct DimVariable {
    int code;
    Release since;
    double value; // texts are "", pointers name the default text style (340) or nothing (341)
};

constexpr Release R12 = Release::R12;
constexpr Release R13 = Release::R13;
constexpr Release R2000 = Release::R2000;

// A row added here shows up in DefaultGroup and in completed lists, and also makes
// CompletedDimstyle drop that code from the groups it copies at the end. DimDefault does not read
// the value of a text or pointer row.
const DimVariable kDimVariables[] = {
    {3, R12, 0},      {4, R12, 0},      {5, R12, 0},       {6, R12, 0},     {7, R12, 0},
    {40, R12, 1.0},   {41, R12, 0.18},  {42, R12, 0.0625}, {43, R12, 0.38}, {44, R12, 0.18},
    {45, R12, 0},     {46, R12, 0},     {47, R12, 0},      {48, R12, 0},    {140, R12, 0.18},
    {141, R12, 0.09}, {142, R12, 0},    {143, R12, 25.4},  {144, R12, 1.0}, {145, R12, 0},
    {146, R12, 1.0},  {147, R12, 0.09}, {148, R2000, 0},   {71, R12, 0},    {72, R12, 0},
    {73, R12, 1},     {74, R12, 1},     {75, R12, 0},      {76, R12, 0},    {77, R12, 0},
    {78, R12, 0},     {79, R2000, 0},   {170, R12, 0},     {171, R12, 2},   {172, R12, 0},
    {173, R12, 0},    {174, R12, 0},    {175, R12, 0},     {176, R12, 0},   {177, R12, 0},
    {178, R12, 0},    {179, R2000, 0},  {270, R13, 2},     {271, R13, 4},   {272, R13, 4},
    {273, R13, 2},    {274, R13, 2},    {275, R13, 0},     {276, R2000, 0}, {277, R2000, 2},
    {278, R2000, 46}, {279, R2000, 0},  {280, R13, 0},     {281, R13, 0},   {282, R13, 0},
    {283, R13, 1},    {284, R13, 0},    {285, R13, 0},     {286, R13, 0},   {287, R13, 3},
    {288, R13, 0},    {289, R2000, 3},  {340, R13, 0},     {341, R2000, 0}, {371, R2000, -2},
    {372, R2000, -2},
};

const DimVariable* DimVariableOf(int code) {
    for (const DimVariable& variable : kDimVariables)
        if (variable.code == code)
            return &variable;
    return nullptr;
}

// The text style a missing 7 (or DIMSTYLE 340) means: STANDARD, as the drawing's table spells it.
Slot StandardStyle(const Drawing* drawing) {
    // Slot 0 stands for no drawing or no such style; callers test for it before they ask for the
    // object.
    return drawing ? drawing->FindRecord(Table::Style, "STANDARD") : 0;
}

Group DimDefault(const Drawing* drawing, const DimVariable& variable) {
    switch (KindOfCode(variable.code)) {
    case ValueKind::Text:
        return Group::Text(variable.code, "");
    case ValueKind::Pointer: {
        Slot style = variable.code == 340 ? StandardStyle(drawing) : 0;
        return Group::Pointer(variable.code, style ? drawing->Object(style)->handle() : 0);
    }
    case ValueKind::Real:
        return Group::Real(variable.code, variable.value);
    default:
        // The table keeps its numbers as doubles, so integer variables are converted here: the
        // -2.0 of 371 becomes -2.
        return Group::Integer(variable.code, static_cast<std::int64_t>(variable.value));
    }
}

// The type only tells MTEXT from the rest, so this has answers for codes a type does not complete,
// such as 44 for a TEXT. Callers must go by the layout's `defaulted` list first.
std::optional<Group> TextDefault(const Drawing* drawing, std::string_view type, int code) {
    const bool mtext = type == "MTEXT";
    switch (code) {
    case 7: {
        Slot style = StandardStyle(drawing);
        return Group::Text(7, style ? drawing->Object(style)->Text(2) : "STANDARD");
    }
    case 41:
    case 44:
        return Group::Real(code, 1.0);
    case 50:
    case 51:
        return Group::Real(code, 0.0);
    case 71:
    case 72:
        return Group::Integer(code, mtext ? 1 : 0);
    case 70:
    case 73:
    case 74:
        return Group::Integer(code, 0);
    case 11:
        // An MTEXT's 11 is a direction, so it defaults to the x axis; for the other types it is a
        // point, at the origin.
        return mtext ? Group::Point(11, 1, 0, 0) : Group::Point(11, 0, 0, 0);
    case 210:
        return Group::Point(210, 0, 0, 1);
    default:
        return std::nullopt;
    }
}

// Puts a missing group before the first group of its subclass that the format lists after it, else at
// the end of its subclass.
void PlaceAtFormatPlace(GroupList& groups, const TextLayout& layout, const Group& group) {
    // Found anew on each call, because every group inserted before moves the extended data back.
    // Groups from there on are not searched.
    std::size_t end = XdataStart(groups);
    for (std::initializer_list<int> subclass : layout.subclasses) {
        const int* at = std::find(subclass.begin(), subclass.end(), group.code());
        if (at == subclass.end())
            continue;
        // Take a TEXT holding 10, 40, 1. The missing 7 finds no later code and goes to the end, 41
        // then goes before 7, 50 before 41, and 51 before 7, which gives 10, 40, 1, 50, 41, 51, 7.
        for (std::size_t i = 0; i < end; ++i)
            if (std::find(at + 1, subclass.end(), groups[i].code()) != subclass.end()) {
                groups.insert(groups.begin() + static_cast<std::ptrdiff_t>(i), group);
                return;
            }
    }
    PlaceGroup(groups, layout.type, true, group);
}

GroupList CompletedText(const Drawing& drawing, const DbObject& object, const TextLayout& layout) {
    GroupList groups = object.groups();
    const bool mtext = layout.type == "MTEXT";
    std::array<double, 3> direction{1, 0, 0};
    double angle = 0.0;
    // Read once, before the loop adds anything, so that an 11 inserted below cannot influence the
    // 50 that comes after it.
    if (mtext)
        MTextOrientation(groups, direction, angle);
    for (int code : layout.defaulted) {
        if (FirstGroup(groups, code))
            continue;
        // The result is used without a test, so every code in a `defaulted` list needs a case in
        // TextDefault.
        Group group = *TextDefault(&drawing, layout.type, code);
        // An MTEXT's rotation and direction each follow from the other.
        if (mtext && code == 11)
            group = Group::Point(11, direction);
        else if (mtext && code == 50)
            group = Group::Real(50, angle);
        PlaceAtFormatPlace(groups, layout, group);
    }
    return groups;
}

// The name of the block an arrow pointer (342 to 344) names, "" for none.
std::string_view ArrowBlockName(const Drawing& drawing, const Group& pointer) {
    // The pointer may lead to no record or to an erased one; both give the empty name.
    const DbObject* record = drawing.Object(drawing.FindHandle(pointer.pointer()));
    return record && !record->erased() ? record->Text(2) : std::string_view();
}

GroupList CompletedDimstyle(const Drawing& drawing, const DbObject& object) {
    const GroupList& stored = object.groups();
    std::size_t xdata = object.xdataStart();
    std::size_t name = 0;
    while (name < xdata && stored[name].code() != 2)
        ++name;
    GroupList groups(stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(name));
    groups.push_back(name < xdata ? stored[name] : Group::Text(2, ""));
    // The flags go right behind the name, wherever the record stores them.
    const Group* flags = object.Find(70);
    groups.push_back(flags ? *flags : Group::Integer(70, 0));
    for (const DimVariable& variable : kDimVariables) {
        // A variable newer than the drawing's release is left out even if the record stores it,
        // since the last loop skips every code in the table.
        if (drawing.release() < variable.since)
            continue;
        // Names 5, 6 and 7 pair with pointers 342, 343 and 344. A stored pointer wins over a
        // stored name, so a record with 343 lists its block's name as 6.
        const Group* arrow =
            variable.code >= 5 && variable.code <= 7 ? object.Find(variable.code + 337) : nullptr;
        if (arrow)
            groups.push_back(Group::Text(variable.code, ArrowBlockName(drawing, *arrow)));
        else if (const Group* value = object.Find(variable.code))
            groups.push_back(*value);
        else
            groups.push_back(DimDefault(&drawing, variable));
    }
    // What the record holds besides: groups of other codes, then its extended data.
    for (std::size_t i = name + 1; i < stored.size(); ++i) {
        int code = stored[i].code();
        // These were dealt with above: 70 and the variables in their own places, and 342 to 344 as
        // the names 5 to 7.
        bool listed = code == 70 || DimVariableOf(code) || (code >= 342 && code <= 344);
        if (i >= xdata || !listed)
            groups.push_back(stored[i]);
    }
    return groups;
}

} // namespace

std::optional<Group> DefaultGroup(const Drawing* drawing, std::string_view type, int code) {
    if (type == "DIMSTYLE") {
        // Without a drawing there is no release to compare, so every variable in the table gets
        // its default.
        const DimVariable* variable = DimVariableOf(code);
        if (variable && (!drawing || drawing->release() >= variable->since))
            return DimDefault(drawing, *variable);
        return std::nullopt;
    }
    const TextLayout* layout = TextLayoutOf(type);
    if (!layout ||
        std::find(layout->defaulted.begin(), layout->defaulted.end(), code) == layout->defaulted.end())
        return std::nullopt;
    return TextDefault(drawing, type, code);
}

namespace {

// Whether a text lacks a group the format defaults (most stored texts lack none, and their lists
// are given as stored).
bool LacksDefaultedGroup(const DbObject& object, const TextLayout& layout) {
    // One missing code is enough, and this check spares a complete text the copy CompletedText
    // would make.
    for (int code : layout.defaulted)
        if (!object.Find(code))
            return true;
    return false;
}

} // namespace

std::optional<GroupList> CompletedGroups(const Drawing& drawing, const DbObject& object) {
    // A DIMSTYLE is rebuilt even when it lacks nothing, because its listed order and arrow names
    // can differ from what is stored.
    if (object.type() == "DIMSTYLE")
        return CompletedDimstyle(drawing, object);
    if (const TextLayout* layout = TextLayoutOf(object.type()))
        if (LacksDefaultedGroup(object, *layout))
            return CompletedText(drawing, object, *layout);
    return std::nullopt;
}

} // namespace host
