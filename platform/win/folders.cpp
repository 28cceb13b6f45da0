// Names on disk: creating and removing folders, deleting, moving and copying files, attributes.
#include <errhandlingapi.h>
#include <fileapi.h>
#include <winbase.h>
#include <winerror.h>

#include "filecore.h"
#include "standin/codepage.h"
#include "standin/filefaults.h"
#include "standin/paths.h"
#include "standin/replacefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace {

using standin::FileOperation;
using standin::TakeFileFailure;
using standin::detail::ResolvePathArgument;
using standin::detail::SetLastErrorFromErrno;

// Sets the error and returns FALSE in one expression, so a failing path can be a single return.
// CopyContent uses it too, where FALSE converts to false.
BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// Copies the file's bytes and last write time through a replacement of target.
bool CopyContent(const std::string& source, const std::string& target, bool mustNotExist) {
    if (DWORD injected = TakeFileFailure(source, FileOperation::Open))
        return Fail(injected);
    int fd = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        SetLastErrorFromErrno(errno, source);
        return false;
    }
    // The times are taken before the first read, since reading the source may itself change its
    // access time.
    struct stat status;
    fstat(fd, &status);
    standin::FileReplacement replacement;
    // If Open fails, the loop is skipped and the checks after it decide the result.
    bool done = replacement.Open(target);
    char chunk[65536];
    while (done) {
        if (DWORD injected = TakeFileFailure(source, FileOperation::Read)) {
            // Leaving the loop does not clear done, so the mark on the replacement is what carries
            // this failure to the check before Commit.
            replacement.MarkFailed(injected);
            break;
        }
        ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            replacement.MarkFailed(standin::detail::ErrorFromErrno(errno));
        // Zero is the end of the file and a normal finish; a negative count has been marked as a
        // failure just above.
        if (got <= 0)
            break;
        done = replacement.Write(std::string_view(chunk, static_cast<size_t>(got)));
    }
    close(fd);
    // The times are set after the last write, which would otherwise change them again, and before
    // Commit, so the target already has them when it is put in place.
    if (replacement.IsOpen()) {
        struct timespec times[2] = {status.st_atim, status.st_mtim};
        futimens(replacement.Descriptor(), times);
    }
    // Commit runs only when no step was marked as failed, so a partly read source does not become
    // the target.
    if (replacement.Failed() || !replacement.Commit(mustNotExist))
        return Fail(replacement.LastError());
    return true;
}

// The target of a move: when it resolves to the source itself (only the letter case differs), the
// new spelling of the last component is kept, so the rename changes the case.
std::string MoveTarget(const std::string& source, LPCSTR newName, const std::string& resolved) {
    // Example: moving "Readme.txt" to "README.TXT" in the same folder resolves the new name to the
    // existing "/x/Readme.txt". The result is then "/x/README.TXT", built from the resolved folder
    // and the caller's spelling.
    if (resolved != source)
        return resolved;
    std::string full;
    standin::FullWindowsPath(newName, full);
    std::string lastWindows = full.substr(standin::FindLastSeparator(full) + 1);
    std::string last;
    // A name that cannot be converted falls back to the resolved path, which equals the source, so
    // the rename then changes nothing.
    if (!standin::Cp936ToUtf8(lastWindows, last))
        return resolved;
    return resolved.substr(0, resolved.rfind('/') + 1) + last;
}

} // namespace

extern "C" BOOL CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES) {
    std::string linuxFile;
    if (!ResolvePathArgument(pathName, linuxFile))
        return FALSE;
    if (DWORD injected = TakeFileFailure(linuxFile, FileOperation::CreateFolder))
        return Fail(injected);
    if (mkdir(linuxFile.c_str(), 0777) != 0) {
        // errno is saved first, because later calls may change it. ENOENT from mkdir means that a
        // parent folder is missing, hence the error about the path and not about a file.
        int error = errno;
        return Fail(error == ENOENT || error == ENOTDIR ? ERROR_PATH_NOT_FOUND
                                                        : standin::detail::ErrorFromErrno(error));
    }
    return TRUE;
}

