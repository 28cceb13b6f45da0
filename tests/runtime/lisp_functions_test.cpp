// The runtime's LISP functions called through the host's request loop with argument lists, as the
// host's LISP hands them over: the value each sets, its alerts, the registry and the folders.
#include "runtime_test_support.h"

#include "host/output.h"

#include "standin/dialogs.h"
#include "standin/registry.h"
#include "standin/resources.h"

#include <afxwin.h>
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace runtime_testing;

// Runs the library with the queued calls and gives the calls of `name`.
std::vector<host::RequestRecord> RunCalls(host::TestSession& session, const std::string& name) {
    // Fatal assertions need a function that returns void, so this helper can only use the
    // non-fatal ones. Its callers therefore check the number of calls themselves before they index
    // the result.
    host::RunOutcome run = session.RunLibrary(ToolbeltPath());
    EXPECT_TRUE(run.libraryLoaded) << run.error;
    EXPECT_FALSE(run.userFailed) << session.UserFailure();
    // Placed here so that every test that runs its calls through the helper also checks for lists
    // left behind or released twice.
    EXPECT_EQ(session.Heap().live, 0u);
    EXPECT_EQ(session.Heap().badFrees, 0u);
    return CallsOf(session, name);
}

// Each character of the first argument is a delimiter by itself, and a run of them makes a single
// cut, so no empty parts appear: "a,b,,c" gives three parts and ",,," gives nil. With no
// delimiters at all the text comes back as the only part.
TEST(StrToList, SplitsAtRunsOfDelimiterCharacters) {
    struct Case {
        ResultBuffer* arguments;
        const char* value;
    };
    std::string longText(3000, 'x');
    // The comma at index 1500 of 3000 characters leaves 1500 before it and 3000 - 1501 = 1499
    // after it. Both parts are long enough to expose a fixed-size buffer.
    longText[1500] = ',';
    const Case cases[] = {
        {TextArguments({",", "a,b,,c"}), "(\"a\" \"b\" \"c\")"},
        {TextArguments({",", ",,,"}), "nil"},
        {TextArguments({" ,", "a b,c ,d"}), "(\"a\" \"b\" \"c\" \"d\")"},
        {TextArguments({",", "no delimiter"}), "(\"no delimiter\")"},
        {TextArguments({"", "abc"}), "(\"abc\")"},
        // Two-byte characters are never split: "表" is B1 ED and "@" is a trail byte elsewhere;
        // "丂" is 81 40, whose trail byte is "@".
        {TextArguments({"@", "丂@表"}), "(\"丂\" \"表\")"},
        {TextArguments({"、", "甲、乙、、丙"}), "(\"甲\" \"乙\" \"丙\")"},
        // Missing or wrongly typed arguments give nil.
        {TextArguments({","}), "nil"},
        {nullptr, "nil"},
        {ShortArgument(3), "nil"},
    };
    host::TestSession session(VORL_HOST_DIR);
    for (const Case& c : cases)
        session.link().QueueCall("vx_str_to_list", c.arguments);
    // Queued after the table, so its result is the last record and the table rows keep their own
    // indices.
    session.link().QueueCall("vx_str_to_list", TextArguments({",", longText.c_str()}));
    std::vector<host::RequestRecord> calls = RunCalls(session, "vx_str_to_list");
    ASSERT_EQ(calls.size(), std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(calls[i].value, cases[i].value) << calls[i].arguments;
        // Wrong arguments are no error for this function: the nil rows are answered with LINK_OK
        // as well.
        EXPECT_EQ(calls[i].answer, LINK_OK) << calls[i].arguments;
    }
    EXPECT_EQ(calls.back().value, "(\"" + std::string(1500, 'x') + "\" \"" + std::string(1499, 'x') + "\")")
        << "texts of any length";
}

