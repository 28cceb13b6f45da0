// GETSEL: every object of the drawing of a picked object's type on another picked object's layer
// becomes the host's gripped selection. Either pick may be skipped: all layers, or all types.
#include <strings_select.h>

#include <toolbelt/command_table.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/module_handle.h>
#include <toolbelt/sysvars.h>

#include <vector>

namespace {

CString Text(unsigned id) { return g_hResModule.LoadResString(id); }

enum class Pick { Chosen, Skipped, Cancelled, Failed };

// One object picked with the prompt: its group `code` in value when chosen. A miss or Enter skips
// the pick; an object that cannot be read fails it.
Pick PickGroup(unsigned prompt, int code, CString& value) {
    EntityName entity = {};
    Point3 point = {};
    int status = sds_entsel(Text(prompt), &entity, point);
    if (status == STATUS_CANCEL)
        return Pick::Cancelled;
    if (status == STATUS_ERROR)
        return Pick::Skipped;
    if (status != STATUS_OK)
        return Pick::Failed;
    ResultBuffer* list = sds_entget(&entity);
    const ResultBuffer* group = FindGroup(list, code);
    bool found = group && group->value.string;
    if (found)
        value = group->value.string;
    sds_relrb(list);
    return found ? Pick::Chosen : Pick::Failed;
}

std::vector<CString> AllLayers() {
    std::vector<CString> layers;
    for (ResultBuffer* record = sds_tblnext("LAYER", 1); record; record = sds_tblnext("LAYER", 0)) {
        if (const ResultBuffer* name = FindGroup(record, 2); name && name->value.string)
            layers.emplace_back(name->value.string);
        sds_relrb(record);
    }
    return layers;
}

// Selects the whole drawing with the filter (none: everything); false when nothing matches.
bool SelectAll(ResultBuffer* filter, SelectionSetName& set) {
    int status = sds_ssget("X", nullptr, nullptr, filter, &set);
    sds_relrb(filter);
    return status == STATUS_OK;
}

void PrintCount(const SelectionSetName& set) {
    int32_t count = 0;
    sds_sslength(&set, &count);
    sds_printf("\n%d%s", static_cast<int>(count),
               (LPCTSTR)Text(count > 1 ? IDS_GRIPPED_MANY : IDS_GRIPPED_ONE));
}

// The selection of the objects of `type` on the layers, gripped and counted.
void SelectTypeOnLayers(const std::vector<CString>& layers, const CString& type) {
    SelectionSetName set = {};
    if (layers.size() == 1) {
        sds_printf("%s%s%s%s%s", (LPCTSTR)Text(IDS_COLLECTING), (LPCTSTR)layers[0],
                   (LPCTSTR)Text(IDS_ON_LAYER), (LPCTSTR)type, (LPCTSTR)Text(IDS_TYPE_OBJECTS));
        if (!SelectAll(sds_buildlist(TYPE_GROUP0, (LPCTSTR)EscapeWildcards(type), 8,
                                     (LPCTSTR)EscapeWildcards(layers[0]), 0),
                       set))
            return;
        PrintCount(set);
        sds_command(TYPE_STRING, "SELGRIPS", TYPE_SELSET, &set, TYPE_STRING, "", 0);
    } else {
        sds_printf("%s%s%s", (LPCTSTR)Text(IDS_COLLECTING_ALL), (LPCTSTR)type,
                   (LPCTSTR)Text(IDS_TYPE_OBJECTS_ALL));
        if (!SelectAll(sds_buildlist(TYPE_GROUP0, (LPCTSTR)EscapeWildcards(type), 0), set))
            return;
        sds_command(TYPE_STRING, "SELGRIPS", TYPE_SELSET, &set, TYPE_STRING, "", 0);
        PrintCount(set);
    }
    sds_ssfree(&set);
}

// The selection of every object on the layers, gripped and counted.
void SelectAllTypesOnLayers(const std::vector<CString>& layers) {
    SelectionSetName set = {};
    if (layers.size() == 1) {
        sds_printf("%s%s%s", (LPCTSTR)Text(IDS_COLLECTING), (LPCTSTR)layers[0],
                   (LPCTSTR)Text(IDS_ALL_TYPES_ON_LAYER));
        if (!SelectAll(sds_buildlist(8, (LPCTSTR)EscapeWildcards(layers[0]), 0), set))
            return;
        sds_command(TYPE_STRING, "SELGRIPS", TYPE_SELSET, &set, TYPE_STRING, "", 0);
    } else {
        // A drawing without objects grips nothing and prints no count.
        if (!SelectAll(nullptr, set))
            return;
        sds_command(TYPE_STRING, "SELGRIPS", TYPE_STRING, "_ALL", TYPE_STRING, "", 0);
    }
    PrintCount(set);
    sds_ssfree(&set);
}

} // namespace

extern "C" int c_getsel(ResultBuffer*) {
    CSysVarIntScope echo("CMDECHO", 0);
    sds_command(TYPE_STRING, "Undo", TYPE_STRING, "M", 0);

    std::vector<CString> layers;
    CString layer;
    switch (PickGroup(IDS_PICK_LAYER_OBJECT, 8, layer)) {
    case Pick::Cancelled:
        return STATUS_ERROR;
    case Pick::Failed:
        return STATUS_OK;
    case Pick::Chosen:
        layers.push_back(layer);
        break;
    case Pick::Skipped:
        layers = AllLayers();
        break;
    }

    CString type;
    switch (PickGroup(IDS_PICK_TYPE_OBJECT, 0, type)) {
    case Pick::Chosen:
        SelectTypeOnLayers(layers, type);
        break;
    case Pick::Skipped:
        SelectAllTypesOnLayers(layers);
        break;
    case Pick::Cancelled:
    case Pick::Failed:
        break;
    }
    return STATUS_OK;
}
