// The action model and its C++ front end: the builder that tests use in place of a script.
#include "standin/user_action.h"

#include <winuser_messagebox.h>

namespace standin {

// Phrases for messages to people. They are separate from the script words in kWords ("key hold"
// here, "hold" there), so rewording one does not change what a script may contain.
std::string_view KindName(ActionKind kind) {
    switch (kind) {
    case ActionKind::Text:
        return "typed text";
    case ActionKind::Enter:
        return "Enter";
    case ActionKind::Escape:
        return "Escape";
    case ActionKind::Pick:
        return "pick";
    case ActionKind::Select:
        return "selection";
    case ActionKind::Window:
        return "window selection";
    case ActionKind::Crossing:
        return "crossing selection";
    case ActionKind::CursorMove:
        return "cursor move";
    case ActionKind::KeyDown:
        return "key hold";
    case ActionKind::KeyUp:
        return "key release";
    case ActionKind::Answer:
        return "message-box answer";
    case ActionKind::ChooseFile:
        return "file choice";
    case ActionKind::Click:
        return "click";
    case ActionKind::Check:
        return "check";
    case ActionKind::Uncheck:
        return "uncheck";
    case ActionKind::SetText:
        return "text entry";
    case ActionKind::Choose:
        return "item choice";
    case ActionKind::ChooseMany:
        return "choice of several items";
    case ActionKind::DoubleClick:
        return "double click";
    case ActionKind::SwitchTab:
        return "tab switch";
    case ActionKind::RightClick:
        return "right click";
    case ActionKind::MenuItem:
        return "menu choice";
    case ActionKind::Focus:
        return "focus change";
    case ActionKind::Close:
        return "close box";
    case ActionKind::OpenDrawing:
        return "drawing opening";
    case ActionKind::SwitchDrawing:
        return "drawing switch";
    case ActionKind::ProgramScript:
        return "script of the next program";
    }
    // The switch has no default, so a compiler can warn about a kind without a case; this covers a
    // value outside those listed.
    return "action";
}

// Leaves out `line`, which tells where an action came from and not what it does. An action built
// by Actions can thus equal one read from a script, where comments and bad lines shift the
// numbers. A new field that carries meaning has to be added here.
bool Action::operator==(const Action& other) const {
    return kind == other.kind && text == other.text && handle == other.handle && handles == other.handles &&
           point == other.point && corners == other.corners && key == other.key && answer == other.answer &&
           control == other.control && items == other.items;
}

namespace {

// The starting point of the helpers below: fields they do not set keep the defaults of Action, and
// comparison and FormatAction rely on unset ones staying so.
Action Make(ActionKind kind) {
    Action action;
    action.kind = kind;
    return action;
}

Action WithControl(ActionKind kind, int control) {
    Action action = Make(kind);
    action.control = control;
    return action;
}

Action WithText(ActionKind kind, std::string_view text) {
    Action action = Make(kind);
    action.text = std::string(text);
    return action;
}

Action WithCorners(ActionKind kind, UserPoint first, UserPoint second) {
    Action action = Make(kind);
    action.corners = {first, second};
    return action;
}

// `items` is taken by value and moved in, so a caller can hand over its list without a copy.
Action WithItems(ActionKind kind, int control, std::vector<UserItem> items) {
    Action action = WithControl(kind, control);
    action.items = std::move(items);
    return action;
}

Action WithKey(ActionKind kind, int key) {
    Action action = Make(kind);
    action.key = key;
    return action;
}

} // namespace

// Every builder method ends here, directly or through another one. The number is taken before the
// append, so the first action gets 1; it replaces any `line` the action already had. Returning
// *this lets calls be chained.
Actions& Actions::Push(Action action) {
    action.line = static_cast<int>(list_.size()) + 1;
    list_.push_back(std::move(action));
    return *this;
}

Actions& Actions::Add(Action action) { return Push(std::move(action)); }

// An empty text becomes Enter, just as ParseLine treats an empty line. Other text is stored
// without being parsed, so "::escape" passed here is a Text action and not Escape.
Actions& Actions::Type(std::string_view text) {
    return text.empty() ? Enter() : Push(WithText(ActionKind::Text, text));
}
Actions& Actions::Enter() { return Push(Make(ActionKind::Enter)); }
Actions& Actions::Escape() { return Push(Make(ActionKind::Escape)); }

// Leaves `point` unset, like "::pick HANDLE" in a script.
Actions& Actions::Pick(std::uint64_t handle) {
    Action action = Make(ActionKind::Pick);
    action.handle = handle;
    return Push(std::move(action));
}

Actions& Actions::Pick(std::uint64_t handle, UserPoint at) {
    Action action = Make(ActionKind::Pick);
    action.handle = handle;
    action.point = at;
    return Push(std::move(action));
}

// Leaves `handle` unset, the form a script writes as "::pick X,Y".
Actions& Actions::PickPoint(UserPoint at) {
    Action action = Make(ActionKind::Pick);
    action.point = at;
    return Push(std::move(action));
}

// Lets tests write the handles in braces; it passes them on to the vector form, so one action is
// pushed and not two.
Actions& Actions::Select(std::initializer_list<std::uint64_t> handles) {
    return Select(std::vector<std::uint64_t>(handles));
}

Actions& Actions::Select(const std::vector<std::uint64_t>& handles) {
    Action action = Make(ActionKind::Select);
    action.handles = handles;
    return Push(std::move(action));
}

// The corners are kept in the order given and are not sorted into a minimum and a maximum.
Actions& Actions::Window(UserPoint first, UserPoint second) {
    return Push(WithCorners(ActionKind::Window, first, second));
}
Actions& Actions::Crossing(UserPoint first, UserPoint second) {
    return Push(WithCorners(ActionKind::Crossing, first, second));
}

Actions& Actions::MoveCursor(UserPoint to) {
    Action action = Make(ActionKind::CursorMove);
    action.point = to;
    return Push(std::move(action));
}

// Takes a virtual-key code, where the script has a name that KeyFromName translates. The key is
// not checked here.
Actions& Actions::Hold(int key) { return Push(WithKey(ActionKind::KeyDown, key)); }
Actions& Actions::Release(int key) { return Push(WithKey(ActionKind::KeyUp, key)); }

// Takes the button id itself, such as IDOK. FormatAction can write it as its own word only if
// kWords has a row for that id.
Actions& Actions::Answer(int id) {
    Action action = Make(ActionKind::Answer);
    action.answer = id;
    return Push(std::move(action));
}
Actions& Actions::ChooseFile(std::string_view path) { return Push(WithText(ActionKind::ChooseFile, path)); }
// Cancelling has no kind of its own: this is the same action as "::cancel", an Answer with
// IDCANCEL.
Actions& Actions::CancelFile() { return Answer(IDCANCEL); }

Actions& Actions::Click(int control) { return Push(WithControl(ActionKind::Click, control)); }
Actions& Actions::Click(int control, UserPoint at) {
    Action action = WithControl(ActionKind::Click, control);
    action.point = at;
    return Push(std::move(action));
}
Actions& Actions::Check(int control) { return Push(WithControl(ActionKind::Check, control)); }
Actions& Actions::Uncheck(int control) { return Push(WithControl(ActionKind::Uncheck, control)); }

// Combines both helpers' fields: WithText fills kind and text, and the control is added
// afterwards.
Actions& Actions::SetText(int control, std::string_view text) {
    Action action = WithText(ActionKind::SetText, text);
    action.control = control;
    return Push(std::move(action));
}

// The braces make a list of one, since items are stored as a vector even for kinds that take a
// single item.
Actions& Actions::Choose(int control, UserItem item) {
    return Push(WithItems(ActionKind::Choose, control, {item}));
}
Actions& Actions::ChooseMany(int control, std::vector<UserItem> items) {
    return Push(WithItems(ActionKind::ChooseMany, control, std::move(items)));
}
// Leaves `items` empty, which is how a double click on no particular item is told from the form
// below.
Actions& Actions::DoubleClick(int control) { return Push(WithControl(ActionKind::DoubleClick, control)); }
Actions& Actions::DoubleClick(int control, UserItem item) {
    return Push(WithItems(ActionKind::DoubleClick, control, {item}));
}
Actions& Actions::SwitchTab(int control, UserItem item) {
    return Push(WithItems(ActionKind::SwitchTab, control, {item}));
}
Actions& Actions::RightClick(int control) { return Push(WithControl(ActionKind::RightClick, control)); }
Actions& Actions::RightClick(int control, UserPoint at) {
    Action action = WithControl(ActionKind::RightClick, control);
    action.point = at;
    return Push(std::move(action));
}
// A menu choice names no control, so the id is 0, and FormatAction does not write it.
Actions& Actions::ChooseMenu(UserItem item) { return Push(WithItems(ActionKind::MenuItem, 0, {item})); }
Actions& Actions::Focus(int control) { return Push(WithControl(ActionKind::Focus, control)); }
Actions& Actions::Close() { return Push(Make(ActionKind::Close)); }

Actions& Actions::OpenDrawing(std::string_view path) { return Push(WithText(ActionKind::OpenDrawing, path)); }
// Takes the drawing's name as text, stored in the same field as the paths of ChooseFile and
// OpenDrawing.
Actions& Actions::SwitchDrawing(std::string_view name) {
    return Push(WithText(ActionKind::SwitchDrawing, name));
}

} // namespace standin
