// The preview reader on drawings and bitmaps built in the tests: the directory, the bounds of the
// bitmap's parts, the crop, the colour exchange, and no graphics object left behind on any path.
#include <windows.h>

#include "drawing_builder.h"
#include "preview_reader.h"
#include "gdi_checked_test.h"
#include "standin/gdi.h"
#include "standin/testroot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using testdib::Dib;
using testdib::Pixels;
using testdrawing::DrawingBytes;
using testdrawing::Entry;
using testdrawing::MemorySource;

// Colours in these tests are written as 0x00RRGGBB, the form in which the thumbnail's pixels are
// compared.
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kWhite = 0xFFFFFF;

class ReaderTest : public GdiCheckedTest {
protected:
    // The pixels of the thumbnail of a drawing in memory, or empty when there is none.
    static std::vector<uint32_t> ThumbnailOf(const std::vector<BYTE>& drawing, LONG* side = nullptr) {
        // The source records every read made through it, and its buffer is the whole drawing, so
        // offsets in a test are plain file offsets.
        MemorySource source(drawing);
        return TakePixels(ReadPreviewBitmap(source), side);
    }

    // The thumbnail of a bitmap in a buffer of exactly its size, so that any read past it is caught.
    static std::vector<uint32_t> ThumbnailOfDib(const std::vector<BYTE>& dib, LONG* side = nullptr) {
        // An empty bitmap still gets one byte of storage, and the copy is skipped because an empty
        // vector's data pointer may be null. The length passed on stays 0.
        std::unique_ptr<BYTE[]> exact(new BYTE[dib.size() ? dib.size() : 1]);
        if (!dib.empty())
            std::memcpy(exact.get(), dib.data(), dib.size());
        return TakePixels(DibToThumbnail(exact.get(), DWORD(dib.size())), side);
    }

    // Takes over the bitmap: measures it, copies its pixels out and deletes it, in that order,
    // since the handle is of no use afterwards. A null bitmap gives an empty list and leaves *side
    // as the caller set it, so callers that check the side start it at 0.
    static std::vector<uint32_t> TakePixels(HBITMAP bitmap, LONG* side) {
        if (bitmap == nullptr)
            return {};
        BITMAP size{};
        GetObject(bitmap, sizeof size, &size);
        EXPECT_EQ(size.bmWidth, size.bmHeight) << "a thumbnail is square";
        if (side != nullptr)
            *side = size.bmWidth;
        std::vector<uint32_t> pixels = Pixels(bitmap);
        EXPECT_TRUE(DeleteObject(bitmap));
        return pixels;
    }
};

// The default of 16 is the pixel count of the 4 by 4 previews that most callers compare with.
std::vector<uint32_t> Plain(uint32_t colour, size_t count = 16) {
    return std::vector<uint32_t>(count, colour);
}

// The drawing is built only when its case runs, inside that case's trace. The builders capture
// locals of the test by reference, so a case must not outlive the test body.
struct DirectoryCase {
    const char* name;
    std::function<std::vector<BYTE>()> build;
    bool hasThumbnail;
};

