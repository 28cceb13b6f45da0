// CFileDialog over the user layer's open and save file dialogs.
#include <afxdlgs.h>

#include "afximpl.h"
#include "standin/codepage.h"

#include <cstring>
#include <string>

namespace {

// "desc|pattern|desc|pattern||" as the platform's pairs of zero-ended texts; a "|" that is the trail
// byte of a two-byte character stays.
CString FilterPairs(LPCTSTR filter) {
    std::string text = filter != NULL ? filter : "";
    for (size_t i = 0; i < text.size(); i += standin::CharacterLength(text, i))
        if (text[i] == '|')
            text[i] = '\0';
    // This zero ends the last text and the string's own terminator closes the list, so a filter
    // without the final "||" is complete too: "All|*.*" has 7 bytes, becomes 8 here, and the
    // terminator is the ninth.
    text.push_back('\0');
    // The length is passed because the text now holds zeros, and a constructor without it would
    // stop at the first.
    return CString(text.data(), static_cast<int>(text.size()));
}

} // namespace

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd)
    : CDialog(static_cast<LPCTSTR>(NULL), pParentWnd), m_ofn{},
      m_bOpenFileDialog(bOpenFileDialog), m_szFileName{}, m_szFileTitle{} {
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.Flags = dwFlags;
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = sizeof m_szFileName;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = sizeof m_szFileTitle;
    if (lpszFileName != NULL)
        standin::CopyWholeCharacters(lpszFileName, m_szFileName, sizeof m_szFileName);
    if (lpszDefExt != NULL) {
        // m_ofn stores only a pointer, so the text is copied to a member that lasts until DoModal.
        m_strDefExt = lpszDefExt;
        m_ofn.lpstrDefExt = m_strDefExt;
    }
    if (lpszFilter != NULL) {
        m_strFilter = FilterPairs(lpszFilter);
        m_ofn.lpstrFilter = m_strFilter;
    }
}

INT_PTR CFileDialog::DoModal() {
    // An owner already set in m_ofn wins, then the parent window, then the main window; the choice
    // stays stored for later calls.
    if (m_ofn.hwndOwner == NULL) {
        if (m_pParentWnd != NULL)
            m_ofn.hwndOwner = m_pParentWnd->m_hWnd;
        else if (CWnd* main = AfxGetMainWnd())
            m_ofn.hwndOwner = main->m_hWnd;
    }
    BOOL chosen = m_bOpenFileDialog ? ::GetOpenFileNameA(&m_ofn) : ::GetSaveFileNameA(&m_ofn);
    // The dialog calls return zero for a failure as well as for a cancel, so IDCANCEL covers both.
    return chosen ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const { return CString(m_ofn.lpstrFile); }

CString CFileDialog::GetFileName() const { return afximpl::ToCString(afximpl::FileNameOf(m_ofn.lpstrFile)); }

CString CFileDialog::GetFileExt() const {
    std::string_view name = afximpl::FileNameOf(m_ofn.lpstrFile);
    // The last dot counts: "a.tar.gz" gives "gz", while "name" and "name." both give an empty
    // text.
    size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? CString() : afximpl::ToCString(name.substr(dot + 1));
}

CString CFileDialog::GetFileTitle() const {
    return afximpl::ToCString(afximpl::FileTitleOf(m_ofn.lpstrFile));
}
