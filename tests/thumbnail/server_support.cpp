/*
 * Loads the DwgPeek module for the tests and checks after each test that nothing of it is left
 * over. The fixture holds the server as a member, so the module is loaded before SetUp and freed
 * after TearDown. SetUp stops the test if an export it needs is missing and notes the count of
 * graphics objects; TearDown compares with that count and asks the module whether it could be
 * unloaded.
 */
#include "server_support.h"

#include "resource.h"
#include "standin/paths.h"

#include <cstdio>

namespace testserver {

namespace {

GUID FromText(const char* text) {
    GUID guid{};
    std::u16string wide(text, text + std::char_traits<char>::length(text));
    EXPECT_EQ(CLSIDFromString(wide.c_str(), &guid), NOERROR) << text;
    return guid;
}

template <class Function>
Function Export(HMODULE module, const char* name) {
    // The step through void (*)() is the customary way to cast between function types without a
    // compiler warning; a missing export stays null.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

} // namespace

CLSID DwgExtractClsid() { return FromText(DWGEXTRACT_CLSID_TEXT); }
GUID DwgPeekLibid() { return FromText(DWGPEEKLIB_LIBID_TEXT); }
IID DwgExtractIid() { return FromText(IDWGEXTRACT_IID_TEXT); }

std::u16string Wide(const std::string& windowsPath) {
    // With length -1 the terminator is counted: "a.dwg" gives 6, and the last unit is dropped
    // below.
    int size = MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, nullptr, 0);
    // A failed conversion gives size 0; one unit is kept so that the resize below ends at an empty
    // string.
    std::u16string wide(size_t(size > 0 ? size : 1), u'\0');
    MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, wide.data(), size);
    wide.resize(wide.size() - 1);
    return wide;
}

std::string ServerLinuxPath() { return std::string(VORL_HOST_DIR) + "/DwgPeek.dll"; }

std::string ServerWindowsPath() {
    std::string path;
    EXPECT_TRUE(standin::LinuxToWindowsPath(ServerLinuxPath(), path));
    return path;
}

// ASSERT macros cannot be used in a constructor, so a failed load is recorded and the exports stay
// null, which SetUp then catches.
DwgPeekServer::DwgPeekServer() {
    module = LoadLibraryA(ServerWindowsPath().c_str());
    if (module == nullptr) {
        ADD_FAILURE() << "DwgPeek.dll does not load from " << ServerLinuxPath();
        return;
    }
    DllGetClassObject = Export<decltype(DllGetClassObject)>(module, "DllGetClassObject");
    DllCanUnloadNow = Export<decltype(DllCanUnloadNow)>(module, "DllCanUnloadNow");
    DllRegisterServer = Export<decltype(DllRegisterServer)>(module, "DllRegisterServer");
    DllUnregisterServer = Export<decltype(DllUnregisterServer)>(module, "DllUnregisterServer");
}

DwgPeekServer::~DwgPeekServer() {
    if (module != nullptr)
        FreeLibrary(module);
}

IPersistFile* DwgPeekServer::Create() const {
    IClassFactory* factory = nullptr;
    if (DllGetClassObject == nullptr ||
        DllGetClassObject(DwgExtractClsid(), IID_IClassFactory, reinterpret_cast<void**>(&factory)) != S_OK)
        return nullptr;
    IPersistFile* object = nullptr;
    // The result is not looked at: a failure shows as the null object. The caller owns the
    // reference returned.
    factory->CreateInstance(nullptr, IID_IPersistFile, reinterpret_cast<void**>(&object));
    factory->Release();
    return object;
}

void ServerTest::SetUp() {
    ASSERT_NE(server_.DllGetClassObject, nullptr);
    ASSERT_NE(server_.DllCanUnloadNow, nullptr);
    standin::TakeGdiFaults();
    before_ = standin::LiveGdiObjects();
}

// EXPECT checks throughout, so a leak does not hide the later findings.
void ServerTest::TearDown() {
    EXPECT_EQ(standin::LiveGdiObjects(), before_) << "graphics objects leaked";
    EXPECT_EQ(standin::TakeGdiFaults(), std::vector<std::string>{});
    if (server_.DllCanUnloadNow != nullptr) {
        EXPECT_EQ(server_.DllCanUnloadNow(), S_OK) << "server objects left alive";
    }
}

std::string ServerTest::WriteWorkFile(const std::string& name, const std::vector<BYTE>& bytes) const {
    FILE* file = std::fopen(WorkPath(name).c_str(), "wb");
    EXPECT_NE(file, nullptr) << name;
    if (file != nullptr) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    std::string windowsPath;
    EXPECT_TRUE(standin::LinuxToWindowsPath(WorkPath(name), windowsPath));
    return windowsPath;
}

} // namespace testserver
