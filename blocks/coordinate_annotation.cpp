// VXZZBD (also VXZZBD2): annotates picked points with their coordinates. Each annotation is a leader
// from the point to a reference of the coordinate block, whose two attributes hold the texts, and
// an optional cross at the point; the user may then drag it to one side of the point. The
// attributes become plain texts, the reference is exploded and the pieces form one unnamed group.
#include "annotation_settings.h"
#include "blocks.h"

#include <strings_annotation.h>
#include <toolbelt/command_guard.h>
#include <toolbelt/command_table.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/module_handle.h>
#include <toolbelt/sysvars.h>

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

constexpr const char* kSection = "VORLEXCMD";
constexpr double kTolerance = 1e-6;
constexpr double kPi = 3.14159265358979323846;

CString Text(unsigned id) { return g_hResModule.LoadResString(id); }

// The sizes of one run, from the text height H and scale S.
struct AnnotationSizes {
    double crossHalf; // A
    double offset;    // B
    double scale;     // C
};

bool IsOfType(const EntityName& entity, const char* type) {
    CString name;
    return GetEntityType(&entity, name) == STATUS_OK && name.CompareNoCase(type) == 0;
}

// Asks for a size kept under the key, offering the stored value rounded to one decimal; Enter takes
// that value. The answer is stored with one decimal. STATUS_OK or STATUS_CANCEL.
int AskSize(const CString& iniPath, const char* key, const char* fallback, unsigned promptId, double& value) {
    char stored[30];
    GetPrivateProfileStringA(kSection, key, fallback, stored, sizeof stored, iniPath);
    sds_rtos(std::atof(stored), 2, 1, stored);
    const double offered = std::atof(stored);
    CString prompt;
    prompt.Format(Text(promptId), offered);
    int status = sds_getreal(prompt, &value);
    if (status == STATUS_CANCEL)
        return STATUS_CANCEL;
    if (status != STATUS_OK)
        value = offered;
    char written[64];
    std::snprintf(written, sizeof written, "%.1f", value);
    WritePrivateProfileStringA(kSection, key, written, iniPath);
    return STATUS_OK;
}

// Draws a line of the two points with the host's LINE command and adds it to the set.
void DrawLineIntoSet(const char* command, const Point3 from, const Point3 to, SelectionSetName& set) {
    sds_command(TYPE_STRING, command, TYPE_POINT, from, TYPE_POINT, to, TYPE_STRING, "", TYPE_NONE);
    EntityName line;
    if (sds_entlast(&line) == STATUS_OK)
        sds_ssadd(&line, &set, &set);
}

// The two lines of the cross at the point, horizontal first, added to the set.
void DrawCross(const char* command, const Point3 point, double halfLength, SelectionSetName& set) {
    for (double angle : {0.0, kPi / 2}) {
        Point3 from, to;
        sds_polar(point, angle, -halfLength, from);
        sds_polar(point, angle, halfLength, to);
        DrawLineIntoSet(command, from, to, set);
    }
}

void UpdateEntity(ResultBuffer* list) {
    sds_entmod(list);
    if (const ResultBuffer* name = FindGroup(list, -1))
        sds_entupd(&name->value.name);
}

// The reference (member 0) and the two attributes that follow it. STATUS_OK or STATUS_NONE.
int ReferenceAndAttributes(const SelectionSetName& set, EntityName& reference, EntityName attributes[2]) {
    if (sds_ssname(&set, 0, &reference) != STATUS_OK ||
        sds_entnext(&reference, &attributes[0]) != STATUS_OK ||
        sds_entnext(&attributes[0], &attributes[1]) != STATUS_OK)
        return STATUS_NONE;
    return STATUS_OK;
}

// Replaces the text (group 1) of the attribute. STATUS_OK, or STATUS_NONE when it has none.
int SetAttributeText(const EntityName& attribute, const char* text) {
    ResultBuffer* list = sds_entget(&attribute);
    ResultBuffer* value = FindGroup(list, 1);
    int status = STATUS_NONE;
    if (value) {
        ResultBuffer* copy = nullptr;
        if (NewStringResultBuffer(1, text, &copy) == STATUS_OK) {
            sds_free(value->value.string);
            value->value.string = copy->value.string;
            copy->value.string = nullptr;
            sds_relrb(copy);
            UpdateEntity(list);
            status = STATUS_OK;
        }
    }
    sds_relrb(list);
    return status;
}

