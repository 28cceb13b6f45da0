// The request loop against a small library: loading and registration, calls of typed commands and
// of LISP functions, the answers recorded per request, refusals, codes outside the protocol,
// sds_exit, the call log, and loading the library again in the same process.
#include "host/command_line.h"
#include "host/harness.h"
#include "host/output.h"

#include "sds_support.h"

#include <windows.h>

#include <cstdio>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace host {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

std::string Probe() { return PROBE_LIBRARY; }

// Reduces the records to their codes so that a test can compare the whole sequence in one
// assertion: a missing, extra or reordered request fails there, before the test goes on to index
// single records.
std::vector<int> Codes(const std::vector<RequestRecord>& requests) {
    std::vector<int> codes;
    for (const RequestRecord& request : requests)
        codes.push_back(request.code);
    return codes;
}

TEST(Link, LoadsRegistersCallsAndUnloads) {
    TestSession session;
    // Each typed word becomes one REQUEST_CALL, in this order, so record 0 is the load, 1 to 4 are
    // HELLO, cancel, Count and count, and 5 is the unload.
    session.Type({"HELLO", "cancel", "Count", "count"});
    RunOutcome run = session.RunLibrary(Probe());
    ASSERT_TRUE(run.libraryLoaded) << run.error;
    EXPECT_FALSE(run.userFailed) << session.UserFailure();

    const std::vector<RequestRecord>& requests = session.Requests();
    // This has to be an ASSERT: the lines below index the vector up to requests[3], which would
    // read past its end if the run had stopped early.
    ASSERT_EQ(Codes(requests), (std::vector<int>{REQUEST_LOAD, REQUEST_CALL, REQUEST_CALL, REQUEST_CALL,
                                                 REQUEST_CALL, REQUEST_UNLOAD}));
    for (const RequestRecord& request : requests)
        EXPECT_TRUE(request.answered);
    EXPECT_EQ(requests[0].answer, LINK_OK);
    EXPECT_EQ(requests[1].name, "c:HELLO");
    EXPECT_EQ(requests[1].functionCode, 0);
    EXPECT_EQ(requests[1].value, "void");
    EXPECT_EQ(requests[1].answer, LINK_OK);
    EXPECT_EQ(requests[2].answer, LINK_ERROR) << "a cancelled command is answered with an error";
    // The record does not hold the word as typed: Count is recorded as C:COUNT, while HELLO above
    // gives c:HELLO, so the case of the prefix is not evened out either.
    EXPECT_EQ(requests[3].name, "C:COUNT");

    const std::string& transcript = session.Transcript();
    EXPECT_THAT(transcript, HasSubstr("\nProbe loaded.\n"));
    EXPECT_THAT(transcript, HasSubstr("Command: HELLO\nHello from the probe.\n"));
    EXPECT_THAT(transcript, HasSubstr("Counted 1.\n"));
    // Both spellings reach the same command, and its count lasts from call to call within one
    // load. The unload message below therefore reports 2.
    EXPECT_THAT(transcript, HasSubstr("Counted 2.\n"));
    EXPECT_THAT(transcript, HasSubstr("Probe unloaded after 2 counted calls.\n"));
    EXPECT_EQ(session.Heap().live, 0u);
    EXPECT_EQ(session.Heap().badFrees, 0u);
}

TEST(Link, EachRunLoadsTheLibraryWithFreshStaticObjects) {
    for (int run = 0; run < 3; ++run) {
        TestSession session;
        session.Type({"COUNT"});
        ASSERT_TRUE(session.RunLibrary(Probe()).libraryLoaded);
        // The count lives in the library, not in the session. If the library stayed loaded between
        // runs, run 1 would print "Counted 2." and its unload message would speak of 2 calls.
        EXPECT_THAT(session.Transcript(), HasSubstr("Counted 1.\n")) << "run " << run;
        EXPECT_THAT(session.Transcript(), HasSubstr("Probe unloaded after 1 counted calls.\n"));
    }
}

