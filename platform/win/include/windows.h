// The Windows interface as far as the system uses it, implemented by the stand-in layer.
#pragma once

#include <windef.h>
#include <winnls.h>
#include <winuser_messagebox.h>
#include <winuser_input.h>
#include <commdlg.h>
