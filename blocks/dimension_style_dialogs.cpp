// DIMEX and DIMIM: the dialogs that write chosen dimension styles to a dimension-style file and
// read one into the drawing.
#include "dimension_style_file.h"

#include <strings_dimensions.h>

#include <toolbelt/command_table.h>
#include <toolbelt/dialog_icon.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/module_handle.h>
#include <toolbelt/sysvars.h>

#include <afxwin.h>

#include <vector>

namespace {

CString Text(unsigned id) { return g_hResModule.LoadResString(id); }

// The drawing's name as a ".dim" file, and the first folder of the search path (none when the
// path holds no ";").
void DefaultFileName(CString& fileName, CString& folder) {
    // Two system variables supply the proposal: DWGNAME the name, SRCHPATH the folders. A search
    // path of "A;B" gives the folder "A", while "A" alone gives none, and the name is then
    // proposed without a folder.
    CString drawing;
    GetSysVarString("DWGNAME", drawing);
    fileName = NameWithExtension(drawing, "dim");
    CString path;
    GetSysVarString("SRCHPATH", path);
    int separator = path.Find(';');
    folder = separator < 0 ? CString() : path.Left(separator);
}

// The host's file dialog from the folder and name; true with the chosen path in fileName.
bool BrowseDimFile(CString& fileName, CString& folder, int flags) {
    // The node receives the host's answer and is released below, so the path is copied into
    // fileName first. A cancelled dialog leaves both arguments as they were.
    ResultBuffer* chosen = sds_newrb(TYPE_STRING);
    if (!chosen)
        return false;
    CString proposal = folder.IsEmpty() ? fileName : folder + "\\" + fileName;
    bool taken = sds_getfiled(Text(IDS_DIM_BROWSE_TITLE), proposal, "dim,*", flags, chosen) == STATUS_OK &&
                 chosen->value.string;
    if (taken) {
        fileName = chosen->value.string;
        // The chosen path stands alone from now on; a folder kept here would be put before it at
        // the next browse.
        folder.Empty();
    }
    sds_relrb(chosen);
    return taken;
}

class CDimExportDlg : public CDialog {
public:
    explicit CDimExportDlg(CWnd* parent) : CDialog(IDD_DIM_EXPORT, parent) {}

    void SetDefaultFileName() { DefaultFileName(m_strFileName, m_strFolder); }

