// Device contexts of the framework: CDC stands for a context handle, CPaintDC paints a window
// between BeginPaint and EndPaint for as long as it lives.
#pragma once

#include <afxwnd_.h>

class CDC : public CObject {
public:
    CDC() : m_hDC(NULL) {}

    HDC m_hDC;
    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }

    BOOL DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }
};

class CPaintDC : public CDC {
public:
    // When BeginPaint fails the object holds no context and ends nothing.
    explicit CPaintDC(CWnd* pWnd) : m_ps{}, m_hWnd(pWnd->m_hWnd) { m_hDC = ::BeginPaint(m_hWnd, &m_ps); }
    ~CPaintDC() override {
        if (m_hDC != NULL)
            ::EndPaint(m_hWnd, &m_ps);
    }

    PAINTSTRUCT m_ps;

protected:
    HWND m_hWnd;
};
