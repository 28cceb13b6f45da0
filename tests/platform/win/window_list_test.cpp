// Windows and messages across processes, with a second process (window_peer.cpp).
#include "window_test_support.h"
#include "standin/testfiles.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// POSIX leaves this declaration to the program. It is used to start the peer with this process's
// environment.
extern char** environ;

using namespace windowtest;

namespace {

using Strings = std::vector<std::string>;

// Waits longer than any of these exchanges takes; only a hang reaches it.
constexpr int kPatience = 20000;

// Runs the peer program with its standard input and output on pipes, so a test can read its
// reports line by line and see how it ended. The object owns the process and both pipe ends. Once
// the process has been reaped, pid_ becomes 0, so that its number, which the system may give out
// again, is not used any more.
class Peer {
public:
    // A failure shows only indirectly: pid_ stays at -1, Line returns an empty string and Wait
    // returns -1.
    explicit Peer(const Strings& arguments) {
        int input[2], output[2];
        // Close-on-exec keeps the pipe ends out of every started program except where they are
        // duplicated onto 0 and 1 below. A peer that inherited the write end of its own input
        // would never see that input end.
        if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], 0);
        posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        std::vector<char*> argv;
        std::string program = WIN_WINDOW_PEER;
        argv.push_back(program.data());
        // posix_spawn wants pointers to writable text, so the arguments are copied. The copies
        // must stay in place, unchanged, until the call has returned.
        Strings copies = arguments;
        for (std::string& argument : copies)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        // posix_spawn returns an error number instead of setting errno, so anything but 0 is a
        // failure.
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The peer has its own duplicates of these two ends. If this process kept output[1] open,
        // reading would not report the end of the output after the peer is gone.
        close(input[0]);
        close(output[1]);
        input_ = input[1];
        output_ = output[0];
    }
    // Closing the input first lets a peer that waits for its end finish by itself. One that is
    // still running after the patience is killed and then reaped, so that no zombie remains. A
    // peer already waited for has pid_ 0 and skips this.
    ~Peer() {
        CloseInput();
        if (pid_ > 0 && Wait() < 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (output_ >= 0)
            close(output_);
    }
    // A copy would close the same descriptors and reap the same process a second time.
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    pid_t Pid() const { return pid_; }

    // The next line of its output; empty when it ends or takes too long.
    std::string Line() {
        // One read may bring several lines or part of one, so bytes wait in buffered_ until a
        // newline is there. If \"a\\nb\\n\" arrives at once, the first call returns \"a\" and the
        // next returns \"b\" without reading.
        for (;;) {
            if (size_t end = buffered_.find('\n'); end != std::string::npos) {
                std::string line = buffered_.substr(0, end);
                buffered_.erase(0, end + 1);
                return line;
            }
            pollfd ready{output_, POLLIN, 0};
            // The limit applies to each wait for more bytes, not to the line as a whole.
            if (poll(&ready, 1, kPatience) <= 0)
                return {};
            char block[4096];
            ssize_t length = read(output_, block, sizeof block);
            if (length <= 0)
                return {};
            buffered_.append(block, static_cast<size_t>(length));
        }
    }

    // The handle a "window" command printed.
    HWND Handle() {
        std::string line = Line();
        // The prefix \"handle \" is 7 characters long, and the number after it is hexadecimal
        // without a prefix, as Hex writes it.
        if (line.rfind("handle ", 0) != 0)
            return nullptr;
        return reinterpret_cast<HWND>(static_cast<uintptr_t>(std::strtoull(line.c_str() + 7, nullptr, 16)));
    }

    void CloseInput() {
        if (input_ >= 0)
            close(input_);
        // Marks the descriptor as closed, so that the destructor's call after an explicit one does
        // nothing.
        input_ = -1;
    }

    // Its exit status, or -1 when it does not end in time.
    int Wait() {
        if (pid_ <= 0)
            return -1;
        // waitpid has no time limit, so the process is polled every 10 milliseconds.
        for (int waited = 0; waited < kPatience; waited += 10) {
            int status = 0;
            pid_t done = waitpid(pid_, &status, WNOHANG);
            if (done == pid_) {
                pid_ = 0;
                // A death by signal is reported the way a shell does it: 128 plus the signal
                // number, so SIGKILL gives 137.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            usleep(10000);
        }
        return -1;
    }

    void Kill() {
        kill(pid_, SIGKILL);
        // Waiting here makes sure that the process is gone before the caller looks at what it left
        // behind.
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }

private:
    // Positive while the process has still to be reaped, 0 afterwards, -1 if it was never started.
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string buffered_;
};

std::string Hex(HWND window) {
    char text[32];
    std::snprintf(text, sizeof text, "%lx", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(window)));
    return text;
}

