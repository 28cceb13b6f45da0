/*
 * Builds and edits the group lists that stand for entities, table records and dictionary objects,
 * so that a caller's plain list ends up in the form the drawing's release stores. A new list goes
 * through CompleteNewObject, which sorts it by role, fills in defaults, checks it and then
 * assembles it with its owner and subclass markers. Changes go through EditedGroups, which lays
 * new data over a stored object's structure, and MergeXdata, which handles extended data apart
 * from the rest. Group order carries meaning throughout: type first, then structure, common
 * groups, subclass groups, and extended data last. Checks come back as a Refusal with an errno
 * value and a reason, while the Drawing itself is changed by the functions that append records,
 * begin blocks or rename references.
 */
#include "host/entity_data.h"

#include "standin/codepage.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace host {

namespace {

// The groups every entity has in its AcDbEntity part, in the order they are kept.
constexpr int kCommonCodes[] = {67, 410, 8, 6, 62, 420, 430, 440, 370, 48, 60, 347, 390, 284};

bool IsCommonCode(int code) {
    return std::find(std::begin(kCommonCodes), std::end(kCommonCodes), code) != std::end(kCommonCodes);
}

// One subclass of a type: its marker and the codes it holds; the first subclass marked `rest`
// takes every code no subclass lists.
struct Subclass {
    // Written as the text of a group 100 in front of the groups that belong to this subclass.
    const char* marker;
    // Codes that go here even if another subclass of the type is marked `rest`. They may be empty,
    // in which case a subclass without `rest` gets its marker and no groups, as AcDbWipeout does.
    std::initializer_list<int> codes;
    bool rest;
};

// The subclasses stand in the order they are written out. PlaceGroup relies on this: for an entity
// it takes subclass i of the layout to be marker i + 1 of the list, because marker 0 is
// AcDbEntity.
struct Layout {
    const char* type;
    std::initializer_list<Subclass> subclasses;
};

// DIMENSION, POLYLINE and VERTEX are absent because their markers depend on the flags in group 70.
// AssembleEntity has a branch for each, and CompleteNewObject accepts them by name. A new entity
// type without such a branch needs a row here or it is refused as unknown.
const Layout kEntityLayouts[] = {
    {"LINE", {{"AcDbLine", {}, true}}},
    {"POINT", {{"AcDbPoint", {}, true}}},
    {"CIRCLE", {{"AcDbCircle", {}, true}}},
    {"ARC", {{"AcDbCircle", {}, true}, {"AcDbArc", {50, 51}, false}}},
    {"TEXT", {{"AcDbText", {}, true}, {"AcDbText", {73}, false}}},
    {"ATTDEF", {{"AcDbText", {}, true}, {"AcDbAttributeDefinition", {280, 3, 2, 70, 73, 74}, false}}},
    {"ATTRIB", {{"AcDbText", {}, true}, {"AcDbAttribute", {280, 2, 70, 73, 74}, false}}},
    {"MTEXT", {{"AcDbMText", {}, true}}},
    {"INSERT", {{"AcDbBlockReference", {}, true}}},
    {"LWPOLYLINE", {{"AcDbPolyline", {}, true}}},
    {"SEQEND", {}},
    {"SOLID", {{"AcDbTrace", {}, true}}},
    {"TRACE", {{"AcDbTrace", {}, true}}},
    {"3DFACE", {{"AcDbFace", {}, true}}},
    {"ELLIPSE", {{"AcDbEllipse", {}, true}}},
    {"SPLINE", {{"AcDbSpline", {}, true}}},
    {"XLINE", {{"AcDbXline", {}, true}}},
    {"RAY", {{"AcDbRay", {}, true}}},
    {"LEADER", {{"AcDbLeader", {}, true}}},
    {"TOLERANCE", {{"AcDbFcf", {}, true}}},
    {"HATCH", {{"AcDbHatch", {}, true}}},
    {"MLINE", {{"AcDbMline", {}, true}}},
    {"SHAPE", {{"AcDbShape", {}, true}}},
    {"WIPEOUT", {{"AcDbRasterImage", {}, true}, {"AcDbWipeout", {}, false}}},
    {"IMAGE", {{"AcDbRasterImage", {}, true}}},
    {"VIEWPORT", {{"AcDbViewport", {}, true}}},
    {"BLOCK", {{"AcDbBlockBegin", {}, true}}},
    {"ENDBLK", {{"AcDbBlockEnd", {}, true}}},
};

// A row here also decides the role of a type: RoleOfType calls a type an Object just when it finds
// it in this table.
const Layout kObjectLayouts[] = {
    {"DICTIONARY", {{"AcDbDictionary", {}, true}}},
    {"XRECORD", {{"AcDbXrecord", {}, true}}},
    {"GROUP", {{"AcDbGroup", {}, true}}},
    {"MLINESTYLE", {{"AcDbMlineStyle", {}, true}}},
    {"ACDBPLACEHOLDER", {}},
    {"SORTENTSTABLE", {{"AcDbSortentsTable", {}, true}}},
    {"WIPEOUTVARIABLES", {{"AcDbWipeoutVariables", {}, true}}},
};

// AssembleRecord indexes this array with the numeric value of a Table, so the order must follow
// that enumeration exactly.
constexpr const char* kRecordMarkers[] = {
    "AcDbViewportTableRecord",  "AcDbLinetypeTableRecord", "AcDbLayerTableRecord",
    "AcDbTextStyleTableRecord", "AcDbViewTableRecord",     "AcDbUCSTableRecord",
    "AcDbRegAppTableRecord",    "AcDbDimStyleTableRecord", "AcDbBlockTableRecord"};

// Compares type names exactly, case included, and returns null for a type without a row.
const Layout* FindLayout(std::string_view type, const Layout* begin, const Layout* end) {
    for (const Layout* layout = begin; layout != end; ++layout)
        if (type == layout->type)
            return layout;
    return nullptr;
}

const Layout* EntityLayout(std::string_view type) {
    return FindLayout(type, std::begin(kEntityLayouts), std::end(kEntityLayouts));
}

bool Lists(const Subclass& subclass, int code) {
    return std::find(subclass.codes.begin(), subclass.codes.end(), code) != subclass.codes.end();
}

// The DIMENSION subclass after AcDbDimension, by the type in the low bits of group 70.
const char* DimensionMarker(int flags) {
    // Bits above the low three do not count: 33 & 7 is 1, so a group 70 of 33 is an aligned
    // dimension just as 1 is. Both 6 and 7 end in the default case.
    switch (flags & 7) {
    case 0:
        return "AcDbRotatedDimension";
    case 1:
        return "AcDbAlignedDimension";
    case 2:
        return "AcDb2LineAngularDimension";
    case 3:
        return "AcDbDiametricDimension";
    case 4:
        return "AcDbRadialDimension";
    case 5:
        return "AcDb3PointAngularDimension";
    default:
        return "AcDbOrdinateDimension";
    }
}

const Group* Find(const GroupList& groups, int code) { return FirstGroup(groups, code); }

// The fallback stands in for an absent group only; a group that is present with value 0 gives 0.
std::int64_t IntegerOf(const GroupList& groups, int code, std::int64_t fallback) {
    const Group* group = Find(groups, code);
    return group ? group->integer() : fallback;
}

// Replaces the first group of the code, or adds the group right before the extended data. Extended
// data must stay at the end of the list, so the insertion point is XdataStart and not the end.
void SetGroup(GroupList& groups, const Group& value) {
    for (std::size_t i = 0; i < XdataStart(groups); ++i)
        if (groups[i].code() == value.code()) {
            groups[i] = value;
            return;
        }
    groups.insert(groups.begin() + static_cast<std::ptrdiff_t>(XdataStart(groups)), value);
}

Refusal Refuse(int errnoValue, std::string reason) { return Refusal{errnoValue, std::move(reason)}; }

// The definition is dereferenced at once, so the name must be one that FindVarDef knows.
const VarValue& Var(const Drawing& drawing, const char* name) {
    return drawing.variables().Get(*FindVarDef(name));
}

// The entity types drawings of release 12 know.
bool IsRelease12Type(std::string_view type) {
    static constexpr std::string_view kTypes[] = {"LINE",   "POINT",  "CIRCLE",   "ARC",      "TRACE",
                                                  "SOLID",  "TEXT",   "SHAPE",    "BLOCK",    "ENDBLK",
                                                  "INSERT", "ATTDEF", "ATTRIB",   "POLYLINE", "VERTEX",
                                                  "SEQEND", "3DFACE", "VIEWPORT", "DIMENSION"};
    return std::find(std::begin(kTypes), std::end(kTypes), type) != std::end(kTypes);
}

bool IsTextType(std::string_view type) {
    return type == "TEXT" || type == "MTEXT" || type == "ATTDEF" || type == "ATTRIB";
}

// The owner of a new entity: model or paper space, by group 67.
Handle SpaceOwner(const Drawing& drawing, const GroupList& groups) {
    bool paper = IntegerOf(groups, 67, 0) == 1;
    const BlockDef* space = drawing.FindBlock(paper ? "*Paper_Space" : "*Model_Space");
    // Gives 0 when the space has no block or the block has no record to own the entity.
    if (!space || !space->record)
        return 0;
    return drawing.Object(space->record)->handle();
}

// The current settings a new entity takes where its list says nothing.
void AddEntityDefaults(const Drawing& drawing, GroupList& groups) {
    std::string_view type = groups.front().text();
    if (!Find(groups, 8))
        groups.push_back(Group::Text(8, Var(drawing, "CLAYER").text));
    if (!Find(groups, 62)) {
        // BYLAYER and an empty setting add no group, since an entity without group 62 takes its
        // layer's colour. BYBLOCK becomes 0, and a number is converted from its text: "5" gives
        // group 62 with 5.
        const std::string& colour = Var(drawing, "CECOLOR").text;
        if (EqualNoCase(colour, "BYBLOCK"))
            groups.push_back(Group::Integer(62, 0));
        else if (!EqualNoCase(colour, "BYLAYER") && !colour.empty())
            groups.push_back(Group::Integer(62, std::atoi(colour.c_str())));
    }
    if (!Find(groups, 6)) {
        const std::string& linetype = Var(drawing, "CELTYPE").text;
        if (!EqualNoCase(linetype, "BYLAYER") && !linetype.empty())
            groups.push_back(Group::Text(6, linetype));
    }
    if (IsTextType(type)) {
        // The style has to be settled before the height, because the height lookup below reads
        // group 7 without testing that it is there.
        if (!Find(groups, 7))
            groups.push_back(Group::Text(7, Var(drawing, "TEXTSTYLE").text));
        if (!Find(groups, 40)) {
            // A style with a fixed height overrides TEXTSIZE: with TEXTSIZE 0.2 and a style whose
            // group 40 is 2.5, the text gets 2.5. A style height of 0, the default that
            // AddRecordDefaults gives, leaves TEXTSIZE in force.
            double height = Var(drawing, "TEXTSIZE").real;
            if (Slot style = drawing.FindRecord(Table::Style, Find(groups, 7)->text()))
                if (const Group* fixed = drawing.Object(style)->Find(40); fixed && fixed->real() > 0)
                    height = fixed->real();
            groups.push_back(Group::Real(40, height));
        }
    }
    if (type == "LWPOLYLINE") {
        // The count is taken from the vertices themselves, one group 10 for each, so a group 90
        // from the caller cannot disagree with them: a list with three points and a 90 of 5 is
        // stored with 90 set to 3.
        std::int64_t vertices =
            std::count_if(groups.begin(), groups.end(), [](const Group& g) { return g.code() == 10; });
        SetGroup(groups, Group::Integer(90, vertices));
        if (!Find(groups, 70))
            SetGroup(groups, Group::Integer(70, 0));
    }
    if (type == "POLYLINE") {
        SetGroup(groups, Group::Integer(66, 1));
        if (!Find(groups, 10))
            groups.push_back(Group::Point(10, 0, 0, 0));
        if (!Find(groups, 70))
            groups.push_back(Group::Integer(70, 0));
    }
    if (type == "VERTEX" && !Find(groups, 70))
        groups.push_back(Group::Integer(70, 0));
}

// Returns the first refusal met, so the order of the tests decides which errno a list with several
// errors gives. Types not named in the chain below have no mandatory groups here.
std::optional<Refusal> CheckEntity(const Drawing& drawing, const GroupList& groups) {
    std::string_view type = groups.front().text();
    auto need = [&](std::initializer_list<int> codes) -> std::optional<Refusal> {
        for (int code : codes)
            if (!Find(groups, code))
                return Refuse(kErrnoMandatoryField,
                              std::string(type) + " needs group " + std::to_string(code));
        return std::nullopt;
    };
    std::optional<Refusal> missing;
    if (type == "LINE")
        missing = need({10, 11});
    else if (type == "POINT" || type == "VERTEX" || type == "SHAPE")
        missing = need({10});
    else if (type == "CIRCLE")
        missing = need({10, 40});
    else if (type == "ARC")
        missing = need({10, 40, 50, 51});
    else if (type == "TEXT" || type == "MTEXT")
        missing = need({10, 1});
    else if (type == "ATTDEF" || type == "ATTRIB")
        missing = need({10, 1, 2});
    else if (type == "INSERT")
        missing = need({2, 10});
    else if (type == "ELLIPSE")
        missing = need({10, 11, 40});
    else if (type == "LWPOLYLINE")
        missing = need({10});
    else if (type == "SOLID" || type == "TRACE" || type == "3DFACE")
        missing = need({10, 11, 12});
    // Has to return before the tests below, which read the radius in group 40 and the block name
    // in group 2 through pointers they do not test.
    if (missing)
        return missing;
    if (type == "CIRCLE" || type == "ARC")
        if (Find(groups, 40)->real() <= 0)
            return Refuse(kErrnoZeroNotAllowed, "the radius must be greater than 0");
    // Group 40 is tested for presence because SHAPE does not have to give one; for the text types
    // AddEntityDefaults has already supplied it.
    if ((IsTextType(type) || type == "SHAPE") && Find(groups, 40) && Find(groups, 40)->real() <= 0)
        return Refuse(kErrnoZeroNotAllowed, "the height must be greater than 0");
    // BYLAYER and BYBLOCK are no records of the linetype table, so they are let through before the
    // lookup.
    if (const Group* linetype = Find(groups, 6))
        if (!EqualNoCase(linetype->text(), "BYLAYER") && !EqualNoCase(linetype->text(), "BYBLOCK") &&
            !drawing.FindRecord(Table::Ltype, linetype->text()))
            return Refuse(kErrnoBadLinetype, "no linetype " + std::string(linetype->text()));
    // Both ends of the range are allowed: 0 is BYBLOCK and 256 is BYLAYER.
    if (const Group* colour = Find(groups, 62))
        if (colour->integer() < 0 || colour->integer() > 256)
            return Refuse(kErrnoBadColour,
                          "colour " + std::to_string(colour->integer()) + " is out of range");
    // Only the form of the name is tested, not whether the layer exists; MissingLayer reports a
    // layer that has still to be made, and MakeLayer makes it. The pipe is allowed because layers
    // that come from external references carry names such as "plan|walls".
    if (const Group* layer = Find(groups, 8))
        if (!IsValidSymbolName(layer->text(), true))
            return Refuse(kErrnoBadLayer, "'" + std::string(layer->text()) + "' is no valid layer name");
    if (IsTextType(type))
        if (const Group* style = Find(groups, 7); style && !drawing.FindRecord(Table::Style, style->text()))
            return Refuse(kErrnoBadTextStyle, "no text style " + std::string(style->text()));
    if (type == "INSERT") {
        const BlockDef* block = drawing.FindBlock(Find(groups, 2)->text());
        if (!block)
            return Refuse(kErrnoInvalidBlockName, "no block " + std::string(Find(groups, 2)->text()));
    }
    return std::nullopt;
}

// The entity list of the drawing format for the release: 0, owner, AcDbEntity with the common
// groups, then the type's subclasses with their groups in the order given.
GroupList AssembleEntity(const Drawing& drawing, const GroupList& data, Handle owner) {
    GroupList result;
    result.push_back(data.front());
    std::size_t xdata = XdataStart(data);
    // Releases without subclasses get neither the owner group nor any marker. Their lists are the
    // type, the common groups, the remaining groups as given, and the extended data.
    const bool subclasses = HasSubclasses(drawing.release());
    if (subclasses) {
        result.push_back(Group::Pointer(330, owner));
        result.push_back(Group::Text(100, "AcDbEntity"));
    }
    // The outer loop runs over the codes, so the common groups come out in the fixed order of
    // kCommonCodes whatever order the caller used: 62 before 8 in the data becomes 8 before 62 in
    // the result.
    for (int code : kCommonCodes)
        for (std::size_t i = 1; i < xdata; ++i)
            if (data[i].code() == code)
                result.push_back(data[i]);
    // Pointers into `data`, which nothing below changes, so they stay valid while the groups are
    // handed out to the subclasses.
    std::vector<const Group*> rest;
    for (std::size_t i = 1; i < xdata; ++i)
        if (!IsCommonCode(data[i].code()))
            rest.push_back(&data[i]);

    std::string_view type = data.front().text();
    if (!subclasses) {
        for (const Group* group : rest)
            result.push_back(*group);
    } else if (type == "DIMENSION") {
        static const std::initializer_list<int> kDimensionCodes = {2,  3,  10, 11, 12, 70, 1,  71, 72,
                                                                   41, 42, 73, 74, 75, 51, 53, 210};
        result.push_back(Group::Text(100, "AcDbDimension"));
        for (const Group* group : rest)
            if (std::find(kDimensionCodes.begin(), kDimensionCodes.end(), group->code()) !=
                kDimensionCodes.end())
                result.push_back(*group);
        // A rotated dimension keeps its definition points in the aligned part, its angle after.
        int flags = static_cast<int>(IntegerOf(data, 70, 0));
        auto isDimensionCode = [&](int code) {
            return std::find(kDimensionCodes.begin(), kDimensionCodes.end(), code) != kDimensionCodes.end();
        };
        // For type 0 the groups 13 and 14 go under AcDbAlignedDimension, and what is left, such as
        // the angle in 50, follows AcDbRotatedDimension. For type 1 there is no middle part: 13
        // and 14 go straight under AcDbAlignedDimension as the final marker.
        if ((flags & 7) == 0) {
            result.push_back(Group::Text(100, "AcDbAlignedDimension"));
            for (const Group* group : rest)
                if (group->code() == 13 || group->code() == 14)
                    result.push_back(*group);
        }
        result.push_back(Group::Text(100, DimensionMarker(flags)));
        // The condition mirrors the two passes above, so that each group is written once: it
        // leaves out the general dimension codes, and 13 and 14 if the aligned part has already
        // taken them.
        for (const Group* group : rest)
            if (!isDimensionCode(group->code()) &&
                ((flags & 7) != 0 || (group->code() != 13 && group->code() != 14)))
                result.push_back(*group);
    } else if (type == "POLYLINE") {
        int flags = static_cast<int>(IntegerOf(data, 70, 0));
        // The bits are tested from 64 down to 8, so the higher one wins when several are set; with
        // none of them the polyline is a 2D one. A closed 3D polyline, 8 + 1 = 9, still gets
        // AcDb3dPolyline.
        result.push_back(Group::Text(100, (flags & 64)   ? "AcDbPolyFaceMesh"
                                          : (flags & 16) ? "AcDbPolygonMesh"
                                          : (flags & 8)  ? "AcDb3dPolyline"
                                                         : "AcDb2dPolyline"));
        for (const Group* group : rest)
            result.push_back(*group);
    } else if (type == "VERTEX") {
        int flags = static_cast<int>(IntegerOf(data, 70, 0));
        result.push_back(Group::Text(100, "AcDbVertex"));
        // Bits 128 and 64 together, 192, mark a polyface mesh vertex, so this pair must be tested
        // before 64 alone, which marks a polygon mesh vertex.
        result.push_back(Group::Text(100, (flags & 128) && (flags & 64) ? "AcDbPolyFaceMeshVertex"
                                          : (flags & 64)                ? "AcDbPolygonMeshVertex"
                                          : (flags & 32)                ? "AcDb3dPolylineVertex"
                                                                        : "AcDb2dVertex"));
        for (const Group* group : rest)
            result.push_back(*group);
    } else if (const Layout* layout = EntityLayout(type)) {
        // For ARC, a list of 10, 50, 51, 40 becomes AcDbCircle with 10 and 40, then AcDbArc with
        // 50 and 51. Inside each subclass the given order is kept, which matters for types whose
        // codes repeat. A layout without subclasses, as SEQEND has, writes only the common groups.
        for (const Subclass& subclass : layout->subclasses) {
            result.push_back(Group::Text(100, subclass.marker));
            for (const Group* group : rest)
                if (subclass.rest ? std::none_of(layout->subclasses.begin(), layout->subclasses.end(),
                                                 [&](const Subclass& s) { return Lists(s, group->code()); })
                                  : Lists(subclass, group->code()))
                    result.push_back(*group);
        }
    } else {
        for (const Group* group : rest)
            result.push_back(*group);
    }
    result.insert(result.end(), data.begin() + static_cast<std::ptrdiff_t>(xdata), data.end());
    return result;
}

// Needs a group 2 in the data, which it reads without a test; CompleteNewObject checks for one
// first and MakeLayer puts one in. The name and the flags are moved to the front, flags of 0 being
// added if absent, and the other groups keep their order.
GroupList AssembleRecord(const Drawing& drawing, Table table, const GroupList& data) {
    GroupList result;
    result.push_back(data.front());
    std::size_t xdata = XdataStart(data);
    if (HasSubclasses(drawing.release())) {
        const Container* head = drawing.TableContainer(table);
        // The owner of a record is the TABLE entry in the first slot of its container. If the
        // table does not exist yet, 0 is written, and AppendRecord puts the real handle in once it
        // has made the table.
        Handle owner = head && !head->slots.empty() ? drawing.Object(head->slots[0])->handle() : 0;
        result.push_back(Group::Pointer(330, owner));
        result.push_back(Group::Text(100, "AcDbSymbolTableRecord"));
        result.push_back(Group::Text(100, kRecordMarkers[static_cast<int>(table)]));
    }
    result.push_back(*Find(data, 2));
    result.push_back(Find(data, 70) ? *Find(data, 70) : Group::Integer(70, 0));
    for (std::size_t i = 1; i < xdata; ++i)
        if (data[i].code() != 2 && data[i].code() != 70)
            result.push_back(data[i]);
    result.insert(result.end(), data.begin() + static_cast<std::ptrdiff_t>(xdata), data.end());
    return result;
}

// Unlike entities, the data are not sorted: the markers of the layout go in after the owner and
// the whole list follows as given, extended data included.
GroupList AssembleObject(const GroupList& data, Handle owner) {
    GroupList result;
    result.push_back(data.front());
    result.push_back(Group::Pointer(330, owner));
    const Layout* layout =
        FindLayout(data.front().text(), std::begin(kObjectLayouts), std::end(kObjectLayouts));
    if (layout)
        for (const Subclass& subclass : layout->subclasses)
            result.push_back(Group::Text(100, subclass.marker));
    result.insert(result.end(), data.begin() + 1, data.end());
    return result;
}

} // namespace

