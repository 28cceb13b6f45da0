/*
 * Checks how Windows paths in code page 936 and UTF-8 Linux paths are turned into each other, how
 * names are found without regard to case, and how full paths and the current directory are worked
 * out. Most tests run a table of cases through one conversion and compare both the result and, for
 * refusals, the error. Plain literals hold code page bytes, and Linux names beyond ASCII go
 * through Utf8. Relative paths start from the fixture's working folder until a test changes the
 * current directory.
 */
#include <windows.h>

#include "files_testing.h"
#include "standin/codepage.h"
#include "standin/paths.h"
#include "standin/testfixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

using files_testing::Utf8;
using files_testing::WriteBytes;

// Expected values are built from the working folder, whose place is not fixed. WindowsWorkPath("")
// ends in a separator, which Work() cuts off so that cases can add their own.
class PathTest : public standin::PlatformTest {
protected:
    // The Windows form of the working folder and of its parent.
    std::string Work() const { return WindowsWorkPath("").substr(0, WindowsWorkPath("").size() - 1); }
    // Cuts before the last separator, so "Z:\w\t" gives "Z:\w". A plain search for a backslash
    // could stop inside a two-byte character.
    std::string Parent() const { return Work().substr(0, standin::FindLastSeparator(Work())); }
};

TEST(PathCharacters, TrailBytesAreNotSeparators) {
    // Stops the test if the literals were not compiled to code page 936, because the cases below
    // would then hold no such trail byte.
    ASSERT_EQ(std::string("乗"), "\x81\x5C"); // a character whose trail byte is a backslash
    // The expected values are byte offsets. "乗\x" is 0x81 0x5C 0x5C 'x', so the separator is the
    // second 0x5C, at 2. The lone 0x81 is a first byte with nothing after it, which must not lead
    // the search past the end.
    struct Case {
        const char* path;
        size_t expected;
    } cases[] = {
        {"a\\b\\c", 3}, {"a/b", 1},
        {"a\\b/c", 3},  {"乗", std::string::npos},
        {"乗\\x", 2},   {"x\\乗", 1},
        {"x\\乗乗", 1}, {"", std::string::npos},
        {"a\\", 1},     {"\x81", std::string::npos},
    };
    for (const Case& c : cases)
        EXPECT_EQ(standin::FindLastSeparator(c.path), c.expected) << c.path;
}

TEST_F(PathTest, WindowsPathsMapToLinuxPaths) {
    // A path without a drive but with a leading separator is rooted on Z, and "Z:sub" without one
    // is relative. Doubled and trailing separators fall away, and ".." at the root stays there:
    // "Z:\a\..\..\vorl-nowhere" goes up once from "a", then has nowhere further to go.
    struct Case {
        std::string windows;
        std::string linuxFile;
    } cases[] = {
        {"Z:\\vorl-nowhere\\u\\plan.dwg", "/vorl-nowhere/u/plan.dwg"},
        {"z:/vorl-nowhere/u/plan.dwg", "/vorl-nowhere/u/plan.dwg"},
        {"Z:\\vorl-nowhere/mixed\\seps", "/vorl-nowhere/mixed/seps"},
        {"\\vorl-nowhere\\rooted", "/vorl-nowhere/rooted"},
        {"/vorl-nowhere//doubled/", "/vorl-nowhere/doubled"},
        {"Z:\\", "/"},
        {"Z:\\a\\..\\..\\vorl-nowhere", "/vorl-nowhere"},
        {"sub\\f.txt", WorkPath("sub/f.txt")},
        {"Z:sub\\f.txt", WorkPath("sub/f.txt")},
        {"Z:\\vorl-nowhere\\图纸.dwg", Utf8(u8"/vorl-nowhere/图纸.dwg")},
        {"Z:\\vorl-nowhere\\乗\\x", Utf8(u8"/vorl-nowhere/乗/x")},
    };
    for (const Case& c : cases) {
        std::string linuxFile;
        ASSERT_TRUE(standin::WindowsToLinuxPath(c.windows, linuxFile)) << c.windows;
        EXPECT_EQ(linuxFile, c.linuxFile) << c.windows;
    }
}

