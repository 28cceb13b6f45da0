// Small helpers of the block tools on the host's value lists and entities.
#pragma once

#include <afx.h>
#include <sds.h>

// Whether the entity can be read (it exists and is not erased).
bool EntityExists(const EntityName& entity);
