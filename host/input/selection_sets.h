// The host's selection sets: named lists of entity names without repeats, in the order they were
// added. A set lives from the call that makes it until sds_ssfree; a name of a freed set, or one
// the host never gave, names no live set and is answered with an error. Names are never given twice
// in a process. Beside the named sets the host keeps the pick-first set (what the user selected at
// the command prompt before the command) and the previous selection (the last one sds_ssget made).
#pragma once

#include "host/key_index.h"

#include <sds.h>

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace host {

// An entity name as one number, for sets of names.
inline std::uint64_t EntityKey(const EntityName& entity) {
    return static_cast<std::uint32_t>(entity.word[0]) |
           (std::uint64_t{static_cast<std::uint32_t>(entity.word[1])} << 32);
}

// Removing a member leaves a gap in its place, so that a walk that deletes members by index (look at
// member i, delete it, look at member i again) costs a logarithmic step per member, not a shift of
// the rest; the gaps are closed when the whole list is asked for.
class SelectionSet {
public:
    // The members in order (closing the gaps first).
    const std::vector<EntityName>& members() const;
    std::size_t size() const { return positions_.size(); }
    // The member at a position counted over the members, 0 <= index < size().
    const EntityName& At(std::size_t index) const;
    bool Contains(const EntityName& entity) const { return positions_.Contains(EntityKey(entity)); }
    // False when the entity was a member already (the set is unchanged).
    bool Add(const EntityName& entity);
    // Room for `members` members without growing.
    void Reserve(std::size_t members);
    // False when the entity was no member.
    bool Remove(const EntityName& entity);

private:
    void Compact() const;
    void BuildCounts() const;

    // The members and the gaps removals left; each live member's slot index by its key.
    mutable std::vector<EntityName> slots_;
    mutable std::vector<bool> live_;
    mutable KeyIndex positions_;
    // Live members per range of slots (a Fenwick tree), kept while gaps exist and a position was asked.
    mutable std::vector<std::uint32_t> counts_;
};

class SelectionSets {
public:
    static SelectionSets& Get();

    // Frees every set (names keep counting) and forgets the pick-first and previous selections.
    void Reset();

    SelectionSetName Create(const std::vector<EntityName>& members = {});
    // The live set of a name, or null.
    SelectionSet* Find(const SelectionSetName& name);
    SelectionSet* Find(const SelectionSetName* name) { return name ? Find(*name) : nullptr; }
    bool Free(const SelectionSetName& name);
    std::size_t liveCount() const { return sets_.size(); }

    // The pick-first set: entities the user selected at the command prompt.
    SelectionSet& pickFirst() { return pickFirst_; }
    void ClearPickFirst() { pickFirst_ = {}; }
    // The gripped set: the objects SELGRIPS selected, shown with their grips. The command that ran
    // SELGRIPS hands them on as the pick-first set when it ends; the next command to end empties both.
    const std::vector<EntityName>& gripped() const { return gripped_; }
    void SetGripped(std::vector<EntityName> members);
    // A command has ended: the pick-first set is emptied, or takes the gripped set just made.
    void EndCommand();
    // What sds_ssget selected last.
    const std::vector<EntityName>& previous() const { return previous_; }
    void SetPrevious(std::vector<EntityName> members) { previous_ = std::move(members); }

private:
    SelectionSets() = default;

    std::unordered_map<std::int32_t, SelectionSet> sets_;
    std::int32_t nextId_ = 1;
    SelectionSet pickFirst_;
    std::vector<EntityName> previous_;
    std::vector<EntityName> gripped_;
    bool grippedNew_ = false;
};

} // namespace host
