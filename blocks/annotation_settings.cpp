// The coordinate annotation's options: the packed record under "Dimcoor", the options dialog with
// its live preview of the two texts, and the LISP functions dlg_zzbd and dlg_zzbd_setval that offer
// the dialog to the host's LISP and give the choices back as a list.
#include "annotation_settings.h"

#include <strings_annotation.h>
#include <toolbelt/command_table.h>
#include <toolbelt/dialog_icon.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/sysvars.h>
#include <toolbelt/tooltip_dialog.h>

#include <afxwin.h>
#include <windows.h>

#include <cmath>
#include <cstdlib>

namespace {

// Converts the annotation options between three forms: a ZzbdSettings record, one integer in the
// ini file, and the control indexes of a dialog. EditZzbdSettings goes the whole way, from record
// to dialog and, on OK, back into the record and the ini file. The two LISP functions show the
// same dialog but touch neither record nor file; they only hand the choices back as a list. Inside
// the dialog the members are the state and the preview is built from them, so they must be
// refreshed from the controls before it is redrawn.
constexpr const char* kSection = "VORLEXCMD";

// Bits of the packed record; the inverted fields set theirs when the field is 0.
enum : int32_t {
    // The precision takes the two bits below this one (values 0 to 3), so the flags start at 4.
    // The values are stored in ini files: changing one changes the meaning of records already
    // written.
    kLeftSide = 4,
    kAboveSide = 8,
    kNotAbLabels = 16,
    kNotXaBelow = 32,
    kNotOrdinary = 64,
    kNotMillimetres = 128,
    kNotUserCoords = 256,
    kMouseDirection = 512,
    kCrossMark = 1024,
    kStretchLeader = 2048,
};

// Callers set the public members before DoModal and read them after IDOK. For the lists and radio
// groups a member is the zero-based index of the choice, so 0 means the first one, not "off".
class CZzbdDlg : public CToolTipDialog {
public:
    explicit CZzbdDlg(CWnd* parent) : CToolTipDialog(IDD_ZZBD, parent) {}

    // The list of the choices: the precision, then eight truth values (T for the first choice of a
    // group or a ticked box), as LISP gets it. The caller releases it.
    ResultBuffer* BuildResultList() const;

    int m_precision = 0;
    int m_unit = 0;
    int m_direction = 0;
    int m_order = 0;
    int m_system = 0;
    int m_labels = 0;
    int m_convention = 0;
    int m_crossMark = 1;
    int m_stretch = 1;
    // Tied to no control: 0 makes InitSettings force the mouse direction and disable the hotkey
    // button, so it has to be set before DoModal.
    int m_allowHotkey = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void InitSettings() override;

    afx_msg void OnOptionChanged();

    DECLARE_MESSAGE_MAP()

private:
    void UpdatePreview();

