// Resources of the modules' tables: LoadString, FindResource and its companions, LoadMenu, and the
// handles of LoadIcon and LoadBitmap with the accessors that resolve them.
#include "module_table.h"

#include <errhandlingapi.h>
#include <libloaderapi.h>
#include <mbstring.h>
#include <winerror.h>
#include <winuser_menus.h>
#include <winuser_resources.h>
#include <standin/codepage.h>
#include <standin/resources.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

namespace {

using standin::detail::ForEachTable;
using standin::detail::ModuleResources;

// A requested name: a number (MAKEINTRESOURCE or "#123") or a text.
struct Name {
    // A default Name has no number and no text. It matches no numbered id, and LoadIconA relies on
    // it to refuse a null name.
    bool isNumber = false;
    WORD number = 0;
    // Borrowed from the caller or the table, never copied; it stays null when isNumber is set.
    const char* text = nullptr;
};

// Accepts only a whole decimal number after the "#": "#123" gives 123, while "#", "#12x" and
// "#70000" (above 0xFFFF) return false. Those are then looked up as ordinary text by NameOf, and
// number is left untouched.
bool ParseNumber(const char* text, WORD& number) {
    if (text[0] != '#' || text[1] == '\0')
        return false;
    char* end = nullptr;
    unsigned long value = std::strtoul(text + 1, &end, 10);
    if (*end != '\0' || value > 0xFFFF)
        return false;
    number = static_cast<WORD>(value);
    return true;
}

Name NameOf(LPCSTR name) {
    Name result;
    // This test has to come first: a MAKEINTRESOURCE value is a small integer in a pointer's
    // place, and reading it as a string would crash. A null pointer passes too and becomes number
    // 0, which is why callers refuse null before they get here.
    if (IS_INTRESOURCE(name)) {
        result.isNumber = true;
        result.number = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
    } else if (ParseNumber(name, result.number)) {
        result.isNumber = true;
    } else {
        result.text = name;
    }
    return result;
}

// A table id given as text goes through the same parsing as a request, so an entry named "#101" is
// found by MAKEINTRESOURCE(101) and the other way round.
Name NameOf(const rc::ResourceId& id) {
    if (id.IsNumber()) {
        Name result;
        result.isNumber = true;
        result.number = id.number;
        return result;
    }
    return NameOf(id.name);
}

bool Matches(const rc::ResourceId& id, const Name& name) {
    Name own = NameOf(id);
    // A number never equals a text, so the comparison below has a text on both sides.
    if (own.isNumber != name.isNumber)
        return false;
    if (own.isNumber)
        return own.number == name.number;
    // Case is ignored, so "Main" finds "MAIN". The multi-byte comparison treats a double-byte
    // character as a unit and does not fold its second byte as if it were a letter.
    return _mbsicmp(reinterpret_cast<const unsigned char*>(own.text),
                    reinterpret_cast<const unsigned char*>(name.text)) == 0;
}

// Uses the lookup's own rule, so two ids count as equal here exactly when one request would match
// both.
bool SameId(const rc::ResourceId& a, const rc::ResourceId& b) { return Matches(a, NameOf(b)); }

// The first item of a kind whose id matches, over the table and its parts.
template <class Item, class Items>
const Item* FindItem(const rc::ResourceTable* table, Items rc::ResourceTable::*items, const Name& name) {
    const Item* found = nullptr;
    ForEachTable(table, [&](const rc::ResourceTable& current) {
        for (const Item& item : current.*items) {
            if (Matches(item.id, name)) {
                // Points into the table's own list, so the result lives as long as the table.
                // Returning false ends the walk, which keeps the first match from being replaced
                // by a later one.
                found = &item;
                return false;
            }
        }
        return true;
    });
    return found;
}

// Custom resources are keyed by type and id together, so the same id may appear under several
// types. FindItem compares the id alone and cannot serve here.
const rc::CustomResource* FindCustom(const rc::ResourceTable* table, const Name& name, const Name& type) {
    const rc::CustomResource* found = nullptr;
    ForEachTable(table, [&](const rc::ResourceTable& current) {
        for (const rc::CustomResource& item : current.custom) {
            if (Matches(item.type, type) && Matches(item.id, name)) {
                found = &item;
                return false;
            }
        }
        return true;
    });
    return found;
}

// The resources of a module with a table; sets the platform's error when there are none.
bool ResourcesOf(HMODULE module, ModuleResources& resources) {
    // An unknown module and a module without a table end in the same error. After a true result
    // callers use resources.table without another null check.
    if (!standin::detail::FindModuleResources(module, resources)) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return false;
    }
    if (resources.table == nullptr) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return false;
    }
    return true;
}

