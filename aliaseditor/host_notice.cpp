// Telling the running host to reload its aliases: a registered message posted to its main windows.
#include "shortcutpad.h"

#include <mbstring.h>

#include <cstring>

const UINT g_aliasEditMsg = ::RegisterWindowMessageA("AliasEditMSG");

namespace {

BOOL CALLBACK NotifyIfHost(HWND window, LPARAM) {
    char className[256] = "";
    ::GetClassNameA(window, className, sizeof className);
    if (std::strcmp(className, "VORLApplicationWindow") != 0)
        return TRUE;
    char title[1024] = "";
    ::GetWindowTextA(window, title, sizeof title);
    if (_mbsstr(reinterpret_cast<unsigned char*>(title), reinterpret_cast<const unsigned char*>("2009")) !=
        NULL)
        ::PostMessageA(window, g_aliasEditMsg, 100, 100); // never waits for the host
    return TRUE;
}

} // namespace

void NotifyHostWindows() { ::EnumWindows(NotifyIfHost, 0); }
