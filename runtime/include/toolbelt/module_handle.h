// Where the library's texts come from, and the objects built when the library is loaded.
//
// g_hResModule holds the resource module "dedodeDoz\Toolbelt.dll" of the host's program folder,
// loaded by g_library when the library is loaded; every string-table text is read through it.
// When that file cannot be loaded the user is told once, and the texts are read from the library's
// own table instead.
#pragma once

#include <afxwin.h>

class CModuleHandle {
public:
    constexpr CModuleHandle() = default;
    CModuleHandle(const CModuleHandle&) = delete;
    CModuleHandle& operator=(const CModuleHandle&) = delete;

    void Set(HMODULE module) { m_module = module; }
    HMODULE Get() const { return m_module; }

    // The string-table entry with the low 16 bits of id; empty when the table has none.
    CString LoadResString(unsigned id) const;

private:
    HMODULE m_module = nullptr;
};

extern CModuleHandle g_hResModule;

// The full path of `fileName` (which may name a sub-folder) in the folder of the running program,
// the host's executable. FALSE when the executable's path has no folder; path is then that path.
BOOL GetExeDirPath(LPCSTR fileName, CString& path);

// Loads the resource module by its path under the host's program folder and frees it again.
class CLibraryLoader {
public:
    CLibraryLoader();
    ~CLibraryLoader();
    CLibraryLoader(const CLibraryLoader&) = delete;
    CLibraryLoader& operator=(const CLibraryLoader&) = delete;

    // Loads `relativeName` from the program folder into `module` and hands it to `target`. When it
    // cannot be loaded, shows "缺少文件: <full path>" and hands `target` the library's own module.
    void Load(LPCSTR relativeName, HMODULE& module, CModuleHandle& target);
    void Free();

private:
    HMODULE m_module = nullptr;
};

// The library's application object: the framework's current application under the library's
// module state, through which dialogs load the library's icon.
class CToolbeltApp : public CWinApp {
public:
    CToolbeltApp() : CWinApp(NULL) {}

    DECLARE_MESSAGE_MAP()
};

extern CToolbeltApp theApp;

// The host's main window and the library's application name, from SDS_GetGlobals at start-up.
extern HWND g_hwndMain;
extern char g_appName[512];

// Set by the pick button of the layer-walk and filter dialogs when the user cancelled the pick
// without holding Escape; the command then ends instead of reopening its dialog.
extern bool g_pickAborted;