    CStatic m_previewLine;
    CStatic m_previewTop;
    CStatic m_previewBottom;
};

// The cross and stretch boxes have no entry because the preview does not show them; their state is
// fetched by the next UpdateData(TRUE), at the latest the one on OK.
BEGIN_MESSAGE_MAP(CZzbdDlg, CToolTipDialog)
ON_CBN_SELCHANGE(IDC_ZZBD_PRECISION, &CZzbdDlg::OnOptionChanged)
ON_CBN_SELCHANGE(IDC_ZZBD_UNIT, &CZzbdDlg::OnOptionChanged)
ON_BN_CLICKED(IDC_ZZBD_AB, &CZzbdDlg::OnOptionChanged)
ON_BN_CLICKED(IDC_ZZBD_SURVEYING, &CZzbdDlg::OnOptionChanged)
ON_BN_CLICKED(IDC_ZZBD_XA_BELOW, &CZzbdDlg::OnOptionChanged)
ON_BN_CLICKED(IDC_ZZBD_HOTKEY, &CZzbdDlg::OnOptionChanged)
ON_BN_CLICKED(IDC_ZZBD_MOUSE, &CZzbdDlg::OnOptionChanged)
ON_BN_CLICKED(IDC_ZZBD_ORDINARY, &CZzbdDlg::OnOptionChanged)
ON_BN_CLICKED(IDC_ZZBD_USER, &CZzbdDlg::OnOptionChanged)
ON_BN_CLICKED(IDC_ZZBD_XA_ABOVE, &CZzbdDlg::OnOptionChanged)
ON_BN_CLICKED(IDC_ZZBD_WORLD, &CZzbdDlg::OnOptionChanged)
ON_BN_CLICKED(IDC_ZZBD_XY, &CZzbdDlg::OnOptionChanged)
END_MESSAGE_MAP()

void CZzbdDlg::DoDataExchange(CDataExchange* pDX) {
    CToolTipDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ZZBD_PREVIEW_LINE, m_previewLine);
    DDX_Control(pDX, IDC_ZZBD_PREVIEW_TOP, m_previewTop);
    DDX_Control(pDX, IDC_ZZBD_PREVIEW_BOTTOM, m_previewBottom);
    DDX_CBIndex(pDX, IDC_ZZBD_PRECISION, m_precision);
    DDX_CBIndex(pDX, IDC_ZZBD_UNIT, m_unit);
    // DDX_Radio counts from the button named here, which must be the first of its group: with
    // IDC_ZZBD_MOUSE chosen m_direction is 0.
    DDX_Radio(pDX, IDC_ZZBD_MOUSE, m_direction);
    DDX_Radio(pDX, IDC_ZZBD_XA_ABOVE, m_order);
    DDX_Radio(pDX, IDC_ZZBD_WORLD, m_system);
    DDX_Radio(pDX, IDC_ZZBD_XY, m_labels);
    DDX_Radio(pDX, IDC_ZZBD_SURVEYING, m_convention);
    DDX_Check(pDX, IDC_ZZBD_CROSS, m_crossMark);
    DDX_Check(pDX, IDC_ZZBD_STRETCH, m_stretch);
}

BOOL CZzbdDlg::OnInitDialog() {
    // Must come first: the data exchange during the base initialisation attaches the preview
    // statics that UpdatePreview writes to.
    CToolTipDialog::OnInitDialog();
    SetToolbeltIcon(*this);
    UpdatePreview();
    return TRUE;
}

void CZzbdDlg::InitSettings() {
    if (m_allowHotkey)
        return;
    m_direction = 0;
    if (CWnd* hotkey = GetDlgItem(IDC_ZZBD_HOTKEY))
        hotkey->EnableWindow(FALSE);
}

void CZzbdDlg::OnOptionChanged() {
    UpdateData(TRUE);
    UpdatePreview();
}

void CZzbdDlg::UpdatePreview() {
    const CString first = m_labels == 0 ? "X=1234" : "A=1234";
    const CString second = m_labels == 0 ? "Y=1234" : "B=1234";
    // The fraction's digits count down to 0 from the last decimal: ".210" for three.
    CString fraction;
    // For precision 3 the loop builds "0", "01", "012"; the point is appended and the whole
    // reversed to ".210". Precision 0 leaves the fraction empty, without a point.
    if (m_precision > 0) {
        for (int i = 0; i < m_precision; ++i) {
            CString longer;
            longer.Format("%s%d", (const char*)fraction, i);
            fraction = longer;
        }
        fraction += ".";
        fraction.MakeReverse();
    }
    // Six is the length of "X=1234", so the line has one dash per character of a text: 10 for
    // precision 3.
    m_previewLine.SetWindowText(CString('-', fraction.GetLength() + 6));
    m_previewTop.SetWindowText((m_order == 0 ? first : second) + fraction);
    m_previewBottom.SetWindowText((m_order == 0 ? second : first) + fraction);
    UpdateData(FALSE);
}

