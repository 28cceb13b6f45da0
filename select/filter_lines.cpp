// Filter lines from a picked entity: each type's builder walks the entity's list and appends a
// line for the type, the common properties it knows and its own groups, in the list's order. Names
// taken from the drawing are stored as literal patterns; the display shows them as they are.
#include "filter_lines.h"

#include <strings_select.h>

#include <toolbelt/list_helpers.h>
#include <toolbelt/module_handle.h>
#include <toolbelt/sysvars.h>

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {

// Builds filter lines, each with a display text and the group and value to filter by, from the
// result buffers of one entity. Each public Add...Properties function describes its type in an
// EntityLines record, and AddEntityLines walks the list once, handing each known group to a line
// builder that appends to the target. Point and normal lines, or a step after the walk for some
// types, also add ByLayer lines for a linetype or colour the target lacks. The formatting
// functions read the drawing's units, and some change "dimzin" for a moment, so they depend on the
// current drawing.
CString Text(unsigned id) { return g_hResModule.LoadResString(id); }

// Formats with "dimzin" bit 8 cleared (the drawing's places, zeros kept) and set (15 places, zeros
// dropped), and keeps the first when both read back within 1e-6 of each other. "dimzin" is put back.
template <typename Format, typename Parse>
CString FormatWithZeroRule(double value, int mode, int places, Format format, Parse parse) {
    int dimzin = GetSysVarInt("dimzin");
    char drawingPlaces[SDS_MAX_ANSWER] = {};
    char fullPlaces[SDS_MAX_ANSWER] = {};
    // Only bit 8 is touched: 12 becomes 4 here and 12 again below, so the other zero rules stay in
    // force for both texts.
    SetSysVarInt("dimzin", static_cast<short>(dimzin & ~8));
    format(value, mode, places, drawingPlaces);
    SetSysVarInt("dimzin", static_cast<short>(dimzin | 8));
    format(value, mode, 15, fullPlaces);
    SetSysVarInt("dimzin", static_cast<short>(dimzin));
    double a = 0;
    double b = 0;
    parse(drawingPlaces, mode, &a);
    parse(fullPlaces, mode, &b);
    // In decimal units with 4 places, 1.5 gives "1.5000" and "1.5", which read back equal, so
    // "1.5000" is kept. 1.23456789 gives "1.2346", off by about 0.00003, so the long text is kept
    // and the user sees the value that is really filtered by.
    return std::fabs(a - b) <= 0.000001 ? CString(drawingPlaces) : CString(fullPlaces);
}

void AppendLine(FilterList& target, const FilterItem& item) { target.m_items.Add(item); }

// Fills only the display text and the group; the caller sets the value field that fits the group.
// Without a node the group is 0 and the caller has to set that too.
FilterItem ValueLine(const ResultBuffer* node, const char* label, const CString& valueText) {
    FilterItem item;
    item.m_strText = PaddedLabel(label, 22) + " = " + valueText;
    item.m_nGroup = node ? node->type : 0;
    return item;
}

// Sets both operator fields together, since FilterListToLisp writes the operator line only when
// the group is -4.
void WithOperator(FilterItem& item, const char* op) {
    item.m_strOperator = op;
    item.m_nOperatorGroup = -4;
}

// Searches the whole target, so lines that were there before the current entity count as well.
bool HasGroup(const FilterList& list, int group) {
    for (int i = 0; i < list.m_items.GetSize(); ++i) {
        if (list.m_items[i].m_nGroup == group)
            return true;
    }
    return false;
}

// The display shows the label of the key, while the value is the type name from the list. A
// missing name leaves the value empty but still adds the line.
int AddEntityTypeLine(const ResultBuffer* node, const char* typeKey, FilterList& target) {
    FilterItem item;
    item.m_strText = EntityTypeLineText(FilterKeyToLabel(typeKey));
    item.m_nGroup = 0;
    // The asterisk makes this a wildcard pattern, so that MTEXT is matched as well as TEXT.
    if (std::strcmp(typeKey, "Text") == 0)
        item.m_strValue = "*Text";
    else if (node->value.string)
        item.m_strValue = node->value.string;
    AppendLine(target, item);
    return STATUS_OK;
}

// The display gets the name as it is and the value gets the escaped form, so a name with an
// asterisk in it matches only itself. Without a string no line is added and the result is
// STATUS_NONE.
int AddStringLine(const ResultBuffer* node, const char* key, FilterList& target) {
    if (!node->value.string)
        return STATUS_NONE;
    FilterItem item = ValueLine(node, FilterKeyToLabel(key), node->value.string);
    item.m_strValue = EscapeWildcards(node->value.string);
    AppendLine(target, item);
    return STATUS_OK;
}

// The value is kept in full precision; only the display text depends on units and places.
int AddDistanceLine(const ResultBuffer* node, const char* key, FilterList& target) {
    FilterItem item = ValueLine(node, FilterKeyToLabel(key), FormatDistanceText(node->value.real));
    item.m_dValue = node->value.real;
    WithOperator(item, "=");
    AppendLine(target, item);
    return STATUS_OK;
}

int AddAngleLine(const ResultBuffer* node, const char* key, FilterList& target) {
    FilterItem item = ValueLine(node, FilterKeyToLabel(key), FormatAngleText(node->value.real));
    item.m_dValue = node->value.real;
    WithOperator(item, "=");
    AppendLine(target, item);
    return STATUS_OK;
}

int AddColorLine(const ResultBuffer* node, const char* key, FilterList& target) {
    FilterItem item = ValueLine(node, FilterKeyToLabel(key), ColorNumberText(node->value.integer));
    item.m_nValue = node->value.integer;
    WithOperator(item, "=");
    AppendLine(target, item);
    return STATUS_OK;
}

// An entity list has no group 6 when the linetype is ByLayer, so its absence from the target is
// what calls for this line. A linetype line already there, explicit or ByLayer, stops a second
// one.
int AddLinetypeByLayerLine(FilterList& target) {
    if (HasGroup(target, 6))
        return STATUS_NONE;
    FilterItem item = ValueLine(nullptr, FilterKeyToLabel("Linetype"), Text(IDS_FILTER_BY_LAYER));
    item.m_nGroup = 6;
    item.m_strValue = "BYLAYER";
    AppendLine(target, item);
    return STATUS_OK;
}

int AddColorByLayerLine(FilterList& target) {
    if (HasGroup(target, 62))
        return STATUS_NONE;
    FilterItem item = ValueLine(nullptr, FilterKeyToLabel("Color"), Text(IDS_FILTER_BY_LAYER));
    // There is no node to take the group from, so it is set by hand; 256 is the colour number that
    // stands for ByLayer.
    item.m_nGroup = 62;
    item.m_nValue = 256;
    WithOperator(item, "=");
    AppendLine(target, item);
    return STATUS_OK;
}

int AddByLayerLines(FilterList& target) {
    AddLinetypeByLayerLine(target);
    AddColorByLayerLine(target);
    return STATUS_OK;
}

int AddByLayerLinetype(FilterList& target) {
    AddLinetypeByLayerLine(target);
    return STATUS_OK;
}

FilterItem PointLine(const ResultBuffer* node, const char* label, const char* op) {
    FilterItem item;
    // The label takes 20 places and " X = " follows, which puts the equals sign in the same column
    // as 22 places and " = " in ValueLine.
    item.m_strText = PaddedLabel(label, 20) + " X = " + FormatDistanceText(node->value.point[0]) +
                     " Y = " + FormatDistanceText(node->value.point[1]) +
                     " Z = " + FormatDistanceText(node->value.point[2]);
    item.m_nGroup = node->type;
    for (int axis = 0; axis < 3; ++axis)
        item.m_ptValue[axis] = node->value.point[axis];
    WithOperator(item, op);
    return item;
}

// The ByLayer lines go in first, so they stand ahead of the geometry like an explicit linetype or
// colour. For a line entity the start point adds them, and the end point finds them and adds
// nothing more.
int AddPointLine(const ResultBuffer* node, const char* key, FilterList& target) {
    AddLinetypeByLayerLine(target);
    AddColorByLayerLine(target);
    // One operator for each coordinate, in the order X, Y, Z.
    AppendLine(target, PointLine(node, FilterKeyToLabel(key), "=,=,="));
    return STATUS_OK;
}

int AddNormalLine(const ResultBuffer* node, FilterList& target) {
    AddLinetypeByLayerLine(target);
    AddColorByLayerLine(target);
    // A normal is compared as a whole, hence a single operator instead of three.
    AppendLine(target, PointLine(node, Text(IDS_FILTER_NORMAL), "="));
    return STATUS_OK;
}

// The application names of the extended data: every group 1001 from the -3 node on.
int AddXdataLine(const ResultBuffer* node, FilterList& target) {
    CString shown;
    CString pattern;
    // Runs to the end of the list, because the groups of the extended data follow the -3 node.
    // Nodes of other groups, and names without a string, are passed over.
    for (const ResultBuffer* group = node; group; group = group->next) {
        if (group->type != 1001 || !group->value.string)
            continue;
        // Commas separate alternatives in a wildcard pattern, so two names "A" and "B" give "A,B",
        // which matches either. The commas are added outside EscapeWildcards, since an escaped
        // comma would be taken literally.
        if (!shown.IsEmpty()) {
            shown += ",";
            pattern += ",";
        }
        shown += group->value.string;
        pattern += EscapeWildcards(group->value.string);
    }
    FilterItem item = ValueLine(node, Text(IDS_FILTER_XDATA), shown);
    item.m_strValue = pattern;
    AppendLine(target, item);
    return STATUS_OK;
}

// What a type's builder does with the groups of the entity's list.
enum CommonGroup : unsigned {
    LAYER = 1u << 0,
    LINETYPE = 1u << 1,
    ELEVATION = 1u << 2,
    THICKNESS = 1u << 3,
    COLOUR = 1u << 4,
    LINETYPE_SCALE = 1u << 5,
    NORMAL = 1u << 6,
    XDATA = 1u << 7,
    ALL_COMMON = 0xFFu,
};

enum class OwnKind { Point, Distance, Angle, Name };

// Ties a group that means something only for one type to its kind of line and its label key. The
// walk handles the common groups first and never looks here for them, so an entry for 8 or 62, for
// example, would have no effect.
struct OwnGroup {
    int group;
    OwnKind kind;
    const char* key;
};

// For types whose walk may meet neither a point nor a normal line, which would otherwise bring in
// the ByLayer lines.
enum class AfterWalk { Nothing, ByLayerLines, ByLayerLinetype };

// The initializer_list does not own its entries. Their array lives only as long as the temporary
// in the calling expression, so a record must not be kept beyond the call.
struct EntityLines {
    const char* typeKey;
    unsigned common;
    std::initializer_list<OwnGroup> own;
    AfterWalk after = AfterWalk::Nothing;
};

// The status of the builder is dropped: a name without a string simply adds no line.
void AddOwnLine(const ResultBuffer* node, const OwnGroup& own, FilterList& target) {
    switch (own.kind) {
    case OwnKind::Point:
        AddPointLine(node, own.key, target);
        break;
    case OwnKind::Distance:
        AddDistanceLine(node, own.key, target);
        break;
    case OwnKind::Angle:
        AddAngleLine(node, own.key, target);
        break;
    case OwnKind::Name:
        AddStringLine(node, own.key, target);
        break;
    }
}

// One walk over the entity's list, a line for each group the type knows.
int AddEntityLines(const EntityLines& lines, const ResultBuffer* list, FilterList& target) {
    auto knows = [&lines](unsigned group) { return (lines.common & group) != 0; };
    for (const ResultBuffer* node = list; node; node = node->next) {
        switch (node->type) {
        case 0:
            AddEntityTypeLine(node, lines.typeKey, target);
            continue;
        case 8:
            if (knows(LAYER))
                AddStringLine(node, "Layer", target);
            // Ends the step even when the type does not know the group, so a common group is never
            // tried against the type's own ones. The other cases do the same.
            continue;
        case 6:
            if (knows(LINETYPE))
                AddStringLine(node, "Linetype", target);
            continue;
        case 38:
            if (knows(ELEVATION))
                AddDistanceLine(node, "Elevation", target);
            continue;
        case 39:
            if (knows(THICKNESS))
                AddDistanceLine(node, "Thickness", target);
            continue;
        case 62:
            if (knows(COLOUR))
                AddColorLine(node, "Color", target);
            continue;
        case 48:
            if (knows(LINETYPE_SCALE))
                AddDistanceLine(node, "Linetype Scale", target);
            continue;
        case 210:
            if (knows(NORMAL))
                AddNormalLine(node, target);
            continue;
        case -3:
            if (knows(XDATA))
                AddXdataLine(node, target);
            continue;
        default:
            break;
        }
        for (const OwnGroup& own : lines.own) {
            if (own.group == node->type) {
                AddOwnLine(node, own, target);
                break;
            }
        }
    }
    // Has to wait for the end of the walk, because a linetype or colour group may still come and
    // would then make the ByLayer line wrong.
    if (lines.after == AfterWalk::ByLayerLines)
        AddByLayerLines(target);
    else if (lines.after == AfterWalk::ByLayerLinetype)
        AddByLayerLinetype(target);
    return STATUS_OK;
}

// The polyline's list made to read as a POLYLINE with its elevation in group 38.
void PreparePolylineList(ResultBuffer* list) {
    ResultBuffer* type = FindGroup(list, 0);
    if (type && type->value.string && CString(type->value.string).CompareNoCase("LWPOLYLINE") == 0) {
        // The string belongs to a host list, so it is freed and allocated with the host's own
        // functions. If the allocation fails the pointer is null, which AddEntityTypeLine allows
        // for.
        sds_free(type->value.string);
        type->value.string = static_cast<char*>(sds_malloc(sizeof "POLYLINE"));
        if (type->value.string)
            std::strcpy(type->value.string, "POLYLINE");
    }
    ResultBuffer* first = FindGroup(list, 10);
    // With no point, or one at height zero, the list stays as it is, including any group 38 it
    // already has.
    if (!first || first->value.point[2] == 0.0)
        return;
    double z = first->value.point[2];
    if (ResultBuffer* elevation = FindGroup(list, 38)) {
        elevation->value.real = z;
        return;
    }
    ResultBuffer* elevation = nullptr;
    // Without the new node the list is still whole; the polyline merely gets no elevation line
    // from its point.
    if (NewRealResultBuffer(38, z, &elevation) != STATUS_OK)
        return;
    // Goes in behind the node after the point: 10, 70, 210 becomes 10, 70, 38, 210. When the point
    // is the last node it goes directly behind it. From here on the new node is part of the list.
    ResultBuffer* after = first->next ? first->next : first;
    elevation->next = after->next;
    after->next = elevation;
}

OwnGroup PointAt10(const char* key) { return {10, OwnKind::Point, key}; }

} // namespace

