// The layer-state store: each layer record carries, in its "ZTQ" extended data, one run of groups
// per state (opening tag "{NAME", flags, colour, linetype, the current-layer marker on the layer
// that was current, lineweight, plot flag, closing tag "NAME}"). There is no index: every
// operation walks all layer records afresh.
#include "layer_lists.h"
#include "layer_states.h"
#include "layer_strings.h"

#include <toolbelt/list_helpers.h>
#include <toolbelt/module_handle.h>
#include <toolbelt/sysvars.h>

#include <mbstring.h>

#include <cstdlib>
#include <cstring>

namespace {

CString OpeningTag(const CString& name) { return "{" + name; }
CString ClosingTag(const CString& name) { return name + "}"; }

// Group 1000 also carries the linetype name inside a run, so the whole text must match the tag. A
// group whose string is null is no tag.
bool IsTag(const ResultBuffer* group, const char* tag) {
    return group->type == 1000 && group->value.string && SameStateTag(group->value.string, tag);
}

// The first group 1000 from `from` on that is the tag, or null.
ResultBuffer* FindTag(ResultBuffer* from, const char* tag) {
    // A null start gives null, so callers may pass the next pointer of a last group unchecked.
    for (ResultBuffer* group = from; group; group = group->next)
        if (IsTag(group, tag))
            return group;
    return nullptr;
}

// A layer's present values; groups the list lacks count as the host's defaults (lineweight -3,
// plotting on), so that every saved state carries all its value groups.
struct LayerValues {
    int flags = 0;
    // The sign is part of the value: a negative colour marks a layer that is off, so -3 is colour
    // 3 switched off.
    int colour = 7;
    CString linetype = "Continuous";
    int lineweight = -3;
    int plot = 1;
};

// Flags and colour are taken raw, with their freeze and lock bits and their sign. They are split
// only when a state is read back. A null list yields the defaults.
LayerValues ValuesOf(const ResultBuffer* list) {
    LayerValues values;
    for (const ResultBuffer* group = list; group; group = group->next) {
        switch (group->type) {
        case 70:
            values.flags = group->value.integer;
            break;
        case 62:
            values.colour = group->value.integer;
            break;
        case 370:
            values.lineweight = group->value.integer;
            break;
        case 290:
            values.plot = group->value.integer;
            break;
        case 6:
            // A null string leaves the default linetype standing.
            if (group->value.string)
                values.linetype = group->value.string;
            break;
        default:
            break;
        }
    }
    return values;
}

// The value groups of a state for a layer, from flags to plot flag.
ResultBuffer* ValueGroups(const LayerValues& values, bool current) {
    // The order is the format, since readers tell the groups apart by type and position, counted
    // from 1 after the opening tag. Without the marker, lineweight is 4 and plot flag 5; with it
    // they move to 5 and 6. A new value group therefore means changing ReadLayerState and
    // LayerStateMatchesDrawing as well.
    ResultBuffer* chain = NewShortGroup(1070, values.flags);
    AppendResultBuffer(&chain, NewShortGroup(1070, values.colour));
    AppendResultBuffer(&chain, NewTextGroup(1000, values.linetype));
    if (current)
        AppendResultBuffer(&chain, NewShortGroup(1070, 1));
    AppendResultBuffer(&chain, NewLongGroup(1071, values.lineweight));
    AppendResultBuffer(&chain, NewLongGroup(1071, values.plot));
    return chain;
}

// Whether the list already holds extended data of "ZTQ".
bool HasStateData(const ResultBuffer* list) {
    for (const ResultBuffer* group = list; group; group = group->next)
        if (group->type == 1001 && group->value.string && SameStateTag(group->value.string, kLayerStateApp))
            return true;
    return false;
}

// Upper case for display; two-byte characters stay as they are.
CString UpperStateName(const char* text) {
    CString upper = text;
    upper.MakeUpper();
    return upper;
}

} // namespace

// Compares as multibyte text without regard to case, so "{Plan" and "{PLAN" are the same state.
// Layer names, linetype names and the application name are compared through it too.
bool SameStateTag(const char* a, const char* b) {
    // Case folds letters within their byte, so tags of different lengths never match.
    return std::strlen(a) == std::strlen(b) && _mbsicmp(reinterpret_cast<const unsigned char*>(a),
                                                        reinterpret_cast<const unsigned char*>(b)) == 0;
}

// The caller owns the new group. It is null when no group could be made.
ResultBuffer* NewTextGroup(int code, const char* text) {
    ResultBuffer* group = nullptr;
    NewStringResultBuffer(code, text, &group);
    return group;
}

