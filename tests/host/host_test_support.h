// Helpers of the host's tests: the shared fixtures, the independent DXF auditor and the draw order
// of a drawing.
#pragma once

#include "host/database.h"

#include <optional>
#include <string>
#include <vector>

namespace host::testing {

// The folder of the real drawings shared beside the clone, and whether it is there.
std::string FixtureFolder();
bool HaveFixtures();

struct Audit {
    int errors = 0;
    int fixes = 0;
    std::string messages;
};

// The auditor's verdict on a DXF file; nothing when python3-ezdxf is not installed.
std::optional<Audit> AuditDxf(const std::string& path);
// The layer names the independent reader finds in a DXF file, one per line in UTF-8; nothing when
// python3-ezdxf is not installed.
std::optional<std::string> ReadLayerNames(const std::string& path);
bool HaveAuditor();

// The draw order of model space: its entities sorted by the sort handles of its sort table, an
// entity the table does not list by its own handle.
std::vector<Handle> DrawOrder(const Drawing& drawing);

} // namespace host::testing
