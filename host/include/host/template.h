// The drawing a new session or the host's "new drawing" starts with.
#pragma once

#include "host/database.h"

#include <memory>

namespace host {

std::unique_ptr<Drawing> MakeTemplateDrawing(std::int32_t id);

} // namespace host
