// Modules over the system loader: LoadLibrary, FreeLibrary, GetModuleHandle, GetModuleFileName and
// GetProcAddress. A module handle is a value of our own table; an entry names one loaded object by
// its load bias and loader name. Entries that hold LoadLibrary references keep a loader handle;
// entries for objects that others loaded (the executable, a module the host opened itself) hold
// none and are checked against the loader's list before use.
#include "module_table.h"

#include <errhandlingapi.h>
#include <libloaderapi.h>
#include <mbstring.h>
#include <winerror.h>
#include <standin/codepage.h>
#include <standin/modules.h>
#include <standin/paths.h>

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Maps module handles to objects held by the system loader and offers the platform's load, free,
// lookup and path calls over them. Entries are created when an object is loaded, asked for by name
// or found from an address, and dropped when a lookup by handle finds the object gone. One mutex
// guards the table. It is released around the dlopen that loads a file, the dlclose that may
// unload it and the calls to DllMain, so code that works across these steps looks its entry up
// again by handle.
struct Module {
    HMODULE handle = nullptr;
    uintptr_t bias = 0;
    std::string loaderName;
    std::string windowsPath;
    // Set while LoadLibrary references are held, and kept for the executable; null for objects
    // known only through others.
    void* loader = nullptr;
    // Each reference stands for one dlopen that FreeLibrary must match with one dlclose.
    int references = 0;
    bool executable = false;
    bool pinned = false;
    // Set when DllMain was found at load, so that detach goes only to modules that were sent
    // attach.
    bool attached = false;
    // Remembers that the search was made, even when it found no table.
    bool resourcesLooked = false;
    const rc::ResourceTable* resources = nullptr;
    std::unordered_map<WORD, const char*> strings;
};

struct ModuleTable {
    std::mutex mutex;
    // Entries are held by pointer so that a Module keeps its address when the vector grows;
    // callers keep references to one while adding others.
    std::vector<std::unique_ptr<Module>> modules;
    uintptr_t nextSerial = 1;
    std::string executableOverride;
};

// Never destroyed: modules may be freed by static destructors that run after ours.
ModuleTable& Table() {
    static ModuleTable* table = new ModuleTable;
    return *table;
}

bool SameText(const std::string& a, const std::string& b) {
    // Compares multibyte text without regard to case, so a trail byte is not mistaken for a
    // letter.
    return _mbsicmp(reinterpret_cast<const unsigned char*>(a.c_str()),
                    reinterpret_cast<const unsigned char*>(b.c_str())) == 0;
}

