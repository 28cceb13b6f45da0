/*
 * Checks CString on a double-byte code page, where one character may take two bytes and the second
 * can look like an ASCII letter or symbol. Most tests are tables: each row names a text, a call
 * and the expected bytes, and a loop runs them on fresh strings. Results are compared through a
 * byte copy that includes the length, so embedded zeros and cut characters would show. The last
 * tests read strings from the program's resource table and need it to be present.
 */
#include <afxwin.h>

#include "test_resources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// Texts are compared as the bytes they hold.
std::string Bytes(const CString& text) { return std::string(text, text.GetLength()); }

// Two-byte characters whose trail byte is an ASCII character: a backslash, a bar, 'a' and 'A'.
#define TRAIL_BACKSLASH "\x81\x5C"
// Being a separate literal, the macro ends its hex escape before the text that follows.
// TRAIL_BACKSLASH "b" is three bytes, while "\x5Cb" in one literal would read the b as another hex
// digit.
#define TRAIL_BAR "\x81\x7C"
#define TRAIL_LOWER_A "\x81\x61"
#define TRAIL_UPPER_A "\x81\x41"

TEST(CStringTest, Construction) {
    // The rows for null and for unsigned text need their casts to select the pointer constructors.
    // Zero or negative repetition and a part of length 0 must give an empty string.
    struct Case {
        const char* what;
        CString made;
        std::string expected;
    } cases[] = {
        {"empty", CString(), ""},
        {"text", CString("abc"), "abc"},
        {"null text", CString(static_cast<LPCTSTR>(NULL)), ""},
        {"two-byte text", CString("中文"), "中文"},
        {"repeated character", CString('x', 3), "xxx"},
        {"no repetition", CString('x', 0), ""},
        {"negative repetition", CString('x', -2), ""},
        {"part of a text", CString("abcdef", 3), "abc"},
        {"part of length 0", CString("abc", 0), ""},
        {"unsigned text", CString(reinterpret_cast<const unsigned char*>("u")), "u"},
        {"copy", CString(CString("copied")), "copied"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Bytes(c.made), c.expected) << c.what;
        // The length counts bytes, as std::string does, so "中文" has length 4.
        EXPECT_EQ(c.made.GetLength(), static_cast<int>(c.expected.size())) << c.what;
        EXPECT_EQ(c.made.IsEmpty() != FALSE, c.expected.empty()) << c.what;
    }
}

TEST(CStringTest, ValueSemantics) {
    CString original("one");
    CString copy = original;
    // Changing the copy must leave the original alone, whether or not the two shared their text
    // until now.
    copy += "two";
    EXPECT_EQ(Bytes(original), "one");
    EXPECT_EQ(Bytes(copy), "onetwo");

    CString self("self");
    self = static_cast<LPCTSTR>(self) + 1; // assigning a text that lies inside the string itself
    EXPECT_EQ(Bytes(self), "elf");
    self = 'c';
    EXPECT_EQ(Bytes(self), "c");
    self.Empty();
    EXPECT_TRUE(self.IsEmpty());
    EXPECT_STREQ(static_cast<LPCTSTR>(self), "");
}

TEST(CStringTest, ElementAccess) {
    // Four positions can be read: 'a', 0x81, 0x5C and the terminating zero. Elements are bytes, so
    // index 1 gives half a character.
    CString text("a" TRAIL_BACKSLASH);
    EXPECT_EQ(text.GetAt(0), 'a');
    // Plain char may be signed, in which case 0x81 would be negative and not equal to the constant
    // without the cast.
    EXPECT_EQ(static_cast<unsigned char>(text[1]), 0x81);
    EXPECT_EQ(text[2], '\\');
    EXPECT_EQ(text.GetAt(3), '\0'); // the terminating zero
    text.SetAt(0, 'b');
    EXPECT_EQ(Bytes(text), "b" TRAIL_BACKSLASH);
}

// Reading and writing have different limits. In "abc" GetAt accepts index 3, the terminating zero,
// and fails from 4 on; SetAt already fails at 3, so the terminator cannot be overwritten.
TEST(CStringDeathTest, IndexOutOfRangeEndsTheProgram) {
    CString text("abc");
    EXPECT_DEATH(text.GetAt(4), "CString::GetAt: index 4 out of range");
    EXPECT_DEATH(text.GetAt(-1), "out of range");
    EXPECT_DEATH(text.SetAt(3, 'x'), "CString::SetAt");
}

