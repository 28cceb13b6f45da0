/*
 * Checks the Win32 menu calls: building and editing menus, who owns a submenu, the system menu,
 * menu bars and popup tracking. The tests share a fixture that empties the message queue
 * afterwards, and a helper that reads item text. Popup tracking needs no user: a chooser callback
 * supplies the answer, and the test then pumps the queue, because a picked command is posted
 * rather than sent. Handles are often tested again after their owner is destroyed, which shows who
 * frees what.
 */
#include "window_test_support.h"

#include <string>

using namespace windowtest;

namespace {

using Strings = std::vector<std::string>;

class Menus : public WindowTest {
protected:
    // The chooser goes first because the popup test installs one that refers to its own local
    // variables. The loop then takes whatever is still queued, so a message left by one test
    // cannot reach the next.
    void TearDown() override {
        standin::SetPopupMenuChooser(nullptr);
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
        WindowTest::TearDown();
    }

    // "文件" with 57600 "新建...", a separator, a submenu "最近" with 201 and 202, and 1010 "退出".
    HMENU MakeFileMenu() {
        HMENU file = CreatePopupMenu();
        recent_ = CreatePopupMenu();
        AppendMenuA(recent_, MF_STRING, 201, "a.pgp");
        AppendMenuA(recent_, MF_STRING | MF_CHECKED, 202, "b.pgp");
        AppendMenuA(file, MF_STRING, 57600, "新建...");
        AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
        // With MF_POPUP the id argument carries the submenu's handle. From here on the submenu
        // belongs to file and is destroyed with it.
        AppendMenuA(file, MF_POPUP, reinterpret_cast<UINT_PTR>(recent_), "最近");
        AppendMenuA(file, MF_STRING | MF_GRAYED, 1010, "退出");
        return file;
    }

