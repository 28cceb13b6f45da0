// The tooltip dialog base through a subclass of it on a test template: its settings steps in modal
// and modeless use, the window position kept in the host's "vorl.ini", the icon, the tooltip control
// and the tooltip texts.
#include "runtime_test_support.h"

#include <toolbelt/tooltip_dialog.h>

#include <resource.h>

#include "standin/dialogs.h"
#include "standin/resources.h"
#include "standin/testroot.h"

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace runtime_testing;

// The program's application object: the dialogs load the library's icon through it.
CWinApp g_application;

// Both counters are reset in SetUp. They live outside the probe because a modeless one is gone by
// the time the test looks at its counts.
int g_saved = 0;   // SaveSettings calls of every probe, also of one that deleted itself
int g_deleted = 0; // probes destroyed

// The base class calls the three overridden steps; the probe counts them and binds one number to
// edit 4010 of template 4000. Tests read the public counters after DoModal returns.
class CProbeDlg : public CToolTipDialog {
public:
    explicit CProbeDlg(bool toolTips = false) : CToolTipDialog(4000) { m_toolTips = toolTips; }
    ~CProbeDlg() override { ++g_deleted; }

    // The first argument is 0 for every call, so the control has to be found from the header
    // alone.
    BOOL Notify(NMHDR* header, LRESULT* result) { return OnToolTipNotify(0, header, result); }
    // NULL as long as no tooltip control was created.
    HWND ToolTipWindow() const { return m_toolTip.GetSafeHwnd(); }

    // Starts at 0, so a 7 in the edit can only come from InitSettings.
    int m_number = 0;
    int m_initialised = 0;
    int m_saved = 0;

protected:
    void InitSettings() override {
        ++m_initialised;
        m_number = 7; // shown in the edit: the controls are filled after this step
    }
    void SaveSettings() override {
        ++m_saved;
        ++g_saved;
    }
    // The same exchange fills the edit on opening and reads it back on OK. Text that is no integer
    // makes DDX_Text fail the exchange, which keeps the dialog open and leaves SaveSettings
    // uncalled.
    void DoDataExchange(CDataExchange* pDX) override {
        CToolTipDialog::DoDataExchange(pDX);
        DDX_Text(pDX, 4010, m_number);
    }
};

class ToolTipDialog : public ::testing::Test {
protected:
    // The folder must exist before the session starts in it, so it is created inside the
    // initializer of session_.
    ToolTipDialog() : hostFolder_(sandbox_.WorkPath("host")), session_(CreatedFolder(hostFolder_)) {}

    void SetUp() override {
        probe_ = LoadLibraryA(WindowsPath(PROBE_RESOURCES).c_str());
        ASSERT_NE(probe_, nullptr);
        previous_ = AfxGetResourceHandle();
        // MFC looks up dialog templates and strings through this handle, so template 4000 and the
        // tooltip texts come from the probe module.
        AfxSetResourceHandle(probe_);
        g_saved = 0;
        g_deleted = 0;
    }
    // The watchers capture locals of the test body by reference, so the watcher is dropped first.
    // The resource handle is put back before the module it points to is freed.
    void TearDown() override {
        standin::SetDialogWatcher(nullptr);
        AfxSetResourceHandle(previous_);
        FreeLibrary(probe_);
    }

