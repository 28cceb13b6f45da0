// The array option of COPYM: copies in rows and columns in a temporary UCS whose origin is the base
// point and whose X axis runs at the angle the user gives. Pick places each element by hand on a snap
// grid of one cell; Measure fills the area up to a far corner at the spacing of one cell; Divide
// splits the area up to a far corner into columns and rows. Each mode is one undo group.
#include "copy_multiple.h"
#include "draw_strings.h"
#include "draw_support.h"

#include <toolbelt/list_helpers.h>
#include <toolbelt/sysvars.h>

#include <cmath>

namespace {

constexpr double kHalfPi = 1.5707963267948966;

void RestoreUcs() { sds_command(TYPE_STRING, "_.ucs", TYPE_STRING, "_prev", 0); }

void SetSnapAndGrid(short on) {
    SetSysVarInt("snapmode", on);
    SetSysVarInt("gridmode", on);
}

// Asks for the array's angle from p0; the point one unit along it in `along` (angle 0 unless a value
// was given). STATUS_CANCEL when the prompt was cancelled, else STATUS_OK.
int AskArrayAngle(const Point3 p0, unsigned promptId, Point3 along) {
    double angle = 0.0;
    int status = sds_getangle(p0, DrawText(promptId), &angle);
    if (status == STATUS_CANCEL)
        return STATUS_CANCEL;
    sds_polar(p0, status == STATUS_OK ? angle : 0.0, 1.0, along);
    return STATUS_OK;
}

// Sets the UCS with its origin at p0 and its X axis towards p1; p0 becomes the array's origin in it.
void SetArrayUcs(Point3 p0, const Point3 p1) {
    Point3 p2;
    sds_polar(p0, sds_angle(p0, p1) + kHalfPi, 1.0, p2);
    Point3 world[3], sent[3];
    const double* points[3] = {p0, p1, p2};
    for (int i = 0; i < 3; ++i) {
        UcsToWcs(points[i], world[i]);
        WcsToUcs(world[i], sent[i]);
    }
    sds_command(TYPE_STRING, "_.ucs", TYPE_STRING, "_3p", TYPE_POINT, sent[0], TYPE_POINT, sent[1],
                TYPE_POINT, sent[2], 0);
    WcsToUcs(world[0], p0);
}

// The other corner of a rectangle the user drags from `first` with the host's RECTANG. A corner
// sharing x or y with the first is refused and asked again. STATUS_CANCEL when the pause was cancelled.
int PickArrayCorner(const Point3 first, unsigned promptId, int check, Point3 other) {
    for (;;) {
        EntityName before = {}, after = {};
        sds_entlast(&before);
        sds_command(TYPE_STRING, "_.rectang", TYPE_POINT, first, 0);
        sds_prompt(DrawText(promptId));
        if (sds_command(TYPE_STRING, "\\", 0) == STATUS_CANCEL)
            return STATUS_CANCEL;
        GetSysVarPoint("lastpoint", other);
        if (sds_entlast(&after) != STATUS_OK ||
            (after.word[0] == before.word[0] && after.word[1] == before.word[1]))
            continue;
        sds_entdel(&after);
        if (!check)
            return STATUS_OK;
        if (other[0] == first[0]) {
            sds_prompt(DrawText(IDS_ARRAY_SAME_X));
        } else if (other[1] == first[1]) {
            sds_prompt(DrawText(IDS_ARRAY_SAME_Y));
        } else {
            return STATUS_OK;
        }
    }
}

// Snap and grid set to the cell's size (its magnitudes) and switched on.
void SnapToCell(double dx, double dy) {
    Point3 cell = {std::fabs(dx), std::fabs(dy), 0.0};
    SetSysVarPoint("snapunit", cell);
    SetSysVarPoint("gridunit", cell);
    SetSnapAndGrid(1);
}

// The objects of the last copy and its position in the restored UCS; the array UCS goes.
void FinishArray(const EntityName& noted, CopyStep& step) {
    Point3 last, world;
    GetSysVarPoint("lastpoint", last);
    UcsToWcs(last, world);
    EntityName from = noted;
    CollectNewEntities(from, step.selection);
    RestoreUcs();
    WcsToUcs(world, step.base);
    step.made = true;
}

// Copies on the grid of columns and rows from p0, sx and sy apart, but none on p0 itself; the
// entity noted before the last copy in `noted`. The number of copies.
int CopyGrid(const SelectionSetName& selection, const Point3 p0, double sx, double sy, int columns, int rows,
             EntityName& noted) {
    int made = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            if (r == 0 && c == 0)
                continue;
            sds_entlast(&noted);
            Point3 at = {p0[0] + c * sx, p0[1] + r * sy, p0[2]};
            SendCopy(selection, TYPE_POINT, p0, at);
            ++made;
        }
    return made;
}

