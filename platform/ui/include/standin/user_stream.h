// The user stream: one ordered stream of user actions that answers every host prompt, message box,
// file dialog, dialog and key-state query of a session, because a command moves between them (a
// dialog's pick button hides the dialog, the host asks for a point, the dialog comes back).
//
// Sources: actions added by a test (Add) and script files (LoadScript), used in the order they
// were added, and, when those are used up, the terminal (ReadTerminal). Consumers ask for the
// next action with Take, saying what they wait for; an action that does not fit is a failure of
// the session, as is the end of the stream while something waits. After a failure every Take
// answers Escape without reading further, so the command unwinds normally; the host ends the
// session at its next chance. With the terminal as source nothing fails: a line that does not fit
// is refused with a message and the user is asked again.
//
// Taken actions are echoed into the transcript in their text form, so the transcript reads like
// the script beside what the program showed.
#pragma once

#include "standin/user_action.h"

#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace standin {

// A set of action kinds.
class KindSet {
public:
    constexpr KindSet() = default;
    constexpr KindSet(std::initializer_list<ActionKind> kinds) {
        for (ActionKind kind : kinds)
            bits_ |= Bit(kind);
    }
    constexpr bool Has(ActionKind kind) const { return (bits_ & Bit(kind)) != 0; }
    constexpr KindSet With(ActionKind kind) const {
        KindSet set = *this;
        set.bits_ |= Bit(kind);
        return set;
    }

private:
    static constexpr std::uint64_t Bit(ActionKind kind) { return std::uint64_t{1} << static_cast<int>(kind); }
    std::uint64_t bits_ = 0;
};

// What a consumer waits for.
struct Asking {
    Asking() = default;
    Asking(std::string what, KindSet kinds) : what(std::move(what)), kinds(kinds) {}

    // Named in failure messages and on the terminal: "a point", "the message box \"...\" (ok, cancel)".
    std::string what;
    // The kinds that may answer. Escape answers only where it is listed.
    KindSet kinds;
    // A further test of an action of an accepted kind: empty when it fits, else the reason it does
    // not ("not one of its buttons"). May be left empty.
    std::function<std::string(const Action&)> check;
    // Shown again on the terminal after a refused line, so the user sees what is still asked.
    std::string prompt;
    // Whether Take writes the accepted action into the transcript.
    bool echo = true;
};

// The state of one key as the keyboard queries report it.
struct KeyState {
    bool down = false;    // held now
    bool toggled = false; // flips with every press (the platform's toggle bit)
    bool pressed = false; // pressed since the previous asynchronous query of this key
};

class UserStream {
public:
    // The stream of the session (one per process).
    static UserStream& Get();

    // --- Sources

    // Forgets every action, source and failure, releases every key, and clears the records of
    // shown message boxes and file dialogs. The transcript is left as it is.
    void Reset();

    // Appends actions built in C++; their lines are their positions in `actions`, and failure
    // messages name them as "actions:N".
    void Add(const Actions& actions);

    // Appends the actions of a script file (UTF-8, converted to code page 936; a Linux path).
    // When the file cannot be read or has malformed lines, nothing is added, the failure is
    // recorded with every bad line ("demo.scr:4: ..."), and the result is false.
    bool LoadScript(const std::string& path);
    // The same for a script held in memory, `source` naming it in messages.
    bool LoadScriptText(std::string_view utf8, std::string_view source);

    // When the added actions are used up, read further lines from `input` (a terminal: UTF-8,
    // converted to code page 936). Prompts reach the user through the transcript's mirror.
    // A line holding only the escape character is Escape.
    void ReadTerminal(std::FILE* input);
    bool ReadsTerminal() const { return terminal_ != nullptr; }
    // Whether an action other than a key action is queued, without reading the terminal.
    bool HasQueued() const { return NextConsumable() < queue_.size(); }

    // Ctrl-C at the terminal: whatever waits, or waits next, gets Escape. Safe to call from a
    // signal handler; a read of the terminal it interrupts is given up (the terminal drops the
    // line being typed).
    static void Interrupt();

    // --- Consumers

    // Whether no action is left (a terminal is read for the next line first). The host's
    // command line asks this before taking a command, since there the end of the stream is the
    // normal end of the session.
    bool AtEnd();

    // The next action without taking it (key actions are looked past, not applied), or null
    // when the stream is used up or has failed. The pointer holds until the next call.
    const Action* Peek();

    // Takes the next action for `asking`. Returns an action of an accepted kind that passed the
    // check, or an Escape with line 0 when the stream has failed or fails now: because it is used
    // up, or because the next action does not fit (that action is then used up). The key actions
    // before the taken one are applied first, so a key held by "::hold" is down while the program
    // handles the next action and stays down until the action after "::release" is taken.
    Action Take(const Asking& asking);

    // Reports that the action taken last turned out not to fit after all. On the terminal it says
    // so, shows the prompt again and returns true: the consumer takes the next action for the same
    // prompt, nothing cancelled. Otherwise it records the failure naming the action and `asking`
    // and returns false: the consumer then behaves as if Escape had been pressed.
    bool Reject(const Action& action, const Asking& asking, std::string_view reason);

    // How many actions Take has answered, and whether the last of them was Escape: a command
    // that ends right after an Escape was cancelled.
    std::size_t TakenCount() const { return taken_; }
    bool LastTakenWasEscape() const { return lastEscape_; }

    // --- Failure (the first one is kept; it is also written into the transcript)

    bool Failed() const { return !failure_.empty(); }
    const std::string& FailureMessage() const { return failure_; }

    // --- Programs started

    // The script a "::program" line named for the next program started (as written: a Linux or
    // Windows path), taken once; nothing when none was named.
    std::optional<std::string> TakeProgramScript();

    // --- Keys

    // The state of `key` (a virtual-key code). With `asynchronous`, the pressed flag is cleared
    // once reported.
    KeyState QueryKey(int key, bool asynchronous);

private:
    UserStream() = default;

    struct Queued {
        Action action;
        const std::string* source; // names the action's source in messages
        bool typed;                // typed at the terminal, so shown there already
    };

    const std::string* AddSource(std::string name);
    bool Fill(const Asking* asking);
    size_t NextConsumable() const;
    void ApplyLeadingKeys();
    void RecordFailure(const std::string& message);
    void Refuse(const std::string& message, const Asking* asking);

    std::deque<Queued> queue_;
    std::deque<std::string> sources_; // deque: Queued::source stays valid as sources are added
    std::FILE* terminal_ = nullptr;
    const std::string* terminalSource_ = nullptr;
    int terminalLine_ = 0;
    const std::string* lastSource_ = nullptr; // of the action taken last
    bool lastTyped_ = false;
    std::string failure_;
    std::map<int, KeyState> keys_;
    std::size_t taken_ = 0;
    bool lastEscape_ = false;
    std::optional<std::string> programScript_;
};

} // namespace standin