TEST(CStringTest, Concatenation) {
    CString a("ab");
    EXPECT_EQ(Bytes(a + CString("cd")), "abcd");
    EXPECT_EQ(Bytes(a + 'c'), "abc");
    // Here the string is the right operand, which needs operators of its own for a character and
    // for a text on the left.
    EXPECT_EQ(Bytes('z' + a), "zab");
    EXPECT_EQ(Bytes(a + "中"), "ab中");
    EXPECT_EQ(Bytes("中" + a), "中ab");
    CString b;
    b += a;
    b += '-';
    b += "x";
    // A null text counts as empty, so the result ends with the "x" added before it.
    b += static_cast<LPCTSTR>(NULL);
    EXPECT_EQ(Bytes(b), "ab-x");
}

TEST(CStringTest, Comparisons) {
    // Bytes are ordered as unsigned values: "abc" comes after "ABC" since 'a' is 97 and 'A' 65,
    // and the lead byte of "中" is above 'z'. Ignoring case makes the A and a after "中" equal, but
    // not the trail bytes 0x41 and 0x61.
    struct Case {
        const char* a;
        const char* b;
        int compare;       // sign of Compare
        int compareNoCase; // sign of CompareNoCase
    } cases[] = {
        {"abc", "abc", 0, 0},
        {"abc", "ABC", 1, 0},
        {"abc", "abd", -1, -1},
        {"ab", "abc", -1, -1},
        {"", "a", -1, -1},
        {"中A", "中a", -1, 0},
        // Two-byte characters that differ only by a trail byte that looks like a letter in another
        // case are different characters.
        {TRAIL_UPPER_A, TRAIL_LOWER_A, -1, -1},
        // A two-byte character orders after every single-byte character.
        {"中", "z", 1, 1},
    };
    // The table fixes no more than the sign, so the results are reduced to -1, 0 or 1 before
    // comparing.
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const Case& c : cases) {
        CString a(c.a);
        EXPECT_EQ(sign(a.Compare(c.b)), c.compare) << c.a << " vs " << c.b;
        EXPECT_EQ(sign(a.CompareNoCase(c.b)), c.compareNoCase) << c.a << " vs " << c.b;
        EXPECT_EQ(a == c.b, c.compare == 0);
        // The operators are also tried with the plain text on the left; for c.b and a the order is
        // mirrored, so the expected sign turns round.
        EXPECT_EQ(c.b == a, c.compare == 0);
        EXPECT_EQ(a != CString(c.b), c.compare != 0);
        EXPECT_EQ(a < c.b, c.compare < 0);
        EXPECT_EQ(c.b<a, c.compare> 0);
        EXPECT_EQ(a >= c.b, c.compare >= 0);
        EXPECT_EQ(a <= CString(c.b), c.compare <= 0);
        EXPECT_EQ(a > c.b, c.compare > 0);
    }
}

