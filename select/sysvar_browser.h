// The system-variable browser: the catalogue of variables read from "sysvdlg.dat", the dialog that
// lists, shows and edits them, and its files of saved values (".vsv").
#pragma once

#include <toolbelt/startup_order.h>

#include <afxcoll.h>
#include <afxwin.h>

#include <map>

// New value texts by key ("!" and the variable's name), set when the browser is confirmed.
extern std::map<CString, CString> g_pendingSysVarEdits;

class CSysVarDlg : public CDialog {
public:
    explicit CSysVarDlg(CWnd* parent = NULL);

    // Fills the fields of the variable (without its marker); an empty name empties them.
    void ShowSysVar(const CString& name);
    // Converts the text by the variable's catalogued type and sets it: 1 when set or nothing was to
    // be done (a name the catalogue does not know), 0 when it could not be.
    int SetSysVarFromText(const CString& key, const CString& value);
    // The current value of a writable catalogued variable as its file keeps it: 1 with the text, 0
    // for a read-only or unreadable one; 1 with an empty text for a name the catalogue lacks.
    int FormatSysVar(const CString& name, CString& text);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    void OnSelchangeVarList();
    void OnUpdateFilter();
    void OnKillfocusValue();
    void ExportSysVars();
    void ImportSysVars();
    void CompareSysVars();

    CEdit m_editFilter;
    CEdit m_editValue;
    CListBox m_list;
    // The catalogue, one entry per variable at the same position of each array.
    CStringArray m_names; // with the marker: "!" writable, "#" read-only
    CStringArray m_savedIn;
    CStringArray m_types;
    CStringArray m_descriptions;
    CStringArray m_initials;

    DECLARE_MESSAGE_MAP()

private:
    void ReadSysVarCatalog();
    void ShowFirstItem();
    int FindEntry(const CString& name) const;
    bool FilterShowsAll() const;
    void SetExportText(unsigned id);
    void SetStatus(const CString& text);
    void SetValueBox(const CString& text, bool writable);
    void ClearFields();
    bool OpenValueFile(CStdioFile& file, unsigned title);
    CString ListText(int index) const;
};
