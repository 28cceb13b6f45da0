/*
 * Tests the application object, the module state and message boxes from inside one program that
 * has its own resources. Constructing a CWinApp makes it the current application and destroying it
 * clears that again, so tests keep the object in a scope where they also check what holds without
 * one. Message boxes are answered from a queue in UserStream, which the fixture resets around each
 * test, and the boxes shown are then read back from a list.
 */
#include <afxwin.h>

#include "test_resources.h"

#include "standin/user_boxes.h"
#include "standin/user_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

class CTestApp : public CWinApp {
public:
    explicit CTestApp(LPCTSTR name = NULL) : CWinApp(name) {}

    // Map goes through the object and gives the map of its real class, while BaseMap names
    // CWinApp's map directly, so the two can be compared.
    const AFX_MSGMAP* Map() const { return GetMessageMap(); }
    static const AFX_MSGMAP* BaseMap() { return CWinApp::GetThisMessageMap(); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
END_MESSAGE_MAP()

// An application that shows its message boxes itself.
class CQuietApp : public CWinApp {
public:
    // Records the call and answers without showing a box. The prompt is copied into a string, so
    // it can be checked after the call has ended.
    int DoMessageBox(LPCTSTR prompt, UINT type, UINT id) override {
        last = prompt;
        lastType = type;
        lastId = id;
        return IDCANCEL;
    }
    std::string last;
    UINT lastType = 0;
    UINT lastId = 0;
};

class WinAppTest : public ::testing::Test {
protected:
    void SetUp() override { standin::UserStream::Get().Reset(); }
    // A failure noted by the stream is reported here, before Reset clears it for the next test.
    void TearDown() override {
        EXPECT_FALSE(standin::UserStream::Get().Failed()) << standin::UserStream::Get().FailureMessage();
        standin::UserStream::Get().Reset();
    }
};

TEST_F(WinAppTest, TheProgramsOwnStateIsCurrent) {
    AFX_MODULE_STATE* own = AfxGetStaticModuleState();
    EXPECT_EQ(AfxGetModuleState(), own);
    EXPECT_FALSE(own->m_bDLL);
    EXPECT_EQ(AfxGetInstanceHandle(), ::GetModuleHandleA(NULL));
    EXPECT_EQ(AfxGetResourceHandle(), ::GetModuleHandleA(NULL));
    EXPECT_EQ(AfxGetApp(), nullptr);
}

TEST_F(WinAppTest, TheApplicationObjectBelongsToTheModuleThatMakesIt) {
    {
        CTestApp app;
        EXPECT_EQ(AfxGetApp(), &app);
        EXPECT_STREQ(app.m_pszAppName, framework_test::kProgramTitle); // from AFX_IDS_APP_TITLE
        EXPECT_STREQ(AfxGetAppName(), framework_test::kProgramTitle);
        EXPECT_STREQ(app.m_pszExeName, "platform_framework_tests");
        EXPECT_EQ(app.m_hInstance, ::GetModuleHandleA(NULL));
        EXPECT_EQ(AfxGetMainWnd(), nullptr);
    }
    EXPECT_EQ(AfxGetApp(), nullptr);
    EXPECT_EQ(AfxGetAppName(), nullptr);

    // A name given to the constructor wins over the title in the resources.
    CTestApp named("命名的程序");
    EXPECT_STREQ(named.m_pszAppName, "命名的程序");
    EXPECT_EQ(AfxGetApp(), &named);
}

TEST_F(WinAppTest, MessageMapsLeadToTheirBases) {
    CTestApp app;
    const AFX_MSGMAP* own = app.Map();
    ASSERT_NE(own->pfnGetBaseMap, nullptr);
    // The chain has three maps: CTestApp, CWinApp and a root whose missing base function ends the
    // walk.
    const AFX_MSGMAP* winApp = own->pfnGetBaseMap();
    EXPECT_EQ(winApp, CTestApp::BaseMap());
    ASSERT_NE(winApp->pfnGetBaseMap, nullptr);
    const AFX_MSGMAP* root = winApp->pfnGetBaseMap();
    EXPECT_EQ(root->pfnGetBaseMap, nullptr);
    // None of the maps has handlers, so the first entry is already the end mark.
    for (const AFX_MSGMAP* map : {own, winApp, root})
        EXPECT_EQ(map->lpEntries[0].nSig, static_cast<UINT_PTR>(AfxSig_end));
}

TEST_F(WinAppTest, ManageStateSwitchesForAScopeAndNests) {
    AFX_MODULE_STATE* own = AfxGetStaticModuleState();
    // All fields are zero, so AfxGetApp gives null while this state is current.
    AFX_MODULE_STATE other = {};
    {
        AFX_MANAGE_STATE(&other);
        EXPECT_EQ(AfxGetModuleState(), &other);
        EXPECT_EQ(AfxGetApp(), nullptr);
        {
            AFX_MANAGE_STATE(own);
            EXPECT_EQ(AfxGetModuleState(), own);
        }
        EXPECT_EQ(AfxGetModuleState(), &other);

        // Each thread has its own current state.
        AFX_MODULE_STATE* seenByThread = nullptr;
        // The new thread does not inherit the switch to other and sees the program's own state.
        // The join comes before the check, so the result has been written by then.
        std::thread([&] { seenByThread = AfxGetModuleState(); }).join();
        EXPECT_EQ(seenByThread, own);
    }
    EXPECT_EQ(AfxGetModuleState(), own);
    // AfxSetModuleState returns what was set before. Null means nothing was set, in which case
    // AfxGetModuleState falls back to the program's own state; setting null goes back to that.
    EXPECT_EQ(AfxSetModuleState(&other), nullptr);
    EXPECT_EQ(AfxSetModuleState(nullptr), &other);
    EXPECT_EQ(AfxGetModuleState(), own);
}

TEST_F(WinAppTest, MessageBoxTypesGetThePlatformsIcons) {
    CTestApp app;
    // A box without an icon gets one that suits its buttons: an exclamation mark for OK and
    // OK/Cancel, a question mark for the Yes/No kinds, none for Retry/Cancel. An icon that the
    // caller gives is kept.
    struct Case {
        UINT type;
        int answer;
        UINT shownType;
    } cases[] = {
        {MB_OK, IDOK, MB_OK | MB_ICONEXCLAMATION},
        {MB_OKCANCEL, IDCANCEL, MB_OKCANCEL | MB_ICONEXCLAMATION},
        {MB_YESNO, IDNO, MB_YESNO | MB_ICONQUESTION},
        {MB_YESNOCANCEL, IDYES, MB_YESNOCANCEL | MB_ICONQUESTION},
        {MB_OK | MB_ICONINFORMATION, IDOK, MB_OK | MB_ICONINFORMATION},
        {MB_RETRYCANCEL, IDRETRY, MB_RETRYCANCEL},
    };
    // Answers are used in the order they were added, so they are queued in the order of the cases,
    // before the first box.
    standin::Actions answers;
    for (const Case& c : cases)
        answers.Answer(c.answer);
    standin::UserStream::Get().Add(answers);
    for (const Case& c : cases)
        EXPECT_EQ(AfxMessageBox("问题", c.type), c.answer) << c.type;

    const auto& boxes = standin::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), std::size(cases));
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i].type, cases[i].shownType) << i;
        EXPECT_EQ(boxes[i].caption, framework_test::kProgramTitle) << i;
        EXPECT_EQ(boxes[i].text, "问题") << i;
        EXPECT_EQ(boxes[i].owner, nullptr) << i;
    }
}

