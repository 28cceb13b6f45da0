// Atomic replacement of files: write a temporary beside the target, flush it, rename it over.
#include <winerror.h>

#include "filecore.h"
#include "standin/filefaults.h"
#include "standin/replacefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace standin {
namespace {

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A symbolic link is replaced through: the file it names gets the new content.
std::string FollowLink(const std::string& path) {
    struct stat status;
    if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
        return path;
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

std::string RandomSuffix() {
    static thread_local std::mt19937 generator{std::random_device{}()};
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix;
    for (int i = 0; i < 8; ++i)
        suffix += letters[generator() % (sizeof letters - 1)];
    return suffix;
}

} // namespace

FileReplacement::~FileReplacement() { Discard(); }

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
        if (S_ISDIR(status.st_mode) || detail::IsReadOnly(status)) {
            failed_ = ERROR_ACCESS_DENIED;
            return false;
        }
        mode = status.st_mode & 07777;
        keepMode = true;
    }
    std::string folder = FolderOf(target_);
    std::string name = target_.substr(target_.rfind('/') + 1);
    if (name.size() > 200)
        name.resize(200);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = folder + "/." + name + ".tmp-" + RandomSuffix();
        fd_ = open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, keepMode ? 0600 : mode);
        if (fd_ >= 0) {
            temporary_ = candidate;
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
    failed_ = errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : detail::ErrorFromErrno(errno);
    return false;
}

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
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

void FileReplacement::MarkFailed(DWORD error) {
    if (failed_ == 0)
        failed_ = error != 0 ? error : ERROR_WRITE_FAULT;
}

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
        int renamed = mustNotExist ? renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target_.c_str(),
                                               RENAME_NOREPLACE)
                                   : rename(temporary_.c_str(), target_.c_str());
        if (renamed != 0)
            MarkFailed(errno == EEXIST ? ERROR_FILE_EXISTS : detail::ErrorFromErrno(errno));
    }
    if (failed_ != 0) {
        unlink(temporary_.c_str());
        temporary_.clear();
        return false;
    }
    temporary_.clear();
    return true;
}

void FileReplacement::Discard() {
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
    if (!temporary_.empty())
        unlink(temporary_.c_str());
    temporary_.clear();
}

bool ReplaceFileContents(const std::string& target, std::string_view bytes, DWORD* error) {
    FileReplacement replacement;
    bool done = replacement.Open(target) && replacement.Write(bytes) && replacement.Commit();
    if (!done && error != nullptr)
        *error = replacement.LastError() != 0 ? replacement.LastError() : ERROR_WRITE_FAULT;
    return done;
}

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
