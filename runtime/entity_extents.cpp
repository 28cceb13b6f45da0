// vx_GetEntityExt: two points that enclose an entity, worked out from its definition data. Curves
// are sampled at fixed angle steps; block references are followed into their definitions with a
// transform, nested ones recursively. Matrices here take points as row vectors: a point (x, y, z)
// becomes (x, y, z, 1) times the matrix, so the translation stands in the last row.
#include <toolbelt/command_table.h>
#include <toolbelt/list_helpers.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kFineStep = 2 * kPi / 144; // 2.5 degrees
constexpr double kCoarseStep = kPi / 18;    // 10 degrees
constexpr double kTolerance = 1e-8;
constexpr double kFar = 1e20;
// Deeper nesting than this only comes from a block that contains itself.
constexpr int kMaxNesting = 64;

struct Extents {
    Point3 maximum = {-kFar, -kFar, -kFar};
    Point3 minimum = {kFar, kFar, kFar};
    bool any = false; // a point was added
};

void SetIdentityMatrix(TransformMatrix m) {
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            m[row][column] = row == column ? 1.0 : 0.0;
}

void SetTranslationMatrix(TransformMatrix m, double x, double y, double z) {
    SetIdentityMatrix(m);
    m[3][0] = x;
    m[3][1] = y;
    m[3][2] = z;
}

void SetScaleMatrix(TransformMatrix m, double sx, double sy, double sz) {
    SetIdentityMatrix(m);
    m[0][0] = sx;
    m[1][1] = sy;
    m[2][2] = sz;
}

// A turn about z, counter-clockwise.
void SetRotationMatrix(TransformMatrix m, double angle) {
    SetIdentityMatrix(m);
    m[0][0] = std::cos(angle);
    m[0][1] = std::sin(angle);
    m[1][0] = -std::sin(angle);
    m[1][1] = std::cos(angle);
}

void CopyMatrix(const TransformMatrix source, TransformMatrix destination) {
    std::memcpy(destination, source, sizeof(TransformMatrix));
}

// out = a times b: first a, then b.
void MultiplyMatrix(const TransformMatrix a, const TransformMatrix b, TransformMatrix out) {
    TransformMatrix product;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            product[i][j] = 0;
            for (int k = 0; k < 4; ++k)
                product[i][j] += a[i][k] * b[k][j];
        }
    CopyMatrix(product, out);
}

void TransformPoint(const TransformMatrix m, Point3 point) {
    double x = point[0], y = point[1], z = point[2];
    for (int axis = 0; axis < 3; ++axis)
        point[axis] = x * m[0][axis] + y * m[1][axis] + z * m[2][axis] + m[3][axis];
}

void UpdateExtents(Extents& extents, const Point3 point) {
    for (int axis = 0; axis < 3; ++axis) {
        extents.maximum[axis] = std::fmax(extents.maximum[axis], point[axis]);
        extents.minimum[axis] = std::fmin(extents.minimum[axis], point[axis]);
    }
    extents.any = true;
}

void AddTransformed(Extents& extents, const TransformMatrix m, const Point3 point) {
    Point3 moved = {point[0], point[1], point[2]};
    TransformPoint(m, moved);
    UpdateExtents(extents, moved);
}

// Calls visit with the angles of an arc from start to end, counter-clockwise: steps from the start,
// then the end; an arc over angle 0 runs from 0 to its end and from its start to a full turn.
template <typename Visit>
void SampleArc(double start, double end, double step, Visit visit) {
    if (start <= end) {
        int steps = static_cast<int>((end - start) / step);
        for (int k = 0; k < steps; ++k)
            visit(start + k * step);
        visit(end);
        return;
    }
    int first = static_cast<int>(end / step);
    for (int k = 0; k < first; ++k)
        visit(k * step);
    visit(end);
    int second = static_cast<int>((2 * kPi - start) / step);
    for (int k = 0; k < second; ++k)
        visit(start + k * step);
    visit(2 * kPi);
}

