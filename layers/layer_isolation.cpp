// Layer isolation: LAYISO keeps only the layers of selected objects visible, LAYUNISO puts the
// layers back as they were before, LAYONEX turns on again what isolations turned off. The records
// are kept per open drawing for as long as the library is loaded.
#include "layer_lists.h"
#include "layer_strings.h"

#include <toolbelt/command_table.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/module_handle.h>
#include <toolbelt/startup_order.h>
#include <toolbelt/sysvars.h>

#include <map>

namespace {

// The state of one drawing's layers just before an isolation; each list in layer-table order.
// Every layer stands in one of on/off, one of frozen/thawed and one of locked/unlocked.
struct LayerIsoRecord {
    CString currentLayer;
    CStringArray on;
    CStringArray off;
    CStringArray frozen;
    CStringArray unlocked;
    CStringArray thawed;
    CStringArray locked;

    LayerIsoRecord() = default;
    LayerIsoRecord(const LayerIsoRecord& other) { *this = other; }
    LayerIsoRecord& operator=(const LayerIsoRecord& other) {
        currentLayer = other.currentLayer;
        on.Copy(other.on);
        off.Copy(other.off);
        frozen.Copy(other.frozen);
        unlocked.Copy(other.unlocked);
        thawed.Copy(other.thawed);
        locked.Copy(other.locked);
        return *this;
    }
};

// The layers that isolations of one drawing turned off.
struct LayerList {
    CStringArray names;

    LayerList() = default;
    LayerList(const LayerList& other) { names.Copy(other.names); }
    LayerList& operator=(const LayerList& other) {
        names.Copy(other.names);
        return *this;
    }
};

// By drawing id: the word that the entity names of all records of one drawing share.
std::map<int, LayerIsoRecord> g_layerIsoStates TOOLBELT_LAYER_TABLES;
std::map<int, LayerList> g_layerIsoOffLists TOOLBELT_LAYER_TABLES;

CString Text(unsigned id) { return g_hResModule.LoadResString(id); }

// Calls visit(drawing id, record) for each layer record in table order.
template <typename Visit>
void ForEachLayer(Visit visit) {
    ForEachTableRecord("LAYER", [&](const ResultBuffer* record) {
        const ResultBuffer* self = FindGroup(record, -1);
        visit(self ? self->value.name.word[1] : 0, record);
    });
}

// The drawing id of the active drawing, from its first layer record.
int CurrentDrawingId() {
    ResultBuffer* record = sds_tblnext("LAYER", 1);
    const ResultBuffer* self = FindGroup(record, -1);
    int id = self ? self->value.name.word[1] : 0;
    sds_relrb(record);
    return id;
}

void CaptureLayerStates(int& drawingId, CString& currentLayer, CStringArray& on, CStringArray& off,
                        CStringArray& frozen, CStringArray& unlocked, CStringArray& thawed,
                        CStringArray& locked) {
    GetSysVarString("CLAYER", currentLayer);
    ForEachLayer([&](int id, const ResultBuffer* record) {
        drawingId = id;
        CString name = GroupText(record, 2);
        int flags = RecordFlags(record);
        (IsLayerRecordOff(record) ? off : on).Add(name);
        (flags & 1 ? frozen : thawed).Add(name);
        (flags & 4 ? locked : unlocked).Add(name);
    });
}

// Adds to list the layers that are off now and were not off when the state was captured; when none
// was off then, the list becomes the layers off now.
void CollectLayersTurnedOff(const CStringArray& offBefore, CStringArray& list) {
    CStringArray offNow;
    ForEachLayer([&](int, const ResultBuffer* record) {
        if (IsLayerRecordOff(record))
            offNow.Add(GroupText(record, 2));
    });
    if (offBefore.IsEmpty()) {
        list.Copy(offNow);
        return;
    }
    for (int i = 0; i < offNow.GetSize(); ++i) {
        if (FindLayerName(offBefore, offNow[i], false) < 0)
            list.Add(offNow[i]);
    }
}

// Lets the user select objects and keeps only their layers on, the first of them current.
// STATUS_OK when the selection succeeded, also when it yielded no layer.
int IsolatePickedLayers() {
    SelectionSetName set = {};
    int32_t length = 0;
    int status = SelectObjects(set, length);
    if (status != STATUS_OK) {
        sds_retvoid();
        return status;
    }
    CStringArray layers;
    CollectSelectionLayers(set, layers);

    int expert = GetSysVarInt("EXPERT");
    int echo = GetSysVarInt("cmdecho");
    SetSysVarInt("cmdecho", 0);
    SetSysVarInt("EXPERT", 0);
    if (!layers.IsEmpty()) {
        sds_command(TYPE_STRING, "-LAYER", TYPE_STRING, "S", TYPE_STRING, (LPCTSTR)layers[0], TYPE_STRING,
                    "OFF", TYPE_STRING, "*", TYPE_STRING, "Y", TYPE_STRING, "ON", TYPE_STRING,
                    (LPCTSTR)JoinLayerNames(layers, true), TYPE_STRING, "", TYPE_NONE);
        if (layers.GetSize() == 1)
            sds_printf(Text(IDS_ISOLATED_ONE), (LPCTSTR)layers[0]);
        else
            sds_printf(Text(IDS_ISOLATED_MANY), layers.GetSize(), (LPCTSTR)layers[0]);
    }
    sds_ssfree(&set);
    SetSysVarInt("EXPERT", static_cast<short>(expert));
    SetSysVarInt("cmdecho", static_cast<short>(echo));
    sds_retvoid();
    return STATUS_OK;
}

} // namespace

