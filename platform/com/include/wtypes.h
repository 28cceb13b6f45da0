// Base types of COM and OLE Automation: wide OLE strings and BSTR.
#pragma once

#include <windef.h>

typedef WCHAR OLECHAR;
typedef OLECHAR* LPOLESTR;
typedef const OLECHAR* LPCOLESTR;
// A wide literal of 16-bit units: OLESTR("DwgPeek").
#define OLESTR(text) u##text

// A length-prefixed wide string of SysAllocString (oleauto.h).
typedef OLECHAR* BSTR;
typedef BSTR* LPBSTR;
