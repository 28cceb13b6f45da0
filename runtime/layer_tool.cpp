// Operations on the drawing's layer table.
#include <toolbelt/layer_tool.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/module_handle.h>
#include <toolbelt/sysvars.h>

#include <resource.h>

namespace {

// Reads the layer record, lets `change` alter the 16-bit value of group `code` in place, and
// writes the record back when the value changed. A missing layer or group is left alone.
template <typename Change>
void ChangeLayerGroup(const char* layerName, int code, Change change) {
    EntityName record;
    // Yields the entity name of the record, which sds_entget needs to fetch the list that
    // sds_entmod can write back.
    if (sds_tblobjname("LAYER", layerName, &record) != STATUS_OK)
        return;
    ResultBuffer* list = sds_entget(&record);
    if (ResultBuffer* group = FindGroup(list, code)) {
        // Kept for the comparison below: freezing a layer with flags 4 gives 5 and is written,
        // while flags 5 stay 5 and the drawing is not touched.
        int16_t before = group->value.integer;
        group->value.integer = change(before);
        if (group->value.integer != before)
            sds_entmod(list);
    }
    sds_relrb(list);
}

// Bits of group 70 that can be set together: a layer both frozen and locked holds 5.
constexpr int16_t kFrozen = 1;
constexpr int16_t kLocked = 4;

// Calls `visit` with each entity of the drawing on the layer.
template <typename Visit>
void ForEachEntityOnLayer(const char* layerName, Visit visit) {
    SelectionSetName selection;
    if (SelectEntitiesOnLayer(layerName, &selection) != STATUS_OK)
        return;
    EntityName entity;
    // The loop ends when sds_ssname fails for an index past the last entity.
    for (int32_t i = 0; sds_ssname(&selection, i, &entity) == STATUS_OK; ++i)
        visit(entity);
    sds_ssfree(&selection);
}

} // namespace

void CLayerTool::GetEntityLayer(const EntityName* entity, CString& layer) {
    ResultBuffer* list = sds_entget(entity);
    const ResultBuffer* group = FindGroup(list, 8);
    // The assignment copies the text, which must happen before the list that owns it is released.
    if (group && group->value.string)
        layer = group->value.string;
    sds_relrb(list);
}

int CLayerTool::IsLayerUnlocked(const char* layerName) {
    // The 0 leaves the position of a running sds_tblnext walk over the layers alone.
    ResultBuffer* record = sds_tblsearch("LAYER", layerName, 0);
    const ResultBuffer* flags = FindGroup(record, 70);
    int unlocked = flags && (flags->value.integer & kLocked) ? 0 : 1;
    sds_relrb(record);
    return unlocked;
}

int CLayerTool::IsNotCurrentLayer(const char* layerName) {
    CString current;
    // An unreadable variable counts as "not current", so the name then passes this test in
    // CanDeleteOrMerge.
    if (GetSysVarString("CLAYER", current) != STATUS_OK)
        return 1;
    return current.CompareNoCase(layerName) == 0 ? 0 : 1;
}

void CLayerTool::FreezeLayer(const char* layerName) {
    ChangeLayerGroup(layerName, 70, [](int16_t flags) { return static_cast<int16_t>(flags | kFrozen); });
}

void CLayerTool::ThawLayer(const char* layerName) {
    ChangeLayerGroup(layerName, 70, [](int16_t flags) { return static_cast<int16_t>(flags & ~kFrozen); });
}

void CLayerTool::TurnLayerOn(const char* layerName) {
    // Colour -7 becomes 7; a layer already on keeps its value and is not written.
    ChangeLayerGroup(layerName, 62,
                     [](int16_t colour) { return colour < 0 ? static_cast<int16_t>(-colour) : colour; });
}

void CLayerTool::TurnLayerOff(const char* layerName) {
    // Testing the sign instead of just negating keeps a second call from turning the layer on
    // again: 7 becomes -7, and -7 stays.
    ChangeLayerGroup(layerName, 62,
                     [](int16_t colour) { return colour > 0 ? static_cast<int16_t>(-colour) : colour; });
}

int CLayerTool::CheckLayerExists(const char* layerName) {
    // The 1 moves the host's table position, so a following sds_tblnext continues after this
    // layer.
    ResultBuffer* record = sds_tblsearch("LAYER", layerName, 1);
    if (record) {
        sds_relrb(record);
        return 1;
    }
    sds_printf("%s", (LPCTSTR)g_hResModule.LoadResString(IDS_INVALID_LAYER_NAME));
    return 0;
}

int CLayerTool::NotInList(CStringArray& names, const char* layerName) {
    for (int i = 0; i < names.GetSize(); ++i) {
        if (names[i].CompareNoCase(layerName) == 0)
            return 0;
    }
    return 1;
}

// The tests run in order and the first that applies decides the message. Existence is not tested:
// a name without a record passes the lock test as unlocked and can give 1, so CheckLayerExists has
// to be asked separately.
int CLayerTool::CanDeleteOrMerge(const char* layerName, int mode) {
    // The message of a refusal in each mode; other modes refuse without one.
    auto refuse = [&](unsigned deleteText, unsigned mergeText) {
        unsigned id = mode == MODE_DELETE ? deleteText : mode == MODE_MERGE ? mergeText : 0;
        if (id != 0) {
            CString message;
            // The string-table text is itself the format, so its placeholder must suit a text
            // pointer. The finished message is then printed through "%s", which keeps a percent
            // sign in a layer name from being read as a format.
            message.Format(g_hResModule.LoadResString(id), layerName);
            sds_printf("%s", (LPCTSTR)message);
        }
        return 0;
    };
    if (CString(layerName) == "0")
        return refuse(IDS_LAYER0_NOT_DELETED, IDS_LAYER0_NOT_MERGED);
    if (CString(layerName).CompareNoCase("DEFPOINTS") == 0)
        return refuse(IDS_DEFPOINTS_NOT_DELETED, IDS_DEFPOINTS_NOT_MERGED);
    // Layers of an external reference carry a vertical bar between drawing and layer name, as in
    // "PLAN|WALLS".
    if (sds_wcmatch(layerName, "*|*") == STATUS_OK)
        return refuse(IDS_XREF_NOT_DELETED, IDS_XREF_NOT_MERGED);
    if (IsNotCurrentLayer(layerName) == 0) {
        sds_printf("%s", (LPCTSTR)g_hResModule.LoadResString(IDS_CURRENT_NOT_DELETED));
        return 0;
    }
    if (IsLayerUnlocked(layerName) == 0)
        return refuse(IDS_LOCKED_NOT_DELETED, IDS_LOCKED_NOT_MERGED);
    return 1;
}

void CLayerTool::HighlightLayer(const char* layerName) {
    // Mode 3 highlights on the screen and leaves the entity's data unchanged; mode 4 below undoes
    // it.
    ForEachEntityOnLayer(layerName, [](const EntityName& entity) { sds_redraw(&entity, 3); });
}

void CLayerTool::UnhighlightLayers(CStringArray& layerNames) {
    // The entities are selected afresh, so those on the layer now are unhighlighted, not the ones
    // HighlightLayer found earlier.
    for (int i = 0; i < layerNames.GetSize(); ++i)
        ForEachEntityOnLayer(layerNames[i], [](const EntityName& entity) { sds_redraw(&entity, 4); });
    layerNames.RemoveAll();
}
