// GROUP and -GROUP: one option per run. Create (the default) makes a GROUP object of the selected
// objects in the "ACAD_GROUP" dictionary, each member naming it among its reactors; Explode
// dissolves the group of a name (object, dictionary entry and reactors). A release 12 drawing keeps
// no groups.
#include "commands/commands.h"
#include "commands/entity_edit.h"

#include "host/entity_data.h"

#include <string>

#include <unordered_map>

namespace host {

namespace {

constexpr const char* kReactors = "{ACAD_REACTORS";

// Where a 102 block of an object's list starts (its "{NAME" group) and ends (the closing "}"); npos
// when it has none.
struct BlockSpan {
    std::size_t begin = std::string::npos;
    std::size_t end = std::string::npos;
};

BlockSpan ReactorBlock(const GroupList& groups) {
    BlockSpan span;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].code() != 102)
            continue;
        if (span.begin == std::string::npos && groups[i].text() == kReactors)
            span.begin = i;
        else if (span.begin != std::string::npos && groups[i].text() == "}") {
            span.end = i;
            return span;
        }
    }
    return {};
}

// An object's list with `handle` among its reactors, the block made where a list keeps it: after the
// handle, before the owner.
GroupList WithReactor(const GroupList& groups, Handle handle) {
    GroupList result = groups;
    BlockSpan span = ReactorBlock(result);
    if (span.begin != std::string::npos) {
        for (std::size_t i = span.begin + 1; i < span.end; ++i)
            if (result[i].code() == 330 && result[i].pointer() == handle)
                return result;
        result.insert(result.begin() + static_cast<std::ptrdiff_t>(span.end), Group::Pointer(330, handle));
        return result;
    }
    std::size_t at = 1;
    while (at < result.size() && (result[at].code() == 5 || result[at].code() == 105))
        ++at;
    result.insert(result.begin() + static_cast<std::ptrdiff_t>(at),
                  {Group::Text(102, kReactors), Group::Pointer(330, handle), Group::Text(102, "}")});
    return result;
}

// An object's list without `handle` among its reactors; a reactor block left empty goes.
GroupList WithoutReactor(const GroupList& groups, Handle handle) {
    GroupList result = groups;
    BlockSpan span = ReactorBlock(result);
    if (span.begin == std::string::npos)
        return result;
    for (std::size_t i = span.end - 1; i > span.begin; --i)
        if (result[i].code() == 330 && result[i].pointer() == handle) {
            result.erase(result.begin() + static_cast<std::ptrdiff_t>(i));
            --span.end;
        }
    if (span.end == span.begin + 1)
        result.erase(result.begin() + static_cast<std::ptrdiff_t>(span.begin),
                     result.begin() + static_cast<std::ptrdiff_t>(span.end) + 1);
    return result;
}

void SetReactor(Drawing& drawing, Slot slot, Handle handle, bool on) {
    const GroupList& groups = drawing.Object(slot)->groups();
    GroupList changed = on ? WithReactor(groups, handle) : WithoutReactor(groups, handle);
    if (changed != groups)
        drawing.SetGroups(slot, std::move(changed));
}

// The "ACAD_GROUP" dictionary, made in the named-object dictionary when the drawing lacks it.
Slot GroupDictionary(Drawing& drawing) {
    return NamedObjectEntry(drawing, "ACAD_GROUP", {Group::Text(0, "DICTIONARY"), Group::Integer(281, 1)});
}

// "*A" with the first free number: counted on from the number the drawing's last unnamed group took
// while that group is there (so many unnamed groups do not search from 1 each time), else from 1.
std::string UnnamedGroupName(const Drawing& drawing, Slot dictionary) {
    static std::unordered_map<std::int32_t, int> lastTaken; // by drawing
    int& last = lastTaken[drawing.id()];
    int n = last > 0 && drawing.DictionaryEntry(dictionary, "*A" + std::to_string(last)) ? last + 1 : 1;
    while (drawing.DictionaryEntry(dictionary, "*A" + std::to_string(n)))
        ++n;
    last = n;
    return "*A" + std::to_string(n);
}

