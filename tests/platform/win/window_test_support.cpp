/*
 * Records the messages that reach windows of the test class and checks that each test cleans up
 * after itself. SetUp empties the shared containers and registers the class with the recording
 * procedure, so it must run before Make. Windows made there feed the log from their first message,
 * and Trace later joins the log with the labels to give readable text. The log, answers and labels
 * are function-local statics shared by the whole process, so entries last until a fixture clears
 * them.
 */
#include "window_test_support.h"

#include <algorithm>

namespace windowtest {

std::vector<Received>& Log() {
    static std::vector<Received> log;
    return log;
}

std::map<UINT, LRESULT>& Answers() {
    static std::map<UINT, LRESULT> answers;
    return answers;
}

std::map<HWND, std::string>& Labels() {
    static std::map<HWND, std::string> labels;
    return labels;
}

// The message is logged before it is handled, so messages that DefWindowProcA sends in turn appear
// after their cause. A canned answer skips the default handling altogether: with an answer for
// WM_CLOSE, the window is not destroyed. Pointers in lParam are stored as they came and may be
// stale when the log is read.
LRESULT CALLBACK RecordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Log().push_back(Received{window, message, wParam, lParam});
    if (auto answer = Answers().find(message); answer != Answers().end())
        return answer->second;
    return DefWindowProcA(window, message, wParam, lParam);
}

// Messages missing from the table come out in decimal, so WM_PAINT gives "15".
std::string MessageName(UINT message) {
    static const std::map<UINT, std::string> names = {
        {WM_NCCREATE, "WM_NCCREATE"},
        {WM_CREATE, "WM_CREATE"},
        {WM_DESTROY, "WM_DESTROY"},
        {WM_NCDESTROY, "WM_NCDESTROY"},
        {WM_MOVE, "WM_MOVE"},
        {WM_SIZE, "WM_SIZE"},
        {WM_SETFOCUS, "WM_SETFOCUS"},
        {WM_KILLFOCUS, "WM_KILLFOCUS"},
        {WM_ENABLE, "WM_ENABLE"},
        {WM_SETTEXT, "WM_SETTEXT"},
        {WM_GETTEXT, "WM_GETTEXT"},
        {WM_CLOSE, "WM_CLOSE"},
        {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
        {WM_COMMAND, "WM_COMMAND"},
        {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
        {WM_CONTEXTMENU, "WM_CONTEXTMENU"},
        {WM_INITMENUPOPUP, "WM_INITMENUPOPUP"},
        {WM_KEYDOWN, "WM_KEYDOWN"},
        {WM_CHAR, "WM_CHAR"},
        {WM_USER, "WM_USER"},
    };
    auto found = names.find(message);
    return found != names.end() ? found->second : std::to_string(message);
}

std::vector<std::string> Trace(const std::vector<UINT>& only) {
    std::vector<std::string> items;
    for (const Received& received : Log()) {
        if (!only.empty() && std::find(only.begin(), only.end(), received.message) == only.end())
            continue;
        // Labels are looked up now, not when the message arrived, so messages sent during creation
        // carry the label that Make stores afterwards.
        auto label = Labels().find(received.window);
        items.push_back((label != Labels().end() ? label->second : std::string("?")) + ":" +
                        MessageName(received.message));
    }
    return items;
}

void WindowTest::SetUp() {
    Log().clear();
    Answers().clear();
    Labels().clear();
    windowsBefore_ = standin::LiveWindowCount();
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = RecordingProcedure;
    windowClass.lpszClassName = kTestClass;
    windowClass.cbWndExtra = 16;
    ASSERT_NE(RegisterClassA(&windowClass), 0);
}

// A class cannot be unregistered while one of its windows exists, so a leftover window can fail
// both checks.
void WindowTest::TearDown() {
    EXPECT_EQ(standin::LiveWindowCount(), windowsBefore_) << "the test left windows behind";
    EXPECT_TRUE(UnregisterClassA(kTestClass, nullptr));
    Answers().clear();
}

// The corners become a position and a size: {10, 20, 210, 170} gives 200 by 150 at (10, 20). The
// label doubles as the window title, and the id travels in the menu argument, as it does for child
// windows.
HWND WindowTest::Make(const char* label, DWORD style, HWND parent, int id, RECT rect, DWORD exStyle) {
    HWND window = CreateWindowExA(exStyle, kTestClass, label, style, rect.left, rect.top,
                                  rect.right - rect.left, rect.bottom - rect.top, parent,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    if (window != nullptr && label != nullptr)
        Labels()[window] = label;
    return window;
}

} // namespace windowtest
