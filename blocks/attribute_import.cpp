// ATTIN: reads an attribute file and writes its values into the attributes of the block references
// its lines name by handle; a line whose reference is not found can be matched to a reference the
// user picks. Layers locked and nothing else are unlocked for the import and locked again after it;
// the attribute changes form one undo group.
#include "block_lists.h"
#include "attribute_file.h"

#include <strings_blocks.h>
#include <resource.h>
#include <toolbelt/command_table.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/module_handle.h>
#include <toolbelt/sysvars.h>

#include <windows.h>

#include <algorithm>
#include <cstring>

namespace {

CString Text(unsigned id) { return g_hResModule.LoadResString(id); }

// Unlocks every layer whose flags are exactly 4 (locked, nothing else); names gets them joined by ",".
int UnlockLockedLayers(std::vector<CString>& names) {
    for (ResultBuffer* record = sds_tblnext("layer", 1); record; record = sds_tblnext("layer", 0)) {
        CString name;
        GetGroupString(record, 2, name);
        ResultBuffer* flags = FindGroup(record, 70);
        if (flags && flags->value.integer == 4) {
            flags->value.integer = 0;
            names.push_back(name);
            sds_entmod(record);
        }
        sds_relrb(record);
    }
    return STATUS_OK;
}

// Locks the layers again with one "_.LAYER" "_LOCK" command, each name matching only itself.
void RelockLayers(const std::vector<CString>& names) {
    if (names.empty())
        return;
    CString list;
    for (const CString& name : names) {
        if (!list.IsEmpty())
            list += ',';
        list += EscapeWildcards(name);
    }
    sds_command(TYPE_STRING, "_.LAYER", TYPE_STRING, "_LOCK", TYPE_STRING, (LPCTSTR)list, TYPE_STRING, "",
                TYPE_NONE);
}

bool IsAttributedInsert(const ResultBuffer* list) {
    CString type;
    GetGroupString(list, 0, type);
    const ResultBuffer* follows = FindGroup(list, 66);
    return type.CompareNoCase("INSERT") == 0 && follows && follows->value.integer == 1;
}

bool FindInsertByHandle(CString blockName, CString handle, EntityName& insert) {
    EntityName found;
    if (sds_handent(handle, &found) != STATUS_OK)
        return false;
    ResultBuffer* list = sds_entget(&found);
    CString name;
    GetGroupString(list, 2, name);
    bool match =
        list && IsAttributedInsert(list) && (blockName.IsEmpty() || name.CompareNoCase(blockName) == 0);
    sds_relrb(list);
    if (match)
        insert = found;
    return match;
}

// Replaces the text of the first group `code` when it differs from text ignoring case.
int SetGroupString(ResultBuffer* list, int code, CString text) {
    ResultBuffer* node = FindGroup(list, code);
    if (!node || !node->value.string || text.CompareNoCase(node->value.string) == 0)
        return STATUS_ERROR;
    return SetNodeText(node, (LPCTSTR)text) ? STATUS_OK : STATUS_ERROR;
}

// Writes the row's values into the reference's attributes under the section's tags. STATUS_OK
// when the host took at least one change (the reference is then regenerated); missing gets the
// positions of the tags the reference lacks.
int UpdateInsertAttributes(const EntityName& insert, const std::vector<CString>& tags,
                           const std::vector<CString>& values, std::vector<std::size_t>& missing) {
    std::vector<CString> seen;
    bool changed = false;
    ForEachAttribute(insert, [&](ResultBuffer* list, const CString& tag) {
        seen.push_back(tag);
        for (std::size_t i = 0; i < tags.size(); ++i) {
            if (tags[i].CompareNoCase(tag) != 0 || values[i] == "<>")
                continue;
            if (SetGroupString(list, 1, values[i]) == STATUS_OK && sds_entmod(list) == STATUS_OK)
                changed = true;
            break;
        }
    });
    for (std::size_t i = 0; i < tags.size(); ++i)
        if (FindTag(seen, tags[i]) < 0)
            missing.push_back(i);
    if (!changed)
        return STATUS_ERROR;
    sds_entupd(&insert);
    return STATUS_OK;
}

void PrintMismatch(const char* label, const char* value) {
    sds_printf("%s", (LPCTSTR)Text(IDS_DATA_MISMATCH));
    sds_printf(Text(IDS_MISSING_TAG), label, value);
}

int ReportMissingTags(const std::vector<CString>& tags, const std::vector<CString>& values,
                      const std::vector<std::size_t>& missing) {
    if (tags.size() != values.size())
        return STATUS_ERROR;
    for (std::size_t position : missing)
        if (position < tags.size() && values[position] != "<>")
            PrintMismatch(tags[position], values[position]);
    return STATUS_OK;
}

CString PadLabel(CString text, int width) {
    CString label = " " + text;
    while (label.GetLength() < width + 1)
        label += ' ';
    return label;
}

int ShowDataRecord(const std::vector<CString>& tags, const std::vector<CString>& values,
                   const CString& blockName, const CString& handle) {
    if (tags.size() != values.size())
        return STATUS_ERROR;
    int width = 10;
    for (const CString& tag : tags)
        width = std::max(width, tag.GetLength());
    width += 4;
    CString listing = "\n" + PadLabel("TAG", width) + "VALUE\n";
    listing += PadLabel("---", width) + "-----\n";
    listing += PadLabel("HANDLE", width) + handle + "\n";
    listing += PadLabel("BLOCKNAME", width) + blockName + "\n";
    for (std::size_t i = 0; i < tags.size(); ++i)
        if (values[i] != "<>")
            listing += PadLabel(tags[i], width) + values[i] + "\n";
    sds_printf("%s", (LPCTSTR)listing);
    sds_printf("%s", (LPCTSTR)Text(IDS_PICK_FOR_RECORD));
    return STATUS_OK;
}

void ReadInsertKey(const ResultBuffer* list, CString& blockName, CString& handle) {
    GetGroupString(list, 2, blockName);
    GetGroupString(list, 5, handle);
}

// The first reference with attributes in a crossing window from corner; STATUS_CANCEL on Escape
// at the other corner, STATUS_NONE when the window gave none (the caller asks again).
int PickInWindow(const Point3 corner, EntityName& insert, CString& blockName, CString& handle) {
    Point3 other;
    int status = sds_getcorner(corner, Text(IDS_OTHER_CORNER), other);
    if (status == STATUS_CANCEL)
        return STATUS_CANCEL;
    if (status != STATUS_OK)
        return STATUS_NONE;
    ResultBuffer* filter = sds_buildlist(TYPE_GROUP0, "INSERT", 66, 1, 0);
    SelectionSetName set;
    int32_t found = 0;
    bool selected = sds_ssget("C", corner, other, filter, &set) == STATUS_OK;
    sds_relrb(filter);
    if (selected)
        sds_sslength(&set, &found);
    sds_printf("%s%ld%s", (LPCTSTR)Text(IDS_FOUND), static_cast<long>(found), (LPCTSTR)Text(IDS_FOUND_COUNT));
    status = STATUS_NONE;
    if (found > 0 && sds_ssname(&set, 0, &insert) == STATUS_OK) {
        ResultBuffer* list = sds_entget(&insert);
        ReadInsertKey(list, blockName, handle);
        sds_relrb(list);
        status = STATUS_OK;
    }
    if (selected)
        sds_ssfree(&set);
    return status;
}

// STATUS_OK with a reference that has attributes, STATUS_ERROR on Enter, STATUS_CANCEL on Escape.
int PickAttributedInsert(EntityName& insert, CString& blockName, CString& handle) {
    for (;;) {
        Point3 point = {0, 0, 0};
        int status = sds_entsel("\n" + Text(IDS_SELECT_OBJECTS), &insert, point);
        if (status == STATUS_CANCEL)
            return STATUS_CANCEL;
        if (status == STATUS_OK) {
            ResultBuffer* list = sds_entget(&insert);
            bool attributed = list && IsAttributedInsert(list);
            if (attributed)
                ReadInsertKey(list, blockName, handle);
            sds_relrb(list);
            if (attributed)
                return STATUS_OK;
            continue;
        }
        int error = GetSysVarInt("ERRNO");
        if (error == 52)
            return STATUS_ERROR;
        if (error != 7)
            continue;
        status = PickInWindow(point, insert, blockName, handle);
        if (status != STATUS_NONE)
            return status;
    }
}

CString TrimmedHandle(CString handle) {
    handle.Trim();
    handle.TrimLeft('\'');
    return handle;
}

// Matching one row by picks until the user picks a reference that changes, presses Enter (STATUS_OK:
// go on with the next row) or Escape (STATUS_CANCEL). count grows by the references changed.
int MatchRowByPick(const AttributeSection& section, const AttributeRow& row, long& count) {
    for (;;) {
        ShowDataRecord(section.tags, row.values, row.blockName, row.handle);
        EntityName insert;
        CString blockName, handle;
        int status = PickAttributedInsert(insert, blockName, handle);
        if (status == STATUS_CANCEL)
            return STATUS_CANCEL;
        if (status != STATUS_OK)
            return STATUS_OK;
        std::vector<std::size_t> missing;
        if (UpdateInsertAttributes(insert, section.tags, row.values, missing) != STATUS_OK) {
            sds_alert(Text(IDS_NO_MATCHING_TAG));
            continue;
        }
        ++count;
        if (TrimmedHandle(row.handle) != handle)
            PrintMismatch("HANDLE", row.handle);
        if (row.blockName != blockName)
            PrintMismatch("BLOCKNAME", row.blockName);
        ReportMissingTags(section.tags, row.values, missing);
        return STATUS_OK;
    }
}

// The second stage: the rows applied inside one undo group. STATUS_CANCEL when the user declined to
// match rows by picking or pressed Escape while picking; the rows applied until then stay.
int ApplyAttributeSections(const std::vector<AttributeSection>& sections) {
    sds_command(TYPE_STRING, "Undo", TYPE_STRING, "BE", TYPE_NONE);
    long count = 0;
    bool asked = false;
    int status = STATUS_OK;
    for (const AttributeSection& section : sections) {
        for (const AttributeRow& row : section.rows) {
            EntityName insert;
            std::vector<std::size_t> missing;
            if (FindInsertByHandle(row.blockName, TrimmedHandle(row.handle), insert)) {
                if (UpdateInsertAttributes(insert, section.tags, row.values, missing) == STATUS_OK) {
                    ReportMissingTags(section.tags, row.values, missing);
                    ++count;
                }
                continue;
            }
            if (!asked) {
                if (MessageBox(sds_getmainhwnd(), Text(IDS_ATTIN_ASK_PICK), Text(IDS_ATTIN_CAPTION),
                               MB_YESNO) == IDNO) {
                    status = STATUS_CANCEL;
                    break;
                }
                asked = true;
            }
            if (MatchRowByPick(section, row, count) == STATUS_CANCEL) {
                status = STATUS_CANCEL;
                break;
            }
        }
        if (status == STATUS_CANCEL)
            break;
    }
    sds_printf(Text(IDS_BLOCKS_CHANGED), count);
    sds_command(TYPE_STRING, "Undo", TYPE_STRING, "E", TYPE_NONE);
    return status;
}

int ReadAttributeFile(const CString& path) {
    std::vector<AttributeSection> sections;
    int status = ReadAttributeSections(path, sections);
    if (status != STATUS_OK)
        return status;
    return ApplyAttributeSections(sections);
}

} // namespace

extern "C" int c_attin(ResultBuffer*) {
    int echo = GetSysVarInt("cmdecho");
    SetSysVarInt("cmdecho", 0);
    CString path;
    int status = GetFileNameForDrawing(path, "txt", 10, Text(IDS_ATTIN_FILE_TITLE));
    if (status == STATUS_OK) {
        std::vector<CString> unlocked;
        UnlockLockedLayers(unlocked);
        ReadAttributeFile(path);
        RelockLayers(unlocked);
    }
    SetSysVarInt("cmdecho", static_cast<short>(echo));
    sds_retvoid();
    return status;
}
