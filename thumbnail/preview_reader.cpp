// The preview directory of a drawing file and the thumbnail of its bitmap (preview_reader.h).
#include "preview_reader.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

const DWORD DIRECTORY_ADDRESS_OFFSET = 13;
// The directory's sentinel, skipped, then the overall size (4 bytes) and the entry count (1 byte).
const DWORD DIRECTORY_SENTINEL_SIZE = 16;
const DWORD DIRECTORY_HEAD_SIZE = 5;
const DWORD DIRECTORY_ENTRY_SIZE = 9;
const int DIRECTORY_MAX_ENTRIES = 3;

const BYTE ENTRY_HEADER_DATA = 1;
const BYTE ENTRY_BITMAP = 2;
const BYTE ENTRY_METAFILE = 3;

// Colour-table entries exchanged in 8-bit previews (the reserved byte must be 0).
const DWORD COLOUR_BLACK = 0x00000000;
const DWORD COLOUR_WHITE = 0x00FFFFFF;

DWORD LittleEndian32(const BYTE* bytes) {
    return DWORD(bytes[0]) | DWORD(bytes[1]) << 8 | DWORD(bytes[2]) << 16 | DWORD(bytes[3]) << 24;
}

// Where the parts of a device-independent bitmap lie within its bytes.
struct DibLayout {
    BITMAPINFOHEADER header;
    ULONGLONG colourTableOffset;
    ULONGLONG colourCount;
    ULONGLONG rowsOffset;
};

bool IsSupportedFormat(WORD bitCount, DWORD compression) {
    switch (bitCount) {
    case 1:
    case 4:
    case 8:
    case 24:
        return compression == BI_RGB;
    case 16:
    case 32:
        return compression == BI_RGB || compression == BI_BITFIELDS;
    default:
        return false;
    }
}

// Checks the header, the colour table and the rows against the bitmap's size.
bool DescribeDib(const BYTE* bytes, DWORD size, DibLayout& layout) {
    if (size < sizeof(DWORD))
        return false;
    DWORD headerSize = LittleEndian32(bytes);
    if (headerSize < sizeof(BITMAPINFOHEADER) || headerSize > size)
        return false;
    std::memcpy(&layout.header, bytes, sizeof(BITMAPINFOHEADER));
    const BITMAPINFOHEADER& header = layout.header;
    // A negative height marks rows stored top row first; the number of rows is the same.
    LONGLONG height = header.biHeight < 0 ? -LONGLONG(header.biHeight) : LONGLONG(header.biHeight);
    if (header.biWidth <= 0 || height == 0 || header.biWidth > PREVIEW_MAX_SIDE ||
        height > PREVIEW_MAX_SIDE || !IsSupportedFormat(header.biBitCount, header.biCompression))
        return false;
    // Bit-field masks follow a plain header and lie inside the larger ones; either way they end at 52.
    ULONGLONG tableOffset = headerSize;
    if (header.biCompression == BI_BITFIELDS && tableOffset < sizeof(BITMAPINFOHEADER) + 3 * sizeof(DWORD))
        tableOffset = sizeof(BITMAPINFOHEADER) + 3 * sizeof(DWORD);
    // The count of colours used gives the table's length when it lies in 1 to 2^bits.
    ULONGLONG possibleColours = ULONGLONG(1) << header.biBitCount;
    ULONGLONG colours = header.biBitCount <= 8 ? possibleColours : 0;
    if (header.biClrUsed >= 1 && header.biClrUsed <= possibleColours)
        colours = header.biClrUsed;
    ULONGLONG stride = (ULONGLONG(header.biWidth) * header.biBitCount + 31) / 32 * 4;
    ULONGLONG rowsOffset = tableOffset + colours * sizeof(RGBQUAD);
    if (rowsOffset + stride * ULONGLONG(height) > size)
        return false;
    layout.colourTableOffset = tableOffset;
    layout.colourCount = colours;
    layout.rowsOffset = rowsOffset;
    return true;
}

void SwapBlackAndWhite(BYTE* table, ULONGLONG count) {
    for (ULONGLONG i = 0; i < count; ++i) {
        BYTE* entry = table + i * sizeof(RGBQUAD);
        DWORD colour = LittleEndian32(entry);
        DWORD swapped = colour == COLOUR_BLACK   ? COLOUR_WHITE
                        : colour == COLOUR_WHITE ? COLOUR_BLACK
                                                 : colour;
        for (int b = 0; b < 4; ++b)
            entry[b] = BYTE(swapped >> (8 * b));
    }
}