TEST_F(PathTest, PathsOffDriveZOrNotInTheCodePageAreRefused) {
    struct Case {
        const char* windows;
        DWORD error;
    } cases[] = {
        {"C:\\Windows\\win.ini", ERROR_PATH_NOT_FOUND},
        {"\\\\server\\share\\x", ERROR_PATH_NOT_FOUND},
        {"", ERROR_PATH_NOT_FOUND},
        {"Z:\\bad\xFF", ERROR_INVALID_NAME},
    };
    for (const Case& c : cases) {
        // Filled in beforehand to show that a refused path leaves the caller's string alone.
        std::string linuxFile = "unchanged";
        DWORD error = 0;
        EXPECT_FALSE(standin::WindowsToLinuxPath(c.windows, linuxFile, &error)) << c.windows;
        EXPECT_EQ(error, c.error) << c.windows;
        EXPECT_EQ(linuxFile, "unchanged");
    }
}

TEST_F(PathTest, LinuxPathsMapToWindowsPaths) {
    struct Case {
        std::string linuxFile;
        std::string windows;
    } cases[] = {
        {"/home/u/plan.dwg", "Z:\\home\\u\\plan.dwg"},
        {"/", "Z:\\"},
        {"/a//b/./c/../d", "Z:\\a\\b\\d"},
        {"x/y", Work() + "\\x\\y"},
        {Utf8(u8"/图纸/乗.dwg"), "Z:\\图纸\\乗.dwg"},
    };
    for (const Case& c : cases) {
        std::string windows;
        ASSERT_TRUE(standin::LinuxToWindowsPath(c.linuxFile, windows)) << c.linuxFile;
        EXPECT_EQ(windows, c.windows) << c.linuxFile;
        std::string back;
        ASSERT_TRUE(standin::WindowsToLinuxPath(windows, back));
        // The way back gives the normalised path, not the text first given: "/a//b/./c/../d"
        // returns as "/a/b/d", and the relative "x/y" returns as an absolute path in the working
        // folder.
        EXPECT_EQ(std::filesystem::path(back), std::filesystem::path(c.linuxFile).is_absolute()
                                                   ? std::filesystem::path(c.linuxFile).lexically_normal()
                                                   : std::filesystem::path(WorkPath(c.linuxFile)));
    }
}

TEST_F(PathTest, LinuxNamesTheProgramCannotSpellAreRefused) {
    // A backslash is legal in a Linux name but would read as a separator in the Windows form. The
    // emoji has no code page 936 character, which gives a different error.
    struct Case {
        std::string linuxFile;
        DWORD error;
    } cases[] = {
        {"/a\\b", ERROR_INVALID_NAME},
        {Utf8(u8"/smile\U0001F600"), ERROR_NO_UNICODE_TRANSLATION},
    };
    for (const Case& c : cases) {
        std::string windows;
        DWORD error = 0;
        EXPECT_FALSE(standin::LinuxToWindowsPath(c.linuxFile, windows, &error)) << c.linuxFile;
        EXPECT_EQ(error, c.error) << c.linuxFile;
    }
}

