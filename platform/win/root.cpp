// The stand-in root folder and the per-test sandbox around it.
#include "standin/root.h"
#include "standin/filefaults.h"
#include "standin/paths.h"
#include "standin/testroot.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace standin {
namespace {

// An empty HOME counts as unset. The entry from getpwuid lives in static storage, so its path is
// copied into the returned string at once.
std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return home;
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    return "/tmp";
}

std::string CurrentFolder() {
    std::error_code error;
    // The error_code overload doesn't throw when the current folder has been deleted; "/" then
    // gives the destructor of TestRoot somewhere to return to.
    std::filesystem::path current = std::filesystem::current_path(error);
    return error ? std::string("/") : current.string();
}

} // namespace

std::string PlatformRoot() {
    // Read again on each call and not cached, so the change made by TestRoot takes effect at once.
    // The path is returned even if the folder could not be created.
    const char* named = std::getenv("PLATFORM_ROOT");
    std::string root = named != nullptr && *named != '\0' ? std::string(named)
                                                          : HomeFolder() + "/.local/share/vorl-platform";
    std::error_code ignored;
    std::filesystem::create_directories(root, ignored);
    return root;
}

TestRoot::TestRoot() {
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern =
        std::string(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp") + "/vorl-test-XXXXXX";
    // mkdtemp replaces the XXXXXX in place, which is why it gets the string's own buffer and base_
    // is taken from it afterwards.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a test folder: " + std::string(std::strerror(errno)));
    base_ = pattern;
    root_ = base_ + "/root";
    work_ = base_ + "/work";
    std::filesystem::create_directories(root_);
    std::filesystem::create_directories(work_);
    if (!LinuxToWindowsPath(work_, windowsWork_))
        throw std::runtime_error("the test folder has no Windows path: " + work_);
    // The old value is copied before setenv, which may invalidate the pointer from getenv.
    if (const char* previous = std::getenv("PLATFORM_ROOT")) {
        hadPreviousRoot_ = true;
        previousRoot_ = previous;
    }
    setenv("PLATFORM_ROOT", root_.c_str(), 1);
    // Must be noted before chdir, or the destructor would return to the folder it is about to
    // delete.
    previousDirectory_ = CurrentFolder();
    if (chdir(work_.c_str()) != 0)
        throw std::runtime_error("cannot enter the test folder: " + work_);
}

TestRoot::~TestRoot() {
    ClearFileFailures();
    // Leaves the work folder before it is removed.
    if (chdir(previousDirectory_.c_str()) != 0)
        previousDirectory_.clear(); // the folder went away meanwhile: stay where we are
    // A variable that was set but empty is restored as empty, not unset.
    if (hadPreviousRoot_)
        setenv("PLATFORM_ROOT", previousRoot_.c_str(), 1);
    else
        unsetenv("PLATFORM_ROOT");
    std::error_code ignored;
    // Errors are swallowed because a destructor must not throw.
    std::filesystem::remove_all(base_, ignored);
}

// Only builds the path and creates nothing: "a\b" becomes a/b below the work folder.
std::string TestRoot::WorkPath(std::string_view name) const {
    std::string path = work_ + "/";
    for (char c : name)
        path += c == '\\' ? '/' : c;
    return path;
}

// The counterpart of WorkPath for code that expects Windows paths: "a/b" becomes a\b.
std::string TestRoot::WindowsWorkPath(std::string_view name) const {
    std::string path = windowsWork_ + "\\";
    for (size_t i = 0; i < name.size(); ++i)
        path += name[i] == '/' ? '\\' : name[i];
    return path;
}

} // namespace standin
