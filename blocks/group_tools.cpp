// GROUPUNNAME puts the selected objects that are not on locked layers into a new unnamed group;
// GROUPEXPLODE dissolves every group a selected object belongs to. Both work through the host's
// "-GROUP" command and take the objects selected before the command when there are any.
#include <resource.h>
#include <toolbelt/command_table.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/module_handle.h>
#include <toolbelt/sysvars.h>

#include <vector>

namespace {

CString Text(unsigned id) { return g_hResModule.LoadResString(id); }

// The objects selected before the command, or else the user's selection. STATUS_OK with the set.
int SelectForGroups(SelectionSetName& set) {
    // Mode "I" takes over the implied selection without prompting. An OK status with an empty set
    // is not enough, so the length decides whether that set is used.
    int32_t length = 0;
    int status = sds_ssget("I", NULL, NULL, NULL, &set);
    if (status == STATUS_OK && sds_sslength(&set, &length) == STATUS_OK && length > 0)
        return STATUS_OK;
    // The empty set still belongs to this function and is released before the second call
    // overwrites its name.
    if (status == STATUS_OK)
        sds_ssfree(&set);
    return sds_ssget(NULL, NULL, NULL, NULL, &set);
}

// GROUPUNNAME counts Unknown together with Locked; GROUPEXPLODE works with Unlocked alone and
// skips the other three without a message.
enum class LayerLock { NoLayer, Unlocked, Locked, Unknown };

// The lock state of the object's layer (group 8); Unknown when its record or flags are missing.
LayerLock LayerLockOf(const EntityName& entity) {
    ResultBuffer* list = sds_entget(&entity);
    const ResultBuffer* layer = FindGroup(list, 8);
    LayerLock state = LayerLock::NoLayer;
    if (layer && layer->value.string) {
        ResultBuffer* record = sds_tblsearch("LAYER", layer->value.string, 0);
        const ResultBuffer* flags = FindGroup(record, 70);
        // Bit 4 is the lock bit of the layer flags. Flags of 5 (frozen and locked) give 5 & 4 = 4,
        // so Locked; flags of 1 (frozen) give 0, so Unlocked.
        state = !flags                       ? LayerLock::Unknown
                : (flags->value.integer & 4) ? LayerLock::Locked
                                             : LayerLock::Unlocked;
        // The flags node lies inside this record and the layer name inside the entity's list, so
        // both lists are released after their last use.
        sds_relrb(record);
    }
    sds_relrb(list);
    return state;
}

// Adds to `to` every object named by a group 330 of the members of `from`.
void AddPointedObjects(const SelectionSetName& from, SelectionSetName& to) {
    EntityName member;
    // sds_ssname fails at the index after the last member, which ends the loop; an empty set gives
    // no pass.
    for (int32_t i = 0; sds_ssname(&from, i, &member) == STATUS_OK; ++i) {
        ResultBuffer* list = sds_entget(&member);
        // Group 330 names the owner as well as the reactors, so `to` also receives objects that
        // are not groups. GroupNames sorts them out later.
        for (const ResultBuffer* node = list; node; node = node->next)
            if (node->type == 330)
                sds_ssadd(&node->value.name, &to, &to);
        sds_relrb(list);
    }
}

// The names under which the dictionaries of `owners` hold a member of `groups`.
std::vector<CString> GroupNames(const SelectionSetName& owners, const SelectionSetName& groups) {
    std::vector<CString> names;
    EntityName owner;
    for (int32_t i = 0; sds_ssname(&owners, i, &owner) == STATUS_OK; ++i) {
        ResultBuffer* list = sds_entget(&owner);
        // A dictionary lists an entry as its name (3) directly followed by its object (350), and
        // the pair counts only when that object is in `groups`. The name is copied into a CString,
        // so it outlives the list.
        for (const ResultBuffer* node = list; node; node = node->next)
            if (node->type == 3 && node->next && node->next->type == 350 && node->value.string &&
                sds_ssmemb(&node->next->value.name, &groups) == STATUS_OK)
                names.push_back(node->value.string);
        sds_relrb(list);
    }
    return names;
}

} // namespace

