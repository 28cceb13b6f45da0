// INSERT and -INSERT: a block reference of the drawing's block or of a drawing file, at a point, with
// X and Y scales and a rotation, and with ATTREQ 1 a value for each attribute that is not constant.
// A name with a folder or a ".dwg"/".dxf" end is a file; a bare name is the drawing's block when it
// has one, else a file found as NAME, NAME.dwg or NAME.dxf. A file is read as DXF text whatever its
// extension and (re)defines the block named after it, bringing the layers, linetypes, text styles
// and nested blocks its entities name where the drawing lacks them.
#include "commands/commands.h"

#include "commands/entity_edit.h"

#include "database/default_groups.h"
#include "geometry/entity_geometry.h"
#include "geometry/view_frames.h"
#include "input/input_state.h"

#include "host/dxf.h"
#include "host/entity_data.h"
#include "host/session.h"

#include "standin/paths.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <tuple>
#include <unordered_set>

namespace host {

namespace {

bool EndsWithNoCase(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && EqualNoCase(text.substr(text.size() - end.size()), end);
}

bool NamesAFile(std::string_view answer) {
    return answer.find_first_of("\\/") != std::string_view::npos || EndsWithNoCase(answer, ".dwg") ||
           EndsWithNoCase(answer, ".dxf");
}

// The block a file defines: its name without folder and extension.
std::string BlockNameOfFile(std::string_view path) {
    std::size_t slash = path.find_last_of("\\/");
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    std::size_t dot = name.find_last_of('.');
    return std::string(dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot));
}

// Whether the bytes are a binary drawing (they open with the release's "AC10nn").
bool IsBinaryDrawing(const std::string& linuxPath) {
    std::ifstream file(linuxPath, std::ios::binary);
    char head[6] = {};
    file.read(head, sizeof head);
    return file.gcount() == 6 && std::string_view(head, 4) == "AC10" &&
           std::isdigit(static_cast<unsigned char>(head[4]));
}

// Copies what a file's entities name from the file into the drawing where the drawing lacks it.
class Importer {
public:
    Importer(Drawing& target, const Drawing& source) : target_(target), source_(source) {}

    // Defines `name` from the entities of the file's model space, based at its INSBASE; a block of
    // that name is redefined. False with *why when an entity cannot be made.
    bool DefineFromModelSpace(const std::string& name, std::string* why) {
        std::vector<Slot> members;
        for (Slot slot : source_.container(Drawing::kEntities).slots) {
            const DbObject& entity = *source_.Object(slot);
            const Group* paper = entity.Find(67);
            if (!entity.erased() && !(paper && paper->integer() == 1))
                members.push_back(slot);
        }
        Vec3 base;
        if (const HeaderEntry* insbase = FindHeaderEntry(source_, "$INSBASE");
            insbase && !insbase->values.empty())
            base = Vec3::From(insbase->values.front().point().data());
        return Define(name, base, 0, members, why);
    }

private:
    bool Define(const std::string& name, const Vec3& base, std::int64_t flags,
                const std::vector<Slot>& members, std::string* why) {
        for (Slot slot : members)
            if (!BringNamed(*source_.Object(slot), why))
                return false;
        GroupList block{Group::Text(0, "BLOCK"),
                        Group::Text(8, "0"),
                        Group::Text(2, name),
                        Group::Integer(70, flags),
                        Group::Point(10, base.x, base.y, base.z),
                        Group::Text(3, name)};
        GroupList endblk{Group::Text(0, "ENDBLK"), Group::Text(8, "0")};
        for (GroupList* list : {&block, &endblk})
            if (std::optional<Refusal> refusal = CompleteNewObject(target_, *list, 0)) {
                *why = refusal->reason;
                return false;
            }
        std::vector<std::pair<GroupList, std::vector<GroupList>>> made;
        for (Slot slot : members) {
            const DbObject& entity = *source_.Object(slot);
            std::optional<GroupList> main = Portable(entity.groups(), why);
            if (!main)
                return false;
            std::vector<GroupList> children;
            for (Slot child : entity.children()) {
                std::optional<GroupList> part = Portable(source_.Object(child)->groups(), why);
                if (!part)
                    return false;
                children.push_back(std::move(*part));
            }
            made.emplace_back(std::move(*main), std::move(children));
        }
        Handle owner = 0;
        ContainerId container = BeginBlockDefinition(target_, std::move(block), std::move(endblk), &owner);
        for (auto& [main, children] : made) {
            SetOwner(target_, main, owner);
            Slot slot = target_.Append(container, std::move(main));
            Handle parent = target_.Object(slot)->handle();
            for (GroupList& child : children) {
                SetOwner(target_, child, parent);
                target_.AppendChild(slot, std::move(child));
            }
        }
        return true;
    }

