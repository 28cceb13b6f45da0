// The graphics layer: bitmaps and device contexts in memory, in one handle table that counts live
// objects and records wrong releases and the icons drawn (wingdi.h, standin/gdi.h).
#include <windows.h>
#include <wingdi.h>

#include "gdi_internal.h"
#include "standin/gdi.h"
#include "standin/resources.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

namespace {

// Handle values: kFirstHandle, then every kHandleStep, never reused.
constexpr uintptr_t kFirstHandle = 0x47000000;
// The default bitmap sits one step below the first handle, at 0x46FFFFF0, so NewHandle cannot give
// out its value and WasIssued does not accept it.
constexpr uintptr_t kHandleStep = 0x10;
// The default bitmap of every memory context: 1 by 1, monochrome, never deleted.
constexpr uintptr_t kDefaultBitmap = kFirstHandle - kHandleStep;
// The largest bitmap made, in pixels (256 MB of pixel memory).
constexpr uint64_t kMaxPixels = uint64_t(1) << 26;
// The top byte is zero as in every stored pixel. Tests for white compare the whole value, so a
// pixel with a non-zero top byte would not count as white.
constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr WORD kColourBits = 32;
constexpr WORD kMonochromeBits = 1;

// Pixels are kept top row first, each as 0x00RRGGBB; a monochrome bitmap holds only 0 and kWhite.
struct Bitmap {
    LONG width = 0;
    LONG height = 0;
    WORD bitsPixel = kColourBits;
    // Holds width times height entries with no padding between rows, so row y starts at y * width.
    std::unique_ptr<uint32_t[]> pixels;
    // The handle of the memory context that holds this bitmap, or 0. It mirrors Context::bitmap,
    // and SelectObject and DeleteDC must change both sides together. While it is set, DeleteObject
    // and GetDIBits refuse the bitmap.
    uintptr_t selectedInto = 0;
};

struct Context {
    // True for contexts of CreateCompatibleDC, false for those of GetDC. It decides which call may
    // release the context, and only memory contexts can have a bitmap selected or take part in
    // BitBlt.
    bool memory = false;
    // The selected bitmap of a memory context; kDefaultBitmap until another one is selected.
    uintptr_t bitmap = kDefaultBitmap;
};

// A plan for one kind of call: the next skip calls pass, then count calls fail.
struct Failure {
    int skip = 0;
    int count = 0;
};

// All state of the layer, guarded by the mutex. The helpers below that take a Table expect the
// caller to hold the lock. The mutex is not recursive, so an entry point must not call another one
// while holding it.
struct Table {
    std::mutex mutex;
    uintptr_t next = kFirstHandle;
    // The default bitmap has no entry here. Lookups of kDefaultBitmap give null, and callers that
    // accept it test for the value separately.
    std::unordered_map<uintptr_t, Bitmap> bitmaps;
    std::unordered_map<uintptr_t, Context> contexts;
    std::vector<std::string> faults;
    std::vector<standin::DrawnIcon> drawnIcons;
    std::map<standin::GdiCall, Failure> failures;
};

Table& TheTable() {
    // Built at the first call, which the language makes safe across threads.
    static Table table;
    return table;
}

uintptr_t Value(const void* handle) { return reinterpret_cast<uintptr_t>(handle); }

template <class Handle>
Handle AsHandle(uintptr_t value) {
    return reinterpret_cast<Handle>(value);
}

uintptr_t NewHandle(Table& table) {
    // Bitmaps and contexts draw from the same counter, so a value names one object for the whole
    // run and a stale handle cannot reach a newer object.
    uintptr_t value = table.next;
    table.next += kHandleStep;
    return value;
}

// Whether the table once gave this value (so a handle that is not live was released already).
bool WasIssued(const Table& table, uintptr_t value) {
    // With next at 0x47000030, the value 0x47000010 was issued, 0x47000018 is off the step, and
    // 0x47000040 has not been given out yet.
    return value >= kFirstHandle && value < table.next && (value - kFirstHandle) % kHandleStep == 0;
}

void RecordFault(Table& table, const char* call, uintptr_t value, const char* what) {
    // snprintf cuts a longer text to 159 characters and still terminates it.
    char line[160];
    std::snprintf(line, sizeof line, "%s(0x%llx): %s", call, static_cast<unsigned long long>(value), what);
    table.faults.emplace_back(line);
}

void RecordBadHandle(Table& table, const char* call, uintptr_t value) {
    RecordFault(table, call, value,
                WasIssued(table, value) ? "released already" : "not a handle of this table");
}

// Uses up one step of the plan for this call. With skip 1 and count 2 the first call passes, the
// second and third fail, and the third also erases the plan, so the fourth passes. No last error
// is set here. Callers ask after their handle checks, so a call with a bad handle does not use up
// a step.
bool ShouldFail(Table& table, standin::GdiCall call) {
    auto found = table.failures.find(call);
    if (found == table.failures.end())
        return false;
    Failure& failure = found->second;
    if (failure.skip > 0) {
        --failure.skip;
        return false;
    }
    if (--failure.count <= 0)
        table.failures.erase(found);
    return true;
}

Bitmap* FindBitmap(Table& table, uintptr_t value) {
    // The pointer stays valid while other bitmaps are added, because unordered_map does not move
    // its elements; erasing this bitmap ends it.
    auto found = table.bitmaps.find(value);
    return found == table.bitmaps.end() ? nullptr : &found->second;
}

Context* FindContext(Table& table, uintptr_t value) {
    auto found = table.contexts.find(value);
    return found == table.contexts.end() ? nullptr : &found->second;
}

// As FindContext, and sets ERROR_INVALID_HANDLE when there is none.
Context* RequireContext(Table& table, HDC dc) {
    Context* context = FindContext(table, Value(dc));
    if (context == nullptr)
        SetLastError(ERROR_INVALID_HANDLE);
    return context;
}

// The bit count of the bitmaps a context makes compatible ones of.
WORD ContextFormat(Table& table, const Context& context) {
    // A new memory context still holds the monochrome default bitmap, so a bitmap made compatible
    // with it has 1 bit per pixel. One made from a GetDC context has 32.
    if (!context.memory)
        return kColourBits;
    const Bitmap* selected = FindBitmap(table, context.bitmap);
    return selected ? selected->bitsPixel : kMonochromeBits;
}

uint32_t ToFormat(uint32_t pixel, WORD bitsPixel) {
    // Only exact white stays white; 0x00FEFFFF already becomes 0.
    if (bitsPixel == kMonochromeBits)
        return pixel == kWhite ? kWhite : 0;
    return pixel;
}

// Makes a bitmap, black unless the caller fills every pixel itself, or gives 0 when the size is not
// positive or too large.
uintptr_t AddBitmap(Table& table, LONG width, LONG height, WORD bitsPixel, bool filledByCaller = false) {
    if (width <= 0 || height <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Multiplied in 64 bits, since two LONG values can overflow 32. A bitmap of 8192 by 8192 is
    // exactly at the limit and is allowed; 8193 by 8192 is refused.
    if (uint64_t(width) * uint64_t(height) > kMaxPixels) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    size_t count = size_t(width) * size_t(height);
    // The nothrow form turns a failed allocation into null and so into an error code, instead of
    // an exception leaving a C function. The memory is not initialised, which is why it is cleared
    // unless the caller fills it.
    std::unique_ptr<uint32_t[]> pixels(new (std::nothrow) uint32_t[count]);
    if (pixels == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    if (!filledByCaller)
        std::memset(pixels.get(), 0, count * sizeof(uint32_t));
    // The handle is taken after the last check that can return 0, so a refused bitmap uses up no
    // value.
    uintptr_t value = NewHandle(table);
    Bitmap& bitmap = table.bitmaps[value];
    bitmap.width = width;
    bitmap.height = height;
    bitmap.bitsPixel = bitsPixel;
    bitmap.pixels = std::move(pixels);
    return value;
}

// How the rows of a device-independent bitmap are to be read.
struct DibFormat {
    LONG width = 0;
    // Made positive when read; the sign of the header's height is kept in topDown.
    LONG height = 0;
    bool topDown = false;
    WORD bitCount = 0;
    // Red, green and blue, in that order. Only the 16 and 32 bit formats use them.
    uint32_t masks[3] = {0, 0, 0};
    std::vector<uint32_t> palette;
    // Bytes from the start of one stored row to the next, padding included.
    uint64_t stride = 0;
};

// Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits need 15 bytes, and (120 + 31) / 32
// * 4 gives 16.
uint64_t DibStride(LONG width, WORD bitCount) { return (uint64_t(width) * bitCount + 31) / 32 * 4; }

bool ReadDibFormat(const BITMAPINFO* info, DibFormat& format) {
    BITMAPINFOHEADER header;
    // Copied out because the caller's memory need not be aligned for the structure.
    std::memcpy(&header, info, sizeof header);
    // INT32_MIN is refused because its negation, needed for top-down heights, does not fit in a
    // LONG.
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biPlanes != 1 || header.biWidth <= 0 ||
        header.biHeight == 0 || header.biHeight == INT32_MIN)
        return false;
    format.width = header.biWidth;
    format.topDown = header.biHeight < 0;
    format.height = format.topDown ? -header.biHeight : header.biHeight;
    format.bitCount = header.biBitCount;
    format.stride = DibStride(format.width, format.bitCount);
    // The colour table starts after the header's own stated size, so headers larger than
    // BITMAPINFOHEADER work too.
    const BYTE* afterHeader = reinterpret_cast<const BYTE*>(info) + header.biSize;
    switch (header.biBitCount) {
    case 1:
    case 4:
    case 8: {
        if (header.biCompression != BI_RGB)
            return false;
        uint32_t full = uint32_t(1) << header.biBitCount;
        // Zero means a full table, and larger counts are capped: with 8 bits, biClrUsed of 300
        // reads 256 entries, which is also what the table in DecodeRows can hold.
        uint32_t entries = header.biClrUsed == 0 ? full : std::min(header.biClrUsed, full);
        format.palette.resize(entries);
        std::memcpy(format.palette.data(), afterHeader, entries * sizeof(uint32_t));
        // Clears the reserved byte of each entry, so that a white entry equals kWhite.
        for (uint32_t& entry : format.palette)
            entry &= 0x00FFFFFF;
        return true;
    }
    case 24:
        return header.biCompression == BI_RGB;
    case 16:
    case 32:
        if (header.biCompression == BI_RGB) {
            if (header.biBitCount == 16) {
                // Without explicit masks, 16-bit pixels have 5 bits for each channel and the top
                // bit is unused.
                format.masks[0] = 0x7C00, format.masks[1] = 0x03E0, format.masks[2] = 0x001F;
            } else {
                format.masks[0] = 0xFF0000, format.masks[1] = 0xFF00, format.masks[2] = 0xFF;
            }
            return true;
        }
        if (header.biCompression == BI_BITFIELDS) {
            // The masks follow a plain header; larger headers hold them at the same place inside.
            const BYTE* masks = reinterpret_cast<const BYTE*>(info) + sizeof(BITMAPINFOHEADER);
            std::memcpy(format.masks, masks, sizeof format.masks);
            return true;
        }
        return false;
    default:
        return false;
    }
}

// Moves a channel down to bit 0 and scales it to 0 to 255 with rounding. With mask 0x7C00 the
// shift is 10 and top is 31, so a channel value of 16 becomes (16 * 255 + 15) / 31 = 132, and 31
// becomes 255.
uint32_t ScaleChannel(uint32_t value, uint32_t mask) {
    // An absent channel counts as 0. The test must come first, since countr_zero of 0 is 32 and
    // shifting a 32-bit value that far is undefined.
    if (mask == 0)
        return 0;
    int shift = std::countr_zero(mask);
    // Kept in 64 bits because a wide mask times 255 would overflow 32 bits.
    uint64_t top = mask >> shift;
    return uint32_t((uint64_t((value & mask) >> shift) * 255 + top / 2) / top);
}

// Decodes one row of the formats with a colour table: every index of the bit count has an entry,
// black past the table's end.
template <int Bits>
void DecodeIndexedRow(const BYTE* row, LONG width, const uint32_t* table, uint32_t* out) {
    constexpr int perByte = 8 / Bits;
    constexpr unsigned mask = (1u << Bits) - 1;
    for (LONG x = 0; x < width; ++x) {
        // The leftmost pixel lies in the highest bits. For the 4-bit byte 0x2F, x = 0 shifts by 4
        // and gives index 2, and x = 1 shifts by 0 and gives 15.
        int shift = (perByte - 1 - x % perByte) * Bits;
        out[x] = table[(row[x / perByte] >> shift) & mask];
    }
}

void DecodeRow(const BYTE* row, LONG width, const DibFormat& format, const uint32_t* table, uint32_t* out) {
    switch (format.bitCount) {
    case 1:
        return DecodeIndexedRow<1>(row, width, table, out);
    case 4:
        return DecodeIndexedRow<4>(row, width, table, out);
    case 8:
        for (LONG x = 0; x < width; ++x)
            out[x] = table[row[x]];
        return;
    case 24:
        // The bytes are stored blue, green, red, so the third byte becomes the red part of
        // 0x00RRGGBB.
        for (LONG x = 0; x < width; ++x, row += 3)
            out[x] = uint32_t(row[2]) << 16 | uint32_t(row[1]) << 8 | row[0];
        return;
    default: {
        // Reached for 16 and 32 bits, the only other counts ReadDibFormat accepts. The copy fills
        // the low 2 or 4 bytes of a zeroed value on this little-endian layout and needs no
        // alignment.
        size_t bytes = format.bitCount / 8;
        for (LONG x = 0; x < width; ++x, row += bytes) {
            uint32_t value = 0;
            std::memcpy(&value, row, bytes);
            out[x] = ScaleChannel(value, format.masks[0]) << 16 | ScaleChannel(value, format.masks[1]) << 8 |
                     ScaleChannel(value, format.masks[2]);
        }
    }
    }
}

void DecodeRows(const DibFormat& format, const BYTE* bits, Bitmap& bitmap) {
    // Always 256 entries, zeroed, so an index beyond a short palette reads black and not memory
    // outside the table.
    uint32_t table[256] = {};
    std::copy(format.palette.begin(), format.palette.end(), table);
    // Only the area common to both sizes is decoded; pixels outside it keep the black that
    // AddBitmap gave them.
    LONG width = std::min(format.width, bitmap.width);
    LONG height = std::min(format.height, bitmap.height);
    for (LONG y = 0; y < height; ++y) {
        // Bottom-up bitmaps store their last row first: with a height of 3, row 0 is read from
        // stored row 2.
        LONG stored = format.topDown ? y : format.height - 1 - y;
        uint32_t* out = bitmap.pixels.get() + size_t(y) * size_t(bitmap.width);
        DecodeRow(bits + uint64_t(stored) * format.stride, width, format, table, out);
        // The row is decoded in full colour first and then reduced, so white is judged by colour
        // and not by palette index.
        if (bitmap.bitsPixel == kMonochromeBits)
            for (LONG x = 0; x < width; ++x)
                out[x] = ToFormat(out[x], kMonochromeBits);
    }
}

void EncodeRow(const Bitmap& bitmap, LONG y, WORD bitCount, BYTE* out, uint64_t stride) {
    // Clears the padding at the end of the row and, with 32 bits, the fourth byte of each pixel,
    // neither of which the loop writes.
    std::memset(out, 0, stride);
    const uint32_t* in = bitmap.pixels.get() + size_t(y) * size_t(bitmap.width);
    size_t bytes = bitCount / 8;
    for (LONG x = 0; x < bitmap.width; ++x) {
        uint32_t pixel = in[x];
        BYTE* p = out + size_t(x) * bytes;
        // Writes blue, green, red. The bit count must be 24 or 32, which GetDIBits checks before
        // calling.
        p[0] = BYTE(pixel), p[1] = BYTE(pixel >> 8), p[2] = BYTE(pixel >> 16);
    }
}

} // namespace

extern "C" HDC GetDC(HWND) {
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    if (ShouldFail(table, standin::GdiCall::GetDC))
        return nullptr;
    // Each call makes a new context, whatever the window, and it counts as live until ReleaseDC
    // gets the same handle.
    uintptr_t value = NewHandle(table);
    table.contexts[value] = Context{};
    return AsHandle<HDC>(value);
}

extern "C" int ReleaseDC(HWND, HDC dc) {
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    Context* context = FindContext(table, Value(dc));
    if (context == nullptr) {
        RecordBadHandle(table, "ReleaseDC", Value(dc));
        return 0;
    }
    // A context released with the wrong call stays in the table, so it is recorded as a fault and
    // still counted as live. DeleteDC does the same for the opposite case.
    if (context->memory) {
        RecordFault(table, "ReleaseDC", Value(dc), "a memory context is deleted with DeleteDC");
        return 0;
    }
    table.contexts.erase(Value(dc));
    return 1;
}

extern "C" HDC CreateCompatibleDC(HDC dc) {
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    // A null context is allowed. A given one is only checked and passes nothing on: the new
    // context starts with the default bitmap.
    if (dc != nullptr && FindContext(table, Value(dc)) == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (ShouldFail(table, standin::GdiCall::CreateCompatibleDC))
        return nullptr;
    uintptr_t value = NewHandle(table);
    table.contexts[value] = Context{.memory = true};
    return AsHandle<HDC>(value);
}

extern "C" BOOL DeleteDC(HDC dc) {
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    Context* context = FindContext(table, Value(dc));
    if (context == nullptr) {
        RecordBadHandle(table, "DeleteDC", Value(dc));
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!context->memory) {
        RecordFault(table, "DeleteDC", Value(dc), "a context of GetDC is released with ReleaseDC");
        return FALSE;
    }
    // Frees the bitmap that is still selected; otherwise its mark would name a context that no
    // longer exists and DeleteObject would go on refusing it. For the default bitmap the lookup
    // gives null and nothing is needed.
    if (Bitmap* selected = FindBitmap(table, context->bitmap))
        selected->selectedInto = 0;
    table.contexts.erase(Value(dc));
    return TRUE;
}

extern "C" HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    Context* context = RequireContext(table, dc);
    if (context == nullptr)
        return nullptr;
    if (ShouldFail(table, standin::GdiCall::CreateCompatibleBitmap))
        return nullptr;
    // The format follows what is selected in dc at this moment; a later selection does not change
    // the new bitmap.
    return AsHandle<HBITMAP>(AddBitmap(table, width, height, ContextFormat(table, *context)));
}

extern "C" HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                                  const BITMAPINFO* info, UINT usage) {
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    Context* context = RequireContext(table, dc);
    if (context == nullptr)
        return nullptr;
    if (header == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    DibFormat format;
    // bits, info and usage matter only with CBM_INIT. Without it they are ignored and the bitmap
    // starts black.
    if ((init & CBM_INIT) &&
        (bits == nullptr || info == nullptr || usage != DIB_RGB_COLORS || !ReadDibFormat(info, format))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (ShouldFail(table, standin::GdiCall::CreateDIBitmap))
        return nullptr;
    BITMAPINFOHEADER size;
    std::memcpy(&size, header, sizeof size);
    // The height may be negative for top-down rows. INT32_MIN cannot be negated, so it is left
    // negative and AddBitmap refuses it.
    LONG height = size.biHeight < 0 && size.biHeight != INT32_MIN ? -size.biHeight : size.biHeight;
    // Rows that cover the whole bitmap fill every pixel.
    bool covered = (init & CBM_INIT) && format.width >= size.biWidth && format.height >= height;
    // The size comes from header, the layout of the source rows from info, and the bit count from
    // the context, so the three may differ. DecodeRows converts between them.
    uintptr_t value = AddBitmap(table, size.biWidth, height, ContextFormat(table, *context), covered);
    if (value != 0 && (init & CBM_INIT))
        DecodeRows(format, static_cast<const BYTE*>(bits), table.bitmaps[value]);
    return AsHandle<HBITMAP>(value);
}

extern "C" HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    Context* context = FindContext(table, Value(dc));
    uintptr_t value = Value(object);
    Bitmap* bitmap = FindBitmap(table, value);
    if (context == nullptr || !context->memory || (bitmap == nullptr && value != kDefaultBitmap)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // A bitmap can be in one context at a time. Selecting it again into the context that already
    // holds it is allowed.
    if (bitmap != nullptr && bitmap->selectedInto != 0 && bitmap->selectedInto != Value(dc)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (ShouldFail(table, standin::GdiCall::SelectObject))
        return nullptr;
    uintptr_t previous = context->bitmap;
    // The old mark is cleared before the new one is set. When the same bitmap is selected again,
    // the reverse order would leave it marked as free while the context still holds it.
    if (Bitmap* old = FindBitmap(table, previous))
        old->selectedInto = 0;
    context->bitmap = value;
    if (bitmap != nullptr)
        bitmap->selectedInto = Value(dc);
    // The caller can pass this value back to restore the earlier state; it may be the default
    // bitmap, which SelectObject accepts.
    return AsHandle<HGDIOBJ>(previous);
}

extern "C" BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
                       int sourceY, DWORD rop) {
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    Context* to = FindContext(table, Value(destination));
    Context* from = FindContext(table, Value(source));
    // Contexts of GetDC have no pixels here, and the default bitmap has no entry in the table, so
    // both give null and the call is refused.
    Bitmap* target = to && to->memory ? FindBitmap(table, to->bitmap) : nullptr;
    Bitmap* origin = from && from->memory ? FindBitmap(table, from->bitmap) : nullptr;
    if (target == nullptr || origin == nullptr || rop != SRCCOPY || width < 0 || height < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (ShouldFail(table, standin::GdiCall::BitBlt))
        return FALSE;
    // Clip to both bitmaps, in 64 bits so that no coordinate overflows.
    int64_t left = std::max<int64_t>({0, -int64_t(x), -int64_t(sourceX)});
    int64_t top = std::max<int64_t>({0, -int64_t(y), -int64_t(sourceY)});
    // The bounds are offsets within the requested rectangle. With x = -3, sourceX = 2, width 10, a
    // target 5 wide and a source 8 wide, left is 3 and right is 6. Source columns 5 to 7 then go
    // to target columns 0 to 2.
    int64_t right = std::min<int64_t>({width, int64_t(target->width) - x, int64_t(origin->width) - sourceX});
    int64_t bottom =
        std::min<int64_t>({height, int64_t(target->height) - y, int64_t(origin->height) - sourceY});
    // Nothing left after clipping is a success, as is a width or height of 0.
    if (left >= right || top >= bottom)
        return TRUE;
    // Copy through a buffer so that a blit within one bitmap reads the pixels as they were.
    std::vector<uint32_t> block;
    block.reserve(size_t((right - left) * (bottom - top)));
    for (int64_t row = top; row < bottom; ++row) {
        const uint32_t* in = origin->pixels.get() + size_t(sourceY + row) * size_t(origin->width);
        block.insert(block.end(), in + sourceX + left, in + sourceX + right);
    }
    const uint32_t* next = block.data();
    for (int64_t row = top; row < bottom; ++row) {
        uint32_t* out = target->pixels.get() + size_t(y + row) * size_t(target->width);
        // The conversion follows the target's format: copying colour pixels into a monochrome
        // bitmap keeps white and turns the rest black.
        for (int64_t column = left; column < right; ++column)
            out[x + column] = ToFormat(*next++, target->bitsPixel);
    }
    return TRUE;
}

BOOL standin::detail::RecordIconDrawn(HDC dc, int x, int y, HICON icon) {
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    if (RequireContext(table, dc) == nullptr)
        return FALSE;
    // No pixel is changed; the call is only noted, in order, until TakeDrawnIcons collects it.
    table.drawnIcons.push_back({dc, icon, x, y});
    return TRUE;
}

extern "C" BOOL DeleteObject(HGDIOBJ object) {
    Table& table = TheTable();
    {
        // The inner block releases the lock before the resource layer is called, so that call does
        // not run with the table's mutex held.
        std::lock_guard lock(table.mutex);
        uintptr_t value = Value(object);
        // Deleting the default bitmap succeeds and does nothing, so it stays usable by the
        // contexts that hold it.
        if (value == kDefaultBitmap)
            return TRUE;
        if (Bitmap* bitmap = FindBitmap(table, value)) {
            // The bitmap is kept, since erasing it would leave the context with a handle that no
            // longer leads to pixels.
            if (bitmap->selectedInto != 0) {
                RecordFault(table, "DeleteObject", value, "the bitmap is still selected into a context");
                return FALSE;
            }
            table.bitmaps.erase(value);
            return TRUE;
        }
        // This covers live contexts and any handle already released, so neither is passed to the
        // resource layer.
        if (FindContext(table, value) != nullptr || WasIssued(table, value)) {
            RecordFault(table, "DeleteObject", value,
                        FindContext(table, value) ? "a device context is not a graphics object"
                                                  : "released already");
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
    }
    // Bitmaps of LoadBitmap belong to the resource layer.
    if (object != nullptr && standin::ReleaseResourceBitmap(static_cast<HBITMAP>(object)))
        return TRUE;
    // The lock is taken again because the fault list is shared. A null handle also ends here,
    // since the resource layer is not asked about it.
    std::lock_guard lock(table.mutex);
    RecordFault(table, "DeleteObject", Value(object), "not a handle of this table");
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}

extern "C" int GetObjectA(HANDLE object, int size, LPVOID buffer) {
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    uintptr_t value = Value(object);
    Bitmap* bitmap = FindBitmap(table, value);
    if (bitmap == nullptr && value != kDefaultBitmap) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // A null buffer asks for the size needed, and this comes before the size test so that any size
    // may be passed with it.
    if (buffer == nullptr)
        return sizeof(BITMAP);
    if (size < int(sizeof(BITMAP))) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    BITMAP description{};
    // The default bitmap has no Bitmap record, so its description comes from constants.
    description.bmWidth = bitmap ? bitmap->width : 1;
    description.bmHeight = bitmap ? bitmap->height : 1;
    description.bmBitsPixel = bitmap ? bitmap->bitsPixel : kMonochromeBits;
    description.bmPlanes = 1;
    // Rows are counted here in units of 16 bits, not 32 as in DibStride: 5 monochrome pixels give
    // 2 bytes here and 4 there.
    description.bmWidthBytes = (description.bmWidth * description.bmBitsPixel + 15) / 16 * 2;
    std::memcpy(buffer, &description, sizeof description);
    return sizeof(BITMAP);
}

extern "C" int GetDIBits(HDC dc, HBITMAP handle, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info,
                         UINT usage) {
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    Bitmap* bitmap = FindBitmap(table, Value(handle));
    if (FindContext(table, Value(dc)) == nullptr || bitmap == nullptr || info == nullptr ||
        usage != DIB_RGB_COLORS || bitmap->selectedInto != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    BITMAPINFOHEADER header;
    std::memcpy(&header, info, sizeof header);
    // Without a buffer the call only describes. A bit count of 0 asks for the whole header;
    // otherwise the caller's header is kept and just biSizeImage is filled in for its bit count.
    // Only the header is written, no colour table.
    if (bits == nullptr) {
        if (header.biBitCount == 0) {
            header = BITMAPINFOHEADER{};
            header.biSize = sizeof header;
            header.biWidth = bitmap->width;
            header.biHeight = bitmap->height;
            header.biPlanes = 1;
            header.biBitCount = bitmap->bitsPixel;
            header.biCompression = BI_RGB;
        }
        header.biSizeImage = DWORD(DibStride(bitmap->width, header.biBitCount) * uint64_t(bitmap->height));
        std::memcpy(info, &header, sizeof header);
        return bitmap->height;
    }
    bool topDown = header.biHeight < 0;
    // Negated in 64 bits, so even the smallest LONG is handled and then fails the comparison with
    // the bitmap's height.
    int64_t height = topDown ? -int64_t(header.biHeight) : header.biHeight;
    // There is no scaling and no output with a palette: the size must equal the bitmap's and the
    // rows must be plain 24 or 32 bit.
    if (header.biSize < sizeof header || header.biWidth != bitmap->width || height != bitmap->height ||
        header.biPlanes != 1 || (header.biBitCount != 24 && header.biBitCount != 32) ||
        header.biCompression != BI_RGB) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    uint64_t stride = DibStride(bitmap->width, header.biBitCount);
    UINT end = UINT(std::min<uint64_t>(uint64_t(start) + lines, uint64_t(bitmap->height)));
    BYTE* out = static_cast<BYTE*>(bits);
    for (UINT line = start; line < end; ++line) {
        LONG row = topDown ? LONG(line) : bitmap->height - 1 - LONG(line);
        // The first requested line goes to the start of the buffer, whatever start is, so the
        // buffer needs room only for the lines asked for.
        EncodeRow(*bitmap, row, header.biBitCount, out + uint64_t(line - start) * stride, stride);
    }
    return end > start ? int(end - start) : 0;
}

standin::GdiObjectCounts standin::LiveGdiObjects() {
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    GdiObjectCounts counts;
    // The default bitmap is not in the map and so does not count, nor do bitmaps that belong to
    // the resource layer.
    counts.bitmaps = table.bitmaps.size();
    for (const auto& [value, context] : table.contexts)
        ++(context.memory ? counts.memoryContexts : counts.windowContexts);
    return counts;
}

std::vector<std::string> standin::TakeGdiFaults() {
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    std::vector<std::string> faults;
    // Swapping hands over the list and leaves an empty one under the same lock, so each fault is
    // given out once and none is lost between reading and clearing.
    faults.swap(table.faults);
    return faults;
}

std::vector<standin::DrawnIcon> standin::TakeDrawnIcons() {
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    std::vector<DrawnIcon> drawn;
    drawn.swap(table.drawnIcons);
    return drawn;
}

void standin::FailGdiCalls(GdiCall call, int count, int skip) {
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    // Replaces a plan still pending for the same call and does not add to it; plans for other
    // calls are unaffected.
    table.failures[call] = Failure{skip, count};
}

void standin::ClearGdiFailures() {
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    // Only the planned failures go; live objects, recorded faults and drawn icons stay.
    table.failures.clear();
}
