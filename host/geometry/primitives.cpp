/*
 * Implements the pieces that shapes are made of, and the measurements on them: position,
 * derivative, length, extents, nearest point, sampling and area. Points, segments, rays, xlines
 * and arcs share one parametric form, so most functions switch on the kind and then work through
 * At and DerivativeAt. An arc is a + u cos t + v sin t from start over a signed sweep, which lets
 * affine maps change its vectors and leave its parameters alone. Shape applies these functions to
 * its list of pieces and moves its optional insertion point along with them.
 */
#include "geometry/primitives.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace host {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Nodes and weights of five-point Gauss-Legendre quadrature on [-1, 1].
constexpr double kGaussNodes[5] = {0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640,
                                   0.9061798459386640};
// Each weight belongs to the node with the same index; they add up to 2, the length of [-1, 1].
constexpr double kGaussWeights[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665,
                                     0.2369268850561891, 0.2369268850561891};

Vec3 XY(const Vec3& p) { return {p.x, p.y, 0.0}; }

} // namespace

Piece Piece::MakePoint(const Vec3& p) {
    Piece piece;
    piece.kind = Kind::Point;
    piece.a = p;
    return piece;
}

Piece Piece::MakeSegment(const Vec3& from, const Vec3& to) {
    Piece piece;
    piece.kind = Kind::Segment;
    piece.a = from;
    piece.b = to;
    return piece;
}

// The direction keeps its length, and one unit of the parameter is one such length.
Piece Piece::MakeRay(const Vec3& base, const Vec3& direction) {
    Piece piece;
    piece.kind = Kind::Ray;
    piece.a = base;
    piece.b = direction;
    return piece;
}

Piece Piece::MakeXline(const Vec3& base, const Vec3& direction) {
    Piece piece = MakeRay(base, direction);
    piece.kind = Kind::Xline;
    return piece;
}

Piece Piece::MakeCircularArc(const Frame& plane, const Vec3& centre, double radius, double start,
                             double sweep) {
    return MakeEllipticArc(centre, plane.xAxis * radius, plane.yAxis * radius, start, sweep);
}

// The parameter is an angle in the basis of u and v, which is the true angle only when they are
// perpendicular and equally long. A negative sweep runs from v towards u.
Piece Piece::MakeEllipticArc(const Vec3& centre, const Vec3& u, const Vec3& v, double start, double sweep) {
    Piece piece;
    piece.kind = Kind::Arc;
    piece.a = centre;
    piece.u = u;
    piece.v = v;
    piece.start = start;
    piece.sweep = sweep;
    return piece;
}

double Piece::ParamBegin() const {
    switch (kind) {
    case Kind::Arc:
        return start;
    case Kind::Xline:
        return -kInfinity;
    default:
        return 0.0;
    }
}

// Lies below ParamBegin for an arc with negative sweep, so code that needs a range has to sort the
// two.
double Piece::ParamEnd() const {
    switch (kind) {
    case Kind::Point:
        return 0.0;
    case Kind::Segment:
        return 1.0;
    case Kind::Arc:
        return start + sweep;
    default:
        return kInfinity;
    }
}

bool Piece::ContainsParam(double t, double tolerance) const {
    const double lo = std::min(ParamBegin(), ParamEnd());
    const double hi = std::max(ParamBegin(), ParamEnd());
    return t >= lo - tolerance && t <= hi + tolerance;
}

// Finds the parameter of an angle that may be off by whole turns. An arc from 270 degrees sweeping
// 180 answers angle 0 with 360, the value within its own range. The result can pass an end by up
// to the tolerance.
bool Piece::ArcParamOfAngle(double angle, double tolerance, double& t) const {
    // A full turn contains every angle, so only the offset from the start, in the direction of the
    // sweep, is needed.
    if (std::fabs(sweep) >= kTwoPi - tolerance) {
        t = start + NormalizeAngle(sweep >= 0 ? angle - start : start - angle) * (sweep >= 0 ? 1 : -1);
        return true;
    }
    const double direction = sweep >= 0 ? 1.0 : -1.0;
    const double along = NormalizeAngle((angle - start) * direction);
    if (along <= std::fabs(sweep) + tolerance) {
        t = start + direction * along;
        return true;
    }
    // An angle just before the start normalizes to nearly a full turn; it is accepted as lying
    // slightly ahead of the start.
    if (along >= kTwoPi - tolerance) {
        t = start + direction * (along - kTwoPi);
        return true;
    }
    return false;
}

