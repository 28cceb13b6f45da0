// A second process for the window tests. Commands (first argument):
//   register NAME...                  prints the number of each registered message name
//   window CLASS TITLE pump|idle      makes a top-level window, prints "handle <hex>", then either
//                                     prints "message <msg> <wParam> <lParam>" for every message it
//                                     takes until WM_QUIT ("quit"), or reads standard input to its
//                                     end without looking at its queue
//   post HANDLE MSG WPARAM LPARAM N   posts N times; prints "posted <ok> failed <n> error <last>"
//   find CLASS TITLE                  prints "found <hex>" (0 when none); "-" stands for NULL
//   enumerate                         prints "window <hex> <class>|<title>" for each top-level window
#include <errhandlingapi.h>
#include <winuser_windows.h>

#include "standin/windowing.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

LRESULT CALLBACK PeerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND ParseHandle(const char* text) {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(std::strtoull(text, nullptr, 16)));
}

const char* Optional(const char* text) { return std::strcmp(text, "-") == 0 ? nullptr : text; }

int MakeWindow(const char* className, const char* title, bool pump) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = PeerProcedure;
    windowClass.lpszClassName = className;
    if (RegisterClassA(&windowClass) == 0)
        return 2;
    HWND window = CreateWindowExA(0, className, title, WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                  nullptr, nullptr);
    if (window == nullptr)
        return 3;
    std::printf("handle %lx\n", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(window)));
    std::fflush(stdout);
    if (!pump) {
        while (std::getchar() != EOF) {
        }
        DestroyWindow(window);
        return 0;
    }
    MSG message{};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        std::printf("message %u %lu %ld\n", message.message, static_cast<unsigned long>(message.wParam),
                    static_cast<long>(message.lParam));
        std::fflush(stdout);
        DispatchMessageA(&message);
    }
    std::printf("quit\n");
    return 0;
}

BOOL CALLBACK PrintWindow(HWND window, LPARAM) {
    char className[256];
    char title[256];
    GetClassNameA(window, className, sizeof className);
    GetWindowTextA(window, title, sizeof title);
    std::printf("window %lx %s|%s\n", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(window)),
                className, title);
    return TRUE;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 1;
    std::string command = argv[1];
    if (command == "register") {
        for (int i = 2; i < argc; ++i)
            std::printf("%u\n", RegisterWindowMessageA(argv[i]));
        return 0;
    }
    if (command == "window" && argc == 5)
        return MakeWindow(argv[2], argv[3], std::strcmp(argv[4], "pump") == 0);
    if (command == "post" && argc == 7) {
        HWND window = ParseHandle(argv[2]);
        UINT message = static_cast<UINT>(std::strtoul(argv[3], nullptr, 0));
        WPARAM wParam = std::strtoul(argv[4], nullptr, 0);
        LPARAM lParam = std::strtol(argv[5], nullptr, 0);
        long count = std::strtol(argv[6], nullptr, 10);
        long posted = 0;
        DWORD error = 0;
        for (long i = 0; i < count; ++i) {
            if (PostMessageA(window, message, wParam, lParam))
                ++posted;
            else
                error = GetLastError();
        }
        std::printf("posted %ld failed %ld error %lu\n", posted, count - posted,
                    static_cast<unsigned long>(error));
        return 0;
    }
    if (command == "find" && argc == 4) {
        HWND found = FindWindowA(Optional(argv[2]), Optional(argv[3]));
        std::printf("found %lx\n", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(found)));
        return 0;
    }
    if (command == "enumerate") {
        EnumWindows(PrintWindow, 0);
        return 0;
    }
    return 1;
}
