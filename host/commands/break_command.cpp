// BREAK: cuts the piece between two points out of an object, each point taken to its nearest point
// on the object. A LINE or an open LWPOLYLINE becomes two (the first keeps the name, the second
// goes at the end with the same groups); a closed LWPOLYLINE opens, losing the part from the first
// point to the second along its vertices.
#include "commands/commands.h"

#include "commands/entity_edit.h"

#include "geometry/coordinate_system.h"
#include "host/entity_data.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

// Compared with bulges, fractions along a segment or line, and polyline positions, never with a
// distance in drawing units.
constexpr double kTiny = 1e-9;

struct Vertex {
    double x = 0, y = 0;
    GroupList extra; // its 40, 41 and 91
    double bulge = 0;
};

// An LWPOLYLINE's list taken apart: the groups before its vertices, the vertices, those after.
struct Polyline {
    GroupList head;
    std::vector<Vertex> vertices;
    GroupList tail;
    bool closed = false;

    // An open polyline has one segment fewer than vertices. With no vertices the subtraction would
    // wrap round to a huge count, so BreakPolyline turns away lists of fewer than two before
    // asking.
    std::size_t segments() const { return closed ? vertices.size() : vertices.size() - 1; }
};

bool IsVertexCode(int code) { return code == 10 || code == 40 || code == 41 || code == 42 || code == 91; }

// Sorts the groups in one pass that depends on their order. Each group 10 starts a vertex, and the
// vertex codes after it belong to that vertex until the first other code opens the tail; from then
// on such codes stay in the tail. The closed flag is taken from a group 70 that comes before the
// first vertex.
Polyline ReadPolyline(const GroupList& groups) {
    Polyline polyline;
    for (const Group& group : groups) {
        if (group.code() == 10) {
            polyline.vertices.push_back({group.point()[0], group.point()[1], {}, 0});
        } else if (!polyline.vertices.empty() && IsVertexCode(group.code()) && polyline.tail.empty()) {
            if (group.code() == 42)
                polyline.vertices.back().bulge = group.real();
            else
                polyline.vertices.back().extra.push_back(group);
        } else if (polyline.vertices.empty()) {
            if (group.code() == 70)
                polyline.closed = (group.integer() & 1) != 0;
            polyline.head.push_back(group);
        } else {
            polyline.tail.push_back(group);
        }
    }
    return polyline;
}

// The list of the vertices given, open, with the polyline's other groups.
GroupList WritePolyline(const Polyline& polyline, const std::vector<Vertex>& vertices) {
    GroupList groups;
    // The head is copied in place except for two groups that must match the new vertices: 90
    // becomes their count, and 70 loses bit 1 but keeps its other flags, so 129 becomes 128.
    for (const Group& group : polyline.head) {
        if (group.code() == 90)
            groups.push_back(Group::Integer(90, static_cast<std::int64_t>(vertices.size())));
        else if (group.code() == 70)
            groups.push_back(Group::Integer(70, group.integer() & ~1));
        else
            groups.push_back(group);
    }
    for (const Vertex& vertex : vertices) {
        groups.push_back(Group::Point(10, vertex.x, vertex.y, 0.0, 2));
        groups.insert(groups.end(), vertex.extra.begin(), vertex.extra.end());
        if (vertex.bulge != 0)
            groups.push_back(Group::Real(42, vertex.bulge));
    }
    groups.insert(groups.end(), polyline.tail.begin(), polyline.tail.end());
    return groups;
}

struct Point2 {
    double x = 0, y = 0;
};

// One segment of the polyline: from a to b, an arc of included angle 4 atan(bulge) when it bulges.
struct Segment {
    Point2 a, b;
    double bulge = 0;