TEST(CStringTest, MidLeftRightClampToTheString) {
    CString text("abcdef");
    // Out-of-range arguments are clamped and do not fail. A negative start becomes 0 with the
    // count unchanged, so Mid(-3, 2) gives "ab"; a negative count becomes 0.
    struct Case {
        const char* what;
        CString result;
        const char* expected;
    } cases[] = {
        {"Mid from 2", text.Mid(2), "cdef"},
        {"Mid 2,3", text.Mid(2, 3), "cde"},
        {"Mid beyond the end", text.Mid(4, 10), "ef"},
        {"Mid start at the end", text.Mid(6), ""},
        {"Mid start after the end", text.Mid(9, 2), ""},
        {"Mid negative start", text.Mid(-3, 2), "ab"},
        {"Mid negative count", text.Mid(1, -1), ""},
        {"Left 2", text.Left(2), "ab"},
        {"Left 0", text.Left(0), ""},
        {"Left too many", text.Left(20), "abcdef"},
        {"Left negative", text.Left(-1), ""},
        {"Right 2", text.Right(2), "ef"},
        {"Right too many", text.Right(20), "abcdef"},
        {"Right negative", text.Right(-5), ""},
        // Positions count bytes: a two-byte character takes two.
        {"Left of two-byte text", CString("中文字").Left(4), "中文"},
        {"Mid of two-byte text", CString("a中b").Mid(1, 2), "中"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Bytes(c.result), c.expected) << c.what;
}

TEST(CStringTest, FindNeverMatchesInsideATwoByteCharacter) {
    // Results are byte positions. A negative start searches from 0, and a start at or past the end
    // finds nothing. An empty text is found at the start itself, so searching "abc" from 1 gives
    // 1.
    struct Case {
        const char* text;
        const char* sub;
        int start;
        int expected;
    } cases[] = {
        {"a\\b", "\\", 0, 1},
        {TRAIL_BACKSLASH, "\\", 0, -1},
        {TRAIL_BACKSLASH "\\", "\\", 0, 2},
        {TRAIL_BAR "|", "|", 0, 2},
        // "\\b" occurs at byte 1 across the character boundary; the real match is at 3.
        {TRAIL_BACKSLASH "b\\b", "\\b", 0, 3},
        {"abcabc", "bc", 0, 1},
        {"abcabc", "bc", 2, 4},
        {"abcabc", "bc", 5, -1},
        {"abc", "abcd", 0, -1},
        // A start inside a two-byte character moves to the next character.
        {"中\\", "\\", 1, 2},
        {"中中", "中", 1, 2},
        {"abc", "a", -4, 0},
        {"abc", "c", 3, -1},
        {"abc", "c", 4, -1},
        {"abc", "", 1, 1},
        {"", "", 0, 0},
        {"中文", "文", 0, 2},
    };
    for (const Case& c : cases) {
        CString text(c.text);
        EXPECT_EQ(text.Find(c.sub, c.start), c.expected) << "find \"" << c.sub << "\" from " << c.start;
        // A one-byte text must be found at the same place by the overload that takes a character,
        // so these rows test both.
        if (std::strlen(c.sub) == 1) {
            EXPECT_EQ(text.Find(c.sub[0], c.start), c.expected) << "find '" << c.sub << "' from " << c.start;
        }
        // Leaving the start out must mean 0, so these rows also check the default argument.
        if (c.start == 0) {
            EXPECT_EQ(text.Find(c.sub), c.expected) << "find \"" << c.sub << "\"";
        }
    }
    EXPECT_EQ(CString("abc").Find(static_cast<LPCTSTR>(NULL)), -1);
}

TEST(CStringTest, ReverseFindAndFindOneOf) {
    struct Case {
        const char* text;
        char ch;
        // In the second row the last 0x5C is the trail byte at index 4, so the answer is the real
        // backslash at 1. Whether a byte is a trail byte depends on those before it, so looking
        // backwards from the end alone cannot decide it.
        int expected;
    } reverse[] = {
        {"a\\b\\c", '\\', 3},
        {"a\\b" TRAIL_BACKSLASH, '\\', 1},
        {TRAIL_BACKSLASH, '\\', -1},
        {"abc", 'x', -1},
        {"", 'a', -1},
    };
    for (const Case& c : reverse)
        EXPECT_EQ(CString(c.text).ReverseFind(c.ch), c.expected) << c.text;

    struct SetCase {
        const char* text;
        const char* set;
        // The set is matched by whole characters. In "ab" TRAIL_BAR "|" the byte 0x7C at 3 belongs
        // to a character, so the first match is the bar at 4.
        int expected;
    } oneOf[] = {
        {"abc|d", "|;", 3},   {"ab" TRAIL_BAR "|", "|", 4}, {"ab" TRAIL_BAR, "|", -1},
        {"ab中c", "文中", 2}, {"ab中c", "x", -1},           {"abc", "", -1},
    };
    for (const SetCase& c : oneOf)
        EXPECT_EQ(CString(c.text).FindOneOf(c.set), c.expected) << c.text << " in " << c.set;
}

TEST(CStringTest, ReplaceRemoveCountAndSkipTrailBytes) {
    struct Case {
        const char* what;
        const char* text;
        // Makes the edit and returns the number of replacements or removals. Replacing a character
        // by itself counts 0, and so does searching for an empty text; a null replacement deletes
        // the matches.
        std::function<int(CString&)> edit;
        int count;
        // The search goes on after the end of a match: in "aaa" the pair at 0 becomes "b" and the
        // single 'a' left over no longer matches, giving "ba" and a count of 1.
        const char* expected;
    } cases[] = {
        {"character", "a\\b\\", [](CString& s) { return s.Replace('\\', '/'); }, 2, "a/b/"},
        {"character after a trail byte", TRAIL_BACKSLASH "\\",
         [](CString& s) { return s.Replace('\\', '/'); }, 1, TRAIL_BACKSLASH "/"},
        {"same character", "aaa", [](CString& s) { return s.Replace('a', 'a'); }, 0, "aaa"},
        {"text", "one two one", [](CString& s) { return s.Replace("one", "1"); }, 2, "1 two 1"},
        {"text by a longer one", "a,b", [](CString& s) { return s.Replace(",", ", "); }, 1, "a, b"},
        {"text by nothing", "a--b--", [](CString& s) { return s.Replace("--", ""); }, 2, "ab"},
        {"text by null", "xax", [](CString& s) { return s.Replace("x", NULL); }, 2, "a"},
        {"text across a character boundary", TRAIL_BACKSLASH "b\\b",
         [](CString& s) { return s.Replace("\\b", "X"); }, 1, TRAIL_BACKSLASH "bX"},
        {"two-byte text", "中文中", [](CString& s) { return s.Replace("中", "A"); }, 2, "A文A"},
        {"text not there", "abc", [](CString& s) { return s.Replace("x", "y"); }, 0, "abc"},
        {"empty text", "abc", [](CString& s) { return s.Replace("", "y"); }, 0, "abc"},
        {"overlapping occurrences", "aaa", [](CString& s) { return s.Replace("aa", "b"); }, 1, "ba"},
        {"remove", "a|b|c", [](CString& s) { return s.Remove('|'); }, 2, "abc"},
        {"remove skips trail bytes", TRAIL_BAR "|", [](CString& s) { return s.Remove('|'); }, 1, TRAIL_BAR},
        {"remove nothing", "abc", [](CString& s) { return s.Remove('x'); }, 0, "abc"},
    };
    for (const Case& c : cases) {
        CString text(c.text);
        EXPECT_EQ(c.edit(text), c.count) << c.what;
        EXPECT_EQ(Bytes(text), c.expected) << c.what;
    }
}

TEST(CStringTest, InsertAndDeleteClampPositions) {
    // Insert moves a position outside the text to the nearer end, so -2 inserts at the front and
    // 10 at the back. Delete treats a negative start differently: it removes nothing.
    struct Case {
        const char* what;
        std::function<int(CString&)> edit;
        const char* expected;
    } cases[] = {
        {"insert character", [](CString& s) { return s.Insert(1, 'X'); }, "aXbc"},
        {"insert text", [](CString& s) { return s.Insert(3, "中"); }, "abc中"},
        {"insert before the start", [](CString& s) { return s.Insert(-2, "<"); }, "<abc"},
        {"insert after the end", [](CString& s) { return s.Insert(10, '>'); }, "abc>"},
        {"insert null", [](CString& s) { return s.Insert(1, static_cast<LPCTSTR>(NULL)); }, "abc"},
        {"delete one", [](CString& s) { return s.Delete(1); }, "ac"},
        {"delete more than there is", [](CString& s) { return s.Delete(1, 10); }, "a"},
        {"delete at the end", [](CString& s) { return s.Delete(3, 1); }, "abc"},
        {"delete with a negative start", [](CString& s) { return s.Delete(-1, 2); }, "abc"},
        {"delete none", [](CString& s) { return s.Delete(0, 0); }, "abc"},
    };
    for (const Case& c : cases) {
        CString text("abc");
        // Both calls return the new length, also when nothing changed, so the value is checked
        // against the string itself.
        int length = c.edit(text);
        EXPECT_EQ(Bytes(text), c.expected) << c.what;
        EXPECT_EQ(length, text.GetLength()) << c.what;
    }
}

TEST(CStringTest, CaseChangesTouchSingleByteLettersOnly) {
    // In TRAIL_LOWER_A "b" the byte 0x61 looks like 'a' but is half of a character. It has to stay
    // while the 'b' after it becomes 'B'; changing it would turn the character into another one.
    struct Case {
        const char* text;
        const char* upper;
        const char* lower;
    } cases[] = {
        {"abc XYZ 09_", "ABC XYZ 09_", "abc xyz 09_"},
        {TRAIL_LOWER_A "b", TRAIL_LOWER_A "B", TRAIL_LOWER_A "b"},
        {TRAIL_UPPER_A "Q", TRAIL_UPPER_A "Q", TRAIL_UPPER_A "q"},
        {"中文a", "中文A", "中文a"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        CString upper(c.text);
        upper.MakeUpper();
        EXPECT_EQ(Bytes(upper), c.upper) << c.text;
        CString lower(c.text);
        lower.MakeLower();
        EXPECT_EQ(Bytes(lower), c.lower) << c.text;
    }
}

TEST(CStringTest, MakeReverseKeepsTwoByteCharactersWhole) {
    // TRAIL_BACKSLASH "x" is 81 5C 78 and must become 78 81 5C. Reversing the bytes one by one
    // would give 78 5C 81, a backslash followed by a lead byte without its trail.
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"abc", "cba"}, {"ab中", "中ba"}, {"中文", "文中"}, {TRAIL_BACKSLASH "x", "x" TRAIL_BACKSLASH},
        {"", ""},
    };
    for (const Case& c : cases) {
        CString text(c.text);
        text.MakeReverse();
        EXPECT_EQ(Bytes(text), c.expected) << c.text;
    }
}