// The list travels to the callback through its LPARAM, because a lambda that captures cannot
// become a plain callback. Returning TRUE keeps the enumeration going.
std::vector<HWND> TopLevelWindows() {
    std::vector<HWND> windows;
    EnumWindows(
        [](HWND window, LPARAM list) {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
}

class WindowsAcrossProcesses : public WindowTest {};

TEST_F(WindowsAcrossProcesses, MessageNamesHaveOneNumberInEveryProcess) {
    EXPECT_EQ(RegisterWindowMessageA("First"), 0xC000u); // a fresh root numbers from the start
    UINT alias = RegisterWindowMessageA("AliasEditMSG");
    EXPECT_EQ(alias, 0xC001u);
    // The peer prints the numbers in decimal. The first two names differ only in case, so they
    // must give the number that this process already holds.
    Peer peer({"register", "AliasEditMSG", "aliaseditmsg", "Other"});
    EXPECT_EQ(peer.Line(), std::to_string(alias));
    EXPECT_EQ(peer.Line(), std::to_string(alias));
    std::string other = peer.Line();
    EXPECT_EQ(other, std::to_string(0xC002));
    EXPECT_EQ(peer.Wait(), 0);
    EXPECT_EQ(std::to_string(RegisterWindowMessageA("OTHER")), other);

    // The file keeps the spelling that registered a name first; \"OTHER\" added no line.
    EXPECT_EQ(standin::FileText(standin::MessageNameFile()), "C000 First\nC001 AliasEditMSG\nC002 Other\n");

    const std::string longest(255, 'n');
    struct Case {
        const char* name;
        const char* text;
        bool valid;
    } cases[] = {
        {"null", nullptr, false},     {"empty", "", false},       {"line break", "a\nb", false},
        {"too long", nullptr, false}, {"longest", nullptr, true}, {"two-byte", "别名消息", true},
    };
    const std::string tooLong(256, 'n');
    // Rows 3 and 4 are \"too long\" and \"longest\", filled in here from strings of 256 and 255
    // characters, so the row order must not change without these indexes.
    cases[3].text = tooLong.c_str();
    cases[4].text = longest.c_str();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UINT number = RegisterWindowMessageA(c.text);
        EXPECT_EQ(number != 0, c.valid);
        if (c.valid) {
            EXPECT_GE(number, 0xC000u);
            EXPECT_LE(number, 0xFFFFu);
            EXPECT_EQ(RegisterWindowMessageA(c.text), number);
        } else {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        }
    }
}

TEST_F(WindowsAcrossProcesses, AnotherProcesssWindowIsFoundAndRead) {
    HWND ours = Make("Ours", WS_OVERLAPPEDWINDOW);
    Peer peer({"window", "VORLApplicationWindow", "VORL 2009 - 测试", "pump"});
    // Reading the handle also waits until the peer has created its window, which therefore is
    // newer than ours.
    HWND theirs = peer.Handle();
    ASSERT_NE(theirs, nullptr);

    EXPECT_TRUE(IsWindow(theirs));
    EXPECT_EQ(FindWindowA("VORLApplicationWindow", nullptr), theirs);
    EXPECT_EQ(FindWindowA("vorlapplicationwindow", "vorl 2009 - 测试"), theirs);
    EXPECT_EQ(FindWindowA("VORLApplicationWindow", "2009"), nullptr); // the whole title must match
    EXPECT_EQ(FindWindowA(kTestClass, "Ours"), ours);
    char text[256];
    EXPECT_EQ(GetClassNameA(theirs, text, sizeof text), 21);
    EXPECT_STREQ(text, "VORLApplicationWindow");
    // The size counts the terminator, so 5 bytes hold 4 characters.
    EXPECT_EQ(GetClassNameA(theirs, text, 5), 4);
    EXPECT_STREQ(text, "VORL");
    // Lengths are in bytes: 12 for \"VORL 2009 - \" and 2 for each of the two Chinese characters.
    EXPECT_EQ(GetWindowTextA(theirs, text, sizeof text), 16);
    EXPECT_STREQ(text, "VORL 2009 - 测试");
    EXPECT_EQ(GetWindowTextLengthA(theirs), 16);
    DWORD process = 0;
    EXPECT_NE(GetWindowThreadProcessId(theirs, &process), 0u);
    EXPECT_EQ(process, static_cast<DWORD>(peer.Pid()));

    // The newer window is on top, in both processes' view.
    std::vector<HWND> windows = TopLevelWindows();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows, (std::vector<HWND>{theirs, ours}));
    EXPECT_EQ(GetTopWindow(nullptr), theirs);
    EXPECT_EQ(GetWindow(theirs, GW_HWNDNEXT), ours);
    EXPECT_EQ(GetWindow(ours, GW_HWNDPREV), theirs);
    {
        // A third process must report the same windows in the same order, top first.
        Peer observer({"enumerate"});
        EXPECT_EQ(observer.Line(), "window " + Hex(theirs) + " VORLApplicationWindow|VORL 2009 - 测试");
        EXPECT_EQ(observer.Line(), "window " + Hex(ours) + " " + kTestClass + "|Ours");
        Peer finder({"find", kTestClass, "-"});
        EXPECT_EQ(finder.Line(), "found " + Hex(ours));
    }
    // A title change is seen by the other process; bringing ours to the top reorders both views.
    SetWindowTextA(ours, "Ours 2");
    SetWindowPos(ours, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    {
        Peer observer({"enumerate"});
        EXPECT_EQ(observer.Line(), "window " + Hex(ours) + " " + kTestClass + "|Ours 2");
    }

    // Another process's window is only read and posted to here.
    SetLastError(0);
    EXPECT_FALSE(DestroyWindow(theirs));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(SendMessageA(theirs, WM_USER, 0, 0), 0);
    EXPECT_FALSE(SetWindowTextA(theirs, "x"));

    // Closed, its window leaves the list.
    EXPECT_TRUE(PostMessageA(theirs, WM_CLOSE, 0, 0));
    // 16 is WM_CLOSE. The list is checked only after the peer has exited, when its window must be
    // gone.
    EXPECT_EQ(peer.Line(), "message 16 0 0");
    EXPECT_EQ(peer.Line(), "quit");
    EXPECT_EQ(peer.Wait(), 0);
    EXPECT_FALSE(IsWindow(theirs));
    EXPECT_EQ(FindWindowA("VORLApplicationWindow", nullptr), nullptr);
    DestroyWindow(ours);
}

TEST_F(WindowsAcrossProcesses, PostedMessagesReachTheOtherProcesssQueue) {
    UINT aliasEdit = RegisterWindowMessageA("AliasEditMSG");
    Peer host({"window", "VORLApplicationWindow", "VORL 2009", "pump"});
    HWND theirs = host.Handle();
    ASSERT_NE(theirs, nullptr);
    ASSERT_TRUE(PostMessageA(theirs, aliasEdit, 100, 100));
    EXPECT_EQ(host.Line(), "message " + std::to_string(aliasEdit) + " 100 100");

    // And the other way: a post into this process waits in its queue until read.
    HWND ours = Make("Ours", WS_OVERLAPPEDWINDOW);
    Peer editor({"post", Hex(ours), std::to_string(aliasEdit), "100", "-7", "1"});
    EXPECT_EQ(editor.Line(), "posted 1 failed 0 error 0");
    Log().clear();
    // The message comes from another process, so the test waits for it before it peeks without
    // blocking.
    ASSERT_TRUE(standin::WaitForPostedMessage(kPatience));
    MSG message{};
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.hwnd, ours);
    EXPECT_EQ(message.message, aliasEdit);
    EXPECT_EQ(message.wParam, 100u);
    // A negative lParam must keep its sign on the way between the processes.
    EXPECT_EQ(message.lParam, -7);
    DispatchMessageA(&message);
    EXPECT_EQ(Log().size(), 1u);

    PostMessageA(theirs, WM_CLOSE, 0, 0);
    EXPECT_EQ(host.Line(), "message 16 0 0");
    EXPECT_EQ(host.Wait(), 0);
    DestroyWindow(ours);
}

