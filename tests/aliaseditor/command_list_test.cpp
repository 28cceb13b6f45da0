// The command list: "alias.pgc" with its include files, the line rules, and appending a name.
#include "pad_test.h"

#include "standin/filefaults.h"
#include "standin/paths.h"

#include <winerror.h>

#include <filesystem>

namespace {

using padtest::PadTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using CommandListTest = PadTest;

// Copies the MFC array into a standard vector, which the gmock matchers can compare and print.
std::vector<std::string> Files(const CStringArray& files) {
    std::vector<std::string> paths;
    for (int i = 0; i < files.GetSize(); ++i)
        paths.emplace_back(files[i]);
    return paths;
}

TEST_F(CommandListTest, AMissingListIsCreatedEmpty) {
    App().LoadCommandList();
    EXPECT_TRUE(std::filesystem::exists(WorkPath("alias.pgc")));
    EXPECT_EQ(ReadFile("alias.pgc"), "");
    EXPECT_EQ(std::string(App().m_strPgcPath), ExeDir() + "alias.pgc");
    // The list itself is the first entry of m_commandFiles, ahead of any files it includes.
    EXPECT_THAT(Files(App().m_commandFiles), ElementsAre(ExeDir() + "alias.pgc"));
    EXPECT_THAT(Commands(), IsEmpty());
    EXPECT_THAT(BoxTexts(), IsEmpty());
}

TEST_F(CommandListTest, LinesGiveNamesInFileOrder) {
    WriteFile("alias.pgc", "\"LINE\"\r\n"
                           "\"LINE\"\r\n" // duplicates are kept
                           "/\"HIDDEN\"\r\n"
                           "/ a comment\r\n"
                           "  \t\"ZOOM\"  \r\n"
                           "\r\n"
                           "PLAIN\r\n"
                           "\"LINE\r\n" // the first and last characters go wherever the quotes are
                           "A\"B\r\n"
                           "\"命令\"\r\n"
                           "\"命\r\n"
                           "\"ARC\""); // no line end at the end
    App().LoadCommandList();
    // Lines are trimmed, and those starting with "/" or left empty give no name. A line with a
    // quote anywhere loses its first and last characters: "LINE without its closing quote gives
    // LIN, and A"B gives a lone quote. The unclosed 命 gives an empty name, so the character
    // removed at the end is a whole double-byte one, not a single byte.
    EXPECT_THAT(Commands(), ElementsAre("LINE", "LINE", "ZOOM", "PLAIN", "LIN", "\"", "命令", "", "ARC"));
    EXPECT_THAT(BoxTexts(), IsEmpty());
}

TEST_F(CommandListTest, IncludesAreReadAfterTheListOneLevelDeep) {
    std::filesystem::create_directories(WorkPath("sub"));
    WriteFile("alias.pgc", "\"LINE\"\r\n"
                           "#include \"more.pgc\"\r\n"
                           "\"CIRCLE\"\r\n"
                           "/#include \"ignored.pgc\"\r\n"
                           "   #include   \"sub\\deep.pgc\" \r\n");
    WriteFile("more.pgc", "\"ARC\"\r\n#include \"never.pgc\"\r\nPLINE\r\n");
    WriteFile("sub/deep.pgc", "\"ZOOM\"\r\n");
    // This file exists, so the absence of NEVER shows that an include inside an included file is
    // not followed, rather than that it could not be found.
    WriteFile("never.pgc", "\"NEVER\"\r\n");
    App().LoadCommandList();
    EXPECT_THAT(Files(App().m_commandFiles),
                ElementsAre(ExeDir() + "alias.pgc", ExeDir() + "more.pgc", ExeDir() + "sub\\deep.pgc"));
    // CIRCLE comes before ARC although its line stands after the include: the list's own names are
    // taken first, then each included file in the order of its include line.
    EXPECT_THAT(Commands(), ElementsAre("LINE", "CIRCLE", "ARC", "PLINE", "ZOOM"));
    EXPECT_THAT(BoxTexts(), IsEmpty());
}

TEST_F(CommandListTest, AnIncludeThatCannotBeReadStopsTheFilesAfterIt) {
    struct Case {
        const char* include;
        std::string shownPath;
    };
    // Without a pair of quotes the file name comes out empty, so the path to open is the program's
    // folder, which cannot be opened as a file.
    const Case cases[] = {
        {"#include more.pgc", ExeDir()},   // no quotes: the folder itself
        {"#include \"more.pgc", ExeDir()}, // one quote: the same
        {"#include \"gone.pgc\"", ExeDir() + "gone.pgc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.include);
        padtest::ResetUser();
        // The failing include stands between two good ones. ARC from the first is kept along with
        // LINE, and AFTER must not appear.
        WriteFile("alias.pgc", std::string("\"LINE\"\r\n#include \"first.pgc\"\r\n") + c.include +
                                   "\r\n#include \"after.pgc\"\r\n");
        WriteFile("first.pgc", "\"ARC\"\r\n");
        WriteFile("after.pgc", "\"AFTER\"\r\n");
        User({"::ok"});
        App().LoadCommandList();
        EXPECT_THAT(Commands(), ElementsAre("LINE", "ARC"));
        EXPECT_THAT(BoxTexts(), ElementsAre("打开文件失败：" + c.shownPath));
        EXPECT_EQ(standin::ShownMessageBoxes()[0].caption, "命令别名");
        EXPECT_FALSE(UserFailed()) << UserFailure();
    }
}

TEST_F(CommandListTest, AReadErrorIsReportedAndStopsLoading) {
    WriteFile("alias.pgc", "\"LINE\"\r\n#include \"more.pgc\"\r\n#include \"after.pgc\"\r\n");
    WriteFile("more.pgc", "\"ARC\"\r\n");
    WriteFile("after.pgc", "\"AFTER\"\r\n");
    standin::InjectFileFailure(WorkPath("more.pgc"), standin::FileOperation::Read, ERROR_READ_FAULT);
    User({"::ok"});
    App().LoadCommandList();
    // Names gathered before the failure stay, but neither the file that failed nor the one after
    // it adds any.
    EXPECT_THAT(Commands(), ElementsAre("LINE"));
    EXPECT_EQ(BoxTexts().size(), 1u); // the framework's message for the read error
    EXPECT_FALSE(UserFailed()) << UserFailure();

    // While the list itself is scanned for includes: no names at all.
    padtest::ResetUser();
    standin::InjectFileFailure(WorkPath("alias.pgc"), standin::FileOperation::Read, ERROR_READ_FAULT);
    User({"::ok"});
    App().LoadCommandList();
    // LINE from the first load is gone too, so a load that fails on the list itself does not leave
    // the earlier names standing.
    EXPECT_THAT(Commands(), IsEmpty());
    EXPECT_EQ(BoxTexts().size(), 1u);
    EXPECT_FALSE(UserFailed()) << UserFailure();
}

TEST_F(CommandListTest, AppendPutsTheQuotedNameOnALineOfItsOwn) {
    // The list has no line end after its last name, so an append that wrote only the name would
    // run the two together.
    WriteFile("alias.pgc", "\"LINE\"");
    const std::string path = ExeDir() + "alias.pgc";
    EXPECT_TRUE(AppendCommand(nullptr, path.c_str(), "NEWCMD"));
    EXPECT_TRUE(AppendCommand(nullptr, path.c_str(), "命令"));
    // The line break goes before the new name and not after it. Each append therefore leaves the
    // file without a final line end, ready for the next one.
    EXPECT_EQ(ReadFile("alias.pgc"), "\"LINE\"\r\n\"NEWCMD\"\r\n\"命令\"");
    App().LoadCommandList();
    EXPECT_THAT(Commands(), ElementsAre("LINE", "NEWCMD", "命令"));
    EXPECT_THAT(BoxTexts(), IsEmpty());
}

TEST_F(CommandListTest, AppendNeedsAnExistingWritableList) {
    // The handle stands for no real window. It only has to come back as the owner of the box.
    HWND owner = reinterpret_cast<HWND>(0x5678);
    const std::string missing = ExeDir() + "alias.pgc";
    // One answer for each of the two appends that fail below.
    User({"::ok", "::ok"});
    EXPECT_FALSE(AppendCommand(owner, missing.c_str(), "NEWCMD"));
    // Unlike LoadCommandList, which creates a missing list, AppendCommand leaves the folder as it
    // was.
    EXPECT_FALSE(std::filesystem::exists(WorkPath("alias.pgc")));

    WriteFile("alias.pgc", "\"LINE\"\r\n");
    standin::InjectFileFailure(WorkPath("alias.pgc"), standin::FileOperation::Write, ERROR_DISK_FULL);
    EXPECT_FALSE(AppendCommand(owner, missing.c_str(), "NEWCMD"));
    EXPECT_EQ(ReadFile("alias.pgc"), "\"LINE\"\r\n");

    // The count is asserted first because the checks below index the first box.
    ASSERT_EQ(standin::ShownMessageBoxes().size(), 2u);
    EXPECT_EQ(standin::ShownMessageBoxes()[0].text, "打开文件失败：" + missing);
    EXPECT_EQ(standin::ShownMessageBoxes()[0].owner, owner);
    EXPECT_FALSE(UserFailed()) << UserFailure();
}

TEST_F(CommandListTest, TheInstalledListKnowsTheHostsAndTheLibrarysCommands) {
    std::string folder;
    ASSERT_TRUE(standin::LinuxToWindowsPath(VORL_HOST_DIR, folder));
    // The program's folder is where alias.pgc is looked for, so moving the executable path makes
    // the load read the installed lists instead of the test's work folder.
    standin::SetExecutablePath(folder + "\\ShortcutPad.exe");
    App().LoadCommandList();
    // toolbelt.pgc is not named by the test. It is in the list of files because the installed
    // alias.pgc includes it.
    EXPECT_THAT(Files(App().m_commandFiles), ElementsAre(folder + "\\alias.pgc", folder + "\\toolbelt.pgc"));
    for (const char* name : {"LINE", "-LAYER", "ZOOM", "ATTOUT", "LAYCUR", "ALIASEDIT"})
        EXPECT_TRUE(App().IsKnownCommand(name)) << name;
    // Commands are known by their plain names, so the "c:" form of ATTOUT is not found even though
    // ATTOUT itself is.
    EXPECT_FALSE(App().IsKnownCommand("c:attout"));
    EXPECT_THAT(BoxTexts(), IsEmpty());
}

} // namespace