CString AttributeText(const EntityName& attribute) {
    ResultBuffer* list = sds_entget(&attribute);
    const ResultBuffer* value = FindGroup(list, 1);
    CString text = value && value->value.string ? value->value.string : "";
    sds_relrb(list);
    return text;
}

bool HasText(const EntityName& attribute) {
    ResultBuffer* list = sds_entget(&attribute);
    bool has = FindGroup(list, 1) != nullptr;
    sds_relrb(list);
    return has;
}

int SwapAttributeTexts(const SelectionSetName& set) {
    EntityName reference, attributes[2];
    if (ReferenceAndAttributes(set, reference, attributes) != STATUS_OK || !HasText(attributes[0]) ||
        !HasText(attributes[1]))
        return STATUS_NONE;
    const CString first = AttributeText(attributes[0]);
    const CString second = AttributeText(attributes[1]);
    SetAttributeText(attributes[0], second);
    SetAttributeText(attributes[1], first);
    return STATUS_OK;
}

// Mirrors the annotation in place about the line through the point along the direction.
int MirrorAnnotation(const SelectionSetName& set, const Point3 point, const Point3 direction) {
    Point3 second = {point[0] + direction[0], point[1] + direction[1], point[2] + direction[2]};
    sds_command(TYPE_STRING, "_.mirror", TYPE_SELSET, &set, TYPE_STRING, "", TYPE_POINT, point, TYPE_POINT,
                second, TYPE_STRING, "Y", TYPE_NONE);
    return STATUS_OK;
}

// Moves the group point `code` of the entity to `target` or by `delta` (when target is null).
int ShiftEntityPoint(const EntityName& entity, int code, const Point3 target, const Point3 delta) {
    ResultBuffer* list = sds_entget(&entity);
    ResultBuffer* node = FindGroup(list, code);
    if (!node) {
        sds_relrb(list);
        return STATUS_ERROR;
    }
    for (int i = 0; i < 3; ++i)
        node->value.point[i] = target ? target[i] : node->value.point[i] + delta[i];
    UpdateEntity(list);
    sds_relrb(list);
    return STATUS_OK;
}

// Puts the reference (and its attributes by the same offset) and the leader's end at the target
// that the cursor gives.
int MoveAnnotation(const ZzbdSettings& settings, const Point3 cursor, const SelectionSetName& set,
                   double offset) {
    Point3 target = {cursor[0], cursor[1], 0};
    if (settings.stretchLeader == 0) {
        target[0] = settings.leftSide == 0 ? cursor[0] + offset : cursor[0] - offset;
        target[1] = settings.aboveSide == 1 ? cursor[1] + offset : cursor[1] - offset;
    }
    ResultBuffer user = {}, world = {};
    user.type = world.type = TYPE_SHORT;
    user.value.integer = 1;
    Point3 worldTarget;
    sds_trans(target, &user, &world, 0, worldTarget);

    EntityName reference;
    if (sds_ssname(&set, 0, &reference) != STATUS_OK)
        return STATUS_ERROR;
    Point3 position = {0, 0, 0};
    ResultBuffer* list = sds_entget(&reference);
    const ResultBuffer* node = FindGroup(list, 10);
    if (!node) {
        sds_relrb(list);
        return STATUS_ERROR;
    }
    CopyPoint(position, node->value.point);
    sds_relrb(list);
    Point3 delta = {worldTarget[0] - position[0], worldTarget[1] - position[1], worldTarget[2] - position[2]};
    if (std::fabs(delta[0]) < kTolerance && std::fabs(delta[1]) < kTolerance &&
        std::fabs(delta[2]) < kTolerance)
        return STATUS_OK;
    if (ShiftEntityPoint(reference, 10, worldTarget, nullptr) != STATUS_OK)
        return STATUS_ERROR;
    EntityName attribute = reference;
    for (int i = 0; i < 2; ++i) {
        EntityName next;
        if (sds_entnext(&attribute, &next) != STATUS_OK ||
            ShiftEntityPoint(next, 11, nullptr, delta) != STATUS_OK)
            return STATUS_ERROR;
        attribute = next;
    }
    EntityName leader;
    if (sds_ssname(&set, 1, &leader) != STATUS_OK)
        return STATUS_ERROR;
    return ShiftEntityPoint(leader, 11, worldTarget, nullptr);
}

