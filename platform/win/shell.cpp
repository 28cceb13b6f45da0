// ShellExecute: programs are started, documents opened with the "open" verb are recorded and
// counted as done, since no viewer exists here.
#include "process_start.h"

#include <mbstring.h>
#include <shellapi.h>
#include <winerror.h>
#include <standin/codepage.h>
#include <standin/paths.h>
#include <standin/process.h>
#include <standin/root.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>

namespace {

// The mutex guards both the records and the hook.
struct ShellLog {
    std::mutex mutex;
    std::vector<standin::ShellOpenRecord> records;
    std::function<void(const standin::ShellOpenRecord&)> hook;
};

ShellLog& TheLog() {
    // Never deleted, so the log can still be used while static objects are destroyed at exit.
    static ShellLog* log = new ShellLog;
    return *log;
}

bool SameText(const char* a, const char* b) {
    return _mbsicmp(reinterpret_cast<const unsigned char*>(a), reinterpret_cast<const unsigned char*>(b)) ==
           0;
}

// ShellExecute returns a number dressed as a HINSTANCE: values above 32 mean success, and this
// file uses 42 for that.
HINSTANCE Result(int code) { return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(code)); }

bool IsProgramName(const std::string& windowsPath) {
    // The length is tested first, since a shorter name would make the subtraction wrap. Case
    // doesn't matter, so "SETUP.EXE" counts as well.
    return windowsPath.size() >= 4 && SameText(windowsPath.c_str() + windowsPath.size() - 4, ".exe");
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Appends the record to the log file of the stand-in root, one tab-separated UTF-8 line.
void AppendToLogFile(const standin::ShellOpenRecord& record) {
    // The fields are joined first and converted to UTF-8 as one line.
    std::string line =
        standin::Cp936ToUtf8Lenient(record.verb + "\t" + record.file + "\t" + record.parameters + "\t" +
                                    record.directory + "\t" + std::to_string(record.show) + "\n");
    std::string path = standin::PlatformRoot() + "/shell-open.log";
    // With O_APPEND and a single write, a line goes to the current end of the file even if another
    // process is logging too. If the file can't be opened, the record is still kept in memory.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    if (write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        std::fprintf(stderr, "ShellExecute: could not append to %s\n", path.c_str());
    close(fd);
}

void RecordOpen(standin::ShellOpenRecord record) {
    AppendToLogFile(record);
    std::function<void(const standin::ShellOpenRecord&)> hook;
    {
        ShellLog& log = TheLog();
        std::lock_guard lock(log.mutex);
        log.records.push_back(record);
        // The hook is copied under the lock and called after its release. It may therefore call
        // ShellOpenLog, ClearShellOpenLog or SetShellOpenHook, which would deadlock if the mutex
        // were still held.
        hook = log.hook;
    }
    if (hook)
        hook(record);
    else
        std::fprintf(stderr, "ShellExecute: open \"%s\" recorded (no viewer here)\n",
                     standin::Cp936ToUtf8Lenient(record.file).c_str());
}

// The file as the shell finds it: a relative name is looked up in the given folder first.
bool Locate(const std::string& file, const char* directory, std::string& windowsPath,
            std::string& linuxPath) {
    std::vector<std::string> candidates;
    // A drive colon or a leading separator makes the name absolute. For "docs\a.txt" and the
    // folder "C:\work", "C:\work\docs\a.txt" is tried first and then "docs\a.txt" as given.
    bool relative = file.find(':') == std::string::npos && !file.starts_with("\\") && !file.starts_with("/");
    if (relative && directory != nullptr && *directory != '\0')
        candidates.push_back(std::string(directory) + "\\" + file);
    candidates.push_back(file);
    for (const std::string& candidate : candidates) {
        struct stat info;
        // stat accepts folders too, so a folder can be opened like a document.
        if (standin::WindowsToLinuxPath(candidate, linuxPath) && stat(linuxPath.c_str(), &info) == 0) {
            standin::FullWindowsPath(candidate, windowsPath);
            return true;
        }
    }
    return false;
}

// Translates an error of StartProgram into the small codes of ShellExecute, so that the caller
// sees a failure. Unlisted errors become SE_ERR_OOM.
int ShellErrorOf(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
        return SE_ERR_FNF;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY:
        return SE_ERR_PNF;
    case ERROR_BAD_EXE_FORMAT:
        return ERROR_BAD_FORMAT;
    case ERROR_ACCESS_DENIED:
        return SE_ERR_ACCESSDENIED;
    default:
        return SE_ERR_OOM;
    }
}

} // namespace

extern "C" HINSTANCE ShellExecuteA(HWND, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                                   INT show) {
    if (file == nullptr || *file == '\0')
        return Result(SE_ERR_FNF);
    bool open = verb == nullptr || *verb == '\0' || SameText(verb, "open");
    std::string windowsPath;
    std::string linuxPath;
    if (!Locate(file, directory, windowsPath, linuxPath)) {
        std::string folder;
        // Tells a missing file from a missing folder: for "C:\none\a.txt" the part "C:\none\" is
        // tested, and if it doesn't exist the answer is SE_ERR_PNF. A bare name has no folder to
        // test and gives SE_ERR_FNF.
        size_t separator = standin::FindLastSeparator(file);
        struct stat info;
        bool folderExists = separator == std::string::npos ||
                            (standin::WindowsToLinuxPath(std::string(file, separator + 1), folder) &&
                             stat(folder.c_str(), &info) == 0);
        return Result(folderExists ? SE_ERR_FNF : SE_ERR_PNF);
    }
    if (IsProgramName(windowsPath)) {
        // verb can't be null here, since a null verb already counts as open. "runas" starts the
        // program in the same way as "open".
        if (!open && !SameText(verb, "runas"))
            return Result(SE_ERR_NOASSOC);
        // The quotes keep a path with spaces together as the first argument; the parameters follow
        // as the caller wrote them.
        std::string commandLine = Quoted(windowsPath);
        if (parameters != nullptr && *parameters != '\0')
            commandLine += std::string(" ") + parameters;
        DWORD error = standin::detail::StartProgram(windowsPath.c_str(), commandLine, nullptr,
                                                    directory && *directory ? directory : nullptr, nullptr);
        return Result(error == 0 ? 42 : ShellErrorOf(error));
    }
    if (!open)
        return Result(SE_ERR_NOASSOC);
    // Records the file as the caller passed it, not the resolved path, and "open" even when no
    // verb was given.
    RecordOpen({"open", file, parameters ? parameters : "", directory ? directory : "", show});
    return Result(42);
}

std::vector<standin::ShellOpenRecord> standin::ShellOpenLog() {
    ShellLog& log = TheLog();
    std::lock_guard lock(log.mutex);
    // Returns a copy, so the caller can read it without the lock while more files are opened.
    return log.records;
}

void standin::ClearShellOpenLog() {
    ShellLog& log = TheLog();
    std::lock_guard lock(log.mutex);
    // Clears the list in memory only; the lines in the log file stay.
    log.records.clear();
}

void standin::SetShellOpenHook(std::function<void(const ShellOpenRecord&)> hook) {
    ShellLog& log = TheLog();
    std::lock_guard lock(log.mutex);
    // An empty function removes the hook, and RecordOpen then prints a note to stderr. A call
    // already under way may still use the previous hook, because it works on its own copy.
    log.hook = std::move(hook);
}
