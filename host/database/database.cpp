/*
 * Holds a drawing's objects in numbered slots, lists the slots in containers (entities, objects,
 * tables, blocks) and finds them by handle or name. Loading fills slots directly and leaves the
 * journal alone; FinishLoading must close it. Later changes first add a record of the old state to
 * the journal while recording is on, and most then build a copy of the object and hand it to
 * Install, which keeps the indexes in step. RollBack takes the records off again, newest first,
 * until the journal has the size asked for. Sort keys are kept in a side table and written into
 * groups only when needed.
 */
#include "host/database.h"

#include "standin/codepage.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>

namespace host {

namespace {

// Indexed by the value of Release and cast back to it, so the order here must follow the enum.
constexpr std::string_view kReleaseNames[] = {"AC1009", "AC1012", "AC1014", "AC1015", "AC1018",
                                              "AC1021", "AC1024", "AC1027", "AC1032"};
// In the order of the Table enum, and in upper case because TableFromName compares them with a
// folded name.
constexpr std::string_view kTableNames[] = {"VPORT", "LTYPE", "LAYER",    "STYLE",       "VIEW",
                                            "UCS",   "APPID", "DIMSTYLE", "BLOCK_RECORD"};

// The first byte of a two-byte character in the double-byte code pages.
bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

} // namespace

// Folds ASCII letters only. The second byte of a two-byte character may have the value of a small
// letter, so it is skipped: in 0x81 0x61 the 0x61 is not an "a" and stays. The length never
// changes, which lets EqualNoCase compare sizes first.
std::string FoldCase(std::string_view text) {
    std::string folded(text);
    for (std::size_t i = 0; i < folded.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(folded[i]);
        if (IsLeadByte(c) && i + 1 < folded.size())
            ++i;
        else if (c >= 'a' && c <= 'z')
            folded[i] = static_cast<char>(c - 'a' + 'A');
    }
    return folded;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && FoldCase(a) == FoldCase(b);
}

std::string_view ReleaseName(Release release) { return kReleaseNames[static_cast<int>(release)]; }

std::optional<Release> ReleaseFromName(std::string_view acadver) {
    for (int i = 0; i < static_cast<int>(std::size(kReleaseNames)); ++i)
        if (kReleaseNames[i] == acadver)
            return static_cast<Release>(i);
    return std::nullopt;
}

std::string_view TableName(Table table) { return kTableNames[static_cast<int>(table)]; }

std::optional<Table> TableFromName(std::string_view name) {
    std::string folded = FoldCase(name);
    for (int i = 0; i < kTableCount; ++i)
        if (kTableNames[i] == folded)
            return static_cast<Table>(i);
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// DbObject

const Group* DbObject::Find(int code) const {
    // Stops where the extended data starts, so a code used there is never taken for one of the
    // object's own. The first match wins.
    for (std::size_t i = 0; i < xdataStart_; ++i)
        if (groups_[i].code() == code)
            return &groups_[i];
    return nullptr;
}

// Gives empty text both for a missing group and for one that is empty; use Find where the
// difference matters.
std::string_view DbObject::Text(int code) const {
    const Group* group = Find(code);
    return group ? group->text() : std::string_view();
}

// Recomputes what is cached from the groups. It has to run whenever the groups are replaced or
// their number changes, or Find would search the wrong range.
void DbObject::Refresh() {
    type_ = groups_.empty() ? "" : groups_.front().c_str();
    xdataStart_ = static_cast<std::uint32_t>(XdataStart(groups_));
    // Find is bounded by the start of the extended data, so that has to be set first.
    const Group* layer = Find(8);
    static const char* const kLayerZero = InternText("0");
    layer_ = layer && layer->kind() == ValueKind::Text ? layer->c_str() : kLayerZero;
}

// Groups 330 between a 102 that opens with "{" and the 102 that closes it are other links, not the
// owner. For 102 "{X", 330 A, 102 "}", 330 B the owner is B.
Handle DbObject::owner() const {
    bool inBlock = false;
    for (std::size_t i = 0; i < xdataStart_; ++i) {
        const Group& group = groups_[i];
        if (group.code() == 102)
            inBlock = !group.text().empty() && group.text()[0] == '{';
        else if (group.code() == 330 && !inBlock)
            return group.pointer();
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Drawing: reading

Drawing::Drawing(std::int32_t id, Release release) : id_(id), release_(release) {
    objects_.emplace_back(); // slot 0 names nothing
    // The entities take container 0, so a table's container is never 0 and TableContainer can read
    // 0 as no table.
    containers_.push_back(Container{ContainerKind::Entities, Table::Layer, {}});
    containers_.push_back(Container{ContainerKind::Objects, Table::Layer, {}});
}

const DbObject* Drawing::Object(Slot slot) const {
    if (slot == 0 || slot >= objects_.size())
        return nullptr;
    // Changed sort keys may not be in the object's groups yet; they are written before a caller
    // can read them.
    if (!staleSortTables_.empty())
        WriteSortTable(slot);
    // An erased object is still returned, so callers test the flag themselves. The result is null
    // for a slot that a rollback emptied.
    return objects_[slot].get();
}

// Erased objects are found too, since Index enters their handles before it looks at the flag. That
// lets a caller bring one back by its handle.
Slot Drawing::FindHandle(Handle handle) const {
    if (handle == 0)
        return 0;
    auto found = byHandle_.find(handle);
    return found == byHandle_.end() ? 0 : found->second;
}

// Walks an entity, then its children, then the next entity of the same container, leaving out
// erased ones. Objects in tables and in the objects container have no next entity and give 0.
Slot Drawing::NextEntity(Slot slot) const {
    const DbObject* object = Object(slot);
    if (!object)
        return 0;
    const Container& home = containers_[object->container_];
    if (home.kind != ContainerKind::Entities && home.kind != ContainerKind::Block)
        return 0;
    auto nextMain = [&](std::uint32_t from) -> Slot {
        for (std::size_t i = from; i < home.slots.size(); ++i) {
            const DbObject* candidate = Object(home.slots[i]);
            if (!candidate)
                continue;
            if (home.kind == ContainerKind::Block && i + 1 == home.slots.size())
                return 0; // ENDBLK ends the walk of a definition
            if (!candidate->erased_)
                return home.slots[i];
        }
        return 0;
    };
    // From a child the walk goes on to its siblings, then to whatever follows the parent: after
    // the last child of an entity at position 3 the search starts at position 4.
    if (object->parent_) {
        const DbObject* parent = Object(object->parent_);
        for (std::size_t i = object->position_ + 1; i < parent->children_.size(); ++i) {
            const DbObject* sibling = Object(parent->children_[i]);
            if (sibling && !sibling->erased_)
                return parent->children_[i];
        }
        return nextMain(parent->position_ + 1);
    }
    // The children of an erased entity are passed over, but its position still tells where to go
    // on.
    if (!object->erased_)
        for (Slot child : object->children_) {
            const DbObject* sub = Object(child);
            if (sub && !sub->erased_)
                return child;
        }
    return nextMain(object->position_ + 1);
}

Slot Drawing::FirstEntity() const {
    for (Slot slot : containers_[kEntities].slots) {
        const DbObject* object = Object(slot);
        if (object && !object->erased_)
            return slot;
    }
    return 0;
}

// Looks at top-level entities only: when the last one has children, it is returned itself, not its
// last child.
Slot Drawing::LastEntity() const {
    const std::vector<Slot>& slots = containers_[kEntities].slots;
    for (auto it = slots.rbegin(); it != slots.rend(); ++it) {
        const DbObject* object = Object(*it);
        if (object && !object->erased_)
            return *it;
    }
    return 0;
}

const Container* Drawing::TableContainer(Table table) const {
    ContainerId id = tables_[static_cast<int>(table)];
    return id ? &containers_[id] : nullptr;
}

// Erased records are not in the index, so a hit needs no test of the flag.
Slot Drawing::FindRecord(Table table, std::string_view name) const {
    const auto& index = recordsByName_[static_cast<int>(table)];
    auto found = index.find(FoldCase(name));
    return found == index.end() ? 0 : found->second;
}

const BlockDef* Drawing::FindBlock(std::string_view name) const {
    auto found = blockByName_.find(FoldCase(name));
    return found == blockByName_.end() ? nullptr : &blocks_[found->second];
}

const BlockDef* Drawing::BlockOfContainer(ContainerId id) const {
    auto found = blockByContainer_.find(id);
    return found == blockByContainer_.end() ? nullptr : &blocks_[found->second];
}

// DXF puts the named-object dictionary ahead of the other objects, so the first dictionary found
// is the one.
Slot Drawing::NamedObjectDictionary() const {
    for (Slot slot : containers_[kObjects].slots) {
        const DbObject* object = Object(slot);
        if (object && object->type() == "DICTIONARY")
            return slot;
    }
    return 0;
}

Slot Drawing::DictionaryEntry(Slot dictionary, std::string_view key) const {
    const DbObject* object = Object(dictionary);
    if (!object || object->erased_)
        return 0;
    auto cached = dictionaryKeys_.find(dictionary);
    // The key map is built at the first lookup and dropped by Index and Unindex when the
    // dictionary gets a new state. Only a 3 directly followed by a 350 or 360 makes an entry, and
    // emplace keeps the first of equal keys.
    if (cached == dictionaryKeys_.end()) {
        std::unordered_map<std::string, Handle> keys;
        const GroupList& groups = object->groups_;
        for (std::size_t i = 0; i + 1 < object->xdataStart_; ++i)
            if (groups[i].code() == 3 && (groups[i + 1].code() == 350 || groups[i + 1].code() == 360))
                keys.emplace(FoldCase(groups[i].text()), groups[i + 1].pointer());
        cached = dictionaryKeys_.emplace(dictionary, std::move(keys)).first;
    }
    auto found = cached->second.find(FoldCase(key));
    if (found == cached->second.end())
        return 0;
    // Only the entry's erased flag is read: a sort table's groups need not be written for it.
    Slot entry = FindHandle(found->second);
    const DbObject* target = entry ? objects_[entry].get() : nullptr;
    // An entry whose object is erased counts as missing, though the dictionary still lists it.
    return target && !target->erased_ ? entry : 0;
}

// ---------------------------------------------------------------------------------------------
// Drawing: indexes

std::string Drawing::FoldKey(std::string_view name) { return FoldCase(name); }

void Drawing::Index(Slot slot, const DbObject& object) {
    byHandle_[object.handle_] = slot;
    dictionaryKeys_.erase(slot);
    // Erased objects and children have no entry by name.
    if (object.erased_ || object.parent_)
        return;
    const Container& home = containers_[object.container_];
    // Position 0 of a table is its head, not a record. With two records of one name, emplace
    // leaves the first in the index.
    if (home.kind == ContainerKind::Table && object.position_ > 0)
        recordsByName_[static_cast<int>(home.table)].emplace(FoldKey(object.Text(2)), slot);
    else if (home.kind == ContainerKind::Block && object.position_ == 0) {
        auto block = blockByContainer_.find(object.container_);
        if (block != blockByContainer_.end())
            blockByName_.emplace(FoldKey(object.Text(2)), block->second);
    }
}

// Needs the state that was indexed, because the keys to remove are computed from its own name and
// handle. An entry that leads to another slot, as with a duplicate name, is left alone.
void Drawing::Unindex(Slot slot, const DbObject& object) {
    auto handle = byHandle_.find(object.handle_);
    if (handle != byHandle_.end() && handle->second == slot)
        byHandle_.erase(handle);
    dictionaryKeys_.erase(slot);
    if (object.erased_ || object.parent_)
        return;
    const Container& home = containers_[object.container_];
    if (home.kind == ContainerKind::Table && object.position_ > 0) {
        auto& index = recordsByName_[static_cast<int>(home.table)];
        auto found = index.find(FoldKey(object.Text(2)));
        if (found != index.end() && found->second == slot)
            index.erase(found);
    } else if (home.kind == ContainerKind::Block && object.position_ == 0) {
        auto block = blockByContainer_.find(object.container_);
        auto found = blockByName_.find(FoldKey(object.Text(2)));
        if (block != blockByContainer_.end() && found != blockByName_.end() && found->second == block->second)
            blockByName_.erase(found);
    }
}

// Replaces a slot's state and keeps the indexes true to it. A null state empties the slot, which
// is how RollBack undoes a creation.
void Drawing::Install(Slot slot, std::unique_ptr<DbObject> state) {
    // New groups of a sort table are its keys from now on.
    if (sortTables_.erase(slot))
        std::erase(staleSortTables_, slot);
    // The old state must leave the indexes before the new one enters: in the other order, an
    // unchanged name would be removed again right after it was added.
    if (objects_[slot])
        Unindex(slot, *objects_[slot]);
    objects_[slot] = std::move(state);
    if (objects_[slot])
        Index(slot, *objects_[slot]);
}

// ---------------------------------------------------------------------------------------------
// Drawing: loading

Slot Drawing::Load(ContainerId container, Slot parent, GroupList groups, Handle handle) {
    Slot slot = NewSlot();
    auto object = std::make_unique<DbObject>();
    object->handle_ = handle;
    object->groups_ = std::move(groups);
    object->Refresh();
    object->container_ = container;
    object->parent_ = parent;
    // The parent is changed in place, since loading keeps no earlier state. It has to be loaded
    // before its children.
    if (parent) {
        DbObject& owner = *objects_[parent];
        object->position_ = static_cast<std::uint32_t>(owner.children_.size());
        owner.children_.push_back(slot);
    } else {
        object->position_ = static_cast<std::uint32_t>(containers_[container].slots.size());
        containers_[container].slots.push_back(slot);
    }
    objects_[slot] = std::move(object);
    // An object without a handle is in no index until FinishLoading gives it one, so it can't be
    // found by name before that either.
    if (handle) {
        Index(slot, *objects_[slot]);
        highestLoaded_ = std::max(highestLoaded_, handle);
    }
    return slot;
}

ContainerId Drawing::LoadBlock(GroupList block, Handle handle) {
    ContainerId id = NewContainer(ContainerKind::Block, Table::Layer);
    blocks_.push_back(BlockDef{id, 0, 0, 0});
    // Has to be set before Load, because Index looks the container up here to enter the block's
    // name.
    blockByContainer_[id] = blocks_.size() - 1;
    blocks_.back().block = Load(id, 0, std::move(block), handle);
    return id;
}

// Call it after the block's entities are loaded: NextEntity and Append take the last slot of a
// block for its ENDBLK.
void Drawing::FinishBlock(ContainerId block, GroupList endblk, Handle handle) {
    blocks_[blockByContainer_.at(block)].endblk = Load(block, 0, std::move(endblk), handle);
}

ContainerId Drawing::LoadTable(Table table, GroupList head, Handle handle) {
    ContainerId id = NewContainer(ContainerKind::Table, table);
    tables_[static_cast<int>(table)] = id;
    Load(id, 0, std::move(head), handle);
    return id;
}

void Drawing::FinishLoading() {
    // A seed of 0x20 with 0x2F as the highest loaded handle becomes 0x30, so a new handle can't
    // meet a loaded one.
    handleSeed_ = std::max(handleSeed_, highestLoaded_ + 1);
    // Objects the file gave no handle (older releases) get one from a range no file uses, which
    // never shows in their groups.
    Handle hidden = kHiddenHandles;
    for (Slot slot = 1; slot < objects_.size(); ++slot)
        if (objects_[slot] && objects_[slot]->handle_ == 0) {
            objects_[slot]->handle_ = hidden++;
            Index(slot, *objects_[slot]);
        }
    // Blocks are tied to their records by name only now, when records without a handle have been
    // indexed as well.
    for (BlockDef& block : blocks_)
        if (const DbObject* begin = Object(block.block))
            block.record = FindRecord(Table::BlockRecord, begin->Text(2));
}

void Drawing::Reserve(std::size_t objects) {
    objects_.reserve(objects);
    byHandle_.reserve(objects);
    containers_[kEntities].slots.reserve(objects);
}

ContainerId Drawing::NewContainer(ContainerKind kind, Table table) {
    containers_.push_back(Container{kind, table, {}});
    return static_cast<ContainerId>(containers_.size() - 1);
}

ContainerId Drawing::AddTable(Table table, GroupList head) {
    ContainerId id = NewContainer(ContainerKind::Table, table);
    // Recorded before the head is appended, so that a rollback takes the head out first and then
    // finds the new container as the last one.
    if (recording_)
        journal_.push_back(
            Record{Record::Kind::NewContainer, {}, {}, static_cast<std::size_t>(table), {}, 0});
    tables_[static_cast<int>(table)] = id;
    Append(id, std::move(head));
    return id;
}

// ---------------------------------------------------------------------------------------------
// Drawing: changes

Slot Drawing::NewSlot() {
    // RollBack empties slots but does not remove them, so a slot number is not given to a second
    // object.
    objects_.emplace_back();
    return static_cast<Slot>(objects_.size() - 1);
}

Handle Drawing::NextHandle() {
    // The seed from before is kept: after handing out 0x30 the seed is 0x31, and a rollback sets
    // it to 0x30 again, so redone work gets the same handles.
    if (recording_) {
        Record record{Record::Kind::Seed, {}, {}, 0, {}, handleSeed_};
        journal_.push_back(std::move(record));
    }
    return handleSeed_++;
}

// Call it before the change. It copies the whole object; for a slot still empty the copy is null,
// and rolling back empties the slot again.
void Drawing::RecordObject(Slot slot) {
    if (!recording_)
        return;
    // The copy must hold the current sort keys in its groups, since Install drops the side table
    // when the copy comes back.
    WriteSortTable(slot);
    Record record{Record::Kind::Object, {slot, nullptr}, {}, 0, {}, 0};
    if (objects_[slot])
        record.object.before = std::make_unique<DbObject>(*objects_[slot]);
    journal_.push_back(std::move(record));
}

// Saves the length to cut back to and the slots from there on. For an insertion before the ENDBLK
// of a block with 5 slots, the size is 4 and the ENDBLK's slot is what gets saved.
void Drawing::RecordTail(ContainerId container, std::size_t size) {
    if (!recording_)
        return;
    Record record{Record::Kind::Tail, {}, {container, size, {}}, 0, {}, 0};
    const std::vector<Slot>& slots = containers_[container].slots;
    record.tail.removed.assign(slots.begin() + static_cast<std::ptrdiff_t>(size), slots.end());
    journal_.push_back(std::move(record));
}

void Drawing::WriteHandle(DbObject& object) const {
    // An object the file gave no handle (a table record of an older release) keeps that form: its
    // hidden handle never shows in its groups.
    if (!writesHandles_ || object.handle_ >= kHiddenHandles)
        return;
    int code = HandleCode(object.type());
    Group own = Group::Pointer(code, object.handle_);
    // Replacing the group in place moves nothing, so no Refresh is needed here. The insertion
    // below shifts the extended data by one and does need it.
    for (std::size_t i = 0; i < object.xdataStart_; ++i)
        if (object.groups_[i].code() == code) {
            object.groups_[i] = own;
            return;
        }
    // Group 0, the type, has to stay first, so the handle goes right after it.
    object.groups_.insert(object.groups_.begin() + (object.groups_.empty() ? 0 : 1), own);
    object.Refresh();
}

Slot Drawing::Append(ContainerId container, GroupList groups) {
    Container& home = containers_[container];
    Slot slot = NewSlot();
    auto object = std::make_unique<DbObject>();
    object->handle_ = NextHandle();
    object->groups_ = std::move(groups);
    object->Refresh();
    object->container_ = container;
    WriteHandle(*object);
    // The last slot of a block that isn't empty is taken for its ENDBLK. With BLOCK, LINE, ENDBLK
    // the new entity takes position 2 and the ENDBLK moves to 3.
    if (home.kind == ContainerKind::Block && !home.slots.empty()) {
        // Before the ENDBLK, which moves one place on.
        std::size_t end = home.slots.size() - 1;
        Slot endblk = home.slots[end];
        RecordTail(container, end);
        RecordObject(endblk);
        auto moved = std::make_unique<DbObject>(*objects_[endblk]);
        moved->position_ = static_cast<std::uint32_t>(end + 1);
        Install(endblk, std::move(moved));
        object->position_ = static_cast<std::uint32_t>(end);
        home.slots[end] = slot;
        home.slots.push_back(endblk);
    } else {
        RecordTail(container, home.slots.size());
        object->position_ = static_cast<std::uint32_t>(home.slots.size());
        home.slots.push_back(slot);
    }
    RecordObject(slot);
    // Comes after container and position are set, because Index reads both to decide which names
    // to enter.
    Install(slot, std::move(object));
    return slot;
}

Slot Drawing::AppendChild(Slot parent, GroupList groups) {
    Slot slot = NewSlot();
    auto object = std::make_unique<DbObject>();
    object->handle_ = NextHandle();
    object->groups_ = std::move(groups);
    object->Refresh();
    object->parent_ = parent;
    WriteHandle(*object);

    // Recorded before the copy is changed, so a rollback restores the parent's old list of
    // children.
    RecordObject(parent);
    auto owner = std::make_unique<DbObject>(*objects_[parent]);
    object->container_ = owner->container_;
    std::vector<Slot>& children = owner->children_;
    const DbObject* last = children.empty() ? nullptr : Object(children.back());
    // A SEQEND must stay the last child. With two vertices and a SEQEND, a new vertex takes
    // position 2 and the SEQEND moves to 3.
    if (last && last->type() == "SEQEND" && object->type() != "SEQEND") {
        Slot seqend = children.back();
        RecordObject(seqend);
        auto moved = std::make_unique<DbObject>(*last);
        moved->position_ = static_cast<std::uint32_t>(children.size());
        object->position_ = static_cast<std::uint32_t>(children.size() - 1);
        children.back() = slot;
        children.push_back(seqend);
        Install(seqend, std::move(moved));
    } else {
        object->position_ = static_cast<std::uint32_t>(children.size());
        children.push_back(slot);
    }
    Install(parent, std::move(owner));
    RecordObject(slot);
    Install(slot, std::move(object));
    return slot;
}

ContainerId Drawing::AddBlock(GroupList block, GroupList endblk, Slot record) {
    ContainerId id = NewContainer(ContainerKind::Block, Table::Layer);
    // The table count in place of a table number tells RollBack that this container is a block and
    // no table entry needs clearing.
    if (recording_)
        journal_.push_back(Record{Record::Kind::NewContainer, {}, {}, kTableCount, {}, 0});
    blocks_.push_back(BlockDef{id, 0, 0, record});
    blockByContainer_[id] = blocks_.size() - 1;
    if (recording_)
        journal_.push_back(Record{Record::Kind::NewBlock, {}, {}, 0, {}, 0});
    // The container is empty, so Append puts the BLOCK first; the ENDBLK follows it directly.
    Slot begin = Append(id, std::move(block));
    // Append would take the BLOCK for the end of the block and put the ENDBLK ahead of it, so its
    // steps are done here by hand.
    Slot end = NewSlot();
    auto object = std::make_unique<DbObject>();
    object->handle_ = NextHandle();
    object->groups_ = std::move(endblk);
    object->Refresh();
    object->container_ = id;
    WriteHandle(*object);
    RecordTail(id, containers_[id].slots.size());
    object->position_ = static_cast<std::uint32_t>(containers_[id].slots.size());
    containers_[id].slots.push_back(end);
    RecordObject(end);
    Install(end, std::move(object));
    blocks_.back().block = begin;
    blocks_.back().endblk = end;
    return id;
}

// The slot must hold an object. Position, children and erased flag carry over with the copy.
void Drawing::SetGroups(Slot slot, GroupList groups) {
    assert(objects_[slot]);
    WriteSortTable(slot);
    RecordObject(slot);
    auto changed = std::make_unique<DbObject>(*objects_[slot]);
    changed->groups_ = std::move(groups);
    changed->Refresh();
    // The object keeps its own handle, whatever handle the new groups carry.
    WriteHandle(*changed);
    Install(slot, std::move(changed));
}

void Drawing::SetErased(Slot slot, bool erased) {
    assert(objects_[slot]);
    // Without a real change nothing is recorded, so an undo step around it finds the journal no
    // longer.
    if (objects_[slot]->erased_ == erased)
        return;
    // Also needed when nothing is recorded: Install drops the side table, so the copy must carry
    // the keys in its groups.
    WriteSortTable(slot);
    RecordObject(slot);
    auto changed = std::make_unique<DbObject>(*objects_[slot]);
    changed->erased_ = erased;
    // The object keeps its slot and its place in the container; reindexing takes its name out when
    // it is erased and puts it back when it returns.
    Install(slot, std::move(changed));
}

void Drawing::AddDictionaryEntry(Slot dictionary, std::string_view key, Handle object) {
    assert(objects_[dictionary]);
    // Changed in place, and the journal gets only the position of the new pair, so adding to a
    // long dictionary copies nothing of it.
    DbObject& changed = *objects_[dictionary];
    // The pair goes at the end of the object's own groups: with extended data starting at 10 it
    // takes 10 and 11, and the extended data then starts at 12.
    const std::size_t at = changed.xdataStart_;
    if (recording_)
        journal_.push_back(Record{Record::Kind::DictionaryEntry, {dictionary, nullptr}, {}, at, {}, 0});
    changed.groups_.insert(changed.groups_.begin() + static_cast<std::ptrdiff_t>(at),
                           {Group::Text(3, key), Group::Pointer(350, object)});
    // Type and layer stay; only the extended data moves on (Refresh would read the whole list).
    changed.xdataStart_ += 2;
    if (auto cached = dictionaryKeys_.find(dictionary); cached != dictionaryKeys_.end())
        cached->second.emplace(FoldCase(key), object);
}

// Saves all sections on each call while recording, whether or not the caller then changes them.
// Look through rawSections first and call this only for a real change.
std::vector<RawSection>& Drawing::EditRawSections() {
    if (recording_) {
        Record record{Record::Kind::RawSections, {}, {}, 0, {}, 0};
        record.sections = rawSections_;
        journal_.push_back(std::move(record));
    }
    return rawSections_;
}

void Drawing::SetVariable(const VarDef& def, VarValue value) {
    std::size_t index = VarIndex(def);
    // The old value is recorded even when the new one is equal, so each call lengthens the
    // journal.
    if (recording_) {
        Record record{Record::Kind::Variable, {}, {}, index, variables_.Get(index), 0};
        journal_.push_back(std::move(record));
    }
    variables_.Set(index, std::move(value));
}

Drawing::SortTable& Drawing::LoadSortTable(Slot table) const {
    auto found = sortTables_.find(table);
    if (found != sortTables_.end())
        return found->second;
    SortTable& loaded = sortTables_[table];
    const GroupList& groups = objects_[table]->groups_;
    // Only a 5 directly after a 331 is a sort key; the 5 that holds the table's own handle is
    // passed over. The last pair for an entity wins.
    for (std::size_t i = 0; i + 1 < groups.size(); ++i)
        if (groups[i].code() == 331 && groups[i + 1].code() == 5)
            loaded.keys[groups[i].pointer()] = groups[i + 1].pointer();
    return loaded;
}

// Does nothing unless the table has key changes not yet in its groups. It adds no record, since
// SetSortKey has already recorded each change.
void Drawing::WriteSortTable(Slot table) const {
    auto stale = std::find(staleSortTables_.begin(), staleSortTables_.end(), table);
    if (stale == staleSortTables_.end())
        return;
    staleSortTables_.erase(stale);
    SortTable& sort = sortTables_.at(table);
    sort.stale = false;
    // The groups before the pairs, then a pair per entity off its own handle, in key order.
    DbObject& object = *objects_[table];
    GroupList groups;
    for (const Group& group : object.groups_) {
        if (group.code() == 331)
            break;
        groups.push_back(group);
    }
    std::vector<std::pair<Handle, Handle>> pairs;
    pairs.reserve(sort.keys.size());
    for (const auto& [entity, key] : sort.keys)
        pairs.emplace_back(key, entity);
    // The map has no fixed order, so the pairs are sorted by key and then by entity to give the
    // same groups for the same keys.
    std::sort(pairs.begin(), pairs.end());
    for (const auto& [key, entity] : pairs) {
        groups.push_back(Group::Pointer(331, entity));
        groups.push_back(Group::Pointer(5, key));
    }
    object.groups_ = std::move(groups);
    object.Refresh();
}

// An entity missing from the map sorts by its own handle. The reference lasts only until the table
// gets a new state through Install.
const std::unordered_map<Handle, Handle>& Drawing::SortKeys(Slot table) const {
    return LoadSortTable(table).keys;
}

// Changes a key without a record, as RollBack needs. A key equal to the entity's handle is the
// default and is removed instead of stored.
void Drawing::SetSortKeyQuietly(Slot table, Handle entity, Handle key) {
    SortTable& sort = LoadSortTable(table);
    if (entity == key)
        sort.keys.erase(entity);
    else
        sort.keys[entity] = key;
    // The flag keeps a table from being listed twice, however many keys change before the next
    // write.
    if (!sort.stale) {
        sort.stale = true;
        staleSortTables_.push_back(table);
    }
}

void Drawing::SetSortKey(Slot table, Handle entity, Handle key) {
    assert(objects_[table]);
    const std::unordered_map<Handle, Handle>& keys = LoadSortTable(table).keys;
    auto found = keys.find(entity);
    // An entity without a key counts as having its own handle. Giving 0x2A the key 0x30 records
    // 0x2A as the old key, and the rollback, finding key and entity equal, removes the entry.
    Handle before = found == keys.end() ? entity : found->second;
    if (before == key)
        return;
    if (recording_) {
        Record record{Record::Kind::SortKey, {table, nullptr}, {}, 0, {}, entity, before};
        journal_.push_back(std::move(record));
    }
    SetSortKeyQuietly(table, entity, key);
}

// Puts back states without recording, or the journal would grow while it is being emptied. A size
// at or above the current one changes nothing.
void Drawing::RollBack(std::size_t size) {
    while (journal_.size() > size) {
        Record record = std::move(journal_.back());
        journal_.pop_back();
        switch (record.kind) {
        case Record::Kind::Object:
            Install(record.object.slot, std::move(record.object.before));
            break;
        case Record::Kind::Tail: {
            std::vector<Slot>& slots = containers_[record.tail.container].slots;
            // Cuts back to the saved length, then appends what stood behind it: 4 slots and the
            // ENDBLK make 5 again.
            slots.resize(record.tail.size);
            slots.insert(slots.end(), record.tail.removed.begin(), record.tail.removed.end());
            break;
        }
        case Record::Kind::NewContainer:
            if (record.variable < static_cast<std::size_t>(kTableCount))
                tables_[record.variable] = 0;
            // Records made after this one are already undone, so the container to remove is the
            // last.
            containers_.pop_back();
            break;
        case Record::Kind::NewBlock:
            blockByContainer_.erase(blocks_.back().container);
            blocks_.pop_back();
            break;
        case Record::Kind::Variable:
            variables_.Set(record.variable, std::move(record.value));
            break;
        case Record::Kind::Seed:
            handleSeed_ = record.seed;
            break;
        case Record::Kind::SortKey:
            // For this kind of record the seed field holds the entity's handle and the key field
            // its old key.
            SetSortKeyQuietly(record.object.slot, record.seed, record.key);
            break;
        case Record::Kind::DictionaryEntry: {
            DbObject& dictionary = *objects_[record.object.slot];
            // Later changes are already undone, so the recorded position points at the same pair
            // again.
            auto at = dictionary.groups_.begin() + static_cast<std::ptrdiff_t>(record.variable);
            dictionary.groups_.erase(at, at + 2);
            dictionary.xdataStart_ -= 2;
            // The removed key may have repeated an earlier one, so the map is dropped and built
            // anew at the next lookup.
            dictionaryKeys_.erase(record.object.slot);
            break;
        }
        case Record::Kind::RawSections:
            rawSections_ = std::move(record.sections);
            break;
        }
    }
}

} // namespace host
