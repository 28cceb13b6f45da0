// The request loop, host side: SDS_GetGlobals, sds_init, sds_link, sds_defun, sds_getfuncode,
// sds_getargs, sds_fail, sds_exit and the sds_ret functions.
#include "host/link.h"

#include "host/calllog.h"
#include "host/command_line.h"
#include "host/database.h"
#include "host/resbuf.h"

#include "standin/transcript.h"
#include "standin/user_stream.h"

#include <windows.h>

#include <cstring>

namespace host {

namespace {

// A registered name "c:NAME" is a command typed as NAME.
bool IsCommandName(std::string_view name) {
    // At least one character must follow the colon: "c:A" passes and "c:" does not, so the
    // substr(2) in CommandFor is not empty.
    return name.size() > 2 && (name[0] == 'c' || name[0] == 'C') && name[1] == ':';
}

} // namespace

Link& Link::Get() {
    static Link link;
    return link;
}

// Argument lists are held by plain pointers, so those of the current call and the queued calls go
// back to the heap before the assignment puts the members back to their initial values.
void Link::Reset() {
    FinishCall();
    for (Call& call : queuedCalls_)
        ReleaseList(call.arguments);
    *this = Link();
}

// Clearing both flags makes NextRequest send one load request before it takes any call, and one
// unload request when no calls are left.
void Link::Begin(std::string windowsPath, HWND mainWindow) {
    libraryPath_ = std::move(windowsPath);
    mainWindow_ = mainWindow;
    loadSent_ = false;
    unloadSent_ = false;
}

// Gives up what belongs to the loaded library: the current call, the last value and the names. The
// recorded requests stay readable afterwards.
void Link::End() {
    FinishCall();
    ReleaseList(value_);
    value_ = nullptr;
    registrations_.clear();
    libraryPath_.clear();
}

// Names compare without regard to case. Defun keeps one entry for each name in that sense, so the
// first match is the only one.
std::optional<int> Link::FunctionCode(std::string_view name) const {
    for (const auto& [registered, code] : registrations_)
        if (EqualNoCase(registered, name))
            return code;
    return std::nullopt;
}

// Compares the typed word with the part after "c:", so "line" finds a function registered as
// "C:LINE". The answer carries the full registered name and its code.
std::optional<std::pair<std::string, int>> Link::CommandFor(std::string_view word) const {
    for (const auto& registration : registrations_) {
        std::string_view name = registration.first;
        if (IsCommandName(name) && EqualNoCase(name.substr(2), word))
            return registration;
    }
    return std::nullopt;
}

// These codes go out ahead of everything else, even the load request, and carry no call.
void Link::QueueRequest(int code) { queuedCodes_.push_back(code); }

// The link takes over the argument list. A name not registered yet gets code -1, which NextRequest
// tries to resolve again when the call's turn comes, so calls can be queued before the library is
// loaded.
void Link::QueueCall(std::string name, ResultBuffer* arguments) {
    std::optional<int> code = FunctionCode(name);
    queuedCalls_.push_back(Call{code.value_or(-1), std::move(name), arguments});
}

// The name stays empty here; NextRequest fills it in from the registrations.
void Link::QueueCallCode(int code, ResultBuffer* arguments) {
    queuedCalls_.push_back(Call{code, {}, arguments});
}

// A library command whose last answer from the user was Escape was cancelled, and the host says so
// as it does for its own commands.
void Link::ReportCancelledCommand() {
    const standin::UserStream& user = standin::UserStream::Get();
    // The count is compared with the one saved when the call was sent, so that an Escape taken
    // before this call does not mark it as cancelled.
    if (!call_ || !IsCommandName(call_->name) || user.TakenCount() == takenAtCall_ ||
        !user.LastTakenWasEscape())
        return;
    standin::Transcript& transcript = standin::Transcript::Get();
    transcript.StartLine();
    transcript.Write("*Cancel*\n");
}

void Link::FinishCall() {
    if (call_) {
        ReleaseList(call_->arguments);
        call_.reset();
    }
}

// A load request starts a new round of registration, so the old names and the count of Defun calls
// go first. The code is read back from the stored record because the parameter has been moved
// from.
int Link::Send(RequestRecord record) {
    if (record.code == REQUEST_LOAD) {
        registrations_.clear();
        defunsThisLoad_ = 0;
    }
    requests_.push_back(std::move(record));
    return requests_.back().code;
}

// The status answers the request sent before. What goes out next is chosen in a fixed order:
// queued codes, the load request, queued calls, the command line, the unload request, and then the
// end of the session by exception.
int Link::NextRequest(int status) {
    // The first time round there is no request to answer, and an answer already recorded is not
    // overwritten.
    if (!requests_.empty() && !requests_.back().answered) {
        requests_.back().answered = true;
        requests_.back().answer = status;
    }
    // This has to come before FinishCall, which clears the call whose name and count it looks at.
    ReportCancelledCommand();
    FinishCall();
    // The value the last call set stays while the command line runs (it prints it), and goes when
    // the next request is sent.
    auto send = [&](RequestRecord record) {
        ReleaseList(value_);
        value_ = nullptr;
        return Send(std::move(record));
    };
    if (!queuedCodes_.empty()) {
        int code = queuedCodes_.front();
        queuedCodes_.erase(queuedCodes_.begin());
        return send(RequestRecord{code, -1, {}, {}, {}, {}, false, 0});
    }
    if (!loadSent_) {
        loadSent_ = true;
        return send(RequestRecord{REQUEST_LOAD, -1, {}, {}, {}, {}, false, 0});
    }
    std::optional<Call> next;
    if (!queuedCalls_.empty()) {
        next = std::move(queuedCalls_.front());
        queuedCalls_.erase(queuedCalls_.begin());
        // Second lookup for calls queued by name. "c:foo" queued before the load has -1; once the
        // library has registered "C:FOO" with code 3, it becomes 3 here. If the name is still
        // unknown, -1 is what gets sent.
        if (next->code < 0 && !next->name.empty())
            next->code = FunctionCode(next->name).value_or(-1);
        // A call queued by code takes the name of the first registration with that code; after
        // that the name is no longer empty and later matches are passed over.
        for (const auto& [registered, code] : registrations_)
            if (next->name.empty() && code == next->code)
                next->name = registered;
    } else
        next = CommandLine::Get().NextCall();
    if (!next) {
        // Reached with the unload request already sent and answered, so nothing is left to ask of
        // the library.
        if (unloadSent_) {
            ReleaseList(value_);
            value_ = nullptr;
            throw EndOfSession{0};
        }
        unloadSent_ = true;
        return send(RequestRecord{REQUEST_UNLOAD, -1, {}, {}, {}, {}, false, 0});
    }
    // The arguments are written out as text before the call is moved into call_, which then owns
    // the list until FinishCall.
    RequestRecord record{REQUEST_CALL, next->code, next->name, FormatList(next->arguments), {}, {}, false, 0};
    call_ = std::move(next);
    takenAtCall_ = standin::UserStream::Get().TakenCount();
    return send(std::move(record));
}

// Each attempt counts, even one without a name, and the attempt whose number equals refuseDefun_
// is turned down: with 2, the second one since the load returns 0. A name registered again keeps
// its place in the list and takes the new spelling and code.
int Link::Defun(const char* name, int code) {
    ++defunsThisLoad_;
    if (!name || defunsThisLoad_ == refuseDefun_)
        return 0;
    for (auto& registration : registrations_)
        if (EqualNoCase(registration.first, name)) {
            registration = {name, code};
            return STATUS_OK;
        }
    registrations_.emplace_back(name, code);
    return STATUS_OK;
}

// Takes over the list and releases the one set before, so the last value set in a call wins. The
// text goes into the record of the latest request.
void Link::SetValue(std::string text, ResultBuffer* list) {
    ReleaseList(value_);
    value_ = list;
    if (!requests_.empty())
        requests_.back().value = std::move(text);
}

void Link::SetFailure(std::string text) {
    if (!requests_.empty())
        requests_.back().failure = std::move(text);
}

} // namespace host

