// The open-file object shared by file handles and C runtime streams, share modes, path arguments,
// file times and attributes, and Linux errors in Windows terms.
#include <errhandlingapi.h>
#include <fileapi.h>
#include <winerror.h>

#include "filecore.h"
#include "standin/codepage.h"
#include "standin/filefaults.h"
#include "standin/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace standin::detail {

// Opens, reads, writes and closes regular files through Linux descriptors and reports failures as
// Windows error codes. FileCore::Open takes a resolved path, checks the file's kind and the
// creation mode, enters the open in a process-wide share table, and gets a descriptor either on
// the file itself or on the temporary of a FileReplacement. Later calls work on that descriptor
// and its file position. Close commits a pending replacement, while Abandon and the destructor
// discard it, and both then take the entry out of the share table. The table has its own mutex; a
// FileCore has no lock.
DWORD ErrorFromErrno(int error) {
    switch (error) {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case EXDEV:
        return ERROR_NOT_SAME_DEVICE;
    case EBUSY:
    case ETXTBSY:
        return ERROR_SHARING_VIOLATION;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    // An errno without a case above, EIO for instance, ends here whatever the operation was.
    default:
        return ERROR_WRITE_FAULT;
    }
}

// Not the inverse of ErrorFromErrno, because several codes share one errno: ETXTBSY becomes
// ERROR_SHARING_VIOLATION there and comes back as EACCES. ERROR_WRITE_FAULT has no case here and
// turns into EIO.
int ErrnoFromError(DWORD error) {
    switch (error) {
    case ERROR_SUCCESS:
        return 0;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return EACCES;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
        return EEXIST;
    case ERROR_DISK_FULL:
        return ENOSPC;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    case ERROR_INVALID_PARAMETER:
    case ERROR_INVALID_NAME:
    case ERROR_NEGATIVE_SEEK:
        return EINVAL;
    case ERROR_INVALID_HANDLE:
        return EBADF;
    case ERROR_NOT_ENOUGH_MEMORY:
        return ENOMEM;
    default:
        return EIO;
    }
}

DWORD MissingPathError(const std::string& linuxPath) {
    size_t slash = linuxPath.rfind('/');
    // For "/a/b.txt" the folder is "/a". A bare name is looked for in the current folder, and
    // "/b.txt" needs its own case because cutting at position 0 would leave an empty string.
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : linuxPath.substr(0, slash);
    struct stat status;
    return stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) ? ERROR_FILE_NOT_FOUND
                                                                         : ERROR_PATH_NOT_FOUND;
}

// The error comes in as a value, so the stat call inside MissingPathError can change errno without
// affecting the choice made here.
void SetLastErrorFromErrno(int error, const std::string& linuxPath) {
    SetLastError(error == ENOENT || error == ENOTDIR ? MissingPathError(linuxPath) : ErrorFromErrno(error));
}

namespace {

// Characters the platform refuses in file names (control characters included). A two-byte
// character is skipped whole: its trail byte may be '|' or '\'.
bool HasRefusedCharacter(std::string_view path, bool wildCards) {
    size_t lastSeparator = FindLastSeparator(path);
    for (size_t i = 0; i < path.size();) {
        size_t length = CharacterLength(path, i);
        // Unsigned, because a byte of 0x80 or above held in a signed char would be negative and
        // pass for a control character below.
        unsigned char c = static_cast<unsigned char>(path[i]);
        if (length == 1) {
            bool inLast = lastSeparator == std::string_view::npos || i > lastSeparator;
            // Only index 1 may hold a colon. In "Z:\a:b" the first colon is at 1 and accepted, the
            // second is at 4 and refused.
            bool driveColon = i == 1 && c == ':';
            if (c < 0x20 || (c == ':' && !driveColon) || std::strchr("<>\"|", c) != nullptr)
                return true;
            // Wildcards need both the caller's consent and a place after the last separator, so
            // "a\*.txt" can pass but "*\a.txt" cannot.
            if ((c == '*' || c == '?') && !(wildCards && inLast))
                return true;
        }
        i += length;
    }
    return false;
}

} // namespace