CString FormatDistanceText(double value) {
    int units = GetSysVarInt("lunits");
    int places = GetSysVarInt("LUPREC");
    // Architectural and fractional units are formatted once with the drawing's places, without the
    // read-back test and without touching "dimzin".
    if (units == 4 || units == 5) {
        char text[SDS_MAX_ANSWER] = {};
        sds_rtos(value, units, places, text);
        return text;
    }
    return FormatWithZeroRule(value, units, places, sds_rtos, sds_distof);
}

CString FormatAngleText(double angle) {
    return FormatWithZeroRule(angle, GetSysVarInt("aunits"), GetSysVarInt("LUPREC"), sds_angtos, sds_angtof);
}

// The string ids from ByBlock (0) to colour 7 have to be consecutive: colour 3 loads
// IDS_FILTER_COLOUR_BYBLOCK + 3. Numbers other than these and 256 are shown as digits.
CString ColorNumberText(int colour) {
    if (colour >= 0 && colour <= 7)
        return Text(IDS_FILTER_COLOUR_BYBLOCK + colour);
    if (colour == 256)
        return Text(IDS_FILTER_COLOUR_BYLAYER);
    CString text;
    text.Format("%d", colour);
    return text;
}

// Pads on the right and never cuts: "Layer" at width 22 gets 17 blanks, while a longer label
// pushes the rest of its line to the right.
CString PaddedLabel(const char* label, int width) {
    CString text;
    text.Format("%-*s", width, label);
    return text;
}

