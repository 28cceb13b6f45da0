#include "block_lists.h"

#include <toolbelt/list_helpers.h>

#include <cstring>

CString ListText(const ResultBuffer* list, int code) {
    const ResultBuffer* node = FindGroup(list, code);
    return node && node->value.string ? CString(node->value.string) : CString();
}

bool SetNodeText(ResultBuffer* node, const char* text) {
    char* copy = static_cast<char*>(sds_malloc(strlen(text) + 1));
    if (!copy)
        return false;
    strcpy(copy, text);
    sds_free(node->value.string);
    node->value.string = copy;
    return true;
}

bool EntityExists(const EntityName& entity) {
    ResultBuffer* list = sds_entget(&entity);
    sds_relrb(list);
    return list != nullptr;
}