// Adds one group at the end of the part it belongs to, just before the next marker or the extended
// data. In an ATTDEF, code 8 goes to the end of AcDbEntity, code 1, which no subclass lists, to
// the end of AcDbText, and code 3 to the end of AcDbAttributeDefinition.
void PlaceGroup(GroupList& groups, std::string_view type, bool entity, const Group& group) {
    std::size_t end = XdataStart(groups);
    std::vector<std::size_t> markers;
    for (std::size_t i = 0; i < end; ++i)
        if (groups[i].code() == 100)
            markers.push_back(i);
    // The last subclass is the starting choice. It stands for lists that are no entities and for
    // entity types without a layout, such as DIMENSION. Without markers the group simply goes
    // before the extended data.
    std::size_t subclass = markers.empty() ? 0 : markers.size() - 1;
    if (entity && !markers.empty()) {
        if (IsCommonCode(group.code()))
            subclass = 0;
        else if (const Layout* layout = EntityLayout(type)) {
            std::size_t index = 0;
            std::size_t rest = 0;
            bool listed = false;
            for (const Subclass& candidate : layout->subclasses) {
                if (Lists(candidate, group.code())) {
                    subclass = index + 1;
                    listed = true;
                }
                // Subclass positions are counted from 1 here, so 0 can mean that no `rest`
                // subclass was found; the group then goes to the AcDbEntity part.
                if (candidate.rest && !rest)
                    rest = index + 1;
                ++index;
            }
            if (!listed)
                subclass = rest;
            // The stored list may hold fewer markers than the layout names, and the index must not
            // run past them.
            subclass = std::min(subclass, markers.size() - 1);
        }
    }
    // Inserting shifts the groups behind this position, so the marker positions collected above
    // are of no use after the insertion.
    std::size_t at = subclass + 1 < markers.size() ? markers[subclass + 1] : end;
    groups.insert(groups.begin() + static_cast<std::ptrdiff_t>(at), group);
}

