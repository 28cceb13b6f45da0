// Putting objects on another layer: LAYMCH (a layer typed or picked), LAYCUR (the current layer)
// and TCYD (moving objects of one picked layer).
#include "layer_lists.h"
#include "layer_strings.h"

#include <toolbelt/command_guard.h>
#include <toolbelt/command_table.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/module_handle.h>
#include <toolbelt/sysvars.h>

#include <resource.h>

namespace {

// Typed answers are read into buffers of this size.
constexpr int kAnswerSize = 1024;

CString Text(unsigned id) { return g_hResModule.LoadResString(id); }

// The host's change command puts the set's objects on the layer.
void ChangeLayer(const SelectionSetName& set, const char* layer) {
    sds_command(TYPE_STRING, "_.change", TYPE_SELSET, &set, TYPE_STRING, "", TYPE_STRING, "_p", TYPE_STRING,
                "_la", TYPE_STRING, layer, TYPE_STRING, "", 0);
}

// When the set taken from the pick-first selection is empty, the user selects objects after the
// command's own prompt. STATUS_OK with the set; another status (the set freed) when the selection
// failed or was cancelled.
int SelectIfEmpty(SelectionSetName& set, unsigned promptId) {
    int32_t length = 0;
    if (sds_sslength(&set, &length) == STATUS_OK && length > 0)
        return STATUS_OK;
    sds_printf("%s", (LPCTSTR)Text(promptId));
    sds_ssfree(&set);
    return sds_ssget(nullptr, nullptr, nullptr, nullptr, &set);
}

// An answer to a yes question: empty, "Y" or "YES" in any letter case.
bool IsYes(CString answer) {
    answer.MakeUpper();
    return answer.IsEmpty() || answer == "Y" || answer == "YES";
}

// Asks for a line of text (spaces allowed) into answer; the host's status.
int AskText(unsigned promptId, CString& answer) {
    char buffer[kAnswerSize] = {};
    int status = sds_getstring(1, Text(promptId), buffer);
    answer = buffer;
    return status;
}

// Makes a layer of the name with colour 7, linetype CONTINUOUS and no flags; true when the host
// made it.
bool MakeLayer(const char* name) {
    ResultBuffer* record = sds_buildlist(TYPE_GROUP0, "LAYER", 6, "CONTINUOUS", 62, 7, 70, 0, 2, name, 0);
    if (!record)
        return false;
    bool made = sds_entmake(record) == STATUS_OK;
    sds_relrb(record);
    return made;
}

// The layer the user names by picking an object on it, by typing it or by taking the current
// one. STATUS_OK with the layer in target, or the status that ended the asking.
int AskTargetLayer(const CString& currentLayer, CString& target) {
    for (;;) {
        sds_initget(0, "Type");
        EntityName picked = {};
        Point3 point = {};
        int status = sds_entsel(Text(IDS_PICK_TARGET_LAYER), &picked, point);
        if (status == STATUS_CANCEL)
            return status;
        if (status == STATUS_OK) {
            CString layer;
            ResultBuffer* list = sds_entget(&picked);
            const ResultBuffer* group = FindGroup(list, 8);
            if (group && group->value.string)
                layer = group->value.string;
            sds_relrb(list);
            if (group) {
                target = layer;
                return STATUS_OK;
            }
            continue;
        }
        if (status == STATUS_NONE || status == STATUS_ERROR) {
            CString answer;
            status = AskText(IDS_USE_CURRENT_LAYER, answer);
            if (status != STATUS_OK)
                return status;
            if (IsYes(answer)) {
                target = currentLayer;
                return STATUS_OK;
            }
            continue;
        }
        if (status != STATUS_KEYWORD)
            continue;
        char keyword[kAnswerSize] = {};
        sds_getinput(keyword);
        if (CString(keyword) != "Type")
            continue;
        CString name;
        status = AskText(IDS_TYPE_LAYER_NAME, name);
        if (status != STATUS_OK)
            return status;
        EntityName record = {};
        if (sds_tblobjname("LAYER", name, &record) == STATUS_OK) {
            target = name;
            return STATUS_OK;
        }
        CString answer;
        status = AskText(IDS_CREATE_LAYER, answer);
        if (status != STATUS_OK)
            return status;
        if (!IsYes(answer))
            continue;
        if (MakeLayer(name)) {
            target = name;
            return STATUS_OK;
        }
        sds_printf("%s", (LPCTSTR)Text(IDS_LAYER_NOT_MADE));
    }
}

// The objects on an unlocked layer among the set's, in a new set of their own.
SelectionSetName UnlockedMembers(const SelectionSetName& set) {
    SelectionSetName unlocked = {};
    sds_ssadd(nullptr, nullptr, &unlocked);
    EntityName entity = {};
    for (int32_t i = 0; sds_ssname(&set, i, &entity) == STATUS_OK; ++i) {
        if (!IsEntityOnLockedLayer(&entity))
            sds_ssadd(&entity, &unlocked, &unlocked);
    }
    return unlocked;
}

// How many of the set's objects lie on unlocked layers: those the host's change command changes
// (it skips the others and says how many).
int32_t UnlockedCount(const SelectionSetName& set) {
    SelectionSetName unlocked = UnlockedMembers(set);
    int32_t count = 0;
    sds_sslength(&unlocked, &count);
    sds_ssfree(&unlocked);
    return count;
}

// Moves the unlocked objects of the set from a base point the user gives to a second point the
// host asks for. STATUS_ERROR when the base point is not given.
int MoveUnlocked(const SelectionSetName& set) {
    SelectionSetName unlocked = UnlockedMembers(set);
    int32_t selected = 0, movable = 0;
    sds_sslength(&set, &selected);
    sds_sslength(&unlocked, &movable);
    int status = STATUS_OK;
    if (movable > 0) {
        Point3 base = {};
        status = sds_getpoint(nullptr, Text(IDS_MOVE_BASE_POINT), base);
        if (status == STATUS_OK) {
            sds_printf("%s", (LPCTSTR)Text(IDS_MOVE_SECOND_POINT));
            sds_command(TYPE_STRING, "move", TYPE_SELSET, &unlocked, TYPE_STRING, "", TYPE_POINT, base,
                        TYPE_STRING, "\\", 0);
        } else
            status = STATUS_ERROR;
    }
    if (status == STATUS_OK && selected > movable)
        sds_printf("\n%ld%s\n", static_cast<long>(selected - movable), (LPCTSTR)Text(IDS_OBJECTS_ON_LOCKED));
    sds_ssfree(&unlocked);
    return status;
}

} // namespace