// The centre of the arc from the first to the second point with the given bulge.
void GetBulgeArcCenter(const Point3 first, const Point3 second, double bulge, Point3 centre) {
    if (bulge == 0) {
        CopyPoint(centre, first);
        return;
    }
    const double* a = bulge < 0 ? second : first;
    const double* b = bulge < 0 ? first : second;
    bulge = std::fabs(bulge);
    double h = sds_distance(a, b) / 2;
    double s = bulge * h;
    double radius = (h * h + s * s) / (2 * s);
    double direction = sds_angle(a, b);
    Point3 middle;
    sds_polar(a, direction, h, middle);
    sds_polar(middle, direction + kPi / 2, radius - s, centre);
}

void AddBulgedSegment(Extents& extents, const TransformMatrix m, const Point3 from, const Point3 to,
                      double bulge) {
    Point3 centre;
    GetBulgeArcCenter(from, to, bulge, centre);
    double radius = sds_distance(from, centre);
    if (radius <= kTolerance) {
        AddTransformed(extents, m, centre);
        AddTransformed(extents, m, to);
        return;
    }
    double start = sds_angle(centre, bulge < 0 ? to : from);
    double end = sds_angle(centre, bulge < 0 ? from : to);
    SampleArc(start, end, kFineStep, [&](double angle) {
        Point3 point;
        sds_polar(centre, angle, radius, point);
        AddTransformed(extents, m, point);
    });
}

// A polyline's vertices with the bulge of the segment that starts at each.
struct Vertex {
    Point3 point;
    double bulge;
};

void AddPolylineSegments(Extents& extents, const TransformMatrix m, const std::vector<Vertex>& vertices,
                         bool closed) {
    for (size_t i = 1; i < vertices.size(); ++i)
        AddBulgedSegment(extents, m, vertices[i - 1].point, vertices[i].point, vertices[i - 1].bulge);
    if (closed && vertices.size() > 1)
        AddBulgedSegment(extents, m, vertices.back().point, vertices.front().point, vertices.back().bulge);
}

double RealGroup(const ResultBuffer* list, int code, double fallback) {
    const ResultBuffer* group = FindGroup(list, code);
    return group ? group->value.real : fallback;
}

void PointGroup(const ResultBuffer* list, int code, Point3 point) {
    const ResultBuffer* group = FindGroup(list, code);
    Point3 origin = {0, 0, 0};
    CopyPoint(point, group ? group->value.point : origin);
}

bool IsClosed(const ResultBuffer* list) {
    const ResultBuffer* flags = FindGroup(list, 70);
    return flags && (flags->value.integer & 1);
}

void GetLineExtents(const ResultBuffer* list, const TransformMatrix m, Extents& extents) {
    Point3 from, to;
    PointGroup(list, 10, from);
    PointGroup(list, 11, to);
    AddTransformed(extents, m, from);
    AddTransformed(extents, m, to);
}

void GetCircleExtents(const ResultBuffer* list, const TransformMatrix m, Extents& extents) {
    Point3 centre;
    PointGroup(list, 10, centre);
    double radius = RealGroup(list, 40, 0);
    double angle = 0;
    for (int k = 0; k < 144; ++k, angle += kFineStep) {
        Point3 point;
        sds_polar(centre, angle, radius, point);
        AddTransformed(extents, m, point);
    }
}

void GetArcExtents(const ResultBuffer* list, const TransformMatrix m, Extents& extents) {
    Point3 centre;
    PointGroup(list, 10, centre);
    double radius = RealGroup(list, 40, 0);
    double start = RealGroup(list, 50, 0);
    double end = RealGroup(list, 51, 0);
    SampleArc(start, end, start <= end ? kFineStep : kCoarseStep, [&](double angle) {
        Point3 point;
        sds_polar(centre, angle, radius, point);
        AddTransformed(extents, m, point);
    });
}

void GetLwPolylineExtents(const ResultBuffer* list, const TransformMatrix m, Extents& extents) {
    std::vector<Vertex> vertices;
    for (const ResultBuffer* node = list; node; node = node->next) {
        if (node->type == 10) {
            Vertex vertex = {{node->value.point[0], node->value.point[1], node->value.point[2]}, 0};
            vertices.push_back(vertex);
        } else if (node->type == 42 && !vertices.empty())
            vertices.back().bulge = node->value.real;
    }
    AddPolylineSegments(extents, m, vertices, IsClosed(list));
}

