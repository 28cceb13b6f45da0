// Polygon and fence input with a rubber band drawn in the screen's complement, so that drawing a
// vector twice erases it.
#include "polygon_input.h"

#include "text_mask_resources.h"
#include "text_selection.h"

#include <windows.h>

#include <cmath>

namespace {

const double kTolerance = 0.001;
// Bits ORed into the status that GetPolygonPoints returns, so a caller has to mask them off before
// comparing it with STATUS_OK.
enum { kShiftAtFirst = 0x10000, kShiftAtEnd = 0x20000 };

// The high bit tells whether Shift is down at the moment of the call, so it is read right after
// the input it belongs to.
bool ShiftDown() { return (GetAsyncKeyState(0x10) & 0x8000) != 0; }

void Draw(const Point3 from, const Point3 to) { sds_grdraw(from, to, -1, 1); }

// Drawing units per screen pixel.
double PixelSize() {
    ResultBuffer view = {}, screen = {};
    if (sds_getvar("VIEWSIZE", &view) != STATUS_OK || sds_getvar("SCREENSIZE", &screen) != STATUS_OK ||
        screen.value.point[1] <= 0)
        return 0.0;
    // View height in drawing units over screen height in pixels: 297 over 594 gives 0.5. With the
    // 0.0 returned on failure, no cursor move counts as too small to redraw.
    return view.value.real / screen.value.point[1];
}

void Copy(const double* from, Point3 to) {
    for (int i = 0; i < 3; ++i)
        to[i] = from[i];
}

// Whether the intersection x of a stored edge p-q with a new edge a-b lies within the tolerance at
// an end of both.
bool TouchesAtEnds(const Point3 x, const Point3 p, const Point3 q, const Point3 a, const Point3 b) {
    bool atStoredEnd = Distance3d(x, p) <= kTolerance || Distance3d(x, q) <= kTolerance;
    bool atNewEnd = Distance3d(x, a) <= kTolerance || Distance3d(x, b) <= kTolerance;
    // Both must hold: with p (0,0), q (10,0) and a new edge ending at (5,0), x is at a new end but
    // mid-way on the stored edge, so the pick is refused.
    return atStoredEnd && atNewEnd;
}

} // namespace

double Distance3d(const Point3 a, const Point3 b) {
    double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

int IntersectSegments(const Point3 a, const Point3 b, const Point3 c, const Point3 d, Point3 result) {
    if (sds_inters(a, b, c, d, 1, result) == STATUS_OK)
        return STATUS_OK;
    // The second try takes the segments as endless lines, so a segment that stops 0.0005 short of
    // the other still meets it.
    int status = sds_inters(a, b, c, d, 0, result);
    if (status != STATUS_OK)
        return status;
    for (const double* end : {a, b, c, d})
        if (Distance3d(result, end) <= kTolerance)
            return STATUS_OK;
    return STATUS_ERROR;
}

int IsPolygonPointValid(const Point3 candidate, const std::vector<PolygonPoint>& points) {
    std::size_t n = points.size();
    // With a single stored edge, both new edges start at its ends and are accepted unchecked.
    if (n <= 2)
        return 1;
    const double* first = points[0].data();
    const double* last = points[n - 1].data();
    // The closing edge from last to first is left out, because the candidate replaces it.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double* p = points[i].data();
        const double* q = points[i + 1].data();
        // The candidate adds two edges. After (0,0), (10,0), (10,10), the pick (5,-5) only touches
        // at (0,0) from first, but from last it crosses the first edge near (6.67,0) and is
        // refused.
        for (const double* from : {first, last}) {
            Point3 x = {};
            if (IntersectSegments(p, q, from, candidate, x) == STATUS_OK &&
                !TouchesAtEnds(x, p, q, from, candidate))
                return 0;
        }
    }
    return 1;
}

void DrawRubberBand(int mode, const Point3 first, const Point3 previous, const Point3 cursor) {
    if (mode == 0) {
        Draw(previous, cursor);
        return;
    }
    Draw(first, cursor);
    // With only one corner entered, both lines would coincide and the second would erase the
    // first. The test must come out the same when drawing and when erasing.
    if ((mode == 1 || mode == 2) && Distance3d(first, previous) > PixelSize())
        Draw(previous, cursor);
}

