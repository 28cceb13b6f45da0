// The last-error code, one per thread as on the platform.
#include <errhandlingapi.h>

namespace {
thread_local DWORD t_lastError = 0;
} // namespace

extern "C" DWORD GetLastError(void) { return t_lastError; }

extern "C" void SetLastError(DWORD errorCode) { t_lastError = errorCode; }