Vec3 Piece::At(double t) const {
    switch (kind) {
    case Kind::Point:
        return a;
    case Kind::Segment:
        return Lerp(a, b, t);
    case Kind::Arc:
        return a + u * std::cos(t) + v * std::sin(t);
    default:
        return a + b * t;
    }
}

Vec3 Piece::DerivativeAt(double t) const {
    switch (kind) {
    case Kind::Point:
        return {};
    case Kind::Segment:
        return b - a;
    case Kind::Arc:
        return v * std::cos(t) - u * std::sin(t);
    default:
        return b;
    }
}

// Equal lengths and a right angle, both judged relative to the longer vector, so the size of the
// arc does not matter.
bool Piece::IsCircular() const {
    if (kind != Kind::Arc) {
        return false;
    }
    const double lu = Length(u);
    const double lv = Length(v);
    const double tolerance = 1e-9 * std::max(lu, lv);
    return std::fabs(lu - lv) <= tolerance && std::fabs(Dot(u, v)) <= tolerance * std::max(lu, lv);
}

// b is a point for a segment but a direction for a ray or xline, so only the first takes the
// displacement. An arc keeps start and sweep: a linear map acts on u and v separately, and a
// circle scaled unevenly becomes an ellipse with the same parameters.
Piece Piece::Transformed(const Matrix4& matrix) const {
    Piece piece = *this;
    piece.a = matrix.ApplyToPoint(a);
    if (kind == Kind::Segment) {
        piece.b = matrix.ApplyToPoint(b);
    } else if (kind == Kind::Ray || kind == Kind::Xline) {
        piece.b = matrix.ApplyToVector(b);
    } else if (kind == Kind::Arc) {
        piece.u = matrix.ApplyToVector(u);
        piece.v = matrix.ApplyToVector(v);
    }
    return piece;
}

Piece Piece::InFrame(const Frame& frame) const {
    Piece piece = *this;
    piece.a = frame.PointFromWorld(a);
    if (kind == Kind::Segment) {
        piece.b = frame.PointFromWorld(b);
    } else if (kind == Kind::Ray || kind == Kind::Xline) {
        piece.b = frame.VectorFromWorld(b);
    } else if (kind == Kind::Arc) {
        piece.u = frame.VectorFromWorld(u);
        piece.v = frame.VectorFromWorld(v);
    }
    return piece;
}

double PieceLength(const Piece& piece) {
    switch (piece.kind) {
    case Piece::Kind::Point:
        return 0.0;
    case Piece::Kind::Segment:
        return Distance(piece.a, piece.b);
    case Piece::Kind::Arc: {
        if (piece.IsCircular()) {
            return piece.Radius() * std::fabs(piece.sweep);
        }
        // An elliptic arc has no elementary length formula, so its speed is integrated over
        // intervals of at most pi/32, 64 of them for a full ellipse.
        const int intervals = std::max(4, static_cast<int>(std::ceil(std::fabs(piece.sweep) / (kPi / 32))));
        const double h = piece.sweep / intervals;
        double sum = 0.0;
        for (int i = 0; i < intervals; ++i) {
            const double mid = piece.start + (i + 0.5) * h;
            for (int k = 0; k < 5; ++k) {
                sum += kGaussWeights[k] * Length(piece.DerivativeAt(mid + 0.5 * h * kGaussNodes[k]));
            }
        }
        // The factor 0.5 h maps [-1, 1] to an interval; h is negative for a clockwise sweep, hence
        // the absolute value.
        return std::fabs(sum * 0.5 * h);
    }
    default:
        return kInfinity;
    }
}

void Extents::Add(const Vec3& p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
}

// A box whose min.x exceeds its max.x is empty and contributes only its unbounded flag; adding its
// corners would spoil this box.
void Extents::Add(const Extents& other) {
    unbounded = unbounded || other.unbounded;
    if (other.min.x <= other.max.x) {
        Add(other.min);
        Add(other.max);
    }
}