const rc::DialogTemplate* FindDialog(HMODULE module, LPCSTR name) {
    ModuleResources resources;
    // Null is refused here because NameOf would turn it into number 0 and search for that. A null
    // name and a name that isn't found both return null without setting an error; the exported
    // functions set their own.
    if (name == nullptr || !ResourcesOf(module, resources))
        return nullptr;
    return FindItem<rc::DialogTemplate>(resources.table, &rc::ResourceTable::dialogs, NameOf(name));
}

const rc::MenuTemplate* FindMenu(HMODULE module, LPCSTR name) {
    ModuleResources resources;
    if (name == nullptr || !ResourcesOf(module, resources))
        return nullptr;
    return FindItem<rc::MenuTemplate>(resources.table, &rc::ResourceTable::menus, NameOf(name));
}

// Icons and bitmaps share one record type, so the member pointer is what decides which list is
// searched.
const rc::ImageResource* FindImage(HMODULE module, LPCSTR name,
                                   std::initializer_list<rc::ImageResource> rc::ResourceTable::*kind) {
    ModuleResources resources;
    if (name == nullptr || !ResourcesOf(module, resources))
        return nullptr;
    return FindItem<rc::ImageResource>(resources.table, kind, NameOf(name));
}

const unsigned char* BytesOf(const rc::Bytes& bytes) { return static_cast<const unsigned char*>(bytes.data); }

bool IsBitmapFile(const rc::Bytes& bytes) {
    // A bitmap file starts with a 14-byte file header, followed by an info header of at least 12
    // bytes, so anything under 26 bytes is refused. FindResourceA depends on this minimum when it
    // subtracts 14 from the size.
    return bytes.data != nullptr && bytes.size >= 14 + 12 && BytesOf(bytes)[0] == 'B' &&
           BytesOf(bytes)[1] == 'M';
}

bool IsIconFile(const rc::Bytes& bytes) {
    const unsigned char* data = BytesOf(bytes);
    // An icon file has a 6-byte header and 16 bytes for each directory entry, so one image needs
    // at least 22 bytes. The first four bytes are two little-endian words, 0 and then 1 for icons;
    // a cursor file has 2 there and fails.
    return data != nullptr && bytes.size >= 6 + 16 && data[0] == 0 && data[1] == 0 && data[2] == 1 &&
           data[3] == 0;
}

// A resource found by FindResource: what LoadResource and SizeofResource give for it.
struct FoundResource {
    // Kept so that FindFound can refuse the resource once its module is no longer live.
    HMODULE module;
    const void* data;
    DWORD size;
};

// Handles of icons and bitmaps. Values are never reused within a process, so a stale handle is
// refused.
enum class Kind { Icon, Bitmap };

// What a handle value stands for. A system icon has a null module and a null item and is told
// apart by systemIcon alone.
struct Loaded {
    Kind kind;
    HMODULE module;   // NULL for a system icon
    const void* item; // the rc:: record
    WORD systemIcon;  // IDI_* id of a system icon
};

// One mutex guards every member. Helpers that take a HandleTables reference expect the caller to
// hold it already; std::mutex is not recursive, so locking again inside them would hang.
struct HandleTables {
    std::mutex mutex;
    std::map<uintptr_t, Loaded> live;
    // Maps what was loaded to its handle, so repeated LoadIcon calls return the same value. An
    // entry can outlast its record in live, so the value must be checked with FindLive before it
    // is handed out.
    std::map<std::tuple<HMODULE, const void*, WORD>, uintptr_t> sharedIcons;
    // The address of the FoundResource is the HRSRC that callers hold, so it must not move.
    // Entries are never erased, which also lets FindFound return a pointer that is used after the
    // lock is released.
    std::map<std::pair<HMODULE, const void*>, std::unique_ptr<FoundResource>> found;
    uintptr_t nextSerial = 1;
};

