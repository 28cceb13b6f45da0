// The framework's core classes: the object base, exceptions, the code page 936 string class, binary
// and text files with their exception, and file search.
//
// CString holds bytes of code page 936. Positions and lengths count bytes, as on the platform;
// searching, replacing, trimming and case changes go character by character, so a trail byte that
// looks like an ASCII character ("\x81\x5C" ends in a backslash) is never matched or changed.
//
// Files: CFile reads and writes bytes through the Windows file calls; CStdioFile reads and writes
// text through the C runtime's streams with the platform's text mode (CR LF read as LF, LF written as
// CR LF). Failures of the throwing forms throw a CFileException* that the catcher deletes with
// Delete(); these file exceptions are the only exceptions of the framework.
#pragma once

#include <windows.h>

#include <cstdarg>
#include <string>

typedef struct CRT_FILE CRT_FILE;

// Passing a CString through "..." (printf-style calls) would pass the object, not its text: make it
// an error, as the text must be passed with a cast to LPCTSTR.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic error "-Wconditionally-supported"
#endif

// Ends the program after a fault that cannot be reported otherwise (an index out of range).
[[noreturn]] void AfxAbort();

namespace afximpl {
// Write what went wrong to the standard error stream and end the program.
[[noreturn]] void FailIndex(const char* where, long index, long size);
[[noreturn]] void FailUsage(const char* message);
} // namespace afximpl

// Base of the framework's classes. Objects of its classes cannot be copied; collections copy
// their contents with Copy.
class CObject {
public:
    virtual ~CObject();

protected:
    CObject() = default;

public:
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};

class CString {
public:
    CString();
    CString(const CString& other);
    CString(CString&& other) noexcept;
    // ch repeated nRepeat times (none when nRepeat < 1).
    CString(TCHAR ch, int nRepeat = 1);
    // NULL gives an empty string; MAKEINTRESOURCE(id) loads string id (LoadString).
    CString(LPCTSTR text);
    // The first nLength bytes of text.
    CString(LPCTSTR text, int nLength);
    CString(const unsigned char* text);
    ~CString();

    CString& operator=(const CString& other);
    CString& operator=(CString&& other) noexcept;
    CString& operator=(TCHAR ch);
    CString& operator=(LPCTSTR text);
    CString& operator=(const unsigned char* text);

    int GetLength() const { return static_cast<int>(m_text.size()); }
    BOOL IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }

    // The byte at nIndex; nIndex == GetLength() gives the terminating zero.
    TCHAR GetAt(int nIndex) const;
    TCHAR operator[](int nIndex) const { return GetAt(nIndex); }
    void SetAt(int nIndex, TCHAR ch);
    operator LPCTSTR() const { return m_text.c_str(); }

    CString& operator+=(const CString& text);
    CString& operator+=(TCHAR ch);
    CString& operator+=(LPCTSTR text);

    // <0, 0 or >0. Compare orders by byte values (a two-byte character as one code);
    // CompareNoCase folds single-byte letters only.
    int Compare(LPCTSTR text) const;
    int CompareNoCase(LPCTSTR text) const;

    // Parts by byte position, clamped to the string: a start before 0 counts as 0, a count beyond
    // the end as the rest.
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;

    // Case of single-byte letters; two-byte characters stay as they are.
    void MakeUpper();
    void MakeLower();
    // Reverses the order of the characters, keeping each two-byte character whole.
    void MakeReverse();

    // Replaces every single-byte character chOld (every occurrence of the text lpszOld) by chNew
    // (lpszNew, may be empty or NULL); returns the number of replacements.
    int Replace(TCHAR chOld, TCHAR chNew);
    int Replace(LPCTSTR lpszOld, LPCTSTR lpszNew);
    // Removes every single-byte character ch; returns how many were removed.
    int Remove(TCHAR ch);
    // Inserts at a byte position, clamped to 0..GetLength(); returns the new length.
    int Insert(int nIndex, TCHAR ch);
    int Insert(int nIndex, LPCTSTR text);
    // Removes up to nCount bytes from nIndex; returns the new length.
    int Delete(int nIndex, int nCount = 1);

    // Without a set: white space (blank, tab, CR, LF, vertical tab, form feed). With a character or
    // a set of characters (two-byte characters of the set are matched whole).
    void TrimRight();
    void TrimRight(TCHAR chTarget);
    void TrimRight(LPCTSTR lpszTargets);
    void TrimLeft();
    void TrimLeft(TCHAR chTarget);
    void TrimLeft(LPCTSTR lpszTargets);
    void Trim();
    void Trim(TCHAR chTarget);
    void Trim(LPCTSTR lpszTargets);

    // Byte position of the first match at or after nStart (a start inside a two-byte character
    // moves to the next character), or -1. Matches begin only at character boundaries.
    int Find(TCHAR ch) const { return Find(ch, 0); }
    int Find(TCHAR ch, int nStart) const;
    int Find(LPCTSTR lpszSub) const { return Find(lpszSub, 0); }
    int Find(LPCTSTR lpszSub, int nStart) const;
    // Position of the last single-byte character ch, or -1.
    int ReverseFind(TCHAR ch) const;
    // Position of the first character that is one of the characters of lpszCharSet, or -1.
    int FindOneOf(LPCTSTR lpszCharSet) const;

    // printf rules, any length.
    void Format(LPCTSTR lpszFormat, ...) __attribute__((format(printf, 2, 3)));
    // The format is string nFormatID of the current resource module.
    void Format(UINT nFormatID, ...);
    void FormatV(LPCTSTR lpszFormat, va_list argList);
    void AppendFormat(LPCTSTR lpszFormat, ...) __attribute__((format(printf, 2, 3)));

    // String nID of the current module state's resource handle; FALSE (and empty) when missing.
    BOOL LoadString(UINT nID);

    // A writable buffer of at least nMinBufLength bytes plus the terminating zero, holding the
    // current text. ReleaseBuffer ends the writing: -1 takes the length up to the first zero.
    LPTSTR GetBuffer(int nMinBufLength);
    LPTSTR GetBufferSetLength(int nNewLength);
    void ReleaseBuffer(int nNewLength = -1);
    void FreeExtra() { m_text.shrink_to_fit(); }

