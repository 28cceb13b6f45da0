// Helpers of the host's tests: the shared fixtures and the independent DXF auditor.
#pragma once

#include <optional>
#include <string>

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
bool HaveAuditor();

} // namespace host::testing
