// LAYDEL: deletes whole layers with everything drawn on them, in the drawing and in the block
// definitions. The chosen layers are frozen while the user chooses, so the drawing shows what
// will remain; everything runs in one undo group with a mark at its start.
#include "layer_choice.h"
#include "layer_lists.h"
#include "layer_removal.h"
#include "layer_strings.h"

#include <toolbelt/command_table.h>
#include <toolbelt/layer_tool.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/module_handle.h>

#include <resource.h>

#include <vector>

namespace {

CString Text(unsigned id) { return g_hResModule.LoadResString(id); }

// The values are matched to the fields of Texts by position. Nearly all are plain ids, so two in
// the wrong order would still compile and show the wrong prompts.
const CLayerChoice::Texts kDeleteTexts = {
    IDS_DELETE_PARTLY_LOADED, IDS_DELETE_CHOSEN,     "%s %s",
    IDS_DELETE_PICK_MORE,     IDS_DELETE_PICK_FIRST, IDS_DELETE_TYPE_NAME,
    IDS_DELETE_LIST_NAMES,    IDS_DELETE_ALL_UNDONE};

// Bit 1 of the layer's flags means frozen: flags of 5 (4 + 1) give true, flags of 4 give false.
bool IsLayerFrozen(const char* layer) {
    ResultBuffer* record = sds_tblsearch("LAYER", layer, 0);
    bool frozen = RecordFlags(record) & 1;
    sds_relrb(record);
    return frozen;
}

// Chosen layers are frozen. Which of them the command froze itself is noted, so that taking a
// choice back undoes only the command's own freezing.
class CDeleteChoice : public CLayerChoice {
public:
    CDeleteChoice() : CLayerChoice(kDeleteTexts, CLayerTool::MODE_DELETE) {}

protected:
    // The state has to be read before freezing, or every layer would seem to have been frozen
    // already. Both lists grow together, so index i means the same layer in each: choosing A
    // (thawed) and then B (already frozen) leaves the flags true, false.
    void Take(const CString& layer) override {
        bool frozenBefore = IsLayerFrozen(layer);
        if (!frozenBefore)
            CLayerTool().FreezeLayer(layer);
        m_frozenByCommand.push_back(!frozenBefore);
        m_chosen.Add(layer);
    }
    // An undo step is sent only for a layer this command froze. For one that was frozen beforehand
    // there is no freezing to take back, and the undo would hit an earlier step.
    void DropLast() override {
        if (m_frozenByCommand.back())
            SendUndo("1");
        m_frozenByCommand.pop_back();
        m_chosen.RemoveAt(m_chosen.GetSize() - 1);
    }
    // Reads m_chosen alongside the flags, so both must still be complete; Run empties m_chosen
    // afterwards.
    void PutBack() override {
        CLayerTool tool;
        for (int i = 0; i < m_chosen.GetSize(); ++i) {
            if (m_frozenByCommand[static_cast<size_t>(i)])
                tool.ThawLayer(m_chosen[i]);
        }
        m_frozenByCommand.clear();
    }
    void UndoToMark() override {
        sds_command(TYPE_STRING, "Undo", TYPE_STRING, "B", TYPE_STRING, "", TYPE_NONE);
    }
    // The undo to the mark has already reversed the freezing, so the flags are dropped without
    // thawing anything.
    void TypingCancelled() override { m_frozenByCommand.clear(); }

private:
    std::vector<bool> m_frozenByCommand;
};

// Group 8 holds the entity's layer name. FindLayerName gives an index, so 0 is a match too.
bool OnChosenLayer(const ResultBuffer* entity, CStringArray& layers) {
    return FindLayerName(layers, GroupText(entity, 8), true) >= 0;
}

// Erases every reference to the block.
void EraseReferences(const char* blockName) {
    // The filter reads the name as a wildcard pattern. Unescaped, a block called "A#1" would also
    // select references to "A21", since # stands for any digit.
    CString pattern = EscapeWildcards(blockName);
    ResultBuffer* filter = sds_buildlist(TYPE_GROUP0, "INSERT", 2, (LPCTSTR)pattern, 0);
    SelectionSetName set;
    if (sds_ssget("X", nullptr, nullptr, filter, &set) == STATUS_OK) {
        int32_t length = 0;
        if (sds_sslength(&set, &length) == STATUS_OK && length > 0)
            sds_command(TYPE_STRING, "_erase", TYPE_SELSET, &set, TYPE_STRING, "", TYPE_NONE);
        sds_ssfree(&set);
    }
    sds_relrb(filter);
}

// The block lines are left out when no block definition is affected. A single layer is named
// within a sentence, several are listed one per line.
void PrintWarning(CStringArray& layers, const CStringArray& blocks) {
    sds_printf("%s", (LPCTSTR)Text(IDS_DELETE_WARNING));
    if (blocks.GetSize() > 0) {
        sds_printf("%s%d%s", (LPCTSTR)Text(IDS_DELETE_BLOCKS), static_cast<int>(blocks.GetSize()),
                   (LPCTSTR)Text(IDS_DELETE_BLOCKS_COUNT));
        sds_printf("%s", (LPCTSTR)Text(IDS_DELETE_BLOCKS_NOTE));
    }
    if (layers.GetSize() == 1) {
        sds_printf("%s%s%s", (LPCTSTR)Text(IDS_DELETE_ONE), (LPCTSTR)layers[0],
                   (LPCTSTR)Text(IDS_DELETE_ONE_SUFFIX));
        return;
    }
    sds_printf("%s", (LPCTSTR)Text(IDS_DELETE_MANY));
    for (int i = 0; i < layers.GetSize(); ++i)
        sds_printf("%s\n", (LPCTSTR)layers[i]);
}

// Block definitions are cleared before any layer is purged, because a layer still used by an
// object inside a block cannot be purged.
void DeleteLayers(CStringArray& layers, const CStringArray& blocks) {
    for (int i = 0; i < blocks.GetSize(); ++i) {
        sds_printf("%s%s\n ", (LPCTSTR)Text(IDS_REDEFINING_BLOCK), (LPCTSTR)blocks[i]);
        RemoveLayersFromBlock(blocks[i], layers);
    }
    CStringArray notPurged;
    // A failed purge does not stop the loop. The layer's objects are erased by then, and its name
    // is kept for the alert.
    for (int i = 0; i < layers.GetSize(); ++i) {
        EraseLayerObjects(layers[i]);
        if (PurgeNamed("la", layers[i]))
            sds_printf("%s\"%s\"!\n", (LPCTSTR)Text(IDS_DELETING_LAYER), (LPCTSTR)layers[i]);
        else
            notPurged.Add(layers[i]);
    }
    if (notPurged.GetSize() > 0) {
        CString alert = Text(IDS_DELETE_NOT_PURGED);
        for (int i = 0; i < notPurged.GetSize(); ++i)
            alert += "\t" + notPurged[i] + "\n";
        sds_alert(alert);
    }
    // Only purged layers count: with three chosen and one not purged, the message says 2.
    sds_printf("%s%d%s", (LPCTSTR)Text(IDS_DELETED), static_cast<int>(layers.GetSize() - notPurged.GetSize()),
               (LPCTSTR)Text(IDS_DELETED_SUFFIX));
}

} // namespace

