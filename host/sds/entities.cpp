// sds_entget, sds_entgetx, sds_entmod, sds_entmake, sds_entmakex, sds_entdel, sds_entnext,
// sds_entlast, sds_entupd, sds_handent.
#include "host/calllog.h"

#include "commands/undo.h"
#include "database/default_groups.h"
#include "database/dimstyle_arrows.h"
#include "database/mtext_direction.h"

#include "host/entity_data.h"
#include "host/resbuf.h"
#include "host/session.h"

#include "selection/wildcard.h"

#include <sds.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace host {

namespace {

Session& TheSession() { return Session::Get(); }

// Records the reason in the session and gives STATUS_ERROR, so a refusal fits in one return
// statement. The functions that return a list set the errno themselves and give null.
int Fail(int errnoValue) {
    TheSession().SetErrno(errnoValue);
    return STATUS_ERROR;
}

// The container decides, not the type name: an object is an entity when it sits in an entity list
// or in a block definition. Objects held elsewhere pass the layer checks untested.
bool IsEntity(const Drawing& drawing, const DbObject& object) {
    ContainerKind kind = drawing.container(object.container()).kind;
    return kind == ContainerKind::Entities || kind == ContainerKind::Block;
}

// Entities on locked layers cannot be changed; records and other objects carry no layer.
bool EntityOnLockedLayer(const Drawing& drawing, const DbObject& object) {
    return IsEntity(drawing, object) && OnLockedLayer(drawing, object);
}

// The BLOCK entity is the first object of its container, at position 0 and without a parent.
// CommitBlock relies on the same order when it takes the front slot.
bool IsBlockBegin(const Drawing& drawing, const DbObject& object) {
    return drawing.container(object.container()).kind == ContainerKind::Block && object.position() == 0 &&
           !object.parent();
}

// Builds the list for one object: a -1 node with its name, its groups up to the extended data, and
// for some types a -2 node. `tail` is left pointing at the last `next` field, so sds_entgetx can
// append without walking the list again. The nodes are new and pass to the caller.
ResultBuffer* ListOf(const Drawing& drawing, Slot slot, ResultBuffer**& tail) {
    const DbObject& object = *drawing.Object(slot);
    ResultBuffer* head = NewNode(-1);
    head->value.name = Session::NameOf(drawing, slot);
    tail = &head->next;
    const bool isGroup = object.type() == "GROUP";
    // Groups the format defaults and the file left out are given as the format means them.
    std::optional<GroupList> completed = CompletedGroups(drawing, object);
    const GroupList& groups = completed ? *completed : object.groups();
    // The end must come from the same list that is walked. Completed groups can be more numerous
    // than the stored ones, and the stored index would then cut the list short.
    const std::size_t end = completed ? XdataStart(*completed) : object.xdataStart();
    for (std::size_t i = 0; i < end; ++i) {
        const Group& group = groups[i];
        // A group lists its members that are still there.
        if (isGroup && group.code() == 340) {
            const DbObject* member = drawing.Object(drawing.FindHandle(group.pointer()));
            if (!member || member->erased())
                continue;
        }
        *tail = NodeFromGroup(drawing, group);
        // Angles are stored in degrees but handed out in radians, so a stored 90 is given as about
        // 1.5708.
        if (group.kind() == ValueKind::Real && IsDegreeAngle(object.type(), group.code()))
            (*tail)->value.real = DegreesToRadians(group.real());
        tail = &(*tail)->next;
    }
    // The -2 node links related entities: a BLOCK names the entity that follows it in its
    // definition, and a SEQEND names the entity it closes. Slot 0 means there is nothing to name,
    // and the node is left out.
    Slot extra = 0;
    if (IsBlockBegin(drawing, object))
        extra = drawing.NextEntity(slot);
    else if (object.type() == "SEQEND")
        extra = object.parent();
    if (extra) {
        *tail = NewNode(-2);
        (*tail)->value.name = Session::NameOf(drawing, extra);
        tail = &(*tail)->next;
    }
    return head;
}

// One matching pattern is enough, and case is ignored. A null or empty list matches nothing, so
// sds_entgetx then gives the same list as sds_entget.
bool MatchesApplication(std::string_view name, const ResultBuffer* applications) {
    for (const ResultBuffer* node = applications; node; node = node->next) {
        if (node->type != TYPE_STRING || !node->value.string)
            continue;
        if (WildcardPattern(node->value.string, WildcardPattern::Case::Insensitive).Matches(name))
            return true;
    }
    return false;
}

// The type named by group 0 of a list, wherever it stands.
std::string TypeOfList(const ResultBuffer* list) {
    for (const ResultBuffer* node = list; node; node = node->next)
        if ((node->type == 0 || node->type == TYPE_GROUP0) && node->value.string)
            return node->value.string;
    return {};
}

// --- The entity being made part by part: a complex entity, or a block definition.

struct PendingComplex {
    // For a simple entity this is the whole entity; for a complex one it is the POLYLINE or INSERT
    // that the parts belong to. Its first group is the type, which MakeEntity reads to check that
    // a part fits.
    GroupList main;
    std::vector<GroupList> parts; // VERTEX or ATTRIB lists, then SEQEND
};

// The definition is held as plain group lists until ENDBLK arrives. Nothing of it is in the
// drawing before then, so giving it up means just dropping this object.
struct PendingBlock {
    GroupList block;
    std::vector<PendingComplex> entities; // each made entity; simple ones have no parts
};

// Both members can be set at once, when a polyline or an insert with attributes is being made
// inside a block definition. The complex entity then moves into the block at its SEQEND.
struct Pending {
    // The id of the drawing the parts were begun in. Clear leaves it alone, and MakeEntity sets it
    // when the active drawing differs.
    std::int32_t drawing = 0;
    std::optional<PendingComplex> complex;
    std::optional<PendingBlock> block;

