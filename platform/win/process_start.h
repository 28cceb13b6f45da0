// Program start shared by CreateProcess, WinExec and ShellExecute (private to the Windows layer).
#pragma once

#include <processthreadsapi.h>

#include <string>

namespace standin::detail {

// Starts the program of applicationName (a Windows path, taken as given) or else of the command
// line's first argument, with the command line's arguments, in currentDirectory (NULL: ours) and
// with the environment block (NULL: ours). Fills information when given (else nobody waits for
// the process). Returns 0, or the Windows error that stopped the start.
DWORD StartProgram(const char* applicationName, const std::string& commandLine, const char* environment,
                   const char* currentDirectory, PROCESS_INFORMATION* information);

} // namespace standin::detail