void GetPolylineExtents(const EntityName* polyline, const ResultBuffer* list, const TransformMatrix m,
                        Extents& extents) {
    std::vector<Vertex> vertices;
    double bulge = 0;
    EntityName current = *polyline;
    EntityName next;
    while (sds_entnext(&current, &next) == STATUS_OK) {
        current = next;
        ResultBuffer* vertexList = sds_entget(&current);
        if (!vertexList)
            break;
        const ResultBuffer* type = FindGroup(vertexList, 0);
        bool ended = !type || !type->value.string || type->value.string[0] == 'S';
        const ResultBuffer* flags = FindGroup(vertexList, 70);
        // The face records of a polyface mesh hold vertex numbers, not points.
        bool faceRecord = flags && (flags->value.integer & 128) && !(flags->value.integer & 64);
        if (!ended && !faceRecord) {
            bulge = RealGroup(vertexList, 42, bulge);
            Vertex vertex = {{0, 0, 0}, bulge};
            PointGroup(vertexList, 10, vertex.point);
            vertices.push_back(vertex);
        }
        sds_relrb(vertexList);
        if (ended)
            break;
    }
    AddPolylineSegments(extents, m, vertices, IsClosed(list));
}

void GetEllipseExtents(const ResultBuffer* list, const TransformMatrix m, Extents& extents) {
    Point3 centre, axis;
    PointGroup(list, 10, centre);
    PointGroup(list, 11, axis);
    double ratio = RealGroup(list, 40, 1);
    double startParameter = RealGroup(list, 41, 0);
    double endParameter = RealGroup(list, 42, 2 * kPi);
    Point3 origin = {0, 0, 0};
    double rotation = sds_angle(origin, axis);
    double a = sds_distance(origin, axis);
    double b = a * ratio;
    if (a <= kTolerance || b <= kTolerance)
        return;
    // The parameters as angles on the unit circle, in the range of sds_angle.
    Point3 startPoint = {std::cos(startParameter), std::sin(startParameter), 0};
    Point3 endPoint = {std::cos(endParameter), std::sin(endParameter), 0};
    double start = sds_angle(origin, startPoint);
    double end = sds_angle(origin, endPoint);
    if (std::fabs(end - start) <= kTolerance)
        end = start + 2 * kPi;

    TransformMatrix scale, turn, move, shape;
    SetScaleMatrix(scale, a, b, 1);
    SetRotationMatrix(turn, rotation);
    SetTranslationMatrix(move, centre[0], centre[1], centre[2]);
    MultiplyMatrix(scale, turn, shape);
    MultiplyMatrix(shape, move, shape);
    MultiplyMatrix(shape, m, shape);
    SampleArc(start, end, kFineStep, [&](double angle) {
        Point3 point;
        sds_polar(origin, angle, 1.0, point);
        AddTransformed(extents, shape, point);
    });
}

// The four corners of the text's box, turned by its rotation about its start point.
bool GetTextExtents(ResultBuffer* list, const TransformMatrix m, Extents& extents) {
    // The host measures the box unturned; the rotation is applied here.
    ResultBuffer* rotationGroup = FindGroup(list, 50);
    double rotation = rotationGroup ? rotationGroup->value.real : 0;
    if (rotationGroup)
        rotationGroup->value.real = 0;
    Point3 lower, upper;
    int measured = sds_textbox(list, lower, upper);
    if (rotationGroup)
        rotationGroup->value.real = rotation;
    if (measured != STATUS_OK)
        return false;
    Point3 start;
    PointGroup(list, 10, start);
    double cosine = std::cos(rotation), sine = std::sin(rotation);
    for (double x : {lower[0], upper[0]})
        for (double y : {lower[1], upper[1]}) {
            Point3 corner = {start[0] + x * cosine - y * sine, start[1] + x * sine + y * cosine, start[2]};
            AddTransformed(extents, m, corner);
        }
    return true;
}

bool GetBlockExtents(const char* blockName, const TransformMatrix m, Extents& extents, int nesting);