namespace {

// Tables other than layers, linetypes and text styles get no defaults here. Group 70 is left to
// AssembleRecord, which adds it for every table.
void AddRecordDefaults(const Drawing& drawing, Table table, GroupList& groups) {
    if (table == Table::Layer) {
        if (!Find(groups, 62))
            groups.push_back(Group::Integer(62, 7));
        if (!Find(groups, 6))
            groups.push_back(Group::Text(6, "Continuous"));
        if (drawing.release() >= Release::R2000) {
            if (!Find(groups, 370))
                groups.push_back(Group::Integer(370, -3));
            // The plot style of layer 0, which every layer of a new drawing shares.
            if (!Find(groups, 390))
                if (Slot zero = drawing.FindRecord(Table::Layer, "0"))
                    if (const Group* style = drawing.Object(zero)->Find(390))
                        groups.push_back(*style);
        }
    }
    if (table == Table::Ltype) {
        if (!Find(groups, 3))
            groups.push_back(Group::Text(3, ""));
        if (!Find(groups, 72))
            groups.push_back(Group::Integer(72, 65));
        if (!Find(groups, 73))
            groups.push_back(Group::Integer(73, 0));
        if (!Find(groups, 40))
            groups.push_back(Group::Real(40, 0));
    }
    if (table == Table::Style) {
        for (auto [code, value] : {std::pair{40, 0.0}, {41, 1.0}, {50, 0.0}, {42, 2.5}})
            if (!Find(groups, code))
                groups.push_back(Group::Real(code, value));
        if (!Find(groups, 71))
            groups.push_back(Group::Integer(71, 0));
        if (!Find(groups, 3))
            groups.push_back(Group::Text(3, "txt"));
        if (!Find(groups, 4))
            groups.push_back(Group::Text(4, ""));
    }
}

} // namespace

