// The framework's control container for embedded controls. No embedded controls exist here, so
// enabling the container changes nothing.
#pragma once

#include <afxwin.h>

inline void AfxEnableControlContainer() {}
