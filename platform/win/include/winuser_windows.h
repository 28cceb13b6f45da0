// Windows, window classes and messages.
//
// Windows live in the process that creates them and belong to the creating thread, whose queue
// receives the messages posted to them. Top-level windows are also listed in the stand-in root, so
// that other processes find them (FindWindow, EnumWindows, GetWindow), read their class and title
// (GetClassName, GetWindowText) and post to them (PostMessage): a post to another process's window
// is written into that process's queue without waiting, and arrives when the owner next reads its
// queue (GetMessage, PeekMessage). Registered message numbers (RegisterWindowMessage) are the same
// in every process that uses the same root. Another process's window is only read and posted to:
// sending to it, changing it or asking its geometry fails (DestroyWindow, SendMessage and
// SetWindowText with ERROR_ACCESS_DENIED). A process lists its windows in the root named when it
// lists each of them; change PLATFORM_ROOT only while it has no top-level window.
//
// Geometry is kept in pixels. A window's frame follows its style: WS_BORDER adds one pixel on each
// side, WS_DLGFRAME and WS_EX_DLGMODALFRAME three, WS_THICKFRAME four, WS_CAPTION a caption of
// SM_CYCAPTION pixels, a menu bar SM_CYMENU pixels, WS_EX_CLIENTEDGE two more and WS_EX_STATICEDGE
// one more (GetSystemMetrics gives the values; the dialog layer turns DS_MODALFRAME into
// WS_EX_DLGMODALFRAME). Minimising or maximising keeps the rectangle.
//
// Nothing is painted by the system and no update region is kept: WM_PAINT comes only when sent, and
// BeginPaint then gives a device context of the graphics layer (wingdi.h) for the whole client area.
#pragma once

#include <windef.h>
#include <winuser_show.h>
#include <winerror.h>
#include <winuser_styles.h>

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef LRESULT(CALLBACK* HOOKPROC)(int code, WPARAM wParam, LPARAM lParam);
typedef BOOL(CALLBACK* WNDENUMPROC)(HWND, LPARAM);

#define MAKEINTATOM(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define MAKELRESULT(l, h) ((LRESULT)(DWORD)MAKELONG(l, h))
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))

// The dialog class; its windows have DLGWINDOWEXTRA extra bytes for the DWLP_ values.
#define WC_DIALOG MAKEINTATOM(0x8002)

typedef struct tagWNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
} WNDCLASSA, *LPWNDCLASSA;
typedef WNDCLASSA WNDCLASS;
typedef LPWNDCLASSA LPWNDCLASS;

typedef struct tagWNDCLASSEXA {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    HICON hIconSm;
} WNDCLASSEXA, *LPWNDCLASSEXA;
typedef WNDCLASSEXA WNDCLASSEX;
typedef LPWNDCLASSEXA LPWNDCLASSEX;

// Class styles.
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800
#define CS_GLOBALCLASS 0x4000

// lParam of WM_NCCREATE and WM_CREATE.
typedef struct tagCREATESTRUCTA {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
} CREATESTRUCTA, *LPCREATESTRUCTA;
typedef CREATESTRUCTA CREATESTRUCT;
typedef LPCREATESTRUCTA LPCREATESTRUCT;

// A posted message as the queue functions give it.
typedef struct tagMSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
} MSG, *PMSG, *LPMSG;

// What BeginPaint gives: the context to paint with and the rectangle to paint.
typedef struct tagPAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
} PAINTSTRUCT, *PPAINTSTRUCT, *LPPAINTSTRUCT;

// Header of every WM_NOTIFY record.
typedef struct tagNMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
} NMHDR, *LPNMHDR;