// With the members at their defaults the list is 0 followed by eight T. The order matches the
// arguments of dlg_zzbd_setval but the types do not: that function reads numbers, and for the
// first six truth values its 0 corresponds to T here.
ResultBuffer* CZzbdDlg::BuildResultList() const {
    ResultBuffer* list = sds_newrb(TYPE_SHORT);
    list->value.integer = static_cast<int16_t>(m_precision);
    const bool truths[] = {m_labels == 0, m_order == 0,     m_convention == 0, m_unit == 0,
                           m_system == 0, m_direction == 0, m_crossMark != 0,  m_stretch != 0};
    for (bool truth : truths)
        AppendResultBuffer(&list, sds_newrb(truth ? TYPE_T : TYPE_NIL));
    return list;
}

// A 16-bit number from the node under the cursor, which then moves on: a real is truncated towards
// zero, a real outside the 16-bit range is no number. False, the cursor kept, for anything else.
bool ReadShortArg(const ResultBuffer*& cursor, int& value) {
    if (!cursor)
        return false;
    const int type = cursor->type;
    // 1040 to 1042 are the extended data codes for reals, as 1070 below is the one for a 16-bit
    // integer.
    if (type == TYPE_REAL || (type >= 1040 && type <= 1042)) {
        const double real = std::trunc(cursor->value.real);
        // Tested after truncation, so 32767.9 passes as 32767 while 32768.0 fails. The negated
        // form also turns away NaN, for which both comparisons are false.
        if (!(real >= -32768.0 && real <= 32767.0))
            return false;
        value = static_cast<int>(real);
    } else if (type == TYPE_SHORT || type == 1070) {
        value = cursor->value.integer;
    } else {
        return false;
    }
    cursor = cursor->next;
    return true;
}

// Runs the dialog over the host's window and returns its choices to LISP, or nil on Cancel.
void ReturnDialogChoices(CZzbdDlg& dialog) {
    if (dialog.DoModal() != IDOK) {
        sds_retnil();
        return;
    }
    ResultBuffer* list = dialog.BuildResultList();
    sds_retlist(list);
    sds_relrb(list);
}

} // namespace

// No separator is put between the two parts, so "exedir" has to end with one.
CString AnnotationIniPath() {
    CString folder;
    GetSysVarString("exedir", folder);
    return folder + "vorl.ini";
}

// Each bit occurs once in the table, so adding equals combining them. The plain flags count only
// when exactly 1, the inverted ones only when exactly 0. The record's defaults give
// 1+16+32+64+128+512+1024+2048 = 3825.
int32_t PackZzbdSettings(const ZzbdSettings& s) {
    int32_t packed = s.precision > 3 ? 3 : s.precision;
    const struct {
        bool set;
        int32_t bit;
    } bits[] = {{s.leftSide == 1, kLeftSide},          {s.aboveSide == 1, kAboveSide},
                {s.abLabels == 0, kNotAbLabels},       {s.xaBelow == 0, kNotXaBelow},
                {s.ordinaryCoords == 0, kNotOrdinary}, {s.millimetres == 0, kNotMillimetres},
                {s.userCoords == 0, kNotUserCoords},   {s.mouseDirection == 1, kMouseDirection},
                {s.crossMark == 1, kCrossMark},        {s.stretchLeader == 1, kStretchLeader}};
    for (const auto& bit : bits)
        if (bit.set)
            packed += bit.bit;
    return packed;
}

// The default 3635 is 2048+1024+512+32+16+3: precision 3, cross and stretch on, "X="/"Y=" labels
// with X above, and ordinary, millimetres and user coordinates all 1 because their bits are clear.
// The mouse direction becomes 1 whatever its bit says.
void UnpackZzbdSettings(int32_t v, ZzbdSettings& s) {
    s.precision = v & 3;
    s.mouseDirection = 1;
    s.leftSide = (v & kLeftSide) ? 1 : 0;
    s.aboveSide = (v & kAboveSide) ? 1 : 0;
    s.abLabels = (v & kNotAbLabels) ? 0 : 1;
    s.xaBelow = (v & kNotXaBelow) ? 0 : 1;
    s.ordinaryCoords = (v & kNotOrdinary) ? 0 : 1;
    s.millimetres = (v & kNotMillimetres) ? 0 : 1;
    s.userCoords = (v & kNotUserCoords) ? 0 : 1;
    s.crossMark = (v & kCrossMark) ? 1 : 0;
    s.stretchLeader = (v & kStretchLeader) ? 1 : 0;
}