// Each entity must be visited once, since sds_entdel restores an entity that is already deleted.
// The loop ends at the first index for which sds_ssname finds no member.
void EraseLayerObjects(const char* layer) {
    SelectionSetName set;
    if (SelectEntitiesOnLayer(layer, &set) != STATUS_OK)
        return;
    EntityName entity;
    for (int32_t i = 0; sds_ssname(&set, i, &entity) == STATUS_OK; ++i)
        sds_entdel(&entity);
    sds_ssfree(&set);
}

void CollectBlocksUsingLayers(CStringArray& layers, CStringArray& blocks) {
    ForEachTableRecord("BLOCK", [&](const ResultBuffer* record) {
        // Blocks of external references keep the flag bit 32.
        CString name = GroupText(record, 2);
        // Names beginning with "*" belong to anonymous and layout blocks. Skipping them here keeps
        // them out of both the warning and the redefinition; the return leaves only this record's
        // callback.
        if ((RecordFlags(record) & 32) || name.Left(1) == "*")
            return;
        ForEachEntityFrom(FirstBlockEntity(record), [&](const EntityName&, const ResultBuffer* entity) {
            // PrintWarning shows the size of this list, so a block with five matching objects must
            // enter it once.
            if (OnChosenLayer(entity, layers))
                AddUniqueLayerName(blocks, name);
        });
    });
}

