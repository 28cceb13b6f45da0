// Kernel calls on files beyond fileapi.h: moving and copying files, the current directory, and
// private-profile (ini) files. Paths follow the rules of fileapi.h.
#pragma once

#include <windef.h>
#include <errhandlingapi.h>
#include <fileapi.h>
#include <handleapi.h>

#define MOVEFILE_REPLACE_EXISTING 0x00000001
#define MOVEFILE_COPY_ALLOWED 0x00000002
#define MOVEFILE_WRITE_THROUGH 0x00000008

extern "C" {
// Renames a file or folder; fails with ERROR_ALREADY_EXISTS when the new name is taken.
BOOL MoveFileA(LPCSTR existingName, LPCSTR newName);
// MOVEFILE_REPLACE_EXISTING replaces an existing file (never a folder: ERROR_ACCESS_DENIED) in one
// step; MOVEFILE_COPY_ALLOWED copies and deletes across file systems (else ERROR_NOT_SAME_DEVICE).
BOOL MoveFileExA(LPCSTR existingName, LPCSTR newName, DWORD flags);
// Copies a file with its last write time. The copy is written beside the target and renamed over it,
// so a failed copy leaves the target as it was. failIfExists: ERROR_FILE_EXISTS when the target exists.
BOOL CopyFileA(LPCSTR existingName, LPCSTR newName, BOOL failIfExists);

// The process's current directory as a Windows path without a trailing separator (but "Z:\").
// Returns the length without the zero, or the size needed with the zero when size is too small.
DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer);
// ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND when missing, ERROR_DIRECTORY for a file.
BOOL SetCurrentDirectoryA(LPCSTR pathName);

// Private-profile files. The file is read again on every call, so other processes and other
// handles see one file; every write replaces the file atomically (fileapi.h), and a file that does
// not change is not rewritten.
//
// Reading: "[section]" lines open sections, "key=value" lines inside them are keys, lines whose first
// non-blank character is ';' and lines without '=' are neither. Section and key names are trimmed of
// blanks and tabs and compared without regard to case (single-byte letters only, code page 936
// aware); the first section and the first key of a name count. A value is trimmed of blanks and tabs
// and loses one pair of matching surrounding quotes (" or '). Lines end with LF or CR LF.
//
// An empty or NULL file name reads the defaults and writes nothing. A file name without a folder is
// taken in the current directory.

// Copies the value of the key, or the default (NULL means "", trailing blanks dropped) when the
// file, the section or the key is missing, into buffer, cut to size - 1 bytes (never in the middle of
// a two-byte character), and returns the number of bytes copied without the zero.
// A NULL section lists the section names, a NULL key the key names of the section, each ended by a
// zero and the list by a second zero; when the list does not fit, its last name is cut (at a whole
// character) and followed by two zeros, and the return value is size - 2.
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR fileName);
// The value read as an integer: optional blanks, an optional sign, decimal digits (or "0x" and hex
// digits), up to the first other character; a value that starts otherwise is 0. A missing or empty
// value gives the default.
UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName);
// Sets a key: replaces the line of an existing key ("key=value", the key spelled as in the file),
// adds the key after the last line of its section, or adds the section "[section]" and the key at
// the end of the file, creating the file (not its folder). A NULL value deletes the key, a NULL key
// deletes the section with all its lines. Every other line is kept byte for byte; new lines end with
// CR LF. Refused with ERROR_INVALID_PARAMETER: a NULL section, a line break in any argument, '=' in a
// key, ']' in a section name, a key or section name that is empty after trimming (a key that begins
// with '[' or ';' as well, since it would not read back). FALSE also when the file cannot be
// written; the old file then stays as it was.
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);
}

#define MoveFile MoveFileA
#define MoveFileEx MoveFileExA
#define CopyFile CopyFileA
#define GetCurrentDirectory GetCurrentDirectoryA
#define SetCurrentDirectory SetCurrentDirectoryA
#define GetPrivateProfileString GetPrivateProfileStringA
#define GetPrivateProfileInt GetPrivateProfileIntA
#define WritePrivateProfileString WritePrivateProfileStringA
