// Menus as the user meets them: popup menus shown by TrackPopupMenu, answered from the user stream,
// and the menu bar and system menu of a dialog, with the menu loop's messages to the owner.
#include "controls_internal.h"

#include "standin/transcript.h"
#include "standin/user_stream.h"

#include <winuser_menus.h>

namespace standin::controls {
namespace {

// Resolves what the user named in a menu to a path of (menu, position) steps and carries out the
// choice as the menu loop would. FindMenuItem builds the path, OpenSubmenus tells the owner of
// each submenu passed on the way, and StepMisfit gives the reason the item can't be chosen, or an
// empty string. Both choosing functions send the owner its messages before their own StepMisfit
// call, since the owner may gray or enable items in answer to them. ChooseFromMenu then posts a
// command to the owner, while ChoosePopupMenuItem returns the id to its caller.
std::string ItemText(HMENU menu, int position) {
    int length = GetMenuStringA(menu, static_cast<UINT>(position), nullptr, 0, MF_BYPOSITION);
    // An item without text and a failing call both end here; Matches refuses the empty result, so
    // such an item can't be chosen by text.
    if (length <= 0)
        return std::string();
    // The buffer needs room for the terminating null that the call writes; the resize below takes
    // it off again.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    GetMenuStringA(menu, static_cast<UINT>(position), text.data(), length + 1, MF_BYPOSITION);
    text.resize(static_cast<size_t>(length));
    return text;
}

// Whether what the user wrote names an item's text: the text as shown, the text before its
// accelerator (after a tab), and that without its "&" marks ("&&" stands for "&") or without a
// trailing "(&X)" mnemonic.
bool NamesText(const std::string& text, const std::string& written) {
    std::string shown = text.substr(0, text.find('\t'));
    std::string plain;
    // A single "&" is dropped and a double one kept once: "&Cut && Paste" becomes "Cut & Paste".
    for (size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] == '&' && i + 1 < shown.size() && shown[i + 1] != '&')
            continue;
        if (shown[i] == '&')
            ++i;
        plain += shown[i];
    }
    std::string withoutMnemonic = shown;
    // The mnemonic has to be the last four characters: in "Open(&O)" the mark is found at 4, and 4
    // + 4 is the length 8, so "Open" is left.
    size_t open = shown.rfind("(&");
    if (open != std::string::npos && open + 4 == shown.size() && shown.back() == ')')
        withoutMnemonic = shown.substr(0, open);
    return written == text || written == shown || written == plain || written == withoutMnemonic;
}

bool Matches(HMENU menu, int position, const UserItem& item) {
    switch (item.by) {
    case UserItem::By::Id: {
        UINT id = GetMenuItemID(menu, position);
        // GetMenuItemID answers -1 for an item that opens a submenu, so an id never matches the
        // opener and Search goes on into its submenu.
        return id != 0 && id != static_cast<UINT>(-1) && static_cast<int>(id) == item.number;
    }
    case UserItem::By::Text: {
        std::string text = ItemText(menu, position);
        return !text.empty() && NamesText(text, item.text);
    }
    // By::Index ends here too; FindMenuItem resolves it without calling Search.
    default:
        return false;
    }
}

// Depth first, with path as the stack: it holds the steps from the root to the item under test. A
// match leaves it in place; otherwise each level pops its own step, so a failed search hands path
// back as it got it. With duplicates the first in menu order wins, and an opener is tested before
// the items inside it.
bool Search(HMENU menu, const UserItem& item, std::vector<MenuStep>& path, int depth) {
    int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        path.push_back(MenuStep{menu, position});
        if (Matches(menu, position, item))
            return true;
        HMENU submenu = GetSubMenu(menu, position);
        // The root is depth 0 and the deepest menu entered is depth 16, which also bounds the
        // recursion if a menu contains itself.
        if (submenu != nullptr && depth < 16 && Search(submenu, item, path, depth + 1))
            return true;
        path.pop_back();
    }
    return false;
}

UINT StateAt(const MenuStep& step) {
    return GetMenuState(step.menu, static_cast<UINT>(step.position), MF_BYPOSITION);
}

// The path must not be empty, as its last step is read. A grayed opener anywhere on the way rules
// the item out as well, because its submenu couldn't be opened.
std::string StepMisfit(const std::vector<MenuStep>& path) {
    for (const MenuStep& step : path) {
        UINT state = StateAt(step);
        std::string text = ItemText(step.menu, step.position);
        if ((state & (MF_GRAYED | MF_DISABLED)) != 0)
            return "the item \"" + text + "\" is grayed";
    }
    const MenuStep& last = path.back();
    UINT state = StateAt(last);
    if ((state & MF_SEPARATOR) != 0)
        return "the item is a separator";
    if ((state & MF_POPUP) != 0)
        return "the item \"" + ItemText(last.menu, last.position) + "\" opens a submenu";
    return {};
}

