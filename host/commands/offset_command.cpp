// OFFSET: a distance (or Through a point), then an object and the point on the side to offset it to
// (or the point the copy goes through), object after object until Enter. Lines, rays and construction
// lines move sideways, circles and arcs change their radius (no copy at a radius of zero or less), 2D
// polylines are offset segment by segment with their joints closed as "OFFSETGAPTYPE" says, and
// ellipses and splines give a spline through their offset points. Offsets lie in the object's plane;
// the side is taken from the object's segment nearest to the point. The copy goes at the end of the
// drawing with the source's properties. "OFFSETDIST" keeps the distance, -1 for Through.
#include "commands/commands.h"

#include "commands/entity_edit.h"
#include "commands/layer_records.h"
#include "commands/polyline_offset.h"
#include "commands/polylines.h"

#include "geometry/entity_geometry.h"
#include "geometry/units.h"
#include "geometry/view_frames.h"
#include "host/session.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

// The chord error of the samples an ellipse or spline is offset at, relative to its size.
constexpr double kCurveSagitta = 1e-5;

bool IsOffsetType(std::string_view type) {
    for (std::string_view known :
         {"LINE", "ARC", "CIRCLE", "LWPOLYLINE", "POLYLINE", "ELLIPSE", "SPLINE", "RAY", "XLINE"})
        if (type == known)
            return true;
    return false;
}

Vec3 PointOf(const DbObject& entity, int code) {
    const Group* group = entity.Find(code);
    return group ? Vec3::From(group->point().data()) : Vec3{};
}

double Tolerance(const Vec3& a, const Vec3& b) {
    return ScaledTolerance(std::fmax(MaxAbs(a), MaxAbs(b)), 1e-9);
}

// How far to offset: a distance, or through the point given (distance below 0).
struct OffsetRequest {
    double distance = -1.0;
    Vec3 point{}; // world
    bool through() const { return distance < 0.0; }
};

using Made = std::optional<Slot>;

// A LINE, RAY or XLINE moves perpendicular to itself, in the plane of the user's XY (or of its own
// extrusion) when it lies in one, towards the point.
Made OffsetStraight(Drawing& drawing, Slot slot, const OffsetRequest& request, std::string& why) {
    const DbObject& entity = *drawing.Object(slot);
    const bool line = entity.type() == "LINE";
    const Vec3 base = PointOf(entity, 10);
    const Vec3 direction = line ? PointOf(entity, 11) - base : PointOf(entity, 11);
    const Vec3 along = Normalized(direction);
    if (Length(direction) <= Tolerance(base, direction)) {
        why = "Cannot offset an object of no length.";
        return std::nullopt;
    }
    Vec3 normal{};
    for (const Vec3& candidate :
         {CurrentUcs().zAxis, entity.Find(210) ? Normalized(PointOf(entity, 210)) : Vec3{0, 0, 1}})
        if (std::fabs(Dot(candidate, along)) < 1e-9) {
            normal = candidate;
            break;
        }
    const Vec3 point = request.point - normal * Dot(request.point - base, normal);
    const Vec3 across = (point - base) - along * Dot(point - base, along);
    const double away = Length(across);
    if (away <= Tolerance(base, point)) {
        why = "The point lies on the object.";
        return std::nullopt;
    }
    const Vec3 shift = request.through() ? across : across * (request.distance / away);
    Slot copy = CopyEntity(drawing, slot);
    const Vec3 start = base + shift;
    GroupList moved{Group::Point(10, start.x, start.y, start.z)};
    if (line) {
        const Vec3 end = PointOf(entity, 11) + shift;
        moved.push_back(Group::Point(11, end.x, end.y, end.z));
    }
    ChangeObject(drawing, copy, std::move(moved));
    return copy;
}

