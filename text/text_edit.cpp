/*
 * Steps through code page 936 text by character, selects entities by type and places single-line
 * texts in the drawing. PlaceText first looks up the current style's fixed height, which decides
 * the items sent to the text command. A lone backslash goes instead to MakeTextDirectly, which
 * builds the entity from groups. Result buffer lists fetched or built here are released in the
 * same function, after the last read from them.
 */
#include "text_edit.h"

#include "text_selection.h"

#include <toolbelt/list_helpers.h>
#include <toolbelt/sysvars.h>

#include <cstring>

namespace {

const double kPi = 3.14159265358979323846;

} // namespace

std::size_t CharLengthAt(std::string_view text, std::size_t index) {
    // Never 0, even past the end, so a loop that advances by the result always moves on.
    if (index >= text.size())
        return 1;
    if (static_cast<unsigned char>(text[index]) < 0x80 || index + 1 >= text.size())
        return 1;
    return 2;
}

// Searching from the back would fail, as a second byte can be below 0x80: for 0x41 0x81 0x5C the
// starts are 0 and 1, and the result is 1, not 2.
std::size_t LastCharStart(std::string_view text) {
    std::size_t start = text.size();
    for (std::size_t i = 0; i < text.size(); i += CharLengthAt(text, i))
        start = i;
    return start;
}

int SelectOfType(const char* type, SelectionSetName& set) {
    ResultBuffer* filter = sds_buildlist(TYPE_GROUP0, type, 0);
    int status = sds_ssget(nullptr, nullptr, nullptr, filter, &set);
    sds_relrb(filter);
    return status;
}

// The string must hold exactly one conversion for a double: "<%.4f>" with 2.5 gives "<2.5000>".
CString FormatText(unsigned id, double value) {
    CString text;
    text.Format(TextOf(id), value);
    return text;
}

EntityName NewestEntity() {
    EntityName last = {};
    if (sds_entlast(&last) != STATUS_OK)
        return EntityName{};
    return last;
}

namespace {

// The current text style's fixed height, 0 when it has none.
double FixedStyleHeight() {
    CString style;
    GetSysVarString("TEXTSTYLE", style);
    ResultBuffer* record = sds_tblsearch("STYLE", style, 0);
    const ResultBuffer* height = FindGroup(record, 40);
    // Copied out before the record is released, since height points into it.
    double fixed = height ? height->value.real : 0.0;
    sds_relrb(record);
    return fixed > 0 ? fixed : 0.0;
}

// A text made directly with the groups the text command gives it: for contents the command would
// read as its pause mark.
void MakeTextDirectly(const Point3 at, double height, double degrees, std::string_view content,
                      bool centred) {
    ResultBuffer ucs = {}, world = {};
    ucs.type = TYPE_SHORT;
    ucs.value.integer = 1;
    world.type = TYPE_SHORT;
    world.value.integer = 0;
    Point3 point = {0, 0, 0};
    // From the user's system (1) to the world system (0), because sds_entmake does not read points
    // in the user's system as the command does.
    sds_trans(at, &ucs, &world, 0, point);
    CString style, layer;
    GetSysVarString("TEXTSTYLE", style);
    GetSysVarString("CLAYER", layer);
    std::string text(content);
    // Group 50 is in radians: 90 degrees become about 1.5708.
    ResultBuffer* list = sds_buildlist(TYPE_GROUP0, "TEXT", 8, (LPCTSTR)layer, 10, point, 40, height, 50,
                                       degrees * kPi / 180, 1, text.c_str(), 7, (LPCTSTR)style, 0);
    if (centred) {
        ResultBuffer* last = list;
        while (last->next)
            last = last->next;
        // Centring needs group 72 and the alignment point in group 11. Linked to the tail, they
        // are released with the rest of the list.
        last->next = sds_buildlist(72, 1, 11, point, 0);
    }
    sds_entmake(list);
    sds_relrb(list);
}

} // namespace

void PlaceText(const Point3 at, int pointType, double height, double degrees, std::string_view content,
               bool centred) {
    const double fixed = FixedStyleHeight();
    if (content == "\\") {
        MakeTextDirectly(at, fixed > 0 ? fixed : height, degrees, content, centred);
        return;
    }
    std::string text(content);
    // For a style of fixed height the command asks for no height; sending one would make it the
    // rotation and shift the later items.
    if (centred && fixed > 0)
        sds_command(TYPE_STRING, "text", TYPE_STRING, "j", TYPE_STRING, "c", pointType, at, TYPE_REAL,
                    degrees, TYPE_STRING, text.c_str(), 0);
    else if (centred)
        sds_command(TYPE_STRING, "text", TYPE_STRING, "j", TYPE_STRING, "c", pointType, at, TYPE_REAL, height,
                    TYPE_REAL, degrees, TYPE_STRING, text.c_str(), 0);
    else if (fixed > 0)
        sds_command(TYPE_STRING, "_.text", pointType, at, TYPE_REAL, degrees, TYPE_STRING, text.c_str(),
                    TYPE_NONE);
    else
        sds_command(TYPE_STRING, "_.text", pointType, at, TYPE_REAL, height, TYPE_REAL, degrees, TYPE_STRING,
                    text.c_str(), TYPE_NONE);
}