void AddPieceExtents(const Piece& piece, Extents& extents) {
    switch (piece.kind) {
    case Piece::Kind::Point:
        extents.Add(piece.a);
        return;
    case Piece::Kind::Segment:
        extents.Add(piece.a);
        extents.Add(piece.b);
        return;
    case Piece::Kind::Arc: {
        extents.Add(piece.StartPoint());
        extents.Add(piece.EndPoint());
        // Each coordinate a + u cos t + v sin t is extreme where tan t = v / u.
        const double us[3] = {piece.u.x, piece.u.y, piece.u.z};
        const double vs[3] = {piece.v.x, piece.v.y, piece.v.z};
        for (int c = 0; c < 3; ++c) {
            // This coordinate is constant along the arc and already covered by the end points.
            if (us[c] == 0.0 && vs[c] == 0.0) {
                continue;
            }
            const double extreme = std::atan2(vs[c], us[c]);
            for (double angle : {extreme, extreme + kPi}) {
                double t = 0.0;
                // Extremes outside the sweep do not count, and no slack is needed because the ends
                // are in. A half circle of radius 5 about the origin, from 0 to 180 degrees, gains
                // (0,5) at 90 but not the point at 270.
                if (piece.ArcParamOfAngle(angle, 0.0, t)) {
                    extents.Add(piece.At(t));
                }
            }
        }
        return;
    }
    default:
        // Only the base enters the box, so min and max say little unless the flag is read as well.
        extents.unbounded = true;
        extents.Add(piece.a);
        return;
    }
}

double NearestParamXY(const Piece& piece, const Vec3& point) {
    const Vec3 p = XY(point);
    switch (piece.kind) {
    case Piece::Kind::Point:
        return 0.0;
    case Piece::Kind::Segment:
    case Piece::Kind::Ray:
    case Piece::Kind::Xline: {
        const Vec3 d = XY(piece.DerivativeAt(0.0));
        const double dd = Dot(d, d);
        // Seen from above the line is a point, so each parameter is equally near.
        if (dd == 0.0) {
            return 0.0;
        }
        double t = Dot(p - XY(piece.a), d) / dd;
        // An xline runs both ways, a ray starts at 0, and a segment also ends at 1.
        if (piece.kind != Piece::Kind::Xline) {
            t = std::max(t, 0.0);
        }
        return piece.kind == Piece::Kind::Segment ? std::min(t, 1.0) : t;
    }
    case Piece::Kind::Arc: {
        // A coarse scan for the basin, then Newton's method on (P(t) - p) . P'(t) = 0.
        const int samples = std::max(8, static_cast<int>(std::ceil(std::fabs(piece.sweep) / (kPi / 36))));
        // Newton's method finds only a nearby stationary point, which could be the farthest one,
        // so samples at most 5 degrees apart choose where it starts.
        double best = piece.start;
        double bestDistance = kInfinity;
        for (int i = 0; i <= samples; ++i) {
            const double t = piece.start + piece.sweep * i / samples;
            const double d = Distance(XY(piece.At(t)), p);
            if (d < bestDistance) {
                bestDistance = d;
                best = t;
            }
        }
        double t = best;
        for (int iteration = 0; iteration < 20; ++iteration) {
            const Vec3 offset = XY(piece.At(t)) - p;
            const Vec3 d1 = XY(piece.DerivativeAt(t));
            // The second derivative of a + u cos t + v sin t is a - P(t), so no further sines are
            // needed.
            const Vec3 d2 = XY(piece.a) - XY(piece.At(t));
            const double g = Dot(offset, d1);
            const double dg = Dot(d1, d1) + Dot(offset, d2);
            // The squared distance does not curve upwards here, and a step would lead away from a
            // minimum.
            if (dg <= 0.0) {
                break;
            }
            const double next = t - g / dg;
            if (std::fabs(next - t) < 1e-14) {
                t = next;
                break;
            }
            t = next;
        }
        const double lo = std::min(piece.ParamBegin(), piece.ParamEnd());
        const double hi = std::max(piece.ParamBegin(), piece.ParamEnd());
        // The nearest point of the whole ellipse may lie beyond the sweep; the end of the arc is
        // then tried.
        t = std::clamp(t, lo, hi);
        // The refined parameter is used only if it is no worse than the best sample.
        return Distance(XY(piece.At(t)), p) <= bestDistance ? t : best;
    }
    }
    return 0.0;
}

