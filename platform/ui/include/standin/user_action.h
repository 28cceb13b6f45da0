// The actions of the person at the screen, in one model shared by every source of the user stream
// (a script file, a terminal, a test's C++ calls) and every consumer (host prompts, message boxes,
// file dialogs, dialogs, key states). The text form is documented in platform/ui/SCRIPTS.md:
// a plain line is typed text ended by Enter, an empty line is Enter alone, a line starting with
// "::" is any other action and "::#" starts a comment.
//
// All texts are code page 936 bytes, as everywhere inside the system.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

enum class ActionKind {
    // At the command line and in every box and dialog.
    Text,   // typed text ended by Enter: `text` (never empty)
    Enter,  // Enter alone (an empty line, or "::enter")
    Escape, // the Escape key

    // In the drawing.
    Pick,       // a pick: `handle` of the entity picked, `point` where; at least one of the two is set
    Select,     // a selection of the entities `handles`
    Window,     // a window selection between `corners`
    Crossing,   // a crossing selection between `corners`
    CursorMove, // the cursor moved to `point` (drags, sds_grread)

    // The keyboard as GetAsyncKeyState and GetKeyState see it. The stream applies these itself
    // when it reaches them; consumers never receive them.
    KeyDown, // `key` (a virtual-key code) is held from here on
    KeyUp,   // `key` is released

    // Message boxes and file dialogs.
    Answer,     // a button of a message box: `answer` is IDOK, IDCANCEL, IDYES, IDNO, ...; in a file
                // dialog IDOK accepts the proposed name and IDCANCEL cancels
    ChooseFile, // a file dialog ends with the file `text` (a Linux or Windows path, as written)

    // In the open dialog; `control` is the control's id.
    Click,       // click `control` (at `point` in client coordinates when given, e.g. a list view's header)
    Check,       // check the check box or radio button `control`
    Uncheck,     // uncheck the check box `control`
    SetText,     // replace the text of the edit or combo box `control` by `text` (may be empty)
    Choose,      // choose `items[0]` in the list, combo box or list view `control`
    ChooseMany,  // select exactly `items` (possibly none) in the multiple-selection list `control`
    DoubleClick, // double-click `items[0]` in `control`, or the control itself when `items` is empty
    SwitchTab,   // switch the tab control `control` to `items[0]`
    RightClick,  // right-click `control` (at `point` in client coordinates when given): a popup menu
    MenuItem,    // choose `items[0]` of the open menu (by command id or text)
    Focus,       // put the keyboard focus on `control`
    Close,       // the close box of the dialog

    // Drawings.
    OpenDrawing,   // open the drawing file `text`
    SwitchDrawing, // make the open drawing `text` (its file name or path) the current one

    // Programs started: the next one takes its user stream from the script `text`. The stream
    // applies it itself when it reaches it, as it does key actions.
    ProgramScript,
};

// A readable name of a kind for messages: "typed text", "Enter", "pick", "message-box answer", ...
std::string_view KindName(ActionKind kind);

// A point as typed: "x,y" or "x,y,z".
struct UserPoint {
    double x = 0;
    double y = 0;
    double z = 0;
    bool hasZ = false;

    bool operator==(const UserPoint&) const = default;
};

// An item of a list, combo box, list view, tab control or menu.
struct UserItem {
    enum class By {
        Text,  // the item whose text is `text`
        Index, // the item at zero-based position `number` (written "#3")
        Id,    // the menu item with command id `number` (written as a plain number, menus only)
    };
    By by = By::Text;
    std::string text;
    int number = 0;

    static UserItem WithText(std::string_view text) { return {By::Text, std::string(text), 0}; }
    static UserItem AtIndex(int index) { return {By::Index, {}, index}; }
    static UserItem WithId(int id) { return {By::Id, {}, id}; }

    bool operator==(const UserItem&) const = default;
};