// The transform of a block reference placed under `outer`: the block's base point moved to the
// origin, scaled, turned, moved to the insertion point, then `outer`.
void InsertTransform(const ResultBuffer* insert, const Point3 basePoint, const TransformMatrix outer,
                     TransformMatrix out) {
    Point3 at;
    PointGroup(insert, 10, at);
    TransformMatrix base, scale, turn, move;
    SetTranslationMatrix(base, -basePoint[0], -basePoint[1], -basePoint[2]);
    SetScaleMatrix(scale, RealGroup(insert, 41, 1), RealGroup(insert, 42, 1), RealGroup(insert, 43, 1));
    SetRotationMatrix(turn, RealGroup(insert, 50, 0));
    SetTranslationMatrix(move, at[0], at[1], at[2]);
    MultiplyMatrix(base, scale, out);
    MultiplyMatrix(out, turn, out);
    MultiplyMatrix(out, move, out);
    MultiplyMatrix(out, outer, out);
}

// Adds one entity by its type; false when it cannot be worked out. Types without extents add
// nothing.
bool GetEntityExtents(const EntityName* entity, const TransformMatrix m, Extents& extents, int nesting) {
    ResultBuffer* list = sds_entget(entity);
    if (!list)
        return false;
    const ResultBuffer* typeGroup = FindGroup(list, 0);
    CString type = typeGroup && typeGroup->value.string ? typeGroup->value.string : "";
    bool worked = true;
    if (type == "LINE")
        GetLineExtents(list, m, extents);
    else if (type == "CIRCLE")
        GetCircleExtents(list, m, extents);
    else if (type == "ARC")
        GetArcExtents(list, m, extents);
    else if (type == "LWPOLYLINE")
        GetLwPolylineExtents(list, m, extents);
    else if (type == "POLYLINE")
        GetPolylineExtents(entity, list, m, extents);
    else if (type == "ELLIPSE")
        GetEllipseExtents(list, m, extents);
    else if (type == "TEXT")
        worked = GetTextExtents(list, m, extents);
    else if (type == "INSERT") {
        const ResultBuffer* name = FindGroup(list, 2);
        if (name && name->value.string) {
            CString blockName = name->value.string;
            ResultBuffer* record = sds_tblsearch("BLOCK", blockName, 0);
            if (record) {
                Point3 basePoint;
                PointGroup(record, 10, basePoint);
                sds_relrb(record);
                TransformMatrix placed;
                InsertTransform(list, basePoint, m, placed);
                sds_relrb(list);
                return GetBlockExtents(blockName, placed, extents, nesting + 1);
            }
        }
    }
    sds_relrb(list);
    return worked;
}

// Adds every entity of the named block definition; a missing or empty definition adds nothing.
bool GetBlockExtents(const char* blockName, const TransformMatrix m, Extents& extents, int nesting) {
    if (nesting > kMaxNesting)
        return false;
    ResultBuffer* record = sds_tblsearch("BLOCK", blockName, 0);
    if (!record)
        return true;
    const ResultBuffer* firstGroup = FindGroup(record, -2);
    EntityName entity;
    bool any = firstGroup != nullptr;
    if (any)
        entity = firstGroup->value.name;
    sds_relrb(record);
    while (any) {
        if (!GetEntityExtents(&entity, m, extents, nesting))
            return false;
        EntityName next;
        any = sds_entnext(&entity, &next) == STATUS_OK;
        entity = next;
    }
    return true;
}

// The extents of the entity; false when it cannot be worked out or nothing of it has extents.
bool CalcEntityExtents(const EntityName* entity, Point3 minimum, Point3 maximum) {
    Extents extents;
    TransformMatrix identity;
    SetIdentityMatrix(identity);
    if (!GetEntityExtents(entity, identity, extents, 0) || !extents.any)
        return false;
    CopyPoint(minimum, extents.minimum);
    CopyPoint(maximum, extents.maximum);
    return true;
}

} // namespace

extern "C" int vx_GetEntityExt(ResultBuffer* args) {
    Point3 minimum, maximum;
    if (!args || args->type != TYPE_ENAME || !CalcEntityExtents(&args->value.name, minimum, maximum)) {
        sds_retnil();
        return STATUS_OK;
    }
    ResultBuffer* list = sds_buildlist(TYPE_POINT3D, maximum, TYPE_POINT3D, minimum, 0);
    if (!list) {
        sds_retnil();
        return STATUS_OK;
    }
    sds_retlist(list);
    sds_relrb(list);
    return STATUS_OK;
}
