// The main dialog driven by the user: OK, Apply and Close with their questions, saving under
// another name, failed saves, Delete, the File menu, the tabs, sorting, and the notice to the host.
#include "pad_test.h"

#include "main_dialog.h"

#include "standin/dialogs.h"
#include "standin/filefaults.h"
#include "standin/gdi.h"
#include "standin/process.h"
#include "standin/resources.h"

#include <winerror.h>
#include <windows.h>

#include <filesystem>
#include <sys/stat.h>
#include <utility>

namespace {

using padtest::PadTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const char kSaved[] = "别名文件已保存，并且当前命令已刷新！";
// Files are compared byte for byte with these texts. External commands come first, then aliases,
// each section under its heading, with a star before the prompt and before the alias's command.
const char kOldFile[] = "; [Operating System Commands]\r\n\r\nSH,START,1,*Command:,\r\n\r\n"
                        "; [VORL Command Aliases]\r\n\r\nL,*LINE\r\n";

// Runs the main dialog over a loaded alias file with a host window present. A test queues the
// user's actions and runs the dialog through Run(), then checks the files, the boxes and
// Notices(). In the scripts 1009 is OK, 1010 Close, 3 Apply, 6 Add, 5 Modify, 4 Delete and 1005
// the confirmation box; 1006 is the list.
class MainDialogTest : public PadTest {
protected:
    void SetUp() override {
        PadTest::SetUp();
        // A running host to be told.
        WNDCLASSA windowClass{};
        // Unlike a plain window, this one counts the notices, since the dialog's own message loop
        // may take them from the queue before a test can look.
        windowClass.lpfnWndProc = HostProcedure;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "VORLApplicationWindow";
        RegisterClassA(&windowClass);
        host_ = CreateWindowExA(0, "VORLApplicationWindow", "VORL 2009", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                nullptr, nullptr, windowClass.hInstance, nullptr);
        ASSERT_NE(host_, nullptr);
        // The program's own alias file, as the editor found it at start.
        WriteFile("vorl.pgp", kOldFile);
        // The path is set by hand because these tests open the dialog without InitInstance.
        App().m_strPgpPath = PgpPath().c_str();
        ASSERT_TRUE(App().LoadPgpFile(App().m_strPgpPath));
        // With these names known, adding or modifying an alias raises no question about a new
        // command.
        for (const char* name : {"LINE", "CIRCLE", "PLINE"})
            App().m_commands.Add(name);
    }
    void TearDown() override {
        // Takes the remaining notices and sets the count back to zero. The count is static, so a
        // leftover would otherwise show up in the next test.
        Notices();
        DestroyWindow(host_);
        PadTest::TearDown();
    }

    std::string PgpPath(std::string_view name = "vorl.pgp") const { return ExeDir() + std::string(name); }

    // The user's actions, then the dialog's run; gives its result.
    INT_PTR Run(std::initializer_list<std::string_view> lines) {
        // The script must be waiting before DoModal starts, as the call comes back only once the
        // dialog has closed.
        User(lines);
        CShortcutPadDlg dialog;
        return dialog.DoModal();
    }

    // Gives the first dialog with this caption, or null. A test that runs the dialog repeatedly
    // has to clear the list in between, or it gets the one from an earlier run.
    static const standin::ShownDialog* Shown(std::string_view caption) {
        for (const standin::ShownDialog& dialog : standin::ShownDialogs())
            if (dialog.caption == caption)
                return &dialog;
        return nullptr;
    }

    // The host's window counts the notices it gets; the dialogs' modal loops dispatch them.
    static LRESULT CALLBACK HostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // Both parameters have to be 100 for the message to count as a notice.
        if (message == g_aliasEditMsg && wParam == 100 && lParam == 100)
            ++received_;
        return DefWindowProcA(window, message, wParam, lParam);
    }

