// A program on the framework without a main of its own, for the entry-point tests: it reports
// what its application object sees and ends with an exit code that tells which steps ran.
#include <afxwin.h>

#include <cstdio>
#include <cstring>

namespace {

class CProbeProgramApp : public CWinApp {
public:
    BOOL InitInstance() override {
        std::printf("name=%s exe=%s cmdline=[%s] current=%d instance=%d\n", m_pszAppName, m_pszExeName,
                    m_lpCmdLine, AfxGetApp() == this, m_hInstance == ::GetModuleHandleA(NULL));
        m_started = std::strcmp(m_lpCmdLine, "fail") != 0;
        return m_started;
    }
    int Run() override {
        std::printf("run\n");
        return CWinApp::Run();
    }
    int ExitInstance() override {
        std::printf("exit\n");
        return m_started ? 0 : 4;
    }

private:
    BOOL m_started = FALSE;
};

CProbeProgramApp theApp;

} // namespace