    // Hands its argument back so that it can stand in an initializer list. A folder that already
    // exists is no error.
    static const std::string& CreatedFolder(const std::string& folder) {
        std::filesystem::create_directories(folder);
        return folder;
    }
    // Binary mode keeps the \r\n line ends that the tests compare. A file that does not exist
    // reads as an empty string.
    std::string Ini() {
        std::ifstream file(hostFolder_ + "/vorl.ini", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    // Members are built in this order: the sandbox gives the folder its path, and the folder is
    // handed to the session.
    standin::TestRoot sandbox_;
    std::string hostFolder_;
    host::TestSession session_;
    HINSTANCE probe_ = nullptr;
    HINSTANCE previous_ = nullptr;
};

// Buttons 1 and 2 are IDOK and IDCANCEL. Each case needs a new dialog, as the counters belong to
// the object and must end at exactly 1 initialisation and 0 or 1 saves.
TEST_F(ToolTipDialog, ConfirmedSavesOnceAndCancelledNever) {
    struct Case {
        std::vector<std::string_view> actions;
        INT_PTR result;
        int saved;
        int number;
    };
    const Case cases[] = {
        {{"::click 1"}, IDOK, 1, 7},
        {{"::settext 4010 12", "::enter"}, IDOK, 1, 12},
        {{"::settext 4010 12", "::click 2"}, IDCANCEL, 0, 7},
        {{"::escape"}, IDCANCEL, 0, 7},
        {{"::close"}, IDCANCEL, 0, 7},
        // A value the exchange refuses keeps the dialog open until it is mended.
        {{"::settext 4010 abc", "::click 1", "::ok", "::settext 4010 5", "::click 1"}, IDOK, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.actions.front());
        std::string script;
        for (std::string_view action : c.actions)
            script += std::string(action) + "\n";
        // The actions are queued beforehand because DoModal does not return until one of them has
        // closed the dialog.
        session_.TypeScript(script);
        CProbeDlg dialog;
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_EQ(dialog.m_initialised, 1);
        EXPECT_EQ(dialog.m_saved, c.saved);
        // The number is compared for confirmed cases alone; the number column of a cancelled case
        // is not checked.
        if (c.result == IDOK) {
            EXPECT_EQ(dialog.m_number, c.number);
        }
        EXPECT_FALSE(session_.UserFailed()) << session_.UserFailure();
        ASSERT_FALSE(standin::ShownDialogs().empty());
        // This view holds the controls as they were on opening, so the text is 7 even in the cases
        // that type 12 later.
        const standin::ControlView* edit = standin::ShownDialogs().back().opened.Control(4010);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text, "7") << "InitSettings runs before the controls are filled";
    }
}

TEST_F(ToolTipDialog, ReopensWhereItWasClosed) {
    RECT seen = {};
    // Runs while the dialog is open. It records the position first and moves the window
    // afterwards, so seen holds where the dialog opened, not 55, 66.
    standin::SetDialogWatcher([&](HWND dialog) {
        GetWindowRect(dialog, &seen);
        // The user moves it before closing it.
        CWnd::FromHandle(dialog)->MoveWindow(55, 66, seen.right - seen.left, seen.bottom - seen.top);
    });
    session_.Type({"::click 1"});
    {
        CProbeDlg dialog;
        dialog.DoModal();
    }
    EXPECT_EQ(seen.left, 0) << "nothing kept yet";
    EXPECT_EQ(seen.top, 0);
    EXPECT_THAT(Ini(), ::testing::HasSubstr("[VORLEXCMD]\r\nx=55\r\ny=66\r\n"));

    // The second run is cancelled, yet it must still open at the position kept by the first.
    session_.Type({"::click 2"});
    {
        CProbeDlg dialog;
        dialog.DoModal();
    }
    EXPECT_EQ(seen.left, 55) << "reopened where it was";
    EXPECT_EQ(seen.top, 66);
}

TEST_F(ToolTipDialog, ShowsTheLibrarysIconAndATooltipControlOnlyWhenAsked) {
    for (bool toolTips : {false, true}) {
        SCOPED_TRACE(toolTips);
        CProbeDlg dialog(toolTips);
        HICON big = NULL, small = NULL;
        HWND tip = NULL;
        // The handles are fetched while the dialog is open, since its windows no longer exist once
        // DoModal has returned.
        standin::SetDialogWatcher([&](HWND) {
            big = dialog.GetIcon(TRUE);
            small = dialog.GetIcon(FALSE);
            tip = dialog.ToolTipWindow();
        });
        session_.Type({"::click 2"});
        dialog.DoModal();
        ASSERT_NE(standin::IconResource(big), nullptr);
        EXPECT_EQ(standin::IconResource(big)->id.number, IDI_TOOLBELT);
        // One icon handle serves both sizes.
        EXPECT_EQ(small, big);
        EXPECT_EQ(tip != NULL, toolTips);
    }
}

TEST_F(ToolTipDialog, TooltipTextsFromTheStringTable) {
    CProbeDlg dialog(true);
    std::vector<std::string> narrow, wide; // the wide texts back in code page 936
    std::vector<BOOL> results;
    standin::SetDialogWatcher([&](HWND window) {
        HWND label = ::GetDlgItem(window, 4001);
        // The order fixes the indexes used below: 0 to 3 are controls 4001 to 4004, 4 is the label
        // given by window handle, 5 is id 0 and 6 is a control without a text.
        const UINT_PTR ids[] = {4001, 4002, 4003, 4004, reinterpret_cast<UINT_PTR>(label), 0, 4999};
        for (UINT_PTR id : ids) {
            TOOLTIPTEXTA a = {};
            a.hdr.code = TTN_NEEDTEXTA;
            a.hdr.idFrom = id;
            a.hdr.hwndFrom = dialog.ToolTipWindow();
            // The flag tells the handler that idFrom is a window handle and not a control id.
            a.uFlags = id == reinterpret_cast<UINT_PTR>(label) ? TTF_IDISHWND : 0;
            // Starts at 1 so that a handled request shows by setting it to 0, while a refused one
            // leaves it alone.
            LRESULT result = 1;
            results.push_back(dialog.Notify(&a.hdr, &result));
            narrow.push_back(a.szText);
            TOOLTIPTEXTW w = {};
            // Copies the sender and id, so the wide request differs from the narrow one in its
            // code and text type.
            w.hdr = a.hdr;
            w.hdr.code = TTN_NEEDTEXTW;
            w.uFlags = a.uFlags;
            dialog.Notify(&w.hdr, &result);
            // 79 wide characters of two bytes each need 158 bytes and a terminator, so nothing is
            // cut here.
            char back[512] = "";
            WideCharToMultiByte(CP_ACP, 0, w.szText, -1, back, sizeof back, NULL, NULL);
            wide.push_back(back);
            EXPECT_EQ(result, results.back() ? 0 : 1);
        }
    });
    session_.Type({"::click 2"});
    dialog.DoModal();
    ASSERT_EQ(narrow.size(), 7u);
    EXPECT_EQ(narrow[0], "这是控件的说明") << "the text after the first line break";
    EXPECT_EQ(narrow[1], "整段提示") << "an entry without a line break, whole";
    // szText holds 80 characters, which leaves 79 beside the terminator.
    EXPECT_EQ(narrow[2], std::string(79, 'a'));
    EXPECT_EQ(wide[2], std::string(79, 'a'));
    std::string character = "图";
    std::string thirtyNine, seventyNine;
    // The first 39 characters go to thirtyNine and the other 40 to seventyNine; joined they make
    // the 79 that the wide text holds.
    for (int i = 0; i < 79; ++i)
        (i < 39 ? thirtyNine : seventyNine) += character;
    EXPECT_EQ(narrow[3], thirtyNine) << "79 bytes hold 39 whole two-byte characters";
    EXPECT_EQ(wide[3], thirtyNine + seventyNine) << "79 wide characters";
    EXPECT_EQ(narrow[4], "这是控件的说明") << "the id of a window is its control id";
    // Id 0 alone is refused. Control 4999 counts as handled although its text is empty.
    EXPECT_EQ(results, (std::vector<BOOL>{TRUE, TRUE, TRUE, TRUE, TRUE, FALSE, TRUE}));
    EXPECT_EQ(narrow[6], "") << "a control without an entry has an empty tip";
}

TEST_F(ToolTipDialog, AModelessDialogSavesWhenItsWindowGoesAndDeletesItself) {
    // Made with new because the object deletes itself when its window goes. After DestroyWindow
    // the pointer must not be used, which is why the checks read the saved window handle and the
    // global counters.
    CProbeDlg* dialog = new CProbeDlg;
    ASSERT_TRUE(dialog->Create(4000, NULL));
    HWND window = dialog->GetSafeHwnd();
    ASSERT_TRUE(IsWindow(window));
    EXPECT_EQ(g_saved, 0);
    dialog->DestroyWindow();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(g_saved, 1);
    EXPECT_EQ(g_deleted, 1) << "the object deleted itself";
    EXPECT_THAT(Ini(), ::testing::HasSubstr("x=0\r\ny=0\r\n"));
}

} // namespace
