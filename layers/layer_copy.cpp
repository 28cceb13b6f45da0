// COPYTOLAYER: copies the selected objects onto a layer chosen in a dialog (from the list, typed,
// or by picking an object on it) and lets the user move the copies. The copying, the layer change
// and the move are one undo group, taken back whole when a step fails or the user ends early.
#include "layer_dialog_ids.h"
#include "layer_lists.h"
#include "layer_strings.h"

#include <toolbelt/command_table.h>
#include <toolbelt/dialog_icon.h>
#include <toolbelt/entity_walk.h>
#include <toolbelt/layer_tool.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/module_handle.h>

#include <resource.h>

#include <afxwin.h>

namespace {

CString Text(unsigned id) { return g_hResModule.LoadResString(id); }

// Chooses the target layer: the result is m_layerName after IDOK.
class CCopyToLayerDlg : public CDialog {
public:
    explicit CCopyToLayerDlg(CWnd* parent) : CDialog(IDD_COPY_TO_LAYER, parent) {}

    CEdit m_nameEdit;
    CListBox m_layerList;
    CString m_listText;
    CString m_layerName;
    CStringArray m_layerNames;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnSelchangeLayerList();
    void OnPickLayer();
    void OnDblclkLayerList();
    void OnChangeLayerName() {}

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCopyToLayerDlg, CDialog)
ON_LBN_SELCHANGE(IDC_COPY_LAYER_LIST, &CCopyToLayerDlg::OnSelchangeLayerList)
ON_BN_CLICKED(IDC_COPY_PICK, &CCopyToLayerDlg::OnPickLayer)
ON_LBN_DBLCLK(IDC_COPY_LAYER_LIST, &CCopyToLayerDlg::OnDblclkLayerList)
ON_EN_CHANGE(IDC_COPY_LAYER_NAME, &CCopyToLayerDlg::OnChangeLayerName)
END_MESSAGE_MAP()

void CCopyToLayerDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_COPY_LAYER_NAME, m_nameEdit);
    DDX_Control(pDX, IDC_COPY_LAYER_LIST, m_layerList);
    DDX_LBString(pDX, IDC_COPY_LAYER_LIST, m_listText);
    DDX_Text(pDX, IDC_COPY_LAYER_NAME, m_layerName);
}

BOOL CCopyToLayerDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetToolbeltIcon(*this);
    ForEachTableRecord("LAYER", [&](const ResultBuffer* record) { m_layerNames.Add(GroupText(record, 2)); });
    for (int i = 0; i < m_layerNames.GetSize(); ++i)
        m_layerList.AddString(m_layerNames[i]);
    m_listText = "0";
    m_layerName = "0";
    UpdateData(FALSE);
    m_nameEdit.SetFocus();
    // The focus stays on the edit box.
    return FALSE;
}

void CCopyToLayerDlg::OnSelchangeLayerList() {
    UpdateData(TRUE);
    m_layerName = m_listText;
    UpdateData(FALSE);
}

void CCopyToLayerDlg::OnDblclkLayerList() {
    OnSelchangeLayerList();
    CDialog::OnOK();
}

void CCopyToLayerDlg::OnPickLayer() {
    CDialog::OnOK();
    EntityName picked;
    Point3 point;
    if (sds_entsel(Text(IDS_PICK_WANTED_LAYER), &picked, point) != STATUS_OK)
        return;
    ResultBuffer* list = sds_entget(&picked);
    if (list)
        m_layerName = GroupText(list, 8);
    sds_relrb(list);
}

void CCopyToLayerDlg::OnOK() {
    UpdateData(TRUE);
    if (m_layerList.FindStringExact(-1, m_layerName) != LB_ERR) {
        CDialog::OnOK();
        return;
    }
    // A name the layer table cannot hold is refused before the offer to create it.
    if (m_layerName.IsEmpty() || sds_snvalid(m_layerName, 0) != STATUS_OK) {
        CString message = Text(IDS_INVALID_LAYER_NAME);
        message.Remove('\n');
        CString caption;
        GetWindowText(caption);
        MessageBox(message, caption, MB_OK | MB_ICONWARNING);
        m_nameEdit.SetFocus();
        return;
    }
    CString question = Text(IDS_LAYER_WORD) + m_layerName + Text(IDS_CREATE_LAYER_ASK);
    if (MessageBox(question, Text(IDS_CREATE_LAYER_CAPTION), MB_OKCANCEL) != IDOK)
        return;
    CDialog::OnOK();
    sds_command(TYPE_STRING, "_.layer", TYPE_STRING, "_new", TYPE_STRING, (LPCTSTR)m_layerName, TYPE_STRING,
                "", TYPE_NONE);
}

