// LAYMRG: merges layers into a target layer. The chosen layers are highlighted while the user
// chooses; their objects in block definitions move before the question, those of the drawing after
// Yes, and the emptied layers are purged. Everything runs in one undo group with a mark at its
// start, so No takes the block changes back.
#include "layer_choice.h"
#include "layer_lists.h"
#include "layer_removal.h"
#include "layer_strings.h"

#include <toolbelt/command_table.h>
#include <toolbelt/layer_tool.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/module_handle.h>
#include <toolbelt/sysvars.h>

#include <resource.h>

namespace {

CString Text(unsigned id) { return g_hResModule.LoadResString(id); }

const CLayerChoice::Texts kMergeTexts = {IDS_MERGE_PARTLY_LOADED, IDS_MERGE_CHOSEN,     "%s%s",
                                         IDS_MERGE_PICK_MORE,     IDS_MERGE_PICK_FIRST, IDS_MERGE_TYPE_NAME,
                                         IDS_MERGE_LIST_NAMES,    IDS_MERGE_ALL_UNDONE};

void Unhighlight(const CString& layer) {
    CStringArray one;
    one.Add(layer);
    CLayerTool().UnhighlightLayers(one);
}

// Chosen layers are only highlighted: taking a choice back unhighlights it, with no undo step.
class CMergeChoice : public CLayerChoice {
public:
    CMergeChoice() : CLayerChoice(kMergeTexts, CLayerTool::MODE_MERGE) {}

protected:
    void Take(const CString& layer) override {
        CLayerTool().HighlightLayer(layer);
        m_chosen.Add(layer);
    }
    void DropLast() override {
        Unhighlight(m_chosen[m_chosen.GetSize() - 1]);
        m_chosen.RemoveAt(m_chosen.GetSize() - 1);
    }
    void PutBack() override { CLayerTool().UnhighlightLayers(m_chosen); }
    void UndoToMark() override { SendUndo("B"); }
    void TypingCancelled() override { CLayerTool().UnhighlightLayers(m_chosen); }
};

// Writes the entity's list back with its layer (group 8) replaced by the target; the list keeps its
// own value. False when the list has no layer or is not on one of the layers.
bool MoveToLayer(ResultBuffer* list, CStringArray& layers, const char* target) {
    ResultBuffer* layer = FindGroup(list, 8);
    if (!layer || !layer->value.string || FindLayerName(layers, layer->value.string, true) < 0)
        return false;
    char* own = layer->value.string;
    layer->value.string = const_cast<char*>(target);
    sds_entmod(list);
    layer->value.string = own;
    return true;
}

// Refuses a target that is one of the chosen layers or a layer of an external reference, with the
// reason.
bool IsUsableTarget(CStringArray& layers, const CString& name) {
    if (sds_wcmatch(name, "*|*") == STATUS_OK) {
        sds_printf("%s%s%s", (LPCTSTR)Text(IDS_TARGET_XREF), (LPCTSTR)name,
                   (LPCTSTR)Text(IDS_TARGET_XREF_SUFFIX));
        return false;
    }
    if (!CLayerTool().NotInList(layers, name)) {
        sds_printf("%s", (LPCTSTR)Text(IDS_TARGET_IS_CHOSEN));
        return false;
    }
    return true;
}

// A cancel while the target is typed: back to the mark, the chosen layers shown normally again.
int CancelTypedTarget(CStringArray& layers) {
    SendUndo("B");
    sds_printf("%s", (LPCTSTR)Text(IDS_FUNCTION_CANCELLED));
    CLayerTool().UnhighlightLayers(layers);
    return STATUS_ERROR;
}

// The target typed after "Type": STATUS_OK with a usable target, STATUS_CANCEL after a cancel,
// STATUS_NONE to ask for the target again.
int TypeMergeTarget(CStringArray& layers, CString& target) {
    char answer[SDS_MAX_ANSWER] = "";
    int status = sds_getstring(0, Text(IDS_MERGE_TYPE_NAME), answer);
    if (status == STATUS_CANCEL)
        return STATUS_CANCEL;
    if (status != STATUS_OK)
        return STATUS_NONE;
    CString name = answer;
    if (name == "?")
        return CLayerChoice::ListLayers(IDS_MERGE_LIST_NAMES) == STATUS_CANCEL ? STATUS_CANCEL : STATUS_NONE;
    if (name.IsEmpty() || !CLayerTool().CheckLayerExists(name))
        return STATUS_NONE;
    // The external-reference test comes before the chosen-layer test, as for a pick.
    if (!IsUsableTarget(layers, name))
        return STATUS_NONE;
    target = name;
    return STATUS_OK;
}

} // namespace

