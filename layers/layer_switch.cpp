// Switching layers without the selection engine: every layer on (LAYON) or thawed (LAYTHW), the
// layers of selected objects unlocked (LAYULK), and the layer of each picked object turned off
// (LAYEROFF), where a pick inside a block or external reference stands for what the nesting
// setting kept in the host's ini file says.
#include "layer_lists.h"
#include "layer_strings.h"

#include <toolbelt/command_table.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/module_handle.h>
#include <toolbelt/sysvars.h>

#include <resource.h>

#include <windows.h>

namespace {

constexpr int kErrnoMissedPick = 7;
constexpr int kErrnoEnter = 52;

// The nesting setting of LAYEROFF in the host's ini file; read into a buffer of this size.
constexpr const char* kIniKey = "EXCMDLAYEROFF";
constexpr int kSettingSize = 30;

CString Text(unsigned id) { return g_hResModule.LoadResString(id); }

// The locked ones among the layers as a "-LAYER" name list, each followed by a comma.
void JoinLockedLayers(const CStringArray& layers, CString& joined) {
    joined.Empty();
    for (int i = 0; i < layers.GetSize(); ++i) {
        ResultBuffer* record = sds_tblsearch("LAYER", layers[i], 0);
        const ResultBuffer* flags = FindGroup(record, 70);
        if (flags && (flags->value.integer & 4)) {
            joined += EscapeWildcards(layers[i]);
            joined += ',';
        }
        sds_relrb(record);
    }
}

// Adds to the set what a crossing window from the missed pick's point catches, and says how many.
// Nothing is selected when the user gives no other corner or the window catches nothing.
void AddCrossing(SelectionSetName& set, const Point3 corner) {
    Point3 other = {};
    if (sds_getcorner(corner, Text(IDS_OTHER_CORNER), other) != STATUS_OK)
        return;
    SelectionSetName crossing = {};
    if (sds_ssget("C", corner, other, nullptr, &crossing) != STATUS_OK)
        return;
    int32_t found = 0;
    sds_sslength(&crossing, &found);
    sds_printf("%s%ld%s\n", (LPCTSTR)Text(IDS_FOUND), static_cast<long>(found),
               (LPCTSTR)Text(IDS_FOUND_COUNT));
    EntityName entity = {};
    for (int32_t i = 0; sds_ssname(&crossing, i, &entity) == STATUS_OK; ++i)
        sds_ssadd(&entity, &set, &set);
    sds_ssfree(&crossing);
}

// Lets the user gather objects by picks, crossing windows from missed picks, or All, each shown
// highlighted. STATUS_OK when Enter ends the gathering, STATUS_CANCEL (the set freed) after
// Escape.
int GatherObjects(SelectionSetName& set) {
    sds_ssadd(nullptr, nullptr, &set);
    for (;;) {
        sds_initget(0, "All");
        EntityName picked = {};
        Point3 point = {};
        int status = sds_entsel(Text(IDS_PICK_LAYER_UNLOCK), &picked, point);
        if (status == STATUS_OK) {
            sds_ssadd(&picked, &set, &set);
        } else if (status == STATUS_KEYWORD) {
            char keyword[SDS_MAX_ANSWER] = {};
            sds_getinput(keyword);
            if (CString(keyword) == "All") {
                SelectionSetName all = {};
                if (sds_ssget("X", nullptr, nullptr, nullptr, &all) == STATUS_OK) {
                    sds_ssfree(&set);
                    set = all;
                }
            }
        } else if (status == STATUS_ERROR) {
            int errorNumber = GetSysVarInt("ERRNO");
            if (errorNumber == kErrnoEnter)
                break;
            if (errorNumber == kErrnoMissedPick)
                AddCrossing(set, point);
        } else if (status == STATUS_CANCEL) {
            RedrawSet(set, 4);
            sds_ssfree(&set);
            return STATUS_CANCEL;
        }
        RedrawSet(set, 3);
    }
    RedrawSet(set, 4);
    return STATUS_OK;
}

// --- LAYEROFF

bool IsSetting(const char* value, const char* setting) { return CString(value).CompareNoCase(setting) == 0; }

// The text the user sees for a setting: anything but E and N counts as B.
CString SettingName(const char* value) {
    if (IsSetting(value, "N"))
        return Text(IDS_NESTING_NONE);
    if (IsSetting(value, "E"))
        return Text(IDS_NESTING_ENTITY);
    return Text(IDS_NESTING_BLOCK);
}

CString ReadSetting() {
    char value[kSettingSize] = {};
    GetPrivateProfileStringA(kLayerIniSection, kIniKey, "B", value, kSettingSize, HostIniPath());
    return value;
}

// The entity of the first node of the container list that names one (the innermost container).
const ResultBuffer* FirstContainer(const ResultBuffer* containers) {
    return FindGroup(containers, TYPE_ENAME);
}

// The outermost container of a nested pick: the last node of the list.
int GetOutermostContainer(const ResultBuffer* containers, EntityName& outermost) {
    const ResultBuffer* node = FirstContainer(containers);
    if (!node)
        return STATUS_ERROR;
    while (node->next)
        node = node->next;
    outermost = node->value.name;
    return STATUS_OK;
}

// STATUS_OK when the innermost container of the pick refers to an external reference.
int IsPickInXref(const ResultBuffer* containers) {
    const ResultBuffer* node = FirstContainer(containers);
    if (!node)
        return STATUS_ERROR;
    ResultBuffer* reference = sds_entget(&node->value.name);
    const ResultBuffer* name = FindGroup(reference, 2);
    EntityName block = {};
    bool xref = false;
    if (name && name->value.string && sds_tblobjname("BLOCK", name->value.string, &block) == STATUS_OK) {
        ResultBuffer* record = sds_entget(&block);
        const ResultBuffer* flags = FindGroup(record, 70);
        xref = flags && (flags->value.integer & 4);
        sds_relrb(record);
    }
    sds_relrb(reference);
    return xref ? STATUS_OK : STATUS_ERROR;
}

// Turns off the layer the pick stands for: with setting N the outermost object picked in the
// drawing; otherwise the nested object itself inside an external reference, and the outermost
// block reference inside an ordinary one. Turning off the current layer is confirmed.
int TurnOffPickedLayer(const ResultBuffer* containers, const EntityName& picked, const char* setting) {
    EntityName target = picked;
    EntityName outermost = {};
    if (IsSetting(setting, "N")) {
        if (GetOutermostContainer(containers, outermost) == STATUS_OK)
            target = outermost;
    } else if (IsPickInXref(containers) != STATUS_OK &&
               GetOutermostContainer(containers, outermost) == STATUS_OK) {
        target = outermost;
    }
    ResultBuffer* list = sds_entget(&target);
    const ResultBuffer* layer = FindGroup(list, 8);
    if (layer && layer->value.string) {
        CString current;
        GetSysVarString("CLAYER", current);
        bool isCurrent = current.CompareNoCase(layer->value.string) == 0;
        // The host asks about the current layer only while EXPERT is 0.
        int expert = isCurrent ? GetSysVarInt("EXPERT") : 0;
        if (isCurrent)
            SetSysVarInt("EXPERT", 0);
        RunLayerOption("OFF", EscapeWildcards(layer->value.string), isCurrent);
        if (isCurrent)
            SetSysVarInt("EXPERT", static_cast<short>(expert));
    }
    sds_relrb(list);
    return STATUS_OK;
}

// Asks for a new nesting setting after the keyword S and stores it in setting and the ini file
// (saying so when the file cannot be written).
int LayerOffSettings(CString& setting) {
    char keyword[SDS_MAX_ANSWER] = {};
    sds_getinput(keyword);
    if (!IsSetting(keyword, "S"))
        return STATUS_ERROR;
    CString value = ReadSetting();
    CString prompt = Text(IDS_NESTING_PROMPT) + " [" + Text(IDS_NESTING_BLOCK) + "/" +
                     Text(IDS_NESTING_ENTITY) + "/" + Text(IDS_NESTING_NONE) + "]" + "<" +
                     SettingName(value) + ">";
    sds_initget(0, "B E N");
    char answer[SDS_MAX_ANSWER] = {};
    int status = sds_getkword(prompt, answer);
    if (status == STATUS_CANCEL || status == STATUS_ERROR)
        return STATUS_ERROR;
    if (status != STATUS_NONE)
        value = answer;
    setting = value;
    // The setting holds for this command either way; a failed write is said, not lost silently.
    CString path = HostIniPath();
    if (!WritePrivateProfileStringA(kLayerIniSection, kIniKey, value, path))
        sds_printf(Text(IDS_SETTING_NOT_SAVED), (LPCTSTR)path);
    return STATUS_OK;
}

} // namespace

