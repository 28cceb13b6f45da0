// Registering and unregistering DwgPeek.dll against the registry stand-in, each test in a stand-in
// root of its own, and the file browser's way to the server through the registry.
#include <windows.h>
#include <objbase.h>
#include <oleauto.h>
#include <shobjidl.h>

#include "drawing_builder.h"
#include "resource.h"
#include "server_support.h"
#include "standin/registry.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using testserver::ServerTest;

// Built from the texts in resource.h, so a changed identity moves the expected keys along with it.
const std::string kClass = std::string("CLSID\\") + DWGEXTRACT_CLSID_TEXT;
const std::string kLibrary = std::string("TypeLib\\") + DWGPEEKLIB_LIBID_TEXT;
const std::string kInterface = std::string("Interface\\") + IDWGEXTRACT_IID_TEXT;
// The shell looks for a file type's thumbnail extractor under shellex, in a subkey named by the
// interface identifier of IExtractImage.
const std::string kExtractor = ".dwg\\shellex\\{BB2E617C-0920-11d1-9A0B-00C04FC2D6C1}";

// A string value under HKEY_CLASSES_ROOT (NULL name: the default value); nothing when the key or the
// value is missing.
std::optional<std::string> Value(const std::string& key, const char* name = nullptr) {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS)
        return std::nullopt;
    char data[512] = {};
    // One byte less than the buffer is offered: the zeroed last byte then ends the text even when
    // the stored value has no terminator of its own.
    DWORD size = sizeof data - 1, type = 0;
    LONG result = RegQueryValueExA(opened, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(opened);
    // Any failure reads as no value, also a text longer than the 511 bytes offered.
    if (result != ERROR_SUCCESS)
        return std::nullopt;
    return std::string(data);
}

// Tells a key without values from a missing key, which Value() cannot do: it gives nothing for
// both.
bool KeyExists(const std::string& key) {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return false;
    RegCloseKey(opened);
    return true;
}

// Missing parent keys are made on the way. A failed ASSERT_EQ leaves only this helper; the calling
// test records the failure and goes on.
void SetValue(const std::string& key, const char* name, const std::string& text) {
    HKEY opened = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &opened,
                              nullptr),
              ERROR_SUCCESS);
    // The size counts the terminator, as REG_SZ asks: "x" is stored as two bytes.
    RegSetValueExA(opened, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   DWORD(text.size() + 1));
    RegCloseKey(opened);
}

// One value to look up: a null name means the key's default value, as in Value().
struct Expected {
    std::string key;
    const char* name;
    std::string value;
};

// Every value registration writes.
std::vector<Expected> RegisteredValues() {
    // The module's path is expected twice, as the in-process server and as the win32 type library,
    // because the library is carried inside the DLL. Keys without a value, such as Programmable,
    // cannot be listed here and need a check of their own.
    return {
        {"DwgPeek.DwgExtract.1", nullptr, "DwgExtract Class"},
        {"DwgPeek.DwgExtract.1\\CLSID", nullptr, DWGEXTRACT_CLSID_TEXT},
        {"DwgPeek.DwgExtract", nullptr, "DwgExtract Class"},
        {"DwgPeek.DwgExtract\\CLSID", nullptr, DWGEXTRACT_CLSID_TEXT},
        {"DwgPeek.DwgExtract\\CurVer", nullptr, "DwgPeek.DwgExtract.1"},
        {kClass, nullptr, "DwgExtract Class"},
        {kClass + "\\ProgID", nullptr, "DwgPeek.DwgExtract.1"},
        {kClass + "\\VersionIndependentProgID", nullptr, "DwgPeek.DwgExtract"},
        {kClass + "\\InprocServer32", nullptr, testserver::ServerWindowsPath()},
        {kClass + "\\InprocServer32", "ThreadingModel", "Apartment"},
        {kClass + "\\TypeLib", nullptr, DWGPEEKLIB_LIBID_TEXT},
        {kExtractor, nullptr, DWGEXTRACT_CLSID_TEXT},
        {kLibrary + "\\1.0", nullptr, "DwgPeek 1.0 Type Library"},
        {kLibrary + "\\1.0\\0\\win32", nullptr, testserver::ServerWindowsPath()},
        {kLibrary + "\\1.0\\FLAGS", nullptr, "0"},
        {kInterface, nullptr, "IDwgExtract"},
        {kInterface + "\\ProxyStubClsid32", nullptr, "{00020424-0000-0000-C000-000000000046}"},
        {kInterface + "\\TypeLib", nullptr, DWGPEEKLIB_LIBID_TEXT},
        {kInterface + "\\TypeLib", "Version", "1.0"},
    };
}

