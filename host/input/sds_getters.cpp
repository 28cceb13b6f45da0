// sds_initget, sds_getinput and the sds_get functions that ask the user for a value.
#include "input/prompt.h"
#include "input/value_prompt.h"

#include "geometry/units.h"
#include "host/calllog.h"
#include "host/resbuf.h"
#include "host/session.h"

#include <sds.h>

#include <cmath>

namespace host {

namespace {

using standin::ActionKind;

// Asks the user for strings, keywords, points, distances, angles and numbers on the library's
// behalf. sds_initget stores rules, and the next input call takes them through BeginInput before
// it checks its result pointer, so a call that fails early uses them up too. Points and numbers go
// through AskValue, steered by a ValueSpec, while keywords and strings read actions from a Prompt
// directly. A remembered answer stays for sds_getinput, which does not start an input call itself.
std::optional<Vec3> BaseOf(const double* base) {
    return base ? std::optional<Vec3>(Vec3::From(base)) : std::nullopt;
}

// Starts an input call: the rules of sds_initget apply to it alone.
InputRules BeginInput() {
    // Drops the answer of an earlier call first, so that sds_getinput cannot return it as if it
    // belonged to this one.
    ForgetInput();
    return TakePendingRules();
}

// The direction from one UCS point to another as sds_getangle gives it: in the UCS's xy plane,
// counter-clockwise from "ANGBASE", in [0, 2π).
double AngleBetween(const Vec3& from, const Vec3& to) {
    // Only x and y are used. From (0,0) to (0,-1) with "ANGBASE" 0, atan2 gives -π/2, which is
    // normalized to 3π/2.
    return NormalizeAngle(std::atan2(to.y - from.y, to.x - from.x) - RealVariable("ANGBASE", 0.0));
}

// A typed angle in the units of "AUNITS", measured in the direction "ANGDIR" gives.
std::optional<double> TypedAngle(std::string_view text) {
    double radians = 0.0;
    if (!ParseAngle(text, IntegerVariable("AUNITS", 0), radians))
        return std::nullopt;
    // With "ANGDIR" 1 a typed π/2 becomes -π/2 and so 3π/2. "ANGBASE" is not subtracted here,
    // unlike in AngleBetween.
    return NormalizeAngle(IntegerVariable("ANGDIR", 0) == 1 ? -radians : radians);
}

std::optional<double> TypedDistance(std::string_view text) {
    double value = 0.0;
    if (!ParseDistance(text, IntegerVariable("LUNITS", 2), value))
        return std::nullopt;
    return value;
}

// The second point of a distance or angle typed as two points.
ValueAnswer SecondPoint(const InputRules& rules, const Vec3& first) {
    // No number reader is set, so this prompt does not take a distance or angle as a number. The
    // rules are those the first prompt used, because the pending ones have already been taken.
    ValueSpec spec;
    spec.base = first;
    Prompt prompt(nullptr, "\nSpecify second point: ", "the second point", ValueKinds(spec));
    return AskValue(prompt, rules, spec);
}

// sds_getpoint and sds_getcorner.
int AskPoint(const double* base, const char* promptText, double* result) {
    // Taken before the null check, so that rules meant for this call cannot reach the next one.
    const InputRules rules = BeginInput();
    if (!result)
        return STATUS_ERROR;
    ValueSpec spec;
    spec.base = BaseOf(base);
    Prompt prompt(promptText, "", "a point", ValueKinds(spec));
    const ValueAnswer answer = AskValue(prompt, rules, spec);
    // Only STATUS_OK comes with a point; after any other status the result and the last point stay
    // as they were.
    if (answer.status == STATUS_OK) {
        answer.point->To(result);
        SetLastPoint(*answer.point);
    }
    return answer.status;
}

// sds_getdist and sds_getangle: a typed number, a point from the base point, or two points.
int AskMeasure(const double* base, const char* promptText, double* result, bool angle) {
    const InputRules rules = BeginInput();
    if (!result)
        return STATUS_ERROR;
    ValueSpec spec;
    spec.base = BaseOf(base);
    // The reader decides what typed text means; the rest of the loop handles both measures alike.
    spec.number = angle ? TypedAngle : TypedDistance;
    spec.invalid =
        angle ? "Requires valid numeric angle or second point." : "Requires numeric distance or two points.";
    spec.required = spec.invalid;
    Prompt prompt(promptText, "", angle ? "an angle" : "a distance", ValueKinds(spec));
    // Only a refused value starts another round; any status but STATUS_OK ends the call with the
    // result unwritten.
    for (;;) {
        ValueAnswer answer = AskValue(prompt, rules, spec);
        if (answer.status != STATUS_OK)
            return answer.status;
        double value = answer.number;
        if (answer.point) {
            // With a base point the answer is the far end. Without one it is the first of two
            // points, and `to` is replaced by the second.
            Vec3 from = base ? Vec3::From(base) : *answer.point;
            Vec3 to = *answer.point;
            if (!base) {
                // A cancel or keyword at the second point ends the whole call; the first point is
                // dropped.
                const ValueAnswer second = SecondPoint(rules, from);
                if (second.status != STATUS_OK)
                    return second.status;
                to = *second.point;
            }
            // The 2D flag matters for distances only, as AngleBetween ignores z anyway. From
            // (0,0,0) to (3,4,12) the distance is 5 with the flag and 13 without.
            if (angle)
                value = AngleBetween(from, to);
            else
                value = (rules.flags & kInput2D) ? DistanceXY(from, to) : Distance(from, to);
        }
        // Checked after measuring, so picked values obey the same rules as typed ones: two equal
        // points give distance 0 and are judged like a typed 0. After a refusal without a base,
        // both points are asked for again.
        if (const std::optional<std::string_view> refusal = NumberRefusal(rules, value)) {
            prompt.Retry(*refusal);
            continue;
        }
        *result = value;
        return STATUS_OK;
    }
}

// sds_getreal and sds_getint: a typed number only.
template <typename Number>
int AskNumber(const char* promptText, Number* result, std::string_view what,
              std::function<std::optional<double>(std::string_view)> read, std::string_view invalid) {
    const InputRules rules = BeginInput();
    if (!result)
        return STATUS_ERROR;
    ValueSpec spec;
    // Turns points off as answers, so the code below can use the number without looking for a
    // point.
    spec.points = false;
    spec.number = std::move(read);
    spec.invalid = invalid;
    spec.required = invalid;
    Prompt prompt(promptText, "", std::string(what), ValueKinds(spec));
    for (;;) {
        const ValueAnswer answer = AskValue(prompt, rules, spec);
        if (answer.status != STATUS_OK)
            return answer.status;
        if (const std::optional<std::string_view> refusal = NumberRefusal(rules, answer.number)) {
            prompt.Retry(*refusal);
            continue;
        }
        *result = static_cast<Number>(answer.number);
        return STATUS_OK;
    }
}

std::optional<double> TypedReal(std::string_view text) { return ParseTypedReal(text); }

// Integers travel as double because the number reader has one signature for both types. A double
// holds each 32-bit int exactly, so the cast back in AskNumber loses nothing.
std::optional<double> TypedInteger(std::string_view text) {
    const std::optional<int> value = ParseTypedInteger(text, nullptr);
    return value ? std::optional<double>(*value) : std::nullopt;
}

std::string PromptArgument(const char* prompt) { return QuoteArgument(prompt); }

} // namespace

} // namespace host

