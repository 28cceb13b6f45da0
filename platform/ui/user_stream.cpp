// The user stream: its sources (test actions, scripts, the terminal), the consumers' calls, the
// failure of a session that went astray, and the key states.
#include "standin/user_stream.h"

#include "script_lines.h"
#include "standin/codepage.h"
#include "standin/transcript.h"
#include "standin/user_boxes.h"

#include <csignal>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

namespace standin {
namespace {

// Actions the stream applies itself when it reaches them.
bool IsKeyAction(const Action& action) {
    // ProgramScript counts here although it is no key: NextConsumable passes over it and
    // ApplyLeadingKeys stores it, so Peek and Take hand neither it nor a key action to a consumer.
    return action.kind == ActionKind::KeyDown || action.kind == ActionKind::KeyUp ||
           action.kind == ActionKind::ProgramScript;
}

Action EscapeAnswer() {
    Action action;
    action.kind = ActionKind::Escape;
    return action;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string Location(const std::string* source, int line) {
    return (source ? *source : std::string("actions")) + ":" + std::to_string(line);
}

std::string DoesNotFit(const Action& action, const Asking& asking, std::string_view reason) {
    std::string message = Quoted(FormatAction(action)) + " does not fit: " + asking.what + " is waiting";
    if (!reason.empty())
        message += " (" + std::string(reason) + ")";
    return message;
}

// Nothing when `action` answers `asking`; else why not (empty when its kind says it all).
std::optional<std::string> Misfit(const Action& action, const Asking& asking) {
    // An empty string is still a misfit, one without a further reason; only nullopt means that the
    // action fits. Callers must test the optional itself, not the text in it.
    if (!asking.kinds.Has(action.kind))
        return std::string();
    // The check is optional and runs only for a kind that is allowed. An empty result from it
    // means acceptance.
    std::string reason = asking.check ? asking.check(action) : std::string();
    if (reason.empty())
        return std::nullopt;
    return reason;
}

// This is the type the language lets a signal handler write, so Interrupt does no more than set
// it. The reading side does the rest.
volatile std::sig_atomic_t g_interrupted = 0;

bool TakeInterrupt() {
    // Reading also clears the flag, so one interrupt yields one Escape, however often the flag was
    // set before it was read.
    const bool interrupted = g_interrupted != 0;
    g_interrupted = 0;
    return interrupted;
}

// End is kept apart from an empty Line: a blank line lets reading go on, while End makes Fill drop
// the terminal.
enum class LineRead { Line, End, Interrupted };

// A line of the terminal without its line end.
LineRead ReadLine(std::FILE* input, std::string& line) {
    line.clear();
    bool any = false;
    for (;;) {
        const int c = std::fgetc(input);
        if (c == EOF) {
            // A signal can make the read fail with EINTR. The error flag is cleared so that the
            // stream can be read again; if no interrupt was flagged, the loop goes on and keeps
            // the characters read so far.
            if (std::ferror(input) && errno == EINTR) {
                std::clearerr(input);
                if (TakeInterrupt())
                    return LineRead::Interrupted;
                continue;
            }
            break;
        }
        // Set before the line-end test, so a bare "\n" is a Line with empty text. Last text "abc"
        // without a line end is also a Line, and the call after it reports End.
        any = true;
        if (c == '\n')
            break;
        line += static_cast<char>(c);
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return any ? LineRead::Line : LineRead::End;
}

// The length of the UTF-8 character at `text[at]` and its code point; 0 for a byte that starts no
// valid character.
std::size_t Utf8Character(std::string_view text, std::size_t at, char32_t& point) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    // The lead byte alone gives the length. 0xC0 and 0xC1 could only begin overlong forms, and
    // 0xF5 upward would exceed U+10FFFF, so these get 0, as do continuation bytes.
    const std::size_t length = lead < 0x80                   ? 1
                               : lead >= 0xC2 && lead < 0xE0 ? 2
                               : lead >= 0xE0 && lead < 0xF0 ? 3
                               : lead >= 0xF0 && lead < 0xF5 ? 4
                                                             : 0;
    if (length == 0 || at + length > text.size())
        return 0;
    // The shift leaves the payload bits of the lead byte: 0x1F for length 2, 0x0F for 3 and 0x07
    // for 4. For E4 B8 AD the point goes 0x4, 0x138, 0x4E2D.
    point = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        point = (point << 6) | (next & 0x3F);
    }
    // Indexed by length, this is the smallest point that needs so many bytes. E0 80 80 decodes to
    // 0, below 0x800, and is refused as overlong; surrogates are refused in the same test.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < kLeast[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
        return 0;
    return length;
}

// A script or terminal line in code page 936; false with the reason, naming the column (in
// characters), for a NUL byte, bytes that are not UTF-8 and a character code page 936 lacks.
bool LineToCp936(std::string_view utf8, std::string& cp936, std::string& problem) {
    std::size_t column = 1;
    for (std::size_t at = 0; at < utf8.size(); ++column) {
        char32_t point = 0;
        const std::size_t length = Utf8Character(utf8, at, point);
        char where[96];
        if (length == 0) {
            std::snprintf(where, sizeof where, "not UTF-8 text: invalid byte 0x%02X at column %zu",
                          static_cast<unsigned char>(utf8[at]), column);
            problem = where;
            return false;
        }
        if (point == 0) {
            std::snprintf(where, sizeof where, "a NUL byte at column %zu", column);
            problem = where;
            return false;
        }
        std::string piece;
        // Characters are tried one by one so that the message can name the column. ASCII needs no
        // trial, and the piece is thrown away because the whole line is converted at the end.
        if (length > 1 && !Utf8ToCp936(utf8.substr(at, length), piece)) {
            std::snprintf(where, sizeof where, "the character U+%04X at column %zu is not in code page 936",
                          static_cast<unsigned>(point), column);
            problem = where;
            return false;
        }
        at += length;
    }
    return Utf8ToCp936(utf8, cp936, &problem);
}

// A Linux path or other UTF-8 text for a message; shown as it is when it is not UTF-8.
std::string FromUtf8(std::string_view utf8) {
    std::string cp936;
    return Utf8ToCp936(utf8, cp936) ? cp936 : std::string(utf8);
}

} // namespace

UserStream& UserStream::Get() {
    static UserStream stream;
    return stream;
}

void UserStream::Reset() {
    // Queue entries, terminalSource_ and lastSource_ point into sources_, so they are all dropped
    // together with it. Clearing sources_ alone would leave them dangling.
    queue_.clear();
    sources_.clear();
    terminal_ = nullptr;
    terminalSource_ = nullptr;
    terminalLine_ = 0;
    lastSource_ = nullptr;
    lastTyped_ = false;
    failure_.clear();
    keys_.clear();
    taken_ = 0;
    lastEscape_ = false;
    // An interrupt left from an earlier session would otherwise become an Escape at the first
    // terminal read of the next one.
    g_interrupted = 0;
    programScript_.reset();
    ClearShownBoxes();
}

const std::string* UserStream::AddSource(std::string name) {
    // Queued actions keep the returned pointer, so sources_ must be a container whose elements
    // stay in place when more are added at the end.
    sources_.push_back(std::move(name));
    return &sources_.back();
}

void UserStream::Add(const Actions& actions) {
    const std::string* source = AddSource("actions");
    for (const Action& action : actions.list())
        queue_.push_back({action, source, false});
}

bool UserStream::LoadScript(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        RecordFailure("cannot read the script " + Quoted(FromUtf8(path)) + ": " + std::strerror(errno));
        return false;
    }
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) {
        RecordFailure("cannot read the script " + Quoted(FromUtf8(path)));
        return false;
    }
    return LoadScriptText(text, FromUtf8(path));
}