    void Clear() {
        complex.reset();
        block.reset();
    }
};

// One object serves the whole process and lives on between calls, which is what lets a client send
// a polyline or a block as a series of sds_entmake calls.
Pending& ThePending() {
    static Pending pending;
    return pending;
}

// Makes the layers a list names that the drawing lacks.
void MakeMissingLayer(Drawing& drawing, const GroupList& groups) {
    std::string layer = MissingLayer(drawing, groups);
    if (!layer.empty())
        MakeLayer(drawing, layer);
}

// Adds a made entity (with its parts) to a container; gives its slot.
Slot Commit(Drawing& drawing, ContainerId container, PendingComplex entity, Handle owner) {
    // The layer is made before the entity is appended, so the entity does not enter the drawing
    // naming a layer that is absent. The main entity goes in ahead of its parts because they need
    // its handle as their owner.
    MakeMissingLayer(drawing, entity.main);
    SetOwner(drawing, entity.main, owner);
    Slot main = drawing.Append(container, std::move(entity.main));
    Handle mainHandle = drawing.Object(main)->handle();
    for (GroupList& part : entity.parts) {
        MakeMissingLayer(drawing, part);
        SetOwner(drawing, part, mainHandle);
        drawing.AppendChild(main, std::move(part));
    }
    return main;
}

// Group 67 with the value 1 selects paper space; a missing group or another value means model
// space. Gives 0 when the space or its record is not found.
Handle SpaceRecord(const Drawing& drawing, const GroupList& groups) {
    const Group* paper = FirstGroup(groups, 67);
    const BlockDef* space =
        drawing.FindBlock(paper && paper->integer() == 1 ? "*Paper_Space" : "*Model_Space");
    return space && space->record ? drawing.Object(space->record)->handle() : 0;
}

// An anonymous block name ("*U", "*D", ...) made unique: "*U" followed by the next free number.
std::string UniqueAnonymousName(const Drawing& drawing, std::string_view name) {
    std::string prefix(name.substr(0, 2));
    // Takes the lowest free number: with "*U1" and "*U3" in the drawing, "*U" becomes "*U2".
    for (int n = 1;; ++n) {
        std::string candidate = prefix + std::to_string(n);
        if (!drawing.FindBlock(candidate))
            return candidate;
    }
}

// Matches just a star and one letter, so "*U" asks for a new name while "*U3" is taken as a name
// already chosen. The cast is needed because isalpha is undefined for negative char values.
bool IsAnonymousRequest(std::string_view name) {
    return name.size() == 2 && name[0] == '*' && std::isalpha(static_cast<unsigned char>(name[1]));
}

// Makes the pending block definition from its ENDBLK list; redefines an existing one.
Slot CommitBlock(Drawing& drawing, PendingBlock block, GroupList endblk) {
    // Group 2 must be present here; MakeEntity has refused a BLOCK without it. The name is copied
    // because the groups are rewritten and then moved away.
    std::string name(FirstGroup(block.block, 2)->text());
    if (IsAnonymousRequest(name)) {
        name = UniqueAnonymousName(drawing, name);
        // Groups 2 and 3 both carry the block's name, so both get the unique one.
        for (Group& group : block.block)
            if (group.code() == 2 || group.code() == 3)
                group = Group::Text(group.code(), name);
    }
    Handle recordHandle = 0;
    ContainerId container =
        BeginBlockDefinition(drawing, std::move(block.block), std::move(endblk), &recordHandle);
    Slot begin = drawing.container(container).slots.front();
    for (PendingComplex& entity : block.entities)
        Commit(drawing, container, std::move(entity), recordHandle);
    return begin;
}

// sds_entmake and sds_entmakex: one part of the drawing, or of the entity or block being made.
int MakeEntity(const ResultBuffer* list, EntityName* result) {
    // Handles one list of a possible series. `result` is written when something enters the
    // drawing; a list that is merely kept for later gives STATUS_OK and leaves it as it was. Past
    // the check for a drawing, each refusal drops everything pending, the enclosing block
    // included, so the client has to start again from the BLOCK or the header entity.
    Session& session = TheSession();
    Drawing* drawing = session.active();
    if (!drawing)
        return Fail(kErrnoInvalidName);
    Pending& pending = ThePending();
    // Pending lists were checked against the drawing they were begun in, so they are not carried
    // over when another drawing becomes active.
    if (pending.drawing != drawing->id()) {
        pending.Clear();
        pending.drawing = drawing->id();
    }
    std::string type = TypeOfList(list);
    ListGroups given;
    int errnoValue = 0;
    // The type may stand anywhere in the given list, but after conversion it must be the first
    // group, since later steps read it from the front. The emptiness test has to precede front().
    // A failure that left no errno of its own is reported as a bad entity type.
    if (type.empty() || !GroupsFromList(*drawing, list, type, nullptr, given, errnoValue) ||
        given.main.empty() || given.main.front().code() != 0) {
        pending.Clear();
        return Fail(errnoValue ? errnoValue : kErrnoBadEntityType);
    }
    GroupList groups = std::move(given.main);
    DropStructure(groups);
    if (type == "MTEXT")
        TakeMTextDirection(groups);
    std::optional<Refusal> refusal;
    if (type == "BLOCK") {
        const Group* name = FirstGroup(groups, 2);
        if (pending.block || pending.complex || !name ||
            (!IsAnonymousRequest(name->text()) && !IsValidSymbolName(name->text(), true))) {
            pending.Clear();
            return Fail(name ? kErrnoInvalidBlockDefinition : kErrnoInvalidBlockName);
        }
        if (!FirstGroup(groups, 3))
            groups.push_back(Group::Text(3, name->text()));
        if (!FirstGroup(groups, 70))
            groups.push_back(Group::Integer(70, IsAnonymousRequest(name->text()) ? 1 : 0));
        if (!FirstGroup(groups, 10))
            groups.push_back(Group::Point(10, 0, 0, 0));
        if (!FirstGroup(groups, 1))
            groups.push_back(Group::Text(1, ""));
        refusal = CompleteNewObject(*drawing, groups, 0);
        if (refusal) {
            pending.Clear();
            return Fail(refusal->errnoValue);
        }
        pending.block = PendingBlock{std::move(groups), {}};
        return STATUS_OK;
    }
    if (type == "ENDBLK") {
        if (!pending.block || pending.complex) {
            pending.Clear();
            return Fail(pending.complex ? kErrnoIncompleteComplex : kErrnoInvalidBlockDefinition);
        }
        refusal = CompleteNewObject(*drawing, groups, 0);
        if (refusal) {
            pending.Clear();
            return Fail(refusal->errnoValue);
        }
        // The block is moved out first because Clear destroys the pending one.
        PendingBlock block = std::move(*pending.block);
        pending.Clear();
        Slot begin = CommitBlock(*drawing, std::move(block), std::move(groups));
        if (result)
            *result = Session::NameOf(*drawing, begin);
        return STATUS_OK;
    }

    std::optional<Table> table;
    ObjectRole role = RoleOfType(type, &table);
    // Table records and plain objects may not come between the parts of a series. Sending one
    // while a block is open loses the block as well as the record.
    if (role != ObjectRole::Entity && (pending.block || pending.complex)) {
        pending.Clear();
        return Fail(kErrnoBadEntityType);
    }
    if (role == ObjectRole::Object) {
        Handle owner = 0;
        // The first 330 node decides the owner. If it names nothing, or an object of another
        // drawing, the owner is 0.
        for (const ResultBuffer* node = list; node; node = node->next)
            if (node->type == 330) {
                ObjectRef ref = session.Resolve(node->value.name);
                owner = ref && ref.drawing == drawing ? ref.object->handle() : 0;
                break;
            }
        refusal = CompleteNewObject(*drawing, groups, owner);
    } else
        refusal = CompleteNewObject(*drawing, groups, 0);
    // Each check runs only while nothing has been refused, so the first reason is the one
    // reported. The new object is appended after all of them.
    if (!refusal && given.hasXdata)
        refusal = MergeXdata(*drawing, groups, given.xdata);
    if (!refusal && table == Table::Dimstyle)
        refusal = CheckDimstyleArrows(*drawing, groups);
    if (refusal) {
        pending.Clear();
        return Fail(refusal->errnoValue);
    }

    if (role == ObjectRole::Record) {
        if (table == Table::Dimstyle)
            StoreDimstyleArrows(*drawing, groups);
        // Dereferencing `table` depends on RoleOfType filling it in for the Record role. The
        // arrows are stored before this line because the groups are moved away here.
        Slot slot = AppendRecord(*drawing, *table, std::move(groups));
        if (result)
            *result = Session::NameOf(*drawing, slot);
        return STATUS_OK;
    }
    if (role == ObjectRole::Object) {
        Slot slot = drawing->Append(Drawing::kObjects, std::move(groups));
        if (result)
            *result = Session::NameOf(*drawing, slot);
        return STATUS_OK;
    }

    // Entities: parts of a complex entity, its end, or a simple entity.
    auto place = [&](PendingComplex entity) -> Slot {
        // Inside a block definition the entity waits in the pending block, and slot 0 tells the
        // caller that it has no name yet. Otherwise it joins the drawing at once, owned by the
        // record of its space.
        if (pending.block) {
            pending.block->entities.push_back(std::move(entity));
            return 0;
        }
        Handle owner = SpaceRecord(*drawing, entity.main);
        return Commit(*drawing, Drawing::kEntities, std::move(entity), owner);
    };
    if (type == "VERTEX" || type == "ATTRIB") {
        std::string_view expected = type == "VERTEX" ? "POLYLINE" : "INSERT";
        // A VERTEX needs an open POLYLINE and an ATTRIB an open INSERT; an ATTRIB sent after a
        // POLYLINE drops the pending work.
        if (!pending.complex || pending.complex->main.front().text() != expected) {
            pending.Clear();
            return Fail(kErrnoBadPolyline);
        }
        pending.complex->parts.push_back(std::move(groups));
        return STATUS_OK;
    }
    if (type == "SEQEND") {
        if (!pending.complex) {
            pending.Clear();
            return Fail(kErrnoIncompleteComplex);
        }
        // Just the complex entity leaves the pending state; a block around it stays open and
        // receives the entity through `place`. The SEQEND is added as the last part, so Commit
        // appends it after the vertices or attributes.
        PendingComplex entity = std::move(*pending.complex);
        pending.complex.reset();
        entity.parts.push_back(std::move(groups));
        Slot slot = place(std::move(entity));
        if (result && slot)
            *result = Session::NameOf(*drawing, slot);
        return STATUS_OK;
    }
    // Until SEQEND arrives, nothing but parts may follow a complex header. A LINE sent after a
    // POLYLINE ends up here.
    if (pending.complex) {
        pending.Clear();
        return Fail(kErrnoIncompleteComplex);
    }
    // A POLYLINE always waits for its SEQEND. An INSERT waits only when group 66 is 1; without it
    // the insert is placed immediately as a simple entity.
    const Group* follows = FirstGroup(groups, 66);
    if (type == "POLYLINE" || (type == "INSERT" && follows && follows->integer() == 1)) {
        pending.complex = PendingComplex{std::move(groups), {}};
        return STATUS_OK;
    }
    Slot slot = place(PendingComplex{std::move(groups), {}});
    if (result && slot)
        *result = Session::NameOf(*drawing, slot);
    return STATUS_OK;
}

} // namespace

