// Failure injection for tests: the next operation of a kind on a given file fails with a chosen
// Windows error, as a full disk, a file locked by another program or a missing permission would.
// Every file operation of the layer asks here first (CreateFile, ReadFile, WriteFile, crt_fopen and
// the other crt_ calls, FileReplacement, the ini functions, MoveFile, CopyFile, DeleteFile, ...).
#pragma once

#include <windef.h>

#include <string>

namespace standin {

enum class FileOperation {
    Open,         // opening or creating the file (also the read of an ini file)
    Read,         // reading its bytes
    Write,        // writing bytes (also into the temporary of a replacement of the file)
    Rename,       // putting a replacement in place, moving or copying onto the file
    Delete,       // deleting the file or the folder
    CreateFolder, // creating the folder
};

// Makes the operation on the Linux path (UTF-8, as WindowsToLinuxPath gives it) fail once with
// error, after skip operations of that kind on that path have succeeded. Several injections on one
// path and operation fire in the order they were made.
void InjectFileFailure(const std::string& linuxPath, FileOperation operation, DWORD error, int skip = 0);
// Removes every injection that has not fired.
void ClearFileFailures();
// Number of injections that have not fired yet.
int PendingFileFailures();

// For the layer's stand-ins: consumes a matching injection. Returns its error, or 0 when the
// operation may go ahead.
DWORD TakeFileFailure(const std::string& linuxPath, FileOperation operation);

} // namespace standin
