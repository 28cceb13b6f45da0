// vorl.exe as a user runs it from the build's host folder: it loads Toolbelt.dll from its own
// folder, with the resource module beside it, registers its names and answers a LISP call.
#include "runtime_test_support.h"

#include "standin/testfiles.h"
#include "standin/testroot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(Program, LoadsTheLibraryAndRunsAScript) {
    standin::TestRoot sandbox;
    std::string script = sandbox.WorkPath("session.scr");
    std::ofstream(script)
        << "::# a LISP function of the library\n(vx_str_to_list \",\" \"walls,doors,,windows\")\n";
    std::string transcript = sandbox.WorkPath("transcript.txt");
    std::string command = "cd '" + sandbox.Work() + "' && '" + std::string(VORL_HOST_DIR) +
                          "/vorl.exe' --script '" + script + "' --transcript '" + transcript + "' >'" +
                          sandbox.WorkPath("out.txt") + "' 2>'" + sandbox.WorkPath("err.txt") + "'";
    int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0) << standin::FileText(sandbox.WorkPath("err.txt"));
    std::string text = standin::FileText(transcript);
    EXPECT_THAT(text, HasSubstr("Project loaded.")) << text;
    EXPECT_THAT(text, HasSubstr("(\"walls\" \"doors\" \"windows\")")) << text;
    EXPECT_THAT(text, Not(HasSubstr("== message box"))) << "the resource module is beside the library";
}

} // namespace
