// Menus: a popup menu shown by a control and answered from the user stream, the dialog's menu bar
// and its system menu.
#include "dialog_test_support.h"

#include "standin/codepage.h"

#include <algorithm>
#include <cstdio>

namespace dialog_test {
namespace {

// Chooses from popup menus, the menu bar and the system menu by script, and compares the messages
// logged by the dialog with the exact sequence expected. A popup takes the next action of the
// stream itself, so its answer has to come straight after the right click that opens it. An answer
// that does not fit ends a scripted session as failed, while at a terminal it is explained and the
// same popup waits again. The log then shows how far the menu got before the refusal.
class MenuTest : public DialogTest {};

struct PopupCase {
    const char* name;
    // UTF-8 by its type, whatever encoding the plain literals have; it passes through Utf8 before
    // it joins the script.
    const char8_t* answer;
    // Compared as a whole, so one message too many fails the case just as a lacking one does.
    std::vector<std::string> log;
};

TEST_F(MenuTest, APopupMenuOfAControlSendsTheChosenCommandBackToIt) {
    // The popup has four entries: 101, a separator, 102 and the submenu, hence "of 4". The submenu
    // stands at position 3 and has one item, so opening it logs "init popup 3 of 1" before its
    // command. Dismissing the popup sends no command.
    const PopupCase cases[] = {
        {"by id", u8"::menu 101\n", {"popup", "init popup 0 of 4", "menu 101"}},
        {"by text", u8"::menu 删除\n", {"popup", "init popup 0 of 4", "menu 101"}},
        {"from the submenu",
         u8"::menu 复制\n",
         {"popup", "init popup 0 of 4", "init popup 3 of 1", "menu 103"}},
        {"dismissed", u8"::escape\n", {"popup", "init popup 0 of 4"}},
    };
    for (const PopupCase& popup : cases) {
        Reset();
        Script(std::string("::rclick 1090\n") + std::string(Utf8(popup.answer)) + "::click 2\n");
        CSampleDlg dialog;
        EXPECT_EQ(dialog.DoModal(), IDCANCEL) << popup.name;
        EXPECT_FALSE(Failed()) << popup.name << ": " << Failure();
        EXPECT_EQ(dialog.log, popup.log) << popup.name;
    }
    // This looks for the answer ::escape, which the last case of the loop gives; the dismissed
    // case has to stay last.
    EXPECT_NE(Shown().find("== popup menu\n  101 \"删除\"\n    ---\n  102 \"全选\"\n    > \"更多\"\n      "
                           "  103 \"复制\"\n== choose: ::menu ID-OR-TEXT, or ::escape\n::escape\n"),
              std::string::npos)
        << Shown();
}

// The sample with its popup list emptied, so that "全选" is grayed.
class EmptyListDlg : public CSampleDlg {
protected:
    // The base class goes first: it sets up the controls, and the list can be emptied only after
    // that.
    BOOL OnInitDialog() override {
        CSampleDlg::OnInitDialog();
        m_menuList.ResetContent();
        return TRUE;
    }
};

TEST_F(MenuTest, AGrayedItemOrOneThePopupLacksFailsTheSession) {
    // The action and the reason expected in the failure. ::click is no answer to a menu at all, so
    // it has no reason, and the loop then expects no brackets either.
    const char* misfits[][2] = {
        {"::menu 102", "the item \"全选\" is grayed"},
        {"::menu 999", "the menu has no such item"},
        {"::menu 更多", "the item \"更多\" opens a submenu"},
        {"::click 1", ""},
    };
    for (const auto& misfit : misfits) {
        Reset();
        std::string answer;
        // The script is handed over in UTF-8 while the plain literal is in code page 936, so it is
        // converted here. The failure text is compared with the literal as it stands.
        standin::Cp936ToUtf8(misfit[0], answer);
        Script("::rclick 1090\n" + answer + "\n");
        EmptyListDlg dialog;
        EXPECT_EQ(dialog.DoModal(), IDCANCEL) << misfit[0];
        EXPECT_TRUE(Failed()) << misfit[0];
        std::string expected =
            std::string("test.scr:2: \"") + misfit[0] + "\" does not fit: the popup menu is waiting";
        if (*misfit[1] != '\0')
            expected += std::string(" (") + misfit[1] + ")";
        EXPECT_EQ(Failure(), expected);
        EXPECT_EQ(dialog.log, (std::vector<std::string>{"popup", "init popup 0 of 4"})) << misfit[0];
    }
}

TEST_F(MenuTest, AtTheTerminalAMisfitIsExplainedAndThePopupAskedAgain) {
    std::string typed = "::rclick 1090\n::menu 102\n::menu 999\n::menu 101\n::click 2\n";
    // The stream reads straight from the buffer of `typed`, so the string must outlive it and stay
    // unchanged while it is open.
    std::FILE* terminal = fmemopen(typed.data(), typed.size(), "r");
    ASSERT_NE(terminal, nullptr);
    standin::UserStream::Get().ReadTerminal(terminal);
    EmptyListDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // DoModal reads its actions from this stream, so it can be closed only after the dialog has
    // ended.
    std::fclose(terminal);
    EXPECT_FALSE(Failed()) << Failure();
    // Stops the test here on an empty log, because back() needs at least one entry.
    ASSERT_FALSE(dialog.log.empty());
    EXPECT_EQ(dialog.log.back(), "menu 101");
    EXPECT_EQ(std::count(dialog.log.begin(), dialog.log.end(), "popup"), 1) << "one popup, asked again";
    for (const char* misfit :
         {"*** \"::menu 102\" does not fit: the popup menu is waiting (the item \"全选\" is grayed)",
          "*** \"::menu 999\" does not fit: the popup menu is waiting (the menu has no such item)"})
        EXPECT_NE(Shown().find(misfit), std::string::npos) << misfit << "\n" << Shown();
}

TEST_F(MenuTest, TheMenuBarSendsTheMenuLoopsMessagesAndTheCommand) {
    // "新建..." is item 57600, so choosing by text and by number go the same way. The third choice
    // ends the dialog with IDCANCEL; its log stops at the popup, with no command entry.
    Script(Utf8(u8"::menu 新建...\n::menu 57601\n::menu 退出\n"));
    CMenuDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_FALSE(Failed()) << Failure();
    EXPECT_EQ(dialog.log,
              (std::vector<std::string>{"init menu 1", "init popup 0", "command 57600", "init menu 1",
                                        "init popup 0", "command 57601", "init menu 1", "init popup 0"}));
}

TEST_F(MenuTest, AnItemTheDialogGraysWhenItsPopupOpensIsRefused) {
    // The dialog decides about the item while its popup opens, so both init messages have to be
    // sent before the choice is judged. The log shows those two and no command.
    Script(Utf8(u8"::menu 最近\n::click 1\n"));
    CMenuDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(Failed());
    EXPECT_EQ(Failure(), "test.scr:1: \"::menu 最近\" does not fit: the dialog \"菜单\" is waiting (the item "
                         "\"最近\" is grayed)");
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"init menu 1", "init popup 0"}));
}

