// The library's icon on its dialogs.
#pragma once

#include <afxwin.h>

// Sets icon 218 of the library's resources, loaded through the application object, as the big and
// the small icon of the dialog; a dialog without it keeps the default icon.
void SetToolbeltIcon(CWnd& dialog);