    // How many notices the host got since the last call.
    int Notices() {
        // A notice posted just before the dialog closed may still be in the queue, so the queue is
        // emptied through HostProcedure before the count is read.
        MSG message;
        while (PeekMessageA(&message, host_, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
        int count = received_;
        received_ = 0;
        return count;
    }

    // Each time the main dialog waits for the user: its list rows and the states of Close and Apply.
    struct Seen {
        // A row's columns are joined with " | ".
        std::vector<std::string> rows;
        std::string closeText;
        bool applyEnabled = false;
        bool deleteEnabled = false;
        std::string group;
        std::vector<std::string> columns;
    };
    // The result is a reference to the growing list, so a test can take it before Run() and read
    // it afterwards.
    std::vector<Seen>& Watch() {
        standin::SetDialogWatcher([this](HWND dialog) {
            standin::DialogView view = standin::ViewDialog(dialog);
            if (view.Control(IDC_LIST) == nullptr)
                return; // an entry dialog
            seen_.push_back({view.Control(IDC_LIST)->items, view.Control(IDC_CLOSE_BUTTON)->text,
                             view.Control(IDC_APPLY)->enabled, view.Control(IDC_DELETE)->enabled,
                             view.Control(IDC_GROUP)->text, view.Control(IDC_LIST)->columns});
        });
        return seen_;
    }

    // The overwrite question for the current file; a save under another name gets there by
    // answering No to it.
    const std::string question_ = PgpPath() + "\r\n配置文件已经存在，是否覆盖？";

private:
    // Static because the window procedure has no object to reach a member through.
    static inline int received_ = 0;
    HWND host_ = nullptr;
    std::vector<Seen> seen_;
};

// The added alias comes after L, since the file follows the order of the table and not the sorted
// order of the list.
const std::string kWithC = "; [Operating System Commands]\r\n\r\nSH,START,1,*Command:,\r\n\r\n"
                           "; [VORL Command Aliases]\r\n\r\nL,*LINE\r\nC,*CIRCLE\r\n";

// OK tells the host even when there is nothing to save, and leaves the file as it is.
TEST_F(MainDialogTest, OkWithoutChangesTellsTheHostAndCloses) {
    EXPECT_EQ(Run({"::click 1009"}), IDOK);
    EXPECT_EQ(Notices(), 1);
    EXPECT_EQ(ReadFile("vorl.pgp"), kOldFile);
    EXPECT_THAT(BoxTexts(), IsEmpty());
    EXPECT_FALSE(UserFailed()) << UserFailure();
}

// Click 6 opens the entry dialog, which takes the next three actions; click 1009 is back in the
// main dialog. Yes answers the overwrite question and the last OK the notice of success.
TEST_F(MainDialogTest, OkSavesTheChangesAfterTheQuestion) {
    std::vector<Seen>& seen = Watch();
    EXPECT_EQ(Run({"::click 6", "::settext 1012 c", "::settext 1013 circle", "::click 1", "::click 1009",
                   "::yes", "::ok"}),
              IDOK);
    EXPECT_EQ(ReadFile("vorl.pgp"), kWithC);
    EXPECT_THAT(BoxTexts(), ElementsAre(question_, kSaved));
    // Three answers are offered, and each has its own outcome: save here, save under another name,
    // or close without saving.
    EXPECT_EQ(standin::ShownMessageBoxes()[0].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNOCANCEL));
    EXPECT_EQ(Notices(), 1);
    ASSERT_GE(seen.size(), 2u);
    // At first: the file's row, Close and a disabled Apply; after the Add: both rows, "取消", Apply.
    EXPECT_THAT(seen.front().rows, ElementsAre("L | LINE"));
    EXPECT_EQ(seen.front().closeText, "关闭");
    EXPECT_FALSE(seen.front().applyEnabled);
    EXPECT_FALSE(seen.front().deleteEnabled);
    EXPECT_EQ(seen.front().group, "VORL命令捷径：");
    EXPECT_THAT(seen.front().columns, ElementsAre("别名", "VORL命令"));
    // The list shows C before L although L was first in the table.
    EXPECT_THAT(seen.back().rows, ElementsAre("C | CIRCLE", "L | LINE"));
    EXPECT_EQ(seen.back().closeText, "取消");
    EXPECT_TRUE(seen.back().applyEnabled);
    // The script chose no row, so adding an entry is enough to make Delete available.
    EXPECT_TRUE(seen.back().deleteEnabled);
    EXPECT_FALSE(UserFailed()) << UserFailure();
}

// OK treats a save under another name as a copy: the dialog stays, the host is not told and the
// current path does not move. The changes do count as saved, so the second OK asks nothing, tells
// the host and closes.
TEST_F(MainDialogTest, OkAnsweredNoSavesUnderAnotherNameAndStaysOpen) {
    const std::string other = WorkPath("MYALIAS");
    EXPECT_EQ(Run({"::click 6", "::settext 1012 c", "::settext 1013 circle", "::click 1", "::click 1009",
                   "::no", "::file " + other, "::ok",
                   // still open, not told; a second OK finds nothing to save
                   "::click 1009"}),
              IDOK);
    EXPECT_EQ(ReadFile("MYALIAS.pgp"), kWithC);
    EXPECT_EQ(ReadFile("vorl.pgp"), kOldFile);
    EXPECT_EQ(std::string(App().m_strPgpPath), PgpPath());
    EXPECT_THAT(BoxTexts(), ElementsAre(question_, kSaved));
    EXPECT_EQ(Notices(), 1); // from the second OK only
    ASSERT_EQ(standin::ShownFileDialogs().size(), 1u);
    EXPECT_TRUE(standin::ShownFileDialogs()[0].save);
    // The file dialog is given no default extension; the ".pgp" on the saved file is added
    // afterwards by the program.
    EXPECT_EQ(standin::ShownFileDialogs()[0].defaultExtension, "");
    EXPECT_FALSE(UserFailed()) << UserFailure();
}

// Cancel drops the changes and still ends the dialog with IDOK. The host is not told, which is the
// difference from an OK that had nothing to save.
TEST_F(MainDialogTest, OkAnsweredCancelClosesWithoutSaving) {
    EXPECT_EQ(Run({"::click 6", "::settext 1012 c", "::settext 1013 circle", "::click 1", "::click 1009",
                   "::cancel"}),
              IDOK);
    EXPECT_EQ(ReadFile("vorl.pgp"), kOldFile);
    EXPECT_EQ(Notices(), 0);
    EXPECT_FALSE(UserFailed()) << UserFailure();
}

// Unchecking 1005 skips the overwrite question but not the box that reports the save.
TEST_F(MainDialogTest, WithoutConfirmationOkSavesAtOnce) {
    EXPECT_EQ(Run({"::uncheck 1005", "::click 6", "::settext 1012 c", "::settext 1013 circle", "::click 1",
                   "::click 1009", "::ok"}),
              IDOK);
    EXPECT_EQ(ReadFile("vorl.pgp"), kWithC);
    EXPECT_THAT(BoxTexts(), ElementsAre(kSaved));
    EXPECT_EQ(Notices(), 1);
}

// Apply tells the host even after saving under another name, where OK does not. The single notice
// and the two boxes show that the later menu command did nothing.
TEST_F(MainDialogTest, ApplySavesTellsTheHostAndStaysOpen) {
    const std::string other = WorkPath("other.pgp");
    EXPECT_EQ(Run({"::click 6", "::settext 1012 c", "::settext 1013 circle", "::click 1", "::click 3", "::no",
                   "::file " + other, "::ok",
                   // nothing changed now: Save (Apply) does nothing
                   "::menu 57603", "::escape"}),
              IDCANCEL);
    EXPECT_EQ(ReadFile("other.pgp"), kWithC);
    EXPECT_EQ(ReadFile("vorl.pgp"), kOldFile);
    EXPECT_THAT(BoxTexts(), ElementsAre(question_, kSaved));
    EXPECT_EQ(Notices(), 1);
    EXPECT_FALSE(UserFailed()) << UserFailure();
}

// The same answers that keep the dialog open after OK let it end after Close, with IDCANCEL and
// without a notice.
TEST_F(MainDialogTest, CloseRunsTheOkHandlingAndClosesAfterASaveUnderAnotherName) {
    const std::string other = WorkPath("other.pgp");
    EXPECT_EQ(Run({"::click 6", "::settext 1012 c", "::settext 1013 circle", "::click 1", "::click 1010",
                   "::no", "::file " + other, "::ok"}),
              IDCANCEL);
    EXPECT_EQ(ReadFile("other.pgp"), kWithC);
    EXPECT_EQ(Notices(), 0);
    EXPECT_FALSE(UserFailed()) << UserFailure();
}

TEST_F(MainDialogTest, ExitFromTheMenuClosesLikeTheCloseButton) {
    EXPECT_EQ(Run({"::menu 退出"}), IDCANCEL);
    EXPECT_EQ(Notices(), 1); // the OK handling ran: nothing to save, the host told
    EXPECT_EQ(ReadFile("vorl.pgp"), kOldFile);
    EXPECT_FALSE(UserFailed()) << UserFailure();
}

// Escape bypasses the OK handling: no question, no save, no notice.
TEST_F(MainDialogTest, EscapeDiscardsTheChanges) {
    EXPECT_EQ(Run({"::click 6", "::settext 1012 c", "::settext 1013 circle", "::click 1", "::escape"}),
              IDCANCEL);
    EXPECT_EQ(ReadFile("vorl.pgp"), kOldFile);
    EXPECT_EQ(Notices(), 0);
}

TEST_F(MainDialogTest, AFailedSaveKeepsTheDialogOpenAndTellsNobody) {
    // Each of OK, Close and Apply meets a full disk once; the dialog stays, then Escape ends it.
    for (int i = 0; i < 3; ++i)
        standin::InjectFileFailure(WorkPath("vorl.pgp"), standin::FileOperation::Write, ERROR_DISK_FULL);
    // Confirmation is off, so each "::ok" answers an error box and not a question. The three
    // attempts use up the three failures queued above.
    EXPECT_EQ(Run({"::uncheck 1005", "::click 6", "::settext 1012 c", "::settext 1013 circle", "::click 1",
                   "::click 1009", "::ok", "::click 1010", "::ok", "::click 3", "::ok", "::escape"}),
              IDCANCEL);
    // The old content survives the failed writes.
    EXPECT_EQ(ReadFile("vorl.pgp"), kOldFile);
    EXPECT_EQ(BoxTexts().size(), 3u); // the framework's message each time, never 115
    for (const std::string& text : BoxTexts())
        EXPECT_NE(text, kSaved);
    // The flag has to stay set after a failure, or the next attempt would find nothing to save.
    EXPECT_TRUE(App().m_bAliasesChanged);
    EXPECT_EQ(Notices(), 0);
    EXPECT_FALSE(UserFailed()) << UserFailure();
}

// The program adds ".pgp" to the typed name after the file dialog has closed, so it has to check
// for itself whether the resulting file exists. No to that question saves nothing and leaves the
// changes pending, which is why the second Apply asks again from the start.
TEST_F(MainDialogTest, AnAppendedExtensionIsAskedAboutBeforeOverwriting) {
    WriteFile("MYALIAS.pgp", "keep me");
    const std::string typed = WorkPath("MYALIAS");
    EXPECT_EQ(Run({"::click 6", "::settext 1012 c", "::settext 1013 circle", "::click 1", "::click 3", "::no",
                   "::file " + typed, "::no", // not over MYALIAS.pgp
                   "::click 3", "::no", "::file " + WorkPath("MINE.PGP"), "::ok", "::escape"}),
              IDCANCEL);
    EXPECT_EQ(ReadFile("MYALIAS.pgp"), "keep me");
    EXPECT_EQ(ReadFile("MINE.PGP"), kWithC); // a name with the extension stays as typed
    // Four boxes: the question for vorl.pgp, the one for MYALIAS.pgp, the one for vorl.pgp again,
    // then the success notice. MINE.PGP did not exist and needed none.
    EXPECT_THAT(BoxTexts(), ElementsAre(question_, ExeDir() + "MYALIAS.pgp\r\n配置文件已经存在，是否覆盖？",
                                        question_, kSaved));
    // The abandoned Apply sent no notice; the one counted comes from the save to MINE.PGP.
    EXPECT_EQ(Notices(), 1);
    EXPECT_FALSE(UserFailed()) << UserFailure();
}

TEST_F(MainDialogTest, DeleteAsksAndRemovesTheChosenRowsEntry) {
    // Added straight to the table, which leaves the changed flags alone, so the flag checked below
    // is set by Delete.
    App().SetAlias("C", "CIRCLE", SET_APPEND, 0);
    std::vector<Seen>& seen = Watch();
    // The first Delete is answered No and keeps the row chosen, so the second needs no new choice.
    EXPECT_EQ(Run({"::choose 1006 L", "::click 4", "::no", "::click 4", "::yes", "::escape"}), IDCANCEL);
    EXPECT_THAT(Aliases(), ElementsAre("C=CIRCLE"));
    EXPECT_TRUE(App().m_bAliasesChanged);
    // Deleting an alias marks the alias table alone; the external commands have a flag of their
    // own.
    EXPECT_FALSE(App().m_bShellCmdsChanged);
    EXPECT_THAT(BoxTexts(), ElementsAre("是否继续执行删除？", "是否继续执行删除？"));
    EXPECT_THAT(seen.back().rows, ElementsAre("C | CIRCLE"));
    EXPECT_EQ(seen.back().closeText, "取消");
    EXPECT_TRUE(seen.back().applyEnabled);
    EXPECT_FALSE(UserFailed()) << UserFailure();
}

// Delete looks for an entry with both the name and the command of the row. The row says L and LINE
// while the table says L and PLINE, so nothing is found, nothing is removed and the flag stays
// FALSE.
TEST_F(MainDialogTest, DeletingARowThatMatchesNoEntryChangesNothing) {
    // The table changes behind the list once the dialog shows it.
    standin::SetDialogWatcher([this](HWND) {
        // Guards the index below: the watcher runs at each wait, whatever the table holds by then.
        if (App().m_aliases.GetSize() == 1)
            App().m_aliases[0].command = "PLINE";
    });
    EXPECT_EQ(Run({"::choose 1006 L", "::click 4", "::yes", "::escape"}), IDCANCEL);
    EXPECT_THAT(Aliases(), ElementsAre("L=PLINE"));
    EXPECT_FALSE(App().m_bAliasesChanged);
}

// A double click on the row opens the entry dialog filled with that entry. Confirmation is on in
// the main dialog, so changing the command brings up the redefinition question and the notice
// after it.
TEST_F(MainDialogTest, ModifyOpensTheChosenRowsEntry) {
    EXPECT_EQ(Run({"::dblclick 1006 L", "::settext 1013 pline", "::click 1", "::yes", "::ok", "::escape"}),
              IDCANCEL);
    EXPECT_THAT(Aliases(), ElementsAre("L=PLINE"));
    EXPECT_THAT(BoxTexts(), ElementsAre("别名 L 已经存在，其对应的命令为 'LINE' 。是否进行重定义？",
                                        "别名 L 现在指向 'PLINE'."));
    // The fields are checked as they were when the dialog opened, before the script typed into
    // them.
    const standin::ShownDialog* modify = Shown("修改别名");
    ASSERT_NE(modify, nullptr);
    EXPECT_EQ(modify->opened.Control(IDC_NAME)->text, "L");
    EXPECT_EQ(modify->opened.Control(IDC_COMMAND)->text, "LINE");
}

// "#1" is the second tab, counted from zero. Add then opens the external-command dialog, as it
// acts on the table that is shown.
TEST_F(MainDialogTest, TheSecondTabEditsExternalCommands) {
    std::vector<Seen>& seen = Watch();
    EXPECT_EQ(Run({"::tab 1004 #1", "::click 6", "::settext 1012 np", "::settext 1013 notepad", "::click 1",
                   "::uncheck 1005", "::click 1009", "::ok"}),
              IDOK);
    // The new entry follows SH in its section with the default flag 0. Its empty prompt is still
    // written with the star, as "*,".
    EXPECT_EQ(ReadFile("vorl.pgp"),
              "; [Operating System Commands]\r\n\r\nSH,START,1,*Command:,\r\nNP,NOTEPAD,0,*,\r\n"
              "\r\n; [VORL Command Aliases]\r\n\r\nL,*LINE\r\n");
    ASSERT_GE(seen.size(), 3u);
    // Index 1 is the look taken just after the tab changed; the entry dialog's own waits are left
    // out by the watcher.
    EXPECT_EQ(seen[1].group, "由命令行登录框架命令：");
    EXPECT_THAT(seen[1].columns, ElementsAre("别名", "命令", "标记", "提示"));
    EXPECT_THAT(seen[1].rows, ElementsAre("SH | START | 1 | Command:"));
    EXPECT_THAT(seen.back().rows, ElementsAre("NP | NOTEPAD | 0 | ", "SH | START | 1 | Command:"));
    EXPECT_EQ(Notices(), 1);
    EXPECT_FALSE(UserFailed()) << UserFailure();
}

TEST_F(MainDialogTest, ColumnClicksSortBytewiseFirstDescending) {
    // Drops the entries loaded by SetUp, leaving the three aliases to be sorted.
    padtest::ResetApp(App());
    App().SetAlias("B", "ZZZ", SET_APPEND, 0);
    App().SetAlias("a", "YYY", SET_APPEND, 0);
    App().SetAlias("C", "XXX", SET_APPEND, 0);
    std::vector<Seen>& seen = Watch();
    // Column 0 spans the first 80 pixels of the header, column 1 the next 200.
    EXPECT_EQ(Run({"::click 1006 10,5", "::click 1006 10,5", "::click 1006 100,5", "::escape"}), IDCANCEL);
    // One look on opening and one after each of the three clicks; Escape ends the dialog without
    // another.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_THAT(seen[0].rows, ElementsAre("a | YYY", "B | ZZZ", "C | XXX")); // the control's own order
    // By bytes 'a' (0x61) is greater than 'C' (0x43) and 'B' (0x42), so lower case comes first
    // when descending. A second click on the same column turns the order round.
    EXPECT_THAT(seen[1].rows, ElementsAre("a | YYY", "C | XXX", "B | ZZZ")); // bytes, descending
    EXPECT_THAT(seen[2].rows, ElementsAre("B | ZZZ", "C | XXX", "a | YYY")); // bytes, ascending
    EXPECT_THAT(seen[3].rows, ElementsAre("B | ZZZ", "a | YYY", "C | XXX")); // second column, descending
}

// The chosen row is remembered by its entry: after a sort Delete and Modify act on the entry the
// user chose, wherever the sort put it.
TEST_F(MainDialogTest, TheChosenEntryFollowsItsRowThroughEverySort) {
    struct Case {
        const char* what;
        std::vector<std::string_view> sorts; // header clicks after choosing A
    };
    // A starts in row 0. One descending sort gives C, B, A, so A sits in row 2 and row 0 holds C;
    // code that kept the row number would act on the wrong entry. Two sorts bring A back to row 0.
    const Case cases[] = {
        {"one sort", {"::click 1006 10,5"}},
        {"two sorts", {"::click 1006 10,5", "::click 1006 10,5"}},
        {"by the second column, then the first", {"::click 1006 100,5", "::click 1006 10,5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Also clears the current path, which is why it is set again on the next line.
        padtest::ResetApp(App());
        App().m_strPgpPath = PgpPath().c_str();
        App().SetAlias("A", "ONE", SET_APPEND, 0);
        App().SetAlias("B", "TWO", SET_APPEND, 0);
        App().SetAlias("C", "THREE", SET_APPEND, 0);
        // Shown() returns the first match, so without this the later rounds would examine the
        // Modify dialog of the first.
        standin::ClearShownDialogs();
        std::vector<std::string> lines = {"::choose 1006 A"};
        lines.insert(lines.end(), c.sorts.begin(), c.sorts.end());
        // Modify is opened and left with Escape, so it shows which entry is chosen without
        // changing it. Delete then has to hit the same entry, and OK saves the result for the
        // check on the file.
        for (const char* line :
             {"::click 5", "::escape", "::click 4", "::yes", "::uncheck 1005", "::click 1009", "::ok"})
            lines.push_back(line);
        std::string script;
        for (const std::string& line : lines)
            script += line + "\n";
        ASSERT_TRUE(standin::UserStream::Get().LoadScriptText(script, "user.scr"));
        CShortcutPadDlg dialog;
        EXPECT_EQ(dialog.DoModal(), IDOK);
        const standin::ShownDialog* modify = Shown("修改别名");
        ASSERT_NE(modify, nullptr);
        EXPECT_EQ(modify->opened.Control(IDC_NAME)->text, "A") << "Modify opens the chosen entry";
        // Sorting rearranges the list and not the table: B still precedes C here and in the saved
        // file, although the list was last sorted otherwise.
        EXPECT_THAT(Aliases(), ElementsAre("B=TWO", "C=THREE"));
        std::string saved = ReadFile("vorl.pgp");
        EXPECT_EQ(saved.find("A,*ONE"), std::string::npos) << saved;
        EXPECT_NE(saved.find("B,*TWO\r\nC,*THREE\r\n"), std::string::npos) << saved;
        EXPECT_FALSE(UserFailed()) << UserFailure();
        // Reading the count also resets it, so each round sees its own notice.
        EXPECT_EQ(Notices(), 1);
        padtest::ResetUser();
    }
}

// Open and Import both refuse a file with a bad line, with one message each. Path, table and flag
// stay as they were, so the final OK asks nothing and just tells the host.
TEST_F(MainDialogTest, AFileThatCannotBeOpenedChangesNothing) {
    WriteFile("bad.pgp", "L,*LINE\r\nNOT A LINE\r\n");
    EXPECT_EQ(Run({"::menu 57601", "::file " + WorkPath("bad.pgp"), "::ok", "::menu 32772",
                   "::file " + WorkPath("bad.pgp"), "::ok", "::click 1009"}),
              IDOK);
    EXPECT_EQ(std::string(App().m_strPgpPath), PgpPath());
    EXPECT_THAT(Aliases(), ElementsAre("L=LINE"));
    EXPECT_FALSE(App().m_bAliasesChanged);
    EXPECT_EQ(ReadFile("vorl.pgp"), kOldFile); // OK found nothing to save
    EXPECT_EQ(Notices(), 1);
    EXPECT_THAT(BoxTexts(), ElementsAre("信息有误，请检查文件:" + PgpPath("bad.pgp"),
                                        "信息有误，请检查文件:" + PgpPath("bad.pgp")));
}

// Import matches names without regard to case: "l" replaces L and brings its own spelling, and Z
// is added. SH and the current path stay. Open discards both tables, so SH goes, and makes the
// opened file the current one.
TEST_F(MainDialogTest, OpenReplacesAndImportMerges) {
    WriteFile("other.pgp", "l,*PLINE\r\nZ,*ZOOM\r\n");
    EXPECT_EQ(Run({"::menu 32772", "::file " + WorkPath("other.pgp"), "::escape"}), IDCANCEL);
    EXPECT_THAT(Aliases(), ElementsAre("l=PLINE", "Z=ZOOM"));
    EXPECT_THAT(ShellCmds(), ElementsAre("SH|START|1|Command:"));
    EXPECT_EQ(std::string(App().m_strPgpPath), PgpPath());
    EXPECT_TRUE(App().m_bAliasesChanged);
    // Import sets both flags, even though this file holds no external command.
    EXPECT_TRUE(App().m_bShellCmdsChanged);

    padtest::ResetUser();
    // Cleared so that the TRUE checked at the end comes from Open and not from the import before
    // it. The tables themselves are carried over.
    App().m_bAliasesChanged = App().m_bShellCmdsChanged = FALSE;
    EXPECT_EQ(Run({"::menu 57601", "::file " + WorkPath("other.pgp"), "::escape"}), IDCANCEL);
    EXPECT_THAT(Aliases(), ElementsAre("l=PLINE", "Z=ZOOM"));
    EXPECT_THAT(ShellCmds(), IsEmpty());
    EXPECT_EQ(std::string(App().m_strPgpPath), PgpPath("other.pgp"));
    EXPECT_TRUE(App().m_bAliasesChanged);
}

// New sets no changed flag. OK therefore has nothing to save, and the file keeps its entries
// although both tables are empty.
TEST_F(MainDialogTest, NewEmptiesTheTablesWithoutCountingAsAChange) {
    EXPECT_EQ(Run({"::menu 57600", "::click 1009"}), IDOK);
    EXPECT_THAT(Aliases(), IsEmpty());
    EXPECT_THAT(ShellCmds(), IsEmpty());
    EXPECT_EQ(ReadFile("vorl.pgp"), kOldFile);
    EXPECT_EQ(Notices(), 1);
}

// Export writes even though nothing was changed. The file is rebuilt from the tables, so the
// hand-written comment is lost and the section without entries still gets its heading.
TEST_F(MainDialogTest, ExportWithoutConfirmationRewritesTheCurrentFile) {
    WriteFile("vorl.pgp", "; hand-written\r\nL , *LINE\r\n");
    padtest::ResetApp(App());
    App().m_strPgpPath = PgpPath().c_str();
    ASSERT_TRUE(App().LoadPgpFile(App().m_strPgpPath));
    EXPECT_EQ(Run({"::uncheck 1005", "::menu 32773", "::ok", "::escape"}), IDCANCEL);
    // The blank before the comma belongs to the alias name and comes back as "L ,"; the blank
    // before the star is dropped on loading.
    EXPECT_EQ(ReadFile("vorl.pgp"),
              "; [Operating System Commands]\r\n\r\n\r\n; [VORL Command Aliases]\r\n\r\nL ,*LINE\r\n");
    EXPECT_EQ(Notices(), 1);
}

TEST_F(MainDialogTest, HelpOpensTheHelpFileInTheProgramsFolder) {
    // A u8 literal has type char8_t in C++20, hence the cast to plain char.
    WriteFile(reinterpret_cast<const char*>(u8"别名编辑.chm"), "help");
    standin::ClearShellOpenLog();
    // The hook does nothing, so the test needs no help viewer; the request is still found in the
    // log.
    standin::SetShellOpenHook([](const standin::ShellOpenRecord&) {});
    bool asked = false;
    standin::SetDialogWatcher([&](HWND dialog) {
        // The watcher runs at each wait, but the help command must be sent once, as the log is
        // checked for a single entry.
        if (!std::exchange(asked, true))
            SendMessageA(dialog, WM_COMMAND, ID_HELP, 0); // what F1 sends
    });
    EXPECT_EQ(Run({"::escape"}), IDCANCEL);
    std::vector<standin::ShellOpenRecord> opened = standin::ShellOpenLog();
    standin::SetShellOpenHook({});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].verb, "open");
    EXPECT_EQ(opened[0].file, ExeDir() + "别名编辑.chm");
    EXPECT_EQ(opened[0].parameters, "");
    EXPECT_EQ(opened[0].show, SW_SHOWNORMAL);
}

// Reads the last item of the system menu and then sends its command from inside the watcher.
TEST_F(MainDialogTest, TheSystemMenuOffersTheAboutBox) {
    std::string lastItem;
    UINT lastId = 0;
    bool asked = false;
    standin::SetDialogWatcher([&](HWND dialog) {
        // The flag is set before the command is sent. The about box waits for the user too and
        // calls this watcher again, which must then return at once.
        if (std::exchange(asked, true))
            return;
        HMENU menu = GetSystemMenu(dialog, FALSE);
        int count = GetMenuItemCount(menu);
        char text[64] = "";
        GetMenuStringA(menu, count - 1, text, sizeof text, MF_BYPOSITION);
        lastItem = text;
        lastId = GetMenuItemID(menu, count - 1);
        // SendMessageA returns after the about box has closed. The script's "::click 1" therefore
        // goes to the about box and "::escape" to the main dialog.
        SendMessageA(dialog, WM_SYSCOMMAND, IDM_ABOUTBOX, 0); // the about box runs here
    });
    EXPECT_EQ(Run({"::click 1", "::escape"}), IDCANCEL);
    EXPECT_EQ(lastItem, "关于别名编辑(&A)...");
    EXPECT_EQ(lastId, static_cast<UINT>(IDM_ABOUTBOX));
    ASSERT_NE(Shown("关于 别名编辑"), nullptr);
    EXPECT_EQ(Shown("关于 别名编辑")->result, IDOK);
    EXPECT_FALSE(UserFailed()) << UserFailure();
}

// What the dialog drew when sent WM_PAINT: the contexts WM_ICONERASEBKGND came with, and the icons
// drawn before and after that message.
struct Painted {
    std::vector<HDC> erasedWith;
    std::vector<standin::DrawnIcon> drawnBeforeErasing;
    std::vector<standin::DrawnIcon> drawn;
};

// Sends WM_PAINT to the dialog, its procedure watched meanwhile for WM_ICONERASEBKGND.
Painted Paint(HWND dialog) {
    // Static because a lambda that is to serve as a WNDPROC cannot capture anything. Paint() is
    // therefore not to be nested.
    static WNDPROC dialogProcedure = nullptr;
    static Painted* painting = nullptr;
    WNDPROC watcher = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_ICONERASEBKGND) {
            painting->erasedWith.push_back(reinterpret_cast<HDC>(wParam));
            // Taking the icons empties the record, so what is read after the painting holds just
            // those drawn since the erase message.
            std::vector<standin::DrawnIcon> before = standin::TakeDrawnIcons();
            painting->drawnBeforeErasing.insert(painting->drawnBeforeErasing.end(), before.begin(),
                                                before.end());
        }
        // The message still goes on to the dialog's procedure, so watching does not change how it
        // paints.
        return CallWindowProcA(dialogProcedure, window, message, wParam, lParam);
    };
    Painted painted;
    painting = &painted;
    // Throws away icons recorded earlier, so that they are not counted for this painting.
    standin::TakeDrawnIcons();
    dialogProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(watcher)));
    SendMessageA(dialog, WM_PAINT, 0, 0);
    // The procedure has to be put back before returning, since the watcher writes into a local
    // variable.
    SetWindowLongPtrA(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(dialogProcedure));
    painted.drawn = standin::TakeDrawnIcons();
    return painted;
}

