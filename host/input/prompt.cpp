/*
 * Holds what passes between one input call and the next, and runs the dialogue of a single prompt.
 * The pending rules and the remembered input live in one static object shared by the whole
 * process. A Prompt writes its text when its show flag is set, takes actions from the user stream,
 * and sets the flag again when an answer is refused. The remaining functions supply the settings
 * for reading typed points and check points against the drawing limits.
 */
#include "input/prompt.h"

#include "geometry/view_frames.h"
#include "host/session.h"

#include "standin/transcript.h"

#include <sds.h>

#include <cstring>

namespace host {

namespace {

struct PromptState {
    InputRules pending;
    std::optional<std::string> input;
};

PromptState& State() {
    static PromptState state;
    return state;
}

} // namespace

void SetPendingRules(InputRules rules) { State().pending = std::move(rules); }

// Leaves default rules behind, so a second take without a new set gives flags 0 and no keywords.
InputRules TakePendingRules() { return std::exchange(State().pending, InputRules{}); }

void RememberInput(std::string text) { State().input = std::move(text); }
void ForgetInput() { State().input.reset(); }
const std::optional<std::string>& RememberedInput() { return State().input; }

void CopyAnswer(std::string_view answer, char* buffer) {
    std::size_t length = 0;
    while (length < answer.size()) {
        // A lead byte takes the next byte with it; a lead byte at the very end of the text counts
        // as one character.
        const bool pair = static_cast<unsigned char>(answer[length]) >= 0x81 &&
                          static_cast<unsigned char>(answer[length]) <= 0xFE && length + 1 < answer.size();
        const std::size_t next = length + (pair ? 2 : 1);
        // One byte is kept for the terminating zero, and a pair that does not fit is dropped
        // whole: with room for 5 bytes, "abcd" and a pair copy only the 4 letters.
        if (next > static_cast<std::size_t>(SDS_MAX_ANSWER) - 1)
            break;
        length = next;
    }
    std::memcpy(buffer, answer.data(), length);
    buffer[length] = '\0';
}

Prompt::Prompt(const char* prompt, std::string_view hostPrompt, std::string what, standin::KindSet kinds)
    : text_(prompt ? std::string(prompt) : std::string(hostPrompt)) {
    // Must look at the caller's kinds, because CursorMove is added to the asked kinds below in any
    // case. The stream may then deliver moves to a prompt that did not ask for them, and Next
    // drops them.
    skipMoves_ = !kinds.Has(standin::ActionKind::CursorMove);
    asking_ = standin::Asking(std::move(what),
                              kinds.With(standin::ActionKind::Escape).With(standin::ActionKind::CursorMove));
    asking_.prompt = text_;
}

standin::Action Prompt::Next() {
    standin::UserStream& user = standin::UserStream::Get();
    if (show_) {
        standin::Transcript::Get().Write(text_);
        show_ = false;
    }
    for (;;) {
        standin::Action action = user.Take(asking_);
        if (!(skipMoves_ && action.kind == standin::ActionKind::CursorMove))
            return action;
    }
}

void Prompt::Retry(std::string_view message) {
    standin::Transcript& transcript = standin::Transcript::Get();
    transcript.StartLine();
    transcript.Write(message);
    transcript.Write("\n");
    show_ = true;
}

bool Prompt::Reject(const standin::Action& action, std::string_view reason) {
    const bool again = standin::UserStream::Get().Reject(action, asking_, reason);
    if (again)
        show_ = false; // the refusal showed the prompt again
    return again;
}

PointContext CurrentPointContext(const std::optional<Vec3>& base) {
    PointContext context;
    // A given base hides "LASTPOINT"; with neither, the default of PointContext stays.
    if (base) {
        context.relativeTo = *base;
    } else if (const VarValue* last = Session::Get().Variable("LASTPOINT")) {
        context.relativeTo = {last->point[0], last->point[1], last->point[2]};
    }
    context.elevation = RealVariable("ELEVATION", 0.0);
    context.units = IntegerVariable("LUNITS", 2);
    context.ucs = CurrentUcs();
    return context;
}

void SetLastPoint(const Vec3& ucsPoint) {
    Session::Get().SetVariable("LASTPOINT", VarValue::Point3(ucsPoint.x, ucsPoint.y, ucsPoint.z));
}

bool OutsideLimits(const InputRules& rules, const Vec3& ucsPoint) {
    if ((rules.flags & kInputNoLimits) || IntegerVariable("LIMCHECK", 0) != 1)
        return false;
    const VarValue* low = Session::Get().Variable("LIMMIN");
    const VarValue* high = Session::Get().Variable("LIMMAX");
    if (!low || !high)
        return false;
    // The limits are compared in world coordinates, so the UCS point is converted first. Z is not
    // checked, and a point exactly on a limit is inside: with a high x of 12, x = 12 passes.
    const Vec3 world = CurrentUcs().PointToWorld(ucsPoint);
    return world.x < low->point[0] || world.y < low->point[1] || world.x > high->point[0] ||
           world.y > high->point[1];
}

} // namespace host
