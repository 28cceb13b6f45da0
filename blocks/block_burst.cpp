// BURST: explodes the selected block references of the current space and keeps what a plain
// explosion loses: each attribute becomes a TEXT showing its value, constant attribute definitions
// become texts too, and pieces on layer "0" or of colour or linetype BYBLOCK take the reference's
// layer, colour and linetype. A turning mark on the command line shows that it works.
#include "block_lists.h"
#include "blocks.h"

#include <toolbelt/command_guard.h>
#include <toolbelt/command_table.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/sysvars.h>

#include <cstring>
#include <vector>

namespace {

// The groups a text takes from an attribute, in order. The attribute's 73 (its field length) is
// left out; its vertical alignment, 74, becomes the text's 73.
const int kTextFields[] = {8, 6, 38, 39, 62, 67, 210, 10, 40, 1, 50, 41, 51, 7, 71, 72, 11, 74};

bool IsTextGroup(int code) { return code == 1 || code == 6 || code == 7 || code == 8; }

bool IsFlagSet(int value, int mask) { return (value & mask) == mask; }

void ShowProgressMark(int& counter) {
    static const char* const kMarks[] = {"\r-", "\r\\", "\r|", "\r/"};
    counter = (counter + 1) % 4;
    sds_printf("%s", kMarks[counter]);
}

// The last entity of the drawing, the sub-entities of a last complex entity included.
int GetLastEntity(EntityName& last) {
    int status = sds_entlast(&last);
    if (status != STATUS_OK)
        return status;
    EntityName next;
    while (sds_entnext(&last, &next) == STATUS_OK)
        last = next;
    return STATUS_OK;
}

// The colour a reference gives its BYBLOCK pieces: its own number, "BYBLOCK" for 0, "BYLAYER" for
// a negative colour or none.
CString ColourText(const ResultBuffer* insert) {
    const ResultBuffer* colour = FindGroup(insert, 62);
    if (!colour || colour->value.integer < 0)
        return "BYLAYER";
    if (colour->value.integer == 0)
        return "BYBLOCK";
    CString text;
    text.Format("%d", colour->value.integer);
    return text;
}

// The new pieces of one reference that take its properties.
struct PieceSets {
    SelectionSetName onLayerZero, byBlockColour, byBlockLinetype;

