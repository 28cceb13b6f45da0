// HZCF and WZDD: texts cut apart where they were drawn, into one text per character or into two
// at a picked point. Places along the baseline are measured with the host's text box: a piece
// begins where the advance of the text before it ends.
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

const double kQuarterTurn = 1.5707963267948966;

// The x extent of the box of the text's list with group 1 set to content.
double BoxWidthOf(ResultBuffer* list, ResultBuffer* contents, std::string_view content) {
    SetNodeText(contents, content);
    Point3 lower = {0, 0, 0}, upper = {0, 0, 0};
    sds_textbox(list, lower, upper);
    return std::fabs(upper[0] - lower[0]);
}

// The x of the upper-right corner of the list's box as it stands.
double BoxRight(const ResultBuffer* list) {
    Point3 lower = {0, 0, 0}, upper = {0, 0, 0};
    sds_textbox(list, lower, upper);
    return upper[0];
}

// The justification: group 72 (0 without one), -1 for a left text placed by a vertical alignment.
int Justification(const ResultBuffer* list) {
    const ResultBuffer* horizontal = FindGroup(list, 72);
    const ResultBuffer* vertical = FindGroup(list, 73);
    int value = horizontal ? horizontal->value.integer : 0;
    if (value == 0 && vertical && vertical->value.integer != 0)
        return -1;
    return value;
}

bool IsCentred(int justification) { return justification == 1 || justification == 4; }
bool IsRightEnded(int justification) {
    return justification == 2 || justification == 3 || justification == 5;
}

double RotationOf(const ResultBuffer* list) {
    const ResultBuffer* node = FindGroup(list, 50);
    return node ? node->value.real : 0.0;
}

} // namespace

double PointLineDistance(const Point3 p, const Point3 a, const Point3 b) {
    double dx = b[0] - a[0], dy = b[1] - a[1];
    if (std::fabs(dx) <= 1e-5 && std::fabs(dy) <= 1e-5)
        return 0.0;
    return ((p[0] - a[0]) * dy - (p[1] - a[1]) * dx) / std::sqrt(dx * dx + dy * dy);
}

int MeasureTextAdvance(ResultBuffer* list, std::string_view text, double& advance) {
    advance = 0.0;
    ResultBuffer* contents = FindGroup(list, 1);
    if (!contents)
        return STATUS_ERROR;
    if (text.empty()) {
        SetNodeText(contents, text);
        return STATUS_OK;
    }
    // The trailing space of the last character: its box before a probe letter less its box after one.
    std::string last(text.substr(LastCharStart(text)));
    double k = BoxWidthOf(list, contents, last + "H") - BoxWidthOf(list, contents, "H" + last);
    if (std::fabs(k) <= 0.0001)
        k = 0.0;
    advance = BoxWidthOf(list, contents, text) + k;
    return STATUS_OK;
}

int PlaceTextPieces(ResultBuffer* list, std::size_t start, long length) {
    ResultBuffer* start10 = FindGroup(list, 10);
    if (!start10 || !FindGroup(list, 1))
        return STATUS_ERROR;
    const std::string text(GroupText(list, 1));
    const std::size_t size = text.size();
    Point3 p10 = {0, 0, 0}, p11 = {0, 0, 0};
    CopyPoint(p10, start10->value.point);
    ResultBuffer* alignment = FindGroup(list, 11);
    if (alignment)
        CopyPoint(p11, alignment->value.point);
    const double rotation = RotationOf(list);
    const int justification = Justification(list);
    double whole = 0;
    MeasureTextAdvance(list, text, whole);
    std::size_t pieceLength = length < 0 ? CharLengthAt(text, 0) : static_cast<std::size_t>(length);
    while (start < size) {
        double rest = 0, piece = 0;
        MeasureTextAdvance(list, std::string_view(text).substr(start), rest);
        double along = whole - rest;
        sds_polar(p10, rotation, along, start10->value.point);
        MeasureTextAdvance(list, std::string_view(text).substr(start, pieceLength), piece);
        if (alignment) {
            if (justification == -1)
                sds_polar(p11, rotation, along, alignment->value.point);
            else if (IsCentred(justification))
                sds_polar(p11, rotation, along + piece / 2 - whole / 2, alignment->value.point);
            else if (IsRightEnded(justification))
                sds_polar(p11, rotation, piece - rest, alignment->value.point);
        }
        start += pieceLength;
        pieceLength = CharLengthAt(text, start);
        sds_entmake(list);
    }
    return STATUS_OK;
}

int C_hzcf(ResultBuffer*) {
    CCommandGuard guard;
    sds_printf("%s", (LPCTSTR)TextOf(IDS_SPLIT_SELECT));
    SelectionSetName set = {};
    int status = SelectOfType("text", set);
    if (status != STATUS_OK) {
        sds_ssfree(&set);
        return status;
    }
    ForEachInSet(set, [](const EntityName& entity) {
        ResultBuffer* list = sds_entget(&entity);
        // The pieces come only once the text is gone, so a text the host keeps is never doubled.
        if (list && sds_entdel(&entity) == STATUS_OK)
            PlaceTextPieces(list, 0, -1);
        sds_relrb(list);
    });
    sds_ssfree(&set);
    return STATUS_OK;
}

