/*
 * Carries values both ways between a drawing's variables and the entries of its HEADER. After
 * reading, VariablesFromHeader sets the variables from the entries through ValueOf and then lays
 * the active viewport's settings over them; for writing, HeaderGroups turns a variable back into
 * groups. Colours and single characters are texts in the variables but numbers in the HEADER, so
 * the two directions must agree on those forms. An entry whose group does not suit its variable's
 * type leaves the variable as it was.
 */
#include "header_map.h"

#include "host/dxf.h"

#include <cstdlib>
#include <string>

namespace host {

namespace {

// CECOLOR is a text variable ("BYLAYER", "BYBLOCK", "1"), kept in the HEADER as a colour number.
bool IsColourText(const VarDef& def) { return def.type == VarType::Text && def.headerCode == 62; }
// DIMDSEP is a text of one character, kept as its character code.
bool IsCharacterText(const VarDef& def) { return def.type == VarType::Text && def.headerCode == 70; }

std::string ColourText(std::int64_t colour) {
    if (colour == 256)
        return "BYLAYER";
    if (colour == 0)
        return "BYBLOCK";
    return std::to_string(colour);
}

// The reverse of ColourText, with the names matched in either case: "bylayer" gives 256 and "7"
// gives 7. Text that does not begin with a number gives 0, the same as BYBLOCK.
std::int64_t ColourNumber(const std::string& text) {
    if (EqualNoCase(text, "BYLAYER"))
        return 256;
    if (EqualNoCase(text, "BYBLOCK"))
        return 0;
    return std::atoi(text.c_str());
}

// The width of the group need not match the variable's type, so all three integer kinds are
// accepted.
bool IsInteger(const Group& group) {
    return group.kind() == ValueKind::Int16 || group.kind() == ValueKind::Int32 ||
           group.kind() == ValueKind::Int64;
}

// Returns nothing when the kind of the group does not fit the variable; the caller then keeps the
// present value.
std::optional<VarValue> ValueOf(const VarDef& def, const Group& group) {
    switch (def.type) {
    case VarType::Short:
        if (IsInteger(group))
            return VarValue::Short(static_cast<int>(group.integer()));
        break;
    case VarType::Long:
        if (IsInteger(group))
            return VarValue::Long(static_cast<std::int32_t>(group.integer()));
        break;
    case VarType::Real:
        if (group.kind() == ValueKind::Real)
            return VarValue::Real(group.real());
        // A whole number is accepted for a real variable and widened.
        if (IsInteger(group))
            return VarValue::Real(static_cast<double>(group.integer()));
        break;
    case VarType::Text:
        // Only an integer is translated here; a colour that arrives as text falls through to the
        // plain text case below.
        if (IsColourText(def) && IsInteger(group))
            return VarValue::Text(ColourText(group.integer()));
        if (IsCharacterText(def) && IsInteger(group)) {
            char character = static_cast<char>(group.integer());
            // Code 0 stands for the empty text and not for a string holding a zero byte; 46
            // becomes ".".
            return VarValue::Text(group.integer() == 0 ? std::string() : std::string(1, character));
        }
        if (group.kind() == ValueKind::Text)
            return VarValue::Text(group.text());
        break;
    case VarType::Point2:
        if (group.kind() == ValueKind::Point)
            return VarValue::Point2(group.point()[0], group.point()[1]);
        break;
    case VarType::Point3:
        if (group.kind() == ValueKind::Point)
            return VarValue::Point3(group.point()[0], group.point()[1], group.point()[2]);
        break;
    }
    return std::nullopt;
}

} // namespace

GroupList HeaderGroups(const VarDef& def, const VarValue& value, const std::optional<Group>& model) {
    int code = model ? model->code() : def.headerCode;
    switch (def.type) {
    case VarType::Short:
    case VarType::Long:
        return {Group::Integer(code, value.integer)};
    case VarType::Real:
        return {Group::Real(code, value.real)};
    case VarType::Text:
        if (IsColourText(def))
            return {Group::Integer(code, ColourNumber(value.text))};
        // Empty text goes back to 0. The cast keeps a byte of 0x80 or more from becoming a
        // negative number.
        if (IsCharacterText(def))
            return {Group::Integer(code, value.text.empty() ? 0 : static_cast<unsigned char>(value.text[0]))};
        return {Group::Text(code, value.text)};
    case VarType::Point2:
    case VarType::Point3: {
        // The entry keeps the number of coordinates it was read with, so one read with x and y
        // stays at two even for a Point3 variable.
        int dimensions = model && model->kind() == ValueKind::Point ? model->dimensions()
                                                                    : (def.type == VarType::Point2 ? 2 : 3);
        return {Group::Point(code, value.point, dimensions)};
    }
    }
    return {};
}

// The entries come first and the viewport second, so where both give a setting the viewport wins.
// CTAB comes last because it depends on TILEMODE, which an entry may have just set.
void VariablesFromHeader(Drawing& drawing) {
    VariableStore& variables = drawing.mutableVariables();
    for (const HeaderEntry& entry : drawing.header()) {
        if (entry.values.empty())
            continue;
        const Group& first = entry.values.front();
        if (entry.name == "$HANDSEED") {
            // The seed is hexadecimal text. It is only ever raised: a lower one in the file could
            // lead to handles being given out that are already in use.
            Handle seed = std::strtoull(first.c_str(), nullptr, 16);
            if (seed > drawing.handleSeed())
                drawing.SetHandleSeed(seed);
            continue;
        }
        if (entry.name == "$HANDLING" && !HasSubclasses(drawing.release())) {
            drawing.SetWritesHandles(first.integer() != 0);
            continue;
        }
        const VarDef* def = FindHeaderVarDef(entry.name);
        if (!def || !(def->flags & kVarDrawing))
            continue;
        if (std::optional<VarValue> value = ValueOf(*def, first))
            variables.Set(*def, std::move(*value));
    }
    // In a release without subclasses, a missing $HANDLING entry counts as handles switched off.
    if (!HasSubclasses(drawing.release()) && !FindHeaderEntry(drawing, "$HANDLING"))
        drawing.SetWritesHandles(false);

    // The view of the active viewport.
    if (Slot active = drawing.FindRecord(Table::Vport, "*ACTIVE")) {
        const DbObject& vport = *drawing.Object(active);
        // A group the viewport does not have leaves the variable as the header set it.
        auto setPoint = [&](const char* name, int code, bool threeD) {
            if (const Group* group = vport.Find(code)) {
                const auto& p = group->point();
                variables.Set(*FindVarDef(name),
                              threeD ? VarValue::Point3(p[0], p[1], p[2]) : VarValue::Point2(p[0], p[1]));
            }
        };
        setPoint("SNAPBASE", 13, false);
        setPoint("SNAPUNIT", 14, false);
        setPoint("GRIDUNIT", 15, false);
        setPoint("VIEWDIR", 16, true);
        setPoint("TARGET", 17, true);
        // VIEWCTR is a 3D variable but only x and y are taken from the viewport; z is set to 0.
        if (const Group* centre = vport.Find(12))
            variables.Set(*FindVarDef("VIEWCTR"),
                          VarValue::Point3(centre->point()[0], centre->point()[1], 0));
        if (const Group* height = vport.Find(40))
            variables.Set(*FindVarDef("VIEWSIZE"), VarValue::Real(height->real()));
        if (const Group* angle = vport.Find(50))
            variables.Set(*FindVarDef("SNAPANG"), VarValue::Real(angle->real()));
        if (const Group* snap = vport.Find(75))
            variables.Set(*FindVarDef("SNAPMODE"), VarValue::Short(static_cast<int>(snap->integer())));
        if (const Group* grid = vport.Find(76))
            variables.Set(*FindVarDef("GRIDMODE"), VarValue::Short(static_cast<int>(grid->integer())));
    }
    const VarDef* tilemode = FindVarDef("TILEMODE");
    variables.Set(*FindVarDef("CTAB"),
                  VarValue::Text(variables.Get(*tilemode).integer ? "Model" : "Layout1"));
}

// Matches the name exactly, with its "$" and in the same case, and returns the first hit or null.
// The pointer leads into the drawing's own header list, so it must not be kept across changes to
// that list.
const HeaderEntry* FindHeaderEntry(const Drawing& drawing, std::string_view name) {
    for (const HeaderEntry& entry : drawing.header())
        if (entry.name == name)
            return &entry;
    return nullptr;
}

} // namespace host
