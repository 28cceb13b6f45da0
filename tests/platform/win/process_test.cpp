// Process start: CreateProcess with waiting and exit codes, WinExec and ShellExecute of a program,
// the platform's codes for missing programs, the splitting of command lines, and documents opened
// with the "open" verb.
#include <windows.h>
#include <standin/codepage.h>
#include <standin/paths.h>
#include <standin/process.h>
#include <standin/replacefile.h>
#include <standin/testfixture.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Runs a small child program, WinChild.exe, and checks what it leaves behind: its exit code or the
// file it writes. Documents opened through the shell are seen in two ways, in the shell open log
// and through a hook that adds each file name to hooked_.
class ProcessTest : public standin::PlatformTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(standin::LinuxToWindowsPath(std::string(WIN_TEST_MODULES) + "/WinChild.exe", program_));
        // The log is kept by the platform layer and not by the fixture, so records of an earlier
        // test would upset the counts.
        standin::ClearShellOpenLog();
        // The hook holds a pointer to this fixture, so TearDown must remove it before the fixture
        // is destroyed.
        standin::SetShellOpenHook(
            [this](const standin::ShellOpenRecord& record) { hooked_.push_back(record.file); });
    }
    void TearDown() override { standin::SetShellOpenHook(nullptr); }

    // Adds the quotes and escapes nothing, so the text must hold no quote and must not end in a
    // backslash, which would escape the closing one.
    std::string Quoted(const std::string& text) const { return "\"" + text + "\""; }

    // The file's content once it exists, waiting up to ten seconds for a process that writes it.
    static std::string AwaitFile(const std::string& linuxPath) {
        std::string content;
        for (int tries = 0; tries < 1000; ++tries) {
            // The file exists before its text is complete, so the final newline is the sign that
            // the child has finished its line. That suits callers expecting a single line; with
            // several, a read could end at an earlier newline.
            if (standin::ReadFileContents(linuxPath, content) && !content.empty() && content.back() == '\n')
                return content;
            // 1000 tries of 10 ms each make up the ten seconds.
            usleep(10000);
        }
        // After the last try this gives whatever was read, so the caller's comparison fails and
        // shows it.
        return content;
    }

    // Runs the command line to its end; gives the exit code.
    DWORD Run(std::string commandLine, const char* currentDirectory = nullptr) {
        // The command line is taken by value because CreateProcessA asks for a writable buffer,
        // and data() of this copy provides one.
        STARTUPINFOA startup = {};
        PROCESS_INFORMATION process = {};
        EXPECT_TRUE(CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   currentDirectory, &startup, &process))
            << commandLine;
        EXPECT_EQ(WaitForSingleObject(process.hProcess, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
        // Starts as STILL_ACTIVE, so that a query which fails to write cannot pass for exit code
        // 0.
        DWORD exitCode = STILL_ACTIVE;
        EXPECT_TRUE(GetExitCodeProcess(process.hProcess, &exitCode));
        // The process and thread handles are separate, and each has to be closed.
        EXPECT_TRUE(CloseHandle(process.hProcess));
        EXPECT_TRUE(CloseHandle(process.hThread));
        return exitCode;
    }

    std::string program_;
    std::vector<std::string> hooked_;
};

TEST_F(ProcessTest, CreateProcessStartsTheProgramWithItsArguments) {
    std::string out = WorkPath("out.txt");
    // As the child's command line this reads: plain "two words" a\"b "c\\" 中文. The escaped quote
    // stays a character, and the two backslashes before the closing quote become one. The child
    // writes one argument to a line. The output path goes in without quotes, so it must hold no
    // blanks.
    EXPECT_EQ(Run(Quoted(program_) + " write " + out + " plain \"two words\" a\\\"b \"c\\\\\" 中文"), 0u);
    std::string content;
    ASSERT_TRUE(standin::ReadFileContents(out, content));
    EXPECT_EQ(content, "plain\ntwo words\na\"b\nc\\\n中文\n");
}

