/*
 * Checks file searches with CFileFind against a few small files and one subfolder, which the
 * fixture writes before each test. FindFile only starts a search; FindNextFile then moves to a
 * file, and its result tells whether another one follows, so a file's details are read even after
 * it returns FALSE. The tests cover patterns, folders and dots, searches that find nothing,
 * restarting, and the order of calls that the class insists on.
 */
#include <afxwin.h>

#include "standin/testfixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

std::string Bytes(const CString& text) { return std::string(text, text.GetLength()); }

class FileFindTest : public standin::PlatformTest {
protected:
    // Each file at the top holds its own name without a line end, so its size is known: c.dat is 5
    // bytes long. B.TXT is in capitals to show that patterns ignore case.
    void SetUp() override {
        for (const char* name : {"a.txt", "B.TXT", "c.dat", "notes"})
            std::ofstream(WorkPath(name)) << name;
        std::filesystem::create_directory(WorkPath("sub"));
        std::ofstream(WorkPath("sub/inner.txt")) << "x";
    }

    // The names the usual loop finds: FindNextFile before each look, until it reports the last.
    std::set<std::string> FindAll(LPCTSTR pattern) {
        std::set<std::string> names;
        CFileFind finder;
        BOOL working = finder.FindFile(pattern);
        // With a.txt and B.TXT the loop runs twice: FindNextFile gives TRUE, then FALSE, and the
        // second name is still inserted. Without a match FindFile gives FALSE and the set stays
        // empty.
        while (working) {
            working = finder.FindNextFile();
            names.insert(Bytes(finder.GetFileName()));
        }
        return names;
    }
};

TEST_F(FileFindTest, WildCardsFindTheMatchingFiles) {
    struct Case {
        std::string pattern;
        std::set<std::string> names;
    } cases[] = {
        {WindowsWorkPath("*.txt"), {"a.txt", "B.TXT"}},
        {WindowsWorkPath("?.dat"), {"c.dat"}},
        {WindowsWorkPath("notes"), {"notes"}},
        {WindowsWorkPath("*.none"), {}},
        {WindowsWorkPath("sub\\*.txt"), {"inner.txt"}},
        {"*.txt", {"a.txt", "B.TXT"}}, // relative to the current folder
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindAll(c.pattern.c_str()), c.names) << c.pattern;
    // Without a name every file of the current folder is listed, the dots included.
    EXPECT_EQ(FindAll(NULL), (std::set<std::string>{".", "..", "a.txt", "B.TXT", "c.dat", "notes", "sub"}));
}

TEST_F(FileFindTest, TheLastFileCanBeLookedAtAfterFindNextFileSaysSo) {
    CFileFind finder;
    ASSERT_TRUE(finder.FindFile(WindowsWorkPath("c.*").c_str()));
    EXPECT_FALSE(finder.FindNextFile()); // the only file is the last one
    EXPECT_EQ(Bytes(finder.GetFileName()), "c.dat");
    EXPECT_EQ(Bytes(finder.GetFileTitle()), "c");
    EXPECT_EQ(Bytes(finder.GetFilePath()), WindowsWorkPath("c.dat"));
    // GetRoot gives the folder without a closing backslash, so the test adds one.
    EXPECT_EQ(Bytes(finder.GetRoot()) + "\\c.dat", WindowsWorkPath("c.dat"));
    EXPECT_EQ(finder.GetLength(), 5u);
    EXPECT_FALSE(finder.IsDirectory());
    EXPECT_FALSE(finder.IsDots());
    EXPECT_FALSE(finder.FindNextFile()); // and stays there
    EXPECT_EQ(Bytes(finder.GetFileName()), "c.dat");
}

TEST_F(FileFindTest, FoldersAndDots) {
    CFileFind finder;
    BOOL working = finder.FindFile(WindowsWorkPath("*").c_str());
    std::set<std::string> folders, dots;
    while (working) {
        working = finder.FindNextFile();
        if (finder.IsDots())
            dots.insert(Bytes(finder.GetFileName()));
        else if (finder.IsDirectory())
            folders.insert(Bytes(finder.GetFileName()));
    }
    EXPECT_EQ(folders, std::set<std::string>{"sub"});
    EXPECT_EQ(dots, (std::set<std::string>{".", ".."}));
}

TEST_F(FileFindTest, NothingFound) {
    CFileFind finder;
    EXPECT_FALSE(finder.FindFile(WindowsWorkPath("none.*").c_str()));
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(finder.FindNextFile());
    // Here the folder itself is missing, which gives a different error from a name without a match
    // in an existing folder.
    EXPECT_FALSE(finder.FindFile(WindowsWorkPath("nofolder\\*.txt").c_str()));
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(FileFindTest, ASearchCanBeRestarted) {
    CFileFind finder;
    ASSERT_TRUE(finder.FindFile(WindowsWorkPath("a.txt").c_str()));
    finder.FindNextFile();
    ASSERT_TRUE(finder.FindFile(WindowsWorkPath("sub\\inner.txt").c_str()));
    finder.FindNextFile();
    EXPECT_EQ(Bytes(finder.GetFilePath()), WindowsWorkPath("sub\\inner.txt"));
    finder.Close();
    EXPECT_FALSE(finder.FindNextFile());
}

using FileFindDeathTest = FileFindTest;

// GoogleTest runs suites whose names end in DeathTest before the others. EXPECT_DEATH runs the
// call in a child process and matches the text against its error output.
TEST_F(FileFindDeathTest, LookingBeforeFindNextFileEndsTheProgram) {
    CFileFind finder;
    ASSERT_TRUE(finder.FindFile(WindowsWorkPath("a.txt").c_str()));
    EXPECT_DEATH(finder.GetFileName(), "FindNextFile must find a file");
}

} // namespace
