// TJUST: gives texts a new justification without moving their characters. The alignment point of
// a TEXT or ATTDEF, or the insertion point of an MTEXT, is recomputed from the text's own box; the
// whole change is one undo group.
#include "text_geometry.h"
#include "text_resources.h"
#include "text_selection.h"

#include <toolbelt/command_table.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/sysvars.h>

#include <resource.h>

#include "../layers/layer_lists.h"

#include <cstring>
#include <strings.h>

namespace {

// Where a row puts the alignment point across the baseline.
enum class Across { Baseline, Middle, Top, Bottom };

struct Justification {
    const char* keyword;
    short horizontal; // group 72
    short vertical;   // group 73 of a TEXT, 74 of an ATTDEF
    double along;     // the alignment point's u, in box widths
    Across across;
    short attachment; // group 71 of an MTEXT
};

const Justification kJustifications[] = {
    {"S", 0, 0, 0.0, Across::Baseline, 1}, {"C", 1, 0, 0.5, Across::Baseline, 2},
    {"M", 4, 0, 0.5, Across::Middle, 5},   {"R", 2, 0, 1.0, Across::Baseline, 3},
    {"TL", 0, 3, 0.0, Across::Top, 1},     {"TC", 1, 3, 0.5, Across::Top, 2},
    {"TR", 2, 3, 1.0, Across::Top, 3},     {"ML", 0, 2, 0.0, Across::Middle, 4},
    {"MC", 1, 2, 0.5, Across::Middle, 5},  {"MR", 2, 2, 1.0, Across::Middle, 6},
    {"BL", 0, 1, 0.0, Across::Bottom, 7},  {"BC", 1, 1, 0.5, Across::Bottom, 8},
    {"BR", 2, 1, 1.0, Across::Bottom, 9},
};

const Justification* FindJustification(const char* keyword) {
    for (const Justification& row : kJustifications)
        if (strcasecmp(row.keyword, keyword) == 0)
            return &row;
    return nullptr;
}

bool IsJustifiable(const char* type) {
    return std::strcmp(type, "TEXT") == 0 || std::strcmp(type, "MTEXT") == 0 ||
           std::strcmp(type, "ATTDEF") == 0;
}

bool IsJustifiable(const EntityName& entity) {
    CString type;
    return GetEntityType(&entity, type) == STATUS_OK && IsJustifiable(type);
}

void PrintCount(unsigned before, long count, unsigned after) {
    sds_printf("%s%d%s", (LPCTSTR)TextOf(before), static_cast<int>(count), (LPCTSTR)TextOf(after));
}

// A TEXT (vertical code 73) or ATTDEF (74): the justification codes of the row, and the alignment
// point placed on the box so that the start point stays. True when the host took the change.
bool JustifySingleLine(const Justification& row, ResultBuffer* list, int verticalCode) {
    ResultBuffer* start = FindGroup(list, 10);
    ResultBuffer* height = FindGroup(list, 40);
    ResultBuffer* alignment = FindGroup(list, 11);
    ResultBuffer* horizontal = FindGroup(list, 72);
    ResultBuffer* vertical = FindGroup(list, verticalCode);
    ResultBuffer* rotation = FindGroup(list, 50);
    TextBox box;
    bool changed = false;
    if (start && height && alignment && horizontal && vertical && rotation &&
        MeasureTextUnturned(list, box)) {
        Point3 origin = {};
        CopyPoint(origin, start->value.point);
        horizontal->value.integer = row.horizontal;
        vertical->value.integer = row.vertical;
        if (std::strcmp(row.keyword, "S") == 0) {
            alignment->value.point[0] = 0.0;
            alignment->value.point[1] = 0.0;
        } else {
            double v = row.across == Across::Top      ? box.height
                       : row.across == Across::Middle ? box.height / 2
                       : row.across == Across::Bottom ? -height->value.real / 3
                                                      : 0.0;
            PutFramePoint(origin, rotation->value.real, row.along * box.width, v, alignment->value.point);
        }
        changed = sds_entmod(list) == STATUS_OK;
    }
    return changed;
}

// An MTEXT: the attachment of the row, and the insertion point moved by the difference of the two
// attachment places on the box, so that the text stays where it is.
bool JustifyMText(const Justification& row, ResultBuffer* list) {
    ResultBuffer* insertion = FindGroup(list, 10);
    ResultBuffer* attachment = FindGroup(list, 71);
    ResultBuffer* rotation = FindGroup(list, 50);
    TextBox box;
    bool changed = false;
    if (insertion && attachment && rotation && MeasureTextUnturned(list, box)) {
        int old = attachment->value.integer;
        attachment->value.integer = row.attachment;
        if (IsAttachment(old)) {
            double oldU = 0, oldV = 0, newU = 0, newV = 0;
            AttachmentPlace(old, box, oldU, oldV);
            AttachmentPlace(row.attachment, box, newU, newV);
            Point3 origin = {};
            CopyPoint(origin, insertion->value.point);
            PutFramePoint(origin, rotation->value.real, newU - oldU, newV - oldV, insertion->value.point);
        }
        changed = sds_entmod(list) == STATUS_OK;
    }
    return changed;
}

// The undo group the command opens once; it is ended once, on whichever path comes first.
class UndoGroup {
public:
    UndoGroup() { sds_command(TYPE_STRING, "Undo", TYPE_STRING, "BE", 0); }
    ~UndoGroup() { End(); }
    UndoGroup(const UndoGroup&) = delete;
    UndoGroup& operator=(const UndoGroup&) = delete;