// Button 1 and Enter give T; button 2, Escape and closing the window give nil. The prompt is
// required: without a text argument the function returns nil and opens no dialog.
TEST(GetYesNo, AsksInTheYesNoDialogOverTheMainWindow) {
    struct Case {
        const char* action;
        const char* value;
    };
    const Case cases[] = {
        {"::click 1", "T"}, {"::enter", "T"}, {"::click 2", "nil"}, {"::escape", "nil"}, {"::close", "nil"}};
    host::TestSession session(VORL_HOST_DIR);
    // The list of shown dialogs is shared state, so it is emptied first; otherwise dialogs from an
    // earlier test could upset the count below.
    standin::ClearShownDialogs();
    std::string script;
    for (const Case& c : cases) {
        session.link().QueueCall("vx_get_yes_no", TextArguments({"删除这些对象吗?"}));
        // One action is written for each dialog, in the order of the calls. The two calls without
        // a prompt get none, since no dialog would be there to take it.
        script += std::string(c.action) + "\n";
    }
    session.link().QueueCall("vx_get_yes_no", nullptr);
    session.link().QueueCall("vx_get_yes_no", ShortArgument(1));
    session.TypeScript(script);
    std::vector<WORD> icons;
    // The icon has to be read while the dialog window exists, so it is collected by a watcher
    // during the run and compared afterwards.
    standin::SetDialogWatcher([&](HWND dialog) {
        const rc::ImageResource* icon = standin::IconResource(CWnd::FromHandle(dialog)->GetIcon(TRUE));
        // Zero stands for a window without a known icon and keeps one entry per dialog, so a
        // missing icon fails the comparison instead of shortening the list.
        icons.push_back(icon ? icon->id.number : 0);
    });
    std::vector<host::RequestRecord> calls = RunCalls(session, "vx_get_yes_no");
    // The watcher holds a reference to the local vector and must be removed before the test
    // returns.
    standin::SetDialogWatcher(nullptr);

    ASSERT_EQ(calls.size(), std::size(cases) + 2);
    for (size_t i = 0; i < calls.size(); ++i) {
        // The two calls past the end of the table, one with no argument and one with a number,
        // both expect nil.
        EXPECT_EQ(calls[i].value, i < std::size(cases) ? cases[i].value : "nil") << i;
        EXPECT_EQ(calls[i].answer, LINK_OK);
    }
    const std::vector<standin::ShownDialog>& shown = standin::ShownDialogs();
    ASSERT_EQ(shown.size(), std::size(cases)) << "no dialog without a prompt";
    for (const standin::ShownDialog& dialog : shown) {
        EXPECT_EQ(dialog.templateName, "#138");
        EXPECT_EQ(dialog.caption, "VORL提示：");
        EXPECT_EQ(dialog.owner, session.link().mainWindow());
        // Fatal, because the next line dereferences the control.
        ASSERT_NE(dialog.opened.Control(1027), nullptr);
        EXPECT_EQ(dialog.opened.Control(1027)->text, "删除这些对象吗?");
    }
    EXPECT_EQ(icons, std::vector<WORD>(std::size(cases), 218));
}

// Reads a text value from the local machine key, with a marker in angle brackets for each way it
// can fail, so a test can tell a missing key from a missing value. A value longer than 512 bytes
// would also come back as "<no value>", because the query then fails.
std::string RegistryValue(const char* key, const char* name) {
    HKEY opened = NULL;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return "<no key>";
    char data[512] = "";
    DWORD type = 0;
    DWORD size = sizeof data;
    // The size goes in as the room in the buffer and comes back as the number of bytes stored.
    LSTATUS status = RegQueryValueExA(opened, name, NULL, &type, reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(opened);
    if (status != ERROR_SUCCESS)
        return "<no value>";
    // The stored length is kept as it is, so a terminating zero written with the value is part of
    // the result and has to be expected by the caller.
    return type == REG_SZ ? std::string(data, size) : "<not a text>";
}

// The alert names the position of the first bad argument: missing and wrongly typed ones are
// treated alike, so two texts alone and two texts with a number after them both give the alert for
// 3.
TEST(SetRegLocalStr, WritesATextValueOrAlertsTheBadArgument) {
    struct Case {
        ResultBuffer* arguments;
        const char* alert; // null: none
        int answer;
    };
    // A number followed by two good texts: the list has the full length, so only the type of the
    // first argument can be at fault.
    ResultBuffer* numberFirst = ShortArgument(1);
    numberFirst->next = TextArguments({"Name", "text"});
    // Two good texts with a number appended, the same fault in the last position.
    ResultBuffer* numberThird = TextArguments({"Software\\Vorl\\Refused", "Name"});
    numberThird->next->next = ShortArgument(1);
    const Case cases[] = {
        {TextArguments({"Software\\Vorl\\Settings", "Folder", "D:\\图纸"}), nullptr, LINK_OK},
        {numberFirst, "1参数错误", LINK_ERROR},
        {TextArguments({"Software\\Vorl\\Refused"}), "2参数错误", LINK_ERROR},
        {TextArguments({"Software\\Vorl\\Refused", "Name"}), "3参数错误", LINK_ERROR},
        {numberThird, "3参数错误", LINK_ERROR},
        {nullptr, "1参数错误", LINK_ERROR},
    };
    host::TestSession session(VORL_HOST_DIR);
    for (const Case& c : cases)
        session.link().QueueCall("vorlSetRegLocalStr", c.arguments);
    std::vector<host::RequestRecord> calls = RunCalls(session, "vorlSetRegLocalStr");
    ASSERT_EQ(calls.size(), std::size(cases));
    // The expected alerts are gathered in call order and compared as a whole, which also catches
    // an extra alert from the row that succeeds.
    std::vector<std::string> alerts;
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(calls[i].answer, cases[i].answer) << calls[i].arguments;
        EXPECT_EQ(calls[i].value, "") << "sets no value";
        if (cases[i].alert)
            alerts.push_back(cases[i].alert);
    }
    EXPECT_EQ(host::Alerts(), alerts);
    // In code page 936 the text takes 3 + 2 * 2 = 7 bytes, and the value must be stored with its
    // terminating zero, 8 bytes in all.
    EXPECT_EQ(RegistryValue("Software\\Vorl\\Settings", "Folder"), std::string("D:\\图纸", 7) + '\0');
    // Not even the key may exist: the arguments have to be checked before the registry is touched.
    EXPECT_EQ(RegistryValue("Software\\Vorl\\Refused", "Name"), "<no key>") << "nothing written";
}

