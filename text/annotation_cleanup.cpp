// CCOFF, WZOFF, CHLA and TTL2: tidying a drawing. The first three take a picked object's layer
// and erase its dimensions or texts, hide its block references' attributes, or move its line work
// to the layer "wall"; TTL2 rewrites texts one character a text, single-byte characters of mixed
// texts set smaller and lifted to line up with the two-byte ones.
#include "text_edit.h"
#include "text_edit_resources.h"
#include "text_selection.h"

#include <toolbelt/command_guard.h>
#include <toolbelt/command_table.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/sysvars.h>

#include <cmath>
#include <string>

namespace {

const double kPi = 3.14159265358979323846;
const double kLiftAngle = 0.47123889803846897; // 27 degrees

// One clean-up command of the pick loop: its texts, the types it takes, the filter of the objects it
// gathers on the picked object's layer, and what it does with them.
struct CleanupCommand {
    unsigned pickPrompt;
    unsigned selectPrompt;
    unsigned refusal;
    bool (*accepts)(const CString& type);
    ResultBuffer* (*filter)(const CString& type, const CString& layerPattern);
    void (*act)(const CString& type, const SelectionSetName& set);
};

ResultBuffer* TypeOnLayer(const CString& type, const CString& layerPattern) {
    return sds_buildlist(TYPE_GROUP0, (LPCTSTR)type, 8, (LPCTSTR)layerPattern, 0);
}

// The objects of the filter: those the user selects or, when the user selects none, all of the
// drawing. False after a cancel.
bool GatherOnLayer(const ResultBuffer* filter, SelectionSetName& set) {
    int status = sds_ssget(nullptr, nullptr, nullptr, filter, &set);
    if (status == STATUS_CANCEL)
        return false;
    if (status != STATUS_OK)
        sds_ssget("X", nullptr, nullptr, filter, &set);
    return true;
}

// Picks until Enter or a cancel; each accepted pick gathers and acts once.
int RunPickLoop(const CleanupCommand& command) {
    for (;;) {
        EntityName entity = {};
        Point3 picked = {0, 0, 0};
        int status = sds_entsel(TextOf(command.pickPrompt), &entity, picked);
        if (status == STATUS_CANCEL)
            return STATUS_CANCEL;
        if (status == STATUS_ERROR && GetSysVarInt("ERRNO") == 52)
            return STATUS_OK;
        if (status != STATUS_OK)
            continue;
        ResultBuffer* list = sds_entget(&entity);
        const ResultBuffer* type = FindGroup(list, 0);
        const ResultBuffer* layer = FindGroup(list, 8);
        if (!type || !layer || !type->value.string || !layer->value.string) {
            sds_relrb(list);
            continue;
        }
        CString typeName = type->value.string;
        if (!command.accepts(typeName)) {
            sds_printf("%s", (LPCTSTR)TextOf(command.refusal));
            sds_relrb(list);
            continue;
        }
        sds_printf("%s", (LPCTSTR)TextOf(command.selectPrompt));
        // The layer's name is matched literally: "A.B" must not catch "A-B".
        ResultBuffer* filter = command.filter(typeName, EscapeWildcards(layer->value.string));
        SelectionSetName set = {};
        bool gathered = GatherOnLayer(filter, set);
        if (gathered)
            command.act(typeName, set);
        sds_ssfree(&set);
        sds_relrb(filter);
        sds_relrb(list);
        if (!gathered)
            return STATUS_OK;
    }
}

void EraseSet(const CString&, const SelectionSetName& set) {
    sds_command(TYPE_STRING, "erase", TYPE_SELSET, &set, TYPE_STRING, "", 0);
}

bool IsDimension(const CString& type) { return type == "DIMENSION"; }
bool IsNote(const CString& type) { return type == "TEXT" || type == "INSERT"; }
bool IsLineWork(const CString& type) { return type != "TEXT" && type != "DIMENSION" && type != "INSERT"; }

void EraseOrHide(const CString& type, const SelectionSetName& set) {
    if (type == "TEXT")
        EraseSet(type, set);
    else
        ForEachInSet(set, [](const EntityName& insert) { HideEvenAttributes(insert); });
}

ResultBuffer* LineWorkFilter(const CString& type, const CString& layerPattern) {
    if (type == "POLYLINE")
        return TypeOnLayer(type, layerPattern);
    return sds_buildlist(8, (LPCTSTR)layerPattern, 0);
}

void MoveToWall(const CString& type, const SelectionSetName& set) {
    sds_command(TYPE_STRING, "change", TYPE_SELSET, &set, TYPE_STRING, "", TYPE_STRING, "p", TYPE_STRING,
                "la", TYPE_STRING, "wall", TYPE_STRING, "c", TYPE_STRING, "yellow", TYPE_STRING, "e",
                TYPE_STRING, "0", TYPE_STRING, "", 0);
    if (type != "POLYLINE")
        return;
    // One explode per member, each ended by Enter, so the host never waits for more objects.
    ForEachInSet(set, [](const EntityName& polyline) {
        sds_command(TYPE_STRING, "explode", TYPE_ENAME, &polyline, TYPE_STRING, "", 0);
    });
}

// A point of a text's own system, and a direction in it, in the user's system.
void OwnToUcs(const ResultBuffer* list, const Point3 point, int displacement, Point3 result) {
    ResultBuffer own = {}, ucs = {};
    own.type = TYPE_POINT3D;
    own.value.point[2] = 1;
    if (const ResultBuffer* extrusion = FindGroup(list, 210))
        CopyPoint(own.value.point, extrusion->value.point);
    ucs.type = TYPE_SHORT;
    ucs.value.integer = 1;
    sds_trans(point, &own, &ucs, displacement, result);
}

} // namespace

