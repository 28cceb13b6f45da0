// vorl.exe as a user runs it: a copy of the program in a folder of its own, with the probe library
// as its Toolbelt.dll and its own "vorl.pgp", run on scripts and drawings; the exit status, the
// transcript and the saved drawing tell what happened.
#include "host/dxf.h"

#include "host_test_support.h"

#include "standin/testfiles.h"
#include "standin/testroot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

namespace host {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

// Binary mode keeps line ends as the caller wrote them, such as the "\r\n" of the alias file. An
// existing file is replaced, and the stream closes on return, so a program started afterwards
// reads the complete text.
void WriteFile(const std::string& path, std::string_view text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
}

struct ProgramRun {
    // Stays -1 unless a normal exit supplies a status, so it cannot be mistaken for an exit code,
    // which is 0 to 255.
    int status = -1;
    std::string output;
    std::string errors;
};

// GoogleTest builds a new fixture object for each test, so a test may change its copy of the
// program folder, as RunsWithoutALibrary does, without touching the next one.
class Vorl : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = sandbox_.WorkPath("host");
        fs::create_directories(folder_);
        // This form of copy_file throws when the source is missing or the target exists, so a
        // broken setup fails here and not later as a puzzling exit status.
        fs::copy_file(std::string(VORL_HOST_DIR) + "/vorl.exe", folder_ + "/vorl.exe");
        fs::copy_file(PROBE_LIBRARY, folder_ + "/Toolbelt.dll");
        // Scripts that type HI depend on this alias; the greeting they look for comes from HELLO.
        WriteFile(folder_ + "/vorl.pgp", "; [VORL Command Aliases]\r\n\r\nHI,*HELLO\r\n");
    }

    // Runs the copy with `arguments` (and `input` on standard input); the platform library comes
    // from the build's host folder.
    ProgramRun Start(const std::string& arguments, const std::string& input = {}) {
        // These three files are reused by each Start of a test, which is why their contents are
        // read into the returned ProgramRun before another run can overwrite them.
        std::string in = sandbox_.WorkPath("stdin.txt");
        std::string out = sandbox_.WorkPath("stdout.txt");
        std::string err = sandbox_.WorkPath("stderr.txt");
        // Written even when `input` is empty: the program then meets the end of its input at once
        // and does not wait on the terminal the tests run from.
        WriteFile(in, input);
        // The line goes through the shell. `arguments` is inserted as it stands, so callers put
        // single quotes round their paths, and no path may itself contain one. The library path is
        // set for this one command, and && keeps the program from starting if the folder cannot be
        // entered.
        std::string command = "cd '" + sandbox_.Work() + "' && LD_LIBRARY_PATH='" + VORL_HOST_DIR + "' '" +
                              folder_ + "/vorl.exe' " + arguments + " <'" + in + "' >'" + out + "' 2>'" +
                              err + "'";
        // std::system returns a wait status and not the exit code, so it must be unpacked: on
        // Linux a raw 256 is exit status 1.
        int raw = std::system(command.c_str());
        return ProgramRun{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, standin::FileText(out),
                          standin::FileText(err)};
    }

    // Using a name again within a test replaces the earlier script. The returned path is unquoted;
    // the caller adds the quotes when building the arguments.
    std::string Script(std::string_view name, std::string_view lines) {
        std::string path = sandbox_.WorkPath(name);
        WriteFile(path, lines);
        return path;
    }

    standin::TestRoot sandbox_;
    std::string folder_;
};