extern "C" BOOL RemoveDirectoryA(LPCSTR pathName) {
    std::string linuxFile;
    if (!ResolvePathArgument(pathName, linuxFile))
        return FALSE;
    struct stat status;
    // lstat does not follow links, so a symbolic link to a folder fails the folder test below and
    // is not removed here.
    if (lstat(linuxFile.c_str(), &status) != 0) {
        SetLastErrorFromErrno(errno, linuxFile);
        return FALSE;
    }
    if (!S_ISDIR(status.st_mode))
        return Fail(ERROR_DIRECTORY);
    // Injected failures are taken after the real checks, so a call that is refused anyway does not
    // reach the injection.
    if (DWORD injected = TakeFileFailure(linuxFile, FileOperation::Delete))
        return Fail(injected);
    if (rmdir(linuxFile.c_str()) != 0)
        return Fail(errno == EEXIST ? ERROR_DIR_NOT_EMPTY : standin::detail::ErrorFromErrno(errno));
    return TRUE;
}

extern "C" BOOL DeleteFileA(LPCSTR fileName) {
    std::string linuxFile;
    if (!ResolvePathArgument(fileName, linuxFile))
        return FALSE;
    struct stat status;
    // lstat looks at the name itself, so deleting a symbolic link concerns the link and not the
    // file it points to.
    if (lstat(linuxFile.c_str(), &status) != 0) {
        SetLastErrorFromErrno(errno, linuxFile);
        return FALSE;
    }
    // Folders are removed with RemoveDirectory; read-only files are kept, as on the platform.
    if (S_ISDIR(status.st_mode) || standin::detail::IsReadOnly(status))
        return Fail(ERROR_ACCESS_DENIED);
    if (!standin::detail::SharingAllowsDelete(linuxFile))
        return Fail(ERROR_SHARING_VIOLATION);
    if (DWORD injected = TakeFileFailure(linuxFile, FileOperation::Delete))
        return Fail(injected);
    // unlink depends on the permissions of the folder and not on those of the file, so the
    // read-only test above is needed to keep such files.
    if (unlink(linuxFile.c_str()) != 0) {
        SetLastErrorFromErrno(errno, linuxFile);
        return FALSE;
    }
    return TRUE;
}

extern "C" DWORD GetFileAttributesA(LPCSTR fileName) {
    std::string linuxFile;
    if (!ResolvePathArgument(fileName, linuxFile))
        return INVALID_FILE_ATTRIBUTES;
    struct stat status;
    // Unlike the calls that delete or move, this one follows links and reports the attributes of
    // the target.
    if (stat(linuxFile.c_str(), &status) != 0) {
        SetLastErrorFromErrno(errno, linuxFile);
        return INVALID_FILE_ATTRIBUTES;
    }
    return standin::detail::AttributesOf(status);
}

