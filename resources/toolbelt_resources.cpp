// The exported resource table of the library and of its resource module: every part of this
// folder, in the order of their file names.
#include "resource_parts.h"

#include "toolbelt_resource_parts.h"

VORL_RESOURCE_TABLE = {
    .includes = {TOOLBELT_RESOURCE_PARTS},
};