int HideEvenAttributes(const EntityName& insert) {
    EntityName current = insert, next = {};
    while (sds_entnext(&current, &next) == STATUS_OK) {
        ResultBuffer* list = sds_entget(&next);
        const ResultBuffer* type = FindGroup(list, 0);
        if (!type || !type->value.string || std::string(type->value.string) == "SEQEND") {
            sds_relrb(list);
            break;
        }
        ResultBuffer* flags = FindGroup(list, 70);
        // Bit 1 makes it invisible; the lock, preset and verify bits stay.
        if (flags && flags->value.integer % 2 == 0 && std::string(type->value.string) == "ATTRIB") {
            flags->value.integer |= 1;
            sds_entmod(list);
        }
        sds_relrb(list);
        current = next;
    }
    sds_entupd(&insert);
    return STATUS_OK;
}

bool HasMixedByteWidths(const SelectionSetName& set) {
    bool single = false, pair = false;
    ForEachInSet(set, [&](const EntityName& entity) {
        ResultBuffer* list = sds_entget(&entity);
        const ResultBuffer* contents = FindGroup(list, 1);
        if (contents && contents->value.string)
            for (const char* c = contents->value.string; *c; ++c)
                (static_cast<unsigned char>(*c) < 0x80 ? single : pair) = true;
        sds_relrb(list);
    });
    return single && pair;
}

int PlaceTextCharacters(std::string_view text, Point3 at, double height, double widthFactor, double rotation,
                        bool mixed) {
    const double degrees = rotation * 180 / kPi;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            if (mixed) {
                Point3 lifted = {0, 0, 0};
                sds_polar(at, rotation + kLiftAngle, 0.15 * height, lifted);
                PlaceText(lifted, TYPE_POINT3D, 0.8 * height, degrees, text.substr(i, 1), true);
            } else {
                PlaceText(at, TYPE_POINT3D, height, degrees, text.substr(i, 1), true);
            }
        } else {
            sds_polar(at, rotation, 0.2 * height * widthFactor, at);
            std::size_t length = CharLengthAt(text, i);
            PlaceText(at, TYPE_POINT3D, height, degrees, text.substr(i, length), true);
            i += length - 1;
        }
        sds_polar(at, rotation, 0.9 * height * widthFactor, at);
    }
    return STATUS_OK;
}

int C_ccoff(ResultBuffer*) {
    CCommandGuard guard;
    return RunPickLoop({IDS_DIMENSION_PICK, IDS_DIMENSION_SELECT, IDS_DIMENSION_REFUSED, IsDimension,
                        TypeOnLayer, EraseSet});
}

int C_wzoff(ResultBuffer*) {
    CCommandGuard guard;
    return RunPickLoop({IDS_NOTE_PICK, IDS_NOTE_SELECT, IDS_NOTE_REFUSED, IsNote, TypeOnLayer, EraseOrHide});
}

int C_chla(ResultBuffer*) {
    CCommandGuard guard;
    sds_command(TYPE_STRING, "_.-layer", TYPE_STRING, "m", TYPE_STRING, "wall", TYPE_STRING, "c", TYPE_STRING,
                "y", TYPE_STRING, "", TYPE_STRING, "", 0);
    sds_command(TYPE_STRING, "_.cecolor", TYPE_STRING, "bylayer", 0);
    return RunPickLoop(
        {IDS_WALL_PICK, IDS_WALL_SELECT, IDS_WALL_REFUSED, IsLineWork, LineWorkFilter, MoveToWall});
}

int C_ttl2(ResultBuffer*) {
    CCommandGuard guard;
    CString saved;
    GetSysVarString("clayer", saved);
    sds_printf("%s", (LPCTSTR)TextOf(IDS_ALIGN_SELECT));
    SelectionSetName set = {};
    int status = SelectOfType("TEXT", set);
    if (status != STATUS_OK) {
        sds_ssfree(&set);
        return status;
    }
    const bool mixed = HasMixedByteWidths(set);
    ForEachInSet(set, [&](const EntityName& entity) {
        ResultBuffer* list = sds_entget(&entity);
        const ResultBuffer* contents = FindGroup(list, 1);
        const ResultBuffer* layer = FindGroup(list, 8);
        const ResultBuffer* start = FindGroup(list, 10);
        const ResultBuffer* height = FindGroup(list, 40);
        const ResultBuffer* factor = FindGroup(list, 41);
        const ResultBuffer* rotation = FindGroup(list, 50);
        // The characters come only once the text is gone, so a text the host keeps is never doubled.
        if (contents && contents->value.string && start && height && factor && rotation &&
            sds_entdel(&entity) == STATUS_OK) {
            if (layer && layer->value.string)
                SetSysVarString("clayer", layer->value.string);
            Point3 at = {0, 0, 0}, along = {0, 0, 0};
            OwnToUcs(list, start->value.point, 0, at);
            Point3 direction = {std::cos(rotation->value.real), std::sin(rotation->value.real), 0};
            OwnToUcs(list, direction, 1, along);
            PlaceTextCharacters(contents->value.string, at, height->value.real, factor->value.real,
                                std::atan2(along[1], along[0]), mixed);
        }
        sds_relrb(list);
    });
    SetSysVarString("clayer", saved);
    sds_ssfree(&set);
    return STATUS_OK;
}