TEST_F(MenuTest, TheSystemMenuSendsSystemCommands) {
    // Each choice opens the system menu anew, so the init messages come before each of the two
    // commands. The second arrives as SC_CLOSE, and the closing gives IDCANCEL.
    Script(Utf8(u8"::menu 16\n::menu 关闭\n"));
    CMenuDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL) << "关闭 is the system menu's close";
    EXPECT_FALSE(Failed()) << Failure();
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"init menu 9", "init popup 0 system", "system command 16",
                                                    "init menu 9", "init popup 0 system",
                                                    "system command " + std::to_string(SC_CLOSE)}));
}

TEST_F(MenuTest, TheCloseBoxOfADialogWithoutOneDoesNotFit) {
    class NoSystemMenu : public CDialog {
    public:
        NoSystemMenu() : CDialog(kPlainDialog) {}

    protected:
        BOOL OnInitDialog() override {
            CDialog::OnInitDialog();
            // The close box goes with WS_SYSMENU. The style is taken away while the dialog opens,
            // before the first action is matched against it.
            ModifyStyle(WS_SYSMENU, 0);
            return TRUE;
        }
    };
    Script("::close\n");
    NoSystemMenu dialog;
    // IDCANCEL would also be the result of a close that worked; here it comes from the failed
    // session, and only the failure text tells the two apart.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(Failure(), "test.scr:1: \"::close\" does not fit: the dialog \"Plain\" is waiting (the dialog "
                         "has no close box)");
}

} // namespace
} // namespace dialog_test
