// Shared parts of the control and dialog stand-ins: the state each control window keeps, the
// notifications to its parent, the sort and search rules of item lists, and the kinds of controls
// as the user layer sees them.
#pragma once

#include <commctrl.h>
#include <winuser_dialogs.h>

#include "standin/user_action.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace standin::controls {

// The state of one control window, made when it is created and dropped when it ends.
struct ControlState {
    virtual ~ControlState() = default;
};

void StoreState(HWND window, std::unique_ptr<ControlState> state);
void DropState(HWND window);
// Procedures hold the state they work on, so that a window destroyed by a handler of one of its own
// notifications does not pull it away under them.
std::shared_ptr<ControlState> FindState(HWND window);
template <class T>
std::shared_ptr<T> StateOf(HWND window) {
    return std::dynamic_pointer_cast<T>(FindState(window));
}

DWORD StyleOf(HWND window);
void SetStyleBits(HWND window, DWORD bits, bool on);
int IdOf(HWND window);
// The text of a window as WM_GETTEXT gives it.
std::string TextOf(HWND window);

// WM_COMMAND with the control's id and `code` to its parent.
void NotifyParent(HWND control, WORD code);
// WM_NOTIFY to the parent, with hwndFrom, idFrom and code filled in; gives the parent's answer.
LRESULT NotifyParent(HWND control, UINT code, NMHDR& header);

// Copies text and its terminating zero into buffer (which the caller sized) and gives its length.
LRESULT CopyWhole(const std::string& text, LPSTR buffer);
// Copies at most size - 1 bytes, never splitting a two-byte character, with the zero; gives the
// number of bytes copied.
int CopyCut(std::string_view text, LPSTR buffer, int size);

// The order of sorted lists: <0, 0 or >0 (see winuser_dialogs.h).
int CompareItemTexts(std::string_view a, std::string_view b);
// Whether text starts with prefix (the same folding of single-byte letters).
bool StartsWithFolded(std::string_view text, std::string_view prefix);
bool EqualFolded(std::string_view a, std::string_view b);

// The items of a list box or of a combo box's list.
struct ListItem {
    std::string text;
    LPARAM data = 0;
    bool selected = false;
};

class ItemList {
public:
    const std::vector<ListItem>& items() const { return items_; }
    std::vector<ListItem>& items() { return items_; }
    int count() const { return static_cast<int>(items_.size()); }
    bool valid(WPARAM index) const {
        return static_cast<int>(index) >= 0 && static_cast<int>(index) < count();
    }

    // Appends, or with `sorted` inserts after the items that do not sort after the text (found by
    // halving, the items being in order); gives the index.
    int Add(std::string text, bool sorted);
    // Inserts before index (-1: at the end); LB_ERR for an index past the end.
    int Insert(int index, std::string text);
    bool Delete(int index);
    void Clear() { items_.clear(); }
    // The first item after `start` (-1: from the first) that matches, searching to the end and
    // wrapping around; LB_ERR when none does.
    int Find(int start, std::string_view text, bool exact) const;

private:
    std::vector<ListItem> items_;
};

// The index adjustments of a selection index when an item is inserted or deleted before it.
int IndexAfterInsert(int index, int inserted);
int IndexAfterDelete(int index, int deleted);

// The kinds of controls the user meets.
enum class ControlKind {
    PushButton,
    CheckBox,
    RadioButton,
    GroupBox,
    Static,
    Edit,
    RichEdit,
    ListBox,
    ComboBox,
    ListView,
    TabControl,
    ToolTip,
    Other,
};
ControlKind KindOf(HWND control);
bool IsClass(HWND window, std::string_view className);

// Geometry of the items as the user layer clicks them: rows of kRowHeight pixels.
inline constexpr int kRowHeight = 16;
// List views in report view have a header row above the rows.
inline constexpr int kHeaderHeight = 20;
// Tab controls: tabs of kTabWidth pixels in a row of kTabHeight pixels at the top.
inline constexpr int kTabWidth = 64;
inline constexpr int kTabHeight = 20;
inline constexpr int kTabMargin = 4;

// Window procedures of the predefined classes.
LRESULT CALLBACK ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK RichEditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ListBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ComboBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ListViewProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK TabControlProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ToolTipProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK DialogClassProc(HWND, UINT, WPARAM, LPARAM);

// What the user does that no message of the platform carries on its own (the text comes from the
// keyboard or the clipboard, a combo box's list is a window of its own): the text typed over the
// whole content of an edit, a rich edit or a combo box's edit part (false when the control does not
// take typing), and an item chosen from a combo box's list.
bool UserTypes(HWND control, const std::string& text);
bool TypeIntoEdit(HWND edit, const std::string& text);
void UserChoosesComboItem(HWND combo, int index);

// The point of the client area where the user clicks an item of a list box or a list view (scrolling
// it into view first) or a tab of a tab control; for a list view an index of -1 gives a point below
// the rows.
POINT ListBoxItemPoint(HWND listBox, int index);
POINT ListViewItemPoint(HWND listView, int index);
POINT TabPoint(HWND tabControl, int index);

// Item texts, for the user layer's lookups and the views of controls.
std::vector<std::string> ListBoxTexts(HWND listBox);
std::vector<std::string> ComboBoxTexts(HWND combo);
std::vector<std::string> TabTexts(HWND tabControl);
// Rows of a list view, each with its column texts.
std::vector<std::vector<std::string>> ListViewRows(HWND listView);
std::vector<std::string> ListViewColumns(HWND listView);

// The dialog manager: whether a window is a dialog of this layer, the control that had the focus
// when the dialog was left, and the dialog's activation (focus back to that control).
bool IsDialog(HWND window);
void RememberFocus(HWND dialog);
void ActivateDialog(HWND dialog);
// The controls of the group a control belongs to, in order: from the nearest control at or before
// it with WS_GROUP to the last one before the next control with WS_GROUP, hidden and disabled
// ones included.
std::vector<HWND> GroupOf(HWND control);
// Whether EndDialog was called for the dialog (true for a window that is not a dialog of this
// layer), and its result.
bool DialogEnded(HWND dialog, INT_PTR* result);
// The resource name the dialog was made from ("#138" or the name), empty when none.
std::string TemplateNameOf(HWND dialog);

// Menus as the user meets them: an item of a menu or its submenus by command id, text (as shown, or
// without its "&" marks and accelerator) or position; the path of (menu, position) pairs to it.
struct MenuStep {
    HMENU menu;
    int position;
};
bool FindMenuItem(HMENU root, const UserItem& item, std::vector<MenuStep>& path);
// Why the item cannot be chosen now (not found, a separator, a submenu, grayed or disabled); empty
// when it can.
std::string MenuItemMisfit(HMENU root, const UserItem& item);
// The menu's items as the transcript shows them, one per line, submenus indented below their item.
std::string DescribeMenu(HMENU menu, int indent);
// The user's choice of an item of a menu bar or system menu of owner: WM_INITMENU, WM_INITMENUPOPUP
// for each menu on the way, then WM_COMMAND (WM_SYSCOMMAND for the system menu) posted to owner.
// Empty when done, else why the item turned out not to be choosable.
std::string ChooseFromMenu(HWND owner, HMENU root, bool systemMenu, const UserItem& item);
// The popup-menu chooser of TrackPopupMenu (standin/windowing.h).
UINT ChoosePopupMenuItem(HMENU menu, HWND owner, POINT position);

} // namespace standin::controls
