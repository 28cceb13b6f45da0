// The host's geometry functions: sds_polar, sds_angle, sds_distance, sds_inters, sds_trans, sds_osnap,
// sds_textbox and sds_spline2lwpolyline.
//
// sds_inters meets lines in 3D (IntersectLines): STATUS_OK with the point, STATUS_NONE for lines that do not
// meet (parallel, collinear, skew at different heights, a line of two equal points, or off the segments with
// onSegments set), STATUS_ERROR for a missing argument. sds_trans takes TYPE_SHORT 0 (world), 1 (user), 2
// (display), a TYPE_POINT3D extrusion or a TYPE_ENAME entity for either system; anything else, a zero
// extrusion or a dead entity gives STATUS_ERROR and leaves the result alone. sds_osnap snaps in the display
// system within "APERTURE" pixels to the shown entities of the active drawing, and gives STATUS_ERROR when
// no mode finds a point. sds_textbox gives (0, 0, 0) and (width, height, 0) of the text box model.
// sds_spline2lwpolyline gives a new list on the host's heap: 0, 8, the spline's 62, 90, 70 (1 when the
// spline is closed), 38 and vertexCount vertices (10 with 40, 41 and 42 at 0) at equal distances along the
// spline in the system of its 210, then 210; nothing for another entity or fewer than two vertices.
#include "geometry/entity_geometry.h"
#include "geometry/intersect.h"
#include "geometry/snap.h"
#include "geometry/view_frames.h"
#include "host/calllog.h"
#include "host/resbuf.h"
#include "host/session.h"

#include <sds.h>

#include <cmath>

namespace host {

namespace {

std::string IntegerArgument(int value) { return std::to_string(value); }

// The system a sds_trans argument names: a TYPE_SHORT code (0 world, 1 user, 2 display), an extrusion
// direction (TYPE_POINT3D) or an entity (TYPE_ENAME).
bool ResolveSystem(const ResultBuffer* system, Frame& frame) {
    if (!system) {
        return false;
    }
    switch (system->type) {
    case TYPE_SHORT:
        switch (system->value.integer) {
        case 0:
            frame = Frame::World();
            return true;
        case 1:
            frame = CurrentUcs();
            return true;
        case 2:
            frame = CurrentDisplay();
            return true;
        default:
            return false;
        }
    case TYPE_POINT3D:
        return Frame::FromExtrusion(Vec3::From(system->value.point), frame);
    case TYPE_ENAME: {
        const ObjectRef ref = Session::Get().Resolve(system->value.name);
        return ref && !ref.object->erased() && EntityFrame(*ref.drawing, *ref.object, frame);
    }
    default:
        return false;
    }
}

std::string SystemArgument(const ResultBuffer* system) {
    if (!system) {
        return "nil";
    }
    switch (system->type) {
    case TYPE_SHORT:
        return IntegerArgument(system->value.integer);
    case TYPE_POINT3D:
        return FormatPoint(system->value.point);
    case TYPE_ENAME:
        return FormatName(&system->value.name);
    default:
        return "<type " + IntegerArgument(system->type) + ">";
    }
}

ResultBuffer* Append(ResultBuffer**& tail, ResultBuffer* node) {
    if (node) {
        *tail = node;
        tail = &node->next;
    }
    return node;
}

} // namespace

} // namespace host

using namespace host;

void sds_polar(const Point3 point, double angle, double distance, Point3 result) {
    LogCall("sds_polar", [&] {
        return std::vector<std::string>{FormatPoint(point), NumberArgument(angle), NumberArgument(distance)};
    });
    if (!point || !result) {
        return;
    }
    const Vec3 p = Vec3::From(point);
    (p + Vec3{std::cos(angle), std::sin(angle), 0.0} * distance).To(result);
}

double sds_angle(const Point3 from, const Point3 to) {
    LogCall("sds_angle", [&] { return std::vector<std::string>{FormatPoint(from), FormatPoint(to)}; });
    if (!from || !to) {
        return 0.0;
    }
    return NormalizeAngle(std::atan2(to[1] - from[1], to[0] - from[0]));
}

double sds_distance(const Point3 from, const Point3 to) {
    LogCall("sds_distance", [&] { return std::vector<std::string>{FormatPoint(from), FormatPoint(to)}; });
    if (!from || !to) {
        return 0.0;
    }
    return Distance(Vec3::From(from), Vec3::From(to));
}

int sds_inters(const Point3 from1, const Point3 to1, const Point3 from2, const Point3 to2, int onSegments,
               Point3 result) {
    LogCall("sds_inters", [&] {
        return std::vector<std::string>{FormatPoint(from1), FormatPoint(to1), FormatPoint(from2),
                                        FormatPoint(to2), IntegerArgument(onSegments)};
    });
    if (!from1 || !to1 || !from2 || !to2 || !result) {
        return STATUS_ERROR;
    }
    Vec3 point;
    if (!IntersectLines(Vec3::From(from1), Vec3::From(to1), Vec3::From(from2), Vec3::From(to2),
                        onSegments != 0, point)) {
        return STATUS_NONE;
    }
    point.To(result);
    return STATUS_OK;
}

int sds_trans(const Point3 point, const ResultBuffer* from, const ResultBuffer* to, int displacement,
              Point3 result) {
    LogCall("sds_trans", [&] {
        return std::vector<std::string>{FormatPoint(point), SystemArgument(from), SystemArgument(to),
                                        IntegerArgument(displacement)};
    });
    Frame source;
    Frame target;
    if (!point || !result || !ResolveSystem(from, source) || !ResolveSystem(to, target)) {
        return STATUS_ERROR;
    }
    TransformBetween(Vec3::From(point), source, target, displacement != 0).To(result);
    return STATUS_OK;
}

