// TEXTMASK and TEXTUNMASK: texts gathered with their own selection prompt (picks, windows, polygons,
// all or previous, added or removed, the last step undone), then masked or unmasked. TEXTMASK keeps
// its mask type, offset factor and solid colour in the host's ini file.
#include "polygon_input.h"
#include "text_mask_objects.h"
#include "text_mask_resources.h"
#include "text_selection.h"

#include "../layers/layer_lists.h"

#include <toolbelt/command_table.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/sysvars.h>

#include <afx.h>
#include <resource.h>

#include <cstdlib>
#include <cstring>
#include <list>
#include <vector>

namespace {

// One selection step as Undo takes it back: whether it added or removed, and the entities whose
// membership it changed.
struct TextMaskUndoStep {
    // Read only by Undo, which does the reverse: entities of a 1 step are deleted from the set,
    // those of a 0 step are added again.
    int kind = 1; // 1 added, 0 removed
    std::vector<EntityName> entities;
};

// The texts gathered so far, the mode of the next step and the steps that changed them.
struct MaskSelection {
    // Zeroed until RunPass readies it, then changed by the steps and read when the prompt ends.
    // EndSelection frees it, so both commands must reach EndSelection whichever way their loop
    // stops.
    SelectionSetName working = {};
    bool adding = true;
    // Newest step last. Remember keeps out steps without entities, so an Undo is not spent on an
    // input that changed no membership.
    std::list<TextMaskUndoStep> history;
    // Set once by TEXTUNMASK. It picks the messages and the moment RunPass readies the set; what a
    // step does to membership is the same for both commands.
    bool unmask = false;
};

bool IsTextOrMText(const EntityName& entity) {
    ResultBuffer* list = sds_entget(&entity);
    const ResultBuffer* type = FindGroup(list, 0);
    // The string belongs to the list, so the comparison is finished and kept in a bool before the
    // list is released.
    bool text =
        type && type->value.string &&
        (std::strcmp(type->value.string, "TEXT") == 0 || std::strcmp(type->value.string, "MTEXT") == 0);
    sds_relrb(list);
    return text;
}

// A new set of the input's entities that pass the test.
template <typename Keep>
void KeepEntities(const SelectionSetName& input, SelectionSetName& output, Keep keep) {
    // The output is replaced by an empty set before the input is read, so the two must be
    // different sets. The caller frees the output, even when nothing passed the test.
    NewEmptySet(output);
    ForEachInSet(input, [&](const EntityName& entity) {
        if (keep(entity))
            sds_ssadd(&entity, &output, &output);
    });
}

void KeepUnlockedEntities(const SelectionSetName& input, SelectionSetName& output) {
    LayerLocks locks;
    KeepEntities(input, output, [&](const EntityName& entity) {
        ResultBuffer* list = sds_entget(&entity);
        // An entity whose list cannot be read is treated like one on a locked layer and left out.
        bool unlocked = list && !locks.IsLocked(list);
        sds_relrb(list);
        return unlocked;
    });
}

void KeepTextsAndMTexts(const SelectionSetName& input, SelectionSetName& output) {
    KeepEntities(input, output, IsTextOrMText);
}

bool IsMember(const EntityName& entity, const SelectionSetName& set) {
    return sds_ssmemb(&entity, &set) == STATUS_OK;
}

// The string of formatId must hold one conversion that fits a long, the only argument given to
// Format.
void PrintCount(unsigned formatId, long count) {
    CString message;
    message.Format(TextOf(formatId), count);
    // The finished text goes through "%s" so that a percent sign in it is not read as another
    // conversion.
    sds_printf("%s", (LPCTSTR)message);
}

void Remember(MaskSelection& selection, TextMaskUndoStep step) {
    if (!step.entities.empty())
        selection.history.push_back(std::move(step));
}

// The printed count takes in entities that were members already, while the undo step lists just
// the new ones. With A in the set, a window over A and B counts 2 but records B, so Undo takes out
// B and leaves A.
void AddToMaskSelection(MaskSelection& selection, const SelectionSetName& input) {
    TextMaskUndoStep step{1, {}};
    long count = 0;
    ForEachInSet(input, [&](const EntityName& entity) {
        // Must be asked before sds_ssadd, after which old and new members look alike.
        bool absent = !IsMember(entity, selection.working);
        sds_redraw(&entity, 3);
        if (sds_ssadd(&entity, &selection.working, &selection.working) == STATUS_OK) {
            ++count;
            if (absent)
                step.entities.push_back(entity);
        }
    });
    Remember(selection, std::move(step));
    PrintCount(IDS_MASK_FOUND, count);
}

// Everything hangs on sds_ssdel succeeding, so an entity outside the set is neither unhighlighted,
// counted nor recorded. A removal that hits no member prints nothing, unlike adding, which prints
// its count even at 0.
void RemoveFromMaskSelection(MaskSelection& selection, const SelectionSetName& input) {
    TextMaskUndoStep step{0, {}};
    ForEachInSet(input, [&](const EntityName& entity) {
        if (sds_ssdel(&entity, &selection.working) == STATUS_OK) {
            sds_redraw(&entity, 4);
            step.entities.push_back(entity);
        }
    });
    // The size has to be read before the step is moved into the history.
    if (!step.entities.empty())
        PrintCount(IDS_MASK_REMOVED, static_cast<long>(step.entities.size()));
    Remember(selection, std::move(step));
}

// Neither branch tests type or layer again, so callers pass sets already reduced to texts on
// unlocked layers.
void StepByMode(MaskSelection& selection, const SelectionSetName& input) {
    if (selection.adding)
        AddToMaskSelection(selection, input);
    else
        RemoveFromMaskSelection(selection, input);
}

// The texts of a selection made with the filter, those on unlocked layers handed to the step; an
// empty result prints the message.
void StepWithSelected(MaskSelection& selection, int status, SelectionSetName& selected, unsigned emptyId) {
    SelectionSetName unlocked = {};
    bool any = false;
    // The set is taken over here: it is freed as soon as its unlocked texts are copied out, and
    // the caller must not use it afterwards. With any other status there is nothing to free and
    // the message is the sole effect.
    if (status == STATUS_OK) {
        KeepUnlockedEntities(selected, unlocked);
        sds_ssfree(&selected);
        // Texts that were found but all lie on locked layers give the same message as no texts at
        // all.
        any = SetLength(unlocked) > 0;
        if (any)
            StepByMode(selection, unlocked);
        sds_ssfree(&unlocked);
    }
    if (!any)
        sds_printf("%s", (LPCTSTR)TextOf(emptyId));
}

// TYPE_GROUP0 stands for group 0 because a plain 0 ends the argument list of sds_buildlist. The
// comma makes the pattern match either type. The caller releases the list.
ResultBuffer* TextFilter() { return sds_buildlist(TYPE_GROUP0, "text,mtext", 0); }

// The two pointers mean what the mode needs: nothing for "X" and "P", two corners for the windows,
// a point chain and nothing for the polygons. On success the new set belongs to the caller, which
// hands it to StepWithSelected.
int SelectFiltered(const char* mode, const void* first, const void* second, SelectionSetName& selected) {
    ResultBuffer* filter = TextFilter();
    int status = sds_ssget(mode, first, second, filter, &selected);
    sds_relrb(filter);
    return status;
}

// "X" searches the whole drawing, not just what is on screen. In remove mode the same search takes
// those texts out of the set.
void SelectAllMaskTexts(MaskSelection& selection) {
    SelectionSetName selected = {};
    int status = SelectFiltered("X", nullptr, nullptr, selected);
    StepWithSelected(selection, status, selected, IDS_MASK_NONE_FOUND);
}

void SelectPreviousMaskTexts(MaskSelection& selection) {
    SelectionSetName selected = {};
    int status = SelectFiltered("P", nullptr, nullptr, selected);
    StepWithSelected(selection, status, selected, IDS_MASK_NO_PREVIOUS);
}

// The keyword is both the user's answer and the mode string given to sds_ssget. Cancelling at
// either corner drops just this step: the set is untouched and the prompt comes back.
void SelectMaskTextsByWindow(MaskSelection& selection, const char* keyword) {
    Point3 first = {}, second = {};
    if (sds_getpoint(nullptr, TextOf(IDS_MASK_FIRST_CORNER), first) != STATUS_OK)
        return;
    if (sds_getcorner(first, TextOf(IDS_OTHER_CORNER), second) != STATUS_OK)
        return;
    SelectionSetName selected = {};
    int status = SelectFiltered(keyword, first, second, selected);
    StepWithSelected(selection, status, selected, IDS_MASK_NONE_FOUND);
}

void SelectMaskTextsByPolygon(MaskSelection& selection, const char* keyword) {
    // Fence gives 0, CPolygon 1 and WPolygon, the only other keyword sent here, 2.
    int mode = std::strcmp(keyword, "Fence") == 0 ? 0 : std::strcmp(keyword, "CPolygon") == 0 ? 1 : 2;
    std::vector<PolygonPoint> points;
    // Shift held while the points were entered selects as without it.
    if ((GetPolygonPoints(mode, points) & 0xFFFF) != STATUS_OK)
        return;
    ResultBuffer* chain = nullptr;
    // Points at the link to fill next, at first the chain's own head, so the points keep the order
    // they were entered in and the first needs no special case.
    ResultBuffer** tail = &chain;
    for (const PolygonPoint& point : points) {
        *tail = sds_newrb(TYPE_POINT3D);
        for (int i = 0; i < 3; ++i)
            (*tail)->value.point[i] = point[static_cast<std::size_t>(i)];
        tail = &(*tail)->next;
    }
    SelectionSetName selected = {};
    int status = SelectFiltered(keyword, chain, nullptr, selected);
    // The chain has to live until sds_ssget has returned; nothing after the selection reads it.
    sds_relrb(chain);
    StepWithSelected(selection, status, selected, IDS_MASK_NONE_FOUND);
}

// The reversal is not recorded itself, so repeated Undo walks back through the history. After
// adding A and then B with C, one Undo leaves A and the next leaves an empty set.
void UndoMaskSelectionStep(MaskSelection& selection) {
    if (selection.history.empty()) {
        sds_printf("%s", (LPCTSTR)TextOf(IDS_MASK_NOTHING_TO_UNDO));
        return;
    }
    // A reference into the history, so the step may be popped only after the loop is done with it.
    const TextMaskUndoStep& step = selection.history.back();
    for (const EntityName& entity : step.entities) {
        if (step.kind == 1) {
            if (sds_ssdel(&entity, &selection.working) == STATUS_OK)
                sds_redraw(&entity, 4);
        } else if (sds_ssadd(&entity, &selection.working, &selection.working) == STATUS_OK) {
            sds_redraw(&entity, 3);
        }
    }
    selection.history.pop_back();
}

// A picked entity: a text on an unlocked layer goes in or out by the mode.
void TakePickedEntity(MaskSelection& selection, const EntityName& entity) {
    // The layer is tested before the type, so a line on a locked layer gets the message too, while
    // a line on an unlocked one is passed over in silence.
    if (IsEntityOnLockedLayer(&entity)) {
        sds_printf("%s", (LPCTSTR)TextOf(selection.unmask ? IDS_UNMASK_LOCKED : IDS_ENTITY_ON_LOCKED));
        return;
    }
    if (!IsTextOrMText(entity))
        return;
    if (selection.adding) {
        // Picking a member again still prints a count of 1, but its step is empty and Remember
        // drops it.
        bool absent = !IsMember(entity, selection.working);
        sds_ssadd(&entity, &selection.working, &selection.working);
        PrintCount(IDS_MASK_FOUND, 1);
        Remember(selection, {1, absent ? std::vector<EntityName>{entity} : std::vector<EntityName>{}});
    } else if (sds_ssdel(&entity, &selection.working) == STATUS_OK) {
        // RunPass highlights members only, so a text that leaves the set has to lose its highlight
        // here.
        sds_redraw(&entity, 4);
        PrintCount(IDS_MASK_REMOVED, 1);
        Remember(selection, {0, {entity}});
    }
}

// A pick on empty space: a crossing window from the pick point; its texts on unlocked layers go to
// the step, those on locked layers are counted.
void TakeMissedPickWindow(MaskSelection& selection, const Point3 pick) {
    Point3 corner = {};
    if (sds_getcorner(pick, TextOf(selection.unmask ? IDS_UNMASK_OTHER_CORNER : IDS_OTHER_CORNER), corner) !=
        STATUS_OK)
        return;
    SelectionSetName caught = {};
    long found = 0;
    // No type filter is given, so the count takes in lines and other entities too. Say 7 entities
    // are caught, 4 of them texts and 1 of those on a locked layer: 7 are reported found and 1
    // locked, and 3 go to the step.
    if (sds_ssget("C", pick, corner, nullptr, &caught) == STATUS_OK)
        found = SetLength(caught);
    else
        NewEmptySet(caught);
    if (selection.unmask)
        sds_printf("%s%d%s", (LPCTSTR)TextOf(IDS_FOUND), static_cast<int>(found),
                   (LPCTSTR)TextOf(IDS_FOUND_COUNT));
    else
        sds_printf("%s%ld%s", (LPCTSTR)TextOf(IDS_FOUND), found, (LPCTSTR)TextOf(IDS_FOUND_COUNT));
    // Each set is drawn from the one before, so the difference between the last two lengths is the
    // number of texts on locked layers.
    SelectionSetName texts = {}, unlocked = {};
    KeepTextsAndMTexts(caught, texts);
    KeepUnlockedEntities(texts, unlocked);
    long locked = SetLength(texts) - SetLength(unlocked);
    if (locked > 0)
        sds_printf(selection.unmask ? "\n%d%s" : "%d%s", static_cast<int>(locked),
                   (LPCTSTR)TextOf(selection.unmask ? IDS_UNMASK_LOCKED_COUNT : IDS_COUNT_ON_LOCKED));
    // Runs even with no texts left: adding then prints a count of 0, removing prints nothing.
    StepByMode(selection, unlocked);
    sds_ssfree(&caught);
    sds_ssfree(&texts);
    sds_ssfree(&unlocked);
}

// Runs the selection keyword; false when it is not one.
bool RunSelectionKeyword(MaskSelection& selection, const char* keyword) {
    // The comparisons are exact, since sds_getinput gives a keyword as spelled in the sds_initget
    // list; a spelling changed here must change in both commands' lists. Add and Remove affect
    // later steps and leave the set alone.
    if (std::strcmp(keyword, "Add") == 0)
        selection.adding = true;
    else if (std::strcmp(keyword, "Remove") == 0)
        selection.adding = false;
    else if (std::strcmp(keyword, "ALL") == 0)
        SelectAllMaskTexts(selection);
    else if (std::strcmp(keyword, "Previous") == 0)
        SelectPreviousMaskTexts(selection);
    else if (std::strcmp(keyword, "Window") == 0 || std::strcmp(keyword, "Crossing") == 0 ||
             std::strcmp(keyword, "Box") == 0)
        SelectMaskTextsByWindow(selection, keyword);
    else if (std::strcmp(keyword, "WPolygon") == 0 || std::strcmp(keyword, "CPolygon") == 0 ||
             std::strcmp(keyword, "Fence") == 0)
        SelectMaskTextsByPolygon(selection, keyword);
    else if (std::strcmp(keyword, "Undo") == 0)
        UndoMaskSelectionStep(selection);
    else
        return false;
    // True means handled, not successful: a cancelled window or a search without result also ends
    // here, and the prompt goes on.
    return true;
}

// Mode 3 highlights the members and mode 4 takes the highlight away.
void HighlightMembers(const MaskSelection& selection, int mode) {
    ForEachInSet(selection.working, [&](const EntityName& entity) { sds_redraw(&entity, mode); });
}

// Next asks again, Enter lets the command act on the set, Cancel leaves without acting.
enum class PassEnd { Next, Enter, Cancel };

// One pass of the prompt. `settings` runs TEXTMASK's settings keywords and gives false on a cancel.
template <typename Settings>
PassEnd RunPass(MaskSelection& selection, const char* keywords, unsigned promptId, Settings settings) {
    // sds_initget holds for the next input call only, so it is repeated on each pass, ahead of
    // sds_entsel.
    sds_initget(0, keywords);
    EntityName picked = {};
    Point3 pick = {};
    // The set is readied before the prompt for TEXTMASK and after it for TEXTUNMASK, in both cases
    // before the answer can touch it.
    if (!selection.unmask)
        sds_ssadd(nullptr, &selection.working, &selection.working);
    int status = sds_entsel(TextOf(promptId), &picked, pick);
    if (selection.unmask)
        sds_ssadd(nullptr, &selection.working, &selection.working);
    if (status == STATUS_OK) {
        TakePickedEntity(selection, picked);
    } else if (status == STATUS_ERROR) {
        // sds_entsel gives the same status for a bare Enter and for a pick that hit nothing; ERRNO
        // tells them apart, 52 for the first and 7 for the second. Other values just lead to a new
        // pass.
        int error = GetSysVarInt("ERRNO");
        if (error == 52)
            return PassEnd::Enter;
        if (error == 7)
            TakeMissedPickWindow(selection, pick);
    } else if (status == STATUS_KEYWORD) {
        char keyword[SDS_MAX_ANSWER] = {};
        sds_getinput(keyword);
        // Selection keywords are tried first, and only what they do not know reaches the settings,
        // whose false ends the command.
        if (!RunSelectionKeyword(selection, keyword) && !settings(keyword))
            return PassEnd::Cancel;
    } else if (status == STATUS_CANCEL) {
        sds_printf("%s", (LPCTSTR)TextOf(IDS_FUNCTION_CANCELLED));
        return PassEnd::Cancel;
    }
    // A picked text gets its highlight here, as TakePickedEntity adds it without redrawing it.
    HighlightMembers(selection, 3);
    return PassEnd::Next;
}

// TEXTMASK's settings, read from the ini file and written back at every end.
struct MaskSettings {
    CString type;
    double factor = 0.35;
    int colour = 2;