// Uses the same 22 places and " = " as ValueLine, so the type line stands in column with the
// others.
CString EntityTypeLineText(const char* typeLabel) {
    return PaddedLabel(Text(IDS_FILTER_OBJECT), 22) + " = " + typeLabel;
}

// The start and end angles have no entry, so groups 50 and 51 give no line.
int AddArcProperties(ResultBuffer* list, FilterList& target) {
    return AddEntityLines(
        {"Arc", ALL_COMMON, {PointAt10("Arc Center"), {40, OwnKind::Distance, "Arc Radius"}}}, list, target);
}

int AddAttributeProperties(ResultBuffer* list, FilterList& target) {
    return AddEntityLines(
        {"Attribute", ALL_COMMON, {PointAt10("Attribute Position"), {2, OwnKind::Name, "Attribute Tag"}}},
        list, target);
}

int AddBlockProperties(ResultBuffer* list, FilterList& target) {
    return AddEntityLines({"Block",
                           ALL_COMMON,
                           {PointAt10("Block Position"),
                            {2, OwnKind::Name, "Block Name"},
                            {50, OwnKind::Angle, "Block Rotation"}}},
                          list, target);
}

// No own groups here, so the ByLayer lines are asked for after the walk; they are added only where
// the target has none.
int AddBodyProperties(ResultBuffer* list, FilterList& target) {
    return AddEntityLines({"Body", ALL_COMMON & ~THICKNESS, {}, AfterWalk::ByLayerLines}, list, target);
}