    // An entity's list made anew for the drawing: its handles and pointers to the file's objects
    // dropped (extended data too, whose applications the drawing may not know), completed for the
    // drawing's release.
    std::optional<GroupList> Portable(const GroupList& groups, std::string* why) {
        GroupList data = groups;
        DropStructure(data);
        data.resize(XdataStart(data));
        std::erase_if(data, [](const Group& g) { return g.kind() == ValueKind::Pointer; });
        if (std::optional<Refusal> refusal = CompleteNewObject(target_, data, 0)) {
            *why = refusal->reason;
            return std::nullopt;
        }
        return data;
    }

    // The layer, linetype, text style and nested block an entity of the file names.
    bool BringNamed(const DbObject& entity, std::string* why) {
        if (const Group* linetype = entity.Find(6))
            BringRecord(Table::Ltype, linetype->text());
        BringRecord(Table::Layer, entity.layer());
        std::string_view type = entity.type();
        if (type == "TEXT" || type == "MTEXT" || type == "ATTDEF" || type == "ATTRIB" || type == "DIMENSION")
            if (const Group* style = entity.Find(type == "DIMENSION" ? 3 : 7))
                BringRecord(type == "DIMENSION" ? Table::Dimstyle : Table::Style, style->text());
        for (Slot child : entity.children())
            if (!BringNamed(*source_.Object(child), why))
                return false;
        if (type == "INSERT" || type == "DIMENSION")
            if (const Group* name = entity.Find(2))
                return BringBlock(std::string(name->text()), why);
        return true;
    }

    void BringRecord(Table table, std::string_view name) {
        if (name.empty() || target_.FindRecord(table, name))
            return;
        Slot record = source_.FindRecord(table, name);
        if (!record)
            return;
        GroupList data = source_.Object(record)->groups();
        DropStructure(data);
        data.resize(XdataStart(data));
        std::erase_if(data, [](const Group& g) { return g.kind() == ValueKind::Pointer; });
        if (table == Table::Layer)
            if (const Group* linetype = FirstGroup(data, 6))
                BringRecord(Table::Ltype, linetype->text());
        MakeRecord(target_, std::move(data), nullptr);
    }

    bool BringBlock(const std::string& name, std::string* why) {
        if (target_.FindBlock(name) || !brought_.insert(FoldCase(name)).second)
            return true;
        const BlockDef* block = source_.FindBlock(name);
        if (!block)
            return true;
        const DbObject& begin = *source_.Object(block->block);
        std::vector<Slot> members;
        for (Slot slot : source_.container(block->container).slots) {
            const DbObject& member = *source_.Object(slot);
            if (!member.erased() && member.type() != "BLOCK" && member.type() != "ENDBLK")
                members.push_back(slot);
        }
        const Group* base = begin.Find(10);
        const Group* flags = begin.Find(70);
        return Define(name, base ? Vec3::From(base->point().data()) : Vec3{},
                      flags ? flags->integer() & 2 : 0, members, why);
    }

