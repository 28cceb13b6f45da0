// The drawing database: objects as group lists (host/group.h), indexed by handle, by table and
// name, by block name and by dictionary key, and kept in the order a DXF file gives them.
//
// Every object has a slot, its index in the drawing, which is the first word of its entity name;
// slots are never reused in a drawing. Each object lives in one container, in order:
// - the entity list: the main entities of model and paper space, in drawing order;
// - a block definition: its BLOCK entity, its entities, its ENDBLK entity;
// - a table: its TABLE head object, then its records;
// - the object list: dictionaries and other non-graphical objects, the named-object dictionary first.
// Sub-entities (the VERTEX entities of a POLYLINE, the ATTRIB entities of an INSERT, and the
// closing SEQEND) are children of their main entity, in order, and not members of its container.
//
// Changes go through the mutating functions of Drawing only. Each of them records the before-images
// of what it changes in the drawing's journal, so that RollBack can restore the drawing exactly,
// entity names included. Erasing keeps an object in place with its erased flag set; a walk skips
// it, and stepping on from it still works.
#pragma once

#include "host/group.h"
#include "host/variables.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace host {

// Releases of the drawing format, named by the value of $ACADVER.
enum class Release : std::uint8_t { R12, R13, R14, R2000, R2004, R2007, R2010, R2013, R2018 };
std::string_view ReleaseName(Release release); // "AC1009", ...
std::optional<Release> ReleaseFromName(std::string_view acadver);
// Releases from 2007 on store texts in UTF-8.
inline bool StoresUtf8(Release release) { return release >= Release::R2007; }
// The group that holds an object's own handle: 105 for DIMSTYLE records (5 is DIMBLK there), else
// 5. The database keeps it as a pointer group (its handle's value); lists show it as hex text.
inline int HandleCode(std::string_view type) { return type == "DIMSTYLE" ? 105 : 5; }

// Releases from 13 on have handles, owners and subclass markers throughout.
inline bool HasSubclasses(Release release) { return release >= Release::R13; }

// The symbol tables, in the order a DXF file lists them.
enum class Table : std::uint8_t { Vport, Ltype, Layer, Style, View, Ucs, Appid, Dimstyle, BlockRecord };
constexpr int kTableCount = 9;
std::string_view TableName(Table table); // "VPORT", "LTYPE", ..., "BLOCK_RECORD"
// A table by its name in any letter case; "BLOCK" is not a table here (block definitions are).
std::optional<Table> TableFromName(std::string_view name);

using ContainerId = std::uint32_t;
enum class ContainerKind : std::uint8_t { Entities, Objects, Table, Block };

struct Container {
    ContainerKind kind = ContainerKind::Entities;
    Table table = Table::Layer; // for tables
    std::vector<Slot> slots;    // in order; erased objects stay in place
};

class DbObject {
public:
    Handle handle() const { return handle_; }
    // Group 0: "LINE", "LAYER", "BLOCK", "DICTIONARY", ...
    std::string_view type() const { return type_; }
    const char* typeText() const { return type_; }
    // The whole list, group 0 first and extended data last.
    const GroupList& groups() const { return groups_; }
    std::size_t xdataStart() const { return xdataStart_; }
    // The first group with `code` before the extended data, or null; Text gives its text or "".
    const Group* Find(int code) const;
    std::string_view Text(int code) const;
    // The owner (the first 330 outside a 102 block), or 0.
    Handle owner() const;
    // The layer (group 8) as an interned text, "0" when the object has none: equal layer names
    // give the same pointer, so tests over many entities can compare pointers.
    const char* layer() const { return layer_; }

    bool erased() const { return erased_; }
    // The main entity of a sub-entity, or 0; the sub-entities of a main entity, SEQEND last.
    Slot parent() const { return parent_; }
    const std::vector<Slot>& children() const { return children_; }
    ContainerId container() const { return container_; }
    // Index in the container, or in the parent's children for a sub-entity.
    std::uint32_t position() const { return position_; }

private:
    friend class Drawing;

    // Type, layer and the start of the extended data follow the groups (Refresh).
    void Refresh();

    // What a walk over many entities tests first (type, layer, erased) stands at the start, so that
    // one memory fetch brings it.
    const char* type_ = "";
    const char* layer_ = "";
    bool erased_ = false;
    Handle handle_ = 0;
    GroupList groups_;
    std::uint32_t xdataStart_ = 0;
    ContainerId container_ = 0;
    std::uint32_t position_ = 0;
    Slot parent_ = 0;
    std::vector<Slot> children_;
};

// A block definition: its BLOCK and ENDBLK entities, its BLOCK_RECORD (0 in releases without one)
// and the container of its entities.
struct BlockDef {
    ContainerId container = 0;
    Slot block = 0;
    Slot endblk = 0;
    Slot record = 0;
};

// A HEADER variable as the file gives it: its name ("$ACADVER") and its groups.
struct HeaderEntry {
    std::string name;
    GroupList values;
};

// A section the host keeps as read (CLASSES, THUMBNAILIMAGE, ACDSDATA, ...): its name and groups.
struct RawSection {
    std::string name;
    GroupList groups;
};

