// Starting programs. A program is an ELF executable named by its Windows path; it is started as a
// process of its own and never waited for unless asked. Command lines are split into arguments as
// the platform's C runtime splits them (blanks separate, double quotes group, backslashes escape
// only before a double quote).
#pragma once

#include <windef.h>
#include <winuser_show.h>
#include <winerror.h>

typedef struct _STARTUPINFOA {
    DWORD cb;
    LPSTR lpReserved;
    LPSTR lpDesktop;
    LPSTR lpTitle;
    DWORD dwX;
    DWORD dwY;
    DWORD dwXSize;
    DWORD dwYSize;
    DWORD dwXCountChars;
    DWORD dwYCountChars;
    DWORD dwFillAttribute;
    DWORD dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    LPBYTE lpReserved2;
    HANDLE hStdInput;
    HANDLE hStdOutput;
    HANDLE hStdError;
} STARTUPINFOA, *LPSTARTUPINFOA;
typedef STARTUPINFOA STARTUPINFO;
typedef LPSTARTUPINFOA LPSTARTUPINFO;

typedef struct _PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
} PROCESS_INFORMATION, *LPPROCESS_INFORMATION;

#define STILL_ACTIVE 259
#define INFINITE 0xFFFFFFFF
#define WAIT_OBJECT_0 0x00000000L
#define WAIT_FAILED 0xFFFFFFFF
#define CREATE_NEW_CONSOLE 0x00000010
#define CREATE_NO_WINDOW 0x08000000
#define DETACHED_PROCESS 0x00000008
#define NORMAL_PRIORITY_CLASS 0x00000020
#define STARTF_USESHOWWINDOW 0x00000001

extern "C" {
// Starts the program. applicationName, when given, is the program's path and commandLine its whole
// command line (argument 0 included); else the program is the command line's first argument (a
// name without an extension gets ".exe"; an unquoted name with blanks is tried at each blank, as
// the platform does). currentDirectory (may be NULL) is a Windows path; environment (may be NULL
// for the caller's) is a block of "NAME=value" texts ended by an empty one. FALSE with
// ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND or ERROR_BAD_EXE_FORMAT when it cannot start.
BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                    LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                    LPVOID environment, LPCSTR currentDirectory, LPSTARTUPINFOA startupInfo,
                    LPPROCESS_INFORMATION processInformation);
// STILL_ACTIVE while the process runs, then its exit status.
BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);
// Waits for a process (or its thread handle) to end: WAIT_OBJECT_0, WAIT_TIMEOUT, or WAIT_FAILED
// for a handle that is not a process.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
// Starts the command line's program without waiting. Above 31 on success; ERROR_FILE_NOT_FOUND,
// ERROR_PATH_NOT_FOUND or ERROR_BAD_FORMAT when it cannot start.
UINT WinExec(LPCSTR commandLine, UINT show);
DWORD GetCurrentProcessId(void);
// The calling thread's id, the same the window layer gives for a window's thread.
DWORD GetCurrentThreadId(void);
}

#define CreateProcess CreateProcessA
