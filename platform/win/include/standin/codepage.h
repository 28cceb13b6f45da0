// Conversions at the edges of the system: code page 936 inside, UTF-8 on disk and at the terminal.
#pragma once

#include <string>
#include <string_view>

namespace standin {

// Convert a whole text. On invalid or incomplete input they return false, leave out unchanged and,
// when error is given, describe the offending byte and its offset.
bool Cp936ToUtf8(std::string_view in, std::string& out, std::string* error = nullptr);
bool Utf8ToCp936(std::string_view in, std::string& out, std::string* error = nullptr);

// Conversions for display and logs: invalid input is shown byte by byte as \xNN instead of refused.
std::string Cp936ToUtf8Lenient(std::string_view in);

// Length in bytes of the character that starts at text[index] (1 or 2; 1 for a lone lead byte at the end).
size_t CharacterLength(std::string_view text, size_t index);

// The length of the longest start of text that fits in limit bytes without splitting a character.
size_t WholeCharacters(std::string_view text, size_t limit);

// Copies the longest start of text that fits a buffer of size bytes with its terminating zero, never
// splitting a character; gives the number of bytes copied (0, and nothing written, for size 0).
size_t CopyWholeCharacters(std::string_view text, char* buffer, size_t size);

// Byte by byte the same, the letters A to Z matching their lower case (names, keywords and GUID texts
// of plain ASCII).
bool EqualAsciiNoCase(std::string_view a, std::string_view b);

} // namespace standin
