// The list of top-level windows across processes. Each process keeps one entry file per top-level
// window in the window-list folder of the stand-in root ("<handle>.window": owner process and its
// start time, thread, order key, class and title); the order of all top-level windows follows the
// keys, which one counter file hands out. Entries of processes that have ended are ignored and
// removed by whoever meets them. Enumeration, FindWindow, GetWindow over the top-level windows,
// and the class name and thread of any window are answered here.
#include "window_internal.h"

#include "standin/replacefile.h"
#include "standin/root.h"
#include "standin/windowing.h"

#include <errhandlingapi.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace standin::windowing {
namespace {

// The distance between two keys drawn one after the other. It leaves room for OrderKeyAfter, which
// halves the gap: 65536 can be halved 16 times before neighbouring keys touch.
constexpr int64_t kOrderStep = int64_t{1} << 16;
constexpr char kEntrySuffix[] = ".window";
constexpr char kInboxSuffix[] = ".inbox";
constexpr char kDesktopClass[] = "#32769";

// Padded to 16 hexadecimal digits, the fixed length by which OtherProcessEntries recognizes the
// name of an entry file.
std::string HandleText(HWND window) {
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIxPTR, reinterpret_cast<uintptr_t>(window));
    return text;
}

std::string EntryPath(const std::string& folder, HWND window) {
    return folder + "/" + HandleText(window) + kEntrySuffix;
}

std::string ProcessStart(DWORD processId) {
    std::ifstream stat("/proc/" + std::to_string(processId) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return {};
    // The process name stands in parentheses and may itself contain spaces and parentheses, so
    // fields are counted from the last closing one.
    size_t close = line.rfind(')');
    if (close == std::string::npos)
        return {};
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    // The start time is field 22 of the line; the fields after the name start at field 3.
    for (int index = 3; index <= 22; ++index) {
        if (!(fields >> field))
            return {};
    }
    return field;
}

// A process id can be given out again after its process has ended; comparing the start time tells
// the two apart. A start time that could not be read counts as not alive.
bool ProcessAlive(DWORD processId, const std::string& started) {
    return processId != 0 && !started.empty() && ProcessStart(processId) == started;
}

// Values are kept on one line each: backslash, line feed and carriage return are escaped.
std::string Escape(std::string_view value) {
    std::string escaped;
    for (char c : value) {
        if (c == '\\')
            escaped += "\\\\";
        else if (c == '\n')
            escaped += "\\n";
        else if (c == '\r')
            escaped += "\\r";
        else
            escaped += c;
    }
    return escaped;
}

// Reads from left to right, taking a backslash together with the character after it. An escaped
// backslash followed by the letter n therefore stays a backslash and an n, where replacing the
// sequences one kind at a time could make a line feed of it. A lone backslash at the end is kept.
std::string Unescape(std::string_view value) {
    std::string plain;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            char next = value[++i];
            plain += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        } else {
            plain += value[i];
        }
    }
    return plain;
}

// Writes the eight lines that ParseEntry counts. A key added or dropped here has to be matched
// there, number included, or entries are rejected.
std::string EntryText(const Window& window) {
    std::ostringstream text;
    text << "handle=" << HandleText(window.handle) << "\n"
         << "process=" << CurrentProcessId() << "\n"
         << "started=" << OwnProcessStart() << "\n"
         << "thread=" << window.threadId << "\n"
         << "order=" << window.order << "\n"
         << "topmost=" << ((window.exStyle & WS_EX_TOPMOST) != 0 ? 1 : 0) << "\n"
         << "class=" << Escape(window.windowClass->name) << "\n"
         << "title=" << Escape(window.text) << "\n";
    return text.str();
}

