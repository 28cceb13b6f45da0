// Module states, command targets, the application object, the framework's message box and the
// program entry that runs the application.
#include <afxwin.h>

#include "afximpl.h"
#include "standin/codepage.h"

#include <cstdio>
#include <string>

namespace {

// Each thread has its own override. It starts null, so AfxGetModuleState falls through to the
// program's state until AfxSetModuleState is called on that thread.
thread_local AFX_MODULE_STATE* t_currentState = nullptr;
AFX_MODULE_STATE* g_programState = nullptr;

// The state of a process whose program has none of its own (a host without the framework).
AFX_MODULE_STATE* ProcessFallbackState() {
    // A function-local static is built on first use, so the fallback is ready even when another
    // static object's constructor is what asks for it.
    static AFX_MODULE_STATE state = {nullptr, ::GetModuleHandleA(NULL), ::GetModuleHandleA(NULL), nullptr,
                                     FALSE};
    return &state;
}

AFX_MODULE_STATE* ProgramState() { return g_programState ? g_programState : ProcessFallbackState(); }

std::string ModuleFileTitle(HINSTANCE instance) {
    // The buffer starts empty, so a failed lookup hands on an empty path rather than stray bytes.
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(instance, path, sizeof path);
    return std::string(afximpl::FileTitleOf(path));
}

int ShowMessageBox(LPCTSTR caption, LPCTSTR text, UINT type) {
    // An icon is added only when the caller chose none: MB_YESNO alone gains MB_ICONQUESTION,
    // while MB_OK with MB_ICONERROR stays as given.
    if ((type & MB_ICONMASK) == 0) {
        switch (type & MB_TYPEMASK) {
        case MB_OK:
        case MB_OKCANCEL:
            type |= MB_ICONEXCLAMATION;
            break;
        case MB_YESNO:
        case MB_YESNOCANCEL:
            type |= MB_ICONQUESTION;
            break;
        default:
            break;
        }
    }
    return ::MessageBoxA(NULL, text, caption, type);
}

} // namespace

namespace afximpl {
void RegisterModuleState(AFX_MODULE_STATE* pState) {
    // The first state that does not belong to a DLL becomes the program's. DLL states and later
    // registrations leave the choice unchanged.
    if (!pState->m_bDLL && g_programState == nullptr)
        g_programState = pState;
}
} // namespace afximpl

AFX_MODULE_STATE* AfxGetModuleState() { return t_currentState ? t_currentState : ProgramState(); }

// The returned override may be null. Passing it back later restores exactly what was there,
// including the fall-through to the program's state.
AFX_MODULE_STATE* AfxSetModuleState(AFX_MODULE_STATE* pNewState) {
    AFX_MODULE_STATE* previous = t_currentState;
    t_currentState = pNewState;
    return previous;
}

CWinApp* AfxGetApp() { return AfxGetModuleState()->m_pCurrentWinApp; }
LPCTSTR AfxGetAppName() { return AfxGetModuleState()->m_lpszCurrentAppName; }
HINSTANCE AfxGetInstanceHandle() { return AfxGetModuleState()->m_hCurrentInstanceHandle; }
HINSTANCE AfxGetResourceHandle() { return AfxGetModuleState()->m_hCurrentResourceHandle; }
void AfxSetResourceHandle(HINSTANCE hInstResource) {
    AfxGetModuleState()->m_hCurrentResourceHandle = hInstResource;
}

CCmdTarget::~CCmdTarget() = default;

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

// This is the root where every walk along the base maps ends: it has no base getter, and its only
// entry is the terminator, so it takes no message.
const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, (AFX_PMSG)0}};
    static const AFX_MSGMAP map = {NULL, &entries[0]};
    return &map;
}

CWinThread::~CWinThread() = default;
BOOL CWinThread::InitInstance() { return TRUE; }
// Without windows there is no message loop to run: the application ends.
int CWinThread::Run() { return ExitInstance(); }
int CWinThread::ExitInstance() { return 0; }
// A queued message is offered to the window it is for, then to its parents, before it is dispatched.
BOOL CWinThread::PreTranslateMessage(MSG* pMsg) { return CWnd::WalkPreTranslateTree(NULL, pMsg); }