TEST_F(Vorl, RunsAScriptToItsEndAndSavesTheDrawing) {
    // The line starting with "::#" is a remark to the script reader. LINE comes last so that the
    // newest entity of the saved drawing is the one checked below.
    std::string script =
        Script("tour.scr", "::# the probe's commands, one through an alias\nHI\nCOUNT\nLINE\n");
    std::string saved = sandbox_.WorkPath("saved.dxf");
    std::string transcript = sandbox_.WorkPath("transcript.txt");
    ProgramRun run =
        Start("--script '" + script + "' --save '" + saved + "' --transcript '" + transcript + "'");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_THAT(run.output, HasSubstr("Hello from the probe."));
    std::string written = standin::FileText(transcript);
    // The transcript shows the alias as it was typed, HI, followed by the output of the command it
    // stands for.
    EXPECT_THAT(written, HasSubstr("Command: HI\nHello from the probe.\n"));
    EXPECT_THAT(written, HasSubstr("Counted 1."));
    std::string error;
    std::unique_ptr<Drawing> drawing = ReadDxfFile(saved, 1, &error);
    ASSERT_TRUE(drawing) << error;
    Slot line = drawing->LastEntity();
    // Slot 0 means no entity, so the test must stop here before the slot is looked up.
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
    // Compares slots, which may include erased entities, and not live objects; one LINE in the
    // script must add exactly one to what the source file gave.
    EXPECT_EQ(after->container(Drawing::kEntities).slots.size(),
              before->container(Drawing::kEntities).slots.size() + 1);
    // The audit is optional: when no result comes back, the test rests on the checks above.
    std::optional<testing::Audit> audit = testing::AuditDxf(saved);
    if (audit) {
        EXPECT_EQ(audit->errors, 0) << audit->messages;
    }
}

TEST_F(Vorl, FailsWithTheReason) {
    std::string bad = sandbox_.WorkPath("bad.dxf");
    // The bad value stands on the eighth line of this text, after four lines for the section, two
    // for LINE and the group code 10, which is why the case below expects "bad.dxf:8:".
    WriteFile(bad, "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nnot-a-number\n");
    // Status 1 goes with a command line that was understood but whose script or drawing failed;
    // status 2 goes with a command line that is itself wrong. `reason` is looked for as a part of
    // the error output, so it holds just the telling words.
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
    // With no --script the commands come from standard input, and running out of input after HI
    // must count as a normal end with status 0.
    ProgramRun run = Start("", "HI\n");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_THAT(run.output, HasSubstr("Hello from the probe."));
}

// The main job of the quick start: the program as built, on the sample drawing the build made,
// with the tour script.
TEST_F(Vorl, TheTourRunsOnTheSampleDrawing) {
    std::string saved = sandbox_.WorkPath("sample-saved.dxf");
    // Unlike Start, this copies nothing, sets no library path and stays in the current folder, so
    // the built program has to start as it lies. Its output is thrown away, which leaves the exit
    // status and the saved drawing as evidence.
    std::string command = "'" + std::string(VORL_HOST_DIR) + "/vorl.exe' '" + VORL_SAMPLE_DRAWING +
                          "' --script '" + VORL_SOURCE_DIR + "/examples/tour.scr' --save '" + saved +
                          "' >/dev/null 2>&1";
    int raw = std::system(command.c_str());
    // WEXITSTATUS has a meaning only after a normal exit, so this has to be settled first.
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
    // Group 62 holds a layer's colour number in DXF, and 3 is green. A layer that is off has the
    // number negated, so the exact 3 also shows that TOUR is on.
    EXPECT_EQ(drawing->Object(tour)->Find(62)->integer(), 3);
    EXPECT_EQ(drawing->variables().Get(*FindVarDef("CLAYER")).text, "TOUR");
    // If the undone circle still stood after the line, it would turn up here as the last entity.
    const DbObject* last = drawing->Object(drawing->LastEntity());
    EXPECT_EQ(last->type(), "LINE");
    // layer() is compared as a C string, so the contents count and not the pointers.
    EXPECT_STREQ(last->layer(), "TOUR");
    std::optional<testing::Audit> audit = testing::AuditDxf(saved);
    if (audit) {
        EXPECT_EQ(audit->errors, 0) << audit->messages;
        // Repairs count as failures here too, which is stricter than the test on the shared
        // fixture, where errors alone are judged.
        EXPECT_EQ(audit->fixes, 0) << audit->messages;
    }
}

TEST_F(Vorl, RunsWithoutALibrary) {
    // SetUp has already put the library in place, so it is taken away again before the start.
    fs::remove(folder_ + "/Toolbelt.dll");
    std::string saved = sandbox_.WorkPath("new.dxf");
    // The script is a bare Enter and an escape, neither of which needs a command from the library;
    // the drawing saved afterwards is a new one with nothing drawn by the script.
    ProgramRun run = Start("--script '" + Script("enter.scr", "\n::escape\n") + "' --save '" + saved + "'");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_THAT(run.output, HasSubstr("*Cancel*"));
    std::optional<testing::Audit> audit = testing::AuditDxf(saved);
    if (audit) {
        EXPECT_EQ(audit->errors, 0) << audit->messages;
        EXPECT_EQ(audit->fixes, 0) << audit->messages;
    }
}

