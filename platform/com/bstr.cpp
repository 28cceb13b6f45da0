// BSTR strings: the length in bytes in the four bytes before the first unit, a terminating zero after
// the last.
#include <oleauto.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kPrefix = sizeof(uint32_t);

BYTE* Block(BSTR text) { return reinterpret_cast<BYTE*>(text) - kPrefix; }

} // namespace

extern "C" BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
    size_t bytes = size_t(length) * sizeof(OLECHAR);
    // The limit keeps the byte count within the 32-bit prefix and leaves room to add the prefix
    // and the terminator without overflow.
    if (bytes > 0x7FFFFFF0)
        return nullptr;
    // The zeroed block already holds the terminator, and a null text leaves the whole string zero.
    // "abc" takes 4 + 6 + 2 = 12 bytes.
    BYTE* block = static_cast<BYTE*>(std::calloc(1, kPrefix + bytes + sizeof(OLECHAR)));
    if (block == nullptr)
        return nullptr;
    uint32_t stored = uint32_t(bytes);
    std::memcpy(block, &stored, kPrefix);
    BSTR result = reinterpret_cast<BSTR>(block + kPrefix);
    if (text != nullptr)
        std::memcpy(result, text, bytes);
    return result;
}

extern "C" BSTR SysAllocString(const OLECHAR* text) {
    if (text == nullptr)
        return nullptr;
    UINT length = 0;
    while (text[length] != 0)
        ++length;
    return SysAllocStringLen(text, length);
}

extern "C" void SysFreeString(BSTR text) {
    // The allocation starts at the prefix, so that address and not the text's own must go to free.
    if (text != nullptr)
        std::free(Block(text));
}

extern "C" UINT SysStringLen(BSTR text) {
    if (text == nullptr)
        return 0;
    uint32_t bytes = 0;
    // The length comes from the prefix, so zeros inside the text are counted.
    std::memcpy(&bytes, Block(text), kPrefix);
    return bytes / sizeof(OLECHAR);
}
