// GetAsyncKeyState and GetKeyState, answered from the key actions of the user stream.
#include <winuser_input.h>

#include "standin/user_stream.h"

namespace {

constexpr SHORT kDown = static_cast<SHORT>(0x8000);

} // namespace

extern "C" SHORT GetAsyncKeyState(int key) {
    standin::KeyState state = standin::UserStream::Get().QueryKey(key, true);
    return static_cast<SHORT>((state.down ? kDown : 0) | (state.pressed ? 1 : 0));
}

extern "C" SHORT GetKeyState(int key) {
    standin::KeyState state = standin::UserStream::Get().QueryKey(key, false);
    return static_cast<SHORT>((state.down ? kDown : 0) | (state.toggled ? 1 : 0));
}
