// Windows paths on Linux: drive Z: is the Linux root, names are code page 936 in the program and
// UTF-8 on disk, components are looked up without regard to case where the spelling does not exist.
#include <errhandlingapi.h>
#include <fileapi.h>
#include <winbase.h>
#include <winerror.h>

#include "filecore.h"
#include "standin/codepage.h"
#include "standin/paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace standin {
namespace {

// Translates path names in both directions and answers the Win32 calls for full names and the
// current directory. A Windows name is first made absolute purely as text, with dots resolved, and
// then walked one component at a time against the disk to find the real spelling. The kernel's
// working directory is the shared state: it is read afresh whenever a relative name needs it, and
// SetCurrentDirectoryA changes it. The helpers report failure through their results and optional
// error codes, leaving the exported functions to set the last error.
bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Splits a code page 936 text at separators (never at a trail byte), dropping empty parts.
std::vector<std::string> SplitWindowsComponents(std::string_view text) {
    std::vector<std::string> parts;
    std::string current;
    for (size_t i = 0; i < text.size();) {
        // A two-byte character can have 0x5C, the backslash, as its second byte. Taking whole
        // characters and testing only those of length 1 keeps such a name in one piece.
        size_t length = CharacterLength(text, i);
        if (length == 1 && IsSeparator(text[i])) {
            if (!current.empty())
                parts.push_back(std::move(current));
            // A moved-from string has an unspecified value, so it must be cleared before the next
            // component is collected.
            current.clear();
        } else {
            current.append(text.substr(i, length));
        }
        i += length;
    }
    if (!current.empty())
        parts.push_back(std::move(current));
    return parts;
}

// Applies "." and ".." to a list of components; ".." never climbs above the root.
std::vector<std::string> Normalise(const std::vector<std::string>& parts) {
    std::vector<std::string> result;
    for (const std::string& part : parts) {
        if (part == ".")
            continue;
        // With nothing left to remove the ".." is simply dropped: a, .., .., b becomes b.
        if (part == "..") {
            if (!result.empty())
                result.pop_back();
            continue;
        }
        result.push_back(part);
    }
    return result;
}

bool EndsWithSeparator(std::string_view text) {
    // Looking at the last byte alone would mistake a trail byte for a backslash. Empty text gives
    // npos and so false.
    size_t last = FindLastSeparator(text);
    return last != std::string_view::npos && last + 1 == text.size();
}

bool HasDrive(std::string_view path) {
    // A path shorter than two characters yields 0, which fails the letter test before path[1] is
    // read.
    unsigned char c = path.size() >= 2 ? static_cast<unsigned char>(path[0]) : 0;
    return ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) && path[1] == ':';
}

bool IsZDrive(std::string_view path) { return HasDrive(path) && (path[0] == 'Z' || path[0] == 'z'); }

std::string LinuxCurrentDirectory() {
    std::string buffer(256, '\0');
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        // ERANGE means the buffer is too small, so it doubles (256, 512, ...). Any other failure,
        // such as a working directory that has been deleted, falls back to the root.
        if (errno != ERANGE)
            return "/";
        buffer.resize(buffer.size() * 2);
    }
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
}

// The entry of folder that equals name without regard to ASCII letter case; the smallest in byte
// order when there are several, so the choice does not depend on the order of the folder.
bool FindEntryIgnoringCase(const std::string& folder, const std::string& name, std::string& found) {
    // WindowsToLinuxPath passes an empty folder for the root, because its result has no leading
    // slash until the first component is added.
    DIR* directory = opendir(folder.empty() ? "/" : folder.c_str());
    if (directory == nullptr)
        return false;
    bool any = false;
    while (dirent* entry = readdir(directory)) {
        std::string_view candidate = entry->d_name;
        if (candidate == "." || candidate == "..")
            continue;
        // For "readme" with both "Readme" and "README" on disk, "README" wins because 'E' (0x45)
        // sorts before 'e' (0x65).
        if (EqualAsciiNoCase(candidate, name) && (!any || candidate < found)) {
            found = candidate;
            any = true;
        }
    }
    closedir(directory);
    return any;
}

} // namespace

