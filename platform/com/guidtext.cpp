// The text form of GUIDs.
#include "comtext.h"

// Adapts the zero-terminated 16-bit texts of the COM calls to GuidText and ParseGuid, which work
// on narrow strings. Reading an interface id goes through the class id reader and differs only in
// its error code.
extern "C" int StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax) {
    std::string text = comlayer::GuidText(rguid);
    if (lpsz == nullptr || cchMax < int(text.size()) + 1)
        return 0;
    for (size_t i = 0; i < text.size(); ++i)
        lpsz[i] = OLECHAR(text[i]);
    lpsz[text.size()] = 0;
    return int(text.size()) + 1;
}

extern "C" HRESULT CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid) {
    if (pclsid == nullptr)
        return E_INVALIDARG;
    std::string text;
    // Stops at 39 units, one more than the 38 of a braced GUID, so an overlong text still fails to
    // parse without being read to its end. A null text counts as empty.
    for (const OLECHAR* unit = lpsz; unit != nullptr && *unit != 0 && text.size() <= 38; ++unit)
        text.push_back(*unit < 0x80 ? char(*unit) : '?');
    return comlayer::ParseGuid(text, *pclsid) ? NOERROR : CO_E_CLASSSTRING;
}

extern "C" HRESULT IIDFromString(LPCOLESTR lpsz, LPIID lpiid) {
    HRESULT hr = CLSIDFromString(lpsz, lpiid);
    return hr == CO_E_CLASSSTRING ? E_INVALIDARG : hr;
}