// A small drawing of one line, with handles, as a file of the sandbox.
std::string LineDrawing(standin::TestRoot& sandbox, const std::string& name) {
    const std::string path = sandbox.WorkPath(name);
    // The line runs from (0,0,0) to (5,0,0) on layer 0 and has the handle 2F, which the terminal
    // test picks. $HANDSEED, the next free handle, is hexadecimal 100 and must stay above 2F, or
    // new entities could be given a handle already in use.
    WriteFile(path, "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$HANDSEED\n  5\n100\n"
                    "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  5\n2F\n  8\n0\n 10\n0\n 20\n0\n"
                    " 30\n0\n 11\n5\n 21\n0\n 31\n0\n  0\nENDSEC\n  0\nEOF\n");
    return path;
}

// An unreadable or missing file counts as 0 lines, so callers expect a number above 0 to prove
// that the file was written and can be read.
std::size_t LineCount(const std::string& path) {
    std::string error;
    std::unique_ptr<Drawing> drawing = ReadDxfFile(path, 1, &error);
    if (!drawing)
        return 0;
    std::size_t lines = 0;
    // The container can still list erased entities, so they are left out of the count.
    for (Slot slot : drawing->container(Drawing::kEntities).slots)
        if (drawing->Object(slot)->type() == "LINE" && !drawing->Object(slot)->erased())
            ++lines;
    return lines;
}

// What --save, --transcript and --script name is checked before anything runs.
TEST_F(Vorl, FilesThatCannotBeWrittenAreRefusedAtStart) {
    const std::string work = sandbox_.Work();
    const std::string readOnly = sandbox_.WorkPath("read-only.dxf");
    WriteFile(readOnly, "kept");
    // The file exists and is readable, so a refusal can come from the missing write permission
    // alone.
    chmod(readOnly.c_str(), 0444);
    const std::string pipe = sandbox_.WorkPath("pipe");
    // Opening a pipe can block until its other end is opened, so the program has to look at the
    // kind of file first; a run that tried to open it could hang the test.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    const std::string dangling = sandbox_.WorkPath("dangling.dxf");
    // The link itself exists while its target's folder does not, which sets this case apart from a
    // plain missing folder.
    fs::create_symlink(sandbox_.WorkPath("nowhere/target.dxf"), dangling);
    const std::string script = Script("hi.scr", "HI\n");
    struct Case {
        std::string arguments;
        std::string reason;
    };
    const Case cases[] = {
        {"--save '" + work + "/none/out.dxf'",
         "--save '" + work + "/none/out.dxf': the folder does not exist"},
        {"--save '" + work + "'", "it is a folder"},
        {"--save '" + readOnly + "'", "permission denied"},
        {"--save ''", "--save '': the name is empty"},
        {"--save '" + pipe + "'", "it is not a regular file"},
        {"--save /dev/null", "it is not a regular file"},
        {"--save '" + dangling + "'", "it is a link to nothing"},
        {"--transcript '" + pipe + "'", "--transcript '" + pipe + "': it is not a regular file"},
        {"--transcript ''", "the name is empty"},
        {"--script '" + pipe + "'", "--script '" + pipe + "': it is not a regular file"},
        {"--script ''", "the name is empty"},
    };
    for (const Case& c : cases) {
        // rfind with position 0 asks whether the text starts with "--script". Such rows bring
        // their own script; the others get hi.scr, whose greeting would appear in the output if
        // anything had run before the refusal.
        const std::string arguments =
            c.arguments.rfind("--script", 0) == 0 ? c.arguments : "--script '" + script + "' " + c.arguments;
        ProgramRun run = Start(arguments);
        EXPECT_EQ(run.status, 1) << c.arguments;
        EXPECT_THAT(run.errors, HasSubstr(c.reason)) << c.arguments;
        EXPECT_THAT(run.output, ::testing::Not(HasSubstr("Hello from the probe.")))
            << c.arguments << ": nothing ran";
    }
    // Looked at after the whole table, so no case may have replaced the file, the pipe or the
    // link. is_symlink examines the link itself and does not follow it.
    EXPECT_EQ(standin::FileText(readOnly), "kept");
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_TRUE(fs::is_symlink(dangling));
}

