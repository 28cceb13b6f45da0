// DwgPeek: the thumbnail extractor of drawing files. The file browser creates a DwgExtract through
// the server's class factory, hands it the drawing's name (IPersistFile::Load), asks whether to
// extract in the background (IExtractImage::GetLocation) and takes the thumbnail
// (IExtractImage::Extract), which then belongs to it.
#pragma once

#include <windows.h>
#include <atlbase.h>
extern CComModule _Module;
#include <atlcom.h>
#include <shobjidl.h>

#include "preview_reader.h"
#include "resource.h"

extern const CLSID CLSID_DwgExtract;
extern const GUID LIBID_DWGPEEKLib;
// The dual interface the type library declares; the class does not answer for it.
extern const IID IID_IDwgExtract;

class DECLSPEC_NOVTABLE DwgExtract : public CComObjectRootEx<CComSingleThreadModel>,
                                     public CComCoClass<DwgExtract, &CLSID_DwgExtract>,
                                     public IPersistFile,
                                     public IExtractImage2 {
public:
    DwgExtract();

    DECLARE_REGISTRY_RESOURCEID(IDR_DWGEXTRACT)

    BEGIN_COM_MAP(DwgExtract)
    COM_INTERFACE_ENTRY(IPersistFile)
    COM_INTERFACE_ENTRY_IID(IID_IExtractImage, IExtractImage2)
    COM_INTERFACE_ENTRY(IExtractImage2)
    END_COM_MAP()

    // IPersist
    STDMETHOD(GetClassID)(CLSID* pClassID) override;
    // IPersistFile
    STDMETHOD(IsDirty)() override;
    // Takes the drawing's name; E_POINTER for NULL, E_INVALIDARG for a name of MAX_PATH units or more,
    // either leaving the object without a file. The mode is ignored.
    STDMETHOD(Load)(LPCOLESTR pszFileName, DWORD dwMode) override;
    STDMETHOD(Save)(LPCOLESTR pszFileName, BOOL fRemember) override;
    STDMETHOD(SaveCompleted)(LPCOLESTR pszFileName) override;
    STDMETHOD(GetCurFile)(LPOLESTR* ppszFileName) override;
    // IExtractImage: E_PENDING when the flags ask for extraction in the background, else S_OK; no
    // output is written.
    STDMETHOD(GetLocation)
    (LPWSTR pszPathBuffer, DWORD cch, DWORD* pdwPriority, const SIZE* prgSize, DWORD dwRecClrDepth,
     DWORD* pdwFlags) override;
    // Always writes the out handle: the thumbnail (the caller's to delete) and S_OK, or NULL and E_FAIL.
    STDMETHOD(Extract)(HBITMAP* phBmpThumbnail) override;
    // IExtractImage2: the drawing's last write time; E_FAIL when the file cannot be opened or read.
    STDMETHOD(GetDateStamp)(FILETIME* pDateStamp) override;

    // The thumbnail of the drawing named by m_szFile, or NULL.
    HBITMAP ReadDwgPreview();

private:
    WCHAR m_szFile[MAX_PATH];
    // The last thumbnail Extract made; it belongs to the caller it was handed to.
    HBITMAP m_hBitmap;
};