TEST(CStringTest, Trimming) {
    // Trimming removes whole characters while they belong to the set. An empty set removes nothing
    // and does not fall back to white space. The bytes 81 40 stay when the set holds 81 41,
    // because sharing a lead byte is not a match.
    struct Case {
        const char* what;
        const char* text;
        // The trim functions return no value that is checked here, so a row is judged by the text
        // alone.
        std::function<void(CString&)> trim;
        const char* expected;
    } cases[] = {
        {"right white space", " \ta b\r\n\v\f ", [](CString& s) { s.TrimRight(); }, " \ta b"},
        {"left white space", " \t\r\na b ", [](CString& s) { s.TrimLeft(); }, "a b "},
        {"both", "  中 文  ", [](CString& s) { s.Trim(); }, "中 文"},
        {"all white space", " \t ", [](CString& s) { s.Trim(); }, ""},
        {"right character", "xxaxx", [](CString& s) { s.TrimRight('x'); }, "xxa"},
        {"left character", "xxaxx", [](CString& s) { s.TrimLeft('x'); }, "axx"},
        {"character both", "xxaxx", [](CString& s) { s.Trim('x'); }, "a"},
        {"right set", "a;,;", [](CString& s) { s.TrimRight(";,"); }, "a"},
        {"left set", ";,a;", [](CString& s) { s.TrimLeft(";,"); }, "a;"},
        {"set both", "\"'a'\"", [](CString& s) { s.Trim("\"'"); }, "a"},
        {"empty set", " a ", [](CString& s) { s.Trim(""); }, " a "},
        // The trail byte 0x5C of the last character is not the backslash of the set.
        {"trail byte kept", "a" TRAIL_BACKSLASH, [](CString& s) { s.TrimRight('\\'); }, "a" TRAIL_BACKSLASH},
        {"trail byte kept by a set", "a" TRAIL_BACKSLASH "\\\\", [](CString& s) { s.TrimRight("\\"); },
         "a" TRAIL_BACKSLASH},
        {"two-byte characters of a set", "中中a文中", [](CString& s) { s.Trim("中"); }, "a文"},
        {"lead byte of a set character alone does not match", "a\x81\x40",
         [](CString& s) { s.TrimRight("\x81\x41"); }, "a\x81\x40"},
    };
    for (const Case& c : cases) {
        CString text(c.text);
        c.trim(text);
        EXPECT_EQ(Bytes(text), c.expected) << c.what;
    }
}