// Anything that is neither a record type nor in the object table counts as an Entity, unknown
// names included, so this answer alone does not prove that a type exists. `table` may be null; if
// given, it is set even when the role is not Record.
ObjectRole RoleOfType(std::string_view type, std::optional<Table>* table) {
    std::optional<Table> record = TableFromName(type);
    if (table)
        *table = record;
    // BLOCK_RECORD is left out because block records come into being with their block in
    // BeginBlockDefinition. CompleteNewObject thus treats it as an entity, finds no layout for it
    // and refuses it.
    if (record && *record != Table::BlockRecord)
        return ObjectRole::Record;
    if (FindLayout(type, std::begin(kObjectLayouts), std::end(kObjectLayouts)))
        return ObjectRole::Object;
    return ObjectRole::Entity;
}

// Strips a list read back from a drawing down to its data: entity names, handle, markers, 102
// blocks and owner go, and extended data are copied unchanged. The type decides which code is the
// handle; pass it when the list does not begin with its group 0, otherwise it is taken from the
// first group.
void DropStructure(GroupList& groups, std::string_view type) {
    GroupList kept;
    kept.reserve(groups.size());
    if (type.empty() && !groups.empty())
        type = groups.front().text();
    int handleCode = HandleCode(type);
    bool inBlock = false;
    bool ownerSeen = false;
    std::size_t xdata = XdataStart(groups);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const Group& group = groups[i];
        if (i >= xdata) {
            kept.push_back(group);
            continue;
        }
        // "{ACAD_REACTORS" opens a block and "}" closes it. Both 102 groups are dropped together
        // with what lies between them.
        if (group.code() == 102) {
            inBlock = !group.text().empty() && group.text()[0] == '{';
            continue;
        }
        // Must come before the owner test: the 330 pointers inside a reactor block are skipped
        // here and so are not mistaken for the owner.
        if (inBlock || group.code() == -1 || group.code() == -2 || group.code() == handleCode ||
            group.code() == 100)
            continue;
        // Only the first 330 outside a block is the owner; later ones are data of the object, such
        // as the boundary sources of a hatch, and stay.
        if (group.code() == 330 && !ownerSeen) {
            ownerSeen = true;
            continue;
        }
        kept.push_back(group);
    }
    groups = std::move(kept);
}

