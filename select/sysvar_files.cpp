// The system-variable browser's files (".vsv"): the header line, then one "NAME|value" line per
// variable. Export writes the listed or selected writable variables, import sets a file's values at
// once, compare lists the variables whose file value differs and makes those values pending edits.
#include "sysvar_browser.h"
#include "sysvar_values.h"
#include "text_file_writer.h"

#include <strings_select.h>

#include <toolbelt/list_helpers.h>
#include <toolbelt/module_handle.h>

#include <vector>

namespace {

constexpr const char* kHeader = "VorlSystemVarFile";
constexpr const char* kExtension = "vsv";
constexpr int kSaveFlags = 11;
constexpr int kOpenFlags = 10;

CString Text(unsigned id) { return g_hResModule.LoadResString(id); }

// A file line split at its first "|"; false for a line without one.
bool SplitLine(const CString& line, CString& name, CString& value) {
    int bar = line.Find('|');
    if (bar < 0)
        return false;
    name = line.Left(bar);
    value = line.Mid(bar + 1);
    return true;
}

// Hands take(name, value) each line after the header up to the first line without "|", then closes
// the file. True when the lines ran to the end of the file.
template <typename Take>
bool ReadValueLines(CStdioFile& file, Take take) {
    CString line;
    bool whole = true;
    while (whole && file.ReadString(line)) {
        CString name;
        CString value;
        whole = SplitLine(line, name, value);
        if (whole)
            take(name, value);
    }
    file.Close();
    return whole;
}

} // namespace

int CSysVarDlg::FormatSysVar(const CString& name, CString& text) {
    int entry = FindEntry(name);
    if (entry < 0)
        return 1;
    if (m_names[entry][0] == '#')
        return 0;
    return ReadSysVarText(name, m_types[entry], SysVarForm::Kept, text) ? 1 : 0;
}

void CSysVarDlg::ExportSysVars() {
    CString path;
    if (GetFileNameForDrawing(path, kExtension, kSaveFlags, Text(IDS_EXPORT_TITLE)) != STATUS_OK)
        return;

    // One selected item exports all the list shows; none or several, the selected ones.
    std::vector<CString> names;
    int selectedCount = m_list.GetSelCount();
    for (int i = 0; i < m_list.GetCount(); ++i) {
        if (selectedCount == 1 || m_list.GetSel(i) > 0)
            names.push_back(ListText(i));
    }

    bool written = WriteTextFile(path, [&](CStdioFile& file) {
        file.WriteString(CString(kHeader) + "\n");
        for (const CString& name : names) {
            CString value;
            if (FormatSysVar(name, value))
                file.WriteString(name + "|" + value + "\n");
        }
    });
    if (!written) {
        sds_alert(Text(IDS_CANNOT_WRITE) + path + Text(IDS_FILE_IN_USE));
        return;
    }
    SetStatus(Text(IDS_EXPORTED));
}

// Asks for a value file and opens it with its header checked; false, after the alert, when it cannot
// be read or is no such file, and when the user chose none.
bool CSysVarDlg::OpenValueFile(CStdioFile& file, unsigned title) {
    CString path;
    if (GetFileNameForDrawing(path, kExtension, kOpenFlags, Text(title)) != STATUS_OK)
        return false;
    if (!file.Open(path, CFile::modeRead | CFile::typeText)) {
        sds_alert(Text(IDS_CANNOT_READ));
        return false;
    }
    CString header;
    if (!file.ReadString(header) || header.CompareNoCase(kHeader) != 0) {
        sds_alert(Text(IDS_NOT_A_SYSVAR_FILE));
        file.Close();
        return false;
    }
    return true;
}

void CSysVarDlg::ImportSysVars() {
    CStdioFile file;
    if (!OpenValueFile(file, IDS_IMPORT_TITLE))
        return;
    bool whole = ReadValueLines(file, [this](const CString& name, const CString& value) {
        SetSysVarFromText(CString("!") + name, value);
    });
    SetStatus(Text(whole ? IDS_IMPORTED : IDS_UPDATED));
}

void CSysVarDlg::CompareSysVars() {
    CStdioFile file;
    if (!OpenValueFile(file, IDS_COMPARE_TITLE))
        return;
    m_list.ResetContent();
    // Setting the filter runs its change handler at once, which lists what matches the pattern.
    m_editFilter.SetWindowText("*.From File");
    bool whole = ReadValueLines(file, [this](const CString& name, const CString& value) {
        CString current;
        int entry = FindEntry(name);
        CString type = entry < 0 ? CString() : m_types[entry];
        if (FormatSysVar(name, current) && !SameSysVarValue(type, value, current)) {
            m_list.AddString(name);
            g_pendingSysVarEdits[CString("!") + name] = value;
        }
    });
    if (!whole) {
        SetStatus(Text(IDS_COMPARED));
        return;
    }
    SetExportText(IDS_EXPORT_FILTERED);
    ShowFirstItem();
    SetStatus(Text(IDS_COMPARED));
}
