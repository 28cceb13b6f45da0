// Exceptions, the file exception with its causes and messages, and CFile on the Windows file calls.
#include <afxwin.h>

#include "afximpl.h"
#include "standin/codepage.h"

#include <cstring>
#include <string>

namespace {

// The message of each cause, "%1" standing for the file name.
const char* const kCauseMessages[] = {
    "没有发生错误。",                   // none
    "访问 %1 时发生未知错误。",         // generic
    "找不到 %1。",                      // fileNotFound
    "%1 包含无效的路径。",              // badPath
    "打开的文件太多，无法打开 %1。",    // tooManyOpenFiles
    "拒绝访问 %1。",                    // accessDenied
    "与 %1 关联的文件句柄无效。",       // invalidFile
    "%1 是当前目录，不能删除。",        // removeCurrentDir
    "目录已满，无法创建 %1。",          // directoryFull
    "在 %1 上定位失败。",               // badSeek
    "访问 %1 时发生硬件输入输出错误。", // hardIO
    "访问 %1 时发生共享冲突。",         // sharingViolation
    "访问 %1 时发生锁定冲突。",         // lockViolation
    "访问 %1 时磁盘已满。",             // diskFull
    "试图越过 %1 的结尾进行访问。",     // endOfFile
};
// Takes the place of %1 when the exception carries no file name.
const char kUnnamedFile[] = "未命名文件";
const char kNoErrorMessage[] = "没有可用的错误信息。";

struct OsErrorCause {
    LONG error;
    int cause;
};

// Several system errors share one cause, so the cause alone does not tell them apart: a file that
// already exists is reported as accessDenied, for example. A number not in the table becomes
// generic in OsErrorToException.
const OsErrorCause kOsErrorCauses[] = {
    {NO_ERROR, CFileException::none},
    {ERROR_FILE_NOT_FOUND, CFileException::fileNotFound},
    {ERROR_PATH_NOT_FOUND, CFileException::badPath},
    {ERROR_INVALID_NAME, CFileException::badPath},
    {ERROR_BAD_PATHNAME, CFileException::badPath},
    {ERROR_FILENAME_EXCED_RANGE, CFileException::badPath},
    {ERROR_TOO_MANY_OPEN_FILES, CFileException::tooManyOpenFiles},
    {ERROR_ACCESS_DENIED, CFileException::accessDenied},
    {ERROR_FILE_EXISTS, CFileException::accessDenied},
    {ERROR_ALREADY_EXISTS, CFileException::accessDenied},
    {ERROR_DIRECTORY, CFileException::accessDenied},
    {ERROR_INVALID_HANDLE, CFileException::invalidFile},
    {ERROR_NEGATIVE_SEEK, CFileException::badSeek},
    {ERROR_READ_FAULT, CFileException::hardIO},
    {ERROR_WRITE_FAULT, CFileException::hardIO},
    {ERROR_SHARING_VIOLATION, CFileException::sharingViolation},
    {ERROR_DISK_FULL, CFileException::diskFull},
    {ERROR_HANDLE_EOF, CFileException::endOfFile},
};

DWORD AccessOf(UINT flags) {
    // Reading is the default, used when neither write bit is set.
    switch (flags & (CFile::modeWrite | CFile::modeReadWrite)) {
    case CFile::modeWrite:
        return GENERIC_WRITE;
    case CFile::modeReadWrite:
        return GENERIC_READ | GENERIC_WRITE;
    default:
        return GENERIC_READ;
    }
}

DWORD ShareModeOf(UINT flags) {
    // The flags name what others are denied, while Windows wants what they are allowed, so the
    // meaning turns around: shareDenyWrite gives FILE_SHARE_READ. The default 0 lets nobody else
    // open the file.
    switch (flags & 0x70) {
    case CFile::shareDenyWrite:
        return FILE_SHARE_READ;
    case CFile::shareDenyRead:
        return FILE_SHARE_WRITE;
    case CFile::shareDenyNone:
        return FILE_SHARE_READ | FILE_SHARE_WRITE;
    default: // shareCompat, shareExclusive
        return 0;
    }
}

DWORD CreationOf(UINT flags) {
    // modeCreate alone empties an existing file; with modeNoTruncate its contents stay and a
    // missing file is created. Without modeCreate the file must exist, and modeNoTruncate has no
    // effect.
    if (flags & CFile::modeCreate)
        return (flags & CFile::modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    return OPEN_EXISTING;
}

} // namespace

void CException::Delete() {
    // Only objects marked for it are freed, so handlers can call Delete on each exception they
    // catch. The object must not be used afterwards.
    if (m_bAutoDelete)
        delete this;
}

// The base class has no message: it clears the outputs it was given and returns FALSE, which sends
// ReportError on to its other choices.
BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) {
    if (pnHelpContext)
        *pnHelpContext = 0;
    if (lpszError && nMaxError > 0)
        *lpszError = '\0';
    return FALSE;
}

