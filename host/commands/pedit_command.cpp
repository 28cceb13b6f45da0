// PEDIT: edits one 2D polyline, option after option until eXit or Enter. A LINE or ARC becomes an
// LWPOLYLINE first when the user agrees. Open, Close, Join, Width and Decurve change the polyline in
// place; Fit and Spline make a heavy polyline of an LWPOLYLINE (the new one at the end, the light one
// goes) and change a heavy one in place.
#include "commands/commands.h"

#include "commands/entity_edit.h"
#include "commands/polylines.h"

#include "geometry/entity_geometry.h"
#include "geometry/spline.h"
#include "host/session.h"

#include <cmath>

namespace host {

namespace {

constexpr double kJoinTolerance = 1e-6;

struct Point2 {
    double x = 0.0;
    double y = 0.0;
};

Point2 operator-(const Point2& a, const Point2& b) { return {a.x - b.x, a.y - b.y}; }
Point2 operator+(const Point2& a, const Point2& b) { return {a.x + b.x, a.y + b.y}; }
Point2 operator*(const Point2& a, double s) { return {a.x * s, a.y * s}; }
double Dot(const Point2& a, const Point2& b) { return a.x * b.x + a.y * b.y; }
double Cross(const Point2& a, const Point2& b) { return a.x * b.y - a.y * b.x; }
Point2 Unit(const Point2& a) {
    double length = std::hypot(a.x, a.y);
    return length > 0.0 ? a * (1.0 / length) : Point2{};
}
Point2 At(const PolylineVertex& vertex) { return {vertex.x, vertex.y}; }

// The bulge of the arc that leaves a point along `tangent` and ends at the far end of `chord`.
double TangentBulge(const Point2& tangent, const Point2& chord) {
    return std::tan(std::atan2(Cross(tangent, chord), Dot(tangent, chord)) / 2.0);
}

// --- Turning a LINE or ARC into a polyline of the same plane.

std::optional<Polyline2d> CurveAsPolyline(const Drawing& drawing, const DbObject& entity) {
    Polyline2d polyline;
    if (const Group* normal = entity.Find(210))
        polyline.normal = Vec3::From(normal->point().data());
    const Frame plane = polyline.Plane();
    if (entity.type() == "LINE") {
        Vec3 start = plane.PointFromWorld(Vec3::From(entity.Find(10)->point().data()));
        Vec3 end = plane.PointFromWorld(Vec3::From(entity.Find(11)->point().data()));
        if (std::fabs(start.z - end.z) > ScaledTolerance(MaxAbs(start), 1e-9))
            return std::nullopt; // not in a plane of its extrusion
        polyline.elevation = start.z;
        polyline.vertices = {{start.x, start.y}, {end.x, end.y}};
        return polyline;
    }
    Shape shape = EntityShape(drawing, entity);
    if (shape.pieces.size() != 1 || shape.pieces[0].kind != Piece::Kind::Arc)
        return std::nullopt;
    const Piece& arc = shape.pieces[0];
    Vec3 start = plane.PointFromWorld(arc.StartPoint());
    polyline.elevation = start.z;
    if (std::fabs(arc.sweep) >= kTwoPi) {
        // A whole turn has no bulge of its own: a closed polyline of two half circles, the second
        // starting opposite the arc's start.
        Vec3 opposite = plane.PointFromWorld(arc.At(arc.ParamBegin() + arc.sweep / 2.0));
        double half = arc.sweep > 0 ? 1.0 : -1.0;
        polyline.vertices = {{start.x, start.y, 0, 0, half}, {opposite.x, opposite.y, 0, 0, half}};
        polyline.flags = 1;
        return polyline;
    }
    Vec3 end = plane.PointFromWorld(arc.EndPoint());
    polyline.vertices = {{start.x, start.y, 0, 0, std::tan(arc.sweep / 4.0)}, {end.x, end.y}};
    return polyline;
}

// --- Join

// The vertices of a candidate in the target polyline's plane, or nothing when it is no open curve of
// that plane.
std::optional<std::vector<PolylineVertex>> JoinableVertices(const Drawing& drawing, Slot slot,
                                                            const Polyline2d& target) {
    const DbObject& entity = *drawing.Object(slot);
    std::optional<Polyline2d> read;
    if (entity.type() == "LINE" || entity.type() == "ARC")
        read = CurveAsPolyline(drawing, entity);
    else if (Polyline2d polyline; ReadPolyline(drawing, slot, polyline))
        read = polyline;
    if (!read || read->closed() || read->DrawnVertices().size() < 2)
        return std::nullopt;
    const Frame plane = target.Plane();
    const Frame own = read->Plane();
    // Same plane: parallel normals (an opposite normal mirrors the bulges) and the same height.
    const double facing = Dot(own.zAxis, plane.zAxis);
    if (std::fabs(std::fabs(facing) - 1.0) > 1e-9)
        return std::nullopt;
    std::vector<PolylineVertex> vertices;
    for (PolylineVertex vertex : read->DrawnVertices()) {
        Vec3 local = plane.PointFromWorld(read->WorldPoint(vertex));
        if (std::fabs(local.z - target.elevation) > kJoinTolerance)
            return std::nullopt;
        vertex.x = local.x;
        vertex.y = local.y;
        vertex.flags = 0;
        if (facing < 0.0)
            vertex.bulge = -vertex.bulge;
        vertices.push_back(vertex);
    }
    return vertices;
}

// The vertices run the other way: each segment's bulge and widths move to its other end.
std::vector<PolylineVertex> Reversed(const std::vector<PolylineVertex>& vertices) {
    std::vector<PolylineVertex> reversed(vertices.rbegin(), vertices.rend());
    for (std::size_t i = 0; i + 1 < reversed.size(); ++i) {
        const PolylineVertex& segment = vertices[vertices.size() - 2 - i];
        reversed[i].bulge = -segment.bulge;
        reversed[i].startWidth = segment.endWidth;
        reversed[i].endWidth = segment.startWidth;
    }
    reversed.back().bulge = 0.0;
    return reversed;
}

bool Meets(const PolylineVertex& a, const PolylineVertex& b) {
    return std::hypot(a.x - b.x, a.y - b.y) <= kJoinTolerance;
}

// Appends or prepends a piece whose end meets an end of the polyline; false when neither does.
bool Attach(std::vector<PolylineVertex>& line, std::vector<PolylineVertex> piece) {
    if (Meets(line.back(), piece.back()) || Meets(line.front(), piece.front()))
        piece = Reversed(piece);
    if (Meets(line.back(), piece.front())) {
        line.back().bulge = piece.front().bulge;
        line.back().endWidth = piece.front().endWidth;
        line.insert(line.end(), piece.begin() + 1, piece.end());
        return true;
    }
    if (Meets(line.front(), piece.back())) {
        piece.pop_back();
        line.insert(line.begin(), piece.begin(), piece.end());
        return true;
    }
    return false;
}

Task<bool> Join(Context& context, Slot slot, Polyline2d& polyline) {
    std::vector<Slot> selected = LeaveOutLocked(context, co_await SelectObjects(context));
    if (polyline.closed()) {
        context.Print("Cannot join to a closed polyline.");
        co_return false;
    }
    Drawing& drawing = context.drawing();
    std::vector<std::pair<Slot, std::vector<PolylineVertex>>> candidates;
    for (Slot candidate : selected)
        if (candidate != slot)
            if (auto vertices = JoinableVertices(drawing, candidate, polyline))
                candidates.emplace_back(candidate, std::move(*vertices));
    std::vector<PolylineVertex> line = polyline.DrawnVertices();
    if (line.empty()) {
        context.Print("The polyline has no vertices to join to.");
        co_return false;
    }
    std::vector<Slot> joined;
    for (bool attached = true; attached;) {
        attached = false;
        for (auto it = candidates.begin(); it != candidates.end(); ++it)
            if (Attach(line, it->second)) {
                joined.push_back(it->first);
                candidates.erase(it);
                attached = true;
                break;
            }
    }
    if (joined.empty()) {
        context.Print("0 segments added to polyline");
        co_return false;
    }
    polyline.vertices = std::move(line);
    if (polyline.constantWidth)
        for (const PolylineVertex& vertex : polyline.vertices)
            if (vertex.startWidth != *polyline.constantWidth || vertex.endWidth != *polyline.constantWidth)
                polyline.constantWidth.reset();
    for (Slot piece : joined)
        drawing.SetErased(piece, true);
    context.Print(std::to_string(joined.size()) + (joined.size() == 1 ? " segment" : " segments") +
                  " added to polyline");
    co_return true;
}

// --- Fit, Spline and Decurve

// The frame a curve is fitted to: the vertices without those a fit made, frame points as vertices.
std::vector<PolylineVertex> FitFrame(const Polyline2d& polyline) {
    std::vector<PolylineVertex> frame;
    for (PolylineVertex vertex : polyline.vertices)
        if (!(vertex.flags & (1 | 8))) {
            vertex.flags = 0;
            frame.push_back(vertex);
        }
    return frame;
}

void Decurve(Polyline2d& polyline) {
    polyline.vertices = FitFrame(polyline);
    for (PolylineVertex& vertex : polyline.vertices)
        vertex.bulge = 0.0;
    polyline.flags &= ~(2 | 4);
    polyline.curveType = 0;
}

// A smooth curve of arc pairs through every vertex: each segment becomes two arcs (biarc) that leave
// and reach its vertices along the tangents of the neighbouring chords, meeting at an added vertex.
// False for fewer than three vertices, which stay as they are.
bool FitCurve(Polyline2d& polyline) {
    std::vector<PolylineVertex> frame = FitFrame(polyline);
    const std::size_t n = frame.size();
    const bool closed = polyline.closed();
    if (n < 3)
        return false;
    std::vector<Point2> tangents(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (closed || (i > 0 && i + 1 < n))
            tangents[i] = Unit(At(frame[(i + 1) % n]) - At(frame[(i + n - 1) % n]));
    }
    if (!closed) {
        // An open end leaves as a circle through it and its two neighbours would.
        Point2 first = Unit(At(frame[1]) - At(frame[0]));
        tangents[0] = first * (2.0 * Dot(first, tangents[1])) - tangents[1];
        Point2 last = Unit(At(frame[n - 1]) - At(frame[n - 2]));
        tangents[n - 1] = last * (2.0 * Dot(last, tangents[n - 2])) - tangents[n - 2];
    }
    std::vector<PolylineVertex> fitted;
    const std::size_t segments = closed ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const PolylineVertex& from = frame[i];
        const Point2 p0 = At(from);
        const Point2 p1 = At(frame[(i + 1) % n]);
        const Point2 t0 = tangents[i];
        const Point2 t1 = tangents[(i + 1) % n];
        const Point2 v = p1 - p0;
        const Point2 t = t0 + t1;
        const double tt = Dot(t, t);
        const double vt = Dot(v, t);
        // Control points p0 + d t0 and p1 - d t1 lie 2d apart; their middle is the arcs' meeting point.
        double d = std::fabs(tt - 4.0) < 1e-12
                       ? Dot(v, v) / (4.0 * vt)
                       : (vt - std::sqrt(vt * vt + (4.0 - tt) * Dot(v, v))) / (tt - 4.0);
        PolylineVertex start = from;
        start.flags = 0;
        if (!(d > 0.0) || !std::isfinite(d)) {
            start.bulge = 0.0;
            fitted.push_back(start);
            continue;
        }
        const Point2 q0 = p0 + t0 * d;
        const Point2 q1 = p1 - t1 * d;
        const Point2 meet = (q0 + q1) * 0.5;
        start.bulge = TangentBulge(t0, meet - p0);
        fitted.push_back(start);
        PolylineVertex middle{meet.x, meet.y, from.startWidth, from.endWidth};
        middle.bulge = TangentBulge(Unit(q1 - q0), p1 - meet);
        middle.flags = 1;
        fitted.push_back(middle);
    }
    if (!closed) {
        fitted.push_back(frame.back());
        fitted.back().flags = 0;
        fitted.back().bulge = 0.0;
    }
    polyline.vertices = std::move(fitted);
    polyline.flags = (polyline.flags & ~4) | 2;
    polyline.curveType = 0;
    return true;
}

// A B-spline of "SPLINETYPE" (5 quadratic, else cubic) on the vertices as its frame, sampled at
// "SPLINESEGS" points per frame segment; the frame stays as hidden frame points. False for fewer than
// three vertices, which stay as they are.
bool SplineCurve(Polyline2d& polyline) {
    std::vector<PolylineVertex> frame = FitFrame(polyline);
    if (frame.size() < 3)
        return false;
    const int type = IntegerVariable("SPLINETYPE", 6) == 5 ? 5 : 6;
    const int perSegment = std::max(1, std::abs(IntegerVariable("SPLINESEGS", 8)));
    SplineDefinition definition;
    definition.degree = type == 5 ? 2 : 3;
    for (const PolylineVertex& vertex : frame)
        definition.controlPoints.push_back({vertex.x, vertex.y, 0.0});
    if (polyline.closed())
        definition.controlPoints.push_back(definition.controlPoints.front());
    definition.degree =
        std::min<int>(definition.degree, static_cast<int>(definition.controlPoints.size()) - 1);
    std::optional<Spline> spline = Spline::Make(definition);
    if (!spline)
        return false;
    std::vector<PolylineVertex> vertices;
    for (PolylineVertex vertex : frame) {
        vertex.flags = 16;
        vertex.bulge = 0.0;
        vertices.push_back(vertex);
    }
    const std::size_t count = perSegment * (definition.controlPoints.size() - 1);
    const std::size_t last = polyline.closed() ? count - 1 : count;
    for (std::size_t i = 0; i <= last; ++i) {
        double t = spline->ParamBegin() + (spline->ParamEnd() - spline->ParamBegin()) *
                                              static_cast<double>(i) / static_cast<double>(count);
        Vec3 point = spline->At(t);
        PolylineVertex fit{point.x, point.y, frame.front().startWidth, frame.front().startWidth};
        fit.flags = 8;
        vertices.push_back(fit);
    }
    polyline.vertices = std::move(vertices);
    polyline.flags = (polyline.flags & ~2) | 4;
    polyline.curveType = type;
    return true;
}

// --- The command

// Makes the changed form the polyline's: in place, or, for a light polyline that now needs fitted
// vertices, as a new heavy polyline at the end in its place. Gives the polyline's slot.
Slot Store(Context& context, Slot slot, const Polyline2d& polyline, bool heavy) {
    Drawing& drawing = context.drawing();
    if (!heavy || drawing.Object(slot)->type() != "LWPOLYLINE") {
        StorePolyline(drawing, slot, polyline);
        return slot;
    }
    Polyline2d form = polyline;
    form.constantWidth.reset();
    std::string why;
    std::optional<Slot> made =
        MakePolyline(drawing, form, true, CommonProperties(*drawing.Object(slot)), &why);
    if (!made) {
        context.Print(why);
        return slot;
    }
    drawing.SetErased(slot, true);
    return *made;
}

// The polyline to edit, into `slot`: the object chosen, or the LWPOLYLINE a LINE or ARC becomes when
// the user agrees. STATUS_NONE when there is none to edit (Enter, or the user declined),
// STATUS_ERROR when the object cannot be edited.
Task<int> ChoosePolyline(Context& context, Slot& slot) {
    Reply reply = co_await context.Ask({"Select polyline: ", "", kWantSelection});
    if (reply.kind != Reply::Kind::Objects || reply.objects.empty())
        co_return STATUS_NONE;
    std::vector<Slot> open = LeaveOutLocked(context, {reply.objects.front()});
    if (open.empty())
        co_return STATUS_ERROR;
    Drawing& drawing = context.drawing();
    slot = open.front();
    if (Polyline2d polyline; ReadPolyline(drawing, slot, polyline))
        co_return STATUS_OK;
    const DbObject& entity = *drawing.Object(slot);
    std::optional<Polyline2d> converted;
    if (entity.type() == "LINE" || entity.type() == "ARC")
        converted = CurveAsPolyline(drawing, entity);
    if (!converted) {
        context.Print("Object selected is not a 2D polyline.");
        co_return STATUS_ERROR;
    }
    context.Print("Object selected is not a polyline");
    Reply turn = co_await context.Ask({"Do you want to turn it into one? <Y>: ", "Yes No"});
    if (turn.IsKeyword("No"))
        co_return STATUS_NONE;
    std::string why;
    std::optional<Slot> made = MakePolyline(drawing, *converted, false, CommonProperties(entity), &why);
    if (!made) {
        context.Print(why);
        co_return STATUS_ERROR;
    }
    drawing.SetErased(slot, true);
    slot = *made;
    co_return STATUS_OK;
}

Task<double> AskWidth(Context& context) {
    for (;;) {
        Reply width = co_await context.Ask({"Specify new width for all segments: ", "", kWantReal, false});
        if (width.number >= 0.0)
            co_return width.number;
        context.Print("Value must be positive.");
    }
}

} // namespace

