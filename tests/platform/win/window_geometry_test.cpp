/*
 * Checks where windows end up: the client area a frame leaves, conversion between coordinate
 * systems, the messages a position change sends, stacking order and dialog units. The tests build
 * small window trees with Make, change them through Win32 calls and compare what the query calls
 * report. Messages land in a shared record, read through Log and Trace, so a test clears it just
 * before the call it measures. Each test destroys its own windows, since top-level windows share
 * one list.
 */
#include "window_test_support.h"

#include <string>

using namespace windowtest;

// RECT is a plain C struct without comparison, which EXPECT_EQ needs. It stands outside the
// unnamed namespace because RECT is a global type, and lookup from inside the test library
// searches only the namespace of the type.
static bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

namespace {

using Strings = std::vector<std::string>;

class WindowGeometry : public WindowTest {};

std::string Describe(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

TEST_F(WindowGeometry, TheFrameFollowsTheStyle) {
    HWND owner = Make("Owner", WS_POPUP, nullptr, 0, {0, 0, 400, 400});
    // Each side loses 1 pixel to a border, 2 to a client edge, 3 to a dialog or modal frame and 4
    // to a sizing frame; a caption takes 19 more from the height. The modal frame case gives 200 -
    // 6 = 194 and 100 - 6 - 19 = 75.
    struct Case {
        const char* name;
        DWORD style;
        DWORD exStyle;
        SIZE client; // of a 200 x 100 window
    } cases[] = {
        {"plain child", WS_CHILD, 0, {200, 100}},
        {"bordered child", WS_CHILD | WS_BORDER, 0, {198, 98}},
        {"client edge", WS_CHILD, WS_EX_CLIENTEDGE, {196, 96}},
        {"dialog frame", WS_POPUP | WS_DLGFRAME, 0, {194, 94}},
        {"modal frame", WS_POPUP | WS_CAPTION, WS_EX_DLGMODALFRAME, {194, 75}},
        {"overlapped window", WS_OVERLAPPEDWINDOW, 0, {192, 73}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND window = Make(nullptr, c.style, owner, 0, {30, 40, 230, 140}, c.exStyle);
        ASSERT_NE(window, nullptr);
        RECT client{};
        GetClientRect(window, &client);
        EXPECT_EQ(client, (RECT{0, 0, c.client.cx, c.client.cy})) << Describe(client);
        // AdjustWindowRectEx gives the window rectangle back from the client area.
        RECT outer{};
        GetWindowRect(window, &outer);
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        // The client area in screen coordinates. For the modal frame it is (33, 62, 227, 137),
        // which must grow back to (30, 40, 230, 140).
        RECT adjusted{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
        // The style is read back from the window, so the adjustment uses the bits it really
        // carries; FALSE says that it has no menu bar.
        AdjustWindowRectEx(&adjusted, static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), FALSE,
                           c.exStyle);
        EXPECT_EQ(adjusted, outer) << Describe(adjusted) << " against " << Describe(outer);
        DestroyWindow(window);
    }
    // A menu bar takes SM_CYMENU from the client area.
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_STRING, 1, "文件");
    HWND framed = Make("F", WS_POPUP | WS_BORDER, nullptr, 0, {0, 0, 100, 100});
    SetMenu(framed, bar);
    RECT client{};
    GetClientRect(framed, &client);
    // 98 is the height of 100 less one pixel of border at the top and bottom.
    EXPECT_EQ(client.bottom, 98 - GetSystemMetrics(SM_CYMENU));
    DestroyWindow(framed);
    // A menu set on a window is destroyed with it, so the test does not destroy the bar itself.
    EXPECT_FALSE(IsMenu(bar));
    DestroyWindow(owner);
}

TEST_F(WindowGeometry, ChildrenArePlacedInTheirParentsClientArea) {
    HWND dialog = Make("D", WS_POPUP | WS_CAPTION, nullptr, 0, {100, 200, 400, 500});
    HWND panel = Make("P", WS_CHILD | WS_BORDER, dialog, 1, {10, 20, 110, 120});
    HWND button = Make("B", WS_CHILD, panel, 2, {5, 5, 25, 15});
    // The dialog frame is 3 pixels and the caption 19: its client area starts at (103, 222).
    RECT rect{};
    GetWindowRect(panel, &rect);
    EXPECT_EQ(rect, (RECT{113, 242, 213, 342})) << Describe(rect);
    // The panel starts at (103 + 10, 222 + 20) and its border moves its client area to (114, 243);
    // the button's offset of 5 then gives (119, 248).
    GetWindowRect(button, &rect);
    EXPECT_EQ(rect, (RECT{119, 248, 139, 258})) << Describe(rect);

    POINT point{1, 2};
    ASSERT_TRUE(ClientToScreen(button, &point));
    EXPECT_EQ(point.x, 120);
    EXPECT_EQ(point.y, 250);
    ASSERT_TRUE(ScreenToClient(panel, &point));
    EXPECT_EQ(point.x, 6);
    EXPECT_EQ(point.y, 7);
    POINT points[2] = {{0, 0}, {10, 10}};
    // The return value packs the shift into two words: (119, 248) less (103, 222) is (16, 26).
    // Each word is read as a short because a shift can be negative.
    int offset = MapWindowPoints(button, dialog, points, 2);
    EXPECT_EQ(static_cast<short>(LOWORD(offset)), 16);
    EXPECT_EQ(static_cast<short>(HIWORD(offset)), 26);
    EXPECT_EQ(points[1].x, 26);

    // Moving the dialog carries its children along.
    MoveWindow(dialog, 0, 0, 300, 300, TRUE);
    GetWindowRect(button, &rect);
    EXPECT_EQ(rect, (RECT{19, 48, 39, 58})) << Describe(rect);
    RECT screen{};
    GetWindowRect(GetDesktopWindow(), &screen);
    EXPECT_EQ(screen, (RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}));
    DestroyWindow(dialog);
}

TEST_F(WindowGeometry, PositionChangesSendMoveAndSize) {
    HWND dialog = Make("D", WS_POPUP, nullptr, 0, {0, 0, 300, 300});
    HWND child = Make("C", WS_CHILD | WS_BORDER, dialog, 1, {10, 10, 60, 40});
    struct Case {
        const char* name;
        int x, y, width, height;
        UINT flags;
        Strings messages;
        RECT placed; // in the dialog's client area
    } cases[] = {
        {"move and size", 20, 30, 100, 50, 0, {"C:WM_MOVE", "C:WM_SIZE"}, {20, 30, 120, 80}},
        {"unchanged", 20, 30, 100, 50, 0, {}, {20, 30, 120, 80}},
        {"size only", 0, 0, 40, 40, SWP_NOMOVE, {"C:WM_SIZE"}, {20, 30, 60, 70}},
        {"move only", 1, 2, 0, 0, SWP_NOSIZE, {"C:WM_MOVE"}, {1, 2, 41, 42}},
        {"neither", 9, 9, 9, 9, SWP_NOSIZE | SWP_NOMOVE, {}, {1, 2, 41, 42}},
        {"negative size", 1, 2, -5, 10, 0, {"C:WM_SIZE"}, {1, 2, 1, 12}},
    };
    // The rows act on one window, each starting from the placement the row before left, so their
    // order matters. In the last row the position is already (1, 2) and the width of -5 becomes 0,
    // so only WM_SIZE is sent.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log().clear();
        // SWP_NOZORDER makes the null second argument ignored; without it null means HWND_TOP.
        EXPECT_TRUE(SetWindowPos(child, nullptr, c.x, c.y, c.width, c.height, c.flags | SWP_NOZORDER));
        EXPECT_EQ(Trace({WM_MOVE, WM_SIZE}), c.messages);
        RECT rect{};
        GetWindowRect(child, &rect);
        // GetWindowRect answers in screen coordinates. A RECT is laid out as two points, so both
        // corners are mapped in one call.
        MapWindowPoints(nullptr, dialog, reinterpret_cast<LPPOINT>(&rect), 2);
        EXPECT_EQ(rect, c.placed) << Describe(rect);
    }
    // WM_MOVE gives the client area's origin, WM_SIZE its size (a one-pixel border here).
    Log().clear();
    MoveWindow(child, 50, 60, 30, 20, TRUE);
    // This must hold before the two entries are indexed.
    ASSERT_EQ(Log().size(), 2u);
    EXPECT_EQ(Log()[0].lParam, MAKELPARAM(51, 61));
    EXPECT_EQ(Log()[1].lParam, MAKELPARAM(28, 18));
    DestroyWindow(dialog);
}