std::string WindowsBaseName(const std::string& path) {
    size_t separator = standin::FindLastSeparator(path);
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

// The platform's default extension: a name without one gets ".dll"; a trailing dot means none.
std::string WithDefaultExtension(std::string name) {
    // Only the file name is examined, so a dot in a folder name does not count: "a.b\voice"
    // becomes "a.b\voice.dll", "voice." becomes "voice" and "voice.drv" stays.
    std::string base = WindowsBaseName(name);
    if (!base.empty() && base.back() == '.')
        name.pop_back();
    else if (base.find('.') == std::string::npos)
        name += ".dll";
    return name;
}

std::string ToWindowsPath(const std::string& linuxPath) {
    std::string windowsPath;
    if (!standin::LinuxToWindowsPath(linuxPath, windowsPath))
        windowsPath.clear();
    // Empty means the path has no Windows form; FindByName never matches an empty path.
    return windowsPath;
}

std::string RealExecutableLinuxPath() {
    char buffer[4096];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    // readlink writes no terminating zero, so the string is built from the returned length.
    return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
}

std::string ExecutableWindowsPath(const ModuleTable& table) {
    if (!table.executableOverride.empty())
        return table.executableOverride;
    return ToWindowsPath(RealExecutableLinuxPath());
}

bool FileExists(const std::string& linuxPath) {
    struct stat info;
    return stat(linuxPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

struct LoadedObject {
    uintptr_t bias;
    std::string name;
};

std::vector<LoadedObject> LoadedObjects() {
    std::vector<LoadedObject> objects;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            static_cast<std::vector<LoadedObject>*>(data)->push_back(
                {static_cast<uintptr_t>(info->dlpi_addr), info->dlpi_name ? info->dlpi_name : ""});
            return 0;
        },
        &objects);
    return objects;
}

bool IsLoaded(const Module& module) {
    // A module with references of its own is kept loaded by them, which saves walking the loader's
    // list.
    if (module.executable || module.references > 0 || module.pinned)
        return true;
    for (const LoadedObject& object : LoadedObjects())
        if (object.bias == module.bias && object.name == module.loaderName)
            return true;
    return false;
}

void Forget(ModuleTable& table, const Module* module) {
    // Destroys the entry, so pointers to it are dead afterwards.
    std::erase_if(table.modules, [&](const std::unique_ptr<Module>& entry) { return entry.get() == module; });
}

Module* FindByHandle(ModuleTable& table, HMODULE handle) {
    for (auto& module : table.modules) {
        if (module->handle != handle)
            continue;
        if (IsLoaded(*module))
            return module.get();
        // A lookup can therefore remove an entry. The function returns at once because the erase
        // invalidates the loop's iterator. LoadLibraryA and FreeLibrary also call it just for this
        // cleanup.
        Forget(table, module.get());
        return nullptr;
    }
    return nullptr;
}

Module* FindByObject(ModuleTable& table, uintptr_t bias, const std::string& loaderName) {
    for (auto& module : table.modules)
        if (module->bias == bias && module->loaderName == loaderName)
            return module.get();
    return nullptr;
}

Module& AddModule(ModuleTable& table, uintptr_t bias, const std::string& loaderName, bool executable) {
    auto module = std::make_unique<Module>();
    // Handles are serial numbers, not addresses: the first is 0x10010000, the next 0x10020000.
    // Since serials are not reused, a stale handle cannot come to mean a later module.
    module->handle = reinterpret_cast<HMODULE>(0x10000000 + table.nextSerial++ * 0x10000);
    module->bias = bias;
    module->loaderName = loaderName;
    module->executable = executable;
    // The executable's path is worked out when asked for, because SetExecutablePath can change it
    // at any time.
    module->windowsPath = executable ? std::string() : ToWindowsPath(loaderName);
    table.modules.push_back(std::move(module));
    return *table.modules.back();
}

Module& Executable(ModuleTable& table) {
    for (auto& module : table.modules)
        if (module->executable)
            return *module;
    // A null name opens the main program. The handle is kept in the entry, so OwnSymbol needs no
    // temporary one.
    void* loader = dlopen(nullptr, RTLD_NOW);
    link_map* map = nullptr;
    dlinfo(loader, RTLD_DI_LINKMAP, &map);
    Module& module = AddModule(table, map ? map->l_addr : 0, map && map->l_name ? map->l_name : "", true);
    module.loader = loader;
    return module;
}

// The entry of the loaded object that holds the address (made when new).
Module* ModuleOfAddress(ModuleTable& table, const void* address) {
    Dl_info info;
    link_map* map = nullptr;
    if (dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 || map == nullptr)
        return nullptr;
    // The executable's entry must exist before the search, or its object could be added a second
    // time as an ordinary module.
    Module& executable = Executable(table);
    std::string name = map->l_name ? map->l_name : "";
    if (map->l_addr == executable.bias && name == executable.loaderName)
        return &executable;
    if (Module* module = FindByObject(table, map->l_addr, name))
        return module;
    return &AddModule(table, map->l_addr, name, false);
}

// A symbol of the module itself (dlsym also searches the modules it depends on).
void* OwnSymbol(ModuleTable& table, Module& module, const char* name) {
    // For an object opened by others, RTLD_NOLOAD borrows a handle without loading anything; it is
    // closed again below.
    void* loader = module.loader ? module.loader : dlopen(module.loaderName.c_str(), RTLD_NOW | RTLD_NOLOAD);
    void* symbol = loader ? dlsym(loader, name) : nullptr;
    if (loader != module.loader && loader != nullptr)
        dlclose(loader);
    // The address decides who owns the symbol. If a module has no DllMain but a library it depends
    // on does, dlsym finds that one, its address leads to another entry, and the result is null.
    // This check may add an entry for the library.
    return symbol != nullptr && ModuleOfAddress(table, symbol) == &module ? symbol : nullptr;
}

using DllEntry = BOOL (*)(HINSTANCE, DWORD, LPVOID);

DllEntry EntryPoint(ModuleTable& table, Module& module) {
    return reinterpret_cast<DllEntry>(OwnSymbol(table, module, "DllMain"));
}

std::string ModuleWindowsPath(const ModuleTable& table, const Module& module) {
    return module.executable ? ExecutableWindowsPath(table) : module.windowsPath;
}

// A loaded module by name: a full path is compared whole, a bare name with the file names.
Module* FindByName(ModuleTable& table, const std::string& requested) {
    std::string name = WithDefaultExtension(requested);
    bool withFolder = standin::FindLastSeparator(name) != std::string::npos;
    std::string full;
    // A relative path is completed first, so different spellings of one file compare equal.
    if (withFolder && !standin::FullWindowsPath(name, full))
        return nullptr;
    auto matches = [&](const std::string& windowsPath) {
        if (windowsPath.empty())
            return false;
        return withFolder ? SameText(windowsPath, full) : SameText(WindowsBaseName(windowsPath), name);
    };
    Module& executable = Executable(table);
    // The executable answers to the path set by SetExecutablePath and also to its real one.
    if (matches(ExecutableWindowsPath(table)) || matches(ToWindowsPath(RealExecutableLinuxPath())))
        return &executable;
    for (auto& module : table.modules)
        if (!module->executable && matches(module->windowsPath) && IsLoaded(*module))
            return module.get();
    for (const LoadedObject& object : LoadedObjects()) {
        // Objects with an entry were already compared above, and those without a name cannot be
        // matched.
        if (object.name.empty() || FindByObject(table, object.bias, object.name))
            continue;
        if (matches(ToWindowsPath(object.name)))
            return &AddModule(table, object.bias, object.name, false);
    }
    return nullptr;
}

// One more LoadLibrary reference, held by the loader as one more open of the object.
bool AddReference(Module& module) {
    // The executable is not counted; FreeLibrary likewise leaves it alone.
    if (module.executable)
        return true;
    // The object is already loaded, so this runs no constructors and is possible under the table's
    // lock. The loader returns the same handle for the same object, so replacing the stored one
    // loses nothing.
    void* loader = dlopen(module.loaderName.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (loader == nullptr)
        return false;
    module.loader = loader;
    ++module.references;
    return true;
}

// The loader reports failures only as text, so the error code is chosen by phrases in it; a text
// that fits none counts as a module not found.
DWORD LoaderErrorCode(const char* message) {
    if (message == nullptr)
        return ERROR_MOD_NOT_FOUND;
    if (std::strstr(message, "undefined symbol"))
        return ERROR_PROC_NOT_FOUND;
    if (std::strstr(message, "invalid ELF header") || std::strstr(message, "file too short") ||
        std::strstr(message, "wrong ELF class"))
        return ERROR_BAD_EXE_FORMAT;
    return ERROR_MOD_NOT_FOUND;
}

// The Linux file LoadLibrary opens for a name: a path as given, a bare name in the executable's
// folder and then in the current folder. Empty when there is none.
std::string FindModuleFile(const ModuleTable& table, const std::string& name) {
    std::vector<std::string> candidates;
    // A colon also marks a path, so "C:voice.dll" is not searched for in the two folders.
    if (standin::FindLastSeparator(name) != std::string::npos || name.find(':') != std::string::npos) {
        candidates.push_back(name);
    } else {
        std::string executable = ExecutableWindowsPath(table);
        size_t separator = standin::FindLastSeparator(executable);
        if (separator != std::string::npos)
            candidates.push_back(executable.substr(0, separator + 1) + name);
        candidates.push_back(standin::CurrentWindowsDirectory() + "\\" + name);
    }
    for (const std::string& candidate : candidates) {
        std::string linuxPath;
        // The first candidate that is a regular file wins, so the executable's folder hides a file
        // of the same name in the current one.
        if (standin::WindowsToLinuxPath(candidate, linuxPath) && FileExists(linuxPath))
            return linuxPath;
    }
    return std::string();
}

void CopyPath(const std::string& path, LPSTR buffer, DWORD size, DWORD& copied) {
    // Strictly less, to leave room for the terminating zero: a path of 10 bytes needs a size of 11
    // and reports 10.
    if (path.size() < size) {
        std::memcpy(buffer, path.c_str(), path.size() + 1);
        copied = static_cast<DWORD>(path.size());
        return;
    }
    // Cuts at a character boundary so that no multibyte character is split. The size must be at
    // least 1 here, or the subtraction wraps; GetModuleFileNameA turns 0 away beforehand.
    size_t length = standin::WholeCharacters(path, size - 1);
    std::memcpy(buffer, path.data(), length);
    buffer[length] = '\0';
    copied = size;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
}

} // namespace

extern "C" HMODULE LoadLibraryA(LPCSTR fileName) {
    if (fileName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    ModuleTable& table = Table();
    std::string name = WithDefaultExtension(fileName);
    std::string linuxPath;
    {
        std::lock_guard lock(table.mutex);
        // Tests the original argument, because an empty name has already become ".dll" in name.
        if (*fileName == '\0') {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return nullptr;
        }
        // A bare name is satisfied by a loaded module of that file name, whatever its folder,
        // before the disk is searched.
        if (standin::FindLastSeparator(name) == std::string::npos) {
            if (Module* loaded = FindByName(table, name); loaded && AddReference(*loaded))
                return loaded->handle;
        }
        linuxPath = FindModuleFile(table, name);
        if (linuxPath.empty()) {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return nullptr;
        }
        // The executable is answered from the table without being opened again. Other loaded
        // modules go on to dlopen, which adds one more open to the object.
        if (Module* loaded = FindByName(table, ToWindowsPath(linuxPath)); loaded && loaded->executable)
            return loaded->handle;
    }
    // The lock is not held while the loader runs the module's static constructors or its DllMain,
    // which may call back into this table.
    void* earlier = dlopen(linuxPath.c_str(), RTLD_NOW | RTLD_NOLOAD);
    // Only the answer matters, whether the object was loaded before this call, so the extra open
    // is given back at once.
    if (earlier != nullptr)
        dlclose(earlier);
    void* loader = dlopen(linuxPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (loader == nullptr) {
        // Read straight after the failure, because dlerror reports the latest error and then
        // clears it.
        const char* message = dlerror();
        std::fprintf(stderr, "LoadLibrary: %s\n", message ? message : linuxPath.c_str());
        SetLastError(LoaderErrorCode(message));
        return nullptr;
    }
    link_map* map = nullptr;
    dlinfo(loader, RTLD_DI_LINKMAP, &map);
    HMODULE handle = nullptr;
    DllEntry entry = nullptr;
    {
        std::lock_guard lock(table.mutex);
        std::string loaderName = map->l_name ? map->l_name : "";
        // Searched by what the loader reports, not by the requested path, so two paths to one
        // object share an entry and a handle.
        Module* module = FindByObject(table, map->l_addr, loaderName);
        if (module == nullptr)
            module = &AddModule(table, map->l_addr, loaderName, false);
        module->loader = loader;
        // Counted before DllMain runs, so the module can already use its own handle there.
        ++module->references;
        handle = module->handle;
        // DllMain is called only for an object this call brought in. One the host had opened
        // earlier gets no attach, and FreeLibrary later sends it no detach.
        if (earlier == nullptr && module->references == 1) {
            entry = EntryPoint(table, *module);
            module->attached = entry != nullptr;
        }
    }
    // As on the platform, a module that refuses to attach is told to detach and unloaded.
    if (entry != nullptr && !entry(reinterpret_cast<HINSTANCE>(handle), DLL_PROCESS_ATTACH, nullptr)) {
        entry(reinterpret_cast<HINSTANCE>(handle), DLL_PROCESS_DETACH, nullptr);
        {
            std::lock_guard lock(table.mutex);
            // The entry is looked up again because the lock was free while DllMain ran.
            if (Module* module = FindByHandle(table, handle)) {
                module->attached = false;
                if (--module->references == 0)
                    module->loader = nullptr;
            }
        }
        // Outside the lock, since unloading may run static destructors that call back into the
        // table.
        dlclose(loader);
        std::lock_guard lock(table.mutex);
        // Called for its side effect: it drops the entry if the object is gone.
        FindByHandle(table, handle);
        // Set last, so that an error set by the module's own code during detach or unload does not
        // replace it.
        SetLastError(ERROR_DLL_INIT_FAILED);
        return nullptr;
    }
    return handle;
}

extern "C" BOOL FreeLibrary(HMODULE handle) {
    ModuleTable& table = Table();
    void* loader = nullptr;
    DllEntry entry = nullptr;
    {
        std::lock_guard lock(table.mutex);
        Module* module = FindByHandle(table, handle);
        // An entry without references belongs to whoever opened the object, so there is nothing
        // here to free.
        if (module == nullptr || (!module->executable && !module->pinned && module->references == 0)) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        // Neither is ever released, but the call still counts as a success.
        if (module->executable || module->pinned)
            return TRUE;
        loader = module->loader;
        if (module->references == 1 && module->attached) {
            entry = EntryPoint(table, *module);
            // Cleared before the lock is released, so a nested or parallel FreeLibrary does not
            // send a second detach.
            module->attached = false;
        }
    }
    if (entry != nullptr)
        entry(reinterpret_cast<HINSTANCE>(handle), DLL_PROCESS_DETACH, nullptr);
    {
        std::lock_guard lock(table.mutex);
        // The reference is dropped only after DllMain returns, so the handle stays valid while the
        // module detaches.
        if (Module* module = FindByHandle(table, handle); module && --module->references == 0)
            module->loader = nullptr;
    }
    // Uses the handle saved earlier, as the entry may have cleared its own by now.
    dlclose(loader);
    // An object the loader still keeps (opened by others too) stays in the table with its handle.
    std::lock_guard lock(table.mutex);
    FindByHandle(table, handle);
    return TRUE;
}

// Here DllMain is called for process attach and detach, not for threads, so there is nothing to
// switch off.
extern "C" BOOL DisableThreadLibraryCalls(HMODULE) { return TRUE; }

extern "C" HMODULE GetModuleHandleA(LPCSTR moduleName) {
    ModuleTable& table = Table();
    std::lock_guard lock(table.mutex);
    if (moduleName == nullptr)
        return Executable(table).handle;
    // Takes no reference, so the caller must not free the handle on account of this call.
    if (Module* module = FindByName(table, moduleName))
        return module->handle;
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

extern "C" BOOL GetModuleHandleExA(DWORD flags, LPCSTR moduleName, HMODULE* result) {
    if (result == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    ModuleTable& table = Table();
    std::lock_guard lock(table.mutex);
    Module* module = nullptr;
    // With this flag moduleName is not text but an address inside the wanted module.
    if (flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS)
        module = ModuleOfAddress(table, moduleName);
    else
        module = moduleName == nullptr ? &Executable(table) : FindByName(table, moduleName);
    *result = module ? module->handle : nullptr;
    if (module == nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
    }
    // Pinning comes before the reference count flags: FreeLibrary then succeeds without releasing
    // the module, and no reference is added.
    if (flags & GET_MODULE_HANDLE_EX_FLAG_PIN)
        module->pinned = true;
    else if (!(flags & GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT) && !AddReference(*module)) {
        *result = nullptr;
        SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
    }
    return TRUE;
}

extern "C" DWORD GetModuleFileNameA(HMODULE handle, LPSTR fileName, DWORD size) {
    ModuleTable& table = Table();
    std::string path;
    {
        std::lock_guard lock(table.mutex);
        Module* module = handle == nullptr ? &Executable(table) : FindByHandle(table, handle);
        if (module == nullptr) {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return 0;
        }
        // Copied under the lock, since the entry may be removed once it is released.
        path = ModuleWindowsPath(table, *module);
    }
    if (fileName == nullptr || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    DWORD copied = 0;
    CopyPath(path, fileName, size, copied);
    return copied;
}

extern "C" FARPROC GetProcAddress(HMODULE handle, LPCSTR procName) {
    // Small values are ordinals, not pointers to a name, and must not be read as text.
    if (procName == nullptr || IS_INTRESOURCE(procName)) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    ModuleTable& table = Table();
    std::lock_guard lock(table.mutex);
    Module* module = FindByHandle(table, handle);
    if (module == nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // A symbol that comes from a library the module depends on counts as not found.
    void* symbol = OwnSymbol(table, *module, procName);
    if (symbol == nullptr) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}

void standin::SetExecutablePath(std::string_view windowsPath) {
    ModuleTable& table = Table();
    std::lock_guard lock(table.mutex);
    // Also changes the folder searched first for bare names. An empty path brings back the real
    // one.
    table.executableOverride = windowsPath;
}

std::string standin::ExecutablePath() {
    ModuleTable& table = Table();
    std::lock_guard lock(table.mutex);
    return ExecutableWindowsPath(table);
}

int standin::ModuleReferenceCount(HMODULE handle) {
    ModuleTable& table = Table();
    std::lock_guard lock(table.mutex);
    Module* module = FindByHandle(table, handle);
    // Gives 0 for an unknown handle, and also for the executable and for objects that others
    // loaded without a LoadLibrary reference.
    return module ? module->references : 0;
}

bool standin::detail::IsLiveModule(HMODULE handle) {
    ModuleTable& table = Table();
    std::lock_guard lock(table.mutex);
    // Null gives false here, while FindModuleResources takes it as the executable.
    return FindByHandle(table, handle) != nullptr;
}

bool standin::detail::FindModuleResources(HMODULE handle, ModuleResources& out) {
    ModuleTable& table = Table();
    std::lock_guard lock(table.mutex);
    Module* module = handle == nullptr ? &Executable(table) : FindByHandle(table, handle);
    if (module == nullptr)
        return false;
    if (!module->resourcesLooked) {
        if (void* symbol = OwnSymbol(table, *module, VORL_RESOURCE_TABLE_SYMBOL)) {
            module->resources = static_cast<const rc::ResourceTable*>(symbol);
            AddStringsToIndex(*module->resources, module->strings);
        }
        // Set whether or not a table was found, so the symbol search and the string index are done
        // once per entry.
        module->resourcesLooked = true;
    }
    out.module = module->handle;
    out.table = module->resources;
    // Points into the entry itself, so it lasts as long as the entry. It is set even when the
    // module has no table, and the index is then empty.
    out.strings = &module->strings;
    return true;
}