TEST_F(ReaderTest, DirectoryDecidesWhetherThereIsAThumbnail) {
    const std::vector<BYTE> red = testdrawing::PlainPreview(kRed);
    const DWORD redSize = DWORD(red.size());
    // Stores one good red bitmap and points every entry at it, whatever the entry's code. The
    // count is passed apart from the entries so that the two can disagree. A refusal therefore
    // comes from the codes or the count, not from a bad range.
    auto withEntries = [&](std::vector<BYTE> codes, int count) {
        DrawingBytes d;
        DWORD at = d.Add(red);
        std::vector<Entry> entries;
        for (BYTE code : codes)
            entries.push_back({code, at, redSize});
        d.AddDirectory(entries, count);
        return d.bytes;
    };
    const DirectoryCase cases[] = {
        {"one bitmap entry", [&] { return withEntries({2}, 1); }, true},
        {"header, metafile and bitmap",
         [&] {
             return withEntries({1, 3, 2}, 3);
         },
         true},
        {"no entries", [&] { return withEntries({}, 0); }, false},
        {"four entries",
         [&] {
             // Each code here is a known one and a bitmap is among them, so only the count of four
             // can be the reason for the refusal.
             return withEntries({1, 2, 3, 3}, 4);
         },
         false},
        {"negative count", [&] { return withEntries({2}, -1); }, false},
        {"unknown code after the bitmap",
         [&] {
             // The bitmap entry is good and comes before the unknown code, yet the whole directory
             // is refused. A reader that stopped at the first bitmap would wrongly give a
             // thumbnail.
             return withEntries({1, 2, 6}, 3);
         },
         false},
        {"unknown code before the bitmap",
         [&] {
             return withEntries({6, 2}, 2);
         },
         false},
        {"header data only", [&] { return withEntries({1}, 1); }, false},
        {"count beyond the entries in the file",
         [&] {
             // An entry takes 9 bytes, so a count of three asks for 27 bytes where the two entries
             // supply 18.
             return withEntries({2, 1}, 3);
         },
         false},
        {"bitmap of size 0",
         [&] {
             DrawingBytes d;
             // The nested Add runs before AddDirectory is entered, so the bitmap is already in the
             // file when its entry is written.
             d.AddDirectory({{2, d.Add(red), 0}});
             return d.bytes;
         },
         false},
        {"directory address beyond the file",
         [&] {
             std::vector<BYTE> bytes = withEntries({2}, 1);
             // Offset 13 holds the 32-bit directory address. Only that field is changed; the
             // directory itself stays intact in the file.
             DWORD beyond = DWORD(bytes.size()) + 100;
             std::memcpy(bytes.data() + 13, &beyond, 4);
             return bytes;
         },
         false},
        {"directory cut after its sentinel",
         [&] {
             DrawingBytes d;
             d.Add(red);
             // The address names the current end of the file, and then 18 bytes follow: the 16 of
             // the sentinel and 2 of the next 5, which the reader fetches together with the count.
             // That read must fail.
             d.SetAddress(DWORD(d.bytes.size()));
             d.Pad(18);
             return d.bytes;
         },
         false},
        {"entry start beyond the file",
         [&] {
             DrawingBytes d;
             d.Add(red);
             d.AddDirectory({{2, 0x100000, redSize}});
             return d.bytes;
         },
         false},
        {"entry larger than the file",
         [&] {
             DrawingBytes d;
             DWORD at = d.Add(red);
             // For a start of 16 or more, a 32-bit sum of start and size would wrap to 16 below
             // the start and look as if it were inside the file. The check has to hold without
             // that wrap.
             d.AddDirectory({{2, at, 0xFFFFFFF0}});
             return d.bytes;
         },
         false},
        {"entry end past 32 bits",
         [&] {
             DrawingBytes d;
             d.Add(red);
             // 0xFFFFFF00 + 0x200 is 0x100000100, which cut to 32 bits becomes 0x100, a small and
             // plausible end.
             d.AddDirectory({{2, 0xFFFFFF00, 0x200}});
             return d.bytes;
         },
         false},
        {"file shorter than the address field", [] { return std::vector<BYTE>(16, 0); }, false},
        {"empty file", [] { return std::vector<BYTE>(); }, false},
    };
    for (const DirectoryCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ThumbnailOf(c.build()), c.hasThumbnail ? Plain(kRed) : std::vector<uint32_t>{});
    }
}