TEST_F(WindowGeometry, SiblingOrderChangesWithSetWindowPos) {
    HWND dialog = Make("D", WS_POPUP);
    HWND a = Make("A", WS_CHILD, dialog, 1);
    HWND b = Make("B", WS_CHILD, dialog, 2);
    HWND c = Make("C", WS_CHILD, dialog, 3);
    auto order = [dialog] {
        std::string names;
        for (HWND w = GetWindow(dialog, GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
            names += Labels()[w];
        return names;
    };
    // Children start in creation order with the first on top, while new top-level windows go on
    // top of older ones.
    EXPECT_EQ(order(), "ABC");
    const UINT keep = SWP_NOMOVE | SWP_NOSIZE;
    SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, keep);
    EXPECT_EQ(order(), "BCA");
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, keep);
    EXPECT_EQ(order(), "ABC");
    // The window goes directly below the one named as insertAfter: A leaves \"ABC\" and lands
    // under C.
    SetWindowPos(a, c, 0, 0, 0, 0, keep);
    EXPECT_EQ(order(), "BCA");
    SetWindowPos(c, b, 0, 0, 0, 0, keep | SWP_NOZORDER);
    EXPECT_EQ(order(), "BCA");
    DestroyWindow(dialog);
}

TEST_F(WindowGeometry, TopLevelOrderChangesWithSetWindowPos) {
    HWND a = Make("A", WS_POPUP);
    HWND b = Make("B", WS_POPUP);
    HWND c = Make("C", WS_POPUP);
    auto order = [] {
        std::string names;
        for (HWND w = GetTopWindow(nullptr); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
            names += Labels()[w];
        return names;
    };
    EXPECT_EQ(order(), "CBA"); // the newest on top
    const UINT keep = SWP_NOMOVE | SWP_NOSIZE;
    // Each step starts from the order the step before left. Once B is topmost, raising C only
    // brings it to the top of the ordinary windows, still under B; after HWND_NOTOPMOST, B is the
    // first ordinary window and C can pass it.
    struct Step {
        HWND window;
        HWND insertAfter;
        const char* expected;
    } steps[] = {
        {a, HWND_TOP, "ACB"},
        {a, HWND_BOTTOM, "CBA"},
        {a, c, "CAB"},
        {b, a, "CAB"},
        {b, HWND_TOPMOST, "BCA"},
        {c, HWND_TOP, "BCA"},
        {b, HWND_NOTOPMOST, "BCA"},
        {c, HWND_TOP, "CBA"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(Labels()[step.window] + " after " + step.expected);
        SetWindowPos(step.window, step.insertAfter, 0, 0, 0, 0, keep);
        EXPECT_EQ(order(), step.expected);
    }
    // A topmost window stays above newer ones; a child made top-level joins at the top.
    SetWindowPos(a, HWND_TOPMOST, 0, 0, 0, 0, keep);
    HWND d = Make("D", WS_POPUP);
    HWND child = Make("E", WS_CHILD, d, 1);
    // D is the newest but stays under the topmost A, and E is missing because it is still a child
    // of D.
    EXPECT_EQ(order(), "ADCB");
    EXPECT_EQ(SetParent(child, nullptr), d);
    EXPECT_EQ(order(), "AEDCB");
    EXPECT_EQ(GetParent(child), nullptr);
    EXPECT_EQ(FindWindowA(kTestClass, "E"), child);
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), a);
    // The former child needs its own call, since it no longer goes down with D.
    for (HWND w : {a, b, c, d, child})
        DestroyWindow(w);
}