    // The submenu made by the latest MakeFileMenu call, kept so that a test can compare handles
    // and ask whether it still exists. The fixture does not destroy it.
    HMENU recent_ = nullptr;
};

// Reads an item's text by id or by position, as flags says. size is the capacity reported to the
// call, terminator included, and must not exceed the 64 bytes of buffer. The string is cut to the
// returned length, so an item that is not found gives an empty one.
std::string Text(HMENU menu, UINT item, UINT flags, int size = 64) {
    char buffer[64];
    int length = GetMenuStringA(menu, item, buffer, size, flags);
    return std::string(buffer, static_cast<size_t>(length));
}

TEST_F(Menus, ItemsAndTheirStates) {
    HMENU file = MakeFileMenu();
    EXPECT_EQ(GetMenuItemCount(file), 4);
    EXPECT_EQ(GetMenuItemID(file, 0), 57600u);
    EXPECT_EQ(GetMenuItemID(file, 1), 0u);
    EXPECT_EQ(GetMenuItemID(file, 2), static_cast<UINT>(-1)); // a submenu
    // A position past the end gives the same -1 as a submenu, so the id alone does not tell the
    // two apart.
    EXPECT_EQ(GetMenuItemID(file, 9), static_cast<UINT>(-1));
    EXPECT_EQ(GetSubMenu(file, 2), recent_);
    EXPECT_EQ(GetSubMenu(file, 0), nullptr);
    // For a submenu the state carries the item count in its high byte: two items give 0x200, and
    // MF_POPUP makes it 0x210.
    EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION), (2u << 8) | MF_POPUP);
    EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION), static_cast<UINT>(MF_SEPARATOR));
    EXPECT_EQ(GetMenuState(file, 202, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED)); // found in the submenu
    EXPECT_EQ(GetMenuState(file, 999, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_EQ(Text(file, 57600, MF_BYCOMMAND), "新建...");
    // A size of 4 leaves three bytes beside the terminator. The characters take two bytes each
    // here, so one fits and the odd byte is given up.
    EXPECT_EQ(Text(file, 0, MF_BYPOSITION, 4), "新"); // three bytes would split the second character
    // Without a buffer the call only measures: two characters of two bytes make 4, terminator not
    // counted.
    EXPECT_EQ(GetMenuStringA(file, 2, nullptr, 0, MF_BYPOSITION), 4);

    // The rows run in order on one menu and build on each other. The first grays 57600, so the
    // later "check" row expects MF_CHECKED together with MF_GRAYED. MF_ENABLED and MF_UNCHECKED
    // are both 0, which is why a plain item has state 0.
    struct Change {
        const char* name;
        UINT item;
        UINT flags;
        bool enable; // else check
        LONG previous;
        UINT state;
    } changes[] = {
        {"gray a command", 57600, MF_BYCOMMAND | MF_GRAYED, true, MF_ENABLED, MF_GRAYED},
        {"gray it again", 57600, MF_BYCOMMAND | MF_GRAYED, true, MF_GRAYED, MF_GRAYED},
        {"enable by position", 3, MF_BYPOSITION | MF_ENABLED, true, MF_GRAYED, MF_ENABLED},
        {"disable in a submenu", 201, MF_BYCOMMAND | MF_DISABLED, true, MF_ENABLED, MF_DISABLED},
        {"uncheck in a submenu", 202, MF_BYCOMMAND | MF_UNCHECKED, false, MF_CHECKED, MF_UNCHECKED},
        {"check", 57600, MF_BYCOMMAND | MF_CHECKED, false, MF_UNCHECKED, MF_CHECKED | MF_GRAYED},
        {"no such item", 4242, MF_BYCOMMAND | MF_GRAYED, true, -1, 0},
        {"no such position", 7, MF_BYPOSITION | MF_CHECKED, false, -1, 0},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        // CheckMenuItem returns an unsigned value, so the cast is what lets its "not found" result
        // compare equal to -1.
        LONG previous = c.enable ? EnableMenuItem(file, c.item, c.flags)
                                 : static_cast<LONG>(CheckMenuItem(file, c.item, c.flags));
        EXPECT_EQ(previous, c.previous);
        if (previous != -1) {
            // The mask keeps only the way of looking the item up. MF_BYCOMMAND is 0, so rows that
            // go by id pass 0 here.
            EXPECT_EQ(GetMenuState(file, c.item, c.flags & MF_BYPOSITION), c.state);
        }
    }
    EXPECT_TRUE(DestroyMenu(file));
    EXPECT_FALSE(IsMenu(recent_)); // destroyed with its menu
    EXPECT_FALSE(DestroyMenu(file));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
}

TEST_F(Menus, InsertingModifyingAndTakingOut) {
    HMENU file = MakeFileMenu();
    EXPECT_TRUE(InsertMenuA(file, 0, MF_BYPOSITION | MF_STRING, 57601, "打开..."));
    EXPECT_TRUE(InsertMenuA(file, 1010, MF_BYCOMMAND | MF_STRING, 57603, "保存..."));
    EXPECT_TRUE(InsertMenuA(file, 99, MF_BYPOSITION | MF_STRING, 32772, "导入...")); // past the end: appended
    EXPECT_FALSE(InsertMenuA(file, 4242, MF_BYCOMMAND | MF_STRING, 1, "x"));
    std::vector<UINT> ids;
    for (int i = 0; i < GetMenuItemCount(file); ++i)
        ids.push_back(GetMenuItemID(file, i));
    // From 57600, 0, -1, 1010: 57601 goes in front, 57603 just before 1010, and 32772 at the end.
    // The refused insertion leaves no trace.
    EXPECT_EQ(ids, (std::vector<UINT>{57601, 57600, 0, static_cast<UINT>(-1), 57603, 1010, 32772}));

    // Modifying replaces the id as well as the text and state, so the item must be looked up as
    // 57602 from now on.
    EXPECT_TRUE(ModifyMenuA(file, 57601, MF_BYCOMMAND | MF_STRING | MF_GRAYED, 57602, "打开(&O)"));
    EXPECT_EQ(Text(file, 57602, MF_BYCOMMAND), "打开(&O)");
    EXPECT_EQ(GetMenuState(file, 57602, MF_BYCOMMAND), static_cast<UINT>(MF_GRAYED));

    // Taking out a submenu keeps it; deleting one destroys it; replacing one destroys the old one.
    HMENU recent = recent_;
    EXPECT_TRUE(RemoveMenu(file, 3, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(recent));
    // Putting the same handle back makes file its owner again, which the replacement below relies
    // on.
    EXPECT_TRUE(InsertMenuA(file, 3, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(recent), "最近"));
    HMENU other = CreatePopupMenu();
    EXPECT_TRUE(ModifyMenuA(file, 3, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(other), "其他"));
    EXPECT_FALSE(IsMenu(recent));
    EXPECT_EQ(GetSubMenu(file, 3), other);
    EXPECT_TRUE(DeleteMenu(file, 3, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(other));
    EXPECT_FALSE(DeleteMenu(file, 4242, MF_BYCOMMAND));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MENU_ITEM_NOT_FOUND));

    // A menu cannot hold itself, nor a menu that does not exist.
    EXPECT_FALSE(AppendMenuA(file, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "self"));
    EXPECT_FALSE(AppendMenuA(file, MF_POPUP, 0x1234, "gone"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
    DestroyMenu(file);
}

TEST_F(Menus, SystemMenuIsTheWindowsOwnCopy) {
    // grayed lists the expected texts in menu order, since the loop below collects them by
    // position. Without a sizing border or maximise box those commands are gray; "还原" is gray
    // unless the window is minimised or maximised.
    struct Case {
        const char* name;
        DWORD style;
        Strings grayed;
    } cases[] = {
        {"dialog with a minimise box",
         WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
         {"还原(&R)", "大小(&S)", "最大化(&X)"}},
        {"overlapped window", WS_OVERLAPPEDWINDOW, {"还原(&R)"}},
        {"minimised", WS_OVERLAPPEDWINDOW | WS_MINIMIZE, {"大小(&S)", "最小化(&N)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND window = Make("W", c.style);
        HMENU menu = GetSystemMenu(window, FALSE);
        ASSERT_NE(menu, nullptr);
        // Asking again returns the same handle, so items added to the copy stay until it is
        // reverted.
        EXPECT_EQ(GetSystemMenu(window, FALSE), menu);
        ASSERT_EQ(GetMenuItemCount(menu), 7);
        EXPECT_EQ(Text(menu, SC_CLOSE, MF_BYCOMMAND), "关闭(&C)\tAlt+F4");
        EXPECT_EQ(GetMenuItemID(menu, 5), 0u);
        Strings grayed;
        for (int i = 0; i < 7; ++i) {
            if ((GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED) != 0)
                grayed.push_back(Text(menu, static_cast<UINT>(i), MF_BYPOSITION));
        }
        EXPECT_EQ(grayed, c.grayed);

        // What the editor does: a separator and its own item; reverting gives a fresh copy.
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(menu, MF_STRING, 16, "关于别名编辑(&A)...");
        EXPECT_EQ(GetMenuItemCount(menu), 9);
        // TRUE discards the copy and returns null, not the new menu; a second call with FALSE is
        // needed to get one.
        EXPECT_EQ(GetSystemMenu(window, TRUE), nullptr);
        EXPECT_FALSE(IsMenu(menu));
        HMENU fresh = GetSystemMenu(window, FALSE);
        EXPECT_EQ(GetMenuItemCount(fresh), 7);
        DestroyWindow(window);
        EXPECT_FALSE(IsMenu(fresh));
    }
    // Without WS_SYSMENU a window has no system menu to copy.
    HWND plain = Make("P", WS_POPUP);
    EXPECT_EQ(GetSystemMenu(plain, FALSE), nullptr);
    DestroyWindow(plain);
}

TEST_F(Menus, MenuBarsBelongToTopLevelWindows) {
    HWND window = Make("W", WS_OVERLAPPEDWINDOW);
    HWND child = Make("C", WS_CHILD, window, 1);
    HMENU bar = CreateMenu();
    HMENU replaced = CreateMenu();
    EXPECT_TRUE(SetMenu(window, replaced));
    EXPECT_TRUE(SetMenu(window, bar));
    EXPECT_TRUE(IsMenu(replaced)); // SetMenu does not destroy the previous menu
    EXPECT_EQ(GetMenu(window), bar);
    // A child window has an id in place of a menu, so setting one fails, and GetMenu gives null
    // although the child was made with id 1.
    EXPECT_FALSE(SetMenu(child, bar));
    EXPECT_EQ(GetMenu(child), nullptr);
    EXPECT_TRUE(DrawMenuBar(window));
    DestroyWindow(window);
    EXPECT_FALSE(IsMenu(bar));
    // Once replaced, this menu no longer belongs to the window and has to be destroyed by hand.
    EXPECT_TRUE(DestroyMenu(replaced));
    // A menu given at creation is the window's menu bar.
    HMENU created = CreateMenu();
    HWND withMenu = CreateWindowExA(0, kTestClass, "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, created,
                                    nullptr, nullptr);
    EXPECT_EQ(GetMenu(withMenu), created);
    DestroyWindow(withMenu);
    EXPECT_FALSE(IsMenu(created));
}

// What the chooser was last asked, with a running count of the calls.
struct Choice {
    HMENU menu = nullptr;
    HWND owner = nullptr;
    POINT position{};
    int asked = 0;
};

TEST_F(Menus, PopupMenusAreAnsweredByTheChooser) {
    HWND list = Make("L", WS_OVERLAPPEDWINDOW);
    HMENU popup = CreatePopupMenu();
    AppendMenuA(popup, MF_STRING, 101, "全选");
    AppendMenuA(popup, MF_STRING, 102, "反选");
    Choice choice;
    UINT answer = 102;
    // Both locals are captured by reference: each case changes answer without installing a new
    // chooser, and asked grows from the previous record. The chooser must therefore be removed
    // before they go out of scope.
    standin::SetPopupMenuChooser([&](HMENU menu, HWND owner, POINT position) {
        choice = Choice{menu, owner, position, choice.asked + 1};
        return answer;
    });
    // result is the chosen id only with TPM_RETURNCMD. Otherwise it is TRUE even when the menu is
    // dismissed with answer 0.
    struct Case {
        const char* name;
        UINT flags;
        UINT answer;
        BOOL result;
        Strings sent;   // while the menu is shown
        Strings posted; // dispatched afterwards
    } cases[] = {
        {"command posted",
         TPM_LEFTALIGN | TPM_RIGHTBUTTON,
         102,
         TRUE,
         {"L:WM_INITMENUPOPUP"},
         {"L:WM_COMMAND"}},
        {"dismissed", 0, 0, TRUE, {"L:WM_INITMENUPOPUP"}, {}},
        {"returned", TPM_RETURNCMD, 101, 101, {"L:WM_INITMENUPOPUP"}, {}},
        {"no notification", TPM_NONOTIFY | TPM_RETURNCMD, 102, 102, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answer = c.answer;
        Log().clear();
        EXPECT_EQ(TrackPopupMenu(popup, c.flags, 300, 200, 0, list, nullptr), c.result);
        // WM_COMMAND is in the filter to show that it has not arrived by the time the call
        // returns.
        EXPECT_EQ(Trace({WM_INITMENUPOPUP, WM_COMMAND}), c.sent);
        EXPECT_EQ(choice.menu, popup);
        EXPECT_EQ(choice.owner, list);
        EXPECT_EQ(choice.position.x, 300);
        EXPECT_EQ(choice.position.y, 200);
        Log().clear();
        standin::PumpWindowMessages();
        EXPECT_EQ(Trace({WM_COMMAND}), c.posted);
        if (!c.posted.empty()) {
            // The low word is the chosen id and the high word is 0, which marks a menu as the
            // source.
            EXPECT_EQ(Log().front().wParam, MAKEWPARAM(c.answer, 0));
        }
    }
    EXPECT_EQ(choice.asked, 4);

    // An item of the system menu comes back as WM_SYSCOMMAND.
    answer = SC_MINIMIZE;
    HMENU system = GetSystemMenu(list, FALSE);
    Log().clear();
    EXPECT_TRUE(TrackPopupMenu(system, 0, 5, 6, 0, list, nullptr));
    standin::PumpWindowMessages();
    EXPECT_EQ(Trace({WM_SYSCOMMAND}), (Strings{"L:WM_SYSCOMMAND"}));
    // The posted command went on to its default handling during the pump, so the window is now
    // minimised.
    EXPECT_TRUE(IsIconic(list));

    // Without a chooser every menu is dismissed.
    standin::SetPopupMenuChooser(nullptr);
    // With TPM_RETURNCMD a result of 0 means that nothing was chosen.
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 0, 0, 0, list, nullptr), 0);
    EXPECT_FALSE(TrackPopupMenu(popup, 0, 0, 0, 0, reinterpret_cast<HWND>(0x4242), nullptr));
    DestroyMenu(popup);
    DestroyWindow(list);
}

} // namespace
