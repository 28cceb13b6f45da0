// The posted-message queue of each thread: posting, taking (GetMessage, PeekMessage), dispatching,
// key translation, the quit flag, waiting, and the keyboard focus kept with the queue.
#include "window_internal.h"

#include "standin/windowing.h"

#include <errhandlingapi.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <map>
#include <string>

namespace standin::windowing {
namespace {

// The platform's limit of posted messages waiting in one queue.
constexpr size_t kQueueLimit = 10000;

// What one thread has waiting, created on first use and guarded by StateLock. Posting appends to
// it and signals the descriptor; taking scans from the front and sleeps on the descriptor when
// nothing fits. Quitting is a flag beside the messages, not an entry among them, so posted
// messages that fit are delivered before it.
struct ThreadQueue {
    std::deque<MSG> posted;
    bool quit = false;
    int quitCode = 0;
    HWND focus = nullptr;
    int wake = -1; // an event descriptor, signalled whenever a message arrives
};

std::map<DWORD, ThreadQueue>& Queues() {
    // A std::map keeps references to its elements valid when another thread's queue is added.
    static std::map<DWORD, ThreadQueue> queues;
    return queues;
}

ThreadQueue& QueueOf(DWORD threadId) {
    ThreadQueue& queue = Queues()[threadId];
    // The descriptor is made with the queue, so a thread can be posted to before it has ever read
    // a message. If creation fails, wake stays negative and the next call tries again.
    if (queue.wake < 0)
        queue.wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    return queue;
}

void Signal(ThreadQueue& queue) {
    if (queue.wake >= 0) {
        uint64_t one = 1;
        // Signals add up in the event counter, and one read clears them all. The result can be
        // ignored when the counter is full, since the descriptor is readable then anyway.
        ssize_t written = write(queue.wake, &one, sizeof one);
        (void)written;
    }
}

bool ThreadExists(DWORD threadId) {
    std::error_code ignored;
    // The folder lists the threads of this process, so the id of a thread elsewhere gives false.
    return std::filesystem::exists("/proc/self/task/" + std::to_string(threadId), ignored);
}

bool MatchesWindow(HWND messageWindow, HWND filter) {
    if (filter == nullptr)
        return true;
    // A filter of -1 selects messages posted to the thread itself, which carry no window.
    if (filter == reinterpret_cast<HWND>(-1))
        return messageWindow == nullptr;
    if (messageWindow == filter)
        return true;
    Window* window = FindWindowObject(messageWindow);
    // A message for a child also fits a filter on one of its ancestors. If the message's window no
    // longer exists, there is no parent chain to climb and it does not match.
    for (Window* up = window != nullptr ? FindWindowObject(window->parent) : nullptr; up != nullptr;
         up = FindWindowObject(up->parent)) {
        if (up->handle == filter)
            return true;
    }
    return false;
}

bool MatchesRange(UINT message, UINT low, UINT high) {
    // Both limits at 0 mean no filter. Otherwise the ends count: 0x100 to 0x102 accepts 0x102 and
    // rejects 0x103.
    return (low == 0 && high == 0) || (message >= low && message <= high);
}

// Takes the first waiting message that fits, then runs the hooks on it. WM_QUIT comes when no
// other message fits, when includeQuit is set.
bool TakeMessage(MSG& message, HWND window, UINT low, UINT high, UINT remove, bool includeQuit) {
    // Records from other processes must be moved into the queues first, or the scan below would
    // miss them.
    DrainInbox();
    {
        Guard guard(StateLock());
        ThreadQueue& queue = QueueOf(CurrentThreadId());
        bool found = false;
        // The oldest fitting message wins; those skipped keep their place for a later call with
        // another filter.
        for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
            if (MatchesWindow(it->hwnd, window) && MatchesRange(it->message, low, high)) {
                message = *it;
                if ((remove & PM_REMOVE) != 0)
                    queue.posted.erase(it);
                found = true;
                break;
            }
        }
        if (!found) {
            // The window and range filters are not applied to the quit flag, so WM_QUIT can arrive
            // while messages that do not fit are still waiting.
            if (!includeQuit || !queue.quit)
                return false;
            message =
                MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, MessageTime(), POINT{0, 0}};
            // A look without PM_REMOVE leaves the flag set, so the next call reports WM_QUIT
            // again.
            if ((remove & PM_REMOVE) != 0)
                queue.quit = false;
        }
    }
    // Runs after the lock is released, because a hook procedure is caller's code. Looking without
    // removing runs the hooks too, and they see 0 instead of PM_REMOVE.
    RunGetMessageHooks(remove & PM_REMOVE, message);
    return true;
}