// The value is cut to 16 bits, which is enough for flags and signed colours. A failed allocation
// returns null.
ResultBuffer* NewShortGroup(int code, int value) {
    ResultBuffer* group = sds_newrb(code);
    if (group)
        group->value.integer = static_cast<int16_t>(value);
    return group;
}

ResultBuffer* NewLongGroup(int code, long value) {
    ResultBuffer* group = sds_newrb(code);
    if (group)
        group->value.longInteger = static_cast<int32_t>(value);
    return group;
}

// Returns the layer's ordinary groups followed by the extended data of kLayerStateApp alone, or
// null when the layer is not found. The caller releases the list.
ResultBuffer* ReadLayerStateList(const char* layerName) {
    EntityName record = {};
    if (sds_tblobjname("LAYER", layerName, &record) != STATUS_OK)
        return nullptr;
    ResultBuffer* applications = sds_buildlist(TYPE_STRING, kLayerStateApp, 0);
    ResultBuffer* list = sds_entgetx(&record, applications);
    sds_relrb(applications);
    return list;
}

// The list stays the caller's, whether or not the write succeeds. A failure is reported here with
// the layer's name, so callers only pass the status on.
int WriteLayerStateList(const ResultBuffer* list, const char* layerName) {
    if (sds_entmod(list) == STATUS_OK)
        return STATUS_OK;
    // The resource text is itself the format string, and layerName is its one argument.
    sds_printf(g_hResModule.LoadResString(IDS_STATE_NOT_WRITTEN), layerName);
    return STATUS_ERROR;
}

void RegisterLayerStateApp() {
    // The search returns a list of its own, which has to be released even though only its
    // existence matters.
    ResultBuffer* found = sds_tblsearch("APPID", kLayerStateApp, 0);
    if (found)
        sds_relrb(found);
    else
        sds_regapp(kLayerStateApp);
}

void CollectLayerNames(CStringArray& names) {
    ForEachTableRecord("layer", [&](const ResultBuffer* record) { names.Add(GroupText(record, 2)); });
}

// The visitor gets the list by reference because it may replace the head; whatever the reference
// holds afterwards is released here. A visitor must therefore keep no pointer into the list.
// Returning false ends the walk. The list can be null.
void ForEachLayerStateList(const std::function<bool(const CString& layer, ResultBuffer*& list)>& visit) {
    CStringArray layers;
    // All names are gathered before the first visit, so visitors can modify layer records without
    // disturbing a table walk in progress.
    CollectLayerNames(layers);
    for (int i = 0; i < layers.GetSize(); ++i) {
        ResultBuffer* list = ReadLayerStateList(layers[i]);
        bool more = visit(layers[i], list);
        sds_relrb(list);
        if (!more)
            return;
    }
}

int ListLayerStates(CStringArray& names) {
    ForEachLayerStateList([&](const CString&, ResultBuffer*& list) {
        for (const ResultBuffer* group = list; group; group = group->next) {
            if (group->type != 1000 || !group->value.string)
                continue;
            CString upper = UpperStateName(group->value.string);
            // Only opening tags begin with a brace: "{PLAN" matches and is listed as "PLAN", while
            // "PLAN}" does not. The same state turns up on many layers, so names are added through
            // AddUniqueLayerName.
            if (sds_wcmatch(upper, "{*") == STATUS_OK)
                AddUniqueLayerName(names, upper.Mid(1));
        }
        return true;
    });
    return STATUS_OK;
}

