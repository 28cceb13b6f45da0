// File handles: CreateFile, ReadFile, WriteFile, the file pointer, size and times.
#include <errhandlingapi.h>
#include <fileapi.h>
#include <winerror.h>
#include <winnls.h>

#include "filecore.h"
#include "standin/handles.h"

#include <memory>
#include <string>

namespace {

using standin::detail::FileCore;

// Carries the Windows file calls over to FileCore objects held behind handles. CreateFileA
// resolves the name, opens a FileCore and wraps it in a handle object; CreateFileW converts its
// name and goes the same way. The other calls look the handle up first and hold a shared pointer,
// which keeps the object alive until the call returns. FileCore does the work and sets the last
// error for its failures, while the functions here check arguments and split 64-bit values into
// 32-bit halves.
class FileHandle : public standin::HandleObject {
public:
    explicit FileHandle(std::shared_ptr<FileCore> core) : core_(std::move(core)) {}
    // Passes on the result of the commit, so closing the handle is where a failed replacement
    // shows.
    bool Close() override { return core_->Close(); }
    FileCore& Core() { return *core_; }

private:
    std::shared_ptr<FileCore> core_;
};

// The file of a handle, or null with ERROR_INVALID_HANDLE.
std::shared_ptr<FileHandle> FileOf(HANDLE handle) {
    std::shared_ptr<FileHandle> file = standin::FindHandleOf<FileHandle>(handle);
    if (!file)
        SetLastError(ERROR_INVALID_HANDLE);
    return file;
}

} // namespace

extern "C" HANDLE CreateFileA(LPCSTR fileName, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES,
                              DWORD creation, DWORD, HANDLE) {
    std::string linuxFile;
    if (!standin::detail::ResolvePathArgument(fileName, linuxFile))
        return INVALID_HANDLE_VALUE;
    standin::detail::OpenRequest request;
    // Only the generic rights are looked at. An access of 0 leaves both flags false and, with
    // OPEN_EXISTING, gives a handle for attributes and times only.
    request.read = (access & (GENERIC_READ | GENERIC_ALL)) != 0;
    request.write = (access & (GENERIC_WRITE | GENERIC_ALL)) != 0;
    request.share = shareMode;
    request.creation = creation;
    bool existed = false;
    std::shared_ptr<FileCore> core = FileCore::Open(linuxFile, request, existed);
    if (!core)
        return INVALID_HANDLE_VALUE;
    // A successful open also sets the last error: ERROR_ALREADY_EXISTS tells the caller that
    // CREATE_ALWAYS or OPEN_ALWAYS met an existing file. OPEN_EXISTING reports ERROR_SUCCESS, as
    // there the file had to exist.
    bool reportExisting = existed && (creation == CREATE_ALWAYS || creation == OPEN_ALWAYS);
    SetLastError(reportExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return standin::AddHandle(std::make_shared<FileHandle>(std::move(core)));
}

extern "C" HANDLE CreateFileW(LPCWSTR fileName, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                              DWORD creation, DWORD flagsAndAttributes, HANDLE templateFile) {
    if (fileName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    // Names are code page 936 inside the layer: a character it cannot hold names no file here.
    int size = WideCharToMultiByte(CP_936, 0, fileName, -1, nullptr, 0, nullptr, nullptr);
    // The length -1 makes the size include the terminating zero, so even an empty name needs one
    // byte and a size of 0 means that the conversion failed.
    std::string narrow(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    if (size <= 0 ||
        WideCharToMultiByte(CP_936, 0, fileName, -1, narrow.data(), size, nullptr, nullptr) != size) {
        SetLastError(ERROR_INVALID_NAME);
        return INVALID_HANDLE_VALUE;
    }
    return CreateFileA(narrow.c_str(), access, shareMode, security, creation, flagsAndAttributes,
                       templateFile);
}

extern "C" BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped) {
    // Cleared before any check, so a failing call reports 0 bytes, even if some were read before
    // the error.
    if (read != nullptr)
        *read = 0;
    std::shared_ptr<FileHandle> handle = FileOf(file);
    if (!handle)
        return FALSE;
    // Only synchronous reads exist here, so an OVERLAPPED is refused. A null buffer is accepted
    // when nothing is to be read.
    if (overlapped != nullptr || (buffer == nullptr && toRead > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    size_t got = 0;
    if (!handle->Core().Read(buffer, toRead, got))
        return FALSE;
    if (read != nullptr)
        *read = static_cast<DWORD>(got);
    return TRUE;
}

extern "C" BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written,
                          LPOVERLAPPED overlapped) {
    if (written != nullptr)
        *written = 0;
    std::shared_ptr<FileHandle> handle = FileOf(file);
    if (!handle)
        return FALSE;
    if (overlapped != nullptr || (buffer == nullptr && toWrite > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!handle->Core().Write(buffer, toWrite))
        return FALSE;
    // Write either takes everything or fails, so the count is toWrite or the 0 set at the start.
    if (written != nullptr)
        *written = toWrite;
    return TRUE;
}

extern "C" DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD moveMethod) {
    std::shared_ptr<FileHandle> handle = FileOf(file);
    if (!handle)
        return INVALID_SET_FILE_POINTER;
    // With a high half, the low half counts as unsigned: high 0 and low -1 move forward by
    // 4294967295, high -1 and low -1 move back by 1. Without one, distance alone is sign-extended,
    // so -1 moves back by 1.
    int64_t move =
        distanceHigh != nullptr
            ? static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*distanceHigh)) << 32) |
                                   static_cast<uint32_t>(distance))
            : static_cast<int64_t>(distance);
    int origin = moveMethod == FILE_BEGIN ? SEEK_SET : moveMethod == FILE_CURRENT ? SEEK_CUR : SEEK_END;
    // Must come before origin is used, because the line above turns any unknown method into
    // SEEK_END.
    if (moveMethod > FILE_END) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    int64_t position = 0;
    if (!handle->Core().Seek(move, origin, position))
        return INVALID_SET_FILE_POINTER;
    if (distanceHigh != nullptr)
        *distanceHigh = static_cast<LONG>(static_cast<uint64_t>(position) >> 32);
    // A position whose low half is 0xFFFFFFFF is told from a failure by the last error.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(static_cast<uint64_t>(position) & 0xFFFFFFFFu);
}

