// The command line with the interpreter: script lines run host commands, queued text runs before
// the next prompt, LISP forms call the loaded library and print its value.
#include "command_test_support.h"

#include "input/input_state.h"

#include <gmock/gmock.h>

namespace host::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class CommandLineTest : public CommandTest {};

TEST_F(CommandLineTest, ScriptLinesRunHostCommands) {
    // U takes back the line but not the layer made before it. CLAYER is printed while it is still
    // "0"; the last entry then sets P1, its spaces parting the answers as separate lines would,
    // and the empty line ends -LAYER.
    session().Type(
        {"-LAYER", "N", "P1", "", "LINE", "0,0", "1,1", "", "U", "(getvar \"CLAYER\")", "-LAYER S P1", ""});
    RunOutcome run = session().RunCommandLine();
    EXPECT_FALSE(run.userFailed) << session().UserFailure();
    EXPECT_EQ(LayerState("P1"), "7/0/Continuous");
    // Slot 0 stands for no entity: the line was undone.
    EXPECT_EQ(drawing().LastEntity(), 0u);
    EXPECT_EQ(Variable("CLAYER"), "P1");
    EXPECT_THAT(Transcript(), HasSubstr("Command: LINE"));
    EXPECT_THAT(Transcript(), HasSubstr("\"0\"\n"));
}

TEST_F(CommandLineTest, AnUnknownCommandInAScriptFailsTheSession) {
    // The -LAYER lines after the bad command show that the script stops there: had it gone on,
    // layer NEVER would exist.
    session().Type({"FROBNICATE", "-LAYER", "N", "NEVER", ""});
    RunOutcome run = session().RunCommandLine();
    EXPECT_TRUE(run.userFailed);
    EXPECT_THAT(Transcript(), HasSubstr("Unknown command \"FROBNICATE\""));
    EXPECT_EQ(LayerState("NEVER"), "missing");
}

TEST_F(CommandLineTest, QueuedTextRunsBeforeThePrompt) {
    // Nothing is typed, so the line can only come from the queue. Of the two closing spaces the
    // first enters 2,2 and the second ends LINE.
    QueueMessage("^C^PLINE 0,0 2,2  ");
    RunOutcome run = session().RunCommandLine();
    EXPECT_FALSE(run.userFailed) << session().UserFailure();
    ASSERT_NE(drawing().LastEntity(), 0u);
    EXPECT_EQ(Object(drawing().LastEntity()).Find(11)->point()[0], 2);
}

TEST_F(CommandLineTest, ValuesOfTheLibraryPrintInLispNotation) {
    // One argument comes back as itself and several as a list. The whole numbers of '(1 2) return
    // as reals, while the lone 5 stays whole. In the empty drawing entlast gives nil.
    session().Type({"(probe-echo 5)", "(probe-echo \"a\" '(1 2) 2.5)", "(probe-echo '(8 . \"0\"))",
                    "(probe-echo (getvar \"CLAYER\") (entlast))"});
    RunOutcome run = session().RunLibrary(PROBE_LIBRARY);
    ASSERT_TRUE(run.libraryLoaded) << run.error;
    EXPECT_FALSE(run.userFailed) << session().UserFailure();
    EXPECT_THAT(Transcript(), HasSubstr("(probe-echo 5)\n5\n"));
    EXPECT_THAT(Transcript(), HasSubstr("\n(\"a\" (1.0 2.0) 2.5)\n"));
    EXPECT_THAT(Transcript(), HasSubstr("\n(8 . \"0\")\n"));
    EXPECT_THAT(Transcript(), HasSubstr("\n(\"0\" nil)\n"));
}

TEST_F(CommandLineTest, LispFormsCallTheLibraryAndPrintItsValue) {
    // The unknown function prints an error but does not fail the session, so the forms after it
    // still run. The closing U undoes what (c:LINE) made.
    session().Type({"(probe-nil)", "(c:HELLO)", "(nosuch)", "(c:LINE)", "U"});
    RunOutcome run = session().RunLibrary(PROBE_LIBRARY);
    ASSERT_TRUE(run.libraryLoaded) << run.error;
    EXPECT_FALSE(run.userFailed) << session().UserFailure();
    EXPECT_THAT(Transcript(), HasSubstr("(probe-nil)\nnil\n"));
    EXPECT_THAT(Transcript(), HasSubstr("Hello from the probe."));
    EXPECT_THAT(Transcript(), Not(HasSubstr("void")));
    EXPECT_THAT(Transcript(), HasSubstr("; error: no function definition: NOSUCH"));
    // The line the library made with sds_entmake is one undo step.
    EXPECT_EQ(drawing().LastEntity(), 0u);
    // Keeps just the calls into the library. There are three for four forms, because NOSUCH is
    // refused without a call.
    std::vector<RequestRecord> calls;
    for (const RequestRecord& request : session().Requests())
        if (request.code == REQUEST_CALL)
            calls.push_back(request);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].name, "probe-nil");
    EXPECT_EQ(calls[1].name, "c:HELLO");
    EXPECT_EQ(calls[2].name, "c:LINE");
}

} // namespace
} // namespace host::testing
