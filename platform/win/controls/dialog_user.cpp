// The user at a dialog: the modal loop, the dialog actions of the user stream turned into the
// messages the platform delivers for them, the records of the dialogs shown, and the watcher.
#include "controls_internal.h"

#include "standin/dialogs.h"
#include "standin/transcript.h"
#include "standin/user_stream.h"

#include <winuser_input.h>
#include <winuser_menus.h>

#include <algorithm>
#include <set>

namespace standin {
namespace {

using namespace controls;

// The modal dialogs running on this thread, innermost last. RunModalLoop pushes on entry and pops
// on exit.
thread_local std::vector<HWND> t_openDialogs;

// One list for the whole program, unlike the open dialogs, which are kept per thread. It grows
// until ClearShownDialogs is called.
std::vector<ShownDialog>& Records() {
    static std::vector<ShownDialog> records;
    return records;
}

DialogWatcher& Watcher() {
    static DialogWatcher watcher;
    return watcher;
}

// --- Input as the platform delivers it

void PostMouse(HWND target, UINT message, WPARAM keys, POINT at) {
    PostMessageA(target, message, keys, MAKELPARAM(at.x, at.y));
}

// The messages are posted, not sent, so nothing happens until Pump takes them from the queue and
// they pass through the same path as real input. The button-up carries no MK_LBUTTON, since the
// button is no longer down by then.
void PostClick(HWND control, POINT at, WPARAM keys = 0) {
    PostMouse(control, WM_MOUSEMOVE, keys, at);
    PostMouse(control, WM_LBUTTONDOWN, MK_LBUTTON | keys, at);
    PostMouse(control, WM_LBUTTONUP, keys, at);
}

void PostDoubleClick(HWND control, POINT at) {
    PostClick(control, at);
    // The second press arrives as WM_LBUTTONDBLCLK in place of a button-down, as the platform
    // sends it to windows that accept double clicks.
    PostMouse(control, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostMouse(control, WM_LBUTTONUP, 0, at);
}

void PostRightClick(HWND control, POINT at) {
    PostMouse(control, WM_MOUSEMOVE, 0, at);
    PostMouse(control, WM_RBUTTONDOWN, MK_RBUTTON, at);
    PostMouse(control, WM_RBUTTONUP, 0, at);
}

void PostKey(HWND target, WPARAM key) {
    PostMessageA(target, WM_KEYDOWN, key, 1);
    // The two top bits say that the key was down before and is now released; the low 1 is the
    // repeat count.
    PostMessageA(target, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
}

POINT Centre(HWND control) {
    RECT client{};
    GetClientRect(control, &client);
    // A client rectangle starts at 0, 0, so its right and bottom are its width and height.
    return POINT{client.right / 2, client.bottom / 2};
}

HWND KeyTarget(HWND dialog) {
    HWND focus = GetFocus();
    // Keys go to the focused window if it is the dialog or lies inside it. Otherwise the dialog
    // gets them, so that they do not end up in another window.
    return focus != nullptr && (focus == dialog || IsChild(dialog, focus)) ? focus : dialog;
}

// Dispatches what waits in the thread's queue; false when the dialog's loop is over.
bool Pump(const ModalLoop& loop) {
    MSG message{};
    // The end is tested before each message, because any handler may end the dialog. What is still
    // queued then stays for the outer loop.
    while (!loop.ended() && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // The program is ending: the dialog ends, and the quit stays for the outer loop.
            PostQuitMessage(static_cast<int>(message.wParam));
            loop.end(-1);
            return false;
        }
        // A pretranslator that returns true has already dispatched the message, so dispatching it
        // here would deliver it twice.
        if (!loop.preTranslate || !loop.preTranslate(message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    return !loop.ended() && IsWindow(loop.dialog);
}

// --- Items as the user names them

std::vector<std::string> ItemsOf(HWND control) {
    switch (KindOf(control)) {
    case ControlKind::ListBox:
        return ListBoxTexts(control);
    case ControlKind::ComboBox:
        return ComboBoxTexts(control);
    case ControlKind::TabControl:
        return TabTexts(control);
    case ControlKind::ListView: {
        std::vector<std::string> labels;
        // A list view row is named by its first column. A row without columns keeps its place with
        // an empty name, so the indices still match.
        for (const auto& row : ListViewRows(control))
            labels.push_back(row.empty() ? std::string() : row[0]);
        return labels;
    }
    default:
        return {};
    }
}

// Gives the zero-based position, or -1 if there is no such item or it is named by id. Text must
// match exactly and the first match wins: in a, b, a the text "a" means 0, and the last one can be
// reached only by index 2.
int IndexOf(const std::vector<std::string>& items, const UserItem& item) {
    if (item.by == UserItem::By::Index)
        return item.number >= 0 && item.number < static_cast<int>(items.size()) ? item.number : -1;
    if (item.by != UserItem::By::Text)
        return -1;
    auto found = std::find(items.begin(), items.end(), item.text);
    return found != items.end() ? static_cast<int>(found - items.begin()) : -1;
}

std::string NameOf(const UserItem& item) {
    if (item.by == UserItem::By::Index)
        return "#" + std::to_string(item.number);
    if (item.by == UserItem::By::Id)
        return std::to_string(item.number);
    return "\"" + item.text + "\"";
}

bool IsMultiple(HWND control) {
    DWORD style = StyleOf(control);
    if (KindOf(control) == ControlKind::ListBox)
        return (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
    // List views allow several selected rows unless the style forbids it, while list boxes need a
    // style that allows it.
    return KindOf(control) == ControlKind::ListView && (style & LVS_SINGLESEL) == 0;
}

bool TakesText(HWND control) {
    switch (KindOf(control)) {
    case ControlKind::Edit:
    case ControlKind::RichEdit:
        return (StyleOf(control) & ES_READONLY) == 0;
    case ControlKind::ComboBox:
        // The low two bits of the style hold the combo box's type. The drop-down list is the type
        // without an edit part to type into.
        return (StyleOf(control) & 0x3) != CBS_DROPDOWNLIST;
    default:
        return false;
    }
}

bool NotifyingStatic(HWND control) {
    // Without SS_NOTIFY a static does not tell its parent about clicks, so a click there would
    // have no effect.
    return KindOf(control) == ControlKind::Static && (StyleOf(control) & SS_NOTIFY) != 0;
}

std::string KindName(HWND control) {
    switch (KindOf(control)) {
    case ControlKind::PushButton:
        return "a button";
    case ControlKind::CheckBox:
        return "a check box";
    case ControlKind::RadioButton:
        return "a radio button";
    case ControlKind::GroupBox:
        return "a group box";
    case ControlKind::Static:
        return "a static";
    case ControlKind::Edit:
        return "an edit";
    case ControlKind::RichEdit:
        return "a rich edit";
    case ControlKind::ListBox:
        return "a list box";
    case ControlKind::ComboBox:
        return "a combo box";
    case ControlKind::ListView:
        return "a list view";
    case ControlKind::TabControl:
        return "a tab control";
    default:
        return "a control of its own kind";
    }
}

// Reports the first item that cannot be found. An empty list of items fits.
std::string ItemsMisfit(HWND control, const std::vector<UserItem>& items) {
    std::vector<std::string> texts = ItemsOf(control);
    for (const UserItem& item : items)
        if (IndexOf(texts, item) < 0)
            return "control " + std::to_string(GetDlgCtrlID(control)) + " has no item " + NameOf(item);
    return {};
}

std::string PointMisfit(HWND control, const Action& action, const std::string& name) {
    if (!action.point)
        return {};
    RECT client{};
    GetClientRect(control, &client);
    // The right and bottom edges lie outside: in a control 100 wide, x may run from 0 to 99.
    if (action.point->x < 0 || action.point->y < 0 || action.point->x >= client.right ||
        action.point->y >= client.bottom)
        return "the point lies outside " + name;
    return {};
}

POINT PointOf(const UserPoint& point) {
    return POINT{static_cast<LONG>(point.x), static_cast<LONG>(point.y)};
}

// Why an action does not fit what the control is and shows now; empty when it fits.
std::string ControlMisfit(HWND control, const Action& action) {
    std::string name = "control " + std::to_string(action.control);
    std::string is = name + " is " + KindName(control);
    ControlKind kind = KindOf(control);
    switch (action.kind) {
    case ActionKind::Click:
        if (kind == ControlKind::PushButton || kind == ControlKind::CheckBox ||
            kind == ControlKind::RadioButton || kind == ControlKind::ListView || NotifyingStatic(control))
            return PointMisfit(control, action, name);
        return is + ", which is not clicked";
    case ActionKind::Check:
        return kind == ControlKind::CheckBox || kind == ControlKind::RadioButton
                   ? std::string()
                   : is + ", which is not checked";
    case ActionKind::Uncheck:
        // Clicking a radio button cannot clear it, so the user is told what works instead.
        if (kind == ControlKind::RadioButton)
            return "a radio button is unchecked by checking another of its group";
        return kind == ControlKind::CheckBox ? std::string() : is + ", which is not unchecked";
    case ActionKind::SetText:
        return TakesText(control) ? std::string() : is + " that takes no typing";
    case ActionKind::Choose:
        if (kind != ControlKind::ListBox && kind != ControlKind::ComboBox && kind != ControlKind::ListView)
            return is + ", which has no items to choose";
        return ItemsMisfit(control, action.items);
    case ActionKind::ChooseMany:
        if (!IsMultiple(control))
            return is + " without multiple selection";
        return ItemsMisfit(control, action.items);
    case ActionKind::DoubleClick:
        if (kind != ControlKind::ListBox && kind != ControlKind::ListView && !NotifyingStatic(control))
            return is + ", which is not double-clicked";
        // Double-clicking needs no item. For a static, naming one is an error, and it gets its own
        // message in place of a failed search.
        if (!action.items.empty() && kind == ControlKind::Static)
            return "a static has no items";
        return ItemsMisfit(control, action.items);
    case ActionKind::SwitchTab:
        if (kind != ControlKind::TabControl)
            return is + ", not a tab control";
        return ItemsMisfit(control, action.items);
    case ActionKind::RightClick:
        return PointMisfit(control, action, name);
    case ActionKind::Focus:
        return kind == ControlKind::Static || kind == ControlKind::GroupBox ? is + ", which takes no focus"
                                                                            : std::string();
    default:
        return {};
    }
}

HMENU SystemMenuOf(HWND dialog) {
    // Without WS_SYSMENU the user has no such menu to open. FALSE asks for the window's own menu
    // and does not reset it.
    return (StyleOf(dialog) & WS_SYSMENU) != 0 ? GetSystemMenu(dialog, FALSE) : nullptr;
}

// Returns the reason why the user could not do this now, or an empty string. Tests run from the
// dialog to the control to the kind of action, so the message names the outermost obstacle.
std::string Misfit(HWND dialog, const Action& action) {
    if (!IsWindowVisible(dialog))
        return "the dialog is hidden";
    if (!IsWindowEnabled(dialog))
        return "the dialog is disabled";
    switch (action.kind) {
    // The keys go wherever the focus is, so no control needs to be named or checked.
    case ActionKind::Enter:
    case ActionKind::Escape:
        return {};
    case ActionKind::Close: {
        HMENU system = SystemMenuOf(dialog);
        if (system == nullptr)
            return "the dialog has no close box";
        UINT state = GetMenuState(system, SC_CLOSE, MF_BYCOMMAND);
        // -1 means that the menu has no such item. It must be ruled out first, because with all
        // its bits set it would look like a disabled item.
        return state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED)) != 0
                   ? "its close box is disabled"
                   : std::string();
    }
    case ActionKind::MenuItem: {
        if (action.items.empty())
            return "no item is named";
        HMENU bar = GetMenu(dialog);
        std::vector<MenuStep> path;
        // The menu bar is searched before the system menu. ChooseMenuItem uses the same order, so
        // the item checked here is the one chosen there.
        if (bar != nullptr && FindMenuItem(bar, action.items[0], path))
            return MenuItemMisfit(bar, action.items[0]);
        HMENU system = SystemMenuOf(dialog);
        if (system != nullptr && FindMenuItem(system, action.items[0], path))
            return MenuItemMisfit(system, action.items[0]);
        return "no menu of the dialog has the item " + NameOf(action.items[0]);
    }
    default:
        break;
    }
    // From here on the action is aimed at a control, which must exist, be visible and be enabled.
    HWND control = GetDlgItem(dialog, action.control);
    if (control == nullptr)
        return "it has no control " + std::to_string(action.control);
    if (!IsWindowVisible(control))
        return "control " + std::to_string(action.control) + " is hidden";
    if (!IsWindowEnabled(control))
        return "control " + std::to_string(action.control) + " is disabled";
    return ControlMisfit(control, action);
}

// --- Gestures

// Clicks until the check box or radio button shows `wanted` (one click for a button the program
// checks itself, at most three for an automatic one).
void SetCheck(const ModalLoop& loop, HWND control, UINT wanted) {
    DWORD type = StyleOf(control) & BS_TYPEMASK;
    bool automatic = type == BS_AUTOCHECKBOX || type == BS_AUTO3STATE || type == BS_AUTORADIOBUTTON;
    for (int click = 0; click < (automatic ? 3 : 1); ++click) {
        // The state is read again before each click, so a button that already shows the wanted
        // state is not touched. A three-state box that is indeterminate needs two clicks to become
        // checked, passing through unchecked.
        if (!IsWindow(control) || SendMessageA(control, BM_GETCHECK, 0, 0) == static_cast<LRESULT>(wanted))
            return;
        PostClick(control, Centre(control));
        if (!Pump(loop))
            return;
    }
}

POINT ItemPoint(HWND control, int index) {
    return KindOf(control) == ControlKind::ListView ? ListViewItemPoint(control, index)
                                                    : ListBoxItemPoint(control, index);
}

bool IsSelected(HWND control, int index) {
    if (KindOf(control) == ControlKind::ListView)
        return SendMessageA(control, LVM_GETITEMSTATE, static_cast<WPARAM>(index), LVIS_SELECTED) != 0;
    // The list box answers -1 for an item that does not exist, which must not count as selected.
    return SendMessageA(control, LB_GETSEL, static_cast<WPARAM>(index), 0) > 0;
}

// Clicks (Ctrl+click where a click alone would select only the item) the items whose selection
// differs from what is wanted, top to bottom.
void ChooseMany(const ModalLoop& loop, HWND control, const std::vector<UserItem>& items) {
    std::vector<std::string> texts = ItemsOf(control);
    // Being a set, it absorbs an item that was named twice. A second click would undo the first.
    std::set<int> wanted;
    for (const UserItem& item : items)
        wanted.insert(IndexOf(texts, item));
    // In a list box with LBS_MULTIPLESEL a plain click flips one item. Other multiple lists need
    // Ctrl, or the click would clear the rest of the selection.
    bool toggles = KindOf(control) == ControlKind::ListBox && (StyleOf(control) & LBS_MULTIPLESEL) != 0;
    for (int index = 0; index < static_cast<int>(texts.size()); ++index) {
        // The program's handlers run between the clicks and may destroy the control or remove
        // items, so both are checked again.
        if (!IsWindow(control) || index >= static_cast<int>(ItemsOf(control).size()))
            return;
        // With items 0 and 2 selected and 1 and 2 wanted, 0 and 1 are clicked and 2 is left alone.
        if (IsSelected(control, index) == (wanted.count(index) != 0))
            continue;
        PostClick(control, ItemPoint(control, index), toggles ? 0 : MK_CONTROL);
        if (!Pump(loop))
            return;
    }
}

void Choose(const ModalLoop& loop, HWND control, const UserItem& item) {
    int index = IndexOf(ItemsOf(control), item);
    switch (KindOf(control)) {
    case ControlKind::ComboBox:
        // The click and what it sets off are handled before the item is picked. The handlers may
        // end the dialog or destroy the control, hence the test that follows.
        PostClick(control, Centre(control));
        if (Pump(loop) && IsWindow(control))
            UserChoosesComboItem(control, index);
        break;
    case ControlKind::ListBox:
        // In a multiple list, choosing one item means that just this one stays selected, so the
        // others are clicked off.
        if (IsMultiple(control))
            return ChooseMany(loop, control, {item});
        PostClick(control, ListBoxItemPoint(control, index));
        break;
    default:
        PostClick(control, ListViewItemPoint(control, index));
        break;
    }
}

// A static or an empty list box is hit in its centre. A list box with items but none named is hit
// at its caret item.
void DoubleClick(HWND control, const std::vector<UserItem>& items) {
    ControlKind kind = KindOf(control);
    if (kind == ControlKind::Static)
        return PostDoubleClick(control, Centre(control));
    int index = items.empty() ? -1 : IndexOf(ItemsOf(control), items[0]);
    if (kind == ControlKind::ListBox && index < 0) {
        if (ItemsOf(control).empty())
            return PostDoubleClick(control, Centre(control));
        index = static_cast<int>(SendMessageA(control, LB_GETCARETINDEX, 0, 0));
    }
    PostDoubleClick(control, ItemPoint(control, index));
}

void ChooseMenuItem(HWND dialog, const Action& action, const Asking& asking) {
    HMENU bar = GetMenu(dialog);
    std::vector<MenuStep> path;
    bool inBar = bar != nullptr && FindMenuItem(bar, action.items[0], path);
    // Misfit has found the item in one of the two menus, so if the bar does not have it, the
    // system menu is used.
    HMENU root = inBar ? bar : SystemMenuOf(dialog);
    std::string reason = ChooseFromMenu(dialog, root, !inBar, action.items[0]);
    // Choosing can still fail after the check has passed. The action is then handed back to the
    // stream with the reason.
    if (!reason.empty())
        UserStream::Get().Reject(action, asking, reason);
}

// Carries out an action that Misfit has accepted. Most cases just post input, and the Pump at the
// end delivers it.
void Apply(const ModalLoop& loop, const Action& action, const Asking& asking) {
    HWND dialog = loop.dialog;
    // Null for actions that name no control. Their cases do not use it.
    HWND control = GetDlgItem(dialog, action.control);
    switch (action.kind) {
    case ActionKind::Enter:
        PostKey(KeyTarget(dialog), VK_RETURN);
        break;
    case ActionKind::Escape:
        PostKey(KeyTarget(dialog), VK_ESCAPE);
        break;
    case ActionKind::Close:
        // Posted as the system command that a close box produces, so the program can step in at
        // WM_SYSCOMMAND as well as at WM_CLOSE.
        PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    case ActionKind::MenuItem:
        ChooseMenuItem(dialog, action, asking);
        break;
    case ActionKind::Click:
        if (action.point)
            PostClick(control, PointOf(*action.point));
        else
            PostClick(control, KindOf(control) == ControlKind::ListView ? ListViewItemPoint(control, -1)
                                                                        : Centre(control));
        break;
    case ActionKind::Check:
    case ActionKind::Uncheck:
        SetCheck(loop, control, action.kind == ActionKind::Check ? BST_CHECKED : BST_UNCHECKED);
        break;
    case ActionKind::SetText:
        PostClick(control, Centre(control));
        // The click comes first, as a user would click into the field, and its handlers may end
        // the dialog or remove the control before anything is typed.
        if (Pump(loop) && IsWindow(control))
            UserTypes(control, action.text);
        break;
    case ActionKind::Choose:
        Choose(loop, control, action.items[0]);
        break;
    case ActionKind::ChooseMany:
        ChooseMany(loop, control, action.items);
        break;
    case ActionKind::DoubleClick:
        DoubleClick(control, action.items);
        break;
    case ActionKind::SwitchTab:
        PostClick(control, TabPoint(control, IndexOf(ItemsOf(control), action.items[0])));
        break;
    case ActionKind::RightClick:
        PostRightClick(control, action.point ? PointOf(*action.point) : Centre(control));
        break;
    case ActionKind::Focus:
        // TRUE in lParam says that wParam is a control handle and not a direction. The dialog then
        // selects an edit's text, as it does on Tab.
        SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
        break;
    default:
        break;
    }
    // The answer is not needed here, because RunModalLoop pumps again before it goes on.
    Pump(loop);
}

// --- What the user is shown

// Where Enter and Escape go now, as the prompt tells.
std::string KeysLine(HWND dialog) {
    int enter = 0;
    HWND focus = GetFocus();
    // The same choice as IsDialogMessageA makes for Enter: focused push button, default button,
    // IDOK. The two must be kept in step, or the prompt would name the wrong button.
    if (focus != nullptr && IsChild(dialog, focus) &&
        (SendMessageA(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0)
        enter = GetDlgCtrlID(focus);
    if (enter == 0) {
        LRESULT defaultId = SendMessageA(dialog, DM_GETDEFID, 0, 0);
        enter = HIWORD(defaultId) == DC_HASDEFID ? LOWORD(defaultId) : IDOK;
    }
    return "== Enter: " + std::to_string(enter) + ", Escape: " + std::to_string(IDCANCEL) + "\n";
}

Asking DialogAsking(HWND dialog) {
    Asking asking;
    asking.what = "the dialog \"" + TextOf(dialog) + "\"";
    asking.kinds = {ActionKind::Click,       ActionKind::Check,     ActionKind::Uncheck,
                    ActionKind::SetText,     ActionKind::Choose,    ActionKind::ChooseMany,
                    ActionKind::DoubleClick, ActionKind::SwitchTab, ActionKind::RightClick,
                    ActionKind::MenuItem,    ActionKind::Focus,     ActionKind::Close,
                    ActionKind::Enter,       ActionKind::Escape};
    // Runs when an action is checked, not now, so it judges the dialog as it stands at that
    // moment.
    asking.check = [dialog](const Action& action) { return Misfit(dialog, action); };
    asking.prompt = KeysLine(dialog);
    return asking;
}

void UserActs(const ModalLoop& loop) {
    Asking asking = DialogAsking(loop.dialog);
    Action action = UserStream::Get().Take(asking);
    if (action.kind == ActionKind::Escape && action.line == 0 && UserStream::Get().Failed()) {
        PostKey(KeyTarget(loop.dialog), VK_ESCAPE);
        if (Pump(loop))
            loop.end(IDCANCEL);
        return;
    }
    Apply(loop, action, asking);
}

} // namespace

// Lets the queue run empty, describes the dialog, lets the watcher look, then takes one user
// action, until the dialog is over. A handler that opens another dialog runs this function again,
// nested.
void RunModalLoop(const ModalLoop& loop) {
    HWND dialog = loop.dialog;
    t_openDialogs.push_back(dialog);
    // An index is kept, not a reference, because nested dialogs add records and may make the
    // vector move its contents.
    size_t record = Records().size();
    Records().push_back(
        ShownDialog{TemplateNameOf(dialog), TextOf(dialog), GetWindow(dialog, GW_OWNER), {}, {}, 0});
    Transcript& transcript = Transcript::Get();
    bool shown = false;
    bool described = false;
    std::string lastDescription;
    while (Pump(loop)) {
        // Shown once the first messages have been handled, even if the template lacks WS_VISIBLE.
        // The loop then pumps again, so the description is taken after the showing has had its
        // effects.
        if (!shown) {
            shown = true;
            ShowWindow(dialog, SW_SHOWNORMAL);
            continue;
        }
        DialogView view = ViewDialog(dialog);
        std::string description = DescribeDialog(view);
        // The first description is written in every case. Later ones appear only for a user at a
        // terminal, and only when something has changed.
        if (!described || (UserStream::Get().ReadsTerminal() && description != lastDescription)) {
            if (!described)
                Records()[record].opened = view;
            described = true;
            transcript.StartLine();
            transcript.Write(description + KeysLine(dialog));
            lastDescription = description;
        }
        if (Watcher()) {
            Watcher()(dialog);
            // The watcher may end or destroy the dialog, and no user action should be taken for it
            // then.
            if (loop.ended() || !IsWindow(dialog))
                break;
        }
        UserActs(loop);
    }
    // EndDialog merely hides the window, so its final contents can usually still be read. If the
    // program destroyed it, the closing view stays empty.
    if (IsWindow(dialog))
        Records()[record].closed = ViewDialog(dialog);
    // A loop without a result function is recorded with 0.
    Records()[record].result = loop.result ? loop.result() : 0;
    transcript.StartLine();
    transcript.Write("== end of dialog \"" + Records()[record].caption +
                     "\": " + std::to_string(static_cast<long long>(Records()[record].result)) + "\n");
    // Nested loops on this thread have returned by now, so the last entry is this dialog.
    t_openDialogs.pop_back();
}

std::vector<HWND> OpenDialogs() { return t_openDialogs; }

// Refers to the live list, so further dialogs show up in it and may move its elements. Copy what
// must be kept.
const std::vector<ShownDialog>& ShownDialogs() { return Records(); }

// A running RunModalLoop holds an index into this list, so it must not be cleared while a modal
// dialog is open.
void ClearShownDialogs() { Records().clear(); }

// Hands back the former watcher so that the caller can restore it. An empty one turns the watching
// off.
DialogWatcher SetDialogWatcher(DialogWatcher watcher) {
    DialogWatcher previous = std::move(Watcher());
    Watcher() = std::move(watcher);
    return previous;
}

} // namespace standin
