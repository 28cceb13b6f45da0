// CString: byte strings of code page 936 with character-wise searching, trimming and case rules.
#include <afxwin.h>
#include <mbstring.h>

#include "afximpl.h"
#include "standin/codepage.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// The _mbs functions take unsigned char, while CString keeps plain char, so text passes through
// this cast on its way to them.
const unsigned char* U(const char* text) { return reinterpret_cast<const unsigned char*>(text); }

size_t CharLength(const std::string& text, size_t index) { return standin::CharacterLength(text, index); }

// The first character boundary at or after a byte position.
size_t BoundaryAtOrAfter(const std::string& text, size_t position) {
    // The walk starts at the front because a byte alone does not show whether it begins a
    // character: in code page 936 a trail byte can have the value of a lead byte. With two
    // double-byte characters, position 1 gives 2 and position 3 gives 4.
    size_t index = 0;
    while (index < position && index < text.size())
        index += CharLength(text, index);
    return index;
}

// A double-byte character is never white space here, so the full-width space survives trimming.
bool IsWhiteSpace(std::string_view character) {
    if (character.size() != 1)
        return false;
    unsigned char c = static_cast<unsigned char>(character[0]);
    // The range from '\t' to '\r' takes in line feed, vertical tab and form feed as well.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Whether a character (one or two bytes) is one of the characters of a set.
bool IsInSet(LPCTSTR set, std::string_view character) {
    // A NULL set has no members, so trimming with it removes nothing and FindOneOf returns -1.
    if (set == NULL)
        return false;
    std::string_view members(set);
    // Stepping by whole characters keeps the trail byte of a double-byte member from matching a
    // single-byte character of the same value.
    for (size_t i = 0; i < members.size(); i += standin::CharacterLength(members, i)) {
        if (members.substr(i, standin::CharacterLength(members, i)) == character)
            return true;
    }
    return false;
}

// Scans forward even though it trims the end, since character boundaries can only be found from
// the front. keep is the end of the last character that does not match: " a  " with spaces matched
// gives keep 2 and leaves " a". If everything matches, keep stays 0 and the text becomes empty.
template <class Matches>
void TrimRightWhere(std::string& text, Matches matches) {
    size_t keep = 0;
    for (size_t i = 0; i < text.size();) {
        size_t length = CharLength(text, i);
        if (!matches(std::string_view(text).substr(i, length)))
            keep = i + length;
        i += length;
    }
    text.resize(keep);
}

// Counts the matching characters at the front and erases them in one step, stopping at the first
// that does not match: "  a b" gives start 2 and leaves "a b".
template <class Matches>
void TrimLeftWhere(std::string& text, Matches matches) {
    size_t start = 0;
    while (start < text.size()) {
        size_t length = CharLength(text, start);
        if (!matches(std::string_view(text).substr(start, length)))
            break;
        start += length;
    }
    text.erase(0, start);
}

// Removes or replaces (with `replacement`) every single-byte character ch; returns how many.
int ReplaceSingleByte(std::string& text, char ch, const char* replacement) {
    // The replacement points to one char with no terminating zero, so only that char may be read;
    // a null pointer means removal.
    std::string result;
    result.reserve(text.size());
    int count = 0;
    for (size_t i = 0; i < text.size();) {
        size_t length = CharLength(text, i);
        // The length test protects double-byte characters, whose trail byte can equal an ASCII
        // character such as '\\' or '|'.
        if (length == 1 && text[i] == ch) {
            if (replacement)
                result += *replacement;
            ++count;
        } else {
            result.append(text, i, length);
        }
        i += length;
    }
    if (count > 0)
        text = std::move(result);
    return count;
}

// Brings a caller's position into 0 to size: for size 5, -3 gives 0, 2 stays 2 and 9 gives 5.
size_t ClampedPosition(int position, size_t size) {
    if (position < 0)
        return 0;
    return std::min(static_cast<size_t>(position), size);
}

} // namespace

CString::CString() = default;
CString::CString(const CString& other) = default;
CString::CString(CString&& other) noexcept : m_text(std::move(other.m_text)) {}
// A zero or negative repeat count gives an empty string instead of turning into a huge size_t.
CString::CString(TCHAR ch, int nRepeat) : m_text(nRepeat > 0 ? static_cast<size_t>(nRepeat) : 0, ch) {}
CString::CString(LPCTSTR text) {
    // A pointer may carry a string resource number instead of an address. NULL has to be excluded
    // first because IS_INTRESOURCE is also true for it, and it would be loaded as string 0.
    if (text != NULL && IS_INTRESOURCE(text))
        LoadString(LOWORD(reinterpret_cast<ULONG_PTR>(text)));
    else if (text != NULL)
        m_text = text;
}
// Copies exactly nLength bytes without looking for a terminating zero, so the caller must supply
// that many, and zero bytes inside are kept. Mid builds its result this way.
CString::CString(LPCTSTR text, int nLength) {
    if (text != NULL && nLength > 0)
        m_text.assign(text, nLength);
}
CString::CString(const unsigned char* text) : CString(reinterpret_cast<LPCTSTR>(text)) {}
CString::~CString() = default;

