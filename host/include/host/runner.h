// Running a session: the library loaded and entered, the command line served until the user
// stream ends, the library unloaded. vorl.exe and the test harness both run sessions this way.
#pragma once

#include <windef.h>

#include <string>

namespace host {

struct RunOutcome {
    bool libraryLoaded = false;
    std::string error;       // why the library could not be loaded or entered; empty when it was
    int exitStatus = 0;      // what the library gave sds_exit when that ended the session
    bool userFailed = false; // the user stream went astray (its message in standin::UserStream)
};

// Loads the library (a Windows path; empty: none), gives it `mainWindow` and runs the session.
// Without a library, or when it cannot be loaded, the command line runs alone.
RunOutcome RunSession(const std::string& libraryPath, HWND mainWindow);

// A main window of the host: class "VORLApplicationWindow", titled "Vorl 2009". It reloads the
// aliases when the alias editor posts "AliasEditMSG". The caller destroys it.
HWND MakeMainWindow();

// The Linux folder of the running program ("." when it cannot be told).
std::string ProgramFolder();
// The Windows path of a Linux path; the Linux path itself when it has none.
std::string WindowsPath(const std::string& linuxPath);

} // namespace host
