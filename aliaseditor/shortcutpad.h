// ShortcutPad, the editor of the host's command aliases: its application object holds the alias
// and external-command tables, the known host commands and the paths of the files it edits; the
// dialogs reach it through ShortcutPadApp() and change the tables through its operations.
#pragma once

#include <afxwin.h>
#include <afxcoll.h>
#include <afxtempl.h>

// One command alias: a short name the host's command line expands to a host command.
struct AliasEntry {
    CString alias;
    CString command; // without the "*" that marks it in the file
};

// One external command: a name that runs an operating-system command.
struct ShellCmdEntry {
    CString name;
    CString command;
    CString flag;   // normally "0" to "15"; kept as text
    CString prompt; // without the "*" that marks it in the file; may be empty
};

typedef CArray<AliasEntry, const AliasEntry&> CAliasArray;
typedef CArray<ShellCmdEntry, const ShellCmdEntry&> CShellCmdArray;

// What SetAlias and SetShellCmd do with an entry.
enum { SET_APPEND = 0, SET_OVERWRITE = 1, SET_REMOVE = 2 };

// Results of FindAlias.
enum { ALIAS_NOT_FOUND = 0, ALIAS_SAME_COMMAND = 1, ALIAS_OTHER_COMMAND = 2 };

class CShortcutPadApp : public CWinApp {
public:
    CShortcutPadApp();

    // Loads the command list and "vorl.pgp" from the program's folder and runs the main dialog;
    // always FALSE, so the program ends when it returns.
    BOOL InitInstance() override;

    // Names compare without regard to letter case, two-byte characters as units. The first entry
    // with the alias decides: 1 when its command is equal too, else 2; index is its position.
    // 0 (index untouched) when no entry has the alias.
    int FindAlias(LPCTSTR alias, LPCTSTR command, int& index) const;
    // SET_APPEND (index ignored), SET_OVERWRITE or SET_REMOVE at index; other modes do nothing.
    void SetAlias(LPCTSTR alias, LPCTSTR command, int mode, int index);
    // 1 and the position of the first entry with the name, else 0 with index untouched.
    int FindShellCmd(LPCTSTR name, int& index) const;
    void SetShellCmd(LPCTSTR name, LPCTSTR command, LPCTSTR flag, LPCTSTR prompt, int mode, int index);
    BOOL IsKnownCommand(LPCTSTR name) const;

    // The alias file. LoadPgpFile reads the whole file or nothing: on success it replaces the
    // tables (merges into them while m_bMergeOnLoad is set); on failure it has told the user why
    // and the tables are as they were. An empty path means "vorl.pgp" in the program's folder,
    // which then becomes m_strPgpPath.
    BOOL LoadPgpFile(LPCTSTR path);
    // Writes both tables to path as a whole (the old file stays until the new one is complete),
    // clears the changed flags and says so; on failure it says why and the flags stay.
    // owner owns the message boxes.
    BOOL WritePgpFile(LPCTSTR path, HWND owner);

    // The command list "alias.pgc" in the program's folder and the files it includes.
    void LoadCommandList();
    BOOL ReadCommandFile(LPCTSTR path);

    // The program's folder with a trailing backslash.
    static CString GetExeDir();
    // A text of the program's string table; empty when the id is missing.
    static CString LoadResString(UINT id);

    CAliasArray m_aliases;
    CShellCmdArray m_shellCmds;
    CStringArray m_commands;     // known host command names, in the order read
    CStringArray m_commandFiles; // "alias.pgc" first, then the files it includes
    BOOL m_bCommandsChanged;     // set while a new name is appended to the command list
    BOOL m_bAliasesChanged;
    BOOL m_bShellCmdsChanged;
    BOOL m_bMergeOnLoad; // set only while an import runs
    BOOL m_bConfirmChanges;
    CString m_strPgpPath;
    CString m_strPgcPath;

    DECLARE_MESSAGE_MAP()
};

// The running editor's application object; NULL when the current application is not the editor.
CShortcutPadApp* ShortcutPadApp();

// A message box of the editor: caption string 107, owned by owner (NULL: none).
int ShowPadMessage(HWND owner, LPCTSTR text, UINT type);

// The same with string id followed directly by a path, and an OK button.
void ShowPadMessageWithPath(HWND owner, UINT id, LPCTSTR path);
// Shows the framework's message for a file error and deletes the exception.
void ReportFileException(CFileException* e);

// Appends "\r\n\"name\"" to the end of an existing command list; FALSE after telling the user why.
BOOL AppendCommand(HWND owner, LPCTSTR path, LPCTSTR name);

// The registered message "AliasEditMSG" that tells the host to reload its aliases.
extern const UINT g_aliasEditMsg;

// Posts g_aliasEditMsg (wParam 100, lParam 100) to every top-level window of class
// "VORLApplicationWindow" whose title contains "2009".
void NotifyHostWindows();
