// CHGDIMTXT: a picked dimension's text replaced, the formatting codes before and after the shown
// text kept; an empty answer gives the measurement back.
#include "dimension_lists.h"

#include <strings_dimensions.h>

#include <toolbelt/command_guard.h>
#include <toolbelt/command_table.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/module_handle.h>

#include <windows.h>

#include <cstring>

namespace {

CString Text(unsigned id) { return g_hResModule.LoadResString(id); }

int CharacterLength(const CString& text, int at) {
    return IsDBCSLeadByte(static_cast<BYTE>(text[at])) && at + 1 < text.GetLength() ? 2 : 1;
}

// The byte position after the first `count` characters of the text.
int AfterCharacters(const CString& text, int count) {
    int at = 0;
    for (int i = 0; i < count && at < text.GetLength(); ++i)
        at += CharacterLength(text, at);
    return at;
}

// The first "\" or "%" from `start` on that is a character of its own, or the text's length.
int FirstCodeCharacter(const CString& text, int start) {
    for (int at = start; at < text.GetLength(); at += CharacterLength(text, at)) {
        if (CharacterLength(text, at) == 1 && (text[at] == '\\' || text[at] == '%'))
            return at;
    }
    return text.GetLength();
}

} // namespace

// Splits a dimension text into the formatting before the shown text ("\A1;"), the shown text and
// what follows from its first code on. False for no text and for the bare placeholder "<>".
bool SplitDimensionText(CString text, CString& prefix, CString& middle, CString& suffix) {
    if (text.IsEmpty() || text == "<>")
        return false;
    if (text.Left(2) != "\\A") {
        prefix.Empty();
        middle = text;
        suffix.Empty();
        return true;
    }
    int start = AfterCharacters(text, 4);
    int end = FirstCodeCharacter(text, start);
    prefix = text.Left(start);
    middle = text.Mid(start, end - start);
    suffix = text.Mid(end);
    return true;
}

namespace {

// The text of the first MTEXT of the dimension's block, split; false when there is none.
bool SplitBlockText(const ResultBuffer* dimension, CString& prefix, CString& middle, CString& suffix) {
    const ResultBuffer* name = FindGroup(dimension, 2);
    ResultBuffer* block =
        name && name->value.string ? sds_tblsearch("BLOCK", name->value.string, 1) : nullptr;
    if (!block)
        return false;
    const ResultBuffer* first = FindGroup(block, -2);
    EntityName entity = {};
    bool walking = first != nullptr;
    if (walking)
        entity = first->value.name;
    sds_relrb(block);
    bool split = false;
    while (walking && !split) {
        ResultBuffer* member = sds_entget(&entity);
        if (!member)
            break;
        const ResultBuffer* type = FindGroup(member, 0);
        if (type && type->value.string && std::strcmp(type->value.string, "MTEXT") == 0) {
            const ResultBuffer* contents = FindGroup(member, 1);
            split = SplitDimensionText(contents && contents->value.string ? contents->value.string : "",
                                       prefix, middle, suffix);
            walking = false;
        } else
            walking = sds_entnext(&entity, &entity) == STATUS_OK;
        sds_relrb(member);
    }
    return split;
}

// Every group 1 of the list gets the text; a dimension without one gets one after its type.
void SetOverride(ResultBuffer* list, const CString& text) {
    bool found = false;
    for (ResultBuffer* node = list; node; node = node->next) {
        if (node->type == 1) {
            SetNodeText(node, (LPCTSTR)text);
            found = true;
        }
    }
    ResultBuffer* type = FindGroup(list, 0);
    ResultBuffer* override = nullptr;
    if (!found && type && NewStringResultBuffer(1, text, &override) == STATUS_OK) {
        override->next = type->next;
        type->next = override;
    }
}

} // namespace

extern "C" int C_chgdimtxt(ResultBuffer*) {
    CCommandGuard guard;
    EntityName entity = {};
    Point3 point = {};
    int status = sds_entsel(Text(IDS_DIM_PICK_DIMENSION), &entity, point);
    if (status != STATUS_OK)
        return status;
    ResultBuffer* list = EntityWithXdata(entity, "*");
    const ResultBuffer* type = FindGroup(list, 0);
    if (!type || !type->value.string || std::strcmp(type->value.string, "DIMENSION") != 0) {
        sds_relrb(list);
        return STATUS_NONE;
    }
    sds_redraw(&entity, 3);
    const ResultBuffer* override = FindGroup(list, 1);
    CString prefix, middle, suffix;
    bool split = SplitDimensionText(override && override->value.string ? override->value.string : "", prefix,
                                    middle, suffix) ||
                 SplitBlockText(list, prefix, middle, suffix);
    if (split) {
        char answer[1024] = {};
        if (sds_getstring(1, Text(IDS_DIM_CURRENT_TEXT) + middle + Text(IDS_DIM_NEW_TEXT), answer) !=
            STATUS_OK) {
            sds_redraw(&entity, 4);
            sds_relrb(list);
            return STATUS_NONE;
        }
        SetOverride(list, *answer ? prefix + answer + suffix : CString());
        sds_entmod(list);
    }
    sds_relrb(list);
    sds_redraw(&entity, 4);
    return STATUS_OK;
}