TEST_F(WindowGeometry, DialogUnitsFollowTheDialogsBaseUnits) {
    HWND dialog =
        CreateWindowExA(0, WC_DIALOG, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
    // A horizontal unit is a quarter of baseX and a vertical unit an eighth of baseY. With 6 and
    // 12, x = 10 gives 10 * 6 / 4 = 15 and y = 20 gives 20 * 12 / 8 = 30.
    struct Case {
        int baseX, baseY;
        RECT units;
        RECT pixels;
    } cases[] = {
        {8, 16, {10, 20, 30, 40}, {20, 40, 60, 80}},
        {6, 12, {10, 20, 30, 40}, {15, 30, 45, 60}},
        {6, 12, {3, 1, 1, 3}, {5, 2, 2, 5}}, // 4.5 and 1.5 round away from zero
        {6, 12, {-3, -1, 0, 0}, {-5, -2, 0, 0}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(standin::SetDialogBaseUnits(dialog, c.baseX, c.baseY));
        RECT rect = c.units;
        ASSERT_TRUE(MapDialogRect(dialog, &rect));
        EXPECT_EQ(rect, c.pixels) << Describe(rect);
    }
    // The system's base units stay 8 by 16 although the dialog now has 6 by 12.
    EXPECT_EQ(LOWORD(GetDialogBaseUnits()), 8);
    EXPECT_EQ(HIWORD(GetDialogBaseUnits()), 16);
    HWND plain = Make("P", WS_POPUP);
    RECT rect{1, 1, 1, 1};
    EXPECT_FALSE(MapDialogRect(plain, &rect));
    EXPECT_FALSE(standin::SetDialogBaseUnits(plain, 6, 12));
    DestroyWindow(plain);
    DestroyWindow(dialog);
}

} // namespace
