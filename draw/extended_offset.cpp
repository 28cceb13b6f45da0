// EXOFFSET: offsets curves one at a time with the host's OFFSET, keeping its options between runs:
// the distance (or through a point) and the layer of the copy (the source's or the current one) in
// the ini file, the polylines' gap type in "offsetgaptype". Objects of other types and objects on
// locked layers are filtered out; Undo takes back the copies of this run, newest first.
#include "draw_edit_strings.h"
#include "draw_support.h"

#include <toolbelt/command_table.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/sysvars.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr const char* kDistanceKey = "EXOFFSET-DIST";
constexpr const char* kLayerModeKey = "EXOFFSET-LAYERMODE";
constexpr const char* kOffsetTypes = "LINE,ARC,CIRCLE,POLYLINE,LWPOLYLINE,ELLIPSE,RAY,XLINE,SPLINE";

// The copies made in this run, oldest first.
using UndoList = std::vector<EntityName>;

// The stored distance; 0 means through a point, as does a value that is no positive number.
double ReadExoffsetDistance() {
    double distance = std::atof(ReadDrawOption(DrawIniPath(), kDistanceKey, "0"));
    return distance > 0.0 ? distance : 0.0;
}

CString ReadExoffsetLayerMode() { return ReadDrawOption(DrawIniPath(), kLayerModeKey, "Source"); }

CString DistanceText(double distance, const char* through) {
    if (distance == 0.0)
        return through;
    CString text;
    text.Format("%.2f", distance);
    return text;
}

CString GapTypeName(int gapType) {
    switch (gapType) {
    case 0:
        return "Normal";
    case 1:
        return "Fillet";
    case 2:
        return "Chamfer";
    default:
        return "";
    }
}

void ShowExoffsetSettings() {
    CString line = DrawText(IDS_EXOFFSET_DISTANCE) + DistanceText(ReadExoffsetDistance(), "Through") +
                   DrawText(IDS_EXOFFSET_LAYER) + ReadExoffsetLayerMode() + DrawText(IDS_EXOFFSET_GAP) +
                   GapTypeName(GetSysVarInt("offsetgaptype"));
    sds_prompt(line);
}

// The keyword the user typed at the last input that ended with one.
CString TypedKeyword() {
    char word[SDS_MAX_ANSWER] = {};
    sds_getinput(word);
    return word;
}

int AskOffsetDistance() {
    CString prompt = DrawText(IDS_EXOFFSET_ASK_DISTANCE) + DistanceText(ReadExoffsetDistance(), "T") + ">:";
    sds_initget(6, "Through");
    double distance = 0.0;
    int status = sds_getdist(nullptr, prompt, &distance);
    if (status == STATUS_CANCEL)
        return STATUS_CANCEL;
    if (status == STATUS_KEYWORD && TypedKeyword() == "Through")
        WriteDrawOption(DrawIniPath(), kDistanceKey, "0");
    else if (status == STATUS_OK)
        WriteDrawDistance(DrawIniPath(), kDistanceKey, distance);
    return STATUS_OK;
}

// One keyword from the list after the prompt; STATUS_OK with it in `word`.
int AskKeyword(const CString& prompt, int flags, const char* keywords, CString& word) {
    sds_initget(flags, keywords);
    char answer[SDS_MAX_ANSWER] = {};
    int status = sds_getkword(prompt, answer);
    word = answer;
    return status;
}

void AskOffsetLayerMode() {
    CString word;
    if (AskKeyword(DrawText(IDS_EXOFFSET_ASK_LAYER) + ReadExoffsetLayerMode() + ">:", 0, "Source Current",
                   word) == STATUS_OK)
        WriteDrawOption(DrawIniPath(), kLayerModeKey, word);
}

void AskOffsetGapType() {
    CString word;
    if (AskKeyword(DrawText(IDS_EXOFFSET_ASK_GAP) + GapTypeName(GetSysVarInt("offsetgaptype")) + ">:", 0,
                   "Normal Fillet Chamfer", word) != STATUS_OK)
        return;
    if (word == "Normal")
        SetSysVarInt("offsetgaptype", 0);
    else if (word == "Fillet")
        SetSysVarInt("offsetgaptype", 1);
    else if (word == "Chamfer")
        SetSysVarInt("offsetgaptype", 2);
}