extern "C" int c_layer_openall(ResultBuffer*) {
    RunQuietLayerOption("ON", "*", false);
    sds_retvoid();
    return STATUS_OK;
}

extern "C" int c_layer_thrawall(ResultBuffer*) {
    RunQuietLayerOption("T", "*", false);
    sds_retvoid();
    return STATUS_OK;
}

extern "C" int c_layer_unlock(ResultBuffer*) {
    SelectionSetName set = {};
    TakePickFirstSet(set);
    int32_t length = 0;
    if (sds_sslength(&set, &length) != STATUS_OK || length <= 0) {
        sds_ssfree(&set);
        if (GatherObjects(set) == STATUS_CANCEL)
            return sds_retvoid();
    }
    CStringArray layers;
    CollectSelectionLayers(set, layers);
    sds_ssfree(&set);
    CString locked;
    if (!layers.IsEmpty())
        JoinLockedLayers(layers, locked);
    if (!locked.IsEmpty())
        RunQuietLayerOption("U", locked, false);
    for (int i = 0; i < layers.GetSize(); ++i)
        sds_printf("%s%s%s\n", (LPCTSTR)Text(IDS_UNLOCKED_LAYER), (LPCTSTR)layers[i],
                   (LPCTSTR)Text(IDS_UNLOCKED_SUFFIX));
    return sds_retvoid();
}

