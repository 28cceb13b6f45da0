// The application's lookups and updates, its folder and its texts.
#include "pad_test.h"

#include "resource.h"

#include "standin/resources.h"

namespace {

using padtest::PadTest;
using ::testing::ElementsAre;

using TablesTest = PadTest;

TEST_F(TablesTest, FindAliasDecidesByTheFirstEntryWithTheAlias) {
    App().SetAlias("LN", "line", SET_APPEND, 0);
    App().SetAlias("C", "CIRCLE", SET_APPEND, 0);
    App().SetAlias("ln", "PLINE", SET_APPEND, 0); // the same alias again, found second
    // The repeated ln has taken a slot of its own at index 2, so this entry lands at index 3, the
    // value its case below expects.
    App().SetAlias("表a", "TABLE", SET_APPEND, 0);
    struct Case {
        const char* alias;
        const char* command;
        int result;
        int index; // -1: left untouched
    };
    // Alias and command are both compared without regard to case, also where the letter follows a
    // two-byte character. The whole name has to match: neither the prefix L nor LN with a trailing
    // space finds LN.
    const Case cases[] = {
        {"ln", "LINE", ALIAS_SAME_COMMAND, 0},
        {"ln", "PLINE", ALIAS_OTHER_COMMAND, 0}, // the second LN is never reached
        {"c", "circle", ALIAS_SAME_COMMAND, 1},
        {"表A", "table", ALIAS_SAME_COMMAND, 3},
        {"L", "LINE", ALIAS_NOT_FOUND, -1},
        {"LN ", "LINE", ALIAS_NOT_FOUND, -1},
        {"", "", ALIAS_NOT_FOUND, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.alias) + "/" + c.command);
        // Set afresh for each row, since an index left by the row before would hide whether a
        // failed lookup wrote to it.
        int index = -1;
        EXPECT_EQ(App().FindAlias(c.alias, c.command, index), c.result);
        EXPECT_EQ(index, c.index);
    }
}

TEST_F(TablesTest, NamesDifferingInATrailByteThatLooksLikeALetterAreDifferent) {
    // "\x81\x41" and "\x81\x61" are two characters whose trail bytes are 'A' and 'a'.
    App().SetAlias("\x81\x41", "ONE", SET_APPEND, 0);
    App().SetShellCmd("\x81\x41", "ONE", "0", "", SET_APPEND, 0);
    App().m_commands.Add("\x81\x41");
    // Both lookups share this variable, so the -1 checked after them shows that neither wrote an
    // index for a name it did not find.
    int index = -1;
    EXPECT_EQ(App().FindAlias("\x81\x61", "ONE", index), ALIAS_NOT_FOUND);
    EXPECT_EQ(App().FindShellCmd("\x81\x61", index), 0);
    EXPECT_FALSE(App().IsKnownCommand("\x81\x61"));
    EXPECT_EQ(index, -1);
    // The exact bytes are found, so the refusal above comes from comparing the trail bytes and not
    // from a name that never reached the table.
    EXPECT_TRUE(App().IsKnownCommand("\x81\x41"));
}

// Traced through: A B C D, then A b2 C D after the overwrite at 1, then A b2 D after the removal
// at 2.
TEST_F(TablesTest, SetAliasAppendsOverwritesAndRemovesInPlace) {
    // Appending pays no heed to the index: 99 lies far past the end, yet the four entries follow
    // one another.
    for (const char* alias : {"A", "B", "C", "D"})
        App().SetAlias(alias, std::string(alias).append("CMD").c_str(), SET_APPEND, 99);
    App().SetAlias("b2", "B2CMD", SET_OVERWRITE, 1);
    // Modes other than append, overwrite and remove leave the table as it was, whether above the
    // known values or below them.
    App().SetAlias("ignored", "IGNORED", 3, 0);
    App().SetAlias("ignored", "IGNORED", -1, 0);
    // Removal goes by the index, which counts the entries as they stand now: 2 is C, and D moves
    // up into its place.
    App().SetAlias("", "", SET_REMOVE, 2);
    EXPECT_THAT(Aliases(), ElementsAre("A=ACMD", "b2=B2CMD", "D=DCMD"));
    EXPECT_FALSE(App().m_bAliasesChanged); // callers set the flag
}

