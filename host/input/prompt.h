// How the host's input functions talk to the user: the rules sds_initget sets for the next input
// call, a prompt that shows itself in the transcript and takes the user's next action, the text
// sds_getinput gives back, and the answers' length limit.
#pragma once

#include "input/keywords.h"
#include "input/typed_input.h"

#include "geometry/vector.h"
#include "standin/user_stream.h"

#include <optional>
#include <string>
#include <string_view>

namespace host {

// sds_initget's flags.
enum InputFlag {
    kInputNoNull = 1,      // Enter is not an answer: the prompt asks again
    kInputNoZero = 2,      // a number may not be zero
    kInputNoNegative = 4,  // a number may not be negative
    kInputNoLimits = 8,    // points outside the drawing limits are taken even when "LIMCHECK" is 1
    kInput2D = 64,         // distances are measured in the xy plane of the UCS
    kInputArbitrary = 128, // typed text that answers nothing else is given back as typed
};

struct InputRules {
    int flags = 0;
    KeywordList keywords;
};

// sds_initget stores the rules; the next input call takes them, whether it uses them or not.
void SetPendingRules(InputRules rules);
InputRules TakePendingRules();

// The text sds_getinput gives: the keyword (as declared) or the arbitrary text that the last input
// call answered with. Each input call forgets it when it starts.
void RememberInput(std::string text);
void ForgetInput();
const std::optional<std::string>& RememberedInput();

// Copies an answer into a caller's buffer of SDS_MAX_ANSWER bytes: longer answers are cut at a
// character boundary of code page 936 so that the buffer keeps its terminating zero.
void CopyAnswer(std::string_view answer, char* buffer);

// A prompt of the host. The caller's prompt text (or the host's own when the caller gives none) is
// written into the transcript, and the user's next action of the asked kinds is taken; Escape is
// always an answer. Cursor moves are looked past unless they are asked for.
class Prompt {
public:
    Prompt(const char* prompt, std::string_view hostPrompt, std::string what, standin::KindSet kinds);

    standin::Action Next();
    // The answer does not do: the host's message is shown and the next Next shows the prompt again.
    void Retry(std::string_view message);
    // The next Next shows the prompt again (a prompt that goes on after an answer).
    void ShowAgain() { show_ = true; }
    // The action does not fit after all (a handle of no entity). At the terminal the prompt is
    // shown again and true returned: the caller takes the next answer, nothing cancelled. Else the
    // session fails, as for an action of a kind the prompt does not take, and the caller acts as
    // for Escape.
    bool Reject(const standin::Action& action, std::string_view reason);

private:
    std::string text_;
    standin::Asking asking_;
    bool skipMoves_ = false;
    bool show_ = true;
};

// The settings for points typed at a prompt whose "@" refers to `base`, else to "LASTPOINT".
PointContext CurrentPointContext(const std::optional<Vec3>& base);
// A point the user gave becomes "LASTPOINT".
void SetLastPoint(const Vec3& ucsPoint);

// Outside the drawing limits while "LIMCHECK" is 1 and the rules do not lift the check.
bool OutsideLimits(const InputRules& rules, const Vec3& ucsPoint);

} // namespace host