// Position in the directory decides, not position in the file: green is stored after red both
// times, but the second directory lists red last and red must win. The entry of code 1 between the
// bitmaps must not disturb the choice.
TEST_F(ReaderTest, TheLastBitmapEntryCounts) {
    DrawingBytes d;
    DWORD red = d.Add(testdrawing::PlainPreview(kRed));
    DWORD green = d.Add(testdrawing::PlainPreview(kGreen));
    DWORD size = DWORD(testdrawing::PlainPreview(kRed).size());
    d.AddDirectory({{2, red, size}, {1, 0, 4}, {2, green, size}});
    EXPECT_EQ(ThumbnailOf(d.bytes), Plain(kGreen));
    // Adds a second directory to the same drawing. The expected result relies on the address field
    // now naming this one instead of the first.
    d.AddDirectory({{2, green, size}, {2, red, size}});
    EXPECT_EQ(ThumbnailOf(d.bytes), Plain(kRed));
}

TEST_F(ReaderTest, ReadsOnlyTheDirectoryFieldsAndTheBitmap) {
    DrawingBytes d;
    // Large stretches of filler before, between and after the parts make a reader that loads the
    // whole file, or scans it, show up in the list of reads.
    d.Pad(100000, 0xEE);
    std::vector<BYTE> preview = testdrawing::PlainPreview(kRed);
    DWORD start = d.Add(preview);
    d.Pad(100000, 0xEE);
    DWORD address = d.AddDirectory({{1, 0x40, 16}, {2, start, DWORD(preview.size())}});
    d.Pad(100000, 0xEE);
    MemorySource source(d.bytes);
    HBITMAP thumbnail = ReadPreviewBitmap(source);
    ASSERT_NE(thumbnail, nullptr);
    DeleteObject(thumbnail);
    // The exact reads in order: the address at 13; the 5 bytes after the 16-byte sentinel, the
    // last of them the count; two entries of 9 bytes in one read of 18; then the bitmap in one
    // read. The range named by the entry of code 1 is not touched. Any change in how the reader
    // groups its reads needs a change here.
    const std::vector<std::pair<ULONGLONG, DWORD>> expected = {
        {13, 4}, {address + 16, 5}, {address + 21, 18}, {start, DWORD(preview.size())}};
    EXPECT_EQ(source.reads, expected);
}

// A spoiler edits a copy of a valid bitmap in place and may also shorten it.
struct DibSpoiler {
    const char* name;
    std::function<void(std::vector<BYTE>&)> spoil;
};

// Writes a 32-bit field of the header.
void Set32(std::vector<BYTE>& bytes, size_t at, uint32_t value) { std::memcpy(bytes.data() + at, &value, 4); }
// Offsets passed to these two setters are those of BITMAPINFOHEADER: 0 header size, 4 width, 8
// height, 14 bits per pixel, 16 compression, 32 colours used.
void Set16(std::vector<BYTE>& bytes, size_t at, uint16_t value) { std::memcpy(bytes.data() + at, &value, 2); }