TEST_F(MainDialogTest, MinimisedItDrawsItsIconCentredAfterErasingTheBackground) {
    // LoadIcon gives the same shared handle for the same resource, which allows comparing it with
    // the icon the dialog draws.
    HICON icon = LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_MAINFRAME));
    ASSERT_NE(standin::IconResource(icon), nullptr) << "the program's icon 131";
    // Clears earlier faults and notes the live objects, so the checks at the end concern the
    // dialog's run alone.
    standin::TakeGdiFaults();
    const standin::GdiObjectCounts live = standin::LiveGdiObjects();
    Painted shown, minimised;
    RECT client{};
    HICON dragIcon = nullptr;
    bool asked = false;
    standin::SetDialogWatcher([&](HWND dialog) {
        // The work is done at the first wait; the guard keeps later waits from painting again.
        if (std::exchange(asked, true))
            return;
        shown = Paint(dialog);
        ShowWindow(dialog, SW_MINIMIZE);
        // Must be read while the dialog is minimised, because the icon is centred in that client
        // area and not in the restored one.
        GetClientRect(dialog, &client);
        minimised = Paint(dialog);
        dragIcon = reinterpret_cast<HICON>(SendMessageA(dialog, WM_QUERYDRAGICON, 0, 0));
        ShowWindow(dialog, SW_RESTORE);
    });
    EXPECT_EQ(Run({"::escape"}), IDCANCEL);
    EXPECT_FALSE(UserFailed()) << UserFailure();

    // Shown normally the dialog paints as any dialog: nothing of its own.
    EXPECT_THAT(shown.erasedWith, IsEmpty());
    EXPECT_THAT(shown.drawn, IsEmpty());

    ASSERT_EQ(minimised.erasedWith.size(), 1u);
    EXPECT_NE(minimised.erasedWith[0], nullptr);
    EXPECT_THAT(minimised.drawnBeforeErasing, IsEmpty());
    // A gap of at least one pixel makes x and y at least 1, so an icon drawn at the corner cannot
    // pass for a centred one.
    ASSERT_GT(client.right, GetSystemMetrics(SM_CXICON));
    ASSERT_GT(client.bottom, GetSystemMetrics(SM_CYICON));
    // The added 1 rounds an odd gap up: with a 32-pixel icon a width of 100 gives 69 / 2 = 34, and
    // a width of 99 gives 68 / 2 = 34.
    const int x = (client.right - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.bottom - GetSystemMetrics(SM_CYICON) + 1) / 2;
    // The icon has to be drawn once, with the same device context that the erase message carried.
    EXPECT_THAT(minimised.drawn, ElementsAre(standin::DrawnIcon{minimised.erasedWith[0], icon, x, y}));

    EXPECT_EQ(dragIcon, icon);
    EXPECT_EQ(standin::LiveGdiObjects(), live) << "device contexts leaked";
    EXPECT_THAT(standin::TakeGdiFaults(), IsEmpty());
}