extern "C" BOOL MoveFileExA(LPCSTR existingName, LPCSTR newName, DWORD flags) {
    std::string source, resolved;
    if (!ResolvePathArgument(existingName, source) || !ResolvePathArgument(newName, resolved))
        return FALSE;
    struct stat sourceStatus;
    if (lstat(source.c_str(), &sourceStatus) != 0) {
        SetLastErrorFromErrno(errno, source);
        return FALSE;
    }
    std::string target = MoveTarget(source, newName, resolved);
    // Compared with resolved and not with target, because target may already carry the new letter
    // case and would then differ from source.
    bool sameFile = resolved == source;
    struct stat targetStatus;
    // A change of letter case does not count as an existing target, so it needs no
    // MOVEFILE_REPLACE_EXISTING and is not refused.
    bool targetExists = !sameFile && lstat(target.c_str(), &targetStatus) == 0;
    if (targetExists) {
        if (!(flags & MOVEFILE_REPLACE_EXISTING))
            return Fail(ERROR_ALREADY_EXISTS);
        // Replacement is for files only: a folder can neither replace something nor be replaced.
        if (S_ISDIR(targetStatus.st_mode) || S_ISDIR(sourceStatus.st_mode))
            return Fail(ERROR_ACCESS_DENIED);
    }
    // A rename takes away the old name and, when replacing, the old target, so both must allow
    // deletion.
    if (!standin::detail::SharingAllowsDelete(source) ||
        (targetExists && !standin::detail::SharingAllowsDelete(target)))
        return Fail(ERROR_SHARING_VIOLATION);
    if (DWORD injected = TakeFileFailure(source, FileOperation::Rename))
        return Fail(injected);
    if (DWORD injected = TakeFileFailure(target, FileOperation::Rename))
        return Fail(injected);
    // When no target was seen, RENAME_NOREPLACE makes the kernel refuse one that appeared since
    // the lstat, with EEXIST. A plain rename would silently replace it.
    int renamed = targetExists || sameFile
                      ? rename(source.c_str(), target.c_str())
                      : renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
    if (renamed == 0)
        return TRUE;
    int error = errno;
    // EXDEV means that the two paths are on different file systems, where rename cannot work. Only
    // files can be moved by copying, and only when the caller allows it.
    if (error == EXDEV) {
        if (!(flags & MOVEFILE_COPY_ALLOWED) || S_ISDIR(sourceStatus.st_mode))
            return Fail(ERROR_NOT_SAME_DEVICE);
        if (!CopyContent(source, target, !targetExists))
            return FALSE;
        // The source is removed only after the copy has been committed, so a failed copy leaves it
        // in place. If the removal itself fails, the call returns FALSE and both files exist.
        if (unlink(source.c_str()) != 0) {
            SetLastErrorFromErrno(errno, source);
            return FALSE;
        }
        return TRUE;
    }
    if (error == EEXIST)
        return Fail(ERROR_ALREADY_EXISTS);
    // The source was found by lstat earlier, so a missing component here usually belongs to the
    // folder of the target.
    if (error == ENOENT || error == ENOTDIR)
        return Fail(ERROR_PATH_NOT_FOUND);
    return Fail(standin::detail::ErrorFromErrno(error));
}

// Because MOVEFILE_REPLACE_EXISTING is not passed, an existing target makes the move fail with
// ERROR_ALREADY_EXISTS.
extern "C" BOOL MoveFileA(LPCSTR existingName, LPCSTR newName) {
    // A plain move may copy a file across file systems, as on the platform.
    return MoveFileExA(existingName, newName, MOVEFILE_COPY_ALLOWED);
}

extern "C" BOOL CopyFileA(LPCSTR existingName, LPCSTR newName, BOOL failIfExists) {
    std::string source, target;
    if (!ResolvePathArgument(existingName, source) || !ResolvePathArgument(newName, target))
        return FALSE;
    struct stat sourceStatus, targetStatus;
    if (stat(source.c_str(), &sourceStatus) != 0) {
        SetLastErrorFromErrno(errno, source);
        return FALSE;
    }
    if (S_ISDIR(sourceStatus.st_mode))
        return Fail(ERROR_ACCESS_DENIED);
    // The resolved paths are compared, so two spellings that lead to the same file are refused
    // before the target is opened for replacement.
    if (source == target || !standin::detail::SharingAllowsOpen(source, true, false, FILE_SHARE_READ))
        return Fail(ERROR_SHARING_VIOLATION);
    // A failing stat counts as no target; a real problem with the path then shows when CopyContent
    // opens the replacement.
    bool targetExists = stat(target.c_str(), &targetStatus) == 0;
    if (targetExists && failIfExists)
        return Fail(ERROR_FILE_EXISTS);
    if (targetExists && S_ISDIR(targetStatus.st_mode))
        return Fail(ERROR_ACCESS_DENIED);
    if (targetExists && !standin::detail::SharingAllowsOpen(target, false, true, 0))
        return Fail(ERROR_SHARING_VIOLATION);
    // failIfExists is passed on to Commit as well, since a target may appear after the check
    // above.
    return CopyContent(source, target, failIfExists) ? TRUE : FALSE;
}
