// ATTOUT: writes the attribute values of the selected block references into an attribute file,
// one line per reference, for editing outside the drawing. It only reads the drawing.
#include "attribute_file.h"

#include <strings_blocks.h>
#include <toolbelt/command_table.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/module_handle.h>
#include <toolbelt/sysvars.h>

namespace {

CString Text(unsigned id) { return g_hResModule.LoadResString(id); }

int ReadInsertKey(const EntityName& insert, CString& blockName, CString& handle) {
    ResultBuffer* list = sds_entget(&insert);
    GetGroupString(list, 2, blockName);
    GetGroupString(list, 5, handle);
    sds_relrb(list);
    return STATUS_OK;
}

// The reference's attributes in order up to its end marker, repeated tags made unique.
int ReadInsertAttributes(const EntityName& insert, std::vector<CString>& tags, std::vector<CString>& values) {
    tags.clear();
    values.clear();
    ForEachAttribute(insert, [&](const ResultBuffer* list, const CString& tag) {
        CString value;
        GetGroupString(list, 1, value);
        tags.push_back(tag);
        values.push_back(value);
    });
    return STATUS_OK;
}

// The union of the rows' tags in first-seen order, ignoring case; the form first seen is kept.
std::vector<CString> HeaderTags(const std::vector<AttributeRow>& rows) {
    std::vector<CString> header;
    for (const AttributeRow& row : rows)
        for (const CString& tag : row.tags)
            if (FindTag(header, tag) < 0)
                header.push_back(tag);
    return header;
}

// The writer's status: STATUS_ERROR when the file could not be written.
int ExportAttributeRows(const SelectionSetName& set, const CString& path) {
    std::vector<AttributeRow> rows;
    int32_t length = 0;
    if (sds_sslength(&set, &length) == STATUS_OK)
        rows.reserve(length);
    EntityName insert;
    for (int32_t i = 0; sds_ssname(&set, i, &insert) == STATUS_OK; ++i) {
        AttributeRow row;
        ReadInsertKey(insert, row.blockName, row.handle);
        ReadInsertAttributes(insert, row.tags, row.values);
        rows.push_back(std::move(row));
    }
    return WriteAttributeFile(path, rows, HeaderTags(rows));
}

} // namespace

extern "C" int c_attout(ResultBuffer*) {
    int echo = GetSysVarInt("cmdecho");
    SetSysVarInt("cmdecho", 0);
    CString path;
    int status = GetFileNameForDrawing(path, "txt", 11, Text(IDS_ATTOUT_FILE_TITLE));
    if (status == STATUS_OK) {
        ResultBuffer* filter = sds_buildlist(TYPE_GROUP0, "INSERT", 66, 1, 0);
        SelectionSetName set;
        status = sds_ssget(NULL, NULL, NULL, filter, &set);
        sds_relrb(filter);
        if (status == STATUS_OK) {
            status = ExportAttributeRows(set, path);
            sds_ssfree(&set);
        } else {
            sds_prompt(Text(IDS_INVALID_SELECTION));
            status = STATUS_ERROR;
        }
    }
    SetSysVarInt("cmdecho", static_cast<short>(echo));
    sds_retvoid();
    return status;
}
