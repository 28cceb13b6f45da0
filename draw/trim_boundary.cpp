// The extended trim's geometry: outlines, conversions, the view's window, the window fence and the
// self-crossing test. The two crossing tests hand sds_inters only the pairs of segments a grid finds
// near each other, so that their cost grows with the number of segments, not with its square; the
// grid never leaves out a pair that could meet, so the answers are those of testing every pair.
#include "trim_boundary.h"

#include "draw_edit_strings.h"
#include "draw_support.h"

#include <toolbelt/list_helpers.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace {

// Step used when no tolerance is asked for or the tolerance gives no usable step; a full circle
// then gets nine samples plus its end point.
constexpr double kFortyDegrees = 0.6981317007977318;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kTwoPi = 6.283185307179586;

// Compares exactly, with no tolerance: a copied point matches its source, but one recomputed by
// trigonometry may differ in the last bits and count as different.
bool SamePoint(const Point3 a, const Point3 b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

// Wraps a coordinate system number in the form sds_trans takes. The node is returned by value and
// belongs to no chain, so it must not be released.
ResultBuffer SystemCode(short code) {
    ResultBuffer system = {};
    system.type = TYPE_SHORT;
    system.value.integer = code;
    return system;
}

// The last node of a chain, or null.
ResultBuffer* LastNode(ResultBuffer* list) {
    while (list && list->next)
        list = list->next;
    return list;
}

// Appends to a point list without walking it each time.
class PointChain {
public:
    // Walks the existing list once, so new points go after what is already there. While a chain is
    // in use nothing else may append to or release the list, since m_last would no longer be its
    // end.
    explicit PointChain(PointList* list) : m_list(list), m_last(LastNode(*list)) {}

    const ResultBuffer* last() const { return m_last; }
    void Append(const Point3 point) {
        ResultBuffer* node = sds_newrb(TYPE_POINT);
        CopyPoint(node->value.point, point);
        // The very first node goes into the caller's head pointer, later ones behind the last
        // node; either way the caller's list owns it.
        node->next = nullptr;
        (m_last ? m_last->next : *m_list) = node;
        m_last = node;
    }

private:
    PointList* m_list;
    ResultBuffer* m_last;
};

// Reads the group's value as a real without checking, so `code` must be a group that holds a real.
// The fallback stands in only for an absent group.
double RealOf(const ResultBuffer* list, int code, double fallback) {
    const ResultBuffer* node = FindGroup(list, code);
    return node ? node->value.real : fallback;
}

bool TypeIs(const ResultBuffer* list, const char* type) {
    const ResultBuffer* node = FindGroup(list, 0);
    return node && node->value.string && CString(node->value.string).CompareNoCase(type) == 0;
}

// Segments bucketed by the cells of a square grid in the xy plane that they pass within `margin`
// of. Two segments that sds_inters finds meeting come within its tolerance of each other, far less
// than the margin, so they always share a cell.
class SegmentGrid {
public:
    // The cell size is the mean of the segments' larger xy extents, so that a typical segment
    // covers only a few cells: extents 2, 4 and 6 give cells of 4. The grid keeps only indexes
    // into `segments`, so callers must look them up in the same, unchanged vector.
    explicit SegmentGrid(const std::vector<Segment3d>& segments) {
        // Starting the scale at 1 keeps the margin at 1e-8 or more for drawings close to the
        // origin; larger coordinates widen it in proportion, to 0.01 at 1e6.
        double extent = 0.0, scale = 1.0;
        for (const Segment3d& s : segments) {
            extent += std::max(std::fabs(s.end[0] - s.start[0]), std::fabs(s.end[1] - s.start[1]));
            for (int k = 0; k < 3; ++k)
                scale = std::max({scale, std::fabs(s.start[k]), std::fabs(s.end[k])});
        }
        m_margin = 1e-8 * scale;
        m_cell = segments.empty() ? 1.0 : extent / static_cast<double>(segments.size());
        // A cell far below the coordinates' resolution would not bound the cell count.
        m_cell = std::max(m_cell, 1e-9 * scale);
        m_seen.assign(segments.size(), 0);
        for (std::size_t i = 0; i < segments.size(); ++i)
            ForEachCell(segments[i], [&](std::uint64_t key) { m_cells[key].push_back(static_cast<int>(i)); });
    }

    // The indexes of the segments that share a cell with `segment`, each once, ascending.
    std::vector<int> Near(const Segment3d& segment) {
        std::vector<int> found;
        // A new stamp makes all marks from earlier queries stale at once, so m_seen needs no
        // clearing. It is raised before use because the marks start at 0.
        ++m_stamp;
        ForEachCell(segment, [&](std::uint64_t key) {
            // Looked up with find, since operator[] would add an empty cell for every place
            // queried.
            auto cell = m_cells.find(key);
            if (cell == m_cells.end())
                return;
            for (int index : cell->second)
                if (m_seen[index] != m_stamp) {
                    m_seen[index] = m_stamp;
                    found.push_back(index);
                }
        });
        // Cells are visited in an order unrelated to the indexes. Sorting makes callers try the
        // segments in list order, so the first crossing they report is the one a plain loop would
        // find.
        std::sort(found.begin(), found.end());
        return found;
    }

private:
    // Rounds down rather than toward zero, so that with cells of 4 the coordinate -1 falls in cell
    // -1 and not in cell 0. The clamp keeps the cast within range and the cell numbers small
    // enough for a double to hold exactly.
    std::int64_t CellOf(double coordinate) const {
        return static_cast<std::int64_t>(std::floor(std::clamp(coordinate / m_cell, -4e15, 4e15)));
    }

    // The cells the segment, widened by the margin, passes through: column by column, the rows its
    // y range within that column covers.
    template <typename Visit>
    void ForEachCell(const Segment3d& s, Visit visit) const {
        // With cells of 1, a segment from (0.5, 0.5) to (2.5, 2.5) visits rows 0 to 1 in column 0,
        // 0 to 2 in column 1 and 1 to 2 in column 2: seven cells, where its bounding box has nine.
        // The margin brings in the neighbours at the points where it passes through a corner.
        const double x0 = s.start[0], y0 = s.start[1], x1 = s.end[0], y1 = s.end[1];
        const double minX = std::min(x0, x1), maxX = std::max(x0, x1);
        const std::int64_t firstColumn = CellOf(minX - m_margin), lastColumn = CellOf(maxX + m_margin);
        for (std::int64_t column = firstColumn; column <= lastColumn; ++column) {
            // A vertical segment keeps this full y range; the interpolation below would divide by
            // zero for it.
            double lowY = std::min(y0, y1), highY = std::max(y0, y1);
            if (maxX > minX) {
                // The column's x range is widened by the margin but held within the segment, so
                // that y is never extrapolated past its ends.
                const double from = std::max(minX, static_cast<double>(column) * m_cell - m_margin);
                const double to = std::min(maxX, static_cast<double>(column + 1) * m_cell + m_margin);
                const double ya = y0 + (y1 - y0) * (from - x0) / (x1 - x0);
                const double yb = y0 + (y1 - y0) * (to - x0) / (x1 - x0);
                lowY = std::min(ya, yb);
                highY = std::max(ya, yb);
            }
            const std::int64_t lastRow = CellOf(highY + m_margin);
            // Different cells may hash to the same key. That only adds candidates for sds_inters
            // to turn down and never loses one, and a segment entered twice under a key is still
            // reported once, thanks to the stamps.
            for (std::int64_t row = CellOf(lowY - m_margin); row <= lastRow; ++row)
                visit(static_cast<std::uint64_t>(column) * 0x9E3779B97F4A7C15ull ^
                      static_cast<std::uint64_t>(row));
        }
    }

    double m_cell = 1.0;
    double m_margin = 0.0;
    // Cell key to the indexes of the segments passing through that cell.
    std::unordered_map<std::uint64_t, std::vector<int>> m_cells;
    // For each segment, the stamp of the last query that reported it.
    std::vector<unsigned> m_seen;
    unsigned m_stamp = 0;
};

// Segment i runs from point i to point i + 1, so n points give n - 1 segments, and an empty list
// or a single point gives none. Nothing joins the last point to the first unless the list repeats
// it. The points are copied, so later changes to the list do not show here.
std::vector<Segment3d> SegmentsOf(const ResultBuffer* list) {
    std::vector<Segment3d> segments;
    for (const ResultBuffer* node = list; node && node->next; node = node->next) {
        Segment3d segment;
        CopyPoint(segment.start, node->value.point);
        CopyPoint(segment.end, node->next->value.point);
        segments.push_back(segment);
    }
    return segments;
}

// The samples of an arc (SampleArc), appended to the chain.
void AppendArc(const Point3 centre, const Point3 start, const Point3 end, double sweep, bool useTolerance,
               double tolerance, PointChain& chain) {
    // Radius and first angle come from `start` alone; `end` is used only as the final sample. The
    // sign of the sweep gives the direction, positive being counter-clockwise.
    const double radius = sds_distance(centre, start);
    const double firstAngle = sds_angle(centre, start);
    // ChordStepAngle is negative where the tolerance exceeds the radius, hence the absolute value.
    double step = useTolerance ? std::fabs(ChordStepAngle(radius, tolerance)) : kFortyDegrees;
    // A tolerance that gives no step (zero, or not a number) falls back to the plain step.
    if (!(step > 0.0))
        step = kFortyDegrees;
    // The step takes the sweep's sign, so that firstAngle + i * step moves the right way.
    step = sweep < 0 ? -step : step;
    // Short arcs get at least four steps: a 90 degree sweep at 40 degrees would take 2.25, so the
    // step becomes 22.5. A zero sweep ends with a zero step, which skips the loop below and leaves
    // only the end point.
    if (std::fabs(sweep / step) < 4.0)
        step = sweep / 4.0;
    // An arc's first sample is kept even where it repeats the point before it.
    bool first = true;
    // The last node can be read without a check because `first` is cleared only after a point has
    // been appended.
    auto add = [&](const Point3 point) {
        if (first || !SamePoint(chain.last()->value.point, point))
            chain.Append(point);
        first = false;
    };
    // The 1e-9 stops a computed sample from landing on the end of the sweep, where rounding would
    // leave it just beside the exact end point added afterwards. A full circle in 40 degree steps
    // thus stops at i = 8.
    if (step != 0.0)
        for (int i = 0; i * std::fabs(step) < std::fabs(sweep) - 1e-9; ++i) {
            Point3 sample;
            sds_polar(centre, firstAngle + i * step, radius, sample);
            add(sample);
        }
    add(end);
}

// Appends the arc of a polyline segment from p1 to p2 to the outline.
void AppendBulgeArc(const Point3 p1, const Point3 p2, double bulge, bool useTolerance, double tolerance,
                    PointChain& outline) {
    Point3 centre;
    double sweep = 0.0;
    // The bulge must not be zero nor the points equal, because GetBulgeArc divides by the arc's
    // height; callers check both first.
    GetBulgeArc(p1, p2, bulge, centre, sweep);
    AppendArc(centre, p1, p2, sweep, useTolerance, tolerance, outline);
}

// The outline of a heavy POLYLINE from its VERTEX entities (frame points and vertices without
// flags left out), arcs sampled.
void HeavyPolylineOutline(const EntityName* entity, bool closed, bool useTolerance, double tolerance,
                          PointList* outline) {
    PointChain chain(outline);
    Point3 previous = {0, 0, 0};
    double previousBulge = 0.0;
    bool havePrevious = false;
    // Starting from the polyline itself, sds_entnext yields its vertices in order and then the
    // closing SEQEND, whose type ends the loop.
    EntityName vertex = *entity, next = {};
    for (; sds_entnext(&vertex, &next) == STATUS_OK; vertex = next) {
        ResultBuffer* list = sds_entget(&next);
        if (!TypeIs(list, "VERTEX")) {
            sds_relrb(list);
            break;
        }
        const ResultBuffer* flags = FindGroup(list, 70);
        const ResultBuffer* where = FindGroup(list, 10);
        Point3 point = {0, 0, 0};
        if (where)
            CopyPoint(point, where->value.point);
        if (flags && !(flags->value.integer & 16) && where) {
            // A bulge describes the segment that leaves its vertex, so the arc can be drawn only
            // now that the next vertex is known.
            if (chain.last() && havePrevious && previousBulge != 0.0 && !SamePoint(previous, point))
                AppendBulgeArc(previous, point, previousBulge, useTolerance, tolerance, chain);
            else
                chain.Append(point);
        }
        CopyPoint(previous, point);
        previousBulge = RealOf(list, 42, 0.0);
        havePrevious = true;
        sds_relrb(list);
    }
    // The last vertex's bulge shapes the closing segment back to the first outline point. That
    // point is copied because appending works on the same list.
    if (closed && *outline && havePrevious) {
        Point3 first;
        CopyPoint(first, (*outline)->value.point);
        if (previousBulge != 0.0 && !SamePoint(previous, first))
            AppendBulgeArc(previous, first, previousBulge, useTolerance, tolerance, chain);
        else
            chain.Append(first);
    }
}

// The outline of an LWPOLYLINE from its list: its groups 10 at the elevation, arcs sampled where a
// non-zero 42 stands between two different points; a closed one walks back to its first vertex.
void LightPolylineOutline(ResultBuffer* list, bool closed, bool useTolerance, double tolerance,
                          PointList* outline) {
    PointChain chain(outline);
    const double elevation = RealOf(list, 38, 0.0);
    ResultBuffer* firstVertex = FindGroup(list, 10);
    if (closed && firstVertex) {
        // The extra vertex is linked into the entity's own list, so the loop below treats the
        // closing segment like the others, with the last vertex's bulge. It is released with that
        // list by GetBoundaryOutline.
        ResultBuffer* closing = sds_newrb(10);
        CopyPoint(closing->value.point, firstVertex->value.point);
        LastNode(list)->next = closing;
    }
    const ResultBuffer* lastVertex = nullptr;
    // The latest group 10 or 42, whichever came last; other codes in between do not disturb it. If
    // it is a 42, that bulge belongs to the segment now being finished.
    const ResultBuffer* lastRelevant = nullptr;
    for (const ResultBuffer* node = list; node; node = node->next) {
        if (node->type == 42) {
            lastRelevant = node;
            continue;
        }
        if (node->type != 10)
            continue;
        // The vertices of an LWPOLYLINE carry only x and y, so z comes from the polyline's
        // elevation.
        Point3 point = {node->value.point[0], node->value.point[1], elevation};
        if (lastRelevant && lastRelevant->type == 42 && lastRelevant->value.real != 0.0 && lastVertex) {
            Point3 previous = {lastVertex->value.point[0], lastVertex->value.point[1], elevation};
            if (!SamePoint(previous, point)) {
                AppendBulgeArc(previous, point, lastRelevant->value.real, useTolerance, tolerance, chain);
                lastVertex = lastRelevant = node;
                continue;
            }
        }
        chain.Append(point);
        lastVertex = lastRelevant = node;
    }
}

void PolylineOutline(const EntityName* entity, ResultBuffer* list, bool useTolerance, double tolerance,
                     PointList* outline) {
    const ResultBuffer* flags = FindGroup(list, 70);
    const bool closed = flags && (flags->value.integer & 1);
    // The new points are gathered in a list of their own because the conversion must not touch
    // points already in `outline`, which are converted. Appending hands the nodes over, so `own`
    // is not released here.
    PointList own = nullptr;
    if (TypeIs(list, "LWPOLYLINE"))
        LightPolylineOutline(list, closed, useTolerance, tolerance, &own);
    else
        HeavyPolylineOutline(entity, closed, useTolerance, tolerance, &own);
    // Source -1 stands for the entity's own system and target 1 for the current user coordinate
    // system.
    TransformPointList(own, entity, -1, 1);
    AppendResultBuffer(outline, own);
}

void CircleOutline(const EntityName* entity, const ResultBuffer* list, bool useTolerance, double tolerance,
                   PointList* outline) {
    Point3 centre = {0, 0, 0};
    if (const ResultBuffer* node = FindGroup(list, 10))
        CopyPoint(centre, node->value.point);
    const double radius = RealOf(list, 40, 0.0);
    // A circle has no groups 50 and 51, so the defaults make it an arc from 0 to a full turn.
    const double startAngle = RealOf(list, 50, 0.0);
    double endAngle = RealOf(list, 51, kTwoPi);
    // An arc passing through angle zero has its end below its start: from 5.5 to 1.0 the end
    // becomes about 7.283 and the sweep 1.783.
    if (startAngle > endAngle)
        endAngle += kTwoPi;
    Point3 start, end;
    sds_polar(centre, startAngle, radius, start);
    sds_polar(centre, endAngle, radius, end);
    PointList own = nullptr;
    SampleArc(centre, start, end, endAngle - startAngle, useTolerance, tolerance, &own);
    TransformPointList(own, entity, -1, 1);
    AppendResultBuffer(outline, own);
}

// The 1 passed to sds_inters asks for a meeting point within both segments, not on their
// extensions. Touching at an end therefore counts as crossing.
bool CrossesAny(SegmentGrid& grid, const std::vector<Segment3d>& segments, const Point3 a, const Point3 b) {
    Segment3d tested;
    CopyPoint(tested.start, a);
    CopyPoint(tested.end, b);
    Point3 meeting;
    for (int index : grid.Near(tested))
        if (sds_inters(a, b, segments[index].start, segments[index].end, 1, meeting) == STATUS_OK)
            return true;
    return false;
}

} // namespace