TEST_F(PathTest, ComponentsAreFoundWithoutRegardToCase) {
    std::filesystem::create_directories(WorkPath("Data"));
    WriteBytes(WorkPath("Data/Vorl.ini"), "");
    WriteBytes(WorkPath(Utf8(u8"Data/图纸A.dwg")), "");
    struct Case {
        std::string windows;
        std::string linuxFile;
    } cases[] = {
        {"Data\\Vorl.ini", WorkPath("Data/Vorl.ini")},
        {"DATA\\VORL.INI", WorkPath("Data/Vorl.ini")},
        {"data/vorl.ini", WorkPath("Data/Vorl.ini")},
        {"data\\missing.ini", WorkPath("Data/missing.ini")},
        {"data\\图纸a.DWG", WorkPath(Utf8(u8"Data/图纸A.dwg"))},
        {"nothing\\Data\\vorl.ini", WorkPath("nothing/Data/vorl.ini")},
    };
    // Parts that exist take their spelling from the disk, and the rest keeps the spelling given.
    // So "data\missing.ini" becomes "Data/missing.ini", while nothing after the absent folder
    // "nothing" is corrected, not even "Data".
    for (const Case& c : cases) {
        std::string linuxFile;
        ASSERT_TRUE(standin::WindowsToLinuxPath(c.windows, linuxFile)) << c.windows;
        EXPECT_EQ(linuxFile, c.linuxFile) << c.windows;
        // A path converts whether or not the file exists, so existence is asked for separately.
        // The expected answer is read from the words "missing" and "nothing" in the case itself.
        EXPECT_EQ(GetFileAttributesA(c.windows.c_str()) != INVALID_FILE_ATTRIBUTES,
                  c.windows.find("missing") == std::string::npos &&
                      c.windows.find("nothing") == std::string::npos)
            << c.windows;
    }
}

