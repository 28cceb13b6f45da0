// DIMUPDATE: every dimension of a sample's style with exactly the sample's overrides (the extended
// data of "ACAD") takes a reference dimension's style name and overrides.
#include "dimension_lists.h"

#include <strings_dimensions.h>

#include <toolbelt/command_guard.h>
#include <toolbelt/command_table.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/module_handle.h>

#include <cmath>
#include <cstring>

namespace {

// Groups of this type reach the default branch of IsSameGroupValue, so two binary values count as
// different whatever they hold.
constexpr int TYPE_BINARY = 5022;

CString Text(unsigned id) { return g_hResModule.LoadResString(id); }

// Both bounds are inclusive; a single code is written with first equal to last.
struct CodeRange {
    int first, last, type;
};

// The ranges do not overlap, so their order has no effect on the result. Code 40, for example,
// falls in 20 to 59 and is a real, while 1070 has an entry of its own and is a short.
const CodeRange kValueTypes[] = {
    {-5, -5, TYPE_ENAME},       {-4, -4, TYPE_STRING},      {-3, -3, TYPE_NONE},
    {-2, -1, TYPE_ENAME},       {0, 9, TYPE_STRING},        {10, 19, TYPE_POINT3D},
    {20, 59, TYPE_REAL},        {60, 79, TYPE_SHORT},       {90, 99, TYPE_LONG},
    {100, 109, TYPE_STRING},    {110, 119, TYPE_POINT3D},   {120, 159, TYPE_REAL},
    {160, 179, TYPE_SHORT},     {210, 219, TYPE_POINT3D},   {220, 239, TYPE_REAL},
    {270, 299, TYPE_SHORT},     {300, 309, TYPE_STRING},    {310, 319, TYPE_BINARY},
    {320, 369, TYPE_ENAME},     {370, 389, TYPE_SHORT},     {390, 399, TYPE_ENAME},
    {400, 409, TYPE_SHORT},     {410, 419, TYPE_STRING},    {420, 429, TYPE_LONG},
    {430, 439, TYPE_STRING},    {450, 453, TYPE_LONG},      {460, 463, TYPE_REAL},
    {470, 470, TYPE_STRING},    {999, 1003, TYPE_STRING},   {1004, 1004, TYPE_BINARY},
    {1005, 1005, TYPE_STRING},  {1010, 1013, TYPE_POINT3D}, {1020, 1023, TYPE_REAL},
    {1030, 1042, TYPE_REAL},    {1070, 1070, TYPE_SHORT},   {1071, 1071, TYPE_LONG},
    {5001, 5001, TYPE_REAL},    {5004, 5004, TYPE_REAL},    {5008, 5008, TYPE_REAL},
    {5002, 5002, TYPE_POINT3D}, {5009, 5009, TYPE_POINT3D}, {5003, 5003, TYPE_SHORT},
    {5005, 5005, TYPE_STRING},  {5006, 5007, TYPE_ENAME},   {5010, 5010, TYPE_LONG},
    {5000, 5000, TYPE_NONE},    {5014, 5014, TYPE_NONE},    {5016, 5021, TYPE_NONE},
};

} // namespace

// The type of value a group holds, or STATUS_ERROR for an untyped code.
int GroupValueType(int16_t code) {
    for (const CodeRange& range : kValueTypes) {
        if (code >= range.first && code <= range.last)
            return range.type;
    }
    // Codes in a gap of the table, such as 80 or 1014, end up here.
    return STATUS_ERROR;
}

