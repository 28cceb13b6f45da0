// The current layer and layer colours by pick: TCSZ makes the layer of a picked object current,
// PCHC colours picked layers (with their objects of a colour of their own) or picked objects.
#include "layer_strings.h"

#include <toolbelt/command_guard.h>
#include <toolbelt/command_table.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/module_handle.h>
#include <toolbelt/sysvars.h>

#include <cstdlib>

namespace {

// The "ERRNO" value after a pick that found nothing because the user pressed Enter.
constexpr int kErrnoEnter = 52;

enum ColourTarget { COLOUR_OBJECT = 0, COLOUR_LAYER = 1 };

CString Text(unsigned id) { return g_hResModule.LoadResString(id); }

// The layer name (group 8) of an entity list into layer; false when it has none.
bool LayerOfList(const ResultBuffer* list, CString& layer) {
    const ResultBuffer* group = FindGroup(list, 8);
    if (!group || !group->value.string)
        return false;
    layer = group->value.string;
    return true;
}

// The host's colour dialog, opened with colour 0. STATUS_OK with the chosen colour, STATUS_CANCEL
// (colour untouched) when the user cancelled it.
int ShowColorDialog(int* colour) {
    ResultBuffer* request = sds_buildlist(TYPE_STRING, "acad_colordlg", TYPE_SHORT, 0, 0);
    // The host hands back a list of its own; nothing is built for it beforehand.
    ResultBuffer* result = nullptr;
    int status = sds_invoke(request, &result);
    sds_relrb(request);
    if (status != STATUS_OK || !result) {
        sds_relrb(result);
        return STATUS_CANCEL;
    }
    *colour = result->value.integer;
    sds_relrb(result);
    return STATUS_OK;
}

// Gives the layer the colour, and every object on it that has a colour of its own too. Objects by
// layer keep following the layer. STATUS_CANCEL when the host cancelled the selection.
int SetLayerColor(CString layer, int colour) {
    ResultBuffer* filter = sds_buildlist(8, (LPCTSTR)EscapeWildcards(layer), 0);
    SelectionSetName set = {};
    int status = sds_ssget("X", nullptr, nullptr, filter, &set);
    sds_relrb(filter);
    if (status == STATUS_CANCEL)
        return STATUS_CANCEL;

    sds_command(TYPE_STRING, "_.-layer", TYPE_STRING, "c", TYPE_SHORT, colour, TYPE_STRING,
                (LPCTSTR)EscapeWildcards(layer), TYPE_STRING, "", 0);
    if (status != STATUS_OK)
        return STATUS_OK; // no object lies on the layer
    EntityName entity = {};
    for (int32_t i = 0; sds_ssname(&set, i, &entity) == STATUS_OK; ++i) {
        ResultBuffer* list = sds_entget(&entity);
        if (ResultBuffer* own = FindGroup(list, 62)) {
            own->value.integer = static_cast<int16_t>(colour);
            sds_entmod(list);
            sds_entupd(&entity);
        }
        sds_relrb(list);
    }
    sds_ssfree(&set);
    return STATUS_OK;
}

// Gives the object of the list its own colour: its group 62 changed, or one put in front.
void SetObjectColor(ResultBuffer*& list, const EntityName& entity, int colour) {
    ResultBuffer* own = FindGroup(list, 62);
    if (!own) {
        own = sds_newrb(62);
        if (!own)
            return;
        own->next = list;
        list = own;
    }
    own->value.integer = static_cast<int16_t>(colour);
    sds_entmod(list);
    sds_entupd(&entity);
}

// Whether the layer may take the colour through "-LAYER": only true colours 1 to 255.
bool IsLayerColour(int colour) { return colour >= 1 && colour <= 255; }

// One object picked and coloured. STATUS_OK to go on, STATUS_CANCEL when the user cancelled.
int ColourPickedObject(const EntityName& entity) {
    ResultBuffer* list = sds_entget(&entity);
    CString layer;
    if (!list || !LayerOfList(list, layer) || IsLayerLocked(layer)) {
        sds_relrb(list);
        return STATUS_OK;
    }
    sds_redraw(&entity, 3);
    int target = COLOUR_LAYER;
    sds_initget(0, "0 1");
    char keyword[SDS_MAX_ANSWER] = {};
    int status = sds_getkword(Text(IDS_COLOUR_WHAT), keyword);
    int colour = 0;
    if (status == STATUS_OK)
        target = std::atoi(keyword) == 0 ? COLOUR_OBJECT : COLOUR_LAYER;
    if (status != STATUS_CANCEL)
        status = ShowColorDialog(&colour);
    sds_redraw(&entity, 4);
    if (status == STATUS_CANCEL) {
        sds_relrb(list);
        return STATUS_CANCEL;
    }
    if (target == COLOUR_OBJECT)
        SetObjectColor(list, entity, colour);
    else if (IsLayerColour(colour))
        status = SetLayerColor(layer, colour);
    sds_relrb(list);
    return status == STATUS_CANCEL ? STATUS_CANCEL : STATUS_OK;
}

} // namespace

extern "C" int C_tcsz(ResultBuffer*) {
    CCommandGuard guard;
    sds_command(TYPE_STRING, "CECOLOR", TYPE_STRING, "BYLAYER", 0);
    for (;;) {
        EntityName picked = {};
        Point3 point = {};
        int status = sds_entsel(Text(IDS_PICK_CURRENT_LAYER), &picked, point);
        if (status == STATUS_CANCEL)
            return STATUS_CANCEL;
        if (status == STATUS_OK) {
            ResultBuffer* list = sds_entget(&picked);
            CString layer;
            bool found = LayerOfList(list, layer);
            sds_relrb(list);
            if (!found)
                continue;
            sds_command(TYPE_STRING, "_.-layer", TYPE_STRING, "S", TYPE_STRING, (LPCTSTR)layer, TYPE_STRING,
                        "", 0);
            sds_printf(Text(IDS_CURRENT_LAYER_IS), (LPCTSTR)layer);
            return STATUS_OK;
        }
        if (status == STATUS_ERROR && GetSysVarInt("ERRNO") == kErrnoEnter)
            return STATUS_OK;
    }
}

extern "C" int C_pchc(ResultBuffer*) {
    CCommandGuard guard;
    SetSysVarInt("OSMODE", 512);
    sds_command(TYPE_STRING, "blipmode", TYPE_STRING, "off", 0);
    for (;;) {
        EntityName picked = {};
        Point3 point = {};
        int status = sds_entsel(Text(IDS_PICK_TO_COLOUR), &picked, point);
        if (status == STATUS_CANCEL)
            return STATUS_CANCEL;
        if (status == STATUS_ERROR) {
            if (GetSysVarInt("ERRNO") == kErrnoEnter)
                return STATUS_OK;
            continue;
        }
        if (status == STATUS_OK && ColourPickedObject(picked) == STATUS_CANCEL)
            return STATUS_CANCEL;
    }
}