// Messages.
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SHOWWINDOW 0x0018
#define WM_CANCELMODE 0x001F
#define WM_SETCURSOR 0x0020
#define WM_GETMINMAXINFO 0x0024
#define WM_ICONERASEBKGND 0x0027
#define WM_NEXTDLGCTL 0x0028
#define WM_DRAWITEM 0x002B
#define WM_MEASUREITEM 0x002C
#define WM_DELETEITEM 0x002D
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_QUERYDRAGICON 0x0037
#define WM_COMPAREITEM 0x0039
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_COPYDATA 0x004A
#define WM_NOTIFY 0x004E
#define WM_HELP 0x0053
#define WM_CONTEXTMENU 0x007B
#define WM_STYLECHANGING 0x007C
#define WM_STYLECHANGED 0x007D
#define WM_GETICON 0x007F
#define WM_SETICON 0x0080
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCCALCSIZE 0x0083
#define WM_GETDLGCODE 0x0087
#define WM_KEYFIRST 0x0100
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_DEADCHAR 0x0103
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_SYSDEADCHAR 0x0107
#define WM_KEYLAST 0x0108
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_INITMENU 0x0116
#define WM_INITMENUPOPUP 0x0117
#define WM_MENUSELECT 0x011F
#define WM_ENTERIDLE 0x0121
#define WM_CTLCOLORMSGBOX 0x0132
#define WM_CTLCOLOREDIT 0x0133
#define WM_CTLCOLORLISTBOX 0x0134
#define WM_CTLCOLORBTN 0x0135
#define WM_CTLCOLORDLG 0x0136
#define WM_CTLCOLORSCROLLBAR 0x0137
#define WM_CTLCOLORSTATIC 0x0138
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
#define WM_MOUSELAST 0x0209
#define WM_PARENTNOTIFY 0x0210
#define WM_ENTERMENULOOP 0x0211
#define WM_EXITMENULOOP 0x0212
#define WM_USER 0x0400
#define WM_APP 0x8000

// wParam of WM_SYSCOMMAND (the low four bits are the system's own).
#define SC_SIZE 0xF000
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_NEXTWINDOW 0xF040
#define SC_PREVWINDOW 0xF050
#define SC_CLOSE 0xF060
#define SC_KEYMENU 0xF100
#define SC_RESTORE 0xF120
#define SC_CONTEXTHELP 0xF180

// wParam of WM_SETICON and WM_GETICON.
#define ICON_SMALL 0
#define ICON_BIG 1

// wParam of WM_SIZE.
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2

// wParam of WM_ACTIVATE.
#define WA_INACTIVE 0
#define WA_ACTIVE 1

// Window values of GetWindowLongPtr and SetWindowLongPtr; 0 and above address the extra bytes.
#define GWLP_WNDPROC (-4)
#define GWLP_HINSTANCE (-6)
#define GWLP_HWNDPARENT (-8)
#define GWLP_ID (-12)
#define GWL_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWLP_USERDATA (-21)
#define GWL_USERDATA (-21)

// Extra bytes of dialog windows.
#define DWLP_MSGRESULT 0
#define DWLP_DLGPROC (DWLP_MSGRESULT + (int)sizeof(LRESULT))
#define DWLP_USER (DWLP_DLGPROC + (int)sizeof(void*))
#define DLGWINDOWEXTRA 30

// GetWindow.
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5

// SetWindowPos.
#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
#define HWND_TOPMOST ((HWND)-1)
#define HWND_NOTOPMOST ((HWND)-2)
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOCOPYBITS 0x0100
#define SWP_NOOWNERZORDER 0x0200
#define SWP_NOSENDCHANGING 0x0400

// PeekMessage.
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002

// Hooks: WH_GETMESSAGE sees every message GetMessage and PeekMessage take from a queue, with wParam
// PM_REMOVE or PM_NOREMOVE and lParam the MSG, which the hook may change.
#define WH_GETMESSAGE 3
#define HC_ACTION 0

// CreateWindowEx: the position and size the system chooses.
#define CW_USEDEFAULT ((int)0x80000000)

// GetSystemMetrics.
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CYMENU 15
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXEDGE 45
#define SM_CYEDGE 46
#define SM_CXSMICON 49
#define SM_CYSMICON 50

