// Persistence interfaces, in their slot order.
#pragma once

#include <unknwn.h>
#include <wtypes.h>

// Declares the abstract interfaces through which an object names its class and is loaded from or
// saved to a file. IPersistFile extends IPersist, so its own methods start after the three of
// IUnknown and GetClassID; inserting or reordering a method shifts the slots that separately built
// callers use.
struct DECLSPEC_NOVTABLE IPersist : public IUnknown {
    STDMETHOD(GetClassID)(CLSID* pClassID) PURE;
};

struct DECLSPEC_NOVTABLE IPersistFile : public IPersist {
    // S_OK means changed and S_FALSE unchanged, so SUCCEEDED cannot tell them apart.
    STDMETHOD(IsDirty)() PURE;
    STDMETHOD(Load)(LPCOLESTR pszFileName, DWORD dwMode) PURE;
    STDMETHOD(Save)(LPCOLESTR pszFileName, BOOL fRemember) PURE;
    STDMETHOD(SaveCompleted)(LPCOLESTR pszFileName) PURE;
    STDMETHOD(GetCurFile)(LPOLESTR* ppszFileName) PURE;
};

// {0000010C-0000-0000-C000-000000000046}
inline constexpr IID IID_IPersist = {
    0x0000010C, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {0000010B-0000-0000-C000-000000000046}
inline constexpr IID IID_IPersistFile = {
    0x0000010B, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
