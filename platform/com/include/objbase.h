// The COM library: apartments, class objects of in-process servers found through the registry,
// and the text form of GUIDs.
//
// CoGetClassObject reads HKEY_CLASSES_ROOT\CLSID\{clsid}\InprocServer32 (the server's path), loads the
// server with LoadLibrary and asks its DllGetClassObject. The library keeps every server it loaded
// until CoFreeUnusedLibraries finds that its DllCanUnloadNow answers S_OK, or the thread's last
// CoUninitialize.
#pragma once

#include <windef.h>
#include <winerror.h>
#include <basetyps.h>
#include <guiddef.h>
#include <wtypes.h>
#include <unknwn.h>
#include <objidl.h>

// Modes of IPersistFile::Load.
#define STGM_READ 0x00000000L
#define STGM_WRITE 0x00000001L
#define STGM_READWRITE 0x00000002L
#define STGM_SHARE_DENY_NONE 0x00000040L
#define STGM_SHARE_DENY_READ 0x00000030L
#define STGM_SHARE_DENY_WRITE 0x00000020L
#define STGM_SHARE_EXCLUSIVE 0x00000010L

// Class contexts; only in-process servers are offered.
#define CLSCTX_INPROC_SERVER 0x1
#define CLSCTX_INPROC_HANDLER 0x2
#define CLSCTX_LOCAL_SERVER 0x4
#define CLSCTX_REMOTE_SERVER 0x10
#define CLSCTX_INPROC (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER)
#define CLSCTX_ALL (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)

#define COINIT_MULTITHREADED 0x0
#define COINIT_APARTMENTTHREADED 0x2

// Marks the exports of an in-process server: the loader and CoGetClassObject find them by name.
#define VORL_SERVER_EXPORT __attribute__((visibility("default")))

extern "C" {
// S_OK for the thread's first call, S_FALSE for a further one; each needs its CoUninitialize.
HRESULT CoInitialize(LPVOID reserved);
HRESULT CoInitializeEx(LPVOID reserved, DWORD coInit);
void CoUninitialize(void);
// CO_E_NOTINITIALIZED without CoInitialize, REGDB_E_CLASSNOTREG when the class or its server path is
// not registered, CO_E_DLLNOTFOUND when the server cannot be loaded, CO_E_ERRORINDLL when it has no
// DllGetClassObject; else the server's answer.
HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, LPVOID pvReserved, REFIID riid, LPVOID* ppv);
void CoFreeUnusedLibraries(void);

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case: returns the units written with the
// terminating zero (39), or 0 when cchMax is too small.
int StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax);
// Reads the braced form (either letter case); CO_E_CLASSSTRING for any other text.
HRESULT CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid);
HRESULT IIDFromString(LPCOLESTR lpsz, LPIID lpiid);

// The exports of an in-process server.
VORL_SERVER_EXPORT HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv);
VORL_SERVER_EXPORT HRESULT DllCanUnloadNow(void);
}
