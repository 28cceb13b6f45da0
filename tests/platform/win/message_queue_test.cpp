/*
 * Checks the thread's message queue: posting, filtering, quitting, key translation, sending and
 * WH_GETMESSAGE hooks. Most tests make a window, post to it and take the messages back with
 * PeekMessageA or GetMessageA; the fixture's Log and Trace show which of them reached a window
 * procedure, and in what order. The hook procedures at the end share global variables with the
 * test that installs them. Since the queue belongs to the thread and outlives a test, the fixture
 * drains it after each one.
 */
#include "window_test_support.h"

#include <string>
#include <thread>

using namespace windowtest;

namespace {

using Strings = std::vector<std::string>;

class MessageQueue : public WindowTest {
protected:
    void TearDown() override {
        // Leave nothing queued for the next test, WM_QUIT included.
        MSG message;
        // A null window matches thread messages as well as window messages. PeekMessageA returns
        // at once when nothing is left, where GetMessageA would block.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
        WindowTest::TearDown();
    }
};

TEST_F(MessageQueue, PostedMessagesWaitForTheLoopAndArriveInOrder) {
    HWND window = Make("W", WS_POPUP);
    Log().clear();
    ASSERT_TRUE(PostMessageA(window, WM_USER, 1, 10));
    ASSERT_TRUE(PostMessageA(window, WM_USER + 1, 2, 20));
    // With a null window the message goes to the calling thread's own queue and keeps its place
    // among the others.
    ASSERT_TRUE(PostMessageA(nullptr, WM_USER + 2, 3, 30)); // a thread message
    EXPECT_TRUE(Log().empty()) << "a post must not run the procedure";

    MSG message{};
    // PM_NOREMOVE leaves the message in place, so the next call finds the same WM_USER again.
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_USER));
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.hwnd, window);
    EXPECT_EQ(message.wParam, 1u);
    EXPECT_EQ(message.lParam, 10);
    EXPECT_EQ(DispatchMessageA(&message), 0);
    EXPECT_EQ(Trace(), (Strings{"W:WM_USER"}));

    ASSERT_EQ(GetMessageA(&message, nullptr, 0, 0), TRUE);
    EXPECT_EQ(message.message, static_cast<UINT>(WM_USER + 1));
    ASSERT_EQ(GetMessageA(&message, nullptr, 0, 0), TRUE);
    EXPECT_EQ(message.hwnd, nullptr);
    EXPECT_EQ(message.lParam, 30);
    // A thread message has no window, so dispatching it runs no procedure and gives 0.
    EXPECT_EQ(DispatchMessageA(&message), 0);
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE));
    DestroyWindow(window);
}

