/*
 * Collects text in one shared Transcript; what passes through Append also goes, converted to
 * UTF-8, to the mirror if one is set.
 */
#include "standin/transcript.h"

#include "standin/codepage.h"

namespace standin {

Transcript& Transcript::Get() {
    static Transcript transcript;
    return transcript;
}

void Transcript::Write(std::string_view cp936) { Append(cp936); }

void Transcript::Echo(std::string_view cp936) {
    Append(cp936);
    Append("\n");
}

// Bypasses Append, so typed input is recorded without being sent to the mirror.
void Transcript::EchoTyped(std::string_view cp936) {
    text_.append(cp936);
    text_.append("\n");
}

void Transcript::StartLine() {
    if (!text_.empty() && text_.back() != '\n')
        Append("\n");
}

void Transcript::Append(std::string_view cp936) {
    text_.append(cp936);
    if (mirror_)
        mirror_(Cp936ToUtf8Lenient(cp936));
}

} // namespace standin
