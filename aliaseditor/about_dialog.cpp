// The about box: the program's name and icon, nothing to handle.
#include "entry_dialogs.h"

CAboutDlg::CAboutDlg() : CDialog(IDD) {}