TEST_F(Vorl, ASaveRefusedAtItsLastStepKeepsTheTargetAndSaysWhy) {
    const std::string target = sandbox_.WorkPath("kept.dxf");
    WriteFile(target, "the old drawing");
    // The line after FAILSAVE is that command's input, so it is told the same path that --save
    // names.
    const std::string script = Script("fail.scr", "LINE\nFAILSAVE\n" + target + "\n");
    ProgramRun run = Start("--script '" + script + "' --save '" + target + "'");
    EXPECT_NE(run.status, 0);
    EXPECT_THAT(run.errors, HasSubstr(target));
    EXPECT_THAT(run.errors, HasSubstr("permission denied"));
    EXPECT_EQ(standin::FileText(target), "the old drawing");
    // A leftover would have a name starting with ".kept.dxf". rfind with position 0 gives 0 for
    // such a name and npos for others; the target "kept.dxf" passes because it lacks the leading
    // dot.
    for (const fs::directory_entry& entry : fs::directory_iterator(sandbox_.Work()))
        EXPECT_EQ(entry.path().filename().string().rfind(".kept.dxf", 0), std::string::npos)
            << entry.path() << ": no temporary is left beside the target";
}

// --save once per drawing saves each; a single --save with several drawings saves the active one
// and names the others that changed.
TEST_F(Vorl, SeveralDrawingsAreSavedOncePerSaveAndUnsavedChangesAreNamed) {
    const std::string a = LineDrawing(sandbox_, "a.dxf");
    const std::string b = LineDrawing(sandbox_, "b.dxf");
    const std::string outA = sandbox_.WorkPath("out-a.dxf");
    const std::string outB = sandbox_.WorkPath("out-b.dxf");
    // The drawing named last, b.dxf, is active at the start and gets the first LINE; after the
    // switch a.dxf gets two. With the line each began with, a.dxf ends at 3 and b.dxf at 2. The
    // --save names are matched to the drawings in the order given.
    const std::string script = Script("both.scr", "LINE\n::switch a.dxf\nLINE\nLINE\n");
    ProgramRun run = Start("'" + a + "' '" + b + "' --script '" + script + "' --save '" + outA +
                           "' --save '" + outB + "'");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(LineCount(outA), 3u);
    EXPECT_EQ(LineCount(outB), 2u);

    // Removed so that the count of 3 below cannot come from the file of the first run.
    fs::remove(outA);
    run = Start("'" + a + "' '" + b + "' --script '" + script + "' --save '" + outA + "'");
    // The active drawing is saved, yet the status is 1 because the change to b.dxf is lost.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(LineCount(outA), 3u) << "the active drawing is saved";
    EXPECT_THAT(run.errors, HasSubstr("changes to b.dxf were not saved"));
    EXPECT_THAT(run.errors, ::testing::Not(HasSubstr("changes to a.dxf")));

    // A drawing that did not change needs no word.
    run = Start("'" + a + "' '" + b + "' --script '" + Script("a.scr", "::switch a.dxf\nLINE\n") +
                "' --save '" + outA + "'");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");

    run = Start("'" + a + "' '" + b + "' --save '" + outA + "' --save '" + outB + "' --save '" + outB + "'");
    // More saves than drawings is a mistake in the command line, hence 2 and not 1.
    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.errors, HasSubstr("--save is given 3 times for 2 drawings"));
}