// On success `groups` is the assembled list, ready to be appended. On a refusal the caller should
// discard it, since entity defaults may already have been added to it. An owner of 0 asks for
// model or paper space for an entity.
std::optional<Refusal> CompleteNewObject(const Drawing& drawing, GroupList& groups, Handle owner) {
    if (groups.empty() || groups.front().code() != 0 || groups.front().text().empty())
        return Refuse(kErrnoBadEntityType, "the list has no type (group 0)");
    std::string_view type = groups.front().text();
    std::optional<Table> table;
    switch (RoleOfType(type, &table)) {
    case ObjectRole::Record: {
        const Group* name = Find(groups, 2);
        // A new record may not have a pipe in its name, in contrast to the layer name of an
        // entity, which CheckEntity accepts with one.
        if (!name || !IsValidSymbolName(name->text(), false))
            return Refuse(kErrnoInvalidSymbolName, "the record needs a valid name (group 2)");
        if (drawing.FindRecord(*table, name->text()))
            return Refuse(kErrnoInvalidSymbolName,
                          std::string(TableName(*table)) + " " + std::string(name->text()) + " exists");
        AddRecordDefaults(drawing, *table, groups);
        groups = AssembleRecord(drawing, *table, groups);
        return std::nullopt;
    }
    case ObjectRole::Object:
        groups = AssembleObject(groups, owner);
        return std::nullopt;
    case ObjectRole::Entity:
        break;
    }
    if (!EntityLayout(type) && type != "DIMENSION" && type != "POLYLINE" && type != "VERTEX")
        return Refuse(kErrnoBadEntityType, "unknown entity type " + std::string(type));
    if (!HasSubclasses(drawing.release()) && !IsRelease12Type(type))
        return Refuse(kErrnoBadEntityType, std::string(type) + " does not exist in release 12 drawings");
    AddEntityDefaults(drawing, groups);
    if (std::optional<Refusal> refusal = CheckEntity(drawing, groups))
        return refusal;
    // BLOCK and ENDBLK keep the 0, because their owner is the block record; BeginBlockDefinition
    // writes its handle into both lists with SetOwner.
    if (owner == 0 && type != "BLOCK" && type != "ENDBLK")
        owner = SpaceOwner(drawing, groups);
    groups = AssembleEntity(drawing, groups, owner);
    return std::nullopt;
}

// Overwrites the first group 330 and adds none if the list has none, so the list must already be
// assembled. Releases without subclasses store no owner and are left alone.
void SetOwner(const Drawing& drawing, GroupList& groups, Handle owner) {
    if (!HasSubclasses(drawing.release()))
        return;
    for (Group& group : groups)
        if (group.code() == 330) {
            group = Group::Pointer(330, owner);
            return;
        }
}

// An empty result means that nothing has to be made: the list names no layer or the layer exists.
std::string MissingLayer(const Drawing& drawing, const GroupList& groups) {
    const Group* layer = Find(groups, 8);
    if (!layer || drawing.FindRecord(Table::Layer, layer->text()))
        return {};
    return std::string(layer->text());
}

// Goes round CompleteNewObject, so neither the form of the name nor an existing layer of that name
// is checked here; the caller has to settle both first.
Slot MakeLayer(Drawing& drawing, std::string_view name) {
    GroupList record{Group::Text(0, "LAYER"), Group::Text(2, name), Group::Integer(70, 0)};
    AddRecordDefaults(drawing, Table::Layer, record);
    return AppendRecord(drawing, Table::Layer, AssembleRecord(drawing, Table::Layer, record));
}

