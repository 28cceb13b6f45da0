// Data exchange and validation between a dialog's members and its controls.
#include <afxwin.h>

#include "wndimpl.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The framework's messages for values that do not read or lie outside their range.
constexpr const char kNotAnInteger[] = "请输入一个整数。";
constexpr const char kNotAnUnsigned[] = "请输入一个正整数。";
constexpr const char kNotANumber[] = "请输入一个数。";
constexpr const char kIntegerRange[] = "请输入一个在 %1 和 %2 之间的整数。";
constexpr const char kNumberRange[] = "请输入一个在 %1 和 %2 之间的数。";
constexpr const char kTooLong[] = "请输入不超过 %1 个字符。";

// Fail throws, so this does not return, and callers rely on it: the code after a failed check runs
// only for accepted values. The message has to come first for the same reason.
[[noreturn]] void Refuse(CDataExchange* pDX, const CString& message) {
    AfxMessageBox(message, MB_ICONEXCLAMATION);
    pDX->Fail();
}

// The message with %1 and %2 replaced.
CString Filled(const char* pattern, const CString& first, const CString& second = CString()) {
    // With one value, second is empty and the pattern has no %2 to replace. With "1" and "9" the
    // range message names 1 and 9 as its bounds.
    CString text = pattern;
    text.Replace("%1", first);
    text.Replace("%2", second);
    return text;
}

// Line breaks are not blanks, so a number followed by a new line is refused.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A whole decimal integer with blanks around it; false when the text holds anything else or the value
// does not fit [minimum, maximum].
bool ReadInteger(const CString& text, long long minimum, long long maximum, long long& value) {
    std::string s(text, text.GetLength());
    size_t i = 0;
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    bool negative = false;
    // The increment steps over either sign, while only '-' makes negative true.
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        negative = s[i++] == '-';
    size_t digits = i;
    long long magnitude = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        magnitude = magnitude * 10 + (s[i++] - '0');
        // Stopping above 0xFFFFFFFF keeps the next multiplication by ten well inside long long.
        // The limit equals UINT_MAX, the largest bound passed in, and also leaves room for
        // 2147483648, the magnitude of INT_MIN.
        if (magnitude > 0xFFFFFFFFLL)
            return false;
    }
    // No digit was read, as for an empty field or a lone sign.
    if (i == digits)
        return false;
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    if (i != s.size())
        return false;
    // value is set even when the range test then fails, so callers must go by the return value.
    value = negative ? -magnitude : magnitude;
    return value >= minimum && value <= maximum;
}

bool ReadReal(const CString& text, double& value) {
    const char* start = text;
    while (IsBlank(*start))
        ++start;
    if (*start == '\0')
        return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it, so an older error would otherwise
    // look like a failure of this call.
    errno = 0;
    value = std::strtod(start, &end);
    // end equal to start means no number was found; ERANGE covers values such as 1e999 that a
    // double cannot hold.
    if (end == start || errno == ERANGE)
        return false;
    while (IsBlank(*end))
        ++end;
    // Anything left after the number and its blanks refuses the whole text: "12abc" stops at 'a'.
    return *end == '\0';
}

template <class T>
void ExchangeInteger(CDataExchange* pDX, int nIDC, T& value, long long minimum, long long maximum,
                     const char* format, const char* refusal) {
    // Preparing the control first records it in pDX, which is how Fail knows where to put the
    // focus if the text is refused.
    HWND control = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        long long read = 0;
        // Refuse throws before the assignment below, so the dialog's member keeps its old value
        // when the text is not accepted.
        if (!ReadInteger(afximpl::WindowText(control), minimum, maximum, read))
            Refuse(pDX, refusal);
        value = static_cast<T>(read);
    } else {
        char text[32];
        // value goes through a variable argument list, so format must match T exactly, such as %u
        // for UINT.
        std::snprintf(text, sizeof text, format, value);
        afximpl::SetWindowTextIfChanged(control, text);
    }
}

template <class T>
void ExchangeReal(CDataExchange* pDX, int nIDC, T& value, int digits) {
    HWND control = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        double read = 0;
        if (!ReadReal(afximpl::WindowText(control), read))
            Refuse(pDX, kNotANumber);
        value = static_cast<T>(read);
    } else {
        char text[64];
        // The * takes digits as the number of significant digits. A float 0.1 with six digits
        // shows as 0.1, not as the longer decimal value it really holds.
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        afximpl::SetWindowTextIfChanged(control, text);
    }
}

