// COPYM: copies a selection many times in one run, each copy step continuing from the last like the
// links of a chain: dragged copies, the last displacement repeated, copies divided or measured up to
// an end point, the array modes (copy_array.cpp), and Undo of the last step.
#include "copy_multiple.h"
#include "drag_contract.h"
#include "draw_strings.h"
#include "draw_support.h"

#include <toolbelt/command_table.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/sysvars.h>

#include <afx.h>

#include <cmath>
#include <set>
#include <string>

namespace {

RubberBand g_copyDrag;

int CopyDragCallback(Point3 cursor, TransformMatrix matrix) {
    return FollowDrag(g_copyDrag, cursor, matrix, FillDisplacement);
}

// The selections and base points that were current before each copy step not undone, newest first.
struct CopyHistory {
    ResultBuffer* selections = nullptr;
    ResultBuffer* bases = nullptr;
    int count = 0;

    CopyHistory() = default;
    CopyHistory(const CopyHistory&) = delete;
    CopyHistory& operator=(const CopyHistory&) = delete;
    ~CopyHistory() {
        sds_relrb(bases);
        FreeHistorySets(selections);
        sds_relrb(selections);
    }

    static void FreeHistorySets(ResultBuffer* stack) {
        for (ResultBuffer* node = stack; node; node = node->next) {
            sds_ssfree(&node->value.selection);
            node->value.selection = {};
        }
    }
};

int PushCopyHistory(const SelectionSetName& selection, const Point3 base, CopyHistory& history) {
    ResultBuffer* set = sds_newrb(TYPE_SELSET);
    set->value.selection = selection;
    set->next = history.selections;
    history.selections = set;
    ResultBuffer* point = sds_newrb(TYPE_POINT);
    CopyPoint(point->value.point, base);
    point->next = history.bases;
    history.bases = point;
    ++history.count;
    return STATUS_OK;
}

ResultBuffer* PopHead(ResultBuffer*& stack) {
    ResultBuffer* head = stack;
    stack = head->next;
    head->next = nullptr;
    return head;
}

// The copy step's objects and base point become current; what was current goes on the history.
void TakeStep(CopyStep& step, SelectionSetName& selection, Point3 base, CopyHistory& history) {
    PushCopyHistory(selection, base, history);
    selection = step.selection;
    CopyPoint(base, step.base);
}

// Copies evenly spread from the base point to the end point, the last on the end point; one undo group.
int CopyByDivide(const SelectionSetName& selection, const Point3 base, const Point3 end, int count,
                 SelectionSetName& made) {
    SendUndo("_.undo", "_begin");
    double step = sds_distance(base, end) / count;
    double angle = sds_angle(base, end);
    EntityName noted = {};
    for (int i = 1; i <= count; ++i) {
        Point3 point;
        sds_polar(base, angle, i * step, point);
        sds_entlast(&noted);
        SendCopy(selection, TYPE_POINT3D, base, point);
    }
    CollectNewEntities(noted, made);
    SendUndo("_.undo", "_end");
    return STATUS_OK;
}

// Copies `spacing` apart from the base point towards the end point, as many as fit; the last one's
// position in `last`. No copy when even one does not fit (made is then left alone).
int CopyByMeasure(const SelectionSetName& selection, const Point3 base, const Point3 end, double spacing,
                  CopyStep& step) {
    int count = static_cast<int>(std::floor(sds_distance(base, end) / spacing + 1e-9));
    if (count < 1)
        return STATUS_OK;
    SendUndo("_.undo", "_begin");
    double angle = sds_angle(base, end);
    EntityName noted = {};
    for (int i = 1; i <= count; ++i) {
        sds_polar(base, angle, i * spacing, step.base);
        sds_entlast(&noted);
        SendCopy(selection, TYPE_POINT, base, step.base);
    }
    CollectNewEntities(noted, step.selection);
    step.made = true;
    SendUndo("_.undo", "_end");
    return STATUS_OK;
}

void Divide(const SelectionSetName& selection, const Point3 base, CopyStep& step) {
    Point3 end;
    if (sds_getpoint(base, DrawText(IDS_COPYM_DIVIDE_END), end) != STATUS_OK)
        return;
    int count = 0;
    sds_initget(6, nullptr);
    if (sds_getint(DrawText(IDS_COPYM_DIVIDE_COUNT), &count) != STATUS_OK || count < 1)
        return;
    CopyByDivide(selection, base, end, count, step.selection);
    CopyPoint(step.base, end);
    step.made = true;
}

void Measure(const SelectionSetName& selection, const Point3 base, CopyStep& step) {
    Point3 end;
    if (sds_getpoint(base, DrawText(IDS_COPYM_MEASURE_END), end) != STATUS_OK)
        return;
    double spacing = 0.0;
    sds_initget(6, nullptr);
    if (sds_getdist(nullptr, DrawText(IDS_COPYM_MEASURE_STEP), &spacing) != STATUS_OK || !(spacing > 0))
        return;
    CopyByMeasure(selection, base, end, spacing, step);
}

// One copy by a displacement from the base point; the copy becomes current.
void CopyTo(SelectionSetName& selection, Point3 base, int pointType, const Point3 target, EntityName& noted,
            CopyHistory& history) {
    SendCopy(selection, pointType, base, target);
    CopyStep step;
    CollectNewEntities(noted, step.selection);
    CopyPoint(step.base, target);
    TakeStep(step, selection, base, history);
}

// The prompt loop. On return `selection` holds the last current selection, for the caller to free.
int CopyMultipleLoop(SelectionSetName& selection, Point3 base) {
    CopyHistory history;
    for (;;) {
        EntityName noted = {};
        sds_entlast(&noted);
        SetSysVarPoint("lastpoint", base);
        sds_initget(128, "Repeat Divide Measure Array Undo eXit");
        Point3 point;
        int status = DragSelection(g_copyDrag, selection, DrawText(IDS_COPYM_SECOND_POINT), CopyDragCallback,
                                   base, point);
        if (status == STATUS_NONE || status == STATUS_CANCEL)
            break;
        if (status == STATUS_OK) {
            ApplyOrthoMode(base, point, point);
            CopyTo(selection, base, TYPE_POINT, point, noted, history);
            continue;
        }
        if (status != STATUS_KEYWORD)
            continue;
        char word[SDS_MAX_ANSWER] = {};
        sds_getinput(word);
        CString keyword = word;
        if (keyword.CompareNoCase("eXit") == 0)
            break;
        if (keyword.CompareNoCase("Undo") == 0) {
            if (history.count == 0) {
                sds_prompt(DrawText(IDS_COPYM_NOTHING_UNDO));
                continue;
            }
            SendUndo("_.undo", "1");
            sds_ssfree(&selection);
            --history.count;
            ResultBuffer* set = PopHead(history.selections);
            ResultBuffer* point = PopHead(history.bases);
            selection = set->value.selection;
            CopyPoint(base, point->value.point);
            sds_relrb(set);
            sds_relrb(point);
        } else if (keyword.CompareNoCase("Repeat") == 0) {
            if (history.count == 0) {
                sds_prompt(DrawText(IDS_COPYM_NOTHING_REPEAT));
                continue;
            }
            const double* previous = history.bases->value.point;
            Point3 next;
            for (int i = 0; i < 3; ++i)
                next[i] = base[i] + (base[i] - previous[i]);
            CopyTo(selection, base, TYPE_POINT3D, next, noted, history);
        } else if (keyword.CompareNoCase("Divide") == 0 || keyword.CompareNoCase("Measure") == 0 ||
                   keyword.CompareNoCase("Array") == 0) {
            CopyStep step;
            int result = STATUS_OK;
            if (keyword.CompareNoCase("Divide") == 0)
                Divide(selection, base, step);
            else if (keyword.CompareNoCase("Measure") == 0)
                Measure(selection, base, step);
            else
                result = ChooseArrayMode(selection, base, step);
            if (result != STATUS_OK)
                break;
            if (step.made)
                TakeStep(step, selection, base, history);
        }
    }
    return STATUS_ERROR;
}

// The names of the drawing's locked layers, upper-cased.
std::set<std::string> LockedLayers() {
    std::set<std::string> names;
    for (ResultBuffer* record = sds_tblnext("LAYER", 1); record; record = sds_tblnext("LAYER", 0)) {
        const ResultBuffer* name = FindGroup(record, 2);
        const ResultBuffer* flags = FindGroup(record, 70);
        if (name && name->value.string && flags && (flags->value.integer & 4)) {
            CString upper = name->value.string;
            upper.MakeUpper();
            names.insert((LPCTSTR)upper);
        }
        sds_relrb(record);
    }
    return names;
}

// Leaves out, in place, the objects of the set that lie on locked layers; nothing to look at when no
// layer is locked.
void DropLockedObjects(SelectionSetName& selection) {
    std::set<std::string> locked = LockedLayers();
    if (locked.empty())
        return;
    EntityName entity;
    for (int32_t i = 0; sds_ssname(&selection, i, &entity) == STATUS_OK; ++i) {
        ResultBuffer* data = sds_entget(&entity);
        const ResultBuffer* layer = FindGroup(data, 8);
        bool drop = false;
        if (layer && layer->value.string) {
            CString upper = layer->value.string;
            upper.MakeUpper();
            drop = locked.count((LPCTSTR)upper) != 0;
        }
        sds_relrb(data);
        if (drop && sds_ssdel(&entity, &selection) == STATUS_OK)
            --i;
    }
}

} // namespace