TEST(Link, ARefusedNameEndsTheRegistration) {
    TestSession session;
    // The number counts sds_defun calls from 1. The second call is the one for c:CANCEL, whose
    // function code is 1 because the codes count from 0. It must be set before the run, as
    // registration happens while the load request is handled.
    session.link().RefuseDefun(2);
    session.Type({"HELLO", "CANCEL"});
    ASSERT_TRUE(session.RunLibrary(Probe()).libraryLoaded);
    const std::vector<RequestRecord>& requests = session.Requests();
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[0].answer, LINK_ERROR);
    EXPECT_THAT(session.Transcript(), HasSubstr("\nProbe loaded.\n")) << "printed in both cases";
    EXPECT_EQ(requests[1].name, "c:HELLO") << "the names before the refusal stay registered";
    EXPECT_THAT(session.Transcript(), HasSubstr("Unknown command \"CANCEL\""));
    EXPECT_TRUE(session.UserFailed()) << "a script that types an unknown command went astray";
    std::vector<CallRecord> defuns = session.Calls().Calls("sds_defun");
    // Exactly two calls: the library stops at the refused name and does not try the remaining
    // ones. The load is then answered with LINK_ERROR, yet the session goes on to the typed
    // commands.
    ASSERT_EQ(defuns.size(), 2u);
    EXPECT_EQ(defuns[1].arguments, (std::vector<std::string>{"\"c:CANCEL\"", "1"}));
}

TEST(Link, ASecondLoadRegistersEverythingAgain) {
    TestSession session;
    // This load comes on top of the one every run makes, so records 0 and 1 are both loads and
    // HELLO is record 2.
    session.link().QueueRequest(REQUEST_LOAD);
    session.Type({"HELLO"});
    ASSERT_TRUE(session.RunLibrary(Probe()).libraryLoaded);
    std::vector<CallRecord> defuns = session.Calls().Calls("sds_defun");
    ASSERT_EQ(defuns.size(), 16u);
    // The 16 calls are two rounds of 8. Comparing call i with call i + 8 checks that the second
    // round passes the same names and codes in the same order, for example call 0 against call 8.
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(defuns[i].arguments, defuns[i + 8].arguments);
    EXPECT_EQ(session.link().registrations().size(), 0u) << "forgotten when the library is gone";
    EXPECT_EQ(session.Requests()[2].name, "c:HELLO");
}

TEST(Link, CodesOutsideTheProtocol) {
    struct Case {
        const char* what;
        int code;
        bool exitEnds;
        int answer;
        std::vector<int> exits;
    };
    // The expected answer is 0 only where sds_exit ends the session, since the request is then
    // left without the library's answer. Where sds_exit returns, the library carries on and
    // answers LINK_OK, even though it has already asked to exit with -1.
    const Case cases[] = {
        {"unload", REQUEST_UNLOAD, true, LINK_OK, {}},
        {"another code", 105, true, LINK_OK, {}},
        {"negative, exit ends the session", -3, true, 0, {-1}},
        {"negative, exit returns", -3, false, LINK_OK, {-1}},
    };
    for (const Case& c : cases) {
        TestSession session;
        session.link().SetExitEnds(c.exitEnds);
        // A request queued this way is delivered before the ordinary load, which is why the test
        // finds it at requests[0]. Even an unload in that place does no harm: the load still
        // follows, and HELLO works.
        session.link().QueueRequest(c.code);
        session.Type({"HELLO"});
        RunOutcome run = session.RunLibrary(Probe());
        ASSERT_TRUE(run.libraryLoaded) << c.what;
        const std::vector<RequestRecord>& requests = session.Requests();
        ASSERT_GE(requests.size(), 1u) << c.what;
        EXPECT_EQ(requests[0].code, c.code) << c.what;
        EXPECT_EQ(requests[0].answer, c.answer) << c.what;
        EXPECT_EQ(session.link().exits(), c.exits) << c.what;
        if (c.code < 0) {
            EXPECT_THAT(session.Transcript(), HasSubstr("bad status from sds_link() = -3")) << c.what;
        }
        // With a negative code and an exit that ends the session, the typed HELLO is never
        // reached. In the other three cases the loop must survive the odd code and still serve the
        // command.
        if (c.code < 0 && c.exitEnds) {
            EXPECT_EQ(run.exitStatus, -1) << c.what;
            EXPECT_THAT(session.Transcript(), Not(HasSubstr("Hello from the probe."))) << c.what;
        } else {
            EXPECT_THAT(session.Transcript(), HasSubstr("Hello from the probe.")) << c.what;
        }
    }
}

