// Graphics: device-independent bitmaps, device-dependent bitmaps in memory, memory device contexts and
// BitBlt. There is no screen surface: the screen's device context (GetDC) describes a 32-bit colour
// display, serves as the pattern for compatible bitmaps and memory contexts, and cannot be drawn on.
//
// Icons drawn on a context (DrawIcon) change no pixels; each draw is recorded for tests instead
// (standin/gdi.h).
//
// Every bitmap and device context lives in one handle table (standin/gdi.h), which counts what is
// still live and records wrong releases: a second delete, a delete of a bitmap still selected into a
// context, a release of a context that is not open. Handle values are never reused within a process.
//
// Device-dependent bitmaps have 32 bits per pixel (compatible with the screen) or 1 bit (monochrome:
// compatible with a memory context that still holds its default bitmap, as on the platform). A
// colour pixel becomes white in a monochrome bitmap when it is exactly white (the default background
// colour), black otherwise.
#pragma once

#include <windef.h>

#pragma pack(push, 2)
typedef struct tagBITMAPFILEHEADER {
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
} BITMAPFILEHEADER, *LPBITMAPFILEHEADER, *PBITMAPFILEHEADER;
#pragma pack(pop)

typedef struct tagBITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
} BITMAPINFOHEADER, *LPBITMAPINFOHEADER, *PBITMAPINFOHEADER;

typedef struct tagRGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
} RGBQUAD, *LPRGBQUAD;

typedef struct tagBITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
} BITMAPINFO, *LPBITMAPINFO, *PBITMAPINFO;

typedef struct tagBITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
} BITMAP, *PBITMAP, *LPBITMAP;

// biCompression
#define BI_RGB 0L
#define BI_RLE8 1L
#define BI_RLE4 2L
#define BI_BITFIELDS 3L
#define BI_JPEG 4L
#define BI_PNG 5L

// Colour-table usage and CreateDIBitmap's initialisation flag.
#define DIB_RGB_COLORS 0
#define DIB_PAL_COLORS 1
#define CBM_INIT 0x04L

// Raster operations; BitBlt offers SRCCOPY.
#define SRCCOPY (DWORD)0x00CC0020

#define HGDI_ERROR ((HGDIOBJ)(LONG_PTR)-1)

#define GetRValue(rgb) (LOBYTE(rgb))
#define GetGValue(rgb) (LOBYTE(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) (LOBYTE((rgb) >> 16))

extern "C" {
// The device context of a window's client area, or of the screen for NULL. Each must be released
// with ReleaseDC; it has no pixels of its own here.
HDC GetDC(HWND window);
// 1 when the context was one of GetDC's and is now released, else 0.
int ReleaseDC(HWND window, HDC dc);

// A memory device context compatible with dc (NULL: the screen), holding the default 1 by 1
// monochrome bitmap until another one is selected. NULL for a context that is not open.
HDC CreateCompatibleDC(HDC dc);
// Deletes a memory context; the bitmap selected into it is freed from the selection (not deleted).
BOOL DeleteDC(HDC dc);

// A bitmap of width by height pixels in dc's format (see above), filled with black. NULL for a size
// that is not positive or too large (ERROR_NOT_ENOUGH_MEMORY) or a context that is not open.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// A device-dependent bitmap in dc's format, of the width and height of header (a negative height
// means a top-down bitmap). With CBM_INIT, bits holds the pixel rows that info describes (its header
// and colour table; DIB_RGB_COLORS only): 1, 4 and 8 bits per pixel with a colour table of biClrUsed
// entries (all 2^n when 0), 16 and 32 bits with BI_RGB or BI_BITFIELDS masks, 24 bits with BI_RGB.
// Rows are read as the header describes: the caller vouches for their length. NULL for what cannot be
// made (compressed or malformed formats, a size that is not positive or too large).
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage);

// Selects a bitmap into a memory context and returns the one it held; NULL when the bitmap is
// selected into another context, the context is not a memory context, or either is not open.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Copies a rectangle between the bitmaps selected into two memory contexts (SRCCOPY only); the
// rectangle is clipped to both bitmaps. FALSE for other operations, negative sizes, or contexts that
// are not memory contexts.
BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop);
// Draws an icon of LoadIcon with its top left corner at x, y: records the draw (standin/gdi.h).
// FALSE with ERROR_INVALID_CURSOR_HANDLE for an icon that is not live, ERROR_INVALID_HANDLE for a
// context that is not open.
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
// Deletes a bitmap (also one of LoadBitmap). FALSE, and a fault in the handle table, for a bitmap that
// is still selected into a context or a handle that is not live.
BOOL DeleteObject(HGDIOBJ object);

// For a bitmap: fills a BITMAP (size at least sizeof(BITMAP)) and returns the bytes written; with a
// NULL buffer returns sizeof(BITMAP). 0 for other handles.
int GetObjectA(HANDLE object, int size, LPVOID buffer);
// Reads scan lines [start, start + lines) of a bitmap that is not selected into a context as a
// device-independent bitmap of info's format: 24 or 32 bits BI_RGB, the bitmap's own width and
// height, bottom-up for a positive height, top-down for a negative one. Scan lines count from the
// first row stored (the bottom one of a bottom-up bitmap). Returns the number of lines copied. With
// bits NULL and biBitCount 0, fills info's header with the bitmap's size and bit count instead.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info, UINT usage);
}

#define GetObject GetObjectA
