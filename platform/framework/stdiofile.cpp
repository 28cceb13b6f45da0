// CStdioFile: files read and written through the C runtime's streams, in text mode unless binary.
#include <afxwin.h>
#include <crtfile.h>

#include "afximpl.h"

#include <cstring>
#include <string>

namespace {

// The C runtime mode that the open flags stand for, as the platform derives it: creating without
// truncating and writing without creating append; "+" where reading and writing are both wanted.
std::string StreamModeOf(UINT flags) {
    std::string mode;
    // modeCreate is tested first, so it decides between "w" and "a" even when modeWrite is also
    // set. Thus modeCreate with modeWrite gives "wt", and modeWrite alone gives "at".
    if (flags & CFile::modeCreate)
        mode = (flags & CFile::modeNoTruncate) ? "a" : "w";
    else if (flags & CFile::modeWrite)
        mode = "a";
    else
        mode = "r";
    // "r" gains the plus only from modeReadWrite, while "w" and "a" gain it whenever modeWrite is
    // absent. So modeReadWrite alone gives "r+t", and with modeCreate it gives "w+t".
    if ((mode == "r" && (flags & CFile::modeReadWrite)) || (mode != "r" && !(flags & CFile::modeWrite)))
        mode += '+';
    mode += (flags & CFile::typeBinary) ? 'b' : 't';
    return mode;
}

} // namespace

CStdioFile::CStdioFile() : m_pStream(NULL) {}

CStdioFile::CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags) : m_pStream(NULL) {
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

// Goes through Abort and not Close, because Close can throw; a caller who must learn of a failed
// final write has to call Close itself.
CStdioFile::~CStdioFile() {
    if (m_pStream != NULL && m_bCloseOnDelete)
        Abort();
}

BOOL CStdioFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    // The fields are cleared before the attempt, so a failed open leaves the object in its closed
    // state.
    m_pStream = NULL;
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();

    std::string mode = StreamModeOf(nOpenFlags);
    // Appending without modeCreate opens an existing file only, as the platform's open does.
    bool mustExist = !(nOpenFlags & modeCreate);
    // An "a" mode would create a missing file, so existence is checked first; the "r" modes fail
    // by themselves.
    if (mustExist && mode[0] == 'a' && ::GetFileAttributesA(lpszFileName) == INVALID_FILE_ATTRIBUTES) {
        // GetFileAttributes has set the error: a missing file or a missing folder.
    } else {
        m_pStream = crt_fopen(lpszFileName, mode.c_str());
    }
    if (m_pStream == NULL) {
        if (pError) {
            pError->m_lOsError = static_cast<LONG>(::GetLastError());
            pError->m_cause = CFileException::OsErrorToException(pError->m_lOsError);
            pError->m_strFileName = lpszFileName;
        }
        return FALSE;
    }
    // The stream does the input and output; the handle only marks the file as open.
    m_hFile = reinterpret_cast<HANDLE>(m_pStream);
    m_bCloseOnDelete = TRUE;
    m_strFileName = afximpl::FullPathOf(lpszFileName).c_str();
    return TRUE;
}

// Returns FALSE only when nothing was left to read: an empty line gives TRUE with an empty string,
// and so does a last line without a newline give TRUE with its text.
BOOL CStdioFile::ReadString(CString& rString) {
    OpenStream();
    std::string line;
    bool readAny = false;
    char piece[256];
    // A piece holds at most 255 characters, so a line of 300 arrives as 255, then 45 and the
    // newline; a piece without a newline means the line goes on.
    while (crt_fgets(piece, sizeof piece, m_pStream) != NULL) {
        readAny = true;
        size_t length = std::strlen(piece);
        line.append(piece, length);
        if (length > 0 && piece[length - 1] == '\n')
            break;
    }
    if (crt_ferror(m_pStream)) {
        // The stream's error flag stays set until cleared, and would make the next successful read
        // look failed.
        crt_clearerr(m_pStream);
        ThrowStreamError(CFileException::generic);
    }
    // Only the newline is removed; a carriage return that the stream delivers before it, as in
    // binary mode, stays in the string.
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    rString = line.c_str();
    return readAny;
}