bool UserStream::LoadScriptText(std::string_view utf8, std::string_view source) {
    if (utf8.substr(0, 3) == "\xEF\xBB\xBF")
        utf8.remove_prefix(3);
    const std::string* name = AddSource(std::string(source));
    // Actions are collected here and queued only when the whole script parses, so a script with an
    // error adds nothing to the queue. All its errors are gathered into one message, one
    // "source:line: reason" per row.
    std::vector<Action> actions;
    std::string errors;
    ForEachLine(utf8, [&](std::string_view line, int number) {
        std::string cp936, problem;
        ParsedLine parsed;
        if (!LineToCp936(line, cp936, problem))
            parsed.error = problem;
        else
            parsed = ParseLine(cp936);
        if (!parsed.ok())
            errors += (errors.empty() ? "" : "\n") + Location(name, number) + ": " + parsed.error;
        else if (parsed.action) {
            parsed.action->line = number;
            actions.push_back(std::move(*parsed.action));
        }
    });
    if (!errors.empty()) {
        RecordFailure(errors);
        return false;
    }
    for (Action& action : actions)
        queue_.push_back({std::move(action), name, false});
    return true;
}

void UserStream::Interrupt() { g_interrupted = 1; }

void UserStream::ReadTerminal(std::FILE* input) {
    // Nothing is read yet: Fill reads a line only when the queue holds nothing for a consumer. The
    // stream is not closed here, so it must stay open while it is in use.
    terminal_ = input;
    terminalSource_ = AddSource("terminal");
    terminalLine_ = 0;
}