namespace {

// The pick of a TEXT; STATUS_OK, or how the user ended the pick.
int PickText(EntityName& entity) {
    Point3 picked = {0, 0, 0};
    for (;;) {
        int status = sds_entsel(TextOf(IDS_BREAK_PICK), &entity, picked);
        if (status == STATUS_ERROR) {
            if (GetSysVarInt("ERRNO") == 52)
                return STATUS_ERROR;
            continue;
        }
        if (status != STATUS_OK)
            return status;
        CString type;
        if (GetEntityType(&entity, type) == STATUS_OK && type.CompareNoCase("TEXT") == 0)
            return STATUS_OK;
    }
}

// How far along the text's baseline from its point 10 the pick (in the user's system) lies.
double DistanceAlongBaseline(const ResultBuffer* list, const Point3 picked) {
    ResultBuffer ucs = {}, own = {};
    ucs.type = TYPE_SHORT;
    ucs.value.integer = 1;
    own.type = TYPE_POINT3D;
    own.value.point[2] = 1;
    if (const ResultBuffer* extrusion = FindGroup(list, 210))
        CopyPoint(own.value.point, extrusion->value.point);
    Point3 onPlane = {0, 0, 0}, across = {0, 0, 0};
    sds_trans(picked, &ucs, &own, 0, onPlane);
    double rotation = RotationOf(list);
    sds_polar(onPlane, rotation - kQuarterTurn, 10.0, across);
    return PointLineDistance(FindGroup(list, 10)->value.point, onPlane, across);
}

// The byte count of the text's first part: the character boundary nearest to dist (the text's size
// or more when the pick lies beyond its end). Leaves that part in group 1.
std::size_t BreakIndex(ResultBuffer* list, ResultBuffer* contents, const std::string& text, double dist) {
    const std::size_t size = text.size();
    std::size_t n = CharLengthAt(text, 0), taken = n;
    double previous = 0, current = 0;
    for (;;) {
        SetNodeText(contents, std::string_view(text).substr(0, std::min(n, size)));
        previous = current;
        current = BoxRight(list);
        if (dist <= current)
            break;
        taken = CharLengthAt(text, n);
        n += taken;
        if (n > size)
            break;
    }
    if ((current + previous) * 0.5 > dist) {
        n = n > taken ? n - taken : 0;
        SetNodeText(contents, std::string_view(text).substr(0, std::min(n, size)));
    }
    return n;
}

void BreakTextAt(ResultBuffer* list, double dist) {
    ResultBuffer* contents = FindGroup(list, 1);
    const std::string text(GroupText(list, 1));
    const double rotation = RotationOf(list);
    const double wholeRight = BoxRight(list);
    const std::size_t n = BreakIndex(list, contents, text, dist);
    if (n >= text.size())
        return;
    // The first part keeps its place: an alignment point at its right or middle moves back.
    double firstRight = BoxRight(list);
    ResultBuffer* alignment = FindGroup(list, 11);
    Point3 p11 = {0, 0, 0};
    if (alignment) {
        CopyPoint(p11, alignment->value.point);
        int justification = Justification(list);
        if (IsCentred(justification))
            sds_polar(p11, rotation, (firstRight - wholeRight) / 2, alignment->value.point);
        else if (IsRightEnded(justification))
            sds_polar(p11, rotation, firstRight - wholeRight, alignment->value.point);
    }
    if (sds_entmod(list) != STATUS_OK)
        return;
    if (alignment)
        CopyPoint(alignment->value.point, p11);
    SetNodeText(contents, text);
    PlaceTextPieces(list, n, static_cast<long>(text.size() - n));
}

} // namespace

int C_wzdd(ResultBuffer*) {
    CCommandGuard guard;
    EntityName entity = {};
    int status = PickText(entity);
    if (status != STATUS_OK)
        return status;
    sds_redraw(&entity, 3);
    ResultBuffer* list = sds_entget(&entity);
    const ResultBuffer* start = FindGroup(list, 10);
    Point3 picked = {0, 0, 0};
    status = sds_getpoint(start ? start->value.point : nullptr, TextOf(IDS_BREAK_POINT), picked);
    sds_relrb(list);
    if (status != STATUS_OK) {
        sds_redraw(&entity, 4);
        return status;
    }
    list = sds_entget(&entity);
    if (list && FindGroup(list, 1) && FindGroup(list, 10))
        BreakTextAt(list, DistanceAlongBaseline(list, picked));
    sds_redraw(&entity, 4);
    sds_relrb(list);
    return STATUS_OK;
}