extern "C" int c_groupunname(ResultBuffer*) {
    SelectionSetName selected;
    int status = SelectForGroups(selected);
    if (status != STATUS_OK) {
        sds_retvoid();
        return status;
    }
    SelectionSetName unlocked;
    // With no entity and no set, sds_ssadd makes an empty set, which has to be freed even if
    // nothing is added.
    sds_ssadd(NULL, NULL, &unlocked);
    int locked = 0;
    EntityName member;
    // Of five objects with two on locked layers, three go into the new group and the message
    // reports 2.
    for (int32_t i = 0; sds_ssname(&selected, i, &member) == STATUS_OK; ++i) {
        LayerLock state = LayerLockOf(member);
        if (state == LayerLock::Unlocked)
            sds_ssadd(&member, &unlocked, &unlocked);
        else if (state != LayerLock::NoLayer)
            ++locked;
    }
    if (locked > 0)
        sds_printf("%d%s", locked, (LPCTSTR)Text(IDS_COUNT_ON_LOCKED));
    int32_t length = 0;
    if (sds_sslength(&unlocked, &length) == STATUS_OK && length > 0) {
        int echo = GetSysVarInt("cmdecho");
        SetSysVarInt("cmdecho", 0);
        // The BE and E marks make the whole step one entry for a single undo.
        sds_command(TYPE_STRING, "Undo", TYPE_STRING, "BE", TYPE_NONE);
        // The answers in order: the default option (create), "*" for an unnamed group, an empty
        // description, the objects, and an empty string that ends the selection.
        sds_command(TYPE_STRING, "-GROUP", TYPE_STRING, "", TYPE_STRING, "*", TYPE_STRING, "", TYPE_SELSET,
                    &unlocked, TYPE_STRING, "", TYPE_NONE);
        sds_command(TYPE_STRING, "REDRAW", TYPE_NONE);
        sds_command(TYPE_STRING, "Undo", TYPE_STRING, "E", TYPE_NONE);
        SetSysVarInt("cmdecho", static_cast<short>(echo));
    }
    sds_ssfree(&unlocked);
    sds_ssfree(&selected);
    sds_retvoid();
    return STATUS_OK;
}

extern "C" int C_groupexplode(ResultBuffer*) {
    SelectionSetName selected, pointed, owners, unlocked;
    sds_ssadd(NULL, NULL, &pointed);
    sds_ssadd(NULL, NULL, &owners);
    sds_ssadd(NULL, NULL, &unlocked);
    // `selected` is left out because it holds a set only after a successful selection, and it is
    // freed by itself once it has been filtered.
    auto freeSets = [&] {
        sds_ssfree(&pointed);
        sds_ssfree(&owners);
        sds_ssfree(&unlocked);
    };
    int status = SelectForGroups(selected);
    if (status != STATUS_OK) {
        freeSets();
        sds_retvoid();
        return status;
    }
    EntityName member;
    for (int32_t i = 0; sds_ssname(&selected, i, &member) == STATUS_OK; ++i)
        if (LayerLockOf(member) == LayerLock::Unlocked)
            sds_ssadd(&member, &unlocked, &unlocked);
    sds_ssfree(&selected);
    int32_t length = 0;
    if (sds_sslength(&unlocked, &length) != STATUS_OK || length == 0) {
        freeSets();
        sds_retvoid();
        return STATUS_NONE;
    }
    // Two steps up and one down: the objects' 330s lead to their groups, the groups' 330s lead to
    // the dictionary that owns them, and that dictionary gives the names the command needs. The
    // names are complete before the first group is dissolved, since that changes the dictionary.
    AddPointedObjects(unlocked, pointed);
    AddPointedObjects(pointed, owners);
    std::vector<CString> names = GroupNames(owners, pointed);
    if (!names.empty()) {
        int echo = GetSysVarInt("cmdecho");
        SetSysVarInt("cmdecho", 0);
        sds_command(TYPE_STRING, "Undo", TYPE_STRING, "BE", TYPE_NONE);
        for (const CString& name : names)
            sds_command(TYPE_STRING, "-group", TYPE_STRING, "e", TYPE_STRING, (LPCTSTR)name, TYPE_NONE);
        sds_command(TYPE_STRING, "Undo", TYPE_STRING, "E", TYPE_NONE);
        SetSysVarInt("cmdecho", static_cast<short>(echo));
    }
    freeSets();
    sds_retvoid();
    return STATUS_OK;
}