private:
    std::string m_text;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, TCHAR b);
CString operator+(TCHAR a, const CString& b);
CString operator+(const CString& a, LPCTSTR b);
CString operator+(LPCTSTR a, const CString& b);

inline bool operator==(const CString& a, const CString& b) { return a.Compare(b) == 0; }
inline bool operator==(const CString& a, LPCTSTR b) { return a.Compare(b) == 0; }
inline bool operator==(LPCTSTR a, const CString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return a.Compare(b) != 0; }
inline bool operator!=(const CString& a, LPCTSTR b) { return a.Compare(b) != 0; }
inline bool operator!=(LPCTSTR a, const CString& b) { return b.Compare(a) != 0; }
inline bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
inline bool operator<(const CString& a, LPCTSTR b) { return a.Compare(b) < 0; }
inline bool operator<(LPCTSTR a, const CString& b) { return b.Compare(a) > 0; }
inline bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
inline bool operator>(const CString& a, LPCTSTR b) { return a.Compare(b) > 0; }
inline bool operator>(LPCTSTR a, const CString& b) { return b.Compare(a) < 0; }
inline bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
inline bool operator<=(const CString& a, LPCTSTR b) { return a.Compare(b) <= 0; }
inline bool operator<=(LPCTSTR a, const CString& b) { return b.Compare(a) >= 0; }
inline bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }
inline bool operator>=(const CString& a, LPCTSTR b) { return a.Compare(b) >= 0; }
inline bool operator>=(LPCTSTR a, const CString& b) { return b.Compare(a) <= 0; }

// Exceptions are thrown as pointers (throw new ...); the catcher calls Delete().
class CException : public CObject {
public:
    // Deletes the exception when it was made on the heap (the default).
    void Delete();
    // Fills lpszError with a text for the user (cut to nMaxError - 1 bytes); FALSE when there is none.
    virtual BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = NULL);
    // Shows the error message (or string nMessageID, or a general text) in a message box.
    virtual int ReportError(UINT nType = MB_OK, UINT nMessageID = 0);

protected:
    explicit CException(BOOL bAutoDelete = TRUE) : m_bAutoDelete(bAutoDelete) {}

public:
    BOOL m_bAutoDelete;
};

class CFileException : public CException {
public:
    enum {
        none,
        generic,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    explicit CFileException(int cause = none, LONG lOsError = -1, LPCTSTR lpszFileName = NULL);