TEST_F(ProcessTest, ExitCodesAndWaiting) {
    EXPECT_EQ(Run(Quoted(program_) + " exit 7"), 7u);
    EXPECT_EQ(Run(Quoted(program_) + " exit 0"), 0u);

    // The child has to outlast the checks up to the 20 ms wait, which expect it to be still
    // running.
    std::string commandLine = Quoted(program_) + " sleep 3000";
    STARTUPINFOA startup = {};
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &process));
    // The process and its first thread share one id here, but they have two different handles.
    EXPECT_EQ(process.dwProcessId, process.dwThreadId);
    EXPECT_NE(process.dwProcessId, GetCurrentProcessId());
    EXPECT_NE(process.hProcess, process.hThread);
    DWORD exitCode = 0;
    EXPECT_TRUE(GetExitCodeProcess(process.hProcess, &exitCode));
    EXPECT_EQ(exitCode, static_cast<DWORD>(STILL_ACTIVE));
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 20), static_cast<DWORD>(WAIT_TIMEOUT));
    // The thread handle waits for the same process.
    EXPECT_EQ(WaitForSingleObject(process.hThread, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
    // The wait on the thread handle has seen the process end, so the exit code is now final.
    EXPECT_TRUE(GetExitCodeProcess(process.hProcess, &exitCode));
    EXPECT_EQ(exitCode, 0u);
    EXPECT_TRUE(CloseHandle(process.hProcess));
    EXPECT_TRUE(CloseHandle(process.hThread));
    // A closed handle is refused by all three calls: closing, waiting and asking for the exit
    // code.
    EXPECT_FALSE(CloseHandle(process.hProcess));
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 0), WAIT_FAILED);
    EXPECT_FALSE(GetExitCodeProcess(process.hProcess, &exitCode));
}

TEST_F(ProcessTest, ApplicationNameAndCurrentDirectory) {
    mkdir(WorkPath("sub").c_str(), 0755);
    // The program is named by the first argument of CreateProcessA, so the word "child" is not
    // looked up and merely fills the place of the program name. The relative output path is
    // resolved by the child in the folder it was started in.
    std::string commandLine = "child write relative.txt here";
    STARTUPINFOA startup = {};
    PROCESS_INFORMATION process = {};
    std::string folder = WindowsWorkPath("sub");
    ASSERT_TRUE(CreateProcessA(program_.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               folder.c_str(), &startup, &process));
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    std::string content;
    EXPECT_TRUE(standin::ReadFileContents(WorkPath("sub/relative.txt"), content));
    EXPECT_EQ(content, "here\n");
}

// A program name without quotes may hold blanks: the platform tries it at each blank in turn, and
// gives it ".exe" when it has no extension. The program's own arguments are split at that blank
// all the same, so the child sees "tools\child" as its command and answers 2.
TEST_F(ProcessTest, UnquotedProgramNamesWithBlanks) {
    mkdir(WorkPath("my tools").c_str(), 0755);
    // A hard link puts the program in a folder with a blank in its name without a copy; both
    // places must be on the same file system.
    ASSERT_EQ(link((std::string(WIN_TEST_MODULES) + "/WinChild.exe").c_str(),
                   WorkPath("my tools/child.exe").c_str()),
              0);
    // The name is tried up to "my" first, then up to "child", where adding ".exe" finds the file.
    // The child splits the same text at the first blank, so its arguments are "tools\child",
    // "exit" and "0". With quotes, in the next line, the name stays whole and the exit code 5
    // comes through.
    EXPECT_EQ(Run(WindowsWorkPath("my tools\\child") + " exit 0"), 2u);
    EXPECT_EQ(Run(Quoted(WindowsWorkPath("my tools\\child")) + " exit 5"), 5u);
}