bool ParseEntry(const std::string& text, ListedWindow& entry) {
    std::istringstream lines(text);
    std::string line;
    int seen = 0;
    while (std::getline(lines, line)) {
        // Split at the first equals sign, so a title may contain more of them.
        size_t equals = line.find('=');
        if (equals == std::string::npos)
            return false;
        std::string key = line.substr(0, equals);
        std::string value = line.substr(equals + 1);
        char* end = nullptr;
        if (key == "handle") {
            entry.handle =
                reinterpret_cast<HWND>(static_cast<uintptr_t>(std::strtoull(value.c_str(), &end, 16)));
        } else if (key == "process") {
            entry.processId = static_cast<DWORD>(std::strtoul(value.c_str(), &end, 10));
        } else if (key == "started") {
            entry.processStart = value;
        } else if (key == "thread") {
            entry.threadId = static_cast<DWORD>(std::strtoul(value.c_str(), &end, 10));
        } else if (key == "order") {
            entry.order = std::strtoll(value.c_str(), &end, 10);
        } else if (key == "topmost") {
            entry.topmost = value == "1";
        } else if (key == "class") {
            entry.className = Unescape(value);
        } else if (key == "title") {
            entry.title = Unescape(value);
        } else {
            // An unknown key is skipped without being counted, so additional lines do not make an
            // entry unreadable.
            continue;
        }
        ++seen;
    }
    // An entry cut short has fewer than eight known lines and is refused, as is one whose handle
    // reads as 0.
    return seen == 8 && entry.handle != nullptr;
}

bool HasSuffix(std::string_view name, std::string_view suffix) {
    return name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix;
}

// Reads the entries of the other live processes; removes entries and inboxes of ended ones.
std::vector<ListedWindow> OtherProcessEntries(const std::string& folder) {
    std::vector<ListedWindow> entries;
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr)
        return entries;
    DWORD own = CurrentProcessId();
    while (dirent* item = readdir(directory)) {
        std::string name = item->d_name;
        std::string path = folder + "/" + name;
        // sizeof counts the terminating zero, hence the -1: 16 digits and the 7 characters of the
        // suffix make 23.
        if (HasSuffix(name, kEntrySuffix) && name.size() == 16 + sizeof kEntrySuffix - 1) {
            std::string text;
            ListedWindow entry;
            // An entry counts only if its file name, its handle and its process id agree; the
            // upper 32 bits of a handle hold the owner's process id. Files that fail this are
            // passed over, not removed. Entries of this process are left out because
            // AllTopLevelWindows describes its windows from the live objects.
            if (!ReadFileContents(path, text) || !ParseEntry(text, entry) || entry.processId == own ||
                name != HandleText(entry.handle) + kEntrySuffix ||
                entry.processId != static_cast<DWORD>(reinterpret_cast<uintptr_t>(entry.handle) >> 32))
                continue;
            if (!ProcessAlive(entry.processId, entry.processStart)) {
                unlink(path.c_str());
                continue;
            }
            entries.push_back(entry);
        } else if (HasSuffix(name, kInboxSuffix)) {
            // The number ends at the dash, where strtoul stops; the name has the form that
            // InboxPath builds.
            DWORD processId = static_cast<DWORD>(std::strtoul(name.c_str(), nullptr, 10));
            size_t dash = name.find('-');
            // sizeof includes the terminating zero, which makes up for the dash itself: for
            // "42-777.inbox" the length is 12 - 2 - 7 = 3, giving "777". A name without a dash has
            // no start time, so its process counts as ended.
            std::string started = dash != std::string::npos
                                      ? name.substr(dash + 1, name.size() - dash - sizeof kInboxSuffix)
                                      : "";
            if (processId != own && !ProcessAlive(processId, started))
                unlink(path.c_str());
        }
    }
    closedir(directory);
    return entries;
}

// Topmost windows come first, then the greater key. The handle breaks ties, so that processes
// sorting the same entries arrive at the same order.
bool ComesFirst(const ListedWindow& a, const ListedWindow& b) {
    if (a.topmost != b.topmost)
        return a.topmost;
    if (a.order != b.order)
        return a.order > b.order;
    return reinterpret_cast<uintptr_t>(a.handle) < reinterpret_cast<uintptr_t>(b.handle);
}

// Entry files written by this process, removed at its normal end (not by a forked copy).
struct OwnEntries {
    DWORD processId = CurrentProcessId();
    std::set<std::string> paths;
    ~OwnEntries() {
        // A forked child inherits this object, but its process id differs from the one recorded at
        // construction, so the parent's files stay in place.
        if (processId != CurrentProcessId())
            return;
        for (const std::string& path : paths)
            unlink(path.c_str());
    }
};

OwnEntries& Written() {
    static OwnEntries entries;
    return entries;
}