int AddCircleProperties(ResultBuffer* list, FilterList& target) {
    return AddEntityLines(
        {"Circle", ALL_COMMON, {PointAt10("Circle Center"), {40, OwnKind::Distance, "Circle Radius"}}}, list,
        target);
}

// Only the style is a property of its own; the definition points give no lines.
int AddDimensionProperties(ResultBuffer* list, FilterList& target) {
    return AddEntityLines({"Dimension", ALL_COMMON & ~THICKNESS, {{3, OwnKind::Name, "Dimension Style"}}},
                          list, target);
}

int AddEllipseProperties(ResultBuffer* list, FilterList& target) {
    return AddEntityLines({"Ellipse", ALL_COMMON & ~THICKNESS, {PointAt10("Ellipse Center")}}, list, target);
}

int AddImageProperties(ResultBuffer* list, FilterList& target) {
    return AddEntityLines({"Image", ALL_COMMON & ~(ELEVATION | THICKNESS), {PointAt10("Image Position")}},
                          list, target);
}

int AddLeaderProperties(ResultBuffer* list, FilterList& target) {
    return AddEntityLines({"Leader", ALL_COMMON & ~THICKNESS, {}, AfterWalk::ByLayerLines}, list, target);
}

int AddLineProperties(ResultBuffer* list, FilterList& target) {
    return AddEntityLines({"Line", ALL_COMMON, {PointAt10("Line Start"), {11, OwnKind::Point, "Line End"}}},
                          list, target);
}