// A CIRCLE or ARC keeps its centre and angles; its radius grows towards a point outside and shrinks
// towards one inside.
Made OffsetCircular(Drawing& drawing, Slot slot, const OffsetRequest& request, std::string& why) {
    const DbObject& entity = *drawing.Object(slot);
    Frame plane;
    if (!EntityFrame(drawing, entity, plane)) {
        why = "Cannot offset that object.";
        return std::nullopt;
    }
    const Vec3 centre = PointOf(entity, 10);
    const Group* radiusGroup = entity.Find(40);
    const double radius = radiusGroup ? radiusGroup->real() : 0.0;
    const Vec3 point = plane.PointFromWorld(request.point);
    const double rho = DistanceXY(point, centre);
    if (std::fabs(rho - radius) <= Tolerance(centre, point)) {
        why = "The point lies on the object.";
        return std::nullopt;
    }
    const double offsetRadius =
        request.through() ? rho : (rho < radius ? radius - request.distance : radius + request.distance);
    if (!(offsetRadius > Tolerance(centre, point))) {
        why = "The offset would leave a radius of zero or less.";
        return std::nullopt;
    }
    Slot copy = CopyEntity(drawing, slot);
    ChangeObject(drawing, copy, {Group::Real(40, offsetRadius)});
    return copy;
}

// The signed distance to offset a chain by (positive to its left), from the point in its plane: the
// side and, through a point, the distance are those of the chain's segment nearest to the point.
std::optional<double> SignedDistance(const std::vector<PolylineVertex>& chain, bool closed, const Vec3& point,
                                     const OffsetRequest& request, std::string& why) {
    std::optional<SegmentSide> side = NearestSegmentSide(chain, closed, point.x, point.y);
    if (!side) {
        why = "Cannot offset an object of no length.";
        return std::nullopt;
    }
    if (side->side == 0 || (request.through() && !(side->distance > 0.0))) {
        why = "The point lies on the object.";
        return std::nullopt;
    }
    return (request.through() ? side->distance : request.distance) * side->side;
}

OffsetGap GapType() {
    switch (IntegerVariable("OFFSETGAPTYPE")) {
    case 1:
        return OffsetGap::Fillet;
    case 2:
        return OffsetGap::Chamfer;
    default:
        return OffsetGap::Extend;
    }
}

// A 2D polyline, light or heavy: its drawn vertices offset in its plane; the copy is a plain polyline
// of the result (a curve or spline fit becomes its segments).
Made OffsetPolyline(Drawing& drawing, Slot slot, const OffsetRequest& request, std::string& why) {
    Polyline2d source;
    if (!ReadPolyline(drawing, slot, source)) {
        why = "Cannot offset a 3D polyline or mesh.";
        return std::nullopt;
    }
    const std::vector<PolylineVertex> drawn = source.DrawnVertices();
    const Vec3 point = source.Plane().PointFromWorld(request.point);
    std::optional<double> distance = SignedDistance(drawn, source.closed(), point, request, why);
    if (!distance)
        return std::nullopt;
    std::optional<std::vector<PolylineVertex>> offset =
        OffsetVertices(drawn, source.closed(), *distance, GapType());
    if (!offset) {
        why = "Nothing is left of the object at that distance.";
        return std::nullopt;
    }
    Polyline2d copy = source;
    copy.vertices = std::move(*offset);
    copy.flags &= ~(2 | 4);
    copy.curveType = 0;
    Slot made = CopyEntity(drawing, slot);
    StorePolyline(drawing, made, copy);
    return made;
}

// Points along an ELLIPSE or SPLINE with their tangents, and the normal of its plane.
struct CurveSamples {
    std::vector<Vec3> points;
    std::vector<Vec3> tangents;
    Vec3 normal{};
};

// The normal of the plane a chain of points lies in (Newell's method); zero for a straight chain.
Vec3 ChainNormal(const std::vector<Vec3>& points) {
    Vec3 sum{};
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vec3& p = points[i];
        const Vec3& q = points[(i + 1) % points.size()];
        sum = sum + Vec3{(p.y - q.y) * (p.z + q.z), (p.z - q.z) * (p.x + q.x), (p.x - q.x) * (p.y + q.y)};
    }
    return Normalized(sum);
}

