// The framework's common dialogs: the open and save file dialogs, answered from the user stream
// (commdlg.h). The filter is written with "|" between descriptions and patterns and ends with "||".
#pragma once

#include <afxwin.h>
#include <commdlg.h>

class CFileDialog : public CDialog {
public:
    explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = NULL, LPCTSTR lpszFileName = NULL,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = NULL,
                         CWnd* pParentWnd = NULL);

    // IDOK when a file was chosen, else IDCANCEL.
    INT_PTR DoModal() override;

    // The full path, the file name, its extension (without the dot) and its name without the extension.
    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;

    OPENFILENAME m_ofn;
    BOOL m_bOpenFileDialog;

private:
    CString m_strFilter;
    CString m_strDefExt;
    char m_szFileName[MAX_PATH];
    char m_szFileTitle[MAX_PATH];
};