bool ResolvePathArgument(LPCSTR windowsPath, std::string& linuxPath, bool wildCards) {
    if (windowsPath == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    std::string_view path = windowsPath;
    if (path.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    // A "\\?\" prefix or a network path names nothing here.
    bool network =
        path.size() >= 2 && (path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/');
    // Skipping the check for network paths keeps the '?' of a "\\?\" prefix from being reported as
    // ERROR_INVALID_NAME; such a path gets its error from the conversion below.
    if (!network && HasRefusedCharacter(path, wildCards)) {
        SetLastError(ERROR_INVALID_NAME);
        return false;
    }
    // Preset so that a failed conversion that leaves the variable alone still reports an error.
    DWORD error = ERROR_PATH_NOT_FOUND;
    if (!WindowsToLinuxPath(path, linuxPath, &error)) {
        SetLastError(error);
        return false;
    }
    return true;
}

// One second and 500 nanoseconds after the Unix epoch gives 11644473601 * 10000000 + 5 =
// 116444736010000005 steps; what is left below 100 nanoseconds is dropped. A time before 1970 has
// a negative tv_sec, and the unsigned addition wraps round to the right sum as long as the time is
// not before 1601.
FILETIME ToFileTime(const struct timespec& time) {
    // 100-nanosecond steps since 1601-01-01; the Unix epoch is 11644473600 seconds later.
    uint64_t steps = (static_cast<uint64_t>(time.tv_sec) + 11644473600ull) * 10000000ull +
                     static_cast<uint64_t>(time.tv_nsec) / 100;
    return FILETIME{static_cast<DWORD>(steps & 0xFFFFFFFFu), static_cast<DWORD>(steps >> 32)};
}

struct timespec FromFileTime(const FILETIME& time) {
    // The high half is widened before the shift; shifting a 32-bit value by 32 would be undefined.
    uint64_t steps = (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    struct timespec result;
    // The epoch is subtracted after the division, so the remainder used for tv_nsec is never
    // negative, even for times before 1970. Zero steps give tv_sec -11644473600 and tv_nsec 0.
    result.tv_sec = static_cast<time_t>(steps / 10000000ull) - 11644473600ll;
    result.tv_nsec = static_cast<long>(steps % 10000000ull) * 100;
    return result;
}

FILETIME CreationTime(int fd, const struct stat& status) {
    struct statx extended;
    // With AT_EMPTY_PATH the empty name means the descriptor itself. A successful statx is not
    // enough: stx_mask tells whether the file system supplied a birth time. A negative fd goes
    // straight to the last write time.
    if (fd >= 0 && statx(fd, "", AT_EMPTY_PATH, STATX_BTIME, &extended) == 0 &&
        (extended.stx_mask & STATX_BTIME) != 0) {
        struct timespec birth;
        birth.tv_sec = extended.stx_btime.tv_sec;
        birth.tv_nsec = extended.stx_btime.tv_nsec;
        return ToFileTime(birth);
    }
    return ToFileTime(status.st_mtim);
}

// A folder is never read-only here, whatever its permission bits are.
bool IsReadOnly(const struct stat& status) {
    return !S_ISDIR(status.st_mode) && (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

DWORD AttributesOf(const struct stat& status) {
    DWORD attributes = S_ISDIR(status.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    if (IsReadOnly(status))
        attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes;
}

namespace {

// One entry stands for one registered FileCore. The owner pointer is only compared to find the
// entry again, never followed.
struct ShareEntry {
    const FileCore* owner;
    bool read;
    bool write;
    DWORD share;
};

// Keyed by the Linux path, with one entry for each open, so equal_range finds all opens made under
// the same path. The mutex must be held for every access to the map.
struct ShareTable {
    std::mutex mutex;
    std::multimap<std::string, ShareEntry> open;
};

// Never destroyed: handles still open at exit are closed after other statics are gone.
ShareTable& Shares() {
    static ShareTable& table = *new ShareTable;
    return table;
}

// Sharing has to hold in both directions: the earlier open must share what the new one wants to
// do, and the new one must share what the earlier one already does. If a reader is open with
// FILE_SHARE_READ, a second open for writing fails the first test, and a second reader with share
// 0 fails the second.
bool Compatible(const ShareEntry& other, bool read, bool write, DWORD share) {
    if ((read && !(other.share & FILE_SHARE_READ)) || (write && !(other.share & FILE_SHARE_WRITE)))
        return false;
    if ((other.read && !(share & FILE_SHARE_READ)) || (other.write && !(share & FILE_SHARE_WRITE)))
        return false;
    return true;
}

bool RegisterShare(const std::string& path, const FileCore* owner, const OpenRequest& request) {
    ShareTable& table = Shares();
    // The check and the insertion stay under one lock; otherwise two threads could both pass the
    // check and then hold conflicting opens.
    std::lock_guard lock(table.mutex);
    auto [first, last] = table.open.equal_range(path);
    for (auto it = first; it != last; ++it)
        if (!Compatible(it->second, request.read, request.write, request.share))
            return false;
    table.open.emplace(path, ShareEntry{owner, request.read, request.write, request.share});
    return true;
}

void UnregisterShare(const std::string& path, const FileCore* owner) {
    ShareTable& table = Shares();
    std::lock_guard lock(table.mutex);
    auto [first, last] = table.open.equal_range(path);
    for (auto it = first; it != last; ++it) {
        // Matching the owner matters because erasing by path would also drop the entries of other
        // opens of the file. The loop ends at once, since erase invalidates the iterator.
        if (it->second.owner == owner) {
            table.open.erase(it);
            return;
        }
    }
}

} // namespace

// Registers nothing, so the answer holds only for the moment of the call; RegisterShare repeats
// the check when a file is really opened.
bool SharingAllowsOpen(const std::string& linuxPath, bool read, bool write, DWORD share) {
    ShareTable& table = Shares();
    std::lock_guard lock(table.mutex);
    auto [first, last] = table.open.equal_range(linuxPath);
    for (auto it = first; it != last; ++it)
        if (!Compatible(it->second, read, write, share))
            return false;
    return true;
}

// Every current open must have granted FILE_SHARE_DELETE. A file with no entries can be deleted.
bool SharingAllowsDelete(const std::string& linuxPath) {
    ShareTable& table = Shares();
    std::lock_guard lock(table.mutex);
    auto [first, last] = table.open.equal_range(linuxPath);
    for (auto it = first; it != last; ++it)
        if (!(it->second.share & FILE_SHARE_DELETE))
            return false;
    return true;
}

std::shared_ptr<FileCore> FileCore::Open(const std::string& linuxPath, const OpenRequest& request,
                                         bool& existed) {
    struct stat status;
    // A stat that fails for whatever reason counts as "not there"; the creation mode then decides
    // whether that is an error.
    existed = stat(linuxPath.c_str(), &status) == 0;
    // Only regular files are files here: a folder, a named pipe or a device is refused.
    if (existed && (!S_ISREG(status.st_mode) || (request.write && IsReadOnly(status)))) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    switch (request.creation) {
    case CREATE_NEW:
        if (existed) {
            SetLastError(ERROR_FILE_EXISTS);
            return nullptr;
        }
        break;
    // Truncating needs write access and, through the fall-through, an existing file.
    case TRUNCATE_EXISTING:
        if (!request.write) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        [[fallthrough]];
    case OPEN_EXISTING:
        if (!existed) {
            SetLastError(MissingPathError(linuxPath));
            return nullptr;
        }
        break;
    case CREATE_ALWAYS:
    case OPEN_ALWAYS:
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // From here on, returning null destroys the object, and its destructor gives back the
    // descriptor, the temporary and the share entry obtained so far.
    std::shared_ptr<FileCore> file(new FileCore(linuxPath, request));
    if (!RegisterShare(linuxPath, file.get(), request)) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return nullptr;
    }
    // Set only after the table accepted the open, so that Release removes no entry that was never
    // made.
    file->registered_ = true;
    bool replace = request.creation == CREATE_NEW || request.creation == CREATE_ALWAYS ||
                   request.creation == TRUNCATE_EXISTING;
    if (replace) {
        // The replacement asks the failure injections itself.
        file->replacement_ = std::make_unique<FileReplacement>();
        if (!file->replacement_->Open(linuxPath)) {
            SetLastError(file->replacement_->LastError());
            return nullptr;
        }
        // The descriptor belongs to the replacement. Close and Abandon therefore test replacement_
        // first and do not close fd_ themselves in that case.
        file->fd_ = file->replacement_->Descriptor();
        return file;
    }
    if (DWORD injected = TakeFileFailure(linuxPath, FileOperation::Open)) {
        SetLastError(injected);
        return nullptr;
    }
    int flags = O_CLOEXEC;
    if (request.read && request.write)
        flags |= O_RDWR;
    else if (request.write)
        flags |= O_WRONLY;
    else if (request.read)
        flags |= O_RDONLY;
    else
        flags |= O_PATH; // attributes and times only
    if (request.creation == OPEN_ALWAYS)
        flags |= O_CREAT;
    if (request.append)
        flags |= O_APPEND;
    // Opened without waiting and checked again: a named pipe put in the file's place since the
    // check above would block the open (and every read) until a writer came.
    file->fd_ = open(linuxPath.c_str(), flags | O_NONBLOCK, 0666);
    if (file->fd_ < 0) {
        SetLastErrorFromErrno(errno, linuxPath);
        return nullptr;
    }
    struct stat opened;
    // Looks at what was really opened, by descriptor, so a change of the name after the first stat
    // cannot mislead it.
    if (fstat(file->fd_, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    // Normal reads and writes expect a blocking descriptor, so the flag is taken off again. An
    // O_PATH descriptor does not accept F_SETFL and is left out.
    if ((flags & O_PATH) == 0)
        fcntl(file->fd_, F_SETFL, fcntl(file->fd_, F_GETFL) & ~O_NONBLOCK);
    return file;
}

// An object dropped without Close never commits its replacement. After Close there is nothing left
// for Abandon to do.
FileCore::~FileCore() { Abandon(); }

// Clearing the flag makes a second call harmless, as when the destructor runs after Close.
void FileCore::Release() {
    if (registered_)
        UnregisterShare(path_, this);
    registered_ = false;
}

// Keeps reading until the buffer is full or the file ends, so on success a count below size means
// the end of the file, and 0 bytes is not an error.
bool FileCore::Read(void* buffer, size_t size, size_t& got) {
    got = 0;
    if (!request_.read || fd_ < 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    if (DWORD injected = TakeFileFailure(path_, FileOperation::Read)) {
        SetLastError(injected);
        return false;
    }
    char* target = static_cast<char*>(buffer);
    while (got < size) {
        ssize_t count = read(fd_, target + got, size - got);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            SetLastError(ErrorFromErrno(errno));
            return false;
        }
        if (count == 0)
            break;
        got += static_cast<size_t>(count);
    }
    return true;
}

bool FileCore::Write(const void* buffer, size_t size) {
    if (!request_.write || fd_ < 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    // Marking the replacement as well makes the later Close fail and keep the old file, even if
    // the caller ignores this result.
    auto fail = [this](DWORD error) {
        if (replacement_)
            replacement_->MarkFailed(error);
        SetLastError(error);
        return false;
    };
    if (DWORD injected = TakeFileFailure(path_, FileOperation::Write))
        return fail(injected);
    const char* source = static_cast<const char*>(buffer);
    size_t done = 0;
    // The system may take fewer bytes than offered, so the rest is offered again. Success means
    // that all size bytes were accepted.
    while (done < size) {
        ssize_t count = write(fd_, source + done, size - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return fail(ErrorFromErrno(errno));
        done += static_cast<size_t>(count);
    }
    return true;
}

bool FileCore::Seek(int64_t distance, int origin, int64_t& position) {
    // An open for attributes only holds an O_PATH descriptor, which has no file position to move.
    if (fd_ < 0 || (!request_.read && !request_.write)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    off_t base = 0;
    if (origin == SEEK_CUR)
        base = lseek(fd_, 0, SEEK_CUR);
    else if (origin == SEEK_END)
        base = lseek(fd_, 0, SEEK_END);
    else if (origin != SEEK_SET) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    if (base < 0) {
        SetLastError(ErrorFromErrno(errno));
        return false;
    }
    // With base 10, a distance of -10 lands on 0, while -11 is refused here. Left to lseek, it
    // would come back as EINVAL and be reported as ERROR_INVALID_PARAMETER instead of
    // ERROR_NEGATIVE_SEEK.
    if (distance < 0 && -distance > base) {
        SetLastError(ERROR_NEGATIVE_SEEK);
        return false;
    }
    // A position past the end is accepted and does not lengthen the file by itself; a later write
    // or Truncate does.
    off_t result = lseek(fd_, base + distance, SEEK_SET);
    if (result < 0) {
        SetLastError(ErrorFromErrno(errno));
        return false;
    }
    position = result;
    return true;
}

// While a replacement is pending this describes the temporary, not the file still under the path.
bool FileCore::Status(struct stat& status) {
    if (fd_ < 0 || fstat(fd_, &status) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    return true;
}

bool FileCore::SetTimes(const FILETIME* lastAccess, const FILETIME* lastWrite) {
    if (!request_.write) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    struct timespec times[2];
    // UTIME_OMIT leaves a time unchanged and makes its tv_sec irrelevant. A null argument keeps
    // this mark; otherwise the whole entry is overwritten.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_nsec = UTIME_OMIT;
    if (lastAccess != nullptr)
        times[0] = FromFileTime(*lastAccess);
    if (lastWrite != nullptr)
        times[1] = FromFileTime(*lastWrite);
    if (futimens(fd_, times) != 0) {
        SetLastError(ErrorFromErrno(errno));
        return false;
    }
    return true;
}

bool FileCore::Flush() {
    if (!request_.write) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    // For a pending replacement this flushes the temporary only; the file under the path changes
    // no earlier than Close.
    if (fsync(fd_) != 0) {
        SetLastError(ErrorFromErrno(errno));
        return false;
    }
    return true;
}

bool FileCore::Truncate() {
    if (!request_.write) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    off_t position = lseek(fd_, 0, SEEK_CUR);
    if (position < 0 || ftruncate(fd_, position) != 0) {
        // Taken before the calls below, which could change errno.
        DWORD error = ErrorFromErrno(errno);
        if (replacement_)
            replacement_->MarkFailed(error);
        SetLastError(error);
        return false;
    }
    return true;
}

bool FileCore::Close() {
    bool done = true;
    if (replacement_) {
        done = replacement_->Commit(request_.creation == CREATE_NEW);
        if (!done)
            SetLastError(replacement_->LastError());
        replacement_.reset();
    } else if (fd_ >= 0 && close(fd_) != 0) {
        SetLastError(ErrorFromErrno(errno));
        done = false;
    }
    // Forgotten even if close failed: Linux has normally released the number by then, and closing
    // it again could hit a descriptor opened since by another thread.
    fd_ = -1;
    // Released after the commit, so other opens of this path are still checked against this entry
    // while the replacement is put in place.
    Release();
    return done;
}

void FileCore::Abandon() {
    if (replacement_) {
        replacement_->Discard();
        replacement_.reset();
    } else if (fd_ >= 0) {
        close(fd_);
    }
    fd_ = -1;
    Release();
}

} // namespace standin::detail