int AppendPointResultBuffer(PointList* list, const Point3 point) {
    ResultBuffer* node = sds_newrb(TYPE_POINT);
    CopyPoint(node->value.point, point);
    node->next = nullptr;
    return AppendResultBuffer(list, node);
}

// An empty list returns STATUS_ERROR and leaves the four bounds as they were, so callers must
// check before using them.
int GetPointListBounds(const ResultBuffer* list, double& minX, double& maxX, double& minY, double& maxY) {
    if (!list)
        return STATUS_ERROR;
    minX = maxX = list->value.point[0];
    minY = maxY = list->value.point[1];
    for (const ResultBuffer* node = list->next; node; node = node->next) {
        minX = std::min(minX, node->value.point[0]);
        maxX = std::max(maxX, node->value.point[0]);
        minY = std::min(minY, node->value.point[1]);
        maxY = std::max(maxY, node->value.point[1]);
    }
    return STATUS_OK;
}

// Given an entity name in place of a system code, sds_trans converts from that entity's own
// system. The 0 marks the input as a position, not a displacement.
int TransEntityPoint(const Point3 point, const EntityName* entity, short target, Point3 result) {
    ResultBuffer from = {};
    from.type = TYPE_ENAME;
    from.value.name = *entity;
    ResultBuffer to = SystemCode(target);
    sds_trans(point, &from, &to, 0, result);
    return STATUS_OK;
}