CString Number(long long value) {
    CString text;
    text.Format("%lld", value);
    return text;
}

// Takes the same digit count as the exchange functions, so limits in a message look like the
// values in the field.
CString Number(double value, int digits) {
    CString text;
    text.Format("%.*g", digits, value);
    return text;
}

template <class T>
void ValidateRange(CDataExchange* pDX, T value, T minimum, T maximum) {
    // Both limits are allowed values, and nothing is checked while the controls are being filled.
    // Call this right after the exchange of the same field, since Fail returns the focus to the
    // control prepared last.
    if (pDX->m_bSaveAndValidate && (value < minimum || value > maximum))
        Refuse(pDX, Filled(kIntegerRange, Number(static_cast<long long>(minimum)),
                           Number(static_cast<long long>(maximum))));
}

template <class T>
void ValidateRealRange(CDataExchange* pDX, T value, T minimum, T maximum, int digits) {
    if (pDX->m_bSaveAndValidate && (value < minimum || value > maximum))
        Refuse(pDX, Filled(kNumberRange, Number(minimum, digits), Number(maximum, digits)));
}

} // namespace

// Thrown as a pointer to a heap object, so handlers catch CUserException* and release it with
// Delete.
void AfxThrowUserException() { throw new CUserException(); }

// m_idLastControl 0 means that no control has been prepared yet, and Fail then leaves the focus
// alone.
CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd), m_idLastControl(0),
      m_bEditLastControl(FALSE) {}

HWND CDataExchange::PrepareCtrl(int nIDC) {
    HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    if (control == NULL) {
        char message[96];
        std::snprintf(message, sizeof message,
                      "data exchange with control %d, which the dialog does not have", nIDC);
        afximpl::FailUsage(message);
    }
    m_idLastControl = nIDC;
    // Clears the mark left by an earlier edit field, so Fail does not send an edit message to
    // another kind of control.
    m_bEditLastControl = FALSE;
    return control;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
    HWND control = PrepareCtrl(nIDC);
    // Must follow PrepareCtrl, which resets this flag.
    m_bEditLastControl = TRUE;
    return control;
}

void CDataExchange::Fail() {
    // The focus moves only when saving; while filling, a failure just throws.
    if (m_bSaveAndValidate && m_idLastControl != 0) {
        HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, m_idLastControl);
        if (control != NULL) {
            ::SetFocus(control);
            // Selecting the whole text lets the user's next typing replace the refused value.
            if (m_bEditLastControl)
                ::SendMessageA(control, EM_SETSEL, 0, -1);
        }
    }
    AfxThrowUserException();
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    HWND control = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = afximpl::WindowText(control);
    else
        afximpl::SetWindowTextIfChanged(control, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
    ExchangeInteger(pDX, nIDC, value, INT_MIN, INT_MAX, "%d", kNotAnInteger);
}
// A text such as "-1" parses as an integer but lies below the minimum 0, so it is refused with the
// message for unsigned values.
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) {
    ExchangeInteger(pDX, nIDC, value, 0, UINT_MAX, "%u", kNotAnUnsigned);
}
// long has 32 bits on Windows, so the int limits cover its full range.
void DDX_Text(CDataExchange* pDX, int nIDC, long& value) {
    ExchangeInteger(pDX, nIDC, value, INT_MIN, INT_MAX, "%ld", kNotAnInteger);
}
void DDX_Text(CDataExchange* pDX, int nIDC, double& value) { ExchangeReal(pDX, nIDC, value, DBL_DIG); }
void DDX_Text(CDataExchange* pDX, int nIDC, float& value) { ExchangeReal(pDX, nIDC, value, FLT_DIG); }

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = static_cast<int>(::SendMessageA(control, BM_GETCHECK, 0, 0));
    } else {
        // The button states are 0 unchecked, 1 checked and 2 indeterminate. Another value is reset
        // to 0 in the caller's variable too, since value is a reference.
        if (value < 0 || value > 2)
            value = 0;
        ::SendMessageA(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
    }
}

