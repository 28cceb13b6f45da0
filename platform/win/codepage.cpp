// Code page 936 helpers: lead-byte tests, character-wise walking, searching and single-byte case
// folding, and conversions to and from UTF-8 and 16-bit units through iconv.
#include <mbstring.h>
#include <winnls.h>

#include "standin/codepage.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

// 0x80 and 0xFF lie outside the range and count as single bytes. Every walk in these helpers rests
// on this test.
bool IsLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// Length of the character at p: a lead byte followed by a non-zero byte makes two.
size_t CharLen(const unsigned char* p) { return IsLead(p[0]) && p[1] != 0 ? 2 : 1; }

// Only ASCII letters change, whatever the locale; bytes from 0x80 up come back as they are.
unsigned char FoldUpper(unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }
unsigned char FoldLower(unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

// One iconv descriptor per direction, opened on first use and kept for the process.
class Converter {
public:
    Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~Converter() {
        if (handle_ != reinterpret_cast<iconv_t>(-1))
            iconv_close(handle_);
    }
    // The destructor closes the descriptor, so a copy would close it twice.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool Run(std::string_view in, std::string& out, std::string* error) {
        if (handle_ == reinterpret_cast<iconv_t>(-1)) {
            if (error)
                *error = "conversion not available";
            return false;
        }
        // This call returns the descriptor to its initial state, so that a conversion that failed
        // midway cannot affect the next one.
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        // The size is only a first guess; the loop doubles the buffer when iconv reports E2BIG.
        std::string result(in.size() * 4 + 16, '\0');
        char* source = const_cast<char*>(in.data());
        size_t sourceLeft = in.size();
        char* target = result.data();
        size_t targetLeft = result.size();
        while (sourceLeft > 0) {
            if (iconv(handle_, &source, &sourceLeft, &target, &targetLeft) != static_cast<size_t>(-1))
                continue;
            if (errno == E2BIG) {
                // resize may move the buffer, so the write position is kept as an offset and the
                // pointer rebuilt from it. iconv has already advanced source and target past what
                // it converted, so the loop goes on from there.
                size_t used = target - result.data();
                result.resize(result.size() * 2);
                target = result.data() + used;
                targetLeft = result.size() - used;
                continue;
            }
            if (error) {
                // iconv leaves the source at the sequence it could not convert, so the bytes
                // consumed so far give its offset. With 10 bytes in and 7 left the offset is 3.
                size_t offset = in.size() - sourceLeft;
                char message[96];
                std::snprintf(message, sizeof message, "%s byte 0x%02X at offset %zu",
                              errno == EINVAL ? "incomplete character at" : "invalid",
                              static_cast<unsigned char>(in[offset]), offset);
                *error = message;
            }
            return false;
        }
        // The output is trimmed to what was written and only now moved to out, so a failed run
        // leaves the caller's string untouched. Empty input skips the loop and succeeds with an
        // empty result.
        result.resize(target - result.data());
        out = std::move(result);
        return true;
    }

private:
    iconv_t handle_;
};

// Descriptors hold conversion state, so each thread keeps its own.
Converter& ConverterFor(const char* to, const char* from) {
    struct Pair {
        const char* to;
        const char* from;
        std::unique_ptr<Converter> converter;
    };
    // Each entry opens its descriptor at the first request for that direction in this thread. A
    // new direction needs an entry here, because the lookup compares both names exactly.
    thread_local Pair pairs[] = {{"UTF-8", "CP936", nullptr},    {"CP936", "UTF-8", nullptr},
                                 {"UTF-16LE", "CP936", nullptr}, {"CP936", "UTF-16LE", nullptr},
                                 {"UTF-16LE", "UTF-8", nullptr}, {"UTF-8", "UTF-16LE", nullptr}};
    for (Pair& pair : pairs) {
        if (std::strcmp(pair.to, to) == 0 && std::strcmp(pair.from, from) == 0) {
            if (!pair.converter)
                pair.converter = std::make_unique<Converter>(to, from);
            return *pair.converter;
        }
    }
    thread_local Converter unavailable("", "");
    return unavailable;
}