extern "C" DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh) {
    std::shared_ptr<FileHandle> handle = FileOf(file);
    struct stat status;
    if (!handle || !handle->Core().Status(status))
        return INVALID_FILE_SIZE;
    uint64_t size = static_cast<uint64_t>(status.st_size);
    // A size of 0x100000005 is returned as high 1 and low 5. Without sizeHigh the caller sees only
    // the 5.
    if (sizeHigh != nullptr)
        *sizeHigh = static_cast<DWORD>(size >> 32);
    // A low half of 0xFFFFFFFF equals INVALID_FILE_SIZE, and only the last error tells the two
    // apart.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(size & 0xFFFFFFFFu);
}

extern "C" BOOL GetFileTime(HANDLE file, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite) {
    std::shared_ptr<FileHandle> handle = FileOf(file);
    struct stat status;
    if (!handle || !handle->Core().Status(status))
        return FALSE;
    // The creation time needs the descriptor as well, since fstat does not supply it; the other
    // two times come from the status already read.
    if (creation != nullptr)
        *creation = standin::detail::CreationTime(handle->Core().Descriptor(), status);
    if (lastAccess != nullptr)
        *lastAccess = standin::detail::ToFileTime(status.st_atim);
    if (lastWrite != nullptr)
        *lastWrite = standin::detail::ToFileTime(status.st_mtim);
    return TRUE;
}

// The creation time argument is unnamed and has no effect. A null pointer for either of the other
// times leaves that time as it is.
extern "C" BOOL SetFileTime(HANDLE file, const FILETIME*, const FILETIME* lastAccess,
                            const FILETIME* lastWrite) {
    std::shared_ptr<FileHandle> handle = FileOf(file);
    return handle && handle->Core().SetTimes(lastAccess, lastWrite) ? TRUE : FALSE;
}

extern "C" BOOL FlushFileBuffers(HANDLE file) {
    std::shared_ptr<FileHandle> handle = FileOf(file);
    return handle && handle->Core().Flush() ? TRUE : FALSE;
}

extern "C" BOOL SetEndOfFile(HANDLE file) {
    std::shared_ptr<FileHandle> handle = FileOf(file);
    // The new end is the current file position, so a caller sets it with SetFilePointer first. For
    // an unknown handle Truncate is not reached, and the last error is the one set by FileOf.
    return handle && handle->Core().Truncate() ? TRUE : FALSE;
}