CommandTask RunPedit(Context& context) {
    Slot slot = 0;
    int chosen = co_await ChoosePolyline(context, slot);
    if (chosen != STATUS_OK)
        co_return chosen == STATUS_NONE ? STATUS_OK : chosen;
    Drawing& drawing = context.drawing();
    for (;;) {
        Reply option =
            co_await context.Ask({"Enter an option [Open/Close/Join/Width/Fit/Spline/Decurve/eXit] <eXit>: ",
                                  "Open Close Join Width Fit Spline Decurve eXit"});
        if (option.kind == Reply::Kind::Enter || option.IsKeyword("eXit"))
            co_return STATUS_OK;
        Polyline2d polyline;
        ReadPolyline(drawing, slot, polyline);
        bool heavy = false;
        if (option.IsKeyword("Open"))
            polyline.flags &= ~1;
        else if (option.IsKeyword("Close"))
            polyline.flags |= 1;
        else if (option.IsKeyword("Join")) {
            if (!co_await Join(context, slot, polyline))
                continue;
        } else if (option.IsKeyword("Width")) {
            double width = co_await AskWidth(context);
            if (drawing.Object(slot)->type() == "LWPOLYLINE")
                polyline.constantWidth = width;
            for (PolylineVertex& vertex : polyline.vertices)
                vertex.startWidth = vertex.endWidth = width;
        } else if (option.IsKeyword("Fit")) {
            heavy = FitCurve(polyline);
        } else if (option.IsKeyword("Spline")) {
            heavy = SplineCurve(polyline);
        } else {
            Decurve(polyline);
        }
        slot = Store(context, slot, polyline, heavy);
    }
}

} // namespace host
