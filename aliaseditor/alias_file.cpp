// The alias file "vorl.pgp": comment lines (";"), external-command lines
// "NAME,command,flag,*prompt," and alias lines "ALIAS,*command", in the ANSI code page with CR LF
// line ends.
#include "shortcutpad.h"

#include "resource.h"

namespace {

const char kBlanks[] = " \t\r";

// The fields of text from left to right: before each field the rest is trimmed on both sides,
// and the field runs up to the next comma (keeping white space just before it); the last field
// is the trimmed rest.
void SplitFields(CString rest, CStringArray& fields) {
    for (;;) {
        rest.Trim(kBlanks);
        int comma = rest.Find(',');
        if (comma < 0) {
            fields.Add(rest);
            return;
        }
        fields.Add(rest.Left(comma));
        rest = rest.Mid(comma + 1);
    }
}

enum class LineKind { Skipped, Alias, ShellCmd, Bad };

// Classifies a trimmed line and gives its entry. The text after the last comma decides: an
// alias line when it starts with "*", else an external-command line whose text after the last
// comma is dropped.
LineKind ParseLine(const CString& line, AliasEntry& alias, ShellCmdEntry& shellCmd) {
    if (line.IsEmpty() || line[0] == ';')
        return LineKind::Skipped;
    int lastComma = line.ReverseFind(',');
    if (lastComma < 0)
        return LineKind::Bad;
    CString after = line.Mid(lastComma + 1);
    after.Trim(kBlanks);
    CStringArray fields;
    if (!after.IsEmpty() && after[0] == '*') {
        SplitFields(line, fields);
        if (fields.GetSize() != 2)
            return LineKind::Bad;
        alias.alias = fields[0];
        alias.command = fields[1].Mid(1);
        return LineKind::Alias;
    }
    SplitFields(line.Left(lastComma), fields);
    if (fields.GetSize() != 4)
        return LineKind::Bad;
    shellCmd.name = fields[0];
    shellCmd.command = fields[1];
    shellCmd.flag = fields[2];
    shellCmd.prompt = !fields[3].IsEmpty() && fields[3][0] == '*' ? fields[3].Mid(1) : CString();
    return LineKind::ShellCmd;
}

// Merging overwrites the first entry of the same name (its position stays, its name takes the
// letter case of the file); otherwise, and when nothing has the name, the entry is appended.
void StoreAlias(CAliasArray& table, const AliasEntry& entry, BOOL merge) {
    if (merge) {
        for (int i = 0; i < table.GetSize(); ++i) {
            if (table[i].alias.CompareNoCase(entry.alias) == 0) {
                table[i] = entry;
                return;
            }
        }
    }
    table.Add(entry);
}

void StoreShellCmd(CShellCmdArray& table, const ShellCmdEntry& entry, BOOL merge) {
    if (merge) {
        for (int i = 0; i < table.GetSize(); ++i) {
            if (table[i].name.CompareNoCase(entry.name) == 0) {
                table[i] = entry;
                return;
            }
        }
    }
    table.Add(entry);
}

} // namespace

BOOL CShortcutPadApp::LoadPgpFile(LPCTSTR path) {
    CString filePath = path;
    if (filePath.IsEmpty()) {
        filePath = GetExeDir() + "vorl.pgp";
        m_strPgpPath = filePath;
    }
    // The file is read into copies, so that a file that cannot be read to its end changes nothing.
    CAliasArray aliases;
    CShellCmdArray shellCmds;
    if (m_bMergeOnLoad) {
        aliases.Copy(m_aliases);
        shellCmds.Copy(m_shellCmds);
    }
    CStdioFile file;
    if (!file.Open(filePath, CFile::modeRead | CFile::typeText)) {
        ShowPadMessageWithPath(NULL, IDS_OPEN_FAILED, filePath);
        return FALSE;
    }
    try {
        CString line;
        while (file.ReadString(line)) {
            line.Trim(kBlanks);
            AliasEntry alias;
            ShellCmdEntry shellCmd;
            switch (ParseLine(line, alias, shellCmd)) {
            case LineKind::Skipped:
                break;
            case LineKind::Alias:
                StoreAlias(aliases, alias, m_bMergeOnLoad);
                break;
            case LineKind::ShellCmd:
                StoreShellCmd(shellCmds, shellCmd, m_bMergeOnLoad);
                break;
            case LineKind::Bad:
                file.Close();
                ShowPadMessageWithPath(NULL, IDS_BAD_FILE, filePath);
                return FALSE;
            }
        }
        file.Close();
    } catch (CFileException* e) {
        file.Abort();
        ReportFileException(e);
        return FALSE;
    }
    m_aliases.Copy(aliases);
    m_shellCmds.Copy(shellCmds);
    m_aliases.FreeExtra();
    m_shellCmds.FreeExtra();
    return TRUE;
}

BOOL CShortcutPadApp::WritePgpFile(LPCTSTR path, HWND owner) {
    CString text = "; [Operating System Commands]\n\n";
    for (int i = 0; i < m_shellCmds.GetSize(); ++i) {
        const ShellCmdEntry& entry = m_shellCmds[i];
        text.AppendFormat("%s,%s,%s,*%s,\n", (LPCTSTR)entry.name, (LPCTSTR)entry.command, (LPCTSTR)entry.flag,
                          (LPCTSTR)entry.prompt);
    }
    text += "\n; [VORL Command Aliases]\n\n";
    for (int i = 0; i < m_aliases.GetSize(); ++i)
        text.AppendFormat("%s,*%s\n", (LPCTSTR)m_aliases[i].alias, (LPCTSTR)m_aliases[i].command);

    // A file created for writing takes the place of the old one only when it is closed complete.
    CStdioFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText)) {
        ShowPadMessageWithPath(owner, IDS_OPEN_FAILED, path);
        return FALSE;
    }
    try {
        file.WriteString(text);
        file.Close();
    } catch (CFileException* e) {
        file.Abort();
        ReportFileException(e);
        return FALSE;
    }
    m_bAliasesChanged = FALSE;
    m_bShellCmdsChanged = FALSE;
    ShowPadMessage(owner, LoadResString(IDS_SAVED), MB_OK);
    return TRUE;
}