// Unlike the CString overload, this keeps the newline, and nMax counts the terminator: 10 reads at
// most 9 characters. NULL without a stream error means the end of the file.
LPTSTR CStdioFile::ReadString(LPTSTR lpsz, UINT nMax) {
    OpenStream();
    LPTSTR result = crt_fgets(lpsz, static_cast<int>(nMax), m_pStream);
    if (result == NULL && crt_ferror(m_pStream))
        ThrowStreamError(CFileException::generic);
    return result;
}

void CStdioFile::WriteString(LPCTSTR lpsz) {
    OpenStream();
    // No newline is added. The stream buffers output, so a full disk may show only in Flush or
    // Close.
    if (crt_fputs(lpsz, m_pStream) == EOF)
        ThrowStreamError(CFileException::diskFull);
}

UINT CStdioFile::Read(void* lpBuf, UINT nCount) {
    OpenStream();
    size_t read = crt_fread(lpBuf, 1, nCount, m_pStream);
    // A short count alone is the normal end of the file; only the error flag makes it a failure.
    if (read < nCount && crt_ferror(m_pStream))
        ThrowStreamError(CFileException::generic);
    return static_cast<UINT>(read);
}

void CStdioFile::Write(const void* lpBuf, UINT nCount) {
    OpenStream();
    if (crt_fwrite(lpBuf, 1, nCount, m_pStream) != nCount)
        ThrowStreamError(CFileException::diskFull);
}

LONG CStdioFile::Seek(LONG lOff, UINT nFrom) {
    OpenStream();
    if (crt_fseek(m_pStream, lOff, static_cast<int>(nFrom)) != 0)
        ThrowStreamError(CFileException::badSeek);
    return static_cast<LONG>(crt_ftell(m_pStream));
}

DWORD CStdioFile::GetPosition() const {
    OpenStream();
    long position = crt_ftell(m_pStream);
    if (position < 0)
        ThrowStreamError(CFileException::invalidFile);
    return static_cast<DWORD>(position);
}

DWORD CStdioFile::GetLength() const {
    OpenStream();
    // The length is found by moving to the end and back: at position 10 of a 250-byte file this
    // returns 250 and leaves the position at 10.
    long position = crt_ftell(m_pStream);
    if (position < 0 || crt_fseek(m_pStream, 0, SEEK_END) != 0)
        ThrowStreamError(CFileException::badSeek);
    long length = crt_ftell(m_pStream);
    if (length < 0 || crt_fseek(m_pStream, position, SEEK_SET) != 0)
        ThrowStreamError(CFileException::badSeek);
    return static_cast<DWORD>(length);
}

void CStdioFile::Flush() {
    // A file that is not open is accepted here and in Close, while reading, writing and seeking go
    // through OpenStream.
    if (m_pStream != NULL && crt_fflush(m_pStream) != 0)
        ThrowStreamError(CFileException::diskFull);
}

void CStdioFile::Close() {
    int result = m_pStream != NULL ? crt_fclose(m_pStream) : 0;
    // The error and the name are saved before the reset, which empties m_strFileName. The reset
    // comes before the throw because the stream is gone even when fclose fails.
    LONG error = static_cast<LONG>(::GetLastError());
    CString name = m_strFileName;
    m_pStream = NULL;
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
    if (result != 0)
        AfxThrowFileException(CFileException::diskFull, error, name);
}

void CStdioFile::Abort() {
    // The result of closing is ignored, so data lost in the last flush goes unreported.
    if (m_pStream != NULL && m_bCloseOnDelete)
        crt_fclose(m_pStream);
    m_pStream = NULL;
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

CRT_FILE* CStdioFile::OpenStream() const {
    // Callers ignore the result and use m_pStream directly, so they rely on FailUsage not
    // returning.
    if (m_pStream == NULL)
        afximpl::FailUsage("CStdioFile: the file is not open");
    return m_pStream;
}

void CStdioFile::ThrowStreamError(int cause) const {
    AfxThrowFileException(cause, static_cast<LONG>(::GetLastError()), m_strFileName);
}