TEST(CStringTest, FormatFollowsPrintfAtAnyLength) {
    CString text;
    text.Format("%d-%s-%.2f", 42, "中", 1.5);
    EXPECT_EQ(Bytes(text), "42-中-1.50");

    // Widths count bytes: a two-byte character takes two columns.
    text.Format("%-8s|%5s|", "中文", "ab");
    // "中文" is four bytes and gets four blanks to reach width 8; "ab" gets three before it to reach
    // 5.
    EXPECT_EQ(Bytes(text), "中文    |   ab|");

    // The cast passes a plain pointer, which is what %s reads from a variable argument list. The
    // temporary string lives until the end of the statement, so the pointer is valid during the
    // call.
    text.Format("%ld %s", 123456789L, static_cast<LPCTSTR>(CString("x")));
    EXPECT_EQ(Bytes(text), "123456789 x");

    // At 5002 bytes this is meant to be longer than a small fixed buffer would hold; the result
    // must come out whole, with the text after the argument still in place.
    std::string longText(5000, 'a');
    longText += "中";
    text.Format("<%s>%d", longText.c_str(), 7);
    EXPECT_EQ(Bytes(text), "<" + longText + ">7");

    text.Format("%s", "");
    EXPECT_TRUE(text.IsEmpty());

    text = "start";
    text.AppendFormat(":%03d", 5);
    // Appending has to keep "start:005" and add the long text after it, so the string grows while
    // its old content is preserved.
    text.AppendFormat("%s", longText.c_str());
    EXPECT_EQ(Bytes(text), "start:005" + longText);
}

