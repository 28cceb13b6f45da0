#include "dimension_lists.h"

#include <cstring>

ResultBuffer* EntityWithXdata(const EntityName& entity, const char* application) {
    ResultBuffer* applications = sds_buildlist(TYPE_STRING, application, 0);
    ResultBuffer* list = sds_entgetx(&entity, applications);
    sds_relrb(applications);
    return list;
}

void ReplaceGroupText(ResultBuffer& node, const char* text) {
    sds_free(node.value.string);
    size_t size = std::strlen(text) + 1;
    node.value.string = static_cast<char*>(sds_malloc(size));
    if (node.value.string)
        std::memcpy(node.value.string, text, size);
}

bool IsNullName(const EntityName& name) { return name.word[0] == 0 && name.word[1] == 0; }
