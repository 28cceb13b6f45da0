// ALIASEDIT: starts the alias editor from the host's program folder (or its "dedodeDoz" folder)
// as a program of its own and returns at once.
#include <strings_select.h>

#include <toolbelt/command_table.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/module_handle.h>

#include <shellapi.h>
#include <windows.h>

namespace {

constexpr const char* kEditorName = "ShortcutPad.exe";

bool FileExists(const CString& path) {
    WIN32_FIND_DATAA found = {};
    HANDLE search = FindFirstFileA(path, &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    return true;
}

// The editor in the program folder, else the one under "dedodeDoz"; the first when neither is.
CString EditorPath() {
    CString folder = GetHostExeDir();
    CString path = folder + kEditorName;
    if (!FileExists(path)) {
        CString other = folder + "dedodeDoz\\" + kEditorName;
        if (FileExists(other))
            path = other;
    }
    return path;
}

} // namespace

extern "C" int c_aliasedit(ResultBuffer*) {
    CString path = EditorPath();
    HINSTANCE result = ShellExecuteA(sds_getmainhwnd(), NULL, path, NULL, NULL, SW_SHOWNORMAL);
    // Results of 32 and below are the shell's error codes.
    if (reinterpret_cast<INT_PTR>(result) <= 32)
        sds_alert(path + g_hResModule.LoadResString(IDS_EDITOR_NOT_FOUND));
    return STATUS_OK;
}