TEST(Link, CallsOfLispFunctionsAndUnknownCodes) {
    TestSession session;
    Point3 point = {1, 2, 3};
    // Unlike a queued request, a queued call is delivered after the load, when the names are
    // registered. The test never releases the list it builds; the heap check at the end shows that
    // it comes back all the same. Names match without regard to case, as the next test calls the
    // same function in lower case.
    session.link().QueueCall("PROBE-ECHO",
                             sds_buildlist(TYPE_STRING, "a", TYPE_SHORT, 7, TYPE_POINT3D, point, 0));
    session.link().QueueCall("probe-nil", nullptr);
    // Sends a function code directly, with no name to look up. The library registers 8 functions,
    // so 99 belongs to none of them. It reports a failure and answers LINK_ERROR, but the loop
    // continues to the unload.
    session.link().QueueCallCode(99, nullptr);
    ASSERT_TRUE(session.RunLibrary(Probe()).libraryLoaded);
    const std::vector<RequestRecord>& requests = session.Requests();
    ASSERT_EQ(Codes(requests),
              (std::vector<int>{REQUEST_LOAD, REQUEST_CALL, REQUEST_CALL, REQUEST_CALL, REQUEST_UNLOAD}));
    EXPECT_EQ(requests[1].arguments, "(\"a\" 7 (1 2 3))");
    EXPECT_EQ(requests[1].value, "(\"a\" 7 (1 2 3))");
    EXPECT_EQ(requests[2].value, "nil");
    EXPECT_EQ(requests[3].functionCode, 99);
    EXPECT_EQ(requests[3].failure, "Received nonexistent function code.");
    EXPECT_EQ(requests[3].answer, LINK_ERROR);
    EXPECT_EQ(session.Heap().live, 0u) << "arguments, their copies and the values all came back";
    EXPECT_EQ(session.Heap().badFrees, 0u);
}

TEST(Link, TheValueOfACallIsKeptAndReleased) {
    TestSession session;
    // A list of one element shows that the value stays a list: it must be recorded as (5), not as
    // a bare 5.
    session.link().QueueCall("probe-echo", sds_buildlist(TYPE_SHORT, 5, 0));
    session.Type({"HELLO"});
    ASSERT_TRUE(session.RunLibrary(Probe()).libraryLoaded);
    const std::vector<RequestRecord>& requests = session.Requests();
    ASSERT_GE(requests.size(), 3u);
    EXPECT_EQ(requests[1].value, "(5)");
    EXPECT_EQ(session.link().lastList(), nullptr) << "released when the session ended";
    EXPECT_EQ(session.Heap().live, 0u);
}

