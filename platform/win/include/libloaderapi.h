// Modules and their resources. Modules are ELF shared objects and programs; a module handle is a
// value of the layer's own module table (never a loader handle), valid until the module's last
// FreeLibrary. A module's resources are the table it exports (resource_table.h).
#pragma once

#include <windef.h>

typedef INT_PTR(WINAPI* FARPROC)();

// Predefined resource types. Custom types are named by text ("REGISTRY", "TYPELIB").
#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)

#define GET_MODULE_HANDLE_EX_FLAG_PIN 0x00000001
#define GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT 0x00000002
#define GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS 0x00000004

// Reasons of a module's entry point DllMain.
#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

extern "C" {
// Loads a module by Windows path ("Z:\dir\Name.dll"). A name without a folder is looked up among
// the loaded modules, then in the executable's folder, then in the current folder. Each call adds
// one reference; NULL and GetLastError() = ERROR_MOD_NOT_FOUND when the file is absent or no module.
// When the first reference loads it, the module's own export DllMain (if any) is called with
// DLL_PROCESS_ATTACH once the handle is in the table; when it returns FALSE it is called with
// DLL_PROCESS_DETACH and the load is undone (ERROR_DLL_INIT_FAILED). The last FreeLibrary calls it with
// DLL_PROCESS_DETACH before unloading. Thread notifications are never sent.
HMODULE LoadLibraryA(LPCSTR fileName);
// Drops one reference; the module is unloaded with the last one. FALSE for an unknown handle.
BOOL FreeLibrary(HMODULE module);
// Thread notifications are never sent, so there is nothing to turn off.
BOOL DisableThreadLibraryCalls(HMODULE module);
// NULL gives the executable; else a loaded module by file name (with or without folder, without
// regard to case; ".dll" is assumed when the name has no extension). Adds no reference.
HMODULE GetModuleHandleA(LPCSTR moduleName);
// GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS: moduleName is an address inside the module (code or data,
// also during the module's own static construction); UNCHANGED_REFCOUNT: no reference is added,
// else one is (as LoadLibrary); PIN: the module stays loaded. FALSE, *module NULL and
// ERROR_MOD_NOT_FOUND when no module matches.
BOOL GetModuleHandleExA(DWORD flags, LPCSTR moduleName, HMODULE* module);
// The module's full Windows path (NULL: the executable). Returns the length copied without the
// terminating zero; when the buffer is too small the path is cut to size - 1, terminated, size is
// returned and GetLastError() gives ERROR_INSUFFICIENT_BUFFER. 0 for an unknown handle.
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);
// An exported function or object of the module itself (not of the modules it depends on).
// Ordinals are not supported (NULL, ERROR_PROC_NOT_FOUND).
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);

// Resources of a module (NULL: the executable). Names and types are numeric ids made with
// MAKEINTRESOURCE, texts compared without regard to case, or "#123" for the number 123.
// What LockResource gives per type:
//   RT_DIALOG: a const rc::DialogTemplate*; RT_MENU: a const rc::MenuTemplate*;
//   RT_ICON, RT_GROUP_ICON: the icon file's bytes; RT_BITMAP: the bitmap without its 14-byte file
//   header (a packed device-independent bitmap, as the platform keeps it); other types: their bytes.
// Strings are read with LoadString only (RT_STRING bundles are not provided).
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL resourceData);
DWORD SizeofResource(HMODULE module, HRSRC resource);
BOOL FreeResource(HGLOBAL resourceData);
}

#define LoadLibrary LoadLibraryA
#define GetModuleHandle GetModuleHandleA
#define GetModuleHandleEx GetModuleHandleExA
#define GetModuleFileName GetModuleFileNameA
#define FindResource FindResourceA
