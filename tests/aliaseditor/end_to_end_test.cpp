// The editor and the host as two programs: vorl.exe runs with its main window, starts
// ShortcutPad.exe from an external command of "vorl.pgp", the editor (driven by its own script)
// adds an alias and presses OK, and the host reloads its aliases before the next prompt.
#include "standin/testfixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace {

using ::testing::HasSubstr;

// The transcripts are UTF-8 files; the other literals are code page 936.
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

class EndToEndTest : public standin::PlatformTest {
protected:
    // A host folder of the test's own, holding copies of the built programs (a program's folder is
    // where its file really lies) and of the installed command lists.
    void SetUp() override {
        host_ = WorkPath("host");
        std::filesystem::create_directories(host_);
        for (const char* name :
             {"vorl.exe", "ShortcutPad.exe", "libplatform.so", "vorl.ini", "alias.pgc", "toolbelt.pgc"})
            std::filesystem::copy_file(std::string(VORL_HOST_DIR) + "/" + name, host_ + "/" + name);
    }

    static void Write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Runs a program of the host folder in the working folder; gives its exit status.
    int Run(const std::string& program, const std::string& arguments) const {
        std::string command = "cd '" + Sandbox().Work() + "' && '" + host_ + "/" + program + "' " +
                              arguments + " >/dev/null 2>stderr.txt";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string host_;
};

// The editor's user: a new alias ZZ for LINE, then OK, Yes to writing the file, OK to its message.
const char* const kAddZzForLine = "::click 6\n"
                                  "::settext 1012 zz\n"
                                  "::settext 1013 line\n"
                                  "::click 1\n"
                                  "::click 1009\n"
                                  "::yes\n"
                                  "::ok\n";

TEST_F(EndToEndTest, AnAliasAddedInTheEditorWorksAtTheHostsNextPrompt) {
    Write(host_ + "/vorl.pgp", "; [Operating System Commands]\r\n"
                               "\r\n"
                               "PAD,ShortcutPad.exe --script pad.scr --transcript pad.txt,0,*,\r\n"
                               "\r\n"
                               "; [VORL Command Aliases]\r\n"
                               "\r\n"
                               "L,*LINE\r\n");
    Write(WorkPath("pad.scr"), kAddZzForLine);
    // The host: start the editor and wait for it, then draw with the new alias.
    Write(WorkPath("host.scr"), "PAD\n"
                                "ZZ\n"
                                "0,0\n"
                                "10,0\n"
                                "\n");
    ASSERT_EQ(Run("vorl.exe", "--script host.scr --save out.dxf --transcript host.txt"), 0)
        << Read(WorkPath("stderr.txt")) << Read(WorkPath("host.txt")) << Read(WorkPath("pad.txt"));

    EXPECT_EQ(Read(host_ + "/vorl.pgp"), "; [Operating System Commands]\r\n"
                                         "\r\n"
                                         "PAD,ShortcutPad.exe --script pad.scr --transcript pad.txt,0,*,\r\n"
                                         "\r\n"
                                         "; [VORL Command Aliases]\r\n"
                                         "\r\n"
                                         "L,*LINE\r\n"
                                         "ZZ,*LINE\r\n");
    const std::string shown = Read(WorkPath("host.txt"));
    size_t reloaded = shown.find("Command aliases reloaded from \"vorl.pgp\".");
    ASSERT_NE(reloaded, std::string::npos) << shown;
    EXPECT_NE(shown.find("ZZ", reloaded), std::string::npos) << shown;
    EXPECT_THAT(shown, ::testing::Not(HasSubstr("Unknown command"))) << shown;
    // The line drawn through the alias is in the saved drawing.
    EXPECT_TRUE(std::regex_search(Read(WorkPath("out.dxf")), std::regex(R"(\n\s*0\r?\nLINE\r?\n)")));
}

// The host's script names the editor's own script with "::program"; without one the editor has no
// user stream and its dialog is cancelled, and the host goes on.
TEST_F(EndToEndTest, TheEditorStartedByTheHostHasAUserStreamOfItsOwn) {
    Write(host_ + "/vorl.pgp", "ALIASEDIT,ShortcutPad,0,*,\r\n"
                               "\r\n"
                               "; [VORL Command Aliases]\r\n"
                               "\r\n"
                               "L,*LINE\r\n");
    Write(WorkPath("pad.scr"), kAddZzForLine);
    Write(WorkPath("host.scr"), "ALIASEDIT\n"
                                "::program pad.scr\n"
                                "ALIASEDIT\n"
                                "ZZ\n"
                                "0,0\n"
                                "10,0\n"
                                "\n");
    ASSERT_EQ(Run("vorl.exe", "--script host.scr --save out.dxf --transcript host.txt"), 0)
        << Read(WorkPath("stderr.txt")) << Read(WorkPath("host.txt"));
    const std::string shown = Read(WorkPath("host.txt"));
    EXPECT_THAT(shown, HasSubstr("== ShortcutPad starts with no user stream of its own")) << shown;
    EXPECT_THAT(Read(host_ + "/vorl.pgp"), HasSubstr("ZZ,*LINE\r\n"));
    const size_t reloaded = shown.find("Command aliases reloaded from \"vorl.pgp\".");
    ASSERT_NE(reloaded, std::string::npos) << shown;
    EXPECT_THAT(shown, ::testing::Not(HasSubstr("Unknown command"))) << shown;
    EXPECT_TRUE(std::regex_search(Read(WorkPath("out.dxf")), std::regex(R"(\n\s*0\r?\nLINE\r?\n)")));
}

TEST_F(EndToEndTest, AnEditorScriptThatGoesAstrayFailsTheEditorAndSavesNothing) {
    const std::string file = "; [VORL Command Aliases]\r\n\r\nL,*LINE\r\n";
    Write(host_ + "/vorl.pgp", file);
    Write(WorkPath("pad.scr"), "::click 6\n::click 999\n");
    EXPECT_EQ(Run("ShortcutPad.exe", "--script pad.scr"), 1);
    EXPECT_THAT(Read(WorkPath("stderr.txt")), HasSubstr("pad.scr:2: \"::click 999\" does not fit"));
    EXPECT_EQ(Read(host_ + "/vorl.pgp"), file);
}

TEST_F(EndToEndTest, WithoutItsAliasFileTheEditorEndsAtOnce) {
    Write(WorkPath("pad.scr"), "::ok\n");
    EXPECT_EQ(Run("ShortcutPad.exe", "--script pad.scr --transcript pad.txt"), 0);
    EXPECT_THAT(Read(WorkPath("pad.txt")), HasSubstr(Utf8(u8"打开文件失败：")));
    EXPECT_THAT(Read(WorkPath("pad.txt")), ::testing::Not(HasSubstr(Utf8(u8"VORL 别名编辑"))));
}

} // namespace