// WM_INITMENUPOPUP for each submenu on the way to the item.
void OpenSubmenus(HWND owner, const std::vector<MenuStep>& path, bool systemMenu) {
    // The last step is left out, being the item and not a submenu to open. Writing i + 1 on the
    // left keeps an empty path from wrapping the unsigned size.
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        HMENU submenu = GetSubMenu(path[i].menu, path[i].position);
        SendMessageA(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(submenu),
                     MAKELPARAM(path[i].position, systemMenu ? 1 : 0));
    }
}

} // namespace

bool FindMenuItem(HMENU root, const UserItem& item, std::vector<MenuStep>& path) {
    path.clear();
    // An index counts positions of the root menu alone, from 0, and never reaches into a submenu.
    if (item.by == UserItem::By::Index) {
        if (item.number < 0 || item.number >= GetMenuItemCount(root))
            return false;
        path.push_back(MenuStep{root, item.number});
        return true;
    }
    return Search(root, item, path, 0);
}

// Judges the item by its state at this moment and sends the owner nothing.
std::string MenuItemMisfit(HMENU root, const UserItem& item) {
    std::vector<MenuStep> path;
    if (!FindMenuItem(root, item, path))
        return "the menu has no such item";
    return StepMisfit(path);
}

std::string DescribeMenu(HMENU menu, int indent) {
    std::string text;
    std::string margin(static_cast<size_t>(indent), ' ');
    int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        UINT state = GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION);
        if ((state & MF_SEPARATOR) != 0) {
            text += margin + "    ---\n";
            continue;
        }
        std::string line = margin;
        HMENU submenu = GetSubMenu(menu, position);
        if (submenu == nullptr) {
            std::string id = std::to_string(GetMenuItemID(menu, position));
            // Ids are right-aligned to five columns: 42 gets three spaces before it and one after.
            // Longer ids get no padding, and the test keeps the unsigned subtraction from
            // wrapping.
            line += std::string(id.size() < 5 ? 5 - id.size() : 0, ' ') + id + " ";
        } else {
            line += "    > ";
        }
        line += "\"" + ItemText(menu, position) + "\"";
        if ((state & (MF_GRAYED | MF_DISABLED)) != 0)
            line += " (grayed)";
        if ((state & MF_CHECKED) != 0)
            line += " (checked)";
        text += line + "\n";
        // Six is the width of the id or "    > " column, so a submenu's lines start under the
        // opening quote of its title.
        if (submenu != nullptr)
            text += DescribeMenu(submenu, indent + 6);
    }
    return text;
}

std::string ChooseFromMenu(HWND owner, HMENU root, bool systemMenu, const UserItem& item) {
    std::vector<MenuStep> path;
    if (root == nullptr || !FindMenuItem(root, item, path))
        return "the menu has no such item";
    SendMessageA(owner, WM_INITMENU, reinterpret_cast<WPARAM>(root), 0);
    // The system menu is itself a popup, so its root is announced like a submenu, with the high
    // word 1 marking it; the root of a menu bar is not.
    if (systemMenu)
        SendMessageA(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(root), MAKELPARAM(0, 1));
    OpenSubmenus(owner, path, systemMenu);
    std::string reason = StepMisfit(path);
    if (!reason.empty())
        return reason;
    UINT id = GetMenuItemID(path.back().menu, path.back().position);
    // The command is posted, so the owner handles it from its message loop and not inside this
    // call.
    if (systemMenu)
        PostMessageA(owner, WM_SYSCOMMAND, id, 0);
    else
        PostMessageA(owner, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    return {};
}

// Returns the chosen id, or 0 when the user escapes or a rejected answer isn't to be asked again.
UINT ChoosePopupMenuItem(HMENU menu, HWND owner, POINT) {
    std::string prompt = "== choose: ::menu ID-OR-TEXT, or ::escape\n";
    Transcript& transcript = Transcript::Get();
    transcript.StartLine();
    transcript.Write("== popup menu\n" + DescribeMenu(menu, 0) + prompt);
    Asking asking;
    asking.what = "the popup menu";
    asking.kinds = {ActionKind::MenuItem, ActionKind::Escape};
    asking.prompt = prompt;
    asking.check = [menu](const Action& action) {
        return action.kind == ActionKind::MenuItem ? MenuItemMisfit(menu, action.items.at(0)) : std::string();
    };
    for (;;) {
        Action action = UserStream::Get().Take(asking);
        if (action.kind != ActionKind::MenuItem)
            return 0;
        std::vector<MenuStep> path;
        FindMenuItem(menu, action.items[0], path);
        // The owner may gray the item while handling these messages, so a choice that passed
        // asking.check is judged once more below.
        OpenSubmenus(owner, path, false);
        std::string reason = StepMisfit(path);
        if (reason.empty())
            return GetMenuItemID(path.back().menu, path.back().position);
        if (!UserStream::Get().Reject(action, asking, reason))
            return 0;
    }
}

} // namespace standin::controls
