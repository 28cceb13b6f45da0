// The table of kernel handles: one for files, searches, processes and whatever else a stand-in
// hands out as a HANDLE.
#include <errhandlingapi.h>
#include <handleapi.h>
#include <winerror.h>

#include "standin/handles.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace standin {
namespace {

struct HandleTable {
    std::mutex mutex;
    std::unordered_map<uintptr_t, std::shared_ptr<HandleObject>> objects;
    uintptr_t next = 0x100; // values keep clear of NULL and INVALID_HANDLE_VALUE, step 4 as on the platform
};

// At exit the objects still open are destroyed, so a pending whole-file replacement is dropped with
// its temporary. The table itself stays, so a call made later by another static's destructor
// fails cleanly instead of touching a destroyed table.
struct ExitCleanup {
    HandleTable& table;
    ~ExitCleanup() {
        std::unordered_map<uintptr_t, std::shared_ptr<HandleObject>> left;
        std::lock_guard lock(table.mutex);
        left.swap(table.objects);
    }
};

HandleTable& Table() {
    static HandleTable& table = *new HandleTable;
    static ExitCleanup cleanup{table};
    return table;
}

} // namespace

HANDLE AddHandle(std::shared_ptr<HandleObject> object) {
    HandleTable& table = Table();
    std::lock_guard lock(table.mutex);
    uintptr_t value = table.next;
    table.next += 4;
    table.objects.emplace(value, std::move(object));
    return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<HandleObject> FindHandle(HANDLE handle) {
    HandleTable& table = Table();
    std::lock_guard lock(table.mutex);
    auto found = table.objects.find(reinterpret_cast<uintptr_t>(handle));
    return found == table.objects.end() ? nullptr : found->second;
}

bool RemoveHandle(HANDLE handle) {
    std::shared_ptr<HandleObject> object;
    {
        HandleTable& table = Table();
        std::lock_guard lock(table.mutex);
        auto found = table.objects.find(reinterpret_cast<uintptr_t>(handle));
        if (found == table.objects.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return false;
        }
        object = std::move(found->second);
        table.objects.erase(found);
    }
    return object->Close();
}

size_t OpenHandleCount() {
    HandleTable& table = Table();
    std::lock_guard lock(table.mutex);
    return table.objects.size();
}

} // namespace standin

extern "C" BOOL CloseHandle(HANDLE object) {
    std::shared_ptr<standin::HandleObject> found = standin::FindHandle(object);
    if (!found || !found->ClosedByCloseHandle()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return standin::RemoveHandle(object) ? TRUE : FALSE;
}
