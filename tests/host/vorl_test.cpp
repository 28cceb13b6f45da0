// vorl.exe as a user runs it: a copy of the program in a folder of its own, with the probe library
// as its Toolbelt.dll and its own "vorl.pgp", run on scripts and drawings; the exit status, the
// transcript and the saved drawing tell what happened.
#include "host/dxf.h"

#include "host_test_support.h"

#include "standin/testroot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <fstream>

namespace host {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void WriteFile(const std::string& path, std::string_view text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
}

struct ProgramRun {
    int status = -1;
    std::string output;
    std::string errors;
};

class Vorl : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = sandbox_.WorkPath("host");
        fs::create_directories(folder_);
        fs::copy_file(std::string(VORL_HOST_DIR) + "/vorl.exe", folder_ + "/vorl.exe");
        fs::copy_file(PROBE_LIBRARY, folder_ + "/Toolbelt.dll");
        WriteFile(folder_ + "/vorl.pgp", "; [VORL Command Aliases]\r\n\r\nHI,*HELLO\r\n");
    }

    // Runs the copy with `arguments` (and `input` on standard input); the platform library comes
    // from the build's host folder.
    ProgramRun Start(const std::string& arguments, const std::string& input = {}) {
        std::string in = sandbox_.WorkPath("stdin.txt");
        std::string out = sandbox_.WorkPath("stdout.txt");
        std::string err = sandbox_.WorkPath("stderr.txt");
        WriteFile(in, input);
        std::string command = "cd '" + sandbox_.Work() + "' && LD_LIBRARY_PATH='" + VORL_HOST_DIR + "' '" +
                              folder_ + "/vorl.exe' " + arguments + " <'" + in + "' >'" + out + "' 2>'" +
                              err + "'";
        int raw = std::system(command.c_str());
        return ProgramRun{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(out), ReadFile(err)};
    }

    std::string Script(std::string_view name, std::string_view lines) {
        std::string path = sandbox_.WorkPath(name);
        WriteFile(path, lines);
        return path;
    }

    standin::TestRoot sandbox_;
    std::string folder_;
};

TEST_F(Vorl, RunsAScriptToItsEndAndSavesTheDrawing) {
    std::string script =
        Script("tour.scr", "::# the probe's commands, one through an alias\nHI\nCOUNT\nLINE\n");
    std::string saved = sandbox_.WorkPath("saved.dxf");
    std::string transcript = sandbox_.WorkPath("transcript.txt");
    ProgramRun run =
        Start("--script '" + script + "' --save '" + saved + "' --transcript '" + transcript + "'");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_THAT(run.output, HasSubstr("Hello from the probe."));
    std::string written = ReadFile(transcript);
    EXPECT_THAT(written, HasSubstr("Command: HI\nHello from the probe.\n"));
    EXPECT_THAT(written, HasSubstr("Counted 1."));
    std::string error;
    std::unique_ptr<Drawing> drawing = ReadDxfFile(saved, 1, &error);
    ASSERT_TRUE(drawing) << error;
    Slot line = drawing->LastEntity();
    ASSERT_NE(line, 0u);
    EXPECT_EQ(drawing->Object(line)->type(), "LINE");
}

TEST_F(Vorl, OpensTheDrawingsItIsGiven) {
    if (!testing::HaveFixtures())
        GTEST_SKIP() << "no shared fixtures at " << testing::FixtureFolder();
    std::string source = testing::FixtureFolder() + "/r2000-example.dxf";
    std::string saved = sandbox_.WorkPath("saved.dxf");
    ProgramRun run =
        Start("'" + source + "' --script '" + Script("line.scr", "LINE\n") + "' --save '" + saved + "'");
    ASSERT_EQ(run.status, 0) << run.errors;
    std::string error;
    std::unique_ptr<Drawing> before = ReadDxfFile(source, 1, &error);
    std::unique_ptr<Drawing> after = ReadDxfFile(saved, 2, &error);
    ASSERT_TRUE(before && after) << error;
    EXPECT_EQ(after->container(Drawing::kEntities).slots.size(),
              before->container(Drawing::kEntities).slots.size() + 1);
    std::optional<testing::Audit> audit = testing::AuditDxf(saved);
    if (audit) {
        EXPECT_EQ(audit->errors, 0) << audit->messages;
    }
}