    // The cause that a Windows error code (GetLastError) stands for.
    static int OsErrorToException(LONG lOsError);
    [[noreturn]] static void ThrowOsError(LONG lOsError, LPCTSTR lpszFileName = NULL);

    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = NULL) override;

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

[[noreturn]] void AfxThrowFileException(int cause, LONG lOsError = -1, LPCTSTR lpszFileName = NULL);

class CFile : public CObject {
public:
    enum OpenFlags {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000
    };
    enum SeekPosition { begin = 0x0, current = 0x1, end = 0x2 };

    static const HANDLE hFileNull;

    CFile();
    // Wraps an open handle; the object does not close it.
    explicit CFile(HANDLE hFile);
    // Opens the file; throws CFileException* when it cannot.
    CFile(LPCTSTR lpszFileName, UINT nOpenFlags);
    // Closes the file when the object opened it; errors of that close are not reported.
    ~CFile() override;

    // FALSE when the file cannot be opened; pError (when given) then tells why.
    virtual BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = NULL);
    // Number of bytes read (0 at the end); throws on failure.
    virtual UINT Read(void* lpBuf, UINT nCount);
    // Writes every byte; throws on failure (diskFull when not all could be written).
    virtual void Write(const void* lpBuf, UINT nCount);
    // New position from the start; throws badSeek before the start.
    virtual LONG Seek(LONG lOff, UINT nFrom);
    void SeekToBegin() { Seek(0, begin); }
    DWORD SeekToEnd() { return static_cast<DWORD>(Seek(0, end)); }
    virtual DWORD GetPosition() const;
    virtual DWORD GetLength() const;
    virtual void Flush();
    // Closes the file; throws when closing fails (a whole-file write that could not be put in place).
    virtual void Close();
    // Closes the file without reporting errors.
    virtual void Abort();

    // Full path, file name with extension, and file name without extension.
    virtual CString GetFilePath() const { return m_strFileName; }
    virtual CString GetFileName() const;
    virtual CString GetFileTitle() const;

    HANDLE m_hFile;

protected:
    BOOL m_bCloseOnDelete;
    CString m_strFileName;
};

class CStdioFile : public CFile {
public:
    CStdioFile();
    // Opens the file; throws CFileException* when it cannot.
    CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags);
    ~CStdioFile() override;

    // Text mode unless typeBinary is given. modeWrite without modeCreate, and modeCreate with
    // modeNoTruncate, append at the end of the file.
    BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = NULL) override;

    // The next line without its line end; FALSE at the end of the file (rString then empty).
    // A last line without a line end is read like any other.
    virtual BOOL ReadString(CString& rString);
    // Up to nMax - 1 bytes of the next line with its line end ("\n"); NULL at the end of the file.
    virtual LPTSTR ReadString(LPTSTR lpsz, UINT nMax);
    // Writes the text (in text mode each "\n" becomes CR LF).
    virtual void WriteString(LPCTSTR lpsz);

    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    LONG Seek(LONG lOff, UINT nFrom) override;
    DWORD GetPosition() const override;
    DWORD GetLength() const override;
    void Flush() override;
    void Close() override;
    void Abort() override;

    CRT_FILE* m_pStream;

private:
    // The stream; ends the program with a message when the file is not open.
    CRT_FILE* OpenStream() const;
    [[noreturn]] void ThrowStreamError(int cause) const;
};

class CFileFind : public CObject {
public:
    CFileFind();
    ~CFileFind() override;

    // Starts a search for a name that may hold the wild cards * and ? in its last component
    // (NULL: "*.*" in the current folder). FALSE when nothing matches. FindNextFile must be
    // called before the first file can be looked at.
    virtual BOOL FindFile(LPCTSTR pstrName = NULL, DWORD dwUnused = 0);
    // Moves to the next file; returns FALSE when that file is the last one (it can still be looked at).
    virtual BOOL FindNextFile();
    void Close();

    virtual CString GetFileName() const;
    virtual CString GetFilePath() const;
    virtual CString GetFileTitle() const;
    // The folder searched, without a trailing backslash.
    virtual CString GetRoot() const;
    DWORD GetLength() const;
    BOOL MatchesMask(DWORD dwMask) const;
    BOOL IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }
    BOOL IsReadOnly() const { return MatchesMask(FILE_ATTRIBUTE_READONLY); }
    // A directory named "." or "..".
    virtual BOOL IsDots() const;

private:
    const WIN32_FIND_DATAA& Found() const;

    HANDLE m_hContext;
    BOOL m_bHasNext;
    BOOL m_bHasFound;
    WIN32_FIND_DATAA m_next;
    WIN32_FIND_DATAA m_found;
    CString m_strRoot;
};
