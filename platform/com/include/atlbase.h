// The template library's base: thread models, the module (lock count, object map, registration) and
// the registrar. A server declares its module as the platform's template library expects:
//
//     #include <atlbase.h>
//     extern CComModule _Module;
//     #include <atlcom.h>
//
// and defines `CComModule _Module;` and its object map (atlcom.h) in one source file.
#pragma once

#include <windows.h>
#include <objbase.h>
#include <olectl.h>
#include <oleauto.h>
#include <statreg.h>

#include <atomic>

// The loader's entry point of a module (libloaderapi.h says when it is called).
extern "C" VORL_SERVER_EXPORT BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID lpReserved);

namespace ATL {

// Reference counts of objects used from one apartment only.
class CComSingleThreadModel {
public:
    static ULONG Increment(ULONG* p) { return ++*p; }
    static ULONG Decrement(ULONG* p) { return --*p; }
};

// Reference counts changed from any thread.
class CComMultiThreadModel {
public:
    static ULONG Increment(ULONG* p) { return std::atomic_ref<ULONG>(*p).fetch_add(1) + 1; }
    static ULONG Decrement(ULONG* p) { return std::atomic_ref<ULONG>(*p).fetch_sub(1) - 1; }
};

typedef CComMultiThreadModel CComGlobalsThreadModel;
typedef CComSingleThreadModel CComObjectThreadModel;

// Makes an object: pv is the outer object for an instance, the instance creator for a class object.
typedef HRESULT(WINAPI _ATL_CREATORFUNC)(void* pv, REFIID riid, LPVOID* ppv);

// One class of the server.
struct _ATL_OBJMAP_ENTRY {
    const CLSID* pclsid;
    HRESULT(WINAPI* pfnUpdateRegistry)(BOOL bRegister);
    _ATL_CREATORFUNC* pfnGetClassObject;
    _ATL_CREATORFUNC* pfnCreateInstance;
};

// A replacement of the registrar beside %MODULE%.
struct _ATL_REGMAP_ENTRY {
    LPCOLESTR szKey;
    LPCOLESTR szData;
};

class CComModule {
public:
    // The object map ends with an entry whose pclsid is NULL.
    HRESULT Init(_ATL_OBJMAP_ENTRY* p, HINSTANCE h, const GUID* plibid = nullptr);
    void Term();

    LONG Lock() { return ++m_nLockCnt; }
    LONG Unlock() { return --m_nLockCnt; }
    LONG GetLockCount() const { return m_nLockCnt; }
    HINSTANCE GetModuleInstance() const { return m_hInst; }
    HINSTANCE GetResourceInstance() const { return m_hInst; }

    // The class object of a class of the map; CLASS_E_CLASSNOTAVAILABLE for another CLSID.
    HRESULT GetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv);
    // Runs every class's registry function (or the one of pCLSID), then registers the module's type
    // library when asked. Unregistration does the same in reverse.
    HRESULT RegisterServer(BOOL bRegTypeLib = FALSE, const CLSID* pCLSID = nullptr);
    HRESULT UnregisterServer(BOOL bUnRegTypeLib, const CLSID* pCLSID = nullptr);
    // Runs the module's "REGISTRY" script nResID with %MODULE% replaced by the module's path.
    HRESULT UpdateRegistryFromResource(UINT nResID, BOOL bRegister, _ATL_REGMAP_ENTRY* pMapEntries = nullptr);
    // The module's type library (resource "TYPELIB" 1).
    HRESULT RegisterTypeLib();
    HRESULT UnRegisterTypeLib();

    _ATL_OBJMAP_ENTRY* m_pObjMap = nullptr;
    HINSTANCE m_hInst = nullptr;
    const GUID* m_plibid = nullptr;

private:
    std::atomic<LONG> m_nLockCnt{0};
};

} // namespace ATL

using namespace ATL;
