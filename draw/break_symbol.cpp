// The sPecify option of BREAKLINE: a built-in zigzag symbol cut into lines and lightweight
// polylines wherever the user picks them. The symbol is a four-vertex polyline in the picked
// object's own plane; the host's break command then opens the gap it fills.
#include "break_symbol.h"
#include "draw_strings.h"
#include "draw_support.h"

#include <toolbelt/list_helpers.h>
#include <toolbelt/sysvars.h>

#include <resource.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kStrokeAngle = 1.0995574287564276; // 63 degrees
constexpr double kHalfGap = 3.5;
constexpr double kStroke = 3.9131;

// A point along the direction angle from `from`.
void Along(const Point3 from, double angle, double distance, Point3 result) {
    result[0] = from[0] + distance * std::cos(angle);
    result[1] = from[1] + distance * std::sin(angle);
    result[2] = from[2];
}

ResultBuffer SystemCode(short code) {
    ResultBuffer system = {};
    system.type = TYPE_SHORT;
    system.value.integer = code;
    return system;
}

ResultBuffer EntitySystem(const EntityName& entity) {
    ResultBuffer system = {};
    system.type = TYPE_ENAME;
    system.value.name = entity;
    return system;
}

// The vertices of the polyline's list in order.
std::vector<const double*> Vertices(const ResultBuffer* list) {
    std::vector<const double*> vertices;
    for (const ResultBuffer* node = list; node; node = node->next)
        if (node->type == 10)
            vertices.push_back(node->value.point);
    return vertices;
}

// The picked object as the symbol needs it: the segment picked, in the object's own system, the pick
// point in that system, and the groups the new polyline takes from it.
struct PickedSegment {
    Point3 first = {};
    Point3 second = {};
    Point3 pick = {};
    ResultBuffer own = {}; // the object's system for sds_trans (world for a line)
    double elevation = 0.0;
    const ResultBuffer* normal = nullptr; // 210 of a polyline
};

// The foot of the perpendicular from the pick point on the segment's line, in the segment's plane.
bool FootPoint(const PickedSegment& segment, Point3 foot) {
    Point3 a = {segment.first[0], segment.first[1], 0.0};
    Point3 b = {segment.second[0], segment.second[1], 0.0};
    Point3 p = {segment.pick[0], segment.pick[1], 0.0};
    Point3 q;
    Along(p, sds_angle(a, b) + kPi / 2, 1.0, q);
    if (sds_inters(a, b, p, q, 0, foot) != STATUS_OK)
        return false;
    foot[2] = segment.elevation;
    return true;
}

} // namespace

double DistanceToLine(const Point3 a, const Point3 b, const Point3 p) {
    if (std::fabs(a[0] - b[0]) <= 0.0001 && std::fabs(a[1] - b[1]) <= 0.0001 &&
        std::fabs(a[2] - b[2]) <= 0.0001)
        return sds_distance(a, p);
    double area = 0.5 * (a[0] * b[1] - a[1] * b[0] + b[0] * p[1] - b[1] * p[0] + p[0] * a[1] - p[1] * a[0]);
    return 2 * std::fabs(area) / sds_distance(a, b);
}

int FindNearestPolylineSegment(const EntityName& polyline, const Point3 pick, Point3 first, Point3 second) {
    ResultBuffer* list = sds_entget(&polyline);
    const ResultBuffer* count = FindGroup(list, 90);
    std::vector<const double*> vertices = Vertices(list);
    if (!count || count->value.longInteger <= 1 || vertices.size() < 2) {
        sds_relrb(list);
        return STATUS_ERROR;
    }
    std::size_t best = 0;
    double nearest = DistanceToLine(vertices[0], vertices[1], pick);
    for (std::size_t i = 1; i + 1 < vertices.size(); ++i) {
        double distance = DistanceToLine(vertices[i], vertices[i + 1], pick);
        if (distance < nearest) {
            nearest = distance;
            best = i;
        }
    }
    const ResultBuffer* flags = FindGroup(list, 70);
    bool closed = flags && (flags->value.integer & 1);
    if (closed && DistanceToLine(vertices.back(), vertices[0], pick) < nearest)
        best = vertices.size() - 1;
    CopyPoint(first, vertices[best]);
    CopyPoint(second, vertices[(best + 1) % vertices.size()]);
    sds_relrb(list);
    return STATUS_OK;
}

