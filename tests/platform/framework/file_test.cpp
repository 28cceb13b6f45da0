/*
 * Checks how the framework's binary and text file classes open, read, write, seek and fail, and
 * how their exceptions turn system errors into causes and messages. Most tests put raw bytes into
 * a work folder with standard streams, run the framework class on the file and read the raw bytes
 * back, so any line-end translation shows. Standard streams and injected failures take the path
 * from WorkPath, the framework classes the one from WindowsWorkPath. A failure is injected for one
 * path and operation before the file is opened. The CFileExceptionTest cases work on exception
 * objects alone and need no files.
 */
#include <afxwin.h>

#include "standin/filefaults.h"
#include "standin/testfixture.h"
#include "standin/user_boxes.h"
#include "standin/user_stream.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Passes the length along, so the copy doesn't stop at a zero byte inside the text.
std::string Bytes(const CString& text) { return std::string(text, text.GetLength()); }

class FileTest : public standin::PlatformTest {
protected:
    // The user stream is reached through a shared accessor, so it is reset before and after each
    // test to keep queued answers from reaching the next one.
    void SetUp() override { standin::UserStream::Get().Reset(); }
    void TearDown() override { standin::UserStream::Get().Reset(); }

    // Binary mode keeps the bytes as given. The temporary stream closes at the end of the
    // statement, so the content is in the file before a test opens it.
    void WriteRaw(const std::string& name, const std::string& bytes) const {
        std::ofstream(WorkPath(name), std::ios::binary) << bytes;
    }
    // A missing file reads as an empty string, so tests that expect no file ask Exists instead.
    std::string ReadRaw(const std::string& name) const {
        std::ifstream in(WorkPath(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Exists(const std::string& name) const { return std::ifstream(WorkPath(name)).good(); }
    CString Path(const std::string& name) const { return CString(WindowsWorkPath(name).c_str()); }
};

TEST_F(FileTest, BinaryRoundTripKeepsBytes) {
    // The length is given because the text holds a zero byte, where a plain C string would end.
    // The 17 bytes also include a lone LF, a CR LF pair and 0x1A, all of which binary mode must
    // leave alone.
    const std::string bytes("line\nnext\r\n\x1A\0tail", 17);
    {
        CFile file;
        ASSERT_TRUE(file.Open(Path("data.bin"), CFile::modeCreate | CFile::modeWrite));
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        file.Close();
    }
    EXPECT_EQ(ReadRaw("data.bin"), bytes);

    CFile file(Path("data.bin"), CFile::modeRead);
    EXPECT_EQ(file.GetLength(), bytes.size());
    char buffer[64] = {};
    EXPECT_EQ(file.Read(buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "line");
    EXPECT_EQ(file.GetPosition(), 4u);
    // Seek returns the new position from the start: 17 - 4 = 13. The next Read asks for 64 bytes
    // and gets the 4 that remain, which is a short count and not an error.
    EXPECT_EQ(file.Seek(-4, CFile::end), static_cast<LONG>(bytes.size() - 4));
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 4u);
    EXPECT_EQ(std::string(buffer, 4), "tail");
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u); // the end
    file.SeekToBegin();
    EXPECT_EQ(file.GetPosition(), 0u);
    EXPECT_EQ(file.SeekToEnd(), bytes.size());
    EXPECT_EQ(file.Seek(2, CFile::begin), 2);
    // Counted from the current position: 2 + 3 = 5.
    EXPECT_EQ(file.Seek(3, CFile::current), 5);
}

TEST_F(FileTest, OpenModesOfCFile) {
    // `before` is the content the file starts with, `toEnd` moves to the end before writing, and
    // `after` is the content expected once "XY" is written. Without truncation and without moving,
    // "XY" replaces the first two bytes, so "abcdef" becomes "XYcdef".
    struct Case {
        const char* what;
        const char* before; // nullptr: no file
        UINT flags;
        bool toEnd;
        bool opens;
        const char* after;
    } cases[] = {
        {"create replaces", "abcdef", CFile::modeCreate | CFile::modeWrite, false, true, "XY"},
        {"create makes a new file", nullptr, CFile::modeCreate | CFile::modeWrite, false, true, "XY"},
        {"no truncate writes in place", "abcdef",
         CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite, false, true, "XYcdef"},
        {"no truncate creates", nullptr, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite, false,
         true, "XY"},
        {"read-write at the end appends", "abc", CFile::modeReadWrite | CFile::shareDenyWrite, true, true,
         "abcXY"},
        {"write without create needs the file", nullptr, CFile::modeWrite, false, false, nullptr},
        {"read needs the file", nullptr, CFile::modeRead, false, false, nullptr},
    };
    for (const Case& c : cases) {
        // `c` refers to the array element itself, so the difference of the addresses is the index
        // of the case, and each case gets a file of its own.
        std::string name = std::string("modes-") + std::to_string(&c - cases) + ".txt";
        if (c.before)
            WriteRaw(name, c.before);
        CFile file;
        CFileException error;
        ASSERT_EQ(file.Open(Path(name), c.flags, &error) != FALSE, c.opens) << c.what;
        if (!c.opens) {
            EXPECT_EQ(error.m_cause, CFileException::fileNotFound) << c.what;
            // An open that fails must not leave a new file behind.
            EXPECT_FALSE(Exists(name)) << c.what;
            continue;
        }
        if (c.toEnd)
            file.SeekToEnd();
        file.Write("XY", 2);
        file.Close();
        EXPECT_EQ(ReadRaw(name), c.after) << c.what;
    }
}

TEST_F(FileTest, NamesOfAnOpenFile) {
    CFile file;
    // Opened by a bare name, yet GetFilePath must give the full path in the work folder.
    ASSERT_TRUE(file.Open("plan.v1.dat", CFile::modeCreate | CFile::modeWrite));
    EXPECT_EQ(Bytes(file.GetFilePath()), WindowsWorkPath("plan.v1.dat"));
    EXPECT_EQ(Bytes(file.GetFileName()), "plan.v1.dat");
    // The title loses only the last extension, so "plan.v1.dat" gives "plan.v1".
    EXPECT_EQ(Bytes(file.GetFileTitle()), "plan.v1");
    file.Close();
    // Closing clears the name as well as the handle.
    EXPECT_TRUE(file.GetFilePath().IsEmpty());
    EXPECT_EQ(file.m_hFile, CFile::hFileNull);
}

TEST_F(FileTest, OpenFailuresTellTheCause) {
    // The missing file and the missing folder differ in both the framework's cause and the
    // system's error code, so both are checked.
    struct Case {
        const char* what;
        std::string name;
        int cause;
        LONG osError;
    } cases[] = {
        {"missing file", "missing.txt", CFileException::fileNotFound, ERROR_FILE_NOT_FOUND},
        {"missing folder", "nofolder\\missing.txt", CFileException::badPath, ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        CString path = Path(c.name);
        // Pass 0 opens with CFile and pass 1 with CStdioFile; both must report the same cause,
        // error code and name.
        for (int stdio = 0; stdio < 2; ++stdio) {
            CFileException error;
            CStdioFile text;
            CFile binary;
            BOOL opened = stdio ? text.Open(path, CFile::modeRead | CFile::typeText, &error)
                                : binary.Open(path, CFile::modeRead, &error);
            EXPECT_FALSE(opened) << c.what;
            EXPECT_EQ(error.m_cause, c.cause) << c.what << (stdio ? " (text)" : " (binary)");
            EXPECT_EQ(error.m_lOsError, c.osError) << c.what;
            EXPECT_EQ(Bytes(error.m_strFileName), Bytes(path)) << c.what;
        }
        // The throwing forms throw the same.
        for (int stdio = 0; stdio < 2; ++stdio) {
            try {
                // The constructors that take a path throw where Open would return FALSE, so the
                // ADD_FAILURE below is reached only if neither threw.
                if (stdio)
                    CStdioFile text(path, CFile::modeRead);
                else
                    CFile binary(path, CFile::modeRead);
                ADD_FAILURE() << c.what << ": no exception";
            } catch (CFileException* e) {
                EXPECT_EQ(e->m_cause, c.cause) << c.what;
                EXPECT_EQ(e->m_lOsError, c.osError) << c.what;
                EXPECT_EQ(Bytes(e->m_strFileName), Bytes(path)) << c.what;
                // The framework throws exceptions by pointer, and the handler that keeps one must
                // release it with Delete.
                e->Delete();
            }
        }
    }
}

TEST_F(FileTest, TextModeWritesCrLf) {
    {
        CStdioFile file;
        ASSERT_TRUE(file.Open(Path("out.txt"), CFile::modeCreate | CFile::modeWrite | CFile::typeText));
        // In text mode each LF is written as CR LF. Nothing is added at the end, so "third" stays
        // without a line end.
        file.WriteString("第一行\n");
        file.WriteString("second\nthird");
        file.Close();
    }
    EXPECT_EQ(ReadRaw("out.txt"), "第一行\r\nsecond\r\nthird");
    {
        // No Close here: the destructor closes the file at the end of the block, before ReadRaw
        // looks at it. In binary mode the LF stays alone.
        CStdioFile file(Path("raw.txt"), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        file.WriteString("a\nb\n");
    }
    EXPECT_EQ(ReadRaw("raw.txt"), "a\nb\n");
}

TEST_F(FileTest, ReadStringLines) {
    // Longer than two of the 255-byte pieces below (510 bytes), so this line has to be put
    // together from three.
    std::string longLine(700, 'x');
    std::string pieceLine(255, 'y'); // a whole buffer piece with no line end after it
    struct Case {
        const char* what;
        std::string content;
        UINT type;
        std::vector<std::string> lines;
    } cases[] = {
        {"CR LF and LF", "l1\r\nl2\nl3\r\n", CFile::typeText, {"l1", "l2", "l3"}},
        {"last line without line end", "a\r\nlast", CFile::typeText, {"a", "last"}},
        {"empty lines", "\r\n\r\nx\r\n", CFile::typeText, {"", "", "x"}},
        {"empty file", "", CFile::typeText, {}},
        {"lone CR stays", "a\rb\r\n", CFile::typeText, {"a\rb"}},
        {"0x1A ends text",
         "a\r\n\x1A"
         "b\r\n",
         CFile::typeText,
         {"a"}},
        {"long line", longLine + "\r\nnext", CFile::typeText, {longLine, "next"}},
        {"line as long as a piece at the end", pieceLine, CFile::typeText, {pieceLine}},
        {"two-byte text", "图层\r\n文字", CFile::typeText, {"图层", "文字"}},
        {"binary keeps CR", "l1\r\nl2", CFile::typeBinary, {"l1\r", "l2"}},
    };
    for (const Case& c : cases) {
        // Each case writes the same file anew. The CStdioFile of the previous case is closed by
        // then, as it lives inside the loop body.
        WriteRaw("lines.txt", c.content);
        CStdioFile file;
        ASSERT_TRUE(file.Open(Path("lines.txt"), CFile::modeRead | c.type)) << c.what;
        std::vector<std::string> lines;
        CString line;
        // An empty line still returns TRUE with an empty text; FALSE means the end with nothing
        // read. So "\r\n\r\nx\r\n" gives three lines and an empty file none.
        while (file.ReadString(line))
            lines.push_back(Bytes(line));
        EXPECT_EQ(lines, c.lines) << c.what;
        // The call that found the end must also have emptied the string, not left the last line in
        // it.
        EXPECT_TRUE(line.IsEmpty()) << c.what;
        EXPECT_FALSE(file.ReadString(line)) << c.what << ": again at the end";
    }
}

TEST_F(FileTest, ReadStringIntoABufferKeepsTheLineEnd) {
    WriteRaw("buffer.txt", "abc\r\ndefghij\r\nk");
    CStdioFile file(Path("buffer.txt"), CFile::modeRead);
    // Holds five characters and the closing zero. "abc" fits with its line end, which arrives as a
    // single LF, while "defghij" comes in two parts and only the second carries the LF. The last
    // line has no line end, and the call after it gives a null pointer.
    char buffer[6];
    EXPECT_STREQ(file.ReadString(buffer, sizeof buffer), "abc\n");
    EXPECT_STREQ(file.ReadString(buffer, sizeof buffer), "defgh"); // cut to the buffer
    EXPECT_STREQ(file.ReadString(buffer, sizeof buffer), "ij\n");
    EXPECT_STREQ(file.ReadString(buffer, sizeof buffer), "k");
    EXPECT_EQ(file.ReadString(buffer, sizeof buffer), nullptr);
}

TEST_F(FileTest, OpenModesOfCStdioFile) {
    // `before` is the content the file starts with, a null pointer meaning no file, and `after`
    // the content expected once one line is written.
    struct Case {
        const char* what;
        const char* before;
        UINT flags;
        bool opens;
        const char* after;
    } cases[] = {
        {"create truncates", "old\r\n", CFile::modeCreate | CFile::modeWrite, true, "new\r\n"},
        {"create without truncating appends", "old\r\n",
         CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite, true, "old\r\nnew\r\n"},
        {"create without truncating makes the file", nullptr,
         CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite, true, "new\r\n"},
        {"write without create appends", "old\r\n", CFile::modeWrite | CFile::modeNoTruncate, true,
         "old\r\nnew\r\n"},
        {"write without create needs the file", nullptr, CFile::modeWrite | CFile::modeNoTruncate, false,
         nullptr},
    };
    for (const Case& c : cases) {
        std::string name = std::string("stdio-") + std::to_string(&c - cases) + ".txt";
        if (c.before)
            WriteRaw(name, c.before);
        CStdioFile file;
        CFileException error;
        ASSERT_EQ(file.Open(Path(name), c.flags, &error) != FALSE, c.opens) << c.what;
        if (!c.opens) {
            EXPECT_EQ(error.m_cause, CFileException::fileNotFound) << c.what;
            EXPECT_FALSE(Exists(name)) << c.what;
            continue;
        }
        // From the end, the new line follows whatever the open left: "old\r\n" becomes
        // "old\r\nnew\r\n", while a truncated file is empty and its end is its start.
        file.SeekToEnd();
        file.WriteString("new\n");
        file.Close();
        EXPECT_EQ(ReadRaw(name), c.after) << c.what;
    }
}

TEST_F(FileTest, ReadAndWriteMixedWithLinesInTextMode) {
    WriteRaw("mixed.txt", "key=1\r\nrest");
    CStdioFile file(Path("mixed.txt"), CFile::modeReadWrite);
    CString line;
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(Bytes(line), "key=1");
    char rest[8] = {};
    // Read goes on right behind the line that ReadString took and finds the 4 bytes that are left.
    EXPECT_EQ(file.Read(rest, sizeof rest), 4u);
    EXPECT_STREQ(rest, "rest");
    // Counts the bytes in the file, so the line end is two: 5 + 2 + 4 = 11.
    EXPECT_EQ(file.GetLength(), 11u);
    // A C stream that has been read must be repositioned before it is written. Write then
    // translates line ends as WriteString does, so the 4 bytes given become 5 in the file.
    file.SeekToEnd();
    file.Write("\nend", 4);
    file.Close();
    EXPECT_EQ(ReadRaw("mixed.txt"), "key=1\r\nrest\r\nend");
}

TEST_F(FileTest, FlushPutsBufferedTextIntoTheFile) {
    WriteRaw("log.txt", "a\r\n");
    CStdioFile file(Path("log.txt"), CFile::modeWrite | CFile::modeNoTruncate);
    file.WriteString("b\n");
    file.Flush();
    // The file is still open, so the bytes can be there only because Flush passed them on.
    EXPECT_EQ(ReadRaw("log.txt"), "a\r\nb\r\n"); // before the file is closed
    file.Close();
    EXPECT_EQ(ReadRaw("log.txt"), "a\r\nb\r\n");
}

TEST_F(FileTest, WriteFailuresThrowAndKeepTheOldFile) {
    WriteRaw("keep.txt", "original");
    // Set before the file is opened, for this path and for writing only, so the open itself
    // succeeds.
    standin::InjectFileFailure(WorkPath("keep.txt"), standin::FileOperation::Write, ERROR_DISK_FULL);
    try {
        CStdioFile file(Path("keep.txt"), CFile::modeCreate | CFile::modeWrite);
        // Buffered text may reach the disk here or not until Close, so both calls stand inside the
        // try block.
        file.WriteString("replacement\n");
        file.Close();
        ADD_FAILURE() << "no exception";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::diskFull);
        EXPECT_EQ(Bytes(e->m_strFileName), WindowsWorkPath("keep.txt"));
        e->Delete();
    }
    // modeCreate would normally empty the file at once; the old content must nevertheless survive
    // when the new one can't be written.
    EXPECT_EQ(ReadRaw("keep.txt"), "original");

    standin::InjectFileFailure(WorkPath("binary.dat"), standin::FileOperation::Write, ERROR_DISK_FULL);
    try {
        CFile file(Path("binary.dat"), CFile::modeCreate | CFile::modeWrite);
        file.Write("abc", 3);
        file.Close();
        ADD_FAILURE() << "no exception";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::diskFull);
        EXPECT_EQ(e->m_lOsError, ERROR_DISK_FULL);
        e->Delete();
    }
    // There was no earlier file here, so after the failure there must be none at all, not an empty
    // or partial one.
    EXPECT_FALSE(Exists("binary.dat"));
}

TEST_F(FileTest, ReadFailuresThrow) {
    WriteRaw("broken.txt", "line\r\n");
    standin::InjectFileFailure(WorkPath("broken.txt"), standin::FileOperation::Read, ERROR_READ_FAULT);
    // Stands outside the try block because opening must succeed; the failure is due at the first
    // read.
    CStdioFile file(Path("broken.txt"), CFile::modeRead);
    CString line;
    try {
        file.ReadString(line);
        ADD_FAILURE() << "no exception";
    } catch (CFileException* e) {
        // The text class reports a read fault as generic, while CFile below gives hardIO for the
        // same system error. The system code is kept in m_lOsError.
        EXPECT_EQ(e->m_cause, CFileException::generic);
        EXPECT_EQ(e->m_lOsError, ERROR_READ_FAULT);
        e->Delete();
    }

    WriteRaw("broken.bin", "bytes");
    standin::InjectFileFailure(WorkPath("broken.bin"), standin::FileOperation::Read, ERROR_READ_FAULT);
    CFile binary(Path("broken.bin"), CFile::modeRead);
    char buffer[8];
    try {
        binary.Read(buffer, sizeof buffer);
        ADD_FAILURE() << "no exception";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::hardIO);
        e->Delete();
    }
}

TEST_F(FileTest, SeekBeforeTheStartThrows) {
    WriteRaw("seek.bin", "abc");
    CFile file(Path("seek.bin"), CFile::modeRead);
    try {
        // The target would be -1, before the first byte. That throws; it is not moved up to 0.
        file.Seek(-1, CFile::begin);
        ADD_FAILURE() << "no exception";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::badSeek);
        e->Delete();
    }
}

