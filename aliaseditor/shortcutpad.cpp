// The editor's application object: lookups and updates of its tables, its folder and its texts.
#include "shortcutpad.h"

#include "resource.h"

#include <mbstring.h>

// Finds and changes entries in the alias and external-command tables and supplies the program's
// folder, its string-table texts and its message boxes. A change takes two steps: a Find method
// gives the position of the first match, and the matching Set method appends, overwrites or
// removes there. The Set methods leave the changed flags alone, so the caller must set them.
BEGIN_MESSAGE_MAP(CShortcutPadApp, CWinApp)
END_MESSAGE_MAP()

CShortcutPadApp::CShortcutPadApp()
    : m_bCommandsChanged(FALSE), m_bAliasesChanged(FALSE), m_bShellCmdsChanged(FALSE), m_bMergeOnLoad(FALSE),
      m_bConfirmChanges(FALSE) {}

CShortcutPadApp* ShortcutPadApp() { return dynamic_cast<CShortcutPadApp*>(AfxGetApp()); }

// The first match ends the search. With L for LINE at 0 and L for LIST at 1, asking for L and LIST
// gives ALIAS_OTHER_COMMAND and index 0.
int CShortcutPadApp::FindAlias(LPCTSTR alias, LPCTSTR command, int& index) const {
    for (int i = 0; i < m_aliases.GetSize(); ++i) {
        const AliasEntry& entry = m_aliases[i];
        if (entry.alias.CompareNoCase(alias) != 0)
            continue;
        index = i;
        return entry.command.CompareNoCase(command) == 0 ? ALIAS_SAME_COMMAND : ALIAS_OTHER_COMMAND;
    }
    return ALIAS_NOT_FOUND;
}

// Overwriting and removing need an index from a lookup made since the last change, as RemoveAt
// moves later entries down by one and nothing here checks the range.
void CShortcutPadApp::SetAlias(LPCTSTR alias, LPCTSTR command, int mode, int index) {
    AliasEntry entry{alias, command};
    switch (mode) {
    case SET_APPEND:
        m_aliases.Add(entry);
        break;
    case SET_OVERWRITE:
        m_aliases[index] = entry;
        break;
    case SET_REMOVE:
        m_aliases.RemoveAt(index);
        break;
    default:
        break;
    }
}

int CShortcutPadApp::FindShellCmd(LPCTSTR name, int& index) const {
    for (int i = 0; i < m_shellCmds.GetSize(); ++i) {
        if (m_shellCmds[i].name.CompareNoCase(name) == 0) {
            index = i;
            return 1;
        }
    }
    return 0;
}

void CShortcutPadApp::SetShellCmd(LPCTSTR name, LPCTSTR command, LPCTSTR flag, LPCTSTR prompt, int mode,
                                  int index) {
    ShellCmdEntry entry{name, command, flag, prompt};
    switch (mode) {
    case SET_APPEND:
        m_shellCmds.Add(entry);
        break;
    case SET_OVERWRITE:
        m_shellCmds[index] = entry;
        break;
    case SET_REMOVE:
        m_shellCmds.RemoveAt(index);
        break;
    default:
        break;
    }
}

BOOL CShortcutPadApp::IsKnownCommand(LPCTSTR name) const {
    for (int i = 0; i < m_commands.GetSize(); ++i) {
        if (m_commands[i].CompareNoCase(name) == 0)
            return TRUE;
    }
    return FALSE;
}

CString CShortcutPadApp::GetExeDir() {
    char path[MAX_PATH] = "";
    if (::GetModuleFileNameA(NULL, path, MAX_PATH) == 0)
        return CString();
    // Searched character by character: a trail byte may look like a backslash.
    unsigned char* slash = _mbsrchr(reinterpret_cast<unsigned char*>(path), '\\');
    // Cutting after the backslash keeps it, so "C:\Pad\edit.exe" gives "C:\Pad\" and a file name
    // can be appended directly.
    if (slash != NULL)
        slash[1] = '\0';
    return CString(path);
}

CString CShortcutPadApp::LoadResString(UINT id) {
    // The program's own table, whatever name its file was given.
    char text[2048] = "";
    ::LoadStringA(AfxGetResourceHandle(), id, text, sizeof text);
    return CString(text);
}

int ShowPadMessage(HWND owner, LPCTSTR text, UINT type) {
    return ::MessageBoxA(owner, text, CShortcutPadApp::LoadResString(IDS_CAPTION), type);
}

void ShowPadMessageWithPath(HWND owner, UINT id, LPCTSTR path) {
    CString text;
    // Nothing is put between the two parts, so any space or line break must be in the string
    // itself.
    text.Format("%s%s", (LPCTSTR)CShortcutPadApp::LoadResString(id), path);
    ShowPadMessage(owner, text, MB_OK);
}

// Takes over the exception, so the caller must not use or delete e afterwards.
void ReportFileException(CFileException* e) {
    e->ReportError();
    e->Delete();
}