bool HasWaitingMessage() {
    DrainInbox();
    Guard guard(StateLock());
    ThreadQueue& queue = QueueOf(CurrentThreadId());
    return !queue.posted.empty() || queue.quit;
}

// Waits until the thread's queue is signalled or another process writes to the inbox.
bool WaitForSignal(int timeoutMilliseconds) {
    int wake = -1;
    {
        Guard guard(StateLock());
        wake = QueueOf(CurrentThreadId()).wake;
    }
    // The lock is free during the wait, so other threads can post. A message arriving before poll
    // starts is not missed, because its signal stays in the descriptor until read.
    pollfd descriptors[2] = {{wake, POLLIN, 0}, {InboxDescriptor(), POLLIN, 0}};
    int count = descriptors[1].fd >= 0 ? 2 : 1;
    int ready = poll(descriptors, static_cast<nfds_t>(count), timeoutMilliseconds);
    if (ready > 0 && (descriptors[0].revents & POLLIN) != 0) {
        uint64_t value = 0;
        // Resets the counter so that the next wait sleeps. A signal may outlast the message it
        // announced, so callers check the queue again after waking. The inbox is left unread here;
        // DrainInbox empties it.
        ssize_t taken = read(wake, &value, sizeof value);
        (void)taken;
    }
    return ready > 0;
}

// The character a key gives without the shift keys, or 0.
WPARAM CharacterOfKey(WPARAM key) {
    // Letter keys have the codes of capital letters, so key 0x41 gives 0x61, a small a.
    if (key >= 'A' && key <= 'Z')
        return key - 'A' + 'a';
    if ((key >= '0' && key <= '9') || key == ' ')
        return key;
    switch (key) {
    case 0x08: // Backspace
    case 0x09: // Tab
    case 0x0D: // Enter
    case 0x1B: // Escape
        return key;
    default:
        return 0;
    }
}

} // namespace

bool EnqueueMessage(DWORD threadId, const MSG& message) {
    // Takes no lock itself; the caller must hold StateLock.
    ThreadQueue& queue = QueueOf(threadId);
    if (queue.posted.size() >= kQueueLimit) {
        SetLastError(ERROR_NOT_ENOUGH_QUOTA);
        return false;
    }
    queue.posted.push_back(message);
    Signal(queue);
    return true;
}

void DropMessagesOf(HWND window) {
    for (auto& [thread, queue] : Queues())
        std::erase_if(queue.posted, [window](const MSG& message) { return message.hwnd == window; });
}

HWND FocusOf(DWORD threadId) {
    auto& queues = Queues();
    // Uses find instead of QueueOf, so that asking for the focus creates neither a queue nor a
    // descriptor.
    auto found = queues.find(threadId);
    return found != queues.end() ? found->second.focus : nullptr;
}

void SetFocusOf(DWORD threadId, HWND window) { QueueOf(threadId).focus = window; }

// Lists messages whose parameters point to the sender's memory. They can't be posted, since the
// post returns before the receiver reads them and the memory may be gone by then.
bool CarriesPointers(UINT message) {
    switch (message) {
    case WM_CREATE:
    case WM_NCCREATE:
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETMINMAXINFO:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_COPYDATA:
    case WM_NOTIFY:
    case WM_HELP:
    case WM_STYLECHANGING:
    case WM_STYLECHANGED:
    case WM_NCCALCSIZE:
        return true;
    default:
        return false;
    }
}

} // namespace standin::windowing

using namespace standin::windowing;

