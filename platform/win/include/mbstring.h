// Multibyte string functions of the C runtime for code page 936. Characters are one byte, or a lead
// byte (0x81 to 0xFE) and a trail byte; case rules touch single-byte ASCII letters only, so a
// two-byte character is never changed or split.
#pragma once

#include <cstddef>

extern "C" {
int _ismbblead(unsigned int c);
int _ismbbtrail(unsigned int c);
// Next and previous character; _mbsdec gives NULL when current is at start.
unsigned char* _mbsinc(const unsigned char* current);
unsigned char* _mbsdec(const unsigned char* start, const unsigned char* current);
size_t _mbslen(const unsigned char* text);
unsigned char* _mbschr(const unsigned char* text, unsigned int c);
unsigned char* _mbsrchr(const unsigned char* text, unsigned int c);
unsigned char* _mbsstr(const unsigned char* text, const unsigned char* search);
int _mbscmp(const unsigned char* a, const unsigned char* b);
int _mbsicmp(const unsigned char* a, const unsigned char* b);
int _mbsnbcmp(const unsigned char* a, const unsigned char* b, size_t count);
int _mbsnbicmp(const unsigned char* a, const unsigned char* b, size_t count);
unsigned char* _mbsupr(unsigned char* text);
unsigned char* _mbslwr(unsigned char* text);
}
