// Restoring a layer state: each layer's saved values are compared with its present ones under the
// restore options, and every difference goes into one "-LAYER" run. The layer that was current
// when the state was saved is made current again whatever the options say.
#include "layer_lists.h"
#include "layer_states.h"
#include "layer_strings.h"

#include <toolbelt/list_helpers.h>
#include <toolbelt/module_handle.h>
#include <toolbelt/sysvars.h>

#include <windows.h>

#include <cstdlib>
#include <vector>

namespace {

CString Text(unsigned id) { return g_hResModule.LoadResString(id); }

// The present values of the layer's list in the record.
void TakeCurrentValues(const ResultBuffer* list, LayerStateRecord& record) {
    for (const ResultBuffer* group = list; group; group = group->next) {
        switch (group->type) {
        case 6:
            record.currentLinetype = group->value.string ? group->value.string : "";
            break;
        case 62:
            record.currentColour = group->value.integer;
            break;
        case 70:
            record.currentFlags = group->value.integer;
            break;
        case 370:
            record.currentLineweight = group->value.integer;
            break;
        case 290:
            record.currentPlot = group->value.integer;
            break;
        default:
            break;
        }
    }
}

bool LinetypeExists(const char* name) {
    EntityName record = {};
    return sds_tblobjname("LTYPE", name, &record) == STATUS_OK;
}

// A linetype the drawing lacks is loaded from the host's linetype file; one that still cannot be
// found is reported and the layer keeps its own.
void CheckSavedLinetype(LayerStateRecord& record) {
    if (!record.linetypeChanged || LinetypeExists(record.savedLinetype))
        return;
    sds_command(TYPE_STRING, "_.-linetype", TYPE_STRING, "_load", TYPE_STRING, (LPCTSTR)record.savedLinetype,
                TYPE_STRING, "vorl.lin", TYPE_STRING, "", TYPE_NONE);
    if (LinetypeExists(record.savedLinetype))
        return;
    sds_printf("%s%s%s", (LPCTSTR)Text(IDS_LINETYPE_NOT_FOUND), (LPCTSTR)record.savedLinetype,
               (LPCTSTR)Text(IDS_LINETYPE_LOAD_HINT));
    record.linetypeChanged = 0;
}

} // namespace

int ReadLayerStateOptions() {
    char value[16] = {};
    GetPrivateProfileStringA(kLayerIniSection, kLayerStateOptionKey, kLayerStateOptionDefault, value,
                             sizeof value, HostIniPath());
    return std::atoi(value);
}

int RestoreLayerState(CString name) {
    int mask = ReadLayerStateOptions();
    CString opening = "{" + name;
    CString closing = name + "}";
    std::vector<LayerStateRecord> changes;
    CString madeCurrent;
    ForEachLayerStateList([&](const CString& layer, ResultBuffer*& list) {
        if (!list)
            return true;
        LayerStateRecord record;
        record.layerName = layer;
        for (const ResultBuffer* group = list; group; group = group->next) {
            if (group->type != 1000 || !group->value.string || !SameStateTag(group->value.string, opening))
                continue;
            TakeCurrentValues(list, record);
            if (ReadLayerState(group->next, closing, record))
                madeCurrent = layer;
            record.SetChangeFlags(mask);
            CheckSavedLinetype(record);
            if (record.HasChanges())
                changes.push_back(record);
            break;
        }
        return true;
    });
    RunLayerStateCommand(changes.data(), static_cast<int>(changes.size()));
    // A layer that was frozen when it was made current could not become current: now it is thawed.
    CString current;
    if (!madeCurrent.IsEmpty() && GetSysVarString("CLAYER", current) == STATUS_OK &&
        !SameStateTag(current, madeCurrent))
        SetSysVarString("clayer", madeCurrent);
    return STATUS_OK;
}

int RunLayerStateCommand(const LayerStateRecord* records, int count) {
    if (count <= 0)
        return STATUS_NONE;
    CommandItems items;
    items.AddText("-layer");
    for (int i = 0; i < count; ++i) {
        const LayerStateRecord& record = records[i];
        CString name = EscapeWildcards(record.layerName);
        if (record.linetypeChanged) {
            items.AddText("L");
            items.AddText(record.savedLinetype);
            items.AddText(name);
        }
        if (record.colourChanged) {
            items.AddText("C");
            items.Add(NewShortGroup(TYPE_SHORT, record.savedColour));
            items.AddText(name);
        }
        if (record.lineweightChanged) {
            items.AddText("LW");
            if (record.savedLineweight == -3) {
                items.AddText("");
            } else {
                ResultBuffer* weight = sds_newrb(TYPE_REAL);
                if (weight)
                    weight->value.real = record.savedLineweight / 100.0;
                items.Add(weight);
            }
            items.AddText(name);
        }
        if (record.lockedChanged) {
            items.AddText(record.savedLocked ? "LO" : "U");
            items.AddText(name);
        }
        if (record.plotChanged) {
            items.AddText("P");
            items.AddText(record.savedPlot == 0 ? "N" : "Y");
            items.AddText(name);
        }
        if (record.frozenChanged) {
            items.AddText(record.savedFrozen ? "F" : "T");
            items.AddText(name);
        }
        if (record.onChanged) {
            items.AddText(record.savedOn ? "ON" : "OF");
            items.AddText(name);
            CString current;
            if (!record.savedOn && GetSysVarString("clayer", current) == STATUS_OK &&
                SameStateTag(current, record.layerName))
                items.AddText("Y");
        }
    }
    // The command ends here, so that nothing sent later goes into it.
    items.AddText("");
    {
        // The host asks about turning the current layer off only while EXPERT is 0.
        CSysVarIntScope expert("EXPERT", 0);
        sds_cmd(items.Head());
    }
    return STATUS_OK;
}
