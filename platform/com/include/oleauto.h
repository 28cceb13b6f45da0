// OLE Automation: BSTR strings and type libraries.
//
// A type library is a text resource of type "TYPELIB" in a module (id 1 unless the path names
// another: "Z:\...\Server.dll\2"), one declaration a line, names and key=value attributes:
//
//     library DWGPEEKLib uuid={...} version=1.0 helpstring="DwgPeek 1.0 Type Library"
//     interface IDwgExtract uuid={...} base=IDispatch dual helpstring="IDwgExtract Interface"
//     coclass DwgExtract uuid={...} default=IDwgExtract helpstring="DwgExtract Class"
//
// The library line comes first; values with blanks are quoted; blank lines are skipped.
//
// RegisterTypeLib writes, under HKEY_CLASSES_ROOT:
//     TypeLib\{libid}\1.0 = help string (or the library's name), with subkeys
//         0\win32 = the library's path, FLAGS = "0", HELPDIR = the help folder;
//     Interface\{iid} = name, for each dual interface, with subkeys ProxyStubClsid and
//         ProxyStubClsid32 = {00020424-0000-0000-C000-000000000046}, TypeLib = {libid} with the
//         named value Version = "1.0".
// UnRegisterTypeLib removes the interfaces' keys that name the library and the version's key (and
// the library's key when no version is left).
#pragma once

#include <objbase.h>

extern "C" {
// A new BSTR holding a copy of the text (NULL gives NULL); SysFreeString releases it.
BSTR SysAllocString(const OLECHAR* text);
// A BSTR of length units copied from text (or left zero when text is NULL), terminated.
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
void SysFreeString(BSTR text);
// The length in units, without the terminating zero (0 for NULL).
UINT SysStringLen(BSTR text);
}

typedef enum tagSYSKIND { SYS_WIN16 = 0, SYS_WIN32 = 1, SYS_MAC = 2, SYS_WIN64 = 3 } SYSKIND;

typedef enum tagTYPEKIND {
    TKIND_ENUM = 0,
    TKIND_RECORD,
    TKIND_MODULE,
    TKIND_INTERFACE,
    TKIND_DISPATCH,
    TKIND_COCLASS,
    TKIND_ALIAS,
    TKIND_UNION,
    TKIND_MAX
} TYPEKIND;

typedef LONG MEMBERID;
typedef MEMBERID DISPID;
#define MEMBERID_NIL (-1)

typedef struct tagTLIBATTR {
    GUID guid;
    LCID lcid;
    SYSKIND syskind;
    WORD wMajorVerNum;
    WORD wMinorVerNum;
    WORD wLibFlags;
} TLIBATTR, *LPTLIBATTR;

struct ITypeInfo;
struct ITypeComp;

// The type-library interface in its slot order. Libraries of this layer answer GetTypeInfoCount,
// GetTypeInfoType, GetLibAttr, GetDocumentation (index -1: the library) and ReleaseTLibAttr; the
// type-information and name-binding methods give E_NOTIMPL.
struct DECLSPEC_NOVTABLE ITypeLib : public IUnknown {
    STDMETHOD_(UINT, GetTypeInfoCount)() PURE;
    STDMETHOD(GetTypeInfo)(UINT index, ITypeInfo** ppTInfo) PURE;
    STDMETHOD(GetTypeInfoType)(UINT index, TYPEKIND* pTKind) PURE;
    STDMETHOD(GetTypeInfoOfGuid)(REFGUID guid, ITypeInfo** ppTinfo) PURE;
    STDMETHOD(GetLibAttr)(TLIBATTR** ppTLibAttr) PURE;
    STDMETHOD(GetTypeComp)(ITypeComp** ppTComp) PURE;
    STDMETHOD(GetDocumentation)
    (INT index, BSTR* pBstrName, BSTR* pBstrDocString, DWORD* pdwHelpContext, BSTR* pBstrHelpFile) PURE;
    STDMETHOD(IsName)(LPOLESTR szNameBuf, ULONG lHashVal, BOOL* pfName) PURE;
    STDMETHOD(FindName)
    (LPOLESTR szNameBuf, ULONG lHashVal, ITypeInfo** ppTInfo, MEMBERID* rgMemId, USHORT* pcFound) PURE;
    STDMETHOD_(void, ReleaseTLibAttr)(TLIBATTR* pTLibAttr) PURE;
};

// {00020402-0000-0000-C000-000000000046}
inline constexpr IID IID_ITypeLib = {
    0x00020402, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {00020400-0000-0000-C000-000000000046}
inline constexpr IID IID_IDispatch = {
    0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

extern "C" {
// Loads the library of a module's "TYPELIB" resource. TYPE_E_CANTLOADLIBRARY when the module or the
// resource is missing or the text is malformed.
HRESULT LoadTypeLib(LPCOLESTR szFile, ITypeLib** pptlib);
// Registers a library of LoadTypeLib under the path it was loaded from (szFullPath) and the help
// folder (szHelpDir, may be NULL). TYPE_E_REGISTRYACCESS when a key cannot be written.
HRESULT RegisterTypeLib(ITypeLib* ptlib, LPCOLESTR szFullPath, LPCOLESTR szHelpDir);
// TYPE_E_LIBNOTREGISTERED when the version is not registered.
HRESULT UnRegisterTypeLib(REFGUID libID, WORD wVerMajor, WORD wVerMinor, LCID lcid, SYSKIND syskind);
}
