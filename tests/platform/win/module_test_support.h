// Shared by the module and resource tests: where the test modules are, and what their DllMain told us.
#pragma once

#include <windows.h>
#include <standin/paths.h>

#include <string>
#include <utility>
#include <vector>

namespace wintest {

// (event, module path) pairs from the test modules' DllMain, in order.
std::vector<std::pair<std::string, std::string>>& ModuleEvents();

// The Windows path of a file of the test modules' folder.
inline std::string ModulePath(const std::string& fileName) {
    std::string windowsPath;
    standin::LinuxToWindowsPath(std::string(WIN_TEST_MODULES) + "/" + fileName, windowsPath);
    return windowsPath;
}

// Copies a file (Linux paths); false when it cannot.
bool CopyTestFile(const std::string& from, const std::string& to);

} // namespace wintest
