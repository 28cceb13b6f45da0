// NCOPY: copies objects that lie inside block references, at any depth, to a new place at top
// level without changing any block. Each nested pick is rebuilt at top level level by level: made
// in its block's coordinates, wrapped into a temporary block, which is inserted with the placement
// of the reference that held the object and exploded, out to the outermost reference. The host's
// COPY then copies the picks; the temporary copies are erased and their blocks purged.
#include "block_lists.h"
#include <resource.h>
#include <strings_blocks.h>
#include <toolbelt/command_guard.h>
#include <toolbelt/command_table.h>
#include <toolbelt/entity_walk.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/module_handle.h>
#include <toolbelt/sysvars.h>

#include <cstring>
#include <vector>

namespace {

CString Text(unsigned id) { return g_hResModule.LoadResString(id); }

// Removes and releases every node of the code.
void RemoveGroups(ResultBuffer*& list, int code) {
    // `link` is the pointer that leads to the current node, be it the list head or a next field,
    // so the first node is removed like the others. Removing -1 from -1, 0, 8 makes 0 the new
    // head, and the list becomes null when nothing is left.
    for (ResultBuffer** link = &list; *link;) {
        if ((*link)->type != code) {
            link = &(*link)->next;
            continue;
        }
        ResultBuffer* gone = *link;
        *link = gone->next;
        // Without this cut the release would take the rest of the list along.
        gone->next = nullptr;
        sds_relrb(gone);
    }
}

// Sets the first 16-bit group of the code, appending it when the list has none.
void SetShortGroup(ResultBuffer*& list, int code, short value) {
    if (ResultBuffer* node = FindGroup(list, code)) {
        node->value.integer = value;
        return;
    }
    ResultBuffer* node = sds_newrb(code);
    node->value.integer = value;
    AppendResultBuffer(&list, node);
}

// Puts a node right after the list's first node (its type), so that the type stays first.
void InsertAfterType(ResultBuffer* list, ResultBuffer* node) {
    // The list must have a first node, and that node must be the type, which holds once group -1
    // has been removed.
    node->next = list->next;
    list->next = node;
}

bool RecordDependsOnXref(const char* table, const char* name) {
    EntityName record;
    // A name the table does not know counts as independent; the caller deals with missing styles
    // and linetypes separately.
    if (sds_tblobjname(table, name, &record) != STATUS_OK)
        return false;
    ResultBuffer* list = sds_entget(&record);
    const ResultBuffer* flags = FindGroup(list, 70);
    // Bit 16 marks a record that came in with an external reference: flags of 48 give 48 & 16 =
    // 16, so dependent.
    bool dependent = flags && (flags->value.integer & 16);
    sds_relrb(list);
    return dependent;
}

bool RecordExists(const char* table, const char* name) {
    ResultBuffer* record = sds_tblsearch(table, name, 0);
    sds_relrb(record);
    return record != nullptr;
}

// Symbols a rebuilt entity may not name: those of external references go (the host's defaults
// apply), a missing text style or linetype becomes the current one.
void FixSymbolReferences(ResultBuffer*& list, const CString& type) {
    struct Reference {
        int code;
        const char* table;
    };
    // Group 3 names a dimension style in these three types alone. Elsewhere it means something
    // else, such as a piece of a long multiline text, and must stay.
    const bool dimensional = type == "DIMENSION" || type == "TOLERANCE" || type == "LEADER";
    for (Reference reference :
         {Reference{6, "LTYPE"}, Reference{7, "STYLE"}, Reference{8, "LAYER"}, Reference{3, "DIMSTYLE"}}) {
        if (reference.code == 3 && !dimensional)
            continue;
        CString name = GroupText(list, reference.code);
        if (FindGroup(list, reference.code) && RecordDependsOnXref(reference.table, name))
            RemoveGroups(list, reference.code);
    }
    // A style removed by the loop above is no longer found here, so the host's default applies.
    // This handles a local name that has no record.
    if (ResultBuffer* style = FindGroup(list, 7); style && !RecordExists("style", GroupText(list, 7))) {
        CString current;
        if (GetSysVarString("textstyle", current) == STATUS_OK)
            SetNodeText(style, (LPCTSTR)current);
        else
            RemoveGroups(list, 7);
    }
    if (ResultBuffer* linetype = FindGroup(list, 6)) {
        CString name = GroupText(list, 6);
        // BYLAYER and BYBLOCK are rules rather than linetypes to look up, so they are kept as they
        // are.
        bool byRule = name.CompareNoCase("BYLAYER") == 0 || name.CompareNoCase("BYBLOCK") == 0;
        if (!byRule && !RecordExists("Ltype", name)) {
            CString current = "BYLAYER";
            GetSysVarString("celtype", current);
            SetNodeText(linetype, (LPCTSTR)current);
        }
    }
}

// Points a multiline's style object (340) at the style of its name (2) in "ACAD_MLINESTYLE", or at
// the dictionary's first style.
void FixMlineStyle(ResultBuffer* list) {
    ResultBuffer* style = FindGroup(list, 340);
    CString name = GroupText(list, 2);
    EntityName dictionary;
    if (!style || !FindGroup(list, 2) || sds_namedobjdict(&dictionary) != STATUS_OK)
        return;
    ResultBuffer* styles = sds_dictsearch(&dictionary, "ACAD_MLINESTYLE", 1);
    const ResultBuffer* chosen = nullptr;
    const ResultBuffer* first = nullptr;
    for (const ResultBuffer* node = styles; node; node = node->next) {
        if (node->type != 3)
            continue;
        // Runs at the first entry to note the fallback. With styles STANDARD and WALL, the name
        // "wall" picks the second, and a name found nowhere picks the first.
        if (!first)
            for (const ResultBuffer* after = node->next; after && !first; after = after->next)
                if (after->type == 350)
                    first = after;
        if (node->next && node->next->type == 350 && node->value.string &&
            name.CompareNoCase(node->value.string) == 0) {
            chosen = node->next;
            break;
        }
    }
    if (!chosen)
        chosen = first;
    if (chosen)
        style->value.name = chosen->value.name;
    // `chosen` points into this list, so the release comes after its name has been copied.
    sds_relrb(styles);
}

// Makes an entity's list fit to be made again at top level.
void PrepareForEntmake(ResultBuffer*& list) {
    // These belong to the source entity: its name, handle, application group marks and paper space
    // flag. With -1 gone the type is the first node, which InsertAfterType relies on.
    for (int code : {-1, 5, 102, 67})
        RemoveGroups(list, code);
    if (!list)
        return;
    CString type = GroupText(list, 0);
    type.MakeUpper();
    if (ResultBuffer* typeNode = FindGroup(list, 0))
        SetNodeText(typeNode, (LPCTSTR)type);
    // Comes before the defaults below, so that an entity which loses its external linetype here
    // gets BYLAYER.
    FixSymbolReferences(list, type);
    // An entity list has no group 62 when the colour is BYLAYER; 256 states that openly. The
    // linetype below is treated alike.
    if (!FindGroup(list, 62)) {
        ResultBuffer* colour = sds_newrb(62);
        colour->value.integer = 256;
        InsertAfterType(list, colour);
    }
    if (!FindGroup(list, 6)) {
        ResultBuffer* linetype = nullptr;
        if (NewStringResultBuffer(6, "BYLAYER", &linetype) == STATUS_OK)
            InsertAfterType(list, linetype);
    }
    // An attribute cannot stand alone, so it becomes a definition. The definition needs a prompt,
    // which is taken from the value: a value "A-101" gives the prompt "A-101". The subclass marks
    // (100) go because they still describe an attribute.
    if (type == "ATTRIB") {
        RemoveGroups(list, 3);
        SetNodeText(FindGroup(list, 0), "ATTDEF");
        if (FindGroup(list, 1)) {
            ResultBuffer* prompt = nullptr;
            if (NewStringResultBuffer(3, GroupText(list, 1), &prompt) == STATUS_OK)
                AppendResultBuffer(&list, prompt);
        }
        RemoveGroups(list, 100);
    } else if (type == "HATCH") {
        // The boundary objects are not copied along, so the hatch is made non-associative (71),
        // with no source objects (97) and no references to them (330).
        SetShortGroup(list, 71, 0);
        SetShortGroup(list, 97, 0);
        RemoveGroups(list, 330);
    } else if (type == "MLINE") {
        FixMlineStyle(list);
    } else if (type == "MTEXT") {
        // Without the rotation angle, the direction vector (11) alone sets how the text is turned.
        RemoveGroups(list, 50);
    }
}

int32_t LengthOf(const SelectionSetName& set) {
    int32_t length = 0;
    sds_sslength(&set, &length);
    return length;
}

// A set made by CollectEntitiesAfter is empty ({0, 0}) when nothing followed.
bool IsSet(const SelectionSetName& set) { return set.word[0] != 0 || set.word[1] != 0; }

// Clearing the name after the release lets this be called again on the same variable; a {0, 0} set
// is not passed to the host.
void FreeSet(SelectionSetName& set) {
    if (IsSet(set))
        sds_ssfree(&set);
    set = SelectionSetName{};
}

// `visit` must not change the set being walked, because members are fetched by index. The callers
// here add members only to other sets.
template <typename Visit>
void ForEachMember(const SelectionSetName& set, Visit visit) {
    EntityName member;
    for (int32_t i = 0; IsSet(set) && sds_ssname(&set, i, &member) == STATUS_OK; ++i)
        visit(member);
}

void RedrawSet(const SelectionSetName& set, int mode) {
    ForEachMember(set, [&](const EntityName& member) { sds_redraw(&member, mode); });
}

void EraseSet(const SelectionSetName& set) {
    // The command is left out for an empty set, which would give it nothing to select. The last
    // empty string ends the selection.
    if (IsSet(set) && LengthOf(set) > 0)
        sds_command(TYPE_STRING, "erase", TYPE_SELSET, &set, TYPE_STRING, "", TYPE_NONE);
}

// Sets group 60 (1: invisible) of every member and writes it back.
void SetSetVisibility(const SelectionSetName& set, short value) {
    ForEachMember(set, [&](const EntityName& member) {
        ResultBuffer* list = sds_entget(&member);
        if (!list)
            return;
        SetShortGroup(list, 60, value);
        sds_entmod(list);
        sds_entupd(&member);
        sds_relrb(list);
    });
}

// The base point of a block, in world coordinates as "*x,y,z" (the origin when it has none).
CString BlockBaseText(const CString& name) {
    Point3 base = {0, 0, 0};
    if (ResultBuffer* record = sds_tblsearch("BLOCK", name, 0)) {
        if (const ResultBuffer* point = FindGroup(record, 10))
            CopyPoint(base, point->value.point);
        sds_relrb(record);
    }
    CString text;
    // The "*" makes the host read the point in world coordinates whatever the current UCS, and 17
    // digits keep the double exact. A base of (1.5, 0, 0) gives "*1.5,0,0".
    text.Format("*%.17g,%.17g,%.17g", base[0], base[1], base[2]);
    return text;
}

// The base text of the block the container (a node of the container list) is a reference of.
CString ContainerBase(const ResultBuffer* container) {
    // A temporary block with the base of the original block can take its place in the reference:
    // the same insertion point, scale and rotation then put the contents in the same position.
    ResultBuffer* reference = sds_entget(&container->value.name);
    CString base = BlockBaseText(GroupText(reference, 2));
    sds_relrb(reference);
    return base;
}

// Defines a temporary block "REZ<n>" (the first free n from counter on) of the set, based at base.
CString MakeTempBlock(const SelectionSetName& set, long& counter, const CString& base) {
    // An empty name tells that no block was made; PurgeBlock ignores it.
    if (!IsSet(set) || LengthOf(set) == 0)
        return CString();
    CString name;
    // The counter is advanced for the caller too. If it is 200 and REZ200 exists, the name is
    // REZ201 and the next search starts at 202.
    do {
        name.Format("REZ%ld", counter++);
    } while (RecordExists("BLOCK", name));
    sds_command(TYPE_STRING, "BLOCK", TYPE_STRING, (LPCTSTR)name, TYPE_STRING, (LPCTSTR)base, TYPE_SELSET,
                &set, TYPE_STRING, "", TYPE_NONE);
    return name;
}

void PurgeBlock(const CString& name) {
    // PURGE reads the name as a wildcard pattern, hence the escaping. The two "Y" answers accept
    // the verification and confirm the purge.
    if (!name.IsEmpty())
        sds_command(TYPE_STRING, "_.purge", TYPE_STRING, "_block", TYPE_STRING,
                    (LPCTSTR)EscapeWildcards(name), TYPE_STRING, "Y", TYPE_STRING, "Y", TYPE_NONE);
}

// Makes the block's definition again with its entities visible.
int RedefineBlockVisible(const CString& name) {
    EntityName block;
    if (sds_tblobjname("BLOCK", name, &block) != STATUS_OK)
        return STATUS_NONE;
    ResultBuffer* list = sds_entget(&block);
    // Making a block header whose name exists starts a redefinition. It stays open until the
    // ENDBLK below, and the entities made in between become the new contents.
    sds_entmake(list);
    sds_relrb(list);
    EntityName current = block, next;
    while (sds_entnext(&current, &next) == STATUS_OK) {
        current = next;
        ResultBuffer* entity = sds_entget(&current);
        // Clears the invisibility that CopyNestedToTop gave the objects before wrapping them;
        // entities without group 60 are visible already.
        for (ResultBuffer* node = entity; node; node = node->next)
            if (node->type == 60)
                node->value.integer = 0;
        sds_entmake(entity);
        sds_relrb(entity);
    }
    ResultBuffer* end = sds_buildlist(TYPE_GROUP0, "ENDBLK", 0);
    sds_entmake(end);
    sds_relrb(end);
    return STATUS_OK;
}

// Makes the list as a new entity; true when the host made one (the last entity changed).
bool MakeAgain(ResultBuffer* list) {
    // Success is judged by the drawing, not by a return code: a new last entity means that
    // something was made.
    EntityName before = {}, after = {};
    sds_entlast(&before);
    sds_entmake(list);
    return sds_entlast(&after) == STATUS_OK && !SameEntity(before, after);
}

void ExplodeReference(const EntityName& reference) {
    sds_command(TYPE_STRING, "_.explode", TYPE_ENAME, &reference, TYPE_NONE);
    CString running;
    // EXPLODE may still be waiting for more objects, so Enter is sent while it is among the
    // running commands. The limit of 16 keeps this from looping forever.
    for (int i = 0; i < 16 && GetSysVarString("cmdnames", running) == STATUS_OK &&
                    sds_wcmatch(running, "*EXPLODE*") == STATUS_OK;
         ++i)
        sds_command(TYPE_STRING, "", TYPE_NONE);
}

// The top-level copy of one pick, left in result. STATUS_ERROR when the host made nothing of it.
int CopyNestedToTop(const ResultBuffer* containers, const EntityName& entity, SelectionSetName& result) {
    result = SelectionSetName{};
    ResultBuffer* list = sds_entget(&entity);
    if (!list)
        return STATUS_ERROR;
    // A nested object may be hidden in its block; its copy at top level is made visible.
    if (containers)
        SetShortGroup(list, 60, 0);
    const ResultBuffer* follows = FindGroup(list, 66);
    bool complex = follows && follows->value.integer == 1;
    PrepareForEntmake(list);
    EntityName before = {};
    sds_entlast(&before);
    sds_entmake(list);
    sds_relrb(list);
    EntityName current = entity, next;
    // Group 66 announces vertices or attributes that are made one by one up to the end mark, which
    // "*END*" matches. Attributes skip PrepareForEntmake, because it would turn them into
    // definitions, and here they belong to the reference being made.
    while (complex && sds_entnext(&current, &next) == STATUS_OK) {
        current = next;
        ResultBuffer* part = sds_entget(&current);
        CString type = GroupText(part, 0);
        if (type.CompareNoCase("ATTRIB") != 0)
            PrepareForEntmake(part);
        sds_entmake(part);
        sds_relrb(part);
        if (sds_wcmatch(type, "*END*") == STATUS_OK)
            break;
    }
    // Tested only after the end mark, since the host completes a compound entity no earlier.
    EntityName made = {};
    if (sds_entlast(&made) != STATUS_OK || SameEntity(made, before))
        return STATUS_ERROR;
    sds_ssadd(&made, NULL, &result);

    long counter = 200;
    std::vector<CString> toPurge;
    CString unexploded;
    CString block;
    // Without containers the pick was already at top level: the copy just made is the result, and
    // the loop below does not run.
    if (containers) {
        block = MakeTempBlock(result, counter, ContainerBase(containers));
        sds_command(TYPE_STRING, "_.erase", TYPE_ENAME, &made, TYPE_STRING, "", TYPE_NONE);
    }
    // The list runs from the innermost reference outwards. For a line in block B inside block A,
    // REZ200 holds the line and B's reference is remade with it and exploded. The outcome is
    // wrapped into REZ201 at A's base, and A's reference is remade with that and exploded, which
    // leaves the line at top level.
    for (const ResultBuffer* container = containers; container; container = container->next) {
        const bool outermost = container->next == nullptr;
        ResultBuffer* reference = sds_entget(&container->value.name);
        if (!reference)
            break;
        // Only the block name is exchanged; the placement groups of the original reference remain
        // and do the transformation.
        if (ResultBuffer* name = FindGroup(reference, 2))
            SetNodeText(name, (LPCTSTR)block);
        PrepareForEntmake(reference);
        // The reference's attributes are not remade, so the host must not expect them to follow.
        if (FindGroup(reference, 66))
            SetShortGroup(reference, 66, 0);
        bool madeReference = MakeAgain(reference);
        sds_relrb(reference);
        // The old members have gone into the temporary block, so their set is of no more use.
        FreeSet(result);
        if (!madeReference)
            break;
        EntityName inserted;
        sds_entlast(&inserted);
        ExplodeReference(inserted);
        // The reference disappears only when the explosion worked, and its parts are then the
        // entities made after it. They stay hidden until the outermost level, and their block can
        // be purged.
        if (!EntityExists(inserted)) {
            CollectEntitiesAfter(&inserted, &result);
            toPurge.push_back(block);
            if (!outermost)
                SetSetVisibility(result, 1);
        } else {
            // A reference that cannot be exploded is carried outwards whole. Its block is still in
            // use and is not purged, and the first such block is remembered because it may hold
            // hidden objects.
            sds_ssadd(&inserted, NULL, &result);
            if (unexploded.IsEmpty())
                unexploded = block;
        }
        if (!outermost) {
            block = MakeTempBlock(result, counter, ContainerBase(container->next));
            if (IsSet(result) && LengthOf(result) > 0)
                sds_command(TYPE_STRING, "_.erase", TYPE_SELSET, &result, TYPE_STRING, "", TYPE_NONE);
        } else if (unexploded.IsEmpty()) {
            // Each level was exploded, so the hidden state sits on the result's own members.
            SetSetVisibility(result, 0);
        } else {
            // Here hidden objects may sit inside a block definition, out of reach of
            // SetSetVisibility, so the definition is made again. The move from 0,0 to 0,0 changes
            // no position.
            RedefineBlockVisible(unexploded);
            sds_command(TYPE_STRING, "_.move", TYPE_SELSET, &result, TYPE_STRING, "", TYPE_STRING, "0,0",
                        TYPE_STRING, "0,0", TYPE_NONE);
        }
    }
    // Waits until the last level is done, when the exploded references no longer hold the blocks.
    for (const CString& name : toPurge)
        PurgeBlock(name);
    return STATUS_OK;
}

// Picks until Enter (STATUS_OK, every pick in copySet) or Escape (STATUS_CANCEL, the temporary
// copies erased and both sets freed).
int PickNestedObjects(const CString& prompt, SelectionSetName& copySet, SelectionSetName& tempSet) {
    for (;;) {
        EntityName entity;
        Point3 point = {0, 0, 0};
        TransformMatrix matrix;
        ResultBuffer* containers = nullptr;
        int status = sds_nentselp(prompt, &entity, point, 0, matrix, &containers);
        // This exit frees both sets itself, so the caller must not free them again after
        // STATUS_CANCEL.
        if (status == STATUS_CANCEL) {
            sds_relrb(containers);
            RedrawSet(copySet, 4);
            RedrawSet(tempSet, 4);
            EraseSet(tempSet);
            sds_ssfree(&copySet);
            sds_ssfree(&tempSet);
            return STATUS_CANCEL;
        }
        // ERRNO 52 stands for an empty answer, that is Enter, which ends the picking. Other
        // failures, such as a missed pick, ask again.
        if (status == STATUS_ERROR && GetSysVarInt("ERRNO") == 52) {
            sds_relrb(containers);
            break;
        }
        if (status != STATUS_OK) {
            sds_relrb(containers);
            continue;
        }
        ResultBuffer* list = sds_entget(&entity);
        CString type = GroupText(list, 0);
        // These two are rebuilt even when they are picked at top level.
        bool special = type == "ATTRIB" || type == "INSERT";
        // A pick on an old-style polyline reports a vertex; its owner (330) is the polyline to be
        // copied.
        if (type == "VERTEX")
            if (const ResultBuffer* polyline = FindGroup(list, 330))
                entity = polyline->value.name;
        sds_relrb(list);
        // A plain top-level object is copied directly. It stays out of tempSet, which is what gets
        // erased later.
        if (!containers && !special) {
            sds_redraw(&entity, 3);
            sds_ssadd(&entity, &copySet, &copySet);
        } else {
            SelectionSetName result = {};
            if (CopyNestedToTop(containers, entity, result) == STATUS_OK)
                ForEachMember(result, [&](const EntityName& member) {
                    sds_redraw(&member, 3);
                    sds_ssadd(&member, &tempSet, &tempSet);
                });
            // Frees the set but not its entities, which tempSet now holds.
            FreeSet(result);
        }
        sds_relrb(containers);
    }
    // COPY needs everything in one set, while tempSet still tells what to erase. One plain line
    // and one nested circle give 2 members in copySet and 1 in tempSet.
    ForEachMember(tempSet, [&](const EntityName& member) { sds_ssadd(&member, &copySet, &copySet); });
    RedrawSet(copySet, 4);
    return STATUS_OK;
}

void RunNestedCopy(const CString& prompt, const char* commandName) {
    CString layer;
    // Entities whose external layer was dropped are made on the current layer, and a lock there
    // would keep them from being exploded or erased. `relock` remembers that the lock has to be
    // put back.
    bool relock = GetSysVarString("clayer", layer) == STATUS_OK && IsLayerLocked(layer);
    if (relock)
        sds_command(TYPE_STRING, "_.layer", TYPE_STRING, "_unlock", TYPE_STRING,
                    (LPCTSTR)EscapeWildcards(layer), TYPE_STRING, "", TYPE_NONE);
    SelectionSetName copySet, tempSet;
    sds_ssadd(NULL, NULL, &copySet);
    sds_ssadd(NULL, NULL, &tempSet);
    bool picked = PickNestedObjects(prompt, copySet, tempSet) == STATUS_OK;
    if (picked) {
        if (LengthOf(copySet) > 0) {
            Point3 base;
            if (sds_getpoint(NULL, Text(IDS_BASE_POINT), base) == STATUS_OK) {
                sds_printf("%s", (LPCTSTR)Text(IDS_DISPLACEMENT_POINT));
                // The backslash pauses the command so that the user gives the second point.
                sds_command(TYPE_STRING, commandName, TYPE_SELSET, &copySet, TYPE_STRING, "", TYPE_POINT,
                            base, TYPE_STRING, "\\", TYPE_NONE);
            }
            // Also reached when no base point was given: COPY is then skipped, but the temporary
            // copies must still go. After a COPY it has to come last, since the copies are its
            // source.
            EraseSet(tempSet);
        } else
            sds_printf(Text(IDS_NOTHING_VALID), commandName);
        sds_ssfree(&copySet);
        sds_ssfree(&tempSet);
    }
    if (relock)
        sds_command(TYPE_STRING, "_.layer", TYPE_STRING, "_lock", TYPE_STRING,
                    (LPCTSTR)EscapeWildcards(layer), TYPE_STRING, "", TYPE_NONE);
}

} // namespace

extern "C" int C_ncopy(ResultBuffer*) {
    // Declared first, so its destructor runs after the two variables below have been restored.
    CCommandGuard guard;
    int ucsfollow = GetSysVarInt("ucsfollow");
    int limcheck = GetSysVarInt("limcheck");
    // With ucsfollow on, a change of UCS would change the view, and with limcheck on, points
    // outside the drawing limits would be refused. Both are off for the run and get their old
    // values back afterwards.
    SetSysVarInt("ucsfollow", 0);
    SetSysVarInt("limcheck", 0);
    RunNestedCopy(Text(IDS_SELECT_NESTED), "COPY");
    SetSysVarInt("ucsfollow", static_cast<short>(ucsfollow));
    SetSysVarInt("limcheck", static_cast<short>(limcheck));
    return STATUS_OK;
}
