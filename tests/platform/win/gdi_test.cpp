// The graphics layer: decoding device-independent bitmaps, memory contexts, BitBlt, GetDIBits and
// the handle table's accounting.
#include <windows.h>

#include "dib_builder.h"
#include "gdi_checked_test.h"
#include "standin/gdi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testdib::Dib;
using testdib::Pixels;

// Colours are written 0xRRGGBB, the form in which Pixels returns them. A COLORREF has red in the
// low byte instead, so these values cannot stand in for one.
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// Checks after each test that it left no live object and no wrong release behind.
class GdiTest : public GdiCheckedTest {
protected:
    // Makes a bitmap from the header, tables and rows of dib; the caller has to delete it. Without
    // a context it borrows the screen's and releases it again, since the fixture would count it as
    // leaked. The info vector must live until CreateDIBitmap returns, because the call gets a
    // pointer into it.
    static HBITMAP FromDib(const Dib& dib, HDC dc = nullptr) {
        std::vector<BYTE> info = dib.Info();
        HDC screen = dc ? dc : GetDC(nullptr);
        HBITMAP bitmap = CreateDIBitmap(screen, &dib.header, CBM_INIT, dib.rows.data(),
                                        reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS);
        if (dc == nullptr)
            ReleaseDC(nullptr, screen);
        return bitmap;
    }
};

// One source format with its pixels and the colours they must decode to.
struct DecodeCase {
    const char* name;
    WORD bitCount;
    DWORD compression;
    // Used as the three channel masks with BI_BITFIELDS and as the colour table otherwise.
    std::vector<uint32_t> tableOrMasks;
    // Goes into biClrUsed, where zero means the full table for the depth, such as two entries for
    // 1 bit.
    DWORD clrUsed;
    bool topDown;
    // Stored values of the pixels of a 3 by 2 bitmap, top row first, and the colours expected.
    std::vector<uint32_t> stored;
    // Given as 0xRRGGBB with the top row first, whichever way the rows are stored.
    std::vector<uint32_t> expected;
};