int PickMergeTarget(CStringArray& layers, CString& target) {
    CLayerTool tool;
    for (;;) {
        sds_initget(0, "Type");
        EntityName picked;
        Point3 point;
        int status = sds_entsel(Text(IDS_PICK_MERGE_TARGET), &picked, point);
        if (status == STATUS_OK) {
            CString layer;
            tool.GetEntityLayer(&picked, layer);
            // A chosen layer is refused before the external-reference test.
            if (!tool.NotInList(layers, layer)) {
                sds_printf("%s", (LPCTSTR)Text(IDS_TARGET_IS_CHOSEN));
                continue;
            }
            if (!IsUsableTarget(layers, layer))
                continue;
            target = layer;
            return STATUS_OK;
        }
        if (status == STATUS_CANCEL) {
            sds_printf("%s", (LPCTSTR)Text(IDS_FUNCTION_CANCELLED));
            tool.UnhighlightLayers(layers);
            return STATUS_ERROR;
        }
        if (status == STATUS_KEYWORD) {
            char keyword[SDS_MAX_ANSWER] = "";
            sds_getinput(keyword);
            if (CString(keyword) != "Type")
                continue;
            int typed = TypeMergeTarget(layers, target);
            if (typed == STATUS_OK)
                return STATUS_OK;
            if (typed == STATUS_CANCEL)
                return CancelTypedTarget(layers);
            continue;
        }
        if (status == STATUS_ERROR && GetSysVarInt("ERRNO") == 52) {
            sds_printf("%s", (LPCTSTR)Text(IDS_OPERATION_IGNORED));
            tool.UnhighlightLayers(layers);
            return STATUS_ERROR;
        }
    }
}

int MoveBlockEntitiesToLayer(CStringArray& layers, const char* target) {
    int changedBlocks = 0;
    ForEachTableRecord("BLOCK", [&](const ResultBuffer* record) {
        bool changed = false;
        ForEachEntityFrom(FirstBlockEntity(record), [&](const EntityName&, const ResultBuffer* entity) {
            changed = MoveToLayer(const_cast<ResultBuffer*>(entity), layers, target) || changed;
        });
        changedBlocks += changed ? 1 : 0;
    });
    if (changedBlocks > 0) {
        sds_printf("%s%d%s", (LPCTSTR)Text(IDS_MERGE_BLOCKS), changedBlocks,
                   (LPCTSTR)Text(IDS_MERGE_BLOCKS_COUNT));
        sds_printf("%s%s%s", (LPCTSTR)Text(IDS_MERGE_BLOCKS_NOTE), target,
                   (LPCTSTR)Text(IDS_MERGE_BLOCKS_SUFFIX));
    }
    return STATUS_OK;
}

void MoveLayerObjects(const char* layer, const char* target) {
    SelectionSetName set;
    if (SelectEntitiesOnLayer(layer, &set) != STATUS_OK)
        return;
    CStringArray from;
    from.Add(layer);
    EntityName entity;
    for (int32_t member = 0; sds_ssname(&set, member, &entity) == STATUS_OK; ++member) {
        ResultBuffer* list = sds_entget(&entity);
        if (list && MoveToLayer(list, from, target))
            sds_entupd(&entity);
        sds_relrb(list);
    }
    sds_ssfree(&set);
}

