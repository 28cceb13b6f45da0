/*
 * Finds where two straight lines meet in space and where two entity pieces meet in the xy plane.
 * The piece solver derives one distance tolerance from the size of both inputs, then picks a
 * method by their kinds: projection for points, cross products for lines, a quadratic for a line
 * and an arc, a closed form for two circles, Newton's method for other pairs of arcs. The line and
 * arc solvers append hits through AddUnique, so a place reached twice is reported once. Parameters
 * must come out in the caller's order of pieces, which is why one helper takes a flag and another
 * has its results swapped.
 */
#include "geometry/intersect.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

constexpr double kParamTolerance = 1e-9;
// Slack in radians that remains even when the distance tolerance divided by a large radius becomes
// tiny.
constexpr double kAngleTolerance = 1e-9;

Vec3 XY(const Vec3& p) { return {p.x, p.y, 0.0}; }
double CrossZ(const Vec3& a, const Vec3& b) { return a.x * b.y - a.y * b.x; }
bool IsLinear(const Piece& piece) {
    return piece.kind == Piece::Kind::Segment || piece.kind == Piece::Kind::Ray ||
           piece.kind == Piece::Kind::Xline;
}

// At least 1, so the tolerance has a floor near the origin and grows with distant coordinates. For
// an arc the sum of centre and both half-axis vectors bounds its points; a ray or xline counts
// only its base, because its b is a direction and no position.
double PieceScale(const Piece& piece) {
    double scale = MaxAbs(piece.a);
    if (piece.kind == Piece::Kind::Segment) {
        scale = std::max(scale, MaxAbs(piece.b));
    } else if (piece.kind == Piece::Kind::Arc) {
        scale = std::max(scale, MaxAbs(piece.a) + MaxAbs(piece.u) + MaxAbs(piece.v));
    }
    return std::max(1.0, scale);
}

// The first hit found at a place wins, with its parameters; z plays no part in the comparison.
void AddUnique(std::vector<PieceIntersection>& found, const PieceIntersection& hit, double tolerance) {
    for (const PieceIntersection& existing : found) {
        if (DistanceXY(existing.point, hit.point) <= tolerance) {
            return;
        }
    }
    found.push_back(hit);
}

void IntersectLinearLinear(const Piece& p, const Piece& q, double tolerance,
                           std::vector<PieceIntersection>& found) {
    // The derivative of a line piece is constant, so 0 serves as well as another parameter. With z
    // dropped, a line parallel to the z axis has length 0 here and meets nothing.
    const Vec3 d1 = XY(p.DerivativeAt(0.0));
    const Vec3 d2 = XY(q.DerivativeAt(0.0));
    const double l1 = Length(d1);
    const double l2 = Length(d2);
    if (l1 == 0.0 || l2 == 0.0) {
        return;
    }
    const Vec3 r = XY(q.a) - XY(p.a);
    const double cross = CrossZ(d1, d2);
    // The cross product over both lengths is the sine of the angle between the directions, so the
    // test does not depend on how long they are.
    if (std::fabs(cross) <= 1e-12 * l1 * l2) {
        // Parallel: only collinear lines meet, where their ranges overlap along the first.
        if (std::fabs(CrossZ(r, d1)) / l1 > tolerance) {
            return;
        }
        // q is expressed in parameters of p: q0 is where q starts and rate how far one unit of q
        // moves along p. For p from (0,0) to (4,0) and q from (6,0) to (2,0), q0 is 1.5 and rate
        // -1, so q covers 0.5 to 1.5; cut to p's 0 to 1 this leaves 0.5 to 1, and the hit is (2,0)
        // with t = 0.5, s = 1.
        const double q0 = Dot(r, d1) / (l1 * l1);
        const double rate = Dot(d2, d1) / (l1 * l1);
        constexpr double kFar = 1e300;
        double lo = -kFar;
        double hi = kFar;
        if (q.kind == Piece::Kind::Segment) {
            lo = std::min(q0, q0 + rate);
            hi = std::max(q0, q0 + rate);
        } else if (q.kind == Piece::Kind::Ray) {
            (rate > 0 ? lo : hi) = q0;
        }
        // Infinite ends are cut to the finite limit, so that the choice of t below can tell an
        // open side from a real bound.
        lo = std::max(lo, std::max(p.ParamBegin(), -kFar));
        hi = std::min(hi, std::min(p.ParamEnd(), kFar));
        // Ranges that miss each other by no more than the tolerance still count as touching; lo
        // may then exceed hi, hence the min below.
        if (lo > hi + tolerance / l1) {
            return;
        }
        // Without a lower bound the upper one is taken, and with neither the base point of p.
        const double t = lo > -kFar ? std::min(lo, hi) : (hi < kFar ? hi : 0.0);
        const Vec3 point = p.At(t);
        const double s = Dot(XY(point) - XY(q.a), d2) / (l2 * l2);
        AddUnique(found, {t, s, point}, tolerance);
        return;
    }
    // Solves p.a + t d1 = q.a + s d2 by crossing both sides with d2 for t and with d1 for s.
    const double t = CrossZ(r, d2) / cross;
    const double s = CrossZ(r, d1) / cross;
    // Dividing by the length turns the distance tolerance into one in that line's parameter.
    if (p.ContainsParam(t, tolerance / l1) && q.ContainsParam(s, tolerance / l2)) {
        AddUnique(found, {t, s, p.At(t)}, tolerance);
    }
}

