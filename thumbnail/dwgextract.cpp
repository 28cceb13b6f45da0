// The thumbnail extractor's methods.
#include "dwgextract.h"

#include <cstring>

// Load stores the drawing's name in m_szFile, and the calls after it work from that copy: Extract
// reads the preview through ReadDwgPreview, GetDateStamp opens the file for its write time. Load
// therefore has to come first, as the name is empty until then. GetLocation depends on the
// caller's flags alone, and the other persistence methods answer E_NOTIMPL.
DwgExtract::DwgExtract() : m_hBitmap(NULL) { m_szFile[0] = 0; }

STDMETHODIMP DwgExtract::GetClassID(CLSID*) { return E_NOTIMPL; }

STDMETHODIMP DwgExtract::IsDirty() { return E_NOTIMPL; }

STDMETHODIMP DwgExtract::Load(LPCOLESTR pszFileName, DWORD) {
    m_szFile[0] = 0;
    if (pszFileName == NULL)
        return E_POINTER;
    size_t length = 0;
    // The scan stops at MAX_PATH (260): a name of 259 units still fits with its terminator, while
    // one of 260 ends the loop at the limit and is refused.
    while (length < MAX_PATH && pszFileName[length] != 0)
        ++length;
    if (length == MAX_PATH)
        return E_INVALIDARG;
    std::memcpy(m_szFile, pszFileName, (length + 1) * sizeof(WCHAR));
    return S_OK;
}

STDMETHODIMP DwgExtract::Save(LPCOLESTR, BOOL) { return E_NOTIMPL; }

STDMETHODIMP DwgExtract::SaveCompleted(LPCOLESTR) { return E_NOTIMPL; }

STDMETHODIMP DwgExtract::GetCurFile(LPOLESTR*) { return E_NOTIMPL; }

STDMETHODIMP DwgExtract::GetLocation(LPWSTR, DWORD, DWORD*, const SIZE*, DWORD, DWORD* pdwFlags) {
    if (pdwFlags == NULL)
        return E_POINTER;
    return (*pdwFlags & IEIFLAG_ASYNC) ? E_PENDING : S_OK;
}

STDMETHODIMP DwgExtract::Extract(HBITMAP* phBmpThumbnail) {
    if (phBmpThumbnail == NULL)
        return E_POINTER;
    m_hBitmap = ReadDwgPreview();
    *phBmpThumbnail = m_hBitmap;
    return m_hBitmap != NULL ? S_OK : E_FAIL;
}

STDMETHODIMP DwgExtract::GetDateStamp(FILETIME* pDateStamp) {
    if (pDateStamp == NULL)
        return E_POINTER;
    HANDLE file = CreateFileW(m_szFile, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return E_FAIL;
    FILETIME lastWrite;
    BOOL read = GetFileTime(file, NULL, NULL, &lastWrite);
    // Closed before the result is checked, so a failed query does not leak the handle.
    CloseHandle(file);
    if (!read)
        return E_FAIL;
    *pDateStamp = lastWrite;
    return S_OK;
}

HBITMAP DwgExtract::ReadDwgPreview() { return ReadDwgPreviewFile(m_szFile); }
