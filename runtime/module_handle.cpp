// Module handles, string loading and the loader of the resource module.
#include <toolbelt/module_handle.h>

#include <windows.h>

constinit CModuleHandle g_hResModule;

CString CModuleHandle::LoadResString(unsigned id) const {
    char text[2048];
    text[0] = '\0';
    LoadStringA(m_module, id & 0xFFFF, text, sizeof text);
    return CString(text);
}

BOOL GetExeDirPath(LPCSTR fileName, CString& path) {
    // The executable's path, whatever its length.
    DWORD size = MAX_PATH;
    for (;;) {
        DWORD length = GetModuleFileNameA(NULL, path.GetBuffer(static_cast<int>(size)), size);
        if (length < size) {
            path.ReleaseBuffer(static_cast<int>(length));
            break;
        }
        path.ReleaseBuffer(0);
        size *= 2;
    }
    // The last backslash (never the trail byte of a two-byte character), from the second
    // character on.
    int separator = path.ReverseFind('\\');
    if (separator < 1)
        return FALSE;
    path = path.Left(separator + 1) + fileName;
    return TRUE;
}

namespace {

// The module this code is compiled into: the library itself.
HMODULE OwnModule() {
    HMODULE module = NULL;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&g_hResModule), &module);
    return module;
}

} // namespace

CLibraryLoader::CLibraryLoader() { Load("dedodeDoz\\Toolbelt.dll", m_module, g_hResModule); }

CLibraryLoader::~CLibraryLoader() { Free(); }

void CLibraryLoader::Load(LPCSTR relativeName, HMODULE& module, CModuleHandle& target) {
    CString path;
    GetExeDirPath(relativeName, path);
    module = LoadLibraryA(path);
    if (module) {
        target.Set(module);
        return;
    }
    CString message;
    message.Format("缺少文件: %s", (LPCTSTR)path);
    AfxMessageBox(message, MB_OK, 0);
    // The library's own table holds the same texts.
    target.Set(OwnModule());
}

void CLibraryLoader::Free() {
    if (m_module) {
        FreeLibrary(m_module);
        m_module = NULL;
    }
}
