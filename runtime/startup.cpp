// The module objects and the application object, built in this order when the library is loaded
// (after the tables of the command families, see startup_order.h) and destroyed in reverse.
#include <toolbelt/module_handle.h>
#include <toolbelt/startup_order.h>

// Loads the resource module into g_hResModule, and frees it when the library leaves.
CLibraryLoader g_library TOOLBELT_MODULE_OBJECTS;

BEGIN_MESSAGE_MAP(CToolbeltApp, CWinApp)
END_MESSAGE_MAP()

CToolbeltApp theApp TOOLBELT_APPLICATION;