extern "C" int c_layiso(ResultBuffer*) {
    sds_prompt(Text(IDS_SELECT_LAYERS_ISOLATE));
    LayerIsoRecord record;
    int drawingId = 0;
    CaptureLayerStates(drawingId, record.currentLayer, record.on, record.off, record.frozen, record.unlocked,
                       record.thawed, record.locked);
    int status = IsolatePickedLayers();
    if (status != STATUS_OK) {
        sds_retvoid();
        return status;
    }
    g_layerIsoStates[drawingId] = record;
    CollectLayersTurnedOff(record.off, g_layerIsoOffLists[drawingId].names);
    sds_retvoid();
    return STATUS_OK;
}

extern "C" int c_layuniso(ResultBuffer*) {
    auto found = g_layerIsoStates.find(CurrentDrawingId());
    if (found == g_layerIsoStates.end()) {
        sds_printf("%s", (LPCTSTR)Text(IDS_NOTHING_ISOLATED));
        sds_retvoid();
        return STATUS_NONE;
    }
    const LayerIsoRecord& record = found->second;
    int echo = GetSysVarInt("cmdecho");
    SetSysVarInt("cmdecho", 0);
    sds_command(TYPE_STRING, "Undo", TYPE_STRING, "BE", 0);
    if (!record.thawed.IsEmpty())
        RunLayerOption("THAW", JoinLayerNames(record.thawed, true), false);
    if (!record.frozen.IsEmpty())
        RunLayerOption("FREEZE", JoinLayerNames(record.frozen, true), false);
    RunLayerOption("SET", record.currentLayer, false);
    if (!record.off.IsEmpty())
        RunLayerOption("OFF", JoinLayerNames(record.off, true),
                       FindLayerName(record.off, record.currentLayer, false) >= 0);
    if (!record.on.IsEmpty())
        RunLayerOption("ON", JoinLayerNames(record.on, true), false);
    if (!record.locked.IsEmpty())
        RunLayerOption("LOCK", JoinLayerNames(record.locked, true), false);
    if (!record.unlocked.IsEmpty())
        RunLayerOption("UNLOCK", JoinLayerNames(record.unlocked, true), false);
    g_layerIsoStates.erase(found);
    sds_printf("%s", (LPCTSTR)Text(IDS_ISOLATION_UNDONE));
    sds_command(TYPE_STRING, "Undo", TYPE_STRING, "E", 0);
    SetSysVarInt("cmdecho", static_cast<short>(echo));
    sds_retvoid();
    return STATUS_OK;
}

extern "C" int c_layonex(ResultBuffer*) {
    int drawingId = CurrentDrawingId();
    auto found = g_layerIsoOffLists.find(drawingId);
    if (found == g_layerIsoOffLists.end()) {
        sds_retvoid();
        return STATUS_NONE;
    }
    CStringArray existing;
    ForEachLayer([&](int, const ResultBuffer* record) { existing.Add(GroupText(record, 2)); });
    CStringArray stillThere;
    const CStringArray& turnedOff = found->second.names;
    for (int i = 0; i < turnedOff.GetSize(); ++i) {
        if (FindLayerName(existing, turnedOff[i], false) >= 0)
            stillThere.Add(turnedOff[i]);
    }
    if (!stillThere.IsEmpty()) {
        int echo = GetSysVarInt("cmdecho");
        SetSysVarInt("cmdecho", 0);
        RunLayerOption("ON", JoinLayerNames(stillThere, true), false);
        SetSysVarInt("cmdecho", static_cast<short>(echo));
    }
    sds_retvoid();
    return STATUS_OK;
}
