// File search: FindFirstFile, FindNextFile and FindClose with the platform's wild cards.
#include <errhandlingapi.h>
#include <fileapi.h>
#include <winerror.h>

#include "filecore.h"
#include "standin/codepage.h"
#include "standin/handles.h"
#include "standin/paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A code page 936 text as characters, single-byte letters folded to lower case.
std::vector<std::string> FoldedCharacters(std::string_view text) {
    std::vector<std::string> characters;
    for (size_t i = 0; i < text.size();) {
        // Steps by whole characters, so the second byte of a double-byte character, which can lie
        // in the range of 'A' to 'Z', is not folded or compared by itself.
        size_t length = standin::CharacterLength(text, i);
        std::string character(text.substr(i, length));
        if (length == 1 && character[0] >= 'A' && character[0] <= 'Z')
            character[0] = static_cast<char>(character[0] - 'A' + 'a');
        characters.push_back(std::move(character));
        i += length;
    }
    return characters;
}

// '*' matches any run of characters, '?' one character; the rest without regard to letter case.
bool Matches(const std::vector<std::string>& pattern, const std::vector<std::string>& name) {
    // Greedy match that remembers only the last '*': starAt is its place in the pattern and
    // resumeAt the name position where its run currently ends. For "a*b" and "abcb", the 'b' at 1
    // matches first, 'c' then fails, and the run grows until the 'b' at 3 ends both texts.
    size_t p = 0, n = 0, starAt = std::string::npos, resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == "*") {
            starAt = p++;
            resumeAt = n;
        } else if (p < pattern.size() && (pattern[p] == "?" || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (starAt != std::string::npos) {
            // On a mismatch the last '*' takes one more character and the pattern restarts just
            // after it. Earlier stars need no retry, since a longer run there could not match
            // more.
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    // The name is used up, so what is left of the pattern may only be stars, which match nothing.
    // An empty name therefore matches "*" but not "?".
    while (p < pattern.size() && pattern[p] == "*")
        ++p;
    return p == pattern.size();
}

// The platform's rules on top of the wild cards: a trailing ".*" may also match nothing (so "*.*"
// is every name and "a.*" finds "a"), a trailing "." asks for a name without an extension.
bool MatchesFileName(std::string_view pattern, std::string_view name) {
    std::vector<std::string> folded = FoldedCharacters(name);
    // Comparing bytes is enough here, because neither '.' nor '*' can be the second byte of a code
    // page 936 character.
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*") {
        std::string_view stem = pattern.substr(0, pattern.size() - 2);
        // The full pattern is needed as well as the stem: "a.*" finds "a.txt" by the first test
        // and "a" by the second.
        return Matches(FoldedCharacters(pattern), folded) || Matches(FoldedCharacters(stem), folded);
    }
    if (!pattern.empty() && pattern.back() == '.') {
        std::string_view stem = pattern;
        while (!stem.empty() && stem.back() == '.')
            stem.remove_suffix(1);
        // With "*." the stem is "*", which would match every name, so the separate test for a dot
        // is what leaves out "a.txt" and keeps "a".
        return name.find('.') == std::string_view::npos && Matches(FoldedCharacters(stem), folded);
    }
    return Matches(FoldedCharacters(pattern), folded);
}

// Orders by folded characters first, so letter case does not separate names, then by raw bytes.
// The second step gives names that differ only in case a fixed order that does not depend on
// readdir.
bool SortsBefore(const WIN32_FIND_DATAA& a, const WIN32_FIND_DATAA& b) {
    std::vector<std::string> x = FoldedCharacters(a.cFileName), y = FoldedCharacters(b.cFileName);
    if (x != y)
        return x < y;
    return std::strcmp(a.cFileName, b.cFileName) < 0;
}

// A search is a list completed by FindFirstFileA plus a cursor. Changes in the folder after that
// call do not show in later results.
class FindHandle : public standin::HandleObject {
public:
    explicit FindHandle(std::vector<WIN32_FIND_DATAA> found) : found_(std::move(found)) {}
    bool ClosedByCloseHandle() const override { return false; }
    // Copies out the entry at the cursor and moves on. At the end it leaves data untouched and the
    // cursor in place, so further calls keep returning false.
    bool Next(WIN32_FIND_DATAA& data) {
        if (next_ >= found_.size())
            return false;
        data = found_[next_++];
        return true;
    }

private:
    std::vector<WIN32_FIND_DATAA> found_;
    size_t next_ = 0;
};

// Fills one result and returns false when the entry cannot be examined or its name has no room for
// the terminator. The caller then leaves the entry out and continues. stat follows symbolic links,
// so a link is described by its target, and a dangling one is skipped.
bool Describe(const std::string& linuxPath, std::string_view windowsName, WIN32_FIND_DATAA& data) {
    struct stat status;
    if (stat(linuxPath.c_str(), &status) != 0 || windowsName.size() >= MAX_PATH)
        return false;
    // Clearing the whole record also terminates cFileName, since the copy at the end writes no
    // zero byte, and leaves the size of folders at 0.
    std::memset(&data, 0, sizeof data);
    data.dwFileAttributes = standin::detail::AttributesOf(status);
    data.ftLastWriteTime = standin::detail::ToFileTime(status.st_mtim);
    data.ftLastAccessTime = standin::detail::ToFileTime(status.st_atim);
    // O_PATH gives a descriptor without needing read permission on the file itself.
    int fd = open(linuxPath.c_str(), O_PATH | O_CLOEXEC);
    data.ftCreationTime = standin::detail::CreationTime(fd, status);
    if (fd >= 0)
        close(fd);
    if (!S_ISDIR(status.st_mode)) {
        // The size is split into two 32-bit halves: 5368709120 bytes give a high part of 1 and a
        // low part of 0x40000000.
        uint64_t size = static_cast<uint64_t>(status.st_size);
        data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
        data.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
    }
    std::memcpy(data.cFileName, windowsName.data(), windowsName.size());
    return true;
}

} // namespace