using RegistrationTest = ServerTest;

TEST_F(RegistrationTest, RegisteringWritesTheClassItsNamesTheExtractorAndTheTypeLibrary) {
    ASSERT_EQ(server_.DllRegisterServer(), S_OK);
    // EXPECT_EQ rather than ASSERT_EQ, so one run names every value that is missing or different.
    for (const Expected& e : RegisteredValues())
        EXPECT_EQ(Value(e.key, e.name), e.value) << e.key << " " << (e.name ? e.name : "(default)");
    EXPECT_TRUE(KeyExists(kClass + "\\Programmable"));
    EXPECT_EQ(Value(kClass + "\\Programmable"), std::nullopt) << "a key without a value";
    // The class in the registry is the one the server makes.
    IClassFactory* factory = nullptr;
    GUID registered{};
    std::string text = *Value(kExtractor);
    // A class identifier in text form is plain ASCII, so widening it char by char is enough; paths
    // have to go through Wide().
    ASSERT_EQ(CLSIDFromString(std::u16string(text.begin(), text.end()).c_str(), &registered), NOERROR);
    ASSERT_EQ(server_.DllGetClassObject(registered, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
              S_OK);
    factory->Release();
    // The type library in the registry is the one the module carries.
    ITypeLib* library = nullptr;
    ASSERT_EQ(LoadTypeLib(testserver::Wide(*Value(kLibrary + "\\1.0\\0\\win32")).c_str(), &library), S_OK);
    // The attributes belong to the library and go back through ReleaseTLibAttr while it is still
    // held.
    TLIBATTR* attributes = nullptr;
    ASSERT_EQ(library->GetLibAttr(&attributes), S_OK);
    EXPECT_TRUE(IsEqualGUID(attributes->guid, testserver::DwgPeekLibid()));
    library->ReleaseTLibAttr(attributes);
    library->Release();
}

// The foreign entries lie in .dwg, .dwg\shellex and CLSID, keys that registration also uses, so
// removing any of these whole would show here.
TEST_F(RegistrationTest, UnregisteringRemovesOnlyWhatRegistrationWrote) {
    // Another product's entries under the same keys.
    SetValue(".dwg", nullptr, "VorlDrawing");
    // A sibling of kExtractor: shellex is not empty once the server's own key is gone, and so has
    // to stay.
    SetValue(".dwg\\shellex\\{E357FCCD-A995-4576-B01F-234630154E96}", nullptr,
             "{00000000-1111-2222-3333-444444444444}");
    SetValue("CLSID\\{00000000-1111-2222-3333-444444444444}", nullptr, "Other Class");
    ASSERT_EQ(server_.DllRegisterServer(), S_OK);
    ASSERT_EQ(server_.DllUnregisterServer(), S_OK);

    // Asks for the keys and not their values, since a key left behind empty would also be a
    // remnant.
    for (const Expected& e : RegisteredValues())
        EXPECT_FALSE(KeyExists(e.key)) << e.key;
    EXPECT_FALSE(KeyExists("DwgPeek.DwgExtract.1"));
    EXPECT_FALSE(KeyExists(kClass));
    // RegisteredValues() lists only keys below this one, so the library's own key is checked by
    // itself.
    EXPECT_FALSE(KeyExists(kLibrary));
    EXPECT_EQ(Value(".dwg"), "VorlDrawing");
    EXPECT_TRUE(KeyExists(".dwg\\shellex\\{E357FCCD-A995-4576-B01F-234630154E96}"));
    EXPECT_EQ(Value("CLSID\\{00000000-1111-2222-3333-444444444444}"), "Other Class");
}

TEST_F(RegistrationTest, UnregisteringAloneKeepsTheKeysMarkedNoRemove) {
    ASSERT_EQ(server_.DllRegisterServer(), S_OK);
    ASSERT_EQ(server_.DllUnregisterServer(), S_OK);
    EXPECT_TRUE(KeyExists(".dwg"));
    EXPECT_TRUE(KeyExists("CLSID"));
    EXPECT_FALSE(KeyExists(".dwg\\shellex")) << "emptied, and not marked";
    // A second unregistration finds no type library to remove.
    EXPECT_EQ(server_.DllUnregisterServer(), TYPE_E_LIBNOTREGISTERED);
}

// The leftovers are planted beside and below keys that registration writes; they vanish only if
// the old class key is deleted with its subkeys before the new one is written.
TEST_F(RegistrationTest, RegisteringReplacesTheClassKeyWhole) {
    SetValue(kClass + "\\LocalServer32", nullptr, "Z:\\old\\server.exe");
    SetValue(kClass + "\\Programmable\\Stale", nullptr, "x");
    ASSERT_EQ(server_.DllRegisterServer(), S_OK);
    EXPECT_FALSE(KeyExists(kClass + "\\LocalServer32"));
    EXPECT_FALSE(KeyExists(kClass + "\\Programmable\\Stale"));
    // The second run meets the keys of the first and must end with the same values.
    ASSERT_EQ(server_.DllRegisterServer(), S_OK) << "registering twice";
    for (const Expected& e : RegisteredValues())
        EXPECT_EQ(Value(e.key, e.name), e.value) << e.key;
}

TEST_F(RegistrationTest, AFailedRegistrationTakesBackWhatItWrote) {
    // The first value write fails, after the first key was made.
    standin::FailRegistryCalls(standin::RegistryCall::SetValue, ERROR_ACCESS_DENIED, 1);
    // ERROR_ACCESS_DENIED is 5, so the expected result is 0x80070005: the registry's own error has
    // to reach the caller.
    EXPECT_EQ(server_.DllRegisterServer(), HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED));
    standin::ClearRegistryFailures();
    // The key was made before its value failed, so only KeyExists() can show whether it was taken
    // back.
    EXPECT_FALSE(KeyExists("DwgPeek.DwgExtract.1"));
    EXPECT_FALSE(KeyExists(kClass));
    EXPECT_FALSE(KeyExists(kExtractor));
}