void ExoffsetOptions() {
    ShowExoffsetSettings();
    for (;;) {
        CString word;
        if (AskKeyword(DrawText(IDS_EXOFFSET_OPTIONS), 6, "Distance Layer Gaptype", word) != STATUS_OK)
            return;
        if (word == "Distance")
            AskOffsetDistance();
        else if (word == "Layer")
            AskOffsetLayerMode();
        else if (word == "Gaptype")
            AskOffsetGapType();
    }
}

int UndoLastOffset(UndoList& undo) {
    if (undo.empty()) {
        sds_prompt(DrawText(IDS_EXOFFSET_ALL_UNDONE));
        return STATUS_ERROR;
    }
    sds_entdel(&undo.back());
    undo.pop_back();
    return STATUS_OK;
}

// The options or the undo the keyword typed at a prompt of the command asks for.
void RunKeyword(UndoList& undo) {
    CString word = TypedKeyword();
    if (word == "Options")
        ExoffsetOptions();
    else if (word == "Undo")
        UndoLastOffset(undo);
}

int RunOffset(const EntityName& entity, double distance, const Point3 point, UndoList& undo) {
    EntityName before = {};
    if (sds_entlast(&before) != STATUS_OK)
        return STATUS_ERROR;
    CString layerMode = ReadExoffsetLayerMode();
    if (distance == 0.0)
        sds_command(TYPE_STRING, "_.offset", TYPE_STRING, "Through", TYPE_ENAME, &entity, TYPE_POINT3D, point,
                    TYPE_STRING, "", 0);
    else
        sds_command(TYPE_STRING, "_.offset", TYPE_REAL, distance, TYPE_ENAME, &entity, TYPE_POINT3D, point,
                    TYPE_STRING, "", 0);
    EntityName copy = {};
    if (sds_entlast(&copy) != STATUS_OK || SameEntity(copy, before))
        return STATUS_OK; // the host made no copy
    undo.push_back(copy);
    CString currentLayer;
    if (layerMode.CompareNoCase("Current") == 0 && GetSysVarString("clayer", currentLayer) == STATUS_OK)
        sds_command(TYPE_STRING, "_.chprop", TYPE_ENAME, &copy, TYPE_STRING, "", TYPE_STRING, "_la",
                    TYPE_STRING, (LPCTSTR)currentLayer, TYPE_STRING, "", 0);
    return STATUS_OK;
}

int OffsetPickedObject(const EntityName& entity, UndoList& undo) {
    double distance = ReadExoffsetDistance();
    sds_redraw(&entity, 3);
    for (;;) {
        sds_initget(0, "Options Undo");
        Point3 point = {};
        switch (sds_getpoint(nullptr, DrawText(IDS_EXOFFSET_SIDE), point)) {
        case STATUS_CANCEL:
            sds_redraw(&entity, 4);
            return STATUS_CANCEL;
        case STATUS_NONE:
            sds_redraw(&entity, 4);
            return STATUS_ERROR;
        case STATUS_KEYWORD:
            RunKeyword(undo);
            distance = ReadExoffsetDistance();
            break;
        case STATUS_OK:
            RunOffset(entity, distance, point, undo);
            sds_redraw(&entity, 4);
            return STATUS_OK;
        default:
            break;
        }
    }
}

// Whether the picked object may be offset: of an accepted type and not on a locked layer.
bool IsOffsetable(const EntityName& entity) {
    CString type;
    if (GetEntityType(&entity, type) != STATUS_OK || sds_wcmatch(type, kOffsetTypes) != STATUS_OK)
        return false;
    ResultBuffer* list = sds_entget(&entity);
    const ResultBuffer* layer = FindGroup(list, 8);
    bool locked = layer && layer->value.string && IsLayerLocked(layer->value.string);
    sds_relrb(list);
    return !locked;
}

} // namespace

int c_exoffset(ResultBuffer*) {
    CSysVarIntScope echo("cmdecho", 0);
    ShowExoffsetSettings();
    AskOffsetDistance();
    UndoList undo;
    for (;;) {
        sds_initget(0, "Options Undo");
        EntityName entity = {};
        Point3 picked = {};
        int status = sds_entsel(DrawText(IDS_EXOFFSET_OBJECT), &entity, picked);
        if (status == STATUS_KEYWORD) {
            RunKeyword(undo);
            continue;
        }
        if (status != STATUS_OK)
            break;
        if (!IsOffsetable(entity)) {
            sds_prompt(DrawText(IDS_EXOFFSET_FILTERED));
            continue;
        }
        OffsetPickedObject(entity, undo);
    }
    sds_retvoid();
    return STATUS_OK;
}
