// Windows of the framework: points, sizes and rectangles, CWnd with its handle maps and message maps,
// menus and bitmaps.
//
// A CWnd stands for a window handle. Objects the program makes are permanent: Attach or
// SubclassWindow binds one to a handle until Detach or the window's end. FromHandle gives the
// permanent object of a handle, else a temporary one of the class that fits the window's class
// (a CButton for a "Button", a CListBox for a "ListBox", ..., a CWnd for any other), kept until
// DeleteTempMap or until a later FromHandle finds its window gone.
//
// Message maps: a class declares DECLARE_MESSAGE_MAP() and lists its entries between
// BEGIN_MESSAGE_MAP(theClass, baseClass) and END_MESSAGE_MAP(), naming handlers as members:
//
//     BEGIN_MESSAGE_MAP(CLayerWalkDlg, CDialog)
//         ON_BN_CLICKED(1030, &CLayerWalkDlg::OnPick)
//         ON_LBN_DBLCLK(1042, &CLayerWalkDlg::OnDblclkList)
//         ON_NOTIFY(LVN_COLUMNCLICK, 1006, &CLayerWalkDlg::OnColumnClick)
//         ON_WM_SYSCOMMAND()
//     END_MESSAGE_MAP()
//
// Each entry checks the handler's type where it is written. A message goes to the first entry that
// takes it, searching the class's map and then its bases' maps; what no entry takes goes to the
// window's default procedure (Default). While UpdateData runs, the notifications of the window's
// controls are not dispatched.
#pragma once

#include <afx.h>
#include <afxmsg_.h>
#include <winuser_dialogs.h>
#include <winuser_menus.h>

#include <bit>

#define afx_msg
#ifndef PASCAL
#define PASCAL
#endif

struct tagPOSITION {};
typedef tagPOSITION* POSITION;

class CSize : public tagSIZE {
public:
    CSize() : tagSIZE{0, 0} {}
    CSize(int cx, int cy) : tagSIZE{cx, cy} {}
    CSize(SIZE size) : tagSIZE(size) {}
    bool operator==(SIZE other) const { return cx == other.cx && cy == other.cy; }
    bool operator!=(SIZE other) const { return !(*this == other); }
};

class CPoint : public tagPOINT {
public:
    CPoint() : tagPOINT{0, 0} {}
    CPoint(int x, int y) : tagPOINT{x, y} {}
    CPoint(POINT point) : tagPOINT(point) {}
    // The coordinates of a mouse message's lParam.
    explicit CPoint(LPARAM lParam) : tagPOINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)} {}
    void Offset(int dx, int dy) {
        x += dx;
        y += dy;
    }
    bool operator==(POINT other) const { return x == other.x && y == other.y; }
    bool operator!=(POINT other) const { return !(*this == other); }
    operator LPPOINT() { return this; }
};