// Goes through CoGetClassObject, which finds the module by the registry, where
// DwgPeekServer::Create() calls the module's export directly.
TEST_F(RegistrationTest, TheFileBrowserFindsTheServerThroughTheRegistry) {
    testdrawing::DrawingBytes d;
    std::vector<BYTE> preview = testdrawing::PlainPreview(0x336699, 8);
    d.AddDirectory({{2, d.Add(preview), DWORD(preview.size())}});
    std::u16string path = testserver::Wide(WriteWorkFile("browse.dwg", d.bytes));

    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    CLSID clsid = testserver::DwgExtractClsid();
    // A pointer that is not null, so the check below proves that the failed call cleared it.
    void* factory = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(CoGetClassObject(clsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, &factory),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(factory, nullptr);
    ASSERT_EQ(server_.DllRegisterServer(), S_OK);
    ASSERT_EQ(CoGetClassObject(clsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, &factory), S_OK);
    IExtractImage* image = nullptr;
    ASSERT_EQ(static_cast<IClassFactory*>(factory)->CreateInstance(nullptr, IID_IExtractImage,
                                                                   reinterpret_cast<void**>(&image)),
              S_OK);
    static_cast<IClassFactory*>(factory)->Release();
    IPersistFile* file = nullptr;
    // Both interfaces belong to one object: the drawing loaded through IPersistFile is the one
    // Extract draws.
    ASSERT_EQ(image->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)), S_OK);
    ASSERT_EQ(file->Load(path.c_str(), STGM_READ), S_OK);
    HBITMAP bitmap = nullptr;
    EXPECT_EQ(image->Extract(&bitmap), S_OK);
    // The 8 by 8 preview comes out at its own size: 64 pixels, all of its one colour.
    EXPECT_EQ(testdib::Pixels(bitmap), std::vector<uint32_t>(64, 0x336699));
    // The caller owns the bitmap, and TearDown would count it as leaked.
    DeleteObject(bitmap);
    file->Release();
    image->Release();
    CoUninitialize();
    EXPECT_EQ(server_.DllUnregisterServer(), S_OK);
}

} // namespace
