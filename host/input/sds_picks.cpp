// sds_entsel and sds_nentselp: the user picks one object.
#include "input/picking.h"
#include "input/prompt.h"
#include "input/value_prompt.h"

#include "host/calllog.h"
#include "host/entity_data.h"
#include "host/resbuf.h"
#include "host/session.h"

#include <sds.h>

namespace host {

namespace {

using standin::ActionKind;

// Lets the user pick one object and gives back its entity name, either the owning entity or the
// nested one with its transform. Both calls forget old input and take the pending rules first.
// They then get a PickAnswer from AskPick, or fill one through PickAt when sds_nentselp is handed
// a point. sds_entsel goes from the hit to its parent, while sds_nentselp passes the hit to
// NestedPickOf. A miss sets "ERRNO" as well as the status.
struct PickAnswer {
    // Stays as it is when there is no drawing and after an accepted Enter, so those paths return
    // without setting it.
    int status = STATUS_ERROR;
    bool picked = false; // a pick happened, hit or miss: `entity.point` holds its point
    PickedEntity entity;
};

// The host's "Select object:" prompt. A pick that hits nothing gives STATUS_ERROR with "ERRNO" 7 and
// its point, Enter STATUS_ERROR with "ERRNO" 52; a typed point is a pick there.
PickAnswer AskPick(const char* promptText, const InputRules& rules) {
    PickAnswer answer;
    Session& session = Session::Get();
    const Drawing* drawing = session.active();
    if (!drawing)
        return answer;
    Prompt prompt(promptText, "\nSelect object: ", "an object",
                  {ActionKind::Text, ActionKind::Enter, ActionKind::Pick});
    for (;;) {
        const standin::Action action = prompt.Next();
        switch (action.kind) {
        case ActionKind::Escape:
            answer.status = STATUS_CANCEL;
            return answer;
        case ActionKind::Enter:
            // In this switch `continue` goes on with the loop and asks again, while `break` leads
            // to the shared end that reports a pick.
            if (rules.flags & kInputNoNull) {
                prompt.Retry("*Invalid selection*");
                continue;
            }
            session.SetErrno(kErrnoNullResponse);
            return answer;
        case ActionKind::Pick:
            answer.entity = ResolvePick(*drawing, action);
            if (!answer.entity.known) {
                // When Reject returns true another action is read; otherwise the call ends as
                // cancelled.
                if (prompt.Reject(action, "no entity of the drawing has that handle"))
                    continue;
                answer.status = STATUS_CANCEL;
                return answer;
            }
            break;
        case ActionKind::Text: {
            bool refused = false;
            // The order matters: keyword, then point, then free text. A typed point thus stays a
            // pick even under flag 128.
            if (std::optional<int> keyword = KeywordAnswer(prompt, rules, action.text, refused)) {
                answer.status = *keyword;
                return answer;
            }
            if (refused)
                continue;
            if (const std::optional<Vec3> point =
                    ParseTypedPoint(action.text, CurrentPointContext(std::nullopt))) {
                answer.entity.point = *point;
                // The slot may be empty here; the shared end below then reports a miss.
                answer.entity.slot = PickAt(*drawing, *point);
                break;
            }
            if (rules.flags & kInputArbitrary) {
                RememberInput(action.text);
                answer.status = STATUS_KEYWORD;
                return answer;
            }
            prompt.Retry("*Invalid selection*");
            continue;
        }
        default:
            continue;
        }
        // Reached only by a resolved pick or a typed point, so the callers may write the point
        // back even after a miss.
        answer.picked = true;
        if (!answer.entity.slot)
            session.SetErrno(kErrnoPickFailed);
        answer.status = answer.entity.slot ? STATUS_OK : STATUS_ERROR;
        return answer;
    }
}

ResultBuffer* ContainerList(const Drawing& drawing, const std::vector<Slot>& containers) {
    ResultBuffer* head = nullptr;
    // `tail` is the link to fill next, which keeps the order of the vector without a special first
    // step. An empty vector gives a null list.
    ResultBuffer** tail = &head;
    for (Slot slot : containers) {
        *tail = NewNode(TYPE_ENAME);
        (*tail)->value.name = Session::NameOf(drawing, slot);
        tail = &(*tail)->next;
    }
    return head;
}

} // namespace

} // namespace host

using namespace host;

extern "C" {

int sds_entsel(const char* prompt, EntityName* entity, Point3 point) {
    LogCall("sds_entsel", [&] { return std::vector<std::string>{QuoteArgument(prompt)}; });
    ForgetInput();
    const InputRules rules = TakePendingRules();
    if (!entity || !point)
        return STATUS_ERROR;
    const PickAnswer answer = AskPick(prompt, rules);
    // Written on a miss too, whereas the entity name is set only on STATUS_OK.
    if (answer.picked)
        answer.entity.point.To(point);
    if (answer.status == STATUS_OK) {
        const Drawing& drawing = *Session::Get().active();
        const Slot slot = answer.entity.slot;
        // Goes up one level: if slot 8 has parent 5, the name is that of 5; without a parent, 8
        // stands for itself.
        const Slot main = drawing.Object(slot)->parent() ? drawing.Object(slot)->parent() : slot;
        *entity = Session::NameOf(drawing, main);
    }
    return answer.status;
}

int sds_nentselp(const char* prompt, EntityName* entity, Point3 point, int usePickPoint,
                 TransformMatrix matrix, ResultBuffer** containers) {
    LogCall("sds_nentselp", [&] {
        return std::vector<std::string>{QuoteArgument(prompt), usePickPoint ? PointArgument(point) : "nil",
                                        std::to_string(usePickPoint)};
    });
    ForgetInput();
    const InputRules rules = TakePendingRules();
    // Cleared before the first check that can fail, so the caller finds null, not a stale list,
    // after an error. A list held there before is not released.
    if (containers)
        *containers = nullptr;
    const Drawing* drawing = Session::Get().active();
    if (!entity || !point || !drawing)
        return STATUS_ERROR;
    PickAnswer answer;
    // The point is input here and no prompt appears; the rules have been taken all the same.
    if (usePickPoint) {
        answer.entity.point = Vec3::From(point);
        answer.entity.slot = PickAt(*drawing, answer.entity.point);
        answer.status = answer.entity.slot ? STATUS_OK : STATUS_ERROR;
        if (!answer.entity.slot)
            Session::Get().SetErrno(kErrnoPickFailed);
    } else {
        answer = AskPick(prompt, rules);
        if (answer.picked)
            answer.entity.point.To(point);
    }
    if (answer.status != STATUS_OK)
        return answer.status;
    // A block reference named by its handle whose block shows nothing at the point stands for itself
    // (an external reference whose drawing is not loaded); a pick at a point there misses.
    std::optional<NestedPick> nested = NestedPickOf(*drawing, answer.entity.slot, answer.entity.point);
    if (!nested && answer.entity.byHandle)
        nested = NestedPick{answer.entity.slot, Matrix4::Identity(), {}};
    // The outer pick hit something but no nested entity was found, so it counts as a miss,
    // although the point may already be written.
    if (!nested) {
        Session::Get().SetErrno(kErrnoPickFailed);
        return STATUS_ERROR;
    }
    *entity = Session::NameOf(*drawing, nested->entity);
    if (matrix)
        nested->transform.ToArray(matrix);
    // Built last, when no later step can fail and leave the caller a list along with an error.
    if (containers)
        *containers = ContainerList(*drawing, nested->containers);
    return STATUS_OK;
}

} // extern "C"