// Makes the table first if the drawing has none, with a TABLE entry as its head, and then appends
// the record behind it. Because that head may be new, the owner in the completed list is written
// again here from the head's actual handle.
Slot AppendRecord(Drawing& drawing, Table table, GroupList completed) {
    ContainerId id = drawing.TableContainerId(table);
    if (id == 0) {
        GroupList head{Group::Text(0, "TABLE"), Group::Text(2, TableName(table))};
        if (HasSubclasses(drawing.release()))
            head.insert(head.end(), {Group::Pointer(330, 0), Group::Text(100, "AcDbSymbolTable")});
        head.push_back(Group::Integer(70, 0));
        id = drawing.AddTable(table, std::move(head));
    }
    if (HasSubclasses(drawing.release()))
        for (Group& group : completed)
            if (group.code() == 330) {
                group = Group::Pointer(330, drawing.Object(drawing.container(id).slots[0])->handle());
                break;
            }
    return drawing.Append(id, std::move(completed));
}

// Takes record types only, so BLOCK_RECORD, entities and dictionary objects are refused. The owner
// passed on is 0 because records take theirs from their table. `made` may be null and is set only
// on success.
std::optional<Refusal> MakeRecord(Drawing& drawing, GroupList data, Slot* made) {
    std::optional<Table> table;
    if (data.empty() || RoleOfType(data.front().text(), &table) != ObjectRole::Record)
        return Refuse(kErrnoBadEntityType, "no record type");
    if (std::optional<Refusal> refusal = CompleteNewObject(drawing, data, 0))
        return refusal;
    Slot slot = AppendRecord(drawing, *table, std::move(data));
    if (made)
        *made = slot;
    return std::nullopt;
}

// Computes the groups an object would have after an edit and leaves the object as it is; the
// caller stores `result`. Empty data give the stored groups without their extended data. Data that
// begin with group 0 replace the object's data as a whole, and any other list changes single
// groups.
std::optional<Refusal> EditedGroups(const Drawing& drawing, const DbObject& object, GroupList data,
                                    GroupList& result) {
    const GroupList& stored = object.groups();
    std::size_t storedXdata = object.xdataStart();
    if (data.empty()) {
        result.assign(stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(storedXdata));
        return std::nullopt;
    }
    const bool whole = data.front().code() == 0;
    if (whole && data.front().text() != object.type())
        return Refuse(kErrnoChangeType, "the type of an object cannot change");
    const bool entity = RoleOfType(object.type(), nullptr) == ObjectRole::Entity;
    // Each group replaces the first group of its code, or comes in where its subclass has its groups.
    auto apply = [&](GroupList& target, const Group& group) {
        // Since the first group of a code is replaced each time, a code given twice ends with its
        // last value, and of the stored points of an LWPOLYLINE only the first can be changed this
        // way.
        std::size_t end = XdataStart(target);
        for (std::size_t i = 0; i < end; ++i)
            if (target[i].code() == group.code()) {
                target[i] = group;
                return;
            }
        PlaceGroup(target, object.type(), entity, group);
    };
    if (!whole) {
        result.assign(stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(storedXdata));
        int handleCode = HandleCode(object.type());
        // The handle, the entity name and the markers belong to the stored object and are passed
        // over, so a partial list cannot change its identity or its subclass layout.
        for (const Group& group : data)
            if (group.code() != handleCode && group.code() != -1 && group.code() != 100)
                apply(result, group);
        return std::nullopt;
    }
    // A whole list: the structure of the stored object (handle, reactor blocks, owner: what
    // stands before its first subclass marker) stays, the data comes from the list.
    auto firstMarker = [](const GroupList& list, std::size_t end) {
        for (std::size_t i = 0; i < end; ++i)
            if (list[i].code() == 100)
                return i;
        return end;
    };
    // With no marker present, firstMarker returns the end it was given, so comparing a marker
    // position with the start of the extended data tells whether the list has subclasses at all.
    std::size_t dataXdata = XdataStart(data);
    std::size_t listMarker = firstMarker(data, dataXdata);
    std::size_t storedMarker = firstMarker(stored, storedXdata);
    result.assign(stored.begin(), stored.begin() + 1);
    // Both lists have markers: everything stored before the first marker is kept, and from there
    // on the caller's list counts. Stored groups after the marker that the list leaves out are
    // gone afterwards.
    if (listMarker < dataXdata && storedMarker < storedXdata) {
        result.insert(result.end(), stored.begin() + 1,
                      stored.begin() + static_cast<std::ptrdiff_t>(storedMarker));
        result.insert(result.end(), data.begin() + static_cast<std::ptrdiff_t>(listMarker),
                      data.begin() + static_cast<std::ptrdiff_t>(dataXdata));
        // Groups the caller put before the first marker (a new colour at the head of a list read
        // back) are data too.
        GroupList leading(data.begin() + 1, data.begin() + static_cast<std::ptrdiff_t>(listMarker));
        // The type is passed because this partial list no longer starts with its group 0. Without
        // this step the handle, owner and reactors of a list read back would be applied as if they
        // were data.
        DropStructure(leading, object.type());
        for (const Group& group : leading)
            apply(result, group);
        return std::nullopt;
    }
    if (HasSubclasses(drawing.release()) && storedMarker < storedXdata) {
        // No markers in the list: the subclasses are laid out again, as for a new object.
        GroupList fresh(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(dataXdata));
        // The assembly below writes its own owner and markers, so any old structure has to go
        // first or it would stand there twice.
        DropStructure(fresh);
        std::optional<Table> table;
        ObjectRole role = RoleOfType(object.type(), &table);
        if (role == ObjectRole::Entity)
            fresh = AssembleEntity(drawing, fresh, object.owner());
        else if (role == ObjectRole::Record)
            fresh = AssembleRecord(drawing, *table, fresh);
        else
            fresh = AssembleObject(fresh, object.owner());
        // The assembled list starts with 0 and the owner; the stored structure takes their place.
        constexpr std::size_t skip = 2;
        result.insert(result.end(), stored.begin() + 1,
                      stored.begin() + static_cast<std::ptrdiff_t>(storedMarker));
        // The 0 and 330 that each assembly function writes first are skipped, so `fresh` joins on
        // from its first marker. This depends on the release having subclasses, which the
        // condition above has tested; without them AssembleEntity writes no owner.
        result.insert(result.end(), fresh.begin() + static_cast<std::ptrdiff_t>(skip), fresh.end());
        return std::nullopt;
    }
    // Lists without subclasses (older releases): the list as given; the handle group is put
    // right by the database.
    for (std::size_t i = 1; i < dataXdata; ++i)
        if (data[i].code() != -1)
            result.push_back(data[i]);
    return std::nullopt;
}

