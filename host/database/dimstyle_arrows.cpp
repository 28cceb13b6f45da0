#include "dimstyle_arrows.h"

#include <algorithm>
#include <initializer_list>
#include <string>

namespace host {

namespace {

// A piece of an arrowhead block, drawn for size 1 with the tip at the origin and the dimension line
// coming from -x.
struct ArrowPiece {
    enum class Kind : std::uint8_t { Line, Circle, Arc, Disk, Outline, Tick, Solid } kind;
    std::initializer_list<double> numbers; // points as x, y pairs; a circle's centre and radius; an
                                           // arc's centre, radius, start and end angle in degrees
};

struct BuiltinArrow {
    std::string_view name; // without the leading "_" of its block
    std::initializer_list<ArrowPiece> pieces;
};

using K = ArrowPiece::Kind;
constexpr double kOpen30 = 0.2679491924311227; // tan 15 degrees: half the opening of 30 degrees

const BuiltinArrow kBuiltinArrows[] = {
    {"CLOSEDBLANK", {{K::Outline, {0, 0, -1, -1.0 / 6, -1, 1.0 / 6}}}},
    {"CLOSED", {{K::Outline, {0, 0, -1, -1.0 / 6, -1, 1.0 / 6}}, {K::Line, {-1, 0, 0, 0}}}},
    {"DOT", {{K::Disk, {0, 0, 0.5}}}},
    {"DOTSMALL", {{K::Disk, {0, 0, 0.0625}}}},
    {"DOTBLANK", {{K::Circle, {0, 0, 0.5}}}},
    {"SMALL", {{K::Circle, {0, 0, 0.125}}}},
    {"ORIGIN", {{K::Circle, {0, 0, 0.5}}, {K::Line, {-1, 0, 0, 0}}}},
    {"ORIGIN2", {{K::Circle, {0, 0, 0.5}}, {K::Circle, {0, 0, 0.25}}}},
    {"OPEN", {{K::Line, {-1, 1.0 / 6, 0, 0}}, {K::Line, {0, 0, -1, -1.0 / 6}}, {K::Line, {-1, 0, 0, 0}}}},
    {"OPEN90", {{K::Line, {-0.5, 0.5, 0, 0}}, {K::Line, {0, 0, -0.5, -0.5}}, {K::Line, {-1, 0, 0, 0}}}},
    {"OPEN30", {{K::Line, {-1, kOpen30, 0, 0}}, {K::Line, {0, 0, -1, -kOpen30}}, {K::Line, {-1, 0, 0, 0}}}},
    {"NONE", {}},
    {"OBLIQUE", {{K::Line, {-0.5, -0.5, 0.5, 0.5}}}},
    {"ARCHTICK", {{K::Tick, {-0.5, -0.5, 0.5, 0.5}}}},
    {"BOXFILLED", {{K::Solid, {-0.5, -0.5, 0.5, -0.5, -0.5, 0.5, 0.5, 0.5}}, {K::Line, {-0.5, 0, -1, 0}}}},
    {"BOXBLANK", {{K::Outline, {-0.5, -0.5, 0.5, -0.5, 0.5, 0.5, -0.5, 0.5}}, {K::Line, {-0.5, 0, -1, 0}}}},
    {"DATUMFILLED", {{K::Solid, {0, 0.5, 0, -0.5, -1, 0, -1, 0}}}},
    {"DATUMBLANK", {{K::Outline, {0, 0.5, 0, -0.5, -1, 0}}}},
    {"INTEGRAL", {{K::Arc, {0.5, 0, 0.5, 90, 180}}, {K::Arc, {-0.5, 0, 0.5, 270, 360}}}},
};

constexpr double kTickWidth = 0.15;

// The built-in arrowhead a name means, with or without its leading "_", in any letter case.
const BuiltinArrow* BuiltinArrowOf(std::string_view name) {
    if (!name.empty() && name.front() == '_')
        name.remove_prefix(1);
    for (const BuiltinArrow& arrow : kBuiltinArrows)
        if (EqualNoCase(arrow.name, name))
            return &arrow;
    return nullptr;
}

std::string BlockNameOf(const BuiltinArrow& arrow) { return "_" + std::string(arrow.name); }

// The block an arrow name stands for: the built-in arrowhead's own, else the name's.
const BlockDef* ArrowBlock(const Drawing& drawing, std::string_view name) {
    if (const BuiltinArrow* arrow = BuiltinArrowOf(name))
        return drawing.FindBlock(BlockNameOf(*arrow));
    return drawing.FindBlock(name);
}

bool IsArrowName(const Group& group) {
    return group.code() >= 5 && group.code() <= 7 && group.kind() == ValueKind::Text;
}

GroupList PieceEntity(const ArrowPiece& piece) {
    std::vector<double> n(piece.numbers);
    static constexpr const char* kTypes[] = {"LINE",       "CIRCLE",     "ARC",  "LWPOLYLINE",
                                             "LWPOLYLINE", "LWPOLYLINE", "SOLID"};
    GroupList groups{Group::Text(0, kTypes[static_cast<int>(piece.kind)]), Group::Text(8, "0"),
                     Group::Integer(62, 0), Group::Text(6, "BYBLOCK")};
    auto point = [&](int code, std::size_t at, int dimensions) {
        groups.push_back(Group::Point(code, n[at], n[at + 1], 0, dimensions));
    };
    switch (piece.kind) {
    case K::Line:
        point(10, 0, 3);
        point(11, 2, 3);
        break;
    case K::Circle:
    case K::Arc:
        point(10, 0, 3);
        groups.push_back(Group::Real(40, n[2]));
        if (piece.kind == K::Arc) {
            groups.push_back(Group::Real(50, n[3]));
            groups.push_back(Group::Real(51, n[4]));
        }
        break;
    case K::Disk: {
        // Two half circles as wide as the radius around a circle of half the radius: a filled disk.
        const double radius = n[2];
        groups.insert(groups.end(), {Group::Integer(70, 1), Group::Real(43, radius)});
        for (double side : {-0.5, 0.5}) {
            groups.push_back(Group::Point(10, n[0] + side * radius, n[1], 0, 2));
            groups.push_back(Group::Real(42, 1.0));
        }
        break;
    }
    case K::Outline:
    case K::Tick:
        groups.insert(groups.end(), {Group::Integer(70, piece.kind == K::Outline ? 1 : 0),
                                     Group::Real(43, piece.kind == K::Tick ? kTickWidth : 0.0)});
        for (std::size_t at = 0; at + 1 < n.size(); at += 2)
            point(10, at, 2);
        break;
    case K::Solid:
        for (int corner = 0; corner < 4; ++corner)
            point(10 + corner, static_cast<std::size_t>(corner) * 2, 3);
        break;
    }
    return groups;
}

// Makes the block of a built-in arrowhead, as a host does when a style first names it.
void MakeArrowBlock(Drawing& drawing, const BuiltinArrow& arrow) {
    std::string name = BlockNameOf(arrow);
    GroupList block{Group::Text(0, "BLOCK"), Group::Text(8, "0"),       Group::Text(2, name),
                    Group::Integer(70, 0),   Group::Point(10, 0, 0, 0), Group::Text(3, name),
                    Group::Text(1, "")};
    GroupList endblk{Group::Text(0, "ENDBLK"), Group::Text(8, "0")};
    for (GroupList* groups : {&block, &endblk})
        CompleteNewObject(drawing, *groups, 0);
    Handle owner = 0;
    ContainerId container = BeginBlockDefinition(drawing, std::move(block), std::move(endblk), &owner);
    for (const ArrowPiece& piece : arrow.pieces) {
        GroupList entity = PieceEntity(piece);
        if (!CompleteNewObject(drawing, entity, owner))
            drawing.Append(container, std::move(entity));
    }
}

bool StoresArrowPointers(const Drawing& drawing) { return drawing.release() >= Release::R2000; }

} // namespace

std::optional<Refusal> CheckDimstyleArrows(const Drawing& drawing, const GroupList& groups) {
    if (!StoresArrowPointers(drawing))
        return std::nullopt;
    std::size_t end = XdataStart(groups);
    for (std::size_t i = 0; i < end; ++i) {
        if (!IsArrowName(groups[i]))
            continue;
        std::string_view name = groups[i].text();
        if (!name.empty() && !BuiltinArrowOf(name) && !ArrowBlock(drawing, name))
            return Refusal{kErrnoInvalidBlockName, "no arrow block " + std::string(name)};
    }
    return std::nullopt;
}

void StoreDimstyleArrows(Drawing& drawing, GroupList& groups) {
    if (!StoresArrowPointers(drawing))
        return;
    // The pointers each arrow name stands for; 0 for the default arrowhead. A name given replaces the
    // pointer stored before it.
    std::vector<std::pair<int, Handle>> named;
    GroupList kept;
    std::size_t end = XdataStart(groups);
    for (std::size_t i = 0; i < end; ++i) {
        const Group& group = groups[i];
        if (!IsArrowName(group)) {
            kept.push_back(group);
            continue;
        }
        Handle record = 0;
        if (!group.text().empty()) {
            const BlockDef* block = ArrowBlock(drawing, group.text());
            if (!block)
                if (const BuiltinArrow* arrow = BuiltinArrowOf(group.text())) {
                    MakeArrowBlock(drawing, *arrow);
                    block = ArrowBlock(drawing, group.text());
                }
            if (block && block->record)
                record = drawing.Object(block->record)->handle();
        }
        named.emplace_back(group.code() + 337, record);
    }
    std::erase_if(kept, [&](const Group& group) {
        int code = group.code();
        if (code < 341 || code > 344)
            return false;
        bool renamed =
            std::any_of(named.begin(), named.end(), [&](const auto& n) { return n.first == code; });
        return renamed || group.pointer() == 0;
    });
    // The pointers follow the style's other pointers (340 to 344), as a file lists them.
    std::size_t at = kept.size();
    for (std::size_t i = kept.size(); i-- > 0;)
        if (kept[i].code() >= 340 && kept[i].code() <= 344) {
            at = i + 1;
            break;
        }
    std::sort(named.begin(), named.end());
    for (const auto& [code, record] : named)
        if (record)
            kept.insert(kept.begin() + static_cast<std::ptrdiff_t>(at++), Group::Pointer(code, record));
    kept.insert(kept.end(), groups.begin() + static_cast<std::ptrdiff_t>(end), groups.end());
    groups = std::move(kept);
}

} // namespace host
