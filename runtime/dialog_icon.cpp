// The library's icon on its dialogs.
#include <toolbelt/dialog_icon.h>

#include <resource.h>

// Sets the application's icon as the dialog's large and small icon, leaving the dialog unchanged
// if none loads.
void SetToolbeltIcon(CWnd& dialog) {
    CWinApp* application = AfxGetApp();
    HICON icon = application ? application->LoadIcon(IDI_TOOLBELT) : NULL;
    if (!icon)
        return;
    dialog.SetIcon(icon, TRUE);
    dialog.SetIcon(icon, FALSE);
}
