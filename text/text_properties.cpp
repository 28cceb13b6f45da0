// CHGSTY, CHGTXT, TXTHEI, TXTWID, TXTANG, TXTPOS: one property of texts each: the current style,
// a replaced string, the height, the width factor, the rotation and the position.
#include "text_edit.h"
#include "text_edit_resources.h"
#include "text_selection.h"

#include <toolbelt/command_guard.h>
#include <toolbelt/command_table.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/sysvars.h>

#include <string>

namespace {

// Each command settles a value, selects TEXT objects and writes the value into one group of each
// entity list; CHGSTY picks texts singly, CHGTXT selects before asking, and TXTPOS drives the
// host's move command instead of editing a list. An edit follows a fixed cycle: sds_entget, change
// the node in place, sds_entmod, sds_relrb. The width and angle defaults come from a temporary
// text that the host creates and this code reads and deletes. Selection sets are freed on failure
// and cancel as well.
const double kPi = 3.14159265358979323846;

// Sets the real group of each text of the set and writes it back.
void SetRealGroupOfTexts(const SelectionSetName& set, int code, double value) {
    ForEachInSet(set, [&](const EntityName& entity) {
        ResultBuffer* list = sds_entget(&entity);
        // A list without this group is not written back, but it is still released below.
        if (ResultBuffer* node = FindGroup(list, code)) {
            node->value.real = value;
            sds_entmod(list);
        }
        sds_relrb(list);
    });
}

// Selects texts with the prompt and sets the group of each to the value; the selection's status
// when it fails.
int ApplyToSelectedTexts(unsigned prompt, int code, double value) {
    sds_printf("%s", (LPCTSTR)TextOf(prompt));
    SelectionSetName set = {};
    int status = SelectOfType("TEXT", set);
    if (status == STATUS_OK)
        SetRealGroupOfTexts(set, code, value);
    sds_ssfree(&set);
    return status == STATUS_OK ? STATUS_OK : status;
}

// Every occurrence of `from` in text replaced by `to`, left to right without overlap, the search
// stepping over whole code page 936 characters; the number replaced.
int ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    std::string result;
    int replaced = 0;
    // `from` must not be empty: an empty string matches at every position without moving i, so the
    // loop would not end. C_chgtxt keeps asking until it has one. Inserted text is not searched
    // again, so replacing "a" by "aa" ends; "aa" replaced by "b" in "aaa" gives "ba" and a count
    // of 1.
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, from.size(), from) == 0) {
            result += to;
            i += from.size();
            ++replaced;
        } else {
            // The second byte of a two-byte character can equal an ASCII letter or a backslash, so
            // stepping by single bytes could match inside a character and split it.
            std::size_t length = CharLengthAt(text, i);
            result.append(text, i, length);
            i += length;
        }
    }
    if (replaced > 0)
        text = std::move(result);
    return replaced;
}

// The host's text command run with the current settings at the origin: the probe's list when it
// made a new text (the probe is deleted), else nothing.
ResultBuffer* ReadProbeText() {
    // The newest entity is remembered first because the command can report success without adding
    // a text; an unchanged newest entity means there is no probe to read or delete.
    EntityName before = NewestEntity();
    if (sds_command(TYPE_STRING, "_.text", TYPE_STRING, "0,0,0", TYPE_STRING, "", TYPE_STRING, "",
                    TYPE_STRING, " ", 0) != STATUS_OK)
        return nullptr;
    EntityName after = {};
    if (sds_entlast(&after) != STATUS_OK || SameEntity(before, after))
        return nullptr;
    // The list is read before the entity is deleted, and stays valid afterwards. The caller owns
    // it and must release it.
    ResultBuffer* list = sds_entget(&after);
    sds_entdel(&after);
    return list;
}

double ProbeReal(int code, double fallback) {
    ResultBuffer* probe = ReadProbeText();
    const ResultBuffer* node = FindGroup(probe, code);
    // The value is copied out before the release, since node points into the probe's list.
    double value = node ? node->value.real : fallback;
    sds_relrb(probe);
    return value;
}

} // namespace

