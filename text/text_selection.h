// Gathering texts: the test for a text entity, the copy of a selection's usable texts, the pick
// loop that several text commands run, the walk over a selection set, and the map that orders
// texts by one coordinate of their point.
#pragma once

#include <afx.h>
#include <sds.h>

#include <functional>
#include <map>
#include <utility>
#include <vector>

// Calls visit(entity) for each member of the set, from index 0 while the host names one.
template <typename Visit>
void ForEachInSet(const SelectionSetName& set, Visit visit) {
    EntityName entity = {};
    for (int32_t i = 0; sds_ssname(&set, i, &entity) == STATUS_OK; ++i)
        visit(entity);
}

// The set's size; a set the host cannot measure counts as empty.
long SetLength(const SelectionSetName& set);
// A new empty set in set; STATUS_OK, or the host's status when it made none.
int NewEmptySet(SelectionSetName& set);

// The string-table text with the id.
CString TextOf(unsigned id);

// Command echo off while the object lives: "cmdecho" is read when it is made, set to 0 under
// `name`, and put back when it goes.
class CmdEchoOff {
public:
    explicit CmdEchoOff(const char* name = "cmdecho");
    ~CmdEchoOff();
    CmdEchoOff(const CmdEchoOff&) = delete;
    CmdEchoOff& operator=(const CmdEchoOff&) = delete;

private:
    int m_saved;
};

// Whether layers are locked, each layer looked up once for as long as the object lives (one walk
// over a selection, in which no layer changes).
class LayerLocks {
public:
    bool IsLocked(const char* layerName);
    // The entity's layer (group 8) of its list; an entity without one is on no locked layer.
    bool IsLocked(const ResultBuffer* list);

private:
    std::map<CString, bool> m_locked;
};

// 1 when the entity's type (group 0), compared without regard to case, is TEXT, MTEXT or ATTDEF;
// else 0, also for an entity that cannot be read.
int IsTextEntity(const EntityName* entity);

// Adds every text of source that does not lie on a locked layer to target and prints how many
// texts were found and how many of them lie on locked layers. 1 when at least one was added.
int FilterTextSelection(const SelectionSetName& source, SelectionSetName& target);

// The action a text command runs on the usable texts it gathered; the set stays the caller's.
using TextAction = std::function<void(const SelectionSetName& texts)>;

// The whole body of a command that gathers texts: the pick-first selection when it holds usable
// texts, else picks (a pick on empty space opens a crossing window) until Enter, which runs the
// action; Escape ends without it. Command echo is off meanwhile. STATUS_OK on every path.
int TextPickLoop(const char* prompt, const TextAction& action);

// Texts keyed by one coordinate, in ascending or descending order of the key; texts of equal key
// keep the order in which they were added.
class TextOrderMap {
public:
    enum class Order { Ascending, Descending };
    explicit TextOrderMap(Order order) : m_descending(order == Order::Descending) {}

    void Add(double key, const EntityName& entity) { m_entries.emplace_back(key, entity); }
    // The texts in the map's order (equal keys in the order added), or against it (equal keys in
    // the reverse order).
    std::vector<EntityName> Forward() const;
    std::vector<EntityName> Backward() const;
    // The places in the order added (0 for the first text) of the texts in the map's order.
    std::vector<std::size_t> ForwardPlaces() const;

private:
    bool m_descending;
    std::vector<std::pair<double, EntityName>> m_entries; // in the order added
};