class CRect : public tagRECT {
public:
    CRect() : tagRECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : tagRECT{l, t, r, b} {}
    CRect(const RECT& rect) : tagRECT(rect) {}
    CRect(POINT topLeft, SIZE size)
        : tagRECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
    BOOL IsRectEmpty() const { return right <= left || bottom <= top; }
    BOOL PtInRect(POINT point) const {
        return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
    }
    void SetRect(int l, int t, int r, int b) { *this = CRect(l, t, r, b); }
    void OffsetRect(int dx, int dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    void InflateRect(int dx, int dy) {
        left -= dx;
        right += dx;
        top -= dy;
        bottom += dy;
    }
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    bool operator==(const RECT& other) const {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
    bool operator!=(const RECT& other) const { return !(*this == other); }
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
};

class CMenu;
class CDataExchange;

// The handler signatures of message map entries.
enum AfxSigWnd : UINT_PTR {
    AfxSigCmd_v = 1, // void ()                     commands and control notifications
    AfxSigCmd_w,     // void (UINT id)              command ranges
    AfxSigNotify_v,  // void (NMHDR*, LRESULT*)     WM_NOTIFY
    AfxSigNotify_b,  // BOOL (NMHDR*, LRESULT*)     WM_NOTIFY, FALSE lets later entries see it
    AfxSigNotify_w,  // void (UINT, NMHDR*, LRESULT*)
    AfxSigNotify_bw, // BOOL (UINT, NMHDR*, LRESULT*)
    AfxSig_vv,       // void ()
    AfxSig_is,       // int (LPCREATESTRUCT)
    AfxSig_vwl,      // void (UINT, LPARAM)
    AfxSig_hv,       // HCURSOR ()
    AfxSig_vwp,      // void (UINT, CPoint)
    AfxSig_vWp,      // void (CWnd*, CPoint)
    AfxSig_vW,       // void (CWnd*)
    AfxSig_vbw,      // void (BOOL, UINT)
    AfxSig_vwii,     // void (UINT, int, int)
    AfxSig_vii,      // void (int, int)
    AfxSig_vt,       // void (UINT_PTR)
    AfxSig_vMwb,     // void (CMenu*, UINT, BOOL)
    AfxSig_vM,       // void (CMenu*)
    AfxSig_lwl,      // LRESULT (WPARAM, LPARAM)
};

// The code of a command that comes from a menu, an accelerator or a button click.
#define CN_COMMAND 0

// What WM_NOTIFY entries receive through OnCmdMsg's pExtra.
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

// The marker of registered-message entries (the message number is read from a variable).
#define AFX_REGISTERED_MESSAGE 0xC000

// A handler of any signature kept as AFX_PMSG, and given back as what it was.
namespace afximpl {
template <class Member>
AFX_PMSG StoredHandler(Member member) {
    static_assert(sizeof(Member) == sizeof(AFX_PMSG));
    return std::bit_cast<AFX_PMSG>(member);
}
template <class Member>
Member KeptHandler(AFX_PMSG handler) {
    return std::bit_cast<Member>(handler);
}
} // namespace afximpl

#define VORL_MAP_ENTRY(message, code, id, lastId, sig, type, member)                                         \
    {(UINT)(message), (UINT)(code),    (UINT)(id),                                                           \
     (UINT)(lastId),  (UINT_PTR)(sig), afximpl::StoredHandler(static_cast<type>(member))},

// Commands and control notifications.
#define ON_COMMAND(id, memberFxn)                                                                            \
    VORL_MAP_ENTRY(WM_COMMAND, CN_COMMAND, id, id, AfxSigCmd_v, AFX_PMSG, memberFxn)
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                                              \
    VORL_MAP_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast, AfxSigCmd_w, void (CCmdTarget::*)(UINT), memberFxn)
#define ON_CONTROL(code, id, memberFxn)                                                                      \
    VORL_MAP_ENTRY(WM_COMMAND, code, id, id, AfxSigCmd_v, AFX_PMSG, memberFxn)
#define ON_CONTROL_RANGE(code, id, idLast, memberFxn)                                                        \
    VORL_MAP_ENTRY(WM_COMMAND, code, id, idLast, AfxSigCmd_w, void (CCmdTarget::*)(UINT), memberFxn)

#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SELCANCEL(id, memberFxn) ON_CONTROL(LBN_SELCANCEL, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)

// WM_NOTIFY of controls; the _EX forms give FALSE to let later entries have the notification.
#define ON_NOTIFY(code, id, memberFxn)                                                                       \
    VORL_MAP_ENTRY(WM_NOTIFY, code, id, id, AfxSigNotify_v, void (CWnd::*)(NMHDR*, LRESULT*), memberFxn)
#define ON_NOTIFY_EX(code, id, memberFxn)                                                                    \
    VORL_MAP_ENTRY(WM_NOTIFY, code, id, id, AfxSigNotify_b, BOOL (CWnd::*)(NMHDR*, LRESULT*), memberFxn)
#define ON_NOTIFY_RANGE(code, id, idLast, memberFxn)                                                         \
    VORL_MAP_ENTRY(WM_NOTIFY, code, id, idLast, AfxSigNotify_w, void (CWnd::*)(UINT, NMHDR*, LRESULT*),      \
                   memberFxn)
#define ON_NOTIFY_EX_RANGE(code, id, idLast, memberFxn)                                                      \
    VORL_MAP_ENTRY(WM_NOTIFY, code, id, idLast, AfxSigNotify_bw, BOOL (CWnd::*)(UINT, NMHDR*, LRESULT*),     \
                   memberFxn)

// Window messages, handled by the CWnd member of the platform's name.
#define ON_WM_CREATE()                                                                                       \
    VORL_MAP_ENTRY(WM_CREATE, 0, 0, 0, AfxSig_is, int (CWnd::*)(LPCREATESTRUCT), &ThisClass::OnCreate)
#define ON_WM_CLOSE() VORL_MAP_ENTRY(WM_CLOSE, 0, 0, 0, AfxSig_vv, void (CWnd::*)(), &ThisClass::OnClose)
#define ON_WM_DESTROY()                                                                                      \
    VORL_MAP_ENTRY(WM_DESTROY, 0, 0, 0, AfxSig_vv, void (CWnd::*)(), &ThisClass::OnDestroy)
#define ON_WM_NCDESTROY()                                                                                    \
    VORL_MAP_ENTRY(WM_NCDESTROY, 0, 0, 0, AfxSig_vv, void (CWnd::*)(), &ThisClass::OnNcDestroy)
#define ON_WM_PAINT() VORL_MAP_ENTRY(WM_PAINT, 0, 0, 0, AfxSig_vv, void (CWnd::*)(), &ThisClass::OnPaint)
#define ON_WM_SYSCOMMAND()                                                                                   \
    VORL_MAP_ENTRY(WM_SYSCOMMAND, 0, 0, 0, AfxSig_vwl, void (CWnd::*)(UINT, LPARAM), &ThisClass::OnSysCommand)
#define ON_WM_QUERYDRAGICON()                                                                                \
    VORL_MAP_ENTRY(WM_QUERYDRAGICON, 0, 0, 0, AfxSig_hv, HCURSOR (CWnd::*)(), &ThisClass::OnQueryDragIcon)
#define ON_WM_MOUSEMOVE()                                                                                    \
    VORL_MAP_ENTRY(WM_MOUSEMOVE, 0, 0, 0, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), &ThisClass::OnMouseMove)
