// Modules: loading by path and by name, reference counts, the entry point, module handles and
// file names, and the executable's path as a host sets it.
#include "module_test_support.h"

#include <windows.h>
#include <standin/modules.h>
#include <standin/paths.h>
#include <standin/testfixture.h>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

namespace {

using wintest::ModuleEvents;
using wintest::ModulePath;

using Answer = int (*)();

// The result of GetModuleFileNameA is not looked at. The buffer starts as an empty string, so a
// call that writes nothing gives back an empty name, which fails the comparison with a real path.
std::string FileNameOf(HMODULE module) {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(module, path, sizeof path);
    return path;
}

// The tests share two pieces of state that outlive a single test: the event list and the
// executable path override. The fixture resets one before each test and the other after it.
class ModuleTest : public standin::PlatformTest {
protected:
    // The list is a static in the support code, so without this the counts and indexes below would
    // include modules loaded by earlier tests.
    void SetUp() override { ModuleEvents().clear(); }
    // An empty path removes the override. Left in place, it would change the program's file name
    // and the folder where later tests look for bare module names.
    void TearDown() override { standin::SetExecutablePath(""); }

    // Copies the resource test module to a folder under the working folder; gives its Windows path.
    std::string PlaceModule(const std::string& folder, const std::string& fileName) {
        std::string linuxFolder = WorkPath(folder);
        // mkdir makes one level at a time, so each parent is made in turn. The search starts at 1
        // to pass over the leading slash: "/w/host/sub" makes "/w" and "/w/host" here, and the
        // line after the loop makes the last folder. The results are ignored because a folder that
        // already exists is also reported as a failure.
        for (size_t slash = linuxFolder.find('/', 1); slash != std::string::npos;
             slash = linuxFolder.find('/', slash + 1))
            mkdir(linuxFolder.substr(0, slash).c_str(), 0755);
        mkdir(linuxFolder.c_str(), 0755);
        // ASSERT_TRUE needs a function that returns void, so a failed copy is reported here and
        // the test goes on to fail at its load.
        EXPECT_TRUE(wintest::CopyTestFile(std::string(WIN_TEST_MODULES) + "/ResTest.dll",
                                          linuxFolder + "/" + fileName));
        std::string windowsPath;
        standin::LinuxToWindowsPath(linuxFolder + "/" + fileName, windowsPath);
        return windowsPath;
    }
};

TEST_F(ModuleTest, LoadsByPathCallsEntryPointAndUnloads) {
    std::string path = ModulePath("ResTest.dll");
    HMODULE module = LoadLibraryA(path.c_str());
    ASSERT_NE(module, nullptr);
    // The cast goes by way of a plain void function pointer, which compilers take as the neutral
    // function type; a direct cast between unlike signatures may draw a warning.
    auto answer =
        reinterpret_cast<Answer>(reinterpret_cast<void (*)()>(GetProcAddress(module, "ResTestAnswer")));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(FileNameOf(module), path);
    ASSERT_EQ(ModuleEvents().size(), 1u);
    // DllMain already sees its own file name.
    EXPECT_EQ(ModuleEvents()[0], std::make_pair(std::string("attach"), path));

    ASSERT_TRUE(FreeLibrary(module));
    ASSERT_EQ(ModuleEvents().size(), 2u);
    EXPECT_EQ(ModuleEvents()[1].first, "detach");
    // The one reference is gone, so the name no longer finds the module either.
    EXPECT_EQ(GetModuleHandleA("ResTest.dll"), nullptr);
    // Cleared first, so that the code read below must come from the GetProcAddress call and not
    // from the failed lookup above it.
    SetLastError(0);
    // The handle is stale on purpose. GetProcAddress answers it with ERROR_MOD_NOT_FOUND, whereas
    // FreeLibrary in the next test answers such a handle with ERROR_INVALID_HANDLE.
    EXPECT_EQ(GetProcAddress(module, "ResTestAnswer"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

// Two loads give one handle, a count of 2 and a single attach. The first free leaves a count of 1
// and no new event, the second brings the detach, and a third is refused.
TEST_F(ModuleTest, ReferencesAreCountedAndStaleHandlesRefused) {
    std::string path = ModulePath("ResTest.dll");
    HMODULE first = LoadLibraryA(path.c_str());
    HMODULE second = LoadLibraryA(path.c_str());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(second, first);
    EXPECT_EQ(standin::ModuleReferenceCount(first), 2);
    EXPECT_EQ(ModuleEvents().size(), 1u) << "one attach for two references";

    ASSERT_TRUE(FreeLibrary(first));
    EXPECT_EQ(standin::ModuleReferenceCount(first), 1);
    EXPECT_NE(GetProcAddress(first, "ResTestAnswer"), nullptr) << "still loaded after the first FreeLibrary";
    EXPECT_EQ(ModuleEvents().size(), 1u);
    ASSERT_TRUE(FreeLibrary(first));
    EXPECT_EQ(ModuleEvents().size(), 2u);
    SetLastError(0);
    EXPECT_FALSE(FreeLibrary(first));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

    // Loaded again, the module gets a new handle; the old one stays dead.
    HMODULE again = LoadLibraryA(path.c_str());
    ASSERT_NE(again, nullptr);
    // A fresh handle value keeps code that still holds the old one from freeing or using the new
    // load by accident.
    EXPECT_NE(again, first);
    EXPECT_FALSE(FreeLibrary(first));
    EXPECT_TRUE(FreeLibrary(again));
}

TEST_F(ModuleTest, FindsLoadedModulesByNameWithoutAddingReferences) {
    std::string path = ModulePath("ResTest.dll");
    HMODULE module = LoadLibraryA(path.c_str());
    ASSERT_NE(module, nullptr);
    struct Case {
        const char* name;
        bool found;
    };
    // Case is ignored, and a name without an extension is taken to end in ".dll". A trailing dot
    // says that there is no extension, so "ResTest." stays as it is and matches nothing.
    // "Test.dll" is merely the tail of the loaded name and must not match.
    const Case cases[] = {
        {"ResTest.dll", true}, {"restest.DLL", true},  {"ResTest", true},   {path.c_str(), true},
        {"ResTest.", false},   {"Missing.dll", false}, {"Test.dll", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetLastError(0);
        HMODULE found = GetModuleHandleA(c.name);
        EXPECT_EQ(found, c.found ? module : nullptr);
        if (!c.found) {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
        }
    }
    // Four lookups above found the module, yet the count is still the 1 that LoadLibraryA gave it.
    EXPECT_EQ(standin::ModuleReferenceCount(module), 1);

    // A bare name in LoadLibrary finds the loaded module too, with one more reference.
    EXPECT_EQ(LoadLibraryA("RESTEST.dll"), module);
    EXPECT_EQ(standin::ModuleReferenceCount(module), 2);
    // One free for each of the two LoadLibraryA calls, so that the module is gone before the next
    // test counts attaches.
    FreeLibrary(module);
    FreeLibrary(module);
}

TEST_F(ModuleTest, ModuleOfAnAddress) {
    HMODULE module = LoadLibraryA(ModulePath("ResTest.dll").c_str());
    ASSERT_NE(module, nullptr);
    FARPROC answer = GetProcAddress(module, "ResTestAnswer");

    HMODULE found = nullptr;
    const DWORD fromAddress = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS;
    // With the unchanged flag the lookup lends the handle and the count stays 1. The second call
    // leaves the flag out, so it takes a reference that the caller has to free.
    ASSERT_TRUE(GetModuleHandleExA(fromAddress | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                   reinterpret_cast<LPCSTR>(answer), &found));
    EXPECT_EQ(found, module);
    EXPECT_EQ(standin::ModuleReferenceCount(module), 1);
    ASSERT_TRUE(GetModuleHandleExA(fromAddress, reinterpret_cast<LPCSTR>(answer), &found));
    EXPECT_EQ(standin::ModuleReferenceCount(module), 2);
    FreeLibrary(module);

    // Static, so that its address lies in the program's own image; a local variable would be on
    // the stack, which belongs to no module.
    static int inTheProgram = 0;
    ASSERT_TRUE(GetModuleHandleExA(fromAddress | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                   reinterpret_cast<LPCSTR>(&inTheProgram), &found));
    EXPECT_EQ(found, GetModuleHandleA(nullptr));

    // Set to a real handle beforehand, so that the null below shows that the failing call cleared
    // it.
    found = module;
    EXPECT_FALSE(GetModuleHandleExA(fromAddress, reinterpret_cast<LPCSTR>(16), &found));
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    FreeLibrary(module);
}

using Self = HMODULE (*)();

Self SelfFunction(FARPROC procedure) {
    return reinterpret_cast<Self>(reinterpret_cast<void (*)()>(procedure));
}

// A module finds its own handle while it is being constructed, whether LoadLibrary loads it or, as
// the host loads its application, the system loader directly.
TEST_F(ModuleTest, ModulesKnowThemselvesDuringConstruction) {
    HMODULE module = LoadLibraryA(ModulePath("ResTest.dll").c_str());
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(SelfFunction(GetProcAddress(module, "ResTestSelf"))(), module);
    FreeLibrary(module);
    // Drops the attach and detach of the first half, so that the empty list checked below speaks
    // for dlopen alone.
    ModuleEvents().clear();

    std::string linuxPath = std::string(WIN_TEST_MODULES) + "/ResTest.dll";
    // RTLD_LOCAL keeps the module's symbols out of the global scope, so ResTestSelf has to be
    // looked up through the opened handle.
    void* opened = dlopen(linuxPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(opened, nullptr);
    auto self = reinterpret_cast<Self>(dlsym(opened, "ResTestSelf"));
    ASSERT_NE(self, nullptr);
    HMODULE found = self();
    ASSERT_NE(found, nullptr);
    // The module is known by name although LoadLibraryA did not load it.
    EXPECT_EQ(GetModuleHandleA("ResTest.dll"), found);
    EXPECT_EQ(FileNameOf(found), ModulePath("ResTest.dll"));
    char text[16];
    // The result counts the bytes of the string without its terminator. It also shows that
    // resources can be read through a handle that came from the module itself.
    EXPECT_EQ(LoadStringA(found, 2001, text, sizeof text), 5);
    EXPECT_TRUE(ModuleEvents().empty()) << "the system loader calls no DllMain";
    SetLastError(0);
    EXPECT_FALSE(FreeLibrary(found)) << "LoadLibrary holds no reference to free";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    // Closes the one dlopen reference; with the module unloaded, its name and its handle must both
    // stop working.
    dlclose(opened);
    EXPECT_EQ(GetModuleHandleA("ResTest.dll"), nullptr);
    EXPECT_EQ(LoadStringA(found, 2001, text, sizeof text), 0) << "the handle died with the module";
}

TEST_F(ModuleTest, LoadFailuresGiveThePlatformsErrors) {
    // A file that exists but holds plain text, to tell a wrong format from a missing file.
    FILE* junk = std::fopen(WorkPath("Junk.dll").c_str(), "wb");
    ASSERT_NE(junk, nullptr);
    std::fputs("not a module", junk);
    std::fclose(junk);
    struct Case {
        std::string name;
        DWORD error;
    };
    // A missing file gives the same error by full path, by bare name and as an empty name.
    // BadInit.dll does load, but its entry point refuses, which has an error of its own.
    const Case cases[] = {
        {ModulePath("Absent.dll"), ERROR_MOD_NOT_FOUND},
        {"Absent.dll", ERROR_MOD_NOT_FOUND},
        {"", ERROR_MOD_NOT_FOUND},
        {WindowsWorkPath("Junk.dll"), ERROR_BAD_EXE_FORMAT},
        {ModulePath("BadInit.dll"), ERROR_DLL_INIT_FAILED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetLastError(0);
        EXPECT_EQ(LoadLibraryA(c.name.c_str()), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
    // The module that refused to attach was told to detach and is gone.
    ASSERT_EQ(ModuleEvents().size(), 2u);
    // Of the five cases just BadInit.dll gets as far as its DllMain, so both events are its own.
    EXPECT_EQ(ModuleEvents()[0].first, "attach");
    EXPECT_EQ(ModuleEvents()[1].first, "detach");
    EXPECT_EQ(GetModuleHandleA("BadInit.dll"), nullptr);
    SetLastError(0);
    // Null stands outside the table because a std::string cannot be built from it. It is an
    // invalid parameter, while the empty name above counts as a module not found.
    EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(ModuleTest, GetProcAddressGivesOnlyTheModulesOwnExports) {
    HMODULE plain = LoadLibraryA(ModulePath("Plain.dll").c_str());
    ASSERT_NE(plain, nullptr);
    // A lookup that succeeds first, so that the nulls below mean a refused name and not a broken
    // handle.
    EXPECT_NE(GetProcAddress(plain, "PlainLastError"), nullptr);
    struct Case {
        LPCSTR name;
        const char* why;
    };
    // dlsym on a library also searches the libraries it depends on, so LoadLibraryA would be found
    // through Plain without a further check. MAKEINTRESOURCE(1) is the number 1 in the shape of a
    // pointer, which must be recognised before it is read as text.
    const Case missing[] = {
        {"LoadLibraryA", "exported by a module Plain depends on"},
        {"PlainMissing", "not exported at all"},
        {MAKEINTRESOURCE(1), "ordinals are not kept"},
    };
    for (const Case& c : missing) {
        // Traces the reason and not the name, since the ordinal's name is no readable string.
        SCOPED_TRACE(c.why);
        SetLastError(0);
        EXPECT_EQ(GetProcAddress(plain, c.name), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    }
    // The program exports its symbols, as the host does.
    EXPECT_NE(GetProcAddress(GetModuleHandleA(nullptr), "WinTestModuleEvent"), nullptr);
    EXPECT_TRUE(FreeLibrary(plain));
}

TEST_F(ModuleTest, ExecutableFileNameFollowsTheOverride) {
    char real[4096];
    // readlink writes no terminator, so the string below is built from the returned length.
    ssize_t length = readlink("/proc/self/exe", real, sizeof real - 1);
    ASSERT_GT(length, 0);
    std::string expected;
    ASSERT_TRUE(standin::LinuxToWindowsPath(std::string(real, static_cast<size_t>(length)), expected));
    EXPECT_EQ(FileNameOf(nullptr), expected);
    EXPECT_EQ(FileNameOf(GetModuleHandleA(nullptr)), expected);

    // Nothing creates this file: the override is a name to report and need not exist on disk.
    std::string host = WindowsWorkPath("host\\vorl.exe");
    standin::SetExecutablePath(host);
    EXPECT_EQ(FileNameOf(nullptr), host);
    EXPECT_EQ(standin::ExecutablePath(), host);
    // The lookup by name follows the override too, so the program is found as "vorl.exe".
    EXPECT_EQ(GetModuleHandleA("vorl.exe"), GetModuleHandleA(nullptr));
    standin::SetExecutablePath("");
    EXPECT_EQ(FileNameOf(nullptr), expected);
}

// The library's start: the host's folder, then "dedodeDoz\Toolbelt.dll" in it by full path; and a
// bare name found in the executable's folder.
TEST_F(ModuleTest, ModulesBesideTheOverriddenExecutable) {
    std::string resourceModule = PlaceModule("host/dedodeDoz", "Toolbelt.dll");
    std::string besideHost = PlaceModule("host", "Beside.dll");
    standin::SetExecutablePath(WindowsWorkPath("host\\vorl.exe"));

    char exePath[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(nullptr, exePath, MAX_PATH), 0u);
    // The separator's index plus one is used as a length, which keeps the separator: in
    // "Z:\w\host\vorl.exe" it is at 9, so the folder is the first 10 bytes, "Z:\w\host\".
    std::string folder(exePath, standin::FindLastSeparator(exePath) + 1);
    HMODULE resources = LoadLibraryA((folder + "dedodeDoz\\Toolbelt.dll").c_str());
    ASSERT_NE(resources, nullptr);
    EXPECT_EQ(FileNameOf(resources), resourceModule);
    char text[64];
    EXPECT_EQ(LoadStringA(resources, 2001, text, sizeof text), 5);

    HMODULE beside = LoadLibraryA("Beside.dll");
    ASSERT_NE(beside, nullptr);
    EXPECT_EQ(FileNameOf(beside), besideHost);
    EXPECT_TRUE(FreeLibrary(beside));
    EXPECT_TRUE(FreeLibrary(resources));
}

// A folder name whose second byte is 0x5C: the path is not cut there.
TEST_F(ModuleTest, TwoByteFolderNames) {
    // The u8 literal gives the UTF-8 bytes that the Linux folder needs, while the plain literal in
    // the next line holds the two code page bytes expected in the Windows path.
    std::string path = PlaceModule(reinterpret_cast<const char*>(u8"乗"), "ResTest.dll");
    ASSERT_NE(path.find("乗"), std::string::npos);
    HMODULE module = LoadLibraryA(path.c_str());
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(FileNameOf(module), path);
    EXPECT_EQ(GetModuleHandleA("ResTest.dll"), module);
    EXPECT_EQ(GetModuleHandleA(path.c_str()), module);
    EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(ModuleTest, FileNameBufferRules) {
    // "Z:\x\乗.exe" is 11 bytes; 乗 is the two bytes 0x81 0x5C.
    standin::SetExecutablePath("Z:\\x\\乗.exe");
    struct Case {
        DWORD size;
        DWORD result;
        const char* text;
        bool shortBuffer;
    };
    // A cut text keeps room for the terminator and never half a character. Size 11 leaves 10
    // bytes, ending in ".ex"; size 8 leaves 7, just enough for 乗. Size 7 leaves 6, which would
    // split it, so the text stops after 5. When cut, the result is the buffer size and not the
    // length of the text.
    const Case cases[] = {
        {12, 11, "Z:\\x\\乗.exe", false}, {20, 11, "Z:\\x\\乗.exe", false}, {11, 11, "Z:\\x\\乗.ex", true},
        {8, 8, "Z:\\x\\乗", true},        {7, 7, "Z:\\x\\", true},          {1, 1, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        char buffer[32];
        // Filled with a visible character, so that a missing terminator makes the string
        // comparison fail.
        std::memset(buffer, '#', sizeof buffer);
        SetLastError(0);
        EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, c.size), c.result);
        EXPECT_STREQ(buffer, c.text);
        EXPECT_EQ(GetLastError(), c.shortBuffer ? static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER) : 0u);
    }
    // With size 0 there is no room even for a terminator, so the byte must stay as it was.
    char untouched = '#';
    EXPECT_EQ(GetModuleFileNameA(nullptr, &untouched, 0), 0u);
    EXPECT_EQ(untouched, '#');
    SetLastError(0);
    EXPECT_EQ(GetModuleFileNameA(reinterpret_cast<HMODULE>(0x1234), &untouched, 1), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

} // namespace