TEST_F(ProcessTest, ProgramsThatCannotStart) {
    ASSERT_TRUE(standin::ReplaceFileContents(WorkPath("text.exe"), "not a program"));
    // Made executable, so that the start fails because of the content and not for lack of
    // permission.
    chmod(WorkPath("text.exe").c_str(), 0755);
    struct Case {
        std::string commandLine;
        DWORD createError;
        UINT winExecResult;
    };
    // WinExec reports errors as values below 32. ERROR_BAD_EXE_FORMAT is 193 and would read as
    // success, so a file that is no program gives ERROR_BAD_FORMAT, 11, instead.
    const Case cases[] = {
        {Quoted(WindowsWorkPath("absent.exe")), ERROR_FILE_NOT_FOUND, ERROR_FILE_NOT_FOUND},
        {Quoted(WindowsWorkPath("no folder\\absent.exe")), ERROR_PATH_NOT_FOUND, ERROR_PATH_NOT_FOUND},
        {"absent", ERROR_FILE_NOT_FOUND, ERROR_FILE_NOT_FOUND},
        {Quoted(WindowsWorkPath("text.exe")), ERROR_BAD_EXE_FORMAT, ERROR_BAD_FORMAT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        // A fresh writable copy for CreateProcessA; WinExec below takes the constant text of the
        // case.
        std::string commandLine = c.commandLine;
        STARTUPINFOA startup = {};
        PROCESS_INFORMATION process = {};
        SetLastError(0);
        EXPECT_FALSE(CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                    &startup, &process));
        EXPECT_EQ(GetLastError(), c.createError);
        EXPECT_EQ(WinExec(c.commandLine.c_str(), SW_SHOWNORMAL), c.winExecResult);
    }
    // This program does start in the other tests, so the failure can come from the missing folder
    // alone.
    std::string commandLine = Quoted(program_) + " exit 0";
    STARTUPINFOA startup = {};
    PROCESS_INFORMATION process = {};
    SetLastError(0);
    EXPECT_FALSE(CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                WindowsWorkPath("missing folder").c_str(), &startup, &process));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
}

TEST_F(ProcessTest, WinExecStartsWithoutWaiting) {
    std::string out = WorkPath("winexec.txt");
    UINT result = WinExec((Quoted(program_) + " write " + out + " started").c_str(), SW_SHOWNORMAL);
    // WinExec gives no handle to wait on; a result above 31 means started, and the child's file
    // shows that it ran.
    EXPECT_GT(result, 31u);
    EXPECT_EQ(AwaitFile(out), "started\n");
}

TEST_F(ProcessTest, ShellExecuteOfAProgram) {
    std::string out = WorkPath("shell.txt");
    // A null verb asks for the default one, which for a program must do the same as "open".
    for (const char* verb : {static_cast<const char*>(nullptr), "open"}) {
        SCOPED_TRACE(verb ? verb : "default verb");
        // Without this the second round could read the file left by the first and pass although no
        // child ran.
        unlink(out.c_str());
        HINSTANCE result = ShellExecuteA(nullptr, verb, program_.c_str(),
                                         ("write " + out + " \"by shell\"").c_str(), nullptr, SW_SHOWNORMAL);
        EXPECT_GT(reinterpret_cast<INT_PTR>(result), 32);
        EXPECT_EQ(AwaitFile(out), "by shell\n");
    }
    EXPECT_TRUE(standin::ShellOpenLog().empty()) << "a started program is not a document";

    struct Case {
        std::string file;
        const char* verb;
        INT_PTR result;
    };
    // A missing file and a missing folder are told apart, and a program has nothing registered for
    // "print". These results are 32 or less, the range that ShellExecuteA keeps for errors.
    const Case cases[] = {
        {WindowsWorkPath("absent.exe"), nullptr, SE_ERR_FNF},
        {WindowsWorkPath("no folder\\absent.exe"), nullptr, SE_ERR_PNF},
        {program_, "print", SE_ERR_NOASSOC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(
            reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, c.verb, c.file.c_str(), nullptr, nullptr, 1)),
            c.result);
    }
}

