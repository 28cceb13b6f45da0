// Shell interfaces of thumbnail extractors, in their slot order.
#pragma once

#include <objidl.h>
#include <wingdi.h>

// Flags of IExtractImage::GetLocation.
#define IEIFLAG_ASYNC 0x0001
// The flags are separate bits and combine with |, for example IEIFLAG_CACHE | IEIFLAG_SCREEN =
// 0x0022.
#define IEIFLAG_CACHE 0x0002
#define IEIFLAG_ASPECT 0x0004
#define IEIFLAG_OFFLINE 0x0008
#define IEIFLAG_GLEAM 0x0010
#define IEIFLAG_SCREEN 0x0020
#define IEIFLAG_ORIGSIZE 0x0040
#define IEIFLAG_NOSTAMP 0x0080
#define IEIFLAG_NOBORDER 0x0100
#define IEIFLAG_QUALITY 0x0200
#define IEIFLAG_REFRESH 0x0400

#define IEI_PRIORITY_MAX 0x7FFFFFFF
#define IEI_PRIORITY_MIN 0x00000000
#define IEIT_PRIORITY_NORMAL 0x10000000

struct DECLSPEC_NOVTABLE IExtractImage : public IUnknown {
    // cch counts 16-bit units of pszPathBuffer, not bytes. pdwFlags is read as well as written:
    // the caller passes its wishes in and gets the extractor's answer back.
    STDMETHOD(GetLocation)
    (LPWSTR pszPathBuffer, DWORD cch, DWORD* pdwPriority, const SIZE* prgSize, DWORD dwRecClrDepth,
     DWORD* pdwFlags) PURE;
    // The bitmap passes to the caller, who releases it with DeleteObject.
    STDMETHOD(Extract)(HBITMAP* phBmpThumbnail) PURE;
};

// Its first five slots are those of IExtractImage, so one pointer can answer both interface ids;
// GetDateStamp takes the sixth.
struct DECLSPEC_NOVTABLE IExtractImage2 : public IExtractImage {
    STDMETHOD(GetDateStamp)(FILETIME* pDateStamp) PURE;
};

// {BB2E617C-0920-11D1-9A0B-00C04FC2D6C1}
inline constexpr IID IID_IExtractImage = {
    0xBB2E617C, 0x0920, 0x11D1, {0x9A, 0x0B, 0x00, 0xC0, 0x4F, 0xC2, 0xD6, 0xC1}};
// {953BB1EE-93B4-11D1-98A3-00C04FB687DA}
inline constexpr IID IID_IExtractImage2 = {
    0x953BB1EE, 0x93B4, 0x11D1, {0x98, 0xA3, 0x00, 0xC0, 0x4F, 0xB6, 0x87, 0xDA}};
