// Small helpers of the dimension and leader tools on the host's value lists.
#pragma once

#include <sds.h>

// The entity's list with the extended data of the application ("*": every application).
ResultBuffer* EntityWithXdata(const EntityName& entity, const char* application);
// Whether both words of the name are 0: no object.
bool IsNullName(const EntityName& name);