TEST(Link, TheCallLogShowsWhatTheLibraryPassed) {
    TestSession session;
    session.Type({"LINE"});
    ASSERT_TRUE(session.RunLibrary(Probe()).libraryLoaded);
    const std::vector<CallRecord>& records = session.Calls().records();
    ASSERT_GE(records.size(), 4u);
    EXPECT_EQ(records[0].function, "SDS_GetGlobals");
    EXPECT_EQ(records[1].function, "sds_init");
    EXPECT_EQ(records[1].arguments.size(), 2u);
    EXPECT_THAT(records[1].arguments[1], HasSubstr("ProbeLibrary.dll"));
    // The first sds_link call has no request to answer yet; the library passes 1 as its opening
    // status.
    EXPECT_EQ(records[2].function, "sds_link");
    EXPECT_EQ(records[2].arguments, (std::vector<std::string>{"1"}));
    std::vector<CallRecord> made = session.Calls().Calls("sds_entmake");
    ASSERT_EQ(made.size(), 1u);
    // The log prints a group with a single value as a dotted pair and a point group as a flat
    // list, so the point 1,1,0 under group 11 reads (11 1 1 0).
    EXPECT_EQ(made[0].arguments[0], "((0 . \"LINE\") (10 0 0 0) (11 1 1 0))");
    // LastEntity gives 0 for a drawing without entities, so any other value shows that the line
    // was really made.
    EXPECT_NE(session.drawing().LastEntity(), 0u);
}

TEST(Link, AliasesStandForTheirCommands) {
    TestSession session;
    std::string error;
    // The aliases are loaded before the library has registered anything, so a target such as HELLO
    // need not exist yet; it only has to be known when the alias is typed. The text mixes a
    // comment line, CR LF endings and blanks after the commas, which are not part of the command
    // name.
    ASSERT_TRUE(
        CommandLine::Get().LoadAliasText("; aliases\r\nHI,  *HELLO\r\nC, *COUNT\r\n", "vorl.pgp", &error))
        << error;
    session.Type({"hi", "c"});
    ASSERT_TRUE(session.RunLibrary(Probe()).libraryLoaded);
    EXPECT_THAT(session.Transcript(), HasSubstr("Hello from the probe."));
    EXPECT_THAT(session.Transcript(), HasSubstr("Counted 1."));
    EXPECT_FALSE(session.UserFailed());
}

TEST(Link, TheAliasEditorsNoticeReloadsTheAliases) {
    TestSession session;
    std::string file = session.WorkPath("vorl.pgp");
    // Binary mode keeps the CR LF in the string as it is; in text mode Windows would turn the LF
    // into a second CR LF.
    std::FILE* out = std::fopen(file.c_str(), "wb");
    std::fputs("HI,*HELLO\r\n", out);
    std::fclose(out);
    ASSERT_TRUE(CommandLine::Get().LoadAliases(file, nullptr));
    out = std::fopen(file.c_str(), "wb");
    std::fputs("GREET,*HELLO\r\n", out);
    std::fclose(out);
    // PostMessageA only queues the notice, so the table still holds HI at this point. The reload
    // happens when the host handles its messages during the run, and it must come before GREET is
    // looked up.
    ASSERT_TRUE(PostMessageA(session.mainWindow(), RegisterWindowMessageA("AliasEditMSG"), 100, 100));
    session.Type({"GREET"});
    ASSERT_TRUE(session.RunLibrary(Probe()).libraryLoaded);
    EXPECT_THAT(session.Transcript(), HasSubstr("Hello from the probe."));
    // The reload replaces the table rather than adding to it: HI is no longer in the file, so it
    // must be gone.
    EXPECT_FALSE(CommandLine::Get().AliasCommand("HI"));
}

