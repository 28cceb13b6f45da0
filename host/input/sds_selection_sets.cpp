// sds_ssadd, sds_ssdel, sds_ssname, sds_sslength, sds_ssmemb, sds_ssfree.
#include "input/selection_sets.h"

#include "host/calllog.h"
#include "host/resbuf.h"
#include "host/session.h"

#include <sds.h>

#include <cstdio>
#include <string>

namespace host {

namespace {

std::string SetArgument(const SelectionSetName* set) {
    if (!set)
        return "nil";
    char text[48];
    std::snprintf(text, sizeof text, "<Selection set: %d>", static_cast<int>(set->word[0]));
    return text;
}

// A name of a main entity or sub-entity of an open drawing that is not erased.
bool IsLiveEntity(const EntityName& entity) {
    const ObjectRef object = Session::Get().Resolve(entity);
    return object && !object.object->erased();
}

} // namespace

} // namespace host

using namespace host;

extern "C" {

// Without a live set in `selection` a new set is made in `result` (holding the entity when one is
// given); with one, the entity is added to it and `result` names it. Adding a member again is
// harmless.
int sds_ssadd(const EntityName* entity, const SelectionSetName* selection, SelectionSetName* result) {
    LogCall("sds_ssadd", [&] {
        return std::vector<std::string>{FormatName(entity), SetArgument(selection), SetArgument(result)};
    });
    if (!result || (entity && !IsLiveEntity(*entity)))
        return STATUS_ERROR;
    SelectionSets& sets = SelectionSets::Get();
    SelectionSet* set = sets.Find(selection);
    if (!set) {
        *result = entity ? sets.Create({*entity}) : sets.Create();
        return STATUS_OK;
    }
    if (entity)
        set->Add(*entity);
    *result = *selection;
    return STATUS_OK;
}

int sds_ssdel(const EntityName* entity, const SelectionSetName* selection) {
    LogCall("sds_ssdel", [&] {
        return std::vector<std::string>{FormatName(entity), SetArgument(selection)};
    });
    SelectionSet* set = SelectionSets::Get().Find(selection);
    return set && entity && set->Remove(*entity) ? STATUS_OK : STATUS_ERROR;
}

int sds_ssname(const SelectionSetName* selection, int32_t index, EntityName* result) {
    LogCall("sds_ssname", [&] {
        return std::vector<std::string>{SetArgument(selection), std::to_string(index)};
    });
    const SelectionSet* set = SelectionSets::Get().Find(selection);
    if (!set || !result || index < 0 || static_cast<std::size_t>(index) >= set->size())
        return STATUS_ERROR;
    *result = set->At(static_cast<std::size_t>(index));
    return STATUS_OK;
}

int sds_sslength(const SelectionSetName* selection, int32_t* length) {
    LogCall("sds_sslength", [&] { return std::vector<std::string>{SetArgument(selection)}; });
    const SelectionSet* set = SelectionSets::Get().Find(selection);
    if (!set || !length)
        return STATUS_ERROR;
    *length = static_cast<int32_t>(set->size());
    return STATUS_OK;
}

int sds_ssmemb(const EntityName* entity, const SelectionSetName* selection) {
    LogCall("sds_ssmemb", [&] {
        return std::vector<std::string>{FormatName(entity), SetArgument(selection)};
    });
    const SelectionSet* set = SelectionSets::Get().Find(selection);
    return set && entity && set->Contains(*entity) ? STATUS_OK : STATUS_ERROR;
}

int sds_ssfree(const SelectionSetName* selection) {
    LogCall("sds_ssfree", [&] { return std::vector<std::string>{SetArgument(selection)}; });
    return selection && SelectionSets::Get().Free(*selection) ? STATUS_OK : STATUS_ERROR;
}

} // extern "C"
