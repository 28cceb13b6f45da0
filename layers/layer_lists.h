// Helpers the layer commands share: lists of layer names, the host's "-LAYER" command, command
// echo, and the objects the user selected before a command started.
#pragma once

#include <afxcoll.h>
#include <sds.h>

#include <string>

// The index of name in the array, or -1; with ignoreCase letters are compared without regard to
// their case (a two-byte character is compared whole).
int FindLayerName(const CStringArray& names, const char* name, bool ignoreCase);
// Appends name unless the array holds it already, ignoring case. True when it was appended.
bool AddUniqueLayerName(CStringArray& names, const char* name);

// The names as one "-LAYER" name list, each escaped so that it matches only itself, joined by
// commas; with commaAfterEach every name, the last one too, is followed by a comma.
CString JoinLayerNames(const CStringArray& names, bool commaAfterEach);

// Runs "-LAYER", option, names and Enter; with confirmCurrent the "Y" that answers the host's
// question whether the current layer is really to be turned off comes before the Enter.
void RunLayerOption(const char* option, const char* names, bool confirmCurrent);
// The same with command echo off, put back afterwards.
void RunQuietLayerOption(const char* option, const char* names, bool confirmCurrent);

// "CMDECHO": the value read into echo (only when the status is STATUS_OK), and set as a 16-bit
// integer.
int GetCmdEcho(int& echo);
int SetCmdEcho(int echo);

// A new set holding the objects the user selected before the command started (none when there
// were none). STATUS_OK with the set in set; the caller frees it.
int TakePickFirstSet(SelectionSetName& set);

// Lets the user select objects. STATUS_OK with the set in set and its size in length; the caller
// frees it. Another status when the selection failed (no set is left to free).
int SelectObjects(SelectionSetName& set, int32_t& length);

// The distinct layers of the set's objects, in order of first appearance (ignoring case).
void CollectSelectionLayers(const SelectionSetName& set, CStringArray& layers);

// The host's highlight of every object of the set: sds_redraw mode 3 shows it highlighted, mode 4
// normally again.
void RedrawSet(const SelectionSetName& set, int mode);

// Command echo off while the object lives; the value it had is put back when it goes.
class CQuietEcho {
public:
    CQuietEcho();
    ~CQuietEcho();
    CQuietEcho(const CQuietEcho&) = delete;
    CQuietEcho& operator=(const CQuietEcho&) = delete;

private:
    int m_echo = 0;
};

// Calls visit(record) with each record of the table ("LAYER", "BLOCK") in table order; each record
// is released after its visit.
template <typename Visit>
void ForEachTableRecord(const char* table, Visit visit) {
    for (ResultBuffer* record = sds_tblnext(table, 1); record; record = sds_tblnext(table, 0)) {
        visit(record);
        sds_relrb(record);
    }
}

// Calls visit(entity, list) with each entity from first on in the drawing's order (a block
// definition's walk ends at its end); each list is released after its visit. The walk stops at an
// entity that cannot be read. visit may delete the entity it is given.
template <typename Visit>
void ForEachEntityFrom(EntityName entity, Visit visit) {
    while (entity.word[0] != 0 || entity.word[1] != 0) {
        ResultBuffer* list = sds_entget(&entity);
        if (!list)
            return;
        visit(entity, list);
        sds_relrb(list);
        if (sds_entnext(&entity, &entity) != STATUS_OK)
            return;
    }
}

// Group 70 of a table record (of a layer: bit 1 frozen, bit 4 locked), 0 without one; and whether a
// layer record's colour (group 62) says that the layer is off.
int RecordFlags(const ResultBuffer* record);
bool IsLayerRecordOff(const ResultBuffer* record);

// The first entity of the block definition whose record is given (group -2), or an empty name.
EntityName FirstBlockEntity(const ResultBuffer* blockRecord);

// "Undo" with one option ("BE", "M", "B", "1", "E").
void SendUndo(const char* option);
// Runs "purge", the kind ("la" or "block"), the name (escaped so that it names that one alone),
// "Y" "Y". True when the host purged it.
bool PurgeNamed(const char* kind, const char* name);

// The host's ini file (EXEDIR + "vorl.ini") and the section of the layer tools' keys.
CString HostIniPath();
inline constexpr const char* kLayerIniSection = "VORLEXCMD";

// The name upper-cased for comparisons without regard to letter case (two-byte characters stay).
std::string FoldedName(const char* name);
