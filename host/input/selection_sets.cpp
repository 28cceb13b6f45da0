#include "input/selection_sets.h"

#include <algorithm>

namespace host {

namespace {

// The second word of every set name the host gives, so that a set name is never mistaken for the
// name of an entity or for a zeroed name.
constexpr std::int32_t kSetTag = 0x5353;

} // namespace

bool SelectionSet::Contains(const EntityName& entity) const { return keys_.count(EntityKey(entity)) != 0; }

bool SelectionSet::Add(const EntityName& entity) {
    if (!keys_.insert(EntityKey(entity)).second)
        return false;
    members_.push_back(entity);
    return true;
}

bool SelectionSet::Remove(const EntityName& entity) {
    if (keys_.erase(EntityKey(entity)) == 0)
        return false;
    members_.erase(std::find_if(members_.begin(), members_.end(), [&](const EntityName& member) {
        return member.word[0] == entity.word[0] && member.word[1] == entity.word[1];
    }));
    return true;
}

SelectionSets& SelectionSets::Get() {
    static SelectionSets sets;
    return sets;
}

void SelectionSets::Reset() {
    sets_.clear();
    pickFirst_ = {};
    previous_.clear();
    gripped_.clear();
    grippedNew_ = false;
}

void SelectionSets::SetGripped(std::vector<EntityName> members) {
    gripped_ = std::move(members);
    grippedNew_ = true;
}

void SelectionSets::EndCommand() {
    pickFirst_ = {};
    if (!grippedNew_) {
        gripped_.clear();
        return;
    }
    for (const EntityName& member : gripped_)
        pickFirst_.Add(member);
    grippedNew_ = false;
}

SelectionSetName SelectionSets::Create(const std::vector<EntityName>& members) {
    const std::int32_t id = nextId_++;
    SelectionSet& set = sets_[id];
    for (const EntityName& member : members)
        set.Add(member);
    return SelectionSetName{{id, kSetTag}};
}

SelectionSet* SelectionSets::Find(const SelectionSetName& name) {
    if (name.word[1] != kSetTag)
        return nullptr;
    auto found = sets_.find(name.word[0]);
    return found == sets_.end() ? nullptr : &found->second;
}

bool SelectionSets::Free(const SelectionSetName& name) {
    return Find(name) && sets_.erase(name.word[0]) == 1;
}

} // namespace host
