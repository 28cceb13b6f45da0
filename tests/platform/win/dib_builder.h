// Test helper: builds device-independent bitmaps byte by byte (header, masks, colour table, rows)
// and reads the pixels of a bitmap handle back, top row first, as 0x00RRGGBB.
#pragma once

#include <windows.h>

#include <cstring>
#include <vector>

namespace testdib {

struct Dib {
    BITMAPINFOHEADER header{};
    // Written after a 40-byte header when the compression is BI_BITFIELDS.
    std::vector<uint32_t> masks;
    // Raw colour-table entries (0x00RRGGBB, the reserved byte on top).
    std::vector<uint32_t> colours;
    std::vector<BYTE> rows;

    // A bitmap of the given size, bottom-up for a positive height, all pixel bits zero.
    Dib(LONG width, LONG height, WORD bitCount) {
        header.biSize = sizeof(BITMAPINFOHEADER);
        header.biWidth = width;
        header.biHeight = height;
        header.biPlanes = 1;
        header.biBitCount = bitCount;
        header.biCompression = BI_RGB;
        rows.assign(Stride() * size_t(height < 0 ? -height : height), 0);
    }

    size_t Stride() const { return (size_t(header.biWidth) * header.biBitCount + 31) / 32 * 4; }
    LONG Height() const { return header.biHeight < 0 ? -header.biHeight : header.biHeight; }

    // Sets the pixel at (x, y), y counted from the top: a colour index for 1, 4 and 8 bits, else the
    // packed value as stored (0x00RRGGBB for 24 and 32 bits).
    void Set(LONG x, LONG y, uint32_t value) {
        LONG stored = header.biHeight < 0 ? y : Height() - 1 - y;
        BYTE* row = rows.data() + size_t(stored) * Stride();
        switch (header.biBitCount) {
        case 1:
            row[x / 8] = BYTE((row[x / 8] & ~(0x80 >> x % 8)) | ((value & 1) << (7 - x % 8)));
            break;
        case 4:
            row[x / 2] =
                BYTE(x % 2 ? (row[x / 2] & 0xF0) | (value & 0xF) : (row[x / 2] & 0x0F) | (value << 4));
            break;
        default:
            std::memcpy(row + size_t(x) * (header.biBitCount / 8), &value, header.biBitCount / 8);
        }
    }

    void Fill(uint32_t value) {
        for (LONG y = 0; y < Height(); ++y)
            for (LONG x = 0; x < header.biWidth; ++x)
                Set(x, y, value);
    }

    // The header, the masks and the colour table: what CreateDIBitmap takes as its BITMAPINFO.
    std::vector<BYTE> Info() const {
        std::vector<BYTE> bytes(header.biSize < sizeof header ? sizeof header : header.biSize, 0);
        std::memcpy(bytes.data(), &header, sizeof header);
        Append(bytes, masks.data(), masks.size() * 4);
        Append(bytes, colours.data(), colours.size() * 4);
        return bytes;
    }

    // Info() followed by the rows: a packed bitmap as a drawing's preview entry holds it.
    std::vector<BYTE> Packed() const {
        std::vector<BYTE> bytes = Info();
        Append(bytes, rows.data(), rows.size());
        return bytes;
    }

private:
    static void Append(std::vector<BYTE>& bytes, const void* data, size_t count) {
        const BYTE* begin = static_cast<const BYTE*>(data);
        bytes.insert(bytes.end(), begin, begin + count);
    }
};

// The pixels of a bitmap (not selected into a context), top row first; empty when GetDIBits fails.
inline std::vector<uint32_t> Pixels(HBITMAP bitmap) {
    BITMAP size{};
    if (GetObject(bitmap, sizeof size, &size) != sizeof size)
        return {};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size.bmWidth;
    info.bmiHeader.biHeight = -size.bmHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> pixels(size_t(size.bmWidth) * size_t(size.bmHeight));
    HDC screen = GetDC(nullptr);
    int lines = GetDIBits(screen, bitmap, 0, UINT(size.bmHeight), pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (lines != size.bmHeight)
        return {};
    for (uint32_t& pixel : pixels)
        pixel &= 0x00FFFFFF;
    return pixels;
}

} // namespace testdib