const char* IconvName(UINT codePage) {
    switch (codePage) {
    // The ANSI and OEM defaults both mean code page 936 here. Any page not listed gives null,
    // which the callers turn into a result of 0 or FALSE.
    case CP_ACP:
    case CP_OEMCP:
    case CP_936:
        return "CP936";
    case CP_UTF8:
        return "UTF-8";
    default:
        return nullptr;
    }
}

} // namespace

namespace standin {

bool Cp936ToUtf8(std::string_view in, std::string& out, std::string* error) {
    return ConverterFor("UTF-8", "CP936").Run(in, out, error);
}

bool Utf8ToCp936(std::string_view in, std::string& out, std::string* error) {
    return ConverterFor("CP936", "UTF-8").Run(in, out, error);
}

std::string Cp936ToUtf8Lenient(std::string_view in) {
    // The whole text is tried first. Only when that fails is it converted character by character,
    // so that one bad character does not spoil the rest.
    std::string whole;
    if (Cp936ToUtf8(in, whole))
        return whole;
    std::string result;
    for (size_t i = 0; i < in.size();) {
        size_t length = CharacterLength(in, i);
        std::string piece;
        if (Cp936ToUtf8(in.substr(i, length), piece)) {
            result += piece;
        } else {
            char escaped[8];
            // Each byte of a character that fails is written as an escape, so a failing pair 0x81
            // 0x20 becomes \x81\x20. One escape takes four characters and the terminator.
            for (size_t k = 0; k < length; ++k) {
                std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(in[i + k]));
                result += escaped;
            }
        }
        i += length;
    }
    return result;
}

size_t CharacterLength(std::string_view text, size_t index) {
    // The index must lie inside the text. A lead byte at the very end, or before a NUL, counts as
    // one byte, so a walk does not step past the end of the view.
    return IsLead(static_cast<unsigned char>(text[index])) && index + 1 < text.size() &&
                   text[index + 1] != '\0'
               ? 2
               : 1;
}

size_t WholeCharacters(std::string_view text, size_t limit) {
    size_t length = 0;
    while (length < text.size()) {
        size_t next = length + CharacterLength(text, length);
        // A character that would cross the limit is left out whole. For "A" followed by a two-byte
        // character and a limit of 2 the result is 1, not 2.
        if (next > limit)
            break;
        length = next;
    }
    return length;
}