TEST_F(ReaderTest, BitmapsThatDoNotFitTheirEntryGiveNoThumbnail) {
    // A valid 8-bit bitmap of 4 by 4: a 40-byte header, 1024 bytes of colours, 16 bytes of rows.
    Dib dib(4, 4, 8);
    dib.colours.assign(256, kRed);
    const std::vector<BYTE> valid = dib.Packed();
    // The unspoiled bitmap must give a thumbnail first; otherwise the refusals below would prove
    // nothing about the spoiled fields.
    ASSERT_EQ(ThumbnailOfDib(valid), Plain(kRed));

    // Size limits are probed one step past the edge: 1063 bytes where header and table need 1064,
    // and 1079 where the whole bitmap needs 1080. A negative height is legal as such, so only its
    // magnitude is wrong in those cases; 0x80000000 has no positive counterpart in 32 bits, so it
    // must be refused before it is negated.
    const DibSpoiler spoilers[] = {
        {"shorter than the header size field", [](auto& b) { b.resize(3); }},
        {"header size below 40", [](auto& b) { Set32(b, 0, 39); }},
        {"header size beyond the entry", [](auto& b) { Set32(b, 0, uint32_t(b.size()) + 1); }},
        {"header cut short", [](auto& b) { b.resize(39); }},
        {"colour table beyond the entry", [](auto& b) { b.resize(40 + 1023); }},
        {"rows beyond the entry", [](auto& b) { b.resize(b.size() - 1); }},
        {"colours used push the rows beyond the entry",
         [](auto& b) {
             // At 24 bits a row of 4 pixels takes 12 bytes, and 200 colours take 800, so the
             // bitmap needs 40 + 800 + 48 = 888 bytes and gets 887. A reader that ignored the
             // table at this depth would need only 88 and accept it.
             Set16(b, 14, 24);
             Set32(b, 32, 200);
             b.resize(40 + 200 * 4 + 4 * 12 - 1);
         }},
        {"zero width", [](auto& b) { Set32(b, 4, 0); }},
        {"negative width", [](auto& b) { Set32(b, 4, uint32_t(-4)); }},
        {"zero height", [](auto& b) { Set32(b, 8, 0); }},
        {"negative height of a top-down bitmap too large",
         [](auto& b) { Set32(b, 8, uint32_t(-PREVIEW_MAX_SIDE - 1)); }},
        {"the most negative height", [](auto& b) { Set32(b, 8, 0x80000000u); }},
        {"width too large", [](auto& b) { Set32(b, 4, PREVIEW_MAX_SIDE + 1); }},
        {"height too large", [](auto& b) { Set32(b, 8, PREVIEW_MAX_SIDE + 1); }},
        {"0 bits per pixel", [](auto& b) { Set16(b, 14, 0); }},
        {"2 bits per pixel", [](auto& b) { Set16(b, 14, 2); }},
        {"7 bits per pixel", [](auto& b) { Set16(b, 14, 7); }},
        {"64 bits per pixel", [](auto& b) { Set16(b, 14, 64); }},
        {"run-length compression", [](auto& b) { Set32(b, 16, BI_RLE8); }},
        {"masks with 8 bits per pixel", [](auto& b) { Set32(b, 16, BI_BITFIELDS); }},
        {"compressed as PNG", [](auto& b) { Set32(b, 16, BI_PNG); }},
    };
    for (const DibSpoiler& s : spoilers) {
        SCOPED_TRACE(s.name);
        std::vector<BYTE> spoiled = valid;
        s.spoil(spoiled);
        EXPECT_EQ(ThumbnailOfDib(spoiled), std::vector<uint32_t>{});
    }
    EXPECT_EQ(ThumbnailOfDib({}), std::vector<uint32_t>{});
    // A null pointer is refused even though the length claims 100 bytes.
    EXPECT_EQ(DibToThumbnail(nullptr, 100), nullptr);
}

// The expected pixels run left to right from the top row: (0,0), (1,0), (0,1), (1,1).
struct FormatCase {
    const char* name;
    std::function<Dib()> build;
    std::vector<uint32_t> expected;
};