// Scans from the front because a byte seen from the end cannot be told apart as a trail byte or a
// character of its own. Returns npos when there is no separator.
size_t FindLastSeparator(std::string_view path) {
    size_t last = std::string_view::npos;
    for (size_t i = 0; i < path.size();) {
        size_t length = CharacterLength(path, i);
        if (length == 1 && IsSeparator(path[i]))
            last = i;
        i += length;
    }
    return last;
}

// The result starts with "Z:\" even when the directory's name has no form in code page 936, so
// callers may cut it at offset 2 without a length check.
std::string CurrentWindowsDirectory() {
    std::string windows;
    if (!LinuxToWindowsPath(LinuxCurrentDirectory(), windows))
        return "Z:\\";
    return windows;
}

// Works on text alone: the path need not exist and symbolic links are not resolved. Only an empty
// path fails.
bool FullWindowsPath(std::string_view path, std::string& fullPath) {
    if (path.empty())
        return false;
    std::string root; // "X:" or "\\server\share"
    std::vector<std::string> parts;
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        std::vector<std::string> all = SplitWindowsComponents(path);
        // The root starts with one backslash and each of the two parts brings another, giving
        // "\\server\share". Both stay out of parts, so ".." cannot remove them:
        // "\\server\share\a\..\..\b" becomes "\\server\share\b".
        root = "\\";
        for (size_t i = 0; i < all.size() && i < 2; ++i)
            root += "\\" + all[i];
        parts.assign(all.begin() + std::min<size_t>(2, all.size()), all.end());
    } else if (HasDrive(path)) {
        root = std::string(path.substr(0, 2));
        std::string_view rest = path.substr(2);
        // "Z:name" continues from the current directory. Another drive has no current directory
        // here, so "C:name" becomes "C:\name".
        if (!rest.empty() && !IsSeparator(rest[0]) && IsZDrive(path))
            parts = SplitWindowsComponents(CurrentWindowsDirectory().substr(2));
        std::vector<std::string> own = SplitWindowsComponents(rest);
        parts.insert(parts.end(), own.begin(), own.end());
    } else {
        std::string current = CurrentWindowsDirectory();
        root = current.substr(0, 2);
        // A leading separator keeps only the drive of the current directory; any other name is
        // appended to the whole of it.
        if (!IsSeparator(path[0]))
            parts = SplitWindowsComponents(std::string_view(current).substr(2));
        std::vector<std::string> own = SplitWindowsComponents(path);
        parts.insert(parts.end(), own.begin(), own.end());
    }
    parts = Normalise(parts);
    fullPath = root + "\\";
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            fullPath += '\\';
        fullPath += parts[i];
    }
    // A trailing separator survives, so "a\" in Z:\tmp gives "Z:\tmp\a\". A bare root already ends
    // in one and must not get a second.
    if (!parts.empty() && EndsWithSeparator(path))
        fullPath += '\\';
    return true;
}

bool WindowsToLinuxPath(std::string_view windowsPath, std::string& linuxPath, DWORD* error) {
    auto fail = [error](DWORD code) {
        if (error)
            *error = code;
        return false;
    };
    std::string full;
    if (!FullWindowsPath(windowsPath, full))
        return fail(ERROR_PATH_NOT_FOUND);
    // Other drives and "\\server\share" names have no place on the Linux disk.
    if (!IsZDrive(full))
        return fail(ERROR_PATH_NOT_FOUND);
    std::string result;
    bool onDisk = true; // every component so far exists, so the next one can be looked up
    for (const std::string& part : SplitWindowsComponents(std::string_view(full).substr(2))) {
        std::string name;
        if (!Cp936ToUtf8(part, name))
            return fail(ERROR_INVALID_NAME);
        std::string candidate = result + "/" + name;
        struct stat status;
        // lstat accepts a symbolic link as an existing entry even when its target is missing.
        // After the first component that cannot be found, the rest keep their given spelling, so
        // files yet to be created can be named: with only /tmp on disk, "Z:\TMP\New\x" gives
        // "/tmp/New/x".
        if (onDisk && lstat(candidate.c_str(), &status) != 0) {
            std::string found;
            if (errno == ENOENT && FindEntryIgnoringCase(result, name, found))
                candidate = result + "/" + found;
            else
                onDisk = false;
        }
        result = std::move(candidate);
    }
    linuxPath = result.empty() ? "/" : result;
    return true;
}

