// BLOCKTOXREF: replaces every reference of a block, chosen in a dialog or by picking a reference,
// by a reference of an external drawing: a block definition that refers to the chosen file, named
// after it. The whole command is one undo group.
#include "block_choice.h"
#include "blocks.h"

#include <dialogs_blocks.h>
#include <strings_blocks.h>
#include <toolbelt/command_table.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/module_handle.h>

namespace {

CString Text(unsigned id) { return g_hResModule.LoadResString(id); }

// The file name of the path without its folder, cut before its first ".": "pump.rev.dwg" is "pump".
CString BlockNameOfPath(const CString& path) {
    CString name = path.Mid(path.ReverseFind('\\') + 1);
    int dot = name.Find('.');
    return dot >= 0 ? name.Left(dot) : name;
}

// Whether the block of the name refers to the file at path (group 1 compared ignoring case).
bool IsXrefOf(const ResultBuffer* record, const CString& path) {
    const ResultBuffer* flags = FindGroup(record, 70);
    const ResultBuffer* file = FindGroup(record, 1);
    return flags && (flags->value.integer & 4) && file && file->value.string &&
           path.CompareNoCase(file->value.string) == 0;
}

// Defines the block name as an external reference of path, or finds it defined so already. False
// (after a message) when the name is empty, held by anything else, or refused by the host.
bool DefineXrefBlock(const CString& name, const CString& path) {
    if (name.IsEmpty()) {
        sds_printf("%s", (LPCTSTR)Text(IDS_XREF_NAME_INVALID));
        return false;
    }
    if (ResultBuffer* existing = sds_tblsearch("BLOCK", name, 0)) {
        bool reusable = IsXrefOf(existing, path);
        sds_relrb(existing);
        if (!reusable)
            sds_printf(Text(IDS_XREF_NAME_TAKEN), (LPCTSTR)name);
        return reusable;
    }
    Point3 origin = {0, 0, 0};
    ResultBuffer* block =
        sds_buildlist(TYPE_GROUP0, "BLOCK", 8, "0", 2, (LPCTSTR)name, 70, 4, 10, origin, 1, (LPCTSTR)path, 0);
    ResultBuffer* end = sds_buildlist(TYPE_GROUP0, "ENDBLK", 0);
    bool made = sds_entmake(block) == STATUS_OK && sds_entmake(end) == STATUS_OK;
    sds_relrb(block);
    sds_relrb(end);
    if (!made)
        sds_printf("%s", (LPCTSTR)Text(IDS_XREF_NAME_INVALID));
    return made;
}

// Asks for the drawing file and switches the references of oldName to its block. The dialog and
// the pick path print texts of their own ids.
void ReplaceBlockByXref(const CString& oldName, bool fromDialog) {
    ResultBuffer* chosen = sds_newrb(TYPE_STRING);
    if (!chosen)
        return;
    int status = sds_getfiled(Text(fromDialog ? IDS_DLG_CHOOSE_XREF_FILE : IDS_CHOOSE_XREF_FILE), "", "dwg",
                              4, chosen);
    const ResultBuffer* file = FindGroup(chosen, TYPE_STRING);
    CString path =
        status == STATUS_OK && file && file->value.string ? CString(file->value.string) : CString();
    sds_relrb(chosen);
    if (status != STATUS_OK)
        return;
    CString name = BlockNameOfPath(path);
    if (!DefineXrefBlock(name, path))
        return;
    const SwitchTexts texts =
        fromDialog
            ? SwitchTexts{IDS_DLG_XREF_PURGE_QUESTION, IDS_DLG_XREF_BLOCKS_REPLACED, IDS_DLG_XREF_REGEN_NOTE}
            : SwitchTexts{IDS_XREF_PURGE_QUESTION, IDS_XREF_BLOCKS_REPLACED, IDS_XREF_REGEN_NOTE};
    SwitchBlockReferences(oldName, name, texts);
}

// Results: 1 cancel button or the replacement started, 2 closed, 3 pick.
class CBlockToXrefDlg : public CBlockChoiceDlg {
public:
    explicit CBlockToXrefDlg(CWnd* parent) : CBlockChoiceDlg(IDD_BLOCK_TO_XREF, parent, true) {}

protected:
    BOOL OnInitDialog() override {
        CBlockChoiceDlg::OnInitDialog();
        SelectBlock(0);
        SetDlgItemText(IDC_BLOCK_STAGE, Text(IDS_XREF_CHOOSE_BLOCK));
        return TRUE;
    }

    void OnConfirm() override {
        CString name = TakeChosenName();
        if (BlockExists(name) != STATUS_OK) {
            ShowNotFound(name, IDS_XREF_BLOCK_NOT_FOUND);
            return;
        }
        EndDialog(1);
        ReplaceBlockByXref(name, true);
    }
};

} // namespace

extern "C" int c_blocktoxref(ResultBuffer*) {
    ResultBuffer echo = {};
    bool echoRead = sds_getvar("CMDECHO", &echo) == STATUS_OK;
    ResultBuffer* off = sds_buildlist(TYPE_SHORT, 0, 0);
    sds_setvar("CMDECHO", off);
    sds_relrb(off);
    sds_command(TYPE_STRING, "Undo", TYPE_STRING, "BE", TYPE_NONE);
    CWnd parent;
    parent.Attach(g_hwndMain);
    int status = STATUS_OK;
    for (bool done = false; !done;) {
        CBlockToXrefDlg dialog(&parent);
        INT_PTR result = dialog.DoModal();
        if (result == 1 || result == 2)
            break;
        if (result != 3)
            continue;
        CString picked;
        switch (PickBlockName(picked)) {
        case STATUS_ERROR:
            status = STATUS_ERROR;
            done = true;
            break;
        case STATUS_OK:
            ReplaceBlockByXref(picked, false);
            done = true;
            break;
        default:
            break;
        }
    }
    parent.Detach();
    sds_command(TYPE_STRING, "Undo", TYPE_STRING, "E", TYPE_NONE);
    if (echoRead)
        sds_setvar("CMDECHO", &echo);
    return status;
}
