// The screen side of the host's interface: sds_redraw, sds_grdraw, sds_grread and sds_draggen.
#include "input/picking.h"
#include "input/prompt.h"
#include "input/screen.h"
#include "input/selection_sets.h"
#include "input/value_prompt.h"

#include "host/calllog.h"
#include "host/resbuf.h"
#include "host/session.h"

#include <sds.h>

#include <deque>

namespace host {

namespace {

using standin::ActionKind;

// Events of sds_grread.
enum GrreadEvent { kEventKey = 2, kEventPick = 3, kEventCursor = 5, kEventAuxiliary = 11, kEventButton = 12 };

struct Event {
    int type = 0;
    int key = 0;
    Vec3 point{};
};

// What sds_grread has still to report from the user's last action: the further characters of a
// typed line, the button event after a right click.
struct ReadState {
    std::deque<Event> pending;
    Vec3 cursor{};
};

ReadState& Reading() {
    static ReadState state;
    return state;
}

void SetEvent(const Event& event, int* type, ResultBuffer* result) {
    *type = event.type;
    if (event.type == kEventKey || event.type == kEventAuxiliary) {
        result->type = TYPE_SHORT;
        result->value.integer = static_cast<int16_t>(event.key);
    } else {
        result->type = TYPE_POINT;
        event.point.To(result->value.point);
    }
}

// The next event of the user: a typed line is read as its characters, one per call; Enter is the key
// 13; a pick is event 3 and a cursor move event 5 (only when `track` asks for them); a right click in
// the drawing ("::rclick 0") is event 11 and then event 12 at its point.
std::optional<Event> NextEvent(int track) {
    ReadState& state = Reading();
    if (!state.pending.empty()) {
        Event event = state.pending.front();
        state.pending.pop_front();
        return event;
    }
    standin::Asking asking("an input event",
                           {ActionKind::Text, ActionKind::Enter, ActionKind::Pick, ActionKind::CursorMove,
                            ActionKind::RightClick, ActionKind::Escape});
    asking.check = [](const standin::Action& action) -> std::string {
        if (action.kind == ActionKind::RightClick && action.control != 0)
            return "a right click in the drawing is written ::rclick 0";
        return {};
    };
    standin::UserStream& user = standin::UserStream::Get();
    for (;;) {
        const standin::Action action = user.Take(asking);
        switch (action.kind) {
        case ActionKind::Escape:
            return std::nullopt;
        case ActionKind::Enter:
            return Event{kEventKey, 13, {}};
        case ActionKind::Text:
            for (char c : action.text)
                state.pending.push_back({kEventKey, static_cast<unsigned char>(c), {}});
            return NextEvent(track);
        case ActionKind::CursorMove:
            state.cursor = *PointOfPick(action);
            if (track & 1)
                return Event{kEventCursor, 0, state.cursor};
            continue;
        case ActionKind::Pick: {
            const std::optional<Vec3> point = PointOfPick(action);
            if (!point) {
                if (user.Reject(action, asking, "no entity of the drawing has that handle"))
                    continue;
                return std::nullopt;
            }
            state.cursor = *point;
            return Event{kEventPick, 0, *point};
        }
        case ActionKind::RightClick:
            if (action.point)
                state.cursor = *PointOfPick(action);
            state.pending.push_back({kEventButton, 0, state.cursor});
            return Event{kEventAuxiliary, 0, {}};
        default:
            continue;
        }
    }
}

} // namespace

void ResetReading() { Reading() = ReadState(); }

} // namespace host

using namespace host;

extern "C" {

// Modes 1 and 2 draw and undraw an entity, 3 and 4 highlight it and take the highlight away; without
// an entity the screen is redrawn, which clears the temporary vectors.
int sds_redraw(const EntityName* entity, int mode) {
    LogCall("sds_redraw", [&] { return std::vector<std::string>{FormatName(entity), std::to_string(mode)}; });
    Screen& screen = Screen::Get();
    if (!entity) {
        screen.ClearVectors();
        return STATUS_OK;
    }
    const ObjectRef object = Session::Get().Resolve(*entity);
    if (!object || object.object->erased() || mode < 1 || mode > 4)
        return STATUS_ERROR;
    if (mode <= 2)
        screen.SetUndrawn(*entity, mode == 2);
    else
        screen.SetHighlighted(*entity, mode == 3);
    return STATUS_OK;
}

int sds_grdraw(const Point3 from, const Point3 to, int color, int highlight) {
    LogCall("sds_grdraw", [&] {
        return std::vector<std::string>{PointArgument(from), PointArgument(to), std::to_string(color),
                                        std::to_string(highlight)};
    });
    if (!from || !to)
        return STATUS_ERROR;
    Screen::Get().DrawVector({Vec3::From(from), Vec3::From(to), color, highlight});
    return STATUS_OK;
}

// On Escape the event type is set to 12, so that a loop that looks at the type alone ends too.
int sds_grread(int track, int* type, ResultBuffer* result) {
    LogCall("sds_grread", [&] { return std::vector<std::string>{std::to_string(track)}; });
    if (!type || !result)
        return STATUS_ERROR;
    const std::optional<Event> event = NextEvent(track);
    if (!event) {
        Reading().pending.clear();
        SetEvent({kEventButton, 0, Reading().cursor}, type, result);
        return STATUS_CANCEL;
    }
    SetEvent(*event, type, result);
    return STATUS_OK;
}

// Each cursor move calls the library's callback with the cursor and a matrix (set to the identity
// first) and records the sample; the answer is then taken like sds_getpoint's: the raw pick or typed
// point with STATUS_OK, STATUS_NONE, STATUS_CANCEL, STATUS_KEYWORD, and under flag 128 other typed
// text as TYPE_STRING (5005), read with sds_getinput.
int sds_draggen(const SelectionSetName* selection, const char* prompt, int cursor, DragCallback callback,
                Point3 result) {
    LogCall("sds_draggen", [&] {
        return std::vector<std::string>{QuoteArgument(prompt), std::to_string(cursor)};
    });
    ForgetInput();
    const InputRules rules = TakePendingRules();
    if (!SelectionSets::Get().Find(selection) || !callback || !result)
        return STATUS_ERROR;
    ValueSpec spec;
    spec.onMove = [&](const Vec3& at) {
        DragSample sample;
        sample.cursor = at;
        double point[3];
        at.To(point);
        TransformMatrix matrix;
        sample.matrix.ToArray(matrix);
        callback(point, matrix);
        sample.matrix = Matrix4::FromArray(matrix);
        Screen::Get().AddDragSample(sample);
    };
    Prompt ask(prompt, "", "a drag point", ValueKinds(spec));
    const ValueAnswer answer = AskValue(ask, rules, spec);
    if (answer.status == STATUS_OK) {
        answer.point->To(result);
        SetLastPoint(*answer.point);
    }
    return answer.arbitrary ? TYPE_STRING : answer.status;
}

} // extern "C"
