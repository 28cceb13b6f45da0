// One answer to a prompt for a point or a number, as every sds_get function, the pick prompts and
// sds_draggen take it: a point (typed, or picked), a typed number, Enter, Escape, a keyword of the
// rules, or (under flag 128) any other typed text. Answers that do not do are refused with the host's
// message and the prompt asks again: an ambiguous keyword, text that is neither, Enter under flag 1,
// a point outside the limits.
#pragma once

#include "input/prompt.h"

#include <sds.h>

#include <functional>
#include <optional>
#include <string_view>

namespace host {

struct ValueAnswer {
    int status = STATUS_NONE; // STATUS_OK (a point or a number), STATUS_NONE, STATUS_CANCEL, STATUS_KEYWORD
    bool arbitrary = false;   // the keyword status stands for text of flag 128 that matched no keyword
    std::optional<Vec3> point;
    double number = 0.0;
};

struct ValueSpec {
    bool points = true;       // typed and picked points answer
    std::optional<Vec3> base; // what "@" refers to (else "LASTPOINT")
    // Reads a typed number; empty when no number answers.
    std::function<std::optional<double>(std::string_view)> number;
    std::string_view invalid = "Invalid point.";                     // other text
    std::string_view required = "Point or option keyword required."; // Enter under flag 1
    // Called for each cursor move (drags); empty when moves are looked past.
    std::function<void(const Vec3&)> onMove;
};

// The action kinds a prompt so described takes.
standin::KindSet ValueKinds(const ValueSpec& spec);

// Takes actions from the prompt until one answers. A keyword or arbitrary text is remembered for
// sds_getinput.
ValueAnswer AskValue(Prompt& prompt, const InputRules& rules, const ValueSpec& spec);

// The typed text's keyword: STATUS_KEYWORD when it is one (remembered for sds_getinput), nothing when
// it is none; an ambiguous answer is refused on the prompt and `refused` set.
std::optional<int> KeywordAnswer(Prompt& prompt, const InputRules& rules, std::string_view text,
                                 bool& refused);

// The host's refusal of a number under the rules' flags 2 and 4, or nothing.
std::optional<std::string_view> NumberRefusal(const InputRules& rules, double value);

} // namespace host
