// The alias and external-command dialogs driven by the user: what they store, what they refuse,
// what they ask, and the known commands offered as the command is typed.
#include "pad_test.h"

#include "entry_dialogs.h"

#include "standin/dialogs.h"

namespace {

using padtest::PadTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives the modal dialogs with a scripted user. User() has to queue the actions before DoModal,
// which does not return until the dialog closes; afterwards a test reads the tables through
// Aliases(), ShellCmds() and Commands(), and the message boxes through BoxTexts(). In the scripts
// 1012 is the alias field, 1013 the command field, 1 the OK button and 2 Cancel.
class EntryDialogTest : public PadTest {
protected:
    // Mode 0 opens the dialog for a new alias, mode 1 for modifying the pair passed in, as the
    // captions checked below show.
    INT_PTR RunAliasDialog(const char* alias = "", const char* command = "", int mode = 0) {
        CAliasDlg dialog(alias, command, mode);
        return dialog.DoModal();
    }
    INT_PTR RunShellCmdDialog(const char* name = "", const char* command = "", const char* flag = "",
                              const char* prompt = "", int mode = 0) {
        CShellCmdDlg dialog(name, command, flag, prompt, mode);
        return dialog.DoModal();
    }
};

TEST_F(EntryDialogTest, AnAliasIsStoredInUpperCase) {
    // The command is made known first, since a name missing from this list brings up a question
    // that the script does not answer.
    App().m_commands.Add("LINE");
    User({"::settext 1012 l", "::settext 1013 line", "::click 1"});
    EXPECT_EQ(RunAliasDialog(), IDOK);
    EXPECT_THAT(Aliases(), ElementsAre("L=LINE"));
    EXPECT_TRUE(App().m_bAliasesChanged);
    EXPECT_THAT(BoxTexts(), IsEmpty());
    ASSERT_EQ(standin::ShownDialogs().size(), 1u);
    EXPECT_EQ(standin::ShownDialogs()[0].caption, "新别名");
    EXPECT_EQ(standin::ShownDialogs()[0].opened.Control(IDC_HINT)->text, "请在下方填写别名命令：");
    EXPECT_FALSE(UserFailed()) << UserFailure();
}

// A refusal shows one message and leaves the dialog open. The script ends with Cancel, so the
// IDCANCEL result shows that the earlier OK did not close it.
TEST_F(EntryDialogTest, TheAliasDialogRefusesWhatTheFileCannotHold) {
    struct Case {
        const char* alias;
        const char* command;
        const char* message;
    };
    // Blanks and tabs before the semicolon do not hide it: " \t;L" is refused just like ";L".
    const Case cases[] = {
        {"", "LINE", "别名编辑失败，请将信息填写完整！"},
        {"L", "", "别名编辑失败，请将信息填写完整！"},
        {"A,B", "LINE", "别名、命令和提示中不能含有逗号“,”，别名也不能以分号“;”开头！"},
        {"L", "LI,NE", "别名、命令和提示中不能含有逗号“,”，别名也不能以分号“;”开头！"},
        {";L", "LINE", "别名、命令和提示中不能含有逗号“,”，别名也不能以分号“;”开头！"},
        {" \t;L", "LINE", "别名、命令和提示中不能含有逗号“,”，别名也不能以分号“;”开头！"},
    };
    App().m_commands.Add("LINE");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.alias) + "/" + c.command);
        // Drops the script and boxes of the previous case, so that BoxTexts() holds this case's
        // message alone.
        padtest::ResetUser();
        // The quotes keep an empty text, or one with leading blanks, together as one argument.
        User({"::settext 1012 \"" + std::string(c.alias) + "\"",
              "::settext 1013 \"" + std::string(c.command) + "\"", "::click 1", "::ok", "::click 2"});
        EXPECT_EQ(RunAliasDialog(), IDCANCEL);
        EXPECT_THAT(BoxTexts(), ElementsAre(c.message));
        EXPECT_THAT(Aliases(), IsEmpty());
        EXPECT_FALSE(App().m_bAliasesChanged);
        EXPECT_FALSE(UserFailed()) << UserFailure();
    }
}

