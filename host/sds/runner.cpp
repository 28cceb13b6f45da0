/*
 * Supplies what the program needs to start: its folder, its main window and the running of one
 * session. RunSession loads the given library and calls its exported entry point between Link's
 * Begin and End, or hands over to the command line when it has no entry point to call. Exit
 * status, error text and failure flag come back together in one RunOutcome.
 */
#include "host/runner.h"

#include "host/command_line.h"
#include "host/link.h"

#include "aliases/alias_reload.h"

#include "standin/paths.h"
#include "standin/user_stream.h"

#include <windows.h>

#include <unistd.h>

#include <climits>

namespace host {

namespace {

LRESULT CALLBACK MainWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (HandleAliasNotice(message, wParam, lParam))
        return 0;
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

std::string ProgramFolder() {
    char path[PATH_MAX];
    // readlink writes no terminator, so the string is built from the returned length.
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return ".";
    std::string program(path, static_cast<std::size_t>(length));
    return program.substr(0, program.find_last_of('/'));
}

std::string WindowsPath(const std::string& linuxPath) {
    std::string windows;
    return standin::LinuxToWindowsPath(linuxPath, windows) ? windows : linuxPath;
}

HWND MakeMainWindow() {
    // The static initialiser registers the class on the first call and is skipped on later ones,
    // so several windows can share it.
    static const ATOM windowClass = [] {
        AliasEditMessage(); // registered before any editor may post it
        WNDCLASSA description{};
        description.lpfnWndProc = MainWindowProcedure;
        description.hInstance = reinterpret_cast<HINSTANCE>(GetModuleHandleA(nullptr));
        description.lpszClassName = "VORLApplicationWindow";
        return RegisterClassA(&description);
    }();
    (void)windowClass;
    return CreateWindowExA(0, "VORLApplicationWindow", "Vorl 2009", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                           reinterpret_cast<HINSTANCE>(GetModuleHandleA(nullptr)), nullptr);
}

RunOutcome RunSession(const std::string& libraryPath, HWND mainWindow) {
    RunOutcome outcome;
    Link& link = Link::Get();
    HMODULE module = nullptr;
    using EntryPoint = void (*)();
    EntryPoint entry = nullptr;
    if (!libraryPath.empty()) {
        module = LoadLibraryA(libraryPath.c_str());
        if (!module)
            outcome.error = libraryPath + " cannot be loaded (error " + std::to_string(GetLastError()) + ")";
        else {
            entry = reinterpret_cast<EntryPoint>(GetProcAddress(module, "SDS_EntryPoint"));
            if (!entry) {
                outcome.error = libraryPath + " has no SDS_EntryPoint";
                FreeLibrary(module);
                module = nullptr;
            }
        }
    }
    if (entry) {
        outcome.libraryLoaded = true;
        link.Begin(libraryPath, mainWindow);
        // A session ends by an EndOfSession thrown out of entry(); a plain return is therefore
        // reported as an error.
        try {
            entry();
            outcome.error = "the library's entry point returned";
        } catch (const EndOfSession& end) {
            outcome.exitStatus = end.status;
        }
        // The link is closed while the library is still loaded; freeing the module comes last.
        link.End();
        FreeLibrary(module);
    } else {
        // Also reached after a failed load, in which case outcome.error is already set and stays.
        link.SetMainWindow(mainWindow);
        CommandLine::Get().NextCall();
    }
    outcome.userFailed = standin::UserStream::Get().Failed();
    return outcome;
}

} // namespace host