int MoveLayersAndPurge(CStringArray& layers, const char* target) {
    for (int i = 0; i < layers.GetSize(); ++i) {
        MoveLayerObjects(layers[i], target);
        sds_printf("%s%s%s%s%s", (LPCTSTR)Text(IDS_MERGING), (LPCTSTR)layers[i],
                   (LPCTSTR)Text(IDS_MERGING_INTO), target, (LPCTSTR)Text(IDS_MERGING_SUFFIX));
    }
    for (int i = 0; i < layers.GetSize(); ++i)
        sds_printf("%s%s%s%s%s", (LPCTSTR)Text(IDS_MOVED_FROM), (LPCTSTR)layers[i],
                   (LPCTSTR)Text(IDS_MOVED_TO), target, (LPCTSTR)Text(IDS_MOVED_SUFFIX));
    CStringArray notPurged;
    for (int i = 0; i < layers.GetSize(); ++i) {
        if (PurgeNamed("la", layers[i]))
            sds_printf("%s%s%s", (LPCTSTR)Text(IDS_PURGING), (LPCTSTR)layers[i],
                       (LPCTSTR)Text(IDS_PURGING_SUFFIX));
        else
            notPurged.Add(layers[i]);
        sds_command(TYPE_STRING, "regen", TYPE_NONE);
    }
    sds_printf("%s%d%s", (LPCTSTR)Text(IDS_MERGED), static_cast<int>(layers.GetSize() - notPurged.GetSize()),
               (LPCTSTR)Text(IDS_MERGED_SUFFIX));
    if (notPurged.GetSize() > 0) {
        CString alert = Text(IDS_MERGE_NOT_PURGED);
        for (int i = 0; i < notPurged.GetSize(); ++i)
            alert += "\t" + notPurged[i] + "\n";
        sds_alert(alert);
    }
    return STATUS_OK;
}

// The undo group is closed by the command on every ending.
int ConfirmAndMergeLayers(CStringArray& layers, const char* target) {
    sds_printf("%s", (LPCTSTR)Text(IDS_MERGE_WARNING));
    MoveBlockEntitiesToLayer(layers, target);
    if (layers.GetSize() == 1) {
        sds_printf("%s%s%s%s%s", (LPCTSTR)Text(IDS_MERGE_ONE), (LPCTSTR)layers[0],
                   (LPCTSTR)Text(IDS_MERGE_ONE_INTO), target, (LPCTSTR)Text(IDS_MERGE_INTO_SUFFIX));
    } else {
        sds_printf("%s%s%s", (LPCTSTR)Text(IDS_MERGE_MANY), target, (LPCTSTR)Text(IDS_MERGE_INTO_SUFFIX));
        for (int i = 0; i < layers.GetSize(); ++i)
            sds_printf("%s\n", (LPCTSTR)layers[i]);
    }
    sds_initget(0, "Yes No");
    char answer[SDS_MAX_ANSWER] = "N";
    int status = sds_getkword(Text(IDS_MERGE_CONFIRM), answer);
    CString first = CString(answer).Left(1);
    first.MakeUpper();
    if (status == STATUS_OK && first == "Y")
        return MoveLayersAndPurge(layers, target) == STATUS_OK ? STATUS_OK : STATUS_ERROR;
    if (status == STATUS_NONE || status == STATUS_CANCEL || (status == STATUS_OK && first == "N")) {
        SendUndo("B");
        sds_printf("%s",
                   (LPCTSTR)Text(status == STATUS_CANCEL ? IDS_FUNCTION_CANCELLED : IDS_OPERATION_IGNORED));
    }
    return STATUS_ERROR;
}

// STATUS_OK once the confirmation was reached, whatever the answer; STATUS_ERROR on every other
// ending.
int c_laymrg(ResultBuffer*) {
    CQuietEcho echo;
    CMergeChoice choice;
    CLayerChoice::Outcome outcome = choice.Run();
    if (outcome == CLayerChoice::Outcome::PartlyLoaded)
        return STATUS_ERROR;
    int status = STATUS_ERROR;
    CString target;
    if (outcome == CLayerChoice::Outcome::Chosen && PickMergeTarget(choice.chosen(), target) == STATUS_OK) {
        ConfirmAndMergeLayers(choice.chosen(), target);
        status = STATUS_OK;
    }
    SendUndo("E");
    return status;
}
