// The registry functions over the hive file. Every call takes the hive's lock file, reads the hive
// again when the file changed since this process last read it, and writes it back atomically when
// the call changed it; so every process sees one registry. An open key is a path, so a key deleted
// behind an open handle answers ERROR_KEY_DELETED.
#include "registry_hive.h"

#include <errhandlingapi.h>
#include <winreg.h>
#include <standin/codepage.h>
#include <standin/filefaults.h>
#include <standin/registry.h>
#include <standin/replacefile.h>
#include <standin/root.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

using standin::RegistryCall;
using standin::detail::RegistryHive;
using standin::detail::RegistryKey;
using standin::detail::RegistryRoot;
using standin::detail::RegistryValue;

namespace {

// What a handle stands for: a root and the key names below it, not a pointer into the hive. The
// hive can therefore be read again between calls without leaving handles dangling, and a key
// deleted and then created again at the same path answers to its old handles.
struct OpenKey {
    RegistryRoot root;
    std::vector<std::string> path;
    // The rights asked for when the handle was made; CurrentWith and CreateKey test them on later
    // calls.
    REGSAM access;
    // A predefined key always exists (HKEY_CLASSES_ROOT's path is made when first used).
    bool predefined = false;
};

// Identity of the hive file as stat reports it, used to tell whether the copy in memory is still
// current. The default size of -1 belongs to no real file, so a default stamp matches none.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified = {};

    bool operator==(const FileStamp& other) const {
        // The inode is compared as well as size and time, so a file put in place of another is
        // noticed even when both have the same length.
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
    }
};

// One failure waiting to be returned; TakeInjection removes it when it is used, so each entry
// fails a single call.
struct Injection {
    RegistryCall call;
    LONG error;
};

// State shared by the whole process. Whoever touches a member holds the mutex, and Call keeps it
// for the length of a registry function.
struct Registry {
    std::mutex mutex;
    std::map<uintptr_t, OpenKey> keys;
    // Only grows, so the value of a closed handle is not given out again for a newer key.
    uintptr_t nextSerial = 1;
    std::deque<Injection> injections;
    // The hive as last read, with the file it came from.
    RegistryHive hive;
    std::string hivePath;
    FileStamp stamp;
    // False makes the next HiveSession read the file whatever the stamp says; a failed read or
    // write leaves it so.
    bool loaded = false;
};

// Allocated once and not destroyed, so registry calls made by destructors of static objects at
// exit still find a live mutex and map.
Registry& TheRegistry() {
    static Registry* registry = new Registry;
    return *registry;
}

// Takes the oldest waiting failure that fits this kind of call, or Any. With SetValue, Any queued,
// a QueryValue call skips the first entry and uses the second, and SetValue stays for later. The
// caller holds the registry's mutex.
LONG TakeInjection(Registry& registry, RegistryCall call) {
    for (auto injection = registry.injections.begin(); injection != registry.injections.end(); ++injection) {
        if (injection->call == call || injection->call == RegistryCall::Any) {
            LONG error = injection->error;
            registry.injections.erase(injection);
            return error;
        }
    }
    return ERROR_SUCCESS;
}

// Returns false when stat fails, leaving the stamp as it was; Load then treats the hive as not
// there yet.
bool StampOf(const std::string& path, FileStamp& stamp) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return false;
    stamp = {info.st_dev, info.st_ino, info.st_size, info.st_mtim};
    return true;
}

