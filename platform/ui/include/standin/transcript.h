// The transcript of a session: everything the user is shown (command-line output, prompts, alerts,
// message boxes, dialogs) and every answer the user gives, in order. It is kept in code page 936;
// mirrors (the terminal, a transcript file) receive it converted to UTF-8.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace standin {

class Transcript {
public:
    using Mirror = std::function<void(std::string_view utf8)>;

    static Transcript& Get();

    // Text the program shows, as the command line or a box would show it.
    void Write(std::string_view cp936);
    // An answer of the user, echoed as the user typed or chose it, ended by a line break.
    void Echo(std::string_view cp936);
    // An answer typed at the terminal: recorded like Echo but not passed to the mirror, since the
    // terminal shows it already.
    void EchoTyped(std::string_view cp936);
    // Begins a new line unless the transcript is empty or already at the start of one (a box
    // shown after a prompt starts on its own line).
    void StartLine();

    const std::string& Text() const { return text_; }
    void Clear() { text_.clear(); }

    // Receives every later piece of the transcript in UTF-8; an empty function removes the mirror.
    void SetMirror(Mirror mirror) { mirror_ = std::move(mirror); }

private:
    void Append(std::string_view cp936);

    std::string text_;
    Mirror mirror_;
};

} // namespace standin
