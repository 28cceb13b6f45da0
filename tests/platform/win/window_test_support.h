// Shared pieces of the window tests: a window procedure that records every message it receives
// (and can be told what to answer), a test class registered per test, and a fixture that gives each
// test its own stand-in root and checks that it leaves no window behind.
#pragma once

#include <errhandlingapi.h>
#include <processthreadsapi.h>
#include <winuser_menus.h>
#include <winuser_windows.h>

#include "standin/testfixture.h"
#include "standin/windowing.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace windowtest {

struct Received {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Everything the recording procedure received, in order.
std::vector<Received>& Log();
// Answers the recording procedure gives instead of DefWindowProc's, by message.
std::map<UINT, LRESULT>& Answers();
// Names under which windows appear in Trace.
std::map<HWND, std::string>& Labels();

LRESULT CALLBACK RecordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The log as "label:WM_NAME" items, only for the messages listed (all when empty).
std::vector<std::string> Trace(const std::vector<UINT>& only = {});
std::string MessageName(UINT message);

inline constexpr char kTestClass[] = "WindowTestClass";

class WindowTest : public standin::PlatformTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A window of the test class; labelled for Trace when a label is given.
    HWND Make(const char* label, DWORD style, HWND parent = nullptr, int id = 0, RECT rect = {0, 0, 100, 50},
              DWORD exStyle = 0);

private:
    size_t windowsBefore_ = 0;
};

} // namespace windowtest