// The square of side min(width, height, 100) from the centre of the bitmap, as a new bitmap.
HBITMAP CutCentreSquare(HDC screen, HBITMAP whole) {
    BITMAP size;
    if (GetObject(whole, sizeof size, &size) != int(sizeof size) || size.bmWidth <= 0 || size.bmHeight <= 0)
        return NULL;
    LONG side = size.bmWidth < size.bmHeight ? size.bmWidth : size.bmHeight;
    if (side > THUMBNAIL_MAX_SIDE)
        side = THUMBNAIL_MAX_SIDE;
    LONG x = (size.bmWidth - side) / 2;
    LONG y = (size.bmHeight - side) / 2;
    HBITMAP square = CreateCompatibleBitmap(screen, side, side);
    if (square == NULL)
        return NULL;
    HDC from = CreateCompatibleDC(screen);
    HDC to = CreateCompatibleDC(screen);
    bool copied = false;
    if (from != NULL && to != NULL) {
        HGDIOBJ oldFrom = SelectObject(from, whole);
        HGDIOBJ oldTo = SelectObject(to, square);
        copied = oldFrom != NULL && oldTo != NULL && BitBlt(to, 0, 0, side, side, from, x, y, SRCCOPY);
        if (oldFrom != NULL)
            SelectObject(from, oldFrom);
        if (oldTo != NULL)
            SelectObject(to, oldTo);
    }
    if (from != NULL)
        DeleteDC(from);
    if (to != NULL)
        DeleteDC(to);
    if (!copied) {
        DeleteObject(square);
        return NULL;
    }
    return square;
}

} // namespace

bool FindPreviewBitmap(PreviewSource& source, PreviewEntry& entry) {
    BYTE field[4];
    if (!source.Read(DIRECTORY_ADDRESS_OFFSET, field, sizeof field))
        return false;
    ULONGLONG address = LittleEndian32(field);
    BYTE head[DIRECTORY_HEAD_SIZE];
    if (!source.Read(address + DIRECTORY_SENTINEL_SIZE, head, sizeof head))
        return false;
    int count = static_cast<signed char>(head[4]);
    if (count < 1 || count > DIRECTORY_MAX_ENTRIES)
        return false;
    BYTE entries[DIRECTORY_MAX_ENTRIES * DIRECTORY_ENTRY_SIZE];
    if (!source.Read(address + DIRECTORY_SENTINEL_SIZE + DIRECTORY_HEAD_SIZE, entries,
                     DWORD(count) * DIRECTORY_ENTRY_SIZE))
        return false;
    bool found = false;
    for (int i = 0; i < count; ++i) {
        const BYTE* item = entries + i * DIRECTORY_ENTRY_SIZE;
        switch (item[0]) {
        case ENTRY_HEADER_DATA:
        case ENTRY_METAFILE:
            break;
        case ENTRY_BITMAP:
            entry.start = LittleEndian32(item + 1);
            entry.size = LittleEndian32(item + 5);
            found = true;
            break;
        default:
            return false;
        }
    }
    return found && entry.size > 0 && ULONGLONG(entry.start) + entry.size <= source.Size();
}

HBITMAP ReadPreviewBitmap(PreviewSource& source) {
    PreviewEntry entry;
    if (!FindPreviewBitmap(source, entry))
        return NULL;
    // The entry lies within the file, so the buffer is never larger than the file.
    std::unique_ptr<BYTE[]> bytes(new (std::nothrow) BYTE[entry.size]);
    if (bytes == nullptr || !source.Read(entry.start, bytes.get(), entry.size))
        return NULL;
    return DibToThumbnail(bytes.get(), entry.size);
}

HBITMAP DibToThumbnail(BYTE* bytes, DWORD size) {
    DibLayout layout;
    if (bytes == NULL || size == 0 || !DescribeDib(bytes, size, layout))
        return NULL;
    if (layout.header.biBitCount == 8)
        SwapBlackAndWhite(bytes + layout.colourTableOffset, layout.colourCount);
    HDC screen = GetDC(NULL);
    if (screen == NULL)
        return NULL;
    HBITMAP whole = CreateDIBitmap(screen, &layout.header, CBM_INIT, bytes + layout.rowsOffset,
                                   reinterpret_cast<const BITMAPINFO*>(bytes), DIB_RGB_COLORS);
    HBITMAP square = whole != NULL ? CutCentreSquare(screen, whole) : NULL;
    if (whole != NULL)
        DeleteObject(whole);
    ReleaseDC(NULL, screen);
    return square;
}