// Accepts digits with an optional "@" in front, after trimming white space; a blank answer also
// passes. "45" and "@15" are accepted, while "-30" and "45.5" are refused because of the sign and
// the point.
bool IsAngleText(std::string text) {
    std::size_t first = text.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos)
        return true;
    std::size_t last = text.find_last_not_of(" \t\r\n\f\v");
    text = text.substr(first, last - first + 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= '0' && c <= '9')
            continue;
        if (i == 0 && c == '@')
            continue;
        return false;
    }
    return true;
}

int C_chgsty(ResultBuffer*) {
    CCommandGuard guard;
    CString style;
    GetSysVarString("textstyle", style);
    CSysVarIntScope blips("blipmode", 0);
    EntityName entity = {};
    Point3 picked = {0, 0, 0};
    // The first pick that does not return an entity ends the command, whether by Enter, a miss or
    // Escape. Texts picked earlier keep the style already written.
    while (sds_entsel(TextOf(IDS_STYLE_PICK), &entity, picked) == STATUS_OK) {
        ResultBuffer* list = sds_entget(&entity);
        if (ResultBuffer* node = FindGroup(list, 7)) {
            SetNodeText(node, (LPCTSTR)style);
            sds_entmod(list);
        }
        sds_relrb(list);
    }
    return STATUS_OK;
}

int C_chgtxt(ResultBuffer*) {
    CCommandGuard guard;
    sds_printf("%s", (LPCTSTR)TextOf(IDS_REPLACE_SELECT));
    SelectionSetName set = {};
    int status = SelectOfType("TEXT", set);
    if (status != STATUS_OK) {
        sds_ssfree(&set);
        return status;
    }
    char from[SDS_MAX_ANSWER] = "", to[SDS_MAX_ANSWER] = "";
    for (;;) {
        // The 1 lets the answer contain spaces, so Space does not end the input.
        if (sds_getstring(1, TextOf(IDS_REPLACE_OLD), from) == STATUS_CANCEL) {
            sds_ssfree(&set);
            return STATUS_CANCEL;
        }
        if (from[0] != '\0')
            break;
        sds_printf("%s", (LPCTSTR)TextOf(IDS_REPLACE_INVALID));
    }
    // An empty replacement is accepted and deletes the occurrences.
    if (sds_getstring(1, TextOf(IDS_REPLACE_NEW), to) == STATUS_CANCEL) {
        sds_ssfree(&set);
        return STATUS_CANCEL;
    }
    long changed = 0;
    ForEachInSet(set, [&](const EntityName& entity) {
        ResultBuffer* list = sds_entget(&entity);
        ResultBuffer* node = FindGroup(list, 1);
        if (node && node->value.string) {
            std::string text = node->value.string;
            // Texts without a match are not written. The count is of texts the host accepted, not
            // of occurrences: three hits in one text add 1.
            if (ReplaceAll(text, from, to) > 0) {
                SetNodeText(node, text);
                if (sds_entmod(list) == STATUS_OK)
                    ++changed;
            }
        }
        sds_relrb(list);
    });
    CString report;
    report.Format(TextOf(IDS_REPLACE_COUNT), changed);
    sds_printf("%s", (LPCTSTR)report);
    sds_ssfree(&set);
    return STATUS_OK;
}

int C_TxtHei(ResultBuffer*) {
    CCommandGuard guard;
    double height = GetSysVarReal("TEXTSIZE");
    // 6 combines bits 2 and 4, so the host refuses zero and negative heights in the next request.
    // Enter is still allowed and keeps the TEXTSIZE value.
    sds_initget(6, nullptr);
    double given = 0;
    int status = sds_getreal(FormatText(IDS_HEIGHT_ASK, height), &given);
    if (status == STATUS_CANCEL)
        return STATUS_CANCEL;
    if (status == STATUS_OK)
        height = given;
    return ApplyToSelectedTexts(IDS_HEIGHT_SELECT, 40, height);
}