#define ON_WM_LBUTTONDOWN()                                                                                  \
    VORL_MAP_ENTRY(WM_LBUTTONDOWN, 0, 0, 0, AfxSig_vwp, void (CWnd::*)(UINT, CPoint),                        \
                   &ThisClass::OnLButtonDown)
#define ON_WM_LBUTTONUP()                                                                                    \
    VORL_MAP_ENTRY(WM_LBUTTONUP, 0, 0, 0, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), &ThisClass::OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK()                                                                                \
    VORL_MAP_ENTRY(WM_LBUTTONDBLCLK, 0, 0, 0, AfxSig_vwp, void (CWnd::*)(UINT, CPoint),                      \
                   &ThisClass::OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN()                                                                                  \
    VORL_MAP_ENTRY(WM_RBUTTONDOWN, 0, 0, 0, AfxSig_vwp, void (CWnd::*)(UINT, CPoint),                        \
                   &ThisClass::OnRButtonDown)
#define ON_WM_RBUTTONUP()                                                                                    \
    VORL_MAP_ENTRY(WM_RBUTTONUP, 0, 0, 0, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), &ThisClass::OnRButtonUp)
#define ON_WM_CONTEXTMENU()                                                                                  \
    VORL_MAP_ENTRY(WM_CONTEXTMENU, 0, 0, 0, AfxSig_vWp, void (CWnd::*)(CWnd*, CPoint),                       \
                   &ThisClass::OnContextMenu)
#define ON_WM_SETFOCUS()                                                                                     \
    VORL_MAP_ENTRY(WM_SETFOCUS, 0, 0, 0, AfxSig_vW, void (CWnd::*)(CWnd*), &ThisClass::OnSetFocus)
#define ON_WM_KILLFOCUS()                                                                                    \
    VORL_MAP_ENTRY(WM_KILLFOCUS, 0, 0, 0, AfxSig_vW, void (CWnd::*)(CWnd*), &ThisClass::OnKillFocus)
#define ON_WM_SHOWWINDOW()                                                                                   \
    VORL_MAP_ENTRY(WM_SHOWWINDOW, 0, 0, 0, AfxSig_vbw, void (CWnd::*)(BOOL, UINT), &ThisClass::OnShowWindow)
#define ON_WM_SIZE()                                                                                         \
    VORL_MAP_ENTRY(WM_SIZE, 0, 0, 0, AfxSig_vwii, void (CWnd::*)(UINT, int, int), &ThisClass::OnSize)
