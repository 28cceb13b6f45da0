// Reading a drawing file's preview through the file calls.
#include "preview_reader.h"

namespace {

// The bytes of an open file, read as they are (no text translation).
class FilePreviewSource : public PreviewSource {
public:
    explicit FilePreviewSource(HANDLE file) : file_(file) {
        DWORD high = 0;
        DWORD low = GetFileSize(file, &high);
        size_ = ULONGLONG(high) << 32 | low;
    }

    ULONGLONG Size() const override { return size_; }

    bool Read(ULONGLONG offset, void* buffer, DWORD count) override {
        if (offset > size_ || count > size_ - offset)
            return false;
        LONG high = LONG(offset >> 32);
        SetLastError(NO_ERROR);
        if (SetFilePointer(file_, LONG(DWORD(offset)), &high, FILE_BEGIN) == INVALID_SET_FILE_POINTER &&
            GetLastError() != NO_ERROR)
            return false;
        BYTE* next = static_cast<BYTE*>(buffer);
        while (count > 0) {
            DWORD read = 0;
            if (!ReadFile(file_, next, count, &read, NULL) || read == 0)
                return false;
            next += read;
            count -= read;
        }
        return true;
    }

private:
    HANDLE file_;
    ULONGLONG size_ = 0;
};

} // namespace

HBITMAP ReadDwgPreviewFile(LPCWSTR path) {
    // Others may keep the drawing open, also for writing, while its preview is read.
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return NULL;
    FilePreviewSource source(file);
    HBITMAP bitmap = ReadPreviewBitmap(source);
    CloseHandle(file);
    return bitmap;
}
