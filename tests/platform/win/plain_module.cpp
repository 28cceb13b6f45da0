// A module without resources or DllMain. It links the platform layer, so the loader finds the
// layer's functions through it: GetProcAddress must not.
#include <windows.h>

extern "C" __attribute__((visibility("default"))) DWORD PlainLastError() { return GetLastError(); }
