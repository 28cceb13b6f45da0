// The template library's object classes: the object root, the COM map, the object wrapper that
// holds the module's lock while it lives, creators, the class factory and the object map. The
// server declares `extern CComModule _Module;` before including this header (atlbase.h).
//
//     class DwgExtract : public CComObjectRootEx<CComSingleThreadModel>,
//                        public CComCoClass<DwgExtract, &CLSID_DwgExtract>,
//                        public IPersistFile, public IExtractImage2 {
//     public:
//         DECLARE_REGISTRY_RESOURCEID(101)
//         BEGIN_COM_MAP(DwgExtract)
//             COM_INTERFACE_ENTRY(IPersistFile)
//             COM_INTERFACE_ENTRY_IID(IID_IExtractImage, IExtractImage2)
//             COM_INTERFACE_ENTRY(IExtractImage2)
//         END_COM_MAP()
//         ...
//     };
//
//     BEGIN_OBJECT_MAP(ObjectMap)
//         OBJECT_ENTRY(CLSID_DwgExtract, DwgExtract)
//     END_OBJECT_MAP()
//
// QueryInterface answers the map's interface ids in order and IID_IUnknown with the first entry;
// any other id gives E_NOINTERFACE and a NULL out pointer. Classes are not aggregatable: a class
// factory asked for an aggregated object gives CLASS_E_NOAGGREGATION.
#pragma once

#include <atlbase.h>

#include <climits>
#include <new>

namespace ATL {

// One entry of a COM map: an interface id and the cast of the object to that interface.
template <class T>
struct ComMapEntry {
    const IID* iid;
    IUnknown* (*cast)(T* object);
};

template <class T>
HRESULT QueryInterfaceFromMap(T* object, const ComMapEntry<T>* entries, REFIID iid, void** ppvObject) {
    if (ppvObject == nullptr)
        return E_POINTER;
    *ppvObject = nullptr;
    IUnknown* found = nullptr;
    if (IsEqualIID(iid, IID_IUnknown)) {
        found = entries[0].cast(object);
    } else {
        for (const ComMapEntry<T>* entry = entries; entry->iid != nullptr && found == nullptr; ++entry)
            if (IsEqualIID(iid, *entry->iid))
                found = entry->cast(object);
    }
    if (found == nullptr)
        return E_NOINTERFACE;
    found->AddRef();
    *ppvObject = found;
    return S_OK;
}

class CComObjectRootBase {
public:
    HRESULT FinalConstruct() { return S_OK; }
    void FinalRelease() {}
    // Receives the creator's argument (see _ATL_CREATORFUNC); only class factories keep it.
    void SetVoid(void*) {}

