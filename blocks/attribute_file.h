// The attribute file: one TAB-separated line per block reference (handle, block name, one value per
// column), under a header line "HANDLE", "BLOCKNAME" and the column tags; every line ends in CR LF.
// ATTOUT writes it, ATTIN reads it back.
#pragma once

#include <afx.h>
#include <sds.h>

#include <vector>

// One block reference of the file. Writing: the reference's handle and block name, its attribute
// tags (repeated tags made unique) and their values. Reading: the first two fields as read (the
// handle with its apostrophe) and the values, one per column of the header above the line.
struct AttributeRow {
    CString handle;
    CString blockName;
    std::vector<CString> tags;
    std::vector<CString> values;
};

// A header line's tags and the rows read below it, up to the next header. Each row has as many
// values as the header has tags, so a row is always applied under the tags it was checked against.
struct AttributeSection {
    std::vector<CString> tags;
    std::vector<AttributeRow> rows;
};

// Writes the file, replacing an existing one only when the whole file could be written. On
// failure shows "\n*错误* 不能写文件" + path + "。此文件可能正在被使用。" and gives STATUS_ERROR.
int WriteAttributeFile(const CString& path, const std::vector<AttributeRow>& rows,
                       const std::vector<CString>& headerTags);

// Reads the file into sections, printing the reading messages; the rows before the first header
// form a section without tags. STATUS_OK when the file had a header; STATUS_ERROR when it could not
// be opened (after the alert "\n*错误* 不能读文件\n") or had no header (after "0 个块被修改.").
int ReadAttributeSections(const CString& path, std::vector<AttributeSection>& sections);

// The fields of text between the separators; none when text holds no separator.
int SplitByString(CString text, CString separator, std::vector<CString>& fields);

// Makes tag differ from every tag of seen (ignoring case): "TAG(1)", "TAG(2)", ... the first free.
void MakeUniqueTag(const std::vector<CString>& seen, CString& tag);

// The index of the first tag equal to tag ignoring case (a two-byte character compared whole), or -1.
int FindTag(const std::vector<CString>& tags, const char* tag);

// The text of the list's first group `code` into out; STATUS_ERROR, out unchanged, when it has none.
int GetGroupString(const ResultBuffer* list, int code, CString& out);

// Calls visit(list, tag) for each ATTRIB of the reference up to its end marker, in order, with the
// attribute's list and its tag made unique among the tags before it; the lists are released after.
template <typename Visit>
void ForEachAttribute(const EntityName& insert, Visit visit) {
    std::vector<CString> seen;
    EntityName current = insert;
    EntityName next;
    while (sds_entnext(&current, &next) == STATUS_OK) {
        current = next;
        ResultBuffer* list = sds_entget(&current);
        if (!list)
            continue;
        CString type;
        GetGroupString(list, 0, type);
        bool end = type.CompareNoCase("SEQEND") == 0;
        if (!end && type.CompareNoCase("ATTRIB") == 0) {
            CString tag;
            GetGroupString(list, 2, tag);
            MakeUniqueTag(seen, tag);
            seen.push_back(tag);
            visit(list, tag);
        }
        sds_relrb(list);
        if (end)
            break;
    }
}
