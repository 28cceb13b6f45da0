// CFileFind: file search on FindFirstFile and FindNextFile, one file ahead, as the platform's
// class walks: FindNextFile steps to the file read ahead and reads the next one.
#include <afxwin.h>

#include "afximpl.h"
#include "standin/paths.h"

#include <cstring>

CFileFind::CFileFind() : m_hContext(NULL), m_bHasNext(FALSE), m_bHasFound(FALSE), m_next(), m_found() {}

CFileFind::~CFileFind() { Close(); }

BOOL CFileFind::FindFile(LPCTSTR pstrName, DWORD) {
    Close();
    if (pstrName == NULL)
        pstrName = "*.*";
    HANDLE context = ::FindFirstFileA(pstrName, &m_next);
    if (context == INVALID_HANDLE_VALUE)
        return FALSE;
    m_hContext = context;
    m_bHasNext = TRUE;

    // The root is the full path of the pattern up to its last separator.
    std::string root = afximpl::FullPathOf(pstrName);
    size_t separator = standin::FindLastSeparator(root);
    if (separator != std::string::npos)
        root.resize(separator);
    m_strRoot = root.c_str();
    return TRUE;
}

BOOL CFileFind::FindNextFile() {
    if (m_hContext == NULL || !m_bHasNext)
        return FALSE;
    m_found = m_next;
    m_bHasFound = TRUE;
    m_bHasNext = ::FindNextFileA(m_hContext, &m_next);
    return m_bHasNext;
}

void CFileFind::Close() {
    if (m_hContext != NULL)
        ::FindClose(m_hContext);
    m_hContext = NULL;
    m_bHasNext = FALSE;
    m_bHasFound = FALSE;
    m_strRoot.Empty();
}

const WIN32_FIND_DATAA& CFileFind::Found() const {
    if (!m_bHasFound)
        afximpl::FailUsage("CFileFind: FindNextFile must find a file before it is looked at");
    return m_found;
}

CString CFileFind::GetFileName() const { return CString(Found().cFileName); }

// The root never ends with a separator ("Z:" for the top folder).
CString CFileFind::GetFilePath() const { return GetRoot() + '\\' + GetFileName(); }

CString CFileFind::GetFileTitle() const {
    return afximpl::ToCString(afximpl::FileTitleOf(Found().cFileName));
}

CString CFileFind::GetRoot() const {
    Found();
    return m_strRoot;
}

DWORD CFileFind::GetLength() const { return Found().nFileSizeLow; }

BOOL CFileFind::MatchesMask(DWORD dwMask) const { return (Found().dwFileAttributes & dwMask) != 0; }

BOOL CFileFind::IsDots() const {
    return IsDirectory() &&
           (std::strcmp(m_found.cFileName, ".") == 0 || std::strcmp(m_found.cFileName, "..") == 0);
}