int TransPoint(const Point3 point, short source, short target, Point3 result) {
    ResultBuffer from = SystemCode(source), to = SystemCode(target);
    sds_trans(point, &from, &to, 0, result);
    return STATUS_OK;
}

namespace {

// The conversion from an entity's own system into a coded one, taken from the host once (the images
// of the origin and the three unit points) and applied to many points: both systems are orthonormal
// frames, so the conversion is affine. The host reads the entity for every conversion it makes, which
// for a polyline of many vertices costs as much as the polyline each time.
class EntityConversion {
public:
    EntityConversion(const EntityName* entity, short target) {
        const Point3 origin = {0, 0, 0};
        // The origin's image comes first because it is taken off each unit point's image to leave
        // the pure axis direction. If the origin maps to (5, 0, 0) and unit x to (5, 1, 0), the x
        // axis is (0, 1, 0) and the point (2, 0, 0) becomes (5, 2, 0).
        TransEntityPoint(origin, entity, target, m_origin);
        for (int axis = 0; axis < 3; ++axis) {
            Point3 unit = {0, 0, 0};
            unit[axis] = 1.0;
            TransEntityPoint(unit, entity, target, m_axes[axis]);
            for (int k = 0; k < 3; ++k)
                m_axes[axis][k] -= m_origin[k];
        }
    }
    void Apply(const Point3 point, Point3 result) const {
        // Built in a local array so that `result` may be the same array as `point`, as
        // TransformPointList passes it.
        Point3 converted;
        for (int k = 0; k < 3; ++k)
            converted[k] =
                m_origin[k] + point[0] * m_axes[0][k] + point[1] * m_axes[1][k] + point[2] * m_axes[2][k];
        CopyPoint(result, converted);
    }

private:
    Point3 m_origin;
    Point3 m_axes[3];
};

} // namespace

