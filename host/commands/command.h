// What a host command is made of: it asks questions (Query) through its Context and gets replies
// (Reply), wherever they come from: the items of sds_command and sds_cmd, the words typed ahead on
// the command line or queued by sds_sendmessage, or the user (a typed command, or the pause "\\").
// A command is a coroutine that returns its status; the interpreter runs it, suspends it while the
// items of a call have run out, and cancels it by destroying it.
#pragma once

#include "commands/task.h"
#include "commands/token.h"

#include "geometry/vector.h"
#include "host/database.h"

#include <coroutine>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// What a question takes besides Enter.
enum QueryWant : unsigned {
    kWantKeyword = 1,   // a word of the query's keyword list
    kWantPoint = 2,     // a point, typed or picked
    kWantReal = 4,      // a number
    kWantInteger = 8,   // a whole number
    kWantText = 16,     // any text
    kWantSelection = 32 // objects: entity names, selection sets, the user's selection
};

// A question. It has a constructor (it is no aggregate) because GCC 12 destroys an aggregate
// temporary twice when it stands in a co_await expression.
struct Query {
    Query(std::string prompt, std::string keywords = {}, unsigned wants = kWantKeyword, bool enter = true)
        : prompt(std::move(prompt)), keywords(std::move(keywords)), wants(wants), enter(enter) {}

    std::string prompt;   // as the host shows it: "Enter an option [...]: "
    std::string keywords; // a keyword list (input/keywords.h)
    unsigned wants = kWantKeyword;
    bool enter = true;          // Enter is an answer
    std::optional<Vec3> base{}; // what "@" refers to (UCS); else "LASTPOINT"
};

struct Reply {
    enum class Kind { Enter, Keyword, Point, Number, Text, Objects };
    Kind kind = Kind::Enter;
    std::string text;          // Keyword: as the list spells it; Text: as given
    Vec3 point{};              // world coordinates
    double number = 0;         // Real and Integer answers
    std::vector<Slot> objects; // main entities of the command's drawing
    bool fromUser = false;     // Objects: the user's own selection, which Enter ended

    bool IsKeyword(std::string_view keyword) const { return kind == Kind::Keyword && text == keyword; }
};

// The input a running command reads before it asks the user: the items of the current sds_command
// call, then words typed ahead.
struct CommandFeed {
    std::deque<Token> items;
    std::deque<Token> typed;
};

class Context {
public:
    class Awaiter;

    // `fromItems`: started by sds_command items, so the command waits for more items when they run
    // out; else it asks the user.
    Context(CommandFeed& feed, std::string name, bool fromItems, Drawing& drawing)
        : feed_(feed), name_(std::move(name)), fromItems_(fromItems), drawing_(&drawing) {}
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // co_await context.Ask(query) gives the reply. A cancel (Escape, a refused item) never returns:
    // the command is destroyed where it waits.
    Awaiter Ask(Query query);

    // A message line of the command, shown whatever "CMDECHO" says.
    void Print(std::string_view message) const;
    // Whether the command's prompts and running remarks are shown: always for a command the user
    // typed, for one started by items while "CMDECHO" is not 0.
    bool echoing() const;

    // Whether the next answer is a point item of the current call, which a point question takes.
    bool PointItemNext() const;

    Drawing& drawing() const { return *drawing_; }
    // The command word as resolved: "-LAYER", "CECOLOR".
    const std::string& name() const { return name_; }

    // --- Used by the interpreter
    // Whether a question is waiting for items; whether the command was cancelled and with which status.
    bool waiting() const { return waiting_ != nullptr; }
    bool cancelled() const { return cancelled_; }
    int cancelStatus() const { return cancelStatus_; }
    // New items have come: the waiting question takes them (the command runs on), or still waits,
    // or is cancelled.
    void Continue();

private:
    enum class Outcome { Answered, Wait, Cancel };

    Outcome Fetch(const Query& query, Reply& reply);
    Outcome AskUser(const Query& query, Reply& reply);
    bool FromToken(const Token& token, const Query& query, Reply& reply, std::string& why) const;
    void Show(const Query& query, const Token& token) const;
    void Suspend(Awaiter& awaiter);

    CommandFeed& feed_;
    std::string name_;
    bool fromItems_;
    Drawing* drawing_;
    Awaiter* waiting_ = nullptr;
    bool cancelled_ = false;
    int cancelStatus_ = 0;
};

class Context::Awaiter {
public:
    Awaiter(Context& context, Query query) : context_(context), query_(std::move(query)) {}

    bool await_ready() {
        outcome_ = context_.Fetch(query_, reply_);
        return outcome_ == Outcome::Answered;
    }
    void await_suspend(std::coroutine_handle<> handle) {
        handle_ = handle;
        context_.Suspend(*this);
    }
    Reply await_resume() { return std::move(reply_); }

private:
    friend class Context;

    Context& context_;
    Query query_;
    Reply reply_;
    Outcome outcome_ = Outcome::Wait;
    std::coroutine_handle<> handle_;
};

// A host command: its name as typed (without prefixes), and the coroutine that runs it.
using CommandTask = Task<int>;
using CommandFunction = CommandTask (*)(Context&);

struct HostCommand {
    const char* name;
    CommandFunction run;
    bool undoStep; // a change it makes is an undo step (not for UNDO and U themselves)
};

// The command of a name in any letter case, or null.
const HostCommand* FindHostCommand(std::string_view name);

} // namespace host