size_t CopyWholeCharacters(std::string_view text, char* buffer, size_t size) {
    // The zero test must come before size - 1, which would wrap to a huge limit.
    if (buffer == nullptr || size == 0)
        return 0;
    // One byte is kept for the terminator. The returned length does not count it, and text that is
    // too long is cut between characters.
    size_t length = WholeCharacters(text, size - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return length;
}

bool EqualAsciiNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldUpper(static_cast<unsigned char>(a[i])) != FoldUpper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace standin

extern "C" {

UINT GetACP(void) { return CP_936; }

BOOL IsDBCSLeadByte(BYTE testChar) { return IsLead(testChar); }

BOOL IsDBCSLeadByteEx(UINT codePage, BYTE testChar) {
    // The null test guards strcmp against a page without a name. For UTF-8 the answer is FALSE for
    // every byte.
    return IconvName(codePage) && std::strcmp(IconvName(codePage), "CP936") == 0 && IsLead(testChar);
}

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int sourceLength, LPWSTR target,
                        int targetSize) {
    (void)flags;
    const char* name = IconvName(codePage);
    if (!name || !source || targetSize < 0)
        return 0;
    // A negative length means a terminated string, and the terminator is converted and counted
    // too: "AB" with -1 gives 3. An explicit length is taken as it is and adds no terminator.
    size_t length = sourceLength < 0 ? std::strlen(source) + 1 : static_cast<size_t>(sourceLength);
    std::string units;
    if (!ConverterFor("UTF-16LE", name).Run(std::string_view(source, length), units, nullptr))
        return 0;
    int count = static_cast<int>(units.size() / 2);
    // A target size of 0 asks only for the needed count, so target is not touched and may be null.
    if (targetSize == 0)
        return count;
    // A target that is too small gets nothing at all rather than a cut text.
    if (count > targetSize)
        return 0;
    std::memcpy(target, units.data(), units.size());
    return count;
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR source, int sourceLength, LPSTR target,
                        int targetSize, LPCSTR defaultChar, LPBOOL usedDefaultChar) {
    (void)flags;
    (void)defaultChar;
    // No default character is ever put in, so this is always FALSE; text that cannot be converted
    // makes the call return 0 instead.
    if (usedDefaultChar)
        *usedDefaultChar = FALSE;
    const char* name = IconvName(codePage);
    if (!name || !source || targetSize < 0)
        return 0;
    size_t length = 0;
    if (sourceLength < 0) {
        while (source[length] != 0)
            ++length;
        // The terminator is included, so the result is terminated as well.
        ++length;
    } else {
        length = static_cast<size_t>(sourceLength);
    }
    std::string bytes;
    if (!ConverterFor(name, "UTF-16LE")
             .Run(std::string_view(reinterpret_cast<const char*>(source), length * 2), bytes, nullptr))
        return 0;
    int count = static_cast<int>(bytes.size());
    if (targetSize == 0)
        return count;
    if (count > targetSize)
        return 0;
    std::memcpy(target, bytes.data(), bytes.size());
    return count;
}

LPSTR CharNextA(LPCSTR current) {
    auto p = reinterpret_cast<const unsigned char*>(current);
    // At the terminator the pointer stays where it is, so repeated calls cannot run past the end
    // of the string.
    return const_cast<LPSTR>(current + (*p ? CharLen(p) : 0));
}

LPSTR CharPrevA(LPCSTR start, LPCSTR current) {
    auto result = _mbsdec(reinterpret_cast<const unsigned char*>(start),
                          reinterpret_cast<const unsigned char*>(current));
    // _mbsdec gives null when there is nothing before current; the result is then start itself.
    return result ? reinterpret_cast<LPSTR>(result) : const_cast<LPSTR>(start);
}

LPSTR CharUpperA(LPSTR text) {
    return reinterpret_cast<LPSTR>(_mbsupr(reinterpret_cast<unsigned char*>(text)));
}

LPSTR CharLowerA(LPSTR text) {
    return reinterpret_cast<LPSTR>(_mbslwr(reinterpret_cast<unsigned char*>(text)));
}

// The cast keeps only the low byte, so 0x181 would pass as 0x81 without the range test.
int _ismbblead(unsigned int c) { return IsLead(static_cast<unsigned char>(c)) && c <= 0xFF; }

// This range is narrower than what CharLen takes as a second byte: there any non-zero byte after a
// lead byte makes a pair.
int _ismbbtrail(unsigned int c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }

unsigned char* _mbsinc(const unsigned char* current) {
    // Unlike CharNextA this also steps over a terminator, by one byte, so the caller must test for
    // the end first.
    return const_cast<unsigned char*>(current + CharLen(current));
}

unsigned char* _mbsdec(const unsigned char* start, const unsigned char* current) {
    if (current <= start)
        return nullptr;
    // Walk from the start: only a forward scan knows whether a byte is a lead or a trail byte.
    const unsigned char* p = start;
    // previous trails p by one character. When p reaches or passes current, it holds the start of
    // the character that ends at or spans the byte before current.
    const unsigned char* previous = start;
    while (p < current) {
        previous = p;
        p += CharLen(p);
    }
    return const_cast<unsigned char*>(previous);
}

size_t _mbslen(const unsigned char* text) {
    size_t count = 0;
    for (const unsigned char* p = text; *p; p += CharLen(p))
        ++count;
    return count;
}

unsigned char* _mbschr(const unsigned char* text, unsigned int c) {
    for (const unsigned char* p = text;; p += CharLen(p)) {
        size_t length = CharLen(p);
        // A two-byte character is compared as lead byte times 256 plus trail byte, so bytes 0xB0
        // 0xA1 match c = 0xB0A1. A trail byte equal to c is therefore not a match.
        unsigned int value = length == 2 ? (p[0] << 8) | p[1] : p[0];
        if (value == c)
            return const_cast<unsigned char*>(p);
        // The end is tested after the comparison, so searching for 0 finds the terminator, as
        // strchr does.
        if (*p == 0)
            return nullptr;
    }
}

unsigned char* _mbsrchr(const unsigned char* text, unsigned int c) {
    const unsigned char* found = nullptr;
    for (const unsigned char* p = text;; p += CharLen(p)) {
        size_t length = CharLen(p);
        unsigned int value = length == 2 ? (p[0] << 8) | p[1] : p[0];
        // The walk goes on after a match, so the last one wins; a search for 0 gives the
        // terminator.
        if (value == c)
            found = p;
        if (*p == 0)
            return const_cast<unsigned char*>(found);
    }
}

unsigned char* _mbsstr(const unsigned char* text, const unsigned char* search) {
    size_t searchLength = std::strlen(reinterpret_cast<const char*>(search));
    // Matches are tried only where a character starts, so a search text cannot match from the
    // trail byte of a pair. An empty search text matches at once at the start.
    for (const unsigned char* p = text; *p; p += CharLen(p)) {
        if (std::strncmp(reinterpret_cast<const char*>(p), reinterpret_cast<const char*>(search),
                         searchLength) == 0)
            return const_cast<unsigned char*>(p);
    }
    return searchLength == 0 ? const_cast<unsigned char*>(text) : nullptr;
}

int _mbscmp(const unsigned char* a, const unsigned char* b) {
    // strcmp compares bytes as unsigned, so two-byte characters, whose lead is 0x81 or more, sort
    // after ASCII.
    return std::strcmp(reinterpret_cast<const char*>(a), reinterpret_cast<const char*>(b));
}

// Compares character by character; single-byte letters without regard to case, two-byte
// characters as units by their byte values.
int _mbsnbicmp(const unsigned char* a, const unsigned char* b, size_t count) {
    size_t i = 0;
    while (i < count) {
        size_t lengthA = CharLen(a + i);
        size_t lengthB = CharLen(b + i);
        if (lengthA == 1 && lengthB == 1) {
            unsigned char ca = FoldUpper(a[i]);
            unsigned char cb = FoldUpper(b[i]);
            if (ca != cb)
                return ca < cb ? -1 : 1;
            if (ca == 0)
                return 0;
            ++i;
            continue;
        }
        // The count is in bytes and may end inside a pair; then only the lead bytes are compared.
        // If just one side is a pair, the bytes differ at the first or second position, so the
        // walk moves on by two only when both sides hold the same pair.
        for (size_t k = 0; k < 2 && i + k < count; ++k) {
            if (a[i + k] != b[i + k])
                return a[i + k] < b[i + k] ? -1 : 1;
        }
        i += 2;
    }
    return 0;
}

int _mbsicmp(const unsigned char* a, const unsigned char* b) {
    // The largest count sets no practical limit, so the comparison ends at a difference or at the
    // common terminator.
    return _mbsnbicmp(a, b, static_cast<size_t>(-1));
}

int _mbsnbcmp(const unsigned char* a, const unsigned char* b, size_t count) {
    return std::strncmp(reinterpret_cast<const char*>(a), reinterpret_cast<const char*>(b), count);
}

unsigned char* _mbsupr(unsigned char* text) {
    for (unsigned char* p = text; *p; p += CharLen(p)) {
        // Two-byte characters are skipped whole, since a trail byte may have the value of a
        // letter: folding a trail byte 0x61 to 0x41 would make another character. The text is
        // changed in place and keeps its length.
        if (CharLen(p) == 1)
            *p = FoldUpper(*p);
    }
    return text;
}

unsigned char* _mbslwr(unsigned char* text) {
    for (unsigned char* p = text; *p; p += CharLen(p)) {
        if (CharLen(p) == 1)
            *p = FoldLower(*p);
    }
    return text;
}

} // extern "C"