TEST_F(Vorl, FailsWithTheReason) {
    std::string bad = sandbox_.WorkPath("bad.dxf");
    WriteFile(bad, "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nnot-a-number\n");
    struct Case {
        const char* what;
        std::string arguments;
        int status;
        const char* reason;
    };
    const Case cases[] = {
        {"unknown command", "--script '" + Script("typo.scr", "HELO\n") + "'", 1, "unknown command"},
        {"malformed drawing", "'" + bad + "' --script '" + Script("empty.scr", "") + "'", 1, "bad.dxf:8:"},
        {"missing drawing", "'" + sandbox_.WorkPath("none.dxf") + "'", 1, "none.dxf"},
        {"missing script", "--script '" + sandbox_.WorkPath("none.scr") + "'", 1, "none.scr"},
        {"bad script line", "--script '" + Script("bad.scr", "::frobnicate\n") + "'", 1, "bad.scr:1"},
        {"unknown option", "--colour red", 2, "unknown option --colour"},
        {"option without its file", "--save", 2, "--save needs a file"},
    };
    for (const Case& c : cases) {
        ProgramRun run = Start(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.what << ": " << run.errors;
        EXPECT_THAT(run.errors, HasSubstr(c.reason)) << c.what;
    }
}

TEST_F(Vorl, ReadsTheTerminalWithoutAScript) {
    ProgramRun run = Start("", "HI\n");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_THAT(run.output, HasSubstr("Hello from the probe."));
}

// The main job of the quick start: the program as built, on the sample drawing the build made,
// with the tour script.
TEST_F(Vorl, TheTourRunsOnTheSampleDrawing) {
    std::string saved = sandbox_.WorkPath("sample-saved.dxf");
    std::string command = "'" + std::string(VORL_HOST_DIR) + "/vorl.exe' '" + VORL_SAMPLE_DRAWING +
                          "' --script '" + VORL_SOURCE_DIR + "/examples/tour.scr' --save '" + saved +
                          "' >/dev/null 2>&1";
    int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0);
    std::string error;
    std::unique_ptr<Drawing> drawing = ReadDxfFile(saved, 1, &error);
    ASSERT_TRUE(drawing) << error;
    EXPECT_TRUE(drawing->FindBlock("DOOR"));
    EXPECT_NE(drawing->FindRecord(Table::Layer, "墙体"), 0u);
    // What the tour did: a green layer TOUR, current, with a line on it; the circle undone.
    Slot tour = drawing->FindRecord(Table::Layer, "TOUR");
    ASSERT_NE(tour, 0u);
    EXPECT_EQ(drawing->Object(tour)->Find(62)->integer(), 3);
    EXPECT_EQ(drawing->variables().Get(*FindVarDef("CLAYER")).text, "TOUR");
    const DbObject* last = drawing->Object(drawing->LastEntity());
    EXPECT_EQ(last->type(), "LINE");
    EXPECT_STREQ(last->layer(), "TOUR");
    std::optional<testing::Audit> audit = testing::AuditDxf(saved);
    if (audit) {
        EXPECT_EQ(audit->errors, 0) << audit->messages;
        EXPECT_EQ(audit->fixes, 0) << audit->messages;
    }
}

TEST_F(Vorl, RunsWithoutALibrary) {
    fs::remove(folder_ + "/Toolbelt.dll");
    std::string saved = sandbox_.WorkPath("new.dxf");
    ProgramRun run = Start("--script '" + Script("enter.scr", "\n::escape\n") + "' --save '" + saved + "'");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_THAT(run.output, HasSubstr("*Cancel*"));
    std::optional<testing::Audit> audit = testing::AuditDxf(saved);
    if (audit) {
        EXPECT_EQ(audit->errors, 0) << audit->messages;
        EXPECT_EQ(audit->fixes, 0) << audit->messages;
    }
}

} // namespace
} // namespace host