// Yes stores the new command and reports it, No returns to the open dialog, and Cancel keeps the
// old command but still closes with IDOK. IDOK is therefore no proof that something was stored;
// m_bAliasesChanged tells that.
TEST_F(EntryDialogTest, AnExistingAliasIsRedefinedAsTheUserSays) {
    struct Case {
        BOOL confirm;
        std::vector<std::string> answers;
        INT_PTR result;
        std::string stored;
        BOOL changed;
        size_t boxes;
    };
    const Case cases[] = {
        {TRUE, {"::yes", "::ok"}, IDOK, "L=PLINE", TRUE, 2},
        {TRUE, {"::no", "::click 2"}, IDCANCEL, "L=LINE", FALSE, 1}, // No keeps the dialog open
        {TRUE, {"::cancel"}, IDOK, "L=LINE", FALSE, 1},
        {FALSE, {}, IDOK, "L=PLINE", TRUE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.confirm ? c.answers.front() : "no confirmation");
        padtest::ResetUser();
        // The first case leaves L pointing to PLINE and the changed flag set, so each case starts
        // from a reset program.
        padtest::ResetApp(App());
        App().m_commands.Add("PLINE");
        // Setting the entry directly leaves m_bAliasesChanged FALSE; a TRUE seen later comes from
        // the dialog.
        App().SetAlias("L", "LINE", SET_APPEND, 0);
        App().m_bConfirmChanges = c.confirm;
        // The number of answers differs from case to case, so the script is joined into one text
        // instead of being a fixed list.
        std::string script = "::settext 1012 l\n::settext 1013 pline\n::click 1\n";
        for (const std::string& answer : c.answers)
            script += answer + "\n";
        ASSERT_TRUE(standin::UserStream::Get().LoadScriptText(script, "user.scr"));
        EXPECT_EQ(RunAliasDialog(), c.result);
        EXPECT_THAT(Aliases(), ElementsAre(c.stored));
        EXPECT_EQ(App().m_bAliasesChanged, c.changed);
        // Must stop the test on a wrong count, because the checks below index into the list.
        ASSERT_EQ(BoxTexts().size(), c.boxes);
        if (c.boxes > 0) {
            EXPECT_EQ(BoxTexts()[0], "别名 L 已经存在，其对应的命令为 'LINE' 。是否进行重定义？");
        }
        if (c.boxes > 1) {
            EXPECT_EQ(BoxTexts()[1], "别名 L 现在指向 'PLINE'.");
        }
        EXPECT_FALSE(UserFailed()) << UserFailure();
    }
}

// "Line" becomes "LINE" before it is compared, so the pair equals the stored one: no question, no
// changed flag, and still IDOK.
TEST_F(EntryDialogTest, EnteringAnExistingPairChangesNothing) {
    App().m_commands.Add("LINE");
    App().SetAlias("L", "LINE", SET_APPEND, 0);
    // With confirmation on, the absence of a box means that no redefinition was seen, not that
    // questions were turned off.
    App().m_bConfirmChanges = TRUE;
    User({"::settext 1012 l", "::settext 1013 Line", "::click 1"});
    EXPECT_EQ(RunAliasDialog("L", "LINE", 1), IDOK);
    EXPECT_THAT(Aliases(), ElementsAre("L=LINE"));
    EXPECT_FALSE(App().m_bAliasesChanged);
    EXPECT_EQ(standin::ShownDialogs()[0].caption, "修改别名");
    EXPECT_THAT(BoxTexts(), IsEmpty());
}

// The alias text is the key of an entry. Changing L to LN while modifying adds LN=LINE and leaves
// L in place; the command comes from the pair the dialog was opened with.
TEST_F(EntryDialogTest, ModifyingTheAliasTextAddsAnotherAlias) {
    App().m_commands.Add("LINE");
    App().SetAlias("L", "LINE", SET_APPEND, 0);
    User({"::settext 1012 ln", "::click 1"});
    EXPECT_EQ(RunAliasDialog("L", "LINE", 1), IDOK);
    EXPECT_THAT(Aliases(), ElementsAre("L=LINE", "LN=LINE"));
}