TEST_F(WindowsAcrossProcesses, WindowsOfEndedProcessesAreIgnored) {
    Peer peer({"window", "EndedClass", "VORL 2009", "idle"});
    HWND theirs = peer.Handle();
    ASSERT_NE(theirs, nullptr);
    ASSERT_EQ(FindWindowA("EndedClass", nullptr), theirs);
    // An entry is named by its handle in 16 hexadecimal digits: a handle of nine digits gets seven
    // zeros in front.
    std::string entry = standin::WindowListFolder() + "/" + std::string(16 - Hex(theirs).size(), '0') +
                        Hex(theirs) + ".window";
    ASSERT_TRUE(std::filesystem::exists(entry));

    peer.Kill(); // no chance to remove its entry
    // The entry is still on disk, so the calls below can tell that the window is gone only by
    // noticing that its process has ended.
    EXPECT_TRUE(std::filesystem::exists(entry));
    EXPECT_FALSE(IsWindow(theirs));
    EXPECT_EQ(FindWindowA("EndedClass", nullptr), nullptr);
    char text[32] = "unchanged";
    EXPECT_EQ(GetClassNameA(theirs, text, sizeof text), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    SetLastError(0);
    EXPECT_FALSE(PostMessageA(theirs, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_TRUE(TopLevelWindows().empty());
    EXPECT_FALSE(std::filesystem::exists(entry)) << "an enumeration removes what it finds ended";
}

TEST_F(WindowsAcrossProcesses, DamagedListEntriesAreIgnored) {
    std::string folder = standin::WindowListFolder();
    std::filesystem::create_directories(folder);
    // Process 1 lives, but not with this start time; the other entries are damaged or disagree
    // with their file name.
    const std::string wrongStart = "handle=0000000100000005\nprocess=1\nstarted=x\nthread=1\norder=1\n"
                                   "topmost=0\nclass=Forged\ntitle=VORL 2009\n";
    // An entry that is well formed but names an ended process is removed, and so is such a
    // process's inbox. What cannot be read, or names another handle than its file does, is ignored
    // but left in place.
    struct Case {
        const char* name;
        std::string text;
        bool removed;
    } cases[] = {
        {"0000000100000005.window", wrongStart, true},
        {"0000000100000006.window", "not an entry at all", false},
        {"0000000100000007.window", wrongStart, false}, // another window's entry under this name
        {"0000000100000008.window", "", false},
        {"1-x.inbox", "", true}, // the inbox of an ended process
    };
    for (const Case& c : cases)
        WriteFile(folder + "/" + c.name, c.text);
    HWND ours = Make("Ours", WS_OVERLAPPEDWINDOW);
    EXPECT_EQ(TopLevelWindows(), (std::vector<HWND>{ours}));
    EXPECT_EQ(FindWindowA("Forged", nullptr), nullptr);
    EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(0x0000000100000005)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::filesystem::exists(folder + "/" + c.name), !c.removed);
    }
    DestroyWindow(ours);
}

TEST_F(WindowsAcrossProcesses, DamagedMessageNamesAreSkippedAndKept) {
    // The last line has no newline, so the registration must end it before adding its own. C005 is
    // the highest number in use, which makes C006 the next; \"garbage\" is not a valid line and so
    // gives that name no number.
    WriteFile(standin::MessageNameFile(), "garbage\nC005 Known\nZZZZ bad\n1234 low\nC00");
    EXPECT_EQ(RegisterWindowMessageA("known"), 0xC005u);
    EXPECT_EQ(RegisterWindowMessageA("garbage"), 0xC006u);
    EXPECT_EQ(standin::FileText(standin::MessageNameFile()),
              "garbage\nC005 Known\nZZZZ bad\n1234 low\nC00\nC006 garbage\n");
}

TEST_F(WindowsAcrossProcesses, PostingNeverWaitsForAReceiverThatDoesNotRead) {
    HWND ours = Make("Ours", WS_OVERLAPPEDWINDOW);
    // More records than the pipe holds; this process reads none of them meanwhile.
    Peer sender({"post", Hex(ours), std::to_string(WM_USER), "1", "2", "5000"});
    std::string report = sender.Line();
    // A sender that blocked on the full pipe would not exit, and Wait would return -1.
    ASSERT_EQ(sender.Wait(), 0) << "the sender did not finish";
    long posted = -1, failed = -1;
    unsigned long error = 0;
    ASSERT_EQ(std::sscanf(report.c_str(), "posted %ld failed %ld error %lu", &posted, &failed, &error), 3)
        << report;
    EXPECT_GT(posted, 0);
    EXPECT_GT(failed, 0);
    EXPECT_EQ(error, static_cast<unsigned long>(ERROR_NOT_ENOUGH_QUOTA));
    Log().clear();
    // Each post reported as accepted must arrive, and none that was refused, so the two counts
    // agree exactly.
    EXPECT_EQ(standin::PumpWindowMessages(), static_cast<size_t>(posted));
    EXPECT_EQ(Log().size(), static_cast<size_t>(posted));
    EXPECT_EQ(Log().front().wParam, 1u);
    EXPECT_EQ(Log().front().lParam, 2);
    DestroyWindow(ours);
}

} // namespace