TEST(CFileExceptionTest, CausesOfWindowsErrors) {
    // Pairs a system error with the cause it must map to. The last one, ERROR_NOT_SUPPORTED,
    // stands for errors without a cause of their own, which become generic.
    struct Case {
        LONG error;
        int cause;
    } cases[] = {
        {ERROR_FILE_NOT_FOUND, CFileException::fileNotFound},
        {ERROR_PATH_NOT_FOUND, CFileException::badPath},
        {ERROR_INVALID_NAME, CFileException::badPath},
        {ERROR_ACCESS_DENIED, CFileException::accessDenied},
        {ERROR_SHARING_VIOLATION, CFileException::sharingViolation},
        {ERROR_TOO_MANY_OPEN_FILES, CFileException::tooManyOpenFiles},
        {ERROR_DISK_FULL, CFileException::diskFull},
        {ERROR_NEGATIVE_SEEK, CFileException::badSeek},
        {ERROR_HANDLE_EOF, CFileException::endOfFile},
        {ERROR_INVALID_HANDLE, CFileException::invalidFile},
        {NO_ERROR, CFileException::none},
        {ERROR_NOT_SUPPORTED, CFileException::generic},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFileException::OsErrorToException(c.error), c.cause) << c.error;
}

TEST(CFileExceptionTest, ErrorMessagesNameTheFile) {
    // An empty file name must appear in the message as the words for an unnamed file, as the
    // diskFull case shows.
    struct Case {
        int cause;
        const char* file;
        const char* message;
    } cases[] = {
        {CFileException::fileNotFound, "Z:\\a\\图.txt", "找不到 Z:\\a\\图.txt。"},
        {CFileException::badPath, "x", "x 包含无效的路径。"},
        {CFileException::diskFull, "", "访问 未命名文件 时磁盘已满。"},
        {CFileException::accessDenied, "f", "拒绝访问 f。"},
    };
    for (const Case& c : cases) {
        CFileException error(c.cause, -1, c.file);
        char message[256];
        // Starts at 77 so that the 0 checked below proves the call has written it.
        UINT help = 77;
        ASSERT_TRUE(error.GetErrorMessage(message, sizeof message, &help));
        EXPECT_STREQ(message, c.message);
        EXPECT_EQ(help, 0u);
    }

    // A short buffer cuts the text without splitting a two-byte character.
    CFileException error(CFileException::fileNotFound, -1, "a");
    char small[4];
    ASSERT_TRUE(error.GetErrorMessage(small, sizeof small));
    EXPECT_STREQ(small, "找"); // three bytes would split the second character
    // Cause 99 has no message: the call returns FALSE and must empty the buffer, which still holds
    // the text of the call before.
    CFileException unknown(99);
    EXPECT_FALSE(unknown.GetErrorMessage(small, sizeof small));
    EXPECT_STREQ(small, "");
}

TEST_F(FileTest, ReportErrorShowsTheMessageInABox) {
    // One answer for each of the two boxes, queued before the first ReportError shows its box and
    // waits for a reply.
    standin::UserStream::Get().Add(standin::Actions().Answer(IDOK).Answer(IDOK));
    try {
        CFile file(Path("absent.dat"), CFile::modeRead);
        ADD_FAILURE() << "no exception";
    } catch (CFileException* e) {
        EXPECT_EQ(e->ReportError(), IDOK);
        e->Delete();
    }
    CFileException unknown(99);
    // Without a message for its cause, the exception still shows a box, with a general text in
    // place of one naming the file.
    EXPECT_EQ(unknown.ReportError(MB_OK), IDOK);

    const auto& boxes = standin::ShownMessageBoxes();
    // An assertion, because the lines below index both entries.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "找不到 " + WindowsWorkPath("absent.dat") + "。");
    // The caller passed no type; the box is still expected with the exclamation icon.
    EXPECT_EQ(boxes[0].type, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(boxes[1].text, "没有可用的错误信息。");
    EXPECT_FALSE(standin::UserStream::Get().Failed()) << standin::UserStream::Get().FailureMessage();
}

} // namespace
