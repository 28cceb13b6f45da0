// The DwgPeek server: its module, object map, entry point and the four exports (ordinals in
// DwgPeek.def).
#include "dwgextract.h"

// Routes the DLL's entry point and COM exports to one ATL module object, which finds DwgExtract
// through the object map.
CComModule _Module;

BEGIN_OBJECT_MAP(ObjectMap)
OBJECT_ENTRY(CLSID_DwgExtract, DwgExtract)
END_OBJECT_MAP()

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
    if (dwReason == DLL_PROCESS_ATTACH) {
        _Module.Init(ObjectMap, hInstance, &LIBID_DWGPEEKLib);
        DisableThreadLibraryCalls(hInstance);
    } else if (dwReason == DLL_PROCESS_DETACH) {
        _Module.Term();
    }
    return TRUE;
}

// S_FALSE keeps the DLL loaded while objects or server locks are still counted.
STDAPI DllCanUnloadNow(void) { return _Module.GetLockCount() == 0 ? S_OK : S_FALSE; }

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
    return _Module.GetClassObject(rclsid, riid, ppv);
}

// TRUE registers the type library along with the object map's registry scripts.
STDAPI DllRegisterServer(void) { return _Module.RegisterServer(TRUE); }

STDAPI DllUnregisterServer(void) { return _Module.UnregisterServer(TRUE); }