int sds_osnap(const Point3 point, const char* modes, Point3 result) {
    LogCall("sds_osnap", [&] { return std::vector<std::string>{FormatPoint(point), QuoteArgument(modes)}; });
    unsigned bits = 0;
    const Drawing* drawing = Session::Get().active();
    if (!point || !modes || !result || !drawing || !ParseSnapModes(modes, bits)) {
        return STATUS_ERROR;
    }
    const Frame ucs = CurrentUcs();
    const Frame display = CurrentDisplay();
    const Vec3 cursor = display.PointFromWorld(ucs.PointToWorld(Vec3::From(point)));
    const VarValue* aperturePixels = Session::Get().Variable("APERTURE");
    const double aperture = (aperturePixels ? aperturePixels->integer : 10) * PixelSize();
    std::vector<Shape> shapes;
    for (Slot slot = drawing->FirstEntity(); slot; slot = drawing->NextEntity(slot)) {
        const DbObject* entity = drawing->Object(slot);
        if (!entity || entity->parent() || !IsEntityShown(*drawing, *entity)) {
            continue;
        }
        Shape shape = EntityShape(*drawing, *entity).InFrame(display);
        const Extents bounds = shape.Bounds();
        if (shape.IsEmpty() || (!bounds.unbounded &&
                                (bounds.min.x > cursor.x + aperture || bounds.max.x < cursor.x - aperture ||
                                 bounds.min.y > cursor.y + aperture || bounds.max.y < cursor.y - aperture))) {
            continue;
        }
        shapes.push_back(std::move(shape));
    }
    const std::optional<Vec3> snapped = SnapPoint(shapes, cursor, bits, aperture);
    if (!snapped) {
        return STATUS_ERROR;
    }
    ucs.PointFromWorld(display.PointToWorld(*snapped)).To(result);
    return STATUS_OK;
}

int sds_textbox(const ResultBuffer* entity, Point3 lowerLeft, Point3 upperRight) {
    LogCall("sds_textbox", [&] { return std::vector<std::string>{FormatList(entity)}; });
    if (!entity || !lowerLeft || !upperRight) {
        return STATUS_ERROR;
    }
    static const Drawing kNoDrawing(0, Release::R2018);
    const Drawing* drawing = Session::Get().active();
    GroupList groups;
    for (const ResultBuffer* node = entity; node; node = node->next) {
        Group group;
        if (GroupFromNode(drawing ? *drawing : kNoDrawing, *node, 3, group, nullptr)) {
            groups.push_back(group);
        }
    }
    TextBoxSize box;
    if (!MeasureEntityText(drawing, groups, box)) {
        return STATUS_ERROR;
    }
    Vec3{}.To(lowerLeft);
    Vec3{box.width, box.height, 0.0}.To(upperRight);
    return STATUS_OK;
}

ResultBuffer* sds_spline2lwpolyline(const EntityName* spline, int vertexCount) {
    LogCall("sds_spline2lwpolyline", [&] {
        return std::vector<std::string>{FormatName(spline), IntegerArgument(vertexCount)};
    });
    const ObjectRef ref = Session::Get().Resolve(spline);
    if (!ref || ref.object->erased() || ref.object->type() != "SPLINE" || vertexCount < 2) {
        return nullptr;
    }
    const DbObject& entity = *ref.object;
    const std::optional<Spline> curve = EntitySpline(entity);
    if (!curve) {
        return nullptr;
    }
    const bool closed = entity.Find(70) && (entity.Find(70)->integer() & 1);
    const std::vector<Vec3> points = curve->EvenPoints(vertexCount, closed);
    const Group* normalGroup = entity.Find(210);
    const Vec3 normal = normalGroup
                            ? Vec3{normalGroup->point()[0], normalGroup->point()[1], normalGroup->point()[2]}
                            : Vec3{0, 0, 1};
    Frame plane;
    if (!Frame::FromExtrusion(normal, plane)) {
        plane = Frame::World();
    }
    const double elevation = plane.PointFromWorld(points.front()).z;

    const Drawing& drawing = *ref.drawing;
    ResultBuffer* head = nullptr;
    ResultBuffer** tail = &head;
    Append(tail, NodeFromGroup(drawing, Group::Text(0, "LWPOLYLINE")));
    Append(tail, NodeFromGroup(drawing, Group::Text(100, "AcDbEntity")));
    Append(tail, NodeFromGroup(drawing, Group::Text(8, entity.Find(8) ? entity.Text(8) : "0")));
    if (entity.Find(62)) {
        Append(tail, NodeFromGroup(drawing, *entity.Find(62)));
    }
    Append(tail, NodeFromGroup(drawing, Group::Text(100, "AcDbPolyline")));
    Append(tail, NodeFromGroup(drawing, Group::Integer(90, vertexCount)));
    Append(tail, NodeFromGroup(drawing, Group::Integer(70, closed ? 1 : 0)));
    Append(tail, NodeFromGroup(drawing, Group::Real(38, elevation)));
    for (const Vec3& point : points) {
        const Vec3 p = plane.PointFromWorld(point);
        Append(tail, NodeFromGroup(drawing, Group::Point(10, p.x, p.y, elevation)));
        Append(tail, NodeFromGroup(drawing, Group::Real(40, 0.0)));
        Append(tail, NodeFromGroup(drawing, Group::Real(41, 0.0)));
        Append(tail, NodeFromGroup(drawing, Group::Real(42, 0.0)));
    }
    Append(tail, NodeFromGroup(drawing, Group::Point(210, normal.x, normal.y, normal.z)));
    return head;
}
