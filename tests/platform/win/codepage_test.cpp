/*
 * Checks the double-byte string functions for code page 936: which bytes lead a character, how
 * searches, steps, case changes, cuts and comparisons treat a two-byte character, and how text
 * converts to UTF-8 and to 16-bit units. Narrow literals hold code page 936 bytes, so expected
 * positions are byte offsets, not character counts. The tests do not depend on each other; they
 * share just the cast U and the sample kTrailBackslash.
 */
#include <mbstring.h>
#include <winnls.h>

#include "standin/codepage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

const unsigned char* U(const char* s) { return reinterpret_cast<const unsigned char*>(s); }

// "\x81\x5C" is a two-byte character whose trail byte is a backslash; "\xC8\xB1" is a common character.
const char kTrailBackslash[] = "a\\b\x81\x5C";

TEST(CodePage, LeadBytesAre0x81To0xFE) {
    EXPECT_FALSE(IsDBCSLeadByte(0x80));
    EXPECT_TRUE(IsDBCSLeadByte(0x81));
    EXPECT_TRUE(IsDBCSLeadByte(0xFE));
    EXPECT_FALSE(IsDBCSLeadByte(0xFF));
    EXPECT_FALSE(IsDBCSLeadByte('A'));
    EXPECT_EQ(GetACP(), 936u);
}

TEST(CodePage, SearchSkipsTrailBytes) {
    const unsigned char* text = U(kTrailBackslash);
    // The bytes are a, backslash, b, 0x81, 0x5C: a search by bytes would stop at offset 4, while
    // by characters the last backslash is at 1.
    EXPECT_EQ(_mbsrchr(text, '\\'), text + 1);
    EXPECT_EQ(_mbschr(text + 2, '\\'), nullptr);
    EXPECT_EQ(_mbschr(text, 0x815C), text + 3);
    // Searching for zero finds the terminator at offset 5 instead of giving null.
    EXPECT_EQ(_mbschr(text, 0), text + 5);
    EXPECT_EQ(_mbsstr(U("x\x81\x5C\\y"), U("\\y")), U("x\x81\x5C\\y") + 3);
    EXPECT_EQ(_mbsstr(U("ab"), U("abc")), nullptr);
}

TEST(CodePage, WalkingByCharacters) {
    // The literal is split because \xB1B would be read as one longer hex escape.
    const unsigned char* text = U("A\xC8\xB1"
                                  "B");
    EXPECT_EQ(_mbsinc(text), text + 1);
    EXPECT_EQ(_mbsinc(text + 1), text + 3);
    EXPECT_EQ(_mbsdec(text, text + 3), text + 1);
    // No character lies before the start, so stepping back from it gives null.
    EXPECT_EQ(_mbsdec(text, text), nullptr);
    EXPECT_EQ(_mbslen(text), 3u);
    // A lead byte right before the terminator stands alone.
    EXPECT_EQ(_mbslen(U("a\x81")), 2u);
    EXPECT_STREQ(CharNextA("\xC8\xB1z"), "z");
    EXPECT_STREQ(CharPrevA("a\x81\x5C", "a\x81\x5C" + 3), "\x81\x5C");
}