// Opens a block for filling and returns its container. `block` must hold a name in group 2.
// `recordHandle` must not be null; it receives the handle of the block record, or 0 if the block
// has none.
ContainerId BeginBlockDefinition(Drawing& drawing, GroupList block, GroupList endblk, Handle* recordHandle) {
    // Copied into a string because `block` is moved away further down while the name is still
    // needed for the new record.
    std::string name(FirstGroup(block, 2)->text());
    *recordHandle = 0;
    if (const BlockDef* existing = drawing.FindBlock(name)) {
        // A redefinition: the old entities go, the BLOCK takes the new flags and base point.
        ContainerId container = existing->container;
        Slot begin = existing->block;
        *recordHandle = existing->record ? drawing.Object(existing->record)->handle() : 0;
        // The first and last slots are BLOCK and ENDBLK, which outlive a redefinition. The slots
        // between them are copied before anything is erased, so the loop does not run over the
        // container while it changes it.
        std::vector<Slot> old(drawing.container(container).slots.begin() + 1,
                              drawing.container(container).slots.end() - 1);
        for (Slot slot : old)
            if (!drawing.Object(slot)->erased())
                drawing.SetErased(slot, true);
        GroupList edited;
        EditedGroups(drawing, *drawing.Object(begin), std::move(block), edited);
        drawing.SetGroups(begin, std::move(edited));
        return container;
    }
    Slot record = 0;
    ContainerId table = drawing.TableContainerId(Table::BlockRecord);
    // Without subclasses or a block record table no record is made: `record` stays 0 and is handed
    // to AddBlock like that.
    if (HasSubclasses(drawing.release()) && table) {
        GroupList recordGroups{
            Group::Text(0, "BLOCK_RECORD"),
            Group::Pointer(330, drawing.Object(drawing.container(table).slots[0])->handle()),
            Group::Text(100, "AcDbSymbolTableRecord"),
            Group::Text(100, "AcDbBlockTableRecord"),
            Group::Text(2, name),
            Group::Pointer(340, 0)};
        if (drawing.release() >= Release::R2007)
            recordGroups.insert(recordGroups.end(),
                                {Group::Integer(70, 0), Group::Integer(280, 1), Group::Integer(281, 0)});
        record = drawing.Append(table, std::move(recordGroups));
        *recordHandle = drawing.Object(record)->handle();
    }
    // Possible only now, as the record's handle is known once it has been appended.
    for (GroupList* groups : {&block, &endblk})
        SetOwner(drawing, *groups, *recordHandle);
    return drawing.AddBlock(std::move(block), std::move(endblk), record);
}

// `groups` is replaced only at the very end, so a refusal leaves it as it was. Applications that
// the new data do not name keep their stored data.
std::optional<Refusal> MergeXdata(const Drawing& drawing, GroupList& groups, const GroupList& xdata) {
    // Check the new data: application blocks of known codes, braces balanced.
    std::vector<std::pair<std::string, GroupList>> applications;
    for (const Group& group : xdata) {
        int code = group.code();
        // Each 1001 opens a new block that takes the groups after it up to the next 1001, and the
        // block contains its own 1001 group. The application must already be in the APPID table.
        if (code == 1001) {
            if (!drawing.FindRecord(Table::Appid, group.text()))
                return Refuse(kErrnoBadApplication,
                              "application " + std::string(group.text()) + " is not registered");
            applications.emplace_back(std::string(group.text()), GroupList{group});
            continue;
        }
        if (applications.empty())
            return Refuse(kErrnoBadApplication, "extended data must start with an application name (1001)");
        bool known = (code >= 1000 && code <= 1005) || (code >= 1010 && code <= 1013) ||
                     (code >= 1040 && code <= 1042) || code == 1070 || code == 1071;
        if (!known)
            return Refuse(kErrnoBadXdataType, "group " + std::to_string(code) + " is no extended-data group");
        applications.back().second.push_back(group);
    }
    for (const auto& [name, block] : applications) {
        // Depth is counted for each application by itself. "{" "}" runs 1, 0 and passes; "}" "{"
        // falls to -1 at once and is refused, although its sum is 0.
        int depth = 0;
        for (const Group& group : block)
            if (group.code() == 1002) {
                depth += group.text() == "{" ? 1 : group.text() == "}" ? -1 : 0;
                if (depth < 0 || (group.text() != "{" && group.text() != "}"))
                    return Refuse(kErrnoBadXdataNesting, "braces of 1002 do not match");
            }
        if (depth != 0)
            return Refuse(kErrnoBadXdataNesting, "braces of 1002 do not match");
    }
    // Split the stored extended data by application and replace those the new data names.
    std::size_t start = XdataStart(groups);
    std::vector<std::pair<std::string, GroupList>> stored;
    for (std::size_t i = start; i < groups.size(); ++i) {
        if (groups[i].code() == 1001)
            stored.emplace_back(std::string(groups[i].text()), GroupList{});
        // Relies on stored extended data opening with a 1001, which the checks above enforce for
        // whatever comes in through here.
        stored.back().second.push_back(groups[i]);
    }
    for (auto& [name, block] : applications) {
        auto same = std::find_if(stored.begin(), stored.end(),
                                 [&](const auto& s) { return EqualNoCase(s.first, name); });
        // A block that is nothing but its 1001 asks for the application's data to be removed. If
        // no such data are stored, nothing happens.
        bool removes = block.size() == 1;
        // Names are matched without regard to case. If the new data name an application twice, the
        // second block finds what the first one left in `stored` and replaces it, so the last one
        // counts.
        if (same != stored.end()) {
            if (removes)
                stored.erase(same);
            else
                same->second = block;
        } else if (!removes)
            stored.emplace_back(name, block);
    }
    GroupList merged(groups.begin(), groups.begin() + static_cast<std::ptrdiff_t>(start));
    for (const auto& [name, block] : stored)
        merged.insert(merged.end(), block.begin(), block.end());
    // The limit covers the extended data of all applications together, the kept ones too, and a
    // size exactly equal to kXdataRoom still fits.
    if (XdataSize(merged, start) > kXdataRoom)
        return Refuse(kErrnoXdataTooLarge, "the extended data exceed the room of an object");
    groups = std::move(merged);
    return std::nullopt;
}

// Adds up the room taken by the groups from index `from` on. A 1001 with "ACAD" takes 3 + 4 = 7, a
// 1070 takes 4 and a 1010 takes 26, which makes 37. Codes outside the branches add nothing.
std::int32_t XdataSize(const GroupList& xdata, std::size_t from) {
    std::int32_t size = 0;
    for (std::size_t i = from; i < xdata.size(); ++i) {
        const Group& group = xdata[i];
        int code = group.code();
        if (code == 1001 || code == 1000 || code == 1003 || code == 1002)
            size += 3 + static_cast<std::int32_t>(group.text().size());
        else if (code == 1004)
            size += 3 + static_cast<std::int32_t>(group.text().size() / 2);
        else if (code == 1005)
            size += 10;
        else if (code >= 1010 && code <= 1013)
            size += 26;
        else if (code >= 1040 && code <= 1042)
            size += 10;
        else if (code == 1070)
            size += 4;
        else if (code == 1071)
            size += 6;
    }
    return size;
}