int CException::ReportError(UINT nType, UINT nMessageID) {
    char message[1024];
    UINT helpContext = 0;
    // The exception's own message comes first, then the caller's nMessageID, and last the fixed
    // text.
    if (GetErrorMessage(message, sizeof message, &helpContext))
        return AfxMessageBox(message, nType, helpContext);
    if (nMessageID != 0)
        return AfxMessageBox(nMessageID, nType, helpContext);
    return AfxMessageBox(kNoErrorMessage, nType, helpContext);
}

CFileException::CFileException(int cause, LONG lOsError, LPCTSTR lpszFileName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszFileName) {}

int CFileException::OsErrorToException(LONG lOsError) {
    for (const OsErrorCause& entry : kOsErrorCauses) {
        if (entry.error == lOsError)
            return entry.cause;
    }
    return generic;
}

// Keeps the system error beside the translated cause, so a handler can still see the exact number.
void CFileException::ThrowOsError(LONG lOsError, LPCTSTR lpszFileName) {
    AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

BOOL CFileException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) {
    if (pnHelpContext)
        *pnHelpContext = 0;
    if (lpszError == NULL || nMaxError == 0)
        return FALSE;
    // The cause is used as an index into kCauseMessages, so a value outside the table has to be
    // stopped here. The messages must stay in the order of the cause values.
    if (m_cause < 0 || m_cause >= static_cast<int>(std::size(kCauseMessages))) {
        *lpszError = '\0';
        return FALSE;
    }
    std::string message = kCauseMessages[m_cause];
    size_t placeholder = message.find("%1");
    // The first message, for no error, has no placeholder.
    if (placeholder != std::string::npos)
        message.replace(placeholder, 2, m_strFileName.IsEmpty() ? kUnnamedFile : (LPCTSTR)m_strFileName);
    standin::CopyWholeCharacters(message, lpszError, nMaxError);
    return TRUE;
}

// The exception is created on the heap and thrown by pointer, so the handler has to release it
// with Delete.
void AfxThrowFileException(int cause, LONG lOsError, LPCTSTR lpszFileName) {
    throw new CFileException(cause, lOsError, lpszFileName);
}

// "No file" is NULL here, while CreateFileA reports failure with INVALID_HANDLE_VALUE. Open
// therefore tests for that value and does not store it.
const HANDLE CFile::hFileNull = NULL;

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {}

// A handle passed in still belongs to the caller: the destructor leaves it open, though an
// explicit Close or Abort closes it.
CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE) {}

CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags) : CFile() {
    CFileException error;
    // The local error ends with this constructor, so its cause, number and name are passed to a
    // new exception. The delegated constructor has finished by then, so the destructor runs when
    // this throws and finds no handle.
    if (!Open(lpszFileName, nOpenFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CFile::~CFile() {
    // Abort is used because Close can throw, which a destructor must not do.
    if (m_hFile != hFileNull && m_bCloseOnDelete)
        Abort();
}

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    // Resets the object first, so a failed Open leaves it with no handle and no name.
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();

    HANDLE file = ::CreateFileA(lpszFileName, AccessOf(nOpenFlags), ShareModeOf(nOpenFlags), NULL,
                                CreationOf(nOpenFlags), FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        if (pError) {
            // Read right after the failed call, before another call can change the last error.
            pError->m_lOsError = static_cast<LONG>(::GetLastError());
            pError->m_cause = CFileException::OsErrorToException(pError->m_lOsError);
            pError->m_strFileName = lpszFileName;
        }
        return FALSE;
    }
    m_hFile = file;
    m_bCloseOnDelete = TRUE;
    // On success the full path is stored, so later messages and GetFileName do not depend on the
    // current directory. On failure pError gets the name as the caller wrote it.
    m_strFileName = afximpl::FullPathOf(lpszFileName).c_str();
    return TRUE;
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
    if (nCount == 0)
        return 0;
    DWORD read = 0;
    if (!::ReadFile(m_hFile, lpBuf, nCount, &read, NULL))
        CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), m_strFileName);
    // Fewer bytes than asked for is not an error: at the end of a file the count is short or 0,
    // and the caller must check it.
    return read;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
    if (nCount == 0)
        return;
    DWORD written = 0;
    if (!::WriteFile(m_hFile, lpBuf, nCount, &written, NULL))
        CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), m_strFileName);
    // The call succeeded but wrote only a part, so there is no system error to pass on; the cause
    // is diskFull and the number -1.
    if (written != nCount)
        AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

LONG CFile::Seek(LONG lOff, UINT nFrom) {
    // Without a high part the move and the result are 32-bit, and INVALID_SET_FILE_POINTER then
    // signals failure. nFrom goes to Windows unchanged, so it must be one of its FILE_ move
    // methods.
    DWORD position = ::SetFilePointer(m_hFile, lOff, NULL, nFrom);
    if (position == INVALID_SET_FILE_POINTER)
        CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), m_strFileName);
    return static_cast<LONG>(position);
}

DWORD CFile::GetPosition() const {
    // Moving by 0 from the current place changes nothing and returns the position.
    DWORD position = ::SetFilePointer(m_hFile, 0, NULL, FILE_CURRENT);
    if (position == INVALID_SET_FILE_POINTER)
        CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), m_strFileName);
    return position;
}

DWORD CFile::GetLength() const {
    DWORD size = ::GetFileSize(m_hFile, NULL);
    if (size == INVALID_FILE_SIZE)
        CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), m_strFileName);
    return size;
}

void CFile::Flush() {
    // Without a file there is nothing to flush, and the call is silently ignored.
    if (m_hFile != hFileNull && !::FlushFileBuffers(m_hFile))
        CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), m_strFileName);
}

void CFile::Close() {
    // The member is emptied below, so the name is saved for the exception.
    CString name = m_strFileName;
    BOOL closed = TRUE;
    if (m_hFile != hFileNull)
        closed = ::CloseHandle(m_hFile);
    // Saved at once, since the steps that follow could change the last error.
    DWORD error = ::GetLastError();
    // The object is reset before the possible throw, so the destructor does not close the same
    // handle a second time.
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
    if (!closed)
        CFileException::ThrowOsError(static_cast<LONG>(error), name);
}

// Like Close, but a failure is ignored and nothing is thrown, which is what the destructor needs.
void CFile::Abort() {
    if (m_hFile != hFileNull)
        ::CloseHandle(m_hFile);
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

CString CFile::GetFileName() const {
    // Works on the stored path alone, without asking the system; Close and Abort empty that path,
    // so ask for the name before them.
    return afximpl::ToCString(afximpl::FileNameOf(afximpl::ViewOf(m_strFileName)));
}

CString CFile::GetFileTitle() const {
    return afximpl::ToCString(afximpl::FileTitleOf(afximpl::ViewOf(m_strFileName)));
}
