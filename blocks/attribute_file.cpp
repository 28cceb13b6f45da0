// The attribute file's writer and the reader's first stage: lines to header tags and rows.
#include "attribute_file.h"

#include <strings_blocks.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/module_handle.h>

#include <cstring>

namespace {

// Turns attribute rows into TAB-separated text and such text back into sections. HeaderLine and
// RowLine follow the same header tags, so the columns line up. Reading passes each line through
// SplitByString and IsHeader and adds accepted rows to the last section, whose tags fix how many
// values a row must have. The import also uses the tag and group helpers. File failures are shown
// to the user here, so callers only need the status.
CString Text(unsigned id) { return g_hResModule.LoadResString(id); }

// The header line, or a row's line: the fields joined by TABs, ended by a line end.
void AppendField(CString& line, const CString& field) {
    line += '\t';
    line += field;
}

CString HeaderLine(const std::vector<CString>& headerTags) {
    CString line = "HANDLE\tBLOCKNAME";
    for (const CString& tag : headerTags)
        AppendField(line, tag);
    line += '\n';
    return line;
}

// A row's value for each header tag: that of its first tag equal to it ignoring case, else "<>".
CString RowLine(const AttributeRow& row, const std::vector<CString>& headerTags) {
    // The import's TrimmedHandle strips this apostrophe before it looks the handle up.
    CString line = "'";
    line += row.handle;
    AppendField(line, row.blockName);
    for (const CString& tag : headerTags) {
        int at = FindTag(row.tags, tag);
        // The import skips a value of "<>", so a column this reference lacks changes nothing
        // there. The size check covers a row with fewer values than tags.
        AppendField(line,
                    at >= 0 && at < static_cast<int>(row.values.size()) ? row.values[at] : CString("<>"));
    }
    line += '\n';
    return line;
}

bool IsBlankLine(const CString& line) {
    for (int i = 0; i < line.GetLength(); ++i)
        if (!strchr(" \t\r\n\v\f", line[i]))
            return false;
    return true;
}

bool IsHeader(const std::vector<CString>& fields) {
    return fields[0].CompareNoCase("HANDLE") == 0 && fields[1].CompareNoCase("BLOCKNAME") == 0;
}

} // namespace

int FindTag(const std::vector<CString>& tags, const char* tag) {
    for (std::size_t i = 0; i < tags.size(); ++i)
        if (tags[i].CompareNoCase(tag) == 0)
            return static_cast<int>(i);
    return -1;
}

void MakeUniqueTag(const std::vector<CString>& seen, CString& tag) {
    if (FindTag(seen, tag) < 0)
        return;
    // Each candidate starts from the unchanged tag, so suffixes do not pile up: with "A" and
    // "a(1)" in seen, "A" becomes "A(2)".
    for (int n = 1;; ++n) {
        CString candidate;
        candidate.Format("%s(%d)", (LPCTSTR)tag, n);
        if (FindTag(seen, candidate) < 0) {
            tag = candidate;
            return;
        }
    }
}

int GetGroupString(const ResultBuffer* list, int code, CString& out) {
    const ResultBuffer* node = FindGroup(list, code);
    if (!node || !node->value.string)
        return STATUS_ERROR;
    // The CString takes its own copy, so out stays valid after the caller releases the list.
    out = node->value.string;
    return STATUS_OK;
}

int SplitByString(CString text, CString separator, std::vector<CString>& fields) {
    fields.clear();
    int start = 0;
    int at = text.Find(separator, start);
    if (at < 0)
        return STATUS_OK;
    while (at >= 0) {
        fields.push_back(text.Mid(start, at - start));
        start = at + separator.GetLength();
        at = text.Find(separator, start);
    }
    // The rest after the last separator is a field even when empty: "a\t\tb" gives "a", "", "b",
    // and "a\t" gives "a", "".
    fields.push_back(text.Mid(start));
    return STATUS_OK;
}

int WriteAttributeFile(const CString& path, const std::vector<AttributeRow>& rows,
                       const std::vector<CString>& headerTags) {
    CStdioFile file;
    bool written = false;
    if (file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText)) {
        try {
            file.WriteString(HeaderLine(headerTags));
            for (const AttributeRow& row : rows)
                file.WriteString(RowLine(row, headerTags));
            // Closing flushes buffered text and can throw too, so the file counts as written only
            // after it.
            file.Close();
            written = true;
        } catch (CFileException* e) {
            e->Delete();
            file.Abort();
        }
    }
    if (!written) {
        sds_alert(Text(IDS_CANNOT_WRITE_FILE) + path + Text(IDS_FILE_IN_USE));
        return STATUS_ERROR;
    }
    sds_printf(Text(IDS_FILE_CREATED), (LPCTSTR)path);
    return STATUS_OK;
}

int ReadAttributeSections(const CString& path, std::vector<AttributeSection>& sections) {
    // One section exists from the start, so sections.back() is valid before any header is read.
    sections.assign(1, AttributeSection());
    CStdioFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeText)) {
        sds_alert(Text(IDS_CANNOT_READ_FILE));
        return STATUS_ERROR;
    }
    sds_printf("%s", (LPCTSTR)Text(IDS_READING_FILE));
    bool hasHeader = false;
    bool readable = true;
    try {
        CString line;
        std::vector<CString> fields;
        while (file.ReadString(line)) {
            if (IsBlankLine(line))
                continue;
            SplitByString(line, "\t", fields);
            if (fields.size() < 2)
                continue;
            if (IsHeader(fields)) {
                hasHeader = true;
                // A header directly after another reuses the empty section and replaces its tags.
                if (!sections.back().rows.empty())
                    sections.emplace_back();
                sections.back().tags.assign(fields.begin() + 2, fields.end());
                continue;
            }
            AttributeSection& section = sections.back();
            // With tags A and B a row needs four fields, 4 - 2 = 2; others are dropped without a
            // message. The subtraction cannot wrap because lines with under two fields were
            // skipped above.
            if (fields.size() - 2 != section.tags.size())
                continue;
            AttributeRow row;
            row.handle = fields[0];
            row.blockName = fields[1];
            row.values.assign(fields.begin() + 2, fields.end());
            section.rows.push_back(std::move(row));
        }
        file.Close();
    } catch (CFileException* e) {
        e->Delete();
        file.Abort();
        // Rows read before the failure stay in sections, so a caller must check the status before
        // using them.
        readable = false;
    }
    if (!readable) {
        sds_alert(Text(IDS_CANNOT_READ_FILE));
        return STATUS_ERROR;
    }
    sds_printf("%s", (LPCTSTR)Text(IDS_READING_DONE));
    if (!hasHeader) {
        sds_printf(Text(IDS_BLOCKS_CHANGED), 0L);
        return STATUS_ERROR;
    }
    return STATUS_OK;
}