CString& CString::operator=(const CString& other) = default;
CString& CString::operator=(CString&& other) noexcept {
    m_text = std::move(other.m_text);
    return *this;
}
CString& CString::operator=(TCHAR ch) {
    m_text.assign(1, ch);
    return *this;
}
// Goes through the constructor, so NULL empties the string and a resource number loads its text.
// The temporary is complete before the old text goes, so text may point into this string.
CString& CString::operator=(LPCTSTR text) {
    *this = CString(text);
    return *this;
}
CString& CString::operator=(const unsigned char* text) { return *this = reinterpret_cast<LPCTSTR>(text); }

TCHAR CString::GetAt(int nIndex) const {
    // The index equal to the length is allowed and reads the terminating zero; SetAt refuses it
    // because that zero must not be overwritten.
    if (nIndex < 0 || nIndex > GetLength())
        afximpl::FailIndex("CString::GetAt", nIndex, GetLength());
    return m_text.c_str()[nIndex];
}

void CString::SetAt(int nIndex, TCHAR ch) {
    if (nIndex < 0 || nIndex >= GetLength())
        afximpl::FailIndex("CString::SetAt", nIndex, GetLength());
    // Writes one byte, not one character, so changing half of a double-byte character also changes
    // how the bytes after it are read.
    m_text[nIndex] = ch;
}

CString& CString::operator+=(const CString& text) {
    m_text += text.m_text;
    return *this;
}
CString& CString::operator+=(TCHAR ch) {
    m_text += ch;
    return *this;
}
CString& CString::operator+=(LPCTSTR text) {
    // NULL adds nothing.
    if (text != NULL)
        m_text += text;
    return *this;
}

namespace {

// a followed by b, as each operator+ gives it: the string made of a, then +=.
template <class Left, class Right>
CString Joined(const Left& a, const Right& b) {
    // The type of the left operand picks the constructor and that of the right picks the +=, so a
    // NULL pointer on either side counts as empty text.
    CString result(a);
    result += b;
    return result;
}

} // namespace

CString operator+(const CString& a, const CString& b) { return Joined(a, b); }
CString operator+(const CString& a, TCHAR b) { return Joined(a, b); }
CString operator+(TCHAR a, const CString& b) { return Joined(a, b); }
CString operator+(const CString& a, LPCTSTR b) { return Joined(a, b); }
CString operator+(LPCTSTR a, const CString& b) { return Joined(a, b); }

// NULL compares as empty text. Only the sign of the result has meaning, and the comparison ends at
// the first zero byte.
int CString::Compare(LPCTSTR text) const { return _mbscmp(U(m_text.c_str()), U(text ? text : "")); }

int CString::CompareNoCase(LPCTSTR text) const { return _mbsicmp(U(m_text.c_str()), U(text ? text : "")); }

// The whole length is more than can remain after nFirst, and the other overload cuts it down to
// what does.
CString CString::Mid(int nFirst) const { return Mid(nFirst, GetLength()); }

CString CString::Mid(int nFirst, int nCount) const {
    size_t first = ClampedPosition(nFirst, m_text.size());
    // Subtracting first cannot go below zero because first is already clamped. For "abcdef",
    // Mid(4, 10) has first 4 and count min(6, 2) = 2, giving "ef". A negative nFirst becomes 0
    // without shortening nCount. Positions are bytes, so a cut can fall inside a double-byte
    // character.
    size_t count = std::min(ClampedPosition(nCount, m_text.size()), m_text.size() - first);
    return CString(m_text.data() + first, static_cast<int>(count));
}

CString CString::Left(int nCount) const { return Mid(0, nCount); }

CString CString::Right(int nCount) const {
    // For "abcdef" and nCount 2 the start is 6 - 2 = 4, giving "ef"; a count above the length
    // returns the whole string.
    size_t count = ClampedPosition(nCount, m_text.size());
    return Mid(static_cast<int>(m_text.size() - count));
}

