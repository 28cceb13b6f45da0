// The framework as the system's code includes it: the core classes, the application object, the
// module state and the framework's message box.
#pragma once

#include <afx.h>
#include <afxwinapp.h>