// A line piece against an arc: in the arc's own basis the arc is the unit circle.
bool IntersectLinearArc(const Piece& line, const Piece& arc, double tolerance,
                        std::vector<PieceIntersection>& found, bool arcFirst) {
    // False means only that the arc is edge-on in xy and has no usable basis here; true with
    // nothing appended means that there is no hit.
    const Vec3 u = XY(arc.u);
    const Vec3 v = XY(arc.v);
    const double det = CrossZ(u, v);
    if (det == 0.0 || std::fabs(det) <= 1e-12 * Length(u) * Length(v)) {
        return false;
    }
    // Cramer's rule for w = x u + y v. It also holds when u and v are skew or of different
    // lengths, so ellipses need no case of their own.
    const auto toBasis = [&](const Vec3& w) { return Vec3{CrossZ(w, v) / det, CrossZ(u, w) / det, 0.0}; };
    const Vec3 origin = toBasis(XY(line.a) - XY(arc.a));
    const Vec3 direction = toBasis(XY(line.DerivativeAt(0.0)));
    // Solves |origin + s direction| = 1. For the unit circle and the segment (-2,0) to (2,0), qa =
    // 16, qb = -16 and qc = 3, the discriminant is 64, and s comes out as 0.25 and 0.75, the
    // points (-1,0) and (1,0).
    const double qa = Dot(direction, direction);
    if (qa == 0.0) {
        return true;
    }
    const double qb = 2.0 * Dot(origin, direction);
    const double qc = Dot(origin, origin) - 1.0;
    double discriminant = qb * qb - 4.0 * qa * qc;
    const double radius = std::max(Length(u), Length(v));
    // A line within the tolerance of touching counts as a tangent.
    const double slackInBasis = tolerance / std::max(radius, 1e-300);
    if (discriminant < 0.0) {
        // A line passing the unit circle at distance 1 + e has a discriminant of about -4 qa 2e,
        // so this bound lets e reach the slack.
        if (discriminant < -4.0 * qa * 2.0 * slackInBasis) {
            return true;
        }
        discriminant = 0.0;
    }
    const double root = std::sqrt(discriminant);
    const double lineLength = Length(XY(line.DerivativeAt(0.0)));
    for (double s : {(-qb - root) / (2.0 * qa), (-qb + root) / (2.0 * qa)}) {
        if (!line.ContainsParam(s, tolerance / lineLength)) {
            continue;
        }
        const Vec3 b = origin + direction * s;
        double t = 0.0;
        // atan2 yields an angle within one turn, while the arc's parameters may run beyond it;
        // ArcParamOfAngle maps it into the arc's own range and rejects angles outside the sweep.
        if (!arc.ArcParamOfAngle(std::atan2(b.y, b.x), kAngleTolerance + tolerance / std::max(radius, 1e-300),
                                 t)) {
            continue;
        }
        const PieceIntersection hit =
            arcFirst ? PieceIntersection{t, s, arc.At(t)} : PieceIntersection{s, t, line.At(s)};
        AddUnique(found, hit, tolerance);
        // Both roots are the same for a tangent.
        if (root == 0.0) {
            break;
        }
    }
    return true;
}

