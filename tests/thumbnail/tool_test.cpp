// thumbnail.exe end to end: registration, the file browser's way to a thumbnail, the bitmap file
// it writes and its exit statuses. Each test has a stand-in root of its own, which the program
// inherits.
#include <windows.h>

#include "drawing_builder.h"
#include "standin/testfixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Status -1 stands for a run without an exit status: no pipe could be made, or a signal ended the
// program.
struct ToolRun {
    int status = -1;
    std::string output;
};

// Runs thumbnail.exe with the arguments; its standard output and error together.
ToolRun RunTool(const std::vector<std::string>& args) {
    std::string program = std::string(VORL_HOST_DIR) + "/thumbnail.exe";
    std::vector<char*> argv;
    argv.push_back(program.data());
    // execv wants writable strings, and argv only points into program and these copies, so both
    // must stay unchanged until the child has called it.
    std::vector<std::string> copies = args;
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], 1);
        dup2(pipeEnds[1], 2);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails. 127 is the shell's status for a command that cannot be
        // run and differs from the 0, 1 and 2 the tests expect; _exit keeps the child from running
        // the test program's exit handlers.
        _exit(127);
    }
    // While the parent holds a write end, the read loop below would never see the end of the
    // output.
    close(pipeEnds[1]);
    ToolRun run;
    char buffer[512];
    ssize_t count;
    // Reads to the end before waitpid: a program that fills the pipe would otherwise block while
    // the parent waits for it.
    while ((count = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        run.output.append(buffer, size_t(count));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A file that cannot be opened gives an empty vector, so callers check the size before reading
// headers from it.
std::vector<BYTE> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const std::string kServer = std::string(VORL_HOST_DIR) + "/DwgPeek.dll";

// Built on PlatformTest and not on ServerTest: the server is loaded by thumbnail.exe, never by
// this process.
class ToolTest : public standin::PlatformTest {
protected:
    // A drawing whose preview is the coordinate bitmap of the size (none for width 0).
    std::string WriteDrawing(const std::string& name, LONG width = 180, LONG height = 110) {
        testdrawing::DrawingBytes d;
        // This entry is there for every drawing, so width 0 gives a directory that has an entry
        // but no preview, rather than an empty one.
        std::vector<testdrawing::Entry> entries = {{1, 0x40, 16}};
        if (width > 0) {
            std::vector<BYTE> preview = testdrawing::CoordinatePreview(width, height).Packed();
            entries.push_back({2, d.Add(preview), DWORD(preview.size())});
        }
        d.AddDirectory(entries);
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before the program opens it.
        std::ofstream(WorkPath(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(d.bytes.data()), std::streamsize(d.bytes.size()));
        return WorkPath(name);
    }

    // A failed assertion leaves only this helper; the test goes on and fails at its own status
    // check.
    void Register() {
        ToolRun run = RunTool({"--register", kServer});
        ASSERT_EQ(run.status, 0) << run.output;
    }
};

TEST_F(ToolTest, UsageErrorsExitWith2) {
    // Among them a drawing without an output name, three names without --out, and --out with a
    // folder but no drawing.
    const std::vector<std::vector<std::string>> usages = {
        {},        {"--register"},      {"only.dwg"},     {"a.dwg", "b.bmp", "c"},
        {"--out"}, {"--out", "folder"}, {"--bogus", "x"},
    };
    for (const auto& args : usages) {
        ToolRun run = RunTool(args);
        EXPECT_EQ(run.status, 2) << args.size() << " arguments";
        EXPECT_NE(run.output.find("usage:"), std::string::npos) << run.output;
    }
    // The drawing itself exists, which leaves the folder as the only thing to complain about.
    ToolRun missingFolder = RunTool({"--out", WorkPath("nowhere"), WriteDrawing("a.dwg")});
    EXPECT_EQ(missingFolder.status, 2);
    EXPECT_NE(missingFolder.output.find("not a folder"), std::string::npos) << missingFolder.output;
    ToolRun missingServer = RunTool({"--register", WorkPath("NoSuch.dll")});
    EXPECT_EQ(missingServer.status, 2) << missingServer.output;
}

TEST_F(ToolTest, WithoutARegisteredExtractorItExitsWith2) {
    ToolRun run = RunTool({WriteDrawing("plan.dwg"), WorkPath("plan.bmp")});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("no thumbnail extractor is registered"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(WorkPath("plan.bmp")));
}

TEST_F(ToolTest, WritesTheThumbnailAsA24BitBottomUpBitmap) {
    Register();
    ToolRun run = RunTool({WriteDrawing("plan.dwg"), WorkPath("plan.bmp")});
    ASSERT_EQ(run.status, 0) << run.output;
    std::vector<BYTE> file = ReadAll(WorkPath("plan.bmp"));
    // 14 bytes of file header and 40 of info header; the copies below would run past a shorter
    // file.
    ASSERT_GE(file.size(), 54u);
    BITMAPFILEHEADER fileHeader;
    BITMAPINFOHEADER header;
    std::memcpy(&fileHeader, file.data(), sizeof fileHeader);
    std::memcpy(&header, file.data() + sizeof fileHeader, sizeof header);
    // The file header is packed: its fields are copied before they are compared.
    const WORD type = fileHeader.bfType;
    const DWORD offset = fileHeader.bfOffBits, size = fileHeader.bfSize;
    // The letters "BM" read as a little-endian word.
    EXPECT_EQ(type, 0x4D42);
    EXPECT_EQ(offset, 54u);
    EXPECT_EQ(size, file.size());
    EXPECT_EQ(header.biWidth, 100);
    EXPECT_EQ(header.biHeight, 100) << "positive: bottom-up";
    EXPECT_EQ(header.biBitCount, 24);
    EXPECT_EQ(header.biCompression, DWORD(BI_RGB));
    // 100 pixels of 3 bytes make 300 a row, already a multiple of four, so rows carry no padding
    // and the file has 30054 bytes.
    ASSERT_EQ(file.size(), 54u + 300u * 100u);
    // Row r of the file is row 99 - r of the thumbnail, which is the preview's square at (40, 5).
    for (LONG stored = 0; stored < 100; ++stored)
        for (LONG column = 0; column < 100; ++column) {
            // Bytes are stored blue, green, red. The square is centred in the 180 by 110 preview:
            // (180 - 100) / 2 = 40 and (110 - 100) / 2 = 5. For stored row 0 and column 10 the
            // offset is 84, the thumbnail row is 99, and red is 50, green 104.
            const BYTE* pixel = file.data() + 54 + size_t(stored) * 300 + size_t(column) * 3;
            LONG row = 99 - stored;
            ASSERT_EQ(pixel[2], BYTE(40 + column)) << column << ", " << row;
            ASSERT_EQ(pixel[1], BYTE(5 + row)) << column << ", " << row;
            ASSERT_EQ(pixel[0], 7);
        }
}

TEST_F(ToolTest, ADrawingWithoutThumbnailExitsWith1AndLeavesTheOutputAlone) {
    Register();
    // An earlier file under the output name shows whether the program touches it before it has a
    // thumbnail.
    std::ofstream(WorkPath("none.bmp")) << "kept";
    ToolRun run = RunTool({WriteDrawing("none.dwg", 0), WorkPath("none.bmp")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("no thumbnail"), std::string::npos) << run.output;
    EXPECT_EQ(ReadAll(WorkPath("none.bmp")), (std::vector<BYTE>{'k', 'e', 'p', 't'}));
}

// A drawing that is missing or cannot be read is an error naming the file, not a drawing without
// thumbnail; the others are still done.
TEST_F(ToolTest, ADrawingThatCannotBeReadIsAnErrorNamingIt) {
    Register();
    std::filesystem::create_directory(WorkPath("folder.dwg"));
    // Nobody writes to this pipe, so a plain blocking open for reading would hang the program, and
    // RunTool with it.
    ASSERT_EQ(mkfifo(WorkPath("pipe.dwg").c_str(), 0644), 0);
    for (const char* name : {"missing.dwg", "folder.dwg", "pipe.dwg"}) {
        SCOPED_TRACE(name);
        ToolRun run = RunTool({WorkPath(name), WorkPath("out.bmp")});
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.output.find("thumbnail: " + WorkPath(name) + ": cannot be read"), std::string::npos)
            << run.output;
        // The message that goes with status 1 must not appear for a file that was never read.
        EXPECT_EQ(run.output.find("no thumbnail"), std::string::npos) << run.output;
        EXPECT_FALSE(std::filesystem::exists(WorkPath("out.bmp")));
    }
    std::filesystem::create_directory(WorkPath("thumbs"));
    // The missing drawing comes first and the good one last, so wide.bmp exists only if the
    // program carries on after both kinds of failure.
    ToolRun several = RunTool({"--out", WorkPath("thumbs"), WorkPath("missing.dwg"),
                               WriteDrawing("none.dwg", 0), WriteDrawing("wide.dwg")});
    EXPECT_EQ(several.status, 2) << "the error outweighs the drawing without thumbnail";
    EXPECT_TRUE(std::filesystem::exists(WorkPath("thumbs/wide.bmp")));
}

// HRESULTs are printed as their 32 bits.
TEST_F(ToolTest, AFailedRegistrationCallPrintsItsResultInEightDigits) {
    // Nothing is registered in this test's root, so the call gives TYPE_E_LIBNOTREGISTERED,
    // 0x8002801D, which is negative as a signed number.
    ToolRun run = RunTool({"--unregister", kServer});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("DllUnregisterServer failed (0x8002801D)"), std::string::npos) << run.output;
}

TEST_F(ToolTest, OutWritesOneBitmapPerDrawing) {
    Register();
    std::filesystem::create_directory(WorkPath("thumbs"));
    ToolRun run = RunTool({"--out", WorkPath("thumbs"), WriteDrawing("wide.dwg"),
                           WriteDrawing("small.dwg", 30, 20), WriteDrawing("none.dwg", 0)});
    EXPECT_EQ(run.status, 1) << "one drawing gave none";
    std::vector<BYTE> wide = ReadAll(WorkPath("thumbs/wide.bmp"));
    std::vector<BYTE> small = ReadAll(WorkPath("thumbs/small.bmp"));
    ASSERT_GE(wide.size(), 54u);
    ASSERT_GE(small.size(), 54u);
    LONG wideSide = 0, smallSide = 0;
    // biWidth lies at offset 18: 14 bytes of file header, then the 4 bytes of biSize.
    std::memcpy(&wideSide, wide.data() + 18, 4);
    std::memcpy(&smallSide, small.data() + 18, 4);
    EXPECT_EQ(wideSide, 100);
    // The side is the preview's shorter one, up to 100: 20 for 30 by 20, and 100 for 180 by 110.
    EXPECT_EQ(smallSide, 20);
    EXPECT_FALSE(std::filesystem::exists(WorkPath("thumbs/none.bmp")));
}

TEST_F(ToolTest, ARealDrawingAfterRegistrationAndNoneAfterUnregistration) {
    const std::string drawing = std::string(VORL_SHARED_DIR) + "/fixtures/dwg/r2000-line.dwg";
    // Without the shared fixture the test is skipped, not failed.
    if (!std::filesystem::exists(drawing))
        GTEST_SKIP() << "no real drawing at " << drawing << "; skipped";
    Register();
    ToolRun run = RunTool({drawing, WorkPath("line.bmp")});
    ASSERT_EQ(run.status, 0) << run.output;
    std::vector<BYTE> file = ReadAll(WorkPath("line.bmp"));
    EXPECT_EQ(file.size(), 54u + 300u * 100u);
    ToolRun unregistered = RunTool({"--unregister", kServer});
    EXPECT_EQ(unregistered.status, 0) << unregistered.output;
    // A fresh output name, since line.bmp is left from the first run and would prove nothing.
    run = RunTool({drawing, WorkPath("again.bmp")});
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_FALSE(std::filesystem::exists(WorkPath("again.bmp")));
}

} // namespace
