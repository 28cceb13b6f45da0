// Shared state of the window layer: window classes, window objects, thread queues and the window
// list across processes. Every function here expects the caller to hold StateLock() unless it says
// otherwise; window procedures, hooks and choosers are always called with the lock released.
#pragma once

#include <winuser_menus.h>
#include <winuser_windows.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace standin::windowing {

std::recursive_mutex& StateLock();
using Guard = std::lock_guard<std::recursive_mutex>;

// The Linux ids of the calling thread and process.
DWORD CurrentThreadId();
DWORD CurrentProcessId();

// The time stamp of a message: milliseconds of a steady clock.
DWORD MessageTime();
// Milliseconds of the steady clock, for waiting.
int64_t SteadyMilliseconds();

// Copies text into buffer (size bytes with the zero), never splitting a two-byte character, and
// gives the number of bytes copied; 0 and nothing written for no buffer or a size below 1.
int CopyTextCut(std::string_view text, LPSTR buffer, int size);
// Comparison of names without regard to the case of single-byte letters.
bool EqualIgnoringCase(std::string_view a, std::string_view b);
// A name given as a string or as an atom (MAKEINTATOM).
bool IsAtomName(LPCSTR name);

struct WindowClass {
    std::string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC procedure = nullptr;
    int classExtraBytes = 0;
    int windowExtraBytes = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON smallIcon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    LPCSTR menuName = nullptr; // as given: a resource id, or a pointer into menuNameText
    std::string menuNameText;
    bool predefined = false;
    bool dialog = false;
    size_t windowCount = 0;
};

// The class a window is made from: one of the process's own classes of that instance, a global
// one, then a predefined one. Null when there is none.
std::shared_ptr<WindowClass> FindClassForWindow(LPCSTR nameOrAtom, HINSTANCE instance);

struct Window {
    HWND handle = nullptr;
    std::shared_ptr<WindowClass> windowClass;
    std::string text;
    DWORD style = 0;
    DWORD exStyle = 0;
    UINT_PTR id = 0;
    HMENU menu = nullptr;
    HMENU systemMenu = nullptr;
    HWND parent = nullptr;      // children only
    HWND owner = nullptr;       // top-level windows only
    std::vector<HWND> children; // top of the order first
    RECT rect{};                // in the parent's client area, or on the screen for top-level windows
    WNDPROC procedure = nullptr;
    LONG_PTR userData = 0;
    HINSTANCE instance = nullptr;
    std::vector<unsigned char> extraBytes;
    DWORD threadId = 0;
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
    int baseUnitX = 8;
    int baseUnitY = 16;
    bool destroying = false;
    int64_t order = 0;    // top-level windows: greater is nearer the top
    std::string listedIn; // the window-list folder that holds this window's entry, when listed
};

HWND DesktopHandle();
bool IsDesktop(HWND window);
// A window of this process that exists, or null.
Window* FindWindowObject(HWND window);
// As FindWindowObject, and sets ERROR_INVALID_WINDOW_HANDLE when there is none.
Window* RequireWindow(HWND window);
bool IsTopLevel(const Window& window);
// Local top-level windows.
std::vector<Window*> LocalTopLevelWindows();
size_t WindowObjectCount();

// Geometry of the frame, from the style (window_geometry.cpp).
RECT FrameInsets(DWORD style, DWORD exStyle, bool hasMenu);
// The window's rectangle and its client area's origin, on the screen.
RECT ScreenRectOf(const Window& window);
POINT ClientOriginOf(const Window& window);

// The window list across processes (window_list.cpp).
struct ListedWindow {
    HWND handle = nullptr;
    DWORD processId = 0;
    DWORD threadId = 0;
    int64_t order = 0;
    bool topmost = false;
    std::string processStart; // the owner's start time, which tells it from a later process of the same id
    std::string className;
    std::string title;
};
// Every top-level window of every live process, first (top) to last.
std::vector<ListedWindow> AllTopLevelWindows();
// The entry of another live process's window.
bool FindOtherProcessWindow(HWND window, ListedWindow& entry);
// Entries of this process's top-level windows: written at creation, rewritten when the title or the
// order changes, removed at destruction.
void ListWindow(Window& window);
void UpdateListedWindow(Window& window);
void UnlistWindow(Window& window);
// A key above every window's (top) or below every window's (bottom), for the order of top-level
// windows; one counter in the root serves all processes.
int64_t NewOrderKey(bool top);
// A key that puts moved right after the window after in the order.
int64_t OrderKeyAfter(HWND moved, HWND after);
// The file other processes write this process's messages into, in a window-list folder.
std::string InboxPath(const std::string& listFolder, DWORD processId, const std::string& processStart);
// This process's start time, as ListedWindow::processStart holds it.
std::string OwnProcessStart();

// Queues (message_queue.cpp).
// Puts a posted message into the queue of the thread; false with the last error when it is full.
bool EnqueueMessage(DWORD threadId, const MSG& message);
void DropMessagesOf(HWND window);
HWND FocusOf(DWORD threadId);
void SetFocusOf(DWORD threadId, HWND window);
// Whether a message's parameters hold pointers that only the sender can read.
bool CarriesPointers(UINT message);

// Across processes (message_inbox.cpp).
// The descriptor other processes write into, opened for the root when this process lists a window.
void OpenInbox(const std::string& listFolder);
// Takes in what other processes wrote; call without holding the lock.
void DrainInbox();
// The inbox's descriptor for waiting, or -1.
int InboxDescriptor();
bool PostToOtherProcess(const ListedWindow& target, UINT message, WPARAM wParam, LPARAM lParam);

// Hooks (message_hooks.cpp): runs the WH_GETMESSAGE chain of the calling thread on a message taken
// from the queue; call without holding the lock.
void RunGetMessageHooks(UINT remove, MSG& message);

// Menus (menus.cpp): destroys the menus a window owns.
void DestroyWindowMenus(HMENU menuBar, HMENU systemMenu);

} // namespace standin::windowing