TEST_F(MessageQueue, FiltersByWindowAndRange) {
    HWND dialog = Make("D", WS_POPUP);
    HWND control = Make("C", WS_CHILD, dialog, 1);
    HWND other = Make("O", WS_POPUP);
    PostMessageA(other, WM_USER, 0, 0);
    PostMessageA(control, WM_USER + 5, 0, 0);
    PostMessageA(nullptr, WM_USER + 9, 0, 0);
    PostMessageA(dialog, WM_COMMAND, 0, 0);
    // The cases only look, so all of them see the same four messages in posting order. With low
    // and high both 0 there is no range. The dialog filter finds WM_USER + 5 because the control's
    // message is older than the dialog's own. It does not work upwards: filtering by the control
    // does not find the dialog's WM_COMMAND.
    struct Case {
        const char* name;
        HWND window;
        UINT low, high;
        UINT expected; // 0: none
    } cases[] = {
        {"any", nullptr, 0, 0, WM_USER},
        {"a child counts for its parent", dialog, 0, 0, WM_USER + 5},
        {"thread messages only", reinterpret_cast<HWND>(-1), 0, 0, WM_USER + 9},
        {"range", nullptr, WM_COMMAND, WM_COMMAND, WM_COMMAND},
        {"range and window", control, WM_COMMAND, WM_COMMAND, 0},
        {"empty range", nullptr, WM_USER + 20, WM_USER + 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MSG message{};
        BOOL found = PeekMessageA(&message, c.window, c.low, c.high, PM_NOREMOVE);
        EXPECT_EQ(found != FALSE, c.expected != 0);
        if (found) {
            EXPECT_EQ(message.message, c.expected);
        }
    }
    // This also destroys the control. The thread message belongs to no window and stays queued
    // until TearDown.
    DestroyWindow(dialog);
    DestroyWindow(other);
}

TEST_F(MessageQueue, QuitComesAfterTheOtherMessages) {
    HWND window = Make("W", WS_POPUP);
    // Posted first but delivered last: the quit request is held back until no other posted message
    // is waiting.
    PostQuitMessage(3);
    PostMessageA(window, WM_USER, 0, 0);
    MSG message{};
    EXPECT_EQ(GetMessageA(&message, nullptr, 0, 0), TRUE);
    EXPECT_EQ(message.message, static_cast<UINT>(WM_USER));
    // WM_QUIT is taken whatever the filter.
    EXPECT_EQ(GetMessageA(&message, nullptr, WM_USER, WM_USER), FALSE);
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    // The exit code given to PostQuitMessage arrives in wParam.
    EXPECT_EQ(message.wParam, 3u);
    // The quit is reported once; after that the queue is simply empty.
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    // A bad window gives -1 rather than FALSE, so a loop that tests only for nonzero would not
    // stop on it.
    EXPECT_EQ(GetMessageA(&message, reinterpret_cast<HWND>(0x4242), 0, 0), -1);
    DestroyWindow(window);
}

TEST_F(MessageQueue, GetMessageWaitsForAnotherThreadsPost) {
    HWND window = Make("W", WS_POPUP);
    // The post goes to the queue of the thread that created the window, not to the poster's. It
    // may come before or during the wait below, and the result is the same.
    std::thread poster([window] { PostMessageA(window, WM_USER, 7, 0); });
    MSG message{};
    ASSERT_EQ(GetMessageA(&message, nullptr, 0, 0), TRUE);
    EXPECT_EQ(message.wParam, 7u);
    poster.join();
    DestroyWindow(window);
}

TEST_F(MessageQueue, PostsThatCannotBeMade) {
    HWND window = Make("W", WS_POPUP);
    // The first two messages carry pointers to the sender's memory, which may be gone by the time
    // a posted message is read, so they can only be sent.
    struct Case {
        const char* name;
        HWND window;
        UINT message;
        DWORD error;
    } cases[] = {
        {"text by pointer", window, WM_SETTEXT, ERROR_MESSAGE_SYNC_ONLY},
        {"notification record", window, WM_NOTIFY, ERROR_MESSAGE_SYNC_ONLY},
        {"no such window", reinterpret_cast<HWND>(0x4242), WM_USER, ERROR_INVALID_WINDOW_HANDLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left, so that the error seen below comes from this post.
        SetLastError(0);
        EXPECT_FALSE(PostMessageA(c.window, c.message, 0, 0));
        EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_FALSE(PostThreadMessageA(0x7FFFFFF0, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_THREAD_ID));

    // The queue holds 10000 messages.
    int accepted = 0;
    // The bound of 20000 ends the loop even if no post is ever refused. With the limit in force,
    // posts 0 to 9999 succeed and the next one fails.
    while (accepted < 20000 && PostMessageA(window, WM_USER, static_cast<WPARAM>(accepted), 0))
        ++accepted;
    EXPECT_EQ(accepted, 10000);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_QUOTA));
    // Destroying the window drops what was posted to it.
    DestroyWindow(window);
    MSG message{};
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(MessageQueue, TranslationPostsCharactersOfCharacterKeys) {
    HWND window = Make("W", WS_POPUP);
    // translated says whether the message was a key message, not whether a character came of it:
    // F1 and the key-up give TRUE but post nothing. Keys are virtual key codes, so 'A' without
    // Shift becomes 'a'.
    struct Case {
        UINT message;
        WPARAM key;
        BOOL translated;
        UINT posted; // 0: nothing
        WPARAM character;
    } cases[] = {
        {WM_KEYDOWN, 'A', TRUE, WM_CHAR, 'a'},
        {WM_KEYDOWN, '7', TRUE, WM_CHAR, '7'},
        {WM_KEYDOWN, 0x0D, TRUE, WM_CHAR, '\r'},
        {WM_KEYDOWN, 0x1B, TRUE, WM_CHAR, 0x1B},
        {WM_SYSKEYDOWN, 'F', TRUE, WM_SYSCHAR, 'f'},
        {WM_KEYDOWN, 0x70 /* F1 */, TRUE, 0, 0},
        {WM_KEYUP, 'A', TRUE, 0, 0},
        {WM_MOUSEMOVE, 0, FALSE, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.message) + " " + std::to_string(c.key));
        MSG key{window, c.message, c.key, 0x1E0001, 0, {0, 0}};
        EXPECT_EQ(TranslateMessage(&key), c.translated);
        MSG posted{};
        // The key message is handed straight to TranslateMessage and not queued, so only the
        // character can be found here. Removing it leaves the queue empty for the next case.
        BOOL found = PeekMessageA(&posted, nullptr, 0, 0, PM_REMOVE);
        EXPECT_EQ(found != FALSE, c.posted != 0);
        if (found) {
            EXPECT_EQ(posted.message, c.posted);
            EXPECT_EQ(posted.wParam, c.character);
            // The character keeps the lParam of the key it came from.
            EXPECT_EQ(posted.lParam, 0x1E0001);
            EXPECT_EQ(posted.hwnd, window);
        }
    }
    DestroyWindow(window);
}

TEST_F(MessageQueue, PumpDispatchesEverythingButQuit) {
    HWND window = Make("W", WS_POPUP);
    PostMessageA(window, WM_USER, 0, 0);
    PostMessageA(window, WM_KEYDOWN, 'Q', 0); // becomes WM_KEYDOWN and WM_CHAR
    PostQuitMessage(0);
    Log().clear();
    // Two messages were posted, and translating the key adds a third. WM_QUIT is neither counted
    // nor taken.
    EXPECT_EQ(standin::PumpWindowMessages(), 3u);
    EXPECT_EQ(Trace({WM_USER, WM_KEYDOWN, WM_CHAR}), (Strings{"W:WM_USER", "W:WM_KEYDOWN", "W:WM_CHAR"}));
    MSG message{};
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(standin::PumpWindowMessages(), 0u);
    // With the quit taken the queue is empty, so the wait reports false; after the next post it
    // reports true.
    EXPECT_FALSE(standin::WaitForPostedMessage(0));
    PostMessageA(window, WM_USER, 0, 0);
    EXPECT_TRUE(standin::WaitForPostedMessage(0));
    DestroyWindow(window);
}

TEST_F(MessageQueue, SendingRunsTheProcedureNow) {
    HWND dialog = Make("D", WS_POPUP);
    HWND control = Make("C", WS_CHILD, dialog, 1005);
    // Sets what the test window's procedure returns for WM_USER, so that 77 below shows the result
    // coming back from the procedure itself.
    Answers()[WM_USER] = 77;
    EXPECT_EQ(SendMessageA(control, WM_USER, 1, 2), 77);
    EXPECT_EQ(SendDlgItemMessageA(dialog, 1005, WM_USER, 3, 4), 77);
    // No control has id 1006, so nothing is sent; the trace below holds only two entries.
    EXPECT_EQ(SendDlgItemMessageA(dialog, 1006, WM_USER, 3, 4), 0);
    EXPECT_EQ(Trace({WM_USER}), (Strings{"C:WM_USER", "C:WM_USER"}));
    EXPECT_EQ(Log().back().wParam, 3u);
    // A result of 0 could also be a procedure's answer, so only the last error shows that the
    // window does not exist.
    SetLastError(0);
    EXPECT_EQ(SendMessageA(reinterpret_cast<HWND>(0x4242), WM_USER, 0, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    DestroyWindow(dialog);
}

// Hooks record what they see in this order, and may swallow a message by nulling it.
std::vector<std::string> g_hookCalls;
// Handles of the two hooks, set by the test, which each procedure passes to CallNextHookEx. The
// hook installed last is called first.
HHOOK g_older = nullptr;
HHOOK g_newer = nullptr;
// While set, NewerHook turns key messages into WM_NULL. OlderHook does not read it.
bool g_swallowKeys = false;

LRESULT CALLBACK OlderHook(int code, WPARAM remove, LPARAM lParam) {
    auto* message = reinterpret_cast<MSG*>(lParam);
    g_hookCalls.push_back("older " + std::to_string(remove) + " " + std::to_string(message->message));
    return CallNextHookEx(g_older, code, remove, lParam);
}

LRESULT CALLBACK NewerHook(int code, WPARAM remove, LPARAM lParam) {
    auto* message = reinterpret_cast<MSG*>(lParam);
    g_hookCalls.push_back("newer " + std::to_string(remove) + " " + std::to_string(message->message));
    // Only a message being taken is changed; one merely looked at passes through. A negative code
    // must be handed on untouched. The entry above is recorded before the change, and the change
    // is made before the next hook runs, so the older hook sees WM_NULL.
    if (code >= 0 && remove == PM_REMOVE && g_swallowKeys && message->message >= WM_KEYFIRST &&
        message->message <= WM_KEYLAST) {
        message->message = WM_NULL;
        message->wParam = 0;
        message->lParam = 0;
    }
    return CallNextHookEx(g_newer, code, remove, lParam);
}

TEST_F(MessageQueue, GetMessageHooksSeeAndMayChangeTakenMessages) {
    HWND window = Make("W", WS_POPUP);
    g_hookCalls.clear();
    EXPECT_EQ(GetWindowThreadProcessId(window, nullptr), GetCurrentThreadId());
    // The thread may be named by its own id or, as in the next call, by 0.
    g_older = SetWindowsHookExA(WH_GETMESSAGE, OlderHook, nullptr, GetCurrentThreadId());
    g_newer = SetWindowsHookExA(WH_GETMESSAGE, NewerHook, nullptr, 0);
    ASSERT_TRUE(g_older && g_newer);

    PostMessageA(window, WM_KEYDOWN, 'A', 0);
    MSG message{};
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
    g_swallowKeys = true;
    GetMessageA(&message, nullptr, 0, 0);
    EXPECT_EQ(message.message, static_cast<UINT>(WM_NULL));
    // The second field is the remove flag and the third the message, 256 being WM_KEYDOWN. Looking
    // gives two entries with 0, taking gives two with 1, and the last shows 0 because the newer
    // hook had already nulled the key.
    EXPECT_EQ(g_hookCalls, (Strings{"newer 0 256", "older 0 256", "newer 1 256", "older 1 0"}));

    EXPECT_TRUE(UnhookWindowsHookEx(g_newer));
    EXPECT_FALSE(UnhookWindowsHookEx(g_newer));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HOOK_HANDLE));
    g_hookCalls.clear();
    // g_swallowKeys is still set, but the hook that obeys it is gone, so the key arrives unchanged
    // and only the older hook records it.
    PostMessageA(window, WM_KEYDOWN, 'A', 0);
    GetMessageA(&message, nullptr, 0, 0);
    EXPECT_EQ(message.message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(g_hookCalls, (Strings{"older 1 256"}));
    EXPECT_TRUE(UnhookWindowsHookEx(g_older));
    // The flag is global and would otherwise stay set for later tests in this process.
    g_swallowKeys = false;

    EXPECT_EQ(SetWindowsHookExA(5 /* computer-based training */, OlderHook, nullptr, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HOOK_FILTER));
    EXPECT_EQ(SetWindowsHookExA(WH_GETMESSAGE, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FILTER_PROC));
    DWORD otherThread = 0;
    // The thread runs only to supply an id other than this thread's; a hook for it is refused.
    std::thread([&otherThread] { otherThread = GetCurrentThreadId(); }).join();
    EXPECT_NE(otherThread, GetCurrentThreadId());
    EXPECT_EQ(SetWindowsHookExA(WH_GETMESSAGE, OlderHook, nullptr, otherThread), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    DestroyWindow(window);
}

} // namespace