using namespace host;

extern "C" {

int sds_initget(int flags, const char* keywords) {
    LogCall("sds_initget", [&] {
        return std::vector<std::string>{std::to_string(flags), QuoteArgument(keywords)};
    });
    // Null keywords count as an empty list, so the flags can be set alone.
    SetPendingRules({flags, KeywordList(keywords ? keywords : "")});
    return STATUS_OK;
}

// Does not call BeginInput, so reading the answer neither forgets it nor uses up rules set for the
// next input call.
int sds_getinput(char* result) {
    LogCall("sds_getinput");
    if (!result)
        return STATUS_ERROR;
    const std::optional<std::string>& input = RememberedInput();
    // The result is written in both cases; only the status tells an empty string from a remembered
    // answer.
    CopyAnswer(input ? *input : std::string(), result);
    return input ? STATUS_OK : STATUS_ERROR;
}

// A keyword of the rules (as declared); under flag 128 also any other text as typed.
int sds_getkword(const char* prompt, char* result) {
    LogCall("sds_getkword", [&] { return std::vector<std::string>{PromptArgument(prompt)}; });
    const InputRules rules = BeginInput();
    if (!result)
        return STATUS_ERROR;
    Prompt ask(prompt, "", "a keyword", {ActionKind::Text, ActionKind::Enter});
    for (;;) {
        const standin::Action action = ask.Next();
        if (action.kind == ActionKind::Escape)
            return STATUS_CANCEL;
        if (action.kind == ActionKind::Enter) {
            // Enter is an answer of its own unless the rules forbid it; the result is not written
            // then.
            if (!(rules.flags & kInputNoNull))
                return STATUS_NONE;
            ask.Retry("Invalid option keyword.");
            continue;
        }
        if (action.kind != ActionKind::Text)
            continue;
        bool refused = false;
        // Only whether a keyword matched counts here. The text comes from RememberedInput, which
        // must be filled by then because it is dereferenced unchecked.
        if (KeywordAnswer(ask, rules, action.text, refused)) {
            CopyAnswer(*RememberedInput(), result);
            return STATUS_OK;
        }
        // A refused text must not fall through, or flag 128 would accept it after all, or a second
        // retry message would follow.
        if (refused)
            continue;
        if (rules.flags & kInputArbitrary) {
            RememberInput(action.text);
            CopyAnswer(action.text, result);
            return STATUS_OK;
        }
        ask.Retry("Invalid option keyword.");
    }
}

// Any text; without spacesAllowed the answer ends at its first blank, as the space bar ends it.
// Enter gives "" with STATUS_OK. The rules of sds_initget do not apply.
int sds_getstring(int spacesAllowed, const char* prompt, char* result) {
    LogCall("sds_getstring", [&] {
        return std::vector<std::string>{std::to_string(spacesAllowed), PromptArgument(prompt)};
    });
    // The returned rules are dropped on purpose: they do not apply here, but they must not wait
    // for the next call either.
    BeginInput();
    if (!result)
        return STATUS_ERROR;
    Prompt ask(prompt, "", "a text", {ActionKind::Text, ActionKind::Enter});
    for (;;) {
        const standin::Action action = ask.Next();
        if (action.kind == ActionKind::Escape)
            return STATUS_CANCEL;
        if (action.kind == ActionKind::Enter) {
            CopyAnswer("", result);
            return STATUS_OK;
        }
        if (action.kind != ActionKind::Text)
            continue;
        std::string_view text = action.text;
        // "New York" becomes "New", and a leading blank gives "". Without a blank, find returns
        // npos and substr keeps the whole text.
        if (!spacesAllowed)
            text = text.substr(0, text.find(' '));
        CopyAnswer(text, result);
        return STATUS_OK;
    }
}

int sds_getpoint(const Point3 base, const char* prompt, Point3 result) {
    LogCall("sds_getpoint", [&] {
        return std::vector<std::string>{PointArgument(base), PromptArgument(prompt)};
    });
    return AskPoint(base, prompt, result);
}

int sds_getcorner(const Point3 base, const char* prompt, Point3 result) {
    LogCall("sds_getcorner", [&] {
        return std::vector<std::string>{PointArgument(base), PromptArgument(prompt)};
    });
    // A corner needs a base point. BeginInput is called here because this path never gets to
    // AskPoint, which otherwise does it.
    if (!base) {
        BeginInput();
        return STATUS_ERROR;
    }
    return AskPoint(base, prompt, result);
}

int sds_getdist(const Point3 base, const char* prompt, double* result) {
    LogCall("sds_getdist", [&] {
        return std::vector<std::string>{PointArgument(base), PromptArgument(prompt)};
    });
    return AskMeasure(base, prompt, result, false);
}

int sds_getangle(const Point3 base, const char* prompt, double* result) {
    LogCall("sds_getangle", [&] {
        return std::vector<std::string>{PointArgument(base), PromptArgument(prompt)};
    });
    return AskMeasure(base, prompt, result, true);
}

int sds_getreal(const char* prompt, double* result) {
    LogCall("sds_getreal", [&] { return std::vector<std::string>{PromptArgument(prompt)}; });
    return AskNumber(prompt, result, "a real number", TypedReal, "Requires numeric value.");
}

int sds_getint(const char* prompt, int* result) {
    LogCall("sds_getint", [&] { return std::vector<std::string>{PromptArgument(prompt)}; });
    return AskNumber(prompt, result, "an integer", TypedInteger,
                     "Requires an integer value between -32768 and 32767.");
}

} // extern "C"