struct Action {
    ActionKind kind = ActionKind::Enter;
    std::string text;
    std::optional<std::uint64_t> handle; // Pick
    std::vector<std::uint64_t> handles;  // Select
    std::optional<UserPoint> point;      // Pick, CursorMove, Click, RightClick
    std::array<UserPoint, 2> corners{};  // Window, Crossing
    int key = 0;                         // KeyDown, KeyUp: virtual-key code
    int answer = 0;                      // Answer: IDOK, IDCANCEL, ...
    int control = 0;                     // dialog actions but MenuItem and Close
    std::vector<UserItem> items;         // Choose, ChooseMany, DoubleClick, SwitchTab, MenuItem

    // Where the action came from: its line in the script or on the terminal, or its position
    // (from 1) in a sequence built by a test. It does not take part in comparisons.
    int line = 0;

    bool operator==(const Action& other) const;
};

// The canonical text form of an action, one line without its line end: parsing it gives the same action.
std::string FormatAction(const Action& action);

// The outcome of parsing one line: an action, nothing (a comment), or an error.
struct ParsedLine {
    std::optional<Action> action;
    std::string error; // empty when the line is well formed

    bool ok() const { return error.empty(); }
};

// Parses one line (code page 936, without its line end). Words are matched without regard to
// case; arguments are separated by blanks and may be quoted ("two words", "" for a quote mark).
ParsedLine ParseLine(std::string_view line);

// Parses a whole script (code page 936, lines ended by LF or CR LF). Each action carries its line
// number. Malformed lines are left out and described in `errors` as "line N: message".
std::vector<Action> ParseScript(std::string_view text, std::vector<std::string>* errors);

// Key names of the text form ("shift", "escape", "a", "f1", "0x10", ...) and virtual-key codes.
std::optional<int> KeyFromName(std::string_view name);
std::string KeyName(int key);

// Builds a sequence of actions call by call, the C++ front end of the text form:
//     Actions().Type("LAYCUR").Pick(0x2F).Enter().Answer(IDYES)
// Each action gets its position as its line.
class Actions {
public:
    Actions& Type(std::string_view text); // typed text and Enter; an empty text is Enter alone
    Actions& Enter();
    Actions& Escape();

    Actions& Pick(std::uint64_t handle);
    Actions& Pick(std::uint64_t handle, UserPoint at);
    Actions& PickPoint(UserPoint at);
    Actions& Select(std::initializer_list<std::uint64_t> handles);
    Actions& Select(const std::vector<std::uint64_t>& handles);
    Actions& Window(UserPoint first, UserPoint second);
    Actions& Crossing(UserPoint first, UserPoint second);
    Actions& MoveCursor(UserPoint to);

    Actions& Hold(int key);
    Actions& Release(int key);

    Actions&
    Answer(int id); // IDOK, IDCANCEL, IDYES, IDNO, IDABORT, IDRETRY, IDIGNORE, IDTRYAGAIN, IDCONTINUE
    Actions& ChooseFile(std::string_view path);
    Actions& CancelFile(); // the same as Answer(IDCANCEL)

    Actions& Click(int control);
    Actions& Click(int control, UserPoint at);
    Actions& Check(int control);
    Actions& Uncheck(int control);
    Actions& SetText(int control, std::string_view text);
    Actions& Choose(int control, UserItem item);
    Actions& ChooseMany(int control, std::vector<UserItem> items);
    Actions& DoubleClick(int control);
    Actions& DoubleClick(int control, UserItem item);
    Actions& SwitchTab(int control, UserItem item);
    Actions& RightClick(int control);
    Actions& RightClick(int control, UserPoint at);
    Actions& ChooseMenu(UserItem item); // UserItem::WithId(105) or UserItem::WithText("...")
    Actions& Focus(int control);
    Actions& Close();

    Actions& OpenDrawing(std::string_view path);
    Actions& SwitchDrawing(std::string_view name);

    // Appends an action as it is (a parsed one, say); its line becomes its position here.
    Actions& Add(Action action);

    const std::vector<Action>& list() const { return list_; }

private:
    Actions& Push(Action action);

    std::vector<Action> list_;
};

} // namespace standin