TEST_F(WinAppTest, MessageBoxOfAStringAndWithoutAnApplication) {
    // One answer for each of the two boxes below. The second box is shown after the application is
    // gone, so no name is there to serve as its caption.
    standin::UserStream::Get().Add(standin::Actions().Answer(IDOK).Answer(IDOK));
    {
        CTestApp app("标题");
        EXPECT_EQ(AfxMessageBox(framework_test::kGreetingId), IDOK);
    }
    EXPECT_EQ(AfxMessageBox("没有程序", MB_OK, 0), IDOK);
    const auto& boxes = standin::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, framework_test::kGreetingText);
    EXPECT_EQ(boxes[0].caption, "标题");
    EXPECT_EQ(boxes[1].caption, "错误"); // the platform's caption when none is given
}

TEST_F(WinAppTest, MessageBoxGoesThroughTheApplication) {
    CQuietApp app;
    // A Yes/No box has no Cancel button, so IDCANCEL can only come from the override.
    EXPECT_EQ(AfxMessageBox("静默", MB_YESNO, 42), IDCANCEL);
    EXPECT_EQ(app.last, "静默");
    EXPECT_EQ(app.lastType, MB_YESNO);
    EXPECT_EQ(app.lastId, 42u);
    EXPECT_EQ(AfxMessageBox(framework_test::kGreetingId), IDCANCEL);
    EXPECT_EQ(app.last, framework_test::kGreetingText);
    // No help id was given for the string's box, so the id of the string itself is passed on.
    EXPECT_EQ(app.lastId, framework_test::kGreetingId);
    // No answers were queued either, since the override never reaches the platform's box.
    EXPECT_TRUE(standin::ShownMessageBoxes().empty());
}

} // namespace