// Writes the present values of every layer that can be read, replacing an existing run or
// appending a new one. A failed write on one layer does not stop the others; it only turns the
// result into STATUS_ERROR.
int SaveLayerState(CString name) {
    CString current;
    GetSysVarString("CLAYER", current);
    CString opening = OpeningTag(name);
    CString closing = ClosingTag(name);
    int result = STATUS_OK;
    ForEachLayerStateList([&](const CString& layer, ResultBuffer*& list) {
        if (!list)
            return true;
        LayerValues values = ValuesOf(list);
        bool isCurrent = SameStateTag(layer, current);
        ResultBuffer* open = FindTag(list, opening);
        // The closing tag is searched for only behind the opening one, so the groups between the
        // two are the old values to replace.
        ResultBuffer* close = open ? FindTag(open->next, closing) : nullptr;
        if (open && close) {
            // A state saved again keeps its place and the letter case of its tags.
            ResultBuffer* old = open->next;
            ResultBuffer* chain = ValueGroups(values, isCurrent);
            open->next = chain;
            ResultBuffer* last = chain;
            while (last->next)
                last = last->next;
            last->next = close;
            // sds_relrb releases a whole chain, so each old group is cut loose first. Otherwise
            // the closing tag and the states behind it would be freed too.
            for (ResultBuffer* group = old; group != close;) {
                ResultBuffer* next = group->next;
                group->next = nullptr;
                sds_relrb(group);
                group = next;
            }
            if (WriteLayerStateList(list, layer) != STATUS_OK)
                result = STATUS_ERROR;
        } else if (!open) {
            ResultBuffer* chain = nullptr;
            if (!HasStateData(list)) {
                // The application has to be registered before the write, because the host rejects
                // extended data of an unknown application.
                RegisterLayerStateApp();
                AppendResultBuffer(&chain, sds_buildlist(-3, 1001, kLayerStateApp, 0));
            }
            AppendResultBuffer(&chain, NewTextGroup(1000, opening));
            AppendResultBuffer(&chain, ValueGroups(values, isCurrent));
            AppendResultBuffer(&chain, NewTextGroup(1000, closing));
            // Only this application's extended data was requested and it ends the list, so a run
            // added at the tail lands inside it, after the states already there.
            AppendResultBuffer(&list, chain);
            if (WriteLayerStateList(list, layer) != STATUS_OK)
                result = STATUS_ERROR;
        }
        // An opening tag without its closing tag is left as it is.
        return true;
    });
    return result;
}

// Removes at most one run per layer and writes only the layers that had one. A name that no layer
// carries still gives STATUS_OK.
int DeleteLayerState(CString name) {
    CString opening = OpeningTag(name);
    CString closing = ClosingTag(name);
    int result = STATUS_OK;
    ForEachLayerStateList([&](const CString& layer, ResultBuffer*& list) {
        ResultBuffer* before = nullptr;
        for (ResultBuffer* group = list; group; before = group, group = group->next) {
            if (!IsTag(group, opening))
                continue;
            ResultBuffer* close = FindTag(group->next, closing);
            if (!close)
                continue;
            // The whole run goes, from the opening to the closing tag.
            ResultBuffer* after = close->next;
            // Ending the chain at the closing tag makes the run a separate list, so releasing it
            // from the opening tag leaves the neighbouring states alone.
            close->next = nullptr;
            if (before)
                before->next = after;
            else
                list = after;
            sds_relrb(group);
            if (WriteLayerStateList(list, layer) != STATUS_OK)
                result = STATUS_ERROR;
            // The group was just released, so the loop must not step on from it.
            break;
        }
        return true;
    });
    return result;
}

// Only the two tags change; the values between them stay. Renaming A to B turns "{A" into "{B" and
// "A}" into "B}".
int RenameLayerState(CString newName, CString oldName) {
    CString oldOpening = OpeningTag(oldName);
    CString oldClosing = ClosingTag(oldName);
    CString newOpening = OpeningTag(newName);
    CString newClosing = ClosingTag(newName);
    int result = STATUS_OK;
    ForEachLayerStateList([&](const CString& layer, ResultBuffer*& list) {
        for (ResultBuffer* group = list; group; group = group->next) {
            if (IsTag(group, oldOpening)) {
                SetNodeText(group, (LPCTSTR)newOpening);
            } else if (IsTag(group, oldClosing)) {
                SetNodeText(group, (LPCTSTR)newClosing);
                // The write waits for the closing tag, so both tags reach the drawing together. If
                // none follows, the changed opening tag is dropped with the list.
                if (WriteLayerStateList(list, layer) != STATUS_OK)
                    result = STATUS_ERROR;
                break;
            }
        }
        return true;
    });
    return result;
}