void RemoveLayersFromBlock(const char* blockName, CStringArray& layers) {
    ResultBuffer* record = sds_tblsearch("BLOCK", blockName, 1);
    if (!record)
        return;
    ForEachEntityFrom(FirstBlockEntity(record), [&](const EntityName& entity, const ResultBuffer* list) {
        if (OnChosenLayer(list, layers))
            sds_entdel(&entity);
    });
    sds_entmod(record);
    sds_relrb(record);

    // The block is looked up again because the first record still names the first entity from
    // before the deletions, which may now be gone.
    record = sds_tblsearch("BLOCK", blockName, 1);
    EntityName first = FirstBlockEntity(record);
    // Both words zero means that no entity is left in the block. Its references go first, as a
    // block that is still referenced cannot be purged.
    if (first.word[0] == 0 && first.word[1] == 0) {
        EraseReferences(blockName);
        PurgeNamed("block", blockName);
    }
    sds_relrb(record);
}

// Needs the undo mark set by CLayerChoice::Run, because a refusal goes back to it and so thaws the
// layers frozen during the choice. STATUS_OK comes back whatever the answer, so it does not tell
// whether anything was deleted.
int ConfirmAndDeleteLayers(CStringArray& layers) {
    CStringArray blocks;
    // Collected before the question, so that the warning can give the number of blocks and
    // DeleteLayers works on the same list.
    CollectBlocksUsingLayers(layers, blocks);
    PrintWarning(layers, blocks);
    sds_initget(0, "Yes No");
    char answer[SDS_MAX_ANSWER] = "";
    int status = sds_getkword(Text(IDS_DELETE_CONFIRM), answer);
    CString first = CString(answer).Left(1);
    first.MakeUpper();
    if (status == STATUS_CANCEL) {
        SendUndo("B");
        sds_printf("%s", (LPCTSTR)Text(IDS_FUNCTION_CANCELLED));
        sds_retvoid();
    } else if (status == STATUS_NONE || (status == STATUS_OK && first == "N")) {
        SendUndo("B");
        sds_printf("%s", (LPCTSTR)Text(IDS_OPERATION_IGNORED));
    } else if (status == STATUS_OK && first == "Y") {
        DeleteLayers(layers, blocks);
    }
    return STATUS_OK;
}

// Returns STATUS_ERROR on every ending, a completed deletion included, as the host's callers of
// this command expect.
int c_laydel(ResultBuffer*) {
    CQuietEcho echo;
    CDeleteChoice choice;
    CLayerChoice::Outcome outcome = choice.Run();
    if (outcome == CLayerChoice::Outcome::PartlyLoaded)
        return STATUS_ERROR;
    if (outcome == CLayerChoice::Outcome::Chosen)
        ConfirmAndDeleteLayers(choice.chosen());
    // Closes the group that Run opened; NoneChosen and Cancelled come here too, without deleting
    // anything.
    SendUndo("E");
    return STATUS_ERROR;
}