#define ON_WM_MOVE()                                                                                         \
    VORL_MAP_ENTRY(WM_MOVE, 0, 0, 0, AfxSig_vii, void (CWnd::*)(int, int), &ThisClass::OnMove)
#define ON_WM_TIMER()                                                                                        \
    VORL_MAP_ENTRY(WM_TIMER, 0, 0, 0, AfxSig_vt, void (CWnd::*)(UINT_PTR), &ThisClass::OnTimer)
#define ON_WM_INITMENU()                                                                                     \
    VORL_MAP_ENTRY(WM_INITMENU, 0, 0, 0, AfxSig_vM, void (CWnd::*)(CMenu*), &ThisClass::OnInitMenu)
#define ON_WM_INITMENUPOPUP()                                                                                \
    VORL_MAP_ENTRY(WM_INITMENUPOPUP, 0, 0, 0, AfxSig_vMwb, void (CWnd::*)(CMenu*, UINT, BOOL),               \
                   &ThisClass::OnInitMenuPopup)

// Any message, and a message whose number is registered at run time (read from the variable).
#define ON_MESSAGE(message, memberFxn)                                                                       \
    VORL_MAP_ENTRY(message, 0, 0, 0, AfxSig_lwl, LRESULT (CWnd::*)(WPARAM, LPARAM), memberFxn)
#define ON_REGISTERED_MESSAGE(messageVariable, memberFxn)                                                    \
    {AFX_REGISTERED_MESSAGE,                                                                                 \
     0,                                                                                                      \
     0,                                                                                                      \
     0,                                                                                                      \
     (UINT_PTR)(const UINT*)(&(messageVariable)),                                                            \
     afximpl::StoredHandler(static_cast<LRESULT (CWnd::*)(WPARAM, LPARAM)>(memberFxn))},

class CWnd : public CCmdTarget {
public:
    CWnd();
    ~CWnd() override;

    HWND m_hWnd;
    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }

    // Handles and objects.
    static CWnd* PASCAL FromHandle(HWND hWnd);
    static CWnd* PASCAL FromHandlePermanent(HWND hWnd);
    static void PASCAL DeleteTempMap();
    BOOL Attach(HWND hWndNew);
    HWND Detach();
    // Attaches and routes the window's messages through this object's message map; what the map does
    // not take goes to the window's previous procedure.
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow();

    // Creation and destruction. A window made here is subclassed once it exists.
    virtual BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                          int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                          LPVOID lpParam = NULL);
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, void* pContext = NULL);
    virtual BOOL DestroyWindow();

    // Insertion places of SetWindowPos.
    static const CWnd wndTop;
    static const CWnd wndBottom;
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;

    // Style, text, state and geometry.
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    void SetWindowText(LPCTSTR lpszString);
    int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const;
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void GetWindowRect(LPRECT lpRect) const;
    void GetClientRect(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    void MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const;
    void CenterWindow(CWnd* pAlternateOwner = NULL);
    void Invalidate(BOOL bErase = TRUE);
    void UpdateWindow();
    void SetRedraw(BOOL bRedraw = TRUE);
    HICON SetIcon(HICON hIcon, BOOL bBigIcon);
    HICON GetIcon(BOOL bBigIcon) const;

    // Relatives.
    CWnd* GetParent() const;
    CWnd* SetParent(CWnd* pWndNewParent);
    CWnd* GetOwner() const;
    CWnd* GetTopLevelParent() const;
    CWnd* GetWindow(UINT nCmd) const;
    BOOL IsChild(const CWnd* pWnd) const;
    CWnd* SetFocus();
    static CWnd* PASCAL GetFocus();

    // Controls of a dialog or any parent.
    CWnd* GetDlgItem(int nID) const;
    void GetDlgItem(int nID, HWND* phWnd) const;
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int nID);
    void SetDlgItemText(int nID, LPCTSTR lpszString);
    int GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const;
    int GetDlgItemText(int nID, CString& rString) const;
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = NULL, BOOL bSigned = TRUE) const;
    void CheckDlgButton(int nIDButton, UINT nCheck);
    void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
    UINT IsDlgButtonChecked(int nIDButton) const;
    // The id of the checked radio button with an id in first..last, 0 when none is checked.
    int GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton);
    CWnd* GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
    CWnd* GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;

    // Messages.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // The default procedure for the message being handled now.
    LRESULT Default();

    // Menus.
    CMenu* GetMenu() const;
    BOOL SetMenu(CMenu* pMenu);
    CMenu* GetSystemMenu(BOOL bRevert) const;
    void DrawMenuBar();

    // Data exchange with the controls (DoDataExchange): FALSE when a value failed its validation.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    int MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption = NULL, UINT nType = MB_OK);

    // The framework's tooltips for the window's controls: a mouse move over a control asks the window
    // for the tip's text with TTN_NEEDTEXTA (its uFlags with TTF_IDISHWND, its id the control's
    // handle); the notification's id is the tooltip's control id, 0.
    BOOL EnableToolTips(BOOL bEnable = TRUE);

    // Modal loops (see CDialog::DoModal).
    int RunModalLoop(DWORD dwFlags = 0);
    virtual BOOL ContinueModal();
    virtual void EndModalLoop(int nResult);

    // Offers a queued message to the window before it is dispatched; TRUE when it was handled.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Offers the message to the windows from its own up to hWndStop (NULL: to the top).
    static BOOL PASCAL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);
    BOOL PreTranslateInput(LPMSG lpMsg);
    BOOL IsDialogMessage(LPMSG lpMsg);

    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Dispatches a command (nCode: the notification code) or a notification (nCode:
    // MAKELONG(code, WM_NOTIFY), pExtra an AFX_NOTIFY) through the message map.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo);
    virtual void DoDataExchange(CDataExchange* pDX);
    // Called after the window's last message; the object may delete itself here.
    virtual void PostNcDestroy();

    // Default handlers of the map entries; each does the default processing.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnNcDestroy();
    afx_msg void OnPaint();
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnInitMenu(CMenu* pMenu);
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);

    WNDPROC m_pfnSuper;
    int m_nModalResult;
    UINT m_nFlags;

    DECLARE_MESSAGE_MAP()