// Converts the points in place. The entity is read only when `source` is -1; with a coded source
// it plays no part.
int TransformPointList(ResultBuffer* list, const EntityName* entity, short source, short target) {
    if (source != -1) {
        for (ResultBuffer* node = list; node; node = node->next)
            TransPoint(node->value.point, source, target, node->value.point);
        return STATUS_OK;
    }
    if (!list)
        return STATUS_OK;
    // Set up only once the list is known to hold points, since it costs four host conversions
    // however short the list is.
    const EntityConversion conversion(entity, target);
    for (ResultBuffer* node = list; node; node = node->next)
        conversion.Apply(node->value.point, node->value.point);
    return STATUS_OK;
}

namespace {

// The view's height and width in drawing units and the screen's size in pixels.
struct ViewSize {
    double height = 0.0, width = 0.0, pixelsX = 0.0, pixelsY = 0.0;
};

ViewSize ReadViewSize() {
    ViewSize view;
    ResultBuffer value = {};
    if (sds_getvar("viewsize", &value) == STATUS_OK)
        view.height = value.value.real;
    if (sds_getvar("screensize", &value) == STATUS_OK) {
        view.pixelsX = value.value.point[0];
        view.pixelsY = value.value.point[1];
    }
    // The width follows from the height and the screen's proportions: height 9 on 1600 by 900
    // pixels gives 16. Without a screen size the view is taken as square, which also avoids
    // dividing by zero.
    view.width = view.pixelsY != 0.0 ? view.height * view.pixelsX / view.pixelsY : view.height;
    return view;
}

} // namespace

