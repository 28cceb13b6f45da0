// Layer states: named snapshots of every layer's properties, kept in the drawing as extended data
// of the application "ZTQ" on the layer records, restored through one "-LAYER" run, and exchanged
// with ".lay" files. The manager's dialogs (LMAN) stand on these operations.
#pragma once

#include <afxcoll.h>
#include <sds.h>

#include <functional>

// The extended-data application of the layer states.
inline constexpr const char* kLayerStateApp = "ZTQ";
// The ini key of the restore options, and its default (all nine bits).
inline constexpr const char* kLayerStateOptionKey = "LMAN_OPTION";
inline constexpr const char* kLayerStateOptionDefault = "511";

// Bits of the restore options.
enum LayerStateOption {
    kRestoreOn = 1,
    kRestoreFrozen = 2,
    kRestoreViewportFrozen = 4,
    kRestoreLocked = 8,
    kRestoreColour = 16,
    kRestoreLinetype = 32,
    kRestoreLineweight = 64,
    kRestorePlot = 128,
    kRestorePlotStyle = 256,
};

// A layer's saved and present values for one state, with a change flag per restorable property.
struct LayerStateRecord {
    CString layerName;
    CString savedLinetype;
    int savedOn = 1;
    int savedFrozen = 1;
    int savedLocked = 1;
    int savedLineweight = -3;
    int savedPlot = 1;
    int savedColour = 0;
    int linetypeChanged = 0;
    int onChanged = 0;
    int frozenChanged = 0;
    int lockedChanged = 0;
    int lineweightChanged = 0;
    int plotChanged = 0;
    int colourChanged = 0;
    int currentFlags = 5;
    int currentColour = 0;
    int currentPlot = 1;
    int currentLineweight = -3;
    CString currentLinetype;

    // Sets the change flags of the properties the option mask selects that differ.
    void SetChangeFlags(int mask);
    // Nonzero when any change flag is set.
    int HasChanges() const;
};

// Appends the name of every layer record, in table order.
void CollectLayerNames(CStringArray& names);
// The names of all states of the drawing, each once, upper case, in order of first appearance.
int ListLayerStates(CStringArray& names);

// The store's operations give STATUS_OK, or STATUS_ERROR when the host refused to write some
// layer (that layer is named on the command line; the others are written all the same).
int SaveLayerState(CString name);
int DeleteLayerState(CString name);
int RenameLayerState(CString newName, CString oldName);
// 1 when every layer carries the state and its saved values are the layer's present ones, else 0.
int LayerStateMatchesDrawing(CString name);
// Decodes one layer's groups of a state, from the group after the opening tag up to the closing
// tag, into the record. When the layer was current in the state it is made current at once; the
// result is then 1, else 0.
int ReadLayerState(const ResultBuffer* from, const char* closingTag, LayerStateRecord& record);

// The restore options from the ini file.
int ReadLayerStateOptions();
// Restores the state as the options select. STATUS_OK.
int RestoreLayerState(CString name);
// Runs one "-LAYER" with the changes of the records; STATUS_NONE without running anything when
// there are none, else STATUS_OK.
int RunLayerStateCommand(const LayerStateRecord* records, int count);

// Writes every state of the drawing to a layer-state file, replacing it whole. STATUS_OK, or
// STATUS_ERROR after the alert when the file could not be written (an old file stays as it was).
int ExportLayerStates(CString path);
// Reads a layer-state file into the drawing. STATUS_OK; STATUS_ERROR after the alert when it
// could not be opened, or when the host refused to write some layer.
int ImportLayerStates(CString path);
// Gives the layer the values of the state in chain (from its opening to its closing tag) and
// merges the chain into the layer's states; the chain is taken over (released in every case).
int MergeImportedLayerState(CString layerName, ResultBuffer* chain);

// Whether two state tags are the same, letters compared without regard to case and two-byte
// characters whole.
bool SameStateTag(const char* a, const char* b);
// The list of the layer with its "ZTQ" data, or null when it has no record or cannot be read.
ResultBuffer* ReadLayerStateList(const char* layerName);
// Each layer of the table with its state list (null when it has none), in table order. The list
// is released after visit, which may change it in place or give it a new head; the walk ends when
// visit returns false.
void ForEachLayerStateList(const std::function<bool(const CString& layer, ResultBuffer*& list)>& visit);
// Writes a layer's list back; on refusal names the layer on the command line. STATUS_OK or
// STATUS_ERROR.
int WriteLayerStateList(const ResultBuffer* list, const char* layerName);
// Registers "ZTQ" in the drawing unless it is registered already.
void RegisterLayerStateApp();
// A new group of the code holding the text, a 16-bit or a 32-bit value.
ResultBuffer* NewTextGroup(int code, const char* text);
ResultBuffer* NewShortGroup(int code, int value);
ResultBuffer* NewLongGroup(int code, long value);