size_t UserStream::NextConsumable() const {
    // Gives the size of the queue when only key actions are left. With KeyDown, KeyUp, Escape
    // queued the result is 2.
    size_t index = 0;
    while (index < queue_.size() && IsKeyAction(queue_[index].action))
        ++index;
    return index;
}

// Makes sure an action other than a key action is queued, reading the terminal while none is;
// false when none is left.
bool UserStream::Fill(const Asking* asking) {
    // Queued actions go first and the terminal is read only after them. A typed key action is
    // queued but does not end the loop, since it answers no question.
    while (NextConsumable() == queue_.size() && terminal_) {
        std::fflush(stdout); // the prompt, written through the transcript's mirror, shows first
        std::string utf8;
        // An interrupt that came between two reads is taken before the next one, which might
        // otherwise block with the Escape still pending.
        const LineRead read = TakeInterrupt() ? LineRead::Interrupted : ReadLine(terminal_, utf8);
        if (read == LineRead::End) {
            terminal_ = nullptr;
            break;
        }
        ++terminalLine_;
        // An interrupt and a line holding just the ESC character both become a typed Escape. Text
        // read before the interrupt is discarded.
        if (read == LineRead::Interrupted || utf8 == "\x1B") {
            Action escape = EscapeAnswer();
            escape.line = terminalLine_;
            queue_.push_back({std::move(escape), terminalSource_, true});
            continue;
        }
        std::string cp936, problem;
        if (!LineToCp936(utf8, cp936, problem)) {
            // A bad terminal line is refused and the next one read; it does not fail the session
            // as a bad script line does.
            Refuse(problem, asking);
            continue;
        }
        ParsedLine parsed = ParseLine(cp936);
        if (!parsed.ok()) {
            Refuse(parsed.error, asking);
            continue;
        }
        if (parsed.action) {
            parsed.action->line = terminalLine_;
            queue_.push_back({std::move(*parsed.action), terminalSource_, true});
        }
    }
    return NextConsumable() < queue_.size();
}

void UserStream::ApplyLeadingKeys() {
    while (!queue_.empty() && IsKeyAction(queue_.front().action)) {
        const Action& action = queue_.front().action;
        if (action.kind == ActionKind::ProgramScript) {
            // A later ProgramScript replaces an earlier one that has not been collected by
            // TakeProgramScript.
            programScript_ = action.text;
            queue_.pop_front();
            continue;
        }
        KeyState& state = keys_[action.key];
        if (action.kind == ActionKind::KeyDown) {
            // Only the change from up to down toggles the key. Down, down, up flips toggled once,
            // leaves pressed set and ends with down false.
            if (!state.down) {
                state.toggled = !state.toggled;
                state.pressed = true;
            }
            state.down = true;
        } else {
            state.down = false;
        }
        queue_.pop_front();
    }
}

