// XLIST and -XLIST: the kind, block name or attribute tag, text style, layer, colour and linetype of
// an object inside a block or external reference (or of an attribute or polyline vertex), shown in
// a message box or printed on the command line.
#include <strings_annotation.h>
#include <toolbelt/command_guard.h>
#include <toolbelt/command_table.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/module_handle.h>

#include <windows.h>

namespace {

CString Text(unsigned id) { return g_hResModule.LoadResString(id); }

CString ColourName(const ResultBuffer* colour) {
    static const char* const kNames[] = {"Byblock", "Red",  "Yellow",  "Green",
                                         "Cyan",    "Blue", "Magenta", "White"};
    if (!colour || colour->value.integer == 256)
        return "Bylayer";
    const int value = colour->value.integer;
    if (value >= 0 && value <= 7)
        return kNames[value];
    CString number;
    number.Format("%d", value);
    return number;
}

// With two or more levels of nesting, the block reference just inside the outermost one stands for
// the pick; else the picked entity itself.
EntityName DescribedEntity(const EntityName& picked, const ResultBuffer* containers) {
    const ResultBuffer* node = containers;
    while (node && node->type != TYPE_ENAME && node->type != -1)
        node = node->next;
    if (!node || !node->next)
        return picked;
    while (node->next &&
           !(node->next->next == nullptr && (node->next->type == TYPE_ENAME || node->next->type == -1)))
        node = node->next;
    return node->value.name;
}

// Appends the listing of the entity to text. STATUS_NONE when the entity cannot be read.
int DescribeNestedObject(const ResultBuffer* containers, const EntityName& picked, CString& text) {
    const EntityName entity = DescribedEntity(picked, containers);
    ResultBuffer* list = sds_entget(&entity);
    if (!list)
        return STATUS_NONE;
    const CString type = GroupText(list, 0);
    CString kind = type;
    CString extra;
    if (type.CompareNoCase("VERTEX") == 0) {
        kind = "POLYLINE";
    } else if (type.CompareNoCase("INSERT") == 0) {
        kind = containers ? "BLOCK" : "Xref";
        if (containers)
            extra.Format(Text(IDS_XLIST_BLOCK_NAME), (const char*)GroupText(list, 2));
    } else if (type.CompareNoCase("TEXT") == 0 || type.CompareNoCase("MTEXT") == 0) {
        extra.Format(Text(IDS_XLIST_STYLE), (const char*)GroupText(list, 7));
    } else if (type.CompareNoCase("ATTRIB") == 0) {
        CString style;
        extra.Format(Text(IDS_XLIST_TAG), (const char*)GroupText(list, 2));
        style.Format(Text(IDS_XLIST_STYLE), (const char*)GroupText(list, 7));
        extra += style;
    }
    text += Text(IDS_XLIST_KIND) + kind + extra;
    text += Text(IDS_XLIST_LAYER) + GroupText(list, 8);
    text += Text(IDS_XLIST_COLOUR) + ColourName(FindGroup(list, 62));
    text += Text(IDS_XLIST_LINETYPE) + (FindGroup(list, 6) ? GroupText(list, 6) : CString("Bylayer"));
    text += "\n";
    sds_relrb(list);
    return STATUS_OK;
}

// A pick outside any reference is taken only for a reference itself, an attribute or a vertex.
bool IsListableAlone(const EntityName& entity) {
    CString type;
    if (GetEntityType(&entity, type) != STATUS_OK)
        return false;
    return type == "INSERT" || type == "ATTRIB" || type == "VERTEX";
}

int ListNestedObject(bool inMessageBox) {
    const CString prompt = Text(IDS_XLIST_PICK);
    const CString notNested = Text(IDS_XLIST_NOT_NESTED);
    EntityName entity;
    Point3 point = {0, 0, 0};
    TransformMatrix matrix;
    ResultBuffer* containers = nullptr;
    for (;;) {
        const int status = sds_nentselp(prompt, &entity, point, 0, matrix, &containers);
        if (status == STATUS_CANCEL) {
            sds_relrb(containers);
            return STATUS_CANCEL;
        }
        if (status == STATUS_OK && (containers || IsListableAlone(entity)))
            break;
        sds_relrb(containers);
        containers = nullptr;
        sds_printf("%s", (const char*)notNested);
    }
    CString listing;
    const int described = DescribeNestedObject(containers, entity, listing);
    sds_relrb(containers);
    if (described != STATUS_OK)
        return STATUS_NONE;
    if (inMessageBox)
        MessageBoxA(sds_getmainhwnd(), listing, Text(IDS_XLIST_CAPTION), MB_OK);
    else
        sds_printf("%s", (const char*)listing);
    return STATUS_OK;
}

} // namespace

int C_xlist(ResultBuffer*) {
    CCommandGuard guard;
    ListNestedObject(true);
    return STATUS_OK;
}

int C_minus_xlist(ResultBuffer*) {
    CCommandGuard guard;
    ListNestedObject(false);
    return STATUS_OK;
}
