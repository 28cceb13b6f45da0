// Walking code page 936 texts by characters, so that a two-byte character is never split and its
// second byte is never taken for a character of its own.
#pragma once

#include <windows.h>

#include <cstddef>

// The length of the character at text: two bytes for a lead byte followed by another byte, else one.
inline size_t CharacterLength(const char* text) {
    return IsDBCSLeadByte(static_cast<BYTE>(text[0])) && text[1] != '\0' ? 2 : 1;
}

// The start of the last character of text (text itself when it is empty).
inline const char* LastCharacter(const char* text) {
    const char* last = text;
    for (const char* c = text; *c; c += CharacterLength(c))
        last = c;
    return last;
}

// The number of bytes of text's first whole characters that fit in `limit` bytes.
inline size_t WholeCharactersWithin(const char* text, size_t limit) {
    size_t length = 0;
    while (text[length] && length + CharacterLength(text + length) <= limit)
        length += CharacterLength(text + length);
    return length;
}