TEST_F(PathTest, ExactSpellingWinsAndTrailBytesAreNotFolded) {
    // Two files that differ in case alone, which needs a working folder on a case-sensitive file
    // system.
    WriteBytes(WorkPath("a.txt"), "lower");
    WriteBytes(WorkPath("A.txt"), "upper");
    // "\x81\x61" and "\x81\x41" are two different characters; only single-byte letters fold.
    std::string lowerTrail;
    ASSERT_TRUE(standin::Cp936ToUtf8("\x81\x61", lowerTrail));
    WriteBytes(WorkPath(lowerTrail), "");
    std::string linuxFile;
    ASSERT_TRUE(standin::WindowsToLinuxPath("a.txt", linuxFile));
    EXPECT_EQ(linuxFile, WorkPath("a.txt"));
    ASSERT_TRUE(standin::WindowsToLinuxPath("A.txt", linuxFile));
    EXPECT_EQ(linuxFile, WorkPath("A.txt"));
    // Neither file has this exact spelling and both match without case. 'A' is 0x41 and 'a' is
    // 0x61, so "A.txt" sorts first.
    ASSERT_TRUE(standin::WindowsToLinuxPath("a.TXT", linuxFile));
    EXPECT_EQ(linuxFile, WorkPath("A.txt")); // of two candidates the first in byte order
    EXPECT_EQ(GetFileAttributesA("\x81\x61"), FILE_ATTRIBUTE_ARCHIVE);
    // The trail bytes 0x61 and 0x41 are 'a' and 'A' when read alone, so folding byte by byte would
    // wrongly find the file made above.
    EXPECT_EQ(GetFileAttributesA("\x81\x41"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(PathTest, FullPathsAreNormalisedWithoutTheDisk) {
    // Drive C is accepted here, unlike in the conversion to Linux paths, since the result is text
    // alone. It has no current directory of its own, so "C:rel" starts at its root. A trailing
    // separator is kept.
    struct Case {
        std::string given;
        std::string full;
    } cases[] = {
        {"a.txt", Work() + "\\a.txt"},
        {".\\a.txt", Work() + "\\a.txt"},
        {"..\\a.txt", Parent() + "\\a.txt"},
        {"Z:\\x\\.\\y\\..\\z", "Z:\\x\\z"},
        {"/x//y/", "Z:\\x\\y\\"},
        {"Z:\\..", "Z:\\"},
        {"C:\\a\\..\\b", "C:\\b"},
        {"C:rel", "C:\\rel"},
        {"\\x", "Z:\\x"},
        {"Z:rel", Work() + "\\rel"},
        {"乗\\a", Work() + "\\乗\\a"},
    };
    for (const Case& c : cases) {
        std::string full;
        ASSERT_TRUE(standin::FullWindowsPath(c.given, full)) << c.given;
        EXPECT_EQ(full, c.full) << c.given;
        char buffer[MAX_PATH];
        char* filePart = nullptr;
        ASSERT_EQ(GetFullPathNameA(c.given.c_str(), sizeof buffer, buffer, &filePart), c.full.size())
            << c.given;
        EXPECT_STREQ(buffer, c.full.c_str());
        // The file part points at the last component within the buffer and is null when the path
        // ends in a separator, as "Z:\x\y\" does.
        size_t last = standin::FindLastSeparator(c.full);
        if (last + 1 == c.full.size())
            EXPECT_EQ(filePart, nullptr) << c.given;
        else
            EXPECT_STREQ(filePart, c.full.c_str() + last + 1) << c.given;
    }
}

TEST_F(PathTest, PathBuffersFollowThePlatformsSizeRule) {
    const std::string full = "Z:\\abc\\def.txt";
    char buffer[32];
    std::memset(buffer, '#', sizeof buffer);
    // The path has 14 bytes. A buffer of 14 lacks room for the terminator, so the answer is the 15
    // bytes needed; with 15 the call succeeds and returns the length, 14.
    EXPECT_EQ(GetFullPathNameA("Z:\\abc\\def.txt", full.size(), buffer, nullptr), full.size() + 1);
    EXPECT_EQ(buffer[0], '#'); // too small: untouched, the size with the zero returned
    EXPECT_EQ(GetFullPathNameA("Z:\\abc\\def.txt", full.size() + 1, buffer, nullptr), full.size());
    EXPECT_STREQ(buffer, full.c_str());
    EXPECT_EQ(GetFullPathNameA("", sizeof buffer, buffer, nullptr), 0u);

    std::string work = Work();
    EXPECT_EQ(GetCurrentDirectoryA(0, nullptr), work.size() + 1);
    std::string current(work.size() + 1, '\0');
    EXPECT_EQ(GetCurrentDirectoryA(current.size(), current.data()), work.size());
    // The string was sized to hold the terminator too, so it is compared through c_str(), which
    // stops at that zero.
    EXPECT_EQ(current.c_str(), work);
}

TEST_F(PathTest, CurrentDirectoryChangesWhereRelativePathsGo) {
    std::filesystem::create_directories(WorkPath("Sub"));
    WriteBytes(WorkPath("file.txt"), "x");
    // The folder is found without regard to case, and the current directory then reports the
    // spelling on disk, "Sub".
    ASSERT_TRUE(SetCurrentDirectoryA("SUB"));
    EXPECT_EQ(standin::CurrentWindowsDirectory(), Work() + "\\Sub");
    std::string linuxFile;
    ASSERT_TRUE(standin::WindowsToLinuxPath("inner.txt", linuxFile));
    EXPECT_EQ(linuxFile, WorkPath("Sub/inner.txt"));

    // A missing last component and a missing parent have different errors, and a file in place of
    // a folder has a third. "..\file.txt" starts from "Sub", so it reaches the file made in the
    // working folder.
    struct Case {
        const char* path;
        DWORD error;
    } failures[] = {
        {"missing", ERROR_FILE_NOT_FOUND},
        {"missing\\deeper", ERROR_PATH_NOT_FOUND},
        {"..\\file.txt", ERROR_DIRECTORY},
        {"C:\\", ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : failures) {
        EXPECT_FALSE(SetCurrentDirectoryA(c.path)) << c.path;
        EXPECT_EQ(GetLastError(), c.error) << c.path;
    }
    // Four failed changes have left the directory where it was.
    EXPECT_EQ(standin::CurrentWindowsDirectory(), Work() + "\\Sub");
}

} // namespace
