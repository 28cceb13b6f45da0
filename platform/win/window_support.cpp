// Small helpers shared by the window layer: its lock, thread ids, text copies and name comparison.
#include "window_internal.h"

#include "standin/codepage.h"

#include <mbstring.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>
#include <ctime>

namespace standin::windowing {

// Supplies the window layer's shared primitives: one process-wide lock, ids, a clock that feeds
// message times, and text helpers. The lock is a function-local static, built thread-safely on
// first use. Being recursive, it lets a function that holds it call another that locks it again.
std::recursive_mutex& StateLock() {
    static std::recursive_mutex lock;
    return lock;
}

DWORD CurrentThreadId() { return static_cast<DWORD>(syscall(SYS_gettid)); }

DWORD CurrentProcessId() { return static_cast<DWORD>(getpid()); }

// The monotonic clock does not jump when the wall clock is set. Fractions are cut: 2 s and
// 345,678,901 ns give 2345.
int64_t SteadyMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The cast keeps the low 32 bits, so the value wraps to 0 about every 49.7 days; subtract unsigned
// values to get an interval.
DWORD MessageTime() { return static_cast<DWORD>(SteadyMilliseconds()); }

// Testing the size first keeps a negative one from turning into a huge size_t; the buffer is then
// left untouched.
int CopyTextCut(std::string_view text, LPSTR buffer, int size) {
    return size < 1 ? 0 : static_cast<int>(CopyWholeCharacters(text, buffer, static_cast<size_t>(size)));
}

// Texts of different byte length are unequal at once. The copies supply the terminating null that
// _mbsicmp needs and a string_view does not promise.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    std::string left(a), right(b);
    return _mbsicmp(reinterpret_cast<const unsigned char*>(left.c_str()),
                    reinterpret_cast<const unsigned char*>(right.c_str())) == 0;
}

// IS_INTRESOURCE holds for pointer values that fit in 16 bits, which null also does, hence the
// separate test.
bool IsAtomName(LPCSTR name) { return name != nullptr && IS_INTRESOURCE(name); }

} // namespace standin::windowing