TEST(Link, AliasFileLines) {
    TestSession session;
    struct Case {
        const char* text;
        bool valid;
        const char* alias;
        const char* command;
    };
    // The star marks the command of an alias; blanks around either field are dropped, and lookup
    // ignores case. The external command line is valid but defines no alias, hence its null
    // fields. The last three are refused: one has no comma, one has no name, and A,B,C has neither
    // a star nor the form of an external command.
    const Case cases[] = {
        {"L,*LINE\n", true, "l", "LINE"},      {"  L , *LINE  \r\n", true, "L", "LINE"},
        {"[x],*LINE\n", true, "[x]", "LINE"},  {"NOTEPAD,notepad,1,*File: ,\n", true, nullptr, nullptr},
        {"L LINE\n", false, nullptr, nullptr}, {",\n", false, nullptr, nullptr},
        {"A,B,C\n", false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(CommandLine::Get().LoadAliasText(c.text, "vorl.pgp", &error), c.valid) << c.text;
        EXPECT_EQ(error.empty(), c.valid) << c.text;
        if (!c.valid) {
            // The name passed to LoadAliasText serves as the label in messages, followed by the
            // line number counted from 1.
            EXPECT_THAT(error, HasSubstr("vorl.pgp:1:")) << c.text;
        }
        if (c.alias) {
            EXPECT_EQ(CommandLine::Get().AliasCommand(c.alias).value_or("<none>"), c.command) << c.text;
        }
    }
    ASSERT_TRUE(
        CommandLine::Get().LoadAliasText("NOTEPAD,notepad,1,*File to edit: ,\n", "vorl.pgp", nullptr));
    const ExternalCommand* external = CommandLine::Get().FindExternal("notepad");
    ASSERT_TRUE(external);
    EXPECT_EQ(external->command, "notepad");
    EXPECT_EQ(external->flags, 1);
    // The star before the prompt and the blank after its colon are both dropped.
    EXPECT_EQ(external->prompt, "File to edit:");
}

// A bad line is named and left out, every good line still counts; CR alone ends a line too.
TEST(Link, BadAliasLinesAreNamedAndTheGoodOnesKept) {
    TestSession session;
    std::string error;
    EXPECT_FALSE(
        CommandLine::Get().LoadAliasText("L,*LINE\nL LINE\nC,*CIRCLE\n,\nE,*ERASE\n", "vorl.pgp", &error));
    // Good lines count towards the numbering, so the bad ones are 2 and 4. Messages are joined by
    // a line feed, with none after the last.
    EXPECT_EQ(error, "vorl.pgp:2: not an alias or external command line\n"
                     "vorl.pgp:4: not an alias or external command line");
    for (const char* alias : {"L", "C", "E"})
        EXPECT_TRUE(CommandLine::Get().AliasCommand(alias).has_value()) << alias;
    // If CR did not end a line, the whole text would be one long comment and could still load
    // without an error. The lookup of c below is what shows that the lines were split.
    EXPECT_TRUE(CommandLine::Get().LoadAliasText("; aliases\rL,*LINE\rC,*CIRCLE\r", "vorl.pgp", &error))
        << error;
    EXPECT_EQ(CommandLine::Get().AliasCommand("c").value_or("<none>"), "CIRCLE");
    EXPECT_TRUE(CommandLine::Get().LoadAliasText("L,*LINE\r\nC,*CIRCLE\r\n", "vorl.pgp", &error)) << error;
    EXPECT_EQ(CommandLine::Get().AliasCommand("l").value_or("<none>"), "LINE");
}

TEST(Link, WithoutALibraryTheCommandLineRunsAlone) {
    TestSession session;
    // The empty line is a plain Enter and runs nothing; it is FOO, an unknown command in a script,
    // that makes the run count as failed.
    session.Type({"", "FOO"});
    RunOutcome run = session.RunCommandLine();
    EXPECT_FALSE(run.libraryLoaded);
    EXPECT_THAT(session.Transcript(), HasSubstr("Unknown command \"FOO\"."));
    EXPECT_TRUE(run.userFailed);
}

TEST(Link, ObjectsChosenAtTheCommandPromptMustExist) {
    struct Case {
        const char* line;
        bool fails;
    };
    // Each case starts a new session and makes one line, which gets the handle 30. One unknown
    // handle is enough to fail the whole answer, even beside a good one. The window from 0,0 to
    // 5,5 encloses the line from 0,0 to 1,1.
    const Case cases[] = {{"::select 30", false}, {"::select 30 FFFF", true}, {"::window 0,0 5,5", false}};
    for (const Case& c : cases) {
        TestSession session;
        Point3 from = {0, 0, 0};
        Point3 to = {1, 1, 0};
        testing::HostList line(sds_buildlist(TYPE_GROUP0, "LINE", 10, from, 11, to, 0));
        ASSERT_EQ(sds_entmake(line.get()), STATUS_OK);
        session.Type({c.line});
        EXPECT_EQ(session.RunCommandLine().userFailed, c.fails) << c.line << ": " << session.UserFailure();
    }
}

// A library command ended by Escape is reported as the host's own commands are; one that fails
// without the user's Escape is not.
TEST(Link, ALibraryCommandEndedByEscapeSaysCancel) {
    TestSession session;
    // The Escape answers the prompt of ERASE1. CANCEL then fails by itself, and the expected text
    // shows the difference: *Cancel* follows the first command, while nothing stands between
    // CANCEL and the next prompt.
    session.Type({"ERASE1", "::escape", "CANCEL", "HELLO"});
    ASSERT_TRUE(session.RunLibrary(Probe()).libraryLoaded);
    EXPECT_FALSE(session.UserFailed()) << session.UserFailure();
    EXPECT_THAT(session.Transcript(),
                HasSubstr("Object to erase: ::escape\n*Cancel*\n\nCommand: CANCEL\n\nCommand: HELLO"));
}

// At the terminal a pick of an unknown handle is refused and the library's prompt still waits: the
// next pick answers it, not "Command:". A line of the escape character alone is Escape.
TEST(Link, AtTheTerminalARefusedPickLeavesTheLibrarysPromptWaiting) {
    TestSession session;
    Point3 from = {0, 0, 0};
    Point3 to = {1, 1, 0};
    testing::HostList line(sds_buildlist(TYPE_GROUP0, "LINE", 10, from, 11, to, 0));
    ASSERT_EQ(sds_entmake(line.get()), STATUS_OK);
    // A 64-bit handle has at most 16 hexadecimal digits, so 24 characters hold it with its
    // terminator. It is printed in hexadecimal because that is how ::pick reads handles.
    char handle[24];
    std::snprintf(
        handle, sizeof handle, "%llX",
        static_cast<unsigned long long>(session.drawing().Object(session.drawing().LastEntity())->handle()));
    const std::string pick = std::string("::pick ") + handle;
    // Both picks of FFFFFF are refused, the second even though it also gives a point. The real
    // pick then erases the line, so the second ERASE1 only serves to put up a prompt for the
    // escape character. Typed in a script instead, an unknown handle would fail the run.
    session.TypeAtTerminal({"ERASE1", "::pick FFFFFF", "::pick FFFFFF 1,1", pick, "ERASE1", "\x1B", "HELLO"});
    RunOutcome run = session.RunLibrary(Probe());
    ASSERT_TRUE(run.libraryLoaded) << run.error;
    EXPECT_FALSE(run.userFailed) << session.UserFailure();
    EXPECT_EQ(session.drawing().LastEntity(), 0u) << "the line is erased";
    const std::string& transcript = session.Transcript();
    // The refusal is followed at once by the same prompt and the good pick, with no "Command:"
    // between them, so the library's call was still waiting.
    EXPECT_THAT(transcript, HasSubstr("(no entity of the drawing has that handle)\n\nObject to erase: " +
                                      pick + "\nErased.\n"));
    // The transcript shows the lone escape character as ::escape, just as if that word had been
    // typed.
    EXPECT_THAT(transcript, HasSubstr("Object to erase: ::escape\n*Cancel*\n"));
    EXPECT_THAT(transcript, HasSubstr("Hello from the probe."));
}

TEST(Link, ALibraryThatCannotBeLoadedIsReported) {
    TestSession session;
    RunOutcome run = session.RunLibrary(session.WorkPath("missing.dll"));
    EXPECT_FALSE(run.libraryLoaded);
    // The failure comes back in the outcome, and its text must name the file so that the user can
    // tell which library was meant.
    EXPECT_THAT(run.error, HasSubstr("missing.dll"));
}

} // namespace
} // namespace host
