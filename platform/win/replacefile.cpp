// Atomic replacement of files: write a temporary beside the target, flush it, rename it over.
#include <winerror.h>

#include "filecore.h"
#include "standin/filefaults.h"
#include "standin/replacefile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <utility>

namespace standin {
namespace {

// A bare name gives "." and "/x" gives "/", since cutting at that slash would leave an empty
// folder.
std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A symbolic link is replaced through: the file it names gets the new content, and is made when
// the link names nothing yet.
std::string FollowLink(const std::string& path) {
    std::string target = path;
    // Each pass resolves one link. A relative one counts from the folder of the link itself:
    // /a/b/cur naming "v2" leads to /a/b/v2. The limit of 40 ends a circle of links.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat status;
        if (lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return target;
        char link[PATH_MAX];
        const ssize_t length = readlink(target.c_str(), link, sizeof link - 1);
        if (length <= 0)
            return target;
        const std::string named(link, static_cast<std::size_t>(length));
        target = named[0] == '/' ? named : FolderOf(target) + "/" + named;
    }
    return target;
}

// The temporaries being written, for a signal handler to remove: fixed buffers, since a handler
// may not allocate.
constexpr int kInFlightSlots = 8;
struct InFlight {
    std::atomic<bool> used{false};
    char path[PATH_MAX];
};
InFlight g_inFlight[kInFlightSlots];

// Gives -1 when the path does not fit or all slots are taken. The replacement still goes on, but a
// signal handler then does not know of its temporary.
int RegisterInFlight(const std::string& path) {
    if (path.size() >= PATH_MAX)
        return -1;
    // The path is in place before the slot is marked used, so a handler never reads half of it.
    for (int i = 0; i < kInFlightSlots; ++i)
        if (!g_inFlight[i].used.load()) {
            std::memcpy(g_inFlight[i].path, path.c_str(), path.size() + 1);
            g_inFlight[i].used.store(true);
            return i;
        }
    return -1;
}

void UnregisterInFlight(int slot) {
    if (slot >= 0)
        g_inFlight[slot].used.store(false);
}

// A temporary of this writer for `name`: ".NAME.tmp-" and eight letters or digits.
bool IsTemporaryOf(std::string_view entry, std::string_view prefix) {
    if (entry.size() != prefix.size() + 8 || entry.substr(0, prefix.size()) != prefix)
        return false;
    for (char c : entry.substr(prefix.size()))
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// Temporaries of the target that a killed writer left: untouched for a minute, so that no other
// process is still writing them.
void RemoveStaleTemporaries(const std::string& folder, const std::string& prefix) {
    DIR* directory = opendir(folder.c_str());
    if (!directory)
        return;
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = readdir(directory)) {
        if (!IsTemporaryOf(entry->d_name, prefix))
            continue;
        const std::string path = folder + "/" + entry->d_name;
        struct stat status;
        // lstat and the test for a regular file leave links and folders with a matching name
        // alone.
        if (lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && now - status.st_mtime > 60)
            unlink(path.c_str());
    }
    closedir(directory);
}

std::string RandomSuffix() {
    // Each thread has its own generator, so no lock is needed. A suffix already in use does no
    // harm, as Open creates with O_EXCL and tries another.
    static thread_local std::mt19937 generator{std::random_device{}()};
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix;
    for (int i = 0; i < 8; ++i)
        suffix += letters[generator() % (sizeof letters - 1)];
    return suffix;
}

} // namespace

bool ReplacementsInFlight() {
    for (const InFlight& slot : g_inFlight)
        if (slot.used.load())
            return true;
    return false;
}

// Uses just atomic loads and unlink, which a signal handler may call, and leaves the slots marked
// as used.
void RemoveReplacementsInFlight() {
    for (InFlight& slot : g_inFlight)
        if (slot.used.load())
            unlink(slot.path);
}

FileReplacement::~FileReplacement() { Discard(); }

// Drops an unfinished earlier replacement first, so one object can serve several targets in turn.
// The temporary goes into the target's own folder because rename does not work across file
// systems.
bool FileReplacement::Open(const std::string& target) {
    Discard();
    failed_ = 0;
    target_ = FollowLink(target);
    if (DWORD injected = TakeFileFailure(target_, FileOperation::Open)) {
        failed_ = injected;
        return false;
    }
    mode_t mode = 0666;
    bool keepMode = false;
    struct stat status;
    if (stat(target_.c_str(), &status) == 0) {
        // A device or a named pipe is no file to replace: renaming over it would put a file in
        // its place.
        if (!S_ISREG(status.st_mode) || detail::IsReadOnly(status)) {
            failed_ = ERROR_ACCESS_DENIED;
            return false;
        }
        mode = status.st_mode & 07777;
        keepMode = true;
    }
    std::string folder = FolderOf(target_);
    std::string name = target_.substr(target_.rfind('/') + 1);
    // The dot, ".tmp-" and the suffix add 14 bytes, so a cut name gives at most 214, under the
    // usual limit of 255; a name of 250 bytes would pass it uncut.
    if (name.size() > 200)
        name.resize(200);
    const std::string prefix = "." + name + ".tmp-";
    RemoveStaleTemporaries(folder, prefix);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = folder + "/" + prefix + RandomSuffix();
        // For an existing target the temporary starts readable by its owner alone and then gets
        // the target's mode through fchmod, which ignores the umask. A new file gets 0666 less the
        // umask.
        fd_ = open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, keepMode ? 0600 : mode);
        if (fd_ >= 0) {
            temporary_ = candidate;
            inFlight_ = RegisterInFlight(candidate);
            if (keepMode && fchmod(fd_, mode) != 0) {
                failed_ = detail::ErrorFromErrno(errno);
                Discard();
                return false;
            }
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    // ENOENT here points to the folder, since O_CREAT would have made a missing file.
    failed_ = errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : detail::ErrorFromErrno(errno);
    return false;
}

// Can be called repeatedly before Commit. A failed write is remembered in failed_, so Commit
// refuses even if the caller ignored the false returned here.
bool FileReplacement::Write(std::string_view bytes) {
    if (fd_ < 0)
        return false;
    if (DWORD injected = TakeFileFailure(target_, FileOperation::Write)) {
        MarkFailed(injected);
        return false;
    }
    while (!bytes.empty()) {
        ssize_t written = write(fd_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            MarkFailed(detail::ErrorFromErrno(errno));
            return false;
        }
        // write may take fewer bytes than asked: if 3 of 10 went out, the next pass sends the
        // other 7.
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// The first error wins, so after a failed Open the ERROR_INVALID_HANDLE from Commit does not hide
// the real reason. Zero in failed_ means no failure, so an error of 0 is stored as
// ERROR_WRITE_FAULT.
void FileReplacement::MarkFailed(DWORD error) {
    if (failed_ == 0)
        failed_ = error != 0 ? error : ERROR_WRITE_FAULT;
}

// The data is flushed before the rename, so that the target's name does not lead to unwritten
// content after a crash. An earlier error skips the flush and the rename but not the close, which
// must release the descriptor. On failure the temporary is removed and the target keeps its old
// content.
bool FileReplacement::Commit(bool mustNotExist) {
    if (fd_ < 0) {
        MarkFailed(ERROR_INVALID_HANDLE);
        return false;
    }
    if (failed_ == 0 && fsync(fd_) != 0)
        MarkFailed(detail::ErrorFromErrno(errno));
    if (close(fd_) != 0)
        MarkFailed(detail::ErrorFromErrno(errno));
    fd_ = -1;
    if (failed_ == 0) {
        if (DWORD injected = TakeFileFailure(target_, FileOperation::Rename))
            MarkFailed(injected);
    }
    if (failed_ == 0) {
        // RENAME_NOREPLACE joins the check and the rename in one step, so a file that appeared
        // since Open is not overwritten; plain rename would replace it silently.
        int renamed = mustNotExist ? renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target_.c_str(),
                                               RENAME_NOREPLACE)
                                   : rename(temporary_.c_str(), target_.c_str());
        if (renamed != 0)
            MarkFailed(errno == EEXIST ? ERROR_FILE_EXISTS : detail::ErrorFromErrno(errno));
    }
    if (failed_ != 0) {
        unlink(temporary_.c_str());
        temporary_.clear();
        UnregisterInFlight(std::exchange(inFlight_, -1));
        return false;
    }
    temporary_.clear();
    UnregisterInFlight(std::exchange(inFlight_, -1));
    return true;
}

// A second call finds everything reset and does nothing. The slot is freed after the unlink, so a
// signal in between still finds the path, and storing -1 prevents freeing a slot that another
// replacement has taken since.
void FileReplacement::Discard() {
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
    if (!temporary_.empty())
        unlink(temporary_.c_str());
    temporary_.clear();
    UnregisterInFlight(std::exchange(inFlight_, -1));
}

// The chain stops at the first step that fails, and the destructor then removes the temporary.
// error is written on failure only.
bool ReplaceFileContents(const std::string& target, std::string_view bytes, DWORD* error) {
    FileReplacement replacement;
    bool done = replacement.Open(target) && replacement.Write(bytes) && replacement.Commit();
    if (!done && error != nullptr)
        *error = replacement.LastError() != 0 ? replacement.LastError() : ERROR_WRITE_FAULT;
    return done;
}

std::string DescribeFileError(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
        return "the file does not exist";
    case ERROR_PATH_NOT_FOUND:
        return "the folder does not exist";
    case ERROR_ACCESS_DENIED:
        return "permission denied";
    case ERROR_DISK_FULL:
        return "the disk is full";
    case ERROR_FILENAME_EXCED_RANGE:
        return "the name is too long";
    case ERROR_SHARING_VIOLATION:
        return "the file is in use";
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
        return "the file exists";
    case ERROR_TOO_MANY_OPEN_FILES:
        return "too many files are open";
    case ERROR_NOT_ENOUGH_MEMORY:
        return "not enough memory";
    case ERROR_INVALID_NAME:
        return "the name is not valid";
    case ERROR_WRITE_FAULT:
        return "the device cannot be written";
    default:
        // Codes without a text of their own show their number: ERROR_INVALID_HANDLE gives "error
        // 6".
        return "error " + std::to_string(error);
    }
}

// Reads into a local string and moves it to bytes at the end, so a failure leaves the caller's
// bytes as they were.
bool ReadFileContents(const std::string& path, std::string& bytes, DWORD* error) {
    auto fail = [error](DWORD code) {
        if (error != nullptr)
            *error = code;
        return false;
    };
    if (DWORD injected = TakeFileFailure(path, FileOperation::Open))
        return fail(injected);
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return fail(errno == ENOENT || errno == ENOTDIR ? detail::MissingPathError(path)
                                                        : detail::ErrorFromErrno(errno));
    struct stat status;
    // Opening a folder for reading succeeds, so it has to be caught here, before the first read.
    if (fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        close(fd);
        return fail(ERROR_ACCESS_DENIED);
    }
    if (DWORD injected = TakeFileFailure(path, FileOperation::Read)) {
        close(fd);
        return fail(injected);
    }
    std::string content;
    char chunk[65536];
    for (;;) {
        ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            // close may change errno, so the reason is saved first.
            int reason = errno;
            close(fd);
            return fail(detail::ErrorFromErrno(reason));
        }
        if (got == 0)
            break;
        content.append(chunk, static_cast<size_t>(got));
    }
    close(fd);
    bytes = std::move(content);
    return true;
}

} // namespace standin