extern "C" int C_LAYCUR(ResultBuffer*) {
    // The pick-first set is taken first: the host commands that the guard sends would end it.
    SelectionSetName set = {};
    TakePickFirstSet(set);
    CCommandGuard guard;
    int status = SelectIfEmpty(set, IDS_SELECT_TO_CURRENT);
    if (status == STATUS_OK) {
        int32_t count = 0;
        sds_sslength(&set, &count);
        if (count > 0) {
            CString current;
            GetSysVarString("CLAYER", current);
            int32_t changed = UnlockedCount(set);
            ChangeLayer(set, current);
            sds_printf(Text(IDS_CHANGED_TO_LAYER), static_cast<long>(changed), (LPCTSTR)current);
        } else
            status = STATUS_NONE;
        sds_ssfree(&set);
    }
    return status;
}

extern "C" int C_LAYMCH(ResultBuffer*) {
    SelectionSetName set = {};
    TakePickFirstSet(set);
    CCommandGuard guard;
    int status = SelectIfEmpty(set, IDS_SELECT_TO_MATCH);
    if (status == STATUS_OK) {
        CString current, target;
        GetSysVarString("CLAYER", current);
        status = AskTargetLayer(current, target);
        if (status == STATUS_OK) {
            int32_t changed = UnlockedCount(set);
            ChangeLayer(set, target);
            unsigned format =
                target.CompareNoCase(current) == 0 ? IDS_CHANGED_TO_CURRENT : IDS_CHANGED_TO_LAYER;
            sds_printf(Text(format), static_cast<long>(changed), (LPCTSTR)target);
        }
        sds_ssfree(&set);
    }
    return status;
}

extern "C" int C_tcyd(ResultBuffer*) {
    CCommandGuard guard;
    SetSysVarInt("OSMODE", 512);
    sds_command(TYPE_STRING, "CECOLOR", TYPE_STRING, "BYLAYER", 0);

    EntityName picked = {};
    Point3 point = {};
    int status = sds_entsel(Text(IDS_PICK_LAYER_TO_MOVE), &picked, point);
    if (status != STATUS_OK) {
        sds_retvoid();
        return status;
    }
    ResultBuffer* list = sds_entget(&picked);
    const ResultBuffer* group = FindGroup(list, 8);
    if (!group || !group->value.string) {
        sds_relrb(list);
        sds_retvoid();
        return STATUS_ERROR;
    }
    CString layer = group->value.string;
    sds_relrb(list);
    if (IsLayerLocked(layer)) {
        sds_printf(Text(IDS_MOVE_LAYER_LOCKED), (LPCTSTR)layer);
        sds_retvoid();
        return STATUS_ERROR;
    }

    sds_printf(Text(IDS_SELECT_ON_LAYER), (LPCTSTR)layer);
    ResultBuffer* filter = sds_buildlist(TYPE_GROUP0, "*", 8, (LPCTSTR)EscapeWildcards(layer), 0);
    SelectionSetName set = {};
    status = sds_ssget(nullptr, nullptr, nullptr, filter, &set);
    sds_relrb(filter);
    if (status != STATUS_OK) {
        sds_retvoid();
        return STATUS_ERROR;
    }
    status = MoveUnlocked(set);
    sds_ssfree(&set);
    sds_retvoid();
    return status;
}