TEST_F(ReaderTest, BitmapFormatsAndTheirTables) {
    // Every case is a 2 by 2 bitmap; its thumbnail is the same 2 by 2.
    const std::vector<uint32_t> quad = {kRed, kGreen, 0x0000FF, kWhite};
    // Pixel number i holds index i, so the thumbnail should show the first four table entries in
    // order. The colours-used field is set apart from the table's length, which lets a case make
    // them differ.
    auto indexed = [](WORD bits, std::vector<uint32_t> table, DWORD used) {
        Dib dib(2, 2, bits);
        dib.colours = std::move(table);
        dib.header.biClrUsed = used;
        for (int i = 0; i < 4; ++i)
            dib.Set(i % 2, i / 2, uint32_t(i));
        return dib;
    };
    const FormatCase cases[] = {
        {"8 bits, four colours used: the rows follow the short table",
         [&] {
             // Four entries put the rows at 40 + 16 = 56; assuming a full table would look for
             // them at 1064. The last colour is 0x0000FE rather than white because 8-bit tables
             // have black and white exchanged.
             return indexed(8, {kRed, kGreen, 0x0000FF, 0x0000FE}, 4);
         },
         {kRed, kGreen, 0x0000FF, 0x0000FE}},
        {"8 bits, colours used beyond 256: the full table",
         [&] {
             // 300 must be cut to the 256 that 8 bits can index: the rows start at 40 + 1024 =
             // 1064, not at 40 + 1200 = 1240.
             std::vector<uint32_t> table(256, 0x123456);
             table[0] = kRed, table[1] = kGreen, table[2] = 0x0000FF, table[3] = 0x010101;
             return indexed(8, table, 300);
         },
         {kRed, kGreen, 0x0000FF, 0x010101}},
        {"4 bits, four colours used",
         [&] {
             return indexed(4, {kRed, kGreen, 0x0000FF, 0x777777}, 4);
         },
         {kRed, kGreen, 0x0000FF, 0x777777}},
        {"4 bits, full table of 16",
         [&] {
             // A colours-used field of 0 stands for the full table, here 16 entries or 64 bytes.
             std::vector<uint32_t> table(16, 0);
             table[0] = kRed, table[1] = kGreen, table[2] = 0x0000FF, table[3] = 0x777777;
             return indexed(4, table, 0);
         },
         {kRed, kGreen, 0x0000FF, 0x777777}},
        {"1 bit",
         [] {
             Dib dib(2, 2, 1);
             dib.colours = {kRed, kGreen};
             dib.Set(1, 0, 1), dib.Set(0, 1, 1);
             return dib;
         },
         {kRed, kGreen, kGreen, kRed}},
        {"16 bits with masks after the header",
         [] {
             Dib dib(2, 2, 16);
             dib.header.biCompression = BI_BITFIELDS;
             // The three masks take 12 bytes between the 40-byte header and the rows. Red and blue
             // have 5 bits and green has 6, and a full field must come out as 0xFF.
             dib.masks = {0xF800, 0x07E0, 0x001F};
             dib.Set(0, 0, 0xF800), dib.Set(1, 0, 0x07E0), dib.Set(0, 1, 0x001F), dib.Set(1, 1, 0xFFFF);
             return dib;
         },
         quad},
        {"32 bits with masks inside a larger header",
         [] {
             Dib dib(2, 2, 32);
             dib.header.biSize = 108;
             dib.header.biCompression = BI_BITFIELDS;
             // Red is in the low byte here, the reverse of the usual layout, so a reader that
             // ignored the masks would swap red and blue. The masks themselves are written into
             // the packed bytes in the loop below.
             dib.Set(0, 0, 0x0000FF), dib.Set(1, 0, 0x00FF00), dib.Set(0, 1, 0xFF0000),
                 dib.Set(1, 1, 0xFFFFFF);
             return dib;
         },
         quad},
        {"24 bits with colours used: the rows follow that table",
         [] {
             Dib dib(2, 2, 24);
             // The pixels do not use this table, but its 12 bytes still move the rows from 40 to
             // 52.
             dib.colours = {1, 2, 3};
             dib.header.biClrUsed = 3;
             for (int i = 0; i < 4; ++i)
                 dib.Set(i % 2, i / 2, std::vector<uint32_t>{kRed, kGreen, 0x0000FF, kWhite}[size_t(i)]);
             return dib;
         },
         quad},
        {"8 bits under a 124-byte header",
         [&] {
             Dib dib = indexed(8, {kRed, kGreen, 0x0000FF, 0x0000FE}, 4);
             // The table starts where the header's own size field says, at 124, and the rows at
             // 140.
             dib.header.biSize = 124;
             return dib;
         },
         {kRed, kGreen, 0x0000FF, 0x0000FE}},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        Dib dib = c.build();
        std::vector<BYTE> bytes = dib.Packed();
        if (dib.header.biSize == 108) {
            // Masks of a larger header stand at offset 40: red in the low byte, blue in the third.
            Set32(bytes, 40, 0x000000FF), Set32(bytes, 44, 0x0000FF00), Set32(bytes, 48, 0x00FF0000);
        }
        EXPECT_EQ(ThumbnailOfDib(bytes), c.expected);
    }
}