// Reads and advances the counter of the folder; a process-local counter when it cannot.
int64_t NextCounter(const std::string& folder) {
    static int64_t local = 0;
    int descriptor = open((folder + "/order").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (descriptor < 0)
        return ++local;
    int64_t counter = 0;
    // The exclusive lock makes reading, adding and writing one step among processes; without it
    // two of them could draw the same number.
    if (flock(descriptor, LOCK_EX) == 0) {
        char text[32] = {};
        ssize_t length = pread(descriptor, text, sizeof text - 1, 0);
        // A newly created, empty file counts as 0, so the first number is 1.
        counter = (length > 0 ? std::strtoll(text, nullptr, 10) : 0) + 1;
        std::string written = std::to_string(counter);
        // The file is emptied first so that no old digits remain behind the new number. A failed
        // write gives up the number, and the local counter is used below, as it is when the lock
        // cannot be had.
        if (ftruncate(descriptor, 0) != 0 ||
            pwrite(descriptor, written.data(), written.size(), 0) != static_cast<ssize_t>(written.size()))
            counter = 0;
        flock(descriptor, LOCK_UN);
    }
    close(descriptor);
    return counter > 0 ? counter : ++local;
}

// Taken from the window object and not from its file, so a window whose entry could not be written
// still appears in this process's own enumerations.
ListedWindow DescribeLocal(const Window& window) {
    ListedWindow entry;
    entry.handle = window.handle;
    entry.processId = CurrentProcessId();
    entry.threadId = window.threadId;
    entry.order = window.order;
    entry.topmost = (window.exStyle & WS_EX_TOPMOST) != 0;
    entry.processStart = OwnProcessStart();
    entry.className = window.windowClass->name;
    entry.title = window.text;
    return entry;
}

bool ClassMatches(const ListedWindow& entry, LPCSTR className) {
    if (className == nullptr)
        return true;
    // Entry files carry the class name but no atom, so a class given by atom can match windows of
    // this process alone.
    if (IsAtomName(className)) {
        Window* window = FindWindowObject(entry.handle);
        return window != nullptr &&
               window->windowClass->atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(className));
    }
    return EqualIgnoringCase(entry.className, className);
}

// Depth first, with a window before its own children and siblings from the top down: for children
// A and B, where A has a child A1, the result is A, A1, B.
void CollectDescendants(const Window& window, std::vector<HWND>& result) {
    for (HWND child : window.children) {
        result.push_back(child);
        if (Window* childWindow = FindWindowObject(child))
            CollectDescendants(*childWindow, result);
    }
}

HWND SiblingOf(const std::vector<HWND>& siblings, HWND window, UINT command) {
    // front and back below need at least one element.
    if (siblings.empty())
        return nullptr;
    auto at = std::find(siblings.begin(), siblings.end(), window);
    switch (command) {
    case GW_HWNDFIRST:
        return siblings.front();
    case GW_HWNDLAST:
        return siblings.back();
    case GW_HWNDNEXT:
        // Null at the end of the order, and also when the window is not in the list.
        return at != siblings.end() && at + 1 != siblings.end() ? *(at + 1) : nullptr;
    case GW_HWNDPREV:
        return at != siblings.end() && at != siblings.begin() ? *(at - 1) : nullptr;
    default:
        return nullptr;
    }
}

std::vector<HWND> TopLevelHandles() {
    std::vector<HWND> handles;
    for (const ListedWindow& entry : AllTopLevelWindows())
        handles.push_back(entry.handle);
    return handles;
}

} // namespace

std::string OwnProcessStart() {
    // The value is kept per process id: after a fork the id no longer matches, and the child reads
    // its own start time instead of using its parent's.
    static DWORD cachedFor = 0;
    static std::string cached;
    DWORD own = CurrentProcessId();
    if (cachedFor != own) {
        cached = ProcessStart(own);
        cachedFor = own;
    }
    return cached;
}

// OtherProcessEntries takes these names apart again to find inboxes of ended processes, so the two
// must change together.
std::string InboxPath(const std::string& listFolder, DWORD processId, const std::string& processStart) {
    return listFolder + "/" + std::to_string(processId) + "-" + processStart + kInboxSuffix;
}

