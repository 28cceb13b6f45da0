/*
 * These tests drive whole-file replacement in three ways: through a FileReplacement object,
 * through the one-call ReplaceFileContents, and through the Win32 handle calls. New content
 * gathers in a temporary beside the target and takes its place at Commit or CloseHandle. Until
 * then, and after a failure, the target must keep its old bytes. Most checks therefore come in
 * pairs, the target's content and then the exact list of names in the sandbox's work folder.
 * Faults are armed per path before the operation that is meant to hit them.
 */
#include <windows.h>

#include "files_testing.h"
#include "standin/filefaults.h"
#include "standin/replacefile.h"
#include "standin/testfixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace {

using files_testing::Exists;
using files_testing::FolderEntries;
using files_testing::ReadBytes;
using files_testing::WriteBytes;
using standin::FileOperation;

class ReplaceTest : public standin::PlatformTest {
protected:
    // Tests compare this with an exact set of names, so a leftover temporary shows up as an extra
    // entry. Dot files are listed too, which matters because the temporaries start with a dot.
    std::set<std::string> Entries() const { return FolderEntries(Sandbox().Work()); }
};

TEST_F(ReplaceTest, ReplacesContentAndKeepsPermissions) {
    // The old text is longer than the new one, so writing over it without cutting the file would
    // leave a tail behind "new".
    WriteBytes(WorkPath("plan.dxf"), "old content that is longer");
    // An explicit chmod is not subject to the umask. The temporary is a new file, so this mode
    // survives only if it is carried over to it.
    chmod(WorkPath("plan.dxf").c_str(), 0640);
    DWORD error = 0;
    ASSERT_TRUE(standin::ReplaceFileContents(WorkPath("plan.dxf"), "new", &error));
    EXPECT_EQ(ReadBytes(WorkPath("plan.dxf")), "new");
    struct stat status;
    ASSERT_EQ(stat(WorkPath("plan.dxf").c_str(), &status), 0);
    // The mask drops the file type bits that st_mode also holds and keeps the permission bits.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(Entries(), std::set<std::string>{"plan.dxf"});

    // The length is passed because a plain literal would end at the zero byte and yield just "a".
    // This call also covers a target that does not exist yet, and leaving out the error pointer.
    ASSERT_TRUE(standin::ReplaceFileContents(WorkPath("fresh.txt"), std::string("a\0b", 3)));
    EXPECT_EQ(ReadBytes(WorkPath("fresh.txt")), std::string("a\0b", 3));
}

TEST_F(ReplaceTest, InjectedFailuresLeaveTheOldFileAndNoTemporary) {
    struct Case {
        FileOperation operation;
        int skip; // writes of the three that succeed before the failure
        bool targetExists;
        // Whether Open itself succeeds; it is false just for the row that fails the Open
        // operation.
        bool opens;
    } cases[] = {
        {FileOperation::Open, 0, true, false},  {FileOperation::Write, 0, true, true},
        {FileOperation::Write, 2, true, true},  {FileOperation::Rename, 0, true, true},
        {FileOperation::Write, 1, false, true}, {FileOperation::Rename, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "operation " << static_cast<int>(c.operation) << " skip " << c.skip
                                        << (c.targetExists ? " existing" : " new"));
        // Clears what the previous row left, so that a "new" row really starts without a target.
        // Removing a missing file is no error here.
        std::filesystem::remove(WorkPath("attr.txt"));
        if (c.targetExists)
            WriteBytes(WorkPath("attr.txt"), "HANDLE\tBLOCKNAME\r\n");
        // Armed before Open, since one row fails there. With skip 2 the parts "one" and "two" are
        // written and "three" fails.
        standin::InjectFileFailure(WorkPath("attr.txt"), c.operation, ERROR_DISK_FULL, c.skip);
        {
            standin::FileReplacement replacement;
            ASSERT_EQ(replacement.Open(WorkPath("attr.txt")), c.opens);
            if (c.opens) {
                // The single results are not checked because the failing part differs from row to
                // row. With skip 0 the first write fails and the later ones do not, yet Commit
                // must still refuse.
                for (const char* part : {"one\r\n", "two\r\n", "three\r\n"})
                    replacement.Write(part);
                EXPECT_FALSE(replacement.Commit());
            }
            // The error must still be readable here, whether Open or a later step failed. The
            // scope then ends, so the object is destroyed before the folder is checked.
            EXPECT_EQ(replacement.LastError(), static_cast<DWORD>(ERROR_DISK_FULL));
        }
        if (c.targetExists) {
            EXPECT_EQ(ReadBytes(WorkPath("attr.txt")), "HANDLE\tBLOCKNAME\r\n");
        }
        // A row without an old file must end with an empty folder: neither the temporary nor a
        // partly written target.
        EXPECT_EQ(Entries(), c.targetExists ? std::set<std::string>{"attr.txt"} : std::set<std::string>{});
        // Zero shows that the fault was really hit and cannot spill over into the next row.
        EXPECT_EQ(standin::PendingFileFailures(), 0);
    }
}