using namespace host;

namespace {

// A value set outside a call has no call to go to.
int ReturnValue(std::string text, ResultBuffer* list) {
    // The list is taken over in either case: released here outside a call, or handed to the link.
    Link& link = Link::Get();
    if (!link.inCall()) {
        ReleaseList(list);
        return STATUS_ERROR;
    }
    link.SetValue(std::move(text), list);
    return STATUS_OK;
}

} // namespace

extern "C" {

int SDS_GetGlobals(char* appName, HWND* mainWindow, HINSTANCE* instance) {
    LogCall("SDS_GetGlobals");
    Link& link = Link::Get();
    if (appName) {
        // The buffer of the library holds 512 bytes.
        std::strncpy(appName, link.libraryPath().c_str(), 511);
        appName[511] = '\0';
    }
    if (mainWindow)
        *mainWindow = link.mainWindow();
    if (instance)
        *instance = reinterpret_cast<HINSTANCE>(GetModuleHandleA(nullptr));
    return STATUS_OK;
}

int sds_init(int argc, char* argv[]) {
    LogCall("sds_init", [&] {
        std::vector<std::string> arguments{std::to_string(argc)};
        for (int i = 0; argv && i < argc; ++i)
            arguments.push_back(QuoteArgument(argv[i]));
        return arguments;
    });
    return STATUS_OK;
}

// Returns the code of the next request, or leaves by EndOfSession once the unload request has been
// answered.
int sds_link(int status) {
    LogCall("sds_link", [&] { return std::vector<std::string>{std::to_string(status)}; });
    return Link::Get().NextRequest(status);
}

int sds_defun(const char* name, int code) {
    LogCall("sds_defun", [&] { return std::vector<std::string>{QuoteArgument(name), std::to_string(code)}; });
    return Link::Get().Defun(name, code);
}

int sds_getfuncode(void) {
    LogCall("sds_getfuncode");
    Link& link = Link::Get();
    return link.inCall() ? link.currentCode() : STATUS_ERROR;
}

// The caller gets a copy to release itself; the link's own list is released separately when the
// call finishes.
ResultBuffer* sds_getargs(void) {
    LogCall("sds_getargs");
    return CopyList(Link::Get().currentArguments());
}

// Only records and prints the message. The call goes on, and a null message counts as an empty
// one.
int sds_fail(const char* message) {
    LogCall("sds_fail", [&] { return std::vector<std::string>{QuoteArgument(message)}; });
    std::string text = message ? message : "";
    Link::Get().SetFailure(text);
    standin::Transcript::Get().Write("\n; error: " + text + "\n");
    return STATUS_OK;
}

// The status is recorded first, so it is kept whether or not the session ends here. When
// exitEnds() is false, control returns to the caller.
void sds_exit(int status) {
    LogCall("sds_exit", [&] { return std::vector<std::string>{std::to_string(status)}; });
    Link& link = Link::Get();
    link.RecordExit(status);
    if (link.exitEnds())
        throw EndOfSession{status};
}

// Differs from sds_retnil and sds_rett only in the text recorded; none of the three stores a list.
int sds_retvoid(void) {
    LogCall("sds_retvoid");
    return ReturnValue("void", nullptr);
}

int sds_retnil(void) {
    LogCall("sds_retnil");
    return ReturnValue("nil", nullptr);
}

int sds_rett(void) {
    LogCall("sds_rett");
    return ReturnValue("T", nullptr);
}

// A copy is stored, so the caller keeps its own list and still has to release it. A null list is
// recorded as "nil".
int sds_retlist(const ResultBuffer* list) {
    LogCall("sds_retlist", [&] { return std::vector<std::string>{FormatList(list)}; });
    return ReturnValue(FormatList(list), CopyList(list));
}

HWND sds_getmainhwnd(void) {
    LogCall("sds_getmainhwnd");
    return Link::Get().mainWindow();
}

} // extern "C"
