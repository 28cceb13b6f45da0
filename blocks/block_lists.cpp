/*
 * Reads the entity's list only to learn whether one comes back.
 */
#include "block_lists.h"

#include <toolbelt/list_helpers.h>

#include <cstring>

bool EntityExists(const EntityName& entity) {
    ResultBuffer* list = sds_entget(&entity);
    sds_relrb(list);
    return list != nullptr;
}
