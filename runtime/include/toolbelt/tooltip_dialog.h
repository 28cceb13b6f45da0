// A dialog base of the library: the library's icon, the window position kept in the host's
// "vorl.ini" (keys "x" and "y" of section "VORLEXCMD"), two steps for a subclass's own settings
// (InitSettings when the dialog opens, before its controls are filled; SaveSettings when a modal
// dialog is confirmed or a modeless one goes), modal or modeless use, and tooltips for its controls
// from the string table (the text after the first line break of the entry with the control's id).
// A modeless dialog is made with new and Create, and deletes itself after its window is gone.
#pragma once

#include <toolbelt/ini_settings.h>

#include <afxcmn.h>

class CToolTipDialog : public CDialog {
public:
    CToolTipDialog(UINT templateId, CWnd* parent = NULL);
    ~CToolTipDialog() override;

    INT_PTR DoModal() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void PostNcDestroy() override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    virtual void InitSettings();
    virtual void SaveSettings();

    afx_msg int OnCreate(LPCREATESTRUCT createStruct);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg BOOL OnToolTipNotify(UINT id, NMHDR* header, LRESULT* result);

    int m_modeless = 1; // cleared by DoModal
    int m_toolTips = 0; // set by a subclass before the dialog opens
    CIniSettings m_position;
    CToolTipCtrl m_toolTip;

    DECLARE_MESSAGE_MAP()

private:
    void HoldMessageHook();
    void ReleaseMessageHook();
    bool m_holdsHook = false;
};