private:
    explicit CWnd(HWND special);
};

// m_nFlags of CWnd.
#define WF_TOOLTIPS 0x0001
#define WF_MODALLOOP 0x0008
#define WF_CONTINUEMODAL 0x0010

// The window procedure of every window the framework routes.
LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
// Offers a message taken from the queue to the current application (which offers it to the windows
// it is for), or without an application to those windows.
BOOL AfxPreTranslateMessage(MSG* pMsg);

class CMenu : public CObject {
public:
    CMenu();
    // Destroys the menu it holds.
    ~CMenu() override;

    HMENU m_hMenu;
    operator HMENU() const { return m_hMenu; }
    HMENU GetSafeHmenu() const { return m_hMenu; }

    static CMenu* PASCAL FromHandle(HMENU hMenu);
    static void PASCAL DeleteTempMap();
    BOOL Attach(HMENU hMenu);
    HMENU Detach();

    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    // A menu of the current resource module.
    BOOL LoadMenu(UINT nIDResource);
    BOOL LoadMenu(LPCTSTR lpszResourceName);
    BOOL DestroyMenu();

    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = NULL);
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = NULL);
    BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = NULL);
    BOOL RemoveMenu(UINT nPosition, UINT nFlags);
    BOOL DeleteMenu(UINT nPosition, UINT nFlags);
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
    UINT GetMenuItemCount() const;
    UINT GetMenuItemID(int nPos) const;
    UINT GetMenuState(UINT nID, UINT nFlags) const;
    int GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const;
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
    CMenu* GetSubMenu(int nPos) const;
    // The user's choice (standin/windowing.h): WM_COMMAND posted to pWnd, or with TPM_RETURNCMD the id.
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = NULL);
};

class CGdiObject : public CObject {
public:
    CGdiObject() : m_hObject(NULL) {}
    // Deletes the object it holds.
    ~CGdiObject() override;
    HGDIOBJ m_hObject;
    operator HGDIOBJ() const { return m_hObject; }
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    BOOL Attach(HGDIOBJ hObject);
    HGDIOBJ Detach();
    BOOL DeleteObject();
};

class CBitmap : public CGdiObject {
public:
    // A bitmap of the current resource module.
    BOOL LoadBitmap(UINT nIDResource);
    BOOL LoadBitmap(LPCTSTR lpszResourceName);
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
    int GetBitmap(BITMAP* pBitMap);
};