namespace {

// The segment of a LINE or LWPOLYLINE nearest the pick point (UCS), in the object's own system.
bool PickedSegmentOf(const EntityName& entity, const ResultBuffer* data, const CString& type,
                     const Point3 pick, PickedSegment& segment) {
    ResultBuffer ucs = SystemCode(1);
    if (type == "LINE") {
        segment.own = SystemCode(0);
        sds_trans(pick, &ucs, &segment.own, 0, segment.pick);
        const ResultBuffer* from = FindGroup(data, 10);
        const ResultBuffer* to = FindGroup(data, 11);
        if (!from || !to)
            return false;
        CopyPoint(segment.first, from->value.point);
        CopyPoint(segment.second, to->value.point);
        segment.elevation = from->value.point[2];
        return true;
    }
    segment.own = EntitySystem(entity);
    sds_trans(pick, &ucs, &segment.own, 0, segment.pick);
    if (FindNearestPolylineSegment(entity, segment.pick, segment.first, segment.second) != STATUS_OK)
        return false;
    if (const ResultBuffer* elevation = FindGroup(data, 38))
        segment.elevation = elevation->value.real;
    segment.normal = FindGroup(data, 210);
    return true;
}

// Makes the zigzag about the foot point and breaks the object between its ends.
void CutSymbol(const EntityName& entity, const ResultBuffer* data, const PickedSegment& segment,
               double size) {
    Point3 foot;
    if (!FootPoint(segment, foot))
        return;
    double theta = sds_angle(segment.first, segment.second);
    Point3 a, b, c, d;
    Along(foot, theta, -kHalfGap * size, a);
    Along(foot, theta, kHalfGap * size, b);
    Along(a, theta - kStrokeAngle, kStroke * size, c);
    Along(b, theta - kStrokeAngle, -kStroke * size, d);
    const ResultBuffer* layer = FindGroup(data, 8);
    ResultBuffer* symbol = sds_buildlist(TYPE_GROUP0, "LWPOLYLINE", 90, static_cast<int32_t>(4), 8,
                                         layer ? layer->value.string : "0", 38, segment.elevation, 10, a, 10,
                                         c, 10, d, 10, b, 0);
    ResultBuffer* tail = symbol;
    while (tail->next)
        tail = tail->next;
    if (segment.normal) {
        tail->next = sds_buildlist(210, segment.normal->value.point, 0);
        tail = tail->next;
    }
    if (const ResultBuffer* weight = FindGroup(data, 370))
        tail->next = sds_buildlist(370, weight->value.integer, 0);
    int made = sds_entmake(symbol);
    sds_relrb(symbol);
    if (made != STATUS_OK)
        return;
    ResultBuffer ucs = SystemCode(1);
    Point3 from, to;
    sds_trans(a, &segment.own, &ucs, 0, from);
    sds_trans(b, &segment.own, &ucs, 0, to);
    ScopedSysVarInt noSnap("OSMODE", 0);
    sds_command(TYPE_STRING, "break", TYPE_ENAME, &entity, TYPE_POINT, from, TYPE_POINT, to, 0);
}

} // namespace

int InsertBuiltInBreakSymbols(double symbolSize) {
    ScopedSysVarInt snap("OSMODE", 4095);
    double size = symbolSize * DrawingScale();
    for (;;) {
        EntityName entity = {};
        Point3 pick;
        int status = sds_entsel(DrawText(IDS_BREAK_SYMBOL_PICK), &entity, pick);
        if (status == STATUS_CANCEL)
            return STATUS_CANCEL;
        if (status == STATUS_ERROR && GetSysVarInt("ERRNO") == 52)
            return STATUS_OK;
        if (status != STATUS_OK)
            continue;
        CString type;
        if (GetEntityType(&entity, type) != STATUS_OK)
            continue;
        type.MakeUpper();
        if (type != "LINE" && type != "LWPOLYLINE")
            continue;
        if (IsEntityOnLockedLayer(&entity)) {
            sds_printf("%s", (LPCTSTR)DrawText(IDS_ENTITY_ON_LOCKED));
            continue;
        }
        ResultBuffer* data = sds_entget(&entity);
        PickedSegment segment;
        if (data && PickedSegmentOf(entity, data, type, pick, segment))
            CutSymbol(entity, data, segment, size);
        sds_relrb(data);
    }
}