class Drawing {
public:
    static constexpr ContainerId kEntities = 0;
    static constexpr ContainerId kObjects = 1;
    // Handles from here on are given to objects read without one; they never show in a list.
    static constexpr Handle kHiddenHandles = Handle{1} << 62;

    // An empty database: no objects, no tables. The DXF reader and NewDrawing fill it.
    Drawing(std::int32_t id, Release release);
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

    std::int32_t id() const { return id_; }
    Release release() const { return release_; }
    void SetRelease(Release release) { release_ = release; }
    // The file the drawing was read from or last written to (a Linux path); empty when new.
    const std::string& path() const { return path_; }
    void SetPath(std::string path) { path_ = std::move(path); }

    // --- Objects
    // Slots run from 1 to slotLimit() - 1; Object gives null for a slot that holds no object.
    Slot slotLimit() const { return static_cast<Slot>(objects_.size()); }
    const DbObject* Object(Slot slot) const;
    // The live or erased object with `handle`, or 0.
    Slot FindHandle(Handle handle) const;
    const Container& container(ContainerId id) const { return containers_[id]; }
    ContainerId containerCount() const { return static_cast<ContainerId>(containers_.size()); }

    // --- Walks (sds_entnext order: main entities with their sub-entities, erased ones skipped)
    Slot FirstEntity() const;
    // The entity after `slot`: from a main entity its first sub-entity, from a sub-entity the
    // next one or the main entity after its parent, from a BLOCK entity the first entity of its
    // definition. 0 at the end of the entity list or of a block definition (ENDBLK is not given).
    Slot NextEntity(Slot slot) const;
    // The last main entity that is not erased, or 0.
    Slot LastEntity() const;

    // --- Tables
    // The container of a table, or null when the drawing has none.
    const Container* TableContainer(Table table) const;
    ContainerId TableContainerId(Table table) const { return tables_[static_cast<int>(table)]; }
    // The record of `name` (without regard to letter case), not erased, or 0.
    Slot FindRecord(Table table, std::string_view name) const;

    // --- Block definitions
    // The definition of `name` (without regard to letter case), or null; its BLOCK is not erased.
    const BlockDef* FindBlock(std::string_view name) const;
    const BlockDef* BlockOfContainer(ContainerId id) const;
    // Block definitions in the order of the BLOCKS section.
    const std::vector<BlockDef>& blocks() const { return blocks_; }

    // --- Dictionaries
    // The named-object dictionary (the first DICTIONARY of the object list), or 0.
    Slot NamedObjectDictionary() const;
    // The object that `dictionary` holds under `key` (without regard to letter case), or 0.
    Slot DictionaryEntry(Slot dictionary, std::string_view key) const;

    // --- Header and kept sections
    const std::vector<HeaderEntry>& header() const { return header_; }
    const std::vector<RawSection>& rawSections() const { return rawSections_; }
    // The sections kept as read, for a change: their image is journaled first, so that undo puts
    // them back.
    std::vector<RawSection>& EditRawSections();
    // The variables of this drawing (those saved in it); session variables live in the session.
    const VariableStore& variables() const { return variables_; }

    // --- Changes. Each records before-images in the journal while recording is on.

    // A new object with a new handle (group 5, or 105 for DIMSTYLE, is written into the list),
    // appended to a container: at the end of the entity list, of the object list or of a table,
    // or before the ENDBLK of a block definition.
    Slot Append(ContainerId container, GroupList groups);
    // A new sub-entity appended to the children of `parent` (before its SEQEND when it has one).
    Slot AppendChild(Slot parent, GroupList groups);
    // A new block definition at the end of the BLOCKS section from its BLOCK and ENDBLK lists and
    // its BLOCK_RECORD (0 in releases without one, else a record appended before). Gives the new
    // definition's container.
    ContainerId AddBlock(GroupList block, GroupList endblk, Slot record);
    // A new table with its TABLE head object and a new handle (for drawings read without it).
    ContainerId AddTable(Table table, GroupList head);
    // Replace the groups of an object. Its handle stays; the type may not change.
    void SetGroups(Slot slot, GroupList groups);
    void SetErased(Slot slot, bool erased);
    // Adds an entry to a dictionary after its others: its key (group 3) and the object it holds
    // (350). It costs the entry, not the dictionary's other entries.
    void AddDictionaryEntry(Slot dictionary, std::string_view key, Handle object);
    // Set a variable of this drawing (no checks: sysvar functions check types and read-only).
    void SetVariable(const VarDef& def, VarValue value);

    // Used by the DXF reader only: objects as read, with their handles, no journal.
    Slot Load(ContainerId container, Slot parent, GroupList groups, Handle handle);
    ContainerId LoadTable(Table table, GroupList head, Handle handle);
    ContainerId LoadBlock(GroupList block, Handle handle);
    void FinishBlock(ContainerId block, GroupList endblk, Handle handle);
    std::vector<HeaderEntry>& mutableHeader() { return header_; }
    std::vector<RawSection>& mutableRawSections() { return rawSections_; }
    VariableStore& mutableVariables() { return variables_; }
    // Links block definitions with their records and checks handles once everything is read.
    void FinishLoading();
    // Room for about `objects` objects, so that reading a large file does not grow the indexes
    // step by step.
    void Reserve(std::size_t objects);