// Works in place on the string's own buffer, which data() ends with the zero that _mbsupr needs to
// stop.
void CString::MakeUpper() { _mbsupr(reinterpret_cast<unsigned char*>(m_text.data())); }

void CString::MakeLower() { _mbslwr(reinterpret_cast<unsigned char*>(m_text.data())); }

// Reverses the order of characters but keeps the bytes inside each. With 'a', a two-byte character
// and 'b', end goes 4, 3, 1, 0: 'a' lands at 3, the pair at 1 and 2, and 'b' at 0.
void CString::MakeReverse() {
    std::string reversed(m_text.size(), '\0');
    size_t end = m_text.size();
    for (size_t i = 0; i < m_text.size();) {
        size_t length = CharLength(m_text, i);
        end -= length;
        m_text.copy(reversed.data() + end, length, i);
        i += length;
    }
    m_text = std::move(reversed);
}

int CString::Replace(TCHAR chOld, TCHAR chNew) {
    // Equal characters report 0 replacements even if the text contains them.
    if (chOld == chNew)
        return 0;
    return ReplaceSingleByte(m_text, chOld, &chNew);
}

int CString::Replace(LPCTSTR lpszOld, LPCTSTR lpszNew) {
    size_t oldLength = lpszOld ? std::strlen(lpszOld) : 0;
    // An empty search text would match at each position without moving i, and the loop below would
    // not end.
    if (oldLength == 0)
        return 0;
    std::string_view replacement = lpszNew ? lpszNew : "";
    std::string result;
    int count = 0;
    for (size_t i = 0; i < m_text.size();) {
        // The comparison is made at character boundaries only, so a match cannot begin on a trail
        // byte. Near the end compare sees fewer bytes than oldLength, which counts as unequal.
        if (m_text.compare(i, oldLength, lpszOld) == 0) {
            // Replacements go to result and are not searched again: replacing "a" by "aa" in "aa"
            // gives "aaaa" and a count of 2. As m_text changes only after the loop, both arguments
            // may point into it.
            result += replacement;
            i += oldLength;
            ++count;
        } else {
            size_t length = CharLength(m_text, i);
            result.append(m_text, i, length);
            i += length;
        }
    }
    if (count > 0)
        m_text = std::move(result);
    return count;
}

int CString::Remove(TCHAR ch) { return ReplaceSingleByte(m_text, ch, nullptr); }

int CString::Insert(int nIndex, TCHAR ch) {
    // A position below 0 inserts at the front and one past the end appends. The return value is
    // the new length.
    m_text.insert(ClampedPosition(nIndex, m_text.size()), 1, ch);
    return GetLength();
}

int CString::Insert(int nIndex, LPCTSTR text) {
    if (text != NULL)
        m_text.insert(ClampedPosition(nIndex, m_text.size()), text);
    return GetLength();
}

int CString::Delete(int nIndex, int nCount) {
    // Unlike Mid, a negative index deletes nothing. A count running past the end is cut by erase:
    // Delete(4, 10) on "abcdef" leaves "abcd".
    if (nIndex >= 0 && nCount > 0 && nIndex < GetLength())
        m_text.erase(nIndex, nCount);
    return GetLength();
}

void CString::TrimRight() { TrimRightWhere(m_text, IsWhiteSpace); }
void CString::TrimRight(TCHAR chTarget) {
    TrimRightWhere(m_text, [chTarget](std::string_view c) { return c.size() == 1 && c[0] == chTarget; });
}
void CString::TrimRight(LPCTSTR lpszTargets) {
    TrimRightWhere(m_text, [lpszTargets](std::string_view c) { return IsInSet(lpszTargets, c); });
}
void CString::TrimLeft() { TrimLeftWhere(m_text, IsWhiteSpace); }
void CString::TrimLeft(TCHAR chTarget) {
    TrimLeftWhere(m_text, [chTarget](std::string_view c) { return c.size() == 1 && c[0] == chTarget; });
}
void CString::TrimLeft(LPCTSTR lpszTargets) {
    TrimLeftWhere(m_text, [lpszTargets](std::string_view c) { return IsInSet(lpszTargets, c); });
}
void CString::Trim() {
    // The result is the same in either order, but trimming the right first leaves fewer bytes for
    // the left trim to move.
    TrimRight();
    TrimLeft();
}
void CString::Trim(TCHAR chTarget) {
    TrimRight(chTarget);
    TrimLeft(chTarget);
}
void CString::Trim(LPCTSTR lpszTargets) {
    TrimRight(lpszTargets);
    TrimLeft(lpszTargets);
}

