// Registered window messages: one number per name for every process of the stand-in root. The
// names live in a text file of the root, one "<number in hex> <name>" line each, read and extended
// under an exclusive lock on the file.
#include "window_internal.h"

#include "standin/root.h"
#include "standin/windowing.h"

#include <errhandlingapi.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace standin::windowing {
namespace {

constexpr UINT kFirstNumber = 0xC000;
constexpr UINT kLastNumber = 0xFFFF;
constexpr size_t kLongestName = 255;

class LockedFile {
public:
    explicit LockedFile(const std::string& path)
        : descriptor_(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644)) {
        if (descriptor_ >= 0 && flock(descriptor_, LOCK_EX) != 0) {
            close(descriptor_);
            descriptor_ = -1;
        }
    }
    ~LockedFile() {
        if (descriptor_ >= 0) {
            flock(descriptor_, LOCK_UN);
            close(descriptor_);
        }
    }
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;
    int Descriptor() const { return descriptor_; }

private:
    int descriptor_;
};

bool ReadAll(int descriptor, std::string& text) {
    char block[4096];
    off_t offset = 0;
    for (;;) {
        ssize_t length = pread(descriptor, block, sizeof block, offset);
        if (length < 0)
            return false;
        if (length == 0)
            return true;
        text.append(block, static_cast<size_t>(length));
        offset += length;
    }
}

// Appends the whole line at the end, or leaves the file as it was.
bool Append(int descriptor, off_t end, const std::string& line) {
    size_t done = 0;
    while (done < line.size()) {
        ssize_t length =
            pwrite(descriptor, line.data() + done, line.size() - done, end + static_cast<off_t>(done));
        if (length <= 0) {
            // Should even this fail, the unfinished line is skipped by every reader.
            int restored = ftruncate(descriptor, end);
            (void)restored;
            return false;
        }
        done += static_cast<size_t>(length);
    }
    return true;
}

bool ValidName(LPCSTR name) {
    if (name == nullptr || IS_INTRESOURCE(name) || *name == '\0')
        return false;
    size_t length = std::strlen(name);
    return length <= kLongestName && std::strpbrk(name, "\r\n") == nullptr;
}

} // namespace
} // namespace standin::windowing

using namespace standin::windowing;

extern "C" UINT RegisterWindowMessageA(LPCSTR name) {
    if (!ValidName(name)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    LockedFile file(standin::MessageNameFile());
    if (file.Descriptor() < 0) {
        SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED);
        return 0;
    }
    std::string text;
    if (!ReadAll(file.Descriptor(), text)) {
        SetLastError(ERROR_READ_FAULT);
        return 0;
    }
    UINT highest = kFirstNumber - 1;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            break; // an unfinished last line
        std::string line = text.substr(start, end - start);
        start = end + 1;
        char* rest = nullptr;
        unsigned long number = std::strtoul(line.c_str(), &rest, 16);
        if (rest == line.c_str() || *rest != ' ' || number < kFirstNumber || number > kLastNumber)
            continue;
        if (EqualIgnoringCase(rest + 1, name))
            return static_cast<UINT>(number);
        if (number > highest)
            highest = static_cast<UINT>(number);
    }
    if (highest >= kLastNumber) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    UINT number = highest + 1;
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "%04X ", number);
    // A line left unfinished by a failed write is completed before the new one.
    std::string line = (start < text.size() ? "\n" : "") + std::string(prefix) + name + "\n";
    if (!Append(file.Descriptor(), static_cast<off_t>(text.size()), line)) {
        SetLastError(ERROR_WRITE_FAULT);
        return 0;
    }
    return number;
}

namespace standin {

std::string MessageNameFile() { return PlatformRoot() + "/window_messages.txt"; }

} // namespace standin
