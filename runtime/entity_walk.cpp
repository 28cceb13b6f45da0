// Walks over the drawing's entities in the order the host keeps them.
#include <toolbelt/entity_walk.h>
#include <toolbelt/list_helpers.h>

#include <afx.h>

namespace {

// Gathers the main entities after a marker; sds_entnext also steps through attributes, vertices
// and their SEQEND, which this test filters out. An entity whose type cannot be read counts as a
// main entity.
bool IsSubEntity(const EntityName* entity) {
    CString type;
    if (GetEntityType(entity, type) != STATUS_OK)
        return false;
    return type == "ATTRIB" || type == "VERTEX" || type == "SEQEND";
}

} // namespace

int CollectEntitiesAfter(const EntityName* marker, SelectionSetName* result) {
    if (!marker || (marker->word[0] == 0 && marker->word[1] == 0))
        return STATUS_ERROR;
    *result = SelectionSetName{};
    // The marker itself is not added, and nothing after it still gives STATUS_OK.
    EntityName entity = *marker;
    EntityName next;
    while (sds_entnext(&entity, &next) == STATUS_OK) {
        entity = next;
        if (!IsSubEntity(&entity))
            sds_ssadd(&entity, result, result);
    }
    return STATUS_OK;
}