std::vector<ListedWindow> AllTopLevelWindows() {
    std::vector<ListedWindow> all = OtherProcessEntries(WindowListFolder());
    for (Window* window : LocalTopLevelWindows()) {
        // A window being destroyed is left out, although its object still exists.
        if (!window->destroying)
            all.push_back(DescribeLocal(*window));
    }
    std::sort(all.begin(), all.end(), ComesFirst);
    return all;
}

// Goes straight to the one file the handle names, without reading the whole folder. The owner is
// in the handle's upper half: 0x000004D200000010 belongs to process 0x4D2, which is 1234. The
// caller's entry is written only on success.
bool FindOtherProcessWindow(HWND window, ListedWindow& entry) {
    uint64_t value = reinterpret_cast<uintptr_t>(window);
    DWORD processId = static_cast<DWORD>(value >> 32);
    if (processId == 0 || processId == CurrentProcessId())
        return false;
    std::string text;
    ListedWindow found;
    if (!ReadFileContents(EntryPath(WindowListFolder(), window), text) || !ParseEntry(text, found) ||
        found.handle != window || found.processId != processId ||
        !ProcessAlive(found.processId, found.processStart))
        return false;
    entry = found;
    return true;
}

void ListWindow(Window& window) {
    std::string folder = WindowListFolder();
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    // Opened before the entry is written, so that a process which finds the window can already
    // leave messages for it.
    OpenInbox(folder);
    std::string path = EntryPath(folder, window.handle);
    // If writing fails, listedIn stays empty, and the later update and removal of this window do
    // nothing.
    if (ReplaceFileContents(path, EntryText(window))) {
        window.listedIn = folder;
        Written().paths.insert(path);
    }
}

// Uses the folder remembered in listedIn, so the same file is rewritten even if WindowListFolder
// gives another path by then.
void UpdateListedWindow(Window& window) {
    if (!window.listedIn.empty())
        ReplaceFileContents(EntryPath(window.listedIn, window.handle), EntryText(window));
}

void UnlistWindow(Window& window) {
    if (window.listedIn.empty())
        return;
    std::string path = EntryPath(window.listedIn, window.handle);
    unlink(path.c_str());
    Written().paths.erase(path);
    // Marks the window as not listed, which makes a second call harmless and keeps an update from
    // writing the file anew.
    window.listedIn.clear();
}

// The counter only grows, so a later top key is greater and a later bottom key smaller than those
// drawn before: the number 5 gives 327680 for the top and -327680 for the bottom.
int64_t NewOrderKey(bool top) {
    std::string folder = WindowListFolder();
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    int64_t key = NextCounter(folder) * kOrderStep;
    return top ? key : -key;
}

int64_t OrderKeyAfter(HWND moved, HWND after) {
    std::vector<ListedWindow> all = AllTopLevelWindows();
    // The moved window must not count as its own neighbour, or the gap would be measured to its
    // old place.
    std::erase_if(all, [moved](const ListedWindow& entry) { return entry.handle == moved; });
    auto at = std::find_if(all.begin(), all.end(),
                           [after](const ListedWindow& entry) { return entry.handle == after; });
    if (at == all.end())
        return NewOrderKey(true);
    int64_t key = at->order;
    auto next = at + 1;
    // Only a neighbour in the same topmost group limits the gap. Without one, a key two steps
    // lower is assumed, so that halving puts the window one full step below.
    int64_t nextKey = next != all.end() && next->topmost == at->topmost ? next->order : key - 2 * kOrderStep;
    // Keys fall from top to bottom, so the gap is not negative: between 131072 and 65536 this
    // gives 131072 - 32768 = 98304. If the keys differ by less than 2, halving yields 0, and key -
    // 1 is used.
    int64_t between = key - (key - nextKey) / 2;
    return between != key ? between : key - 1;
}

} // namespace standin::windowing

using namespace standin::windowing;