// Short channels are widened to 8 bits so that full stays full. In 5-5-5 the value 0x4210 has 16
// in each channel, and 16 * 8 + 16 / 4 = 132 gives 0x84. In 5-6-5 the value 0x0400 has 32 in
// green, and 32 * 4 + 32 / 16 = 130 gives 0x82. With the swapped masks red is the low byte, so
// 0x563412 becomes 0x123456.
TEST_F(GdiTest, CreateDIBitmapDecodesEachFormat) {
    // In the short-table case only the first two entries count, so indices 2 and 3 turn black
    // although green and blue stand there.
    const std::vector<uint32_t> palette = {0x000000, kRed, kGreen, kBlue};
    const std::vector<DecodeCase> cases = {
        {"1 bit",
         1,
         BI_RGB,
         {0x000000, kWhite},
         0,
         false,
         {1, 0, 1, 0, 1, 0},
         {kWhite, 0, kWhite, 0, kWhite, 0}},
        {"4 bits, colours used",
         4,
         BI_RGB,
         palette,
         4,
         false,
         {1, 2, 3, 3, 2, 1},
         {kRed, kGreen, kBlue, kBlue, kGreen, kRed}},
        {"8 bits top-down",
         8,
         BI_RGB,
         palette,
         4,
         true,
         {3, 0, 1, 2, 2, 2},
         {kBlue, 0, kRed, kGreen, kGreen, kGreen}},
        {"8 bits, index past a short table is black",
         8,
         BI_RGB,
         palette,
         2,
         false,
         {1, 2, 3, 0, 1, 1},
         {kRed, 0, 0, 0, kRed, kRed}},
        {"16 bits 5-5-5",
         16,
         BI_RGB,
         {},
         0,
         false,
         {0x7C00, 0x03E0, 0x001F, 0x7FFF, 0, 0x4210},
         {kRed, kGreen, kBlue, kWhite, 0, 0x848484}},
        {"16 bits 5-6-5 masks",
         16,
         BI_BITFIELDS,
         {0xF800, 0x07E0, 0x001F},
         0,
         false,
         {0xF800, 0x07E0, 0x001F, 0xFFFF, 0, 0x0400},
         {kRed, kGreen, kBlue, kWhite, 0, 0x008200}},
        {"24 bits",
         24,
         BI_RGB,
         {},
         0,
         false,
         {kRed, kGreen, kBlue, 0x123456, 0, kWhite},
         {kRed, kGreen, kBlue, 0x123456, 0, kWhite}},
        {"32 bits, reserved byte ignored",
         32,
         BI_RGB,
         {},
         0,
         true,
         {0xFFFF0000, kGreen, kBlue, 0x80123456, 0, kWhite},
         {kRed, kGreen, kBlue, 0x123456, 0, kWhite}},
        {"32 bits masks in another order",
         32,
         BI_BITFIELDS,
         {0x000000FF, 0x0000FF00, 0x00FF0000},
         0,
         false,
         {0x0000FF, 0x00FF00, 0xFF0000, 0x563412, 0, kWhite},
         {kRed, kGreen, kBlue, 0x123456, 0, kWhite}},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A negative height marks rows stored from the top down; a positive one means bottom up.
        Dib dib(3, c.topDown ? -2 : 2, c.bitCount);
        dib.header.biCompression = c.compression;
        dib.header.biClrUsed = c.clrUsed;
        (c.compression == BI_BITFIELDS ? dib.masks : dib.colours) = c.tableOrMasks;
        // Index i runs along the rows of three: 4 is column 1 of the second row.
        for (size_t i = 0; i < c.stored.size(); ++i)
            dib.Set(LONG(i % 3), LONG(i / 3), c.stored[i]);
        HBITMAP bitmap = FromDib(dib);
        ASSERT_NE(bitmap, nullptr);
        BITMAP size{};
        ASSERT_EQ(GetObject(bitmap, sizeof size, &size), int(sizeof size));
        // The bitmap made always reports a positive height and 32 bits, whatever the direction and
        // depth of its source.
        EXPECT_EQ(size.bmWidth, 3);
        EXPECT_EQ(size.bmHeight, 2);
        EXPECT_EQ(size.bmBitsPixel, 32);
        EXPECT_EQ(Pixels(bitmap), c.expected);
        // Needed in each round, or the fixture would report the bitmap as leaked.
        EXPECT_TRUE(DeleteObject(bitmap));
    }
}

// Starts each case from a 2 by 2 bitmap of 8 bits and spoils one property, so a refusal has a
// single cause.
TEST_F(GdiTest, CreateDIBitmapRefusesWhatItCannotMake) {
    struct Refusal {
        const char* name;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*spoil)(Dib&);
        UINT usage = DIB_RGB_COLORS;
    };
    const Refusal refusals[] = {
        {"short header", [](Dib& d) { d.header.biSize = 12; }},
        {"two planes", [](Dib& d) { d.header.biPlanes = 2; }},
        {"2 bits per pixel", [](Dib& d) { d.header.biBitCount = 2; }},
        {"run-length compressed", [](Dib& d) { d.header.biCompression = BI_RLE8; }},
        {"24 bits with masks",
         [](Dib& d) { d.header.biBitCount = 24, d.header.biCompression = BI_BITFIELDS; }},
        {"zero width", [](Dib& d) { d.header.biWidth = 0; }},
        {"zero height", [](Dib& d) { d.header.biHeight = 0; }},
        {"too many pixels", [](Dib& d) { d.header.biWidth = 1 << 14, d.header.biHeight = 1 << 13; }},
        {"palette indices", [](Dib&) {}, DIB_PAL_COLORS},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        Dib dib(2, 2, 8);
        // A full table of 256 entries, so that a missing colour cannot be the reason for a
        // refusal.
        dib.colours.assign(256, 0);
        r.spoil(dib);
        // Built after the spoiling, so that the header inside info agrees with the one passed
        // beside it.
        std::vector<BYTE> info = dib.Info();
        HDC screen = GetDC(nullptr);
        // The rows are never read for a refused format, so the small buffer serves every case.
        EXPECT_EQ(CreateDIBitmap(screen, &dib.header, CBM_INIT, dib.rows.data(),
                                 reinterpret_cast<const BITMAPINFO*>(info.data()), r.usage),
                  nullptr);
        ReleaseDC(nullptr, screen);
    }
}

