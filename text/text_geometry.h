// The arithmetic of a text's own frame: its box measured along the baseline, points of the frame
// in the drawing, and where an MTEXT's attachment lies on its box.
//
// The frame's origin is the text's point 10 and its first axis runs along the baseline at the
// rotation r (group 50); (u, v) of the frame lies at P + R(r)(u, v) in the drawing, with
// R(r)(u, v) = (u cos r - v sin r, u sin r + v cos r).
#pragma once

#include <sds.h>

struct TextBox {
    double width = 0.0;
    double height = 0.0;
};

// The second corner of the host's box of the text's list, measured as if the text were not turned:
// a rotation above 1e-9 in absolute value is set to 0 for the measurement and put back, so the list
// is as it was afterwards. False when the host gives no box.
bool MeasureTextUnturned(ResultBuffer* list, TextBox& box);

// R(angle)(u, v).
void TurnVector(double angle, double u, double v, double& x, double& y);
// The frame point (u, v) of a frame at origin turned by angle, into point's x and y; point's z is
// left as it is.
void PutFramePoint(const Point3 origin, double angle, double u, double v, Point3 point);

// Whether a is an attachment (group 71): 1 to 9, row by row from the top left.
bool IsAttachment(int attachment);
// Where attachment a lies from the top-left corner of a box of w by h: (col w/2, -row h/2) with
// col = (a - 1) mod 3 and row = (a - 1) div 3.
void AttachmentPlace(int attachment, const TextBox& box, double& u, double& v);
