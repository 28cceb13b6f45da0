// DIMFIX and DIMREASSOC: dimensions mended through the host's entity functions. DIMFIX puts the
// definition point of hand-placed linear and aligned dimensions on the nearer arrowhead of their
// block; DIMREASSOC empties text overrides that lost the measurement placeholder.
#include "dimension_lists.h"

#include <strings_dimensions.h>

#include <toolbelt/command_table.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/module_handle.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

CString Text(unsigned id) { return g_hResModule.LoadResString(id); }

constexpr int kTextPlacedByHand = 128;

using Point = std::array<double, 3>;

Point PointOf(const ResultBuffer* node) {
    return node ? Point{node->value.point[0], node->value.point[1], node->value.point[2]} : Point{};
}

// The points of the block references in the dimension's block, placed as the dimension places its
// block: its group 12 plus each reference's offset from the block's base. False when the block is
// missing.
bool ArrowheadPoints(const ResultBuffer* dimension, std::vector<Point>& arrows) {
    const ResultBuffer* name = FindGroup(dimension, 2);
    if (!name || !name->value.string || !*name->value.string)
        return false;
    ResultBuffer* block = sds_tblsearch("block", name->value.string, 1);
    if (!block)
        return false;
    const ResultBuffer* first = FindGroup(block, -2);
    Point base = PointOf(FindGroup(block, 10));
    Point placement = PointOf(FindGroup(dimension, 12));
    EntityName entity = {};
    bool walking = first != nullptr;
    if (walking)
        entity = first->value.name;
    sds_relrb(block);
    while (walking) {
        ResultBuffer* member = sds_entget(&entity);
        if (!member)
            break;
        const ResultBuffer* type = FindGroup(member, 0);
        if (type && type->value.string && std::strcmp(type->value.string, "INSERT") == 0) {
            Point at = PointOf(FindGroup(member, 10));
            arrows.push_back({placement[0] + at[0] - base[0], placement[1] + at[1] - base[1],
                              placement[2] + at[2] - base[2]});
        }
        sds_relrb(member);
        walking = sds_entnext(&entity, &entity) == STATUS_OK;
    }
    return true;
}

double Distance(const Point& a, const Point& b) {
    Point3 from = {a[0], a[1], a[2]};
    Point3 to = {b[0], b[1], b[2]};
    return sds_distance(from, to);
}

// Moves the dimension's definition point onto the nearer of exactly two arrowheads (the second on a
// tie); true when the host took the change.
bool FixDimension(const EntityName& entity) {
    ResultBuffer* flags = nullptr;
    ResultBuffer* list = sds_entget(&entity);
    flags = FindGroup(list, 70);
    bool eligible =
        flags && (flags->value.integer & 31) <= 1 && (flags->value.integer & kTextPlacedByHand) != 0;
    std::vector<Point> arrows;
    bool found = eligible && ArrowheadPoints(list, arrows);
    Point old = PointOf(FindGroup(list, 10));
    sds_relrb(list);
    if (!found || arrows.size() != 2)
        return false;
    const Point& chosen = Distance(old, arrows[0]) < Distance(old, arrows[1]) ? arrows[0] : arrows[1];
    ResultBuffer* full = EntityWithXdata(entity, "*");
    ResultBuffer* point = FindGroup(full, 10);
    bool written = false;
    if (point) {
        for (int axis = 0; axis < 3; ++axis)
            point->value.point[axis] = chosen[axis];
        written = sds_entmod(full) == STATUS_OK;
    }
    sds_relrb(full);
    return written;
}

} // namespace

extern "C" int c_dimfix(ResultBuffer*) {
    ResultBuffer* filter = sds_buildlist(TYPE_GROUP0, "DIMENSION", 0);
    sds_printf("%s", (LPCTSTR)Text(IDS_DIM_SELECT_TO_FIX));
    SelectionSetName set = {};
    int status = sds_ssget(nullptr, nullptr, nullptr, filter, &set);
    sds_relrb(filter);
    if (status != STATUS_OK)
        return STATUS_CANCEL;
    int fixed = 0;
    EntityName entity = {};
    for (int32_t i = 0; sds_ssname(&set, i, &entity) == STATUS_OK; ++i) {
        if (FixDimension(entity))
            ++fixed;
    }
    sds_ssfree(&set);
    sds_printf(Text(IDS_DIM_FIXED), fixed);
    sds_redraw(nullptr, 0);
    return STATUS_OK;
}

extern "C" int c_dimreassoc(ResultBuffer*) {
    sds_prompt(Text(IDS_DIM_SELECT_UNLINKED));
    // Dimensions whose override is neither empty nor holds the placeholder.
    ResultBuffer* filter = sds_buildlist(TYPE_GROUP0, "DIMENSION", -4, "<AND", -4, "<NOT", 1, "", -4, "NOT>",
                                         -4, "<NOT", 1, "*<>*", -4, "NOT>", -4, "AND>", 0);
    SelectionSetName set = {};
    int status = sds_ssget(nullptr, nullptr, nullptr, filter, &set);
    sds_relrb(filter);
    if (status != STATUS_OK) {
        sds_prompt(Text(IDS_DIM_NOTHING_VALID));
        return 0;
    }
    sds_command(TYPE_STRING, "Undo", TYPE_STRING, "_BE", 0);
    long emptied = 0;
    int32_t length = 0;
    sds_sslength(&set, &length);
    EntityName entity = {};
    for (int32_t i = 0; i < length && sds_ssname(&set, i, &entity) == STATUS_OK; ++i) {
        ResultBuffer* list = EntityWithXdata(entity, "*");
        ResultBuffer* text = FindGroup(list, 1);
        if (text && text->value.string && *text->value.string) {
            SetNodeText(text, "");
            if (sds_entmod(list) == STATUS_OK)
                ++emptied;
            sds_entupd(&entity);
        }
        sds_relrb(list);
    }
    CString message;
    message.Format(Text(IDS_DIM_REASSOCIATED), emptied);
    sds_prompt(message);
    sds_command(TYPE_STRING, "Undo", TYPE_STRING, "_end", 0);
    sds_ssfree(&set);
    sds_retvoid();
    return STATUS_OK;
}
