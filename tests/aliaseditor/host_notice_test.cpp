// The notice to the host: which top-level windows get "AliasEditMSG", and with what.
#include "pad_test.h"

#include <windows.h>

namespace {

using padtest::PadTest;

using HostNoticeTest = PadTest;

// The window is created without WS_VISIBLE, so it stays hidden but can still be found as a
// top-level window by class and title.
HWND MakeWindow(const char* className, const char* title) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = className;
    RegisterClassA(&windowClass); // fails harmlessly when the class is there already
    return CreateWindowExA(0, className, title, WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                           windowClass.hInstance, nullptr);
}

// The messages waiting for a window, taken from the queue.
std::vector<MSG> TakeMessages(HWND window) {
    // The messages are removed without being dispatched, so their parameters can be checked. This
    // sees posted messages; a sent one would go straight to the window procedure. A null window
    // takes the messages of the whole thread.
    std::vector<MSG> messages;
    MSG message;
    while (PeekMessageA(&message, window, 0, 0, PM_REMOVE))
        messages.push_back(message);
    return messages;
}

// Two things must match: the exact class name, and "2009" somewhere in the title. "2009" alone is
// enough, while "VORL 2010" is not.
TEST_F(HostNoticeTest, OnlyTheHostsMainWindowIsTold) {
    struct Case {
        const char* className;
        const char* title;
        bool told;
    };
    const Case cases[] = {
        {"VORLApplicationWindow", "VORL 2009 - [Drawing1.dwg]", true},
        {"VORLApplicationWindow", "2009", true},
        {"vorlapplicationwindow", "VORL 2009", false}, // the class name is compared exactly
        {"VORLApplicationWindowX", "VORL 2009", false},
        {"VORLApplicationWindow", "VORL 2010", false},
        {"VORLApplicationWindow", "", false},
        {"Notepad", "2009.txt", false},
    };
    // RegisterWindowMessage gives numbers from 0xC000 up, and 0 on failure.
    ASSERT_GE(g_aliasEditMsg, 0xC000u);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.className) + " \"" + c.title + "\"");
        HWND window = MakeWindow(c.className, c.title);
        ASSERT_NE(window, nullptr);
        NotifyHostWindows();
        std::vector<MSG> messages = TakeMessages(window);
        if (c.told) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].message, g_aliasEditMsg);
            EXPECT_EQ(messages[0].wParam, 100u);
            EXPECT_EQ(messages[0].lParam, 100);
        } else {
            EXPECT_TRUE(messages.empty());
        }
        // The order matters: a class cannot be unregistered while it has a window, and the next
        // case may register the same name again.
        DestroyWindow(window);
        TakeMessages(nullptr);
        UnregisterClassA(c.className, GetModuleHandleA(nullptr));
    }
}

// The 2008 window is created between the two hosts, so the search has to go on past a window that
// does not match.
TEST_F(HostNoticeTest, EveryRunningHostIsToldOnce) {
    HWND first = MakeWindow("VORLApplicationWindow", "VORL 2009 - [A.dwg]");
    HWND other = MakeWindow("VORLApplicationWindow", "VORL 2008");
    HWND second = MakeWindow("VORLApplicationWindow", "VORL 2009 - [B.dwg]");
    NotifyHostWindows();
    EXPECT_EQ(TakeMessages(first).size(), 1u);
    EXPECT_EQ(TakeMessages(second).size(), 1u);
    EXPECT_TRUE(TakeMessages(other).empty());
    for (HWND window : {first, other, second})
        DestroyWindow(window);
    TakeMessages(nullptr);
    UnregisterClassA("VORLApplicationWindow", GetModuleHandleA(nullptr));
}

} // namespace
