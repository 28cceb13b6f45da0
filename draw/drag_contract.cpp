/*
 * Keeps a dragged selection and its rubber-band line in step. DragSelection resets the band and
 * hands the callback to sds_draggen; the callback passes each cursor sample to FollowDrag, which
 * must get the same band, since its base and end carry over between samples. The matrix setters
 * work alone and overwrite all sixteen elements.
 */
#include "drag_contract.h"

#include <toolbelt/list_helpers.h>

#include <cmath>

void ApplyOrthoMode(const Point3 base, const Point3 cursor, Point3 result) {
    ResultBuffer value = {};
    if (sds_getvar("ORTHOMODE", &value) != STATUS_OK || value.type != TYPE_SHORT || value.value.integer != 1)
        return;
    double dx = std::fabs(cursor[0] - base[0]);
    double dy = std::fabs(cursor[1] - base[1]);
    // A tie counts as vertical. From base (0,0), cursor (3,5) gives (0,5) and cursor (5,3) gives
    // (5,0).
    if (dy >= dx) {
        result[0] = base[0];
        result[1] = cursor[1];
    } else {
        result[0] = cursor[0];
        result[1] = base[1];
    }
}

void SetIdentityMatrix(TransformMatrix matrix) {
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            matrix[row][column] = row == column ? 1.0 : 0.0;
}

void SetDisplacementMatrix(TransformMatrix matrix, const Point3 base, const Point3 target) {
    SetIdentityMatrix(matrix);
    for (int i = 0; i < 3; ++i)
        matrix[i][3] = target[i] - base[i];
}

void SetRotationMatrix(TransformMatrix matrix, const Point3 base, double angle) {
    SetIdentityMatrix(matrix);
    double c = std::cos(angle), s = std::sin(angle);
    matrix[0][0] = c;
    matrix[0][1] = -s;
    // The offset is base minus the turned base, which keeps base fixed: for base (2,0) and a
    // quarter turn it is (2,-2).
    matrix[0][3] = base[0] * (1 - c) + base[1] * s;
    matrix[1][0] = s;
    matrix[1][1] = c;
    matrix[1][3] = base[1] * (1 - c) - base[0] * s;
}

void SetScaleMatrix(TransformMatrix matrix, const Point3 base, double factor) {
    SetIdentityMatrix(matrix);
    for (int i = 0; i < 3; ++i) {
        matrix[i][i] = factor;
        matrix[i][3] = (1 - factor) * base[i];
    }
}

void RubberBand::Start(const Point3 from) {
    CopyPoint(base, from);
    CopyPoint(end, from);
}

void RubberBand::Erase() {
    sds_grdraw(base, end, -1, 0);
    // With end back on base, another Erase draws only a zero-length line.
    CopyPoint(end, base);
}

void RubberBand::DrawTo(const Point3 target) {
    sds_grdraw(base, target, -1, 0);
    CopyPoint(end, target);
}

int FollowDrag(RubberBand& band, const Point3 cursor, TransformMatrix matrix, MatrixFiller fill) {
    band.Erase();
    if (!matrix)
        return STATUS_OK;
    SetIdentityMatrix(matrix);
    Point3 target;
    // ApplyOrthoMode may write nothing and never writes z, so target must already hold the cursor.
    CopyPoint(target, cursor);
    ApplyOrthoMode(band.base, cursor, target);
    fill(matrix, band.base, target);
    band.DrawTo(target);
    return STATUS_OK;
}

void FillDisplacement(TransformMatrix matrix, const Point3 base, const Point3 target) {
    SetDisplacementMatrix(matrix, base, target);
}

int DragSelection(RubberBand& band, const SelectionSetName& selection, const char* prompt,
                  DragCallback callback, const Point3 base, Point3 point) {
    band.Start(base);
    CopyPoint(point, base);
    // The pick comes back without the orthogonal adjustment; callers apply ApplyOrthoMode
    // themselves.
    int status = sds_draggen(&selection, prompt, 2, callback, point);
    band.Erase();
    return status;
}
