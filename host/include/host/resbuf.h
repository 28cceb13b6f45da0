// The host's heap for value lists and their strings (sds_malloc, sds_newrb, sds_relrb), with
// accounting so that tests can assert that every block handed out came back exactly once, and the
// translation between value lists and the database's groups.
#pragma once

#include "host/database.h"

#include <sds.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace host {

// The counts of the host's heap since the last reset.
struct HeapStats {
    std::size_t allocations = 0; // blocks handed out (strings, nodes, anything from sds_malloc)
    std::size_t frees = 0;       // blocks given back
    std::size_t live = 0;        // handed out and not given back
    std::size_t badFrees = 0;    // frees of a block the host did not hand out, or gave back already
};

HeapStats Heap();
// Starts counting anew: the counts start at 0, but for `live`, which keeps the blocks still handed
// out (they stay valid and may be given back later).
void ResetHeapCounts();

// A zeroed node of `type`, and the release of a whole list with its strings, as sds_newrb and
// sds_relrb do without being logged; a block given back as sds_free does.
ResultBuffer* NewNode(int type);
void ReleaseList(ResultBuffer* list);
void FreeHeapBlock(void* block);

// A copy of `text` on the host's heap.
char* HeapString(std::string_view text);

// What the value union of a node holds for its type code (a group code or a TYPE_ code).
enum class NodeValue { None, String, Real, Point, Short, Long, Name, Selection };
NodeValue NodeValueOf(int type);

// A new node of `type` with a copy of `group`'s value; pointers become entity names of `drawing`
// (a pointer to nothing gives the name of nothing, both words 0).
ResultBuffer* NodeFromGroup(const Drawing& drawing, const Group& group);

// The group of a node of a group-code list, or false with *why set: a name of another drawing or
// of nothing for a pointer, a type code that is no group code. Points take `dimensions`.
bool GroupFromNode(const Drawing& drawing, const ResultBuffer& node, int dimensions, Group& group,
                   std::string* why);

// A list given to sds_entmod, sds_entmake or another function that takes an entity's list, as
// groups: its -1 name, its main part and its extended data (the groups after -3). Group 0 (given as
// 0 or TYPE_GROUP0, anywhere) comes first; -2 is left out. Point groups take the dimensions the
// stored object (if any) has for them, else those of a new object of `type`; angles come in
// radians and go into the database's degrees (a value that gives the stored one exactly keeps it).
struct ListGroups {
    EntityName name{{0, 0}};
    bool hasName = false;
    GroupList main;
    GroupList xdata;
    bool hasXdata = false;
};
bool GroupsFromList(const Drawing& drawing, const ResultBuffer* list, std::string_view type,
                    const DbObject* stored, ListGroups& groups, int& errnoValue);

double DegreesToRadians(double degrees);
double RadiansToDegrees(double radians);

// A list in the notation of the host's LISP: ((0 . "LINE") (10 1.0 2.0 0.0) ...), names as
// <Entity name: slot,drawing>. Texts are code page 936 as they stand.
std::string FormatList(const ResultBuffer* list);
std::string FormatName(const EntityName* name);
std::string FormatPoint(const double* point);

// The list sds_entget gives for an object: -1 first, its groups up to the extended data, -2 for
// a BLOCK entity (its first entity) and a SEQEND (its main entity).
ResultBuffer* ObjectList(const Drawing& drawing, Slot slot);

// A deep copy of a list on the host's heap.
ResultBuffer* CopyList(const ResultBuffer* list);

} // namespace host