TEST_F(ReplaceTest, AnUnfinishedReplacementIsDropped) {
    WriteBytes(WorkPath("f.txt"), "old");
    {
        standin::FileReplacement replacement;
        ASSERT_TRUE(replacement.Open(WorkPath("f.txt")));
        EXPECT_TRUE(replacement.Write("half"));
        EXPECT_EQ(Entries().size(), 2u); // the temporary lies beside the target meanwhile
        // The temporary has to share the target's folder because a rename works only within one
        // file system.
        EXPECT_EQ(std::filesystem::path(replacement.TemporaryPath()).parent_path(),
                  std::filesystem::path(Sandbox().Work()));
    }
    // The scope ended without Commit, so destroying the object must have dropped the temporary and
    // left the target alone.
    EXPECT_EQ(ReadBytes(WorkPath("f.txt")), "old");
    EXPECT_EQ(Entries(), std::set<std::string>{"f.txt"});
}

TEST_F(ReplaceTest, TargetsThatCannotBeReplaced) {
    WriteBytes(WorkPath("ro.txt"), "keep");
    // A rename needs write permission on the folder, not on the file it replaces, so the refusal
    // has to come from looking at the target itself.
    chmod(WorkPath("ro.txt").c_str(), 0444);
    std::filesystem::create_directories(WorkPath("folder"));
    struct Case {
        std::string target;
        DWORD error;
    } cases[] = {
        {WorkPath("ro.txt"), ERROR_ACCESS_DENIED},
        {WorkPath("folder"), ERROR_ACCESS_DENIED},
        {WorkPath("nofolder/x.txt"), ERROR_PATH_NOT_FOUND},
        {WorkPath("pipe"), ERROR_ACCESS_DENIED},
        {"/dev/null", ERROR_ACCESS_DENIED},
    };
    // The table above holds only path strings, so the pipe can be made after it, as long as it
    // exists before the loop.
    ASSERT_EQ(mkfifo(WorkPath("pipe").c_str(), 0644), 0);
    for (const Case& c : cases) {
        DWORD error = 0;
        EXPECT_FALSE(standin::ReplaceFileContents(c.target, "x", &error)) << c.target;
        EXPECT_EQ(error, c.error) << c.target;
    }
    EXPECT_EQ(ReadBytes(WorkPath("ro.txt")), "keep");
    EXPECT_EQ(Entries(), (std::set<std::string>{"folder", "pipe", "ro.txt"}));
    // A rename over a pipe or device would put a regular file in its place, so the kind is checked
    // as well as the error.
    EXPECT_TRUE(std::filesystem::is_fifo(WorkPath("pipe")));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

// A link to nothing yet is written through: the file it names is made, the link stays.
TEST_F(ReplaceTest, ADanglingLinkMakesItsTarget) {
    std::filesystem::create_directories(WorkPath("real"));
    // The link text is relative and is resolved from the folder that holds the link, not from the
    // current directory.
    std::filesystem::create_symlink("real/plan.dxf", WorkPath("plan.dxf"));
    ASSERT_TRUE(standin::ReplaceFileContents(WorkPath("plan.dxf"), "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(WorkPath("plan.dxf")));
    EXPECT_EQ(ReadBytes(WorkPath("real/plan.dxf")), "new");
}

// The temporary of a write a signal cut short goes with the program, and one a killed writer left
// goes with the next write of the target, once no writer can still be at it.
TEST_F(ReplaceTest, TemporariesOfInterruptedWritesAreRemoved) {
    WriteBytes(WorkPath("f.txt"), "old");
    standin::FileReplacement replacement;
    ASSERT_TRUE(replacement.Open(WorkPath("f.txt")));
    EXPECT_TRUE(standin::ReplacementsInFlight());
    // This deletes the file while the object is still open, so the Discard below has to cope with
    // a temporary that is already gone.
    standin::RemoveReplacementsInFlight();
    EXPECT_EQ(Entries(), std::set<std::string>{"f.txt"});
    replacement.Discard();
    EXPECT_FALSE(standin::ReplacementsInFlight());

    // Three names of the form ".target.tmp-suffix": an old one of f.txt, a recent one of f.txt and
    // an old one of g.txt. Only the first meets both conditions for removal, age and target.
    WriteBytes(WorkPath(".f.txt.tmp-stale123"), "left by a killed writer");
    WriteBytes(WorkPath(".f.txt.tmp-fresh123"), "being written");
    WriteBytes(WorkPath(".g.txt.tmp-stale123"), "another target's");
    const std::filesystem::file_time_type old =
        std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    // Only the two "stale" files are set back an hour; the "fresh" one keeps its current time and
    // so counts as possibly still being written.
    std::filesystem::last_write_time(WorkPath(".f.txt.tmp-stale123"), old);
    std::filesystem::last_write_time(WorkPath(".g.txt.tmp-stale123"), old);
    ASSERT_TRUE(standin::ReplaceFileContents(WorkPath("f.txt"), "new"));
    EXPECT_EQ(Entries(), (std::set<std::string>{".f.txt.tmp-fresh123", ".g.txt.tmp-stale123", "f.txt"}));
}

TEST_F(ReplaceTest, ALinkIsReplacedThrough) {
    std::filesystem::create_directories(WorkPath("real"));
    WriteBytes(WorkPath("real/vorl.pgp"), "old");
    // This link holds an absolute path to an existing file, unlike the relative, dangling one
    // above.
    std::filesystem::create_symlink(WorkPath("real/vorl.pgp"), WorkPath("link.pgp"));
    ASSERT_TRUE(standin::ReplaceFileContents(WorkPath("link.pgp"), "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(WorkPath("link.pgp")));
    EXPECT_EQ(ReadBytes(WorkPath("real/vorl.pgp")), "new");
}

TEST_F(ReplaceTest, HandlesForWholeFilesCommitAtClose) {
    WriteBytes(WorkPath("out.dxf"), "old");
    HANDLE file =
        CreateFileA("out.dxf", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(file, "new", 3, &written, nullptr));
    // CREATE_ALWAYS would normally empty the file at once. Here the old bytes stay visible until
    // the handle is closed.
    EXPECT_EQ(ReadBytes(WorkPath("out.dxf")), "old");
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_EQ(ReadBytes(WorkPath("out.dxf")), "new");

    // A failed write is remembered: the close reports it and keeps the file as it was.
    standin::InjectFileFailure(WorkPath("out.dxf"), FileOperation::Write, ERROR_DISK_FULL, 1);
    file = CreateFileA("out.dxf", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(WriteFile(file, "part one", 8, &written, nullptr));
    EXPECT_FALSE(WriteFile(file, "part two", 8, &written, nullptr));
    // The one armed fault is used up, so this write succeeds by itself. The close must fail all
    // the same, because "part two" is missing from the content.
    EXPECT_TRUE(WriteFile(file, "part three", 10, &written, nullptr));
    EXPECT_FALSE(CloseHandle(file));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
    EXPECT_EQ(ReadBytes(WorkPath("out.dxf")), "new");
    EXPECT_EQ(Entries(), std::set<std::string>{"out.dxf"});

    // CREATE_NEW: a file that appears meanwhile is not overwritten.
    file = CreateFileA("made.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // The new name does not appear before the close, which leaves room for another writer to take
    // it first.
    EXPECT_EQ(GetFileAttributesA("made.txt"), INVALID_FILE_ATTRIBUTES);
    WriteBytes(WorkPath("made.txt"), "someone else");
    EXPECT_TRUE(WriteFile(file, "mine", 4, &written, nullptr));
    EXPECT_FALSE(CloseHandle(file));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_EQ(ReadBytes(WorkPath("made.txt")), "someone else");
    EXPECT_EQ(Entries(), (std::set<std::string>{"made.txt", "out.dxf"}));
}

TEST_F(ReplaceTest, AProcessEndingMidWriteLeavesNoTemporary) {
    WriteBytes(WorkPath("vorl.pgp"), "old");
    // A real process has to end here, since the cleanup under test happens at exit.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        HANDLE file = CreateFileA("vorl.pgp", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, "half", 4, &written, nullptr);
        // std::exit runs the exit handlers and static destructors but does not unwind this
        // function. Code 2 tells a failed open from a normal end.
        std::exit(file == INVALID_HANDLE_VALUE ? 2 : 0); // ends without closing the handle
    }
    int status = 0;
    // Waiting first makes sure the child's cleanup is over before the folder is read.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadBytes(WorkPath("vorl.pgp")), "old");
    EXPECT_EQ(Entries(), std::set<std::string>{"vorl.pgp"});
}

TEST_F(ReplaceTest, ReadingWholeFiles) {
    // Bytes that a text-mode read could change or stop at: a line end, Ctrl-Z and a zero. The
    // length 4 keeps the zero in the string.
    WriteBytes(WorkPath("in.bin"), std::string("\r\n\x1A\0", 4));
    std::string bytes;
    ASSERT_TRUE(standin::ReadFileContents(WorkPath("in.bin"), bytes));
    EXPECT_EQ(bytes, std::string("\r\n\x1A\0", 4));
    std::filesystem::create_directories(WorkPath("folder"));
    struct Case {
        std::string path;
        DWORD error;
    } cases[] = {
        {WorkPath("missing"), ERROR_FILE_NOT_FOUND},
        {WorkPath("nofolder/missing"), ERROR_PATH_NOT_FOUND},
        {WorkPath("folder"), ERROR_ACCESS_DENIED},
    };
    for (const Case& c : cases) {
        DWORD error = 0;
        EXPECT_FALSE(standin::ReadFileContents(c.path, bytes, &error)) << c.path;
        EXPECT_EQ(error, c.error) << c.path;
    }
    // The same file was read without trouble above, so this failure can come only from the
    // injected fault.
    standin::InjectFileFailure(WorkPath("in.bin"), FileOperation::Read, ERROR_READ_FAULT);
    DWORD error = 0;
    EXPECT_FALSE(standin::ReadFileContents(WorkPath("in.bin"), bytes, &error));
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_READ_FAULT));
}

} // namespace