// After the walk only the linetype is filled in, not the colour.
int AddMultiLineProperties(ResultBuffer* list, FilterList& target) {
    return AddEntityLines({"MultiLine",
                           ALL_COMMON & ~(THICKNESS | LINETYPE_SCALE),
                           {{2, OwnKind::Name, "MultiLine Style"}},
                           AfterWalk::ByLayerLinetype},
                          list, target);
}

int AddPointProperties(ResultBuffer* list, FilterList& target) {
    return AddEntityLines({"Point", ALL_COMMON, {PointAt10("Point Position")}}, list, target);
}

// The preparation comes first so that the walk sees type POLYLINE and a group 38: a first point at
// height 5 gives an elevation line of 5. The caller's list stays changed afterwards.
int AddPolylineProperties(ResultBuffer* list, FilterList& target) {
    PreparePolylineList(list);
    return AddEntityLines({"Polyline", ALL_COMMON & ~NORMAL, {}}, list, target);
}

int AddRayProperties(ResultBuffer* list, FilterList& target) {
    return AddEntityLines({"Ray", ALL_COMMON & ~THICKNESS, {}, AfterWalk::ByLayerLines}, list, target);
}

int AddRegionProperties(ResultBuffer* list, FilterList& target) {
    return AddEntityLines({"Region", ALL_COMMON & ~THICKNESS, {}, AfterWalk::ByLayerLines}, list, target);
}

