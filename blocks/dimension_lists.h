// Small helpers of the dimension and leader tools on the host's value lists.
#pragma once

#include <sds.h>

// The entity's list with the extended data of the application ("*": every application).
ResultBuffer* EntityWithXdata(const EntityName& entity, const char* application);
// Gives a text node a new text in a fresh host allocation, the old one freed.
void ReplaceGroupText(ResultBuffer& node, const char* text);
// Whether both words of the name are 0: no object.
bool IsNullName(const EntityName& name);