extern "C" int c_layeroff(ResultBuffer*) {
    CString setting = ReadSetting();
    if (!IsSetting(setting, "N") && !IsSetting(setting, "E"))
        setting = "B";
    sds_printf("%s%s", (LPCTSTR)Text(IDS_CURRENT_NESTING), (LPCTSTR)SettingName(setting));

    int echo = GetSysVarInt("cmdecho");
    SetSysVarInt("cmdecho", 0);
    sds_command(TYPE_STRING, "Undo", TYPE_STRING, "BE", 0);
    for (;;) {
        sds_initget(0, "S");
        EntityName picked = {};
        Point3 point = {};
        TransformMatrix matrix = {};
        ResultBuffer* containers = nullptr;
        int status = sds_nentselp(Text(IDS_PICK_LAYER_OFF), &picked, point, 0, matrix, &containers);
        if (status == STATUS_OK)
            TurnOffPickedLayer(containers, picked, setting);
        else if (status == STATUS_KEYWORD)
            LayerOffSettings(setting);
        sds_relrb(containers);
        if (status == STATUS_CANCEL)
            break;
        if (status == STATUS_ERROR) {
            if (GetSysVarInt("ERRNO") != kErrnoMissedPick)
                break;
            sds_printf("%s", (LPCTSTR)Text(IDS_NO_OBJECT_PICKED));
        }
    }
    sds_command(TYPE_STRING, "Undo", TYPE_STRING, "E", 0);
    SetSysVarInt("cmdecho", static_cast<short>(echo));
    sds_retvoid();
    return STATUS_OK;
}
