// Windows paths (code page 936, drive Z: for the Linux root) and Linux paths (UTF-8) for the
// stand-ins, the host and tests. The Windows calls of fileapi.h resolve their paths with these.
#pragma once

#include <windef.h>

#include <string>
#include <string_view>

namespace standin {

// The Linux file a Windows path names. The path is made full (as GetFullPathName does), must be on
// drive Z: (any letter case) or have no drive, and is converted to UTF-8 component by component;
// a component that does not exist as spelled but exists in another letter case (single-byte letters
// only) takes the spelling found on disk, so "Z:\opt\VORL.INI" finds "/opt/vorl.ini". Components
// that do not exist at all are kept as spelled. A trailing separator is dropped.
// false with *error (when given) set to ERROR_PATH_NOT_FOUND for another drive or a network path,
// ERROR_INVALID_NAME for bytes that are not code page 936.
bool WindowsToLinuxPath(std::string_view windowsPath, std::string& linuxPath, DWORD* error = nullptr);

// The Windows path of a Linux path: "/home/u/plan.dwg" gives "Z:\home\u\plan.dwg", "/" gives "Z:\".
// A relative path is taken against the current directory; "." and ".." components are resolved.
// false with *error set to ERROR_NO_UNICODE_TRANSLATION for a name that code page 936 cannot hold,
// ERROR_INVALID_NAME for a name that holds a backslash.
bool LinuxToWindowsPath(std::string_view linuxPath, std::string& windowsPath, DWORD* error = nullptr);

// The full form of a Windows path, without looking at the disk (the rules of GetFullPathName):
// "a\..\b.txt" in "Z:\w" gives "Z:\w\b.txt", "/x//y/" gives "Z:\x\y\". false for an empty path.
bool FullWindowsPath(std::string_view windowsPath, std::string& fullPath);

// Index of the last '\' or '/' of a code page 936 path that is a separator and not the trail byte of
// a two-byte character; std::string_view::npos when there is none.
size_t FindLastSeparator(std::string_view path);

// The current directory of the process as a Windows path ("Z:\home\u").
std::string CurrentWindowsDirectory();

} // namespace standin