// Expects both arcs to be circular in xy, since one axis length stands for the radius. Circles
// with the same centre, coincident ones included, give no points.
void IntersectCircles(const Piece& p, const Piece& q, double tolerance,
                      std::vector<PieceIntersection>& found) {
    const Vec3 c1 = XY(p.a);
    const Vec3 c2 = XY(q.a);
    const double r1 = Length(XY(p.u));
    const double r2 = Length(XY(q.u));
    const double d = Distance(c1, c2);
    if (d <= tolerance || d > r1 + r2 + tolerance || d < std::fabs(r1 - r2) - tolerance) {
        return;
    }
    // Distance from the first centre, along the line of centres, to the chord that joins the two
    // hits. With both radii 5 and centres (0,0) and (6,0), along is 3 and across 4, giving (3,4)
    // and (3,-4).
    const double along = (d * d + r1 * r1 - r2 * r2) / (2.0 * d);
    // Circles that touch only within the tolerance can make the radicand slightly negative; it
    // then counts as 0.
    const double across = std::sqrt(std::max(0.0, r1 * r1 - along * along));
    const Vec3 axis = (c2 - c1) / d;
    const Vec3 normal{-axis.y, axis.x, 0.0};
    const Vec3 base = c1 + axis * along;
    for (const Vec3& point : {base + normal * across, base - normal * across}) {
        double t1 = 0.0;
        double t2 = 0.0;
        // Angles in each arc's own basis, which may be mirrored in the xy plane.
        const auto angleIn = [](const Piece& arc, const Vec3& w) {
            const Vec3 u = XY(arc.u);
            const Vec3 v = XY(arc.v);
            const Vec3 rel = w - XY(arc.a);
            return std::atan2(Dot(rel, v) / Dot(v, v), Dot(rel, u) / Dot(u, u));
        };
        const double slack1 = kAngleTolerance + tolerance / std::max(r1, 1e-300);
        const double slack2 = kAngleTolerance + tolerance / std::max(r2, 1e-300);
        if (p.ArcParamOfAngle(angleIn(p, point), slack1, t1) &&
            q.ArcParamOfAngle(angleIn(q, point), slack2, t2)) {
            AddUnique(found, {t1, t2, p.At(t1)}, tolerance);
        }
        // At a tangent both points fall together, so the second is skipped.
        if (across <= tolerance) {
            break;
        }
    }
}

// Two general (elliptic) arcs: candidates from the second arc's chords, refined by Newton's method.
void IntersectArcsNumerically(const Piece& p, const Piece& q, double tolerance,
                              std::vector<PieceIntersection>& found) {
    // The first arc must not be edge-on, because the chords of the second are intersected with it
    // by IntersectLinearArc. The second may be.
    std::vector<double> params;
    const double radius = std::max(Length(q.u), Length(q.v));
    const std::vector<Vec3> points = SamplePiece(q, radius * 1e-3, &params);
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        std::vector<PieceIntersection> candidates;
        Piece chord = Piece::MakeSegment(points[i], points[i + 1]);
        // The widened tolerance covers the gap between chord and arc, so that near misses become
        // candidates too; the strict test comes after the refinement.
        if (!IntersectLinearArc(chord, p, tolerance + radius * 2e-3, candidates, true)) {
            return;
        }
        for (PieceIntersection candidate : candidates) {
            double t1 = candidate.paramFirst;
            // The position on the chord, interpolated between the parameters of its ends, is close
            // enough as a starting value.
            double t2 = params[i] + (params[i + 1] - params[i]) * candidate.paramSecond;
            for (int iteration = 0; iteration < 30; ++iteration) {
                // Newton's step for p(t1) - q(t2) = 0 in two unknowns; j2 carries the minus sign
                // of q, and the two cross products solve the 2 by 2 system.
                const Vec3 f = XY(p.At(t1)) - XY(q.At(t2));
                const Vec3 j1 = XY(p.DerivativeAt(t1));
                const Vec3 j2 = -XY(q.DerivativeAt(t2));
                const double det = CrossZ(j1, j2);
                if (det == 0.0) {
                    break;
                }
                t1 -= CrossZ(f, j2) / det;
                t2 -= CrossZ(j1, f) / det;
            }
            // An iteration that stopped early or ran away is dropped here.
            if (DistanceXY(p.At(t1), q.At(t2)) > tolerance) {
                continue;
            }
            double a1 = 0.0;
            double a2 = 0.0;
            // Newton's method may leave the sweep or go round by whole turns, so both parameters
            // are mapped back into their arcs before they are reported.
            if (p.ArcParamOfAngle(t1, kAngleTolerance, a1) && q.ArcParamOfAngle(t2, kAngleTolerance, a2)) {
                AddUnique(found, {a1, a2, p.At(a1)}, tolerance);
            }
        }
    }
}

bool IsEdgeOnXY(const Piece& arc) {
    const Vec3 u = XY(arc.u);
    const Vec3 v = XY(arc.v);
    return std::fabs(CrossZ(u, v)) <= 1e-12 * Length(u) * Length(v);
}

// Tests the projection: a circle tilted against the xy plane appears as an ellipse and must go to
// the numeric method.
bool IsCircularXY(const Piece& arc) {
    Piece flat = arc;
    flat.u = XY(arc.u);
    flat.v = XY(arc.v);
    return flat.IsCircular();
}

} // namespace

