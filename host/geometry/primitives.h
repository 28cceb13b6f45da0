// The geometry of an entity as a list of simple pieces in world coordinates: points, segments, arcs of
// circles and ellipses, rays and construction lines. Splines are sampled into segments; a text is its
// box. Every piece is an affine image of a simple parameter curve, so it stays a piece of the same kind
// under any affine map (a block transformation, a change of frame, a projection onto a plane), with its
// parameters unchanged. That lets the 2D tests of selection and snapping run on the projected piece and
// report the 3D point at the same parameter.
#pragma once

#include "geometry/coordinate_system.h"
#include "geometry/matrix.h"
#include "geometry/vector.h"

#include <optional>
#include <vector>

namespace host {

struct Piece {
    enum class Kind { Point, Segment, Arc, Ray, Xline };
    Kind kind = Kind::Point;
    // Point: the point. Segment: the start. Arc: the centre. Ray, Xline: the base point.
    Vec3 a{};
    // Segment: the end. Ray, Xline: the direction.
    Vec3 b{};
    // Arc: the point at parameter t is a + u cos t + v sin t, for t from start to start + sweep (sweep
    // signed). A circular arc in a plane has u and v of the radius's length along the plane's x and y axes.
    Vec3 u{};
    Vec3 v{};
    double start = 0.0;
    double sweep = 0.0;

    static Piece MakePoint(const Vec3& p);
    static Piece MakeSegment(const Vec3& from, const Vec3& to);
    static Piece MakeRay(const Vec3& base, const Vec3& direction);
    static Piece MakeXline(const Vec3& base, const Vec3& direction);
    // A circular arc of the plane frame (origin ignored) about the centre, angles from the plane's x axis.
    static Piece MakeCircularArc(const Frame& plane, const Vec3& centre, double radius, double start,
                                 double sweep);
    static Piece MakeEllipticArc(const Vec3& centre, const Vec3& u, const Vec3& v, double start,
                                 double sweep);

    // Parameter range, oriented: Segment [0, 1], Arc [start, start + sweep], Ray [0, +inf), Xline (-inf,
    // +inf).
    double ParamBegin() const;
    double ParamEnd() const;
    bool ContainsParam(double t, double tolerance) const;
    // For an arc: the parameter within its range (or within tolerance of an end) that stands for the angle
    // (any multiple of 2π apart); false when the angle lies outside the arc.
    bool ArcParamOfAngle(double angle, double tolerance, double& t) const;
    Vec3 At(double t) const;
    Vec3 DerivativeAt(double t) const;
    Vec3 StartPoint() const { return At(ParamBegin()); }
    Vec3 EndPoint() const { return At(ParamEnd()); }
    bool IsBounded() const { return kind != Kind::Ray && kind != Kind::Xline; }
    // An arc whose u and v are perpendicular and of equal length (within a relative tolerance).
    bool IsCircular() const;
    double Radius() const { return Length(u); }

    Piece Transformed(const Matrix4& matrix) const;
    // The piece in the frame's coordinates (the 2D tests then use x and y only).
    Piece InFrame(const Frame& frame) const;
};

// Length of a bounded piece (0 for a point); unbounded pieces give +inf.
double PieceLength(const Piece& piece);

// Axis-aligned bounds in the piece's own coordinates.
struct Extents {
    Vec3 min{1e300, 1e300, 1e300};
    Vec3 max{-1e300, -1e300, -1e300};
    bool unbounded = false;

    bool IsEmpty() const { return !unbounded && min.x > max.x; }
    void Add(const Vec3& p);
    void Add(const Extents& other);
};
void AddPieceExtents(const Piece& piece, Extents& extents);

// The parameter of the point of the piece nearest to p, measured in the xy plane (the piece is expected
// in the frame of the view); for a point piece 0.
double NearestParamXY(const Piece& piece, const Vec3& p);

// Points along a bounded piece with a chord error of at most sagitta on an arc, start and end included;
// the parameters come back in params when given. Unbounded pieces give no points.
std::vector<Vec3> SamplePiece(const Piece& piece, double sagitta, std::vector<double>* params = nullptr);

// The geometry of one entity: its pieces, whether they bound a filled area (a text's box, a solid), and
// its insertion point (for texts and block references).
struct Shape {
    std::vector<Piece> pieces;
    bool filled = false;
    std::optional<Vec3> insertion;

    bool IsEmpty() const { return pieces.empty(); }
    void Transform(const Matrix4& matrix);
    // The shape in the frame's coordinates: ToFrame changes this one, InFrame gives a copy.
    void ToFrame(const Frame& frame);
    Shape InFrame(const Frame& frame) const;
    Extents Bounds() const;
    double Length() const;
};

// Area enclosed by a closed chain of pieces, measured in the xy plane of the chain's coordinates (signed:
// positive counter-clockwise); segments and arcs only.
double SignedAreaXY(const std::vector<Piece>& chain);

} // namespace host
