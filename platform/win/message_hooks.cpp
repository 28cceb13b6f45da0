// Hooks on the messages taken from a thread's queue (WH_GETMESSAGE).
#include "window_internal.h"

#include <errhandlingapi.h>

#include <algorithm>

namespace standin::windowing {
namespace {

// Keeps one chain of hook procedures for the process and runs it on messages as they are taken
// from a queue. Installing puts a hook at the front, so the newest runs first, and it decides
// whether older ones run by passing its handle to CallNextHookEx. StateLock guards the chain
// during lookups and changes, but is released before a procedure is called.
struct Hook {
    HHOOK handle;
    HOOKPROC procedure;
    DWORD threadId; // 0: every thread of the process
};

struct HookChain {
    std::vector<Hook> hooks; // the most recent first
    uintptr_t lastHandle = 0;
};

HookChain& Chain() {
    static HookChain chain;
    return chain;
}

bool AppliesHere(const Hook& hook) { return hook.threadId == 0 || hook.threadId == CurrentThreadId(); }

// The first hook of the calling thread after position start of the chain.
HOOKPROC NextProcedure(size_t start) {
    auto& hooks = Chain().hooks;
    for (size_t i = start; i < hooks.size(); ++i) {
        if (AppliesHere(hooks[i]))
            return hooks[i].procedure;
    }
    return nullptr;
}

} // namespace

void RunGetMessageHooks(UINT remove, MSG& message) {
    HOOKPROC procedure = nullptr;
    {
        Guard guard(StateLock());
        procedure = NextProcedure(0);
    }
    // The message is passed by address, so a change made by the hook reaches whoever is taking the
    // message.
    if (procedure != nullptr)
        procedure(HC_ACTION, remove, reinterpret_cast<LPARAM>(&message));
}

} // namespace standin::windowing

using namespace standin::windowing;

extern "C" {

HHOOK SetWindowsHookExA(int hookType, HOOKPROC procedure, HINSTANCE, DWORD threadId) {
    if (hookType != WH_GETMESSAGE) {
        SetLastError(ERROR_INVALID_HOOK_FILTER);
        return nullptr;
    }
    if (procedure == nullptr) {
        SetLastError(ERROR_INVALID_FILTER_PROC);
        return nullptr;
    }
    if (threadId != 0 && threadId != CurrentThreadId()) {
        // Hooks on other threads of the process are not provided.
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Guard guard(StateLock());
    HookChain& chain = Chain();
    // The counter rises before use, so the first handle is 0x70001, and a removed hook's handle is
    // not given out again.
    HHOOK handle = reinterpret_cast<HHOOK>(0x70000 + ++chain.lastHandle);
    chain.hooks.insert(chain.hooks.begin(), Hook{handle, procedure, threadId});
    return handle;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
    HOOKPROC procedure = nullptr;
    {
        Guard guard(StateLock());
        auto& hooks = Chain().hooks;
        auto current =
            std::find_if(hooks.begin(), hooks.end(), [hook](const Hook& h) { return h.handle == hook; });
        // A hook that was removed while its procedure ran has no position left, so the chain ends
        // here with 0.
        if (current == hooks.end())
            return 0;
        // The search starts one past the caller's own position and skips hooks meant for other
        // threads.
        procedure = NextProcedure(static_cast<size_t>(current - hooks.begin()) + 1);
    }
    return procedure != nullptr ? procedure(code, wParam, lParam) : 0;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
    Guard guard(StateLock());
    auto& hooks = Chain().hooks;
    auto removed = std::erase_if(hooks, [hook](const Hook& h) { return h.handle == hook; });
    if (removed == 0) {
        SetLastError(ERROR_INVALID_HOOK_HANDLE);
        return FALSE;
    }
    return TRUE;
}

} // extern "C"