TEST(CodePage, CaseFoldingTouchesSingleByteLettersOnly) {
    struct Case {
        const char* in;
        const char* upper;
        const char* lower;
    } cases[] = {
        {"abcXYZ09", "ABCXYZ09", "abcxyz09"},
        // The trail byte 0x61 ('a') of "\x81\x61" must stay as it is.
        {"\x81\x61x", "\x81\x61X", "\x81\x61x"},
        {"\x81\x41Q", "\x81\x41Q", "\x81\x41q"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        // Both functions change the bytes in place, so each gets its own copy.
        std::string upper = c.in, lower = c.in;
        _mbsupr(reinterpret_cast<unsigned char*>(upper.data()));
        _mbslwr(reinterpret_cast<unsigned char*>(lower.data()));
        EXPECT_EQ(upper, c.upper) << c.in;
        EXPECT_EQ(lower, c.lower) << c.in;
    }
}

TEST(CodePage, CuttingKeepsWholeCharacters) {
    struct Case {
        const char* text;
        // Destination size in bytes, terminator included. With 4, three bytes remain for text;
        // "ab" takes two and the pair 0xC8 0xB1 no longer fits, so it is dropped whole.
        size_t size;
        const char* copied;
    } cases[] = {
        {"ab\xC8\xB1", 5, "ab\xC8\xB1"}, {"ab\xC8\xB1", 4, "ab"}, {"ab\xC8\xB1", 3, "ab"},
        {"ab\xC8\xB1", 1, ""},           {"abc", 3, "ab"},
    };
    for (const Case& c : cases) {
        // Filled with x so that a missing terminator shows in the string comparison.
        char buffer[8] = "xxxxxxx";
        size_t copied = standin::CopyWholeCharacters(c.text, buffer, c.size);
        EXPECT_STREQ(buffer, c.copied) << c.text << " in " << c.size;
        EXPECT_EQ(copied, std::strlen(c.copied));
    }
    // Size 0 leaves no room even for a terminator, so nothing may be written.
    char untouched[2] = "x";
    EXPECT_EQ(standin::CopyWholeCharacters("abc", untouched, 0), 0u);
    EXPECT_STREQ(untouched, "x");
}

TEST(CodePage, ComparisonWithoutCase) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"Layer", "LAYER", 0}, {"abc", "abd", -1},
        {"b", "A", 1},         {"\x81\x61", "\x81\x41", 1}, // trail bytes are compared as they are
        {"ab", "abc", -1},     {"\xC8\xB1x", "\xC8\xB1X", 0},
    };
    for (const Case& c : cases) {
        int result = _mbsicmp(U(c.a), U(c.b));
        // The tests fix the sign of the result, not its size.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " / " << c.b;
    }
    EXPECT_EQ(_mbsnbicmp(U("ABCdef"), U("abcXYZ"), 3), 0);
    // The fourth byte brings in d against X, which differ even without case.
    EXPECT_NE(_mbsnbicmp(U("ABCdef"), U("abcXYZ"), 4), 0);
}

TEST(CodePage, ConversionToUtf8AndBack) {
    std::string utf8;
    ASSERT_TRUE(standin::Cp936ToUtf8("缺少文件: %s", utf8));
    EXPECT_EQ(utf8, reinterpret_cast<const char*>(u8"缺少文件: %s"));
    std::string back;
    ASSERT_TRUE(standin::Utf8ToCp936(utf8, back));
    EXPECT_EQ(back, "缺少文件: %s");
}

TEST(CodePage, InvalidBytesAreRefusedWithTheirOffset) {
    struct Case {
        std::string in;
        const char* message;
    } cases[] = {
        {std::string("ok\xFF"), "invalid byte 0xFF at offset 2"},
        {std::string("ok\x81"), "incomplete character at byte 0x81 at offset 2"},
    };
    for (const Case& c : cases) {
        std::string out = "unchanged", error;
        EXPECT_FALSE(standin::Cp936ToUtf8(c.in, out, &error));
        EXPECT_EQ(out, "unchanged");
        EXPECT_EQ(error, c.message);
    }
    std::string out, error;
    EXPECT_FALSE(standin::Utf8ToCp936("\xC3", out, &error));
    EXPECT_EQ(standin::Cp936ToUtf8Lenient("a\xFF"), "a\\xFF");
}

TEST(CodePage, SixteenBitUnits) {
    WCHAR units[16];
    // Length -1 converts through the terminator: A, 中 and zero make 3 units.
    int count = MultiByteToWideChar(CP_ACP, 0, "A中", -1, units, 16);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(units[0], u'A');
    EXPECT_EQ(units[1], u'中');
    EXPECT_EQ(units[2], 0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "A中", -1, nullptr, 0), 3);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "A中", -1, units, 2), 0);
    char bytes[16];
    // The units from the first call are still needed here; they take 1 + 2 + 1 = 4 bytes.
    ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, units, -1, bytes, 16, nullptr, nullptr), 4);
    EXPECT_STREQ(bytes, "A中");
}

} // namespace
