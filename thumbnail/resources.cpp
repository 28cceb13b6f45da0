// The resources of the DwgPeek server: its string table, registry script and type library.
#include <windows.h>
#include <resource_table.h>

#include "resource.h"

namespace {

// Registration of DwgExtract as a class and as the thumbnail extractor of ".dwg" files (the key under
// "shellex" is the interface id of IExtractImage).
const char kDwgExtractScript[] =
    "HKCR\n"
    "{\n"
    "    DwgPeek.DwgExtract.1 = s 'DwgExtract Class'\n"
    "    {\n"
    "        CLSID = s '" DWGEXTRACT_CLSID_TEXT "'\n"
    "    }\n"
    "    DwgPeek.DwgExtract = s 'DwgExtract Class'\n"
    "    {\n"
    "        CLSID = s '" DWGEXTRACT_CLSID_TEXT "'\n"
    "        CurVer = s 'DwgPeek.DwgExtract.1'\n"
    "    }\n"
    "    NoRemove CLSID\n"
    "    {\n"
    "        ForceRemove " DWGEXTRACT_CLSID_TEXT " = s 'DwgExtract Class'\n"
    "        {\n"
    "            ProgID = s 'DwgPeek.DwgExtract.1'\n"
    "            VersionIndependentProgID = s 'DwgPeek.DwgExtract'\n"
    "            ForceRemove 'Programmable'\n"
    "            InprocServer32 = s '%MODULE%'\n"
    "            {\n"
    "                val ThreadingModel = s 'Apartment'\n"
    "            }\n"
    "            'TypeLib' = s '" DWGPEEKLIB_LIBID_TEXT "'\n"
    "        }\n"
    "    }\n"
    "    NoRemove .dwg\n"
    "    {\n"
    "        shellex\n"
    "        {\n"
    "            {BB2E617C-0920-11d1-9A0B-00C04FC2D6C1} = s '" DWGEXTRACT_CLSID_TEXT "'\n"
    "        }\n"
    "    }\n"
    "}\n";

const char kTypeLibrary[] =
    "library DWGPEEKLib uuid=" DWGPEEKLIB_LIBID_TEXT " version=1.0 helpstring=\"DwgPeek 1.0 Type Library\"\n"
    "interface IDwgExtract uuid=" IDWGEXTRACT_IID_TEXT
    " base=IDispatch dual helpstring=\"IDwgExtract Interface\"\n"
    "coclass DwgExtract uuid=" DWGEXTRACT_CLSID_TEXT " default=IDwgExtract helpstring=\"DwgExtract Class\"\n";

} // namespace

VORL_RESOURCE_TABLE = {
    .strings = {{IDS_PROJNAME, "DwgPeek"}},
    .custom = {{"REGISTRY", IDR_DWGEXTRACT, kDwgExtractScript}, {"TYPELIB", IDR_TYPELIB, kTypeLibrary}},
};
