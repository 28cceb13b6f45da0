// The template library's module: the object map, class objects and registration (atlbase.h).
#include "comtext.h"

#include <atlbase.h>

namespace {

// Gives an empty string on failure and also when the path does not fit, because GetModuleFileNameA
// then returns the buffer size. With MAX_PATH at 260, a path of 259 characters still passes.
std::u16string ModulePath(HINSTANCE instance) {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(instance, path, sizeof path);
    return length == 0 || length >= sizeof path ? std::u16string() : comlayer::WideText(path);
}

} // namespace

namespace ATL {

// Only the pointers are kept, so the object map and the library id must stay alive as long as the
// module uses them.
HRESULT CComModule::Init(_ATL_OBJMAP_ENTRY* p, HINSTANCE h, const GUID* plibid) {
    m_pObjMap = p;
    m_hInst = h;
    m_plibid = plibid;
    return S_OK;
}

// The loops over the map stop at once on a null pointer, so after this call GetClassObject answers
// CLASS_E_CLASSNOTAVAILABLE.
void CComModule::Term() { m_pObjMap = nullptr; }

HRESULT CComModule::GetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
    if (ppv == nullptr)
        return E_POINTER;
    *ppv = nullptr;
    // The map has no stored length: an entry with a null pclsid ends it. The first entry with the
    // wanted class id makes the class object, and its result is passed on unchanged.
    for (_ATL_OBJMAP_ENTRY* entry = m_pObjMap; entry != nullptr && entry->pclsid != nullptr; ++entry)
        if (IsEqualCLSID(rclsid, *entry->pclsid))
            return entry->pfnGetClassObject(reinterpret_cast<void*>(entry->pfnCreateInstance), riid, ppv);
    return CLASS_E_CLASSNOTAVAILABLE;
}

// A null pCLSID means every class of the map. The first failure ends the work: classes registered
// before it stay registered, and the type library, which comes last, is not reached.
HRESULT CComModule::RegisterServer(BOOL bRegTypeLib, const CLSID* pCLSID) {
    for (_ATL_OBJMAP_ENTRY* entry = m_pObjMap; entry != nullptr && entry->pclsid != nullptr; ++entry) {
        if (pCLSID != nullptr && !IsEqualCLSID(*pCLSID, *entry->pclsid))
            continue;
        HRESULT hr = entry->pfnUpdateRegistry(TRUE);
        if (FAILED(hr))
            return hr;
    }
    return bRegTypeLib ? RegisterTypeLib() : S_OK;
}

// Unlike registration, this goes on after a failure so that as much as possible is removed, and
// returns the first failure. Results of S_OK, E_FAIL and S_OK give E_FAIL.
HRESULT CComModule::UnregisterServer(BOOL bUnRegTypeLib, const CLSID* pCLSID) {
    HRESULT result = S_OK;
    for (_ATL_OBJMAP_ENTRY* entry = m_pObjMap; entry != nullptr && entry->pclsid != nullptr; ++entry) {
        if (pCLSID != nullptr && !IsEqualCLSID(*pCLSID, *entry->pclsid))
            continue;
        HRESULT hr = entry->pfnUpdateRegistry(FALSE);
        if (SUCCEEDED(result))
            result = hr;
    }
    if (bUnRegTypeLib) {
        HRESULT hr = UnRegisterTypeLib();
        if (SUCCEEDED(result))
            result = hr;
    }
    return result;
}

HRESULT CComModule::UpdateRegistryFromResource(UINT nResID, BOOL bRegister, _ATL_REGMAP_ENTRY* pMapEntries) {
    std::u16string path = ModulePath(m_hInst);
    if (path.empty())
        return E_FAIL;
    CRegObject registrar;
    // The script's MODULE placeholder and the caller's own pairs are set before the script runs,
    // for removal as well as for registration. The pairs end at a null szKey, and a null
    // pMapEntries adds none.
    registrar.AddReplacement(u"MODULE", path.c_str());
    for (_ATL_REGMAP_ENTRY* entry = pMapEntries; entry != nullptr && entry->szKey != nullptr; ++entry)
        registrar.AddReplacement(entry->szKey, entry->szData);
    return bRegister ? registrar.ResourceRegister(path.c_str(), nResID, u"REGISTRY")
                     : registrar.ResourceUnregister(path.c_str(), nResID, u"REGISTRY");
}

HRESULT CComModule::RegisterTypeLib() {
    std::u16string path = ModulePath(m_hInst);
    ITypeLib* library = nullptr;
    HRESULT hr = LoadTypeLib(path.c_str(), &library);
    if (FAILED(hr))
        return hr;
    // The help folder is the module's own.
    std::u16string folder = path.substr(0, path.find_last_of(u'\\'));
    // The leading :: reaches the system function, since the member of the same name hides it here.
    hr = ::RegisterTypeLib(library, path.c_str(), folder.c_str());
    library->Release();
    return hr;
}

// The system call wants the library's id, version, locale and platform, so the library is loaded
// to read them from its attributes. The attributes belong to the library and are handed back
// before it is released.
HRESULT CComModule::UnRegisterTypeLib() {
    std::u16string path = ModulePath(m_hInst);
    ITypeLib* library = nullptr;
    HRESULT hr = LoadTypeLib(path.c_str(), &library);
    if (FAILED(hr))
        return hr;
    TLIBATTR* attributes = nullptr;
    hr = library->GetLibAttr(&attributes);
    if (SUCCEEDED(hr)) {
        hr = ::UnRegisterTypeLib(attributes->guid, attributes->wMajorVerNum, attributes->wMinorVerNum,
                                 attributes->lcid, attributes->syskind);
        library->ReleaseTLibAttr(attributes);
    }
    library->Release();
    return hr;
}

} // namespace ATL