// Returns 1 when every present layer holds the state with its present values, otherwise 0. A layer
// created after the save has no run and so counts as a difference. The restore options play no
// part.
int LayerStateMatchesDrawing(CString name) {
    CString current;
    GetSysVarString("CLAYER", current);
    CString opening = OpeningTag(name);
    int result = 1;
    ForEachLayerStateList([&](const CString& layer, ResultBuffer*& list) {
        LayerValues values = ValuesOf(list);
        const ResultBuffer* open = FindTag(list, opening);
        bool matches = open != nullptr;
        bool marker = false;
        int position = 1;
        for (const ResultBuffer* group = open ? open->next : nullptr; group && matches;
             group = group->next, ++position) {
            if (group->type == 1070 && position == 1)
                matches = group->value.integer == values.flags;
            else if (group->type == 1070 && position == 2)
                matches = group->value.integer == values.colour;
            else if (group->type == 1000 && position == 3)
                matches = SameStateTag(group->value.string ? group->value.string : "", values.linetype);
            else if (group->type == 1070 && position == 4) {
                // From here on, lineweight and plot flag are expected one position later.
                marker = true;
                matches = group->value.integer != 1 || SameStateTag(layer, current);
            } else if (group->type == 1071 && position == (marker ? 5 : 4))
                matches = static_cast<int16_t>(group->value.longInteger) == values.lineweight;
            else if (group->type == 1071 && position == (marker ? 6 : 5))
                matches = static_cast<int16_t>(group->value.longInteger) == values.plot;
            else if (group->type == 1000)
                break;
        }
        if (!matches)
            result = 0;
        // One differing layer settles the answer, so the walk ends there.
        return matches;
    });
    return result;
}

// Starts at the group after the opening tag and fills the saved fields by position, up to the
// closing tag. Returns 1 if the run carried the current-layer marker. The caller must have set
// record.layerName, which is used to switch layers.
int ReadLayerState(const ResultBuffer* from, const char* closingTag, LayerStateRecord& record) {
    int madeCurrent = 0;
    bool marker = false;
    int position = 1;
    for (const ResultBuffer* group = from; group; group = group->next, ++position) {
        if (group->type == 1000) {
            const char* text = group->value.string ? group->value.string : "";
            if (position == 3)
                record.savedLinetype = text;
            else if (SameStateTag(text, closingTag))
                break;
        } else if (group->type == 1070 && position == 1) {
            // Bit 1 is frozen and bit 4 is locked: flags of 5 mean both, 4 means locked only.
            record.savedFrozen = (group->value.integer & 1) != 0;
            record.savedLocked = (group->value.integer & 4) != 0;
        } else if (group->type == 1070 && position == 2) {
            // A stored -3 becomes off with colour 3, and 3 becomes on with colour 3.
            record.savedOn = group->value.integer >= 0;
            record.savedColour = std::abs(group->value.integer);
        } else if (group->type == 1070 && position == 4) {
            marker = true;
            if (group->value.integer == 1) {
                // The layer is made current during the read itself, before any "-LAYER" run.
                // RestoreLayerState tries again after that run if the switch did not take.
                SetSysVarString("clayer", record.layerName);
                madeCurrent = 1;
            }
        } else if (group->type == 1071 && position == (marker ? 5 : 4)) {
            record.savedLineweight = static_cast<int16_t>(group->value.longInteger);
        } else if (group->type == 1071 && position == (marker ? 6 : 5)) {
            record.savedPlot = static_cast<int16_t>(group->value.longInteger);
        }
    }
    return madeCurrent;
}

// Needs both the saved and the current fields filled in. Flags are only raised here, never
// cleared, so the record must start with them at zero.
void LayerStateRecord::SetChangeFlags(int mask) {
    // On and off live in the sign of the present colour. With -3 saved and 3 present, only
    // onChanged is raised, because the colours match without their signs.
    if ((mask & kRestoreOn) && savedOn != (currentColour >= 0))
        onChanged = 1;
    if ((mask & kRestoreFrozen) && savedFrozen != ((currentFlags & 1) != 0))
        frozenChanged = 1;
    if ((mask & kRestoreLocked) && savedLocked != ((currentFlags & 4) != 0))
        lockedChanged = 1;
    int saved = std::abs(savedColour);
    // Only 1 to 255 are colours a layer can be given, so a saved value outside that range is not
    // restored.
    if ((mask & kRestoreColour) && saved != std::abs(currentColour) && saved >= 1 && saved <= 255)
        colourChanged = 1;
    if ((mask & kRestoreLinetype) && !SameStateTag(savedLinetype, currentLinetype))
        linetypeChanged = 1;
    if ((mask & kRestoreLineweight) && savedLineweight != currentLineweight)
        lineweightChanged = 1;
    // The plot flag counts only as zero or not zero, so differing non-zero values are no change.
    if ((mask & kRestorePlot) && ((savedPlot == 0) != (currentPlot == 0)))
        plotChanged = 1;
}

// RestoreLayerState asks this after CheckSavedLinetype, which may have withdrawn the linetype
// change, so a layer with nothing left to do is not added to the command.
int LayerStateRecord::HasChanges() const {
    return linetypeChanged || onChanged || frozenChanged || lockedChanged || lineweightChanged ||
           plotChanged || colourChanged;
}
