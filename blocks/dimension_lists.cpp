/*
 * Fetches an entity's list with extended data, which the caller must release, and tests entity
 * names for the null name.
 */
#include "dimension_lists.h"

#include <cstring>

ResultBuffer* EntityWithXdata(const EntityName& entity, const char* application) {
    ResultBuffer* applications = sds_buildlist(TYPE_STRING, application, 0);
    ResultBuffer* list = sds_entgetx(&entity, applications);
    sds_relrb(applications);
    return list;
}

bool IsNullName(const EntityName& name) { return name.word[0] == 0 && name.word[1] == 0; }
