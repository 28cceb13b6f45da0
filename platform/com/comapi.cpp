// The COM library's apartments and the class objects of in-process servers.
#include "comtext.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// The count belongs to the thread: one thread's CoInitialize does not let another call
// CoGetClassObject.
thread_local int t_apartmentInits = 0;

// The servers CoGetClassObject loaded, each held by one LoadLibrary reference.
struct Servers {
    std::mutex mutex;
    std::vector<HMODULE> modules;
};

Servers& LoadedServers() {
    static Servers servers;
    return servers;
}

typedef HRESULT (*GetClassObjectFunction)(REFCLSID, REFIID, LPVOID*);
typedef HRESULT (*CanUnloadNowFunction)();

// An export of a module as a function of its own type.
template <class Function>
Function ExportOf(HMODULE module, const char* name) {
    // GetProcAddress returns null for a missing export, and the cast keeps it null, so callers
    // test the result before calling it.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

} // namespace

// The first call on a thread gives S_OK and later ones S_FALSE. Both raise the count, so each
// needs its own CoUninitialize.
extern "C" HRESULT CoInitializeEx(LPVOID, DWORD) { return t_apartmentInits++ == 0 ? S_OK : S_FALSE; }

extern "C" HRESULT CoInitialize(LPVOID reserved) {
    return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED);
}

extern "C" void CoUninitialize(void) {
    // Calls beyond the matching number are ignored. After two initializations the first call
    // lowers the count to 1, and the second reaches 0 and frees the idle servers.
    if (t_apartmentInits > 0 && --t_apartmentInits == 0)
        CoFreeUnusedLibraries();
}

extern "C" HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, LPVOID, REFIID riid, LPVOID* ppv) {
    if (ppv == nullptr)
        return E_POINTER;
    *ppv = nullptr;
    if (t_apartmentInits == 0)
        return CO_E_NOTINITIALIZED;
    // Only in-process servers are looked up. The null value name reads the key's default value,
    // which holds the path of the server's library.
    std::string path;
    if (!(dwClsContext & CLSCTX_INPROC_SERVER) ||
        !comlayer::ReadStringValue(
            HKEY_CLASSES_ROOT, "CLSID\\" + comlayer::GuidText(rclsid) + "\\InprocServer32", nullptr, path) ||
        path.empty())
        return REGDB_E_CLASSNOTREG;
    HMODULE module = LoadLibraryA(path.c_str());
    if (module == nullptr)
        return CO_E_DLLNOTFOUND;
    auto getClassObject = ExportOf<GetClassObjectFunction>(module, "DllGetClassObject");
    if (getClassObject == nullptr) {
        FreeLibrary(module);
        return CO_E_ERRORINDLL;
    }
    {
        Servers& servers = LoadedServers();
        std::lock_guard lock(servers.mutex);
        // LoadLibraryA adds a reference on every call. A module already in the list gives the new
        // one back, so two requests for the same server still leave one reference held.
        if (std::find(servers.modules.begin(), servers.modules.end(), module) == servers.modules.end())
            servers.modules.push_back(module);
        else
            FreeLibrary(module);
    }
    // The lock is released by now, so a server that asks for another class object from inside this
    // call does not block on the mutex.
    return getClassObject(rclsid, riid, ppv);
}

extern "C" void CoFreeUnusedLibraries(void) {
    Servers& servers = LoadedServers();
    std::vector<HMODULE> unused;
    {
        std::lock_guard lock(servers.mutex);
        // A module without DllCanUnloadNow counts as busy and stays loaded.
        auto idle = [](HMODULE module) {
            auto canUnload = ExportOf<CanUnloadNowFunction>(module, "DllCanUnloadNow");
            return canUnload != nullptr && canUnload() == S_OK;
        };
        // Busy modules move to the front in their old order and idle ones to the back, where they
        // are cut off. With A idle and B busy, the list keeps B and A goes to unused.
        auto firstIdle = std::stable_partition(servers.modules.begin(), servers.modules.end(),
                                               [&](HMODULE module) { return !idle(module); });
        unused.assign(firstIdle, servers.modules.end());
        servers.modules.erase(firstIdle, servers.modules.end());
    }
    // Unloading runs the module's own exit code, so it happens after the lock is released.
    for (HMODULE module : unused)
        FreeLibrary(module);
}
