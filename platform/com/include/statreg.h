// The registrar: runs registry scripts against the registry.
//
// A script names root keys (HKCR, HKCU, HKLM, HKU or their long names) and, in braces, the keys
// under them; tokens are separated by blanks, a name with blanks or braces is quoted with '...'
// ('' for a quote inside):
//
//     HKCR
//     {
//         NoRemove CLSID
//         {
//             ForceRemove {...} = s 'DwgExtract Class'
//             {
//                 InprocServer32 = s '%MODULE%'
//                 {
//                     val ThreadingModel = s 'Apartment'
//                 }
//             }
//         }
//     }
//
// "name = s 'text'" sets a key's default value, "val name = s 'text'" a named value of the key whose
// block it stands in (s: REG_SZ, d: REG_DWORD from a decimal or 0x number). %NAME% is replaced by a
// replacement of AddReplacement (names without regard to case), %% by %.
//
// Register makes every key and value; a ForceRemove key is deleted whole first. Unregister deletes a
// ForceRemove key whole, never deletes a NoRemove key itself but processes its block, deletes the
// named values of the other keys and then each of them when no subkey is left. When registration
// fails half-way, what it wrote is unregistered again. A malformed script changes nothing
// (HRESULT_FROM_WIN32(ERROR_BAD_FORMAT)); a registry error gives HRESULT_FROM_WIN32 of its code.
#pragma once

#include <objbase.h>

#include <string>
#include <utility>
#include <vector>

namespace ATL {

class CRegObject {
public:
    HRESULT AddReplacement(LPCOLESTR key, LPCOLESTR item);
    HRESULT ClearReplacements();
    // The script of resource nID of type szType in the module at resFileName (a Windows path).
    HRESULT ResourceRegister(LPCOLESTR resFileName, UINT nID, LPCOLESTR szType);
    HRESULT ResourceUnregister(LPCOLESTR resFileName, UINT nID, LPCOLESTR szType);
    HRESULT StringRegister(LPCOLESTR data);
    HRESULT StringUnregister(LPCOLESTR data);

private:
    HRESULT RunResource(LPCOLESTR resFileName, UINT nID, LPCOLESTR szType, bool doRegister);
    HRESULT Run(const std::string& script, bool doRegister);

    // Names and texts in the ANSI code page.
    std::vector<std::pair<std::string, std::string>> replacements_;
};

} // namespace ATL
