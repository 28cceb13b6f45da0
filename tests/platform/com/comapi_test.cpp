// The COM library's apartments and its way from a class id to a server's class object.
#include <windows.h>
#include <objbase.h>

#include "com_test_support.h"
#include "standin/testfixture.h"

#include <gtest/gtest.h>

namespace {

const CLSID kClass = {0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x00, 0x00, 0x00, 0x00, 0x00, 0x09}};
// This spells kClass as text, and both must match CLSID_TestObject in the test server; otherwise
// the server registered here would not answer for the class.
const char kServerKey[] = "CLSID\\{11111111-2222-3333-4444-000000000009}\\InprocServer32";

class ComLibraryTest : public standin::PlatformTest {
protected:
    void RegisterServerPath(const std::string& path) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, kServerKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        // The size counts the terminating zero, so an empty path is stored as a value of one byte,
        // which differs from having no value.
        RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                       DWORD(path.size() + 1));
        RegCloseKey(key);
    }
    // Serves the failing lookups: the pointer starts out non-null, so the check proves that the
    // failed call cleared it. A lookup that succeeds would fail this check.
    HRESULT ClassObject() {
        void* object = reinterpret_cast<void*>(0x1);
        HRESULT hr = CoGetClassObject(kClass, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, &object);
        EXPECT_EQ(object, nullptr);
        return hr;
    }
};

TEST_F(ComLibraryTest, ApartmentsCountTheirInitialisations) {
    EXPECT_EQ(ClassObject(), CO_E_NOTINITIALIZED);
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    // A repeated initialisation answers S_FALSE but still counts, so it needs its own
    // CoUninitialize. The count runs 1, 2, 1, 0: at 1 the lookup still reaches the registry, at 0
    // it is refused before that.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE);
    CoUninitialize();
    EXPECT_EQ(ClassObject(), REGDB_E_CLASSNOTREG) << "still initialised once";
    CoUninitialize();
    EXPECT_EQ(ClassObject(), CO_E_NOTINITIALIZED);
}

TEST_F(ComLibraryTest, ClassObjectsNeedARegisteredLoadableServer) {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    EXPECT_EQ(ClassObject(), REGDB_E_CLASSNOTREG);
    // Later calls overwrite the same default value, so the lookup gets one stage further at a
    // time: no key, an empty path, a file that is not there, and a module that loads but has no
    // DllGetClassObject.
    RegisterServerPath("");
    EXPECT_EQ(ClassObject(), REGDB_E_CLASSNOTREG) << "an empty path";
    RegisterServerPath(WindowsWorkPath("NoSuch.dll"));
    EXPECT_EQ(ClassObject(), CO_E_DLLNOTFOUND);
    RegisterServerPath(testcom::NoServerPath());
    EXPECT_EQ(ClassObject(), CO_E_ERRORINDLL) << "a module that is no server";
    EXPECT_EQ(GetModuleHandleA(testcom::NoServerPath().c_str()), nullptr) << "and is not kept";
    void* object = nullptr;
    // The class has an InprocServer32 key by now, yet that key does not answer a request for a
    // local server.
    EXPECT_EQ(CoGetClassObject(kClass, CLSCTX_LOCAL_SERVER, nullptr, IID_IClassFactory, &object),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(CoGetClassObject(kClass, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, nullptr), E_POINTER);
    CoUninitialize();
}

TEST_F(ComLibraryTest, TheServerStaysLoadedWhileItIsInUse) {
    const std::string server = testcom::ServerPath();
    RegisterServerPath(server);
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    IClassFactory* factory = nullptr;
    ASSERT_EQ(CoGetClassObject(kClass, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                               reinterpret_cast<void**>(&factory)),
              S_OK);
    // GetModuleHandleA takes no reference on the module, so these checks do not keep the server
    // loaded themselves.
    ASSERT_NE(GetModuleHandleA(server.c_str()), nullptr);
    IPersist* object = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IPersist, reinterpret_cast<void**>(&object)), S_OK);
    // With the factory gone, the object alone keeps the server in use, which is what the first
    // CoFreeUnusedLibraries call has to respect.
    factory->Release();
    CLSID answered = GUID_NULL;
    EXPECT_EQ(object->GetClassID(&answered), S_OK);
    EXPECT_TRUE(IsEqualCLSID(answered, kClass));

    CoFreeUnusedLibraries();
    EXPECT_NE(GetModuleHandleA(server.c_str()), nullptr) << "an object is alive";
    // The last reference takes the module's lock count to 0, so DllCanUnloadNow answers S_OK and
    // the next call may unload the server.
    object->Release();
    CoFreeUnusedLibraries();
    EXPECT_EQ(GetModuleHandleA(server.c_str()), nullptr) << "unloaded once unused";
    CoUninitialize();
}

} // namespace
