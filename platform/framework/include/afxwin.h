// The framework as the system's code includes it: the core classes, the application object, the
// module state and the framework's message box.
#pragma once

#include <afx.h>
#include <afxwinapp.h>
// Windows and their device contexts, dialogs and their data exchange, and the standard controls.
#include <afxwnd_.h>
#include <afxdc_.h>
#include <afxdlg_.h>
#include <afxctrl_.h>