std::optional<CurveSamples> SampleCurve(const Drawing& drawing, const DbObject& entity) {
    CurveSamples samples;
    if (entity.type() == "ELLIPSE") {
        const Shape shape = EntityShape(drawing, entity);
        if (shape.pieces.size() != 1 || shape.pieces[0].kind != Piece::Kind::Arc)
            return std::nullopt;
        const Piece& arc = shape.pieces[0];
        std::vector<double> params;
        samples.points = SamplePiece(arc, Length(arc.u) * kCurveSagitta, &params);
        for (double t : params)
            samples.tangents.push_back(arc.DerivativeAt(t));
        samples.normal = Normalized(Cross(arc.u, arc.v));
    } else {
        std::optional<Spline> spline = EntitySpline(entity);
        if (!spline)
            return std::nullopt;
        samples.points = spline->Sample(std::max(spline->Size(), 1e-12) * kCurveSagitta);
        const std::size_t n = samples.points.size();
        for (std::size_t i = 0; i < n; ++i)
            samples.tangents.push_back(samples.points[std::min(i + 1, n - 1)] -
                                       samples.points[i == 0 ? 0 : i - 1]);
        const Vec3 extrusion = Normalized(PointOf(entity, 210));
        samples.normal =
            entity.Find(210) && Length(extrusion) > 0.0 ? extrusion : ChainNormal(samples.points);
        if (Length(samples.normal) == 0.0)
            samples.normal = CurrentUcs().zAxis; // a straight spline: the user's plane
    }
    if (samples.points.size() < 2)
        return std::nullopt;
    return samples;
}

// The SPLINE of degree 3 (less for few points) that runs through (or, near its ends, close to) the
// given points, clamped at both ends, in the plane of `normal`. Away from the ends a uniform cubic
// passes at its knots through (c[i-1] + 4 c[i] + c[i+1]) / 6 of its controls c, so each control is the
// point less a sixth of the points' second difference there.
GroupList SplineData(const std::vector<Vec3>& points, const Vec3& normal) {
    const int count = static_cast<int>(points.size());
    std::vector<Vec3> controls = points;
    for (int i = 2; i + 2 < count; ++i)
        controls[i] = points[i] - (points[i - 1] - points[i] * 2.0 + points[i + 1]) / 6.0;
    const int degree = std::min(3, count - 1);
    GroupList data{Group::Point(210, normal.x, normal.y, normal.z),
                   Group::Integer(70, 8),
                   Group::Integer(71, degree),
                   Group::Integer(72, count + degree + 1),
                   Group::Integer(73, count),
                   Group::Integer(74, 0),
                   Group::Real(42, 1e-10),
                   Group::Real(43, 1e-10)};
    for (int i = 0; i < count + degree + 1; ++i)
        data.push_back(Group::Real(40, std::clamp(i - degree, 0, count - degree)));
    for (const Vec3& point : controls)
        data.push_back(Group::Point(10, point.x, point.y, point.z));
    return data;
}

