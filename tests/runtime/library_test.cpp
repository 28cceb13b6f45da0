// Toolbelt.dll in the host's request loop: what a load request registers, how refusals, calls out
// of range, unload and other codes are answered, and that the argument list of a call is released
// once.
#include "runtime_test_support.h"

#include "standin/testroot.h"
#include "standin/user_boxes.h"

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using namespace runtime_testing;
using ::testing::HasSubstr;

// The registered names in function-code order, as the host must know them.
const char* const kRegisteredNames[] = {
    "c:layer_close",
    "c:layoff",
    "c:layoffex",
    "c:layer_closeex",
    "c:layeroff",
    "c:layer_freezen",
    "c:layfrz",
    "c:layer_lock",
    "c:laylck",
    "c:layer_unlock",
    "c:layulk",
    "c:layer_openall",
    "c:layopa",
    "c:layon",
    "c:layer_thrawall",
    "c:laytha",
    "c:laythw",
    "c:layiso",
    "c:layuniso",
    "c:layonex",
    "c:lman",
    "c:laymrg",
    "c:laydel",
    "c:laywalk",
    "c:copytolayer",
    "c:attout",
    "c:attin",
    "c:blocktoxref",
    "c:blockreplace",
    "c:textfit",
    "c:textmask",
    "c:textunmask",
    "c:txt2mtxt",
    "c:tjust",
    "c:torient",
    "c:tcircle",
    "c:tcount",
    "c:tcase",
    "c:qlattach",
    "c:qldetachset",
    "c:qlattachset",
    "c:dimex",
    "c:dimim",
    "c:dimreassoc",
    "c:dimfix",
    "c:getsel",
    "c:mocoro",
    "c:copym",
    "c:exoffset",
    "c:breakline",
    "c:revcloud",
    "c:spline2line",
    "c:aliasedit",
    "c:sysvdlg",
    "c:mkltype",
    "c:vxzzbd2",
    "c:groupunname",
    "vorlSetRegLocalStr",
    "vorlMakeErrorPath",
    "vx_str_to_list",
    "vx_get_yes_no",
    "vx_GetEntityExt",
    "C:ArcSum",
    "C:changeZ",
    "C:wjsr",
    "C:groupexplode",
    "C:ttl2",
    "C:chgdimtxt",
    "C:dimupdate",
    "C:ccoff",
    "C:wzoff",
    "C:chla",
    "C:pchc",
    "C:tcsz",
    "C:tcyd",
    "C:hzcf",
    "C:wzdd",
    "C:LAYMCH",
    "C:LAYCUR",
    "C:mpedit",
    "C:chgsty",
    "C:chgtxt",
    "C:TxtHei",
    "C:TxtWid",
    "C:TxtAng",
    "C:TxtPos",
    "C:BURST",
    "C:xdata",
    "C:xlist",
    "C:-xlist",
    "C:XDLIST",
    "C:ncopy",
    "C:btrim",
    "C:bextend",
    "C:vxzzbd",
    "C:extrim",
    "C:filter",
    "dlg_zzbd",
    "dlg_zzbd_setval",
};
// The position in the array is the function code, so the valid codes run from 0 to 98. The tests
// below use the literal counts 99 and 198 and the first invalid code 99; a change to the table has
// to be carried through to them.
static_assert(std::size(kRegisteredNames) == 99);

// Gives the logged arguments of each sds_defun call in the order of the calls, including a call
// the host refused.
std::vector<std::vector<std::string>> DefunArguments(const host::TestSession& session) {
    std::vector<std::vector<std::string>> arguments;
    for (const host::CallRecord& call : session.Calls().Calls("sds_defun"))
        arguments.push_back(call.arguments);
    return arguments;
}

// Builds the arguments the log should hold for a code: the name in quotes, then the code in
// decimal. Defun(59) gives "vx_str_to_list" with its quotes, followed by 59. The code must lie
// within the table, as it is used as an index unchecked.
std::vector<std::string> Defun(int code) {
    return {"\"" + std::string(kRegisteredNames[code]) + "\"", std::to_string(code)};
}