    bool IsSolid() const { return type.CompareNoCase("Solid") == 0; }
    // The type as shown and used: "Wipeout" for anything but the other two.
    void Normalise() {
        if (type.CompareNoCase("3dface") != 0 && !IsSolid())
            type = "Wipeout";
    }
};

// Room for 19 characters and the closing zero; a longer value in the ini file is cut.
enum { kSettingSize = 20 };

MaskSettings ReadSettings(const CString& iniPath) {
    char value[kSettingSize] = {};
    MaskSettings settings;
    GetPrivateProfileStringA(kLayerIniSection, "TEXTMASK_MASKTYPE", "Wipeout", value, kSettingSize, iniPath);
    settings.type = value;
    // An unknown type in the ini file becomes "Wipeout" here, before anything uses it.
    settings.Normalise();
    GetPrivateProfileStringA(kLayerIniSection, "TEXTMASK_OFFSET", "0.35", value, kSettingSize, iniPath);
    // Text that does not start with a number gives 0, which is a mask without margin.
    settings.factor = std::atof(value);
    GetPrivateProfileStringA(kLayerIniSection, "TEXTMASK_COLOR", "2", value, kSettingSize, iniPath);
    settings.colour = std::atoi(value);
    return settings;
}

void WriteSettings(const MaskSettings& settings, const CString& iniPath) {
    WritePrivateProfileStringA(kLayerIniSection, "TEXTMASK_MASKTYPE", settings.type, iniPath);
    CString value;
    // Six decimals are kept, so 0.35 is stored as 0.350000.
    value.Format("%f", settings.factor);
    WritePrivateProfileStringA(kLayerIniSection, "TEXTMASK_OFFSET", value, iniPath);
    // The colour is stored for a solid alone, so ending with another type leaves the colour in the
    // ini file as it was.
    if (settings.IsSolid()) {
        value.Format("%d", settings.colour);
        WritePrivateProfileStringA(kLayerIniSection, "TEXTMASK_COLOR", value, iniPath);
    }
}

void PrintSettings(MaskSettings& settings) {
    settings.Normalise();
    sds_printf("%s%.4f%s%s", (LPCTSTR)TextOf(IDS_MASK_SETTINGS), settings.factor,
               (LPCTSTR)TextOf(IDS_MASK_SETTINGS_TYPE), (LPCTSTR)settings.type);
    if (settings.IsSolid())
        sds_printf("%s%d\n", (LPCTSTR)TextOf(IDS_MASK_SETTINGS_COLOR), settings.colour);
}

// "Masktype": false on a cancel.
bool AskMaskType(MaskSettings& settings) {
    sds_initget(0, "3dface Solid Wipeout");
    sds_printf("%s %s\n", (LPCTSTR)TextOf(IDS_MASK_TYPE_NOW), (LPCTSTR)settings.type);
    CString prompt;
    prompt.Format(TextOf(IDS_MASK_TYPE_ASK), (LPCTSTR)settings.type);
    char answer[SDS_MAX_ANSWER] = {};
    int status = sds_getkword(prompt, answer);
    // Enter stands for the current type and runs through the same comparisons, so with Solid
    // current it opens the colour dialog again. A status that is neither an answer, Enter nor a
    // cancel changes nothing.
    CString chosen;
    if (status == STATUS_OK)
        chosen = answer;
    else if (status == STATUS_NONE)
        chosen = settings.type;
    else if (status == STATUS_CANCEL) {
        sds_printf("%s", (LPCTSTR)TextOf(IDS_FUNCTION_CANCELLED));
        return false;
    } else
        return true;
    if (chosen.CompareNoCase("3dface") == 0)
        settings.type = "3dface";
    else if (chosen.CompareNoCase("Wipeout") == 0)
        settings.type = "Wipeout";
    else if (chosen.CompareNoCase("Solid") == 0) {
        ResultBuffer* call = sds_buildlist(TYPE_STRING, "acad_colordlg", TYPE_SHORT, settings.colour, 0);
        ResultBuffer* result = nullptr;
        // Type and colour change together, and only when the dialog call gives a result. Otherwise
        // the former type stays and the command goes on.
        if (sds_invoke(call, &result) == STATUS_OK && result) {
            settings.type = "Solid";
            settings.colour = result->value.integer;
        }
        sds_relrb(result);
        sds_relrb(call);
    }
    return true;
}

// "Offset": false on a cancel.
bool AskOffset(MaskSettings& settings) {
    sds_printf("%s%.4f", (LPCTSTR)TextOf(IDS_MASK_OFFSET_NOW), settings.factor);
    CString prompt;
    prompt.Format(TextOf(IDS_MASK_OFFSET_ASK), settings.factor);
    char answer[SDS_MAX_ANSWER] = {};
    int status = sds_getstring(0, prompt, answer);
    if (status == STATUS_CANCEL) {
        sds_printf("%s", (LPCTSTR)TextOf(IDS_FUNCTION_CANCELLED));
        return false;
    }
    if (status != STATUS_OK || answer[0] == '\0' || std::strcmp(answer, " ") == 0)
        return true;
    double factor = 0.0;
    // Mode 2 reads the answer as a decimal number. It goes into a local first, so text that is not
    // a number leaves the current factor in force.
    if (sds_distof(answer, 2, &factor) == STATUS_ERROR)
        sds_printf("%s", (LPCTSTR)TextOf(IDS_MASK_NEED_NUMBER));
    else
        settings.factor = factor;
    return true;
}

void EndSelection(MaskSelection& selection) {
    selection.history.clear();
    // The highlight must go while the set still lists its members; once it is freed they can no
    // longer be reached through it.
    HighlightMembers(selection, 4);
    sds_ssfree(&selection.working);
}

} // namespace

