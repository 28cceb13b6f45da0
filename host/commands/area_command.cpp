// AREA: the area and perimeter of one object (option Object, also Entity), printed and kept in the
// variables "AREA" and "PERIMETER". An open curve is closed by a straight line for its area; its
// perimeter is its length. Objects other than curves have no area. A spline is measured on a finer sampling
// than the one picks use.
#include "commands/commands.h"

#include "geometry/entity_geometry.h"

#include "host/session.h"

#include <cmath>
#include <cstdio>

namespace host {

namespace {

// The chord error of the spline samples, relative to the spline's size: lengths come within 1e-6.
constexpr double kMeasureSagitta = 1e-7;

bool MeasureSpline(const DbObject& entity, double& length, double& area) {
    std::optional<Spline> spline = EntitySpline(entity);
    if (!spline)
        return false;
    std::vector<Vec3> points = spline->Sample(std::max(spline->Size(), 1e-12) * kMeasureSagitta);
    if (points.size() < 2)
        return false;
    std::vector<Piece> chain;
    length = 0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        chain.push_back(Piece::MakeSegment(points[i], points[i + 1]));
        length += Distance(points[i], points[i + 1]);
    }
    if (DistanceXY(points.back(), points.front()) > 0.0)
        chain.push_back(Piece::MakeSegment(points.back(), points.front()));
    area = std::fabs(SignedAreaXY(chain));
    return true;
}

bool IsCurve(std::string_view type) {
    for (std::string_view curve : {"LINE", "ARC", "CIRCLE", "ELLIPSE", "LWPOLYLINE", "POLYLINE", "SPLINE"})
        if (type == curve)
            return true;
    return false;
}

} // namespace

CommandTask RunArea(Context& context) {
    Reply option = co_await context.Ask({"Specify first corner point or [Object]: ", "Object Entity"});
    if (!option.IsKeyword("Object") && !option.IsKeyword("Entity")) {
        context.Print("Only the area of an object is measured here.");
        co_return STATUS_ERROR;
    }
    Reply chosen = co_await context.Ask({"Select objects: ", "", kWantSelection});
    if (chosen.kind != Reply::Kind::Objects || chosen.objects.empty())
        co_return STATUS_ERROR;
    const DbObject* entity = context.drawing().Object(chosen.objects.front());
    double length = 0, area = 0;
    bool measured =
        entity && IsCurve(entity->type()) &&
        (entity->type() == "SPLINE" ? MeasureSpline(*entity, length, area)
                                    : MeasureEntityArea(context.drawing(), *entity, length, area));
    if (!measured) {
        context.Print("Selected object has no area.");
        co_return STATUS_ERROR;
    }
    Session::Get().SetVariable("AREA", VarValue::Real(area));
    Session::Get().SetVariable("PERIMETER", VarValue::Real(length));
    if (context.echoing()) {
        char line[128];
        std::snprintf(line, sizeof line, "Area = %.4f, Perimeter = %.4f", area, length);
        context.Print(line);
    }
    co_return STATUS_OK;
}

} // namespace host
