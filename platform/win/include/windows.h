// The Windows interface as far as the system uses it, implemented by the stand-in layer.
#pragma once

#include <windef.h>
#include <winnls.h>
#include <fileapi.h>
#include <handleapi.h>
#include <winbase.h>
#include <winuser_messagebox.h>
#include <winuser_input.h>
#include <commdlg.h>
#include <winerror.h>
#include <errhandlingapi.h>
#include <libloaderapi.h>
#include <winuser_resources.h>
#include <winuser_styles.h>
#include <winreg.h>
#include <processthreadsapi.h>
#include <shellapi.h>
#include <winuser_windows.h>
#include <winuser_menus.h>
#include <winuser_dialogs.h>
#include <wingdi.h>