    // The next handle to give ($HANDSEED).
    Handle handleSeed() const { return handleSeed_; }
    void SetHandleSeed(Handle seed) { handleSeed_ = seed; }
    // A handle for what is no object (a sort key), taken from the seed as an object's is: undo gives
    // it back.
    Handle NewHandle() { return NextHandle(); }
    // Whether new objects get a handle group (always from release 13 on; in older releases when
    // the file said $HANDLING 1).
    bool writesHandles() const { return writesHandles_; }
    void SetWritesHandles(bool on) { writesHandles_ = on; }

    // --- Sort tables (SORTENTSTABLE objects: an entity's sort handle, for those that do not sort by
    // their own). Their keys are kept in memory while draw-order changes come, each one journaled,
    // and written into the object's groups when it is next read (a save, a list), so that a change
    // costs what it moves, not the whole table.
    // The sort handles the table gives, by entity.
    const std::unordered_map<Handle, Handle>& SortKeys(Slot table) const;
    // Gives `entity` the sort handle `key`; its own handle takes it off the table's list.
    void SetSortKey(Slot table, Handle entity, Handle key);

    // --- Journal
    // Whether changes record before-images (on by default).
    bool recording() const { return recording_; }
    void SetRecording(bool on) { recording_ = on; }
    // The number of records so far; RollBack(n) undoes every change after the first n records.
    std::size_t journalSize() const { return journal_.size(); }
    void RollBack(std::size_t size);
    // Forget the journal (a save does not, a new undo history does; the undo log built on it
    // must then be forgotten too).
    void ClearJournal() { journal_.clear(); }

private:
    struct ObjectImage {
        Slot slot;
        std::unique_ptr<DbObject> before; // null: the slot held nothing
    };
    struct ContainerTail {
        ContainerId container;
        std::size_t size;          // the container's size before the change
        std::vector<Slot> removed; // what stood from `size` on before the change
    };
    struct Record {
        enum class Kind : std::uint8_t {
            Object,
            Tail,
            NewContainer,
            NewBlock,
            Variable,
            Seed,
            SortKey,
            DictionaryEntry, // the two groups added at `variable`
            RawSections
        } kind;
        ObjectImage object; // a sort key's table is object.slot
        ContainerTail tail;
        std::size_t variable = 0;
        VarValue value;
        Handle seed = 0;                    // a sort key's entity
        Handle key = 0;                     // a sort key before the change
        std::vector<RawSection> sections{}; // the raw sections before the change
    };
    struct SortTable {
        std::unordered_map<Handle, Handle> keys;
        bool stale = false; // the object's groups lag behind the keys
    };

    Slot NewSlot();
    Handle NextHandle();
    void RecordObject(Slot slot);
    void RecordTail(ContainerId container, std::size_t size);
    void Install(Slot slot, std::unique_ptr<DbObject> state);
    void Index(Slot slot, const DbObject& object);
    void Unindex(Slot slot, const DbObject& object);
    ContainerId NewContainer(ContainerKind kind, Table table);
    void WriteHandle(DbObject& object) const;
    SortTable& LoadSortTable(Slot table) const;
    // Writes the keys of a sort table whose groups lag behind them into its groups.
    void WriteSortTable(Slot table) const;
    void SetSortKeyQuietly(Slot table, Handle entity, Handle key);
    static std::string FoldKey(std::string_view name);

    std::int32_t id_;
    Release release_;
    std::string path_;
    Handle handleSeed_ = 1;
    Handle highestLoaded_ = 0;
    bool writesHandles_ = true;

    std::vector<std::unique_ptr<DbObject>> objects_; // by slot; [0] stays empty
    std::unordered_map<Handle, Slot> byHandle_;
    std::vector<Container> containers_;
    std::array<ContainerId, kTableCount> tables_{}; // 0: no such table
    std::array<std::unordered_map<std::string, Slot>, kTableCount> recordsByName_;
    std::vector<BlockDef> blocks_;
    std::unordered_map<ContainerId, std::size_t> blockByContainer_;
    std::unordered_map<std::string, std::size_t> blockByName_;
    mutable std::unordered_map<Slot, std::unordered_map<std::string, Handle>> dictionaryKeys_;

    std::vector<HeaderEntry> header_;
    std::vector<RawSection> rawSections_;
    VariableStore variables_;

    mutable std::unordered_map<Slot, SortTable> sortTables_;
    mutable std::vector<Slot> staleSortTables_; // few: one per space at most

    bool recording_ = true;
    std::vector<Record> journal_;
};

// Folds single-byte letters to upper case, leaving two-byte characters of code page 936 whole:
// the key under which names are compared without regard to letter case.
std::string FoldCase(std::string_view text);
bool EqualNoCase(std::string_view a, std::string_view b);

} // namespace host
