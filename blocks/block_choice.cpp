// The block lookup and pick, the switch of references from one block to another, and the dialog
// base that lists the drawing's blocks.
#include "block_lists.h"
#include "block_choice.h"

#include "blocks.h"

#include <dialogs_blocks.h>
#include <resource.h>
#include <strings_blocks.h>
#include <toolbelt/dialog_icon.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/module_handle.h>
#include <toolbelt/sysvars.h>

#include <cstring>

namespace {

// Finds a block by name, pick or list, and moves references from one block to another.
// PickBlockName asks for a single object; a click that hits nothing becomes the first corner of a
// crossing window, which FirstInsertOf searches. SwitchBlockReferences changes the references
// through RenameBlockInserts before it purges the old block, because a block still in use cannot
// be purged. The dialog fills its list once at the start, and TakeChosenName returns its name
// field, not the list selection.
CString Text(unsigned id) { return g_hResModule.LoadResString(id); }

// The first block reference among the set's members; n gets the set's size.
bool FirstInsertOf(const SelectionSetName& set, CString& name, int32_t& n) {
    n = 0;
    sds_sslength(&set, &n);
    EntityName member;
    for (int32_t i = 0; sds_ssname(&set, i, &member) == STATUS_OK; ++i) {
        ResultBuffer* list = sds_entget(&member);
        bool insert = GroupText(list, 0) == "INSERT";
        if (insert)
            name = GroupText(list, 2);
        sds_relrb(list);
        if (insert)
            return true;
    }
    return false;
}

// Makes every reference of oldName one of newName. The number of references the host changed.
int RenameBlockInserts(const CString& oldName, const CString& newName) {
    // The filter reads names as wildcard patterns: unescaped, "A#" would also catch references of
    // "A1".
    ResultBuffer* filter = sds_buildlist(TYPE_GROUP0, "INSERT", 2, (LPCTSTR)EscapeWildcards(oldName), 0);
    SelectionSetName set;
    int replaced = 0;
    if (sds_ssget("X", NULL, NULL, filter, &set) == STATUS_OK) {
        EntityName insert;
        for (int32_t i = 0; sds_ssname(&set, i, &insert) == STATUS_OK; ++i) {
            ResultBuffer* list = sds_entget(&insert);
            ResultBuffer* name = FindGroup(list, 2);
            // SetNodeText alters only the fetched list; sds_entmod carries the change into the
            // drawing, and a reference it refuses is not counted.
            if (name && SetNodeText(name, (LPCTSTR)newName) && sds_entmod(list) == STATUS_OK) {
                sds_entupd(&insert);
                ++replaced;
            }
            sds_relrb(list);
        }
        sds_ssfree(&set);
    }
    sds_relrb(filter);
    return replaced;
}

} // namespace

// The answer is a status, not a truth value, so compare it with STATUS_OK.
int BlockExists(CString name) {
    ResultBuffer* record = sds_tblsearch("BLOCK", name, 0);
    if (!record)
        return STATUS_ERROR;
    sds_relrb(record);
    return STATUS_OK;
}

// Loops until a block reference is found or the user stops. Escape gives STATUS_ERROR and Enter
// gives STATUS_CANCEL, both with name unchanged. Escape at the second corner only returns to the
// pick prompt.
int PickBlockName(CString& name) {
    sds_printf("%s", (LPCTSTR)Text(IDS_PICK_BLOCK_OBJECT));
    for (;;) {
        EntityName picked;
        Point3 point = {0, 0, 0};
        int status = sds_entsel(Text(IDS_PICK_BLOCK_SELECT), &picked, point);
        if (status == STATUS_CANCEL) {
            sds_printf("%s", (LPCTSTR)Text(IDS_FUNCTION_CANCELLED));
            return STATUS_ERROR;
        }
        if (status == STATUS_OK) {
            ResultBuffer* list = sds_entget(&picked);
            bool insert = GroupText(list, 0) == "INSERT";
            if (insert)
                name = GroupText(list, 2);
            sds_relrb(list);
            if (insert) {
                sds_printf(Text(IDS_PICKED_BLOCK), (LPCTSTR)name);
                return STATUS_OK;
            }
            sds_printf("%s", (LPCTSTR)Text(IDS_ONE_FILTERED));
            continue;
        }
        // Read straight after the failed pick, before another host call can change it: 52 is
        // Enter, 7 a click that hit nothing, and other values ask again.
        int error = GetSysVarInt("ERRNO");
        if (error == 52)
            return STATUS_CANCEL;
        if (error != 7)
            continue;
        Point3 corner;
        if (sds_getcorner(point, Text(IDS_OPPOSITE_CORNER), corner) != STATUS_OK)
            continue;
        SelectionSetName set;
        int32_t n = 0;
        bool found = false;
        if (sds_ssget("C", point, corner, NULL, &set) == STATUS_OK) {
            found = FirstInsertOf(set, name, n);
            sds_ssfree(&set);
        }
        if (found) {
            // n is the size of the whole window set, so a set of five objects prints 4.
            sds_printf(Text(IDS_COUNT_FILTERED), static_cast<int>(n - 1));
            sds_printf(Text(IDS_WINDOW_PICKED_BLOCK), (LPCTSTR)name);
            return STATUS_OK;
        }
        sds_printf(Text(IDS_ALL_FILTERED), static_cast<int>(n));
    }
}

