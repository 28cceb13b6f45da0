// Painting a window: BeginPaint and EndPaint over the graphics layer's window contexts.
#include <errhandlingapi.h>
#include <wingdi.h>
#include <winuser_windows.h>

extern "C" {

HDC BeginPaint(HWND window, LPPAINTSTRUCT paint) {
    if (paint == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    PAINTSTRUCT begun{};
    if (!GetClientRect(window, &begun.rcPaint))
        return nullptr;
    begun.hdc = GetDC(window);
    if (begun.hdc == nullptr)
        return nullptr;
    *paint = begun;
    return begun.hdc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
    if (paint == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return ReleaseDC(window, paint->hdc) == 1 ? TRUE : FALSE;
}

} // extern "C"
