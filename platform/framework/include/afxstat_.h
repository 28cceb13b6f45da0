// Module states. Every module (a library such as Toolbelt.dll, a program, a test program) has its
// own state: its instance handle, the handle its resources (dialogs, strings, icons) are taken from,
// and its application object. One state is current on each thread; framework lookups
// (AfxGetApp, AfxGetResourceHandle, CString::LoadString, dialogs) use the current state.
//
// A module's own state is AfxGetStaticModuleState(), compiled into each module by linking the
// object library framework_module. The program's state is current unless a scope switches:
//
//     extern "C" void SDS_EntryPoint() {
//         AFX_MANAGE_STATE(AfxGetStaticModuleState());   // the library's state from here on
//         ...
//     }
#pragma once

#include <windef.h>

class CWinApp;

struct AFX_MODULE_STATE {
    CWinApp* m_pCurrentWinApp;
    HINSTANCE m_hCurrentInstanceHandle;
    HINSTANCE m_hCurrentResourceHandle;
    LPCTSTR m_lpszCurrentAppName;
    BOOL m_bDLL; // the module is a library, not the program
};

// The state of the module this call is compiled into (one per module: hidden from other modules).
__attribute__((visibility("hidden"))) AFX_MODULE_STATE* AfxGetStaticModuleState();

// The current state of the calling thread: the last one set, else the program's own state.
AFX_MODULE_STATE* AfxGetModuleState();
// Makes pNewState current on the calling thread (NULL: the program's state); returns the state
// that was set before (NULL when none was).
AFX_MODULE_STATE* AfxSetModuleState(AFX_MODULE_STATE* pNewState);

// Makes a state current for its lifetime and puts the previous one back.
struct AFX_MAINTAIN_STATE {
    explicit AFX_MAINTAIN_STATE(AFX_MODULE_STATE* pNewState)
        : m_pPrevModuleState(AfxSetModuleState(pNewState)) {}
    ~AFX_MAINTAIN_STATE() { AfxSetModuleState(m_pPrevModuleState); }
    AFX_MAINTAIN_STATE(const AFX_MAINTAIN_STATE&) = delete;
    AFX_MAINTAIN_STATE& operator=(const AFX_MAINTAIN_STATE&) = delete;

private:
    AFX_MODULE_STATE* m_pPrevModuleState;
};

#define AFX_MANAGE_STATE(p) AFX_MAINTAIN_STATE _ctlState(p)

// Lookups in the current state.
CWinApp* AfxGetApp();
LPCTSTR AfxGetAppName();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hInstResource);

namespace afximpl {
// Called once by each module's own state when it is made (framework_module): the program's state
// becomes the state that is current where no scope has switched.
void RegisterModuleState(AFX_MODULE_STATE* pState);
} // namespace afximpl
