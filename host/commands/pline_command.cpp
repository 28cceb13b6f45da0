// PLINE: an LWPOLYLINE in the plane of the user's system, drawn segment by segment: lines, or arcs
// (tangent to the segment before, or of an included angle), closed by CLose or ended by Enter. The
// polyline is in the drawing from its first segment on and grows with each, so a cancel keeps what
// was drawn; segments whose points arrive as point items one after another are stored together, when
// the next answer is not one, so that a polyline of many vertices fed at once is written once.
// Every segment has the width "PLINEWID".
#include "commands/commands.h"

#include "commands/polylines.h"

#include "geometry/view_frames.h"
#include "host/session.h"

#include <cmath>

namespace host {

namespace {

struct Point2 {
    double x = 0.0;
    double y = 0.0;
};

double Cross(const Point2& a, const Point2& b) { return a.x * b.y - a.y * b.x; }
double Dot(const Point2& a, const Point2& b) { return a.x * b.x + a.y * b.y; }
Point2 Rotated(const Point2& v, double angle) {
    return {v.x * std::cos(angle) - v.y * std::sin(angle), v.x * std::sin(angle) + v.y * std::cos(angle)};
}

// The polyline being drawn, in the plane of the user's system at the first point's height.
class Drawer {
public:
    Drawer(Context& context, const Vec3& start) : context_(context) {
        const Frame ucs = CurrentUcs();
        polyline_.normal = ucs.zAxis;
        plane_ = polyline_.Plane();
        polyline_.elevation = plane_.PointFromWorld(start).z;
        width_ = RealVariable("PLINEWID", 0.0);
        if (width_ != 0.0)
            polyline_.constantWidth = width_;
        // Before any segment an arc starts along the user's X axis.
        Vec3 x = plane_.VectorFromWorld(ucs.xAxis);
        direction_ = {x.x, x.y};
        Add(start);
    }

    std::size_t count() const { return polyline_.vertices.size(); }

    // Writes the segments drawn since the last time into the drawing; false when it refuses them.
    bool Flush() { return !stale_ || Store(); }

    // A line to the point.
    bool LineTo(const Vec3& point) {
        polyline_.vertices.back().bulge = 0.0;
        return Add(point);
    }
    // An arc to the point: tangent to the last segment, or with the included angle (radians,
    // counter-clockwise when positive).
    bool ArcTo(const Vec3& point, std::optional<double> included) {
        Point2 chord = Chord(point);
        double angle =
            included ? *included : 2.0 * std::atan2(Cross(direction_, chord), Dot(direction_, chord));
        polyline_.vertices.back().bulge = std::tan(angle / 4.0);
        return Add(point);
    }
    // Closes the polyline, by a line or by an arc tangent to the last segment. A last vertex on the
    // first is dropped: the segment that reached it closes the polyline.
    bool Close(bool arc) {
        std::vector<PolylineVertex>& vertices = polyline_.vertices;
        const PolylineVertex& first = vertices.front();
        const double apart = std::hypot(vertices.back().x - first.x, vertices.back().y - first.y);
        if (vertices.size() > 2 &&
            apart <= ScaledTolerance(std::fmax(std::fabs(first.x), std::fabs(first.y)), 1e-9))
            vertices.pop_back();
        else if (arc) {
            Point2 chord{first.x - vertices.back().x, first.y - vertices.back().y};
            vertices.back().bulge =
                std::tan(std::atan2(Cross(direction_, chord), Dot(direction_, chord)) / 2.0);
        } else
            vertices.back().bulge = 0.0;
        polyline_.flags |= 1;
        return Store();
    }

private:
    Point2 Chord(const Vec3& point) const {
        Vec3 local = plane_.PointFromWorld(point);
        const PolylineVertex& last = polyline_.vertices.back();
        return {local.x - last.x, local.y - last.y};
    }

    bool Add(const Vec3& point) {
        if (!polyline_.vertices.empty()) {
            // The direction at the end of the new segment: its chord turned by half its angle.
            Point2 chord = Chord(point);
            double length = std::hypot(chord.x, chord.y);
            if (length > 0.0) {
                double half = 2.0 * std::atan(polyline_.vertices.back().bulge);
                direction_ = Rotated({chord.x / length, chord.y / length}, half);
            }
        }
        Vec3 local = plane_.PointFromWorld(point);
        polyline_.vertices.push_back({local.x, local.y, width_, width_});
        stale_ = polyline_.vertices.size() >= 2;
        return true;
    }

    bool Store() {
        stale_ = false;
        if (made_) {
            StorePolyline(context_.drawing(), *made_, polyline_);
            return true;
        }
        std::string why;
        made_ = MakePolyline(context_.drawing(), polyline_, false, {}, &why);
        if (!made_)
            context_.Print(why);
        return made_.has_value();
    }

    Context& context_;
    Polyline2d polyline_;
    Frame plane_;
    double width_ = 0.0;
    Point2 direction_{1.0, 0.0};
    std::optional<Slot> made_;
    bool stale_ = false; // segments not yet in the drawing
};

std::string WidthText(double width) {
    char text[64];
    std::snprintf(text, sizeof text, "Current line-width is %.4f", width);
    return text;
}

} // namespace

CommandTask RunPline(Context& context) {
    Reply start = co_await context.Ask({"Specify start point: ", "", kWantPoint});
    if (start.kind == Reply::Kind::Enter)
        co_return STATUS_OK;
    if (context.echoing())
        context.Print(WidthText(RealVariable("PLINEWID", 0.0)));
    Drawer drawer(context, start.point);
    bool arcs = false;
    for (;;) {
        if (!context.PointItemNext() && !drawer.Flush())
            co_return STATUS_ERROR;
        Query query =
            arcs ? Query{"Specify endpoint of arc or [Angle/CLose/Line]: ", "Angle CLose Line",
                         kWantKeyword | kWantPoint}
                 : Query{"Specify next point or [Arc/CLose]: ", "Arc CLose", kWantKeyword | kWantPoint};
        Reply next = co_await context.Ask(std::move(query));
        bool stored = true;
        if (next.kind == Reply::Kind::Enter)
            co_return STATUS_OK;
        if (next.kind == Reply::Kind::Point)
            stored = arcs ? drawer.ArcTo(next.point, std::nullopt) : drawer.LineTo(next.point);
        else if (next.IsKeyword("Arc"))
            arcs = true;
        else if (next.IsKeyword("Line"))
            arcs = false;
        else if (next.IsKeyword("Angle")) {
            Reply angle = co_await context.Ask({"Specify included angle: ", "", kWantReal, false});
            Reply end = co_await context.Ask({"Specify endpoint of arc: ", "", kWantPoint, false});
            stored = drawer.ArcTo(end.point, angle.number * kPi / 180.0);
        } else if (drawer.count() < 2) {
            context.Print("A polyline needs a segment before it can be closed.");
        } else {
            co_return drawer.Close(arcs) ? STATUS_OK : STATUS_ERROR;
        }
        if (!stored)
            co_return STATUS_ERROR;
    }
}

} // namespace host