int GetViewCorners(Point3 lowerLeft, Point3 upperRight) {
    const ViewSize view = ReadViewSize();
    ResultBuffer value = {};
    Point3 centre = {0, 0, 0};
    if (sds_getvar("viewctr", &value) == STATUS_OK)
        CopyPoint(centre, value.value.point);
    // The view's rectangle is parallel to the axes only in the display system (2), so the centre
    // is taken there, the half sizes are applied, and the corners are brought back to the user
    // system (1). A display centre of (10, 5) with a 16 by 9 view gives (2, 0.5) and (18, 9.5).
    TransPoint(centre, 1, 2, centre);
    Point3 low = {centre[0] - view.width / 2, centre[1] - view.height / 2, 0};
    Point3 high = {centre[0] + view.width / 2, centre[1] + view.height / 2, 0};
    TransPoint(low, 2, 1, lowerLeft);
    TransPoint(high, 2, 1, upperRight);
    return STATUS_OK;
}

int GetPixelSize(double& size) {
    const ViewSize view = ReadViewSize();
    // The larger of the two directions, in drawing units per pixel; 0 when the screen size could
    // not be read.
    size = std::max(view.pixelsX != 0.0 ? std::fabs(view.width / view.pixelsX) : 0.0,
                    view.pixelsY != 0.0 ? std::fabs(view.height / view.pixelsY) : 0.0);
    return STATUS_OK;
}

