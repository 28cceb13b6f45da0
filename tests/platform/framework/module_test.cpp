// The framework across modules: a library with its own state, application and resources, and a
// program whose entry point the framework provides. This program carries no resources of its own.
#include <afxwin.h>

#include "standin/paths.h"
#include "standin/resources.h"
#include "standin/user_boxes.h"
#include "standin/user_stream.h"
#include "standin/testfiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string Bytes(const CString& text) { return std::string(text, text.GetLength()); }

// Both ids are in the probe library's table. The program has neither, so a successful load shows
// that the library's resources were used.
constexpr UINT kModuleStringId = 1;
constexpr UINT kIconId = 218;

// The probe library, loaded for each test and freed after it.
class ModuleStateTest : public ::testing::Test {
protected:
    // LoadLibraryA takes a Windows path, so the build's Linux path is converted first. A failed
    // ASSERT here skips the test body, but TearDown still runs.
    void SetUp() override {
        standin::UserStream::Get().Reset();
        std::string path;
        ASSERT_TRUE(standin::LinuxToWindowsPath(FRAMEWORK_PROBE_MODULE, path));
        module_ = ::LoadLibraryA(path.c_str());
        ASSERT_NE(module_, nullptr) << path;
    }
    void TearDown() override {
        // The handle is still null when SetUp stopped before or at the load.
        if (module_)
            ::FreeLibrary(module_);
        EXPECT_FALSE(standin::UserStream::Get().Failed()) << standin::UserStream::Get().FailureMessage();
        standin::UserStream::Get().Reset();
    }

    template <class Function>
    Function* Export(const char* name) {
        // Function is a plain function type such as CWinApp*(), so the caller gets a pointer it
        // can call at once. The check is an EXPECT because GoogleTest's fatal assertions need a
        // function that returns void.
        FARPROC address = ::GetProcAddress(module_, name);
        EXPECT_NE(address, nullptr) << name;
        // Through the generic function type, as the platform's callers of GetProcAddress do.
        return reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(address));
    }

    HMODULE module_ = nullptr;
};

TEST_F(ModuleStateTest, TheLibraryHasItsOwnStateAndApplication) {
    AFX_MODULE_STATE* library = Export<AFX_MODULE_STATE*()>("ProbeStaticState")();
    CWinApp* libraryApp = Export<CWinApp*()>("ProbeApp")();
    // AfxGetStaticModuleState answers for the module whose code calls it, so the export and this
    // direct call must give different states.
    ASSERT_NE(library, AfxGetStaticModuleState());
    EXPECT_TRUE(library->m_bDLL);
    EXPECT_EQ(library->m_hCurrentInstanceHandle, module_);
    EXPECT_EQ(library->m_hCurrentResourceHandle, module_);
    EXPECT_EQ(library->m_pCurrentWinApp, libraryApp);
    // Without a title in its strings, the application is named after the module's file.
    EXPECT_STREQ(libraryApp->m_pszAppName, "FrameworkProbe");
    EXPECT_EQ(libraryApp->m_hInstance, module_);
    // Loading the library changes nothing for the program.
    EXPECT_EQ(AfxGetModuleState(), AfxGetStaticModuleState());
    EXPECT_EQ(AfxGetApp(), nullptr);
}

// What the callback saw while the library's state was current. It is recorded there and compared
// after the return, when the program's state is current again.
struct SeenInLoop {
    AFX_MODULE_STATE* state = nullptr;
    CWinApp* app = nullptr;
    HINSTANCE resources = nullptr;
    std::string text;
    int calls = 0;
};

TEST_F(ModuleStateTest, TheEntryPointRunsItsLoopUnderTheLibrarysState) {
    SeenInLoop seen;
    // A lambda without captures converts to the plain function pointer the export takes, so the
    // results travel through the void pointer. The lambda's code belongs to the program, yet it
    // sees the library's state, since AfxGetModuleState follows the switch made by the caller.
    Export<void(void (*)(void*), void*)>("ProbeRunAsEntryPoint")(
        [](void* data) {
            SeenInLoop& s = *static_cast<SeenInLoop*>(data);
            s.state = AfxGetModuleState();
            s.app = AfxGetApp();
            s.resources = AfxGetResourceHandle();
            CString text;
            text.LoadString(kModuleStringId);
            s.text = Bytes(text);
            ++s.calls;
        },
        &seen);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.state, Export<AFX_MODULE_STATE*()>("ProbeStaticState")());
    EXPECT_EQ(seen.app, Export<CWinApp*()>("ProbeApp")());
    EXPECT_EQ(seen.resources, module_);
    EXPECT_EQ(seen.text, "模块字符串");
    // The switch ends with the export's scope, so the program's state is back.
    EXPECT_EQ(AfxGetModuleState(), AfxGetStaticModuleState());
}

