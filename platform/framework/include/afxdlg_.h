// Dialogs of the framework and data exchange with their controls.
//
// A CDialog is made from a dialog template of the current module state's resources
// (AfxGetResourceHandle). DoModal makes the dialog, disables its parent, and runs the modal loop in
// which the user works on it (standin/dialogs.h) until EndDialog; it then destroys the dialog and
// gives the result: IDOK, IDCANCEL, the value given to EndDialog, or -1 when the template is missing
// or the dialog cannot be made. Without a parent the owner is the application's main window, else
// the innermost dialog whose modal loop runs. EndDialog hides the dialog; the handler that called it
// goes on with the controls still there, and the loop ends when it returns.
//
// DoDataExchange lists the exchanges (DDX_*) and validations (DDV_*); UpdateData(FALSE) writes the
// members into the controls, UpdateData(TRUE) reads them back and validates them: a text that is not
// a number, or a value outside its range, shows a message box, puts the focus on the control and
// makes UpdateData give FALSE, leaving the members read so far changed and the rest as they were.
#pragma once

#include <afxwnd_.h>

// Thrown by CDataExchange::Fail and caught by UpdateData, which gives FALSE.
class CUserException : public CException {
public:
    CUserException() = default;
};
[[noreturn]] void AfxThrowUserException();

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

    // The control of the exchange that follows, for Fail to put the focus back; a missing control
    // ends the program (it is a fault of the dialog's code).
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    // Gives the focus to the last prepared control (an edit's text selected) and ends the exchange.
    [[noreturn]] void Fail();

    int m_idLastControl;
    BOOL m_bEditLastControl;
};

// Text of edits, statics and any window: CString, or numbers written with %d, %u (also DWORD), %ld, and
// %.15g (double) / %.6g (float). A number that does not read whole (blanks around it allowed) is
// refused with "请输入一个整数。" (unsigned: "请输入一个正整数。", real: "请输入一个数。").
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
void DDX_Text(CDataExchange* pDX, int nIDC, float& value);
// A check box's state (0, 1, 2).
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// The radio group starting at nIDC (the control with WS_GROUP) up to the next control with WS_GROUP:
// the index of the checked radio button among the group's radio buttons, -1 for none.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
// List boxes: the selected item's text (written: the first item starting with the text is selected;
// Exact: the first item equal to it), or its index.
void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value);
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
// Combo boxes: the shown text (written: the first item starting with the text, else the edit part
// gets the text), or the selected index.
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value);
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
// Binds a control object to its control (subclassing it) the first time.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

// Validations, applied when reading; the messages name the range ("请输入一个在 1 和 9 之间的整数。").
// DDV_MaxChars also limits the edit to nChars when writing.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal);
void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal);
void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal);
void DDV_MinMaxFloat(CDataExchange* pDX, const float& value, float minVal, float maxVal);

class CDialog : public CWnd {
public:
    CDialog();
    explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = NULL);
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = NULL);
    ~CDialog() override;

    // A modeless dialog, shown when its template has WS_VISIBLE; FALSE when it cannot be made.
    virtual BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = NULL);
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = NULL);
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);

    // Base initialisation: writes the members into the controls (UpdateData(FALSE)); when that fails
    // the dialog ends with -1. TRUE: the first tab stop gets the focus.
    virtual BOOL OnInitDialog();

    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void SetDefID(UINT nID);
    DWORD GetDefID() const;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    // OK reads and validates the members (UpdateData(TRUE)) and ends with IDOK; a failed validation
    // keeps the dialog open. Cancel ends with IDCANCEL.
    virtual void OnOK();
    virtual void OnCancel();

    LPCTSTR m_lpszTemplateName;
    UINT m_nIDHelp;
    CWnd* m_pParentWnd;

    DECLARE_MESSAGE_MAP()

private:
    HWND OwnerForModal() const;
    BOOL CreateFromTemplate(HWND hWndOwner);
    CString m_strTemplateName;
};