CWinApp::CWinApp(LPCTSTR lpszAppName, AFX_MODULE_STATE* pModuleState)
    : m_pszAppName(NULL), m_pszExeName(NULL), m_hInstance(pModuleState->m_hCurrentInstanceHandle),
      m_lpCmdLine(NULL), m_nCmdShow(SW_SHOWNORMAL), m_pModuleState(pModuleState) {
    m_strExeName = ModuleFileTitle(m_hInstance).c_str();
    std::string title;
    // The name is chosen in order: the caller's text, then the title string in the module's
    // resources, then the title of the module's file.
    if (lpszAppName != NULL)
        m_strAppName = lpszAppName;
    else if (afximpl::LoadResourceText(m_hInstance, AFX_IDS_APP_TITLE, title))
        m_strAppName = title.c_str();
    else
        m_strAppName = m_strExeName;
    // Both pointers refer to text held by the member strings, so the strings must be filled first
    // and left unchanged while the pointers, or the module state's copy below, are in use.
    m_pszAppName = m_strAppName;
    m_pszExeName = m_strExeName;
    pModuleState->m_pCurrentWinApp = this;
    pModuleState->m_lpszCurrentAppName = m_pszAppName;
}

CWinApp::~CWinApp() {
    // A later application object may have taken over the same module state. Only the one still
    // registered clears the entries.
    if (m_pModuleState->m_pCurrentWinApp == this) {
        m_pModuleState->m_pCurrentWinApp = nullptr;
        m_pModuleState->m_lpszCurrentAppName = nullptr;
    }
}

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
END_MESSAGE_MAP()

HICON CWinApp::LoadIcon(UINT nIDResource) const {
    return ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource));
}

HICON CWinApp::LoadIcon(LPCTSTR lpszResourceName) const {
    return ::LoadIconA(AfxGetResourceHandle(), lpszResourceName);
}

int CWinApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT) {
    return ShowMessageBox(m_pszAppName, lpszPrompt, nType);
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp) {
    CWinApp* app = AfxGetApp();
    // With an application object the caption is the name that object holds. Without one it comes
    // from the module state, where it may be null.
    if (app != nullptr)
        return app->DoMessageBox(lpszText, nType, nIDHelp);
    return ShowMessageBox(AfxGetAppName(), lpszText, nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    CString text;
    text.LoadString(nIDPrompt);
    // A help id of -1 means none was given, and the prompt's own string id takes its place.
    return AfxMessageBox(text, nType, nIDHelp == (UINT)-1 ? nIDPrompt : nIDHelp);
}

CWnd* AfxGetMainWnd() {
    CWinApp* app = AfxGetApp();
    return app ? app->GetMainWnd() : NULL;
}

int AfxWinMain(int argc, char** argv) {
    CWinApp* app = AfxGetApp();
    if (app == nullptr) {
        std::fprintf(stderr, "%s: the program has no application object\n", argc > 0 ? argv[0] : "program");
        return -1;
    }
    // The arguments arrive in UTF-8; the program sees them in code page 936.
    static CString commandLine;
    // Arguments are joined by single spaces, leaving out the program's name: "prog -x file" gives
    // "-x file". An argument that cannot be converted is added with its original bytes.
    for (int i = 1; i < argc; ++i) {
        std::string argument;
        if (!standin::Utf8ToCp936(argv[i], argument))
            argument = argv[i];
        if (i > 1)
            commandLine += ' ';
        commandLine += argument.c_str();
    }
    // The pointer is taken after the last append, because growing the string can move its buffer.
    // The string is static, so the text outlives this call.
    app->m_lpCmdLine = commandLine.GetBuffer(0);
    // When InitInstance returns FALSE, Run is skipped, but the exit code still comes from
    // ExitInstance, as it does in CWinThread::Run.
    if (!app->InitInstance())
        return app->ExitInstance();
    return app->Run();
}
