/*
 * Checks which folder PlatformRoot returns and that it gets created, and that each TestRoot is
 * separate and puts back what it changed. Both depend on state shared by the whole process, namely
 * environment variables, the current directory and pending file faults. The tests therefore set
 * that state for a scope and look at it again afterwards.
 */
#include "files_testing.h"
#include "standin/filefaults.h"
#include "standin/root.h"
#include "standin/testroot.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

// Sets an environment variable for one scope (unset when value is empty), then puts it back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        // Copied into a string, because a later setenv may invalidate the pointer from getenv.
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value.empty())
            unsetenv(name);
        else
            setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        // An empty optional means the variable did not exist, which is different from having been
        // set to "".
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the callers pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(PlatformRoot, TheVariableNamesTheFolderAndItIsMade) {
    standin::TestRoot sandbox;
    struct Case {
        std::string variable;
        std::string expected;
    } cases[] = {
        {sandbox.Work() + "/named/deeper", sandbox.Work() + "/named/deeper"},
        {"", sandbox.Work() + "/home/.local/share/vorl-platform"}, // unset: the default in the home folder
    };
    ScopedVariable home("HOME", sandbox.Work() + "/home");
    for (const Case& c : cases) {
        ScopedVariable root("PLATFORM_ROOT", c.variable);
        EXPECT_EQ(standin::PlatformRoot(), c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(c.expected)) << c.expected;
    }
    // Set directly, because ScopedVariable would unset the variable for an empty value.
    setenv("PLATFORM_ROOT", "", 1); // set but empty counts as unset
    EXPECT_EQ(standin::PlatformRoot(), sandbox.Work() + "/home/.local/share/vorl-platform");
}

TEST(PlatformRoot, EachSandboxIsItsOwnAndIsCleanedUp) {
    ScopedVariable outer("PLATFORM_ROOT", "/somewhere/else");
    std::string before = std::filesystem::current_path().string();
    std::string base;
    {
        standin::TestRoot first;
        standin::TestRoot second;
        EXPECT_NE(first.Root(), second.Root());
        // The sandbox made last is the one in force.
        EXPECT_EQ(standin::PlatformRoot(), second.Root());
        EXPECT_EQ(std::filesystem::current_path().string(), second.Work());
        EXPECT_EQ(second.WorkPath("a\\b.txt"), second.Work() + "/a/b.txt");
        EXPECT_EQ(second.WindowsWorkPath("a/b.txt").substr(0, 3), "Z:\\");
        files_testing::WriteBytes(second.WorkPath("left.txt"), "x");
        // Left unused on purpose: the sandbox's end must clear it, as the zero count below shows.
        standin::InjectFileFailure(second.WorkPath("left.txt"), standin::FileOperation::Write, 5);
        base = std::filesystem::path(second.Root()).parent_path().string();
    }
    EXPECT_FALSE(std::filesystem::exists(base));
    EXPECT_EQ(standin::PendingFileFailures(), 0);
    EXPECT_STREQ(std::getenv("PLATFORM_ROOT"), "/somewhere/else");
    EXPECT_EQ(std::filesystem::current_path().string(), before);
}

} // namespace
