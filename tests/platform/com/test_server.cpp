// ComServer.dll, a server of the template library for the COM layer's tests: one class answering
// IPersist, a registry script that registers it, further scripts and type libraries that the
// registrar's and LoadTypeLib's tests read.
#include <windows.h>
#include <atlbase.h>
// The templates in atlcom.h use _Module by name, so it has to be declared before that include. Its
// definition follows below the class.
extern CComModule _Module;
#include <atlcom.h>
#include <resource_table.h>

// {11111111-2222-3333-4444-000000000009}
const CLSID CLSID_TestObject = {0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x00, 0x00, 0x00, 0x00, 0x00, 0x09}};

// The bases supply the reference count and the class factory, and the COM map answers
// QueryInterface, which leaves GetClassID as the one method of IPersist to write here.
class TestObject : public CComObjectRootEx<CComMultiThreadModel>,
                   public CComCoClass<TestObject, &CLSID_TestObject>,
                   public IPersist {
public:
    // The object map entry takes the address of this function, so the class must have one. It
    // writes nothing; the registrar's tests run the registry script from the resources instead.
    static HRESULT WINAPI UpdateRegistry(BOOL) { return S_OK; }

    BEGIN_COM_MAP(TestObject)
    COM_INTERFACE_ENTRY(IPersist)
    END_COM_MAP()

    STDMETHOD(GetClassID)(CLSID* pClassID) override {
        if (pClassID == nullptr)
            return E_POINTER;
        *pClassID = CLSID_TestObject;
        return S_OK;
    }
};

CComModule _Module;

BEGIN_OBJECT_MAP(ObjectMap)
OBJECT_ENTRY(CLSID_TestObject, TestObject)
END_OBJECT_MAP()

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    // Init hands the object map to the module, and DllGetClassObject searches that map, so it must
    // run before a class object is asked for.
    if (reason == DLL_PROCESS_ATTACH)
        _Module.Init(ObjectMap, instance);
    else if (reason == DLL_PROCESS_DETACH)
        _Module.Term();
    return TRUE;
}

// Living objects hold a lock on the module, so the answer is S_FALSE until the last of them is
// released.
STDAPI DllCanUnloadNow(void) { return _Module.GetLockCount() == 0 ? S_OK : S_FALSE; }

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
    return _Module.GetClassObject(rclsid, riid, ppv);
}

namespace {

// Server takes its text from the MODULE replacement, which the caller must add before registering.
// In the broken script the open quote swallows the closing brace, so the text never ends.
const char kScript[] = "HKCR { NoRemove RegTest { Server = s '%MODULE%' { val Kind = s 'test' } } }";
const char kBrokenScript[] = "HKCR { RegTest { Server = s 'unfinished }";

// One line ends in \r\n and the others in \n, and a blank line follows the first, so a reader has
// to cope with all of these. ITestDual is the one interface marked dual.
const char kLibrary[] =
    "library TESTLib uuid={11111111-2222-3333-4444-555555555555} version=2.1 helpstring=\"Test Library\"\n"
    "\n"
    "interface ITestDual uuid={11111111-2222-3333-4444-000000000001} base=IDispatch dual "
    "helpstring=\"Dual interface\"\r\n"
    "interface ITestPlain uuid={11111111-2222-3333-4444-000000000002} base=IUnknown\n"
    "coclass Test uuid={11111111-2222-3333-4444-000000000003} default=ITestDual helpstring=\"Test Class\"\n";

} // namespace

// The tests rely on these numbers: library 1 is the well-formed one, 2 to 10 must be refused, and
// 11 as well as script 299 must stay absent.
VORL_RESOURCE_TABLE = {
    .custom =
        {
            {"REGISTRY", 201, kScript},
            {"REGISTRY", 202, kBrokenScript},
            {"TYPELIB", 1, kLibrary},
            {"TYPELIB", 2, "interface IFirst uuid={11111111-2222-3333-4444-000000000001}\n"},
            {"TYPELIB", 3, "library L version=1.0\n"},
            {"TYPELIB", 4, "library L uuid={11111111-2222-3333-4444-555555555555} color=red\n"},
            {"TYPELIB", 5, "library L uuid={1111111-2222-3333-4444-555555555555}\n"},
            {"TYPELIB", 6, "library L uuid={11111111-2222-3333-4444-555555555555} helpstring=\"open\n"},
            {"TYPELIB", 7,
             "library L uuid={11111111-2222-3333-4444-555555555555}\nlibrary M "
             "uuid={11111111-2222-3333-4444-555555555556}\n"},
            {"TYPELIB", 8, "library L uuid={11111111-2222-3333-4444-555555555555} version=one\n"},
            {"TYPELIB", 9,
             "library L uuid={11111111-2222-3333-4444-555555555555}\ncoclass C "
             "uuid={11111111-2222-3333-4444-000000000003} dual\n"},
            {"TYPELIB", 10, ""},
        },
};
