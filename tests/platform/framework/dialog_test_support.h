// Every dialog test gets its own stand-in root (dialogs are top-level windows, listed there), an empty
// user stream and transcript, and no records of earlier dialogs or boxes.
#pragma once

#include "dialog_resources.h"
#include "dialog_samples.h"

#include "standin/dialogs.h"
#include "standin/testfixture.h"
#include "standin/transcript.h"
#include "standin/user_boxes.h"
#include "standin/user_stream.h"
#include "standin/windowing.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace dialog_test {

class DialogTest : public standin::PlatformTest {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override {
        standin::SetDialogWatcher({});
        CWnd::DeleteTempMap();
        CMenu::DeleteTempMap();
        Reset();
        EXPECT_EQ(standin::LiveWindowCount(), 0u) << "a window outlived its test";
    }

    static void Reset() {
        standin::UserStream::Get().Reset();
        standin::Transcript::Get().Clear();
        standin::Transcript::Get().SetMirror({});
        standin::ClearShownDialogs();
    }

    // The user's actions, as a script (one action per line, UTF-8 as a script file is).
    static void Script(std::string_view lines) {
        ASSERT_TRUE(standin::UserStream::Get().LoadScriptText(lines, "test.scr"))
            << standin::UserStream::Get().FailureMessage();
    }
    static void Act(const standin::Actions& actions) { standin::UserStream::Get().Add(actions); }

    static bool Failed() { return standin::UserStream::Get().Failed(); }
    static const std::string& Failure() { return standin::UserStream::Get().FailureMessage(); }
    static const std::string& Shown() { return standin::Transcript::Get().Text(); }

    // What the dialog showed when its loop ended (the last dialog shown, or the one with this caption).
    static const standin::DialogView& LastClosed() { return standin::ShownDialogs().back().closed; }
};

// A u8"..." literal as the UTF-8 bytes of a script line (other literals are code page 936).
inline std::string_view Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

} // namespace dialog_test