int ReadZzbdSettings(CString iniPath, ZzbdSettings& settings) {
    char text[30] = "";
    GetPrivateProfileStringA(kSection, "Dimcoor", "3635", text, sizeof text, iniPath);
    // Text that is no number yields 0, which unpacks to precision 0, no cross, no stretching and 1
    // in all the inverted fields.
    UnpackZzbdSettings(static_cast<int32_t>(std::atol(text)), settings);
    return STATUS_OK;
}

void WriteZzbdSettings(const CString& iniPath, const ZzbdSettings& settings) {
    CString text;
    text.Format("%ld", static_cast<long>(PackZzbdSettings(settings)));
    WritePrivateProfileStringA(kSection, "Dimcoor", text, iniPath);
}

// The side fields are not in the dialog, so they keep the caller's values and are written along
// with the rest.
int EditZzbdSettings(ZzbdSettings& s) {
    CZzbdDlg dialog(CWnd::FromHandle(sds_getmainhwnd()));
    dialog.m_allowHotkey = 0;
    dialog.m_precision = s.precision;
    dialog.m_direction = s.mouseDirection;
    dialog.m_labels = s.abLabels != 0;
    dialog.m_order = s.xaBelow != 0;
    dialog.m_convention = s.ordinaryCoords != 0;
    dialog.m_unit = s.millimetres != 0;
    dialog.m_system = s.userCoords != 0;
    dialog.m_crossMark = s.crossMark == 1;
    dialog.m_stretch = s.stretchLeader == 1;
    if (dialog.DoModal() != IDOK)
        return STATUS_OK;
    s.precision = dialog.m_precision;
    // The record says 1 for the mouse where the dialog has index 0, so the value is turned round.
    s.mouseDirection = dialog.m_direction == 0 ? 1 : 0;
    s.abLabels = dialog.m_labels != 0;
    s.xaBelow = dialog.m_order != 0;
    s.ordinaryCoords = dialog.m_convention != 0;
    s.millimetres = dialog.m_unit != 0;
    s.userCoords = dialog.m_system != 0;
    s.crossMark = dialog.m_crossMark != 0;
    s.stretchLeader = dialog.m_stretch != 0;
    WriteZzbdSettings(AnnotationIniPath(), s);
    return STATUS_OK;
}

int dlg_zzbd(ResultBuffer*) {
    CZzbdDlg dialog(CWnd::FromHandle(sds_getmainhwnd()));
    ReturnDialogChoices(dialog);
    return STATUS_OK;
}

int dlg_zzbd_setval(ResultBuffer* args) {
    CZzbdDlg dialog(CWnd::FromHandle(sds_getmainhwnd()));
    // The first node is skipped; the options start at the second.
    const ResultBuffer* cursor = args ? args->next : nullptr;
    int* const members[] = {&dialog.m_precision,  &dialog.m_labels,    &dialog.m_order,
                            &dialog.m_convention, &dialog.m_unit,      &dialog.m_system,
                            &dialog.m_direction,  &dialog.m_crossMark, &dialog.m_stretch};
    // Stops at the first argument that is missing or no number; that member and the ones after it
    // keep the dialog's defaults.
    for (int* member : members)
        if (!ReadShortArg(cursor, *member))
            break;
    // A direction argument is still read, to keep the two after it in place, but InitSettings
    // resets it to the mouse.
    dialog.m_allowHotkey = 0;
    ReturnDialogChoices(dialog);
    return STATUS_OK;
}