    Drawing& target_;
    const Drawing& source_;
    std::unordered_set<std::string> brought_;
};

// Finds the file of an answer as NAME, NAME.dwg or NAME.dxf and defines its block; gives the block's
// name, or nothing with *why.
std::optional<std::string> DefineFromFile(Drawing& drawing, const std::string& answer, std::string* why) {
    std::string found;
    for (const char* extension : {"", ".dwg", ".dxf"})
        if (found = FindFile(answer + extension); !found.empty())
            break;
    std::string linuxPath;
    if (found.empty() || !standin::WindowsToLinuxPath(found, linuxPath)) {
        *why = "Cannot find the drawing file \"" + answer + "\".";
        return std::nullopt;
    }
    if (IsBinaryDrawing(linuxPath)) {
        *why = "\"" + found + "\" is a binary drawing; only DXF text can be inserted.";
        return std::nullopt;
    }
    std::string error;
    std::unique_ptr<Drawing> file = ReadDxfFile(linuxPath, -1, &error);
    if (!file) {
        *why = "Cannot read \"" + found + "\": " + error;
        return std::nullopt;
    }
    std::string name = BlockNameOfFile(found);
    if (!IsValidSymbolName(name, false)) {
        *why = "\"" + name + "\" is not a valid block name.";
        return std::nullopt;
    }
    if (!Importer(drawing, *file).DefineFromModelSpace(name, why))
        return std::nullopt;
    return name;
}

// The ATTRIB of a reference made from an attribute definition as lists give it (with the groups the
// format defaults), placed by the reference and holding `value`.
std::optional<GroupList> AttributeOf(const Drawing& drawing, const GroupList& definition,
                                     const Matrix4& placement, const std::string& value) {
    std::optional<GroupList> placed = TransformedGroups(drawing, definition, placement, {});
    if (!placed)
        return std::nullopt;
    GroupList data = std::move(*placed);
    DropStructure(data);
    data.resize(XdataStart(data));
    data.front() = Group::Text(0, "ATTRIB");
    GroupList attribute;
    for (const Group& group : data)
        if (group.code() != 3 && group.code() != 1)
            attribute.push_back(group);
    attribute.insert(attribute.begin() + 1, Group::Text(1, value));
    return attribute;
}

} // namespace

