// What the entry dialogs refuse, so that the editor never writes a line it cannot read back.
#include "entry_dialogs.h"

#include "shortcutpad.h"

BOOL CheckEntryTexts(HWND owner, LPCTSTR name, std::initializer_list<LPCTSTR> otherFields) {
    // The reader trims a line before it looks for the comment mark.
    CString start = name;
    start.TrimLeft(" \t");
    BOOL sound = start.Find(',') < 0 && start.Left(1) != ";";
    for (LPCTSTR field : otherFields)
        sound = sound && CString(field).Find(',') < 0;
    if (!sound)
        ShowPadMessage(owner, CShortcutPadApp::LoadResString(IDS_BAD_CHARACTER), MB_OK);
    return sound;
}