TEST(Registration, OffersTheNamesInTableOrderUnderTheirCodes) {
    host::TestSession session(VORL_HOST_DIR);
    host::RunOutcome run = session.RunLibrary(ToolbeltPath());
    // A fatal check, since nothing below has a meaning if the library did not load; the error text
    // is streamed to show why.
    ASSERT_TRUE(run.libraryLoaded) << run.error;
    EXPECT_FALSE(run.userFailed) << session.UserFailure();

    std::vector<std::vector<std::string>> defuns = DefunArguments(session);
    // The size has to be settled before the loop indexes the vector, or a short registration would
    // be read past its end.
    ASSERT_EQ(defuns.size(), 99u);
    for (int code = 0; code < 99; ++code)
        EXPECT_EQ(defuns[code], Defun(code)) << "code " << code;
    ASSERT_FALSE(session.Requests().empty());
    // No request was queued, so the first one in the record is the host's own load.
    EXPECT_EQ(session.Requests()[0].code, REQUEST_LOAD);
    EXPECT_EQ(session.Requests()[0].answer, LINK_OK);
    EXPECT_THAT(session.Transcript(), HasSubstr("\nProject loaded.\n"));
    EXPECT_TRUE(standin::ShownMessageBoxes().empty()) << "the resource module was found";
}

// Registration has to stop at the first refused name and answer the load with an error, while the
// names accepted so far keep working. The refused positions cover the first name, the second, one
// in the middle and the last.
TEST(Registration, StopsAtARefusedName) {
    struct Case {
        int refused;          // the k-th sds_defun of the load answers 0
        const char* callable; // a name registered before the refusal, or null
    };
    // Positions count from 1 and codes from 0. Refusing call 61 refuses code 60, so vx_str_to_list
    // with code 59 is already registered; refusing call 99 leaves vx_GetEntityExt with code 61
    // callable.
    const Case cases[] = {{1, nullptr}, {2, nullptr}, {61, "vx_str_to_list"}, {99, "vx_GetEntityExt"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused);
        host::TestSession session(VORL_HOST_DIR);
        session.link().RefuseDefun(c.refused);
        // Both functions get the same two texts. That is enough, because only the code reached and
        // the fact of an answer are checked below, not the value.
        if (c.callable)
            session.link().QueueCall(c.callable, TextArguments({",", "a,b"}));
        ASSERT_TRUE(session.RunLibrary(ToolbeltPath()).libraryLoaded);
        std::vector<std::vector<std::string>> defuns = DefunArguments(session);
        // The refused call is logged as well, so the count equals the refused position: with 61
        // there are 61 records and the last one is for code 60.
        ASSERT_EQ(defuns.size(), static_cast<size_t>(c.refused)) << "no name is offered after the refusal";
        EXPECT_EQ(defuns.back(), Defun(c.refused - 1));
        EXPECT_EQ(session.Requests()[0].answer, LINK_ERROR);
        EXPECT_THAT(session.Transcript(), HasSubstr("\nProject loaded.\n")) << "printed all the same";
        if (c.callable) {
            std::vector<host::RequestRecord> calls = CallsOf(session, c.callable);
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].functionCode, c.refused == 61 ? 59 : 61)
                << "a name registered before the refusal stays callable";
            EXPECT_TRUE(calls[0].answered);
        }
    }
}

// Registration must not remember that it has already run. The queued load and the one the host
// sends by itself give 2 * 99 = 198 calls.
TEST(Registration, ASecondLoadRegistersTheWholeTableAgain) {
    host::TestSession session(VORL_HOST_DIR);
    session.link().QueueRequest(REQUEST_LOAD);
    ASSERT_TRUE(session.RunLibrary(ToolbeltPath()).libraryLoaded);
    std::vector<std::vector<std::string>> defuns = DefunArguments(session);
    ASSERT_EQ(defuns.size(), 198u);
    for (int code = 0; code < 99; ++code)
        EXPECT_EQ(defuns[99 + code], Defun(code));
    ASSERT_GE(session.Requests().size(), 2u);
    EXPECT_EQ(session.Requests()[1].code, REQUEST_LOAD);
    EXPECT_EQ(session.Requests()[1].answer, LINK_OK);
}

