// The test harness: an emulated host session inside a test program. A test makes a TestSession,
// gives it a drawing (the host's new drawing, one built in the test, or one read from a DXF file),
// feeds the user stream, loads a library and runs it (or runs the command line alone), then
// inspects the drawing, the transcript, the call log, the requests and the heap counts.
//
//   host::TestSession session;                          // fresh stand-in root, new drawing
//   session.Type({"LAYCUR", "::pick 2F"});              // what the user does, in script lines
//   host::RunOutcome run = session.RunLibrary(session.HostPath("Toolbelt.dll"));
//   EXPECT_TRUE(run.libraryLoaded) << run.error;
//   EXPECT_THAT(session.Transcript(), HasSubstr("..."));
//   EXPECT_EQ(session.Heap().live, 0u);
//
// The test program links libhost.a whole and exports its symbols (vorl_link_host in CMake), so
// that the library resolves its sds_ functions from the program. Each session loads the library
// anew, so its static objects are built and destroyed per session.
#pragma once

#include "host/calllog.h"
#include "host/database.h"
#include "host/link.h"
#include "host/resbuf.h"
#include "host/runner.h"

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace standin {
class TestRoot;
}

namespace host {

class TestSession {
public:
    // `hostFolder` is the Linux path of the host's program folder (the build's vorl/ folder):
    // EXEDIR and the path the library sees for the executable ("<folder>\vorl.exe") come from
    // it. Empty: the folder of the test program.
    explicit TestSession(std::string hostFolder = {});
    ~TestSession();
    TestSession(const TestSession&) = delete;
    TestSession& operator=(const TestSession&) = delete;

    // --- The drawing
    Drawing& drawing();
    // Reads a DXF file (a Linux path) and makes it the active drawing; null with *error on failure.
    Drawing* Open(const std::string& path, std::string* error = nullptr);
    // A further new drawing, made active.
    Drawing& NewDrawing();

    // --- The user
    // Script lines (code page 936, as tests write them): typed text, "" for Enter, "::..." actions.
    void Type(std::initializer_list<std::string_view> lines);
    void TypeScript(std::string_view text);
    // The same lines typed at the terminal after the queued actions: a line that does not fit is
    // refused and asked again, as for a user at the keyboard.
    void TypeAtTerminal(std::initializer_list<std::string_view> lines);

    // --- Running
    // The library at a Linux path (converted to the Windows path the host passes on).
    RunOutcome RunLibrary(const std::string& linuxPath);
    // The command line alone, until the user stream ends.
    RunOutcome RunCommandLine();

    // --- What happened
    const std::string& Transcript() const;
    const CallLog& Calls() const { return CallLog::Get(); }
    const std::vector<RequestRecord>& Requests() const { return Link::Get().requests(); }
    Link& link() { return Link::Get(); }
    HeapStats Heap() const { return host::Heap(); }
    bool UserFailed() const;
    std::string UserFailure() const;

    // Paths: in the host folder, and in the session's own working folder (a temporary folder).
    std::string HostPath(std::string_view name) const;
    std::string WorkPath(std::string_view name) const;
    const std::string& hostFolder() const { return hostFolder_; }
    HWND mainWindow() const { return window_; }

private:
    void ResetHost();

    std::unique_ptr<standin::TestRoot> root_;
    std::string hostFolder_;
    HWND window_ = nullptr;
    std::string terminalText_;
    std::FILE* terminal_ = nullptr;
};

} // namespace host
