// Control of process start and the shell for the host and tests.
#pragma once

#include <windef.h>

#include <functional>
#include <string>
#include <vector>

namespace standin {

// A document the shell was asked to open. The record is kept in this process, appended as one line
// to "shell-open.log" under the stand-in root (for other processes' tests), and passed to the hook;
// without a hook it is also reported on standard error.
struct ShellOpenRecord {
    std::string verb;       // "open" (also for the default verb)
    std::string file;       // the Windows path as given
    std::string parameters; // empty when none
    std::string directory;  // empty when none
    int show;
};

std::vector<ShellOpenRecord> ShellOpenLog();
void ClearShellOpenLog();
void SetShellOpenHook(std::function<void(const ShellOpenRecord&)> hook);

// Splits a command line into arguments as the platform's C runtime does.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);

} // namespace standin