// A failure in the registry is reported by the answer alone, without an alert. If the key cannot
// be made nothing is left; if only the value is refused, the newly made key stays behind without
// it.
TEST(SetRegLocalStr, ARefusedValueIsAnError) {
    struct Case {
        standin::RegistryCall refused;
        const char* left; // what the registry holds afterwards
    };
    for (const Case& c : {Case{standin::RegistryCall::CreateKey, "<no key>"},
                          Case{standin::RegistryCall::SetValue, "<no value>"}}) {
        host::TestSession session(VORL_HOST_DIR);
        // Set before the run so that the library's own registry call meets the failure.
        standin::FailRegistryCalls(c.refused, ERROR_ACCESS_DENIED);
        session.link().QueueCall("vorlSetRegLocalStr", TextArguments({"Software\\Vorl", "Name", "text"}));
        std::vector<host::RequestRecord> calls = RunCalls(session, "vorlSetRegLocalStr");
        // Cleared before the registry is read back and before the next round, so the failure
        // affects only the library's call.
        standin::ClearRegistryFailures();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].answer, LINK_ERROR);
        EXPECT_TRUE(host::Alerts().empty());
        EXPECT_EQ(RegistryValue("Software\\Vorl", "Name"), c.left);
    }
}

// Only the last level of a path is created: "missing\child" fails because its parent is not there.
// A trailing backslash makes no difference, and a plain file of that name is an error.
TEST(MakeErrorPath, SucceedsOnlyForAFolderThatIsThereOrWasMade) {
    namespace fs = std::filesystem;
    host::TestSession session(VORL_HOST_DIR);
    // The name "x" is never created; it only serves to get at the work folder, which is needed by
    // itself for the last case and for the count at the end.
    std::string work = fs::path(session.WorkPath("x")).parent_path().string();
    fs::create_directories(session.WorkPath("existing"));
    // This folder would match both "wild*" and "wild?" if the path were used as a search pattern,
    // and the call would then wrongly report a folder that exists.
    fs::create_directories(session.WorkPath("wildX"));
    std::ofstream(session.WorkPath("afile")) << "x";
    struct Case {
        std::string path; // Windows path
        int answer;
    };
    auto windows = [&](const char* name) { return WindowsPath(session.WorkPath(name)); };
    const Case cases[] = {
        {windows("existing"), LINK_OK},
        {windows("existing") + "\\", LINK_OK},
        {windows("made"), LINK_OK},
        {windows("made2") + "\\", LINK_OK},
        {windows("afile"), LINK_ERROR},
        {windows("missing") + "\\child", LINK_ERROR},
        {windows("wild*"), LINK_ERROR},
        {windows("wild?"), LINK_ERROR},
        {WindowsPath(work) + "\\新建目录", LINK_OK}, // code page 936 in the program
    };
    for (const Case& c : cases)
        session.link().QueueCall("vorlMakeErrorPath", TextArguments({c.path.c_str()}));
    // The two calls without a usable path come after the table and are checked apart from it, at
    // the indices following the last row.
    session.link().QueueCall("vorlMakeErrorPath", nullptr);
    session.link().QueueCall("vorlMakeErrorPath", ShortArgument(1));
    std::vector<host::RequestRecord> calls = RunCalls(session, "vorlMakeErrorPath");
    ASSERT_EQ(calls.size(), std::size(cases) + 2);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(calls[i].answer, cases[i].answer) << cases[i].path;
        EXPECT_EQ(calls[i].value, "") << "sets no value";
    }
    EXPECT_EQ(calls[std::size(cases)].answer, LINK_ERROR) << "no argument";
    EXPECT_EQ(calls[std::size(cases) + 1].answer, LINK_ERROR) << "a number";
    EXPECT_TRUE(fs::is_directory(session.WorkPath("made")));
    EXPECT_TRUE(fs::is_directory(session.WorkPath("made2")));
    // The program was handed the name in code page 936, but on disk it is looked up as UTF-8,
    // hence the u8 literal and the cast to plain char.
    EXPECT_TRUE(fs::is_directory(session.WorkPath(reinterpret_cast<const char*>(u8"新建目录"))));
    EXPECT_TRUE(fs::is_regular_file(session.WorkPath("afile")));
    EXPECT_FALSE(fs::exists(session.WorkPath("missing")));
    // Counts the direct entries only: three prepared and three made by the calls. Anything created
    // by a refused path would raise the number.
    size_t entries = std::distance(fs::directory_iterator(work), fs::directory_iterator());
    EXPECT_EQ(entries, 6u) << "existing, wildX, afile and the three made";
}

} // namespace

