// Rich edit controls ("RICHEDIT" and "RichEdit20A"): edits of text that report changes only for the
// events of their event mask (EM_SETEVENTMASK; none at first). Text formatting is kept as set and not
// applied.
#pragma once

#include <windef.h>
#include <winuser_dialogs.h>

#define RICHEDIT_CLASS10A "RICHEDIT"
#define RICHEDIT_CLASSA "RichEdit20A"
#define RICHEDIT_CLASS RICHEDIT_CLASSA

#define EM_EXGETSEL (WM_USER + 52)
#define EM_EXLIMITTEXT (WM_USER + 53)
#define EM_EXSETSEL (WM_USER + 55)
#define EM_GETEVENTMASK (WM_USER + 59)
#define EM_SETBKGNDCOLOR (WM_USER + 67)
#define EM_SETEVENTMASK (WM_USER + 69)

#define ENM_NONE 0x00000000
#define ENM_CHANGE 0x00000001
#define ENM_UPDATE 0x00000002
#define ENM_SELCHANGE 0x00080000

typedef struct _charrange {
    LONG cpMin;
    LONG cpMax;
} CHARRANGE;