// The side is the smallest of width, height and 100, and the offsets are half the remainder,
// rounded down. For 180 by 110 that gives side 100, x = 80 / 2 = 40 and y = 10 / 2 = 5; for a
// height of 111, y = 11 / 2 is still 5.
struct CropCase {
    LONG width, height;
    LONG side, x, y;
    bool topDown = false; // stored top row first, with a negative height
};

TEST_F(ReaderTest, CutsTheCentreSquareCountedFromTheTopWithoutScaling) {
    const CropCase cases[] = {
        {180, 110, 100, 40, 5},      {80, 60, 60, 10, 0},       {100, 111, 100, 0, 5},
        {111, 100, 100, 5, 0},       {50, 50, 50, 0, 0},        {1, 1, 1, 0, 0},
        {101, 101, 100, 0, 0},       {255, 3, 3, 126, 0},       {180, 110, 100, 40, 5, true},
        {100, 111, 100, 0, 5, true}, {3, 255, 3, 0, 126, true},
    };
    for (const CropCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " by " + std::to_string(c.height) +
                     (c.topDown ? " top-down" : ""));
        LONG side = 0;
        std::vector<uint32_t> pixels =
            ThumbnailOfDib(testdrawing::CoordinatePreview(c.width, c.height, c.topDown).Packed(), &side);
        ASSERT_EQ(side, c.side);
        ASSERT_EQ(pixels.size(), size_t(c.side * c.side));
        // Each pixel carries its own source column in the red byte and row in the green, so a
        // shift, flip or scaling shows at once. The first pixel cut from 180 by 110 is 0x280507:
        // column 40, row 5. Sides up to 255 keep both coordinates within a byte.
        for (LONG row = 0; row < c.side; ++row)
            for (LONG column = 0; column < c.side; ++column)
                ASSERT_EQ(pixels[size_t(row * c.side + column)],
                          uint32_t(c.x + column) << 16 | uint32_t(c.y + row) << 8 | 0x07)
                    << "at " << column << ", " << row;
    }
}

TEST_F(ReaderTest, EightBitPreviewsHaveBlackAndWhiteExchanged) {
    // White on black comes out black on white; entries with a reserved byte set are left alone. Each
    // colour of the table is shown by a bitmap of one pixel.
    const std::vector<uint32_t> table = {0x00000000, 0x00FFFFFF, 0x01000000, 0x01FFFFFF, 0x00FF0000};
    std::vector<uint32_t> shown;
    for (uint32_t index = 0; index < 5; ++index) {
        Dib one(1, 1, 8);
        one.colours = table;
        one.header.biClrUsed = 5;
        one.Set(0, 0, index);
        std::vector<uint32_t> pixel = ThumbnailOfDib(one.Packed());
        ASSERT_EQ(pixel.size(), 1u);
        shown.push_back(pixel[0]);
    }
    // Only the first two entries change places. 0x01000000 and 0x01FFFFFF differ from black and
    // white as whole 32-bit values, so they stay black and white once the top byte is dropped.
    EXPECT_EQ(shown, (std::vector<uint32_t>{kWhite, 0x000000, 0x000000, kWhite, kRed}));

    // A 24-bit preview keeps its colours.
    Dib fullSquare(1, 1, 24);
    fullSquare.Set(0, 0, 0x000000);
    EXPECT_EQ(ThumbnailOfDib(fullSquare.Packed()), (std::vector<uint32_t>{0x000000}));
    fullSquare.Set(0, 0, kWhite);
    EXPECT_EQ(ThumbnailOfDib(fullSquare.Packed()), (std::vector<uint32_t>{kWhite}));
}

// skip is the number of calls of that kind that still succeed before the one that fails: 1 makes
// the second call fail.
struct FailureCase {
    const char* name;
    standin::GdiCall call;
    int skip;
};

