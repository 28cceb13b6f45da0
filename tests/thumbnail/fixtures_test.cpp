// The real drawings of the shared fixtures through the server, as the file browser asks for them:
// those with a bitmap preview give the centre square of that preview, the others no thumbnail.
#include <windows.h>
#include <objbase.h>
#include <shobjidl.h>

#include "dib_builder.h"
#include "server_support.h"
#include "standin/paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using testserver::ServerTest;

struct Fixture {
    const char* file;
    // The bitmap the directory's last bitmap entry holds, as the fixtures' list gives it; 0 for none.
    LONG width;
    LONG height;
};

const Fixture kFixtures[] = {
    {"r13-example.dwg", 216, 140},       {"r14-v.dwg", 180, 116},
    {"r2000-line.dwg", 256, 102},        {"r2004-surface.dwg", 160, 140},
    {"r2007-two-bitmaps.dwg", 180, 112}, {"r2013-png-preview.dwg", 0, 0},
    {"r2018-header-only.dwg", 0, 0},     {"r2018-no-preview.dwg", 0, 0},
    {"r11-entities.dwg", 0, 0},
};

uint32_t U32(const std::vector<BYTE>& bytes, size_t at) {
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// The thumbnail's pixels worked out from the file directly: the last bitmap entry, an 8-bit bitmap
// whose table has black and white exchanged, its centre square counted from the top.
std::vector<uint32_t> ExpectedThumbnail(const std::vector<BYTE>& bytes, LONG& width, LONG& height) {
    uint32_t address = U32(bytes, 13);
    int count = static_cast<signed char>(bytes.at(address + 20));
    uint32_t start = 0;
    for (int i = 0; i < count; ++i)
        if (bytes.at(address + 21 + 9 * size_t(i)) == 2)
            start = U32(bytes, address + 22 + 9 * size_t(i));
    BITMAPINFOHEADER header;
    std::memcpy(&header, bytes.data() + start, sizeof header);
    width = header.biWidth;
    height = header.biHeight;
    EXPECT_EQ(header.biBitCount, 8);
    size_t colours = header.biClrUsed ? header.biClrUsed : 256;
    std::vector<uint32_t> table(colours);
    for (size_t i = 0; i < colours; ++i) {
        uint32_t entry = U32(bytes, start + header.biSize + 4 * i);
        table[i] = (entry == 0 ? 0xFFFFFF : entry == 0xFFFFFF ? 0 : entry) & 0xFFFFFF;
    }
    size_t rows = start + header.biSize + 4 * colours;
    size_t stride = (size_t(width) * 8 + 31) / 32 * 4;
    LONG side = std::min({width, height, LONG(100)});
    LONG x = (width - side) / 2, y = (height - side) / 2;
    std::vector<uint32_t> pixels;
    for (LONG row = y; row < y + side; ++row)
        for (LONG column = x; column < x + side; ++column)
            pixels.push_back(table.at(bytes.at(rows + size_t(height - 1 - row) * stride + size_t(column))));
    return pixels;
}

using FixtureTest = ServerTest;

TEST_F(FixtureTest, RealDrawingsGiveTheCentreOfTheirBitmapPreview) {
    const std::filesystem::path folder = std::filesystem::path(VORL_SHARED_DIR) / "fixtures" / "dwg";
    if (!std::filesystem::is_directory(folder))
        GTEST_SKIP() << "no real drawings at " << folder << "; skipped";
    for (const Fixture& fixture : kFixtures) {
        SCOPED_TRACE(fixture.file);
        const std::filesystem::path path = folder / fixture.file;
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << path;
        const std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

        std::string windowsPath;
        ASSERT_TRUE(standin::LinuxToWindowsPath(path.string(), windowsPath));
        IPersistFile* file = server_.Create();
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(file->Load(testserver::Wide(windowsPath).c_str(), STGM_READ), S_OK);
        IExtractImage* image = nullptr;
        ASSERT_EQ(file->QueryInterface(IID_IExtractImage, reinterpret_cast<void**>(&image)), S_OK);
        HBITMAP bitmap = reinterpret_cast<HBITMAP>(0x1);
        HRESULT hr = image->Extract(&bitmap);
        image->Release();
        file->Release();

        if (fixture.width == 0) {
            EXPECT_EQ(hr, E_FAIL);
            EXPECT_EQ(bitmap, nullptr);
            continue;
        }
        ASSERT_EQ(hr, S_OK);
        LONG width = 0, height = 0;
        std::vector<uint32_t> expected = ExpectedThumbnail(bytes, width, height);
        EXPECT_EQ(width, fixture.width);
        EXPECT_EQ(height, fixture.height);
        BITMAP size{};
        GetObject(bitmap, sizeof size, &size);
        LONG side = std::min({fixture.width, fixture.height, LONG(100)});
        EXPECT_EQ(size.bmWidth, side);
        EXPECT_EQ(size.bmHeight, side);
        std::vector<uint32_t> pixels = testdib::Pixels(bitmap);
        EXPECT_TRUE(pixels == expected) << "the thumbnail differs from the preview's centre";
        DeleteObject(bitmap);
    }
}

} // namespace