// Gives the bare vertices, ignoring bulges, where GetBoundaryOutline samples the arcs. Unlike
// there, heavy vertices are not filtered by their flags. An entity that cannot be read returns
// STATUS_NONE with `list` untouched.
int GetPolylineVertices(const EntityName* entity, short target, PointList* list) {
    ResultBuffer* data = sds_entget(entity);
    if (!data)
        return STATUS_NONE;
    PointList own = nullptr;
    PointChain chain(&own);
    if (TypeIs(data, "LWPOLYLINE")) {
        const double elevation = RealOf(data, 38, 0.0);
        const EntityConversion conversion(entity, target);
        for (const ResultBuffer* node = data; node; node = node->next)
            if (node->type == 10) {
                Point3 point = {node->value.point[0], node->value.point[1], elevation};
                conversion.Apply(point, point);
                chain.Append(point);
            }
    } else {
        EntityName vertex = *entity, next = {};
        for (; sds_entnext(&vertex, &next) == STATUS_OK; vertex = next) {
            ResultBuffer* vertexData = sds_entget(&next);
            const bool isVertex = TypeIs(vertexData, "VERTEX");
            if (const ResultBuffer* where = isVertex ? FindGroup(vertexData, 10) : nullptr) {
                Point3 point;
                // Each heavy vertex is converted through its own entity name. With one point per
                // entity, an EntityConversion would take four host calls in place of one.
                TransEntityPoint(where->value.point, &next, target, point);
                chain.Append(point);
            }
            // Released before the break, so that the list of the entity ending the walk is freed
            // too.
            sds_relrb(vertexData);
            if (!isVertex)
                break;
        }
    }
    const ResultBuffer* flags = FindGroup(data, 70);
    // The repeated first point is already converted, since it is taken from the new list and not
    // from the entity's data.
    if (own && flags && (flags->value.integer & 1))
        chain.Append(own->value.point);
    sds_relrb(data);
    AppendResultBuffer(list, own);
    return STATUS_OK;
}