HandleTables& Handles() {
    // Allocated once and never deleted, so the tables still work when static objects are destroyed
    // at process exit.
    static HandleTables* tables = new HandleTables;
    return *tables;
}

uintptr_t NewHandleValue(HandleTables& tables, Kind kind, const Loaded& loaded) {
    // Indexed by the value of Kind, so the order here must follow the order of the enumerators.
    static constexpr uintptr_t kBase[] = {0x3A200000, 0x3A300000};
    // Both kinds draw from one serial. If the first load is an icon, it gets 0x3A200000 + 4 * 1 =
    // 0x3A200004; a bitmap loaded next gets 0x3A300000 + 4 * 2 = 0x3A300008. The value is a key
    // into live and not an address, so it must not be dereferenced.
    uintptr_t value = kBase[static_cast<int>(kind)] + 4 * tables.nextSerial++;
    tables.live[value] = loaded;
    return value;
}

// The record of a live handle of the kind; a handle whose module was unloaded is dropped.
const Loaded* FindLive(HandleTables& tables, const void* handle, Kind kind) {
    auto entry = tables.live.find(reinterpret_cast<uintptr_t>(handle));
    // The kind is compared as well, so an icon handle passed where a bitmap is expected is treated
    // as unknown.
    if (entry == tables.live.end() || entry->second.kind != kind)
        return nullptr;
    // System icons have no module and therefore never go stale. IsLiveModule runs while the
    // tables' mutex is held, so it must not call back into a function here that takes that lock.
    if (entry->second.module != nullptr && !standin::detail::IsLiveModule(entry->second.module)) {
        tables.live.erase(entry);
        return nullptr;
    }
    // The pointer leads into the map and is valid only until the entry is erased, so callers read
    // it while they still hold the lock.
    return &entry->second;
}

size_t CountLive(Kind kind) {
    HandleTables& tables = Handles();
    std::lock_guard lock(tables.mutex);
    size_t count = 0;
    for (auto entry = tables.live.begin(); entry != tables.live.end();) {
        // The iterator moves on before FindLive runs, since FindLive may erase the current entry.
        // Erasing from a std::map invalidates only the iterator of the erased element.
        auto current = entry++;
        if (current->second.kind == kind && FindLive(tables, reinterpret_cast<void*>(current->first), kind))
            ++count;
    }
    return count;
}

HRSRC RememberFound(HMODULE module, const void* item, const void* data, size_t size) {
    // A resource without data gets the address of this byte, because a null pointer from
    // LoadResource would look like a failure. Its recorded size is still the one passed in.
    static const unsigned char kEmpty = 0;
    HandleTables& tables = Handles();
    std::lock_guard lock(tables.mutex);
    auto& slot = tables.found[{module, item}];
    // The slot is filled only the first time, so finding the same record of the same module again
    // returns the same HRSRC.
    if (!slot)
        slot = std::make_unique<FoundResource>(
            FoundResource{module, data ? data : &kEmpty, static_cast<DWORD>(size)});
    return reinterpret_cast<HRSRC>(slot.get());
}

const FoundResource* FindFound(HRSRC resource) {
    HandleTables& tables = Handles();
    std::lock_guard lock(tables.mutex);
    // The given handle is only compared with known addresses and never dereferenced, so a made-up
    // value simply isn't found. The search is linear in the number of resources found so far.
    for (auto& [key, found] : tables.found)
        if (reinterpret_cast<HRSRC>(found.get()) == resource)
            return standin::detail::IsLiveModule(found->module) ? found.get() : nullptr;
    return nullptr;
}