Task<int> CreateGroup(Context& context, Slot dictionary) {
    Drawing& drawing = context.drawing();
    Reply name = co_await context.Ask({"Enter a group name or [*]: ", "", kWantText, false});
    bool unnamed = name.text == "*";
    std::string groupName = unnamed ? UnnamedGroupName(drawing, dictionary) : name.text;
    if (!unnamed && !IsValidSymbolName(groupName, false)) {
        context.Print("Invalid group name.");
        co_return STATUS_ERROR;
    }
    if (drawing.DictionaryEntry(dictionary, groupName)) {
        context.Print("A group named " + groupName + " already exists.");
        co_return STATUS_ERROR;
    }
    Reply description = co_await context.Ask({"Enter a group description: ", "", kWantText});
    std::vector<Slot> members = co_await SelectObjects(context);
    if (members.empty()) {
        context.Print("A group needs at least one object; no group was made.");
        co_return STATUS_ERROR;
    }
    Handle dictionaryHandle = drawing.Object(dictionary)->handle();
    GroupList data{Group::Text(0, "GROUP"), Group::Text(300, description.text),
                   Group::Integer(70, unnamed ? 1 : 0), Group::Integer(71, 1)};
    for (Slot member : members)
        data.push_back(Group::Pointer(340, drawing.Object(member)->handle()));
    if (std::optional<Refusal> refusal = CompleteNewObject(drawing, data, dictionaryHandle)) {
        context.Print(refusal->reason);
        co_return STATUS_ERROR;
    }
    Slot group = drawing.Append(Drawing::kObjects, WithReactor(data, dictionaryHandle));
    Handle groupHandle = drawing.Object(group)->handle();
    drawing.AddDictionaryEntry(dictionary, groupName, groupHandle);
    for (Slot member : members)
        SetReactor(drawing, member, groupHandle, true);
    co_return STATUS_OK;
}

Task<int> ExplodeGroup(Context& context, Slot dictionary) {
    Drawing& drawing = context.drawing();
    Reply name = co_await context.Ask({"Enter a group name: ", "", kWantText, false});
    // The name is literal: "*A3" names that group, no pattern.
    Slot group = drawing.DictionaryEntry(dictionary, name.text);
    if (!group || drawing.Object(group)->type() != "GROUP") {
        context.Print("Group " + name.text + " not found.");
        co_return STATUS_ERROR;
    }
    Handle groupHandle = drawing.Object(group)->handle();
    for (const Group& member : drawing.Object(group)->groups())
        if (member.code() == 340)
            if (Slot slot = drawing.FindHandle(member.pointer()))
                SetReactor(drawing, slot, groupHandle, false);
    GroupList entries;
    const GroupList& old = drawing.Object(dictionary)->groups();
    for (std::size_t i = 0; i < old.size(); ++i) {
        bool entry = old[i].code() == 3 && i + 1 < old.size() && old[i + 1].code() == 350 &&
                     old[i + 1].pointer() == groupHandle;
        if (entry)
            ++i;
        else
            entries.push_back(old[i]);
    }
    drawing.SetGroups(dictionary, std::move(entries));
    drawing.SetErased(group, true);
    co_return STATUS_OK;
}

} // namespace

CommandTask RunGroup(Context& context) {
    Drawing& drawing = context.drawing();
    if (!HasSubclasses(drawing.release())) {
        context.Print("A release 12 drawing keeps no groups.");
        co_return STATUS_ERROR;
    }
    Reply option =
        co_await context.Ask({"Enter a group option [Create/Explode] <Create>: ", "Create Explode"});
    Slot dictionary = GroupDictionary(drawing);
    if (!dictionary) {
        context.Print("The drawing has no named-object dictionary.");
        co_return STATUS_ERROR;
    }
    if (option.IsKeyword("Explode"))
        co_return co_await ExplodeGroup(context, dictionary);
    co_return co_await CreateGroup(context, dictionary);
}

} // namespace host
