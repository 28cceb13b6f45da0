// Painting a window: BeginPaint and EndPaint over the graphics layer's contexts, and the icons drawn
// with them.
#include "window_test_support.h"

#include <wingdi.h>
#include <winuser_resources.h>

#include "standin/gdi.h"

#include <cstring>
#include <string>
#include <vector>

using namespace windowtest;

namespace {

// Each test leaves no context open, no wrong release and no draw untaken behind.
class WindowPainting : public WindowTest {
protected:
    // The base runs first so that whatever it opens falls inside the baseline. Faults and drawn
    // icons recorded earlier are drained, which lets TearDown blame this test for everything it
    // finds.
    void SetUp() override {
        WindowTest::SetUp();
        standin::TakeGdiFaults();
        standin::TakeDrawnIcons();
        before_ = standin::LiveGdiObjects();
    }
    // Injected failures are cleared first, so a test that arms one need not disarm it. The Take
    // calls expect empty records, so a test that provokes a fault or draws an icon must take the
    // record itself before it ends.
    void TearDown() override {
        standin::ClearGdiFailures();
        EXPECT_EQ(standin::LiveGdiObjects(), before_) << "device contexts leaked";
        EXPECT_EQ(standin::TakeGdiFaults(), std::vector<std::string>{});
        EXPECT_EQ(standin::TakeDrawnIcons(), std::vector<standin::DrawnIcon>{});
        WindowTest::TearDown();
    }

    // The result is unsigned: a count below the baseline shows up as a huge number, which fails a
    // comparison with 0 just as a leak does.
    size_t OpenWindowContexts() const {
        return standin::LiveGdiObjects().windowContexts - before_.windowContexts;
    }

    // With a null module this is a shared system icon that nobody has to destroy. The tests rely
    // on repeated calls giving the same handle, since they compare recorded draws with a fresh
    // call.
    static HICON Icon() { return LoadIconA(nullptr, IDI_APPLICATION); }

private:
    standin::GdiObjectCounts before_;
};

TEST_F(WindowPainting, APaintHoldsOneContextOfTheClientAreaUntilItEnds) {
    HWND window = Make("Frame", WS_OVERLAPPEDWINDOW, nullptr, 0, {10, 20, 210, 170});
    RECT client{};
    ASSERT_TRUE(GetClientRect(window, &client));

    PAINTSTRUCT paint;
    // Filling the structure with a non-zero pattern exposes any checked field that BeginPaint
    // leaves unwritten; an untouched fErase would read as true.
    std::memset(&paint, 0xCD, sizeof paint);
    HDC dc = BeginPaint(window, &paint);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(paint.hdc, dc);
    EXPECT_FALSE(paint.fErase);
    // RECT has no equality operator, so the corners are compared as vectors, which also print
    // readably on failure.
    auto corners = [](const RECT& r) { return std::vector<LONG>{r.left, r.top, r.right, r.bottom}; };
    EXPECT_EQ(corners(paint.rcPaint), corners(client));
    EXPECT_EQ(OpenWindowContexts(), 1u);

    EXPECT_TRUE(DrawIcon(dc, 84, 59, Icon()));
    EXPECT_TRUE(DrawIcon(dc, -5, 7, Icon()));
    EXPECT_TRUE(EndPaint(window, &paint));
    EXPECT_EQ(OpenWindowContexts(), 0u);
    EXPECT_EQ(standin::TakeDrawnIcons(),
              (std::vector<standin::DrawnIcon>{{dc, Icon(), 84, 59}, {dc, Icon(), -5, 7}}));

    // A second end releases nothing and is recorded as a wrong release.
    EXPECT_FALSE(EndPaint(window, &paint));
    // Taking the record empties it, so the deliberate fault does not fail TearDown.
    std::vector<std::string> faults = standin::TakeGdiFaults();
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("released already"), std::string::npos) << faults[0];
    DestroyWindow(window);
}

TEST_F(WindowPainting, APaintThatCannotBeginHoldsNothing) {
    HWND window = Make("Frame", WS_OVERLAPPEDWINDOW);
    HWND gone = Make("Gone", WS_OVERLAPPEDWINDOW);
    // Destroying the window leaves a handle that is not null but no longer names a window.
    DestroyWindow(gone);
    PAINTSTRUCT paint{};

    SetLastError(0);
    EXPECT_EQ(BeginPaint(window, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    for (HWND bad : {static_cast<HWND>(nullptr), gone}) {
        SetLastError(0);
        EXPECT_EQ(BeginPaint(bad, &paint), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    }
    // The window and structure are valid here, so only the injected failure can stop the paint.
    standin::FailGdiCalls(standin::GdiCall::GetDC);
    EXPECT_EQ(BeginPaint(window, &paint), nullptr);
    EXPECT_EQ(OpenWindowContexts(), 0u);
    DestroyWindow(window);
}

TEST_F(WindowPainting, AnIconIsDrawnOnlyWithALiveIconOnAnOpenContext) {
    HWND window = Make("Frame", WS_OVERLAPPEDWINDOW);
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    ASSERT_NE(dc, nullptr);
    PAINTSTRUCT ended{};
    // The first context is still open at this point, so this one gets a different handle, which is
    // stale once its paint ends.
    HDC closed = BeginPaint(window, &ended);
    ASSERT_TRUE(EndPaint(window, &ended));

    struct Case {
        const char* what;
        HDC dc;
        HICON icon;
        DWORD error;
    };
    // Each row spoils one argument and keeps the other good, so the error code shows which one was
    // refused.
    const Case cases[] = {
        {"no icon", dc, nullptr, ERROR_INVALID_CURSOR_HANDLE},
        {"a handle that is no icon", dc, reinterpret_cast<HICON>(dc), ERROR_INVALID_CURSOR_HANDLE},
        {"a context already released", closed, Icon(), ERROR_INVALID_HANDLE},
        {"no context", nullptr, Icon(), ERROR_INVALID_HANDLE},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_FALSE(DrawIcon(c.dc, 0, 0, c.icon)) << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
    EXPECT_EQ(standin::TakeDrawnIcons(), std::vector<standin::DrawnIcon>{});
    EXPECT_TRUE(EndPaint(window, &paint));
    DestroyWindow(window);
}

} // namespace