TEST_F(ReaderTest, GraphicsFailuresGiveNoThumbnailAndLeaveNothingBehind) {
    const std::vector<BYTE> preview = testdrawing::PlainPreview(kRed);
    const FailureCase cases[] = {
        {"screen context", standin::GdiCall::GetDC, 0},
        {"bitmap from the preview", standin::GdiCall::CreateDIBitmap, 0},
        {"square bitmap", standin::GdiCall::CreateCompatibleBitmap, 0},
        {"first memory context", standin::GdiCall::CreateCompatibleDC, 0},
        {"second memory context", standin::GdiCall::CreateCompatibleDC, 1},
        {"selecting the preview", standin::GdiCall::SelectObject, 0},
        {"selecting the square", standin::GdiCall::SelectObject, 1},
        {"copy", standin::GdiCall::BitBlt, 0},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        standin::FailGdiCalls(c.call, 1, c.skip);
        // An empty result also shows that the reader makes the call at all, since a failure that
        // was never reached would leave a red thumbnail.
        EXPECT_EQ(ThumbnailOfDib(preview), std::vector<uint32_t>{});
        // Cleared after each case so that an unused failure cannot reach the next one.
        standin::ClearGdiFailures();
    }
    EXPECT_EQ(ThumbnailOfDib(preview), Plain(kRed));
}

// Through the file calls: bytes that text mode would change are read as they are.
class ReaderFileTest : public ReaderTest {
protected:
    // Widens byte by byte, which is right only for paths in plain ASCII.
    std::u16string WideWorkPath(const char* name) {
        std::string path = sandbox_.WindowsWorkPath(name);
        return std::u16string(path.begin(), path.end());
    }
    // Written in binary mode so that the bytes on disk are exactly those built. A failed ASSERT
    // here leaves only this helper; the test that called it goes on.
    void Write(const char* name, const std::vector<BYTE>& bytes) {
        FILE* file = std::fopen(sandbox_.WorkPath(name).c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }

    // gtest builds a new fixture object for each test, so each test has its own root. WorkPath and
    // WindowsWorkPath name the same file for the C library and for the reader.
    standin::TestRoot sandbox_;
};

TEST_F(ReaderFileTest, ReadsTheFileAsBytes) {
    // Rows full of CR, LF and end-of-file bytes, the bitmap at 0x0A0D and the directory at 0x1A0D.
    Dib dib(4, 4, 24);
    // The pixel is stored as the bytes 0D 0A 1A, and four of them fill a row of 12 bytes with no
    // padding. At 24 bits no colours are exchanged.
    dib.Fill(0x1A0A0D);
    DrawingBytes d;
    // Pads up to a chosen offset, so that the little-endian start and address fields also contain
    // CR, LF and end-of-file bytes. The file must still be shorter than the offset, because the
    // unsigned difference would otherwise wrap.
    d.Pad(0x0A0D - d.bytes.size(), 0x0D);
    std::vector<BYTE> preview = dib.Packed();
    DWORD start = d.Add(preview);
    d.Pad(0x1A0D - d.bytes.size(), 0x1A);
    d.AddDirectory({{2, start, DWORD(preview.size())}});
    Write("crlf.dwg", d.bytes);
    HBITMAP thumbnail = ReadDwgPreviewFile(WideWorkPath("crlf.dwg").c_str());
    EXPECT_EQ(TakePixels(thumbnail, nullptr), Plain(0x1A0A0D));
}

TEST_F(ReaderFileTest, FilesThatCannotBeReadGiveNoThumbnail) {
    EXPECT_EQ(ReadDwgPreviewFile(WideWorkPath("missing.dwg").c_str()), nullptr);
    EXPECT_EQ(ReadDwgPreviewFile(u""), nullptr);
    EXPECT_EQ(ReadDwgPreviewFile(WideWorkPath("").c_str()), nullptr) << "a folder";
    // The address field covers bytes 13 to 16, so 16 bytes are one too few.
    Write("short.dwg", std::vector<BYTE>(16, 0x0D));
    EXPECT_EQ(ReadDwgPreviewFile(WideWorkPath("short.dwg").c_str()), nullptr);
}

} // namespace