bool IntersectLines(const Vec3& a1, const Vec3& a2, const Vec3& b1, const Vec3& b2, bool onSegments,
                    Vec3& result) {
    const double scale = std::max({MaxAbs(a1), MaxAbs(a2), MaxAbs(b1), MaxAbs(b2)});
    const double tolerance = ScaledTolerance(scale);
    const Vec3 d1 = a2 - a1;
    const Vec3 d2 = b2 - b1;
    const double l1 = Length(d1);
    const double l2 = Length(d2);
    if (l1 <= tolerance || l2 <= tolerance) {
        return false;
    }
    // Catches parallel and collinear lines before the division below, whose denominator is the
    // squared length of this normal.
    const Vec3 normal = Cross(d1, d2);
    if (Length(normal) <= 1e-12 * l1 * l2) {
        return false;
    }
    // Closest points of the two lines.
    const Vec3 r = a1 - b1;
    // For the lines (0,0,0)-(4,0,0) and (2,-1,0)-(2,3,0), a = c = 16, b = 0, d = -8 and e = 4, so
    // s = 0.5 and t = 0.25, and both closest points are (2,0,0).
    const double a = Dot(d1, d1), b = Dot(d1, d2), c = Dot(d2, d2), d = Dot(d1, r), e = Dot(d2, r);
    const double denominator = a * c - b * b;
    const double s = (b * e - c * d) / denominator;
    const double t = (a * e - b * d) / denominator;
    const Vec3 p = a1 + d1 * s;
    const Vec3 q = b1 + d2 * t;
    // The closest points of skew lines stay apart, so this is the test that the lines really meet.
    if (Distance(p, q) > tolerance) {
        return false;
    }
    if (onSegments) {
        const double slack1 = tolerance / l1;
        const double slack2 = tolerance / l2;
        if (s < -slack1 || s > 1.0 + slack1 || t < -slack2 || t > 1.0 + slack2) {
            return false;
        }
    }
    result = p;
    return true;
}

std::vector<PieceIntersection> IntersectPiecesXY(const Piece& first, const Piece& second) {
    std::vector<PieceIntersection> found;
    const double tolerance = ScaledTolerance(std::max(PieceScale(first), PieceScale(second)), 1e-9);
    if (first.kind == Piece::Kind::Point || second.kind == Piece::Kind::Point) {
        const bool pointFirst = first.kind == Piece::Kind::Point;
        const Piece& point = pointFirst ? first : second;
        const Piece& other = pointFirst ? second : first;
        const double t = NearestParamXY(other, point.a);
        if (DistanceXY(other.At(t), point.a) <= tolerance) {
            found.push_back(pointFirst ? PieceIntersection{0.0, t, point.a}
                                       : PieceIntersection{t, 0.0, other.At(t)});
        }
        return found;
    }
    if (IsLinear(first) && IsLinear(second)) {
        IntersectLinearLinear(first, second, tolerance, found);
        return found;
    }
    if (IsLinear(first) || IsLinear(second)) {
        const bool lineFirst = IsLinear(first);
        const Piece& line = lineFirst ? first : second;
        const Piece& arc = lineFirst ? second : first;
        if (!IntersectLinearArc(line, arc, tolerance, found, !lineFirst)) {
            // An arc seen edge-on: its chords stand in for it.
            std::vector<double> params;
            const std::vector<Vec3> points =
                SamplePiece(arc, std::max(Length(arc.u), Length(arc.v)) * 1e-6, &params);
            for (size_t i = 0; i + 1 < points.size(); ++i) {
                const Piece chord = Piece::MakeSegment(points[i], points[i + 1]);
                std::vector<PieceIntersection> hits;
                IntersectLinearLinear(lineFirst ? line : chord, lineFirst ? chord : line, tolerance, hits);
                for (PieceIntersection hit : hits) {
                    double& chordParam = lineFirst ? hit.paramSecond : hit.paramFirst;
                    // From a fraction of the chord back to a parameter of the arc; each chord is
                    // straight, so this is interpolation.
                    chordParam = params[i] + (params[i + 1] - params[i]) * chordParam;
                    AddUnique(found, hit, tolerance);
                }
            }
        }
        return found;
    }
    if (IsCircularXY(first) && IsCircularXY(second)) {
        IntersectCircles(first, second, tolerance, found);
    } else if (!IsEdgeOnXY(first)) {
        // The arc passed first has to have a basis in xy, so the order depends on which one is
        // edge-on.
        IntersectArcsNumerically(first, second, tolerance, found);
    } else if (!IsEdgeOnXY(second)) {
        IntersectArcsNumerically(second, first, tolerance, found);
        // The call above had the pieces reversed. The point is computed anew because it must lie
        // on the caller's first piece.
        for (PieceIntersection& hit : found) {
            std::swap(hit.paramFirst, hit.paramSecond);
            hit.point = first.At(hit.paramFirst);
        }
    }
    return found;
}

} // namespace host
