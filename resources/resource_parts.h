// The library's resource table is made of parts: each source file of this folder but
// toolbelt_resources.cpp defines one part, named after its file, and the exported table includes
// them all (the build lists the parts in toolbelt_resource_parts.h). A command family adds its
// strings and dialogs as a file of its own here, e.g. strings_layers.cpp:
//
//     #include "resource_parts.h"
//     TOOLBELT_RESOURCE_PART(strings_layers) = {.strings = {{2140, "..."}}};
#pragma once

#include <windows.h>
#include <resource_table.h>

#define TOOLBELT_RESOURCE_PART(name) extern constinit const rc::ResourceTable kToolbeltPart_##name
