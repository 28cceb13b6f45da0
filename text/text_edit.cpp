#include "text_edit.h"

#include "text_selection.h"

#include <cstring>

std::size_t CharLengthAt(std::string_view text, std::size_t index) {
    if (index >= text.size())
        return 1;
    if (static_cast<unsigned char>(text[index]) < 0x80 || index + 1 >= text.size())
        return 1;
    return 2;
}

std::size_t LastCharStart(std::string_view text) {
    std::size_t start = text.size();
    for (std::size_t i = 0; i < text.size(); i += CharLengthAt(text, i))
        start = i;
    return start;
}

int SelectOfType(const char* type, SelectionSetName& set) {
    ResultBuffer* filter = sds_buildlist(TYPE_GROUP0, type, 0);
    int status = sds_ssget(nullptr, nullptr, nullptr, filter, &set);
    sds_relrb(filter);
    return status;
}

CString FormatText(unsigned id, double value) {
    CString text;
    text.Format(TextOf(id), value);
    return text;
}

void SetNodeString(ResultBuffer* node, std::string_view text) {
    sds_free(node->value.string);
    node->value.string = static_cast<char*>(sds_malloc(text.size() + 1));
    std::memcpy(node->value.string, text.data(), text.size());
    node->value.string[text.size()] = '\0';
}

EntityName NewestEntity() {
    EntityName last = {};
    if (sds_entlast(&last) != STATUS_OK)
        return EntityName{};
    return last;
}

bool SameEntity(const EntityName& a, const EntityName& b) {
    return a.word[0] == b.word[0] && a.word[1] == b.word[1];
}