namespace {

// The same functions, now reached through typed LISP expressions instead of queued calls, so the
// reading of the arguments and the printing of the results are covered as well.
TEST(LispCallForm, TheFunctionsTypedAtTheCommandLine) {
    host::TestSession session(VORL_HOST_DIR);
    Point3 from = {1, 2, 0}, to = {4, 6, 0};
    Make(sds_buildlist(TYPE_GROUP0, "LINE", 10, from, 11, to, 0));
    // Backslashes are doubled inside the host's LISP strings.
    std::string folder;
    // A single backslash would be taken as an escape inside the typed string and spoil the path,
    // so each one is written twice.
    for (char c : WindowsPath(session.WorkPath("made")))
        folder += c == '\\' ? std::string("\\\\") : std::string(1, c);
    // The click line has to follow the yes/no call directly, because the dialog takes its answer
    // from the next line of the script. The last call leaves out its third argument on purpose to
    // bring up the alert checked below.
    session.TypeScript("(vx_str_to_list \",\" \"a,b,,c\")\n"
                       "(vx_GetEntityExt (entlast))\n"
                       "(vx_get_yes_no \"继续吗?\")\n"
                       "::click 1\n"
                       "(vorlMakeErrorPath \"" +
                       folder +
                       "\")\n"
                       "(vorlSetRegLocalStr \"Software\\\\Vorl\" \"Name\")\n");
    RunCalls(session, "vx_str_to_list");
    const std::string& transcript = session.Transcript();
    EXPECT_THAT(transcript, ::testing::HasSubstr("(\"a\" \"b\" \"c\")"));
    // The upper corner comes first and the lower one second. The transcript prints the numbers
    // with a decimal part, while the request record below holds them without it.
    EXPECT_THAT(transcript, ::testing::HasSubstr("\n((4.0 6.0 0.0) (1.0 2.0 0.0))\n"));
    EXPECT_THAT(transcript, ::testing::HasSubstr("\nT\n"));
    EXPECT_TRUE(std::filesystem::is_directory(session.WorkPath("made")));
    EXPECT_EQ(host::Alerts(), std::vector<std::string>{"3参数错误"});
    // Each entry joins name, value and answer with spaces, so a function that sets no value shows
    // two spaces in a row. The answer is 1 for success and 3 for the refused registry call.
    std::vector<std::string> names;
    for (const host::RequestRecord& request : session.Requests())
        if (request.code == REQUEST_CALL)
            names.push_back(request.name + " " + request.value + " " + std::to_string(request.answer));
    EXPECT_EQ(names, (std::vector<std::string>{"vx_str_to_list (\"a\" \"b\" \"c\") 1",
                                               "vx_GetEntityExt ((4 6 0) (1 2 0)) 1", "vx_get_yes_no T 1",
                                               "vorlMakeErrorPath  1", "vorlSetRegLocalStr  3"}));
}

} // namespace
