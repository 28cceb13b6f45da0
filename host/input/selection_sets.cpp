/*
 * Stores ordered sets of entity names and hands them out under numbered names. A set keeps its
 * slots, their live flags and a key index in step: removal only marks a gap, and Compact closes
 * the gaps before an addition or a full listing. While gaps remain, At finds a position through a
 * tree of counts built on first need.
 */
#include "input/selection_sets.h"

#include <algorithm>

namespace host {

namespace {

// The second word of every set name the host gives, so that a set name is never mistaken for the
// name of an entity or for a zeroed name.
constexpr std::int32_t kSetTag = 0x5353;

} // namespace

const std::vector<EntityName>& SelectionSet::members() const {
    Compact();
    return slots_;
}

// Equal sizes mean there are no gaps. With B removed from A, B, C, C moves from slot 2 to 1 and
// its index entry must follow. The counts describe the old slots, so they are dropped.
void SelectionSet::Compact() const {
    if (slots_.size() == positions_.size())
        return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (live_[i]) {
            slots_[kept] = slots_[i];
            positions_.Update(EntityKey(slots_[kept]), kept);
            ++kept;
        }
    slots_.resize(kept);
    live_.assign(kept, true);
    counts_.clear();
}

// Each entry counts the live slots in a range ending there, numbered from 1. Live flags 1, 0, 1, 1
// give 1, 1, 1, 3.
void SelectionSet::BuildCounts() const {
    counts_.assign(slots_.size() + 1, 0);
    for (std::size_t i = 1; i <= slots_.size(); ++i) {
        counts_[i] += live_[i - 1] ? 1 : 0;
        std::size_t parent = i + (i & (~i + 1));
        if (parent <= slots_.size())
            counts_[parent] += counts_[i];
    }
}

const EntityName& SelectionSet::At(std::size_t index) const {
    if (slots_.size() == positions_.size())
        return slots_[index];
    if (counts_.empty())
        BuildCounts();
    // The slot holding the (index + 1)-th live member: descend the tree from its highest power of two.
    std::size_t at = 0, remaining = index + 1, step = 1;
    while (step * 2 <= slots_.size())
        step *= 2;
    // With those flags, index 1 looks for the 2nd live member: steps 4 and 1 are refused, step 2
    // is taken, and slot 2 is the answer.
    for (; step > 0; step /= 2)
        if (at + step <= slots_.size() && counts_[at + step] < remaining) {
            at += step;
            remaining -= counts_[at];
        }
    return slots_[at];
}

void SelectionSet::Reserve(std::size_t members) {
    positions_.Reserve(members);
    slots_.reserve(members);
    live_.reserve(members);
}

bool SelectionSet::Add(const EntityName& entity) {
    std::uint64_t key = EntityKey(entity);
    if (positions_.Contains(key))
        return false;
    // Gaps are closed first, which also drops the counts; they would otherwise lack an entry for
    // the new slot.
    Compact();
    positions_.Insert(key, slots_.size());
    slots_.push_back(entity);
    live_.push_back(true);
    return true;
}

bool SelectionSet::Remove(const EntityName& entity) {
    const std::size_t* found = positions_.Find(EntityKey(entity));
    if (!found)
        return false;
    // Copied before Erase, since the pointer leads into the index.
    std::size_t slot = *found;
    positions_.Erase(EntityKey(entity));
    live_[slot] = false;
    for (std::size_t i = slot + 1; !counts_.empty() && i < counts_.size(); i += i & (~i + 1))
        --counts_[i];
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
    pickFirst_.Reserve(gripped_.size());
    for (const EntityName& member : gripped_)
        pickFirst_.Add(member);
    grippedNew_ = false;
}

SelectionSetName SelectionSets::Create(const std::vector<EntityName>& members) {
    const std::int32_t id = nextId_++;
    SelectionSet& set = sets_[id];
    set.Reserve(members.size());
    for (const EntityName& member : members)
        set.Add(member);
    return SelectionSetName{{id, kSetTag}};
}

// The pointer survives the making of other sets, as map elements do not move, but not Free or
// Reset.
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
