// The host's side of the request loop with a loaded library. The library's entry point never
// returns: it calls sds_link over and over, and the host's command line runs inside sds_link
// until the user calls a registered name (the call is handed to the library as REQUEST_CALL).
// The first request is REQUEST_LOAD. When the user stream ends the host sends REQUEST_UNLOAD,
// and at the sds_link after it throws EndOfSession to leave the library's loop.
#pragma once

#include <sds.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host {

// Thrown by sds_link (and sds_exit) to end the session; caught around the library's entry point.
struct EndOfSession {
    int status = 0;
};

// One request the host made and what came of it.
struct RequestRecord {
    int code = 0;          // REQUEST_LOAD, REQUEST_UNLOAD, REQUEST_CALL, or a code a test queued
    int functionCode = -1; // calls: the code of the name called
    std::string name;      // calls: the registered name
    std::string arguments; // calls: the argument list as the host's LISP prints it
    std::string value;     // calls: what the library set ("void", "nil", "T", a list), "" for nothing
    std::string failure;   // the text of sds_fail, if the library called it
    bool answered = false; // the library's next sds_link came
    int answer = 0;        // the status it carried (LINK_OK or LINK_ERROR)
};

// A call of a registered name: its function code and arguments (a list on the host's heap, owned).
struct Call {
    int code = 0;
    std::string name;
    ResultBuffer* arguments = nullptr;
};

class Link {
public:
    static Link& Get();

    // Forgets registrations, requests, queued requests, test settings and the loaded library.
    void Reset();

    // --- The loaded library
    void Begin(std::string windowsPath, HWND mainWindow);
    void End();
    const std::string& libraryPath() const { return libraryPath_; }
    HWND mainWindow() const { return mainWindow_; }
    void SetMainWindow(HWND window) { mainWindow_ = window; }

    // --- Registrations (sds_defun)
    const std::vector<std::pair<std::string, int>>& registrations() const { return registrations_; }
    // The code of a registered name in any letter case ("c:LAYCUR", "vx_str_to_list").
    std::optional<int> FunctionCode(std::string_view name) const;
    // The registered command a typed word calls: "laycur" finds "c:LAYCUR" or "C:LAYCUR".
    std::optional<std::pair<std::string, int>> CommandFor(std::string_view word) const;

    // --- Test controls
    // The k-th sds_defun of each load request answers 0 (a refusal); 0 refuses nothing.
    void RefuseDefun(int k) { refuseDefun_ = k; }
    // Whether sds_exit ends the session (the default) or returns to the library.
    void SetExitEnds(bool ends) { exitEnds_ = ends; }
    // Requests sent before the command line is read: a bare code, or a call of a registered name
    // (the arguments become the host's).
    void QueueRequest(int code);
    void QueueCall(std::string name, ResultBuffer* arguments);
    // A call by function code, also one the library does not have.
    void QueueCallCode(int code, ResultBuffer* arguments);

    // --- Records
    const std::vector<RequestRecord>& requests() const { return requests_; }
    const std::vector<int>& exits() const { return exits_; }
    // The value the last call set with sds_retlist (null for none); the host keeps it while the
    // command line runs after the call, until it sends the next request.
    const ResultBuffer* lastList() const { return value_; }

    // --- Used by the sds_ functions of the loop
    int NextRequest(int status);
    int Defun(const char* name, int code);
    int currentCode() const { return call_ ? call_->code : -1; }
    const ResultBuffer* currentArguments() const { return call_ ? call_->arguments : nullptr; }
    bool inCall() const { return call_.has_value(); }
    void SetValue(std::string text, ResultBuffer* list);
    void SetFailure(std::string text);
    void RecordExit(int status) { exits_.push_back(status); }
    bool exitEnds() const { return exitEnds_; }

private:
    void ReportCancelledCommand();
    void FinishCall();
    int Send(RequestRecord record);

    std::string libraryPath_;
    HWND mainWindow_ = nullptr;
    std::vector<std::pair<std::string, int>> registrations_;
    int refuseDefun_ = 0;
    int defunsThisLoad_ = 0;
    bool exitEnds_ = true;
    bool loadSent_ = false;
    bool unloadSent_ = false;
    std::vector<int> queuedCodes_;
    std::vector<Call> queuedCalls_;
    std::vector<RequestRecord> requests_;
    std::vector<int> exits_;
    std::optional<Call> call_;
    std::size_t takenAtCall_ = 0;
    ResultBuffer* value_ = nullptr;
};

} // namespace host