int CollectNewEntities(EntityName& entity, SelectionSetName& selection) {
    sds_ssadd(nullptr, nullptr, &selection);
    EntityName next;
    while (sds_entnext(&entity, &next) == STATUS_OK) {
        sds_ssadd(&next, &selection, &selection);
        entity = next;
    }
    return STATUS_OK;
}

void SendCopy(const SelectionSetName& selection, int pointType, const Point3 base, const Point3 target) {
    sds_command(TYPE_STRING, "_.copy", TYPE_SELSET, &selection, TYPE_STRING, "", pointType, base, pointType,
                target, 0);
}

extern "C" int c_copym(ResultBuffer*) {
    int echo = GetSysVarInt("cmdecho");
    for (const char* name : {"cmdecho", "snaptype", "snapmode", "gridmode"})
        SetSysVarInt(name, 0);
    SelectionSetName selection = {};
    if (sds_ssget(nullptr, nullptr, nullptr, nullptr, &selection) != STATUS_OK) {
        SetSysVarInt("cmdecho", static_cast<short>(echo));
        return STATUS_ERROR;
    }
    DropLockedObjects(selection);
    int32_t length = 0;
    Point3 base;
    if (sds_sslength(&selection, &length) != STATUS_OK || length <= 0 ||
        sds_getpoint(nullptr, DrawText(IDS_COPYM_BASE_POINT), base) != STATUS_OK) {
        sds_ssfree(&selection);
        SetSysVarInt("cmdecho", static_cast<short>(echo));
        return STATUS_ERROR;
    }
    SendUndo("_.undo", "_begin");
    CopyMultipleLoop(selection, base);
    SendUndo("_.undo", "_end");
    if (selection.word[0] || selection.word[1])
        sds_ssfree(&selection);
    sds_retvoid();
    SetSysVarInt("cmdecho", static_cast<short>(echo));
    return STATUS_OK;
}