    double Angle() const { return 4 * std::atan(bulge); }
    // Moves from the chord's midpoint along its perpendicular by k chord lengths. For a chord from
    // (0,0) to (2,0) with bulge 0.5, k is 0.375 and the centre is (1, 0.75). It divides by the
    // bulge, so callers must handle straight segments first.
    Point2 Centre() const {
        double k = (1 - bulge * bulge) / (4 * bulge);
        return {(a.x + b.x) / 2 - (b.y - a.y) * k, (a.y + b.y) / 2 + (b.x - a.x) * k};
    }
    Point2 At(double f) const {
        // The ends are returned as stored, not computed, so neighbouring segments agree exactly on
        // their shared vertex.
        if (f <= 0)
            return a;
        if (f >= 1)
            return b;
        if (std::fabs(bulge) < kTiny)
            return {a.x + f * (b.x - a.x), a.y + f * (b.y - a.y)};
        Point2 c = Centre();
        double turn = f * Angle(), cs = std::cos(turn), sn = std::sin(turn);
        double dx = a.x - c.x, dy = a.y - c.y;
        return {c.x + dx * cs - dy * sn, c.y + dx * sn + dy * cs};
    }
    // The fraction of the point nearest p.
    double Nearest(const Point2& p) const {
        if (std::fabs(bulge) < kTiny) {
            double dx = b.x - a.x, dy = b.y - a.y, length = dx * dx + dy * dy;
            return length > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0, 1.0) : 0.0;
        }
        Point2 c = Centre();
        double sweep = Angle();
        double from = std::atan2(a.y - c.y, a.x - c.x), to = std::atan2(p.y - c.y, p.x - c.x);
        // Measures the turn from a to p in the arc's own direction, then brings it into 0 to 2 pi.
        // On a counterclockwise arc with from = 3 and to = -3, the difference of -6 becomes about
        // 0.283, the short step across the jump in atan2.
        double turn = (sweep > 0 ? to - from : from - to);
        turn = std::fmod(std::fmod(turn, 2 * M_PI) + 2 * M_PI, 2 * M_PI);
        if (turn <= std::fabs(sweep))
            return turn / std::fabs(sweep);
        // The direction of p misses the arc, so the nearest point is one of its two ends.
        return Distance2(p, a) <= Distance2(p, b) ? 0.0 : 1.0;
    }
    // The bulge of the part from fraction f0 to f1.
    double PartBulge(double f0, double f1) const {
        // A bulge is the tangent of a quarter of the included angle, so it cannot be scaled by the
        // fraction directly. Half of a semicircle (bulge 1) has an angle of pi / 2 and a bulge of
        // tan(pi / 8), about 0.414.
        return std::fabs(bulge) < kTiny ? 0.0 : std::tan((f1 - f0) * Angle() / 4);
    }
    static double Distance2(const Point2& p, const Point2& q) {
        return (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y);
    }
};

Segment SegmentOf(const Polyline& polyline, std::size_t i) {
    const Vertex& a = polyline.vertices[i % polyline.vertices.size()];
    const Vertex& b = polyline.vertices[(i + 1) % polyline.vertices.size()];
    return {{a.x, a.y}, {b.x, b.y}, a.bulge};
}

// The position (segment index plus fraction) of the polyline's point nearest p.
double NearestPosition(const Polyline& polyline, const Point2& p) {
    double best = 0, nearest = INFINITY;
    for (std::size_t i = 0; i < polyline.segments(); ++i) {
        Segment segment = SegmentOf(polyline, i);
        double f = segment.Nearest(p);
        double distance = Segment::Distance2(segment.At(f), p);
        // The strict comparison keeps the earlier segment on a tie. A point equally near two
        // places, such as a self-crossing, therefore resolves to the lower position.
        if (distance < nearest) {
            nearest = distance;
            best = static_cast<double>(i) + f;
        }
    }
    return best;
}

// The vertices of the part from position `from` forward to position `to` (beyond the last segment
// for a closed polyline, which it then wraps round); none when the part has no length.
std::vector<Vertex> Part(const Polyline& polyline, double from, double to) {
    std::vector<Vertex> part;
    if (to - from < kTiny)
        return part;
    std::size_t first = static_cast<std::size_t>(std::floor(from));
    std::size_t last = static_cast<std::size_t>(std::floor(to));
    double endFraction = to - static_cast<double>(last);
    // A position that falls on a vertex is taken as the end of the segment before it. With four
    // segments, to = 4 becomes segment 3 at fraction 1; otherwise an open polyline would read a
    // segment past its end, and other parts would gain one of no length.
    if (endFraction < kTiny && last > first) {
        --last;
        endFraction = 1.0;
    }
    // Each segment gives its starting vertex, and the last one gives its end as well. On a closed
    // polyline of four segments, from 2.5 to 5 visits segments 2, 3 and 4, where 4 wraps to
    // segment 0, and yields the point at 2.5, then vertices 3, 0 and 1.
    for (std::size_t i = first; i <= last; ++i) {
        Segment segment = SegmentOf(polyline, i);
        double f0 = i == first ? from - static_cast<double>(first) : 0.0;
        double f1 = i == last ? endFraction : 1.0;
        Point2 at = segment.At(f0);
        Vertex vertex{at.x, at.y, polyline.vertices[i % polyline.vertices.size()].extra,
                      segment.PartBulge(f0, f1)};
        part.push_back(vertex);
        if (i == last) {
            Point2 end = segment.At(f1);
            // No segment starts at the end vertex, so its bulge is 0; its other groups are taken
            // from the vertex that starts the last segment.
            part.push_back({end.x, end.y, vertex.extra, 0});
        }
    }
    return part;
}

// Sets the object to the first piece (or erases it when it has none) and appends the second.
void Replace(Drawing& drawing, Slot slot, std::optional<GroupList> first, std::optional<GroupList> second) {
    if (second) {
        Slot copy = CopyEntity(drawing, slot);
        GroupList groups = *second;
        // The second list was built from the original's groups and still carries its handle (group
        // 5). The copy's own handle is put in before the list is stored, or two objects would
        // share one.
        for (const Group& group : drawing.Object(copy)->groups())
            if (group.code() == 5)
                std::replace_if(
                    groups.begin(), groups.end(), [](const Group& g) { return g.code() == 5; }, group);
        drawing.SetGroups(copy, std::move(groups));
    }
    if (first)
        drawing.SetGroups(slot, std::move(*first));
    else
        drawing.SetErased(slot, true);
}

