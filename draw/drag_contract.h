// What the drag callbacks of the multiple copy and of move-copy-rotate-scale share: the matrix they
// fill for sds_draggen (a point is a column vector, so a displacement stands in elements 3, 7 and 11;
// not the runtime's row-vector convention), the orthogonal-mode adjustment of a dragged or picked
// point, and the rubber-band line drawn from the base point to the cursor in the screen's complement.
#pragma once

#include <sds.h>

// With "ORTHOMODE" 1, result takes the base point's x and the cursor's y when the cursor lies at
// least as far from the base in y as in x (a vertical move), else the cursor's x and the base's y.
// Otherwise, and for z always, result is left as the caller preset it (the cursor point).
void ApplyOrthoMode(const Point3 base, const Point3 cursor, Point3 result);

// Matrices of the host's convention, about a base point.
void SetIdentityMatrix(TransformMatrix matrix);
void SetDisplacementMatrix(TransformMatrix matrix, const Point3 base, const Point3 target);
// A turn about the z axis through base, counter-clockwise by angle (radians).
void SetRotationMatrix(TransformMatrix matrix, const Point3 base, double angle);
// A uniform scaling about base.
void SetScaleMatrix(TransformMatrix matrix, const Point3 base, double factor);

// The line of a drag from its base point to the end drawn last. A line drawn twice in colour -1
// disappears, so each new sample first draws the previous line again.
struct RubberBand {
    Point3 base = {};
    Point3 end = {};

    // A new drag from the point: nothing is drawn yet.
    void Start(const Point3 from);
    // Takes the line drawn last away (the end becomes the base).
    void Erase();
    void DrawTo(const Point3 target);
};

// How a callback turns the base point and the adjusted target into its matrix.
using MatrixFiller = void (*)(TransformMatrix matrix, const Point3 base, const Point3 target);

// The body of every drag callback: erases the last line; without a matrix stops there; else sets
// the matrix to the identity, adjusts the cursor by ApplyOrthoMode, lets `fill` write the matrix
// and draws the new line. STATUS_OK.
int FollowDrag(RubberBand& band, const Point3 cursor, TransformMatrix matrix, MatrixFiller fill);

// A drag of the selection from base (cursor type 2): the point starts at base and holds the pick on
// STATUS_OK. The last rubber-band line is taken away however the drag ended. The host's status.
int DragSelection(RubberBand& band, const SelectionSetName& selection, const char* prompt,
                  DragCallback callback, const Point3 base, Point3 point);

// The displacement filler that the copy and move drags use.
void FillDisplacement(TransformMatrix matrix, const Point3 base, const Point3 target);
