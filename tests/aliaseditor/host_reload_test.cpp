// The host's side: the editor's notice reloads "vorl.pgp"; other messages leave the aliases alone.
#include "aliases/alias_reload.h"

#include "host/command_line.h"
#include "host/harness.h"

#include "standin/transcript.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Loads alias files into the host's command line within a test session and reads back what an
// alias stands for.
class HostReloadTest : public ::testing::Test {
protected:
    // Binary mode keeps the "\r\n" bytes as given, and the temporary stream closes at the end of
    // the statement, so the file is complete before it is loaded.
    void WriteAliases(const std::string& bytes) { std::ofstream(path_, std::ios::binary) << bytes; }
    std::string Command(const char* alias) {
        std::optional<std::string> command = host::CommandLine::Get().AliasCommand(alias);
        return command ? *command : "(none)";
    }
    const std::string& Shown() { return standin::Transcript::Get().Text(); }

    // Must be declared before path_, whose initialiser calls it.
    host::TestSession session_;
    const std::string path_ = session_.WorkPath("vorl.pgp");
};

// The second file both changes L and adds ZZ. "l" finds L, so lookup ignores case, and the star
// before the command is not part of the result.
TEST_F(HostReloadTest, TheEditorsNoticeReloadsTheAliasFile) {
    WriteAliases("L,*LINE\r\n");
    std::string error;
    ASSERT_TRUE(host::CommandLine::Get().LoadAliases(path_, &error)) << error;
    WriteAliases("; [VORL Command Aliases]\r\n\r\nL,*PLINE\r\nZZ,*ZOOM\r\n");
    ASSERT_NE(host::AliasEditMessage(), 0u);
    EXPECT_TRUE(host::HandleAliasNotice(host::AliasEditMessage(), 100, 100));
    EXPECT_EQ(Command("l"), "PLINE");
    EXPECT_EQ(Command("zz"), "ZOOM");
    EXPECT_THAT(Shown(), HasSubstr("Command aliases reloaded from \"vorl.pgp\".\n"));
}

TEST_F(HostReloadTest, OtherMessagesLeaveTheAliasesAlone) {
    WriteAliases("L,*LINE\r\n");
    std::string error;
    ASSERT_TRUE(host::CommandLine::Get().LoadAliases(path_, &error)) << error;
    // The file now differs from what is loaded, so an unwanted reload would turn L into PLINE.
    WriteAliases("L,*PLINE\r\n");
    const UINT notice = host::AliasEditMessage();
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    // Each row spoils one part of the notice: lParam, wParam, wParam by one, then the message
    // number twice.
    const Case cases[] = {
        {notice, 100, 0}, {notice, 0, 100}, {notice, 101, 100}, {notice + 1, 100, 100}, {0, 100, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.message) + " " + std::to_string(c.wParam) + " " +
                     std::to_string(c.lParam));
        EXPECT_FALSE(host::HandleAliasNotice(c.message, c.wParam, c.lParam));
        EXPECT_EQ(Command("L"), "LINE");
    }
    EXPECT_THAT(Shown(), Not(HasSubstr("reloaded")));
}

TEST_F(HostReloadTest, AFileThatCannotBeReloadedIsReported) {
    WriteAliases("L,*LINE\r\n");
    std::string error;
    ASSERT_TRUE(host::CommandLine::Get().LoadAliases(path_, &error)) << error;
    WriteAliases("L,*LINE\r\nNOT AN ALIAS\r\n");
    EXPECT_TRUE(host::HandleAliasNotice(host::AliasEditMessage(), 100, 100));
    EXPECT_THAT(Shown(), HasSubstr("The command aliases could not be reloaded: vorl.pgp:2"));
}

} // namespace