void BreakPolyline(Drawing& drawing, Slot slot, const Vec3& firstPoint, const Vec3& secondPoint) {
    const DbObject& entity = *drawing.Object(slot);
    Polyline polyline = ReadPolyline(entity.groups());
    if (polyline.vertices.size() < 2)
        return;
    Frame own;
    const Group* normal = entity.Find(210);
    Frame::FromExtrusion(
        normal ? Vec3{normal->point()[0], normal->point()[1], normal->point()[2]} : Vec3{0, 0, 1}, own);
    // LWPOLYLINE vertices are stored in the entity's own plane, so the picks are converted to it
    // before being compared with them in x and y.
    Vec3 a = own.PointFromWorld(firstPoint), b = own.PointFromWorld(secondPoint);
    double from = NearestPosition(polyline, {a.x, a.y}), to = NearestPosition(polyline, {b.x, b.y});
    double end = static_cast<double>(polyline.segments());
    if (polyline.closed) {
        // What stays runs forward from the second point to the first. If the first lies ahead,
        // that is a plain range; otherwise one full turn is added. With four segments, from = 1
        // and to = 2.5 keep 2.5 to 5, while from = 3 and to = 1 keep 1 to 3. Equal positions keep
        // the whole outline, opened at that point.
        std::vector<Vertex> rest = Part(polyline, to, from > to ? from : from + end);
        Replace(drawing, slot, rest.empty() ? std::nullopt : std::optional(WritePolyline(polyline, rest)),
                std::nullopt);
        return;
    }
    // The order of the picks does not matter on an open polyline; sorting them makes the removed
    // piece lie between the two parts.
    if (from > to)
        std::swap(from, to);
    std::vector<Vertex> before = Part(polyline, 0, from), after = Part(polyline, to, end);
    std::optional<GroupList> first, second;
    if (!before.empty())
        first = WritePolyline(polyline, before);
    if (!after.empty())
        (first ? second : first) = WritePolyline(polyline, after);
    Replace(drawing, slot, first, second);
}

void BreakLine(Drawing& drawing, Slot slot, const Vec3& firstPoint, const Vec3& secondPoint) {
    const DbObject& entity = *drawing.Object(slot);
    const Group *start = entity.Find(10), *finish = entity.Find(11);
    if (!start || !finish)
        return;
    Vec3 p{start->point()[0], start->point()[1], start->point()[2]};
    Vec3 q{finish->point()[0], finish->point()[1], finish->point()[2]};
    Vec3 along = q - p;
    double length = Dot(along, along);
    // Projects the point onto the line as a fraction from p to q. Points beyond an end are clamped
    // to it, and a line of no length gives 0.
    auto param = [&](const Vec3& point) {
        return length > 0 ? std::clamp(Dot(point - p, along) / length, 0.0, 1.0) : 0.0;
    };
    double t1 = param(firstPoint), t2 = param(secondPoint);
    if (t1 > t2)
        std::swap(t1, t2);
    auto withPoint = [&](int code, const Vec3& point) {
        GroupList groups = entity.groups();
        for (Group& group : groups)
            if (group.code() == code) {
                group = Group::Point(code, point.x, point.y, point.z);
                break;
            }
        return groups;
    };
    std::optional<GroupList> first, second;
    // An end piece is kept only if it has some length. Fractions 0.25 and 0.75 leave two lines, 0
    // and 0.75 leave one, and 0 and 1 leave none. Two equal fractions inside the line split it
    // without a gap.
    if (t1 > kTiny)
        first = withPoint(11, p + along * t1);
    if (t2 < 1 - kTiny)
        (first ? second : first) = withPoint(10, p + along * t2);
    Replace(drawing, slot, first, second);
}

} // namespace

CommandTask RunBreak(Context& context) {
    Reply object = co_await context.Ask({"Select object: ", "", kWantSelection, false});
    if (object.objects.empty())
        co_return STATUS_ERROR;
    std::vector<Slot> unlocked = LeaveOutLocked(context, {object.objects.front()});
    Reply first = co_await context.Ask({"Specify first break point: ", "", kWantPoint, false});
    Reply second = co_await context.Ask({"Specify second break point: ", "", kWantPoint, false});
    // Tested only after both points have been asked for, so the command takes the same replies
    // whether or not LeaveOutLocked kept the object.
    if (unlocked.empty())
        co_return STATUS_ERROR;
    Slot slot = unlocked.front();
    std::string_view type = context.drawing().Object(slot)->type();
    if (type == "LINE") {
        BreakLine(context.drawing(), slot, first.point, second.point);
    } else if (type == "LWPOLYLINE") {
        BreakPolyline(context.drawing(), slot, first.point, second.point);
    } else {
        context.Print("Cannot break that object.");
        co_return STATUS_ERROR;
    }
    co_return STATUS_OK;
}

} // namespace host
