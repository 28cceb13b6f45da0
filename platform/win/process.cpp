// Starting programs: CreateProcess, WinExec, waiting for a process and its exit code. Programs are
// ELF executables (or scripts) named by Windows paths and started with posix_spawn; the caller
// never waits unless it asks. A process nobody waits for is reaped by later calls.
#include "process_start.h"

#include <errhandlingapi.h>
#include <processthreadsapi.h>
#include <winerror.h>
#include <standin/codepage.h>
#include <standin/handles.h>
#include <standin/modules.h>
#include <standin/paths.h>
#include <standin/process.h>

#include <standin/transcript.h>
#include <standin/user_stream.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// Turns a Win32 start request into a child process and tracks the child until its exit status is
// collected. StartProgram finds the file, checks that it can run, splits the command line into
// arguments and spawns; CreateProcessA and WinExec translate its error code for their callers.
// Each child gets one ProcessState, which its handles share and which collects the status once for
// the wait and exit code calls. If the last share goes before the child's end has been noticed,
// the pid moves to the orphan list, which the next StartProgram sweeps.
extern char** environ;

namespace {

// Children whose handles are gone (or that never had one) and that are not reaped yet.
struct Orphans {
    std::mutex mutex;
    std::vector<pid_t> pids;
};

Orphans& TheOrphans() {
    // Allocated once and never deleted, so a ProcessState destroyed during program exit can still
    // add its pid.
    static Orphans* orphans = new Orphans;
    return *orphans;
}

void ReapOrphans() {
    Orphans& orphans = TheOrphans();
    std::lock_guard lock(orphans.mutex);
    // waitpid gives 0 while the child runs, which keeps it listed. A pid means it has just been
    // reaped and -1 that there is nothing to reap, and both remove the entry.
    std::erase_if(orphans.pids, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

void Adopt(pid_t pid) {
    Orphans& orphans = TheOrphans();
    std::lock_guard lock(orphans.mutex);
    orphans.pids.push_back(pid);
}

// A started process, shared by its process and thread handles.
class ProcessState {
public:
    explicit ProcessState(pid_t pid) : pid_(pid) {}
    ~ProcessState() {
        // Only a child that has not been reaped is handed over. After reaping, the kernel may give
        // the same pid to another process, so it must not be waited for again.
        if (!ended_)
            Adopt(pid_);
    }
    // A copy would hand the same pid to the orphans a second time.
    ProcessState(const ProcessState&) = delete;
    ProcessState& operator=(const ProcessState&) = delete;

    pid_t Pid() const { return pid_; }

    // Whether the process has ended, waiting for it when block is set.
    bool Ended(bool block) {
        std::lock_guard lock(mutex_);
        // The status can be collected only once, so later calls answer from the stored result and
        // do not touch the pid.
        if (ended_)
            return true;
        int status = 0;
        pid_t result;
        do
            result = waitpid(pid_, &status, block ? 0 : WNOHANG);
        while (result < 0 && errno == EINTR);
        // 0 comes only from the WNOHANG form and means the child is still running.
        if (result == 0)
            return false;
        ended_ = true;
        // With no status to collect, the process counts as ended with code 1, so that waiting
        // callers are released. A child killed by a signal gets 128 plus its number, as shells
        // report it: signal 9 gives 137.
        if (result < 0)
            exitCode_ = 1;
        else if (WIFEXITED(status))
            exitCode_ = static_cast<DWORD>(WEXITSTATUS(status));
        else
            exitCode_ = 128 + static_cast<DWORD>(WTERMSIG(status));
        return true;
    }

    // Reading exitCode_ after Ended returns true needs no lock, because it does not change once
    // ended_ is set. Codes stay below 256, so none can be confused with STILL_ACTIVE, which is
    // 259.
    DWORD ExitCode() { return Ended(false) ? exitCode_ : STILL_ACTIVE; }

private:
    std::mutex mutex_;
    pid_t pid_;
    // Guarded by mutex_ while the object is shared; goes from false to true once and never back.
    bool ended_ = false;
    DWORD exitCode_ = 0;
};

// The process and thread handles are separate objects over one ProcessState, so closing one leaves
// the other usable for waiting and for the exit code.
class ProcessHandle : public standin::HandleObject {
public:
    explicit ProcessHandle(std::shared_ptr<ProcessState> state) : state_(std::move(state)) {}
    ProcessState& State() { return *state_; }

private:
    std::shared_ptr<ProcessState> state_;
};

bool IsFile(const std::string& linuxPath) {
    struct stat info;
    return stat(linuxPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsFolder(const std::string& linuxPath) {
    struct stat info;
    return stat(linuxPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string Folder(const std::string& windowsPath) {
    size_t separator = standin::FindLastSeparator(windowsPath);
    // The separator is kept, so a file name can be appended directly and "Z:\tool.exe" yields the
    // root "Z:\" and not the bare drive. A name without a separator gives an empty string.
    return separator == std::string::npos ? std::string() : windowsPath.substr(0, separator + 1);
}

bool HasExtension(const std::string& windowsPath) {
    // Only the part after the last separator counts: "Z:\v1.2\tool" has no extension. A plain
    // search for the dot is enough, because trail bytes in code page 936 start at 0x40.
    size_t separator = standin::FindLastSeparator(windowsPath);
    return windowsPath.find('.', separator == std::string::npos ? 0 : separator + 1) != std::string::npos;
}

// The error of a program that cannot run; 0 when it can.
DWORD CheckProgram(const std::string& linuxPath) {
    FILE* file = std::fopen(linuxPath.c_str(), "rb");
    if (file == nullptr)
        return ERROR_ACCESS_DENIED;
    unsigned char magic[4] = {};
    size_t read = std::fread(magic, 1, sizeof magic, file);
    std::fclose(file);
    // The byte count is checked as well, so a file shorter than the signature is rejected. The
    // format is tested before the execute permission, so a data file reports a bad format whether
    // or not it is executable.
    bool elf = read == 4 && magic[0] == 0x7F && magic[1] == 'E' && magic[2] == 'L' && magic[3] == 'F';
    bool script = read >= 2 && magic[0] == '#' && magic[1] == '!';
    if (!elf && !script)
        return ERROR_BAD_EXE_FORMAT;
    if (access(linuxPath.c_str(), X_OK) != 0)
        return ERROR_ACCESS_DENIED;
    return 0;
}

// A program's Linux file: a path as given, a bare name in the executable's folder, then in the
// current folder. Empty with the error when there is none.
std::string FindProgram(const std::string& windowsName, DWORD& error) {
    std::vector<std::string> candidates;
    // A name with a separator or a drive colon is tried only as given, without searching any
    // folder.
    if (standin::FindLastSeparator(windowsName) != std::string::npos ||
        windowsName.find(':') != std::string::npos) {
        candidates.push_back(windowsName);
    } else {
        std::string executableFolder = Folder(standin::ExecutablePath());
        if (!executableFolder.empty())
            candidates.push_back(executableFolder + windowsName);
        // In the root this doubles the separator, which is harmless because empty components are
        // dropped in the conversion.
        candidates.push_back(standin::CurrentWindowsDirectory() + "\\" + windowsName);
    }
    // Set before the search, so error is meaningful only when the returned path is empty.
    error = ERROR_FILE_NOT_FOUND;
    for (const std::string& candidate : candidates) {
        std::string linuxPath;
        if (!standin::WindowsToLinuxPath(candidate, linuxPath))
            continue;
        if (IsFile(linuxPath))
            return linuxPath;
        std::string folder = Folder(candidate);
        std::string linuxFolder;
        // With a single candidate the cause can be told apart: a missing folder reports path not
        // found, a missing file in an existing folder reports file not found. With two candidates
        // the plain file error stays.
        if (candidates.size() == 1 && !folder.empty() &&
            (!standin::WindowsToLinuxPath(folder, linuxFolder) || !IsFolder(linuxFolder)))
            error = ERROR_PATH_NOT_FOUND;
    }
    return std::string();
}

// The program of a command line without an application name: a quoted first argument, else the
// text up to each blank in turn, as the platform tries it; ".exe" is added to a name without one.
std::string ProgramOfCommandLine(const std::string& commandLine, DWORD& error) {
    std::vector<std::string> names;
    if (!commandLine.empty() && commandLine[0] == '"') {
        size_t close = commandLine.find('"', 1);
        // Without a closing quote, everything after the opening one is the name.
        names.push_back(commandLine.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    } else {
        // For "Z:\my tools\run a" the names are "Z:\my", "Z:\my tools\run" and the whole text,
        // each tried with ".exe" added. The end of the text counts as a blank, and the step of 1
        // there ends the loop. Position 0 is excluded, so an empty line yields no names.
        for (size_t i = 0; i <= commandLine.size();
             i += i < commandLine.size() ? standin::CharacterLength(commandLine, i) : 1)
            if (i == commandLine.size() || commandLine[i] == ' ' || commandLine[i] == '\t')
                if (i > 0)
                    names.push_back(commandLine.substr(0, i));
    }
    DWORD firstError = ERROR_FILE_NOT_FOUND;
    for (size_t n = 0; n < names.size(); ++n) {
        std::string name = HasExtension(names[n]) ? names[n] : names[n] + ".exe";
        DWORD nameError = 0;
        std::string found = FindProgram(name, nameError);
        if (!found.empty())
            return found;
        // When nothing matches, the error of the first and shortest name is reported, not that of
        // the last attempt.
        if (n == 0)
            firstError = nameError;
    }
    error = firstError;
    return std::string();
}

std::vector<std::string> EnvironmentOf(const char* block) {
    std::vector<std::string> variables;
    // A null block means the child inherits this process's environment.
    if (block == nullptr) {
        for (char** variable = environ; *variable; ++variable)
            variables.emplace_back(*variable);
        return variables;
    }
    // The block is a run of zero-terminated strings closed by an empty one: "A=1", "B=2", "" gives
    // two variables.
    for (const char* entry = block; *entry; entry += std::strlen(entry) + 1)
        variables.emplace_back(entry);
    return variables;
}

// The pointers refer to the strings' own storage, so texts must outlive them and stay unchanged
// while they are in use. The closing null is the end mark that argv and envp require.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

std::vector<std::string> standin::SplitCommandLine(const std::string& commandLine) {
    std::vector<std::string> arguments;
    size_t i = 0;
    auto skipBlanks = [&]() {
        while (i < commandLine.size() && (commandLine[i] == ' ' || commandLine[i] == '\t'))
            ++i;
    };
    // The program name: up to a blank, or inside quotes up to the closing quote; no escapes.
    skipBlanks();
    // A line that is empty or all blanks gives no arguments at all, and StartProgram then supplies
    // a program name itself.
    if (i < commandLine.size()) {
        std::string program;
        bool quoted = false;
        while (i < commandLine.size() && (quoted || (commandLine[i] != ' ' && commandLine[i] != '\t'))) {
            size_t length = CharacterLength(commandLine, i);
            // Quotes only switch whether blanks end the name and are not copied, while backslashes
            // are ordinary characters here: "Z:\my tools\a.exe" in quotes becomes one argument
            // without them.
            if (length == 1 && commandLine[i] == '"')
                quoted = !quoted;
            else
                program.append(commandLine, i, length);
            i += length;
        }
        arguments.push_back(program);
    }
    // The arguments: 2n backslashes and a quote give n backslashes and toggle quoting, 2n + 1 give
    // n and a literal quote; "" inside quotes is a literal quote.
    for (;;) {
        skipBlanks();
        if (i >= commandLine.size())
            break;
        std::string argument;
        bool quoted = false;
        while (i < commandLine.size() && (quoted || (commandLine[i] != ' ' && commandLine[i] != '\t'))) {
            if (commandLine[i] == '\\') {
                size_t backslashes = 0;
                while (i < commandLine.size() && commandLine[i] == '\\') {
                    ++backslashes;
                    ++i;
                }
                if (i < commandLine.size() && commandLine[i] == '"') {
                    // For an even count the quote is left in place, and the next pass toggles
                    // quoting with it. Three backslashes and a quote give one backslash and a
                    // literal quote, which is consumed here.
                    argument.append(backslashes / 2, '\\');
                    if (backslashes % 2) {
                        argument += '"';
                        ++i;
                    }
                } else {
                    // Backslashes not followed by a quote are literal, so Z:\a\b passes through
                    // unchanged.
                    argument.append(backslashes, '\\');
                }
            } else if (commandLine[i] == '"') {
                // Quoting stays on after the pair: "a""b c" is the single argument a"b c.
                if (quoted && i + 1 < commandLine.size() && commandLine[i + 1] == '"') {
                    argument += '"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                // Copying whole characters keeps a trail byte of 0x5C from being taken for an
                // escaping backslash in the next pass.
                size_t length = CharacterLength(commandLine, i);
                argument.append(commandLine, i, length);
                i += length;
            }
        }
        // Added even when empty, so a bare "" on the command line reaches the program as an empty
        // argument.
        arguments.push_back(argument);
    }
    return arguments;
}

DWORD standin::detail::StartProgram(const char* applicationName, const std::string& commandLine,
                                    const char* environment, const char* currentDirectory,
                                    PROCESS_INFORMATION* information) {
    // Starting a program is the moment when finished orphans are collected, so they do not pile up
    // as zombies across many starts.
    ReapOrphans();
    DWORD error = 0;
    std::string program;
    if (applicationName != nullptr)
        program = FindProgram(applicationName, error);
    else
        program = ProgramOfCommandLine(commandLine, error);
    if (program.empty())
        return error;
    if (DWORD refused = CheckProgram(program))
        return refused;
    std::vector<std::string> arguments = SplitCommandLine(commandLine);
    // The first argument normally comes from the command line as written, not from the file that
    // was found; this covers a blank line.
    if (arguments.empty())
        arguments.push_back(applicationName ? applicationName : program);

    posix_spawn_file_actions_t actions;
    // From here on each way out must destroy the actions; the returns above happen before they
    // exist.
    posix_spawn_file_actions_init(&actions);
    // A started program has a user stream of its own, never the terminal or script of the one
    // that starts it: the script the user named for it, else none (its dialogs are cancelled).
    if (std::optional<std::string> script = standin::UserStream::Get().TakeProgramScript()) {
        std::string path;
        // A name that does not convert as a Windows path is passed on as it was given.
        if (!standin::WindowsToLinuxPath(*script, path))
            path = *script;
        arguments.push_back("--script");
        arguments.push_back(path);
    } else {
        standin::Transcript& transcript = standin::Transcript::Get();
        transcript.StartLine();
        transcript.Write("== " + arguments.front() +
                         " starts with no user stream of its own (::program SCRIPT names one): what it asks "
                         "is cancelled\n");
    }
    // Only standard input is replaced; output and errors still go where this process sends them.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (currentDirectory != nullptr) {
        std::string folder;
        // Checked here so that a bad folder gives ERROR_DIRECTORY; left to the spawn, it would
        // look like an error of the program file.
        if (!standin::WindowsToLinuxPath(currentDirectory, folder) || !IsFolder(folder)) {
            posix_spawn_file_actions_destroy(&actions);
            return ERROR_DIRECTORY;
        }
        // The change happens in the child, so this process keeps its own directory. The program is
        // still found, because its converted path is absolute.
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    }
    std::vector<std::string> variables = EnvironmentOf(environment);
    // Both arrays point into arguments and variables, so neither vector may change before
    // posix_spawn returns.
    std::vector<char*> argv = Pointers(arguments);
    std::vector<char*> envp = Pointers(variables);
    pid_t pid = 0;
    // posix_spawn returns the error number itself, so failed is compared directly and errno is not
    // consulted.
    int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        return failed == ENOENT    ? ERROR_FILE_NOT_FOUND
               : failed == ENOEXEC ? ERROR_BAD_EXE_FORMAT
                                   : ERROR_ACCESS_DENIED;

    // From here the state is responsible for reaping the child. When information is null, as from
    // WinExec, no handle holds it, so it is destroyed on return and the pid goes straight to the
    // orphans.
    auto state = std::make_shared<ProcessState>(pid);
    if (information != nullptr) {
        information->hProcess = standin::AddHandle(std::make_shared<ProcessHandle>(state));
        information->hThread = standin::AddHandle(std::make_shared<ProcessHandle>(state));
        information->dwProcessId = static_cast<DWORD>(pid);
        // On Linux the main thread's id equals the process id, so the same number serves for both.
        information->dwThreadId = static_cast<DWORD>(pid);
    }
    return 0;
}

extern "C" BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES,
                               LPSECURITY_ATTRIBUTES, BOOL, DWORD, LPVOID environment,
                               LPCSTR currentDirectory, LPSTARTUPINFOA,
                               LPPROCESS_INFORMATION processInformation) {
    if ((applicationName == nullptr && commandLine == nullptr) || processInformation == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Without a command line, the application name is quoted so that blanks in it do not split it
    // into several arguments.
    std::string line = commandLine ? commandLine : std::string("\"") + applicationName + "\"";
    DWORD error = standin::detail::StartProgram(applicationName, line, static_cast<const char*>(environment),
                                                currentDirectory, processInformation);
    if (error != 0) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

extern "C" UINT WinExec(LPCSTR commandLine, UINT) {
    if (commandLine == nullptr)
        return ERROR_FILE_NOT_FOUND;
    DWORD error = standin::detail::StartProgram(nullptr, commandLine, nullptr, nullptr, nullptr);
    // WinExec signals success by values above 31. ERROR_BAD_EXE_FORMAT is 193 and would read as
    // success, so it becomes ERROR_BAD_FORMAT, which is 11.
    if (error == ERROR_BAD_EXE_FORMAT)
        return ERROR_BAD_FORMAT;
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
        return error;
    // The remaining errors, such as access denied, become 0, and 33 is simply a value in the
    // success range.
    return error ? 0 : 33;
}

extern "C" BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode) {
    // Both handles from CreateProcessA are ProcessHandle objects, so the thread handle is accepted
    // here too. The query does not wait; a running process reports STILL_ACTIVE.
    auto handle = standin::FindHandleOf<ProcessHandle>(process);
    if (handle == nullptr || exitCode == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *exitCode = handle->State().ExitCode();
    return TRUE;
}

extern "C" DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds) {
    auto handle = standin::FindHandleOf<ProcessHandle>(object);
    if (handle == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    // INFINITE is a marker and not a duration, so it takes the blocking wait and skips the polling
    // below.
    if (milliseconds == INFINITE) {
        handle->State().Ended(true);
        return WAIT_OBJECT_0;
    }
    // <chrono> cannot be compiled for code page 936, so the clock is read directly.
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Computed in 64 bits, since the largest timeouts nearly fill 32 bits and would wrap when
    // added to the clock. The monotonic clock keeps changes of the system time from stretching or
    // cutting the wait.
    long long deadline = now.tv_sec * 1000LL + now.tv_nsec / 1000000 + milliseconds;
    // The process is checked before the deadline, so a timeout of 0 makes exactly one check and
    // returns at once. Between checks the thread sleeps for about a millisecond, which bounds how
    // late the end is normally noticed.
    while (!handle->State().Ended(false)) {
        clock_gettime(CLOCK_MONOTONIC, &now);
        if (now.tv_sec * 1000LL + now.tv_nsec / 1000000 >= deadline)
            return WAIT_TIMEOUT;
        usleep(1000);
    }
    return WAIT_OBJECT_0;
}

extern "C" DWORD GetCurrentProcessId(void) { return static_cast<DWORD>(getpid()); }

// On the main thread this equals GetCurrentProcessId, in line with the equal ids StartProgram
// reports for a child.
extern "C" DWORD GetCurrentThreadId(void) { return static_cast<DWORD>(gettid()); }