using StartTest = PadTest;

// The two files are treated differently when absent: alias.pgc is created without a word, while a
// missing vorl.pgp is reported and ends the start before the main dialog.
TEST_F(StartTest, WithoutAnAliasFileTheProgramEndsAfterSayingSo) {
    User({"::ok"});
    EXPECT_FALSE(App().InitInstance());
    EXPECT_THAT(BoxTexts(), ElementsAre("打开文件失败：" + ExeDir() + "vorl.pgp"));
    EXPECT_TRUE(standin::ShownDialogs().empty());
    EXPECT_TRUE(std::filesystem::exists(WorkPath("alias.pgc")));
    EXPECT_FALSE(UserFailed()) << UserFailure();
}

// Named pipes in the files' places, with nobody at their other ends: refused at once, as files that
// cannot be opened, instead of waiting for a writer.
TEST_F(StartTest, NamedPipesInTheFilesPlacesAreRefusedAtOnce) {
    ASSERT_EQ(mkfifo(WorkPath("alias.pgc").c_str(), 0644), 0);
    ASSERT_EQ(mkfifo(WorkPath("vorl.pgp").c_str(), 0644), 0);
    User({"::ok", "::ok"});
    EXPECT_FALSE(App().InitInstance());
    // An alias.pgc that cannot be opened is reported but does not stop the start; vorl.pgp is
    // tried next, and its failure does.
    EXPECT_THAT(BoxTexts(), ElementsAre("打开文件失败：" + ExeDir() + "alias.pgc",
                                        "打开文件失败：" + ExeDir() + "vorl.pgp"));
    EXPECT_TRUE(standin::ShownDialogs().empty());
    EXPECT_FALSE(UserFailed()) << UserFailure();
}