bool UserStream::AtEnd() { return Peek() == nullptr; }

const Action* UserStream::Peek() {
    // This may block on the terminal. Leading key actions stay queued and unapplied, and the
    // returned pointer refers into the queue, so it must not be used after the action is taken.
    if (Failed() || !Fill(nullptr))
        return nullptr;
    return &queue_[NextConsumable()].action;
}

Action UserStream::Take(const Asking& asking) {
    while (!Failed()) {
        if (!Fill(&asking)) {
            RecordFailure((lastSource_ ? *lastSource_ + ": " : std::string()) +
                          "the user stream ended while " + asking.what + " was waiting");
            break;
        }
        // Fill has ensured an action that is no key action, so after the leading keys are applied
        // the queue is not empty and its front is the answer to check.
        ApplyLeadingKeys();
        Queued next = std::move(queue_.front());
        queue_.pop_front();
        lastSource_ = next.source;
        lastTyped_ = next.typed;
        std::optional<std::string> misfit = Misfit(next.action, asking);
        if (!misfit) {
            ++taken_;
            lastEscape_ = next.action.kind == ActionKind::Escape;
        }
        // A misfit is echoed even when the question asks for no echo, so that the complaint after
        // it has its line in the transcript.
        if (asking.echo || misfit) {
            std::string line = FormatAction(next.action);
            if (next.typed)
                Transcript::Get().EchoTyped(line);
            else
                Transcript::Get().Echo(line);
        }
        if (!misfit)
            return next.action;
        std::string message = DoesNotFit(next.action, asking, *misfit);
        // A typed misfit is refused and the loop waits for another line. A misfit from a script or
        // a test is recorded as a failure, which ends the loop.
        if (next.typed)
            Refuse(message, &asking);
        else
            RecordFailure(Location(next.source, next.action.line) + ": " + message);
    }
    // After a failure every question is answered with Escape, without waiting, and this answer
    // counts as taken too.
    ++taken_;
    lastEscape_ = true;
    return EscapeAnswer();
}

bool UserStream::Reject(const Action& action, const Asking& asking, std::string_view reason) {
    std::string message = DoesNotFit(action, asking, reason);
    // True means the refusal was shown and the caller can ask again; false means the session has
    // failed. lastTyped_ and lastSource_ describe the latest Take, so this must be called before
    // another one.
    if (lastTyped_ && !Failed()) {
        Refuse(message, &asking);
        return true;
    }
    RecordFailure(Location(lastSource_, action.line) + ": " + message);
    return false;
}

void UserStream::RecordFailure(const std::string& message) {
    // Only the first failure is kept and written; later ones are dropped.
    if (Failed())
        return;
    failure_ = message;
    Transcript& transcript = Transcript::Get();
    transcript.StartLine();
    ForEachLine(message,
                [&](std::string_view line, int) { transcript.Write("*** " + std::string(line) + "\n"); });
}

// On the terminal: says why a line is refused and shows again what is asked.
void UserStream::Refuse(const std::string& message, const Asking* asking) {
    Transcript& transcript = Transcript::Get();
    transcript.StartLine();
    transcript.Write("*** " + message + "\n");
    if (asking && !asking->prompt.empty())
        transcript.Write(asking->prompt);
}

std::optional<std::string> UserStream::TakeProgramScript() {
    // The script is handed out once; a second call gives nothing until another ProgramScript is
    // applied.
    return std::exchange(programScript_, std::nullopt);
}

KeyState UserStream::QueryKey(int key, bool asynchronous) {
    KeyState& state = keys_[key];
    // The copy is made before pressed is cleared, so an asynchronous query reports a press once.
    // After down and up the first such query sees pressed set and the next does not; other queries
    // leave it alone.
    KeyState reported = state;
    if (asynchronous)
        state.pressed = false;
    return reported;
}

} // namespace standin