bool LinuxToWindowsPath(std::string_view linuxPath, std::string& windowsPath, DWORD* error) {
    std::string absolute(linuxPath);
    if (absolute.empty() || absolute[0] != '/')
        absolute = LinuxCurrentDirectory() + "/" + absolute;
    std::vector<std::string> parts;
    size_t start = 0;
    // The bound includes size() so that the last component is handled; end + 1 then passes it and
    // ends the loop. Empty parts from doubled slashes are skipped.
    while (start <= absolute.size()) {
        size_t end = absolute.find('/', start);
        if (end == std::string::npos)
            end = absolute.size();
        if (end > start)
            parts.push_back(absolute.substr(start, end - start));
        start = end + 1;
    }
    std::string result = "Z:\\";
    bool first = true;
    for (const std::string& part : Normalise(parts)) {
        // Linux allows a backslash inside a name, but in a Windows path it would split the name in
        // two.
        if (part.find('\\') != std::string::npos) {
            if (error)
                *error = ERROR_INVALID_NAME;
            return false;
        }
        std::string name;
        if (!Utf8ToCp936(part, name)) {
            if (error)
                *error = ERROR_NO_UNICODE_TRANSLATION;
            return false;
        }
        if (!first)
            result += '\\';
        result += name;
        first = false;
    }
    // The output is assigned only after every component has been converted, so a failure leaves
    // the caller's string as it was.
    windowsPath = std::move(result);
    return true;
}

} // namespace standin

namespace {

// Copies text with the platform's buffer rule: the length without the zero when it fits, else the
// size needed with the zero and the buffer untouched.
DWORD CopyPathOut(const std::string& text, DWORD size, LPSTR buffer) {
    // "Z:\tmp" has 6 characters: a size of 6 returns 7 and copies nothing, a size of 7 copies and
    // returns 6.
    if (buffer == nullptr || size <= text.size())
        return static_cast<DWORD>(text.size() + 1);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}

} // namespace

extern "C" DWORD GetFullPathNameA(LPCSTR fileName, DWORD size, LPSTR buffer, LPSTR* filePart) {
    std::string full;
    if (fileName == nullptr || !standin::FullWindowsPath(fileName, full)) {
        SetLastError(ERROR_INVALID_NAME);
        return 0;
    }
    DWORD result = CopyPathOut(full, size, buffer);
    // The result equals the length only when the text was copied, so filePart never points into an
    // unfilled buffer. The full path contains at least one separator, so last is valid; a path
    // ending in one has no file part and gives null.
    if (result == full.size() && filePart != nullptr) {
        size_t last = standin::FindLastSeparator(full);
        *filePart = last + 1 < full.size() ? buffer + last + 1 : nullptr;
    }
    return result;
}

extern "C" DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
    return CopyPathOut(standin::CurrentWindowsDirectory(), size, buffer);
}

extern "C" BOOL SetCurrentDirectoryA(LPCSTR pathName) {
    std::string linuxFile;
    // Reported for a null name; a failed conversion replaces it with its own code.
    DWORD error = ERROR_INVALID_PARAMETER;
    if (pathName == nullptr || !standin::WindowsToLinuxPath(pathName, linuxFile, &error)) {
        SetLastError(error);
        return FALSE;
    }
    struct stat status;
    // stat follows symbolic links, so a link to a folder is accepted as a directory.
    if (stat(linuxFile.c_str(), &status) != 0) {
        standin::detail::SetLastErrorFromErrno(errno, linuxFile);
        return FALSE;
    }
    if (!S_ISDIR(status.st_mode)) {
        SetLastError(ERROR_DIRECTORY);
        return FALSE;
    }
    if (chdir(linuxFile.c_str()) != 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return TRUE;
}