// nIDC is the first button of a group, and value is the zero-based place of the checked one among
// its radio buttons. With the third checked value is 2; with none checked it is -1, and filling
// with -1 clears them all.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = -1;
    int index = 0;
    // The test comes after the step to the next control, so the WS_GROUP style of the first button
    // does not end the loop. The next control with that style begins another group.
    do {
        // Other controls standing between the buttons are passed over and do not use up an index.
        if ((::SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0) {
            if (pDX->m_bSaveAndValidate) {
                if (::SendMessageA(control, BM_GETCHECK, 0, 0) != BST_UNCHECKED)
                    value = index;
            } else {
                ::SendMessageA(control, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
            }
            ++index;
        }
        control = ::GetWindow(control, GW_HWNDNEXT);
    } while (control != NULL && (::GetWindowLongA(control, GWL_STYLE) & WS_GROUP) == 0);
}

// Filling uses LB_SELECTSTRING, which searches from the top for an item that begins with the text,
// ignoring case: "ab" can select "abc". Saving with nothing selected gives an empty string.
void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value) {
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        LRESULT index = ::SendMessageA(control, LB_GETCURSEL, 0, 0);
        value = index != LB_ERR ? afximpl::ItemText(control, LB_GETTEXTLEN, LB_GETTEXT, index) : CString();
    } else {
        ::SendMessageA(control, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>((LPCTSTR)value));
    }
}

void DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value) {
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        DDX_LBString(pDX, nIDC, value);
        return;
    }
    // Only an item equal to the whole text, apart from case, is selected. If there is none, the
    // current selection stays.
    LRESULT index = ::SendMessageA(control, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                   reinterpret_cast<LPARAM>((LPCTSTR)value));
    if (index != LB_ERR)
        ::SendMessageA(control, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// -1 stands for no selection in both directions: LB_GETCURSEL returns it, and LB_SETCURSEL clears
// the selection for it.
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessageA(control, LB_GETCURSEL, 0, 0));
    else
        ::SendMessageA(control, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) {
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        // Reads the combo box's own text, so an entry typed by the user need not be in the list.
        value = afximpl::WindowText(control);
    } else if (::SendMessageA(control, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                              reinterpret_cast<LPARAM>((LPCTSTR)value)) == CB_ERR) {
        // No item begins with the text, so it is put into the combo box as its text instead.
        afximpl::SetWindowTextIfChanged(control, value);
    }
}

void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value) {
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = afximpl::WindowText(control);
        return;
    }
    // Compares whole items, so "ab" does not pick "abc" as the prefix search of DDX_CBString can.
    LRESULT index = ::SendMessageA(control, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                   reinterpret_cast<LPARAM>((LPCTSTR)value));
    if (index != CB_ERR)
        ::SendMessageA(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    else
        afximpl::SetWindowTextIfChanged(control, value);
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessageA(control, CB_GETCURSEL, 0, 0));
    else
        ::SendMessageA(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    // Only the first exchange binds the object; later passes, filling or saving, find a handle and
    // leave it.
    if (rControl.m_hWnd != NULL)
        return;
    HWND control = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(control))
        afximpl::FailUsage("DDX_Control: the control is bound to another object already");
}

// Saving refuses a text that is too long, while filling sets the limit in the edit control itself.
// The limit goes to the control prepared last, so the call must directly follow the DDX_Text of
// the same field. GetLength counts bytes, and a double-byte character uses two of nChars.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
    if (pDX->m_bSaveAndValidate && value.GetLength() > nChars) {
        Refuse(pDX, Filled(kTooLong, Number(static_cast<long long>(nChars))));
    } else if (!pDX->m_bSaveAndValidate && pDX->m_idLastControl != 0 && pDX->m_bEditLastControl) {
        ::SendDlgItemMessageA(pDX->m_pDlgWnd->m_hWnd, pDX->m_idLastControl, EM_LIMITTEXT,
                              static_cast<WPARAM>(nChars), 0);
    }
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
    ValidateRange(pDX, value, minVal, maxVal);
}
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
    ValidateRange(pDX, value, minVal, maxVal);
}
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal) {
    ValidateRange(pDX, value, minVal, maxVal);
}
// The comparison is unsigned, so limits above 2147483647 work.
void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal) {
    ValidateRange(pDX, value, minVal, maxVal);
}
void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal) {
    ValidateRealRange(pDX, value, minVal, maxVal, DBL_DIG);
}
void DDV_MinMaxFloat(CDataExchange* pDX, const float& value, float minVal, float maxVal) {
    ValidateRealRange(pDX, value, minVal, maxVal, FLT_DIG);
}