extern "C" HANDLE FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data) {
    if (pattern == nullptr || data == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::string full;
    if (!standin::FullWindowsPath(pattern, full)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // For "C:\dir\*.txt" the last separator is at 6, so the name pattern is "*.txt" and the folder
    // passed on below is "C:\dir\", with its separator.
    size_t separator = standin::FindLastSeparator(full);
    std::string namePattern = full.substr(separator + 1);
    if (namePattern.empty()) {
        // A pattern that ends with a separator names a folder, not entries of it.
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::string folder;
    // Both calls write to folder, and the second overwrites the first. The whole path only has to
    // be accepted; the folder part gives the path that is opened.
    if (!standin::detail::ResolvePathArgument(full.c_str(), folder, true) ||
        !standin::detail::ResolvePathArgument(full.substr(0, separator + 1).c_str(), folder))
        return INVALID_HANDLE_VALUE;
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // The root becomes an empty prefix so that joining with "/" gives "/name" and not "//name".
    // The empty value also marks the root for the test of "." and "..".
    std::string prefix = folder == "/" ? "" : folder;
    std::vector<WIN32_FIND_DATAA> found;
    while (dirent* entry = readdir(directory)) {
        std::string_view linuxName = entry->d_name;
        bool dots = linuxName == "." || linuxName == "..";
        if (dots && prefix.empty())
            continue; // the root has no "." and ".."
        std::string windowsName;
        if (!standin::Utf8ToCp936(linuxName, windowsName) || windowsName.find('\\') != std::string::npos)
            continue; // not a name the program could spell
        if (!MatchesFileName(namePattern, windowsName))
            continue;
        WIN32_FIND_DATAA item;
        if (Describe(prefix + "/" + std::string(linuxName), windowsName, item))
            found.push_back(item);
    }
    closedir(directory);
    if (found.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // The whole list is sorted before the first result is handed out, because readdir promises no
    // order.
    std::stable_sort(found.begin(), found.end(), SortsBefore);
    auto search = std::make_shared<FindHandle>(std::move(found));
    // The list is not empty here, so this call delivers the first entry, and FindNextFileA goes on
    // with the second.
    search->Next(*data);
    SetLastError(ERROR_SUCCESS);
    return standin::AddHandle(std::move(search));
}

extern "C" BOOL FindNextFileA(HANDLE find, LPWIN32_FIND_DATAA data) {
    // The shared pointer keeps the search alive until this call returns, even if the handle is
    // removed meanwhile.
    std::shared_ptr<FindHandle> search = standin::FindHandleOf<FindHandle>(find);
    if (!search || data == nullptr) {
        SetLastError(search ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!search->Next(*data)) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    return TRUE;
}

extern "C" BOOL FindClose(HANDLE find) {
    // The lookup by type comes before the removal, so a handle that does not belong to a search is
    // refused and stays in place.
    if (!standin::FindHandleOf<FindHandle>(find)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return standin::RemoveHandle(find) ? TRUE : FALSE;
}
