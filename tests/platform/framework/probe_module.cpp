// A library module on the framework, for the module-state tests: its own application object,
// resources and state, and exports that report what the framework sees inside the module.
#include <afxwin.h>
#include <resource_table.h>

#include <cstring>
#include <optional>

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

class CProbeApp : public CWinApp {
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeApp, CWinApp)
END_MESSAGE_MAP()

CProbeApp theApp;

} // namespace

VORL_RESOURCE_TABLE = {
    .strings = {{1, "模块字符串"}},
    .icons = {{218, "module icon"}},
};

PROBE_EXPORT AFX_MODULE_STATE* ProbeStaticState() { return AfxGetStaticModuleState(); }

PROBE_EXPORT CWinApp* ProbeApp() { return &theApp; }

// Runs `loop` as the library's entry point runs its request loop: under the library's own state.
PROBE_EXPORT void ProbeRunAsEntryPoint(void (*loop)(void*), void* data) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    loop(data);
}

// Loads a string under the caller's state, or under the library's own when `manage` is set.
PROBE_EXPORT int ProbeLoadString(UINT id, char* buffer, int size, BOOL manage) {
    std::optional<AFX_MAINTAIN_STATE> state;
    if (manage)
        state.emplace(AfxGetStaticModuleState());
    CString text;
    text.LoadString(id);
    std::strncpy(buffer, text, size - 1);
    buffer[size - 1] = '\0';
    return text.GetLength();
}

PROBE_EXPORT int ProbeMessageBox(LPCTSTR text) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return AfxMessageBox(text);
}

// The cause of the file exception caught inside the library when the file cannot be opened.
PROBE_EXPORT int ProbeOpenMissing(LPCTSTR path) {
    try {
        CStdioFile file(path, CFile::modeRead);
        return -1;
    } catch (CFileException* e) {
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
}

// Lets the file exception of a failed open leave the library.
PROBE_EXPORT void ProbeThrowOnOpen(LPCTSTR path) { CFile file(path, CFile::modeRead); }