int ArrayByPick(const SelectionSetName& selection, const Point3 base, CopyStep& step) {
    SendUndo("_.undo", "_begin");
    Point3 p0, p1;
    CopyPoint(p0, base);
    if (AskArrayAngle(p0, IDS_ARRAY_PICK_ANGLE, p1) == STATUS_CANCEL) {
        SendUndo("_.undo", "_end");
        return STATUS_CANCEL;
    }
    SetArrayUcs(p0, p1);
    Point3 cell;
    if (PickArrayCorner(p0, IDS_ARRAY_PICK_CELL, 1, cell) == STATUS_CANCEL) {
        SendUndo("_.undo", "_end");
        RestoreUcs();
        return STATUS_CANCEL;
    }
    SnapToCell(cell[0] - p0[0], cell[1] - p0[1]);
    int placed = 0;
    EntityName noted = {};
    for (;;) {
        Point3 q;
        int status = sds_getpoint(p0, DrawText(IDS_ARRAY_PICK_ELEMENT), q);
        if (status == STATUS_OK) {
            sds_entlast(&noted);
            SendCopy(selection, TYPE_POINT, p0, q);
            ++placed;
            continue;
        }
        if (status == STATUS_CANCEL) {
            SendUndo("_.undo", "_end");
            SetSnapAndGrid(0);
            RestoreUcs();
            return STATUS_CANCEL;
        }
        break;
    }
    if (placed == 0) {
        SendUndo("_.undo", "_end");
        SetSnapAndGrid(0);
        RestoreUcs();
        return STATUS_NONE;
    }
    FinishArray(noted, step);
    SetSnapAndGrid(0);
    SendUndo("_.undo", "_end");
    return STATUS_OK;
}

// The angle, the undo group and the array UCS of Measure and Divide. STATUS_CANCEL at the angle.
int StartAreaArray(Point3 p0, const Point3 base, unsigned anglePromptId) {
    CopyPoint(p0, base);
    Point3 p1;
    if (AskArrayAngle(p0, anglePromptId, p1) == STATUS_CANCEL)
        return STATUS_CANCEL;
    SendUndo("_.undo", "_begin");
    SetArrayUcs(p0, p1);
    return STATUS_OK;
}

// The end of Measure and Divide: the copies' step, or nothing when no copy was made.
int EndAreaArray(int copies, const EntityName& noted, CopyStep& step) {
    if (copies > 0)
        FinishArray(noted, step);
    else
        RestoreUcs();
    SendUndo("_.undo", "_end");
    return STATUS_OK;
}

int CancelAreaArray() {
    RestoreUcs();
    SendUndo("_.undo", "_end");
    return STATUS_CANCEL;
}

int ArrayByMeasure(const SelectionSetName& selection, const Point3 base, CopyStep& step) {
    Point3 p0;
    if (StartAreaArray(p0, base, IDS_ARRAY_MEASURE_ANGLE) == STATUS_CANCEL)
        return STATUS_CANCEL;
    Point3 cell, far;
    if (PickArrayCorner(p0, IDS_ARRAY_MEASURE_CELL, 1, cell) == STATUS_CANCEL)
        return CancelAreaArray();
    double dx = cell[0] - p0[0], dy = cell[1] - p0[1];
    SnapToCell(dx, dy);
    if (PickArrayCorner(p0, IDS_ARRAY_MEASURE_CORNER, 1, far) == STATUS_CANCEL) {
        SetSnapAndGrid(0);
        return CancelAreaArray();
    }
    double sx = far[0] > p0[0] ? std::fabs(dx) : -std::fabs(dx);
    double sy = far[1] > p0[1] ? std::fabs(dy) : -std::fabs(dy);
    int columns = static_cast<int>(std::floor(std::fabs(far[0] - p0[0]) / std::fabs(dx))) + 1;
    int rows = static_cast<int>(std::floor(std::fabs(far[1] - p0[1]) / std::fabs(dy))) + 1;
    EntityName noted = {};
    int copies = CopyGrid(selection, p0, sx, sy, columns, rows, noted);
    SetSnapAndGrid(0);
    return EndAreaArray(copies, noted, step);
}

int ArrayByDivide(const SelectionSetName& selection, const Point3 base, CopyStep& step) {
    Point3 p0;
    if (StartAreaArray(p0, base, IDS_ARRAY_DIVIDE_ANGLE) == STATUS_CANCEL)
        return STATUS_CANCEL;
    Point3 far;
    if (PickArrayCorner(p0, IDS_ARRAY_DIVIDE_CORNER, 1, far) == STATUS_CANCEL)
        return CancelAreaArray();
    int columns = 0, rows = 0;
    sds_initget(7, nullptr);
    if (sds_getint(DrawText(IDS_ARRAY_DIVIDE_COLUMNS), &columns) != STATUS_OK)
        return CancelAreaArray();
    sds_initget(7, nullptr);
    if (sds_getint(DrawText(IDS_ARRAY_DIVIDE_ROWS), &rows) != STATUS_OK)
        return CancelAreaArray();
    double sx = (far[0] - p0[0]) / columns, sy = (far[1] - p0[1]) / rows;
    EntityName noted = {};
    int copies = CopyGrid(selection, p0, sx, sy, columns, rows, noted);
    return EndAreaArray(copies, noted, step);
}

} // namespace

int ChooseArrayMode(const SelectionSetName& selection, const Point3 base, CopyStep& step) {
    sds_initget(0, "Pick Measure Divide");
    char word[SDS_MAX_ANSWER] = {};
    int status = sds_getkword(DrawText(IDS_ARRAY_MODE), word);
    if (status != STATUS_OK && status != STATUS_NONE)
        return status;
    CString mode = status == STATUS_NONE ? "Pick" : word;
    if (mode.CompareNoCase("Measure") == 0)
        return ArrayByMeasure(selection, base, step);
    if (mode.CompareNoCase("Divide") == 0)
        return ArrayByDivide(selection, base, step);
    return ArrayByPick(selection, base, step);
}