// The last valid code is 98, so 99 is the first one past the end and -1 the first one before the
// start. Each must be refused before it is used to pick a handler.
TEST(Dispatch, ACodeOutsideTheTableRunsNoHandler) {
    const int codes[] = {-1, 99, 100, 32767, -5001};
    host::TestSession session(VORL_HOST_DIR);
    for (int code : codes)
        session.link().QueueCallCode(code, TextArguments({"x"}));
    ASSERT_TRUE(session.RunLibrary(ToolbeltPath()).libraryLoaded);
    // The host's own load request is in the record too, so the calls are filtered out before they
    // are matched with the codes by position.
    std::vector<host::RequestRecord> calls;
    for (const host::RequestRecord& request : session.Requests())
        if (request.code == REQUEST_CALL)
            calls.push_back(request);
    ASSERT_EQ(calls.size(), std::size(codes));
    for (size_t i = 0; i < std::size(codes); ++i) {
        EXPECT_EQ(calls[i].functionCode, codes[i]);
        EXPECT_EQ(calls[i].failure, "Received nonexistent function code.") << codes[i];
        EXPECT_EQ(calls[i].answer, LINK_ERROR) << codes[i];
        EXPECT_EQ(calls[i].value, "") << "no handler set a value";
    }
    // The code has to be checked before the arguments are fetched; a library that took them first
    // would leave a call to sds_getargs in the log.
    EXPECT_TRUE(session.Calls().Calls("sds_getargs").empty()) << "the arguments are not taken";
    EXPECT_EQ(session.Heap().live, 0u);
}

// One call carries a list and the other none, yet the arguments are asked for both times. A list
// that is never released would keep the live count above zero, and one released twice would raise
// the count of bad frees.
TEST(Dispatch, TheArgumentListIsReleasedOnceAfterTheHandler) {
    host::TestSession session(VORL_HOST_DIR);
    session.link().QueueCall("vx_str_to_list", TextArguments({",", "a,b,,c"}));
    session.link().QueueCall("vx_GetEntityExt", nullptr);
    ASSERT_TRUE(session.RunLibrary(ToolbeltPath()).libraryLoaded);
    EXPECT_EQ(session.Calls().Calls("sds_getargs").size(), 2u);
    std::vector<host::CallRecord> releases = session.Calls().Calls("sds_relrb");
    EXPECT_FALSE(releases.empty());
    host::HeapStats heap = session.Heap();
    EXPECT_EQ(heap.live, 0u) << "every list the host handed out came back";
    EXPECT_EQ(heap.badFrees, 0u) << "and none came back twice";
}

// The status a handler returns must reach the host in the answer to that call. One handler that
// succeeds and one that fails show that the answer is not a constant.
TEST(Dispatch, AHandlerStatusIsAnsweredAsALinkStatus) {
    host::TestSession session(VORL_HOST_DIR);
    // vx_str_to_list succeeds, vorlSetRegLocalStr refuses a missing argument.
    session.link().QueueCall("vx_str_to_list", TextArguments({" ", "a b"}));
    session.link().QueueCall("vorlSetRegLocalStr", TextArguments({"Software\\Vorl"}));
    ASSERT_TRUE(session.RunLibrary(ToolbeltPath()).libraryLoaded);
    ASSERT_EQ(CallsOf(session, "vx_str_to_list").size(), 1u);
    EXPECT_EQ(CallsOf(session, "vx_str_to_list")[0].answer, LINK_OK);
    ASSERT_EQ(CallsOf(session, "vorlSetRegLocalStr").size(), 1u);
    EXPECT_EQ(CallsOf(session, "vorlSetRegLocalStr")[0].answer, LINK_ERROR);
}

