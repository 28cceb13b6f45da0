// The application object and the framework's message box. Each module may have one application
// object (`theApp`), a CWinApp-derived static object; it belongs to the module it is compiled into
// and AfxGetApp gives the one of the current module state. A program's application is run by the
// framework's entry point (framework_main): InitInstance, then Run when it returned TRUE, else
// ExitInstance; the program ends with their result.
#pragma once

#include <afx.h>
#include <afxmsg_.h>
#include <afxstat_.h>

class CWnd;
struct tagMSG;
typedef struct tagMSG MSG;

class CWinThread : public CCmdTarget {
public:
    CWinThread() = default;
    ~CWinThread() override;

    // Start-up of the application; FALSE ends it without Run.
    virtual BOOL InitInstance();
    // Runs the application after InitInstance; returns the program's exit code.
    virtual int Run();
    // Clean-up; returns the program's exit code.
    virtual int ExitInstance();
    // Offers a message to the application before it is dispatched; TRUE when it was handled.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual CWnd* GetMainWnd() { return m_pMainWnd; }

    CWnd* m_pMainWnd = nullptr;
};

class CWinApp : public CWinThread {
public:
    // Registers the object as the application of the module whose code constructs it. Without a
    // name, the name is string AFX_IDS_APP_TITLE of the module, else the module's file name
    // without folder and extension ("Toolbelt").
    explicit CWinApp(LPCTSTR lpszAppName = NULL, AFX_MODULE_STATE* pModuleState = AfxGetStaticModuleState());
    ~CWinApp() override;

    // An icon of the current resource module; NULL when it has none of that name.
    HICON LoadIcon(UINT nIDResource) const;
    HICON LoadIcon(LPCTSTR lpszResourceName) const;

    // The message box of AfxMessageBox: the application's name as caption.
    virtual int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt);

    // Kept for programs written for older displays; controls look the same either way.
    BOOL Enable3dControls() { return TRUE; }

    LPCTSTR m_pszAppName;
    LPCTSTR m_pszExeName; // the module's file name without folder and extension
    HINSTANCE m_hInstance;
    LPTSTR m_lpCmdLine; // the program's arguments, separated by blanks
    int m_nCmdShow;

    DECLARE_MESSAGE_MAP()

private:
    AFX_MODULE_STATE* m_pModuleState;
    CString m_strAppName;
    CString m_strExeName;
};

// The string id of an application's title in its string table.
#define AFX_IDS_APP_TITLE 0xE000

// A message box with the current application's name as caption (without an application, the
// platform's default caption). Without an icon in nType, MB_OK and MB_OKCANCEL boxes get the
// exclamation icon and MB_YESNO and MB_YESNOCANCEL boxes the question icon. The help id is ignored.
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// The text is string nIDPrompt of the current resource module.
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);

// The main window of the current application, or NULL.
CWnd* AfxGetMainWnd();

// Runs the application object of the current module state as a program does: argv[0] is the
// program, the other arguments make m_lpCmdLine. framework_main's main calls it.
int AfxWinMain(int argc, char** argv);
