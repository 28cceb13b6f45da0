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
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using testserver::ServerTest;

// What the fixtures' list says of the drawings it names: the size of the bitmap that the
// directory's last bitmap entry holds. Every drawing in the folder is tested, these and any other.
struct KnownPreview {
    const char* file;
    LONG width;
    LONG height;
};

const KnownPreview kKnownPreviews[] = {
    {"r13-example.dwg", 216, 140},       {"r14-v.dwg", 180, 116},
    {"r2000-line.dwg", 256, 102},        {"r2004-surface.dwg", 160, 140},
    {"r2007-two-bitmaps.dwg", 180, 112}, {"r2013-png-preview.dwg", 0, 0},
    {"r2018-header-only.dwg", 0, 0},     {"r2018-no-preview.dwg", 0, 0},
    {"r11-entities.dwg", 0, 0},
};

// The drawings of the folder (".dwg" in any letter case), in name order.
std::vector<std::filesystem::path> DrawingsIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> drawings;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder)) {
        std::string extension = entry.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        if (entry.is_regular_file() && extension == ".dwg")
            drawings.push_back(entry.path());
    }
    std::sort(drawings.begin(), drawings.end());
    return drawings;
}

uint32_t U32(const std::vector<BYTE>& bytes, size_t at) {
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// The start of the bitmap that the file's preview directory names last, read from the file
// directly; 0 when the directory is not there, names an entry of an unknown kind or no bitmap.
uint32_t LastBitmapStart(const std::vector<BYTE>& bytes) {
    if (bytes.size() < 17)
        return 0;
    uint64_t address = U32(bytes, 13);
    if (address + 21 > bytes.size())
        return 0;
    int count = static_cast<signed char>(bytes[address + 20]);
    if (count < 1 || count > 3 || address + 21 + 9 * uint64_t(count) > bytes.size())
        return 0;
    uint32_t start = 0;
    for (int i = 0; i < count; ++i) {
        BYTE code = bytes[address + 21 + 9 * size_t(i)];
        if (code < 1 || code > 3)
            return 0;
        if (code == 2)
            start = U32(bytes, address + 22 + 9 * size_t(i));
    }
    return start;
}

// The thumbnail's pixels worked out from the file directly: an 8-bit bitmap whose table has black
// and white exchanged, its centre square counted from the top.
std::vector<uint32_t> ExpectedThumbnail(const std::vector<BYTE>& bytes, uint32_t start, LONG& width,
                                        LONG& height) {
    BITMAPINFOHEADER header;
    std::memcpy(&header, bytes.data() + start, sizeof header);
    width = header.biWidth;
    height = header.biHeight;
    EXPECT_EQ(header.biBitCount, 8) << "the real previews are 8-bit";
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
    const std::vector<std::filesystem::path> drawings = DrawingsIn(folder);
    EXPECT_FALSE(drawings.empty()) << "no drawings in " << folder;
    for (const std::filesystem::path& path : drawings) {
        SCOPED_TRACE(path.filename().string());
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << path;
        const std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const uint32_t start = LastBitmapStart(bytes);
        const KnownPreview* known = nullptr;
        for (const KnownPreview& preview : kKnownPreviews)
            if (path.filename() == preview.file)
                known = &preview;
        if (known) {
            EXPECT_EQ(start != 0, known->width != 0) << "the directory as the fixtures' list describes it";
        }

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

        if (start == 0) {
            EXPECT_EQ(hr, E_FAIL);
            EXPECT_EQ(bitmap, nullptr);
            continue;
        }
        ASSERT_EQ(hr, S_OK);
        LONG width = 0, height = 0;
        std::vector<uint32_t> expected = ExpectedThumbnail(bytes, start, width, height);
        if (known) {
            EXPECT_EQ(width, known->width);
            EXPECT_EQ(height, known->height);
        }
        BITMAP size{};
        GetObject(bitmap, sizeof size, &size);
        LONG side = std::min({width, height, LONG(100)});
        EXPECT_EQ(size.bmWidth, side);
        EXPECT_EQ(size.bmHeight, side);
        std::vector<uint32_t> pixels = testdib::Pixels(bitmap);
        EXPECT_TRUE(pixels == expected) << "the thumbnail differs from the preview's centre";
        DeleteObject(bitmap);
    }
}

} // namespace