extern "C" {

BOOL PostThreadMessageA(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    if (CarriesPointers(message)) {
        SetLastError(ERROR_MESSAGE_SYNC_ONLY);
        return FALSE;
    }
    if (threadId != CurrentThreadId() && !ThreadExists(threadId)) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    Guard guard(StateLock());
    MSG posted{nullptr, message, wParam, lParam, MessageTime(), POINT{0, 0}};
    return EnqueueMessage(threadId, posted) ? TRUE : FALSE;
}

BOOL PostMessageA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    if (handle == nullptr)
        return PostThreadMessageA(CurrentThreadId(), message, wParam, lParam);
    if (CarriesPointers(message)) {
        SetLastError(ERROR_MESSAGE_SYNC_ONLY);
        return FALSE;
    }
    // Filled under the lock and used after it is released, so the write to the other process's
    // pipe does not hold up this one.
    ListedWindow entry;
    {
        Guard guard(StateLock());
        if (Window* window = FindWindowObject(handle)) {
            MSG posted{handle, message, wParam, lParam, MessageTime(), POINT{0, 0}};
            return EnqueueMessage(window->threadId, posted) ? TRUE : FALSE;
        }
        if (IsDesktop(handle)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        if (!FindOtherProcessWindow(handle, entry)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
    }
    return PostToOtherProcess(entry, message, wParam, lParam) ? TRUE : FALSE;
}

void PostQuitMessage(int exitCode) {
    Guard guard(StateLock());
    ThreadQueue& queue = QueueOf(CurrentThreadId());
    queue.quit = true;
    // A second call before WM_QUIT is taken replaces the exit code; WM_QUIT still comes once.
    queue.quitCode = exitCode;
    Signal(queue);
}

BOOL PeekMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT remove) {
    if (message == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TakeMessage(*message, window, filterMin, filterMax, remove, true) ? TRUE : FALSE;
}

BOOL GetMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax) {
    if (message == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        // Errors give -1, which is nonzero, so a loop that tests for nonzero alone does not stop
        // on them.
        return -1;
    }
    if (window != nullptr && window != reinterpret_cast<HWND>(-1)) {
        Guard guard(StateLock());
        if (RequireWindow(window) == nullptr)
            return -1;
    }
    while (!TakeMessage(*message, window, filterMin, filterMax, PM_REMOVE, true))
        WaitForSignal(-1);
    // Tested after the hooks have run, so a hook that rewrites the message also decides this
    // result.
    return message->message != WM_QUIT ? TRUE : FALSE;
}

BOOL WaitMessage(void) {
    while (!HasWaitingMessage())
        WaitForSignal(-1);
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* message) {
    if (message == nullptr || message->hwnd == nullptr)
        return 0;
    return SendMessageA(message->hwnd, message->message, message->wParam, message->lParam);
}

BOOL TranslateMessage(const MSG* message) {
    if (message == nullptr)
        return FALSE;
    switch (message->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // The character joins the end of the queue as a message of its own, and the key message is
        // still the caller's to dispatch. Keys without a character also return TRUE.
        if (WPARAM character = CharacterOfKey(message->wParam); character != 0)
            PostMessageA(message->hwnd, message->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, character,
                         message->lParam);
        return TRUE;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return TRUE;
    default:
        return FALSE;
    }
}

} // extern "C"

namespace standin {

size_t PumpWindowMessages() {
    size_t dispatched = 0;
    MSG message{};
    // Passing false for the quit flag leaves WM_QUIT for a later GetMessage or PeekMessage.
    // Characters posted by TranslateMessage are taken by this same loop and counted, so one press
    // of the A key counts as two.
    while (windowing::TakeMessage(message, nullptr, 0, 0, PM_REMOVE, false)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
        ++dispatched;
    }
    return dispatched;
}

bool WaitForPostedMessage(int timeoutMilliseconds) {
    int64_t deadline = windowing::SteadyMilliseconds() + timeoutMilliseconds;
    while (!windowing::HasWaitingMessage()) {
        int left = -1;
        if (timeoutMilliseconds >= 0) {
            // The time left is worked out again after each wake, so early wakes don't extend the
            // wait: with 100 ms allowed and a wake after 30, the next wait is at most 70. A
            // negative timeout waits without limit.
            int64_t remaining = deadline - windowing::SteadyMilliseconds();
            if (remaining <= 0)
                return false;
            left = static_cast<int>(remaining);
        }
        windowing::WaitForSignal(left);
    }
    return true;
}

} // namespace standin