// A script that went astray leaves the target as it was; the transcript says why.
TEST_F(Vorl, AScriptThatWentAstraySavesNothing) {
    const std::string saved = sandbox_.WorkPath("kept.dxf");
    WriteFile(saved, "the old drawing");
    const std::string transcript = sandbox_.WorkPath("transcript.txt");
    // HELO is an unknown command, and ERASE1 is left waiting at its prompt when the script ends.
    // The LINE in the first two scripts has already changed the drawing, so a save that went ahead
    // would show in the target.
    for (const char* lines : {"LINE\nHELO\n", "LINE\n::click 1\n", "ERASE1\n"}) {
        ProgramRun run = Start("--script '" + Script("astray.scr", lines) + "' --save '" + saved +
                               "' --transcript '" + transcript + "'");
        EXPECT_EQ(run.status, 1) << lines;
        EXPECT_EQ(standin::FileText(saved), "the old drawing") << lines;
        // No drawing is named on the command line, so the message speaks of Drawing1.dwg. The
        // transcript has to be written even though the drawing is not.
        EXPECT_THAT(standin::FileText(transcript),
                    HasSubstr("*** Drawing1.dwg was not saved to " + saved + ": the script went astray"))
            << lines;
    }
}

// A drawing on the command line is found as "::open" finds it.
TEST_F(Vorl, ADrawingIsFoundByAWindowsPathAndInAnyLetterCase) {
    const std::string drawing = LineDrawing(sandbox_, "Plan.dxf");
    const std::string saved = sandbox_.WorkPath("saved.dxf");
    // A path such as /tmp/x/PLAN.DXF becomes Z:\\tmp\\x\\PLAN.DXF, while the file on disk is
    // Plan.dxf. Start's callers quote with single quotes, inside which the shell leaves
    // backslashes alone.
    std::string windows = "Z:" + sandbox_.WorkPath("PLAN.DXF");
    for (char& c : windows)
        if (c == '/')
            c = '\\';
    for (const std::string& name : {windows, sandbox_.WorkPath("plan.DXF")}) {
        ProgramRun run =
            Start("'" + name + "' --script '" + Script("line.scr", "LINE\n") + "' --save '" + saved + "'");
        EXPECT_EQ(run.status, 0) << name << ": " << run.errors;
        EXPECT_EQ(LineCount(saved), 2u) << name;
    }
}

// vorl.exe at a terminal, driven through a pseudo-terminal as a user types.
class VorlAtTheTerminal : public Vorl {
protected:
    // A failed ASSERT can end a test while the program still runs, so it is killed and then waited
    // for, which keeps it from staying behind as a zombie. Finish resets child_ to -1, so a
    // process already waited for is not signalled again.
    void TearDown() override {
        if (child_ > 0) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        if (master_ >= 0)
            close(master_);
    }