int TrackPolygonPoint(int mode, const Point3 first, const Point3 previous, Point3 picked) {
    double pixel = PixelSize();
    int type = 0;
    ResultBuffer input = {};
    // Waits for a first cursor position to draw to; keys and picks that come earlier are dropped.
    do {
        if (sds_grread(3, &type, &input) == STATUS_CANCEL)
            return STATUS_CANCEL;
    } while (type != 5);
    Point3 cursor = {};
    Copy(input.value.point, cursor);
    Copy(cursor, picked);
    // From here on exactly one band is on the screen, ending at cursor, so each return below first
    // draws it again to erase it.
    DrawRubberBand(mode, first, previous, cursor);
    for (;;) {
        int status = sds_grread(3, &type, &input);
        if (status == STATUS_CANCEL) {
            DrawRubberBand(mode, first, previous, cursor);
            return STATUS_CANCEL;
        }
        if (type == 3) {
            DrawRubberBand(mode, first, previous, cursor);
            Copy(input.value.point, picked);
            return STATUS_OK;
        }
        if (type == 5) {
            // Measured from the last drawn position, so slow movement adds up until it reaches a
            // pixel.
            if (Distance3d(input.value.point, cursor) < pixel)
                continue;
            // Erase with the old cursor before overwriting it; otherwise the old band would stay
            // on the screen.
            DrawRubberBand(mode, first, previous, cursor);
            Copy(input.value.point, cursor);
            DrawRubberBand(mode, first, previous, cursor);
        } else if (type == 2) {
            int key = input.value.integer;
            // Enter, space, "U" and "u"; other keys are ignored and tracking goes on.
            if (key == 13 || key == 32 || key == 85 || key == 117) {
                DrawRubberBand(mode, first, previous, cursor);
                return key == 13 || key == 32 ? STATUS_NONE : STATUS_KEYWORD;
            }
        } else if (type == 12) {
            DrawRubberBand(mode, first, previous, cursor);
            return STATUS_NONE;
        }
    }
}

int GetPolygonPoints(int mode, std::vector<PolygonPoint>& points) {
    CString next = TextOf(IDS_POLYGON_NEXT);
    CString firstPrompt = TextOf(mode == 0 ? IDS_FENCE_FIRST : IDS_POLYGON_FIRST);
    int flags = 0;
    bool restart = true;
    while (restart) {
        restart = false;
        points.clear();
        Point3 first = {};
        int status = sds_getpoint(nullptr, firstPrompt, first);
        // The flags are not cleared on a restart, so Shift held at an abandoned first pick still
        // counts.
        if (ShiftDown())
            flags |= kShiftAtFirst;
        if (status != STATUS_OK)
            break;
        points.push_back({first[0], first[1], first[2]});
        Point3 previous = {};
        Copy(first, previous);
        for (;;) {
            sds_initget(0, "U");
            sds_printf("%s", (LPCTSTR)next);
            Point3 candidate = {};
            int tracked = TrackPolygonPoint(mode, first, previous, candidate);
            if (tracked == STATUS_KEYWORD) {
                // Taking back the only point leaves nothing to continue from, so the first point
                // is asked for again.
                if (points.size() < 2) {
                    restart = true;
                    break;
                }
                PolygonPoint removed = points.back();
                points.pop_back();
                Copy(points.back().data(), previous);
                // The edge was drawn once when its point was accepted; this second drawing erases
                // it.
                Draw(previous, removed.data());
                continue;
            }
            // Cancel ends the input just as Enter does, and the points entered so far are kept.
            if (tracked != STATUS_OK)
                break;
            // A refused pick changes neither points nor previous, so the same corner is asked for
            // again. A fence may cross itself.
            if (mode != 0 && !IsPolygonPointValid(candidate, points))
                continue;
            points.push_back({candidate[0], candidate[1], candidate[2]});
            Draw(previous, candidate);
            Copy(candidate, previous);
        }
    }
    if (points.size() < 2)
        return STATUS_NONE;
    // Each accepted edge is on the screen exactly once, so one more drawing clears them all.
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        Draw(points[i].data(), points[i + 1].data());
    if (ShiftDown())
        flags |= kShiftAtEnd;
    return STATUS_OK | flags;
}
