// The command list "alias.pgc": the host command names that the alias dialog offers, one per
// line (normally in double quotes), "/" comment lines, and in "alias.pgc" itself include lines
// naming further lists in the program's folder (one level deep).
#include "shortcutpad.h"

#include "resource.h"

#include <mbstring.h>

namespace {

enum class ListLine { Skipped, Include, Name };

// Classifies a trimmed line; an include line gives the text between its first and last double
// quote, a name line its name.
ListLine ClassifyLine(const CString& line, CString& text) {
    if (line.IsEmpty() || line[0] == '/')
        return ListLine::Skipped;
    if (line.Find("#include") >= 0) {
        int first = line.Find('"');
        int last = line.ReverseFind('"');
        text = first >= 0 && last > first ? line.Mid(first + 1, last - first - 1) : CString();
        return ListLine::Include;
    }
    text = line;
    if (line.Find('"') >= 0) {
        // The first and the last character go, whole, wherever the quotes stand.
        const unsigned char* start = reinterpret_cast<const unsigned char*>((LPCTSTR)line);
        const unsigned char* second = _mbsinc(start);
        const unsigned char* last = _mbsdec(start, start + line.GetLength());
        text = last > second ? CString(reinterpret_cast<LPCTSTR>(second), static_cast<int>(last - second))
                             : CString();
    }
    return ListLine::Name;
}

} // namespace

void CShortcutPadApp::LoadCommandList() {
    m_commandFiles.RemoveAll();
    m_commands.RemoveAll();
    m_strPgcPath = GetExeDir() + "alias.pgc";
    m_commandFiles.Add(m_strPgcPath);
    if (::GetFileAttributesA(m_strPgcPath) == INVALID_FILE_ATTRIBUTES) {
        // A missing list is made empty; when that fails, opening it below says so.
        try {
            CFile created(m_strPgcPath, CFile::modeCreate | CFile::modeWrite);
            created.Close();
        } catch (CFileException* e) {
            e->Delete();
        }
    }
    CStdioFile file;
    if (!file.Open(m_strPgcPath, CFile::modeRead | CFile::typeText)) {
        ShowPadMessageWithPath(NULL, IDS_OPEN_FAILED, m_strPgcPath);
        return;
    }
    try {
        CString line, text;
        while (file.ReadString(line)) {
            line.Trim(" \t\r");
            if (ClassifyLine(line, text) == ListLine::Include)
                m_commandFiles.Add(GetExeDir() + text);
        }
        file.Close();
    } catch (CFileException* e) {
        file.Abort();
        ReportFileException(e);
        return;
    }
    for (int i = 0; i < m_commandFiles.GetSize(); ++i) {
        if (!ReadCommandFile(m_commandFiles[i]))
            break;
    }
}

BOOL CShortcutPadApp::ReadCommandFile(LPCTSTR path) {
    CStdioFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeText)) {
        ShowPadMessageWithPath(NULL, IDS_OPEN_FAILED, path);
        return FALSE;
    }
    try {
        CString line, name;
        while (file.ReadString(line)) {
            line.Trim(" \t\r");
            if (ClassifyLine(line, name) == ListLine::Name)
                m_commands.Add(name);
        }
        file.Close();
    } catch (CFileException* e) {
        file.Abort();
        ReportFileException(e);
        return FALSE;
    }
    return TRUE;
}

BOOL AppendCommand(HWND owner, LPCTSTR path, LPCTSTR name) {
    // Opened in place, without truncating: the file must exist.
    CFile file;
    if (!file.Open(path, CFile::modeWrite | CFile::modeNoTruncate)) {
        ShowPadMessageWithPath(owner, IDS_OPEN_FAILED, path);
        return FALSE;
    }
    CString line;
    line.Format("\r\n\"%s\"", name);
    try {
        file.SeekToEnd();
        file.Write((LPCTSTR)line, line.GetLength());
        file.Close();
    } catch (CFileException* e) {
        file.Abort();
        ReportFileException(e);
        return FALSE;
    }
    return TRUE;
}
