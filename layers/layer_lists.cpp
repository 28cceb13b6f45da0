// Helpers the layer commands share.
#include "layer_lists.h"

#include <toolbelt/list_helpers.h>

// Scans from the front and returns the first match. Index 0 is a valid hit, so callers test the
// result against 0 with < or >=, not for truth.
int FindLayerName(const CStringArray& names, const char* name, bool ignoreCase) {
    for (int i = 0; i < names.GetSize(); ++i) {
        if ((ignoreCase ? names[i].CompareNoCase(name) : names[i].Compare(name)) == 0)
            return i;
    }
    return -1;
}

bool AddUniqueLayerName(CStringArray& names, const char* name) {
    // The spelling added first wins: with "Walls" in the array, "WALLS" is refused and the array
    // stays as it was.
    if (FindLayerName(names, name, true) >= 0)
        return false;
    names.Add(name);
    return true;
}

CString JoinLayerNames(const CStringArray& names, bool commaAfterEach) {
    CString joined;
    for (int i = 0; i < names.GetSize(); ++i) {
        // For A and B this gives "A,B", or "A,B," with commaAfterEach; an empty array gives an
        // empty string either way.
        if (i > 0 && !commaAfterEach)
            joined += ',';
        joined += EscapeWildcards(names[i]);
        if (commaAfterEach)
            joined += ',';
    }
    return joined;
}

void RunLayerOption(const char* option, const char* names, bool confirmCurrent) {
    // The "Y" may be sent only when the host really asks; otherwise the next prompt of "-LAYER"
    // would take it as its answer.
    if (confirmCurrent)
        sds_command(TYPE_STRING, "-LAYER", TYPE_STRING, option, TYPE_STRING, names, TYPE_STRING, "Y",
                    TYPE_STRING, "", TYPE_NONE);
    else
        sds_command(TYPE_STRING, "-LAYER", TYPE_STRING, option, TYPE_STRING, names, TYPE_STRING, "",
                    TYPE_NONE);
}

void RunQuietLayerOption(const char* option, const char* names, bool confirmCurrent) {
    int echo = 0;
    GetCmdEcho(echo);
    SetCmdEcho(0);
    RunLayerOption(option, names, confirmCurrent);
    SetCmdEcho(echo);
}

int GetCmdEcho(int& echo) {
    ResultBuffer value = {};
    int status = sds_getvar("CMDECHO", &value);
    if (status == STATUS_OK) {
        // A string result is the caller's to free. In that case echo keeps its earlier value
        // although the status is STATUS_OK.
        if (value.type == TYPE_STRING)
            sds_free(value.value.string);
        else
            echo = value.value.integer;
    }
    return status;
}

int SetCmdEcho(int echo) {
    ResultBuffer value = {};
    value.type = TYPE_SHORT;
    value.value.integer = static_cast<int16_t>(echo);
    return sds_setvar("CMDECHO", &value);
}

int TakePickFirstSet(SelectionSetName& set) {
    // With no entity and no source set, sds_ssadd creates an empty set, so the caller has one to
    // free even when nothing was selected beforehand.
    int status = sds_ssadd(nullptr, nullptr, &set);
    if (status != STATUS_OK)
        return status;
    // The pick-first selection comes as a set of its own; the empty one then goes.
    SelectionSetName picked = {};
    if (sds_ssget("I", nullptr, nullptr, nullptr, &picked) == STATUS_OK) {
        sds_ssfree(&set);
        set = picked;
    }
    return STATUS_OK;
}

int SelectObjects(SelectionSetName& set, int32_t& length) {
    int status = sds_ssget(nullptr, nullptr, nullptr, nullptr, &set);
    if (status != STATUS_OK)
        return status;
    status = sds_sslength(&set, &length);
    // Callers free the set only after STATUS_OK, so it has to be released here when its length
    // cannot be read.
    if (status != STATUS_OK)
        sds_ssfree(&set);
    return status;
}

void CollectSelectionLayers(const SelectionSetName& set, CStringArray& layers) {
    layers.RemoveAll();
    EntityName entity = {};
    // No length is needed: sds_ssname fails at the first index past the last member, which ends
    // the loop.
    for (int32_t i = 0; sds_ssname(&set, i, &entity) == STATUS_OK; ++i) {
        ResultBuffer* list = sds_entget(&entity);
        const ResultBuffer* layer = FindGroup(list, 8);
        if (layer && layer->value.string)
            AddUniqueLayerName(layers, layer->value.string);
        sds_relrb(list);
    }
}

void RedrawSet(const SelectionSetName& set, int mode) {
    EntityName entity = {};
    for (int32_t i = 0; sds_ssname(&set, i, &entity) == STATUS_OK; ++i)
        sds_redraw(&entity, mode);
}

CQuietEcho::CQuietEcho() {
    GetCmdEcho(m_echo);
    SetCmdEcho(0);
}

CQuietEcho::~CQuietEcho() { SetCmdEcho(m_echo); }

int RecordFlags(const ResultBuffer* record) {
    const ResultBuffer* flags = FindGroup(record, 70);
    // The value is a sum of bits: 5 means frozen (1) and locked (4), so callers test single bits.
    return flags ? flags->value.integer : 0;
}

bool IsLayerRecordOff(const ResultBuffer* record) {
    const ResultBuffer* colour = FindGroup(record, 62);
    // The sign carries the on/off state: -7 is colour 7 turned off, 7 the same colour turned on. A
    // record without the group counts as on.
    return colour && colour->value.integer < 0;
}

EntityName FirstBlockEntity(const ResultBuffer* blockRecord) {
    const ResultBuffer* first = FindGroup(blockRecord, -2);
    // The empty name has both words zero, which makes ForEachEntityFrom stop before its first
    // visit.
    return first ? first->value.name : EntityName{};
}

void SendUndo(const char* option) { sds_command(TYPE_STRING, "Undo", TYPE_STRING, option, TYPE_NONE); }

bool PurgeNamed(const char* kind, const char* name) {
    // Unescaped, a name containing a wildcard character could match other layers or blocks and
    // purge them too.
    CString pattern = EscapeWildcards(name);
    return sds_command(TYPE_STRING, "purge", TYPE_STRING, kind, TYPE_STRING, (LPCTSTR)pattern, TYPE_STRING,
                       "Y", TYPE_STRING, "Y", TYPE_NONE) == STATUS_OK;
}

CString HostIniPath() { return GetHostExeDir() + "vorl.ini"; }

std::string FoldedName(const char* name) {
    CString folded = name;
    folded.MakeUpper();
    return std::string(folded, static_cast<size_t>(folded.GetLength()));
}
