// Basic types of the Windows interface, with the sizes they have on the 32-bit platform the
// system was written for. Integers keep their widths (LONG and DWORD are 32 bits), handles are
// distinct opaque pointer types, and wide characters are 16-bit units.
#pragma once

#include <cstddef>
#include <cstdint>

// Supplies the scalar, pointer and handle types, packing macros and small structs that the other
// platform headers build their declarations on. Integers that get stored or packed have fixed
// widths, while the pointer-sized family grows with the host, so a WPARAM or LPARAM can carry a
// pointer. The word and byte macros join the two: they widen the argument to pointer size first,
// then mask, so they accept integers and pointers alike.
typedef int BOOL;
typedef unsigned char BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int16_t SHORT;
typedef uint16_t USHORT;
typedef int INT;
typedef unsigned int UINT;
typedef char CHAR;
typedef unsigned char UCHAR;
typedef char16_t WCHAR;
typedef float FLOAT;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;

// These are 8 bytes on a 64-bit host, so passing one through a LONG or DWORD loses the upper half.
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef ULONG_PTR DWORD_PTR;
typedef ULONG_PTR SIZE_T;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;

typedef void VOID;
typedef void* PVOID;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef CHAR* LPSTR;
typedef const CHAR* LPCSTR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef CHAR TCHAR;
typedef LPSTR LPTSTR;
typedef LPCSTR LPCTSTR;
typedef BYTE* LPBYTE;
typedef DWORD* LPDWORD;
typedef LONG* LPLONG;
typedef BOOL* LPBOOL;

typedef void* HANDLE;
// Each handle gets its own struct tag, so passing an HMENU where an HWND is expected does not
// compile.
#define VORL_DECLARE_HANDLE(name)                                                                            \
    struct name##__ {                                                                                        \
        int unused;                                                                                          \
    };                                                                                                       \
    typedef struct name##__* name
VORL_DECLARE_HANDLE(HWND);
VORL_DECLARE_HANDLE(HINSTANCE);
VORL_DECLARE_HANDLE(HKEY);
VORL_DECLARE_HANDLE(HMENU);
VORL_DECLARE_HANDLE(HICON);
VORL_DECLARE_HANDLE(HDC);
VORL_DECLARE_HANDLE(HBITMAP);
VORL_DECLARE_HANDLE(HBRUSH);
VORL_DECLARE_HANDLE(HFONT);
VORL_DECLARE_HANDLE(HRSRC);
VORL_DECLARE_HANDLE(HHOOK);
typedef HINSTANCE HMODULE;
typedef HICON HCURSOR;
typedef HANDLE HGLOBAL;
// Being void*, this takes an HBITMAP without a cast, but C++ needs a cast to turn it back.
typedef HANDLE HGDIOBJ;
typedef HKEY* PHKEY;
#undef VORL_DECLARE_HANDLE

typedef WORD ATOM;
typedef DWORD COLORREF;
typedef LONG HRESULT;
typedef DWORD LCID;

#define CALLBACK
#define WINAPI
#define APIENTRY
#define STDAPI extern "C" HRESULT
#define CONST const

#ifndef TRUE
// BOOL is an int and may hold other non-zero values, so test against FALSE, not for equality with
// TRUE.
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#define MAX_PATH 260
// Has every bit set and is not NULL, so a null check does not catch it.
#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)

// The result is unsigned: a packed coordinate of -5 reads back as 65531 unless cast to SHORT.
#define LOWORD(l) ((WORD)(((DWORD_PTR)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xffff))
#define LOBYTE(w) ((BYTE)(((DWORD_PTR)(w)) & 0xff))
#define HIBYTE(w) ((BYTE)((((DWORD_PTR)(w)) >> 8) & 0xff))
// The first argument is the low half: MAKELONG(0x5678, 0x1234) is 0x12345678. A high half of
// 0x8000 or more gives a negative LONG.
#define MAKELONG(a, b)                                                                                       \
    ((LONG)(((WORD)(((DWORD_PTR)(a)) & 0xffff)) | ((DWORD)((WORD)(((DWORD_PTR)(b)) & 0xffff))) << 16))
#define MAKEWORD(a, b)                                                                                       \
    ((WORD)(((BYTE)(((DWORD_PTR)(a)) & 0xff)) | ((WORD)((BYTE)(((DWORD_PTR)(b)) & 0xff))) << 8))
// Carries a 16-bit id in a pointer that must not be dereferenced; larger ids lose their upper
// bits.
#define MAKEINTRESOURCE(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
// Also true for NULL, so check for NULL first where it has its own meaning.
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)
// Red is the lowest byte: RGB(255, 128, 0) is 0x000080FF.
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))

typedef struct tagPOINT {
    LONG x;
    LONG y;
} POINT, *LPPOINT;

typedef struct tagSIZE {
    LONG cx;
    LONG cy;
} SIZE, *LPSIZE;

typedef struct tagRECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
} RECT, *LPRECT;
typedef const RECT* LPCRECT;

// Aligned for DWORD only, so join the halves by shifting instead of casting the pointer to
// ULONGLONG*.
typedef struct _FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
} FILETIME, *LPFILETIME;

typedef struct _SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;