// The host builds the polyline from a fixed sequence: header, vertices, then SEQEND, which
// completes it. The coordinates are written as given, and the header carries no closed flag, so a
// closed shape must repeat its first point.
int MakePolylineFromPoints(const ResultBuffer* list) {
    // A plain 0 ends sds_buildlist's arguments, so the entity type goes in under TYPE_GROUP0.
    ResultBuffer* header = sds_buildlist(TYPE_GROUP0, "POLYLINE", 0);
    sds_entmake(header);
    sds_relrb(header);
    for (const ResultBuffer* node = list; node; node = node->next) {
        ResultBuffer* vertex = sds_buildlist(TYPE_GROUP0, "VERTEX", 10, node->value.point, 0);
        sds_entmake(vertex);
        sds_relrb(vertex);
    }
    ResultBuffer* end = sds_buildlist(TYPE_GROUP0, "SEQEND", 0);
    sds_entmake(end);
    sds_relrb(end);
    return STATUS_OK;
}

// Unlike atan2, this stays between minus and plus a quarter turn, so a negative x with a positive
// y gives a negative angle.
double GuardedAtan(double y, double x) {
    if (x == 0.0)
        return y > 0.0 ? 1.5708 : (y < 0.0 ? -1.5708 : 0.0);
    return std::atan(y / x);
}

// The angle of a chord whose middle lies `tolerance` inside the circle: half the chord is the root
// of r² - (r - t)², or 2rt - t², and the distance to the centre is r - t. Radius 10 and tolerance
// 1 give 2 * atan(4.359 / 9), about 0.902 radians. A zero tolerance gives 0, which AppendArc
// replaces.
double ChordStepAngle(double radius, double tolerance) {
    return 2.0 * GuardedAtan(std::sqrt(std::fabs(2.0 * radius * tolerance - tolerance * tolerance)),
                             radius - tolerance);
}

int SampleArc(const Point3 centre, const Point3 start, const Point3 end, double sweep, bool useTolerance,
              double tolerance, PointList* list) {
    PointChain chain(list);
    AppendArc(centre, start, end, sweep, useTolerance, tolerance, chain);
    return STATUS_OK;
}

// The bulge is the tangent of a quarter of the sweep, and the arc's height is half the chord times
// the bulge. From (0, 0) to (4, 0) with bulge 0.5 the height is 1, the radius (4 + 1) / 2 = 2.5,
// the sweep about 1.855 and the centre (2, 1.5). A zero bulge or equal points would divide by
// zero.
void GetBulgeArc(const Point3 p1, const Point3 p2, double bulge, Point3 centre, double& sweep) {
    const double chord = sds_distance(p1, p2);
    const double sagitta = std::fabs(chord * bulge / 2.0);
    const double radius = (chord / 2.0 * chord / 2.0 + sagitta * sagitta) / (2.0 * sagitta);
    sweep = 4.0 * std::atan(bulge);
    const double direction = sds_angle(p1, p2);
    Point3 middle;
    sds_polar(p1, direction, chord / 2.0, middle);
    // A positive bulge puts the centre to the left of the direction from p1 to p2. Past a half
    // circle the height exceeds the radius, the distance turns negative and the centre changes
    // sides by itself.
    sds_polar(middle, direction + kHalfPi, (radius - sagitta) * (bulge < 0 ? -1.0 : 1.0), centre);
}

// Points are appended in the user coordinate system. An entity of a type not handled here adds
// nothing yet still returns STATUS_OK, so callers must look at the list to tell whether there is
// an outline.
int GetBoundaryOutline(const EntityName* entity, bool useTolerance, double tolerance, PointList* list) {
    ResultBuffer* data = sds_entget(entity);
    if (!FindGroup(data, 0)) {
        sds_relrb(data);
        return STATUS_ERROR;
    }
    if (TypeIs(data, "POLYLINE") || TypeIs(data, "LWPOLYLINE")) {
        PolylineOutline(entity, data, useTolerance, tolerance, list);
    } else if (TypeIs(data, "LINE")) {
        for (int code : {10, 11})
            if (const ResultBuffer* node = FindGroup(data, code)) {
                Point3 point;
                TransEntityPoint(node->value.point, entity, 1, point);
                AppendPointResultBuffer(list, point);
            }
    } else if (TypeIs(data, "CIRCLE") || TypeIs(data, "ARC")) {
        CircleOutline(entity, data, useTolerance, tolerance, list);
    }
    sds_relrb(data);
    return STATUS_OK;
}