int C_TxtWid(ResultBuffer*) {
    CCommandGuard guard;
    // 0.7 is offered only when the probe gives no group 41. The probe runs before the prompt
    // because its value is shown there as the default.
    double factor = ProbeReal(41, 0.7);
    double given = 0;
    int status = sds_getreal(FormatText(IDS_WIDTH_ASK, factor), &given);
    if (status == STATUS_CANCEL)
        return STATUS_CANCEL;
    if (status == STATUS_OK)
        factor = given;
    return ApplyToSelectedTexts(IDS_WIDTH_SELECT, 41, factor);
}

int C_TxtAng(ResultBuffer*) {
    CCommandGuard guard;
    double angle = ProbeReal(50, 0.0);
    bool relative = false;
    // Group 50 is in radians, the prompt in degrees: 1.5708 is shown as about 90.
    CString prompt = FormatText(IDS_ANGLE_ASK, angle * 180 / kPi);
    for (;;) {
        char answer[1024] = "";
        int status = sds_getstring(0, prompt, answer);
        if (status == STATUS_CANCEL)
            return STATUS_CANCEL;
        if (status != STATUS_OK || !IsAngleText(answer))
            continue;
        std::string text = answer;
        std::size_t first = text.find_first_not_of(" \t\r\n\f\v");
        // A blank answer keeps the probe's angle as an absolute one.
        if (first == std::string::npos)
            break;
        text.erase(0, first);
        // The "@" marks a relative turn and is removed before the conversion, which expects a
        // plain angle.
        if (text[0] == '@') {
            relative = true;
            text.erase(0, 1);
        }
        double typed = 0;
        // Mode 0 reads decimal degrees and yields radians, so "45" becomes about 0.7854.
        if (sds_angtof(text.c_str(), 0, &typed) == STATUS_OK)
            angle = typed;
        break;
    }
    sds_printf("%s", (LPCTSTR)TextOf(IDS_ANGLE_SELECT));
    SelectionSetName set = {};
    int status = SelectOfType("TEXT", set);
    if (status == STATUS_OK)
        ForEachInSet(set, [&](const EntityName& entity) {
            ResultBuffer* list = sds_entget(&entity);
            if (ResultBuffer* node = FindGroup(list, 50)) {
                // With "@15" a text at 30 degrees goes to 45. The sum is written without reducing
                // it to one full turn.
                node->value.real = relative ? node->value.real + angle : angle;
                sds_entmod(list);
            }
            sds_relrb(list);
        });
    sds_ssfree(&set);
    return status;
}

int C_TxtPos(ResultBuffer*) {
    CCommandGuard guard;
    sds_printf("%s", (LPCTSTR)TextOf(IDS_POSITION_SELECT));
    SelectionSetName set = {};
    int status = SelectOfType("TEXT", set);
    if (status == STATUS_OK) {
        // As a coordinate system for sds_trans, the short 1 means the current user system.
        ResultBuffer ucs = {};
        ucs.type = TYPE_SHORT;
        ucs.value.integer = 1;
        ForEachInSet(set, [&](const EntityName& entity) {
            ResultBuffer* list = sds_entget(&entity);
            const ResultBuffer* start = FindGroup(list, 10);
            if (start) {
                // Group 10 of a TEXT is in its own system; the move command reads the user's.
                const ResultBuffer* extrusion = FindGroup(list, 210);
                // An extrusion vector names the entity's own system to sds_trans. Without group
                // 210 it stays 0,0,1, the default direction.
                ResultBuffer own = {};
                own.type = TYPE_POINT3D;
                own.value.point[2] = 1;
                if (extrusion)
                    CopyPoint(own.value.point, extrusion->value.point);
                Point3 base = {0, 0, 0};
                // The 0 converts start as a point, not as a displacement.
                sds_trans(start->value.point, &own, &ucs, 0, base);
                sds_printf("%s", (LPCTSTR)TextOf(IDS_POSITION_ASK));
                // The empty string ends the object selection, base is the first point, and the
                // backslash pauses for the user to give the second. Each text gets its own move,
                // in the order of the set.
                sds_command(TYPE_STRING, "move", TYPE_ENAME, &entity, TYPE_STRING, "", TYPE_POINT, base,
                            TYPE_STRING, "\\", 0);
            }
            sds_relrb(list);
        });
    }
    sds_ssfree(&set);
    return status;
}