TEST_F(GdiTest, BitBltCopiesAClippedRectangleCountedFromTheTop) {
    // A 4 by 3 source whose pixel (x, y) has the value 0x10 * y + x.
    Dib dib(4, 3, 24);
    for (LONG y = 0; y < 3; ++y)
        for (LONG x = 0; x < 4; ++x)
            dib.Set(x, y, uint32_t(0x10 * y + x));
    HBITMAP source = FromDib(dib);
    HDC screen = GetDC(nullptr);
    HBITMAP target = CreateCompatibleBitmap(screen, 2, 2);
    HDC from = CreateCompatibleDC(screen);
    HDC to = CreateCompatibleDC(screen);
    HGDIOBJ oldFrom = SelectObject(from, source);
    HGDIOBJ oldTo = SelectObject(to, target);
    ASSERT_NE(oldFrom, nullptr);
    ASSERT_NE(oldTo, nullptr);

    // Each blit copies 2 by 2 pixels onto what the previous one left, so the order of the cases
    // counts. From (3, 2) only 0x23 lies inside the source and lands at the top left. From (-1,
    // -1) only source pixel (0, 0) is inside, and its 0x00 lands at the bottom right.
    struct Blit {
        int x, y, sourceX, sourceY;
        std::vector<uint32_t> expected;
    };
    const Blit blits[] = {
        {0, 0, 1, 1, {0x11, 0x12, 0x21, 0x22}},
        // Source rows and columns beyond the bitmap leave the target as it was.
        {0, 0, 3, 2, {0x23, 0x12, 0x21, 0x22}},
        {0, 0, -1, -1, {0x23, 0x12, 0x21, 0x00}},
    };
    for (const Blit& b : blits) {
        EXPECT_TRUE(BitBlt(to, b.x, b.y, 2, 2, from, b.sourceX, b.sourceY, SRCCOPY));
        // The bitmap is taken out of its context while its pixels are read and put back for the
        // next round. GetDIBits refuses a bitmap that is still selected.
        SelectObject(to, oldTo);
        EXPECT_EQ(Pixels(target), b.expected);
        SelectObject(to, target);
    }
    EXPECT_FALSE(BitBlt(to, 0, 0, 2, 2, from, 0, 0, 0x00EE0086)) << "only SRCCOPY is offered";
    EXPECT_FALSE(BitBlt(to, 0, 0, 2, 2, screen, 0, 0, SRCCOPY)) << "the screen has no pixels here";

    // Overlapping copy within one bitmap reads the pixels as they were.
    EXPECT_TRUE(BitBlt(from, 1, 0, 3, 3, from, 0, 0, SRCCOPY));
    // Row 0 held 00 01 02 03 and now holds 00 00 01 02. Copying in place from left to right would
    // have spread 00 over the whole row.
    SelectObject(from, oldFrom);
    EXPECT_EQ(Pixels(source), (std::vector<uint32_t>{0x00, 0x00, 0x01, 0x02, 0x10, 0x10, 0x11, 0x12, 0x20,
                                                     0x20, 0x21, 0x22}));

    // Both bitmaps have to be out of their contexts before DeleteObject, which refuses a selected
    // one.
    SelectObject(to, oldTo);
    DeleteDC(from);
    DeleteDC(to);
    ReleaseDC(nullptr, screen);
    DeleteObject(source);
    DeleteObject(target);
}

