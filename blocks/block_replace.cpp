// BLOCKREPLACE: makes every reference of one block a reference of another, chosen in a two-stage
// dialog (the block to replace, then the block to use) or by picking references, and can purge
// the replaced block. The whole command is one undo group.
#include "block_choice.h"
#include "blocks.h"

#include <dialogs_blocks.h>
#include <strings_blocks.h>
#include <toolbelt/command_table.h>
#include <toolbelt/module_handle.h>
#include <toolbelt/sysvars.h>

namespace {

CString Text(unsigned id) { return g_hResModule.LoadResString(id); }

const SwitchTexts kReplaceTexts = {IDS_PURGE_QUESTION, IDS_BLOCKS_REPLACED, IDS_REGEN_NOTE};

int ReplaceBlockAndPurge(const CString& oldName, const CString& newName) {
    return SwitchBlockReferences(oldName, newName, kReplaceTexts);
}

// Results: 1 cancel button, 2 replaced (or closed), 3 pick, 4 the two names were the same.
class CBlockConvertDlg : public CBlockChoiceDlg {
public:
    CBlockConvertDlg(CString oldName, CWnd* parent)
        : CBlockChoiceDlg(IDD_BLOCK_CONVERT, parent, false), m_oldName(oldName) {}

    // Empty during the first stage; once filled, the dialog is in its second, and the command
    // reads it back after a pick.
    CString m_oldName;
    CString m_newName;

protected:
    BOOL OnInitDialog() override {
        CBlockChoiceDlg::OnInitDialog();
        if (m_oldName.IsEmpty()) {
            SelectBlock(0);
            SetDlgItemText(IDC_BLOCK_STAGE, Text(IDS_CHOOSE_OLD_BLOCK));
        } else
            EnterSecondStage();
        return TRUE;
    }

    // One handler serves both stages: the first valid name is kept as the old block and the dialog
    // stays open, the second starts the replacement.
    void OnConfirm() override {
        CString name = TakeChosenName();
        if (m_oldName.IsEmpty()) {
            if (BlockExists(name) != STATUS_OK) {
                ShowNotFound(name, IDS_BLOCK_NOT_FOUND);
                return;
            }
            m_oldName = name;
            EnterSecondStage();
            return;
        }
        if (name == m_oldName) {
            EndDialog(4);
            sds_alert(Text(IDS_SAME_BLOCK_NAMES));
            return;
        }
        if (BlockExists(name) != STATUS_OK) {
            ShowNotFound(name, IDS_BLOCK_NOT_FOUND);
            return;
        }
        // EndDialog only marks the modal loop to end, so the replacement still runs inside this
        // handler, before DoModal returns 2.
        EndDialog(2);
        m_newName = name;
        ReplaceBlockAndPurge(m_oldName, m_newName);
    }

private:
    // Needs m_oldName set beforehand, since the stage line ends with it.
    void EnterSecondStage() {
        SelectBlock(1);
        SetDlgItemText(IDC_BLOCK_STAGE, Text(IDS_CHOOSE_NEW_BLOCK) + m_oldName);
    }
};

} // namespace

extern "C" int c_blockreplace(ResultBuffer*) {
    int echo = GetSysVarInt("cmdecho");
    ResultBuffer* off = sds_buildlist(TYPE_SHORT, 0, 0);
    sds_setvar("CMDECHO", off);
    sds_relrb(off);
    sds_command(TYPE_STRING, "Undo", TYPE_STRING, "BE", TYPE_NONE);
    CString oldName;
    CWnd parent;
    // Borrows the host's main window as the dialogs' parent; the loop leaves by break or done, not
    // return, so that Detach and the undo end below are reached.
    parent.Attach(g_hwndMain);
    int status = STATUS_OK;
    for (bool done = false; !done;) {
        CBlockConvertDlg dialog(oldName, &parent);
        INT_PTR result = dialog.DoModal();
        if (result == 1 || result == 2)
            break;
        if (result != 3)
            continue;
        // Keeps a first-stage choice across the pick: with "DOOR" confirmed and then a reference
        // of "GATE" picked, DOOR is replaced by GATE.
        if (!dialog.m_oldName.IsEmpty())
            oldName = dialog.m_oldName;
        CString picked;
        switch (PickBlockName(picked)) {
        case STATUS_ERROR:
            status = STATUS_ERROR;
            done = true;
            break;
        case STATUS_OK:
            // With no old block yet, the pick supplies it, and the next dialog opens in its second
            // stage.
            if (oldName.IsEmpty()) {
                oldName = picked;
                break;
            }
            status = ReplaceBlockAndPurge(oldName, picked) == STATUS_OK ? STATUS_OK : STATUS_ERROR;
            done = true;
            break;
        // Enter at the pick returns to the dialog with oldName unchanged.
        default:
            break;
        }
    }
    // Without this, the CWnd destructor would destroy the host's main window.
    parent.Detach();
    sds_command(TYPE_STRING, "Undo", TYPE_STRING, "E", TYPE_NONE);
    SetSysVarInt("cmdecho", static_cast<short>(echo));
    return status;
}