CommandTask RunInsert(Context& context) {
    Drawing& drawing = context.drawing();
    Reply answer = co_await context.Ask({"Enter block name or path: ", "", kWantText, false});
    std::string name = answer.text;
    if (NamesAFile(name) || !drawing.FindBlock(name)) {
        std::string why;
        std::optional<std::string> defined = DefineFromFile(drawing, name, &why);
        if (!defined) {
            context.Print(why);
            co_return STATUS_ERROR;
        }
        name = *defined;
    }
    const BlockDef* block = drawing.FindBlock(name);
    name = std::string(drawing.Object(block->block)->Text(2));

    Reply at = co_await context.Ask({"Specify insertion point: ", "", kWantPoint, false});
    Reply x = co_await context.Ask({"Enter X scale factor <1>: ", "", kWantReal});
    double xScale = x.kind == Reply::Kind::Number ? x.number : 1.0;
    double yScale = xScale;
    if (xScale != 0.0) {
        Reply y = co_await context.Ask({"Enter Y scale factor <use X scale factor>: ", "", kWantReal});
        yScale = y.kind == Reply::Kind::Number ? y.number : xScale;
    }
    if (xScale == 0.0 || yScale == 0.0) {
        context.Print("A scale factor of 0 is not allowed; nothing was inserted.");
        co_return STATUS_ERROR;
    }
    Query turn{"Specify rotation angle <0>: ", "", kWantReal | kWantPoint};
    turn.base = CurrentUcs().PointFromWorld(at.point);
    Reply rotation = co_await context.Ask(turn);
    Frame ucs = CurrentUcs();
    double degrees = rotation.kind == Reply::Kind::Number ? rotation.number : 0.0;
    if (rotation.kind == Reply::Kind::Point) {
        Vec3 to = ucs.VectorFromWorld(rotation.point - at.point);
        degrees = std::atan2(to.y, to.x) * 180.0 / kPi;
    }

    // The reference lies in the plane of the UCS, turned from the UCS's X axis.
    Frame plane;
    Frame::FromExtrusion(ucs.zAxis, plane);
    Vec3 xAxis = plane.VectorFromWorld(ucs.xAxis);
    double angle = degrees + std::atan2(xAxis.y, xAxis.x) * 180.0 / kPi;
    Vec3 point = plane.PointFromWorld(at.point);
    GroupList data{Group::Text(0, "INSERT"), Group::Text(2, name),
                   Group::Point(10, point.x, point.y, point.z)};
    for (auto [code, value, absent] : {std::tuple{41, xScale, 1.0},
                                       {42, yScale, 1.0},
                                       {43, xScale, 1.0},
                                       {50, NormalizeAngle(angle * kPi / 180.0) * 180.0 / kPi, 0.0}})
        if (value != absent)
            data.push_back(Group::Real(code, value));
    if (!(ucs.zAxis == Vec3{0, 0, 1}))
        data.push_back(Group::Point(210, ucs.zAxis.x, ucs.zAxis.y, ucs.zAxis.z));

    // The attributes: definitions in block order, constant ones left to the block.
    std::vector<GroupList> definitions;
    for (Slot slot : drawing.container(block->container).slots) {
        const DbObject& member = *drawing.Object(slot);
        const Group* flags = member.Find(70);
        if (!member.erased() && member.type() == "ATTDEF" && !(flags && (flags->integer() & 2))) {
            std::optional<GroupList> completed = CompletedGroups(drawing, member);
            definitions.push_back(completed ? *completed : member.groups());
        }
    }
    std::vector<std::string> values;
    const bool ask = IntegerVariable("ATTREQ", 1) != 0;
    for (const GroupList& definition : definitions) {
        const Group* prompt = FirstGroup(definition, 3);
        const Group* tag = FirstGroup(definition, 2);
        const Group* initial = FirstGroup(definition, 1);
        std::string value(initial ? initial->text() : "");
        if (ask) {
            std::string text(prompt && !prompt->text().empty() ? prompt->text() : tag ? tag->text() : "");
            // The prompt is built apart: a temporary in a co_await expression is destroyed twice by GCC 12.
            Query query(text + (value.empty() ? "" : " <" + value + ">") + ": ", "", kWantText);
            Reply given = co_await context.Ask(query);
            if (given.kind == Reply::Kind::Text)
                value = given.text;
        }
        values.push_back(value);
    }
    if (!definitions.empty())
        data.push_back(Group::Integer(66, 1));

    std::string why;
    std::optional<Slot> insert = MakeEntity(drawing, std::move(data), &why);
    if (!insert) {
        context.Print(why);
        co_return STATUS_ERROR;
    }
    if (definitions.empty())
        co_return STATUS_OK;
    std::vector<Matrix4> placements = InsertTransforms(drawing, *drawing.Object(*insert));
    Handle owner = drawing.Object(*insert)->handle();
    Group layer = *drawing.Object(*insert)->Find(8);
    for (std::size_t i = 0; i < definitions.size(); ++i) {
        std::optional<GroupList> attribute =
            AttributeOf(drawing, definitions[i], placements.front(), values[i]);
        if (!attribute || CompleteNewObject(drawing, *attribute, owner))
            continue;
        drawing.AppendChild(*insert, std::move(*attribute));
    }
    GroupList seqend{Group::Text(0, "SEQEND"), layer};
    if (!CompleteNewObject(drawing, seqend, owner))
        drawing.AppendChild(*insert, std::move(seqend));
    co_return STATUS_OK;
}

} // namespace host
