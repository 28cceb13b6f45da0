// The calling thread's last-error code.
#pragma once

#include <windef.h>

extern "C" {
DWORD GetLastError(void);
void SetLastError(DWORD errorCode);
}
