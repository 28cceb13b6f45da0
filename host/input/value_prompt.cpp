/*
 * Runs a prompt until an action answers it or cancels it. AskValue takes one action at a time from
 * the Prompt: Enter and Escape end it with a status, a pick becomes a point, and text is tried as
 * a keyword, a point, a number and lastly as arbitrary text. Points from typing and from picking
 * then meet at one limits check, and a refused answer leads back to the next action.
 */
#include "input/value_prompt.h"

#include "input/grid_snap.h"
#include "input/picking.h"

#include "host/session.h"

#include <sds.h>

namespace host {

using standin::ActionKind;

standin::KindSet ValueKinds(const ValueSpec& spec) {
    standin::KindSet kinds{ActionKind::Text, ActionKind::Enter};
    if (spec.points)
        kinds = kinds.With(ActionKind::Pick);
    if (spec.onMove)
        kinds = kinds.With(ActionKind::CursorMove);
    return kinds;
}

std::optional<int> KeywordAnswer(Prompt& prompt, const InputRules& rules, std::string_view text,
                                 bool& refused) {
    refused = false;
    const KeywordList::Match match = rules.keywords.Find(text);
    if (match.ambiguous) {
        prompt.Retry("Ambiguous response, please clarify...");
        refused = true;
        return std::nullopt;
    }
    if (!match.keyword)
        return std::nullopt;
    RememberInput(*match.keyword);
    return STATUS_KEYWORD;
}

std::optional<std::string_view> NumberRefusal(const InputRules& rules, double value) {
    // The zero test stands apart from the negative one: with kInputNoNegative alone, 0 is accepted
    // and -1 refused.
    if ((rules.flags & kInputNoZero) && value == 0.0)
        return "Value must be nonzero.";
    if ((rules.flags & kInputNoNegative) && value < 0.0)
        return "Value must be positive.";
    return std::nullopt;
}

ValueAnswer AskValue(Prompt& prompt, const InputRules& rules, const ValueSpec& spec) {
    ValueAnswer answer;
    for (;;) {
        const standin::Action action = prompt.Next();
        std::optional<Vec3> point;
        switch (action.kind) {
        case ActionKind::Escape:
            answer.status = STATUS_CANCEL;
            return answer;
        case ActionKind::Enter:
            if (rules.flags & kInputNoNull) {
                prompt.Retry(spec.required);
                continue;
            }
            answer.status = STATUS_NONE;
            return answer;
        case ActionKind::CursorMove:
            // Moves feed the callback and never answer, so the loop goes on whether or not a
            // callback is set.
            if (spec.onMove && action.point)
                spec.onMove(*PointOfPick(action));
            continue;
        case ActionKind::Pick:
            point = PointOfPick(action);
            if (!point) {
                if (prompt.Reject(action, "no entity of the drawing has that handle"))
                    continue;
                answer.status = STATUS_CANCEL;
                return answer;
            }
            // A pick that names an entity by handle keeps its exact point; a free pick is moved to
            // the grid.
            if (!action.handle)
                point = SnapToGrid(*point);
            break;
        case ActionKind::Text: {
            bool refused = false;
            // Keywords come first, so a keyword that could also be read as a number or point wins.
            // An ambiguous one has already been answered with a retry, hence the separate
            // `refused` flag.
            if (std::optional<int> keyword = KeywordAnswer(prompt, rules, action.text, refused)) {
                answer.status = *keyword;
                return answer;
            }
            if (refused)
                continue;
            if (spec.points)
                point = ParseTypedPoint(action.text, CurrentPointContext(spec.base));
            // With points allowed, "5" has a single coordinate and fails as a point, so it still
            // reaches the number reader; "5,5" is taken as a point before that.
            if (!point && spec.number) {
                if (const std::optional<double> number = spec.number(action.text)) {
                    answer.status = STATUS_OK;
                    answer.number = *number;
                    return answer;
                }
            }
            if (!point && (rules.flags & kInputArbitrary)) {
                RememberInput(action.text);
                answer.status = STATUS_KEYWORD;
                answer.arbitrary = true;
                return answer;
            }
            if (!point) {
                prompt.Retry(spec.invalid);
                continue;
            }
            break;
        }
        default:
            continue;
        }
        // `point` is set on each path that reaches here, because the other cases return or
        // continue.
        if (OutsideLimits(rules, *point)) {
            prompt.Retry("**Outside limits");
            continue;
        }
        answer.status = STATUS_OK;
        answer.point = point;
        return answer;
    }
}

} // namespace host
