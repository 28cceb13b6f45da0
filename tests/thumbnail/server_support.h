// Test helpers for the DwgPeek server: the module loaded from the build's host folder as the file
// browser's process loads it, its identities, wide paths, and the checks every server test ends with.
#pragma once

#include <windows.h>
#include <objbase.h>
#include <shobjidl.h>

#include "standin/gdi.h"
#include "standin/testfixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testserver {

// The server's identities, read from their text forms as the registry script holds them.
CLSID DwgExtractClsid();
GUID DwgPeekLibid();
IID DwgExtractIid();

// A Windows path (code page 936) as 16-bit units.
std::u16string Wide(const std::string& windowsPath);

// The Linux path of DwgPeek.dll in the build's host folder, and its Windows path.
std::string ServerLinuxPath();
std::string ServerWindowsPath();

class DwgPeekServer {
public:
    DwgPeekServer();
    ~DwgPeekServer();
    DwgPeekServer(const DwgPeekServer&) = delete;
    DwgPeekServer& operator=(const DwgPeekServer&) = delete;

    // A new DwgExtract through the class factory, as IPersistFile (NULL on failure).
    IPersistFile* Create() const;

    HMODULE module = nullptr;
    HRESULT (*DllGetClassObject)(REFCLSID, REFIID, LPVOID*) = nullptr;
    HRESULT (*DllCanUnloadNow)() = nullptr;
    HRESULT (*DllRegisterServer)() = nullptr;
    HRESULT (*DllUnregisterServer)() = nullptr;
};

// A test with its own stand-in root and working folder and the server loaded; it ends by checking
// that no graphics object and no server object is left.
class ServerTest : public standin::PlatformTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes bytes to a file of the working folder (name in UTF-8) and gives its Windows path.
    std::string WriteWorkFile(const std::string& name, const std::vector<BYTE>& bytes) const;

    DwgPeekServer server_;

private:
    standin::GdiObjectCounts before_;
};

} // namespace testserver
