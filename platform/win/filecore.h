// Shared inside the file stand-ins: the open-file object behind file handles and C runtime streams,
// the share-mode bookkeeping, path arguments and the translation of Linux errors.
#pragma once

#include <windef.h>

#include "standin/replacefile.h"

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <string>

namespace standin::detail {

// The Windows error code of a Linux errno value.
DWORD ErrorFromErrno(int error);
// The errno value of a Windows error code, for the C runtime streams.
int ErrnoFromError(DWORD error);
// ERROR_FILE_NOT_FOUND when the folder of the path exists, else ERROR_PATH_NOT_FOUND.
DWORD MissingPathError(const std::string& linuxPath);
// Sets the last error from errno, with MissingPathError for ENOENT and ENOTDIR.
void SetLastErrorFromErrno(int error, const std::string& linuxPath);

// Resolves a Windows path argument of a call. false with the last error set for NULL
// (ERROR_INVALID_PARAMETER), an empty path (ERROR_PATH_NOT_FOUND), a name with characters the platform
// refuses in file names (ERROR_INVALID_NAME; '*' and '?' are let through in the last component when
// wildCards is set) or a path off drive Z:.
bool ResolvePathArgument(LPCSTR windowsPath, std::string& linuxPath, bool wildCards = false);

FILETIME ToFileTime(const struct timespec& time);
struct timespec FromFileTime(const FILETIME& time);
// The creation time where the file system keeps it, else the last write time.
FILETIME CreationTime(int fd, const struct stat& status);
// A file without any write permission bit is read-only, for every user (root included), as the
// platform's read-only attribute is.
bool IsReadOnly(const struct stat& status);
// The attributes GetFileAttributes and the file search report.
DWORD AttributesOf(const struct stat& status);

// Whether the open handles of the process allow another open, or a delete or rename, of the file.
bool SharingAllowsOpen(const std::string& linuxPath, bool read, bool write, DWORD share);
bool SharingAllowsDelete(const std::string& linuxPath);

struct OpenRequest {
    bool read = false;
    bool write = false;
    bool append = false; // every write goes to the end (the C runtime's "a" modes)
    DWORD share = 0;
    DWORD creation = 0; // CREATE_NEW ... TRUNCATE_EXISTING
};

// One open file: a descriptor on the file itself, or on the temporary of a whole-file replacement
// (CREATE_NEW, CREATE_ALWAYS, TRUNCATE_EXISTING) that Close() puts in place.
class FileCore {
public:
    // Opens the file; null with the last error set on failure. existed tells whether the file was
    // there before. The last error is left alone on success.
    static std::shared_ptr<FileCore> Open(const std::string& linuxPath, const OpenRequest& request,
                                          bool& existed);
    ~FileCore();
    FileCore(const FileCore&) = delete;
    FileCore& operator=(const FileCore&) = delete;

    bool CanRead() const { return request_.read; }
    bool CanWrite() const { return request_.write; }
    const std::string& Path() const { return path_; }

    // Each sets the last error on failure.
    bool Read(void* buffer, size_t size, size_t& got);
    bool Write(const void* buffer, size_t size);
    bool Seek(int64_t distance, int origin, int64_t& position);
    bool Status(struct stat& status);
    bool SetTimes(const FILETIME* lastAccess, const FILETIME* lastWrite);
    bool Flush();
    // Cuts or extends the file to the current position.
    bool Truncate();
    int Descriptor() const { return fd_; }
    // Ends the file: commits a pending replacement. false (with the last error) when a write failed,
    // or the flush, the close or the rename did; the old file is then kept.
    bool Close();
    // Ends the file without committing a pending replacement.
    void Abandon();

private:
    FileCore(std::string path, const OpenRequest& request) : path_(std::move(path)), request_(request) {}
    void Release();

    std::string path_;
    OpenRequest request_;
    int fd_ = -1;
    std::unique_ptr<FileReplacement> replacement_;
    bool registered_ = false;
};

} // namespace standin::detail