extern "C" int c_textmask(ResultBuffer*) {
    CmdEchoOff echo;
    CString iniPath = HostIniPath();
    MaskSettings settings = ReadSettings(iniPath);
    MaskSelection selection;
    auto settingsKeyword = [&](const char* keyword) {
        if (std::strcmp(keyword, "Masktype") == 0)
            return AskMaskType(settings);
        if (std::strcmp(keyword, "Offset") == 0)
            return AskOffset(settings);
        // A keyword with no setting behind it must not give false, which RunPass would take as a
        // cancel.
        return true;
    };
    for (;;) {
        // Repeated before each prompt so that a type or offset just changed is seen before the
        // next pick.
        PrintSettings(settings);
        PassEnd end = RunPass(
            selection,
            "Masktype Offset Undo Window Crossing Box ALL Previous Add Remove WPolygon CPolygon Fence",
            IDS_MASK_SELECT, settingsKeyword);
        if (end == PassEnd::Cancel)
            break;
        if (end == PassEnd::Enter) {
            if (SetLength(selection.working) == 0) {
                sds_printf("%s", (LPCTSTR)TextOf(IDS_NOTHING_SELECTED));
            } else {
                // Opened only when there is work, so the many commands of one masking run are
                // undone together.
                SendUndo("BE");
                RemaskTexts(settings.factor, settings.type, settings.colour, selection.working);
                SendUndo("E");
            }
            break;
        }
    }
    EndSelection(selection);
    // Reached after a cancel too, so a type or offset changed earlier in the command is kept for
    // the next run.
    WriteSettings(settings, iniPath);
    sds_retvoid();
    return STATUS_OK;
}

