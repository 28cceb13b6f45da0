// A text's box along its baseline, its frame in the drawing, and the places of MTEXT attachments.
#include "text_geometry.h"

#include <toolbelt/list_helpers.h>

#include <cmath>

bool MeasureTextUnturned(ResultBuffer* list, TextBox& box) {
    ResultBuffer* rotation = FindGroup(list, 50);
    double angle = rotation ? rotation->value.real : 0.0;
    bool turned = std::fabs(angle) > 1e-9;
    if (turned)
        rotation->value.real = 0.0;
    Point3 lower = {}, upper = {};
    int status = sds_textbox(list, lower, upper);
    // The angle goes back before the status is checked, so a failed measurement also leaves the
    // list unchanged.
    if (turned)
        rotation->value.real = angle;
    if (status != STATUS_OK)
        return false;
    // Only the upper corner counts: any part of the box below or left of zero is left out of the
    // size.
    box.width = upper[0];
    box.height = upper[1];
    return true;
}

void TurnVector(double angle, double u, double v, double& x, double& y) {
    double c = std::cos(angle), s = std::sin(angle);
    x = u * c - v * s;
    y = u * s + v * c;
}

void PutFramePoint(const Point3 origin, double angle, double u, double v, Point3 point) {
    double x = 0.0, y = 0.0;
    TurnVector(angle, u, v, x, y);
    // Both sums are taken before point is written, so origin and point may be the same array.
    double px = origin[0] + x, py = origin[1] + y;
    point[0] = px;
    point[1] = py;
}

bool IsAttachment(int attachment) { return attachment >= 1 && attachment <= 9; }

void AttachmentPlace(int attachment, const TextBox& box, double& u, double& v) {
    // Attachment 6 gives column 2 and row 1, so (width, -height / 2). Check IsAttachment first: 0
    // would give column -1.
    int column = (attachment - 1) % 3;
    int row = (attachment - 1) / 3;
    u = column * box.width / 2;
    v = -row * box.height / 2;
}