int CString::Find(TCHAR ch, int nStart) const {
    // A start equal to the length is accepted and searches the empty rest; a negative start is
    // clamped to 0 below.
    if (nStart > GetLength())
        return -1;
    // Starting on a trail byte would make the search pair the following bytes wrongly, so the
    // start moves up to the next boundary.
    size_t start = BoundaryAtOrAfter(m_text, ClampedPosition(nStart, m_text.size()));
    // Without the cast a char above 0x7F would be sign-extended to a negative int and would not
    // match.
    const unsigned char* found = _mbschr(U(m_text.c_str() + start), static_cast<unsigned char>(ch));
    return found ? static_cast<int>(found - U(m_text.c_str())) : -1;
}

int CString::Find(LPCTSTR lpszSub, int nStart) const {
    if (lpszSub == NULL || nStart > GetLength())
        return -1;
    size_t start = BoundaryAtOrAfter(m_text, ClampedPosition(nStart, m_text.size()));
    const unsigned char* found = _mbsstr(U(m_text.c_str() + start), U(lpszSub));
    // The offset counts bytes from the start of the whole string, not from nStart.
    return found ? static_cast<int>(found - U(m_text.c_str())) : -1;
}

int CString::ReverseFind(TCHAR ch) const {
    // _mbsrchr steps by characters, so a trail byte equal to ch is not reported.
    const unsigned char* found = _mbsrchr(U(m_text.c_str()), static_cast<unsigned char>(ch));
    return found ? static_cast<int>(found - U(m_text.c_str())) : -1;
}

int CString::FindOneOf(LPCTSTR lpszCharSet) const {
    for (size_t i = 0; i < m_text.size(); i += CharLength(m_text, i)) {
        if (IsInSet(lpszCharSet, std::string_view(m_text).substr(i, CharLength(m_text, i))))
            return static_cast<int>(i);
    }
    return -1;
}

void CString::FormatV(LPCTSTR lpszFormat, va_list argList) {
    va_list measure;
    // The first vsnprintf uses up its argument list, so measuring works on a copy and leaves
    // argList for the second call.
    va_copy(measure, argList);
    int length = std::vsnprintf(nullptr, 0, lpszFormat, measure);
    va_end(measure);
    if (length < 0) {
        m_text.clear();
        return;
    }
    std::string result(static_cast<size_t>(length), '\0');
    // For a length of 5 the buffer passed is 6 bytes, the last being the string's own terminator.
    // Formatting into a separate string lets an argument point at this string's current text.
    std::vsnprintf(result.data(), result.size() + 1, lpszFormat, argList);
    m_text = std::move(result);
}

void CString::Format(LPCTSTR lpszFormat, ...) {
    va_list arguments;
    va_start(arguments, lpszFormat);
    FormatV(lpszFormat, arguments);
    va_end(arguments);
}

void CString::Format(UINT nFormatID, ...) {
    CString format;
    // The arguments must fit the specifiers in the resource text, which the compiler cannot check;
    // changing that text can break callers.
    format.LoadString(nFormatID);
    va_list arguments;
    va_start(arguments, nFormatID);
    FormatV(format, arguments);
    va_end(arguments);
}

void CString::AppendFormat(LPCTSTR lpszFormat, ...) {
    CString appended;
    va_list arguments;
    va_start(arguments, lpszFormat);
    // The text is formatted apart and appended afterwards, so an argument may point at this
    // string's own characters.
    appended.FormatV(lpszFormat, arguments);
    va_end(arguments);
    m_text += appended.m_text;
}

BOOL CString::LoadString(UINT nID) { return afximpl::LoadResourceText(AfxGetResourceHandle(), nID, m_text); }

LPTSTR CString::GetBuffer(int nMinBufLength) {
    // The buffer only grows. The added bytes are zeros and count towards the length until
    // ReleaseBuffer cuts it, so call that after writing and before using the string otherwise.
    if (nMinBufLength > GetLength())
        m_text.resize(nMinBufLength);
    return m_text.data();
}

LPTSTR CString::GetBufferSetLength(int nNewLength) {
    m_text.resize(nNewLength > 0 ? nNewLength : 0);
    return m_text.data();
}

void CString::ReleaseBuffer(int nNewLength) {
    // A negative length means up to the first zero byte. After GetBuffer(260) and writing "abc"
    // with its zero, the length becomes 3. The size bounds the search for text that fills the
    // buffer.
    if (nNewLength < 0)
        nNewLength = static_cast<int>(strnlen(m_text.c_str(), m_text.size()));
    // This can only shorten the string; a length above the buffer's size is cut to it.
    m_text.resize(std::min(static_cast<size_t>(nNewLength), m_text.size()));
}