    CListBox m_lstStyles;
    CString m_strFileName;
    // Index of the marked radio button, 0 being the name-only one; WriteTextStyle writes the text
    // style's own values only for 1.
    int m_nTextStyleInfo = 0;
    CString m_strSelStyle;
    CString m_strFolder;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_DIM_EXPORT_STYLES, m_lstStyles);
        DDX_Text(pDX, IDC_DIM_EXPORT_FILE, m_strFileName);
        DDX_Radio(pDX, IDC_DIM_EXPORT_NAME_ONLY, m_nTextStyleInfo);
        DDX_LBString(pDX, IDC_DIM_EXPORT_STYLES, m_strSelStyle);
    }

    BOOL OnInitDialog() override {
        // The base call comes first because its data exchange attaches m_lstStyles to the list
        // box; before that there is no window to add names to.
        CDialog::OnInitDialog();
        SetToolbeltIcon(*this);
        FillDimStyleList();
        return TRUE;
    }

    void FillDimStyleList() {
        // An argument of 1 starts at the table's first record and 0 steps on until the host
        // returns null. Each record is released once its name is in the list box.
        for (ResultBuffer* record = sds_tblnext("DIMSTYLE", 1); record; record = sds_tblnext("DIMSTYLE", 0)) {
            if (const ResultBuffer* name = FindGroup(record, 2); name && name->value.string)
                m_lstStyles.AddString(name->value.string);
            sds_relrb(record);
        }
    }

    void OnBrowse() {
        if (BrowseDimFile(m_strFileName, m_strFolder, 11))
            UpdateData(FALSE);
    }

    // Writes every chosen style into one file, put in place only when written whole: a failure
    // keeps the old file, is reported, and leaves the dialog open.
    void OnOK() override {
        if (!UpdateData(TRUE))
            return;
        int count = m_lstStyles.GetSelCount();
        // Nothing marked gives 0, and a list box without multiple selection answers -1, which must
        // not reach the vector's size below.
        if (count <= 0) {
            sds_prompt(Text(IDS_DIM_NOTHING_CHOSEN));
            return;
        }
        std::vector<int> chosen(count);
        m_lstStyles.GetSelItems(count, chosen.data());
        CStdioFile file;
        CFileException error;
        if (!file.Open(m_strFileName, CFile::modeCreate | CFile::modeWrite | CFile::typeText, &error)) {
            error.ReportError();
            return;
        }
        try {
            for (int index : chosen) {
                CString name;
                m_lstStyles.GetText(index, name);
                WriteDimStyle(name, file, m_nTextStyleInfo);
            }
            // Closing belongs inside the try block: buffered text may reach the disk only here, so
            // a failed flush is reported like a failed write.
            file.Close();
        } catch (CFileException* failure) {
            file.Abort();
            failure->ReportError();
            // MFC throws this exception by pointer, so the handler must delete it once it is
            // reported.
            failure->Delete();
            return;
        }
        EndDialog(IDOK);
        sds_prompt(Text(IDS_DIM_EXPORTED));
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDimExportDlg, CDialog)
ON_BN_CLICKED(IDC_DIM_EXPORT_BROWSE, &CDimExportDlg::OnBrowse)
END_MESSAGE_MAP()

// The one dialog of the library without an icon of its own.
class CDimImportDlg : public CDialog {
public:
    explicit CDimImportDlg(CWnd* parent) : CDialog(IDD_DIM_IMPORT, parent) {}

    void SetDefaultFileName() { DefaultFileName(m_strFileName, m_strFolder); }

    CString m_strFileName;
    // Index of the marked radio button, 0 being the keep one; 1 lets the reader change text styles
    // named by dimension styles the drawing already has.
    int m_nImportMode = 0;
    CString m_strFolder;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Text(pDX, IDC_DIM_IMPORT_FILE, m_strFileName);
        DDX_Radio(pDX, IDC_DIM_IMPORT_KEEP, m_nImportMode);
    }

    void OnBrowse() {
        if (BrowseDimFile(m_strFileName, m_strFolder, 10))
            UpdateData(FALSE);
    }

    void OnOK() override {
        if (!UpdateData(TRUE))
            return;
        // The result is 0 when the file is not found or not opened, or when a new style's record
        // could not be built. In the last case the styles read before it stay in the drawing. The
        // dialog remains open for another try.
        if (ReadDimStyles(m_strFileName, m_nImportMode) == 0) {
            sds_prompt(Text(IDS_DIM_NO_INPUT));
            return;
        }
        EndDialog(IDOK);
        sds_prompt(Text(IDS_DIM_IMPORTED));
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDimImportDlg, CDialog)
ON_BN_CLICKED(IDC_DIM_IMPORT_BROWSE, &CDimImportDlg::OnBrowse)
END_MESSAGE_MAP()

template <typename Dialog>
int RunStyleDialog() {
    Dialog dialog(CWnd::FromHandle(sds_getmainhwnd()));
    // The default must be set before DoModal, whose first data exchange copies it into the edit
    // box. OK and Cancel both end the command with STATUS_OK.
    dialog.SetDefaultFileName();
    dialog.DoModal();
    sds_retvoid();
    return STATUS_OK;
}

} // namespace

extern "C" int c_dimex(ResultBuffer*) { return RunStyleDialog<CDimExportDlg>(); }

extern "C" int c_dimim(ResultBuffer*) { return RunStyleDialog<CDimImportDlg>(); }