TEST_F(TablesTest, SetShellCmdWorksOnAllFourFields) {
    App().SetShellCmd("NOTEPAD", "NOTEPAD.EXE", "1", "File to edit:", SET_APPEND, 0);
    App().SetShellCmd("SH", "START", "1", "", SET_APPEND, 0);
    App().SetShellCmd("DIR", "CMD /C DIR", "8", "Folder:", SET_APPEND, 0);
    App().SetShellCmd("sh", "START /MIN", "x", "Cmd:", SET_OVERWRITE, 1);
    // Removing NOTEPAD at 0 shifts the rest down, so sh is now 0 and DIR is 1. The lookups below
    // depend on this order.
    App().SetShellCmd("", "", "", "", SET_REMOVE, 0);
    App().SetShellCmd("X", "X", "0", "", 7, 0);
    EXPECT_THAT(ShellCmds(), ElementsAre("sh|START /MIN|x|Cmd:", "DIR|CMD /C DIR|8|Folder:"));
    int index = -1;
    EXPECT_EQ(App().FindShellCmd("Dir", index), 1);
    EXPECT_EQ(index, 1);
    // The lookup before left 1 here; without the reset the check for an untouched index could not
    // work.
    index = -1;
    EXPECT_EQ(App().FindShellCmd("NOTEPAD", index), 0);
    EXPECT_EQ(index, -1);
    EXPECT_FALSE(App().m_bShellCmdsChanged);
}

TEST_F(TablesTest, GetExeDirCutsAtTheLastBackslashBetweenCharacters) {
    struct Case {
        std::string program;
        std::string folder;
    };
    // The folder keeps its trailing backslash, so a file name can be appended directly. A path
    // without any backslash comes back whole, as the last row shows.
    const Case cases[] = {
        {"C:\\VORL\\ShortcutPad.exe", "C:\\VORL\\"},
        {"C:\\程序\\别名\\ShortcutPad.exe", "C:\\程序\\别名\\"},
        // "誠" is 0xD5 0x5C: its trail byte is not a backslash.
        {"C:\\VORL\\誠.exe", "C:\\VORL\\"},
        {"C:\\VORL\\誠\\ShortcutPad.exe", "C:\\VORL\\誠\\"},
        {"ShortcutPad.exe", "ShortcutPad.exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        // The path changes between calls within one test, so GetExeDir must work from the current
        // path: a folder remembered from the first row would fail the second.
        standin::SetExecutablePath(c.program);
        EXPECT_EQ(std::string(CShortcutPadApp::GetExeDir()), c.folder);
    }
}

TEST_F(TablesTest, TextsComeFromTheProgramsOwnTable) {
    EXPECT_EQ(std::string(CShortcutPadApp::LoadResString(IDS_CAPTION)), "命令别名");
    EXPECT_EQ(std::string(CShortcutPadApp::LoadResString(IDS_SAVED)), "别名文件已保存，并且当前命令已刷新！");
    EXPECT_EQ(std::string(CShortcutPadApp::LoadResString(IDS_ASK_DELETE)), "是否继续执行删除？");
    EXPECT_EQ(std::string(CShortcutPadApp::LoadResString(112)), "");
    EXPECT_EQ(std::string(CShortcutPadApp::LoadResString(9999)), "");
    // Every text the program shows is there, whatever the program's file is called.
    standin::SetExecutablePath("C:\\Other\\Renamed.exe");
    // The ids are walked as one run with 112 as its only gap. A text numbered outside these two
    // ends is not covered here, and a further gap needs an exception of its own.
    for (UINT id = IDS_ABOUTBOX; id <= IDS_BAD_CHARACTER; ++id) {
        if (id != 112) {
            EXPECT_FALSE(CShortcutPadApp::LoadResString(id).IsEmpty()) << id;
        }
    }
}

TEST_F(TablesTest, TheResourceTableIsSound) {
    const rc::ResourceTable* table = standin::ResourceTableOf(GetModuleHandleA(nullptr));
    // Fatal on failure, because the table is dereferenced in the next check.
    ASSERT_NE(table, nullptr);
    EXPECT_THAT(standin::CheckResourceTable(*table), ::testing::IsEmpty());
    for (int id : {IDD_ABOUTBOX, IDD_SHORTCUTPAD_DIALOG, IDD_ALIAS_DIALOG, IDD_SHELLCMD_DIALOG})
        EXPECT_NE(standin::FindDialogTemplate(nullptr, MAKEINTRESOURCE(id)), nullptr) << id;
    EXPECT_NE(LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(IDR_MAINFRAME)), nullptr);
}

TEST_F(TablesTest, MessageBoxesCarryTheEditorsCaptionAndOwner) {
    // The answer has to be queued before the box is shown, as the box takes it from the user
    // stream.
    User({"::ok"});
    // An arbitrary value that is only compared with the recorded owner; it names no real window.
    HWND owner = reinterpret_cast<HWND>(0x1234);
    ShowPadMessageWithPath(owner, IDS_OPEN_FAILED, "C:\\x.pgp");
    ASSERT_EQ(standin::ShownMessageBoxes().size(), 1u);
    const standin::ShownMessageBox& box = standin::ShownMessageBoxes()[0];
    EXPECT_EQ(box.caption, "命令别名");
    EXPECT_EQ(box.text, "打开文件失败：C:\\x.pgp");
    EXPECT_EQ(box.owner, owner);
    // The mask keeps the button bits alone, so an icon flag in the type does not affect this
    // check.
    EXPECT_EQ(box.type & MB_TYPEMASK, static_cast<UINT>(MB_OK));
}

} // namespace
