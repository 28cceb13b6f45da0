// Menus: menu bars, popup menus and the system menu of a window. Menus belong to the process;
// MF_BYCOMMAND finds an item by its command id in the menu and its submenus (depth first),
// MF_BYPOSITION by its position in the menu itself.
#pragma once

#include <windef.h>
#include <winerror.h>
#include <winuser_resources.h>

// TrackPopupMenu.
#define TPM_LEFTBUTTON 0x0000L
#define TPM_RIGHTBUTTON 0x0002L
#define TPM_LEFTALIGN 0x0000L
#define TPM_CENTERALIGN 0x0004L
#define TPM_RIGHTALIGN 0x0008L
#define TPM_TOPALIGN 0x0000L
#define TPM_VCENTERALIGN 0x0010L
#define TPM_BOTTOMALIGN 0x0020L
#define TPM_NONOTIFY 0x0080L
#define TPM_RETURNCMD 0x0100L

extern "C" {
HMENU CreateMenu(void);
HMENU CreatePopupMenu(void);
// Destroys the menu and its submenus; FALSE with ERROR_INVALID_MENU_HANDLE for an unknown handle.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);

// An item is a string (MF_STRING), a separator (MF_SEPARATOR) or a submenu (MF_POPUP: id is the
// submenu's handle, which then belongs to the menu), with the state flags MF_GRAYED, MF_DISABLED,
// MF_CHECKED, MF_DEFAULT and the break flags.
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text);
// Inserts before the item named by position (MF_BYPOSITION: -1 or past the end appends).
BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR text);
// Replaces the item named by position with the one described.
BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR text);
// RemoveMenu takes the item out (a submenu survives it); DeleteMenu also destroys the submenu.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);

// The previous MF_GRAYED | MF_DISABLED state, or -1 when there is no such item.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable);
// The previous MF_CHECKED state, or -1 when there is no such item.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);
// -1 for an invalid menu.
int GetMenuItemCount(HMENU menu);
// The command id of the item at position: -1 for a submenu or no item, 0 for a separator.
UINT GetMenuItemID(HMENU menu, int position);
// The item's flags (for a submenu, its item count in the high byte), or -1 when there is no item.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// Copies the item's text like GetWindowText; with a NULL buffer gives its length.
int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags);
HMENU GetSubMenu(HMENU menu, int position);

// The menu bar of a top-level window. SetMenu does not destroy the previous menu; DestroyWindow
// destroys the current one.
HMENU GetMenu(HWND window);
BOOL SetMenu(HWND window, HMENU menu);
BOOL DrawMenuBar(HWND window);

// The window's own copy of the system menu (windows with WS_SYSMENU): "还原", "移动", "大小",
// "最小化", "最大化", a separator and "关闭" with the SC_* ids. revert TRUE destroys the copy and
// gives NULL.
HMENU GetSystemMenu(HWND window, BOOL revert);

// Shows a popup menu for owner. The choice is made by the popup-menu chooser of the user layer
// (standin/windowing.h); owner receives WM_INITMENUPOPUP first (unless TPM_NONOTIFY). With
// TPM_RETURNCMD the chosen id (0: none) is given; else the choice is posted to owner as WM_COMMAND
// (WM_SYSCOMMAND for an item of a system menu) and TRUE is given.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);
}

#define AppendMenu AppendMenuA
#define InsertMenu InsertMenuA
#define ModifyMenu ModifyMenuA
#define GetMenuString GetMenuStringA
