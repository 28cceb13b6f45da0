// Helpers shared by the framework's sources, and the framework's fatal-error exits.
#include <afxwin.h>

#include "afximpl.h"
#include "standin/paths.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

CObject::~CObject() = default;

[[noreturn]] void AfxAbort() {
    std::fflush(stdout);
    std::abort();
}

namespace afximpl {

[[noreturn]] void FailIndex(const char* where, long index, long size) {
    std::fprintf(stderr, "%s: index %ld out of range (size %ld)\n", where, index, size);
    AfxAbort();
}

[[noreturn]] void FailUsage(const char* message) {
    std::fprintf(stderr, "%s\n", message);
    AfxAbort();
}

bool LoadResourceText(HINSTANCE instance, UINT id, std::string& text) {
    // LoadString cuts the text to the buffer and never inside a two-byte character, so a result
    // that leaves fewer than two bytes free may have been cut: grow the buffer and read again.
    std::vector<char> buffer(256);
    for (;;) {
        int length = ::LoadString(instance, id, buffer.data(), static_cast<int>(buffer.size()));
        if (static_cast<int>(buffer.size()) - length > 2) {
            text.assign(buffer.data(), length);
            return length > 0;
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string_view FileNameOf(std::string_view path) {
    size_t separator = standin::FindLastSeparator(path);
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

std::string_view FileTitleOf(std::string_view path) {
    std::string_view name = FileNameOf(path);
    size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

std::string FullPathOf(LPCTSTR path) {
    std::string full;
    if (path == NULL || !standin::FullWindowsPath(path, full))
        return path ? path : "";
    return full;
}

} // namespace afximpl