// A compatible bitmap takes its depth from what the context holds at that moment, and a new memory
// context holds a monochrome bitmap. Making a colour bitmap therefore needs the screen context.
TEST_F(GdiTest, MemoryContextsStartWithAMonochromeBitmap) {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    // Compatible with a fresh memory context means monochrome, as on the platform.
    HBITMAP mono = CreateCompatibleBitmap(memory, 3, 1);
    HBITMAP colour = CreateCompatibleBitmap(screen, 3, 1);
    BITMAP size{};
    GetObject(mono, sizeof size, &size);
    EXPECT_EQ(size.bmBitsPixel, 1);
    GetObject(colour, sizeof size, &size);
    EXPECT_EQ(size.bmBitsPixel, 32);

    // White, almost white and red: the middle pixel shows that the conversion compares exactly and
    // uses no threshold of brightness.
    Dib dib(3, 1, 24);
    dib.Set(0, 0, kWhite);
    dib.Set(1, 0, 0xFEFEFE);
    dib.Set(2, 0, kRed);
    HBITMAP picture = FromDib(dib);
    HDC other = CreateCompatibleDC(screen);
    HGDIOBJ oldMemory = SelectObject(memory, mono);
    HGDIOBJ oldOther = SelectObject(other, picture);
    EXPECT_TRUE(BitBlt(memory, 0, 0, 3, 1, other, 0, 0, SRCCOPY));
    SelectObject(memory, oldMemory);
    SelectObject(other, oldOther);
    EXPECT_EQ(Pixels(mono), (std::vector<uint32_t>{kWhite, 0, 0})) << "only exact white stays white";

    // The default bitmap is 1 by 1 monochrome and outlives its contexts.
    GetObject(oldMemory, sizeof size, &size);
    EXPECT_EQ(size.bmWidth, 1);
    EXPECT_EQ(size.bmBitsPixel, 1);
    // Deleting the default bitmap reports success even though it is selected in both contexts
    // here. It must not be recorded as a wrong release either, or TearDown would fail.
    EXPECT_TRUE(DeleteObject(oldMemory));

    DeleteDC(memory);
    DeleteDC(other);
    ReleaseDC(nullptr, screen);
    DeleteObject(mono);
    DeleteObject(colour);
    DeleteObject(picture);
}

// SelectObject returns the bitmap that was selected before, and null when it refuses.
TEST_F(GdiTest, SelectObjectKeepsABitmapInOneContext) {
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 2, 2);
    HDC first = CreateCompatibleDC(nullptr);
    HDC second = CreateCompatibleDC(first);
    HGDIOBJ old = SelectObject(first, bitmap);
    EXPECT_NE(old, nullptr);
    EXPECT_EQ(SelectObject(second, bitmap), nullptr) << "selected into another context";
    EXPECT_EQ(SelectObject(screen, bitmap), nullptr) << "only memory contexts hold bitmaps";
    EXPECT_EQ(SelectObject(first, old), bitmap);
    EXPECT_NE(SelectObject(second, bitmap), nullptr) << "free again once deselected";
    // Deleting a context frees its bitmap from the selection.
    DeleteDC(second);
    DeleteDC(first);
    ReleaseDC(nullptr, screen);
    EXPECT_TRUE(DeleteObject(bitmap));
}

// The rows are red, green and blue from the top, so each scan line can be told by its colour.
TEST_F(GdiTest, GetDIBitsReadsScanLinesInEitherDirection) {
    Dib dib(2, 3, 24);
    dib.Set(0, 0, kRed), dib.Set(1, 0, kRed);
    dib.Set(0, 1, kGreen), dib.Set(1, 1, kGreen);
    dib.Set(0, 2, kBlue), dib.Set(1, 2, kBlue);
    HBITMAP bitmap = FromDib(dib);
    HDC screen = GetDC(nullptr);

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    // With no buffer and a bit count of zero the call only fills in the header. The image size is
    // 2 pixels * 4 bytes * 3 rows = 24.
    EXPECT_EQ(GetDIBits(screen, bitmap, 0, 3, nullptr, &info, DIB_RGB_COLORS), 3);
    EXPECT_EQ(info.bmiHeader.biWidth, 2);
    EXPECT_EQ(info.bmiHeader.biHeight, 3);
    EXPECT_EQ(info.bmiHeader.biBitCount, 32);
    EXPECT_EQ(info.bmiHeader.biSizeImage, 24u);

    // 24-bit bottom-up, scan lines 1 and 2 counted from the bottom: green, then red; rows padded to 8.
    info.bmiHeader.biBitCount = 24;
    std::vector<BYTE> bits(16, 0xAA);
    EXPECT_EQ(GetDIBits(screen, bitmap, 1, 5, bits.data(), &info, DIB_RGB_COLORS), 2);
    // Each pixel is stored as blue, green, red. A row has 6 bytes of colour and 2 of padding, and
    // the padding must be zero and not the 0xAA filled in before.
    EXPECT_EQ(bits, (std::vector<BYTE>{0, 0xFF, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0}));

    info.bmiHeader.biWidth = 3;
    EXPECT_EQ(GetDIBits(screen, bitmap, 0, 3, bits.data(), &info, DIB_RGB_COLORS), 0) << "another width";
    info.bmiHeader.biWidth = 2;
    info.bmiHeader.biBitCount = 8;
    EXPECT_EQ(GetDIBits(screen, bitmap, 0, 3, bits.data(), &info, DIB_RGB_COLORS), 0) << "8 bits not offered";

    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // Back to a depth accepted above, so that only the selection can be the reason for the
    // refusal.
    info.bmiHeader.biBitCount = 24;
    EXPECT_EQ(GetDIBits(screen, bitmap, 0, 1, bits.data(), &info, DIB_RGB_COLORS), 0) << "still selected";
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    DeleteObject(bitmap);
}