// Both answers switch the references; the answer only decides whether the old block is purged.
// Escape leaves before anything changes, and STATUS_OK comes back even when no reference was
// replaced.
int SwitchBlockReferences(const CString& oldName, const CString& newName, const SwitchTexts& texts) {
    sds_initget(0, "Yes No");
    char answer[SDS_MAX_ANSWER] = "Y";
    int status = sds_getkword(Text(texts.question), answer);
    if (status == STATUS_CANCEL) {
        sds_printf("%s", (LPCTSTR)Text(IDS_FUNCTION_CANCELLED));
        return STATUS_ERROR;
    }
    bool purge = status == STATUS_NONE || (status == STATUS_OK && (answer[0] == 'Y' || answer[0] == 'y'));
    bool keep = status == STATUS_OK && (answer[0] == 'N' || answer[0] == 'n');
    if (!purge && !keep)
        return STATUS_ERROR;
    int replaced = RenameBlockInserts(oldName, newName);
    sds_printf(Text(texts.replaced), replaced);
    sds_printf("%s", (LPCTSTR)Text(texts.regenNote));
    if (purge)
        sds_command(TYPE_STRING, "purge", TYPE_STRING, "B", TYPE_STRING, (LPCTSTR)EscapeWildcards(oldName),
                    TYPE_STRING, "Y", TYPE_STRING, "Y", TYPE_NONE);
    return STATUS_OK;
}

CBlockChoiceDlg::CBlockChoiceDlg(UINT templateId, CWnd* parent, bool skipXrefDependent)
    : CDialog(templateId, parent), m_skipXrefDependent(skipXrefDependent) {}

void CBlockChoiceDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BLOCK_LIST, m_blockList);
}

BOOL CBlockChoiceDlg::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches m_blockList; names can be added only after
    // it.
    CDialog::OnInitDialog();
    SetToolbeltIcon(*this);
    // Argument 1 restarts the table walk and 0 continues it, so no other walk of BLOCK may start
    // inside the loop.
    for (ResultBuffer* record = sds_tblnext("BLOCK", 1); record; record = sds_tblnext("BLOCK", 0)) {
        CString name = GroupText(record, 2);
        const ResultBuffer* flags = FindGroup(record, 70);
        // A name such as "*U12" is left out by its first character. Bit 32 counts only with
        // m_skipXrefDependent: flags 36 give 36 & 32 = 32 and are skipped, flags 4 are listed.
        bool listed = !name.IsEmpty() && !strchr("*${", name[0]) &&
                      !(m_skipXrefDependent && flags && (flags->value.integer & 32));
        if (listed)
            m_blockList.AddString(name);
        sds_relrb(record);
    }
    return TRUE;
}

// index must not be negative; one past the end is ignored, so asking for 0 in an empty list does
// nothing. SetCurSel sends no LBN_SELCHANGE, hence the name field is filled here.
void CBlockChoiceDlg::SelectBlock(int index) {
    if (index >= m_blockList.GetCount())
        return;
    m_blockList.SetCurSel(index);
    CString name;
    m_blockList.GetText(index, name);
    SetDlgItemText(IDC_BLOCK_NAME, name);
}

void CBlockChoiceDlg::OnSelchangeList() {
    int index = m_blockList.GetCurSel();
    if (index >= 0)
        SelectBlock(index);
}

// Gives the name as it stands in the field, possibly empty or unknown. It also hides the message
// that ShowNotFound left from an earlier attempt.
CString CBlockChoiceDlg::TakeChosenName() {
    CString name;
    GetDlgItemText(IDC_BLOCK_NAME, name);
    SetDlgItemText(IDC_BLOCK_NOT_FOUND, "");
    GetDlgItem(IDC_BLOCK_NOT_FOUND)->ShowWindow(SW_HIDE);
    return name;
}

void CBlockChoiceDlg::ShowNotFound(const CString& name, unsigned messageId) {
    SetDlgItemText(IDC_BLOCK_NOT_FOUND, name + Text(messageId));
    GetDlgItem(IDC_BLOCK_NOT_FOUND)->ShowWindow(SW_SHOW);
}

// Double-clicking an entry runs the same handler as IDC_BLOCK_OK, so a change to OnConfirmClicked
// affects both.
BEGIN_MESSAGE_MAP(CBlockChoiceDlg, CDialog)
ON_BN_CLICKED(IDC_BLOCK_PICK, &CBlockChoiceDlg::OnPick)
ON_LBN_SELCHANGE(IDC_BLOCK_LIST, &CBlockChoiceDlg::OnSelchangeList)
ON_BN_CLICKED(IDC_BLOCK_OK, &CBlockChoiceDlg::OnConfirmClicked)
ON_BN_CLICKED(IDC_BLOCK_CANCEL, &CBlockChoiceDlg::OnLeave)
ON_LBN_DBLCLK(IDC_BLOCK_LIST, &CBlockChoiceDlg::OnConfirmClicked)
END_MESSAGE_MAP()
