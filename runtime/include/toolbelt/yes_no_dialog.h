// The yes/no question of vx_get_yes_no: the prompt above a Yes (OK) and a No (Cancel) button.
#pragma once

#include <afxwin.h>

class CYesNoDlg : public CDialog {
public:
    explicit CYesNoDlg(CWnd* parent = NULL);

    CString m_prompt;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    DECLARE_MESSAGE_MAP()
};