extern "C" int c_textunmask(ResultBuffer*) {
    CmdEchoOff echo("CMDECHO");
    // Unlike TEXTMASK, the undo group spans the whole prompt. Each way out of the loop leads to
    // the closing "E" below, and a new exit must do so as well.
    SendUndo("BE");
    MaskSelection selection;
    selection.unmask = true;
    sds_printf("%s", (LPCTSTR)TextOf(IDS_UNMASK_INTRO));
    for (;;) {
        PassEnd end =
            RunPass(selection, "Undo Window Crossing Box ALL Previous Add Remove WPolygon CPolygon Fence",
                    IDS_UNMASK_SELECT, [](const char*) { return true; });
        if (end == PassEnd::Next)
            continue;
        // A cancel skips this block and goes straight to the cleanup, with no mask removed.
        if (end == PassEnd::Enter) {
            if (SetLength(selection.working) == 0) {
                sds_printf("%s", (LPCTSTR)TextOf(IDS_UNMASK_NOTHING));
            } else {
                sds_printf("%s", (LPCTSTR)TextOf(IDS_UNMASK_WORKING));
                RemoveTextMasks(selection.working);
            }
        }
        break;
    }
    EndSelection(selection);
    SendUndo("E");
    sds_retvoid();
    return STATUS_OK;
}
