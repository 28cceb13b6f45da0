// Control interface of the dialog layer, for the framework's dialog classes, the host and tests:
// the modal loop in which the user stream works on a dialog, what a dialog shows (for tests and the
// transcript), the dialogs shown in a session, and a watcher called whenever a dialog waits for the
// user.
//
// The user at a dialog: each dialog action of the stream (platform/ui/SCRIPTS.md) becomes what the
// platform would deliver for it: mouse messages posted to the control at the point of the button or
// item (a move there first, then button down and up), keys posted to the focused control (Enter,
// Escape), WM_SYSCOMMAND SC_CLOSE for the close box, the menu loop's WM_INITMENU and
// WM_INITMENUPOPUP and then WM_COMMAND for a menu item. Those messages pass through the loop's
// pre-translation (the framework's PreTranslateMessage, or IsDialogMessage) and then to the control,
// whose notifications reach the dialog's procedure or message map. An action that does not fit the
// dialog (an id it does not have, a hidden or disabled control, an item a list lacks, a click on a
// list) fails the session through the user stream; after a failure the dialog gets Escape, and one
// that stays open on Escape is ended as cancelled.
#pragma once

#include <winuser_dialogs.h>

#include <functional>
#include <string>
#include <vector>

namespace standin {

// A control as the user sees it.
struct ControlView {
    HWND handle = nullptr;
    int id = 0;
    std::string kind; // "button", "check box", "radio button", "group box", "static", "edit", ...
    std::string text;
    bool visible = false;
    bool enabled = false;
    bool focused = false;
    bool readOnly = false;  // edits
    bool isDefault = false; // the default push button
    int check = 0;          // BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE of check boxes and radios
    std::vector<std::string> columns; // list views: the column headings
    std::vector<std::string> items;   // list and combo items, list view rows (texts joined by " | "), tabs
    std::vector<int> selected;        // selected items, the current tab
    std::string styleWords;           // "sorted, extended", "drop-down", ...
};

struct DialogView {
    HWND handle = nullptr;
    std::string templateName; // "#138" or the resource name; empty for a dialog not made from a template
    std::string caption;
    bool visible = false;
    std::vector<ControlView> controls;

    // The control with this id, or nullptr.
    const ControlView* Control(int id) const;
};

// What a dialog shows now, its controls in their order.
DialogView ViewDialog(HWND dialog);
// The text form of a view, as the transcript and the terminal show it: a line for the dialog, then
// one per control (id, kind, states, text) with its items below it.
std::string DescribeDialog(const DialogView& view);

// A modal loop over a dialog: the framework's and DialogBoxParam's. The loop shows the dialog,
// dispatches the thread's messages (each first offered to preTranslate, which gives true when it
// took the message), and when none waits lets the user act (one action of the user stream), until
// `ended` says so. `end` ends the dialog with a result the way its owner of the loop does.
struct ModalLoop {
    HWND dialog = nullptr;
    std::function<bool()> ended;
    std::function<bool(MSG&)> preTranslate;
    std::function<void(INT_PTR)> end;
    std::function<INT_PTR()> result; // read when the loop is over, for the record of the dialog
};
void RunModalLoop(const ModalLoop& loop);

// The dialogs whose modal loops run on this thread, outermost first.
std::vector<HWND> OpenDialogs();

// A dialog shown in this process: what it showed when it first waited for the user and when its
// loop ended (before it was destroyed), and the result its loop gave.
struct ShownDialog {
    std::string templateName;
    std::string caption;
    HWND owner = nullptr;
    DialogView opened;
    DialogView closed;
    INT_PTR result = 0;
};
const std::vector<ShownDialog>& ShownDialogs();
void ClearShownDialogs();

// Called each time a dialog waits for the user's next action, with the dialog; a test reads the
// controls' state there. Gives the previous watcher.
using DialogWatcher = std::function<void(HWND dialog)>;
DialogWatcher SetDialogWatcher(DialogWatcher watcher);

// For the framework's dialog classes: makes a dialog as CreateDialogParam does, calling attach with
// the new window before its first message; the procedure attach gives takes the window's messages
// from then on, the dialog class's procedure (DefDlgProc) being the default behind it.
HWND CreateDialogAttached(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure,
                          LPARAM param, const std::function<WNDPROC(HWND)>& attach);

// A dialog left for a modal dialog it owns (on the platform: its deactivation) remembers the control
// that has the focus, before it is disabled; when the owned dialog has ended, ReactivateDialog gives
// the focus back to that control, else to the first tab stop.
void DeactivateDialog(HWND dialog);
void ReactivateDialog(HWND dialog);

} // namespace standin
