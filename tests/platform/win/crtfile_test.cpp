/*
 * Checks the crt_ stream functions against the raw bytes on disk. Inputs are placed with
 * WriteBytes and results fetched with ReadBytes, both outside the streams, so each translation of
 * line ends or of the 0x1A end mark shows as a difference between stream text and file bytes. The
 * tests go from reading and positions through writing, appending and refused modes to the
 * replacement of a whole file at close, where injected failures must leave the old content in
 * place.
 */
#include <crtfile.h>
#include <windows.h>

#include "files_testing.h"
#include "standin/filefaults.h"
#include "standin/testfixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <string>
#include <vector>

namespace {

using files_testing::FolderEntries;
using files_testing::ReadBytes;
using files_testing::WriteBytes;

using Lines = std::vector<std::string>;

// Two ways to read in.txt, which the test writes first. Each helper opens and closes its own
// stream, so one file can be read repeatedly in different modes. They use EXPECT and null checks
// because a fatal ASSERT cannot be used in a function that returns a value.
class TextModeTest : public standin::PlatformTest {
protected:
    Lines ReadLines(const char* mode) {
        CRT_FILE* stream = crt_fopen("in.txt", mode);
        EXPECT_NE(stream, nullptr);
        Lines lines;
        // Larger than the longest test line (4095 characters plus CR LF), so crt_fgets never
        // splits a line here.
        char buffer[8192];
        while (stream != nullptr && crt_fgets(buffer, sizeof buffer, stream) != nullptr)
            lines.push_back(buffer);
        if (stream != nullptr) {
            // A null from crt_fgets can mean the end or an error; this tells them apart.
            EXPECT_TRUE(crt_feof(stream));
            EXPECT_FALSE(crt_ferror(stream));
            EXPECT_EQ(crt_fclose(stream), 0);
        }
        return lines;
    }
    // The whole file through crt_fread in pieces of `piece` bytes.
    std::string ReadInPieces(const char* mode, size_t piece) {
        CRT_FILE* stream = crt_fopen("in.txt", mode);
        EXPECT_NE(stream, nullptr);
        std::string text;
        std::vector<char> buffer(piece);
        // A short count does not end the loop, only 0 does, so `piece` must not be 0.
        for (size_t got; stream != nullptr && (got = crt_fread(buffer.data(), 1, piece, stream)) > 0;)
            text.append(buffer.data(), got);
        if (stream != nullptr) {
            EXPECT_TRUE(crt_feof(stream));
            EXPECT_EQ(crt_fclose(stream), 0);
        }
        return text;
    }
};

// Gives the text crt_fread should deliver for the same lines, so one table serves both ways of
// reading.
std::string Joined(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line;
    return text;
}

TEST_F(TextModeTest, ReadingTurnsCrLfIntoLfAndStopsAtEndOfText) {
    const std::string longLine(4095, 'x'); // puts the CR at the end of the first buffer of reading
    // Only a CR directly before LF is dropped: "a\r\r\nb" keeps its first CR and reads as "a\r\n",
    // "b". In text mode 0x1A ends the file, even with more bytes after it; in binary mode it is an
    // ordinary byte, and lines still end at LF.
    struct Case {
        std::string raw;
        Lines text;   // mode "r" (text is the default) and "rt"
        Lines binary; // mode "rb"
    } cases[] = {
        {"a\r\nb\r\n", {"a\n", "b\n"}, {"a\r\n", "b\r\n"}},
        {"a\nb", {"a\n", "b"}, {"a\n", "b"}},
        {"a\rb\r\n", {"a\rb\n"}, {"a\rb\r\n"}},
        {"a\r\r\nb", {"a\r\n", "b"}, {"a\r\r\n", "b"}},
        {"a\r", {"a\r"}, {"a\r"}},
        {"ab\x1A\r\ncd", {"ab"}, {"ab\x1A\r\n", "cd"}},
        {"\x1A", {}, {"\x1A"}},
        {"x\r\x1Ay", {"x\r"}, {"x\r\x1Ay"}},
        {"", {}, {}},
        {longLine + "\r\ny", {longLine + "\n", "y"}, {longLine + "\r\n", "y"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.raw.substr(0, 12)));
        WriteBytes(WorkPath("in.txt"), c.raw);
        EXPECT_EQ(ReadLines("r"), c.text);
        EXPECT_EQ(ReadLines("rt"), c.text);
        EXPECT_EQ(ReadLines("rb"), c.binary);
        // Pieces of 1 and 3 bytes make CR LF fall across calls; 10000 is more than any of the
        // files holds.
        for (size_t piece : {1, 3, 4096, 10000}) {
            EXPECT_EQ(ReadInPieces("r", piece), Joined(c.text)) << piece;
            EXPECT_EQ(ReadInPieces("rb", piece), Joined(c.binary)) << piece;
        }
    }
}

TEST_F(TextModeTest, PiecesOfLongLinesAndCharacterReads) {
    WriteBytes(WorkPath("in.txt"), "abcdef\r\ng\r\n");
    CRT_FILE* stream = crt_fopen("in.txt", "r");
    ASSERT_NE(stream, nullptr);
    char buffer[4];
    Lines pieces;
    while (crt_fgets(buffer, sizeof buffer, stream) != nullptr)
        pieces.push_back(buffer);
    // Four bytes hold three characters and the terminator, so the line end of "abcdef" comes as a
    // piece of its own.
    EXPECT_EQ(pieces, (Lines{"abc", "def", "\n", "g\n"}));
    crt_rewind(stream);
    char bytes[16] = {};
    // The file has 11 bytes; two dropped CRs leave 9. The rewind also has to undo the end of file
    // reached above.
    EXPECT_EQ(crt_fread(bytes, 1, sizeof bytes, stream), 9u);
    EXPECT_EQ(std::string(bytes, 9), "abcdef\ng\n");
    EXPECT_TRUE(crt_feof(stream));
    EXPECT_EQ(crt_fclose(stream), 0);
}

TEST_F(TextModeTest, PositionsCountBytesOfTheFile) {
    WriteBytes(WorkPath("in.txt"), "ab\r\ncd");
    CRT_FILE* stream = crt_fopen("in.txt", "r");
    ASSERT_NE(stream, nullptr);
    char buffer[16];
    ASSERT_NE(crt_fgets(buffer, sizeof buffer, stream), nullptr);
    EXPECT_STREQ(buffer, "ab\n");
    // Three characters were delivered, but four bytes of the file were used.
    EXPECT_EQ(crt_ftell(stream), 4);
    struct Case {
        long offset;
        int origin;
        int next; // the character read from there
    } cases[] = {
        {2, SEEK_SET, '\n'}, {3, SEEK_SET, '\n'}, {-1, SEEK_END, 'd'}, {0, SEEK_END, EOF}, {0, SEEK_SET, 'a'},
    };
    // Offset 2 is the CR, read together with the LF as one '\n'; offset 3 is the LF itself. The
    // last row follows a read at the end, so seeking must also lift the end-of-file state.
    for (const Case& c : cases) {
        ASSERT_EQ(crt_fseek(stream, c.offset, c.origin), 0) << c.offset;
        EXPECT_EQ(crt_fgetc(stream), c.next) << c.offset;
    }
    EXPECT_EQ(crt_fseek(stream, -1, SEEK_SET), -1);
    EXPECT_EQ(crt_fclose(stream), 0);
}

TEST_F(TextModeTest, WritingTurnsLfIntoCrLf) {
    // Each LF gains a CR even if one is already there, so "a\r\n" becomes "a\r\r\n".
    struct Case {
        const char* mode;
        std::string written;
        std::string raw;
    } cases[] = {
        {"w", "a\nb\n", "a\r\nb\r\n"},
        {"wt", "a\r\n", "a\r\r\n"},
        {"w", "\x1A\n", "\x1A\r\n"},
        {"wb", "a\nb\r\n", "a\nb\r\n"},
        {"w", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << testing::PrintToString(c.written));
        CRT_FILE* stream = crt_fopen("out.txt", c.mode);
        ASSERT_NE(stream, nullptr);
        // The result counts the characters passed in, not the bytes stored: "a\nb\n" gives 4 for 6
        // bytes.
        EXPECT_EQ(crt_fwrite(c.written.data(), 1, c.written.size(), stream), c.written.size());
        EXPECT_EQ(crt_fclose(stream), 0);
        EXPECT_EQ(ReadBytes(WorkPath("out.txt")), c.raw);
    }
    CRT_FILE* stream = crt_fopen("out.txt", "w");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(crt_fputs("line\n", stream), 0);
    // "count=42\n" is 9 characters; the added CR is not counted.
    EXPECT_EQ(crt_fprintf(stream, "%s=%ld\n", "count", 42L), 9);
    EXPECT_EQ(crt_fputc('\n', stream), '\n');
    EXPECT_EQ(crt_fclose(stream), 0);
    EXPECT_EQ(ReadBytes(WorkPath("out.txt")), "line\r\ncount=42\r\n\r\n");
}

TEST_F(TextModeTest, AppendAndUpdateModes) {
    WriteBytes(WorkPath("f.txt"), "x\r\n");
    // The file was created as f.txt, so the name must be found regardless of case.
    CRT_FILE* stream = crt_fopen("F.TXT", "a");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(crt_fputs("y\n", stream), 0);
    // 3 bytes were there, and "y\n" adds 3 with its CR.
    EXPECT_EQ(crt_ftell(stream), 6);
    EXPECT_EQ(crt_fclose(stream), 0);
    EXPECT_EQ(ReadBytes(WorkPath("f.txt")), "x\r\ny\r\n");

    stream = crt_fopen("f.txt", "a+");
    ASSERT_NE(stream, nullptr);
    char buffer[16];
    ASSERT_NE(crt_fgets(buffer, sizeof buffer, stream), nullptr);
    EXPECT_STREQ(buffer, "x\n");
    EXPECT_EQ(crt_fputs("z", stream), 0); // appends whatever was read
    EXPECT_EQ(crt_fclose(stream), 0);
    EXPECT_EQ(ReadBytes(WorkPath("f.txt")), "x\r\ny\r\nz");

    stream = crt_fopen("f.txt", "r+b");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(crt_fgetc(stream), 'x');
    // The position after 'x' is 1, so the CR there is overwritten and the LF stays. No seek stands
    // between reading and writing.
    EXPECT_EQ(crt_fputs("!", stream), 0); // in place, at the position reached
    EXPECT_EQ(crt_fclose(stream), 0);
    EXPECT_EQ(ReadBytes(WorkPath("f.txt")), "x!\ny\r\nz");

    stream = crt_fopen("new.txt", "a");
    ASSERT_NE(stream, nullptr);
    // Append mode creates a missing file even when nothing is written.
    EXPECT_EQ(crt_fclose(stream), 0);
    EXPECT_EQ(ReadBytes(WorkPath("new.txt")), "");
}

TEST_F(TextModeTest, ModesAndDirectionsThatFail) {
    for (const char* mode : {"", "x", "rbt", "r+x", "tr"}) {
        // Cleared so that each EINVAL comes from the call under test.
        errno = 0;
        EXPECT_EQ(crt_fopen("f.txt", mode), nullptr) << mode;
        EXPECT_EQ(errno, EINVAL) << mode;
    }
    EXPECT_EQ(crt_fopen("missing.txt", "r"), nullptr);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(crt_fopen("nofolder\\f.txt", "w"), nullptr);
    // A missing folder is told apart from a missing file.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

    WriteBytes(WorkPath("f.txt"), "content");
    CRT_FILE* reader = crt_fopen("f.txt", "r");
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(crt_fputs("x", reader), EOF);
    EXPECT_TRUE(crt_ferror(reader));
    crt_clearerr(reader);
    EXPECT_FALSE(crt_ferror(reader));
    // The refused write must not have moved the position.
    EXPECT_EQ(crt_fgetc(reader), 'c');
    EXPECT_EQ(crt_fclose(reader), 0);
    EXPECT_EQ(ReadBytes(WorkPath("f.txt")), "content");
}

TEST_F(TextModeTest, WholeFileWritesReplaceTheFileAtClose) {
    WriteBytes(WorkPath("out.txt"), "old\r\n");
    CRT_FILE* stream = crt_fopen("out.txt", "w");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(crt_fputs("new\n", stream), 0);
    EXPECT_EQ(crt_fflush(stream), 0);
    EXPECT_EQ(ReadBytes(WorkPath("out.txt")), "old\r\n"); // not in place before the close
    EXPECT_EQ(crt_fclose(stream), 0);
    EXPECT_EQ(ReadBytes(WorkPath("out.txt")), "new\r\n");
    // No temporary file may remain beside the result.
    EXPECT_EQ(FolderEntries(Sandbox().Work()), std::set<std::string>{"out.txt"});

    // "w+" reads back what it wrote before the close.
    stream = crt_fopen("out.txt", "w+");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(crt_fputs("one\ntwo\n", stream), 0);
    crt_rewind(stream);
    char buffer[16];
    ASSERT_NE(crt_fgets(buffer, sizeof buffer, stream), nullptr);
    EXPECT_STREQ(buffer, "one\n");
    // Only the first line was read back, yet the close must keep both.
    EXPECT_EQ(crt_fclose(stream), 0);
    EXPECT_EQ(ReadBytes(WorkPath("out.txt")), "one\r\ntwo\r\n");
}

TEST_F(TextModeTest, FailedWritesKeepTheOldFile) {
    struct Case {
        standin::FileOperation operation;
        int skip;
        bool opens;
    } cases[] = {
        {standin::FileOperation::Open, 0, false},
        {standin::FileOperation::Write, 0, true},
        {standin::FileOperation::Rename, 0, true},
    };
    std::string big(10000, 'y'); // more than one buffer, so the writes reach the file before the close
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.operation));
        WriteBytes(WorkPath("out.txt"), "old\r\n");
        // Set before the open, since the first case fails there.
        standin::InjectFileFailure(WorkPath("out.txt"), c.operation, ERROR_DISK_FULL, c.skip);
        CRT_FILE* stream = crt_fopen("out.txt", "w");
        ASSERT_EQ(stream != nullptr, c.opens);
        if (stream != nullptr) {
            // Results are not checked here: a failure may surface now or later, but the close must
            // report it.
            crt_fputs(big.c_str(), stream);
            crt_fputs("end\n", stream);
            EXPECT_EQ(crt_fclose(stream), EOF);
        }
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
        EXPECT_EQ(errno, ENOSPC);
        EXPECT_EQ(ReadBytes(WorkPath("out.txt")), "old\r\n");
        EXPECT_EQ(FolderEntries(Sandbox().Work()), std::set<std::string>{"out.txt"});
        // The injected failure must have been used up, or it would strike a later case.
        EXPECT_EQ(standin::PendingFileFailures(), 0);
    }
}

} // namespace
