// The host-command interpreter: one token stream for the items of sds_command and sds_cmd, the
// lines typed at the command line and the text sds_sendmessage queues for it.
//
// A command word starts a host command (a name of the command table, an alias of "vorl.pgp" for
// one, or a system variable's name, which sets it); names take the prefixes "_", "." and "._"/"_."
// and any letter case. The command then takes its answers from the stream: the items of the call,
// then the words typed ahead, then (for a command typed at the command line, or at an item "\\")
// the user. A command started by items whose items run out waits for the items of the next call;
// a handler that returns while one waits has it cancelled, and the cancel is recorded. When a
// command has finished, the next item starts the next command.
//
// A line in LISP form, "(name argument ...)", calls a registered function or command of the loaded
// library with literal arguments or the host functions handent, entlast and getvar, and the value
// is printed in LISP notation once the call has returned.
#pragma once

#include "commands/token.h"
#include "host/link.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct CommandFeed;

// What the interpreter made of a line typed at the command line.
struct LineResult {
    bool known = false;       // the host took the line (a command, a variable, a LISP form)
    std::optional<Call> call; // a call of a registered name for the request loop (LISP form)
};

class Interpreter {
public:
    static Interpreter& Get();
    ~Interpreter();

    // Cancels a running command without recording it and forgets typed-ahead words and records.
    void Reset();

    // The items of one sds_command or sds_cmd call. STATUS_OK when every item was taken (the last
    // command may wait for more); STATUS_ERROR for a refused item or an unknown command; STATUS_CANCEL
    // when the user cancelled at a pause; the status of a command that ended with a failure. The
    // items after a refusal or a failure are dropped.
    int RunItems(std::vector<Token> items);

    // A line typed at the command line whose first word is no registered name, alias of one or
    // external command (the command line looks for those first). Words after the command word are
    // its first answers ("-LAYER S 0").
    LineResult RunLine(std::string_view line);

    // Called by the command line before it asks for a command: a command the last handler left
    // waiting is cancelled and recorded, the value of a call made from a LISP form is printed, and
    // the text sds_sendmessage queued meanwhile is cut into words. Gives the next word typed ahead
    // that stands at the command prompt, if any (the command line runs it as a typed line).
    std::optional<std::string> BeforePrompt();

    // The command running now (waiting for items included), as the host names it ("-LAYER",
    // "MOVE"), or "".
    std::string runningCommand() const;
    // Commands that a handler left waiting, in the order they were cancelled.
    const std::vector<std::string>& leftPending() const { return leftPending_; }

private:
    struct Running;

    Interpreter();
    bool Start(std::string_view word, bool fromItems);
    // The status of the running command once it is no longer waiting; it is finished then.
    int Settle();
    void Finish();
    LineResult RunLisp(std::string_view line);

    std::unique_ptr<Running> running_;
    std::unique_ptr<CommandFeed> feed_;
    std::vector<std::string> leftPending_;
    std::string lispCall_; // the registered name called from a LISP form, until its value is printed
};

} // namespace host