// Follows the cursor and mirrors the annotation into the cursor's quadrant of the point.
int TrackAnnotationSide(ZzbdSettings& settings, const SelectionSetName& set, const Point3 point,
                        const Point3 cursor, double offset) {
    MoveAnnotation(settings, cursor, set, offset);
    const Point3 vertical = {0, 1000, 0};
    const Point3 horizontal = {1000, 0, 0};
    const int wantLeft = cursor[0] - point[0] > kTolerance ? 0 : 1;
    if (settings.leftSide != wantLeft)
        MirrorAnnotation(set, point, vertical);
    settings.leftSide = wantLeft;
    const int wantAbove = cursor[1] - point[1] > kTolerance ? 1 : 0;
    if (settings.aboveSide != wantAbove) {
        SwapAttributeTexts(set);
        MirrorAnnotation(set, point, horizontal);
    }
    settings.aboveSide = wantAbove;
    return STATUS_OK;
}

// Adds or erases the cross (members 2 and 3) to match the wanted state.
void ToggleCrossMark(int wanted, SelectionSetName& set, const Point3 point, double halfLength) {
    int32_t length = 0;
    sds_sslength(&set, &length);
    if (wanted == 1 && length == 2) {
        DrawCross("LINE", point, halfLength, set);
    } else if (wanted != 1 && length == 4) {
        EntityName first, second;
        sds_ssname(&set, 2, &first);
        sds_ssname(&set, 3, &second);
        sds_ssdel(&first, &set);
        sds_ssdel(&second, &set);
        sds_command(TYPE_STRING, "ERASE", TYPE_ENAME, &first, TYPE_ENAME, &second, TYPE_STRING, "",
                    TYPE_NONE);
    }
}

// The two texts of the annotation for the point: "X="/"Y=" or "A="/"B=" with the values in the
// chosen system, unit, convention and order. A world value is taken from a converted copy.
void MakeCoordinateTexts(const ZzbdSettings& settings, const Point3 point, CString& upper, CString& lower) {
    Point3 values = {point[0], point[1], point[2]};
    if (settings.userCoords == 0) {
        ResultBuffer user = {}, world = {};
        user.type = world.type = TYPE_SHORT;
        user.value.integer = 1;
        sds_trans(point, &user, &world, 0, values);
    }
    upper = settings.abLabels == 0 ? "X=" : "A=";
    lower = settings.abLabels == 0 ? "Y=" : "B=";
    const double factor = settings.millimetres == 0 ? 0.001 : 1.0;
    char x[SDS_MAX_ANSWER], y[SDS_MAX_ANSWER];
    sds_rtos(factor * values[0], 2, settings.precision, x);
    sds_rtos(factor * values[1], 2, settings.precision, y);
    upper += settings.ordinaryCoords == 1 ? x : y;
    lower += settings.ordinaryCoords == 1 ? y : x;
    if (settings.xaBelow == 1)
        std::swap(upper, lower);
}

// Brings the attribute texts and the cross up to date with the options.
int RefreshAnnotation(const ZzbdSettings& settings, SelectionSetName& set, const Point3 point,
                      double halfLength) {
    CString upper, lower;
    MakeCoordinateTexts(settings, point, upper, lower);
    EntityName reference, attributes[2];
    if (ReferenceAndAttributes(set, reference, attributes) != STATUS_OK)
        return STATUS_NONE;
    const bool above = settings.aboveSide == 1;
    SetAttributeText(attributes[0], above ? lower : upper);
    SetAttributeText(attributes[1], above ? upper : lower);
    ResultBuffer* redraw = sds_newrb(-1);
    redraw->value.name = reference;
    sds_entmod(redraw);
    sds_entupd(&reference);
    sds_relrb(redraw);
    ToggleCrossMark(settings.crossMark, set, point, halfLength);
    return STATUS_OK;
}

// Enter, space and Q open the options dialog; other keys do nothing.
int OnSideStepKey(ZzbdSettings& settings, SelectionSetName& set, const ResultBuffer& event,
                  const Point3 point, double halfLength) {
    const int key = event.value.integer;
    if (key == 13 || key == 32 || key == 'Q' || key == 'q') {
        EditZzbdSettings(settings);
        RefreshAnnotation(settings, set, point, halfLength);
    }
    return STATUS_OK;
}

