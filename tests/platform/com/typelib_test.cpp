// Type libraries: read from a module's "TYPELIB" resources, registered and unregistered.
#include <windows.h>
#include <oleauto.h>

#include "com_test_support.h"
#include "standin/testfixture.h"

#include <gtest/gtest.h>

namespace {

using testcom::Dump;
using testcom::Wide;
using Lines = std::vector<std::string>;

// Matches the uuid of the library in resource 1 of the test server.
const GUID kLibid = {0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};
const char kDual[] = "{11111111-2222-3333-4444-000000000001}";

// A null string shows as "(null)", which keeps it apart from an empty one. Each character is cut
// to a char, which is enough for the ASCII texts here.
std::string Narrow(BSTR text) { return text ? std::string(text, text + SysStringLen(text)) : "(null)"; }

class TypeLibTest : public standin::PlatformTest {
protected:
    // A suffix such as "\\3" picks a library by its resource number, and without one resource 1 is
    // read. The caller releases the result. A failed load is recorded with EXPECT because ASSERT
    // cannot be used in a function that returns a value; the pointer may then be null.
    ITypeLib* Load(const std::string& suffix = "") {
        ITypeLib* library = nullptr;
        EXPECT_EQ(LoadTypeLib(Wide(testcom::ServerPath() + suffix).c_str(), &library), S_OK);
        return library;
    }
};

TEST_F(TypeLibTest, ALibraryDescribesItselfAndItsTypes) {
    ITypeLib* library = Load();
    ASSERT_NE(library, nullptr);
    TLIBATTR* attributes = nullptr;
    ASSERT_EQ(library->GetLibAttr(&attributes), S_OK);
    EXPECT_TRUE(IsEqualGUID(attributes->guid, kLibid));
    // The text version=2.1 is split at the dot into these two numbers.
    EXPECT_EQ(attributes->wMajorVerNum, 2);
    EXPECT_EQ(attributes->wMinorVerNum, 1);
    EXPECT_EQ(attributes->syskind, SYS_WIN32);
    // The attributes belong to the library and go back to it while it is still held.
    library->ReleaseTLibAttr(attributes);

    ASSERT_EQ(library->GetTypeInfoCount(), 3u);
    // The types keep the order of their lines in the resource. ITestDual counts as a dispatch
    // interface because it is dual, and ITestPlain has no helpstring, so its description comes
    // back null.
    const TYPEKIND kinds[] = {TKIND_DISPATCH, TKIND_INTERFACE, TKIND_COCLASS};
    const char* names[] = {"ITestDual", "ITestPlain", "Test"};
    const char* help[] = {"Dual interface", "(null)", "Test Class"};
    for (UINT i = 0; i < 3; ++i) {
        TYPEKIND kind;
        EXPECT_EQ(library->GetTypeInfoType(i, &kind), S_OK);
        EXPECT_EQ(kind, kinds[i]);
        BSTR name = nullptr, doc = nullptr;
        EXPECT_EQ(library->GetDocumentation(INT(i), &name, &doc, nullptr, nullptr), S_OK);
        EXPECT_EQ(Narrow(name), names[i]);
        EXPECT_EQ(Narrow(doc), help[i]);
        SysFreeString(name);
        SysFreeString(doc);
    }
    BSTR name = nullptr, doc = nullptr;
    // Index -1 asks for the library itself instead of one of its types.
    EXPECT_EQ(library->GetDocumentation(-1, &name, &doc, nullptr, nullptr), S_OK);
    EXPECT_EQ(Narrow(name), "TESTLib");
    EXPECT_EQ(Narrow(doc), "Test Library");
    SysFreeString(name);
    SysFreeString(doc);
    TYPEKIND kind;
    // With three types the valid indices are 0 to 2, so 3 is the first one out of range.
    EXPECT_EQ(library->GetTypeInfoType(3, &kind), TYPE_E_ELEMENTNOTFOUND);
    EXPECT_EQ(library->GetDocumentation(3, &name, nullptr, nullptr, nullptr), TYPE_E_ELEMENTNOTFOUND);
    // The pointer starts out non-null to show that the call clears it even though it is not
    // implemented.
    ITypeInfo* info = reinterpret_cast<ITypeInfo*>(0x1);
    EXPECT_EQ(library->GetTypeInfo(0, &info), E_NOTIMPL);
    EXPECT_EQ(info, nullptr);
    // A count of 0 shows that none of the calls above kept a reference to the library.
    EXPECT_EQ(library->Release(), 0u);
}

TEST_F(TypeLibTest, MalformedLibrariesAreRefused) {
    // Resources 2 to 10 of the test program: no library line first, no uuid, an unknown attribute, a
    // malformed uuid, an open quote, two libraries, a malformed version, a dual coclass, nothing.
    for (int index = 2; index <= 10; ++index) {
        SCOPED_TRACE(index);
        // Set to a non-null value in each round, so the null check below proves that the failed
        // load cleared it.
        ITypeLib* library = reinterpret_cast<ITypeLib*>(0x1);
        EXPECT_EQ(LoadTypeLib(Wide(testcom::ServerPath() + "\\" + std::to_string(index)).c_str(), &library),
                  TYPE_E_CANTLOADLIBRARY);
        EXPECT_EQ(library, nullptr);
    }
    ITypeLib* library = nullptr;
    // Number 11 is one past the last library in the server's table. A missing resource, a missing
    // file and an empty path give the same code as malformed text.
    EXPECT_EQ(LoadTypeLib(Wide(testcom::ServerPath() + "\\11").c_str(), &library), TYPE_E_CANTLOADLIBRARY);
    EXPECT_EQ(LoadTypeLib(Wide(WindowsWorkPath("NoSuch.dll")).c_str(), &library), TYPE_E_CANTLOADLIBRARY);
    EXPECT_EQ(LoadTypeLib(u"", &library), TYPE_E_CANTLOADLIBRARY);
}

TEST_F(TypeLibTest, RegistrationWritesTheLibraryAndItsDualInterfaces) {
    // Another library's interface that unregistration must not touch.
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "Interface\\{99999999-2222-3333-4444-000000000001}\\TypeLib",
                              0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    // Taken after the foreign key is made and before the library is registered. Equality at the
    // end therefore proves two things: the dual interface's key is gone and the foreign one is
    // still there.
    const Lines before = Dump("Interface");

    ITypeLib* library = Load();
    ASSERT_NE(library, nullptr);
    ASSERT_EQ(RegisterTypeLib(library, u"Z:\\srv\\Test.dll", u"Z:\\srv"), S_OK);
    // The version key holds the helpstring, and below it come the language 0 and the platform
    // win32. UnRegisterTypeLib gets the same parts as its arguments: 2, 1, 0 and SYS_WIN32.
    EXPECT_EQ(
        Dump("TypeLib\\{11111111-2222-3333-4444-555555555555}"),
        (Lines{"2.1", "2.1 = Test Library", "2.1\\0", "2.1\\0\\win32", "2.1\\0\\win32 = Z:\\srv\\Test.dll",
               "2.1\\FLAGS", "2.1\\FLAGS = 0", "2.1\\HELPDIR", "2.1\\HELPDIR = Z:\\srv"}));
    const std::string dual = std::string("Interface\\") + kDual;
    // The TypeLib subkey leads from the interface back to its library through the library's id and
    // version.
    EXPECT_EQ(Dump(dual),
              (Lines{"(root) = ITestDual", "ProxyStubClsid",
                     "ProxyStubClsid = {00020424-0000-0000-C000-000000000046}", "ProxyStubClsid32",
                     "ProxyStubClsid32 = {00020424-0000-0000-C000-000000000046}", "TypeLib",
                     "TypeLib = {11111111-2222-3333-4444-555555555555}", "TypeLib [Version] = 2.1"}));
    EXPECT_EQ(Dump("Interface\\{11111111-2222-3333-4444-000000000002}"), Lines{}) << "not a dual interface";
    library->Release();

    // Unregistration reads the library from its registered path, which is the test program here.
    HKEY win32 = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT,
                            "TypeLib\\{11111111-2222-3333-4444-555555555555}\\2.1\\0\\win32", 0,
                            KEY_ALL_ACCESS, &win32),
              ERROR_SUCCESS);
    std::string program = testcom::ServerPath();
    RegSetValueExA(win32, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(program.c_str()),
                   DWORD(program.size() + 1));
    RegCloseKey(win32);
    ASSERT_EQ(UnRegisterTypeLib(kLibid, 2, 1, 0, SYS_WIN32), S_OK);
    // The dump covers everything below TypeLib, so the library's own key must go along with its
    // version, not just the win32 entry.
    EXPECT_EQ(Dump("TypeLib"), Lines{});
    EXPECT_EQ(Dump("Interface"), before);
    EXPECT_EQ(UnRegisterTypeLib(kLibid, 2, 1, 0, SYS_WIN32), TYPE_E_LIBNOTREGISTERED);
}

TEST_F(TypeLibTest, OnlyLibrariesOfLoadTypeLibAreRegistered) {
    // Each call has one required argument missing: first the library, then the path. The help
    // directory is null in both.
    EXPECT_EQ(RegisterTypeLib(nullptr, u"Z:\\srv\\Test.dll", nullptr), E_INVALIDARG);
    ITypeLib* library = Load();
    EXPECT_EQ(RegisterTypeLib(library, nullptr, nullptr), E_INVALIDARG);
    library->Release();
}

} // namespace