// An ELLIPSE or SPLINE: its samples moved along the normals in its plane, as a new SPLINE with the
// source's properties.
Made OffsetCurve(Drawing& drawing, Slot slot, const OffsetRequest& request, std::string& why) {
    const DbObject& entity = *drawing.Object(slot);
    std::optional<CurveSamples> samples = SampleCurve(drawing, entity);
    Frame plane;
    if (!samples || !Frame::FromExtrusion(samples->normal, plane)) {
        why = "Cannot offset that object.";
        return std::nullopt;
    }
    std::vector<PolylineVertex> chain;
    for (const Vec3& point : samples->points) {
        const Vec3 local = plane.PointFromWorld(point);
        chain.push_back({local.x, local.y});
    }
    std::optional<double> distance =
        SignedDistance(chain, false, plane.PointFromWorld(request.point), request, why);
    if (!distance)
        return std::nullopt;
    std::vector<Vec3> controls;
    for (std::size_t i = 0; i < samples->points.size(); ++i) {
        Vec3 tangent = plane.VectorFromWorld(samples->tangents[i]);
        tangent = Normalized(Vec3{tangent.x, tangent.y, 0.0});
        const Vec3 local = plane.PointFromWorld(samples->points[i]);
        controls.push_back(plane.PointToWorld(local + Vec3{-tangent.y, tangent.x, 0.0} * *distance));
    }
    GroupList properties = CommonProperties(entity);
    const auto xdata = properties.begin() + static_cast<std::ptrdiff_t>(XdataStart(properties));
    GroupList data{Group::Text(0, "SPLINE")};
    data.insert(data.end(), properties.begin(), xdata);
    GroupList geometry = SplineData(controls, samples->normal);
    data.insert(data.end(), geometry.begin(), geometry.end());
    data.insert(data.end(), xdata, properties.end());
    return MakeEntity(drawing, std::move(data), &why);
}

Made OffsetEntity(Drawing& drawing, Slot slot, const OffsetRequest& request, std::string& why) {
    std::string_view type = drawing.Object(slot)->type();
    if (type == "LINE" || type == "RAY" || type == "XLINE")
        return OffsetStraight(drawing, slot, request, why);
    if (type == "CIRCLE" || type == "ARC")
        return OffsetCircular(drawing, slot, request, why);
    if (type == "LWPOLYLINE" || type == "POLYLINE")
        return OffsetPolyline(drawing, slot, request, why);
    return OffsetCurve(drawing, slot, request, why);
}

std::string DistanceText(double distance) {
    if (distance < 0.0)
        return "Through";
    std::string text;
    if (!FormatDistance(distance, IntegerVariable("LUNITS", 2), IntegerVariable("LUPREC", 4), 0, text))
        FormatDistance(distance, 2, 4, 0, text);
    return text;
}

// The distance to offset by, or -1 for Through; "OFFSETDIST" takes it.
Task<double> AskDistance(Context& context) {
    const double current = RealVariable("OFFSETDIST", -1.0);
    for (;;) {
        Reply reply = co_await context.Ask(
            {"Specify offset distance or [Through] <" + DistanceText(current) + ">: ", "Through",
             kWantKeyword | kWantReal});
        double distance = current;
        if (reply.IsKeyword("Through"))
            distance = -1.0;
        else if (reply.kind == Reply::Kind::Number)
            distance = reply.number;
        if (distance < 0.0 && reply.kind != Reply::Kind::Number) {
            Session::Get().SetVariable("OFFSETDIST", VarValue::Real(-1.0));
            co_return -1.0;
        }
        if (distance > 0.0) {
            Session::Get().SetVariable("OFFSETDIST", VarValue::Real(distance));
            co_return distance;
        }
        context.Print("Value must be positive and nonzero.");
    }
}

} // namespace

CommandTask RunOffset(Context& context) {
    OffsetRequest request;
    request.distance = co_await AskDistance(context);
    Drawing& drawing = context.drawing();
    for (;;) {
        Reply chosen = co_await context.Ask({"Select object to offset or <exit>: ", "", kWantSelection});
        if (chosen.kind != Reply::Kind::Objects || chosen.objects.empty())
            co_return STATUS_OK;
        const Slot slot = chosen.objects.front();
        if (!IsOffsetType(drawing.Object(slot)->type())) {
            context.Print("Cannot offset that object.");
            continue;
        }
        if (LeaveOutLocked(context, {slot}).empty())
            continue;
        Reply side = co_await context.Ask(
            {request.through() ? "Specify through point: " : "Specify point on side to offset: ", "",
             kWantPoint});
        if (side.kind != Reply::Kind::Point)
            co_return STATUS_OK;
        request.point = side.point;
        std::string why;
        if (!OffsetEntity(drawing, slot, request, why))
            context.Print(why);
    }
}

} // namespace host
