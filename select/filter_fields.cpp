// Typed filter lines: the fields a property needs are read and checked, and the line is made with
// the display text the dialog shows. Typed names and texts stay patterns.
#include "filter_fields.h"
#include "filter_lines.h"

#include <strings_select.h>

#include <toolbelt/module_handle.h>
#include <toolbelt/sysvars.h>

#include <cstdlib>
#include <cstring>

namespace {

CString Text(unsigned id) { return g_hResModule.LoadResString(id); }

// One kind with the property keys that belong to it. PropertyKind searches the lists in order and
// the first match decides, so a key belongs in one list only. A key found in none of them is None,
// and ParseFilterFields makes no property line for it.
struct KindOfKeys {
    FilterPropertyKind kind;
    std::initializer_list<const char*> keys;
};

const KindOfKeys kKinds[] = {
    {FilterPropertyKind::Point,
     {"Arc Center", "Attribute Position", "Block Position", "Circle Center", "Ellipse Center",
      "Image Position", "Line Start", "Line End", "Point Position", "Shape Position", "Text Position",
      "Viewport Center"}},
    {FilterPropertyKind::Normal, {"Normal Vector"}},
    {FilterPropertyKind::Real,
     {"Elevation", "Thickness", "Arc Radius", "Circle Radius", "Linetype Scale", "Text Height"}},
    {FilterPropertyKind::Angle, {"Block Rotation", "Text Rotation"}},
    {FilterPropertyKind::Colour, {"Color"}},
    {FilterPropertyKind::FreeText,
     {"Attribute Tag", "Text Value", "Shape Name", "MultiLine Style", "Hatch Pattern Name"}},
    {FilterPropertyKind::Name,
     {"Block Name", "Dimension Style", "Layer", "Linetype", "Text Style Name", "Xdata ID"}},
    {FilterPropertyKind::Type,
     {"Arc",   "Attribute", "Block",     "Circle",    "Dimension", "Ellipse", "Hatch",
      "Image", "Line",      "MultiLine", "Point",     "Polyline",  "Ray",     "Region",
      "Shape", "Solid",     "3D Solid",  "Spline",    "Trace",     "3dface",  "Viewport",
      "Xline", "Text",      "Leader",    "Tolerance", "Body"}},
};

// The type value of a type key: the key itself but for these.
CString TypeValue(const CString& key) {
    // The reverse pairs are in KeyOfTypeValue in filter_dialog.cpp. Other keys pass unchanged in
    // their own spelling, such as "Circle" beside "CIRCLE" in kTypeOfProperty, so type values have
    // to be compared without regard to case.
    static const std::pair<const char*, const char*> kValues[] = {{"Attribute", "ATTDEF"},
                                                                  {"Block", "INSERT"},
                                                                  {"MultiLine", "MLINE"},
                                                                  {"3D Solid", "3DSOLID"},
                                                                  {"Text", "*TEXT"}};
    for (const auto& [typeKey, value] : kValues) {
        if (key.CompareNoCase(typeKey) == 0)
            return value;
    }
    return key;
}

// The entity type a property belongs to, with the string id of the type line's label.
struct TypeOfProperty {
    const char* key;
    // The group 0 value of the type line, which may be a pattern: "*TEXT" covers both TEXT and
    // MTEXT.
    const char* type;
    unsigned label;
};

// Properties that any entity can have, such as "Layer" or "Color", have no row and so bring no
// type line with them.
const TypeOfProperty kTypeOfProperty[] = {
    {"Attribute Position", "ATTDEF", 2482},
    {"Attribute Tag", "ATTDEF", 2482},
    {"Arc Center", "Arc", 2479},
    {"Arc Radius", "Arc", 2479},
    {"Circle Center", "CIRCLE", 2490},
    {"Circle Radius", "CIRCLE", 2490},
    {"Block Name", "INSERT", 2486},
    {"Block Rotation", "INSERT", 2486},
    {"Block Position", "INSERT", 2486},
    {"Hatch Pattern Name", "HATCH", 2499},
    {"Image Position", "IMAGE", 2501},
    {"MultiLine Style", "MLINE", 2510},
    {"Shape Name", "SHAPE", 2518},
    {"Shape Position", "SHAPE", 2518},
    {"Ellipse Center", "ELLIPSE", 2497},
    {"Line Start", "LINE", 2505},
    {"Point Position", "POINT", 2513},
    {"Text Height", "*TEXT", 2524},
    {"Text Position", "*TEXT", 2524},
    {"Text Rotation", "*TEXT", 2524},
    {"Viewport Center", "VIEWPORT", 2534},
};

// Looks in the working list, not in the list being built, and compares the values as plain text:
// "*TEXT" is found only as "*TEXT", not through a line "MTEXT".
bool UnnamedListHasType(const char* type) {
    const FilterList* working = FindNamedList(WorkingListName());
    if (!working)
        return false;
    for (int i = 0; i < working->m_items.GetSize(); ++i) {
        const FilterItem& item = working->m_items[i];
        if (item.m_nGroup == 0 && item.m_strValue.CompareNoCase(type) == 0)
            return true;
    }
    return false;
}

// Adds the type line a property needs unless the working list has it already. "Circle Radius" with
// no "CIRCLE" line yet puts one into target, and a second circle property added later finds it and
// adds nothing. Every path returns STATUS_OK.
int EnsureEntityTypeLine(const CString& key, FilterList& target) {
    for (const TypeOfProperty& row : kTypeOfProperty) {
        if (key.CompareNoCase(row.key) != 0)
            continue;
        if (UnnamedListHasType(row.type))
            return STATUS_OK;
        FilterItem item;
        item.m_nGroup = 0;
        item.m_strValue = row.type;
        item.m_strText = EntityTypeLineText(Text(row.label));
        target.m_items.Add(item);
        return STATUS_OK;
    }
    return STATUS_OK;
}

// Mode 2 reads decimal numbers whatever linear units the drawing is set to.
int ParseDistanceText(const CString& text, double& value) { return sds_distof(text, 2, &value); }

int ParseColorNumber(const CString& text, int& colour) {
    // In this pattern "@" stands for a letter, "." for a character that is neither letter nor
    // digit, and the comma separates the two alternatives. "red", "1.5" and "-1" are thus all
    // refused before the number is read.
    if (sds_wcmatch(text, "*@*,*.*") == STATUS_OK)
        return STATUS_ERROR;
    double value = 0;
    // Both ends are allowed: 0 is BYBLOCK and 256 is BYLAYER, while 257 is refused.
    if (sds_distof(text, 2, &value) != STATUS_OK || value < 0 || value > 256)
        return STATUS_ERROR;
    colour = static_cast<int>(value);
    return STATUS_OK;
}

// Blanks around the name are dropped, and a name of blanks alone is refused.
int ParseNameText(const CString& text, CString& name) {
    name = text;
    name.Trim();
    return name.IsEmpty() ? STATUS_ERROR : STATUS_OK;
}

// The three coordinates, each refused with its own message and field.
int ParseCoordinates(const CString* texts, Point3 point, CString& message, int& fieldId) {
    static const unsigned kMessages[] = {IDS_FILTER_BAD_X, IDS_FILTER_BAD_Y, IDS_FILTER_BAD_Z};
    static const int kFields[] = {IDC_FILTER_X, IDC_FILTER_Y, IDC_FILTER_Z};
    // Stops at the first bad coordinate, so with both Y and Z wrong the user hears of Y first. The
    // coordinates before it are already written to point.
    for (int axis = 0; axis < 3; ++axis) {
        if (ParseDistanceText(texts[axis], point[axis]) != STATUS_OK) {
            message = Text(kMessages[axis]);
            fieldId = kFields[axis];
            return STATUS_ERROR;
        }
    }
    return STATUS_OK;
}

// For the kinds with a single value, which is typed in the X field, so that is the field named.
int Refuse(unsigned id, CString& message, int& fieldId) {
    message = Text(id);
    fieldId = IDC_FILTER_X;
    return STATUS_ERROR;
}

// "label op value" in a 22-byte label column, as typed real, angle and colour lines show.
CString OperatorLineText(const CString& label, const CString& op, const CString& value) {
    return PaddedLabel(label, 22) + " " + op + " " + value;
}

} // namespace