// Errors of the window functions (GetLastError).
#define ERROR_INVALID_WINDOW_HANDLE 1400L
#define ERROR_INVALID_MENU_HANDLE 1401L
#define ERROR_INVALID_HOOK_HANDLE 1404L
#define ERROR_TLW_WITH_WSCHILD 1406L
#define ERROR_CANNOT_FIND_WND_CLASS 1407L
#define ERROR_WINDOW_OF_OTHER_THREAD 1408L
#define ERROR_CLASS_ALREADY_EXISTS 1410L
#define ERROR_CLASS_DOES_NOT_EXIST 1411L
#define ERROR_CLASS_HAS_WINDOWS 1412L
#define ERROR_INVALID_INDEX 1413L
#define ERROR_CONTROL_ID_NOT_FOUND 1421L
#define ERROR_INVALID_HOOK_FILTER 1426L
#define ERROR_INVALID_FILTER_PROC 1427L
#define ERROR_INVALID_GW_COMMAND 1443L
#define ERROR_INVALID_THREAD_ID 1444L
#define ERROR_MENU_ITEM_NOT_FOUND 1456L
#define ERROR_MESSAGE_SYNC_ONLY 1159L
#define ERROR_NOT_ENOUGH_QUOTA 1816L

extern "C" {

// Classes. Names are compared without regard to case. A process's own classes are found before the
// predefined ones: "BUTTON", "EDIT", "STATIC", "LISTBOX", "COMBOBOX", "SysListView32",
// "SysTabControl32", "RICHEDIT", "RichEdit20A", "tooltips_class32" and "#32770" (WC_DIALOG), whose
// behaviour the dialog layer supplies (standin/windowing.h); until then they act as DefWindowProc.
// A window is made from the class of its instance, else a CS_GLOBALCLASS one, else one of another
// instance, else a predefined one. RegisterClass gives the class atom, or 0 with
// ERROR_CLASS_ALREADY_EXISTS (same name and instance, or either global) or ERROR_INVALID_PARAMETER
// (no procedure, no or an empty name, negative extra bytes).
ATOM RegisterClassA(const WNDCLASSA* windowClass);
ATOM RegisterClassExA(const WNDCLASSEXA* windowClass);
// FALSE with ERROR_CLASS_DOES_NOT_EXIST, or ERROR_CLASS_HAS_WINDOWS while windows of it exist.
BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance);
BOOL GetClassInfoA(HINSTANCE instance, LPCSTR className, LPWNDCLASSA windowClass);
BOOL GetClassInfoExA(HINSTANCE instance, LPCSTR className, LPWNDCLASSEXA windowClass);

// Creates a window: WM_NCCREATE (DefWindowProc takes the title from it; FALSE fails the creation,
// the window then receiving WM_NCDESTROY), then WM_CREATE (-1 destroys the window: WM_DESTROY,
// WM_NCDESTROY). The class is a name or an atom. For a child (WS_CHILD) the parent is required,
// menu is the control id and x, y are relative to the parent's client area; a new child goes to the
// bottom of its siblings' order. For a top-level window parent is the owner (its top-level
// ancestor when a child is given), menu a menu bar, x, y are screen positions (CW_USEDEFAULT: 0, 0
// and 640 x 480), and the window goes to the top of the order and into the window list.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// Destroys the owned windows, then the window: WM_DESTROY to it and then to its descendants (parents
// before children), WM_NCDESTROY to the descendants and then to it (children before parents). Its
// menu bar and system menu are destroyed, its posted messages are dropped, the focus leaves it.
// FALSE with ERROR_ACCESS_DENIED for a window of another thread or process.
BOOL DestroyWindow(HWND window);
// Whether the handle names a window that exists, in this process or a live other one.
BOOL IsWindow(HWND window);
BOOL IsChild(HWND parent, HWND window);
// The parent of a child, the owner of a WS_POPUP top-level window, NULL for any other.
HWND GetParent(HWND window);
// Makes window a child of parent (NULL: top-level) at the top of its new siblings, keeping its
// position relative to the parent's client area; gives the old parent.
HWND SetParent(HWND window, HWND parent);
// Top-level windows form one order across processes (GetDesktopWindow's children).
HWND GetWindow(HWND window, UINT command);
HWND GetTopWindow(HWND window);
HWND GetDesktopWindow(void);