int AddShapeProperties(ResultBuffer* list, FilterList& target) {
    return AddEntityLines(
        {"Shape", ALL_COMMON, {PointAt10("Shape Position"), {2, OwnKind::Name, "Shape Name"}}}, list, target);
}

// This is the flat solid; its corner points give no lines. The solid body has its own function and
// the key "3D Solid".
int AddSolidProperties(ResultBuffer* list, FilterList& target) {
    return AddEntityLines({"Solid", ALL_COMMON, {}}, list, target);
}

int Add3dSolidProperties(ResultBuffer* list, FilterList& target) {
    return AddEntityLines({"3D Solid", ALL_COMMON & ~THICKNESS, {}, AfterWalk::ByLayerLines}, list, target);
}

int AddSplineProperties(ResultBuffer* list, FilterList& target) {
    return AddEntityLines({"Spline", ALL_COMMON & ~THICKNESS, {}, AfterWalk::ByLayerLines}, list, target);
}

// The text itself is a Name entry, so wildcard characters in it are escaped and the line matches
// that literal text.
int AddTextProperties(ResultBuffer* list, FilterList& target) {
    return AddEntityLines({"Text",
                           ALL_COMMON,
                           {PointAt10("Text Position"),
                            {1, OwnKind::Name, "Text Value"},
                            {7, OwnKind::Name, "Text Style Name"},
                            {40, OwnKind::Distance, "Text Height"},
                            {50, OwnKind::Angle, "Text Rotation"}}},
                          list, target);
}

int AddToleranceProperties(ResultBuffer* list, FilterList& target) {
    return AddEntityLines({"Tolerance", ALL_COMMON & ~THICKNESS, {}, AfterWalk::ByLayerLines}, list, target);
}

int AddTraceProperties(ResultBuffer* list, FilterList& target) {
    return AddEntityLines({"Trace", ALL_COMMON & ~THICKNESS, {}}, list, target);
}

// The corners give no lines, so the ByLayer lines come after the walk unless a normal has already
// brought them in.
int Add3dFaceProperties(ResultBuffer* list, FilterList& target) {
    return AddEntityLines({"3dface", ALL_COMMON & ~THICKNESS, {}, AfterWalk::ByLayerLines}, list, target);
}

int AddViewportProperties(ResultBuffer* list, FilterList& target) {
    return AddEntityLines(
        {"Viewport", ALL_COMMON & ~(LINETYPE | LINETYPE_SCALE), {PointAt10("Viewport Center")}}, list,
        target);
}

// Handled like a ray: the base point and direction are not offered as properties, only the common
// groups.
int AddXlineProperties(ResultBuffer* list, FilterList& target) {
    return AddEntityLines({"Xline", ALL_COMMON & ~THICKNESS, {}, AfterWalk::ByLayerLines}, list, target);
}
