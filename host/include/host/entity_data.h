// The host's rules for the data of objects it makes or changes: which groups a new object gets
// (handle, owner, subclass markers for the drawing's release, the drawing's current layer, colour,
// linetype and text style), what each type requires, and the "ERRNO" numbers of refusals. The
// sds_ entity functions and the host commands both make and change objects through these.
#pragma once

#include "host/database.h"

#include <optional>
#include <string>

namespace host {

// "ERRNO" values, as the host numbers them.
enum HostErrno {
    kErrnoInvalidSymbolName = 1,
    kErrnoInvalidName = 2,
    kErrnoPickFailed = 7,
    kErrnoEndOfEntities = 8,
    kErrnoNoLastEntity = 10,
    kErrnoInvalidHandle = 13,
    kErrnoDeletedEntity = 17,
    kErrnoInvalidTableName = 18,
    kErrnoInvalidTableArgument = 19,
    kErrnoReadOnlyVariable = 20,
    kErrnoZeroNotAllowed = 21,
    kErrnoOutOfRange = 22,
    kErrnoChangeType = 24,
    kErrnoBadLayer = 25,
    kErrnoBadLinetype = 26,
    kErrnoBadColour = 27,
    kErrnoBadTextStyle = 28,
    kErrnoBadField = 30,
    kErrnoModifyDeleted = 31,
    kErrnoModifySequenceEnd = 32,
    kErrnoLockedLayer = 35,
    kErrnoBadEntityType = 36,
    kErrnoBadPolyline = 37,
    kErrnoIncompleteComplex = 38,
    kErrnoInvalidBlockName = 39,
    kErrnoDuplicateBlockName = 41,
    kErrnoInvalidBlockDefinition = 46,
    kErrnoMandatoryField = 47,
    kErrnoBadXdataType = 48,
    kErrnoBadXdataNesting = 49,
    kErrnoBadApplication = 50,
    kErrnoXdataTooLarge = 51,
    kErrnoNullResponse = 52,
    kErrnoDuplicateApplication = 53,
    kErrnoUnknownVariable = 83,
};

struct Refusal {
    int errnoValue = 0;
    std::string reason;
};

// Where a new object goes.
enum class ObjectRole { Entity, Record, Object };
ObjectRole RoleOfType(std::string_view type, std::optional<Table>* table);

// Drops what a list read back from the host carries about the object it came from: the handle
// (5, 105 for DIMSTYLE), subclass markers (100), 102 blocks with their contents, and the owner
// (the first 330 outside a 102 block). `type` names the object's type when the list does not start
// with group 0.
void DropStructure(GroupList& groups, std::string_view type = {});

// Completes the data of a new object (group 0 first, structure dropped) into the list the
// database keeps: defaults from the drawing's current settings, subclass markers and the owner
// for releases that have them. `owner` is the owning record or dictionary (0 for none). Refuses
// an unknown type, a missing group the type needs, a value out of range, or a reference to a
// linetype, text style or block the drawing lacks. A layer that does not exist is not refused:
// the caller makes it (MissingLayer tells which).
std::optional<Refusal> CompleteNewObject(const Drawing& drawing, GroupList& groups, Handle owner);
// Points the owner group (the first 330) of a completed list at `owner`, in releases that keep
// owners; lists of older releases have none and stay as they are.
void SetOwner(const Drawing& drawing, GroupList& groups, Handle owner);
// The layer a completed entity names when the drawing has no record of it, else empty.
std::string MissingLayer(const Drawing& drawing, const GroupList& groups);
// Appends a LAYER record named `name` with the default colour 7 and linetype Continuous.
Slot MakeLayer(Drawing& drawing, std::string_view name);
// Appends a completed record to its table, making the table when the drawing has none.
Slot AppendRecord(Drawing& drawing, Table table, GroupList completed);
// Completes and appends a new record from its data (group 0 first).
std::optional<Refusal> MakeRecord(Drawing& drawing, GroupList data, Slot* made);

// The list of an entity or record after an edit: its data replaced by `data` (a whole list as
// sds_entget gives it when it holds group 0, else only the groups it holds, each replacing the
// first group of its code or added), its structure (handle, owner, reactors) kept, subclass
// markers kept or made again. Extended data is not touched here.
std::optional<Refusal> EditedGroups(const Drawing& drawing, const DbObject& object, GroupList data,
                                    GroupList& result);

// Puts a group a list lacks where its subclass has its groups: common groups of an entity after
// AcDbEntity, others at the end of the subclass that holds their code (the last one for records and
// objects), before the extended data. `entity` tells whether `type` is an entity type.
void PlaceGroup(GroupList& groups, std::string_view type, bool entity, const Group& group);

// Starts the definition of a block from its completed BLOCK and ENDBLK lists: a new definition with
// its BLOCK_RECORD (in releases that have them), or, when the drawing has a block of that name
// (group 2), that definition emptied, its BLOCK taking the new flags and base point. Gives the
// container the block's entities are appended to, and the handle that owns them (0 for none).
ContainerId BeginBlockDefinition(Drawing& drawing, GroupList block, GroupList endblk, Handle* recordHandle);

// Extended data of a list as sds_entmod and sds_entmake give it (the groups after -3, from the
// first 1001): checked (registered applications, known codes, balanced 1002 braces, size) and
// merged into `groups` application by application; a 1001 alone removes that application's data.
std::optional<Refusal> MergeXdata(const Drawing& drawing, GroupList& groups, const GroupList& xdata);

// The size of extended data as sds_xdsize and sds_xdroom count it, and the room an object has.
constexpr std::int32_t kXdataRoom = 16383;
std::int32_t XdataSize(const GroupList& xdata, std::size_t from = 0);

// Whether group `code` of an object of `type` is an angle the drawing format keeps in degrees
// (ARC 50 and 51, TEXT 50, INSERT 50, ...). The database keeps the file's degrees; the host's lists
// carry radians, so sds_entget turns these into radians and sds_entmod and sds_entmake back.
bool IsDegreeAngle(std::string_view type, int code);

// After a layer, linetype, text style or block got a new name: the objects that name it by its
// old name (entities' layer 8, linetype 6, text style 7, block references' 2; layers' linetype 6; a
// block's record) take the new one, and so do the variables that name it (CLAYER, CELTYPE,
// TEXTSTYLE). Each change is a change of the database, journaled as any other.
void RenameReferences(Drawing& drawing, Table table, std::string_view oldName, std::string_view newName);

// The number of coordinates the drawing format gives the `occurrence`-th point group `code` of an
// object of `type` (from 0): 2 for a light polyline's vertices, a hatch's boundary points (its
// first 10 is its elevation point, 3), a viewport record's points; else 3.
int PointDimensions(std::string_view type, int code, int occurrence = 0);

// Layer state: group 70 bit 4 locked. A layer without a record counts as unlocked.
bool IsLayerLocked(const Drawing& drawing, std::string_view layer);
// Whether an object lies on a locked layer; one without group 8 lies on layer "0".
bool OnLockedLayer(const Drawing& drawing, const DbObject& object);

// Valid symbol-table name: sds_snvalid's rules (allowPipe permits the '|' of names of external
// references).
bool IsValidSymbolName(std::string_view name, bool allowPipe);

} // namespace host
