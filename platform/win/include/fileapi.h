// Files and folders. Paths are Windows paths in code page 936: drive Z: is the Linux root
// ("Z:\home\u\plan.dwg" is "/home/u/plan.dwg"), both separators are accepted, a path without a drive
// is taken on Z:, a relative path against the current directory, and a component that does not exist
// as spelled is looked up without regard to case. Names are stored in UTF-8 on disk.
//
// Every call sets GetLastError() on failure (and CreateFile on some successes, as the platform does).
//
// Whole-file writes are atomic: a handle opened with CREATE_NEW, CREATE_ALWAYS or TRUNCATE_EXISTING
// writes into a temporary file beside the target, and CloseHandle puts it in place with one rename.
// Until then other handles and other processes see the old file (or none). When a write through the
// handle failed, or the final flush or rename fails, CloseHandle returns FALSE, the old file stays
// as it was and the temporary is removed. OPEN_EXISTING and OPEN_ALWAYS edit the file in place.
//
// Share modes hold between the handles of this process: an open that the share mode of another
// open handle (or its own access against theirs) does not allow fails with ERROR_SHARING_VIOLATION,
// as do DeleteFile and MoveFile of a file open without FILE_SHARE_DELETE. Other processes are not
// seen; tests inject that case (standin/filefaults.h).
#pragma once

#include <windef.h>
#include <handleapi.h>

typedef LONG* PLONG;

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define GENERIC_EXECUTE 0x20000000u
#define GENERIC_ALL 0x10000000u

#define FILE_SHARE_READ 0x00000001
#define FILE_SHARE_WRITE 0x00000002
#define FILE_SHARE_DELETE 0x00000004

#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5

#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#define FILE_ATTRIBUTE_SYSTEM 0x00000004
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)
#define INVALID_FILE_SIZE ((DWORD)0xFFFFFFFF)
#define INVALID_SET_FILE_POINTER ((DWORD)-1)

// Flags of CreateFile's last-but-one argument beside the attributes; accepted and ignored.
#define FILE_FLAG_WRITE_THROUGH 0x80000000u
#define FILE_FLAG_RANDOM_ACCESS 0x10000000u
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000u
#define FILE_FLAG_BACKUP_SEMANTICS 0x02000000u

#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2

// Asynchronous input and output is not offered; the record exists for the signatures.
typedef struct _OVERLAPPED {
    ULONG_PTR Internal;
    ULONG_PTR InternalHigh;
    DWORD Offset;
    DWORD OffsetHigh;
    HANDLE hEvent;
} OVERLAPPED, *LPOVERLAPPED;

typedef struct _WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    CHAR cFileName[MAX_PATH];
    CHAR cAlternateFileName[14];
} WIN32_FIND_DATAA, *PWIN32_FIND_DATAA, *LPWIN32_FIND_DATAA;
typedef WIN32_FIND_DATAA WIN32_FIND_DATA;
typedef LPWIN32_FIND_DATAA LPWIN32_FIND_DATA;

extern "C" {
// Opens or creates a file (folders cannot be opened: ERROR_ACCESS_DENIED). access is a mix of
// GENERIC_READ and GENERIC_WRITE; security, template and the flags are ignored. Errors:
// ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND (a folder of the path is missing), ERROR_FILE_EXISTS
// (CREATE_NEW), ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION, ERROR_INVALID_NAME (wild cards or other
// characters the platform refuses in a name). CREATE_ALWAYS and OPEN_ALWAYS of an existing file
// succeed with GetLastError() == ERROR_ALREADY_EXISTS, else 0.
HANDLE CreateFileA(LPCSTR fileName, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                   DWORD creation, DWORD flagsAndAttributes, HANDLE templateFile);
// The same with a path of 16-bit units (UTF-16).
HANDLE CreateFileW(LPCWSTR fileName, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                   DWORD creation, DWORD flagsAndAttributes, HANDLE templateFile);
// Reads up to toRead bytes; *read is 0 at the end of the file (still TRUE). overlapped must be NULL.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped);
// Writes all bytes at the file pointer (extending the file). A failed write makes a pending whole-file
// replacement fail at CloseHandle.
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPOVERLAPPED overlapped);
// Moves the file pointer; distanceHigh (may be NULL) holds the high 32 bits in and out. Returns the
// new low 32 bits, or INVALID_SET_FILE_POINTER with ERROR_NEGATIVE_SEEK before the start.
DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD moveMethod);
// Size of an open file: the low 32 bits, the high ones in *sizeHigh when given.
DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh);
// Times in 100-nanosecond steps since 1601-01-01 UTC. Linux keeps no settable creation time: it is
// read where the file system records it (else the last write time) and ignored when set.
BOOL GetFileTime(HANDLE file, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite);
BOOL SetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* lastAccess,
                 const FILETIME* lastWrite);
BOOL FlushFileBuffers(HANDLE file);
// Cuts or extends the file to the file pointer (needs write access).
BOOL SetEndOfFile(HANDLE file);

// File search. The last component of the pattern may hold the wild cards '*' (any run of characters)
// and '?' (one character); matching ignores letter case, and as on the platform "*.*" matches every
// name, a trailing ".*" also matches names without an extension and a trailing "." matches only names
// without one. "." and ".." are listed for a pattern that matches them in any folder but the root.
// Names that cannot be shown in code page 936 are left out. No match: INVALID_HANDLE_VALUE with
// ERROR_FILE_NOT_FOUND (ERROR_PATH_NOT_FOUND when the folder is missing). FindNextFile gives FALSE
// with ERROR_NO_MORE_FILES after the last one. The handle is closed with FindClose.
HANDLE FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data);
BOOL FindNextFileA(HANDLE find, LPWIN32_FIND_DATAA data);
BOOL FindClose(HANDLE find);

// Creates one folder; its parent must exist (ERROR_PATH_NOT_FOUND), ERROR_ALREADY_EXISTS when the
// name is taken. security is ignored.
BOOL CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES security);
// Removes an empty folder (ERROR_DIR_NOT_EMPTY, ERROR_DIRECTORY for a file).
BOOL RemoveDirectoryA(LPCSTR pathName);
// Removes a file (ERROR_ACCESS_DENIED for a folder).
BOOL DeleteFileA(LPCSTR fileName);
// FILE_ATTRIBUTE_DIRECTORY for folders, FILE_ATTRIBUTE_ARCHIVE for files, plus
// FILE_ATTRIBUTE_READONLY when the file may not be written; INVALID_FILE_ATTRIBUTES when missing.
DWORD GetFileAttributesA(LPCSTR fileName);
// Makes a path full without looking at the disk: the current directory or drive put in front,
// '/' turned into '\', runs of separators made one, "." and ".." components resolved (never above
// the root). Returns the length without the terminating zero; when size is too small, the size
// needed with the zero, and the buffer is left alone. *filePart (when given) points at the last
// component in buffer, or is NULL when the path ends with a separator.
DWORD GetFullPathNameA(LPCSTR fileName, DWORD size, LPSTR buffer, LPSTR* filePart);
}

#define CreateFile CreateFileA
#define FindFirstFile FindFirstFileA
#define FindNextFile FindNextFileA
#define CreateDirectory CreateDirectoryA
#define RemoveDirectory RemoveDirectoryA
#define DeleteFile DeleteFileA
#define GetFileAttributes GetFileAttributesA
#define GetFullPathName GetFullPathNameA