FilterPropertyKind PropertyKind(const char* key) {
    // Brackets are told by their row, as the table keeps them together at its end. Any other key,
    // known to the table or not, goes on to the search in kKinds.
    int32_t row = FindStringIndex(key, FILTER_PROPERTY_COUNT, g_filterPropertyKeys);
    if (row >= FILTER_FIRST_BRACKET_ROW)
        return FilterPropertyKind::Bracket;
    for (const KindOfKeys& kind : kKinds) {
        for (const char* candidate : kind.keys) {
            if (CString(candidate).CompareNoCase(key) == 0)
                return kind.kind;
        }
    }
    return FilterPropertyKind::None;
}

// Turns the dialog's fields into filter lines at the end of target. On STATUS_ERROR message and
// fieldId tell what to show and where, and target may already hold a type line. A label without a
// row gives STATUS_OK with no line for it.
int ParseFilterFields(const CString& label, const CString& x, const CString& y, const CString& z,
                      const CString& xOperator, const CString& yOperator, const CString& zOperator,
                      CString& message, int& fieldId, FilterList& target) {
    CString key = FilterLabelToKey(label);
    // Comes first so that the type line stands ahead of the property line in the list.
    EnsureEntityTypeLine(key, target);
    int32_t row = FindStringIndex(key, FILTER_PROPERTY_COUNT, g_filterPropertyKeys);
    if (row < 0)
        return STATUS_OK;

    FilterItem item;
    // Bracket rows hold text here instead of a group number; their case below sets the group
    // itself.
    item.m_nGroup = std::atoi(g_filterPropertyGroups[row]);
    FilterPropertyKind kind = PropertyKind(key);
    switch (kind) {
    case FilterPropertyKind::Point:
    case FilterPropertyKind::Normal: {
        const CString texts[] = {x, y, z};
        if (ParseCoordinates(texts, item.m_ptValue, message, fieldId) != STATUS_OK)
            return STATUS_ERROR;
        // A point compares each coordinate by its own operator: "=", "<" and ">" become "=,<,>",
        // the form LoadFieldsFromItem takes apart again. A normal vector is stored with the X
        // operator alone, though the display text shows all three.
        item.m_strOperator =
            kind == FilterPropertyKind::Point ? xOperator + "," + yOperator + "," + zOperator : xOperator;
        item.m_strText = PaddedLabel(label, 20) + " X " + xOperator + " " +
                         FormatDistanceText(item.m_ptValue[0]) + " Y " + yOperator + " " +
                         FormatDistanceText(item.m_ptValue[1]) + " Z " + zOperator + " " +
                         FormatDistanceText(item.m_ptValue[2]);
        break;
    }
    case FilterPropertyKind::Real:
        if (ParseDistanceText(x, item.m_dValue) != STATUS_OK)
            return Refuse(IDS_FILTER_BAD_NUMBER, message, fieldId);
        item.m_strOperator = xOperator;
        item.m_strText = OperatorLineText(label, xOperator, FormatDistanceText(item.m_dValue));
        break;
    case FilterPropertyKind::Angle: {
        // The text must read as degrees and in the drawing's angular units.
        double degrees = 0;
        // The first reading is only a test and its value is not used. The second gives the stored
        // angle in radians, so "45" in decimal degrees is kept as about 0.785, while the display
        // text keeps what was typed.
        if (sds_angtof(x, 0, &degrees) != STATUS_OK ||
            sds_angtof(x, GetSysVarInt("aunits"), &item.m_dValue) != STATUS_OK)
            return Refuse(IDS_FILTER_BAD_ANGLE, message, fieldId);
        item.m_strOperator = xOperator;
        item.m_strText = OperatorLineText(label, xOperator, x);
        break;
    }
    case FilterPropertyKind::Colour: {
        int colour = 0;
        if (ParseColorNumber(x, colour) != STATUS_OK)
            return Refuse(IDS_FILTER_BAD_COLOUR, message, fieldId);
        // ParseColorNumber has limited the number to 0 to 256, so the narrowing loses nothing.
        item.m_nValue = static_cast<int16_t>(colour);
        item.m_strOperator = xOperator;
        item.m_strText = OperatorLineText(label, xOperator, ColorNumberText(colour));
        break;
    }
    case FilterPropertyKind::FreeText:
    case FilterPropertyKind::Name:
        if (ParseNameText(x, item.m_strValue) != STATUS_OK)
            return Refuse(IDS_FILTER_BAD_NAME, message, fieldId);
        item.m_strText = PaddedLabel(label, 22) + " = " + item.m_strValue;
        // Returns without reaching the operator group below, so FilterToResultBuffer writes no
        // operator node for the line; the "=" is only part of the display text.
        target.m_items.Add(item);
        return STATUS_OK;
    case FilterPropertyKind::Type:
        item.m_nGroup = 0;
        // The value comes from the key, while the text shows the label the user chose, so the two
        // may differ.
        item.m_strValue = TypeValue(key);
        item.m_strText = EntityTypeLineText(label);
        target.m_items.Add(item);
        return STATUS_OK;
    case FilterPropertyKind::Bracket:
        item.m_nGroup = -4;
        // The table's group string is itself the bracket's value and goes into the chain as the
        // text of a -4 node.
        item.m_strValue = g_filterPropertyGroups[row];
        item.m_strText = label + "    ";
        target.m_items.Add(item);
        return STATUS_OK;
    case FilterPropertyKind::None:
        return STATUS_OK;
    }
    // Reached by point, normal, real, angle and colour lines. The -4 makes FilterToResultBuffer
    // write m_strOperator as a node directly before the value node; without it the operator would
    // show in the dialog but not reach the host.
    item.m_nOperatorGroup = -4;
    target.m_items.Add(item);
    return STATUS_OK;
}
