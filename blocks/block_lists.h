// Small helpers of the block tools on the host's value lists and entities.
#pragma once

#include <afx.h>
#include <sds.h>

// The text of the list's first group `code`, or "" when it has none.
CString ListText(const ResultBuffer* list, int code);

// Replaces the node's text by a copy on the host's heap; false, node unchanged, when the host has
// no memory for it.
bool SetNodeText(ResultBuffer* node, const char* text);

// Whether the entity can be read (it exists and is not erased).
bool EntityExists(const EntityName& entity);