namespace {

bool Near(double a, double b) { return std::fabs(a - b) <= 1e-6; }

// The code must match first, because it decides which member of the value union is valid to read
// for both groups.
bool IsSameGroupValue(const ResultBuffer& a, const ResultBuffer& b) {
    if (a.type != b.type)
        return false;
    // The -3 group heads the extended data and is typed TYPE_NONE, which the switch would report
    // as different. Without this exit two chains starting with it could not match.
    if (a.type == -3)
        return true;
    switch (GroupValueType(a.type)) {
    case TYPE_REAL:
        return Near(a.value.real, b.value.real);
    case TYPE_POINT3D:
        return Near(a.value.point[0], b.value.point[0]) && Near(a.value.point[1], b.value.point[1]) &&
               Near(a.value.point[2], b.value.point[2]);
    case TYPE_SHORT:
        return a.value.integer == b.value.integer;
    case TYPE_LONG:
        return a.value.longInteger == b.value.longInteger;
    case TYPE_STRING:
        // Case is ignored, and a missing text equals nothing, not even another missing text.
        return a.value.string && b.value.string && CString(a.value.string).CompareNoCase(b.value.string) == 0;
    case TYPE_ENAME:
        return a.value.name.word[0] == b.value.name.word[0] && a.value.name.word[1] == b.value.name.word[1];
    default:
        return false;
    }
}

// Order and length both count, since the lists are walked in step and must end together. Two null
// lists are equal, which lets a sample without overrides match dimensions without overrides.
bool IsSameGroupList(const ResultBuffer* a, const ResultBuffer* b) {
    for (; a && b; a = a->next, b = b->next) {
        if (!IsSameGroupValue(*a, *b))
            return false;
    }
    return !a && !b;
}

// A copy of the nodes from `from` to the end, texts in host allocations of their own.
ResultBuffer* CopyChain(const ResultBuffer* from) {
    ResultBuffer* copy = nullptr;
    for (const ResultBuffer* node = from; node; node = node->next) {
        ResultBuffer* made = nullptr;
        // A text is duplicated because the source list and the copy are released separately;
        // sharing the pointer would free it twice.
        if (GroupValueType(node->type) == TYPE_STRING)
            NewStringResultBuffer(node->type, node->value.string ? node->value.string : "", &made);
        else if ((made = sds_newrb(node->type)) != nullptr)
            made->value = node->value;
        // A partial copy is released, so the caller gets a complete chain or null.
        if (!made) {
            sds_relrb(copy);
            return nullptr;
        }
        AppendResultBuffer(&copy, made);
    }
    return copy;
}

// The target takes the reference's style name and its overrides (none when the reference has
// none); true when the host took the change.
bool ApplyDimensionOverrides(ResultBuffer* target, const ResultBuffer* referenceChain,
                             ResultBuffer* targetChain, const char* referenceStyle) {
    if (ResultBuffer* style = FindGroup(target, 3); style && GroupText(target, 3) != referenceStyle)
        SetNodeText(style, referenceStyle);
    // The -3 node stays in the target and what follows it is replaced. The old nodes are released
    // first, so the comparison with the sample has to be finished before this call.
    if (targetChain) {
        sds_relrb(targetChain->next);
        targetChain->next = nullptr;
        if (referenceChain) {
            targetChain->next = CopyChain(referenceChain->next);
        } else {
            // An application name with no data behind it makes the host remove that application's
            // data. Leaving the group out of the list would keep the old overrides on the
            // dimension.
            sds_regapp("ACAD");
            NewStringResultBuffer(1001, "ACAD", &targetChain->next);
        }
    } else if (referenceChain) {
        sds_regapp("ACAD");
        // The caller has checked that the target is not null, so its pointer still heads the list
        // and its later release covers the appended copy.
        AppendResultBuffer(&target, CopyChain(referenceChain));
    }
    return sds_entmod(target) == STATUS_OK;
}

// Asks again after a pick of another kind of object; an input result other than STATUS_OK ends the
// loop and goes back to the caller.
int PickDimension(unsigned prompt, EntityName& entity) {
    for (;;) {
        Point3 point = {};
        int status = sds_entsel(Text(prompt), &entity, point);
        if (status != STATUS_OK)
            return status;
        ResultBuffer* list = sds_entget(&entity);
        const ResultBuffer* type = FindGroup(list, 0);
        bool dimension = type && type->value.string && std::strcmp(type->value.string, "DIMENSION") == 0;
        if (type && !dimension)
            sds_printf("%s", (LPCTSTR)Text(IDS_DIM_NOT_A_DIMENSION));
        sds_relrb(list);
        if (dimension)
            return STATUS_OK;
    }
}

} // namespace

extern "C" int C_dimupdate(ResultBuffer*) {
    CCommandGuard guard;
    EntityName reference = {}, sample = {};
    int status = PickDimension(IDS_DIM_PICK_REFERENCE, reference);
    if (status == STATUS_OK)
        status = PickDimension(IDS_DIM_PICK_SAMPLE, sample);
    if (status != STATUS_OK)
        return status;
    // With "ACAD" alone requested, extended data of other applications stays out of the lists, and
    // modifying an entity leaves unlisted applications' data as it was.
    ResultBuffer* referenceList = EntityWithXdata(reference, "ACAD");
    ResultBuffer* sampleList = EntityWithXdata(sample, "ACAD");
    if (!referenceList || !sampleList) {
        sds_relrb(referenceList);
        sds_relrb(sampleList);
        return STATUS_ERROR;
    }
    CString referenceStyle = GroupText(referenceList, 3);
    CString sampleStyle = GroupText(sampleList, 3);
    // Both chains point into their lists, so the lists must live until the loop is over. They are
    // also snapshots: changing the sample itself during the loop does not alter what later
    // dimensions are compared with.
    const ResultBuffer* referenceChain = FindGroup(referenceList, -3);
    const ResultBuffer* sampleChain = FindGroup(sampleList, -3);

    // The filter takes wildcard patterns, so a style name containing "#" or "*" has to be escaped
    // to stand for itself.
    ResultBuffer* filter =
        sds_buildlist(TYPE_GROUP0, "DIMENSION", 3, (LPCTSTR)EscapeWildcards(sampleStyle), 0);
    SelectionSetName set = {};
    status = sds_ssget("X", nullptr, nullptr, filter, &set);
    sds_relrb(filter);
    if (status != STATUS_OK) {
        sds_relrb(referenceList);
        sds_relrb(sampleList);
        return STATUS_NONE;
    }
    int32_t length = 0;
    sds_sslength(&set, &length);
    EntityName entity = {};
    // The set shrinks while it is walked. With three dimensions and the second one rejected, i
    // goes 1, 2, 1 and length drops to 2, so the next round takes the former third at index 1.
    for (int32_t i = 0; i < length && sds_ssname(&set, i, &entity) == STATUS_OK;) {
        ++i;
        ResultBuffer* target = EntityWithXdata(entity, "ACAD");
        ResultBuffer* targetChain = FindGroup(target, -3);
        // The filter narrowed by style name only; the overrides are compared here, entity by
        // entity.
        bool matches =
            target && IsSameGroupList(sampleChain, targetChain) && GroupText(target, 3) == sampleStyle;
        if (matches && ApplyDimensionOverrides(target, referenceChain, targetChain, referenceStyle)) {
            sds_entupd(&entity);
        } else {
            // Rejected and failed dimensions leave the set, so i is the number changed so far and
            // length ends as the total reported below.
            sds_ssdel(&entity, &set);
            --i;
            --length;
        }
        sds_relrb(target);
        sds_printf(Text(IDS_DIM_UPDATING), static_cast<long>(i));
    }
    sds_printf(Text(IDS_DIM_UPDATED), static_cast<long>(length));
    sds_ssfree(&set);
    sds_relrb(referenceList);
    sds_relrb(sampleList);
    return STATUS_OK;
}
