// DRAWORDER: objects moved to the front or back of their space's draw order, or just above or
// under reference objects. The order is the space's SORTENTSTABLE ("ACAD_SORTENTS" in the
// extension dictionary of its block record), made on first use: pairs of an entity and its sort
// handle; an entity it does not list sorts by its own handle. A release 12 drawing keeps no order.
#include "commands/commands.h"
#include "commands/entity_edit.h"

#include "host/entity_data.h"

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <unordered_set>

namespace host {

namespace {

constexpr const char* kExtensionDictionary = "{ACAD_XDICTIONARY";

// The extension dictionary of an object, or 0.
Slot ExtensionDictionary(const Drawing& drawing, Slot slot) {
    const GroupList& groups = drawing.Object(slot)->groups();
    for (std::size_t i = 0; i + 1 < groups.size(); ++i)
        if (groups[i].code() == 102 && groups[i].text() == kExtensionDictionary &&
            groups[i + 1].code() == 360)
            return drawing.FindHandle(groups[i + 1].pointer());
    return 0;
}

// The record's extension dictionary, made when it has none.
Slot MadeExtensionDictionary(Drawing& drawing, Slot record) {
    if (Slot existing = ExtensionDictionary(drawing, record))
        return existing;
    Handle recordHandle = drawing.Object(record)->handle();
    Slot dictionary =
        AppendOwnedObject(drawing, {Group::Text(0, "DICTIONARY"), Group::Integer(281, 1)}, recordHandle);
    if (!dictionary)
        return 0;
    GroupList groups = drawing.Object(record)->groups();
    std::size_t at = 1;
    while (at < groups.size() && groups[at].code() == 5)
        ++at;
    // After a reactor block, where the format keeps the extension dictionary.
    if (at < groups.size() && groups[at].code() == 102 && groups[at].text() == "{ACAD_REACTORS")
        while (at < groups.size() && !(groups[at].code() == 102 && groups[at].text() == "}"))
            ++at;
    if (at < groups.size() && groups[at].code() == 102 && groups[at].text() == "}")
        ++at;
    groups.insert(groups.begin() + static_cast<std::ptrdiff_t>(at),
                  {Group::Text(102, kExtensionDictionary),
                   Group::Pointer(360, drawing.Object(dictionary)->handle()), Group::Text(102, "}")});
    drawing.SetGroups(record, std::move(groups));
    return dictionary;
}

// The draw order of one space: its SORTENTSTABLE and the sort handles it lists, which the drawing
// keeps in memory between runs (a run costs what it moves, Back and Under excepted: they give the
// space's keys out again in the new order).
class SpaceOrder {
public:
    SpaceOrder(Drawing& drawing, bool paperSpace) : drawing_(drawing), paperSpace_(paperSpace) {}

    // Reads the table of the space, making it when `make` is set; false when the space has none.
    bool Open(bool make) {
        Slot record = drawing_.FindRecord(Table::BlockRecord, paperSpace_ ? "*Paper_Space" : "*Model_Space");
        if (!record)
            return false;
        Slot dictionary =
            make ? MadeExtensionDictionary(drawing_, record) : ExtensionDictionary(drawing_, record);
        if (!dictionary)
            return false;
        table_ = drawing_.DictionaryEntry(dictionary, "ACAD_SORTENTS");
        if (!table_ && make) {
            Handle dictionaryHandle = drawing_.Object(dictionary)->handle();
            table_ = AppendOwnedObject(drawing_, {Group::Text(0, "SORTENTSTABLE")}, dictionaryHandle);
            if (!table_)
                return false;
            EnsureClass(drawing_, {"SORTENTSTABLE", "AcDbSortentsTable", 0, false});
            GroupList groups = drawing_.Object(table_)->groups();
            groups.push_back(Group::Pointer(330, drawing_.Object(record)->handle()));
            drawing_.SetGroups(table_, std::move(groups));
            drawing_.AddDictionaryEntry(dictionary, "ACAD_SORTENTS", drawing_.Object(table_)->handle());
        }
        return table_ != 0;
    }

    Handle KeyOf(Handle entity) const {
        const std::unordered_map<Handle, Handle>& keys = drawing_.SortKeys(table_);
        auto found = keys.find(entity);
        return found == keys.end() ? entity : found->second;
    }

    // The handles in draw order.
    void Sort(std::vector<Handle>& handles) const {
        std::stable_sort(handles.begin(), handles.end(),
                         [&](Handle a, Handle b) { return KeyOf(a) < KeyOf(b); });
    }

