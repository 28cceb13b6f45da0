// State shared by the whole library: what the host gave at start-up, and the pick-cancel flag of
// the dialogs with a pick button.
#include <toolbelt/module_handle.h>

HWND g_hwndMain = NULL;
char g_appName[512] = "";
bool g_pickAborted = false;