TEST_F(ProcessTest, OpeningADocumentIsRecorded) {
    ASSERT_TRUE(
        standin::ReplaceFileContents(WorkPath(reinterpret_cast<const char*>(u8"别名编辑.chm")), "help"));
    // The plain literal is in code page 936, as the Windows call expects, while the file itself
    // was made under its UTF-8 name.
    std::string help = WindowsWorkPath("别名编辑.chm");
    HINSTANCE result = ShellExecuteA(nullptr, "open", help.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    EXPECT_GT(reinterpret_cast<INT_PTR>(result), 32);
    ASSERT_EQ(standin::ShellOpenLog().size(), 1u);
    standin::ShellOpenRecord record = standin::ShellOpenLog()[0];
    EXPECT_EQ(record.verb, "open");
    EXPECT_EQ(record.file, help);
    EXPECT_EQ(record.show, SW_SHOWNORMAL);
    // The hook has run by the time ShellExecuteA returns, so no waiting is needed here.
    EXPECT_EQ(hooked_, std::vector<std::string>{help});

    // The default verb opens too; a relative name is found in the given folder.
    EXPECT_GT(reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, nullptr, "别名编辑.chm", "topic",
                                                      WindowsWorkPath("").c_str(), SW_SHOW)),
              32);
    ASSERT_EQ(standin::ShellOpenLog().size(), 2u);
    // The parameters are recorded with the document, although opening a document starts no program
    // of the test.
    EXPECT_EQ(standin::ShellOpenLog()[1].parameters, "topic");

    // Other processes' tests read the log file of the stand-in root.
    std::string log;
    ASSERT_TRUE(standin::ReadFileContents(Sandbox().Root() + "/shell-open.log", log));
    std::string helpUtf8;
    standin::Cp936ToUtf8(help, helpUtf8);
    // Just the first line is compared, since the second open has added its own by now. Its fields
    // are parted by tabs: the verb, the file in UTF-8, two that are empty for this call, and the
    // show value, 1 for SW_SHOWNORMAL.
    EXPECT_EQ(log.substr(0, log.find('\n') + 1), "open\t" + helpUtf8 + "\t\t\t1\n");

    struct Refused {
        std::string file;
        const char* verb;
        INT_PTR result;
    };
    // An existing document with another verb lacks an association, while a missing document and an
    // empty name both count as file not found.
    const Refused refused[] = {
        {help, "print", SE_ERR_NOASSOC},
        {WindowsWorkPath("missing.chm"), "open", SE_ERR_FNF},
        {"", "open", SE_ERR_FNF},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.file);
        EXPECT_EQ(
            reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, r.verb, r.file.c_str(), nullptr, nullptr, 1)),
            r.result);
    }
    EXPECT_EQ(standin::ShellOpenLog().size(), 2u) << "nothing recorded for a refused open";
}

// Backslashes are special just before a quote. An even number gives half as many and the quote
// opens or closes; an odd number gives half, rounded down, and a literal quote.
TEST(CommandLine, SplitsAsTheRuntimeDoes) {
    struct Case {
        const char* commandLine;
        std::vector<std::string> arguments;
    };
    // For example, two backslashes and a quote before "a b" give one backslash and a quoted blank,
    // while three before "a" give a backslash and a quote character. In "a\\b" no quote follows,
    // so both stay. A doubled quote inside quotes is one quote character, an empty pair is an
    // empty argument, and an empty line has no arguments at all, not even a program name.
    const Case cases[] = {
        {"prog a b", {"prog", "a", "b"}},
        {"  prog   a\tb  ", {"prog", "a", "b"}},
        {"\"C:\\My Tools\\prog.exe\" x", {"C:\\My Tools\\prog.exe", "x"}},
        {"prog \"a b\" c", {"prog", "a b", "c"}},
        {"prog a\"b c\"d", {"prog", "ab cd"}},
        {"prog \\\"a", {"prog", "\"a"}},
        {"prog \\\\\"a b\"", {"prog", "\\a b"}},
        {"prog a\\\\b", {"prog", "a\\\\b"}},
        {"prog \\\\\\\"a", {"prog", "\\\"a"}},
        {"prog \"a\"\"b\"", {"prog", "a\"b"}},
        {"prog \"\"", {"prog", ""}},
        {"C:\\a\\prog.exe \\\"x", {"C:\\a\\prog.exe", "\"x"}},
        {"prog 乗 a", {"prog", "乗", "a"}}, // the trail byte 0x5C is no backslash
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        EXPECT_EQ(standin::SplitCommandLine(c.commandLine), c.arguments);
    }
}

} // namespace
