// The shell's start of a file. A program (a file whose name ends in ".exe") is started with the
// parameters, as CreateProcess does, without waiting. A document opened with the "open" verb (or
// the default verb) is recorded, reported and counted as done, since no viewer exists here
// (standin/process.h reads the record).
#pragma once

#include <windef.h>

#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_DLLNOTFOUND 32
#define SE_ERR_SHARE 26
#define SE_ERR_ASSOCINCOMPLETE 27
#define SE_ERR_DDETIMEOUT 28
#define SE_ERR_DDEFAIL 29
#define SE_ERR_DDEBUSY 30
#define SE_ERR_NOASSOC 31

extern "C" {
// Returns a value above 32 on success, else an error: SE_ERR_FNF or SE_ERR_PNF for a missing file,
// ERROR_BAD_FORMAT (11) for a program that is not executable, SE_ERR_NOASSOC for a verb other than
// "open" on a document.
HINSTANCE ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT show);
}

#define ShellExecute ShellExecuteA