// Controls: the first child with the id; the id of a child (0 for a top-level window).
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND window);

// Text. SetWindowText sends WM_SETTEXT; GetWindowText sends WM_GETTEXT to a window of this process
// and reads the listed title of another process's window; both copy at most size - 1 bytes (never
// splitting a two-byte character), always end with a zero, and give the number of bytes copied.
BOOL SetWindowTextA(HWND window, LPCSTR text);
int GetWindowTextA(HWND window, LPSTR buffer, int size);
int GetWindowTextLengthA(HWND window);
// The class name, cut the same way.
int GetClassNameA(HWND window, LPSTR buffer, int size);

// State. EnableWindow sends WM_ENABLE when the state changes (a disabled window loses the focus,
// with its descendants) and gives whether the window was disabled before. ShowWindow sends
// WM_SHOWWINDOW when the visibility changes and gives whether it was visible before. A window is
// visible when it and all its ancestors have WS_VISIBLE.
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);
BOOL ShowWindow(HWND window, int command);
BOOL IsWindowVisible(HWND window);
BOOL IsIconic(HWND window);
BOOL IsZoomed(HWND window);

// Geometry. MoveWindow and SetWindowPos take parent-client positions for children and screen
// positions for top-level windows; WM_MOVE and WM_SIZE follow a change of position or size.
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL GetWindowRect(HWND window, LPRECT rect);
BOOL GetClientRect(HWND window, LPRECT rect);
BOOL ClientToScreen(HWND window, LPPOINT point);
BOOL ScreenToClient(HWND window, LPPOINT point);
// Converts points from one window's client coordinates to another's (NULL: the screen); gives the
// horizontal offset in the low word and the vertical one in the high word.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
// Dialog units to pixels: x * baseX / 4, y * baseY / 8 with the dialog's base units (those of its
// font, GetDialogBaseUnits until the dialog layer sets them). Only for dialog windows ("#32770").
BOOL MapDialogRect(HWND dialog, LPRECT rect);
// The base units of the system font: 8 in the low word, 16 in the high word.
LONG GetDialogBaseUnits(void);
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);
int GetSystemMetrics(int index);

// Painting. BeginPaint fills paint with a device context of the window's client area (counted by the
// graphics layer as a context of GetDC) and the client rectangle, with nothing left to erase; NULL
// for a window that is not of this process. EndPaint releases that context; FALSE, and a fault in the
// graphics layer's handle table, when it is not open (a second EndPaint).
HDC BeginPaint(HWND window, LPPAINTSTRUCT paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);

// Keyboard focus, per thread. SetFocus sends WM_KILLFOCUS (wParam the new focus) to the old and
// WM_SETFOCUS (wParam the old focus) to the new window and gives the old one; NULL removes it.
HWND SetFocus(HWND window);
HWND GetFocus(void);

// Messages. SendMessage runs the window procedure now (windows of this process only); PostMessage
// queues the message for the window's thread (NULL window: the calling thread) and never waits.
// Messages whose parameters carry pointers that only the sender can read (WM_SETTEXT, WM_GETTEXT,
// WM_COPYDATA, ...) cannot be posted: FALSE with ERROR_MESSAGE_SYNC_ONLY. A full queue (10000
// messages, or the other process's inbox) gives FALSE with ERROR_NOT_ENOUGH_QUOTA.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessageA(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
// The calling thread's queue, after taking in what other processes posted. window NULL: any window
// of the thread and thread messages; (HWND)-1: thread messages only. A message range 0, 0 takes all.
// WM_QUIT comes when no other message waits. GetMessage waits for a message and gives 0 for WM_QUIT,
// -1 for an invalid window.
BOOL PeekMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT remove);
BOOL GetMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax);
// Waits until a message is in the calling thread's queue.
BOOL WaitMessage(void);
LRESULT DispatchMessageA(const MSG* message);
// Posts WM_CHAR for a WM_KEYDOWN of a character key (letters as lower case, digits, space, Enter,
// Escape, Tab, Backspace) and gives TRUE for every key message.
BOOL TranslateMessage(const MSG* message);

