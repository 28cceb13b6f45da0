/*
 * Turns a command's questions into replies. Awaiting the result of Ask runs Fetch, which tries the
 * items of the current call, then the words typed ahead, and after that either waits for more
 * items or asks the user. FromToken judges one token against the kinds a query takes, while
 * AskUser runs the interactive prompt. When no answer is ready, Suspend parks the command, and
 * Continue repeats the fetch once new items are in. Points are read in the user's system and
 * handed to commands in world coordinates.
 */
#include "commands/command.h"

#include "input/keywords.h"
#include "input/picking.h"
#include "input/prompt.h"
#include "input/select_objects.h"
#include "input/selection_sets.h"
#include "input/typed_input.h"
#include "input/value_prompt.h"

#include "geometry/view_frames.h"
#include "host/session.h"

#include "standin/transcript.h"

#include <cmath>

namespace host {

namespace {

// What the host says when an answer is not one of the kinds a question takes.
std::string_view Refusal(unsigned wants) {
    // The first kind that matches picks the message, so a question taking a keyword, a real and a
    // point is refused with "Point or option keyword required."
    if (wants & kWantSelection)
        return "*Invalid selection*";
    if (wants & kWantPoint)
        return (wants & kWantKeyword) ? "Point or option keyword required." : "Invalid point.";
    if (wants & kWantInteger)
        return (wants & kWantKeyword) ? "Requires an integer value or an option keyword."
                                      : "Requires an integer value.";
    if (wants & kWantReal)
        return (wants & kWantKeyword) ? "Requires numeric value or an option keyword."
                                      : "Requires numeric value.";
    return "Invalid option keyword.";
}

// The main entity an entity name stands for in `drawing`, or 0: erased objects, objects of other
// drawings and objects outside the entity list (records, block definitions) are not selectable.
Slot SelectableEntity(const Drawing& drawing, const EntityName& name) {
    ObjectRef ref = Session::Get().Resolve(name);
    if (!ref || ref.drawing != &drawing)
        return 0;
    // An object with a parent stands for that parent, so the checks below are made on the parent,
    // and its slot is what gets selected.
    Slot slot = ref.object->parent() ? ref.object->parent() : ref.slot;
    const DbObject* entity = drawing.Object(slot);
    if (!entity || entity->erased() || entity->container() != Drawing::kEntities)
        return 0;
    return slot;
}

Vec3 WorldPoint(const Vec3& ucs) { return CurrentUcs().PointToWorld(ucs); }

// A point given at "Select objects:" picks what lies there.
bool PickedObject(const Drawing& drawing, const Vec3& ucs, Reply& reply) {
    // On a miss the reply is left untouched, so the caller can still refuse the token.
    Slot hit = PickAt(drawing, ucs);
    if (!hit)
        return false;
    const DbObject* entity = drawing.Object(hit);
    reply.kind = Reply::Kind::Objects;
    reply.objects.push_back(entity->parent() ? entity->parent() : hit);
    return true;
}

} // namespace

// Nothing is read yet: the awaiter calls Fetch when the command awaits it.
Context::Awaiter Context::Ask(Query query) { return Awaiter(*this, std::move(query)); }

void Context::Print(std::string_view message) const {
    standin::Transcript& transcript = standin::Transcript::Get();
    transcript.StartLine();
    transcript.Write(message);
    transcript.Write("\n");
}

bool Context::echoing() const { return !fromItems_ || IntegerVariable("CMDECHO") != 0; }

// Runs after await_ready found no answer, so the outcome is Wait or Cancel. On Cancel waiting_
// stays null, which keeps Continue from ever resuming the command.
void Context::Suspend(Awaiter& awaiter) {
    if (awaiter.outcome_ == Outcome::Wait)
        waiting_ = &awaiter;
    else
        cancelled_ = true;
}

void Context::Continue() {
    if (!waiting_)
        return;
    Awaiter& awaiter = *waiting_;
    awaiter.outcome_ = Fetch(awaiter.query_, awaiter.reply_);
    if (awaiter.outcome_ == Outcome::Wait)
        return;
    // Cleared before the resume, because the resumed command may ask again and Suspend then sets
    // waiting_ anew; clearing it afterwards would lose that question.
    waiting_ = nullptr;
    if (awaiter.outcome_ == Outcome::Cancel) {
        cancelled_ = true;
        return;
    }
    // The awaiter lives in the coroutine's frame and may be gone once this returns, so it must not
    // be touched afterwards.
    awaiter.handle_.resume();
}

void Context::Show(const Query& query, const Token& token) const {
    standin::Transcript& transcript = standin::Transcript::Get();
    transcript.StartLine();
    transcript.Write(query.prompt);
    transcript.Echo(TokenText(token));
}

// Looks without consuming, and at call items alone: words typed ahead don't count, nor does a
// pause in front of a point.
bool Context::PointItemNext() const {
    return !feed_.items.empty() && (feed_.items.front().kind == Token::Kind::Point ||
                                    feed_.items.front().kind == Token::Kind::Point3d);
}

Context::Outcome Context::Fetch(const Query& query, Reply& reply) {
    // Continue fetches into the same reply again, and an Enter answer is simply this default left
    // unchanged.
    reply = Reply{};
    while (!feed_.items.empty()) {
        Token token = std::move(feed_.items.front());
        feed_.items.pop_front();
        // The pause hands just this question to the user; the items after it stay queued for the
        // next ones.
        if (token.kind == Token::Kind::Pause)
            return AskUser(query, reply);
        if (token.kind == Token::Kind::Cancel) {
            cancelStatus_ = STATUS_CANCEL;
            return Outcome::Cancel;
        }
        std::string why;
        if (FromToken(token, query, reply, why)) {
            if (echoing())
                Show(query, token);
            return Outcome::Answered;
        }
        // A refused item ends the command and the call: what follows was meant for this question.
        Show(query, token);
        Print(why);
        feed_.items.clear();
        cancelStatus_ = STATUS_ERROR;
        return Outcome::Cancel;
    }
    // Reached only when the call's items have run out, so items always come before typed words.
    while (!feed_.typed.empty()) {
        Token token = std::move(feed_.typed.front());
        feed_.typed.pop_front();
        if (token.kind == Token::Kind::Cancel) {
            cancelStatus_ = STATUS_CANCEL;
            return Outcome::Cancel;
        }
        std::string why;
        bool fits = FromToken(token, query, reply, why);
        // Bit 1 of MENUECHO hides accepted words, but a refused one is shown regardless, so that
        // the message after it makes sense.
        if (!(IntegerVariable("MENUECHO") & 1) || !fits)
            Show(query, token);
        if (fits)
            return Outcome::Answered;
        // Typed ahead like a user would: the host says why and asks again.
        Print(why);
        // Dropping the rest ends the loop, and the question then goes on to wait or to the user
        // instead of being cancelled as for a refused item.
        feed_.typed.clear();
    }
    if (fromItems_)
        return Outcome::Wait;
    return AskUser(query, reply);
}

// Text is tried as keyword, point, integer, real and free text in that order, so a word that fits
// a keyword never becomes plain text. A refusal sets why and leaves the reply unset.
bool Context::FromToken(const Token& token, const Query& query, Reply& reply, std::string& why) const {
    const unsigned wants = query.wants;
    switch (token.kind) {
    case Token::Kind::Text: {
        if (token.text.empty()) {
            // A selection question takes Enter even when the query itself forbids it.
            if (query.enter || (wants & kWantSelection))
                return true; // Reply::Kind::Enter
            why = Refusal(wants);
            return false;
        }
        if (wants & kWantKeyword) {
            std::string_view word = token.text;
            // A leading underscore is skipped before the keyword search; a lone "_" is kept as it
            // is.
            if (word.size() > 1 && word.front() == '_')
                word.remove_prefix(1);
            KeywordList keywords(query.keywords);
            KeywordList::Match match = keywords.Find(word);
            // An ambiguous word is refused at once, even if the question would also take free
            // text.
            if (match.ambiguous) {
                why = "Ambiguous response, please clarify...";
                return false;
            }
            if (match.keyword) {
                reply.kind = Reply::Kind::Keyword;
                reply.text = *match.keyword;
                return true;
            }
        }
        if (wants & (kWantPoint | kWantSelection))
            if (std::optional<Vec3> point = ParseTypedPoint(token.text, CurrentPointContext(query.base))) {
                // Selection goes before point: if nothing lies at the point, the token is refused
                // without trying the later kinds.
                if (wants & kWantSelection) {
                    if (PickedObject(*drawing_, *point, reply))
                        return true;
                    why = Refusal(wants);
                    return false;
                }
                // The last point is kept in the user's system, while the reply carries the world
                // point.
                SetLastPoint(*point);
                reply.kind = Reply::Kind::Point;
                reply.point = WorldPoint(*point);
                return true;
            }
        if (wants & kWantInteger)
            if (std::optional<int> number = ParseTypedInteger(token.text, nullptr)) {
                reply.kind = Reply::Kind::Number;
                reply.number = *number;
                return true;
            }
        if (wants & kWantReal)
            if (std::optional<double> number = ParseTypedReal(token.text)) {
                reply.kind = Reply::Kind::Number;
                reply.number = *number;
                return true;
            }
        if (wants & kWantText) {
            reply.kind = Reply::Kind::Text;
            reply.text = token.text;
            return true;
        }
        why = Refusal(wants);
        return false;
    }
    case Token::Kind::Point:
    case Token::Kind::Point3d: {
        Vec3 ucs{token.point[0], token.point[1], token.point[2]};
        // A 2D point has no height of its own, so it gets the current elevation.
        if (token.kind == Token::Kind::Point)
            ucs.z = CurrentPointContext(std::nullopt).elevation;
        if (wants & kWantPoint) {
            SetLastPoint(ucs);
            reply.kind = Reply::Kind::Point;
            reply.point = WorldPoint(ucs);
            return true;
        }
        if ((wants & kWantSelection) && PickedObject(*drawing_, ucs, reply))
            return true;
        break;
    }
    case Token::Kind::Real:
        // A real answers an integer question only when it is whole: 3.0 passes, 3.5 is refused.
        if ((wants & kWantReal) || ((wants & kWantInteger) && token.real == std::floor(token.real))) {
            reply.kind = Reply::Kind::Number;
            reply.number = token.real;
            return true;
        }
        break;
    case Token::Kind::Integer:
        if (wants & (kWantReal | kWantInteger)) {
            reply.kind = Reply::Kind::Number;
            reply.number = token.integer;
            return true;
        }
        break;
    case Token::Kind::Entity:
        if (wants & kWantSelection) {
            if (Slot slot = SelectableEntity(*drawing_, token.entity)) {
                reply.kind = Reply::Kind::Objects;
                reply.objects.push_back(slot);
                return true;
            }
        }
        break;
    case Token::Kind::Selection:
        if (wants & kWantSelection) {
            if (const SelectionSet* set = SelectionSets::Get().Find(token.selection)) {
                reply.kind = Reply::Kind::Objects;
                // Members that can't be selected are skipped without a message, so a set that is
                // found may still give an empty Objects reply.
                for (const EntityName& member : set->members())
                    if (Slot slot = SelectableEntity(*drawing_, member))
                        reply.objects.push_back(slot);
                return true;
            }
        }
        break;
    // Fetch deals with both kinds before calling here.
    case Token::Kind::Pause:
    case Token::Kind::Cancel:
        break;
    }
    why = Refusal(wants);
    return false;
}

Context::Outcome Context::AskUser(const Query& query, Reply& reply) {
    // Objects are gathered by the selection prompt, so the query's own prompt and keywords play no
    // part.
    if (query.wants & kWantSelection) {
        // The host's selection prompt starts its own line.
        std::vector<Slot> selected;
        if (AskObjects(*drawing_, InputRules{}, selected) == STATUS_CANCEL) {
            cancelStatus_ = STATUS_CANCEL;
            return Outcome::Cancel;
        }
        reply.kind = Reply::Kind::Objects;
        reply.objects = std::move(selected);
        reply.fromUser = true;
        return Outcome::Answered;
    }
    standin::Transcript::Get().StartLine();
    InputRules rules;
    rules.keywords = KeywordList(query.keywords);
    if (!query.enter)
        rules.flags |= kInputNoNull;
    if (query.wants & kWantText)
        rules.flags |= kInputArbitrary;
    ValueSpec spec;
    spec.points = (query.wants & kWantPoint) != 0;
    spec.base = query.base;
    if (query.wants & kWantInteger)
        spec.number = [](std::string_view text) -> std::optional<double> {
            std::optional<int> number = ParseTypedInteger(text, nullptr);
            return number ? std::optional<double>(*number) : std::nullopt;
        };
    // If a question takes both integers and reals, this replaces the integer reader set above.
    if (query.wants & kWantReal)
        spec.number = [](std::string_view text) { return ParseTypedReal(text); };
    std::string invalid(Refusal(query.wants));
    spec.invalid = invalid;
    Prompt prompt(nullptr, query.prompt, "an answer to \"" + query.prompt + "\"", ValueKinds(spec));
    ValueAnswer answer = AskValue(prompt, rules, spec);
    switch (answer.status) {
    case STATUS_CANCEL:
        cancelStatus_ = STATUS_CANCEL;
        return Outcome::Cancel;
    // Enter: the reply keeps the default kind that Fetch gave it.
    case STATUS_NONE:
        return Outcome::Answered;
    // Keywords and free text share this status; the arbitrary flag tells them apart, and the word
    // itself comes from the remembered input.
    case STATUS_KEYWORD:
        reply.kind = answer.arbitrary ? Reply::Kind::Text : Reply::Kind::Keyword;
        reply.text = RememberedInput().value_or("");
        return Outcome::Answered;
    default:
        break;
    }
    if (answer.point) {
        SetLastPoint(*answer.point);
        reply.kind = Reply::Kind::Point;
        reply.point = WorldPoint(*answer.point);
    } else {
        reply.kind = Reply::Kind::Number;
        reply.number = answer.number;
    }
    return Outcome::Answered;
}

} // namespace host
