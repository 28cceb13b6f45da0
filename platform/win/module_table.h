// The module table as the resource functions see it (private to the Windows layer).
#pragma once

#include <resource_table.h>

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace standin::detail {

// What a module carries: its table (null when it exports none) and the index of its strings over
// the table and its parts (first entry of an id wins).
struct ModuleResources {
    HMODULE module = nullptr;
    const rc::ResourceTable* table = nullptr;
    const std::unordered_map<WORD, const char*>* strings = nullptr;
};

// The resources of a loaded module (NULL: the executable); false when the handle names no loaded
// module. The pointers stay valid while the module stays loaded.
bool FindModuleResources(HMODULE module, ModuleResources& out);
// Whether the handle names a loaded module.
bool IsLiveModule(HMODULE module);

// Calls visit(table) for the table and then its parts, depth first, each table once, until visit
// returns false.
template <class Visit>
void ForEachTable(const rc::ResourceTable* table, Visit&& visit);

void AddStringsToIndex(const rc::ResourceTable& table, std::unordered_map<WORD, const char*>& index);

} // namespace standin::detail

template <class Visit>
void standin::detail::ForEachTable(const rc::ResourceTable* table, Visit&& visit) {
    std::vector<const rc::ResourceTable*> seen;
    std::vector<const rc::ResourceTable*> pending{table};
    while (!pending.empty()) {
        const rc::ResourceTable* current = pending.back();
        pending.pop_back();
        if (current == nullptr || std::find(seen.begin(), seen.end(), current) != seen.end())
            continue;
        seen.push_back(current);
        if (!visit(*current))
            return;
        for (auto part = current->includes.end(); part != current->includes.begin();)
            pending.push_back(*--part);
    }
}