// The side step: the annotation follows the cursor until a pick. STATUS_OK, or STATUS_CANCEL on
// Escape.
int ChooseAnnotationSide(ZzbdSettings& settings, SelectionSetName& set, const Point3 point, double halfLength,
                         double offset) {
    sds_printf("%s", (LPCTSTR)Text(IDS_ZZBD_SIDE_PROMPT));
    for (;;) {
        int type = 0;
        ResultBuffer event = {};
        if (sds_grread(1, &type, &event) == STATUS_CANCEL)
            return STATUS_CANCEL;
        switch (type) {
        case 2:
            OnSideStepKey(settings, set, event, point, halfLength);
            break;
        case 3:
            return STATUS_OK;
        case 5:
            TrackAnnotationSide(settings, set, point, event.value.point, offset);
            break;
        case 11:
            RefreshAnnotation(settings, set, point, halfLength);
            break;
        default:
            break;
        }
    }
}

int AttributesToTexts(const EntityName& reference, SelectionSetName& set);
int ExplodeIntoSet(const EntityName& reference, SelectionSetName& set);

// Inserts the coordinate block with the two texts as attribute values. STATUS_OK with the new
// reference, or STATUS_ERROR when no new reference came of it.
int InsertCoordinateBlock(const CString& blockPath, const Point3 at, double scale, const CString& upper,
                          const CString& lower, EntityName& reference) {
    EntityName before = {};
    const bool hadLast = sds_entlast(&before) == STATUS_OK;
    const int attreq = GetSysVarInt("attreq");
    const int expert = GetSysVarInt("expert");
    SetSysVarInt("attreq", 1);
    SetSysVarInt("expert", 2);
    sds_command(TYPE_STRING, "_.insert", TYPE_STRING, (LPCTSTR)blockPath, TYPE_POINT, at, TYPE_REAL, scale,
                TYPE_REAL, scale, TYPE_STRING, "0", TYPE_STRING, (LPCTSTR)upper, TYPE_STRING, (LPCTSTR)lower,
                TYPE_NONE);
    SetSysVarInt("expert", static_cast<short>(expert));
    SetSysVarInt("attreq", static_cast<short>(attreq));
    if (sds_entlast(&reference) != STATUS_OK || (hadLast && SameEntity(before, reference)) ||
        !IsOfType(reference, "INSERT")) {
        sds_printf(Text(IDS_ZZBD_NO_BLOCK), (LPCTSTR)blockPath);
        return STATUS_ERROR;
    }
    return STATUS_OK;
}

// One annotation of the point. STATUS_OK; STATUS_CANCEL when the side step was cancelled (the
// annotation is still finished); STATUS_ERROR when the block could not be inserted (nothing made).
int AnnotatePoint(ZzbdSettings& settings, SelectionSetName& set, const Point3 point, Point3 lastPoint,
                  const AnnotationSizes& sizes, const CString& blockPath) {
    CString upper, lower;
    MakeCoordinateTexts(settings, point, upper, lower);
    const Point3 at = {point[0] + sizes.offset, point[1] - sizes.offset, 0};
    EntityName reference;
    if (InsertCoordinateBlock(blockPath, at, sizes.scale, upper, lower, reference) != STATUS_OK)
        return STATUS_ERROR;
    sds_ssadd(&reference, &set, &set);
    DrawLineIntoSet("line", point, at, set);
    if (settings.crossMark == 1)
        DrawCross("line", point, sizes.crossHalf, set);
    int status = STATUS_OK;
    if (settings.mouseDirection == 1) {
        settings.leftSide = 0;
        settings.aboveSide = 0;
        if (ChooseAnnotationSide(settings, set, point, sizes.crossHalf, sizes.offset) == STATUS_CANCEL)
            status = STATUS_CANCEL;
    }
    CopyPoint(lastPoint, point);
    sds_ssdel(&reference, &set);
    AttributesToTexts(reference, set);
    ExplodeIntoSet(reference, set);
    sds_command(TYPE_STRING, "-GROUP", TYPE_STRING, "C", TYPE_STRING, "*", TYPE_STRING, "", TYPE_SELSET, &set,
                TYPE_STRING, "", TYPE_NONE);
    return status;
}

void RenewSet(SelectionSetName& set) {
    sds_ssfree(&set);
    sds_ssadd(NULL, NULL, &set);
}

