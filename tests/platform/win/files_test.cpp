/*
 * Runs Win32 file calls against a folder on the Linux disk and checks their results, their
 * last-error codes and what they leave behind. A test names its files the Windows way for the call
 * under test, then looks at the same files through WorkPath with plain C++ or POSIX calls, so the
 * layer is not used to confirm itself. The fixture's Open, ReadAll and Write carry much of the
 * handle work. GetLastError has to be read straight after the call it belongs to, because a later
 * call may replace the code. Tables whose cases change files set those files up again in each
 * round.
 */
#include <crtfile.h>
#include <windows.h>

#include "files_testing.h"
#include "standin/filefaults.h"
#include "standin/handles.h"
#include "standin/testfixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using files_testing::Exists;
using files_testing::FolderEntries;
using files_testing::ReadBytes;
using files_testing::Utf8;
using files_testing::WriteBytes;

// Shorthands over the handle calls. Open and Write do nothing after the Win32 call that could
// disturb the last error, so a test can ask for it right after them.
class FileTest : public standin::PlatformTest {
protected:
    // The default share mode lets other handles read but not write. A test that holds a handle and
    // wants a second one for writing has to pass a wider share mode to both.
    HANDLE Open(const char* name, DWORD access, DWORD creation, DWORD share = FILE_SHARE_READ) {
        return CreateFileA(name, access, share, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    // Reads from the current file pointer, not from the start, and leaves the pointer at the end
    // of the file. A failing read also ends the loop, so an error shows up as content that is too
    // short.
    static std::string ReadAll(HANDLE file) {
        std::string content;
        char chunk[7]; // small, so that reads stop in the middle
        DWORD got = 0;
        // ReadFile reports the end of the file as a success with zero bytes, so both conditions
        // are needed. Ten bytes arrive as 7, then 3, then 0.
        while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0)
            content.append(chunk, got);
        return content;
    }
    // A short write counts as a failure too, though WriteFile itself may have returned success.
    static bool Write(HANDLE file, const std::string& bytes) {
        DWORD written = 0;
        return WriteFile(file, bytes.data(), bytes.size(), &written, nullptr) && written == bytes.size();
    }
};

// Runs each disposition once without the file and once over "old content". The last error matters
// on success as well: CREATE_ALWAYS and OPEN_ALWAYS open an existing file and still report
// ERROR_ALREADY_EXISTS.
TEST_F(FileTest, CreationDispositions) {
    struct Case {
        DWORD creation;
        bool exists;
        bool opens;
        DWORD error;         // GetLastError after the call
        // The content tells truncation from a plain open. Writing "new" over "old content"
        // replaces only the first three bytes and gives "new content", while a truncated file
        // holds just "new".
        const char* content; // of the file after writing "new" and closing (NULL: no file)
    } cases[] = {
        {CREATE_NEW, false, true, ERROR_SUCCESS, "new"},
        {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old content"},
        {CREATE_ALWAYS, false, true, ERROR_SUCCESS, "new"},
        {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "new"},
        {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {OPEN_EXISTING, true, true, ERROR_SUCCESS, "new content"},
        {OPEN_ALWAYS, false, true, ERROR_SUCCESS, "new"},
        {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "new content"},
        {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, "new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "disposition " << c.creation << (c.exists ? " existing" : " new"));
        // Removing a missing file returns false and does not throw, so a case that left no file
        // behind needs no special treatment.
        std::filesystem::remove(WorkPath("f.txt"));
        if (c.exists)
            WriteBytes(WorkPath("f.txt"), "old content");
        // An arbitrary marker. The cases that expect ERROR_SUCCESS pass only if a successful open
        // resets the last error instead of leaving the old value.
        SetLastError(12345);
        HANDLE file = Open("f.txt", GENERIC_READ | GENERIC_WRITE, c.creation);
        EXPECT_EQ(GetLastError(), c.error);
        ASSERT_EQ(file != INVALID_HANDLE_VALUE, c.opens);
        if (file != INVALID_HANDLE_VALUE) {
            EXPECT_TRUE(Write(file, "new"));
            EXPECT_TRUE(CloseHandle(file));
        }
        if (c.content == nullptr)
            EXPECT_FALSE(Exists(WorkPath("f.txt")));
        else
            EXPECT_EQ(ReadBytes(WorkPath("f.txt")), c.content);
        // The listing also catches stray entries, such as a file created by a refused open.
        EXPECT_EQ(FolderEntries(Sandbox().Work()),
                  c.content ? std::set<std::string>{"f.txt"} : std::set<std::string>{});
    }
}

// Each case breaks one rule and pins the code for it. A missing last name gives
// ERROR_FILE_NOT_FOUND, and a missing folder before it gives ERROR_PATH_NOT_FOUND.
TEST_F(FileTest, OpenErrors) {
    std::filesystem::create_directories(WorkPath("folder"));
    WriteBytes(WorkPath("locked.txt"), "x");
    // Mode 0444 has no write bit, which is why both write cases on this file expect
    // ERROR_ACCESS_DENIED.
    chmod(WorkPath("locked.txt").c_str(), 0444);
    // The cases also fix the order of the checks. "f.txt" does not exist here, yet a disposition
    // outside 1 to 5, or TRUNCATE_EXISTING without write access, gives ERROR_INVALID_PARAMETER, so
    // the arguments are judged before the disk is searched. In the same way "what?.txt" is an
    // invalid name and not a missing file.
    struct Case {
        const char* name;
        DWORD access;
        DWORD creation;
        DWORD error;
    } cases[] = {
        {"missing.txt", GENERIC_READ, OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
        {"nofolder\\x.txt", GENERIC_READ, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
        {"nofolder\\x.txt", GENERIC_WRITE, CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
        {"folder", GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED},
        {"locked.txt", GENERIC_WRITE, OPEN_EXISTING, ERROR_ACCESS_DENIED},
        {"locked.txt", GENERIC_WRITE, CREATE_ALWAYS, ERROR_ACCESS_DENIED},
        {"wild*.txt", GENERIC_WRITE, CREATE_ALWAYS, ERROR_INVALID_NAME},
        {"what?.txt", GENERIC_READ, OPEN_EXISTING, ERROR_INVALID_NAME},
        {"a|b.txt", GENERIC_WRITE, CREATE_ALWAYS, ERROR_INVALID_NAME},
        {"a\"b.txt", GENERIC_WRITE, CREATE_ALWAYS, ERROR_INVALID_NAME},
        {"C:\\x.txt", GENERIC_READ, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
        {"f.txt", GENERIC_WRITE, 9, ERROR_INVALID_PARAMETER},
        {"f.txt", GENERIC_READ, TRUNCATE_EXISTING, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Open(c.name, c.access, c.creation), INVALID_HANDLE_VALUE) << c.name;
        EXPECT_EQ(GetLastError(), c.error) << c.name;
    }
    // Several refused cases ask for CREATE_ALWAYS; none of them may have left a file.
    EXPECT_EQ(FolderEntries(Sandbox().Work()), (std::set<std::string>{"folder", "locked.txt"}));
    // The trail byte of a two-byte character may be '|': the name is valid.
    HANDLE file = Open("\x81\x7C.txt", GENERIC_WRITE, CREATE_NEW);
    // A check that went byte by byte would take 0x7C for the character refused in "a|b.txt" above.
    // It has to step over the lead byte 0x81 together with its trail byte.
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CloseHandle(file));
}

// A named pipe in a file's place is refused at once, read or write, through every kind of open; the
// test holds the pipe's other end so that nothing here can wait for a writer.
TEST_F(FileTest, NamedPipesAreNotFiles) {
    ASSERT_EQ(mkfifo(WorkPath("pipe.dwg").c_str(), 0644), 0);
    // Linux opens a FIFO with O_RDWR without waiting for a partner, and this one descriptor then
    // counts as reader and writer at once.
    int otherEnd = open(WorkPath("pipe.dwg").c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(otherEnd, 0);
    // The casts give the elements one type, which a braced list in a range-based for needs. Access
    // 0 asks for neither reading nor writing and is refused as well.
    for (DWORD access :
         {DWORD(GENERIC_READ), DWORD(GENERIC_WRITE), DWORD(GENERIC_READ | GENERIC_WRITE), DWORD(0)}) {
        // Both dispositions accept an existing file, so the refusal can only come from the kind of
        // entry found.
        for (DWORD creation : {DWORD(OPEN_EXISTING), DWORD(OPEN_ALWAYS)}) {
            SCOPED_TRACE(std::to_string(access) + " " + std::to_string(creation));
            EXPECT_EQ(Open("pipe.dwg", access, creation), INVALID_HANDLE_VALUE);
            EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
        }
    }
    // The C runtime's open has to refuse the pipe as well, for reading and for appending.
    EXPECT_EQ(crt_fopen("pipe.dwg", "r"), nullptr);
    EXPECT_EQ(crt_fopen("pipe.dwg", "a"), nullptr);
    close(otherEnd);
    // stat looks at the entry without opening it, so it cannot wait, although the other end is
    // closed by now.
    struct stat status {};
    ASSERT_EQ(stat(WorkPath("pipe.dwg").c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode)) << "left as it was";
}

// One handle carries its file pointer and size from step to step, so the order of the checks
// matters: a step added in between changes what the later ones see.
TEST_F(FileTest, ReadWriteSeekAndSize) {
    HANDLE file = Open("data.bin", GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(Write(file, "0123456789"));
    // The 77 proves that GetFileSize stores the high half even when it is zero.
    DWORD high = 77;
    EXPECT_EQ(GetFileSize(file, &high), 10u);
    EXPECT_EQ(high, 0u);

    // The table runs over the ten bytes "0123456789". For example, -4 from FILE_END gives 10 - 4 =
    // 6, and a read from there returns "6789".
    struct Move {
        LONG distance;
        DWORD method;
        DWORD position;
        const char* rest; // what a read from there gives
    } moves[] = {
        {0, FILE_BEGIN, 0, "0123456789"}, {3, FILE_BEGIN, 3, "3456789"}, {-4, FILE_END, 6, "6789"},
        {-2, FILE_CURRENT, 8, "89"},      {0, FILE_END, 10, ""},
    };
    for (const Move& m : moves) {
        // A move from the current position needs a known start. From 10, the distance -2 leads to
        // 8, whatever case came before.
        if (m.method == FILE_CURRENT)
            SetFilePointer(file, 10, nullptr, FILE_BEGIN);
        EXPECT_EQ(SetFilePointer(file, m.distance, nullptr, m.method), m.position) << m.distance;
        EXPECT_EQ(ReadAll(file), m.rest) << m.distance;
    }
    // Eleven back from the end of ten bytes would be position -1. INVALID_SET_FILE_POINTER can
    // also be the low half of a valid position, so the last error is what settles that the move
    // failed.
    EXPECT_EQ(SetFilePointer(file, -11, nullptr, FILE_END), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));

    // Writing past the end extends the file; the high half of the pointer goes both ways.
    LONG distanceHigh = 0;
    // With a pointer to the high half the distance is a 64-bit value, and the high half of the new
    // position comes back through the same variable. Position 12 lies beyond the ten bytes, which
    // is allowed.
    EXPECT_EQ(SetFilePointer(file, 12, &distanceHigh, FILE_BEGIN), 12u);
    EXPECT_EQ(distanceHigh, 0);
    EXPECT_TRUE(Write(file, "X"));
    // One byte written at position 12 makes the size 13, with a gap at positions 10 and 11.
    EXPECT_EQ(GetFileSize(file, nullptr), 13u);
    // The end of the file moves to the pointer, both ways.
    EXPECT_EQ(SetFilePointer(file, 4, nullptr, FILE_BEGIN), 4u);
    // Cuts the file from 13 bytes to the pointer at 4, so "0123" is left.
    EXPECT_TRUE(SetEndOfFile(file));
    EXPECT_EQ(GetFileSize(file, nullptr), 4u);
    EXPECT_EQ(SetFilePointer(file, 6, nullptr, FILE_BEGIN), 6u);
    // Grows the file from 4 to 6 bytes; the two new bytes read as zero.
    EXPECT_TRUE(SetEndOfFile(file));
    EXPECT_TRUE(CloseHandle(file));
    // The explicit length 6 is needed, because a string built from the literal alone would stop at
    // the first zero byte.
    EXPECT_EQ(ReadBytes(WorkPath("data.bin")), std::string("0123\0\0", 6));
    file = Open("data.bin", GENERIC_READ, OPEN_EXISTING);
    // Moving the end of the file changes it, so a handle opened only for reading is refused.
    EXPECT_FALSE(SetEndOfFile(file));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(CloseHandle(file));
}

// The file itself may be read and written. What is refused here depends only on the access each
// handle was opened with.
TEST_F(FileTest, AccessIsCheckedPerHandle) {
    WriteBytes(WorkPath("f.txt"), "abc");
    HANDLE reader = Open("f.txt", GENERIC_READ, OPEN_EXISTING);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(Write(reader, "x"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(CloseHandle(reader));

    HANDLE writer = Open("f.txt", GENERIC_WRITE, OPEN_EXISTING);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    char buffer[4];
    // The 99 shows that a refused read still sets the count to zero, so a caller that looks only
    // at the count sees no data.
    DWORD got = 99;
    EXPECT_FALSE(ReadFile(writer, buffer, sizeof buffer, &got, nullptr));
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(CloseHandle(writer));
    // The refused write must not have reached the disk.
    EXPECT_EQ(ReadBytes(WorkPath("f.txt")), "abc");
}

// Sharing is checked in both directions: the first handle's share mode must allow the second's
// access, and the second's share mode must allow the access the first already has.
TEST_F(FileTest, ShareModesBetweenHandles) {
    WriteBytes(WorkPath("shared.txt"), "abc");
    // The fourth and fifth cases differ only in the second share mode. The first handle writes and
    // shares reading, so a reader is welcome, but that reader must itself share writing, or it
    // would deny the writer already there.
    struct Case {
        DWORD firstAccess, firstShare, secondAccess, secondShare;
        bool secondOpens;
    } cases[] = {
        {GENERIC_READ, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, true},
        {GENERIC_READ, FILE_SHARE_READ, GENERIC_WRITE, FILE_SHARE_READ, false},
        {GENERIC_READ, 0, GENERIC_READ, FILE_SHARE_READ, false},
        {GENERIC_WRITE, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ,
         false}, // the second denies the writer
        {GENERIC_WRITE, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, true},
        {GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, GENERIC_WRITE,
         FILE_SHARE_READ | FILE_SHARE_WRITE, true},
    };
    for (const Case& c : cases) {
        HANDLE first = Open("shared.txt", c.firstAccess, OPEN_EXISTING, c.firstShare);
        ASSERT_NE(first, INVALID_HANDLE_VALUE);
        // The other spelling shows that share modes belong to the file and not to the name it was
        // opened by.
        HANDLE second = Open("SHARED.TXT", c.secondAccess, OPEN_EXISTING, c.secondShare);
        EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.secondOpens);
        if (second != INVALID_HANDLE_VALUE)
            CloseHandle(second);
        else
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        // Closed before the next round, since a handle left open would add its own share mode to
        // the next case.
        CloseHandle(first);
    }
    // Without FILE_SHARE_DELETE an open file can be neither deleted nor moved.
    HANDLE open = Open("shared.txt", GENERIC_READ, OPEN_EXISTING, FILE_SHARE_READ);
    EXPECT_FALSE(DeleteFileA("shared.txt"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_FALSE(MoveFileA("shared.txt", "moved.txt"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    // This handle has to go first. Its share mode lacks FILE_SHARE_DELETE and would go on blocking
    // the deletion tried below.
    CloseHandle(open);
    open = Open("shared.txt", GENERIC_READ, OPEN_EXISTING, FILE_SHARE_READ | FILE_SHARE_DELETE);
    // The deletion succeeds while the handle is still open, because that handle shares deletion.
    EXPECT_TRUE(DeleteFileA("shared.txt"));
    CloseHandle(open);
}

// Counts are compared with the number at the start, so the test does not depend on the table being
// empty.
TEST_F(FileTest, HandlesOfTheTable) {
    size_t before = standin::OpenHandleCount();
    HANDLE file = Open("f.txt", GENERIC_WRITE, CREATE_ALWAYS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(standin::OpenHandleCount(), before + 1);
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_EQ(standin::OpenHandleCount(), before);
    // A handle closed already, one never given and the pseudo values all fail cleanly.
    for (HANDLE bad :
         {file, reinterpret_cast<HANDLE>(0x5678), static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE}) {
        // Cleared in each round, so the code checked next cannot be one left from the round
        // before.
        SetLastError(0);
        EXPECT_FALSE(CloseHandle(bad));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        DWORD got = 0;
        char byte;
        EXPECT_FALSE(ReadFile(bad, &byte, 1, &got, nullptr));
        EXPECT_EQ(GetFileSize(bad, nullptr), INVALID_FILE_SIZE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    }
    // Search handles are closed with FindClose, not CloseHandle, and the other way round.
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA("*", &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    // The refused CloseHandle must leave the search open, which the successful FindClose after it
    // proves. The file handle below is tried the other way round.
    EXPECT_FALSE(CloseHandle(search));
    EXPECT_TRUE(FindClose(search));
    file = Open("f.txt", GENERIC_READ, OPEN_EXISTING);
    EXPECT_FALSE(FindClose(file));
    EXPECT_TRUE(CloseHandle(file));
}

TEST_F(FileTest, FileTimes) {
    HANDLE file = Open("t.txt", GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // 2009-06-15 12:00:00 UTC is 1245067200 seconds after 1970.
    ULONGLONG steps = (1245067200ull + 11644473600ull) * 10000000ull + 1234500;
    // A FILETIME counts steps of 100 nanoseconds from 1601, and 11644473600 is the number of
    // seconds from there to 1970. The cast keeps the low 32 bits and the shift gives the high
    // ones.
    FILETIME written{static_cast<DWORD>(steps), static_cast<DWORD>(steps >> 32)};
    // A null pointer leaves that time unchanged, so only the last write time is set.
    EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &written));
    FILETIME creation, access, lastWrite;
    EXPECT_TRUE(GetFileTime(file, &creation, &access, &lastWrite));
    EXPECT_EQ(lastWrite.dwLowDateTime, written.dwLowDateTime);
    EXPECT_EQ(lastWrite.dwHighDateTime, written.dwHighDateTime);
    EXPECT_TRUE(CloseHandle(file));
    struct stat status;
    ASSERT_EQ(stat(WorkPath("t.txt").c_str(), &status), 0);
    EXPECT_EQ(status.st_mtim.tv_sec, 1245067200);
    // The 1234500 extra steps of 100 nanoseconds are 123450000 nanoseconds, so the fraction of a
    // second must reach the disk too.
    EXPECT_EQ(status.st_mtim.tv_nsec, 123450000);

    // Reading the times through a handle that may only read; setting them needs write access.
    file = Open("t.txt", GENERIC_READ, OPEN_EXISTING);
    EXPECT_TRUE(GetFileTime(file, nullptr, nullptr, &lastWrite));
    EXPECT_EQ(lastWrite.dwLowDateTime, written.dwLowDateTime);
    EXPECT_FALSE(SetFileTime(file, nullptr, nullptr, &written));
    EXPECT_TRUE(CloseHandle(file));
}

// Checks which names each pattern matches and in which order they come. "*.*" also gives names
// without a dot, and "*." gives only those, here README and sub.
TEST_F(FileTest, WildCardSearch) {
    std::filesystem::create_directories(WorkPath("sub"));
    for (const char* name : {"README", "a.txt", "B.TXT", "ab.txt", "a.txt.bak", "abc.dwg", "x.y.z"})
        WriteBytes(WorkPath(name), "12345");
    // The u8 literal fixes the bytes of the name on disk, whatever character set plain literals
    // are compiled in.
    WriteBytes(WorkPath(Utf8(u8"图纸.dwg")), "");
    // Letter case plays no part in the order or the match: "B.TXT" comes after "abc.dwg" and
    // before "README", and "*.DWG" finds "abc.dwg".
    struct Case {
        const char* pattern;
        std::vector<std::string> names; // in the order the search gives them
    } cases[] = {
        {"*",
         {".", "..", "a.txt", "a.txt.bak", "ab.txt", "abc.dwg", "B.TXT", "README", "sub", "x.y.z",
          "图纸.dwg"}},
        {"*.*",
         {".", "..", "a.txt", "a.txt.bak", "ab.txt", "abc.dwg", "B.TXT", "README", "sub", "x.y.z",
          "图纸.dwg"}},
        {"*.txt", {"a.txt", "ab.txt", "B.TXT"}},
        {"?.txt", {"a.txt", "B.TXT"}},
        {"a*", {"a.txt", "a.txt.bak", "ab.txt", "abc.dwg"}},
        {"*.DWG", {"abc.dwg", "图纸.dwg"}},
        {"??.dwg", {"图纸.dwg"}}, // '?' is one character, also a two-byte one
        {"readme.*", {"README"}},
        {"*.", {"README", "sub"}},
        {"a.txt", {"a.txt"}},
        {"A.TXT", {"a.txt"}},
        {"x.*", {"x.y.z"}},
        {"sub", {"sub"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        WIN32_FIND_DATAA data;
        HANDLE search = FindFirstFileA(c.pattern, &data);
        ASSERT_NE(search, INVALID_HANDLE_VALUE);
        std::vector<std::string> names;
        // FindFirstFileA has already delivered the first match, so the name is taken before the
        // next one is asked for. Each round stores a copy, because data is filled again by the
        // next call.
        do
            names.push_back(data.cFileName);
        while (FindNextFileA(search, &data));
        // The loop ends on any failure; this code tells the regular end of the search from an
        // error.
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
        EXPECT_TRUE(FindClose(search));
        EXPECT_EQ(names, c.names);
    }
}

TEST_F(FileTest, SearchResultsDescribeTheEntries) {
    std::filesystem::create_directories(WorkPath("Sub"));
    WriteBytes(WorkPath("Sub/Plan.dwg"), "123456789");
    WIN32_FIND_DATAA data;
    // The path differs in case from the disk in both parts, so the folder has to be found
    // regardless of case as well as the file.
    HANDLE search = FindFirstFileA("sub\\plan.DWG", &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, "Plan.dwg"); // the spelling on disk
    EXPECT_EQ(data.nFileSizeLow, 9u);
    EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
    EXPECT_FALSE(FindNextFileA(search, &data));
    FindClose(search);
    // A folder named without a wildcard gives the entry of the folder itself, not its contents.
    search = FindFirstFileA("Sub", &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    FindClose(search);
    // The root has no "." and "..".
    search = FindFirstFileA("Z:\\*", &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    do {
        EXPECT_STRNE(data.cFileName, ".");
        EXPECT_STRNE(data.cFileName, "..");
    } while (FindNextFileA(search, &data));
    FindClose(search);

    // A search without any match fails at once and returns no handle. A file used as a folder
    // counts as a missing path, and a wildcard is allowed only in the last part, so "wild*\\*" is
    // an invalid name.
    struct Case {
        const char* pattern;
        DWORD error;
    } failures[] = {
        {"*.none", ERROR_FILE_NOT_FOUND},     {"Sub\\", ERROR_FILE_NOT_FOUND},
        {"missing\\*", ERROR_PATH_NOT_FOUND}, {"Sub\\Plan.dwg\\*", ERROR_PATH_NOT_FOUND},
        {"wild*\\*", ERROR_INVALID_NAME},
    };
    for (const Case& c : failures) {
        EXPECT_EQ(FindFirstFileA(c.pattern, &data), INVALID_HANDLE_VALUE) << c.pattern;
        EXPECT_EQ(GetLastError(), c.error) << c.pattern;
    }
}

// Builds the tree from the outside in and takes it apart from the inside out, so the checks depend
// on their order.
TEST_F(FileTest, FoldersAreMadeOneLevelAtATime) {
    EXPECT_FALSE(CreateDirectoryA("a\\b", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(Exists(WorkPath("a")));
    EXPECT_TRUE(CreateDirectoryA("a", nullptr));
    // The parent is found as "a" despite the capital, and the trailing backslash is accepted. The
    // check on the disk path a/b shows that no second folder "A" was used.
    EXPECT_TRUE(CreateDirectoryA("A\\b\\", nullptr));
    EXPECT_TRUE(std::filesystem::is_directory(WorkPath("a/b")));
    EXPECT_FALSE(CreateDirectoryA("a", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    WriteBytes(WorkPath("file"), "");
    // A plain file of that name blocks the folder with the same code as an existing folder does.
    EXPECT_FALSE(CreateDirectoryA("file", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_FALSE(CreateDirectoryA("file\\x", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

    EXPECT_EQ(GetFileAttributesA("a"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    // The folder still holds b, and removal never reaches into subfolders.
    EXPECT_FALSE(RemoveDirectoryA("a"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
    EXPECT_FALSE(RemoveDirectoryA("file"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
    // DeleteFileA is for files only; a folder is refused even when it is empty.
    EXPECT_FALSE(DeleteFileA("a\\b"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(RemoveDirectoryA("a\\B"));
    EXPECT_TRUE(RemoveDirectoryA("a"));
    // Only the last name is missing now, hence the file code and not the path code.
    EXPECT_FALSE(RemoveDirectoryA("a"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(FileTest, AttributesAndDeletion) {
    WriteBytes(WorkPath("rw.txt"), "");
    WriteBytes(WorkPath("ro.txt"), "");
    chmod(WorkPath("ro.txt").c_str(), 0444);
    // INVALID_FILE_ATTRIBUTES marks a failure. "rw.txt\\x.txt" uses a file as a folder and counts
    // as a missing path.
    struct Case {
        const char* name;
        DWORD attributes;
        DWORD error;
    } cases[] = {
        {"rw.txt", FILE_ATTRIBUTE_ARCHIVE, 0},
        {"RO.TXT", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY, 0},
        {".", FILE_ATTRIBUTE_DIRECTORY, 0},
        {"missing.txt", INVALID_FILE_ATTRIBUTES, ERROR_FILE_NOT_FOUND},
        {"missing\\x.txt", INVALID_FILE_ATTRIBUTES, ERROR_PATH_NOT_FOUND},
        {"rw.txt\\x.txt", INVALID_FILE_ATTRIBUTES, ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_EQ(GetFileAttributesA(c.name), c.attributes) << c.name;
        // The last error is compared only for the failing cases, since a successful call need not
        // set it.
        if (c.error != 0) {
            EXPECT_EQ(GetLastError(), c.error) << c.name;
        }
    }
    // Linux asks for write permission on the folder, not on the file, when a name is removed. The
    // refusal therefore has to come from the layer's own look at the read-only state.
    EXPECT_FALSE(DeleteFileA("ro.txt"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(DeleteFileA("RW.txt"));
    EXPECT_FALSE(DeleteFileA("rw.txt"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(FolderEntries(Sandbox().Work()), std::set<std::string>{"ro.txt"});
}

TEST_F(FileTest, MovingFiles) {
    struct Case {
        const char* from;
        const char* to;
        DWORD flags;
        bool targetExists;
        bool moves;
        DWORD error;
    } cases[] = {
        {"src.txt", "dst.txt", 0, false, true, 0},
        {"src.txt", "dst.txt", 0, true, false, ERROR_ALREADY_EXISTS},
        {"src.txt", "dst.txt", MOVEFILE_REPLACE_EXISTING, true, true, 0},
        {"missing.txt", "dst.txt", 0, false, false, ERROR_FILE_NOT_FOUND},
        {"src.txt", "nofolder\\dst.txt", 0, false, false, ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " flags " << c.flags);
        std::filesystem::remove(WorkPath("dst.txt"));
        // Written anew in each round, since a case that moves takes the file away.
        WriteBytes(WorkPath("src.txt"), "source");
        if (c.targetExists)
            WriteBytes(WorkPath("dst.txt"), "target");
        EXPECT_EQ(MoveFileExA(c.from, c.to, c.flags), c.moves ? TRUE : FALSE);
        if (!c.moves) {
            EXPECT_EQ(GetLastError(), c.error);
        }
        // This also holds for the missing.txt case: src.txt was written but not named in the call,
        // so it stays.
        EXPECT_EQ(Exists(WorkPath("src.txt")), !c.moves);
        // When nothing moved and there was no target, dst.txt does not exist and there is nothing
        // to read.
        if (c.moves || c.targetExists) {
            EXPECT_EQ(ReadBytes(WorkPath("dst.txt")), c.moves ? "source" : "target");
        }
    }
    // A move that only changes the letter case renames the file.
    WriteBytes(WorkPath("case.txt"), "c");
    // Looked up without regard to case, the new name is the file itself, and yet it must not be
    // refused as an existing target.
    EXPECT_TRUE(MoveFileA("case.txt", "CASE.TXT"));
    // The listing gives the exact spelling on disk, which opening the file by name could not show.
    EXPECT_TRUE(FolderEntries(Sandbox().Work()).count("CASE.TXT"));
    EXPECT_FALSE(FolderEntries(Sandbox().Work()).count("case.txt"));
    // Folders move too, but never over a file.
    std::filesystem::create_directories(WorkPath("dir/inner"));
    EXPECT_TRUE(MoveFileA("dir", "dir2"));
    EXPECT_TRUE(std::filesystem::is_directory(WorkPath("dir2/inner")));
    WriteBytes(WorkPath("dst.txt"), "file");
    // MOVEFILE_REPLACE_EXISTING lets a file take the place of a file; it does not let a folder do
    // so.
    EXPECT_FALSE(MoveFileExA("dir2", "dst.txt", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST_F(FileTest, CopyingFiles) {
    WriteBytes(WorkPath("src.txt"), "source bytes");
    // The first entry is the access time, the second the modification time. They differ, so a copy
    // that mixed them up would fail below.
    struct timespec times[2] = {{1000000000, 0}, {1200000000, 0}};
    utimensat(AT_FDCWD, WorkPath("src.txt").c_str(), times, 0);
    EXPECT_TRUE(CopyFileA("src.txt", "copy.txt", TRUE));
    EXPECT_EQ(ReadBytes(WorkPath("copy.txt")), "source bytes");
    struct stat status;
    ASSERT_EQ(stat(WorkPath("copy.txt").c_str(), &status), 0);
    EXPECT_EQ(status.st_mtim.tv_sec, 1200000000); // the last write time comes along

    WriteBytes(WorkPath("copy.txt"), "other");
    // TRUE as the last argument forbids overwriting, and the old target must stay as it was. FALSE
    // below replaces it.
    EXPECT_FALSE(CopyFileA("src.txt", "copy.txt", TRUE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_EQ(ReadBytes(WorkPath("copy.txt")), "other");
    EXPECT_TRUE(CopyFileA("src.txt", "copy.txt", FALSE));
    EXPECT_EQ(ReadBytes(WorkPath("copy.txt")), "source bytes");

    // The third case names one file in two spellings: copying a file onto itself must be noticed
    // despite the letter case.
    struct Case {
        const char* from;
        const char* to;
        DWORD error;
    } failures[] = {
        {"missing.txt", "x.txt", ERROR_FILE_NOT_FOUND},
        {"src.txt", "nofolder\\x.txt", ERROR_PATH_NOT_FOUND},
        {"src.txt", "SRC.TXT", ERROR_SHARING_VIOLATION},
        {".", "x.txt", ERROR_ACCESS_DENIED},
    };
    for (const Case& c : failures) {
        EXPECT_FALSE(CopyFileA(c.from, c.to, FALSE)) << c.from << " -> " << c.to;
        EXPECT_EQ(GetLastError(), c.error) << c.from << " -> " << c.to;
    }
    // The failed copies must not leave an empty x.txt behind.
    EXPECT_EQ(FolderEntries(Sandbox().Work()), (std::set<std::string>{"copy.txt", "src.txt"}));
}

TEST_F(FileTest, WideNamesOpenTheSameFiles) {
    WriteBytes(WorkPath(Utf8(u8"图纸.dwg")), "drawing");
    // A u16string holds 16-bit units whatever the size of wchar_t, and the cast hands them over as
    // LPCWSTR. The extension is in capitals, so the match has to ignore case here too.
    std::u16string name = u"图纸.DWG";
    HANDLE file = CreateFileW(reinterpret_cast<LPCWSTR>(name.c_str()), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // The seven bytes fill exactly one chunk of ReadAll, which then needs a second, empty read to
    // find the end.
    EXPECT_EQ(ReadAll(file), "drawing");
    CloseHandle(file);
    std::u16string outside = u"\U0001F600.dwg"; // no code page 936 spelling
    // The name cannot be converted, so the call fails with ERROR_INVALID_NAME and not with the
    // code for a missing file.
    EXPECT_EQ(CreateFileW(reinterpret_cast<LPCWSTR>(outside.c_str()), GENERIC_READ, FILE_SHARE_READ, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME));
}

} // namespace