TEST_F(ModuleStateTest, StringsComeFromTheCurrentStatesResources) {
    auto load = Export<int(UINT, char*, int, BOOL)>("ProbeLoadString");
    char buffer[64];
    // Without switching, the library's code runs under the program's state: no such string.
    EXPECT_EQ(load(kModuleStringId, buffer, sizeof buffer, FALSE), 0);
    EXPECT_STREQ(buffer, "");
    // The length counts bytes: five characters of two bytes each in code page 936 make 10.
    EXPECT_EQ(load(kModuleStringId, buffer, sizeof buffer, TRUE), 10);
    EXPECT_STREQ(buffer, "模块字符串");
}

TEST_F(ModuleStateTest, TheResourceHandleDecidesWhereStringsAndIconsComeFrom) {
    // LoadIcon is a member of the application, so this test needs one of its own. The handle in
    // use is kept to be put back at the end.
    CWinApp app("程序");
    HINSTANCE own = AfxGetResourceHandle();
    EXPECT_EQ(app.LoadIcon(kIconId), nullptr);
    CString text;
    EXPECT_FALSE(text.LoadString(kModuleStringId));

    AfxSetResourceHandle(module_);
    EXPECT_EQ(AfxGetResourceHandle(), module_);
    // Only the source of resources has moved; the instance handle still names the program.
    EXPECT_EQ(AfxGetInstanceHandle(), ::GetModuleHandleA(NULL));
    EXPECT_TRUE(text.LoadString(kModuleStringId));
    EXPECT_EQ(Bytes(text), "模块字符串");
    const rc::ImageResource* icon = standin::IconResource(app.LoadIcon(kIconId));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(icon->data.data), icon->data.size), "module icon");
    // The library's table has icon 218 only, so a neighbouring id finds nothing.
    EXPECT_EQ(app.LoadIcon(219), nullptr);

    // The handle is part of the program's state, which outlives this test, while TearDown frees
    // the library. Without this line later tests would look for resources in a module that is
    // gone.
    AfxSetResourceHandle(own);
    EXPECT_FALSE(text.LoadString(kModuleStringId));
    EXPECT_EQ(app.LoadIcon(kIconId), nullptr);
}

TEST_F(ModuleStateTest, TheLibrarysMessageBoxesCarryItsName) {
    // The answer has to be queued before the box is shown. The export switches to the library's
    // state, so the caption comes from the library's application.
    standin::UserStream::Get().Add(standin::Actions().Answer(IDOK));
    EXPECT_EQ(Export<int(LPCTSTR)>("ProbeMessageBox")("来自模块"), IDOK);
    ASSERT_EQ(standin::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(standin::ShownMessageBoxes()[0].caption, "FrameworkProbe");
}

TEST_F(ModuleStateTest, FileExceptionsAreCaughtAcrossModules) {
    // The folders are missing as well as the file, hence badPath as the cause.
    const char* missing = "Z:\\no\\such\\folder\\file.txt";
    EXPECT_EQ(Export<int(LPCTSTR)>("ProbeOpenMissing")(missing), CFileException::badPath);
    // First the exception is caught inside the library, then one leaves it and is caught here,
    // which works only if both modules agree on the type of CFileException. It is thrown as a
    // pointer, so whoever catches it calls Delete.
    try {
        Export<void(LPCTSTR)>("ProbeThrowOnOpen")(missing);
        ADD_FAILURE() << "no exception";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::badPath);
        EXPECT_EQ(Bytes(e->m_strFileName), missing);
        e->Delete();
    }
}

// Runs the probe program with arguments (UTF-8); gives its output and exit code.
std::pair<std::string, int> RunProbeProgram(const std::string& arguments) {
    // The quotes keep a program path with spaces together. The arguments are passed as they are,
    // so each case brings its own quotes.
    std::string command = std::string("'") + FRAMEWORK_PROBE_PROGRAM + "' " + arguments;
    standin::CommandRun run = standin::RunCommand(command);
    return {run.output, run.status};
}

TEST(ProgramEntryTest, RunsTheApplicationObject) {
    // With "fail" InitInstance returns FALSE, so "run" is missing from the output, but
    // ExitInstance still runs and its 4 becomes the exit code. In the last case the quotes group
    // two words and are gone from the command line the program sees.
    struct Case {
        std::string arguments;
        std::string output;
        int exitCode;
    } cases[] = {
        {"",
         "name=FrameworkProbeProgram exe=FrameworkProbeProgram cmdline=[] current=1 instance=1\nrun\nexit\n",
         0},
        {"fail",
         "name=FrameworkProbeProgram exe=FrameworkProbeProgram cmdline=[fail] current=1 instance=1\nexit\n",
         4},
        // Arguments arrive in UTF-8 and reach the program in code page 936.
        {reinterpret_cast<const char*>(u8"a '图 层'"),
         "name=FrameworkProbeProgram exe=FrameworkProbeProgram cmdline=[a 图 层] current=1 "
         "instance=1\nrun\nexit\n",
         0},
    };
    for (const Case& c : cases) {
        auto [output, exitCode] = RunProbeProgram(c.arguments);
        EXPECT_EQ(output, c.output) << c.arguments;
        EXPECT_EQ(exitCode, c.exitCode) << c.arguments;
    }
}

} // namespace