// A queued request is delivered before the host's own load, so it stands at index 0 and the load
// at index 1. That the load still arrives shows that the loop went on after the code, even after
// an unload.
TEST(RequestLoop, UnloadAndOtherCodesAreAnsweredWithoutWork) {
    for (int code : std::vector<int>{REQUEST_UNLOAD, 103, 0, 32767}) {
        SCOPED_TRACE(code);
        host::TestSession session(VORL_HOST_DIR);
        session.link().QueueRequest(code);
        ASSERT_TRUE(session.RunLibrary(ToolbeltPath()).libraryLoaded);
        ASSERT_GE(session.Requests().size(), 2u);
        EXPECT_EQ(session.Requests()[0].code, code);
        EXPECT_EQ(session.Requests()[0].answer, LINK_OK);
        EXPECT_EQ(session.Requests()[1].code, REQUEST_LOAD);
        // Between the sds_link that brought the code and the next one the library calls nothing.
        const std::vector<host::CallRecord>& calls = session.Calls().records();
        // Finds the sds_link call that brought the queued code, passing over whatever the library
        // logged before it entered the loop.
        auto first = std::find_if(calls.begin(), calls.end(),
                                  [](const host::CallRecord& call) { return call.function == "sds_link"; });
        ASSERT_NE(first, calls.end());
        // Both checks must come before the next line, which reads the record after the one found
        // and would otherwise go past the end of the log.
        ASSERT_NE(first + 1, calls.end());
        EXPECT_EQ((first + 1)->function, "sds_link");
    }
}

// The exit call may or may not come back, so both cases are run. If it ends the run, -7 stays the
// only request; if it returns, the loop has to carry on and serve the load that follows.
TEST(RequestLoop, ANegativeRequestIsReportedAndAnsweredWithExit) {
    for (bool exitEnds : {true, false}) {
        SCOPED_TRACE(exitEnds);
        host::TestSession session(VORL_HOST_DIR);
        session.link().SetExitEnds(exitEnds);
        session.link().QueueRequest(-7);
        host::RunOutcome run = session.RunLibrary(ToolbeltPath());
        ASSERT_TRUE(run.libraryLoaded);
        EXPECT_THAT(session.Transcript(), HasSubstr("Voduri: bad status from sds_link() = -7\n"));
        // Exactly one exit with status -1 is expected in both cases; a loop that treated the
        // request as bad twice would add a second entry.
        EXPECT_EQ(session.link().exits(), std::vector<int>{-1});
        const std::vector<host::RequestRecord>& requests = session.Requests();
        ASSERT_GE(requests.size(), 1u);
        EXPECT_EQ(requests[0].code, -7);
        if (exitEnds) {
            EXPECT_EQ(run.exitStatus, -1);
            EXPECT_EQ(requests.size(), 1u);
        } else {
            EXPECT_EQ(requests[0].answer, LINK_OK) << "the loop goes on with status 1";
            ASSERT_GE(requests.size(), 2u);
            // The load after the bad request has to be handled like any other, with its normal
            // answer.
            EXPECT_EQ(requests[1].code, REQUEST_LOAD);
            EXPECT_EQ(requests[1].answer, LINK_OK);
        }
    }
}

// The library is copied alone into an empty host folder, so the module it looks for in the
// subfolder cannot be there. The user has to be told once, and loading must not fail for it.
TEST(ResourceModule, AMissingModuleIsReportedOnceAndTheLibraryStillWorks) {
    standin::TestRoot sandbox;
    std::string folder = sandbox.WorkPath("host");
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(ToolbeltPath(), folder + "/Toolbelt.dll");

    host::TestSession session(folder);
    // Queued before the run, because the message box opens while the library loads and waits for
    // this answer.
    session.Type({"::ok"});
    session.link().QueueCall("vx_str_to_list", TextArguments({",", "a,b"}));
    host::RunOutcome run = session.RunLibrary(folder + "/Toolbelt.dll");
    ASSERT_TRUE(run.libraryLoaded) << run.error;
    EXPECT_FALSE(run.userFailed) << session.UserFailure();

    const std::vector<standin::ShownMessageBox>& boxes = standin::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "缺少文件: " + WindowsPath(folder) + "\\dedodeDoz\\Toolbelt.dll");
    // The low four bits of the type select the buttons; the mask drops the icon and other style
    // bits, which this test leaves open.
    EXPECT_EQ(boxes[0].type & 0xF, static_cast<UINT>(MB_OK));
    EXPECT_EQ(DefunArguments(session).size(), 99u) << "the names are registered all the same";
    ASSERT_EQ(CallsOf(session, "vx_str_to_list").size(), 1u);
    // Splitting a text must still give its full result without the resource module.
    EXPECT_EQ(CallsOf(session, "vx_str_to_list")[0].value, "(\"a\" \"b\")");
}

} // namespace
