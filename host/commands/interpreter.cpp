/*
 * Runs host commands as coroutines fed from one CommandFeed, which holds a queue of call items and
 * a queue of typed words. RunItems and RunLine both go through Start, which resolves a word and
 * starts its task, then through Settle and Finish, which read the status and tear the run down. At
 * most one run exists at a time, in running_. A run that came from items may stay there between
 * calls until more items arrive or BeforePrompt cancels it. LISP lines bypass the feed: RunLisp
 * prints the value at once or hands a Call back, whose result BeforePrompt prints later.
 */
#include "commands/interpreter.h"

#include "commands/commands.h"
#include "commands/lisp.h"
#include "commands/undo.h"

#include "input/input_state.h"

#include "host/command_line.h"
#include "host/resbuf.h"
#include "host/session.h"

#include "standin/transcript.h"

namespace host {

namespace {

void Show(std::string_view text) {
    standin::Transcript& transcript = standin::Transcript::Get();
    transcript.StartLine();
    transcript.Write(text);
    transcript.Write("\n");
}

// "_.LINE", "._line", "_line" and ".line" all name LINE: "_" asks for the host's own name, "." for
// the built-in command.
std::string_view WithoutPrefixes(std::string_view word) {
    // At most two prefix characters go, and the last character always stays, so "._line" gives
    // "line" while a lone "_" is left as it is.
    for (int i = 0; i < 2 && word.size() > 1 && (word.front() == '_' || word.front() == '.'); ++i)
        word.remove_prefix(1);
    return word;
}

void ShowUnknown(std::string_view word) {
    Show("Unknown command \"" + FoldCase(WithoutPrefixes(word)) + "\".  Press F1 for help.");
}

} // namespace

struct Interpreter::Running {
    std::string name;
    std::unique_ptr<Context> context;
    CommandTask task;
    // Kept as an id, not a pointer, because Finish looks the drawing up again and copes with its
    // being gone by then.
    std::int32_t drawingId = 0;
    // Set only for commands whose table entry asks for an undo step; Finish ends the step it
    // names.
    std::optional<std::uint64_t> step;
    bool fromItems = false;
};

Interpreter& Interpreter::Get() {
    static Interpreter interpreter;
    return interpreter;
}

Interpreter::Interpreter() : feed_(std::make_unique<CommandFeed>()) {}

Interpreter::~Interpreter() = default;

void Interpreter::Reset() {
    running_.reset();
    *feed_ = CommandFeed{};
    leftPending_.clear();
    lispCall_.clear();
    UndoLog::Get().Reset();
}

std::string Interpreter::runningCommand() const { return running_ ? running_->name : std::string(); }

// Looks the name up first as a host command, then as an alias, then as a system variable. Returns
// false, with nothing started or echoed, when none fits or no drawing is active. The caller must
// have no run in progress, since running_ is replaced.
bool Interpreter::Start(std::string_view word, bool fromItems) {
    std::string_view name = WithoutPrefixes(word);
    const HostCommand* command = FindHostCommand(name);
    std::string aliased;
    if (!command)
        if (std::optional<std::string> alias = CommandLine::Get().AliasCommand(name)) {
            // `name` is a view, so the alias text must live in `aliased` until the end of the
            // function.
            aliased = std::string(WithoutPrefixes(*alias));
            command = FindHostCommand(aliased);
            name = aliased;
        }
    static const HostCommand kVariable{"", RunSetVariable, true};
    if (!command && FindVarDef(name))
        command = &kVariable;
    Drawing* drawing = Session::Get().active();
    if (!command || !drawing)
        return false;

    // Only words from call items are echoed here; BeforePrompt does its own echo for words typed
    // ahead.
    if (fromItems && IntegerVariable("CMDECHO") != 0) {
        standin::Transcript::Get().StartLine();
        standin::Transcript::Get().Write("Command: ");
        standin::Transcript::Get().Echo(word);
    }
    auto running = std::make_unique<Running>();
    running->name = FoldCase(name);
    running->context = std::make_unique<Context>(*feed_, running->name, fromItems, *drawing);
    running->drawingId = drawing->id();
    running->fromItems = fromItems;
    if (command->undoStep)
        running->step = UndoLog::Get().BeginStep(*drawing, running->name);
    running->task = command->run(*running->context);
    // The run is stored and both variables are set before the task starts, so that whatever the
    // command body reads already shows it as active.
    running_ = std::move(running);
    Session::Get().SetVariable("CMDNAMES", VarValue::Text(running_->name));
    Session::Get().SetVariable("CMDACTIVE", VarValue::Short(1));
    running_->task.Start();
    return true;
}

// Needs a run in running_. A task that is not done here is treated as cancelled: its status comes
// from the context, and "*Cancel*" is shown only for STATUS_CANCEL.
int Interpreter::Settle() {
    Running& running = *running_;
    int status = STATUS_OK;
    if (running.task.done())
        status = running.task.Result();
    else {
        status = running.context->cancelStatus();
        if (status == STATUS_CANCEL)
            Show("*Cancel*");
    }
    Finish();
    return status;
}

void Interpreter::Finish() {
    // Moving the run out first makes runningCommand() return "" during the rest of the teardown.
    std::unique_ptr<Running> running = std::move(running_);
    // The command's frame goes first: what it holds may refer to its context.
    running->task = CommandTask();
    if (running->step)
        if (Drawing* drawing = Session::Get().FindDrawing(running->drawingId))
            UndoLog::Get().EndStep(*drawing, *running->step);
    Session::Get().SetVariable("CMDNAMES", VarValue::Text(""));
    Session::Get().SetVariable("CMDACTIVE", VarValue::Short(0));
    if (!running->fromItems)
        EndOfCommand();
}

// Each pass does one thing: resume a waiting command, settle one that has stopped waiting, or
// start the next from the front item. It ends when the items run out, which can leave a command
// waiting in running_ with STATUS_OK returned.
int Interpreter::RunItems(std::vector<Token> items) {
    feed_->items.assign(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
    int status = STATUS_OK;
    for (;;) {
        if (running_) {
            if (running_->context->waiting()) {
                if (feed_->items.empty())
                    break;
                running_->context->Continue();
                continue;
            }
            int end = Settle();
            if (end != STATUS_OK) {
                status = end;
                // Remaining items were meant to follow the failed command, so they must not be
                // read as new commands.
                feed_->items.clear();
                break;
            }
            continue;
        }
        if (feed_->items.empty())
            break;
        Token token = std::move(feed_->items.front());
        feed_->items.pop_front();
        if (token.IsEnter())
            continue; // Enter at the command prompt with nothing to repeat
        if (token.kind != Token::Kind::Text || !Start(token.text, true)) {
            ShowUnknown(TokenText(token));
            feed_->items.clear();
            status = STATUS_ERROR;
            break;
        }
    }
    return status;
}

LineResult Interpreter::RunLine(std::string_view line) {
    std::size_t begin = line.find_first_not_of(" \t");
    if (begin == std::string_view::npos)
        return LineResult{true, std::nullopt};
    line.remove_prefix(begin);
    if (line.front() == '(')
        return RunLisp(line);
    std::vector<Token> words = TypedWords(line, nullptr);
    if (words.empty() || words.front().kind != Token::Kind::Text)
        return LineResult{true, std::nullopt};
    // The words after the command are its first answers, before anything typed ahead already.
    feed_->typed.insert(feed_->typed.begin(), std::make_move_iterator(words.begin() + 1),
                        std::make_move_iterator(words.end()));
    if (!Start(words.front().text, false)) {
        // Start failed before any task ran, so the inserted answers are still at the front. For
        // "FOO 1 2" there are three words and two entries to take back out.
        feed_->typed.erase(feed_->typed.begin(),
                           feed_->typed.begin() + static_cast<std::ptrdiff_t>(words.size() - 1));
        return LineResult{};
    }
    // A typed command asks the user when its words run out, so it has finished here.
    Settle();
    return LineResult{true, std::nullopt};
}

LineResult Interpreter::RunLisp(std::string_view line) {
    LispCall call;
    std::string error;
    if (!ReadLispCall(line, call, &error)) {
        Show("; error: " + error);
        return LineResult{true, std::nullopt};
    }
    if (IsHostFunction(call.name)) {
        Show(EvaluateHostCall(call));
        // The argument list is released on the paths that end here; on the last path it travels on
        // in the returned Call.
        ReleaseList(call.arguments);
        return LineResult{true, std::nullopt};
    }
    std::optional<int> code = Link::Get().FunctionCode(call.name);
    if (!code) {
        Show("; error: no function definition: " + FoldCase(call.name));
        ReleaseList(call.arguments);
        return LineResult{true, std::nullopt};
    }
    // Remembered so that BeforePrompt can tell that the last request is this call and print its
    // value.
    lispCall_ = call.name;
    return LineResult{true, Call{*code, call.name, call.arguments}};
}

std::optional<std::string> Interpreter::BeforePrompt() {
    if (running_) {
        leftPending_.push_back(running_->name);
        Show("*Cancel*");
        Finish();
    }
    feed_->items.clear();
    if (!lispCall_.empty()) {
        const std::vector<RequestRecord>& requests = Link::Get().requests();
        // The value is printed only if the newest request is the remembered call and it did not
        // fail.
        if (!requests.empty() && requests.back().code == REQUEST_CALL && requests.back().name == lispCall_ &&
            requests.back().failure.empty()) {
            // A list the call gave reads as LISP reads it: one value as itself, several as a list.
            const std::string& value = requests.back().value;
            if (const ResultBuffer* list = Link::Get().lastList())
                Show(PrintLispValue(list));
            else if (value != "void")
                Show(value.empty() ? "nil" : value);
        }
        lispCall_.clear();
    }
    std::string message;
    while (TakeQueuedMessage(message)) {
        int toggles = 0;
        std::vector<Token> words = TypedWords(message, &toggles);
        // Two toggles cancel out, so only an odd count flips bit 0 of MENUECHO.
        if (toggles % 2)
            Session::Get().SetVariable("MENUECHO", VarValue::Short(IntegerVariable("MENUECHO") ^ 1));
        feed_->typed.insert(feed_->typed.end(), std::make_move_iterator(words.begin()),
                            std::make_move_iterator(words.end()));
    }
    while (!feed_->typed.empty()) {
        Token token = std::move(feed_->typed.front());
        feed_->typed.pop_front();
        if (token.kind != Token::Kind::Text || token.text.empty())
            continue; // a cancel or an Enter at the command prompt
        if (!(IntegerVariable("MENUECHO") & 1)) {
            standin::Transcript::Get().StartLine();
            standin::Transcript::Get().Write("Command: ");
            standin::Transcript::Get().Echo(token.text);
        }
        return token.text;
    }
    return std::nullopt;
}

} // namespace host
