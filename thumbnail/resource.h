// Resource ids and identities of the DwgPeek server.
#pragma once

// String table: the project name.
#define IDS_PROJNAME 100
// Registry script of DwgExtract (type "REGISTRY").
#define IDR_DWGEXTRACT 101
// The type library (type "TYPELIB").
#define IDR_TYPELIB 1

// The server's identities in their text form; the GUID constants of dwgpeek_guids.cpp hold the same.
#define DWGEXTRACT_CLSID_TEXT "{36E79347-F38F-4A1A-81F1-CB8E51D98484}"
#define DWGPEEKLIB_LIBID_TEXT "{840D7BF9-BC37-498F-BC70-F21A7784F883}"
#define IDWGEXTRACT_IID_TEXT "{B4ACBDF3-8BAD-42F6-9D02-2BD6184DAB80}"
