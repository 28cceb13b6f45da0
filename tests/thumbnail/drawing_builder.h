// Test helpers: drawing files byte by byte (a release string, the preview directory, its entries
// and their data), preview bitmaps whose pixels tell their coordinates, and a source in memory that
// logs what the reader reads.
#pragma once

#include <windows.h>

#include "dib_builder.h"
#include "preview_reader.h"

#include <cstring>
#include <utility>
#include <vector>

namespace testdrawing {

struct Entry {
    BYTE code;
    DWORD start;
    DWORD size;
};

class DrawingBytes {
public:
    // A file of 0x40 bytes starting with a release string; the directory address at 13 is 0.
    DrawingBytes() : bytes(0x40, 0) { std::memcpy(bytes.data(), "AC1015", 6); }

    // Appends data and gives its offset.
    DWORD Add(const std::vector<BYTE>& data) {
        DWORD at = DWORD(bytes.size());
        bytes.insert(bytes.end(), data.begin(), data.end());
        return at;
    }

    void Pad(size_t count, BYTE value = 0) { bytes.insert(bytes.end(), count, value); }

    // Appends a directory (sentinel, overall size, count, entries) and stores its address at 13.
    // count is written as given, so it may differ from the number of entries.
    DWORD AddDirectory(const std::vector<Entry>& entries, int count) {
        DWORD address = DWORD(bytes.size());
        Pad(16, 0x1F);
        Put(DWORD(entries.size() * 9 + 5));
        bytes.push_back(BYTE(count));
        for (const Entry& entry : entries) {
            bytes.push_back(entry.code);
            Put(entry.start);
            Put(entry.size);
        }
        SetAddress(address);
        return address;
    }
    DWORD AddDirectory(const std::vector<Entry>& entries) {
        return AddDirectory(entries, int(entries.size()));
    }

    void SetAddress(DWORD address) { std::memcpy(bytes.data() + 13, &address, 4); }

    std::vector<BYTE> bytes;

private:
    void Put(DWORD value) {
        BYTE raw[4];
        std::memcpy(raw, &value, 4);
        bytes.insert(bytes.end(), raw, raw + 4);
    }
};

// A 24-bit preview whose pixel (x, y), counted from the top, has red x and green y (both below 256);
// stored bottom-up, or top-down (a negative height in its header).
inline testdib::Dib CoordinatePreview(LONG width, LONG height, bool topDown = false) {
    testdib::Dib dib(width, topDown ? -height : height, 24);
    for (LONG y = 0; y < height; ++y)
        for (LONG x = 0; x < width; ++x)
            dib.Set(x, y, uint32_t(x) << 16 | uint32_t(y) << 8 | 0x07);
    return dib;
}

// A 24-bit preview of one colour.
inline std::vector<BYTE> PlainPreview(uint32_t colour, LONG side = 4) {
    testdib::Dib dib(side, side, 24);
    dib.Fill(colour);
    return dib.Packed();
}

// The bytes of a drawing in memory; every read is logged as (offset, count).
class MemorySource : public PreviewSource {
public:
    explicit MemorySource(std::vector<BYTE> bytes) : bytes_(std::move(bytes)) {}

    ULONGLONG Size() const override { return bytes_.size(); }
    bool Read(ULONGLONG offset, void* buffer, DWORD count) override {
        reads.emplace_back(offset, count);
        if (offset > bytes_.size() || count > bytes_.size() - offset)
            return false;
        std::memcpy(buffer, bytes_.data() + offset, count);
        return true;
    }

    std::vector<std::pair<ULONGLONG, DWORD>> reads;

private:
    std::vector<BYTE> bytes_;
};

} // namespace testdrawing
