// Painting a window: BeginPaint and EndPaint over the graphics layer's window contexts, and icons
// drawn on a context (recorded by the graphics layer, since no pixels of an icon are kept).
#include "gdi_internal.h"

#include <errhandlingapi.h>
#include <winerror.h>
#include <wingdi.h>
#include <winuser_windows.h>
#include <standin/resources.h>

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

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    if (!standin::IsLiveIcon(icon)) {
        SetLastError(ERROR_INVALID_CURSOR_HANDLE);
        return FALSE;
    }
    return standin::detail::RecordIconDrawn(dc, x, y, icon);
}

} // extern "C"
