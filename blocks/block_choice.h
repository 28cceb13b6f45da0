// The parts the block replacement and the block to external reference share: the dialog base
// that lists the drawing's blocks, and the switch of every reference of one block to another.
#pragma once

#include <afxwin.h>

// The texts of one caller of SwitchBlockReferences: the purge question, the count of switched
// references and the note on regenerating.
struct SwitchTexts {
    unsigned question;
    unsigned replaced;
    unsigned regenNote;
};

// Asks whether the old block is to be purged afterwards (Enter: yes), then switches every
// reference of oldName to newName and, after Yes, purges oldName. STATUS_OK when the references
// were switched; STATUS_ERROR when the question was cancelled (after "\n函数被取消!") or answered
// otherwise, and nothing was changed.
int SwitchBlockReferences(const CString& oldName, const CString& newName, const SwitchTexts& texts);

// A dialog listing the drawing's block names (not those beginning with "*", "$" or "{", and with
// skipXrefDependent not those of external references' blocks) in list 1001; choosing one puts it
// into edit 1006.
class CBlockChoiceDlg : public CDialog {
public:
    CBlockChoiceDlg(UINT templateId, CWnd* parent, bool skipXrefDependent);

    CListBox m_blockList;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    // Selects list entry index (when the list has it) and puts its text into edit 1006.
    void SelectBlock(int index);
    // The name typed or chosen in edit 1006; clears the not-found line.
    CString TakeChosenName();
    // Shows "<name><message>" in the not-found line.
    void ShowNotFound(const CString& name, unsigned messageId);
    // Button 1007 and a double click in the list.
    virtual void OnConfirm() = 0;

    afx_msg void OnSelchangeList();
    afx_msg void OnConfirmClicked() { OnConfirm(); }
    afx_msg void OnPick() { EndDialog(3); }
    afx_msg void OnLeave() { EndDialog(1); }

    DECLARE_MESSAGE_MAP()

private:
    bool m_skipXrefDependent;
};