int AttributesToTexts(const EntityName& reference, SelectionSetName& set) {
    if (!IsOfType(reference, "INSERT"))
        return STATUS_NONE;
    EntityName entity = reference, next;
    while (sds_entnext(&entity, &next) == STATUS_OK && !IsOfType(next, "SEQEND")) {
        entity = next;
        if (!IsOfType(entity, "ATTRIB"))
            continue;
        EntityName before = {};
        const bool hadLast = sds_entlast(&before) == STATUS_OK;
        ResultBuffer* attribute = sds_entget(&entity);
        MakeTextFromAttribute(attribute);
        sds_relrb(attribute);
        EntityName made;
        if (sds_entlast(&made) == STATUS_OK && !(hadLast && SameEntity(before, made)))
            sds_ssadd(&made, &set, &set);
    }
    return STATUS_OK;
}

int ExplodeIntoSet(const EntityName& reference, SelectionSetName& set) {
    EntityName entity;
    const bool hadLast = sds_entlast(&entity) == STATUS_OK;
    sds_command(TYPE_STRING, "_.explode", TYPE_ENAME, &reference, TYPE_NONE);
    EntityName next;
    for (int status = hadLast ? sds_entnext(&entity, &next) : sds_entnext(nullptr, &next);
         status == STATUS_OK; status = sds_entnext(&entity, &next)) {
        entity = next;
        if (IsOfType(entity, "ATTDEF"))
            sds_entdel(&entity);
        else
            sds_ssadd(&entity, &set, &set);
    }
    return STATUS_OK;
}

int AskTextScale(CString iniPath, double& scale) {
    return AskSize(iniPath, "DimcoorBl", "1.0", IDS_ZZBD_SCALE, scale);
}

int AskTextHeight(CString iniPath, double& height) {
    return AskSize(iniPath, "DimcoorZg", "3.0", IDS_ZZBD_HEIGHT, height);
}

} // namespace

extern "C" int c_vxzzbd2(ResultBuffer*) {
    CCommandGuard guard;
    SetSysVarInt("mirrtext", 0);
    SetSysVarInt("dimzin", 0);
    SetSysVarInt("attmode", 1);
    SetSysVarInt("attdia", 0);
    CString folder;
    GetSysVarString("exedir", folder);
    const CString iniPath = folder + "vorl.ini";
    const CString blockPath = folder + "dedodeDoz\\_dimzb1.dwg";

    ZzbdSettings settings;
    double scale = 1.0, height = 3.0;
    if (AskTextScale(iniPath, scale) == STATUS_CANCEL || AskTextHeight(iniPath, height) == STATUS_CANCEL)
        return STATUS_CANCEL;
    ReadZzbdSettings(iniPath, settings);
    const AnnotationSizes sizes = {height * 100 / 3, height * 750 / 3, height * scale / 3};

    const CString later = Text(IDS_ZZBD_POINT_PROMPT);
    const CString first = Text(IDS_ZZBD_FIRST_POINT_PROMPT);
    SelectionSetName set;
    sds_ssadd(NULL, NULL, &set);
    Point3 lastPoint = {0, 0, 0};
    for (bool running = true; running;) {
        int32_t length = 0;
        sds_sslength(&set, &length);
        sds_initget(0, "Q");
        Point3 point;
        int status = sds_getpoint(NULL, length > 0 ? later : first, point);
        if (status == STATUS_OK) {
            RenewSet(set);
            running = AnnotatePoint(settings, set, point, lastPoint, sizes, blockPath) == STATUS_OK;
        } else if (status == STATUS_KEYWORD) {
            char keyword[SDS_MAX_ANSWER] = "";
            sds_getinput(keyword);
            if (std::strcmp(keyword, "Q") != 0)
                continue;
            EditZzbdSettings(settings);
            if (length > 0) {
                sds_command(TYPE_STRING, "ERASE", TYPE_SELSET, &set, TYPE_STRING, "", TYPE_NONE);
                RenewSet(set);
                const Point3 again = {lastPoint[0], lastPoint[1], lastPoint[2]};
                running = AnnotatePoint(settings, set, again, lastPoint, sizes, blockPath) == STATUS_OK;
            }
        } else {
            running = false;
        }
    }
    WriteZzbdSettings(iniPath, settings);
    sds_ssfree(&set);
    return STATUS_OK;
}