    PieceSets() {
        for (SelectionSetName* set : {&onLayerZero, &byBlockColour, &byBlockLinetype})
            sds_ssadd(NULL, NULL, set);
    }
    ~PieceSets() {
        for (SelectionSetName* set : {&onLayerZero, &byBlockColour, &byBlockLinetype})
            sds_ssfree(set);
    }
    PieceSets(const PieceSets&) = delete;
    PieceSets& operator=(const PieceSets&) = delete;
};

void ChangeProperty(const SelectionSetName& set, const char* option, const CString& value, int& counter) {
    int32_t length = 0;
    if (sds_sslength(&set, &length) != STATUS_OK || length == 0)
        return;
    ShowProgressMark(counter);
    sds_command(TYPE_STRING, "_.chprop", TYPE_SELSET, &set, TYPE_STRING, "", TYPE_STRING, option, TYPE_STRING,
                (LPCTSTR)value, TYPE_STRING, "", TYPE_NONE);
}

int BurstInsert(const EntityName& insert) {
    ResultBuffer* list = sds_entget(&insert);
    CString layer = GroupText(list, 8);
    CString colour = ColourText(list);
    CString linetype = FindGroup(list, 6) ? GroupText(list, 6) : CString("BYLAYER");
    const ResultBuffer* follows = FindGroup(list, 66);
    bool hasAttributes = follows && follows->value.integer == 1;
    sds_relrb(list);

    EntityName last;
    int status = GetLastEntity(last);
    if (status != STATUS_OK)
        return status;
    int counter = 0;
    std::vector<EntityName> attributeTexts;
    EntityName current = insert, next;
    while (hasAttributes && sds_entnext(&current, &next) == STATUS_OK) {
        current = next;
        ResultBuffer* attribute = sds_entget(&current);
        bool isAttribute = GroupText(attribute, 0) == "ATTRIB";
        if (isAttribute) {
            ShowProgressMark(counter);
            EntityName before = {}, text = {};
            sds_entlast(&before);
            MakeTextFromAttribute(attribute);
            if (sds_entlast(&text) == STATUS_OK &&
                (text.word[0] != before.word[0] || text.word[1] != before.word[1]))
                attributeTexts.push_back(text);
        }
        sds_relrb(attribute);
        if (!isAttribute)
            break;
    }
    ShowProgressMark(counter);
    sds_command(TYPE_STRING, "_.explode", TYPE_ENAME, &insert, TYPE_NONE);
    if (EntityExists(insert)) {
        // Not exploded: the reference keeps its attributes, so their copies go again.
        for (const EntityName& text : attributeTexts)
            sds_entdel(&text);
        return STATUS_OK;
    }

    PieceSets pieces;
    for (current = last; sds_entnext(&current, &next) == STATUS_OK;) {
        current = next;
        ShowProgressMark(counter);
        ResultBuffer* piece = sds_entget(&current);
        if (!piece)
            continue;
        if (GroupText(piece, 0) == "ATTDEF") {
            const ResultBuffer* flags = FindGroup(piece, 70);
            if (flags && IsFlagSet(flags->value.integer, 2))
                MakeTextFromAttribute(piece);
            sds_entdel(&current);
        } else {
            if (GroupText(piece, 8) == "0")
                sds_ssadd(&current, &pieces.onLayerZero, &pieces.onLayerZero);
            if (GroupText(piece, 6) == "BYBLOCK")
                sds_ssadd(&current, &pieces.byBlockLinetype, &pieces.byBlockLinetype);
            const ResultBuffer* pieceColour = FindGroup(piece, 62);
            if (pieceColour && pieceColour->value.integer == 0)
                sds_ssadd(&current, &pieces.byBlockColour, &pieces.byBlockColour);
        }
        sds_relrb(piece);
    }
    ChangeProperty(pieces.onLayerZero, "_LA", layer, counter);
    ChangeProperty(pieces.byBlockColour, "_C", colour, counter);
    ChangeProperty(pieces.byBlockLinetype, "_LI", linetype, counter);
    return STATUS_OK;
}

// A copy of the node's value under the group code; texts are copied onto the host's heap.
ResultBuffer* CopyNode(const ResultBuffer* node, int code) {
    if (IsTextGroup(code)) {
        ResultBuffer* copy = nullptr;
        NewStringResultBuffer(code, node->value.string ? node->value.string : "", &copy);
        return copy;
    }
    ResultBuffer* copy = sds_newrb(code);
    if (copy)
        std::memcpy(&copy->value, &node->value, sizeof copy->value);
    return copy;
}

} // namespace

int MakeTextFromAttribute(const ResultBuffer* attribute) {
    ResultBuffer* text = sds_buildlist(TYPE_GROUP0, "TEXT", 0);
    for (int code : kTextFields)
        if (const ResultBuffer* node = FindGroup(attribute, code))
            AppendResultBuffer(&text, CopyNode(node, code == 74 ? 73 : code));
    sds_entmake(text);
    sds_relrb(text);
    return STATUS_OK;
}

extern "C" int C_BURST(ResultBuffer*) {
    CCommandGuard guard;
    SetSysVarInt("highlight", 0);
    ResultBuffer* viewports = nullptr;
    sds_vports(&viewports);
    int paperSpace = viewports && viewports->value.integer == 1 ? 1 : 0;
    sds_relrb(viewports);
    ResultBuffer* filter = sds_buildlist(TYPE_GROUP0, "INSERT", 67, paperSpace, 0);
    SelectionSetName set;
    int status = sds_ssget(NULL, NULL, NULL, filter, &set);
    sds_relrb(filter);
    if (status != STATUS_OK)
        return status;
    EntityName insert;
    for (int32_t i = 0; sds_ssname(&set, i, &insert) == STATUS_OK; ++i)
        BurstInsert(insert);
    sds_ssfree(&set);
    return STATUS_OK;
}
