// Turning off, freezing or locking the layers of selected objects: LAYOFF, LAYOFFEX (with the
// layers used inside selected block references), LAYFRZ and LAYLCK, each under two names.
#include "layer_lists.h"
#include "layer_strings.h"

#include <toolbelt/command_table.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/module_handle.h>
#include <toolbelt/sysvars.h>

#include <vector>

namespace {

enum SwitchMode { MODE_OFF = 1, MODE_FREEZE = 2, MODE_LOCK = 3 };

// The "-LAYER" option of each mode, by mode minus 1.
const char* const kModeOptions[] = {"OF", "F", "LO"};

// Adds the layer of every entity of the block definition to layers, and for each block reference
// among them the layers of the definition it refers to, depth first. `walking` holds the
// definitions being walked, so that a definition that refers to itself (a damaged drawing) ends
// the descent instead of recursing for ever.
int CollectBlockLayers(const EntityName& block, CStringArray& layers, std::vector<EntityName>& walking) {
    walking.push_back(block);
    EntityName entity = block;
    while (sds_entnext(&entity, &entity) == STATUS_OK) {
        ResultBuffer* list = sds_entget(&entity);
        const ResultBuffer* type = FindGroup(list, 0);
        const ResultBuffer* layer = FindGroup(list, 8);
        if (type && layer && type->value.string && layer->value.string) {
            AddUniqueLayerName(layers, layer->value.string);
            const ResultBuffer* name = FindGroup(list, 2);
            EntityName inner = {};
            if (CString(type->value.string).CompareNoCase("INSERT") == 0 && name && name->value.string &&
                sds_tblobjname("block", name->value.string, &inner) == STATUS_OK) {
                bool cycle = false;
                for (const EntityName& open : walking)
                    cycle = cycle || SameEntity(open, inner);
                if (!cycle)
                    CollectBlockLayers(inner, layers, walking);
            }
        }
        sds_relrb(list);
    }
    walking.pop_back();
    return STATUS_OK;
}

// The layers of the set's objects (with nesting, also those used inside selected block
// references), in the order first met.
void CollectLayers(const SelectionSetName& set, int32_t length, bool nested, CStringArray& layers) {
    for (int32_t i = 0; i < length; ++i) {
        EntityName entity = {};
        if (sds_ssname(&set, i, &entity) != STATUS_OK)
            continue;
        ResultBuffer* list = sds_entgetx(&entity, nullptr);
        if (!list)
            continue;
        const ResultBuffer* layer = FindGroup(list, 8);
        const ResultBuffer* type = FindGroup(list, 0);
        if (!layer || !layer->value.string) {
            sds_relrb(list);
            continue;
        }
        if (!nested) {
            AddUniqueLayerName(layers, layer->value.string);
        } else if (type && type->value.string && CString(type->value.string) == "INSERT") {
            const ResultBuffer* name = FindGroup(list, 2);
            if (name && name->value.string) {
                AddUniqueLayerName(layers, layer->value.string);
                EntityName block = {};
                std::vector<EntityName> walking;
                if (sds_tblobjname("block", name->value.string, &block) == STATUS_OK)
                    CollectBlockLayers(block, layers, walking);
            }
        } else if (type) {
            AddUniqueLayerName(layers, layer->value.string);
        }
        sds_relrb(list);
    }
}

// Lets the user select objects and switches the layers they lie on with one "-LAYER" command:
// off (mode 1, with nesting also the layers inside selected block references), frozen (2) or
// locked (3).
int SwitchLayersOfSelection(ResultBuffer*, int mode, bool nesting) {
    SelectionSetName set = {};
    int32_t length = 0;
    int status = SelectObjects(set, length);
    if (status != STATUS_OK) {
        sds_retvoid();
        return status;
    }

    CStringArray layers;
    CollectLayers(set, length, nesting && mode == MODE_OFF, layers);
    if (layers.IsEmpty()) {
        sds_ssfree(&set);
        return sds_retvoid();
    }

    int expert = GetSysVarInt("EXPERT");
    SetSysVarInt("EXPERT", 0);
    bool currentListed = false;
    if (mode == MODE_OFF) {
        CString current;
        GetSysVarString("CLAYER", current);
        currentListed = FindLayerName(layers, current, true) >= 0;
    }
    CString names = JoinLayerNames(layers, false);
    RunQuietLayerOption(kModeOptions[mode - 1], names, currentListed);
    sds_ssfree(&set);
    SetSysVarInt("EXPERT", static_cast<short>(expert));
    sds_retvoid();
    return STATUS_OK;
}

int SwitchWithPrompt(unsigned promptId, int mode, bool nesting, ResultBuffer* args) {
    sds_prompt(g_hResModule.LoadResString(promptId));
    return SwitchLayersOfSelection(args, mode, nesting);
}

} // namespace

extern "C" int c_layer_close(ResultBuffer* args) {
    return SwitchWithPrompt(IDS_SELECT_LAYERS_OFF, MODE_OFF, false, args);
}

extern "C" int c_layoffex(ResultBuffer* args) {
    return SwitchWithPrompt(IDS_SELECT_LAYERS_OFF, MODE_OFF, true, args);
}

extern "C" int c_layer_freezen(ResultBuffer* args) {
    return SwitchWithPrompt(IDS_SELECT_LAYERS_FREEZE, MODE_FREEZE, false, args);
}

extern "C" int c_layer_lock(ResultBuffer* args) {
    return SwitchWithPrompt(IDS_SELECT_LAYERS_LOCK, MODE_LOCK, false, args);
}