    // Starts the program directly and not through a shell, so arguments are passed as they are and
    // need no quotes. A failed ASSERT in here returns from this helper alone; the test itself goes
    // on.
    void Launch(const std::vector<std::string>& arguments) {
        std::vector<std::string> words = {folder_ + "/vorl.exe"};
        words.insert(words.end(), arguments.begin(), arguments.end());
        const std::string library = std::string("LD_LIBRARY_PATH=") + VORL_HOST_DIR;
        // The child gets the new terminal as its standard input, output and error, while the test
        // keeps the other end in master_. The null arguments leave the terminal's settings at the
        // system defaults.
        child_ = forkpty(&master_, nullptr, nullptr, nullptr);
        ASSERT_GE(child_, 0);
        // The child is a copy of the test process and must not return into GoogleTest. If it
        // cannot become the program it leaves by _exit, which skips exit handlers and does not
        // flush output buffers inherited from the parent.
        if (child_ == 0) {
            std::vector<char*> argv;
            for (std::string& word : words)
                argv.push_back(word.data());
            // execv finds the end of the arguments by this null pointer. The others point into
            // `words`, which must not change after they are taken.
            argv.push_back(nullptr);
            // putenv keeps the pointer and does not copy the text, so `library` has to live until
            // execv replaces the process.
            putenv(const_cast<char*>(library.c_str()));
            if (chdir(sandbox_.Work().c_str()) != 0)
                _exit(126);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }

    // Reads what the program shows until `text` has appeared since the last call; false after ten
    // seconds without it.
    bool WaitFor(const std::string& text) {
        for (;;) {
            // Searches the collected text and not the latest chunk, so a prompt that arrives as
            // "Comm" and "and: " is still found.
            const std::size_t found = shown_.find(text, from_);
            if (found != std::string::npos) {
                // Moves past the match so that the next wait needs new output. Without this, the
                // first "Command: " would satisfy each later wait for it, and keys would be sent
                // too early.
                from_ = found + text.size();
                return true;
            }
            pollfd poll_fd{master_, POLLIN, 0};
            // The ten seconds start anew with each chunk that arrives, so they limit the silence
            // and not the whole wait.
            if (poll(&poll_fd, 1, 10000) <= 0)
                return false;
            char buffer[4096];
            // On Linux this read fails once the program has gone and its end of the terminal is
            // closed, so an error is taken as the end of the output.
            const ssize_t got = read(master_, buffer, sizeof buffer);
            if (got <= 0)
                return false;
            shown_.append(buffer, static_cast<std::size_t>(got));
        }
    }

    // Bytes written here reach the program as typed keys, control characters included. The
    // terminal may echo them into shown_, so a test should not wait for text that it has just
    // sent.
    void Send(const std::string& keys) {
        ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    int Finish() {
        int raw = 0;
        // WNOHANG lets the loop go on reading while the program shuts down; a plain wait could
        // lock up if the program were blocked writing to a full terminal buffer. What is read is
        // kept for failure messages.
        for (int i = 0; i < 100 && waitpid(child_, &raw, WNOHANG) == 0; ++i) {
            char buffer[4096];
            pollfd poll_fd{master_, POLLIN, 0};
            const ssize_t got = poll(&poll_fd, 1, 100) > 0 ? read(master_, buffer, sizeof buffer) : 0;
            if (got > 0)
                shown_.append(buffer, static_cast<std::size_t>(got));
        }
        child_ = -1;
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

    pid_t child_ = -1;
    int master_ = -1;
    std::string shown_;
    // Where the next WaitFor begins searching in shown_; the text before it has been accounted
    // for.
    std::size_t from_ = 0;
};

TEST_F(VorlAtTheTerminal, ShowsEachPromptFirstSurvivesRefusalsEscapeAndCtrlCAndSaves) {
    const std::string drawing = LineDrawing(sandbox_, "plan.dxf");
    const std::string saved = sandbox_.WorkPath("saved.dxf");
    Launch({drawing, "--save", saved});
    // Nothing is typed until the prompt shows.
    ASSERT_TRUE(WaitFor("Command: ")) << shown_;
    Send("ERASE1\n");
    ASSERT_TRUE(WaitFor("Object to erase: ")) << shown_;
    // The drawing has no such handle. The refusal must leave ERASE1 active, which shows in its
    // prompt coming back and not "Command: ".
    Send("::pick FFFFFF\n");
    ASSERT_TRUE(WaitFor("(no entity of the drawing has that handle)")) << shown_;
    ASSERT_TRUE(WaitFor("Object to erase: ")) << shown_;
    // The newline goes along because a terminal in its default mode hands input over by lines.
    Send("\x1B\n");
    ASSERT_TRUE(WaitFor("*Cancel*")) << shown_;
    ASSERT_TRUE(WaitFor("Command: ")) << shown_;
    Send("ERASE1\n");
    ASSERT_TRUE(WaitFor("Object to erase: ")) << shown_;
    Send("\x03"); // Ctrl-C
    ASSERT_TRUE(WaitFor("*Cancel*")) << shown_;
    ASSERT_TRUE(WaitFor("Command: ")) << shown_;
    // Both cancelled attempts must have left the line in place, or there would be nothing for this
    // third one to pick.
    Send("ERASE1\n");
    ASSERT_TRUE(WaitFor("Object to erase: ")) << shown_;
    Send("::pick 2F\n");
    ASSERT_TRUE(WaitFor("Erased.")) << shown_;
    ASSERT_TRUE(WaitFor("Command: ")) << shown_;
    Send("LINE\n");
    ASSERT_TRUE(WaitFor("Command: ")) << shown_;
    // At the start of a line, in the default mode, this key gives end of file and not a character.
    Send("\x04"); // Ctrl-D ends the session
    // The wait for the exit comes before the file is read, since --save writes at the end of the
    // session.
    EXPECT_EQ(Finish(), 0) << shown_;
    // One line to begin with, less the one erased, plus the one drawn makes 1. A count of 2 would
    // mean that the erasure was not saved, and 0 that the new line is missing or the file cannot
    // be read.
    EXPECT_EQ(LineCount(saved), 1u) << "the picked line erased, the probe's line made";
}

} // namespace
} // namespace host