// Window procedures and values.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The previous value; 0 with ERROR_INVALID_INDEX for an index outside the window's values and extra
// bytes; as on the platform a previous value of 0 looks the same, so a caller that must tell clears the
// last error first.
LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value);
LONG_PTR GetWindowLongPtrA(HWND window, int index);
LONG SetWindowLongA(HWND window, int index, LONG value);
LONG GetWindowLongA(HWND window, int index);

// Hooks: threadId 0 for every thread of the process, or the calling thread's own id (another
// thread's: NULL with ERROR_INVALID_PARAMETER); the most recent runs first and CallNextHookEx calls
// the next. Only WH_GETMESSAGE is provided (others: NULL with ERROR_INVALID_HOOK_FILTER).
HHOOK SetWindowsHookExA(int hookType, HOOKPROC procedure, HINSTANCE module, DWORD threadId);
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
// FALSE with ERROR_INVALID_HOOK_HANDLE when the hook is not installed (a second removal is harmless).
BOOL UnhookWindowsHookEx(HHOOK hook);

// The number for a message name, the same in every process (0xC000 to 0xFFFF; names compared
// without regard to case, at most 255 bytes, no line breaks); 0 when it cannot be given.
UINT RegisterWindowMessageA(LPCSTR name);
// The first top-level window in the order, of any live process, whose class (without regard to
// case) and title (the same) match; NULL matches any.
HWND FindWindowA(LPCSTR className, LPCSTR windowName);
// Every top-level window of every live process, first to last in the order, until the procedure
// gives FALSE (then EnumWindows gives FALSE).
BOOL EnumWindows(WNDENUMPROC procedure, LPARAM lParam);
// Every descendant of parent, each child followed by its own descendants.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC procedure, LPARAM lParam);
// The thread that created the window; the process into *processId when given. 0 for no window.
DWORD GetWindowThreadProcessId(HWND window, LPDWORD processId);
}

#define CreateWindowA(className, windowName, style, x, y, width, height, parent, menu, instance, param)      \
    CreateWindowExA(0L, className, windowName, style, x, y, width, height, parent, menu, instance, param)

#define RegisterClass RegisterClassA
#define RegisterClassEx RegisterClassExA
#define UnregisterClass UnregisterClassA
#define GetClassInfo GetClassInfoA
#define GetClassInfoEx GetClassInfoExA
#define CreateWindowEx CreateWindowExA
#define CreateWindow CreateWindowA
#define SetWindowText SetWindowTextA
#define GetWindowText GetWindowTextA
#define GetWindowTextLength GetWindowTextLengthA
#define GetClassName GetClassNameA
#define SendMessage SendMessageA
#define PostMessage PostMessageA
#define PostThreadMessage PostThreadMessageA
#define SendDlgItemMessage SendDlgItemMessageA
#define PeekMessage PeekMessageA
#define GetMessage GetMessageA
#define DispatchMessage DispatchMessageA
#define DefWindowProc DefWindowProcA
#define CallWindowProc CallWindowProcA
#define SetWindowLongPtr SetWindowLongPtrA
#define GetWindowLongPtr GetWindowLongPtrA
#define SetWindowLong SetWindowLongA
#define GetWindowLong GetWindowLongA
#define SetWindowsHookEx SetWindowsHookExA
#define RegisterWindowMessage RegisterWindowMessageA
#define FindWindow FindWindowA