// Holds the hive's lock file for one call, and the hive read from the file as it is now.
class HiveSession {
public:
    explicit HiveSession(Registry& registry) : registry_(registry) {
        std::string root = standin::PlatformRoot();
        // The lock is on a file of its own because Save replaces the hive: a lock on the hive file
        // itself could end up on a file that is no longer the current one. O_CLOEXEC keeps a
        // started program from inheriting the descriptor and holding the lock on.
        lockFd_ = open((root + "/registry.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (lockFd_ >= 0)
            flock(lockFd_, LOCK_EX);
        // Must follow the lock, so that no other process taking the same lock can write between
        // this read and a Save in the same session.
        status_ = Load(root + "/registry.txt");
    }
    // Closing the descriptor gives up the lock, so it lasts through reading, changing and saving.
    ~HiveSession() {
        if (lockFd_ >= 0)
            close(lockFd_);
    }
    HiveSession(const HiveSession&) = delete;
    HiveSession& operator=(const HiveSession&) = delete;

    LONG Status() const { return status_; }
    RegistryHive& Hive() { return registry_.hive; }

    // Writes the changed hive; on failure the hive is read again from the file at the next call.
    LONG Save() {
        DWORD error = 0;
        if (!standin::ReplaceFileContents(registry_.hivePath, standin::detail::WriteHive(registry_.hive),
                                          &error)) {
            // The hive in memory now holds a change that the file lacks. Dropping it keeps later
            // calls from seeing a value whose write was reported as failed.
            registry_.loaded = false;
            return ERROR_REGISTRY_IO_FAILED;
        }
        // Takes the stamp of the file just written, still under the lock, so this process doesn't
        // read its own write back. If stat fails the write still counts as done, and the next call
        // reads the file again.
        if (!StampOf(registry_.hivePath, registry_.stamp))
            registry_.loaded = false;
        return ERROR_SUCCESS;
    }

private:
    // Keeps the hive in memory if path and stamp still match, otherwise rebuilds it from the file.
    // The path is compared too, since the platform root is asked for anew in each session.
    LONG Load(const std::string& path) {
        FileStamp stamp;
        // The stamp is taken before the contents are read: if the file changes in between, the
        // stored stamp is the older one and the next call reads again.
        bool exists = StampOf(path, stamp);
        if (registry_.loaded && registry_.hivePath == path && exists && stamp == registry_.stamp)
            return ERROR_SUCCESS;
        // Cleared first, so that the error returns below leave the hive marked as unread and the
        // next call tries again.
        registry_.loaded = false;
        registry_.hivePath = path;
        registry_.hive = RegistryHive();
        // No file means an empty registry, not an error; the first Save creates the file.
        if (!exists) {
            registry_.stamp = FileStamp();
            registry_.loaded = true;
            return ERROR_SUCCESS;
        }
        std::string text;
        std::string problem;
        if (!standin::ReadFileContents(path, text))
            return ERROR_REGISTRY_IO_FAILED;
        if (!standin::detail::ReadHive(text, registry_.hive, problem)) {
            std::fprintf(stderr, "registry: %s is not a registry hive (%s); it is left as it is\n",
                         path.c_str(), problem.c_str());
            // Drops whatever was parsed before the problem. The error status stops the call before
            // any Save, which is what leaves the unreadable file untouched.
            registry_.hive = RegistryHive();
            return ERROR_BADDB;
        }
        registry_.stamp = stamp;
        registry_.loaded = true;
        return ERROR_SUCCESS;
    }

    Registry& registry_;
    int lockFd_ = -1;
    LONG status_ = ERROR_SUCCESS;
};

// Maps the predefined handles to fixed entries, or returns null for other handles.
// HKEY_CLASSES_ROOT is a path under the local machine root, so a key made through it is also found
// under Software\Classes of HKEY_LOCAL_MACHINE.
const OpenKey* PredefinedKey(HKEY key) {
    static const OpenKey kClassesRoot{
        RegistryRoot::LocalMachine, {"Software", "Classes"}, KEY_ALL_ACCESS, true};
    static const OpenKey kCurrentUser{RegistryRoot::CurrentUser, {}, KEY_ALL_ACCESS, true};
    static const OpenKey kLocalMachine{RegistryRoot::LocalMachine, {}, KEY_ALL_ACCESS, true};
    static const OpenKey kUsers{RegistryRoot::Users, {}, KEY_ALL_ACCESS, true};
    if (key == HKEY_CLASSES_ROOT)
        return &kClassesRoot;
    if (key == HKEY_CURRENT_USER)
        return &kCurrentUser;
    if (key == HKEY_LOCAL_MACHINE)
        return &kLocalMachine;
    if (key == HKEY_USERS)
        return &kUsers;
    return nullptr;
}

// Copies the entry out, so the caller's OpenKey stays valid when the map changes later in the
// call. The predefined keys come first, as they have no entry in the map.
bool FindOpenKey(Registry& registry, HKEY key, OpenKey& out) {
    if (const OpenKey* predefined = PredefinedKey(key)) {
        out = *predefined;
        return true;
    }
    auto found = registry.keys.find(reinterpret_cast<uintptr_t>(key));
    if (found == registry.keys.end())
        return false;
    out = found->second;
    return true;
}

// Splits a subkey path at its backslashes (never at the trail byte of a two-byte character);
// false for a path that starts with one.
bool SplitPath(LPCSTR subKey, std::vector<std::string>& components) {
    // A null or empty path yields no components and so names the handle's own key.
    components.clear();
    if (subKey == nullptr)
        return true;
    std::string_view path(subKey);
    if (!path.empty() && path[0] == '\\')
        return false;
    std::string current;
    for (size_t i = 0; i < path.size();) {
        size_t length = standin::CharacterLength(path, i);
        if (length == 1 && path[i] == '\\') {
            if (!current.empty())
                components.push_back(current);
            current.clear();
        } else {
            current.append(path.substr(i, length));
        }
        i += length;
    }
    if (!current.empty())
        components.push_back(current);
    return true;
}

// Follows the path down from its root without creating anything; null as soon as a component is
// missing, the root itself for an empty path. The pointer belongs to the hive and is good only
// until the hive is read again, so it must not outlive the call.
RegistryKey* Walk(RegistryHive& hive, RegistryRoot root, const std::vector<std::string>& path) {
    RegistryKey* key = &hive.roots[static_cast<int>(root)];
    for (const std::string& component : path) {
        key = key->Subkey(component);
        if (key == nullptr)
            return nullptr;
    }
    return key;
}

HKEY NewHandle(Registry& registry, OpenKey key) {
    // Serial 1 gives 0x3A600004 and serial 2 gives 0x3A600008. The value is just a key into the
    // map and is not an address to follow.
    uintptr_t value = 0x3A600000 + 4 * registry.nextSerial++;
    registry.keys[value] = std::move(key);
    return reinterpret_cast<HKEY>(value);
}

// One registry call: the injected failure of its kind, the open key, the hive.
class Call {
public:
    // Order matters: the mutex is taken before shared state is touched, an injected failure is
    // used up even when the handle is bad, and the hive is locked and read only for a call that
    // can go on. Without success there may be no session, so callers check Status() before Hive(),
    // Current() or Save().
    Call(RegistryCall call, HKEY key) : registry_(TheRegistry()), lock_(registry_.mutex) {
        status_ = TakeInjection(registry_, call);
        if (status_ == ERROR_SUCCESS && !FindOpenKey(registry_, key, key_))
            status_ = ERROR_INVALID_HANDLE;
        if (status_ == ERROR_SUCCESS) {
            session_.emplace(registry_);
            status_ = session_->Status();
        }
    }

    LONG Status() const { return status_; }
    Registry& Shared() { return registry_; }
    const OpenKey& Key() const { return key_; }
    RegistryHive& Hive() { return session_->Hive(); }
    LONG Save() { return session_->Save(); }

    // The key the handle names; null when it was deleted.
    RegistryKey* Current() {
        // An ordinary handle is looked up afresh in each call, which is how a deletion by another
        // handle or process is noticed.
        if (!key_.predefined)
            return Walk(Hive(), key_.root, key_.path);
        // Adds missing parts of a predefined path in memory only; they reach the file when some
        // call next saves this hive.
        RegistryKey* key = &Hive().roots[static_cast<int>(key_.root)];
        for (const std::string& component : key_.path)
            key = &key->AddSubkey(component);
        return key;
    }

    // The key the handle names, or the error to return: deleted, or lacking the access right.
    LONG CurrentWith(REGSAM right, RegistryKey*& key) {
        key = Current();
        if (key == nullptr)
            return ERROR_KEY_DELETED;
        // All the bits of the wanted right must be present, not just one of them.
        if ((key_.access & right) != right)
            return ERROR_ACCESS_DENIED;
        return ERROR_SUCCESS;
    }

private:
    Registry& registry_;
    // Declared before the session, so it is destroyed after it: the file lock is released first,
    // then the mutex. It also needs registry_ to be initialised ahead of it.
    std::lock_guard<std::mutex> lock_;
    LONG status_ = ERROR_SUCCESS;
    OpenKey key_{};
    std::optional<HiveSession> session_;
};

// Copies a name into a caller's buffer of *size bytes (counting the zero); *size receives the length.
LONG CopyName(const std::string& name, LPSTR buffer, LPDWORD size) {
    if (buffer == nullptr || size == nullptr)
        return ERROR_INVALID_PARAMETER;
    // The buffer must also hold the zero: the name "abc" needs *size of at least 4 and sets it to
    // 3. When it is too small, *size is left unchanged.
    if (name.size() >= *size)
        return ERROR_MORE_DATA;
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    *size = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

// Copies value data with the platform's size rules.
LONG CopyData(const RegistryValue& value, LPDWORD type, LPBYTE data, LPDWORD size) {
    if (data != nullptr && size == nullptr)
        return ERROR_INVALID_PARAMETER;
    // Set before the size check, so the caller learns the type even when the answer is
    // ERROR_MORE_DATA.
    if (type)
        *type = value.type;
    if (size == nullptr)
        return ERROR_SUCCESS;
    DWORD needed = static_cast<DWORD>(value.data.size());
    // For 5 bytes of data and a buffer of 3, nothing is copied and *size becomes 5. With a null
    // buffer the same 5 comes back with success, so a caller can ask for the size first.
    if (data != nullptr && *size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    if (data != nullptr)
        std::memcpy(data, value.data.data(), needed);
    *size = needed;
    return ERROR_SUCCESS;
}

// Opens the subkey, making the missing parts of its path, and stores a new handle in result. An
// empty path gives a second handle to the same key. Shared by RegCreateKeyExA and RegSetValueA.
LONG CreateKey(Call& call, LPCSTR subKey, REGSAM access, PHKEY result, LPDWORD disposition) {
    std::vector<std::string> path;
    if (!SplitPath(subKey, path))
        return ERROR_BAD_PATHNAME;
    RegistryKey* key = call.Current();
    if (key == nullptr)
        return ERROR_KEY_DELETED;
    bool created = false;
    for (const std::string& component : path) {
        RegistryKey* next = key->Subkey(component);
        if (next == nullptr) {
            // The right is tested at the first missing component only. For A\B\C with A present, B
            // needs KEY_CREATE_SUB_KEY and C then follows freely inside the new key; opening
            // existing keys doesn't need it.
            if (!created && !(call.Key().access & KEY_CREATE_SUB_KEY))
                return ERROR_ACCESS_DENIED;
            next = &key->AddSubkey(component);
            created = true;
        }
        key = next;
    }
    // Saved once for the whole path, and before a handle is made, so a failed write leaves no
    // handle behind.
    if (created) {
        if (LONG saved = call.Save(); saved != ERROR_SUCCESS)
            return saved;
    }
    // Starts from the caller's key to keep its root and path prefix, then takes the new rights. It
    // is no longer predefined, so deleting the key makes this handle answer ERROR_KEY_DELETED.
    OpenKey opened = call.Key();
    opened.path.insert(opened.path.end(), path.begin(), path.end());
    opened.access = access;
    opened.predefined = false;
    *result = NewHandle(call.Shared(), std::move(opened));
    if (disposition)
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
}

LONG SetValue(Call& call, RegistryKey& key, LPCSTR valueName, DWORD type, const BYTE* data, DWORD size) {
    if (data == nullptr && size != 0)
        return ERROR_INVALID_PARAMETER;
    // A null name means the key's default value, stored under the empty name. The data is taken by
    // its size, so zeros inside it are kept and none is added to a string.
    key.SetValue(valueName ? valueName : "", type, std::string(reinterpret_cast<const char*>(data), size));
    return call.Save();
}

} // namespace

extern "C" LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM access,
                                   const SECURITY_ATTRIBUTES*, PHKEY result, LPDWORD disposition) {
    // Checked before the Call is made, so a bad argument doesn't use up an injected failure.
    if (result == nullptr)
        return ERROR_INVALID_PARAMETER;
    Call call(RegistryCall::CreateKey, key);
    if (call.Status() != ERROR_SUCCESS)
        return call.Status();
    return CreateKey(call, subKey, access, result, disposition);
}

extern "C" LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result) {
    if (result == nullptr)
        return ERROR_INVALID_PARAMETER;
    Call call(RegistryCall::OpenKey, key);
    if (call.Status() != ERROR_SUCCESS)
        return call.Status();
    std::vector<std::string> path;
    if (!SplitPath(subKey, path))
        return ERROR_BAD_PATHNAME;
    OpenKey opened = call.Key();
    // Looked at before the walk to tell a deleted parent from a missing subkey. For
    // HKEY_CLASSES_ROOT it also puts the path in place that the walk then follows.
    if (call.Current() == nullptr)
        return ERROR_KEY_DELETED;
    opened.path.insert(opened.path.end(), path.begin(), path.end());
    if (Walk(call.Hive(), opened.root, opened.path) == nullptr)
        return ERROR_FILE_NOT_FOUND;
    // The rights are recorded as asked, without comparing them with those of the parent handle.
    opened.access = access;
    opened.predefined = false;
    *result = NewHandle(call.Shared(), std::move(opened));
    return ERROR_SUCCESS;
}

extern "C" LSTATUS RegCloseKey(HKEY key) {
    // Predefined keys have no entry to remove, so closing them succeeds and they stay usable.
    if (PredefinedKey(key))
        return ERROR_SUCCESS;
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // Closing touches neither the hive nor the injections. A second close of the same handle finds
    // no entry and returns ERROR_INVALID_HANDLE.
    return registry.keys.erase(reinterpret_cast<uintptr_t>(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

extern "C" LSTATUS RegSetValueExA(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data,
                                  DWORD size) {
    Call call(RegistryCall::SetValue, key);
    if (call.Status() != ERROR_SUCCESS)
        return call.Status();
    RegistryKey* current = nullptr;
    if (LONG status = call.CurrentWith(KEY_SET_VALUE, current); status != ERROR_SUCCESS)
        return status;
    return SetValue(call, *current, valueName, type, data, size);
}

extern "C" LSTATUS RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, LPBYTE data,
                                    LPDWORD size) {
    Call call(RegistryCall::QueryValue, key);
    if (call.Status() != ERROR_SUCCESS)
        return call.Status();
    RegistryKey* current = nullptr;
    if (LONG status = call.CurrentWith(KEY_QUERY_VALUE, current); status != ERROR_SUCCESS)
        return status;
    const RegistryValue* value = current->Value(valueName ? valueName : "");
    if (value == nullptr)
        return ERROR_FILE_NOT_FOUND;
    return CopyData(*value, type, data, size);
}

extern "C" LSTATUS RegDeleteKeyA(HKEY key, LPCSTR subKey) {
    Call call(RegistryCall::DeleteKey, key);
    if (call.Status() != ERROR_SUCCESS)
        return call.Status();
    std::vector<std::string> path;
    if (subKey == nullptr || !SplitPath(subKey, path))
        return ERROR_BAD_PATHNAME;
    RegistryKey* parent = call.Current();
    if (parent == nullptr)
        return ERROR_KEY_DELETED;
    // An empty path would name the handle's own key, which can't be removed this way; the loop
    // below needs at least one component to separate the parent from the last name.
    if (path.empty())
        return ERROR_ACCESS_DENIED;
    std::string last = path.back();
    path.pop_back();
    for (const std::string& component : path)
        if ((parent = parent->Subkey(component)) == nullptr)
            return ERROR_FILE_NOT_FOUND;
    RegistryKey* target = parent->Subkey(last);
    if (target == nullptr)
        return ERROR_FILE_NOT_FOUND;
    // Only a key without subkeys can be deleted, so a tree has to be removed from its leaves
    // upwards.
    if (!target->subkeys.empty())
        return ERROR_ACCESS_DENIED;
    parent->RemoveSubkey(last);
    return call.Save();
}

extern "C" LSTATUS RegDeleteValueA(HKEY key, LPCSTR valueName) {
    Call call(RegistryCall::DeleteValue, key);
    if (call.Status() != ERROR_SUCCESS)
        return call.Status();
    RegistryKey* current = nullptr;
    if (LONG status = call.CurrentWith(KEY_SET_VALUE, current); status != ERROR_SUCCESS)
        return status;
    if (!current->RemoveValue(valueName ? valueName : ""))
        return ERROR_FILE_NOT_FOUND;
    return call.Save();
}

extern "C" LSTATUS RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD, LPSTR keyClass,
                                 LPDWORD classSize, LPFILETIME lastWriteTime) {
    Call call(RegistryCall::Enumerate, key);
    if (call.Status() != ERROR_SUCCESS)
        return call.Status();
    RegistryKey* current = nullptr;
    if (LONG status = call.CurrentWith(KEY_ENUMERATE_SUB_KEYS, current); status != ERROR_SUCCESS)
        return status;
    // The index counts in the hive as it is at this call. Deleting a subkey between calls moves
    // later ones down, so a loop that deletes as it goes should keep asking for index 0.
    if (index >= current->subkeys.size())
        return ERROR_NO_MORE_ITEMS;
    auto entry = current->subkeys.begin();
    std::advance(entry, index);
    if (LONG status = CopyName(entry->second->name, name, nameSize); status != ERROR_SUCCESS)
        return status;
    // Class and write time are reported as empty and zero, whatever the key.
    if (keyClass && classSize && *classSize > 0)
        keyClass[0] = '\0';
    if (classSize)
        *classSize = 0;
    if (lastWriteTime)
        *lastWriteTime = FILETIME{0, 0};
    return ERROR_SUCCESS;
}

extern "C" LSTATUS RegEnumValueA(HKEY key, DWORD index, LPSTR valueName, LPDWORD valueNameSize, LPDWORD,
                                 LPDWORD type, LPBYTE data, LPDWORD dataSize) {
    Call call(RegistryCall::Enumerate, key);
    if (call.Status() != ERROR_SUCCESS)
        return call.Status();
    RegistryKey* current = nullptr;
    if (LONG status = call.CurrentWith(KEY_QUERY_VALUE, current); status != ERROR_SUCCESS)
        return status;
    if (index >= current->values.size())
        return ERROR_NO_MORE_ITEMS;
    const RegistryValue& value = current->values[index];
    // The name is written before the data is tried. If the data buffer is too small, the name size
    // has already changed: a name "Path" leaves 4, and a retry must set it back to the full buffer
    // size, since 4 is too small for the name and its zero.
    if (LONG status = CopyName(value.name, valueName, valueNameSize); status != ERROR_SUCCESS)
        return status;
    return CopyData(value, type, data, dataSize);
}

extern "C" LSTATUS RegSetValueA(HKEY key, LPCSTR subKey, DWORD type, LPCSTR data, DWORD) {
    if (type != REG_SZ || data == nullptr)
        return ERROR_INVALID_PARAMETER;
    Call call(RegistryCall::SetValue, key);
    if (call.Status() != ERROR_SUCCESS)
        return call.Status();
    HKEY opened = nullptr;
    // Goes through the helper instead of RegCreateKeyExA, which would try to lock the mutex this
    // call already holds. A new key is saved here, ahead of its value.
    if (LONG status = CreateKey(call, subKey, KEY_SET_VALUE, &opened, nullptr); status != ERROR_SUCCESS)
        return status;
    // The handle was needed only for its path. It is removed before the mutex is released, so no
    // other thread can use it.
    OpenKey target = call.Shared().keys[reinterpret_cast<uintptr_t>(opened)];
    call.Shared().keys.erase(reinterpret_cast<uintptr_t>(opened));
    // Not null: the key was found or made just above, and the hive has not been read again since.
    RegistryKey* current = Walk(call.Hive(), target.root, target.path);
    // The length is measured from the text, and the caller's size is ignored; the ending zero is
    // stored too, so "ab" takes 3 bytes.
    return SetValue(call, *current, "", REG_SZ, reinterpret_cast<const BYTE*>(data),
                    static_cast<DWORD>(std::strlen(data) + 1));
}

extern "C" LSTATUS RegQueryValueA(HKEY key, LPCSTR subKey, LPSTR data, LPLONG size) {
    Call call(RegistryCall::QueryValue, key);
    if (call.Status() != ERROR_SUCCESS)
        return call.Status();
    std::vector<std::string> path;
    if (!SplitPath(subKey, path))
        return ERROR_BAD_PATHNAME;
    RegistryKey* current = call.Current();
    if (current == nullptr)
        return ERROR_KEY_DELETED;
    for (const std::string& component : path)
        if ((current = current->Subkey(component)) == nullptr)
            return ERROR_FILE_NOT_FOUND;
    // A key without a default value reads as an empty string of one byte, its zero, while a
    // missing key is an error.
    static const RegistryValue kEmpty{"", REG_SZ, std::string(1, '\0')};
    const RegistryValue* value = current->Value("");
    if (value == nullptr)
        value = &kEmpty;
    if (value->type != REG_SZ && value->type != REG_EXPAND_SZ)
        return ERROR_INVALID_DATA;
    if (size == nullptr)
        return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
    // CopyData works on a DWORD, so the size passes through a copy. It is written back on
    // ERROR_MORE_DATA too, which tells the caller how much room is needed.
    DWORD bytes = static_cast<DWORD>(*size);
    LONG status = CopyData(*value, nullptr, reinterpret_cast<LPBYTE>(data), &bytes);
    *size = static_cast<LONG>(bytes);
    return status;
}

// Queues count separate failures behind those already waiting; a count of zero or less adds none.
void standin::FailRegistryCalls(RegistryCall call, LONG error, int count) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    for (int i = 0; i < count; ++i)
        registry.injections.push_back({call, error});
}

void standin::ClearRegistryFailures() {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.injections.clear();
}

// The same path that HiveSession builds for itself; the two must be changed together.
std::string standin::RegistryHivePath() { return standin::PlatformRoot() + "/registry.txt"; }
