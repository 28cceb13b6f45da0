// MPEDIT: one polyline edit after another on a whole selection of polylines (open, close, fit,
// spline, decurve, linetype generation, one width), lines and arcs turned into polylines first when
// the user agrees. Each change goes through the host's PEDIT or an entity update, one polyline at a
// time; the working set follows the objects PEDIT puts in place of the ones it edited.
#include "draw_edit_strings.h"
#include "draw_support.h"

#include <toolbelt/command_guard.h>
#include <toolbelt/command_table.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/sysvars.h>

#include <cstring>
#include <map>
#include <string>

namespace {

// Releases an entity list on every way out.
struct ListHolder {
    ResultBuffer* list;
    explicit ListHolder(ResultBuffer* list) : list(list) {}
    ~ListHolder() { sds_relrb(list); }
    ListHolder(const ListHolder&) = delete;
    ListHolder& operator=(const ListHolder&) = delete;
};

SelectionSetName NewSet() {
    SelectionSetName set = {};
    sds_ssadd(nullptr, nullptr, &set);
    return set;
}

EntityName LastEntity() {
    EntityName last = {};
    sds_entlast(&last);
    return last;
}

// The host's last entity when the step made a new one, else the object itself.
EntityName ResultOfEdit(const EntityName& object, const EntityName& lastBefore) {
    EntityName last = LastEntity();
    return SameEntity(last, lastBefore) ? object : last;
}

// Splits the selection into the polylines (working set) and the lines and arcs, leaving out and
// removing objects on locked layers; with the user's Yes the lines and arcs become polylines that
// join the working set. STATUS_CANCEL when the question is cancelled.
int CollectPolylines(SelectionSetName& selection, SelectionSetName& working) {
    SelectionSetName linesAndArcs = NewSet();
    // Each layer's record is looked up once, not once per object on it.
    std::map<std::string, bool> lockedLayers;
    auto onLockedLayer = [&](const char* layer) {
        auto [known, added] = lockedLayers.try_emplace(layer, false);
        if (added)
            known->second = IsLayerLocked(layer);
        return known->second;
    };
    EntityName entity = {};
    for (int32_t i = 0; sds_ssname(&selection, i, &entity) == STATUS_OK;) {
        ListHolder list(sds_entget(&entity));
        if (list.list && onLockedLayer(GroupText(list.list, 8))) {
            sds_ssdel(&entity, &selection);
            continue;
        }
        ++i;
        const ResultBuffer* type = list.list ? FindGroup(list.list, 0) : nullptr;
        if (!type || !type->value.string)
            continue;
        bool lineOrArc = !std::strcmp(type->value.string, "LINE") || !std::strcmp(type->value.string, "ARC");
        sds_ssadd(&entity, lineOrArc ? &linesAndArcs : &working, lineOrArc ? &linesAndArcs : &working);
    }
    int32_t count = 0;
    sds_sslength(&linesAndArcs, &count);
    int status = STATUS_OK;
    if (count > 0) {
        sds_initget(0, "Yes No");
        char answer[SDS_MAX_ANSWER] = "";
        int reply = sds_getkword(DrawText(IDS_MPEDIT_CONVERT), answer);
        if (reply == STATUS_CANCEL) {
            status = STATUS_CANCEL;
        } else if (reply != STATUS_OK || !std::strcmp(answer, "Yes")) {
            for (int32_t i = 0; sds_ssname(&linesAndArcs, i, &entity) == STATUS_OK; ++i) {
                EntityName lastBefore = LastEntity();
                sds_command(TYPE_STRING, "_.pedit", TYPE_ENAME, &entity, TYPE_STRING, "_yes", TYPE_STRING,
                            "_exit", 0);
                EntityName made = LastEntity();
                if (!SameEntity(made, lastBefore))
                    sds_ssadd(&made, &working, &working);
            }
        }
    }
    sds_ssfree(&linesAndArcs);
    return status;
}

// Whether the option changes nothing on the polyline, from its flags and vertex count.
bool OptionInEffect(const ResultBuffer* list, const char* option) {
    const ResultBuffer* flags = FindGroup(list, 70);
    if (!flags)
        return true;
    const ResultBuffer* vertices = FindGroup(list, 90);
    bool fewVertices = vertices && vertices->value.longInteger < 3;
    int bits = flags->value.integer;
    if (!std::strcmp(option, "Open"))
        return !(bits & 1);
    if (!std::strcmp(option, "Close"))
        return bits & 1;
    if (!std::strcmp(option, "Fit"))
        return fewVertices || (bits & 2);
    if (!std::strcmp(option, "Spline"))
        return fewVertices || (bits & 4);
    return false;
}

void ReplaceSet(SelectionSetName& working, const SelectionSetName& next) {
    sds_ssfree(&working);
    working = next;
}

void ApplyOption(SelectionSetName& working, const char* option) {
    SelectionSetName next = NewSet();
    EntityName polyline = {};
    for (int32_t i = 0; sds_ssname(&working, i, &polyline) == STATUS_OK; ++i) {
        bool inEffect = true;
        {
            ListHolder list(sds_entget(&polyline));
            inEffect = !list.list || OptionInEffect(list.list, option);
        }
        EntityName kept = polyline;
        if (!inEffect) {
            EntityName lastBefore = LastEntity();
            sds_command(TYPE_STRING, "_.pedit", TYPE_ENAME, &polyline, TYPE_STRING, option, TYPE_STRING,
                        "_exit", 0);
            kept = ResultOfEdit(polyline, lastBefore);
        }
        sds_ssadd(&kept, &next, &next);
    }
    ReplaceSet(working, next);
}

void SetLinetypeGeneration(const SelectionSetName& working, bool on) {
    EntityName polyline = {};
    for (int32_t i = 0; sds_ssname(&working, i, &polyline) == STATUS_OK; ++i) {
        ListHolder list(sds_entget(&polyline));
        ResultBuffer* flags = list.list ? FindGroup(list.list, 70) : nullptr;
        if (!flags)
            continue;
        flags->value.integer =
            static_cast<int16_t>(on ? flags->value.integer | 128 : flags->value.integer & ~128);
        sds_entmod(list.list);
    }
}

// The linetype question; false when it was cancelled.
bool AskLinetypeGeneration(const SelectionSetName& working) {
    sds_initget(0, "ON OFF Exit");
    char answer[SDS_MAX_ANSWER] = "";
    int reply = sds_getkword(DrawText(IDS_MPEDIT_LTYPE), answer);
    if (reply == STATUS_CANCEL)
        return false;
    if (reply == STATUS_OK && (!std::strcmp(answer, "ON") || !std::strcmp(answer, "OFF")))
        SetLinetypeGeneration(working, !std::strcmp(answer, "ON"));
    return true;
}

// Every vertex of a heavy polyline gets the width at both ends.
void SetVertexWidths(const EntityName& polyline, double width) {
    EntityName vertex = polyline;
    while (sds_entnext(&vertex, &vertex) == STATUS_OK) {
        ListHolder list(sds_entget(&vertex));
        const ResultBuffer* type = list.list ? FindGroup(list.list, 0) : nullptr;
        if (!type || !type->value.string || !std::strcmp(type->value.string, "SEQEND"))
            break;
        bool changed = false;
        for (int code : {40, 41})
            if (ResultBuffer* group = FindGroup(list.list, code)) {
                group->value.real = width;
                changed = true;
            }
        if (changed)
            sds_entmod(list.list);
    }
    sds_entupd(&polyline);
}

void SetWidth(SelectionSetName& working, double width) {
    SelectionSetName next = NewSet();
    EntityName polyline = {};
    for (int32_t i = 0; sds_ssname(&working, i, &polyline) == STATUS_OK; ++i) {
        bool light = false;
        {
            ListHolder list(sds_entget(&polyline));
            const ResultBuffer* type = list.list ? FindGroup(list.list, 0) : nullptr;
            if (!type || !type->value.string)
                continue;
            light = !std::strcmp(type->value.string, "LWPOLYLINE");
        }
        EntityName kept = polyline;
        if (light) {
            EntityName lastBefore = LastEntity();
            sds_command(TYPE_STRING, "_.pedit", TYPE_ENAME, &polyline, TYPE_STRING, "_width", TYPE_REAL,
                        width, TYPE_STRING, "_exit", 0);
            kept = ResultOfEdit(polyline, lastBefore);
            sds_ssadd(&kept, &next, &next);
        } else {
            sds_ssadd(&kept, &next, &next);
            SetVertexWidths(polyline, width);
        }
    }
    ReplaceSet(working, next);
}

void RunOptionLoop(SelectionSetName& working) {
    for (;;) {
        sds_initget(0, "Open Close Ltype Decurve Fit Spline Width eXit");
        char option[SDS_MAX_ANSWER] = "";
        if (sds_getkword(DrawText(IDS_MPEDIT_OPTION), option) != STATUS_OK || !std::strcmp(option, "eXit"))
            return;
        if (!std::strcmp(option, "Ltype")) {
            if (!AskLinetypeGeneration(working))
                return;
        } else if (!std::strcmp(option, "Width")) {
            sds_initget(69, nullptr);
            double width = 0.0;
            if (sds_getdist(nullptr, DrawText(IDS_MPEDIT_WIDTH), &width) != STATUS_OK)
                return;
            SetWidth(working, width);
        } else {
            ApplyOption(working, option);
        }
    }
}

} // namespace

int C_mpedit(ResultBuffer*) {
    CCommandGuard guard;
    SetSysVarInt("PLINETYPE", 2);
    ResultBuffer* filter = sds_buildlist(-4, "<OR", TYPE_GROUP0, "POLYLINE", TYPE_GROUP0, "LWPOLYLINE",
                                         TYPE_GROUP0, "ARC", TYPE_GROUP0, "LINE", -4, "OR>", 0);
    SelectionSetName selection = {};
    int status = sds_ssget(nullptr, nullptr, nullptr, filter, &selection);
    sds_relrb(filter);
    // A failed selection made no set, so there is none to free.
    if (status != STATUS_OK)
        return status;
    SelectionSetName working = NewSet();
    if (CollectPolylines(selection, working) == STATUS_CANCEL) {
        sds_ssfree(&selection);
        sds_ssfree(&working);
        return STATUS_CANCEL;
    }
    sds_ssfree(&selection);
    int32_t count = 0;
    sds_sslength(&working, &count);
    if (count == 0)
        sds_printf("%s", (LPCTSTR)DrawText(IDS_MPEDIT_NOTHING));
    else
        RunOptionLoop(working);
    sds_ssfree(&working);
    return STATUS_OK;
}
