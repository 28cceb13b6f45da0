// The alias file: the reader on every kind of line, merging on import, failures that change
// nothing, the writer's exact bytes, round trips and a failed write.
#include "pad_test.h"

#include "standin/filefaults.h"

#include <winerror.h>

#include <array>

namespace {

using padtest::PadTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using Rows = std::vector<std::string>;

// Tests name the same file in two ways: WriteFile and ReadFile take a name relative to the work
// folder, while the application is given the Windows path from PgpPath.
class AliasFileTest : public PadTest {
protected:
    std::string PgpPath(std::string_view name = "vorl.pgp") const { return WindowsWorkPath(name); }

    // Loads bytes as a file; the boxes it shows must be answered by `answers`.
    BOOL Load(std::string_view bytes, std::initializer_list<std::string_view> answers = {}) {
        WriteFile("vorl.pgp", bytes);
        // The answers are queued before the load because the box comes up while LoadPgpFile is
        // still running.
        if (answers.size() != 0)
            User(answers);
        return App().LoadPgpFile(PgpPath().c_str());
    }
};

TEST_F(AliasFileTest, ReaderTakesEachKindOfLine) {
    // Expected rows use the notation of Aliases() and ShellCmds(): "alias=command" for an alias,
    // and four fields joined by "|" for a shell command, the last being its prompt.
    struct Case {
        const char* line;
        BOOL result;
        Rows aliases;
        Rows shellCmds;
    };
    // An alias line has two fields, the second starting with an asterisk; a shell line has five,
    // so exactly four commas. Lines of one, three, four or six fields are refused. Blanks at the
    // start of a field go and those before a comma stay, except that the prompt loses its trailing
    // ones too. A prompt without an asterisk is read as empty, and whatever follows the fourth
    // comma is ignored.
    const Case cases[] = {
        {"L,*LINE", TRUE, {"L=LINE"}, {}},
        {"L , *LINE", TRUE, {"L =LINE"}, {}}, // the blank before a comma stays
        {"L,* LINE", TRUE, {"L= LINE"}, {}},  // after the asterisk too
        {" \tL,*LINE \t", TRUE, {"L=LINE"}, {}},
        {"L,*", TRUE, {"L="}, {}},
        {",*LINE", TRUE, {"=LINE"}, {}},
        {"[X],*LINE", TRUE, {"[X]=LINE"}, {}}, // only ";" starts a comment
        {"别名,*命令", TRUE, {"别名=命令"}, {}},
        {"NOTEPAD,NOTEPAD.EXE,1,*File to edit: ,", TRUE, {}, {"NOTEPAD|NOTEPAD.EXE|1|File to edit:"}},
        {"NOTEPAD,NOTEPAD.EXE,1,File,", TRUE, {}, {"NOTEPAD|NOTEPAD.EXE|1|"}},
        {"SH,START,1,*Command: ,junk", TRUE, {}, {"SH|START|1|Command:"}},
        {"A,,,,", TRUE, {}, {"A|||"}},
        {"A , B ,1 , *P ,", TRUE, {}, {"A |B |1 |P"}},
        {"DIR,CMD /C DIR,8,*Folder *name:,", TRUE, {}, {"DIR|CMD /C DIR|8|Folder *name:"}},
        {"; comment,*LINE", TRUE, {}, {}},
        {"  ;L,*LINE", TRUE, {}, {}},
        {"   ", TRUE, {}, {}},
        {"", TRUE, {}, {}},
        {"[General]", FALSE, {}, {}},
        {"NOTEPAD,NOTEPAD.EXE,1,*File to edit:", FALSE, {}, {}}, // an alias line of 4 fields
        {",", FALSE, {}, {}},
        {"L,", FALSE, {}, {}},
        {"A,B,*LINE", FALSE, {}, {}},
        {"A,B,C,", FALSE, {}, {}},
        {"A,B,C,D,E,", FALSE, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        padtest::ResetUser();
        // A refused line leaves the tables as they were, so without this reset the rows of an
        // earlier case would turn up where empty tables are expected.
        padtest::ResetApp(App());
        // Only a refused line brings up a box, so only those cases queue an "::ok".
        BOOL result = c.result ? Load(std::string("; head\r\n") + c.line + "\r\n")
                               : Load(std::string("; head\r\n") + c.line + "\r\n", {"::ok"});
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(Aliases(), c.aliases);
        EXPECT_EQ(ShellCmds(), c.shellCmds);
        if (c.result)
            EXPECT_THAT(BoxTexts(), IsEmpty());
        else
            EXPECT_THAT(BoxTexts(), ElementsAre("信息有误，请检查文件:" + PgpPath()));
        EXPECT_FALSE(UserFailed()) << UserFailure();
    }
}

TEST_F(AliasFileTest, PlainLoadReplacesTheTablesAndKeepsDuplicates) {
    // These rows are there to be replaced. A load that appended would list OLD=OLDCMD and OLDSH
    // ahead of the file's rows.
    App().SetAlias("OLD", "OLDCMD", SET_APPEND, 0);
    App().SetShellCmd("OLDSH", "X", "0", "", SET_APPEND, 0);
    ASSERT_TRUE(Load("; [Operating System Commands]\r\n"
                     "\r\n"
                     "SH,START,1,*Command:,\r\n"
                     "\r\n"
                     "; [VORL Command Aliases]\r\n"
                     "L,*LINE\n" // a line end without CR is read as well
                     "l,*PLINE\r\n"));
    // L and l differ only in case. A plain load keeps both in file order, whereas the merging load
    // in the next test would fold them into one row.
    EXPECT_THAT(Aliases(), ElementsAre("L=LINE", "l=PLINE"));
    EXPECT_THAT(ShellCmds(), ElementsAre("SH|START|1|Command:"));
    EXPECT_FALSE(App().m_bAliasesChanged);
    EXPECT_FALSE(App().m_bShellCmdsChanged);
}

TEST_F(AliasFileTest, ImportMergesByNameKeepingPositions) {
    App().SetAlias("L", "LINE", SET_APPEND, 0);
    App().SetAlias("C", "CIRCLE", SET_APPEND, 0);
    App().SetShellCmd("SH", "START", "1", "", SET_APPEND, 0);
    App().m_bMergeOnLoad = TRUE;
    ASSERT_TRUE(Load("x,*XLINE\r\n"
                     "l,*PLINE\r\n"
                     "X,*XL2\r\n"
                     "sh,START /MIN,2,*Cmd:,\r\n"
                     "NOTEPAD,NOTEPAD.EXE,1,*File:,\r\n"));
    // The name l matches L without regard to case and takes over its first place, with the new
    // spelling and command. The new name x goes to the end, and the later X then replaces that row
    // instead of adding a fourth. C is not in the file and stays as it was.
    EXPECT_THAT(Aliases(), ElementsAre("l=PLINE", "C=CIRCLE", "X=XL2"));
    EXPECT_THAT(ShellCmds(), ElementsAre("sh|START /MIN|2|Cmd:", "NOTEPAD|NOTEPAD.EXE|1|File:"));
}

TEST_F(AliasFileTest, EmptyFilesAndCommentsLoadAsEmptyTables) {
    for (const char* bytes : {"", "; only\r\n;comments\r\n\r\n", "\r\n\r\n   \t\r\n"}) {
        SCOPED_TRACE(bytes);
        // The row is put in anew each round, so the empty tables show that the load cleared them
        // and did not merely find nothing to add.
        App().SetAlias("OLD", "OLDCMD", SET_APPEND, 0);
        EXPECT_TRUE(Load(bytes));
        EXPECT_THAT(Aliases(), IsEmpty());
        EXPECT_THAT(ShellCmds(), IsEmpty());
    }
}

TEST_F(AliasFileTest, AFileThatCannotBeReadToItsEndChangesNothing) {
    App().SetAlias("OLD", "OLDCMD", SET_APPEND, 0);
    App().SetShellCmd("OLDSH", "X", "0", "", SET_APPEND, 0);
    App().m_strPgpPath = "C:\\before.pgp";
    // One valid row for each table. If the reader stored rows as it went, A or SH would show up in
    // the tables checked at the end.
    const std::string good = "A,*ALINE\r\nSH,START,1,*,\r\n";

    // A bad line in the middle: the lines before it are not kept either, plainly or merging.
    for (BOOL merge : {FALSE, TRUE}) {
        App().m_bMergeOnLoad = merge;
        EXPECT_FALSE(Load(good + "BAD LINE\r\nB,*BLINE\r\n", {"::ok"}));
    }
    // A file that is not there.
    User({"::ok"});
    EXPECT_FALSE(App().LoadPgpFile(PgpPath("missing.pgp").c_str()));
    // A read that fails half-way.
    WriteFile("vorl.pgp", good);
    // The failure is registered under the work folder's own path, while the load below names the
    // same file by its Windows path.
    standin::InjectFileFailure(WorkPath("vorl.pgp"), standin::FileOperation::Read, ERROR_READ_FAULT);
    User({"::ok"});
    EXPECT_FALSE(App().LoadPgpFile(PgpPath().c_str()));

    // Boxes are collected over all four loads: the bad line read plainly, the same line when
    // merging, the missing file and the read fault. The last text comes from the framework, so any
    // wording is accepted and its caption is checked instead.
    EXPECT_THAT(BoxTexts(),
                ElementsAre("信息有误，请检查文件:" + PgpPath(), "信息有误，请检查文件:" + PgpPath(),
                            "打开文件失败：" + PgpPath("missing.pgp"), ::testing::_));
    EXPECT_NE(standin::ShownMessageBoxes().back().caption, "命令别名"); // the framework's own box
    EXPECT_THAT(Aliases(), ElementsAre("OLD=OLDCMD"));
    EXPECT_THAT(ShellCmds(), ElementsAre("OLDSH|X|0|"));
    EXPECT_EQ(std::string(App().m_strPgpPath), "C:\\before.pgp");
    EXPECT_FALSE(UserFailed()) << UserFailure();
}

TEST_F(AliasFileTest, AnEmptyPathMeansTheFileInTheProgramsFolder) {
    WriteFile("vorl.pgp", "L,*LINE\r\n");
    WriteFile("other.pgp", "C,*CIRCLE\r\n");
    App().m_strPgpPath = "C:\\before.pgp";
    // A load by explicit path leaves m_strPgpPath alone. Only the empty path in the next load sets
    // it, to vorl.pgp beside the program, and that file's L row then replaces C.
    EXPECT_TRUE(App().LoadPgpFile(PgpPath("other.pgp").c_str()));
    EXPECT_EQ(std::string(App().m_strPgpPath), "C:\\before.pgp");
    EXPECT_TRUE(App().LoadPgpFile(""));
    EXPECT_EQ(std::string(App().m_strPgpPath), ExeDir() + "vorl.pgp");
    EXPECT_THAT(Aliases(), ElementsAre("L=LINE"));
}

TEST_F(AliasFileTest, WriterGivesTheExactBytes) {
    // Both headings are written even when there are no rows. The alias section comes last, so a
    // case with aliases alone can add its lines to this text, while shell rows belong in the
    // middle and need their bytes spelled out. An empty prompt is still written as "*," so that
    // the line keeps the five fields the reader needs.
    const std::string emptyFile = "; [Operating System Commands]\r\n\r\n\r\n; [VORL Command Aliases]\r\n\r\n";
    struct Case {
        Rows aliases; // alias=command
        std::vector<std::array<const char*, 4>> shellCmds;
        std::string bytes;
    };
    const Case cases[] = {
        {{}, {}, emptyFile},
        {{"L=LINE"}, {}, emptyFile + "L,*LINE\r\n"},
        {{},
         {{"NOTEPAD", "NOTEPAD.EXE", "1", "File to edit:"}},
         "; [Operating System Commands]\r\n\r\nNOTEPAD,NOTEPAD.EXE,1,*File to edit:,\r\n\r\n"
         "; [VORL Command Aliases]\r\n\r\n"},
        {{"L=LINE", "别名=命令"},
         {{"SH", "START", "1", ""}, {"A", "", "", ""}},
         "; [Operating System Commands]\r\n\r\nSH,START,1,*,\r\nA,,,*,\r\n\r\n"
         "; [VORL Command Aliases]\r\n\r\nL,*LINE\r\n别名,*命令\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        padtest::ResetUser();
        padtest::ResetApp(App());
        for (const std::string& row : c.aliases) {
            size_t equals = row.find('=');
            App().SetAlias(row.substr(0, equals).c_str(), row.substr(equals + 1).c_str(), SET_APPEND, 0);
        }
        for (const auto& s : c.shellCmds)
            App().SetShellCmd(s[0], s[1], s[2], s[3], SET_APPEND, 0);
        // Both flags are set by hand so that finding them FALSE after the write proves that the
        // writer cleared them.
        App().m_bAliasesChanged = App().m_bShellCmdsChanged = TRUE;
        User({"::ok"});
        EXPECT_TRUE(App().WritePgpFile(PgpPath().c_str(), nullptr));
        EXPECT_EQ(ReadFile("vorl.pgp"), c.bytes);
        EXPECT_FALSE(App().m_bAliasesChanged);
        EXPECT_FALSE(App().m_bShellCmdsChanged);
        EXPECT_THAT(BoxTexts(), ElementsAre("别名文件已保存，并且当前命令已刷新！"));
        EXPECT_FALSE(UserFailed()) << UserFailure();
    }
}

TEST_F(AliasFileTest, WrittenTablesReadBackTheSame) {
    App().SetAlias("L ", "LINE", SET_APPEND, 0); // a blank before the comma survives
    // The writer puts its own asterisk before the command, giving "[X],**STAR". The reader takes
    // off one, so the command's own asterisk comes back.
    App().SetAlias("[X]", "*STAR", SET_APPEND, 0);
    App().SetAlias("别名", "命令 二", SET_APPEND, 0);
    // This differs from "L " only in case and must return as a separate row, which a merging load
    // would not allow.
    App().SetAlias("l ", "DUPLICATE", SET_APPEND, 0);
    App().SetShellCmd("NOTEPAD", "NOTEPAD.EXE", "1", "File to edit:", SET_APPEND, 0);
    App().SetShellCmd("A", "", "", "", SET_APPEND, 0);
    App().SetShellCmd("DIR", "CMD /C DIR", "15", "Folder *name:", SET_APPEND, 0);
    const Rows aliases = Aliases();
    const Rows shellCmds = ShellCmds();
    User({"::ok"});
    ASSERT_TRUE(App().WritePgpFile(PgpPath().c_str(), nullptr));
    // The tables are emptied between writing and loading, so the rows compared below can only have
    // come from the file.
    padtest::ResetApp(App());
    ASSERT_TRUE(App().LoadPgpFile(PgpPath().c_str()));
    EXPECT_EQ(Aliases(), aliases);
    EXPECT_EQ(ShellCmds(), shellCmds);
}

TEST_F(AliasFileTest, AFailedWriteKeepsTheOldFileAndTheFlags) {
    const std::string old = "; the file before\r\nOLD,*OLDCMD\r\n";
    WriteFile("vorl.pgp", old);
    App().SetAlias("L", "LINE", SET_APPEND, 0);
    App().m_bAliasesChanged = App().m_bShellCmdsChanged = TRUE;
    standin::InjectFileFailure(WorkPath("vorl.pgp"), standin::FileOperation::Write, ERROR_DISK_FULL);
    User({"::ok"});
    EXPECT_FALSE(App().WritePgpFile(PgpPath().c_str(), nullptr));
    EXPECT_EQ(ReadFile("vorl.pgp"), old);
    // The flags must outlive the failure, since the changes are still not in the file.
    EXPECT_TRUE(App().m_bAliasesChanged);
    EXPECT_TRUE(App().m_bShellCmdsChanged);
    // This is an ASSERT because the next line indexes the first box. The framework chooses the
    // wording, so the test only rules out the success message.
    ASSERT_THAT(BoxTexts(), SizeIs(1)); // the framework's message for the full disk, not 115
    EXPECT_NE(BoxTexts()[0], "别名文件已保存，并且当前命令已刷新！");
    EXPECT_FALSE(UserFailed()) << UserFailure();
}

TEST_F(AliasFileTest, AFileThatCannotBeCreatedIsReported) {
    App().m_bAliasesChanged = TRUE;
    // Opening a file for writing does not create its folder, so this fails before a byte is
    // written. Unlike the full disk above, it is reported with the application's own message
    // naming the path.
    const std::string path = PgpPath("no such folder\\vorl.pgp");
    User({"::ok"});
    EXPECT_FALSE(App().WritePgpFile(path.c_str(), nullptr));
    EXPECT_THAT(BoxTexts(), ElementsAre("打开文件失败：" + path));
    EXPECT_TRUE(App().m_bAliasesChanged);
    EXPECT_FALSE(UserFailed()) << UserFailure();
}

} // namespace