// Closes the undo group and takes it back at once, so that no copy remains.
int TakeBackCopies(const SelectionSetName* set) {
    sds_command(TYPE_STRING, "_.undo", TYPE_STRING, "_e", TYPE_NONE);
    sds_command(TYPE_STRING, "u", TYPE_NONE);
    if (set)
        sds_ssfree(set);
    return STATUS_ERROR;
}

// The copies of the set, made in place and put on the layer. STATUS_OK with the copies in copies;
// else the undo group is taken back and the set freed.
int CopyOntoLayer(SelectionSetName& set, const char* layer, SelectionSetName& copies) {
    EntityName marker;
    if (sds_entlast(&marker) != STATUS_OK) {
        sds_ssfree(&set);
        return STATUS_ERROR;
    }
    sds_command(TYPE_STRING, "_.undo", TYPE_STRING, "_be", TYPE_NONE);
    if (sds_command(TYPE_STRING, "_.copy", TYPE_SELSET, &set, TYPE_STRING, "", TYPE_STRING, "0,0,0",
                    TYPE_STRING, "0,0,0", TYPE_NONE) != STATUS_OK)
        return TakeBackCopies(&set);
    sds_ssfree(&set);
    if (CollectEntitiesAfter(&marker, &copies) != STATUS_OK)
        return TakeBackCopies(nullptr);
    sds_command(TYPE_STRING, "_.change", TYPE_SELSET, &copies, TYPE_STRING, "", TYPE_STRING, "_p",
                TYPE_STRING, "la", TYPE_STRING, layer, TYPE_STRING, "", TYPE_NONE);
    return STATUS_OK;
}

} // namespace

int c_copytolayer(ResultBuffer*) {
    SelectionSetName set;
    if (sds_ssget("I", nullptr, nullptr, nullptr, &set) != STATUS_OK &&
        sds_ssget(nullptr, nullptr, nullptr, nullptr, &set) != STATUS_OK)
        return STATUS_ERROR;
    int32_t count = 0;
    if (sds_sslength(&set, &count) != STATUS_OK || count <= 0) {
        sds_ssfree(&set);
        return STATUS_OK;
    }
    CCopyToLayerDlg dialog(CWnd::FromHandle(sds_getmainhwnd()));
    if (dialog.DoModal() != IDOK) {
        sds_ssfree(&set);
        return STATUS_OK;
    }
    // A missed pick keeps the typed name, and a refused creation leaves no layer: copy nothing then.
    CString layer = dialog.m_layerName;
    if (!CLayerTool().CheckLayerExists(layer)) {
        sds_ssfree(&set);
        return STATUS_ERROR;
    }
    CString placed;
    placed.Format(Text(IDS_COPIES_PLACED), static_cast<long>(count), (LPCTSTR)layer);
    sds_printf("%s", (LPCTSTR)placed);

    SelectionSetName copies = {};
    if (CopyOntoLayer(set, layer, copies) != STATUS_OK)
        return STATUS_ERROR;
    Point3 base;
    if (sds_getpoint(nullptr, Text(IDS_COPY_BASE_POINT), base) != STATUS_OK)
        return TakeBackCopies(&copies);
    sds_prompt(Text(IDS_DISPLACEMENT_POINT));
    if (sds_command(TYPE_STRING, "_.move", TYPE_SELSET, &copies, TYPE_STRING, "", TYPE_POINT, base,
                    TYPE_STRING, "\\", TYPE_NONE) != STATUS_OK)
        return TakeBackCopies(&copies);
    sds_command(TYPE_STRING, "_.undo", TYPE_STRING, "_e", TYPE_NONE);
    sds_ssfree(&copies);
    return STATUS_OK;
}