// A plain test without the fixture, since it makes wrong releases on purpose and collects them
// itself. For the same reason it has to empty the fault list before it starts.
TEST(GdiTable, CountsLiveObjectsAndRecordsWrongReleases) {
    standin::TakeGdiFaults();
    const standin::GdiObjectCounts start = standin::LiveGdiObjects();
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 1, 1);
    standin::GdiObjectCounts live = standin::LiveGdiObjects();
    EXPECT_EQ(live.bitmaps, start.bitmaps + 1);
    EXPECT_EQ(live.memoryContexts, start.memoryContexts + 1);
    EXPECT_EQ(live.windowContexts, start.windowContexts + 1);

    HGDIOBJ old = SelectObject(memory, bitmap);
    EXPECT_FALSE(DeleteObject(bitmap)) << "still selected";
    SelectObject(memory, old);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteDC(screen));
    // A memory context is not released but deleted. The refusal leaves it alive, as the DeleteDC
    // after it shows.
    EXPECT_EQ(ReleaseDC(nullptr, memory), 0);
    EXPECT_TRUE(DeleteDC(memory));
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 0);
    EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(0x1234)));

    // The faults come in the order of the calls: deleting the selected bitmap, deleting it twice,
    // DeleteDC on the screen, ReleaseDC on the memory context, releasing the screen twice, and a
    // value that was never a handle.
    const std::vector<std::string> faults = standin::TakeGdiFaults();
    // Stops the test on another count, because the indexing below would run past the end.
    ASSERT_EQ(faults.size(), 6u);
    EXPECT_NE(faults[0].find("still selected"), std::string::npos) << faults[0];
    EXPECT_NE(faults[1].find("released already"), std::string::npos) << faults[1];
    // rfind with position 0 finds the text only at the very start of the message.
    EXPECT_EQ(faults[2].rfind("DeleteDC(", 0), 0u) << faults[2];
    EXPECT_EQ(faults[3].rfind("ReleaseDC(", 0), 0u) << faults[3];
    EXPECT_NE(faults[4].find("released already"), std::string::npos) << faults[4];
    EXPECT_NE(faults[5].find("not a handle"), std::string::npos) << faults[5];
    // The refused releases must not have lowered any count a second time.
    EXPECT_EQ(standin::LiveGdiObjects(), start);
}

TEST_F(GdiTest, InjectedFailuresFailTheNamedCallsOnly) {
    // The numbers let one call through and then fail one. GetDC below is not the named call and
    // works as usual.
    standin::FailGdiCalls(standin::GdiCall::CreateCompatibleBitmap, 1, 1);
    HDC screen = GetDC(nullptr);
    HBITMAP first = CreateCompatibleBitmap(screen, 1, 1);
    EXPECT_NE(first, nullptr) << "skipped";
    EXPECT_EQ(CreateCompatibleBitmap(screen, 1, 1), nullptr) << "failed";
    HBITMAP third = CreateCompatibleBitmap(screen, 1, 1);
    EXPECT_NE(third, nullptr) << "the failure is used up";
    // Without numbers the very next call fails.
    standin::FailGdiCalls(standin::GdiCall::GetDC);
    EXPECT_EQ(GetDC(nullptr), nullptr);
    ReleaseDC(nullptr, screen);
    DeleteObject(first);
    DeleteObject(third);
}

} // namespace