ResultBuffer* ObjectList(const Drawing& drawing, Slot slot) {
    ResultBuffer** tail = nullptr;
    return ListOf(drawing, slot, tail);
}

} // namespace host

using namespace host;

extern "C" {

ResultBuffer* sds_entget(const EntityName* entity) {
    LogCall("sds_entget", [&] { return std::vector<std::string>{FormatName(entity)}; });
    ObjectRef ref = TheSession().Resolve(entity);
    if (!ref || ref.object->erased()) {
        TheSession().SetErrno(kErrnoInvalidName);
        return nullptr;
    }
    return ObjectList(*ref.drawing, ref.slot);
}

ResultBuffer* sds_entgetx(const EntityName* entity, const ResultBuffer* applications) {
    LogCall("sds_entgetx", [&] {
        return std::vector<std::string>{FormatName(entity), FormatList(applications)};
    });
    ObjectRef ref = TheSession().Resolve(entity);
    if (!ref || ref.object->erased()) {
        TheSession().SetErrno(kErrnoInvalidName);
        return nullptr;
    }
    ResultBuffer** tail = nullptr;
    ResultBuffer* head = ListOf(*ref.drawing, ref.slot, tail);
    const GroupList& groups = ref.object->groups();
    // `marked` makes the -3 node appear once, ahead of the first matching application, and not at
    // all when none matches. `taking` holds from one 1001 group to the next: with data of A and
    // then B stored and a filter of "B", the groups of A are passed over and the list gains -3,
    // the 1001 of B and the groups after it.
    bool marked = false;
    bool taking = false;
    for (std::size_t i = ref.object->xdataStart(); i < groups.size(); ++i) {
        if (groups[i].code() == 1001)
            taking = MatchesApplication(groups[i].text(), applications);
        if (!taking)
            continue;
        if (!marked) {
            *tail = NewNode(-3);
            tail = &(*tail)->next;
            marked = true;
        }
        *tail = NodeFromGroup(*ref.drawing, groups[i]);
        tail = &(*tail)->next;
    }
    return head;
}

// Applies the given groups to a copy, `edited`, and tests that copy. The object receives it in
// SetGroups near the end, after the last refusal, so a failed call leaves the object's own groups
// unchanged. A new check belongs before the undo step.
int sds_entmod(const ResultBuffer* list) {
    LogCall("sds_entmod", [&] { return std::vector<std::string>{FormatList(list)}; });
    Session& session = TheSession();
    const ResultBuffer* nameNode = list;
    // The -1 node may stand anywhere in the list; the first one names the object to change.
    while (nameNode && nameNode->type != -1)
        nameNode = nameNode->next;
    if (!nameNode)
        return Fail(kErrnoInvalidName);
    ObjectRef ref = session.Resolve(nameNode->value.name);
    if (!ref)
        return Fail(kErrnoInvalidName);
    Drawing& drawing = *ref.drawing;
    const DbObject& object = *ref.object;
    if (object.erased())
        return Fail(kErrnoModifyDeleted);
    if (object.type() == "SEQEND")
        return Fail(kErrnoModifySequenceEnd);
    // This looks at the layer the entity is on now, before the edit, so an entity cannot be taken
    // off a locked layer by changing its group 8.
    if (EntityOnLockedLayer(drawing, object))
        return Fail(kErrnoLockedLayer);
    ListGroups given;
    int errnoValue = 0;
    if (!GroupsFromList(drawing, list, object.type(), &object, given, errnoValue))
        return Fail(errnoValue);
    const bool mtext = object.type() == "MTEXT";
    // EditedGroups consumes `given.main`, yet the MTEXT step after it needs to know what the
    // caller gave, hence the copy. Other types do without it.
    GroupList givenGroups = mtext ? given.main : GroupList{};
    GroupList edited;
    if (std::optional<Refusal> refusal = EditedGroups(drawing, object, std::move(given.main), edited))
        return Fail(refusal->errnoValue);
    if (mtext)
        KeepMTextDirectionInStep(object.groups(), givenGroups, edited);

    std::optional<Table> table;
    ObjectRole role = RoleOfType(object.type(), &table);
    if (role == ObjectRole::Entity && IsEntity(drawing, object)) {
        // Only the form of the layer name is tested, because a layer that does not exist is made
        // further down. A linetype, by contrast, must already exist unless it is BYLAYER or
        // BYBLOCK.
        if (const Group* layer = FirstGroup(edited, 8); layer && !IsValidSymbolName(layer->text(), true))
            return Fail(kErrnoBadLayer);
        if (const Group* linetype = FirstGroup(edited, 6))
            if (!EqualNoCase(linetype->text(), "BYLAYER") && !EqualNoCase(linetype->text(), "BYBLOCK") &&
                !drawing.FindRecord(Table::Ltype, linetype->text()))
                return Fail(kErrnoBadLinetype);
        // Accepts 0 to 256 when the group is present, so -1 and 257 are both refused.
        if (const Group* colour = FirstGroup(edited, 62);
            colour && (colour->integer() < 0 || colour->integer() > 256))
            return Fail(kErrnoBadColour);
        // An INSERT must name a block that exists, and a missing name is refused too. The other
        // groups tested here may be absent.
        if (object.type() == "INSERT")
            if (const Group* block = FirstGroup(edited, 2); !block || !drawing.FindBlock(block->text()))
                return Fail(kErrnoInvalidBlockName);
        if (object.type() == "TEXT" || object.type() == "MTEXT" || object.type() == "ATTDEF" ||
            object.type() == "ATTRIB")
            if (const Group* style = FirstGroup(edited, 7);
                style && !drawing.FindRecord(Table::Style, style->text()))
                return Fail(kErrnoBadTextStyle);
    }
    if (role == ObjectRole::Record) {
        const Group* name = FirstGroup(edited, 2);
        std::string_view oldName = object.Text(2);
        if (!name || !IsValidSymbolName(name->text(), true))
            return Fail(kErrnoInvalidSymbolName);
        // A change of case alone skips these tests: turning "Walls" into "WALLS" would otherwise
        // find the record itself and be refused as a duplicate. Layer "0" cannot be given another
        // name.
        if (!EqualNoCase(name->text(), oldName)) {
            if (drawing.FindRecord(*table, name->text()))
                return Fail(kErrnoInvalidSymbolName);
            if (*table == Table::Layer && oldName == "0")
                return Fail(kErrnoInvalidSymbolName);
        }
        if (table == Table::Dimstyle)
            if (std::optional<Refusal> refusal = CheckDimstyleArrows(drawing, edited))
                return Fail(refusal->errnoValue);
    }
    if (IsBlockBegin(drawing, object)) {
        // A block may keep its own name, whatever the case, but may not take the name of another
        // block. A missing name gives the same errno.
        const Group* name = FirstGroup(edited, 2);
        if (!name || (!EqualNoCase(name->text(), object.Text(2)) && drawing.FindBlock(name->text())))
            return Fail(kErrnoDuplicateBlockName);
    }
    // The extended data as stored, then the applications the list names.
    edited.insert(edited.end(), object.groups().begin() + static_cast<std::ptrdiff_t>(object.xdataStart()),
                  object.groups().end());
    if (given.hasXdata)
        if (std::optional<Refusal> refusal = MergeXdata(drawing, edited, given.xdata))
            return Fail(refusal->errnoValue);
    // One undo step for the whole change: a layer made for it included.
    UndoStep step(drawing, "ENTMOD");
    // Held back until the last refusal is behind, so that a failed call does not leave a new layer
    // in the drawing.
    if (role == ObjectRole::Entity && IsEntity(drawing, object))
        MakeMissingLayer(drawing, edited);
    if (table == Table::Dimstyle)
        StoreDimstyleArrows(drawing, edited);
    // When the edit changes nothing, the stored groups are not rewritten and no references are
    // renamed.
    if (edited == object.groups())
        return STATUS_OK;
    // A record or block that takes a new name takes its references along.
    std::string oldName(object.Text(2));
    std::optional<Table> renamed;
    // This comparison is exact, unlike the duplicate test above, so a change of case alone is also
    // passed on to the references. For an entity such as an INSERT, group 2 names a block it uses;
    // neither branch applies and nothing is renamed.
    if (const Group* name = FirstGroup(edited, 2); name && name->text() != oldName) {
        if (role == ObjectRole::Record && table != Table::Appid && table != Table::Dimstyle)
            renamed = table;
        else if (IsBlockBegin(drawing, object))
            renamed = Table::BlockRecord;
    }
    // The new name is copied because the next line moves `edited` away; the old one was copied
    // because SetGroups replaces the groups it came from.
    std::string newName = renamed ? std::string(FirstGroup(edited, 2)->text()) : std::string();
    drawing.SetGroups(ref.slot, std::move(edited));
    if (renamed)
        RenameReferences(drawing, *renamed, oldName, newName);
    return STATUS_OK;
}

// Each change through these functions is one undo step (a complex entity at its SEQEND, a block
// definition at its ENDBLK: the parts before change nothing).
int sds_entmake(const ResultBuffer* list) {
    LogCall("sds_entmake", [&] { return std::vector<std::string>{FormatList(list)}; });
    Drawing* drawing = TheSession().active();
    if (!drawing)
        return Fail(kErrnoInvalidName);
    UndoStep step(*drawing, "ENTMAKE");
    return MakeEntity(list, nullptr);
}

int sds_entmakex(const ResultBuffer* list, EntityName* result) {
    LogCall("sds_entmakex", [&] { return std::vector<std::string>{FormatList(list)}; });
    Drawing* drawing = TheSession().active();
    if (!drawing)
        return Fail(kErrnoInvalidName);
    UndoStep step(*drawing, "ENTMAKE");
    // Starts as a zero name and stays so when the list was only kept for a later SEQEND or ENDBLK.
    // The caller then gets STATUS_OK with a zero name, which sds_entnext would read as a request
    // for the first entity.
    EntityName made{{0, 0}};
    int status = MakeEntity(list, &made);
    if (status == STATUS_OK && result)
        *result = made;
    return status;
}

// Works as a switch: a second call on the same name brings the entity back, which is why an erased
// object is not refused.
int sds_entdel(const EntityName* entity) {
    LogCall("sds_entdel", [&] { return std::vector<std::string>{FormatName(entity)}; });
    ObjectRef ref = TheSession().Resolve(entity);
    // Parts such as vertices and attributes have a parent and cannot be deleted alone. Table
    // records, BLOCK and ENDBLK are refused just below, with the same errno.
    if (!ref || ref.object->parent())
        return Fail(kErrnoInvalidName);
    std::optional<Table> table;
    if (RoleOfType(ref.object->type(), &table) == ObjectRole::Record ||
        IsBlockBegin(*ref.drawing, *ref.object) || ref.object->type() == "ENDBLK")
        return Fail(kErrnoInvalidName);
    if (EntityOnLockedLayer(*ref.drawing, *ref.object))
        return Fail(kErrnoLockedLayer);
    UndoStep step(*ref.drawing, "ENTDEL");
    ref.drawing->SetErased(ref.slot, !ref.object->erased());
    return STATUS_OK;
}

int sds_entnext(const EntityName* entity, EntityName* next) {
    LogCall("sds_entnext", [&] { return std::vector<std::string>{FormatName(entity)}; });
    Session& session = TheSession();
    Drawing* drawing = nullptr;
    Slot found = 0;
    bool inBlock = false;
    // A null pointer or an all-zero name starts the walk at the first entity of the active
    // drawing. Otherwise the walk stays in the drawing that the name belongs to.
    if (!entity || (entity->word[0] == 0 && entity->word[1] == 0)) {
        drawing = session.active();
        if (!drawing)
            return Fail(kErrnoInvalidName);
        found = drawing->FirstEntity();
    } else {
        ObjectRef ref = session.Resolve(entity);
        if (!ref)
            return Fail(kErrnoInvalidName);
        drawing = ref.drawing;
        Slot from = ref.slot;
        // A BLOCK_RECORD walks its definition as its BLOCK entity does.
        if (ref.object->type() == "BLOCK_RECORD")
            for (const BlockDef& block : drawing->blocks())
                if (block.record == ref.slot)
                    from = block.block;
        // Taken from `from` rather than from the given object, so a walk begun at a BLOCK_RECORD
        // counts as being inside a block. The end of a definition then sets a different errno from
        // the end of the drawing's entities.
        inBlock = drawing->container(drawing->Object(from)->container()).kind == ContainerKind::Block;
        found = drawing->NextEntity(from);
    }
    if (!found)
        return Fail(inBlock ? 9 : kErrnoEndOfEntities);
    if (next)
        *next = Session::NameOf(*drawing, found);
    return STATUS_OK;
}

int sds_entlast(EntityName* result) {
    LogCall("sds_entlast");
    Drawing* drawing = TheSession().active();
    // Without an active drawing the slot is 0, so that case and an empty drawing share one errno.
    Slot last = drawing ? drawing->LastEntity() : 0;
    if (!last)
        return Fail(kErrnoNoLastEntity);
    if (result)
        *result = Session::NameOf(*drawing, last);
    return STATUS_OK;
}

// Changes nothing in the drawing; it just confirms that the name belongs to an object that is not
// erased.
int sds_entupd(const EntityName* entity) {
    LogCall("sds_entupd", [&] { return std::vector<std::string>{FormatName(entity)}; });
    ObjectRef ref = TheSession().Resolve(entity);
    if (!ref || ref.object->erased())
        return Fail(kErrnoInvalidName);
    return STATUS_OK;
}

int sds_handent(const char* handle, EntityName* result) {
    LogCall("sds_handent", [&] { return std::vector<std::string>{QuoteArgument(handle)}; });
    Drawing* drawing = TheSession().active();
    if (!drawing || !handle || !*handle)
        return Fail(kErrnoInvalidHandle);
    char* end = nullptr;
    // Handles are hexadecimal, so "1F" means 31. Text left over after the digits, as in "1G",
    // makes the handle invalid, and so do zero and values from kHiddenHandles up.
    Handle value = std::strtoull(handle, &end, 16);
    if (*end != '\0' || value == 0 || value >= Drawing::kHiddenHandles)
        return Fail(kErrnoInvalidHandle);
    // An erased object is not turned away here: its name is given as long as its handle is found,
    // and sds_entdel can then restore it.
    Slot slot = drawing->FindHandle(value);
    if (!slot)
        return Fail(kErrnoInvalidHandle);
    if (result)
        *result = Session::NameOf(*drawing, slot);
    return STATUS_OK;
}

} // extern "C"