// After Yes the name goes both into the list in memory and to the end of the file. The line break
// is written before the new name, so the file still ends without one.
TEST_F(EntryDialogTest, AnUnknownCommandIsRecordedInTheCommandList) {
    WriteFile("alias.pgc", "\"LINE\"");
    App().m_strPgcPath = (ExeDir() + "alias.pgc").c_str();
    App().m_commands.Add("LINE");
    User({"::settext 1012 n", "::settext 1013 newcmd", "::click 1", "::yes"});
    EXPECT_EQ(RunAliasDialog(), IDOK);
    EXPECT_EQ(ReadFile("alias.pgc"), "\"LINE\"\r\n\"NEWCMD\"");
    EXPECT_THAT(Commands(), ElementsAre("LINE", "NEWCMD"));
    // List and file agree again after the write, so nothing is left to save.
    EXPECT_FALSE(App().m_bCommandsChanged);
    EXPECT_THAT(Aliases(), ElementsAre("N=NEWCMD"));
    EXPECT_THAT(BoxTexts(), ElementsAre("'NEWCMD' 是新命令，是否加入到命令列表？"));
    // The mask strips the icon and default-button bits and leaves the set of buttons.
    EXPECT_EQ(standin::ShownMessageBoxes()[0].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
    EXPECT_FALSE(UserFailed()) << UserFailure();
}

// No refuses just the recording: the alias is stored although its command is in neither the list
// nor the file.
TEST_F(EntryDialogTest, AnUnknownCommandMayStayUnknown) {
    WriteFile("alias.pgc", "\"LINE\"");
    App().m_strPgcPath = (ExeDir() + "alias.pgc").c_str();
    User({"::settext 1012 n", "::settext 1013 newcmd", "::click 1", "::no"});
    EXPECT_EQ(RunAliasDialog(), IDOK);
    EXPECT_EQ(ReadFile("alias.pgc"), "\"LINE\"");
    EXPECT_THAT(Commands(), IsEmpty());
    EXPECT_THAT(Aliases(), ElementsAre("N=NEWCMD"));
}

// The name enters the command list before the file is written, so a failed write has to remove it
// again. The alias is not stored either, and the user may try again or cancel. The commands'
// changed flag stays TRUE after this.
TEST_F(EntryDialogTest, ACommandThatCannotBeRecordedIsTakenBackAndTheDialogStaysOpen) {
    App().m_strPgcPath = (ExeDir() + "alias.pgc").c_str(); // not there
    std::vector<std::vector<std::string>> offered;
    // Copies the offered names whenever the dialog waits for the user; the last copy is taken
    // after the failed write.
    standin::SetDialogWatcher([&](HWND dialog) {
        standin::DialogView view = standin::ViewDialog(dialog);
        offered.push_back(view.Control(IDC_COMMAND_LIST)->items);
    });
    User({"::settext 1012 n", "::settext 1013 newcmd", "::click 1", "::yes", "::ok", "::click 2"});
    EXPECT_EQ(RunAliasDialog(), IDCANCEL);
    EXPECT_THAT(BoxTexts(), ElementsAre("'NEWCMD' 是新命令，是否加入到命令列表？",
                                        "打开文件失败：" + ExeDir() + "alias.pgc"));
    // The error box belongs to the open entry dialog, which stays behind it.
    EXPECT_EQ(standin::ShownMessageBoxes()[1].owner, standin::ShownDialogs()[0].opened.handle);
    EXPECT_THAT(Commands(), IsEmpty());
    EXPECT_TRUE(App().m_bCommandsChanged);
    EXPECT_THAT(Aliases(), IsEmpty());
    ASSERT_FALSE(offered.empty());
    EXPECT_THAT(offered.back(), IsEmpty()); // not offered in the dialog either
    EXPECT_FALSE(UserFailed()) << UserFailure();
}

TEST_F(EntryDialogTest, TypingACommandSelectsTheFirstKnownNameStartingWithIt) {
    for (const char* name : {"LIST", "LINE", "ARC", "LAYER"})
        App().m_commands.Add(name);
    std::vector<std::vector<int>> selections;
    std::vector<std::string> items;
    standin::SetDialogWatcher([&](HWND dialog) {
        standin::DialogView view = standin::ViewDialog(dialog);
        const standin::ControlView* list = view.Control(IDC_COMMAND_LIST);
        items = list->items;
        selections.push_back(list->selected);
    });
    User({"::settext 1013 li", "::settext 1013 LIS", "::settext 1013 xyz", "::settext 1013 \"\"",
          "::choose 1014 LAYER", "::settext 1012 la", "::click 1"});
    EXPECT_EQ(RunAliasDialog(), IDOK);
    EXPECT_THAT(items, ElementsAre("ARC", "LAYER", "LINE", "LIST"));
    using V = std::vector<int>;
    // One look before each of the seven actions. Nothing is selected at first; "li" finds LINE
    // (2), "LIS" finds LIST (3), "xyz" matches nothing and leaves 3, the empty text matches the
    // first name (0), and choosing LAYER gives 1, which typing the alias does not disturb.
    EXPECT_THAT(selections, ElementsAre(V{}, V{2}, V{3}, V{3}, V{0}, V{1}, V{1}));
    // Choosing a name puts it in the command edit.
    EXPECT_THAT(Aliases(), ElementsAre("LA=LAYER"));
}

// Name and command are stored in upper case, the prompt as typed. Control 1018 is the flag list
// and 1017 the prompt.
TEST_F(EntryDialogTest, AnExternalCommandKeepsItsPromptsCase) {
    User({"::settext 1012 np", "::settext 1013 notepad.exe", "::choose 1018 7",
          "::settext 1017 \"File to edit:\"", "::click 1"});
    EXPECT_EQ(RunShellCmdDialog(), IDOK);
    EXPECT_THAT(ShellCmds(), ElementsAre("NP|NOTEPAD.EXE|7|File to edit:"));
    EXPECT_TRUE(App().m_bShellCmdsChanged);
    const standin::ShownDialog& shown = standin::ShownDialogs()[0];
    EXPECT_EQ(shown.caption, "新框架命令");
    EXPECT_EQ(shown.opened.Control(IDC_HINT)->text, "框架命令相关内容填写。");
    EXPECT_EQ(shown.opened.Control(IDC_FLAG)->items.size(), 16u);
    EXPECT_THAT(shown.opened.Control(IDC_FLAG)->selected, ElementsAre(0));
}

// The first OK is refused for the missing name and the dialog stays open. The second gets through
// with a notice, which quotes the name as typed, "np", while the table holds "NP".
TEST_F(EntryDialogTest, AnExternalCommandNeedsANameButMayLackACommand) {
    User({"::click 1", "::ok", "::settext 1012 np", "::click 1", "::ok"});
    EXPECT_EQ(RunShellCmdDialog(), IDOK);
    EXPECT_THAT(BoxTexts(), ElementsAre("别名编辑失败，请将信息填写完整！",
                                        "框架命令没填写，别名 'np' 将创建一个新VORL命令"));
    EXPECT_THAT(ShellCmds(), ElementsAre("NP||0|"));
    EXPECT_FALSE(UserFailed()) << UserFailure();
}

TEST_F(EntryDialogTest, TheExternalCommandDialogRefusesCommasAndACommentName) {
    for (const char* field : {"::settext 1012 \"N,P\"", "::settext 1012 \";NP\"", "::settext 1013 \"A,B\"",
                              "::settext 1017 \"a,b\""}) {
        SCOPED_TRACE(field);
        padtest::ResetUser();
        // The bad text is typed after the good ones and replaces one of them, or fills the prompt,
        // so each round has a single fault.
        User({"::settext 1012 np", "::settext 1013 cmd", field, "::click 1", "::ok", "::click 2"});
        EXPECT_EQ(RunShellCmdDialog(), IDCANCEL);
        EXPECT_THAT(BoxTexts(), ElementsAre("别名、命令和提示中不能含有逗号“,”，别名也不能以分号“;”开头！"));
        EXPECT_THAT(ShellCmds(), IsEmpty());
        EXPECT_FALSE(UserFailed()) << UserFailure();
    }
}

// The flag text picks the list item on opening. "7" selects item 7, "x" falls back to item 0 and
// is stored as 0, and "99" selects nothing, in which case OK must keep the original text.
TEST_F(EntryDialogTest, ModifyingAnExternalCommandShowsItsFlag) {
    struct Case {
        const char* flag;
        std::vector<int> selected;
        const char* stored;
    };
    const Case cases[] = {
        {"7", {7}, "NP|NOTEPAD.EXE|7|"},
        {"x", {0}, "NP|NOTEPAD.EXE|0|"},
        {"99", {}, "NP|NOTEPAD.EXE|99|"}, // no item: the entry keeps its flag
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        padtest::ResetUser();
        padtest::ResetApp(App());
        App().SetShellCmd("NP", "NOTEPAD.EXE", c.flag, "", SET_APPEND, 0);
        User({"::click 1"});
        EXPECT_EQ(RunShellCmdDialog("NP", "NOTEPAD.EXE", c.flag, "", 1), IDOK);
        EXPECT_THAT(ShellCmds(), ElementsAre(c.stored));
        ASSERT_EQ(standin::ShownDialogs().size(), 1u);
        EXPECT_EQ(standin::ShownDialogs()[0].caption, "修改框架命令");
        EXPECT_EQ(standin::ShownDialogs()[0].opened.Control(IDC_FLAG)->selected, c.selected);
    }
}

// No leaves the dialog open with its fields intact, so the second OK asks the same question again.
// Yes then stores the entry, and a last box lists the new values.
TEST_F(EntryDialogTest, AnExistingExternalCommandIsRedefinedAfterTheQuestion) {
    App().SetShellCmd("NP", "NOTEPAD.EXE", "1", "File:", SET_APPEND, 0);
    App().m_bConfirmChanges = TRUE;
    User({"::settext 1012 np", "::settext 1013 wordpad.exe", "::choose 1018 2",
          "::settext 1017 Doc:", "::click 1", "::no", "::click 1", "::yes", "::ok"});
    EXPECT_EQ(RunShellCmdDialog(), IDOK);
    EXPECT_THAT(
        BoxTexts(),
        ElementsAre("别名 NP 已经存在。是否重定义？", "别名 NP 已经存在。是否重定义？",
                    "别名 NP 如下属性被修改：\r\n\r\n新框架命令：'WORDPAD.EXE'\r\n新标识 '2'\r\n'Doc:'"));
    EXPECT_THAT(ShellCmds(), ElementsAre("NP|WORDPAD.EXE|2|Doc:"));
    EXPECT_FALSE(UserFailed()) << UserFailure();
}

// The old entry is replaced as a whole: flag and prompt were left untouched in the new dialog, so
// "1" and "File:" give way to "0" and an empty prompt.
TEST_F(EntryDialogTest, WithoutConfirmationAnExternalCommandIsRedefinedSilently) {
    App().SetShellCmd("NP", "NOTEPAD.EXE", "1", "File:", SET_APPEND, 0);
    User({"::settext 1012 NP", "::settext 1013 wordpad.exe", "::click 1"});
    EXPECT_EQ(RunShellCmdDialog(), IDOK);
    EXPECT_THAT(ShellCmds(), ElementsAre("NP|WORDPAD.EXE|0|"));
    EXPECT_THAT(BoxTexts(), IsEmpty());
}

} // namespace
