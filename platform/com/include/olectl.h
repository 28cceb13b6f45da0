// Self-registration of COM servers.
#pragma once

#include <objbase.h>

// Declares the exports by which a server adds and removes its own registry entries, with two
// failure codes.
#define SELFREG_E_TYPELIB ((HRESULT)0x80040200L)
#define SELFREG_E_CLASS ((HRESULT)0x80040201L)

extern "C" {
VORL_SERVER_EXPORT HRESULT DllRegisterServer(void);
VORL_SERVER_EXPORT HRESULT DllUnregisterServer(void);
}