// Adds the template's items to a menu made by the menu functions; a popup gets a submenu.
bool AppendMenuItems(HMENU menu, std::initializer_list<rc::MenuItem> items) {
    for (const rc::MenuItem& item : items) {
        if (item.IsSeparator()) {
            if (!AppendMenuA(menu, MF_SEPARATOR | (item.flags & ~MF_SEPARATOR), 0, nullptr))
                return false;
        } else if (item.IsPopup()) {
            HMENU submenu = CreatePopupMenu();
            // A false result leaves the items added so far in the menu; the caller is expected to
            // destroy it, as LoadMenuA does.
            if (submenu == nullptr)
                return false;
            // The submenu is filled before it is attached. Nested popups recurse the same way, so
            // each level is complete when its parent receives it.
            if (!AppendMenuItems(submenu, item.items) ||
                !AppendMenuA(menu, MF_POPUP | item.flags, reinterpret_cast<UINT_PTR>(submenu), item.text)) {
                // A menu destroys its submenus with itself, but only those already attached. Until
                // the append succeeds this submenu belongs to nobody else and would leak.
                DestroyMenu(submenu);
                return false;
            }
        } else if (!AppendMenuA(menu, MF_STRING | item.flags, item.id, item.text)) {
            return false;
        }
    }
    return true;
}

// Record must be the type that was stored in Loaded::item, since the cast from a void pointer
// cannot check it. The result points to the table's record and not into the handle map, so it may
// be used after the lock is released.
template <class Record>
const Record* ResolveHandle(const void* handle, Kind kind) {
    HandleTables& tables = Handles();
    std::lock_guard lock(tables.mutex);
    const Loaded* loaded = FindLive(tables, handle, kind);
    return loaded ? static_cast<const Record*>(loaded->item) : nullptr;
}

} // namespace

void standin::detail::AddStringsToIndex(const rc::ResourceTable& table,
                                        std::unordered_map<WORD, const char*>& index) {
    ForEachTable(&table, [&](const rc::ResourceTable& current) {
        // emplace leaves an existing key alone, so the first entry with an id wins. A null text
        // becomes an empty string, which gives LoadStringA a valid pointer to copy from. The index
        // borrows the texts, so the table has to outlive it.
        for (const rc::StringEntry& entry : current.strings)
            index.emplace(entry.id, entry.text ? entry.text : "");
        return true;
    });
}

