// Affine transformations of entities: each type's points, directions, sizes and angles taken through
// a world-to-world matrix, in the system each group is given in. Moves, turns, scales and mirrors all
// come here, and so do the placements of block members when a reference is exploded.
#include "commands/entity_edit.h"

#include "geometry/coordinate_system.h"
#include "geometry/entity_geometry.h"
#include "geometry/matrix.h"
#include "host/entity_data.h"

#include <cmath>
#include <string_view>

namespace host {

namespace {

constexpr double kRelative = 1e-9;

// Whether a computed value stands for the one a missing group means (rounding left aside).
bool Near(double value, double absent) {
    return std::fabs(value - absent) <= 1e-12 * std::fmax(1.0, std::fabs(absent));
}

double Radians(double degrees) { return degrees * kPi / 180.0; }
double Degrees(double radians) { return radians * 180.0 / kPi; }

Vec3 PointOf(const Group& group) { return Vec3::From(group.point().data()); }

// A coordinate or value that rounding alone moved keeps its stored value, so that a transformation
// that changes nothing leaves the list as it was.
double Settled(double computed, double stored) { return Near(computed, stored) ? stored : computed; }

Group PointGroup(const Group& original, const Vec3& p) {
    int dimensions = original.dimensions() ? original.dimensions() : 3;
    const std::array<double, 3>& old = original.point();
    return Group::Point(original.code(), {Settled(p.x, old[0]), Settled(p.y, old[1]), Settled(p.z, old[2])},
                        dimensions);
}

// The matrix with what its users ask of it: its linear part, the image of normals, its determinant.
class Affine {
public:
    explicit Affine(const Matrix4& m) : m_(m) {
        const double(&a)[4][4] = m.m;
        det_ = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
               a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
               a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
        regular_ = m.InvertAffine(inverse_) && std::fabs(det_) > 1e-300;
    }
    bool regular() const { return regular_; }
    Vec3 Point(const Vec3& p) const { return m_.ApplyToPoint(p); }
    Vec3 Vector(const Vec3& v) const { return m_.ApplyToVector(v); }
    // The normal of the image of a plane with normal n, on the side n's own image stands.
    Vec3 Normal(const Vec3& n) const {
        const double(&i)[4][4] = inverse_.m;
        return Normalized({i[0][0] * n.x + i[1][0] * n.y + i[2][0] * n.z,
                           i[0][1] * n.x + i[1][1] * n.y + i[2][1] * n.z,
                           i[0][2] * n.x + i[1][2] * n.y + i[2][2] * n.z});
    }
    // The scale of lengths in general (sizes kept in extended data).
    double scale() const { return std::cbrt(std::fabs(det_)); }

private:
    Matrix4 m_;
    Matrix4 inverse_;
    double det_ = 0.0;
    bool regular_ = false;
};

// The transformation seen from an entity's own system to the system of its transformed normal.
class PlaneMap {
public:
    PlaneMap(const Affine& affine, const Vec3& normal) : affine_(affine) {
        valid_ = Frame::FromExtrusion(normal, from_) && Frame::FromExtrusion(affine.Normal(from_.zAxis), to_);
        if (!valid_)
            return;
        Vec3 x = Vector({1, 0, 0});
        Vec3 y = Vector({0, 1, 0});
        double lx = std::hypot(x.x, x.y);
        double ly = std::hypot(y.x, y.y);
        mirrored_ = x.x * y.y - x.y * y.x < 0;
        similar_ = std::fabs(lx - ly) <= kRelative * std::fmax(lx, ly) &&
                   std::fabs(x.x * y.x + x.y * y.y) <= kRelative * lx * ly;
        scale_ = std::sqrt(std::fabs(x.x * y.y - x.y * y.x));
    }
    bool valid() const { return valid_; }
    Vec3 Point(const Vec3& p) const { return to_.PointFromWorld(affine_.Point(from_.PointToWorld(p))); }
    Vec3 Vector(const Vec3& v) const { return to_.VectorFromWorld(affine_.Vector(from_.VectorToWorld(v))); }
    // An angle of the old plane (radians from its x axis) as an angle of the new one.
    double Angle(double angle) const {
        Vec3 d = Vector({std::cos(angle), std::sin(angle), 0});
        return NormalizeAngle(std::atan2(d.y, d.x));
    }
    // A thickness along the normal.
    double Thickness(double thickness) const { return thickness * Dot(Vector({0, 0, 1}), {0, 0, 1}); }
    const Vec3& normal() const { return to_.zAxis; }
    const Frame& from() const { return from_; }
    const Frame& to() const { return to_; }
    // Lengths in the plane scale alike in every direction and angles stay.
    bool similar() const { return similar_; }
    bool mirrored() const { return mirrored_; }
    // The scale of lengths in the plane (the root of its area scale).
    double scale() const { return scale_; }

private:
    const Affine& affine_;
    Frame from_;
    Frame to_;
    bool valid_ = false;
    bool similar_ = false;
    bool mirrored_ = false;
    double scale_ = 1.0;
};

// A group list being transformed: lookups before the extended data, and setting a value that puts a
// missing group at its format place unless it holds the default the format gives for its absence.
class Editor {
public:
    Editor(GroupList groups, std::string_view type) : groups_(std::move(groups)), type_(type) {}
    GroupList& groups() { return groups_; }
    std::string_view type() const { return type_; }
    std::size_t end() const { return XdataStart(groups_); }
    const Group* Find(int code) const { return FirstGroup(groups_, code); }
    double Real(int code, double absent) const {
        const Group* group = Find(code);
        return group ? group->real() : absent;
    }
    std::int64_t Integer(int code, std::int64_t absent) const {
        const Group* group = Find(code);
        return group ? group->integer() : absent;
    }
    Vec3 PointAt(int code, const Vec3& absent) const {
        const Group* group = Find(code);
        return group ? PointOf(*group) : absent;
    }
    // An angle in radians, whatever unit the format keeps it in.
    double Angle(int code) const {
        double value = Real(code, 0.0);
        return IsDegreeAngle(type_, code) ? Radians(value) : value;
    }
    void Set(const Group& group, bool isDefault) {
        std::size_t stop = end();
        for (std::size_t i = 0; i < stop; ++i)
            if (groups_[i].code() == group.code()) {
                groups_[i] = group.kind() == ValueKind::Real && groups_[i].kind() == ValueKind::Real
                                 ? Group::Real(group.code(), Settled(group.real(), groups_[i].real()))
                                 : group;
                return;
            }
        if (!isDefault)
            PlaceGroup(groups_, type_, true, group);
    }
    void SetReal(int code, double value, double absent) {
        Set(Group::Real(code, value), Near(value, absent));
    }
    void SetInteger(int code, std::int64_t value, std::int64_t absent) {
        Set(Group::Integer(code, value), value == absent);
    }
    void SetAngle(int code, double radians) {
        double turn = NormalizeAngle(radians);
        if (Near(turn, kTwoPi))
            turn = 0.0;
        SetReal(code, IsDegreeAngle(type_, code) ? Degrees(turn) : turn, 0.0);
    }
    void SetPoint(int code, const Vec3& p, const Vec3& absent) {
        const Group* old = Find(code);
        Set(old ? PointGroup(*old, p) : Group::Point(code, p.x, p.y, p.z),
            Near(p.x, absent.x) && Near(p.y, absent.y) && Near(p.z, absent.z));
    }
    void SetNormal(const Vec3& n) { SetPoint(210, n, {0, 0, 1}); }
    // Each group of `code` before the extended data, through `change`.
    template <typename Change>
    void ForEach(int code, Change change) {
        std::size_t stop = end();
        for (std::size_t i = 0; i < stop; ++i)
            if (groups_[i].code() == code)
                groups_[i] = change(groups_[i]);
    }
    void MapPoints(int code, const auto& map) {
        ForEach(code, [&](const Group& g) { return PointGroup(g, map(PointOf(g))); });
    }
    void ScaleReals(int code, double factor) {
        ForEach(code,
                [&](const Group& g) { return Group::Real(code, Settled(g.real() * factor, g.real())); });
    }

private:
    GroupList groups_;
    std::string_view type_;
};

constexpr Vec3 kZ{0, 0, 1};

// The groups that keep world points, and those that keep directions, of the types given in world
// coordinates.
void WorldPoints(Editor& e, const Affine& a, std::initializer_list<int> points,
                 std::initializer_list<int> vectors, std::initializer_list<int> directions) {
    for (int code : points)
        e.MapPoints(code, [&](const Vec3& p) { return a.Point(p); });
    for (int code : vectors)
        e.MapPoints(code, [&](const Vec3& v) { return a.Vector(v); });
    for (int code : directions)
        e.MapPoints(code, [&](const Vec3& v) { return Normalized(a.Vector(v)); });
}

void MapNormal(Editor& e, const Affine& a) {
    if (e.Find(210))
        e.SetNormal(a.Normal(e.PointAt(210, kZ)));
}

// An ellipse's geometry from the images of two conjugate semi-diameters u and v about a centre: the
// principal axes, and the parameter shift that keeps each point's parameter.
struct EllipseAxes {
    Vec3 major;
    Vec3 normal;
    double ratio = 1.0;
    double shift = 0.0;
};

bool PrincipalAxes(const Vec3& u, const Vec3& v, EllipseAxes& axes) {
    Vec3 normal = Cross(u, v);
    if (Length(normal) <= 1e-300)
        return false;
    double t = 0.5 * std::atan2(2 * Dot(u, v), Dot(u, u) - Dot(v, v));
    auto at = [&](double s) { return u * std::cos(s) + v * std::sin(s); };
    if (Length(at(t + kPi / 2)) > Length(at(t)))
        t += kPi / 2;
    axes.major = at(t);
    axes.normal = Normalized(normal);
    axes.ratio = std::fmin(1.0, Length(at(t + kPi / 2)) / Length(axes.major));
    axes.shift = t;
    return true;
}

// Sets an ELLIPSE's groups from its centre, semi-diameters and parameter range.
void SetEllipse(Editor& e, const Vec3& centre, const EllipseAxes& axes, double start, double end) {
    bool whole = std::fabs(end - start - kTwoPi) <= 1e-12 || std::fabs(end - start) <= 1e-12;
    double from = whole ? 0.0 : NormalizeAngle(start - axes.shift);
    double to = whole ? kTwoPi : from + NormalizeAngle(end - start);
    e.SetPoint(10, centre, {});
    e.SetPoint(11, axes.major, {});
    e.SetNormal(axes.normal);
    e.SetReal(40, axes.ratio, -1);
    e.SetReal(41, from, -1);
    e.SetReal(42, to, -1);
}

bool TransformEllipse(Editor& e, const Affine& a) {
    Vec3 normal = Normalized(e.PointAt(210, kZ));
    Vec3 u = e.PointAt(11, {1, 0, 0});
    Vec3 v = Cross(normal, u) * e.Real(40, 1.0);
    EllipseAxes axes;
    if (!PrincipalAxes(a.Vector(u), a.Vector(v), axes))
        return false;
    SetEllipse(e, a.Point(e.PointAt(10, {})), axes, e.Real(41, 0.0), e.Real(42, kTwoPi));
    return true;
}

// A circle or arc under a scale that is not the same in every direction of its plane: the data of
// the ELLIPSE it becomes (common groups kept, structure dropped).
bool CurveToEllipse(Editor& e, const Affine& a, const PlaneMap& plane, bool arc) {
    const Frame& from = plane.from();
    double radius = e.Real(40, 0.0);
    Vec3 centre = from.PointToWorld(e.PointAt(10, {}));
    EllipseAxes axes;
    if (!PrincipalAxes(a.Vector(from.xAxis * radius), a.Vector(from.yAxis * radius), axes))
        return false;
    double start = arc ? e.Angle(50) : 0.0;
    double end = arc ? e.Angle(51) : kTwoPi;
    if (arc && end <= start)
        end += kTwoPi;
    GroupList data = e.groups();
    DropStructure(data);
    std::erase_if(data, [](const Group& g) {
        return g.code() >= 10 && g.code() <= 210 && g.code() != 62 && g.code() != 48 && g.code() != 60 &&
               g.code() != 67;
    });
    data.front() = Group::Text(0, "ELLIPSE");
    // A missing colour or linetype means BYLAYER, not the current setting a new object would get.
    if (!FirstGroup(data, 62))
        data.insert(data.begin() + 1, Group::Integer(62, 256));
    if (!FirstGroup(data, 6))
        data.insert(data.begin() + 1, Group::Text(6, "BYLAYER"));
    Editor ellipse(std::move(data), "ELLIPSE");
    SetEllipse(ellipse, a.Point(centre), axes, start, end);
    e = std::move(ellipse);
    return true;
}

bool TransformCircleOrArc(Editor& e, const Affine& a, bool allowNewType) {
    bool arc = e.type() == "ARC";
    PlaneMap plane(a, e.PointAt(210, kZ));
    if (!plane.valid())
        return false;
    if (!plane.similar())
        return allowNewType && CurveToEllipse(e, a, plane, arc);
    e.SetPoint(10, plane.Point(e.PointAt(10, {})), {});
    e.SetReal(40, e.Real(40, 0.0) * plane.scale(), -1);
    e.SetReal(39, plane.Thickness(e.Real(39, 0.0)), 0.0);
    if (arc) {
        double start = plane.Angle(e.Angle(50));
        double end = plane.Angle(e.Angle(51));
        // A mirror turns the arc's sense; its ends swap so that it runs counter-clockwise again.
        e.SetAngle(50, plane.mirrored() ? end : start);
        e.SetAngle(51, plane.mirrored() ? start : end);
    }
    e.SetNormal(plane.normal());
    return true;
}

// Points, thickness and normal of a planar type kept in its own system.
bool TransformPlanar(Editor& e, const Affine& a, std::initializer_list<int> points) {
    PlaneMap plane(a, e.PointAt(210, kZ));
    if (!plane.valid())
        return false;
    for (int code : points)
        e.MapPoints(code, [&](const Vec3& p) { return plane.Point(p); });
    e.SetReal(39, plane.Thickness(e.Real(39, 0.0)), 0.0);
    e.SetNormal(plane.normal());
    return true;
}

// Justifications that a readable mirror swaps: left and right, or bottom and top.
std::int64_t SwappedHorizontal(std::int64_t h) { return h == 0 ? 2 : h == 2 ? 0 : h; }
std::int64_t SwappedVertical(std::int64_t v) { return v == 1 ? 3 : v == 3 ? 1 : v; }

// TEXT, ATTDEF and ATTRIB. A mirror either keeps the text readable (its alignment point mirrored and
// its justification swapped: left and right when the text's direction turned back, else bottom and
// top) or mirrors it, which the format keeps as text written backwards.
bool TransformText(Editor& e, const Affine& a, const Drawing* drawing, const TransformOptions& options) {
    PlaneMap plane(a, e.PointAt(210, kZ));
    if (!plane.valid())
        return false;
    const int verticalCode = e.type() == "TEXT" ? 73 : 74;
    double rotation = e.Angle(50);
    Vec3 along = plane.Vector({std::cos(rotation), std::sin(rotation), 0});
    Vec3 up = plane.Vector({-std::sin(rotation), std::cos(rotation), 0});
    double alongLength = std::hypot(along.x, along.y);
    Vec3 x = along / alongLength;
    Vec3 y{-x.y, x.x, 0};
    double upAcross = Dot(up, y);
    double upAlong = Dot(up, x);
    bool mirrored = upAcross < 0;
    double height = std::fabs(upAcross);

    Vec3 first = plane.Point(e.PointAt(10, {}));
    Vec3 second = plane.Point(e.PointAt(11, {}));
    std::int64_t horizontal = e.Integer(72, 0);
    std::int64_t vertical = e.Integer(verticalCode, 0);
    double newRotation = std::atan2(x.y, x.x);
    if (mirrored && options.readableText) {
        Vec3 oldAlong = plane.from().VectorToWorld({std::cos(rotation), std::sin(rotation), 0});
        bool turnedBack = Dot(plane.to().VectorToWorld(x), oldAlong) < 0;
        if (turnedBack) {
            newRotation += kPi;
            if (horizontal == 3 || horizontal == 5)
                std::swap(first, second);
            else if (horizontal == 0 && vertical == 0) {
                // A left text becomes right justified at the mirrored start; its start moves back
                // by the text's length.
                TextBoxSize box;
                second = first;
                if (drawing && MeasureEntityText(drawing, e.groups(), box))
                    first = first - Vec3{x.x, x.y, 0} * (box.width * plane.scale());
                horizontal = 2;
            } else if (horizontal == 2 && vertical == 0) {
                first = second;
                horizontal = 0;
            } else
                horizontal = SwappedHorizontal(horizontal);
        } else
            vertical = SwappedVertical(vertical);
    } else if (mirrored) {
        newRotation += kPi;
        e.SetInteger(71, e.Integer(71, 0) ^ 2, 0);
    } else if (!Near(upAlong, 0.0)) {
        e.SetAngle(51, e.Angle(51) + std::atan2(upAlong, height));
    }
    e.SetPoint(10, first, {});
    if (e.Find(11) || !(second == Vec3{}))
        e.SetPoint(11, second, {});
    e.SetReal(40, e.Real(40, 0.0) * height, -1);
    e.SetReal(41, e.Real(41, 1.0) * alongLength / height, 1.0);
    e.SetAngle(50, NormalizeAngle(newRotation));
    e.SetInteger(72, horizontal, 0);
    e.SetInteger(verticalCode, vertical, 0);
    e.SetReal(39, plane.Thickness(e.Real(39, 0.0)), 0.0);
    e.SetNormal(plane.normal());
    return true;
}

// MTEXT is never mirrored: under a mirror its direction and attachment are chosen as for a readable
// text. Its direction 11 and rotation 50 change together.
bool TransformMtext(Editor& e, const Affine& a) {
    Vec3 normal = Normalized(e.PointAt(210, kZ));
    Frame own;
    if (!Frame::FromExtrusion(normal, own))
        return false;
    Vec3 along = e.Find(11) ? Normalized(e.PointAt(11, {}))
                            : own.VectorToWorld({std::cos(e.Angle(50)), std::sin(e.Angle(50)), 0});
    Vec3 up = Cross(normal, along);
    Vec3 newNormal = a.Normal(normal);
    Frame plane;
    if (!Frame::FromExtrusion(newNormal, plane))
        return false;
    Vec3 x = a.Vector(along);
    x = x - newNormal * Dot(x, newNormal);
    double alongLength = Length(x);
    x = x / alongLength;
    Vec3 upImage = a.Vector(up);
    double upAcross = Dot(upImage, Cross(newNormal, x));
    std::int64_t attachment = e.Integer(71, 1);
    if (upAcross < 0) {
        if (Dot(x, along) < 0) {
            x = -x;
            attachment = attachment + (attachment % 3 == 1 ? 2 : attachment % 3 == 0 ? -2 : 0);
        } else
            attachment = attachment <= 3 ? attachment + 6 : attachment >= 7 ? attachment - 6 : attachment;
    }
    double height = std::fabs(upAcross);
    e.SetPoint(10, a.Point(e.PointAt(10, {})), {});
    e.SetPoint(11, x, e.Find(50) ? Vec3{} : plane.xAxis);
    if (e.Find(50)) {
        Vec3 local = plane.VectorFromWorld(x);
        e.SetReal(50, NormalizeAngle(std::atan2(local.y, local.x)), 0.0);
    }
    e.SetReal(40, e.Real(40, 0.0) * height, -1);
    e.SetReal(41, e.Real(41, 0.0) * alongLength, 0.0);
    e.SetReal(46, e.Real(46, 0.0) * height, 0.0);
    e.SetInteger(71, attachment, 1);
    e.SetNormal(newNormal);
    return true;
}

// A block reference: its placement (insertion, scales, rotation, normal) is composed with the
// transformation. A mirror gives a negative X scale with the rotation that goes with it. False when
// the block's axes would no longer stand square.
bool TransformInsert(Editor& e, const Affine& a) {
    PlaneMap plane(a, e.PointAt(210, kZ));
    if (!plane.valid())
        return false;
    double rotation = e.Angle(50);
    Vec3 x = plane.Vector({std::cos(rotation), std::sin(rotation), 0});
    Vec3 y = plane.Vector({-std::sin(rotation), std::cos(rotation), 0});
    double lx = std::hypot(x.x, x.y), ly = std::hypot(y.x, y.y);
    if (std::fabs(x.x * y.x + x.y * y.y) > kRelative * lx * ly)
        return false;
    // The block's X axis follows its image; under a mirror the reference takes a negative X scale and
    // the half turn that goes with it.
    double newRotation = std::atan2(x.y, x.x);
    double sx = e.Real(41, 1.0) * lx;
    if (plane.mirrored()) {
        newRotation += kPi;
        sx = -sx;
    }
    e.SetPoint(10, plane.Point(e.PointAt(10, {})), {});
    e.SetReal(41, sx, 1.0);
    e.SetReal(42, e.Real(42, 1.0) * ly, 1.0);
    e.SetReal(43, plane.Thickness(e.Real(43, 1.0)), 1.0);
    e.SetAngle(50, NormalizeAngle(newRotation));
    double columns = Length(plane.Vector({1, 0, 0})), rows = Length(plane.Vector({0, 1, 0}));
    e.SetReal(44, e.Real(44, 0.0) * columns, 0.0);
    e.SetReal(45, e.Real(45, 0.0) * rows, 0.0);
    e.SetNormal(plane.normal());
    return true;
}

// A light polyline: vertices in its plane at elevation 38; widths scale, bulges turn with a mirror;
// arcs need a scale alike in every direction.
bool TransformLightPolyline(Editor& e, const Affine& a) {
    PlaneMap plane(a, e.PointAt(210, kZ));
    if (!plane.valid())
        return false;
    double elevation = e.Real(38, 0.0);
    bool curved = false;
    e.ForEach(42, [&](const Group& g) {
        curved = curved || g.real() != 0;
        return Group::Real(42, plane.mirrored() ? -g.real() : g.real());
    });
    if (curved && !plane.similar())
        return false;
    double newElevation = plane.Point({0, 0, elevation}).z;
    e.MapPoints(10, [&](const Vec3& p) {
        Vec3 q = plane.Point({p.x, p.y, elevation});
        newElevation = q.z;
        return Vec3{q.x, q.y, 0};
    });
    for (int code : {40, 41, 43})
        e.ScaleReals(code, plane.scale());
    e.SetReal(38, newElevation, 0.0);
    e.SetReal(39, plane.Thickness(e.Real(39, 0.0)), 0.0);
    e.SetNormal(plane.normal());
    return true;
}

bool IsWorldPolyline(const GroupList& polyline) {
    const Group* flags = FirstGroup(polyline, 70);
    return flags && (flags->integer() & (8 | 16 | 64));
}

// A heavy polyline's head: a 2D one keeps its elevation in 10's z and default widths.
bool TransformPolyline(Editor& e, const Affine& a) {
    if (IsWorldPolyline(e.groups()))
        return true;
    PlaneMap plane(a, e.PointAt(210, kZ));
    if (!plane.valid())
        return false;
    e.MapPoints(10, [&](const Vec3& p) { return Vec3{0, 0, plane.Point(p).z}; });
    for (int code : {40, 41})
        e.ScaleReals(code, plane.scale());
    e.SetReal(39, plane.Thickness(e.Real(39, 0.0)), 0.0);
    e.SetNormal(plane.normal());
    return true;
}

bool TransformVertex(Editor& e, const Affine& a, const DbObject* polyline) {
    if (!polyline)
        return false;
    if (IsWorldPolyline(polyline->groups())) {
        // The face records of a polyface mesh hold vertex numbers, not points.
        std::int64_t flags = e.Integer(70, 0);
        if (!(flags & 128) || (flags & 64))
            WorldPoints(e, a, {10}, {}, {});
        return true;
    }
    const Group* normal = polyline->Find(210);
    PlaneMap plane(a, normal ? PointOf(*normal) : kZ);
    if (!plane.valid())
        return false;
    double bulge = e.Real(42, 0.0);
    if (bulge != 0 && !plane.similar())
        return false;
    e.MapPoints(10, [&](const Vec3& p) { return plane.Point(p); });
    for (int code : {40, 41})
        e.ScaleReals(code, plane.scale());
    if (plane.mirrored() && bulge != 0)
        e.SetReal(42, -bulge, 0.0);
    return true;
}

// A hatch: its boundary paths, pattern lines and seed points lie in its plane at the elevation of its
// first 10. Only a transformation alike in every direction of that plane keeps it exact.
bool TransformHatch(Editor& e, const Affine& a) {
    PlaneMap plane(a, e.PointAt(210, kZ));
    if (!plane.valid() || !plane.similar())
        return false;
    GroupList& groups = e.groups();
    std::size_t end = e.end();
    double elevation = 0.0;
    double newElevation = 0.0;
    bool seenElevation = false;
    bool inPaths = false;
    bool polylinePath = false;
    std::int64_t edge = 0;
    double baseX = 0.0;
    double offsetX = 0.0;
    const bool mirrored = plane.mirrored();
    auto point = [&](const Vec3& p) {
        Vec3 q = plane.Point({p.x, p.y, elevation});
        return Vec3{q.x, q.y, 0};
    };
    auto vector = [&](const Vec3& v) {
        Vec3 q = plane.Vector({v.x, v.y, 0});
        return Vec3{q.x, q.y, 0};
    };
    auto degrees = [&](double angle) { return Degrees(plane.Angle(Radians(angle))); };
    for (std::size_t i = 0; i < end; ++i) {
        Group& g = groups[i];
        switch (g.code()) {
        case 10:
            if (!seenElevation) {
                seenElevation = true;
                elevation = g.point()[2];
                newElevation = plane.Point({0, 0, elevation}).z;
                g = PointGroup(g, {0, 0, newElevation});
            } else
                g = PointGroup(g, point(PointOf(g)));
            break;
        case 11:
            g = PointGroup(g, inPaths && edge == 3 ? vector(PointOf(g)) : point(PointOf(g)));
            break;
        case 12:
        case 13:
            g = PointGroup(g, vector(PointOf(g)));
            break;
        case 92:
            inPaths = true;
            polylinePath = g.integer() & 2;
            edge = 0;
            break;
        case 72:
            if (inPaths && !polylinePath)
                edge = g.integer();
            break;
        case 73:
            if (inPaths && !polylinePath && (edge == 2 || edge == 3) && mirrored)
                g = Group::Integer(73, g.integer() ? 0 : 1);
            break;
        case 40:
            if (inPaths && edge == 2)
                g = Group::Real(40, g.real() * plane.scale());
            break;
        case 42:
            if (inPaths && polylinePath && mirrored)
                g = Group::Real(42, -g.real());
            break;
        case 50:
        case 51:
            if (inPaths && edge == 2)
                g = Group::Real(g.code(), degrees(g.real()));
            else if (inPaths && edge == 3 && mirrored)
                g = Group::Real(g.code(), 360.0 - g.real());
            break;
        case 75:
            inPaths = false;
            break;
        case 52:
        case 53:
            g = Group::Real(g.code(), degrees(g.real()));
            break;
        case 41:
        case 47:
        case 49:
            if (!inPaths)
                g = Group::Real(g.code(), g.real() * plane.scale());
            break;
        case 43:
        case 45:
            (g.code() == 43 ? baseX : offsetX) = g.real();
            break;
        case 44:
        case 46: {
            // A pattern line's base point (43, 44) and offset (45, 46).
            if (i > 0 && groups[i - 1].code() == g.code() - 1) {
                Vec3 q = g.code() == 44 ? point({baseX, g.real(), 0}) : vector({offsetX, g.real(), 0});
                groups[i - 1] = Group::Real(g.code() - 1, q.x);
                g = Group::Real(g.code(), q.y);
            }
            break;
        }
        case 460:
            g = Group::Real(460, plane.Angle(g.real()));
            break;
        default:
            break;
        }
    }
    e.SetNormal(plane.normal());
    return true;
}

bool TransformDimension(Editor& e, const Affine& a) {
    PlaneMap plane(a, e.PointAt(210, kZ));
    if (!plane.valid())
        return false;
    WorldPoints(e, a, {10, 13, 14, 15}, {}, {});
    for (int code : {11, 12, 16})
        e.MapPoints(code, [&](const Vec3& p) { return plane.Point(p); });
    for (int code : {50, 52, 53})
        if (e.Find(code))
            e.SetAngle(code, plane.Angle(e.Angle(code)));
    e.SetNormal(plane.normal());
    return true;
}

// Extended data: world positions, displacements, directions, distances and scale factors go with the
// entity.
void TransformXdata(GroupList& groups, const Affine& a) {
    for (std::size_t i = XdataStart(groups); i < groups.size(); ++i) {
        Group& g = groups[i];
        switch (g.code()) {
        case 1011:
            g = PointGroup(g, a.Point(PointOf(g)));
            break;
        case 1012:
            g = PointGroup(g, a.Vector(PointOf(g)));
            break;
        case 1013:
            g = PointGroup(g, Normalized(a.Vector(PointOf(g))));
            break;
        case 1041:
        case 1042:
            g = Group::Real(g.code(), g.real() * a.scale());
            break;
        default:
            break;
        }
    }
}

bool TransformByType(Editor& e, const Affine& a, const Drawing& drawing, const DbObject* parent,
                     const TransformOptions& options, bool allowNewType) {
    std::string_view type = e.type();
    const double scale = a.scale();
    if (type == "LINE" || type == "POINT") {
        WorldPoints(e, a, {10, 11}, {}, {});
        MapNormal(e, a);
        e.SetReal(39, e.Real(39, 0.0) * scale, 0.0);
        return true;
    }
    if (type == "3DFACE") {
        WorldPoints(e, a, {10, 11, 12, 13}, {}, {});
        return true;
    }
    if (type == "RAY" || type == "XLINE") {
        WorldPoints(e, a, {10}, {}, {11});
        return true;
    }
    if (type == "SPLINE") {
        WorldPoints(e, a, {10, 11}, {12, 13}, {});
        MapNormal(e, a);
        return true;
    }
    if (type == "LEADER") {
        WorldPoints(e, a, {10}, {212, 213}, {211});
        MapNormal(e, a);
        for (int code : {40, 41})
            e.ScaleReals(code, scale);
        return true;
    }
    if (type == "MLINE") {
        WorldPoints(e, a, {10, 11}, {}, {12, 13});
        MapNormal(e, a);
        e.ScaleReals(40, scale);
        e.ScaleReals(41, scale);
        return true;
    }
    if (type == "TOLERANCE") {
        WorldPoints(e, a, {10}, {11}, {});
        MapNormal(e, a);
        e.ScaleReals(40, scale);
        return true;
    }
    if (type == "WIPEOUT" || type == "IMAGE") {
        WorldPoints(e, a, {10}, {11, 12}, {});
        return true;
    }
    if (type == "ELLIPSE")
        return TransformEllipse(e, a);
    if (type == "CIRCLE" || type == "ARC")
        return TransformCircleOrArc(e, a, allowNewType);
    if (type == "SOLID" || type == "TRACE")
        return TransformPlanar(e, a, {10, 11, 12, 13});
    if (type == "SHAPE") {
        PlaneMap plane(a, e.PointAt(210, kZ));
        if (!TransformPlanar(e, a, {10}))
            return false;
        e.SetReal(40, e.Real(40, 0.0) * plane.scale(), -1);
        e.SetAngle(50, plane.Angle(e.Angle(50)));
        return true;
    }
    if (type == "TEXT" || type == "ATTDEF" || type == "ATTRIB")
        return TransformText(e, a, &drawing, options);
    if (type == "MTEXT")
        return TransformMtext(e, a);
    if (type == "INSERT")
        return TransformInsert(e, a);
    if (type == "LWPOLYLINE")
        return TransformLightPolyline(e, a);
    if (type == "POLYLINE")
        return TransformPolyline(e, a);
    if (type == "VERTEX")
        return TransformVertex(e, a, parent);
    if (type == "HATCH")
        return TransformHatch(e, a);
    if (type == "DIMENSION")
        return TransformDimension(e, a);
    return type == "SEQEND";
}

std::optional<GroupList> Transformed(const Drawing& drawing, const GroupList& list, const DbObject* parent,
                                     const Matrix4& transform, const TransformOptions& options,
                                     bool allowNewType) {
    Affine affine(transform);
    if (!affine.regular() || list.empty())
        return std::nullopt;
    Editor editor(list, list.front().text());
    if (!TransformByType(editor, affine, drawing, parent, options, allowNewType))
        return std::nullopt;
    GroupList groups = std::move(editor.groups());
    TransformXdata(groups, affine);
    return groups;
}
} // namespace

std::optional<GroupList> TransformedGroups(const Drawing& drawing, const DbObject& entity,
                                           const Matrix4& transform, const TransformOptions& options,
                                           bool allowNewType) {
    const DbObject* parent = entity.parent() ? drawing.Object(entity.parent()) : nullptr;
    return Transformed(drawing, entity.groups(), parent, transform, options, allowNewType);
}

std::optional<GroupList> TransformedGroups(const Drawing& drawing, const GroupList& groups,
                                           const Matrix4& transform, const TransformOptions& options) {
    return Transformed(drawing, groups, nullptr, transform, options, false);
}

bool TransformEntity(Drawing& drawing, Slot slot, const Matrix4& transform, const TransformOptions& options) {
    const DbObject& entity = *drawing.Object(slot);
    std::vector<std::pair<Slot, GroupList>> changes;
    auto add = [&](Slot which) {
        std::optional<GroupList> groups =
            TransformedGroups(drawing, *drawing.Object(which), transform, options, false);
        if (groups)
            changes.emplace_back(which, std::move(*groups));
        return groups.has_value();
    };
    if (!add(slot))
        return false;
    for (Slot child : entity.children())
        if (!add(child))
            return false;
    for (auto& [which, groups] : changes)
        if (groups != drawing.Object(which)->groups())
            drawing.SetGroups(which, std::move(groups));
    return true;
}

} // namespace host