extern "C" {

HWND GetDesktopWindow(void) { return DesktopHandle(); }

HWND GetWindow(HWND handle, UINT command) {
    // GW_CHILD is the greatest command handled here, and the type is unsigned, so one comparison
    // covers the range.
    if (command > GW_CHILD) {
        SetLastError(ERROR_INVALID_GW_COMMAND);
        return nullptr;
    }
    Guard guard(StateLock());
    if (IsDesktop(handle)) {
        // The desktop's children are the top-level windows of all processes. Other commands give
        // null for it, as it has no siblings and no owner.
        std::vector<HWND> topLevel = command == GW_CHILD ? TopLevelHandles() : std::vector<HWND>{};
        return topLevel.empty() ? nullptr : topLevel.front();
    }
    // Not RequireWindow: a handle unknown here may belong to another process, so the error is set
    // only after that search fails too.
    Window* window = FindWindowObject(handle);
    if (window != nullptr && command == GW_CHILD)
        return window->children.empty() ? nullptr : window->children.front();
    if (window != nullptr && command == GW_OWNER)
        return window->owner;
    if (window != nullptr && !IsTopLevel(*window)) {
        Window* parent = FindWindowObject(window->parent);
        return parent != nullptr ? SiblingOf(parent->children, handle, command) : nullptr;
    }
    ListedWindow entry;
    if (window == nullptr && !FindOtherProcessWindow(handle, entry)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // Reached with these commands only for another process's window, whose entry records neither
    // children nor owner.
    if (command == GW_CHILD || command == GW_OWNER)
        return nullptr;
    return SiblingOf(TopLevelHandles(), handle, command);
}

HWND GetTopWindow(HWND handle) { return GetWindow(handle != nullptr ? handle : DesktopHandle(), GW_CHILD); }

HWND FindWindowA(LPCSTR className, LPCSTR windowName) {
    Guard guard(StateLock());
    // The walk goes from top to bottom, so the uppermost match is returned. A null class or title
    // matches every window; the title is compared whole, without regard to case.
    for (const ListedWindow& entry : AllTopLevelWindows()) {
        if (ClassMatches(entry, className) &&
            (windowName == nullptr || EqualIgnoringCase(entry.title, windowName)))
            return entry.handle;
    }
    return nullptr;
}

BOOL EnumWindows(WNDENUMPROC procedure, LPARAM lParam) {
    if (procedure == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The handles are collected under the lock and the procedure is called without it, so it may
    // create, destroy or reorder windows. A handle may therefore be gone when its turn comes.
    std::vector<HWND> handles;
    {
        Guard guard(StateLock());
        handles = TopLevelHandles();
    }
    for (HWND handle : handles) {
        if (!procedure(handle, lParam))
            return FALSE;
    }
    return TRUE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC procedure, LPARAM lParam) {
    // Without a parent the top-level windows are enumerated, and EnumWindows checks the procedure
    // itself.
    if (parent == nullptr || IsDesktop(parent))
        return EnumWindows(procedure, lParam);
    if (procedure == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<HWND> handles;
    {
        Guard guard(StateLock());
        Window* window = RequireWindow(parent);
        if (window == nullptr)
            return FALSE;
        // Takes in children of children as well, not just the direct ones.
        CollectDescendants(*window, handles);
    }
    for (HWND handle : handles) {
        if (!procedure(handle, lParam))
            return FALSE;
    }
    return TRUE;
}

int GetClassNameA(HWND handle, LPSTR buffer, int size) {
    Guard guard(StateLock());
    if (buffer == nullptr || size < 1) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // Emptied first, so the caller finds an empty string if the handle turns out to be unknown.
    buffer[0] = '\0';
    if (IsDesktop(handle))
        return CopyTextCut(kDesktopClass, buffer, size);
    // Local objects are tried before another process's entry, which has to be read from a file.
    if (Window* window = FindWindowObject(handle))
        return CopyTextCut(window->windowClass->name, buffer, size);
    ListedWindow entry;
    if (FindOtherProcessWindow(handle, entry))
        return CopyTextCut(entry.className, buffer, size);
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
}

DWORD GetWindowThreadProcessId(HWND handle, LPDWORD processId) {
    Guard guard(StateLock());
    DWORD process = 0;
    DWORD thread = 0;
    if (Window* window = FindWindowObject(handle)) {
        process = CurrentProcessId();
        thread = window->threadId;
    } else if (ListedWindow entry; FindOtherProcessWindow(handle, entry)) {
        process = entry.processId;
        thread = entry.threadId;
    } else {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    }
    // Written even for an unknown handle, when both ids are 0.
    if (processId != nullptr)
        *processId = process;
    return thread;
}

} // extern "C"

namespace standin {

std::string WindowListFolder() { return PlatformRoot() + "/windows"; }

} // namespace standin
