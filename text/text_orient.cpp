// TORIENT: turns texts and the attributes of block references about their own centres, to an
// angle the user types, or, after Enter, those that read upside down by half a turn.
#include "text_geometry.h"
#include "text_resources.h"
#include "text_selection.h"

#include <toolbelt/command_table.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/sysvars.h>

#include <resource.h>

#include "../layers/layer_lists.h"

#include <cstring>
#include <functional>
#include <optional>

namespace {

const double kHalfTurn = 3.1415926535898;

bool IsInsert(const CString& type) { return type.CompareNoCase("INSERT") == 0; }

bool IsOrientableText(const CString& type) { return type == "TEXT" || type == "MTEXT" || type == "ATTDEF"; }

// Calls visit(attribute) for each ATTRIB that follows the insert, up to the first other entity.
template <typename Visit>
void ForEachAttribute(const EntityName& insert, Visit visit) {
    EntityName current = insert, next = {};
    while (sds_entnext(&current, &next) == STATUS_OK) {
        CString type;
        if (GetEntityType(&next, type) != STATUS_OK || type.CompareNoCase("ATTRIB") != 0)
            return;
        visit(next);
        current = next;
    }
}

int InsertHasAttributes(const EntityName& entity) {
    CString type;
    if (GetEntityType(&entity, type) != STATUS_OK || !IsInsert(type))
        return 0;
    bool any = false;
    ForEachAttribute(entity, [&](const EntityName&) { any = true; });
    return any ? 1 : 0;
}

int AddOrientableEntity(const EntityName& entity, SelectionSetName& set) {
    CString type;
    if (GetEntityType(&entity, type) != STATUS_OK)
        return STATUS_NONE;
    if (!IsOrientableText(type) && !InsertHasAttributes(entity))
        return STATUS_NONE;
    sds_ssadd(&entity, &set, &set);
    return STATUS_OK;
}

int DropLockedObjects(const SelectionSetName& source, SelectionSetName& target) {
    LayerLocks layers;
    long locked = 0;
    ForEachInSet(source, [&](const EntityName& entity) {
        ResultBuffer* list = sds_entget(&entity);
        if (layers.IsLocked(list))
            ++locked;
        else
            sds_ssadd(&entity, &target, &target);
        sds_relrb(list);
    });
    if (locked > 0)
        sds_printf("%ld%s\n", locked, (LPCTSTR)TextOf(IDS_ORIENT_LOCKED));
    return STATUS_OK;
}

bool IsUpsideDown(double angle) {
    double degrees = angle * 180 / kHalfTurn;
    return degrees > 90 && degrees <= 270;
}

double ReadableAngle(double angle) {
    return angle * 180 / kHalfTurn < 180 ? angle + kHalfTurn : angle - kHalfTurn;
}

// The angle a text is turned to: a fixed one, or its readable one when it is upside down (none
// when it is not).
using TargetAngle = std::optional<double> (*)(double angle, double fixed);

std::optional<double> FixedAngle(double, double fixed) { return fixed; }
std::optional<double> ReadableIfUpsideDown(double angle, double) {
    return IsUpsideDown(angle) ? std::optional<double>(ReadableAngle(angle)) : std::nullopt;
}

// Turns the text or attribute of the list about the centre of its box to the target angle: point
// 10 and group 50 are rewritten, nothing else. False when the list lacks what it needs, or the
// target leaves it as it is.
bool TurnAboutCentre(ResultBuffer* list, TargetAngle target, double fixed) {
    ResultBuffer* start = FindGroup(list, 10);
    ResultBuffer* rotation = FindGroup(list, 50);
    const ResultBuffer* type = FindGroup(list, 0);
    TextBox box;
    if (!start || !rotation || !type || !type->value.string || !MeasureTextUnturned(list, box))
        return false;
    double ku = box.width / 2, kv = box.height / 2;
    if (std::strcmp(type->value.string, "MTEXT") == 0) {
        const ResultBuffer* attachment = FindGroup(list, 71);
        if (!attachment || !IsAttachment(attachment->value.integer))
            return false;
        double pu = 0, pv = 0;
        AttachmentPlace(attachment->value.integer, box, pu, pv);
        ku = box.width / 2 - pu;
        kv = -box.height / 2 - pv;
    }
    double from = rotation->value.real;
    std::optional<double> to = target(from, fixed);
    if (!to)
        return false;
    double cx = 0, cy = 0, nx = 0, ny = 0;
    TurnVector(from, ku, kv, cx, cy);
    TurnVector(*to, ku, kv, nx, ny);
    start->value.point[0] += cx - nx;
    start->value.point[1] += cy - ny;
    rotation->value.real = *to;
    return true;
}

// Turns each attribute of the insert and writes each back, also one left as it was; true when the
// host took at least one change.
bool TurnInsertAttributes(const EntityName& insert, TargetAngle target, double fixed) {
    bool changed = false;
    ForEachAttribute(insert, [&](const EntityName& attribute) {
        ResultBuffer* list = sds_entget(&attribute);
        bool turned = TurnAboutCentre(list, target, fixed);
        if (sds_entmod(list) == STATUS_OK && turned)
            changed = true;
        sds_entupd(&attribute);
        sds_relrb(list);
    });
    return changed;
}

// A fixed angle for every object of the set; the count is of the objects the host changed.
void RotateEntitiesTo(double angle, const SelectionSetName& set) {
    long changed = 0;
    ForEachInSet(set, [&](const EntityName& entity) {
        ResultBuffer* list = sds_entget(&entity);
        const ResultBuffer* type = FindGroup(list, 0);
        if (type && type->value.string && IsInsert(type->value.string)) {
            changed += TurnInsertAttributes(entity, FixedAngle, angle) ? 1 : 0;
            sds_entupd(&entity);
        } else if (TurnAboutCentre(list, FixedAngle, angle) && sds_entmod(list) == STATUS_OK)
            ++changed;
        sds_relrb(list);
    });
    sds_printf("%d%s", static_cast<int>(changed), (LPCTSTR)TextOf(IDS_ENTITIES_CHANGED));
}

// The upside-down texts of the set, and the upside-down attributes of its inserts, turned to read
// from left to right; the count is of the texts the host changed.
void MakeEntitiesReadable(const SelectionSetName& set) {
    long turned = 0;
    ForEachInSet(set, [&](const EntityName& entity) {
        ResultBuffer* list = sds_entget(&entity);
        const ResultBuffer* type = FindGroup(list, 0);
        if (type && type->value.string && IsInsert(type->value.string))
            TurnInsertAttributes(entity, ReadableIfUpsideDown, 0);
        else {
            bool upsideDown = TurnAboutCentre(list, ReadableIfUpsideDown, 0);
            if (sds_entmod(list) == STATUS_OK && upsideDown)
                ++turned;
        }
        sds_relrb(list);
    });
    sds_printf("%d%s", static_cast<int>(turned), (LPCTSTR)TextOf(IDS_ENTITIES_CHANGED));
}

void RunInUndoGroup(const std::function<void()>& change) {
    sds_command(TYPE_STRING, "Undo", TYPE_STRING, "BE", 0);
    change();
    sds_command(TYPE_STRING, "Undo", TYPE_STRING, "E", 0);
}

// The locked objects dropped, then the angle asked and the objects turned.
void FinishOrientation(const SelectionSetName& set) {
    SelectionSetName unlocked = {};
    NewEmptySet(unlocked);
    DropLockedObjects(set, unlocked);
    if (SetLength(unlocked) == 0) {
        sds_printf("%s", (LPCTSTR)TextOf(IDS_TEXT_NOTHING_USABLE));
        sds_ssfree(&unlocked);
        return;
    }
    double angle = 0.0;
    int status = sds_getangle(nullptr, TextOf(IDS_ORIENT_ANGLE), &angle);
    if (status == STATUS_OK)
        RunInUndoGroup([&] { RotateEntitiesTo(angle, unlocked); });
    else if (status == STATUS_NONE)
        RunInUndoGroup([&] { MakeEntitiesReadable(unlocked); });
    sds_ssfree(&unlocked);
}

// The pick-first objects that can be turned, turned; false when there were none.
bool OrientPickFirst(bool& firstPass) {
    SelectionSetName implied = {};
    bool haveImplied = sds_ssget("I", nullptr, nullptr, nullptr, &implied) == STATUS_OK;
    sds_printf("%s", (LPCTSTR)TextOf(IDS_ORIENT_SELECT));
    if (!haveImplied)
        return false;
    bool done = false;
    if (SetLength(implied) > 0) {
        SelectionSetName usable = {};
        NewEmptySet(usable);
        ForEachInSet(implied, [&](const EntityName& entity) { AddOrientableEntity(entity, usable); });
        if (SetLength(usable) > 0) {
            FinishOrientation(usable);
            done = true;
        } else {
            sds_printf(TextOf(IDS_ORIENT_FOUND), 0L);
            sds_printf("\n");
            firstPass = false;
        }
        sds_ssfree(&usable);
    }
    sds_ssfree(&implied);
    return done;
}

void PickAndOrient(bool firstPass) {
    SelectionSetName collected = {};
    NewEmptySet(collected);
    for (;;) {
        long before = SetLength(collected);
        long found = 0, duplicates = 0;
        EntityName entity = {};
        Point3 pick = {};
        int status = sds_entsel(TextOf(IDS_SELECT_OBJECTS), &entity, pick);
        if (status == STATUS_OK) {
            if (AddOrientableEntity(entity, collected) == STATUS_OK) {
                found = 1;
                duplicates = SetLength(collected) == before ? 1 : 0;
            }
        } else if (status == STATUS_ERROR) {
            int error = GetSysVarInt("ERRNO");
            if (error == 52) {
                FinishOrientation(collected);
                break;
            }
            Point3 corner = {};
            SelectionSetName window = {};
            if (error == 7 && sds_getcorner(pick, TextOf(IDS_OPPOSITE_CORNER), corner) == STATUS_OK &&
                sds_ssget("C", pick, corner, nullptr, &window) == STATUS_OK) {
                ForEachInSet(window, [&](const EntityName& member) {
                    found += AddOrientableEntity(member, collected) == STATUS_OK ? 1 : 0;
                });
                sds_ssfree(&window);
                if (found > 0)
                    duplicates = found - (SetLength(collected) - before);
            }
        } else if (status == STATUS_CANCEL) {
            sds_printf("%s", (LPCTSTR)TextOf(IDS_FUNCTION_CANCELLED));
            break;
        }
        sds_printf(TextOf(IDS_ORIENT_FOUND), found);
        if (firstPass)
            sds_printf("\n");
        else {
            if (duplicates > 0)
                sds_printf(TextOf(IDS_ORIENT_DUPLICATES), duplicates);
            sds_printf(TextOf(IDS_ORIENT_TOTAL), SetLength(collected));
        }
        firstPass = false;
        RedrawSet(collected, 3);
    }
    RedrawSet(collected, 4);
    sds_ssfree(&collected);
}

void Orient() {
    CmdEchoOff echo;
    bool firstPass = true;
    if (!OrientPickFirst(firstPass))
        PickAndOrient(firstPass);
}

} // namespace

extern "C" int c_torient(ResultBuffer*) {
    Orient();
    sds_retvoid();
    return STATUS_OK;
}
