// The one table of kernel handles of the layer. A stand-in that hands out HANDLE values (files,
// searches, processes, ...) registers an object here and gets the value; CloseHandle and the other
// calls find the object by the value. Values are never reused within a process, so a stale handle
// is refused rather than taken for a newer object.
#pragma once

#include <windef.h>

#include <cstddef>
#include <memory>

namespace standin {

class HandleObject {
public:
    virtual ~HandleObject() = default;
    // Called once, when the handle leaves the table through CloseHandle. Returns false and sets
    // the last error when the object could not be closed cleanly; the handle is gone either way.
    virtual bool Close() { return true; }
    // Whether CloseHandle accepts this handle (search handles answer false: FindClose closes them).
    virtual bool ClosedByCloseHandle() const { return true; }
};

// Puts the object in the table and gives its handle (never NULL or INVALID_HANDLE_VALUE).
HANDLE AddHandle(std::shared_ptr<HandleObject> object);
// The object of a handle, or null when the handle is not open.
std::shared_ptr<HandleObject> FindHandle(HANDLE handle);
template <class T>
std::shared_ptr<T> FindHandleOf(HANDLE handle) {
    return std::dynamic_pointer_cast<T>(FindHandle(handle));
}
// Takes the handle out of the table and closes its object; false with ERROR_INVALID_HANDLE when it
// was not open, else the object's Close() result.
bool RemoveHandle(HANDLE handle);
// Number of open handles, for tests that look for leaks.
size_t OpenHandleCount();

} // namespace standin