    ULONG m_dwRef = 0;
};

template <class ThreadModel>
class CComObjectRootEx : public CComObjectRootBase {
public:
    ULONG InternalAddRef() { return ThreadModel::Increment(&m_dwRef); }
    ULONG InternalRelease() { return ThreadModel::Decrement(&m_dwRef); }
};

// The object as it is made: the reference count starts at 0 and the module is locked until the
// object is destroyed by its last Release.
template <class Base>
class CComObject final : public Base {
public:
    explicit CComObject(void* = nullptr) { _Module.Lock(); }
    ~CComObject() {
        Base::FinalRelease();
        _Module.Unlock();
    }
    STDMETHOD_(ULONG, AddRef)() override { return Base::InternalAddRef(); }
    STDMETHOD_(ULONG, Release)() override {
        ULONG count = Base::InternalRelease();
        if (count == 0)
            delete this;
        return count;
    }
    STDMETHOD(QueryInterface)(REFIID iid, void** ppvObject) override {
        return Base::_InternalQueryInterface(iid, ppvObject);
    }
};

template <class T>
class CComCreator {
public:
    static HRESULT WINAPI CreateInstance(void* pv, REFIID riid, LPVOID* ppv) {
        if (ppv == nullptr)
            return E_POINTER;
        *ppv = nullptr;
        T* object = new (std::nothrow) T(pv);
        if (object == nullptr)
            return E_OUTOFMEMORY;
        object->SetVoid(pv);
        // Held by one reference while it is completed and asked for the interface.
        object->InternalAddRef();
        HRESULT hr = object->FinalConstruct();
        if (SUCCEEDED(hr))
            hr = object->QueryInterface(riid, ppv);
        object->Release();
        return hr;
    }
};

template <HRESULT hr>
class CComFailCreator {
public:
    static HRESULT WINAPI CreateInstance(void*, REFIID, LPVOID* ppv) {
        if (ppv != nullptr)
            *ppv = nullptr;
        return hr;
    }
};

// The first creator without an outer object, the second with one.
template <class Plain, class Aggregated>
class CComCreator2 {
public:
    static HRESULT WINAPI CreateInstance(void* pv, REFIID riid, LPVOID* ppv) {
        return pv == nullptr ? Plain::CreateInstance(nullptr, riid, ppv)
                             : Aggregated::CreateInstance(pv, riid, ppv);
    }
};

#define DECLARE_NOT_AGGREGATABLE(x)                                                                          \
    typedef ATL::CComCreator2<ATL::CComCreator<ATL::CComObject<x>>,                                          \
                              ATL::CComFailCreator<CLASS_E_NOAGGREGATION>>                                   \
        _CreatorClass;

#define BEGIN_COM_MAP(x)                                                                                     \
    using _ComMapClass = x;                                                                                  \
    HRESULT _InternalQueryInterface(REFIID iid, void** ppvObject) {                                          \
        return ATL::QueryInterfaceFromMap(this, _GetEntries(), iid, ppvObject);                              \
    }                                                                                                        \
    static const ATL::ComMapEntry<x>* _GetEntries() {                                                        \
        static const ATL::ComMapEntry<x> entries[] = {
#define COM_INTERFACE_ENTRY_IID(iid, i)                                                                      \
    {&iid, [](_ComMapClass* p) -> IUnknown* { return static_cast<i*>(p); }},
#define COM_INTERFACE_ENTRY(i) COM_INTERFACE_ENTRY_IID(IID_##i, i)
#define END_COM_MAP()                                                                                        \
    { nullptr, nullptr }                                                                                     \
    }                                                                                                        \
    ;                                                                                                        \
    return entries;                                                                                          \
    }                                                                                                        \
    STDMETHOD_(ULONG, AddRef)() = 0;                                                                         \
    STDMETHOD_(ULONG, Release)() = 0;                                                                        \
    STDMETHOD(QueryInterface)(REFIID, void**) = 0;

// The class object of every class: makes instances with the creator it was given.
class CComClassFactory : public IClassFactory, public CComObjectRootEx<CComGlobalsThreadModel> {
public:
    BEGIN_COM_MAP(CComClassFactory)
    COM_INTERFACE_ENTRY(IClassFactory)
    END_COM_MAP()

    void SetVoid(void* pv) { m_pfnCreateInstance = reinterpret_cast<_ATL_CREATORFUNC*>(pv); }

    STDMETHOD(CreateInstance)(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) override {
        if (ppvObject == nullptr)
            return E_POINTER;
        *ppvObject = nullptr;
        // An outer object may only ask for the inner object's IUnknown.
        if (pUnkOuter != nullptr && !IsEqualIID(riid, IID_IUnknown))
            return CLASS_E_NOAGGREGATION;
        return m_pfnCreateInstance(pUnkOuter, riid, ppvObject);
    }
    STDMETHOD(LockServer)(BOOL fLock) override {
        if (fLock)
            _Module.Lock();
        else
            _Module.Unlock();
        return S_OK;
    }

private:
    _ATL_CREATORFUNC* m_pfnCreateInstance = nullptr;
};

#define DECLARE_CLASSFACTORY()                                                                               \
    typedef ATL::CComCreator<ATL::CComObject<ATL::CComClassFactory>> _ClassFactoryCreatorClass;

template <class T, const CLSID* pclsid>
class CComCoClass {
public:
    DECLARE_CLASSFACTORY()
    DECLARE_NOT_AGGREGATABLE(T)
    static const CLSID& WINAPI GetObjectCLSID() { return *pclsid; }
};

#define DECLARE_REGISTRY_RESOURCEID(x)                                                                       \
    static HRESULT WINAPI UpdateRegistry(BOOL bRegister) {                                                   \
        return _Module.UpdateRegistryFromResource(x, bRegister);                                             \
    }

#define BEGIN_OBJECT_MAP(x) static ATL::_ATL_OBJMAP_ENTRY x[] = {
#define OBJECT_ENTRY(clsid, class)                                                                           \
    {&clsid, class ::UpdateRegistry, class ::_ClassFactoryCreatorClass::CreateInstance,                      \
     class ::_CreatorClass::CreateInstance},
#define END_OBJECT_MAP()                                                                                     \
    { nullptr, nullptr, nullptr, nullptr }                                                                   \
    }                                                                                                        \
    ;

} // namespace ATL