// The same code can be an angle in one type and something else in another, so the type is needed
// as well: 51 counts for ARC but not for INSERT. A type without a row gives false for every code.
bool IsDegreeAngle(std::string_view type, int code) {
    struct Angles {
        std::string_view type;
        std::initializer_list<int> codes;
    };
    static const Angles kAngles[] = {
        {"ARC", {50, 51}},
        {"TEXT", {50, 51}},
        {"ATTDEF", {50, 51}},
        {"ATTRIB", {50, 51}},
        {"INSERT", {50}},
        {"SHAPE", {50, 51}},
        {"POINT", {50}},
        {"DIMENSION", {50, 51, 52, 53}},
        {"HATCH", {50, 51, 52, 53}},
        {"STYLE", {50}},
        {"VPORT", {50, 51}},
        {"VIEW", {50}},
        {"MLINESTYLE", {51, 52}},
    };
    for (const Angles& angles : kAngles)
        if (angles.type == type)
            return std::find(angles.codes.begin(), angles.codes.end(), code) != angles.codes.end();
    return false;
}

// Brings the references, and the current setting that names the record, from the old name to the
// new one. The record itself is renamed here only for blocks; for layers, linetypes and text
// styles just the groups pointing to it change. Tables not handled in the switch cause no changes.
void RenameReferences(Drawing& drawing, Table table, std::string_view oldName, std::string_view newName) {
    // Which group of which objects names a record of this table (the block table: BLOCK_RECORD).
    auto refers = [&](const DbObject& object) -> int {
        std::string_view type = object.type();
        bool entity = RoleOfType(type, nullptr) == ObjectRole::Entity;
        switch (table) {
        case Table::Layer:
            return entity && type != "BLOCK" && type != "ENDBLK" ? 8 : 0;
        case Table::Ltype:
            return entity || type == "LAYER" ? 6 : 0;
        case Table::Style:
            return IsTextType(type) ? 7 : 0;
        case Table::BlockRecord:
            return type == "INSERT" || type == "DIMENSION" ? 2 : 0;
        default:
            return 0;
        }
    };
    const std::string old = FoldCase(oldName);
    std::vector<Slot> changing;
    // Slots are collected first and changed in a second loop. Slot 0 means "none" and is skipped;
    // empty slots are passed over, while erased objects are not filtered out.
    for (Slot slot = 1; slot < drawing.slotLimit(); ++slot) {
        const DbObject* object = drawing.Object(slot);
        if (!object)
            continue;
        int code = refers(*object);
        const Group* group = code ? object->Find(code) : nullptr;
        // Names are compared in folded case, so "WALLS" is found when "Walls" is renamed. The kind
        // is tested first because only a text value can hold a name.
        if (group && group->kind() == ValueKind::Text && FoldCase(group->text()) == old)
            changing.push_back(slot);
    }
    if (table == Table::BlockRecord)
        if (Slot record = drawing.FindRecord(Table::BlockRecord, oldName))
            changing.push_back(record);
    for (Slot slot : changing) {
        const DbObject& object = *drawing.Object(slot);
        // The block record was added to the list separately and `refers` has no answer for it, so
        // its name group is given here.
        int code = object.type() == "BLOCK_RECORD" ? 2 : refers(object);
        GroupList groups = object.groups();
        // Stops before the extended data, so that the change stays within the object's own groups.
        for (std::size_t i = 0; i < object.xdataStart(); ++i)
            if (groups[i].code() == code) {
                groups[i] = Group::Text(code, newName);
                break;
            }
        drawing.SetGroups(slot, std::move(groups));
    }
    // A block's BLOCK entity repeats its name in group 3.
    if (table == Table::BlockRecord)
        if (const BlockDef* block = drawing.FindBlock(newName))
            if (const Group* repeated = drawing.Object(block->block)->Find(3);
                repeated && FoldCase(repeated->text()) == old) {
                GroupList groups = drawing.Object(block->block)->groups();
                for (Group& group : groups)
                    if (group.code() == 3) {
                        group = Group::Text(3, newName);
                        break;
                    }
                drawing.SetGroups(block->block, std::move(groups));
            }
    const char* variable = table == Table::Layer   ? "CLAYER"
                           : table == Table::Ltype ? "CELTYPE"
                           : table == Table::Style ? "TEXTSTYLE"
                                                   : nullptr;
    if (variable) {
        const VarDef& def = *FindVarDef(variable);
        if (FoldCase(drawing.variables().Get(def).text) == old)
            drawing.SetVariable(def, VarValue::Text(newName));
    }
}

// Tells how many coordinates a point group has in a given type, 3 unless a rule here says
// otherwise. `occurrence` counts from 0 the groups of this code already met, and matters only for
// HATCH, whose first group 10 is a 3D point while the later ones are 2D.
int PointDimensions(std::string_view type, int code, int occurrence) {
    if (type == "LWPOLYLINE" && code == 10)
        return 2;
    if (type == "HATCH" && code >= 10 && code <= 13)
        return code == 10 && occurrence == 0 ? 3 : 2;
    if (type == "VPORT" && code >= 10 && code <= 15)
        return 2;
    if (type == "VIEW" && code == 10)
        return 2;
    if (type == "LAYOUT" && (code == 10 || code == 11))
        return 2;
    return 3;
}

// The length limit is in bytes, not characters, and an empty name is invalid. With `allowPipe`,
// "plan|walls" passes; without it the same name is refused.
bool IsValidSymbolName(std::string_view name, bool allowPipe) {
    if (name.empty() || name.size() > 255)
        return false;
    for (std::size_t i = 0; i < name.size();) {
        // The text is walked character by character in the code page, as the second byte of a
        // double-byte character may have the value of a forbidden sign such as the backslash.
        // Characters longer than one byte are accepted unseen.
        std::size_t length = standin::CharacterLength(name, i);
        if (length == 1) {
            unsigned char c = static_cast<unsigned char>(name[i]);
            // The control character test comes first and also catches a zero byte, for which
            // strchr would otherwise report a match with the end of its string.
            if (c < 0x20 || std::strchr("<>/\\\":;?*,=`", c) || (c == '|' && !allowPipe))
                return false;
        }
        i += length;
    }
    return true;
}

// Bit 4 of the layer's group 70 is the lock. A layer without a record or without flags counts as
// unlocked.
bool IsLayerLocked(const Drawing& drawing, std::string_view layer) {
    Slot record = drawing.FindRecord(Table::Layer, layer);
    const Group* flags = record ? drawing.Object(record)->Find(70) : nullptr;
    return flags && (flags->integer() & 4);
}

bool OnLockedLayer(const Drawing& drawing, const DbObject& object) {
    return IsLayerLocked(drawing, object.layer());
}

} // namespace host