// Moves p along the segment toward q onto the window's edge. In a window from (0, 0) to (10, 10),
// p = (-4, -2) with q = (4, 6) becomes (0, 2). If the segment misses the edge within the window's
// extent, the point stays where it was.
void ClipPointToWindow(Point3 p, const Point3 q, double minX, double minY, double maxX, double maxY,
                       Point3 result) {
    CopyPoint(result, p);
    Point3 meeting;
    if (p[0] < minX || p[0] > maxX) {
        const double x = p[0] < minX ? minX : maxX;
        const Point3 low = {x, minY, 0}, high = {x, maxY, 0};
        if (sds_inters(p, q, low, high, 1, meeting) == STATUS_OK) {
            // p itself moves as well, so that the y test below starts from the point on the side
            // edge. The caller's array is changed by this.
            CopyPoint(p, meeting);
            CopyPoint(result, meeting);
        }
    }
    if (p[1] < minY || p[1] > maxY) {
        const double y = p[1] < minY ? minY : maxY;
        const Point3 left = {minX, y, 0}, right = {maxX, y, 0};
        if (sds_inters(p, q, left, right, 1, meeting) == STATUS_OK)
            CopyPoint(result, meeting);
    }
}

int BuildWindowFence(const ResultBuffer* boundary, ResultBuffer* offset, const Point3 lowerLeft,
                     const Point3 upperRight, PointList* fence) {
    const std::vector<Segment3d> segments = SegmentsOf(boundary);
    SegmentGrid grid(segments);
    const double minX = lowerLeft[0], minY = lowerLeft[1], maxX = upperRight[0], maxY = upperRight[1];
    PointChain chain(fence);
    bool crossing = false;
    Point3 lastEnd = {0, 0, 0};
    for (ResultBuffer* node = offset; node && node->next && !crossing; node = node->next) {
        // These point into the offset list's own nodes, so clipping can move the list's points,
        // and the crossing test below uses the moved ones.
        double* a = node->value.point;
        double* b = node->next->value.point;
        Point3 clippedA, clippedB;
        ClipPointToWindow(a, b, minX, minY, maxX, maxY, clippedA);
        ClipPointToWindow(b, a, minX, minY, maxX, maxY, clippedB);
        chain.Append(clippedA);
        // The end of an unclipped segment is left out here because the next pass appends it as its
        // start; for the last segment the step after the loop adds it.
        if (!SamePoint(a, clippedA) || !SamePoint(b, clippedB))
            chain.Append(clippedB);
        CopyPoint(lastEnd, clippedB);
        crossing = CrossesAny(grid, segments, a, b);
    }
    if (chain.last() && !SamePoint(chain.last()->value.point, lastEnd))
        chain.Append(lastEnd);
    // An offset that meets the boundary yields no fence: the whole list is released and set to
    // null, including points it held before the call. The status is STATUS_OK either way, so
    // callers must test the list.
    if (crossing) {
        sds_relrb(*fence);
        *fence = nullptr;
    }
    return STATUS_OK;
}

// Fewer than three points make fewer than two segments, which cannot cross. `crossing` holds the
// meeting point only when the result is true.
bool HasSelfCrossing(const ResultBuffer* list, bool withMessage, Point3 crossing) {
    if (!list || !list->next || !list->next->next)
        return false;
    const std::vector<Segment3d> segments = SegmentsOf(list);
    SegmentGrid grid(segments);
    bool found = false;
    for (std::size_t i = 0; i < segments.size() && !found; ++i) {
        const Segment3d& first = segments[i];
        for (int j : grid.Near(first)) {
            const Segment3d& second = segments[j];
            // Each pair is tried once, with the later segment second, and a segment is never tried
            // against itself. Neighbours that share a vertex are passed over because sds_inters
            // would report that vertex; the last check does the same for the last and first
            // segments of a closed list.
            if (static_cast<std::size_t>(j) <= i || SamePoint(first.end, second.start) ||
                SamePoint(second.end, first.start))
                continue;
            if (sds_inters(first.start, first.end, second.start, second.end, 1, crossing) == STATUS_OK) {
                // The break leaves only the inner loop; the flag ends the outer one.
                found = true;
                break;
            }
        }
    }
    if (found && withMessage)
        sds_printf("%s", (LPCTSTR)DrawText(IDS_EXTRIM_CROSSING_POLYGON));
    return found;
}
