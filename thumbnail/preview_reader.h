// The reader of a drawing file's preview directory and the bitmap crop.
//
// The preview directory is found at the address stored at file offset 13: a 16-byte sentinel
// (skipped), the overall size of the preview data (unused), a signed count of 1 to 3 entries and
// the entries of 9 bytes each: code (1 header data, 2 bitmap, 3 metafile), start (absolute file
// offset) and size, all little-endian. The last bitmap entry counts; an entry of another code means
// the directory is not one this reader knows, and there is no picture.
//
// Every address and size is checked against the file, and the bitmap's header, colour table and
// rows against its entry, before anything is read, allocated or written; whatever does not fit gives
// no bitmap. The reader reads the directory fields and the bitmap entry, nothing else of the file.
#pragma once

#include <windows.h>

// A drawing's bytes by offset.
class PreviewSource {
public:
    virtual ~PreviewSource() = default;
    virtual ULONGLONG Size() const = 0;
    // Reads exactly count bytes at offset; false when they are not all in the file or cannot be read.
    virtual bool Read(ULONGLONG offset, void* buffer, DWORD count) = 0;
};

// The bitmap entry of the preview directory.
struct PreviewEntry {
    DWORD start = 0;
    DWORD size = 0;
};

// Side of the largest thumbnail, and of the largest preview bitmap the reader accepts.
#define THUMBNAIL_MAX_SIDE 100
#define PREVIEW_MAX_SIDE 4096

// The bitmap entry of the source's preview directory: false when there is none or it does not lie
// within the file.
bool FindPreviewBitmap(PreviewSource& source, PreviewEntry& entry);

// The thumbnail of the source's preview bitmap (DibToThumbnail), or NULL.
HBITMAP ReadPreviewBitmap(PreviewSource& source);

// The thumbnail of a device-independent bitmap without file header (header, colour table, rows):
// a new bitmap of the square of side min(width, height, 100) cut from the centre, counted from the
// top whether the rows are stored bottom-up or top-down (a negative height), without scaling; NULL when the
// bitmap is malformed or cannot be made. The colour table of an 8-bit bitmap has black and white exchanged in
// place first. The caller deletes the result.
HBITMAP DibToThumbnail(BYTE* bytes, DWORD size);

// The thumbnail of the drawing file at path, or NULL when it cannot be opened or has none.
HBITMAP ReadDwgPreviewFile(LPCWSTR path);
