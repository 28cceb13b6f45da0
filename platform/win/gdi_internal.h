// The graphics layer's record of icons drawn, for the painting calls (private to the Windows layer).
#pragma once

#include <windef.h>

namespace standin::detail {

// Records an icon drawn on an open device context; FALSE with the last error set when dc is not open.
BOOL RecordIconDrawn(HDC dc, int x, int y, HICON icon);

} // namespace standin::detail
