// Resources of the user interface: strings, icons, bitmaps and menus read from a module's
// resource table (resource_table.h). Icon and bitmap handles come from the layer's own table;
// standin/resources.h resolves them to their resource data.
#pragma once

#include <windef.h>

// Menu item flags, in templates and for the menu functions.
#define MF_INSERT 0x00000000L
#define MF_CHANGE 0x00000080L
#define MF_APPEND 0x00000100L
#define MF_DELETE 0x00000200L
#define MF_REMOVE 0x00001000L
#define MF_BYCOMMAND 0x00000000L
#define MF_BYPOSITION 0x00000400L
#define MF_SEPARATOR 0x00000800L
#define MF_ENABLED 0x00000000L
#define MF_GRAYED 0x00000001L
#define MF_DISABLED 0x00000002L
#define MF_UNCHECKED 0x00000000L
#define MF_CHECKED 0x00000008L
#define MF_STRING 0x00000000L
#define MF_BITMAP 0x00000004L
#define MF_OWNERDRAW 0x00000100L
#define MF_POPUP 0x00000010L
#define MF_MENUBARBREAK 0x00000020L
#define MF_MENUBREAK 0x00000040L
#define MF_HILITE 0x00000080L
#define MF_UNHILITE 0x00000000L
#define MF_DEFAULT 0x00001000L
#define MF_HELP 0x00004000L
#define MF_RIGHTJUSTIFY 0x00004000L

// Icons of the system, loaded with a NULL instance.
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)
#define IDI_WINLOGO MAKEINTRESOURCE(32517)
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_ERROR IDI_HAND
#define IDI_INFORMATION IDI_ASTERISK

extern "C" {
// Copies the text of string resource id (its low 16 bits) of the module (NULL: the executable) into
// buffer and returns the number of bytes copied without the terminating zero. The text is cut to
// bufferSize - 1 bytes, never inside a two-byte character. A missing id, a missing module or an
// empty text gives 0 and an empty buffer; a NULL buffer or a size below 1 gives 0 and writes nothing.
int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferSize);

// An icon of the module's table (NULL instance: the system icons IDI_*). Icons are shared: loading
// the same icon again gives the same handle, valid while the module is loaded; DestroyIcon of a
// shared icon succeeds and leaves it valid. NULL and ERROR_RESOURCE_NAME_NOT_FOUND when missing.
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
BOOL DestroyIcon(HICON icon);

// A bitmap of the module's table; each call makes a new handle, which the graphics layer's
// DeleteObject releases. System bitmaps (NULL instance) are not provided.
HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name);

// A menu of the module's table (NULL instance: the executable), made with the menu functions of
// winuser_menus.h: a popup item gets a submenu of its own. The caller destroys it with DestroyMenu.
HMENU LoadMenuA(HINSTANCE instance, LPCSTR name);
}

#define LoadString LoadStringA
#define LoadIcon LoadIconA
#define LoadBitmap LoadBitmapA
#define LoadMenu LoadMenuA
