// Atomic replacement of a file: the new content goes into a temporary file beside the target, is
// flushed to disk, and is renamed over the target only when it is complete. On any failure the old
// file stays as it was (or stays absent) and no temporary is left. Every writer of whole files uses
// this, directly or through CreateFile with CREATE_ALWAYS and crt_fopen with "w" (fileapi.h,
// crtfile.h). The new file keeps the permission bits of the file it replaces. A symbolic link is
// written through to the file it names (made when it names nothing yet); a target that is not a
// regular file (a folder, a device, a named pipe) is refused. Temporaries of the target that a
// killed writer left are removed by the next write of it.
//
// Paths here are Linux paths (UTF-8); use WindowsToLinuxPath (standin/paths.h) for Windows ones.
#pragma once

#include <windef.h>

#include <string>
#include <string_view>

namespace standin {

// A replacement being written. Open, write any number of times, Commit. Destroying it without a
// successful Commit removes the temporary and leaves the target untouched.
class FileReplacement {
public:
    FileReplacement() = default;
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Makes the temporary beside target. false when the folder cannot take it (the error in
    // LastError()). When the target exists but may not be written: ERROR_ACCESS_DENIED.
    bool Open(const std::string& target);
    // Appends bytes; a failure is remembered and makes Commit fail.
    bool Write(std::string_view bytes);
    // Flushes, closes and renames the temporary over the target. When mustNotExist is set the
    // rename fails with ERROR_FILE_EXISTS if the target appeared meanwhile.
    bool Commit(bool mustNotExist = false);
    // Removes the temporary; the target is left as it was.
    void Discard();

    bool IsOpen() const { return fd_ >= 0; }
    // The descriptor of the temporary, for stand-ins that read back or seek while writing.
    int Descriptor() const { return fd_; }
    const std::string& Target() const { return target_; }
    const std::string& TemporaryPath() const { return temporary_; }
    // Marks the content as failed (a write done through Descriptor() went wrong).
    void MarkFailed(DWORD error);
    bool Failed() const { return failed_ != 0; }
    DWORD LastError() const { return failed_; }

private:
    std::string target_;
    std::string temporary_;
    int fd_ = -1;
    int inFlight_ = -1; // its place among the temporaries a signal handler removes
    DWORD failed_ = 0;
};

// Whether a replacement is being written, and removing every temporary being written: for a
// handler of a signal that ends the program (both are safe to call from one).
bool ReplacementsInFlight();
void RemoveReplacementsInFlight();

// A Windows file error in words for messages: "permission denied", "the disk is full".
std::string DescribeFileError(DWORD error);

// Replaces the file with the bytes in one call. false with *error (when given) set to the
// Windows error code of the failure.
bool ReplaceFileContents(const std::string& target, std::string_view bytes, DWORD* error = nullptr);

// Reads a whole file; false with *error set when it cannot be opened or read.
bool ReadFileContents(const std::string& path, std::string& bytes, DWORD* error = nullptr);

} // namespace standin