extern "C" int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferSize) {
    if (buffer == nullptr || bufferSize < 1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Cleared early so that the caller has an empty string on each later failure.
    buffer[0] = '\0';
    ModuleResources resources;
    if (!ResourcesOf(instance, resources))
        return 0;
    // Only the low 16 bits of the id count: 0x10065 looks up 0x0065, which is string 101.
    auto entry = resources.strings->find(static_cast<WORD>(id & 0xFFFF));
    if (entry == resources.strings->end()) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    // One byte is held back for the terminator: a buffer of 10 gives a limit of 9. The returned
    // length must stay within that limit, because the copy and the closing zero both rely on it.
    size_t length = standin::WholeCharacters(entry->second, static_cast<size_t>(bufferSize) - 1);
    std::memcpy(buffer, entry->second, length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

extern "C" HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
    ModuleResources resources;
    if (name == nullptr || type == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!ResourcesOf(module, resources))
        return nullptr;
    Name wanted = NameOf(name);
    Name kind = NameOf(type);
    const rc::ResourceTable* table = resources.table;
    // Type 6 is turned away with an error of its own, so it never falls through to the custom
    // resources at the end of the chain.
    if (kind.isNumber && kind.number == 6) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    }
    HRSRC found = nullptr;
    if (kind.isNumber && kind.number == 5) {
        // For dialogs and menus the data is the rc record itself with its C++ size, not a binary
        // template. Code that reads it through LoadResource has to expect that record.
        if (auto* dialog = FindItem<rc::DialogTemplate>(table, &rc::ResourceTable::dialogs, wanted))
            found = RememberFound(resources.module, dialog, dialog, sizeof *dialog);
    } else if (kind.isNumber && kind.number == 4) {
        if (auto* menu = FindItem<rc::MenuTemplate>(table, &rc::ResourceTable::menus, wanted))
            found = RememberFound(resources.module, menu, menu, sizeof *menu);
    } else if (kind.isNumber && (kind.number == 3 || kind.number == 14)) {
        // Types 3 and 14 lead to the same record and so to the same HRSRC. The data is the image
        // as stored in the table, with nothing skipped.
        if (auto* icon = FindItem<rc::ImageResource>(table, &rc::ResourceTable::icons, wanted))
            found = RememberFound(resources.module, icon, icon->data.data, icon->data.size);
    } else if (kind.isNumber && kind.number == 2) {
        auto* bitmap = FindItem<rc::ImageResource>(table, &rc::ResourceTable::bitmaps, wanted);
        // The 14-byte file header is skipped, so the data begins at the info header, as it does in
        // a bitmap resource on the platform. A file of 1000 bytes is given as 986. An entry that
        // isn't a bitmap file is reported as not found.
        if (bitmap && IsBitmapFile(bitmap->data))
            found =
                RememberFound(resources.module, bitmap, BytesOf(bitmap->data) + 14, bitmap->data.size - 14);
    } else if (auto* custom = FindCustom(table, wanted, kind)) {
        // Every type not handled above ends here, whether it is a number or a text.
        found = RememberFound(resources.module, custom, custom->data.data, custom->data.size);
    }
    if (found == nullptr)
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return found;
}

// The module argument is ignored, since the record behind the HRSRC knows its own module. The
// returned HGLOBAL is the plain address of the data, which must be treated as read-only although
// the cast drops const.
extern "C" HGLOBAL LoadResource(HMODULE, HRSRC resource) {
    const FoundResource* found = FindFound(resource);
    if (found == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return const_cast<void*>(found->data);
}

// The HGLOBAL from LoadResource is already the data address, so there is nothing to lock.
extern "C" LPVOID LockResource(HGLOBAL resourceData) { return resourceData; }

// A result of 0 can also be the true size of an empty resource; only a refused handle sets
// ERROR_INVALID_HANDLE.
extern "C" DWORD SizeofResource(HMODULE, HRSRC resource) {
    const FoundResource* found = FindFound(resource);
    if (found == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return found->size;
}

// Obsolete on the platform: resources are released with their module.
extern "C" BOOL FreeResource(HGLOBAL) { return FALSE; }

extern "C" HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
    const rc::ImageResource* icon = nullptr;
    WORD systemIcon = 0;
    HMODULE module = nullptr;
    if (instance == nullptr) {
        Name wanted = name ? NameOf(name) : Name{};
        // Without an instance only the system icons 32512 to 32517 exist. They may be asked for by
        // number or as text such as "#32512".
        if (!wanted.isNumber || wanted.number < 32512 || wanted.number > 32517) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return nullptr;
        }
        systemIcon = wanted.number;
    } else {
        icon = FindImage(instance, name, &rc::ResourceTable::icons);
        if (icon == nullptr) {
            // Replaces whatever error FindImage left, so a module without resources is reported in
            // the same way as a missing name.
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return nullptr;
        }
        module = instance;
    }
    HandleTables& tables = Handles();
    std::lock_guard lock(tables.mutex);
    // The first request creates the entry with value 0, which no handle ever has. The key is
    // {null, null, 32512} for a system icon and {module, record, 0} for a module's icon.
    uintptr_t& shared = tables.sharedIcons[{module, icon, systemIcon}];
    // A remembered handle that is no longer live gets a new value; since shared is a reference,
    // the assignment updates the map too.
    if (shared == 0 || !FindLive(tables, reinterpret_cast<void*>(shared), Kind::Icon))
        shared = NewHandleValue(tables, Kind::Icon, Loaded{Kind::Icon, module, icon, systemIcon});
    return reinterpret_cast<HICON>(shared);
}

// Icons of LoadIcon are shared: destroying one succeeds and leaves it in place.
extern "C" BOOL DestroyIcon(HICON icon) {
    if (standin::IsLiveIcon(icon))
        return TRUE;
    SetLastError(ERROR_INVALID_CURSOR_HANDLE);
    return FALSE;
}

extern "C" HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name) {
    // There are no system bitmaps here, so a null instance always fails.
    const rc::ImageResource* bitmap =
        instance ? FindImage(instance, name, &rc::ResourceTable::bitmaps) : nullptr;
    if (bitmap == nullptr) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    // The name exists but its content is unusable, hence a different error from the one above.
    // FindResourceA reports the same case as a missing name.
    if (!IsBitmapFile(bitmap->data)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    HandleTables& tables = Handles();
    std::lock_guard lock(tables.mutex);
    // Unlike icons, each call makes a new handle, and each one is given back separately with
    // ReleaseResourceBitmap.
    return reinterpret_cast<HBITMAP>(
        NewHandleValue(tables, Kind::Bitmap, Loaded{Kind::Bitmap, instance, bitmap, 0}));
}

extern "C" HMENU LoadMenuA(HINSTANCE instance, LPCSTR name) {
    const rc::MenuTemplate* menu = FindMenu(instance, name);
    if (menu == nullptr) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    HMENU made = CreateMenu();
    // Either the whole menu is returned or none of it: destroying the menu also frees the submenus
    // already attached. A successful result is a new menu on each call, owned by the caller.
    if (made != nullptr && !AppendMenuItems(made, menu->items)) {
        DestroyMenu(made);
        made = nullptr;
    }
    return made;
}

// Null means either that the module is unknown or that it has no table. ResourcesOf is bypassed,
// so this function sets no error itself.
const rc::ResourceTable* standin::ResourceTableOf(HMODULE module) {
    ModuleResources resources;
    return detail::FindModuleResources(module, resources) ? resources.table : nullptr;
}

const rc::DialogTemplate* standin::FindDialogTemplate(HMODULE module, LPCSTR name) {
    return FindDialog(module, name);
}

const rc::MenuTemplate* standin::FindMenuTemplate(HMODULE module, LPCSTR name) {
    return FindMenu(module, name);
}

const rc::ImageResource* standin::FindIconResource(HMODULE module, LPCSTR name) {
    return FindImage(module, name, &rc::ResourceTable::icons);
}

// System icons count as live too. Asking about an icon of an unloaded module also removes its
// record.
bool standin::IsLiveIcon(HICON icon) {
    HandleTables& tables = Handles();
    std::lock_guard lock(tables.mutex);
    return FindLive(tables, icon, Kind::Icon) != nullptr;
}

// Null for a system icon as well, since it has no record in a table; use IsLiveIcon to tell it
// from a dead handle.
const rc::ImageResource* standin::IconResource(HICON icon) {
    return ResolveHandle<rc::ImageResource>(icon, Kind::Icon);
}

const rc::ImageResource* standin::BitmapResource(HBITMAP bitmap) {
    return ResolveHandle<rc::ImageResource>(bitmap, Kind::Bitmap);
}

bool standin::ReleaseResourceBitmap(HBITMAP bitmap) {
    HandleTables& tables = Handles();
    std::lock_guard lock(tables.mutex);
    // Looks in live directly and not through FindLive, so a bitmap can still be released after its
    // module has gone, as long as no earlier lookup dropped it. A second release of the same
    // handle returns false.
    auto entry = tables.live.find(reinterpret_cast<uintptr_t>(bitmap));
    if (entry == tables.live.end() || entry->second.kind != Kind::Bitmap)
        return false;
    tables.live.erase(entry);
    return true;
}

size_t standin::LiveResourceBitmapCount() { return CountLive(Kind::Bitmap); }

namespace {

// Numbers are written bare and texts in quotes, so 101 and "MAIN" can be told apart in a message.
std::string Describe(const rc::ResourceId& id) {
    Name name = NameOf(id);
    return name.isNumber ? std::to_string(name.number) : std::string("\"") + name.text + "\"";
}

// Reports every id of a kind that an earlier entry of the same kind already has.
template <class Item, class Items>
void CheckDuplicates(const std::vector<const rc::ResourceTable*>& tables, Items rc::ResourceTable::*items,
                     const char* kind, std::vector<std::string>& problems) {
    // Entries are compared pairwise because ids match by the rule of SameId and not by a plain
    // key. The list spans all tables, so a repeat in another part is found too.
    std::vector<const Item*> seen;
    for (const rc::ResourceTable* table : tables) {
        for (const Item& item : table->*items) {
            for (const Item* earlier : seen) {
                if (SameId(earlier->id, item.id)) {
                    problems.push_back(std::string(kind) + " " + Describe(item.id) + " is defined twice");
                    // One report for each repeated entry is enough: three entries with the same id
                    // give two problems, not three.
                    break;
                }
            }
            seen.push_back(&item);
        }
    }
}

void CheckMenuItems(std::initializer_list<rc::MenuItem> items, const rc::ResourceId& menu,
                    std::vector<std::string>& problems) {
    for (const rc::MenuItem& item : items) {
        if (item.text == nullptr && !item.IsSeparator())
            problems.push_back("menu " + Describe(menu) + " has an item without text");
        // Popups are followed to any depth, and the message names the menu that contains them all.
        // An item without children has an empty list, which ends the recursion.
        CheckMenuItems(item.items, menu, problems);
    }
}

} // namespace

// Returns one message for each problem and an empty list when there are none. The table is only
// read, so the check can run before or after the module is used.
std::vector<std::string> standin::CheckResourceTable(const rc::ResourceTable& table) {
    std::vector<const rc::ResourceTable*> tables;
    // The table and its parts are flattened once, so that ids are compared across parts and not
    // just within one.
    ForEachTable(&table, [&](const rc::ResourceTable& current) {
        tables.push_back(&current);
        return true;
    });
    std::vector<std::string> problems;
    std::map<WORD, bool> strings;
    for (const rc::ResourceTable* current : tables) {
        for (const rc::StringEntry& entry : current->strings) {
            // Only the key matters; emplace reports false when the id was already there.
            if (!strings.emplace(entry.id, true).second)
                problems.push_back("string " + std::to_string(entry.id) + " is defined twice");
            if (entry.text == nullptr)
                problems.push_back("string " + std::to_string(entry.id) + " has no text");
        }
    }
    CheckDuplicates<rc::DialogTemplate>(tables, &rc::ResourceTable::dialogs, "dialog", problems);
    CheckDuplicates<rc::MenuTemplate>(tables, &rc::ResourceTable::menus, "menu", problems);
    CheckDuplicates<rc::ImageResource>(tables, &rc::ResourceTable::icons, "icon", problems);
    CheckDuplicates<rc::ImageResource>(tables, &rc::ResourceTable::bitmaps, "bitmap", problems);
    std::vector<const rc::CustomResource*> custom;
    for (const rc::ResourceTable* current : tables) {
        for (const rc::DialogTemplate& dialog : current->dialogs) {
            for (const rc::DialogControl& control : dialog.controls)
                if (control.className == nullptr)
                    problems.push_back("dialog " + Describe(dialog.id) + " has a control without class");
            Name menu = NameOf(dialog.menu);
            // Number 0 means that the dialog has no menu. The search starts at the whole table, so
            // the menu may sit in a different part from the dialog.
            if (!(menu.isNumber && menu.number == 0) &&
                FindItem<rc::MenuTemplate>(&table, &rc::ResourceTable::menus, menu) == nullptr)
                problems.push_back("dialog " + Describe(dialog.id) + " names the missing menu " +
                                   Describe(dialog.menu));
        }
        for (const rc::MenuTemplate& menu : current->menus)
            CheckMenuItems(menu.items, menu.id, problems);
        for (const rc::ImageResource& icon : current->icons)
            if (!IsIconFile(icon.data))
                problems.push_back("icon " + Describe(icon.id) + " is not an icon file");
        for (const rc::ImageResource& bitmap : current->bitmaps)
            if (!IsBitmapFile(bitmap.data))
                problems.push_back("bitmap " + Describe(bitmap.id) + " is not a bitmap file");
        for (const rc::CustomResource& item : current->custom) {
            for (const rc::CustomResource* earlier : custom) {
                // Type and id must both repeat, in line with FindCustom: the same id under two
                // types is allowed.
                if (SameId(earlier->type, item.type) && SameId(earlier->id, item.id)) {
                    problems.push_back(Describe(item.type) + " resource " + Describe(item.id) +
                                       " is defined twice");
                    break;
                }
            }
            custom.push_back(&item);
        }
    }
    return problems;
}