    void End() {
        if (m_open)
            sds_command(TYPE_STRING, "Undo", TYPE_STRING, "E", 0);
        m_open = false;
    }

private:
    bool m_open = true;
};

// Changes every text of the set to the row's justification and reports how many the host took.
void ApplyJustification(const char* keyword, const SelectionSetName& texts, UndoGroup& undo) {
    const Justification* row = FindJustification(keyword);
    long changed = 0;
    ForEachInSet(texts, [&](const EntityName& entity) {
        ResultBuffer* list = sds_entget(&entity);
        const ResultBuffer* typeNode = FindGroup(list, 0);
        CString type = typeNode && typeNode->value.string ? typeNode->value.string : "";
        bool done = row && (type == "TEXT"     ? JustifySingleLine(*row, list, 73)
                            : type == "ATTDEF" ? JustifySingleLine(*row, list, 74)
                            : type == "MTEXT"  ? JustifyMText(*row, list)
                                               : false);
        changed += done ? 1 : 0;
        sds_relrb(list);
    });
    sds_printf("\n %d%s", static_cast<int>(changed), (LPCTSTR)TextOf(IDS_OBJECTS_CHANGED));
    undo.End();
}

// Drops the texts on locked layers, asks for the justification and applies it.
void PromptJustification(const SelectionSetName& texts, UndoGroup& undo) {
    SelectionSetName unlocked = {};
    NewEmptySet(unlocked);
    LayerLocks layers;
    ForEachInSet(texts, [&](const EntityName& entity) {
        ResultBuffer* list = sds_entget(&entity);
        if (!layers.IsLocked(list))
            sds_ssadd(&entity, &unlocked, &unlocked);
        sds_relrb(list);
    });
    long kept = SetLength(unlocked);
    if (SetLength(texts) > kept)
        sds_printf("%d%s", static_cast<int>(SetLength(texts) - kept), (LPCTSTR)TextOf(IDS_OBJECTS_ON_LOCKED));
    if (kept > 0) {
        sds_printf("%s", (LPCTSTR)TextOf(IDS_JUSTIFY_ASK));
        sds_initget(0, "S C M R TL TC TR ML MC MR BL BC BR");
        char keyword[SDS_MAX_ANSWER] = {};
        int status = sds_getkword(TextOf(IDS_JUSTIFY_KEYWORDS), keyword);
        if (status == STATUS_OK)
            ApplyJustification(keyword, unlocked, undo);
        else if (status == STATUS_NONE)
            ApplyJustification("S", unlocked, undo);
        else if (status == STATUS_CANCEL)
            sds_printf("%s", (LPCTSTR)TextOf(IDS_FUNCTION_CANCELLED));
    }
    sds_ssfree(&unlocked);
}

// Adds the texts of the set to collected; gives the number of other entities.
long AddTexts(const SelectionSetName& set, SelectionSetName& collected) {
    long others = 0;
    ForEachInSet(set, [&](const EntityName& entity) {
        if (IsJustifiable(entity))
            sds_ssadd(&entity, &collected, &collected);
        else
            ++others;
    });
    return others;
}

// The pick-first selection's texts justified; false when it held none, so that picks follow.
bool JustifyPickFirst(UndoGroup& undo, const SelectionSetName& implied) {
    long total = SetLength(implied);
    if (total <= 0)
        return false;
    PrintCount(IDS_FOUND, total, IDS_FOUND_COUNT);
    SelectionSetName texts = {};
    NewEmptySet(texts);
    long others = AddTexts(implied, texts);
    bool any = others < total;
    if (!any)
        PrintCount(IDS_FILTERED_OUT, total, IDS_FOUND_COUNT);
    else {
        if (others > 0)
            PrintCount(IDS_FILTERED_OUT, others, IDS_FOUND_COUNT);
        PromptJustification(texts, undo);
    }
    sds_ssfree(&texts);
    return any;
}

// Picks, and crossing windows from missed picks, until Enter (which justifies what was collected)
// or Escape.
void PickAndJustify(UndoGroup& undo) {
    SelectionSetName collected = {};
    NewEmptySet(collected);
    long leftOut = 0;
    for (;;) {
        if (long total = SetLength(collected); total > 0)
            PrintCount(IDS_TOTAL, total, IDS_FOUND_COUNT);
        if (leftOut != 0)
            PrintCount(IDS_FILTERED_OUT, leftOut, IDS_FOUND_COUNT);
        EntityName entity = {};
        Point3 pick = {};
        int status = sds_entsel(TextOf(IDS_SELECT_OBJECTS), &entity, pick);
        leftOut = 0;
        if (status == STATUS_OK) {
            sds_printf("%s", (LPCTSTR)TextOf(IDS_FOUND_ONE));
            if (IsJustifiable(entity))
                sds_ssadd(&entity, &collected, &collected);
            else
                leftOut = 1;
        } else if (status == STATUS_ERROR) {
            int error = GetSysVarInt("ERRNO");
            if (error == 52) {
                PromptJustification(collected, undo);
                break;
            }
            Point3 corner = {};
            SelectionSetName window = {};
            if (error == 7 && sds_getcorner(pick, TextOf(IDS_OPPOSITE_CORNER), corner) == STATUS_OK &&
                sds_ssget("C", pick, corner, nullptr, &window) == STATUS_OK) {
                PrintCount(IDS_FOUND, SetLength(window), IDS_FOUND_COUNT);
                leftOut += AddTexts(window, collected);
                sds_ssfree(&window);
            }
        } else if (status == STATUS_CANCEL) {
            sds_printf("%s", (LPCTSTR)TextOf(IDS_FUNCTION_CANCELLED));
            break;
        }
        if (status != STATUS_CANCEL)
            RedrawSet(collected, 3);
    }
    RedrawSet(collected, 4);
    sds_ssfree(&collected);
}

} // namespace

extern "C" int c_tjust(ResultBuffer*) {
    CmdEchoOff echo("CMDECHO");
    SelectionSetName implied = {};
    bool haveImplied = sds_ssget("I", nullptr, nullptr, nullptr, &implied) == STATUS_OK;
    UndoGroup undo;
    bool done = haveImplied && JustifyPickFirst(undo, implied);
    if (haveImplied)
        sds_ssfree(&implied);
    if (!done)
        PickAndJustify(undo);
    return STATUS_OK;
}