TEST_F(StartTest, TheMainDialogShowsTheFilesOfTheProgramsFolder) {
    WriteFile("vorl.pgp", kOldFile);
    WriteFile("alias.pgc", "\"LINE\"\r\n\"CIRCLE\"\r\n");
    User({"::escape"});
    // FALSE is also the result of a normal run: the dialog has already closed, and MFC is not to
    // start a message loop after it.
    EXPECT_FALSE(App().InitInstance());
    ASSERT_EQ(standin::ShownDialogs().size(), 1u);
    const standin::ShownDialog& shown = standin::ShownDialogs()[0];
    EXPECT_EQ(shown.caption, "VORL 别名编辑");
    // The first tab shows the aliases, so SH from the same file is not among the rows.
    EXPECT_THAT(shown.opened.Control(IDC_LIST)->items, ElementsAre("L | LINE"));
    EXPECT_THAT(shown.opened.Control(IDC_TAB)->items, ElementsAre("命令别名", "框架命令"));
    // Confirmation starts switched on, which is why scripts that want no questions uncheck 1005
    // first.
    EXPECT_EQ(shown.opened.Control(IDC_CONFIRM)->check, BST_CHECKED);
    EXPECT_EQ(std::string(App().m_strPgpPath), ExeDir() + "vorl.pgp");
    // The command list keeps the order of the file; sorting happens in the entry dialog's list.
    EXPECT_THAT(Commands(), ElementsAre("LINE", "CIRCLE"));
    // The pointer to the main window must not outlive the dialog it referred to.
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
}

} // namespace