// A ray or xline yields no points. The parameters, if asked for, match the points by index.
std::vector<Vec3> SamplePiece(const Piece& piece, double sagitta, std::vector<double>* params) {
    std::vector<Vec3> points;
    std::vector<double> ts;
    switch (piece.kind) {
    case Piece::Kind::Point:
        ts = {0.0};
        break;
    case Piece::Kind::Segment:
        ts = {0.0, 1.0};
        break;
    case Piece::Kind::Arc: {
        const double radius = std::max(Length(piece.u), Length(piece.v));
        double step = kPi / 2;
        if (radius > 0.0 && sagitta > 0.0 && sagitta < radius) {
            // A chord over the angle w departs from its circle by r (1 - cos(w/2)), solved here
            // for w. With radius 10 and sagitta 0.1 the step is about 0.283, which makes 23 chords
            // for a full circle. The larger axis is used for an ellipse.
            step = std::min(step, 2.0 * std::acos(1.0 - sagitta / radius));
        }
        // Subtracting 1e-9 keeps rounding from adding a chord when the division comes out whole.
        // At least one chord remains, so an arc without sweep still gives two points.
        const int count =
            std::clamp(static_cast<int>(std::ceil(std::fabs(piece.sweep) / step - 1e-9)), 1, 1 << 16);
        for (int i = 0; i <= count; ++i) {
            ts.push_back(piece.start + piece.sweep * i / count);
        }
        break;
    }
    default:
        break;
    }
    for (double t : ts) {
        points.push_back(piece.At(t));
    }
    if (params) {
        *params = std::move(ts);
    }
    return points;
}

void Shape::Transform(const Matrix4& matrix) {
    for (Piece& piece : pieces) {
        piece = piece.Transformed(matrix);
    }
    if (insertion) {
        insertion = matrix.ApplyToPoint(*insertion);
    }
}

void Shape::ToFrame(const Frame& frame) {
    const Frame world = Frame::World();
    // In the world frame the coordinates would not change, so they stay exactly as they are.
    if (frame.origin == world.origin && frame.xAxis == world.xAxis && frame.yAxis == world.yAxis &&
        frame.zAxis == world.zAxis) {
        return;
    }
    for (Piece& piece : pieces) {
        piece = piece.InFrame(frame);
    }
    if (insertion) {
        insertion = frame.PointFromWorld(*insertion);
    }
}

Shape Shape::InFrame(const Frame& frame) const {
    Shape shape = *this;
    shape.ToFrame(frame);
    return shape;
}

Extents Shape::Bounds() const {
    Extents extents;
    for (const Piece& piece : pieces) {
        AddPieceExtents(piece, extents);
    }
    return extents;
}

// Infinite as soon as one piece is a ray or an xline.
double Shape::Length() const {
    double total = 0.0;
    for (const Piece& piece : pieces) {
        total += PieceLength(piece);
    }
    return total;
}

// Sums the boundary integral of x dy - y dx, positive for a counter-clockwise outline. The pieces
// must follow each other and close: no closing segment is added, so the caller has to supply it
// for an open curve.
double SignedAreaXY(const std::vector<Piece>& chain) {
    double twice = 0.0;
    for (const Piece& piece : chain) {
        if (piece.kind == Piece::Kind::Segment) {
            twice += piece.a.x * piece.b.y - piece.b.x * piece.a.y;
        } else if (piece.kind == Piece::Kind::Arc) {
            // The integral of x dy - y dx along a + u cos t + v sin t.
            const double t0 = piece.start;
            const double t1 = piece.start + piece.sweep;
            const double dc = std::cos(t1) - std::cos(t0);
            const double ds = std::sin(t1) - std::sin(t0);
            // The part swept about the arc's own centre. For a half circle of radius 2 about the
            // origin it is 4 pi, so the area is 2 pi, and the closing chord through the origin
            // adds 0.
            twice += (piece.u.x * piece.v.y - piece.u.y * piece.v.x) * piece.sweep;
            // The part due to the centre's offset from the origin: the centre crossed with the
            // vector from the arc's start to its end.
            twice +=
                piece.a.x * (piece.u.y * dc + piece.v.y * ds) - piece.a.y * (piece.u.x * dc + piece.v.x * ds);
        }
    }
    return twice / 2.0;
}

} // namespace host
