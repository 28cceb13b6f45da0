// The preview reader's fuzz target (libFuzzer; built and run by scripts/fuzz-preview-reader). Each
// input is read as a drawing file and, whole, as a device-independent bitmap. No input may crash,
// read or write out of bounds, leak, or leave a graphics object behind.
#include "preview_reader.h"
#include "standin/gdi.h"
#include "standin/resources.h"

#include <cstdlib>
#include <cstring>
#include <memory>

// The graphics layer hands bitmaps it does not know to the resource layer, which is not built here.
bool standin::ReleaseResourceBitmap(HBITMAP) { return false; }

namespace {

class InputSource : public PreviewSource {
public:
    InputSource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    ULONGLONG Size() const override { return size_; }
    bool Read(ULONGLONG offset, void* buffer, DWORD count) override {
        if (offset > size_ || count > size_ - offset)
            return false;
        std::memcpy(buffer, data_ + offset, count);
        return true;
    }

private:
    const uint8_t* data_;
    size_t size_;
};

void Discard(HBITMAP bitmap) {
    if (bitmap != NULL && !DeleteObject(bitmap))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputSource source(data, size);
    Discard(ReadPreviewBitmap(source));
    // A copy of exactly the input's size, so that any access past it is reported.
    std::unique_ptr<BYTE[]> bitmap(new BYTE[size ? size : 1]);
    if (size > 0)
        std::memcpy(bitmap.get(), data, size);
    Discard(DibToThumbnail(bitmap.get(), DWORD(size)));
    if (!(standin::LiveGdiObjects() == standin::GdiObjectCounts{}) || !standin::TakeGdiFaults().empty())
        std::abort();
    return 0;
}