TEST(CStringTest, BuffersForDirectWriting) {
    CString text("old");
    // Asks for room for at least 10 characters. Until ReleaseBuffer is called the string does not
    // know what was written; without an argument that call measures the length up to the
    // terminating zero.
    char* buffer = text.GetBuffer(10);
    std::strcpy(buffer, "hello");
    text.ReleaseBuffer();
    EXPECT_EQ(Bytes(text), "hello");

    // A shorter minimum keeps the whole text.
    buffer = text.GetBuffer(2);
    EXPECT_STREQ(buffer, "hello");
    buffer[0] = 'j';
    text.ReleaseBuffer();
    EXPECT_EQ(Bytes(text), "jello");

    buffer = text.GetBuffer(0);
    // Given a length, ReleaseBuffer cuts the text there: "jello" becomes "jel" although the buffer
    // was not written to.
    text.ReleaseBuffer(3);
    EXPECT_EQ(Bytes(text), "jel");

    buffer = text.GetBufferSetLength(5);
    // Copies five bytes without a terminating zero, so the length has to be passed to
    // ReleaseBuffer and cannot be measured.
    std::memcpy(buffer, "12345", 5);
    text.ReleaseBuffer(5);
    EXPECT_EQ(Bytes(text), "12345");

    buffer = text.GetBuffer(8);
    // Six bytes are copied: ab, a zero, cd and the literal's own zero. With -1 the length is
    // measured to the first zero, so 2 characters remain.
    std::memcpy(buffer, "ab\0cd", 6);
    text.ReleaseBuffer(-1);
    EXPECT_EQ(Bytes(text), "ab");
}

// A fatal failure in SetUp keeps the test body from running, so a program built without its string
// table fails here with a clear cause and not in the comparisons.
class CStringResourceTest : public ::testing::Test {
protected:
    // Strings come from the current module state's resource handle: this program's table.
    void SetUp() override { ASSERT_TRUE(framework_test::ProgramHasResources()); }
};

TEST_F(CStringResourceTest, LoadStringReadsTheWholeTextOfAnyLength) {
    // The entries differ in length, and comparing the full bytes would reveal a text cut off at
    // the size of a loading buffer.
    for (const framework_test::LongString& entry : framework_test::LongStrings()) {
        CString text;
        EXPECT_TRUE(text.LoadString(entry.id)) << entry.id;
        EXPECT_EQ(Bytes(text), entry.text)
            << "string " << entry.id << " of " << entry.text.size() << " bytes";
    }
}

TEST_F(CStringResourceTest, LoadStringOfAMissingIdGivesFalseAndEmpty) {
    // Starts with a text so that the test can show that a failed load empties the string and does
    // not leave the old value behind.
    CString text("before");
    EXPECT_FALSE(text.LoadString(framework_test::kMissingStringId));
    EXPECT_TRUE(text.IsEmpty());
}

TEST_F(CStringResourceTest, ResourceIdsLoadInConstructionAndFormat) {
    // MAKEINTRESOURCE puts the id in the low word of a pointer; the constructor must recognise
    // this as an id and load the string, since it does not point to a text.
    CString text(MAKEINTRESOURCE(framework_test::kGreetingId));
    EXPECT_EQ(Bytes(text), framework_test::kGreetingText);

    CString formatted;
    // This overload takes the id of a format string in the table, loads it and then fills in the
    // arguments.
    formatted.Format(framework_test::kFormatId, 3, "个");
    EXPECT_EQ(Bytes(formatted), "找到 3 个.");
}

} // namespace