    // Puts `moved` above every entity, in their order: keys from the handle seed, above all keys.
    void ToFront(std::vector<Handle> moved) {
        Sort(moved);
        for (Handle entity : moved)
            drawing_.SetSortKey(table_, entity, drawing_.NewHandle());
    }

    // Whether `entity` lies above every entity: it holds the last key given.
    bool IsTopmost(Handle entity) const { return KeyOf(entity) + 1 == drawing_.handleSeed(); }

    // Reorders the whole space: `moved` taken out and put back before position `before` of the rest
    // (the index of the rest's entity they go under; the rest's size for the top). The keys already
    // held are given out again in the new order.
    void Place(const std::vector<Handle>& moved,
               const std::function<std::size_t(const std::vector<Handle>&)>& before) {
        std::vector<Handle> all = SpaceEntities();
        Sort(all);
        std::vector<Handle> keys;
        keys.reserve(all.size());
        for (Handle entity : all)
            keys.push_back(KeyOf(entity));
        std::unordered_set<Handle> movedSet(moved.begin(), moved.end());
        std::vector<Handle> rest, inOrder;
        for (Handle entity : all)
            (movedSet.count(entity) ? inOrder : rest).push_back(entity);
        std::size_t at = before(rest);
        rest.insert(rest.begin() + static_cast<std::ptrdiff_t>(at), inOrder.begin(), inOrder.end());
        for (std::size_t i = 0; i < rest.size(); ++i)
            drawing_.SetSortKey(table_, rest[i], keys[i]);
    }

private:
    std::vector<Handle> SpaceEntities() const {
        std::vector<Handle> handles;
        for (Slot slot : drawing_.container(Drawing::kEntities).slots) {
            const DbObject* object = drawing_.Object(slot);
            if (object && !object->erased() && !object->parent() && InSpace(*object))
                handles.push_back(object->handle());
        }
        return handles;
    }

    bool InSpace(const DbObject& object) const {
        const Group* space = object.Find(67);
        return (space && space->integer() == 1) == paperSpace_;
    }

    Drawing& drawing_;
    bool paperSpace_;
    Slot table_ = 0;
};

std::vector<Handle> HandlesOf(const Drawing& drawing, const std::vector<Slot>& slots) {
    std::vector<Handle> handles;
    for (Slot slot : slots)
        handles.push_back(drawing.Object(slot)->handle());
    return handles;
}

} // namespace

CommandTask RunDraworder(Context& context) {
    Drawing& drawing = context.drawing();
    if (!HasSubclasses(drawing.release())) {
        context.Print("A release 12 drawing keeps no draw order.");
        co_return STATUS_ERROR;
    }
    std::vector<Slot> objects = co_await SelectObjects(context);
    if (objects.empty())
        co_return STATUS_OK;
    Reply option = co_await context.Ask(
        {"Enter object ordering option [Above objects/Under objects/Front/Back] <Back>: ",
         "Above Under Front Back"});
    std::vector<Slot> references;
    bool above = option.IsKeyword("Above"), under = option.IsKeyword("Under");
    if (above || under) {
        references = co_await SelectObjects(context);
        if (references.empty())
            co_return STATUS_OK;
    }
    const DbObject& first = *drawing.Object(objects.front());
    const Group* space = first.Find(67);
    SpaceOrder order(drawing, space && space->integer() == 1);
    if (!order.Open(true)) {
        context.Print("The drawing has no block record for the space.");
        co_return STATUS_ERROR;
    }
    std::vector<Handle> moved = HandlesOf(drawing, objects);
    if (option.IsKeyword("Front")) {
        order.ToFront(moved);
        co_return STATUS_OK;
    }
    if (!above && !under) {
        order.Place(moved, [](const std::vector<Handle>&) { return std::size_t{0}; });
        co_return STATUS_OK;
    }
    std::vector<Handle> refs = HandlesOf(drawing, references);
    order.Sort(refs);
    if (above && order.IsTopmost(refs.back())) {
        order.ToFront(moved);
        co_return STATUS_OK;
    }
    std::unordered_set<Handle> movedSet(moved.begin(), moved.end());
    std::vector<Handle> anchors;
    for (Handle ref : refs)
        if (!movedSet.count(ref))
            anchors.push_back(ref);
    if (anchors.empty())
        co_return STATUS_OK;
    Handle anchor = above ? anchors.back() : anchors.front();
    order.Place(moved, [&](const std::vector<Handle>& rest) {
        std::size_t at = static_cast<std::size_t>(std::find(rest.begin(), rest.end(), anchor) - rest.begin());
        return above ? at + 1 : at;
    });
    co_return STATUS_OK;
}

} // namespace host
