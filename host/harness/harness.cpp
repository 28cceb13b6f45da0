/*
 * Prepares the process-wide host objects for a test, feeds them typed input and runs sessions
 * against them. That state is shared, so creating a second TestSession resets what a living one
 * relies on. Input is queued before a run, and the transcript and user failure are read before
 * destruction, which resets them.
 */
#include "host/harness.h"

#include "host/command_line.h"
#include "host/output.h"
#include "host/session.h"

#include "commands/interpreter.h"
#include "commands/undo.h"
#include "geometry/text_box.h"
#include "input/input_state.h"

#include "standin/codepage.h"
#include "standin/modules.h"
#include "standin/testroot.h"
#include "standin/transcript.h"
#include "standin/user_stream.h"

#include <windows.h>

namespace host {

TestSession::TestSession(std::string hostFolder)
    : root_(std::make_unique<standin::TestRoot>()),
      hostFolder_(hostFolder.empty() ? ProgramFolder() : std::move(hostFolder)) {
    ResetHost();
    standin::SetExecutablePath(WindowsPath(hostFolder_ + "/vorl.exe"));
    Session::Get().SetExeDir(WindowsPath(hostFolder_));
    // ResetHost empties the log but leaves its switch alone, so it is turned on here and off in
    // the destructor.
    CallLog::Get().Enable(true);
    Session::Get().NewDrawing();
    window_ = MakeMainWindow();
}

TestSession::~TestSession() {
    DestroyWindow(window_);
    // The user stream may hold terminal_, so it is reset while that file is still open.
    ResetHost();
    if (terminal_)
        std::fclose(terminal_);
    CallLog::Get().Enable(false);
    standin::SetExecutablePath("");
}

void TestSession::ResetHost() {
    Interpreter::Get().Reset();
    UndoLog::Get().Reset();
    Link::Get().Reset();
    CommandLine::Get().Reset();
    Session::Get().Reset();
    CallLog::Get().Clear();
    ClearAlerts();
    ClearTextBoxOverrides();
    ResetInput();
    ResetHeapCounts();
    standin::UserStream::Get().Reset();
    standin::Transcript::Get().Clear();
}

// Needs an active drawing, since the pointer is dereferenced unchecked; the constructor makes the
// first one.
Drawing& TestSession::drawing() { return *Session::Get().active(); }

Drawing* TestSession::Open(const std::string& path, std::string* error) {
    return Session::Get().Open(path, error);
}

Drawing& TestSession::NewDrawing() { return Session::Get().NewDrawing(); }

void TestSession::Type(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (std::string_view line : lines) {
        text += line;
        // Every entry ends in a newline, so {"LINE", ""} becomes "LINE\n\n" and an empty entry is
        // a bare Enter.
        text += '\n';
    }
    TypeScript(text);
}

void TestSession::TypeScript(std::string_view text) {
    // Tests write their lines in code page 936; the script reader takes UTF-8.
    std::string utf8 = standin::Cp936ToUtf8Lenient(text);
    standin::UserStream::Get().LoadScriptText(utf8, "test");
}

void TestSession::TypeAtTerminal(std::initializer_list<std::string_view> lines) {
    if (terminal_)
        std::fclose(terminal_);
    terminalText_.clear();
    for (std::string_view line : lines)
        terminalText_ += standin::Cp936ToUtf8Lenient(line) + "\n";
    // The stream reads terminalText_ in place, so the text is a member that outlives this call,
    // and the old stream is closed before the text changes.
    terminal_ = fmemopen(terminalText_.data(), terminalText_.size(), "r");
    standin::UserStream::Get().ReadTerminal(terminal_);
}

RunOutcome TestSession::RunLibrary(const std::string& linuxPath) {
    return RunSession(WindowsPath(linuxPath), window_);
}

RunOutcome TestSession::RunCommandLine() { return RunSession("", window_); }

const std::string& TestSession::Transcript() const { return standin::Transcript::Get().Text(); }

bool TestSession::UserFailed() const { return standin::UserStream::Get().Failed(); }

std::string TestSession::UserFailure() const { return standin::UserStream::Get().FailureMessage(); }

std::string TestSession::HostPath(std::string_view name) const {
    return hostFolder_ + "/" + std::string(name);
}

std::string TestSession::WorkPath(std::string_view name) const { return root_->WorkPath(name); }

} // namespace host
