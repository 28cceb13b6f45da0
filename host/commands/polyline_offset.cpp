#include "commands/polyline_offset.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

double CrossZ(const Vec3& a, const Vec3& b) { return a.x * b.y - a.y * b.x; }
Vec3 LeftOf(const Vec3& direction) { return {-direction.y, direction.x, 0.0}; }
Vec3 Polar(double angle) { return {std::cos(angle), std::sin(angle), 0.0}; }
double AngleOf(const Vec3& v) { return std::atan2(v.y, v.x); }
// The angle brought into [-π, π].
double Wrapped(double angle) { return std::remainder(angle, kTwoPi); }

// One segment of the chain in its plane (z 0): a straight piece from a to b, or an arc about a centre
// from angle `start` through the signed `sweep`. The corners are the source vertices its ends came
// from; a piece that closes a gap has its own ends as corners.
struct Segment {
    bool arc = false;
    Vec3 a{};
    Vec3 b{};
    Vec3 centre{};
    double radius = 0.0;
    double start = 0.0;
    double sweep = 0.0;
    Vec3 cornerBefore{};
    Vec3 cornerAfter{};
    double startWidth = 0.0;
    double endWidth = 0.0;

    static Segment Line(const Vec3& from, const Vec3& to, double width) {
        return {false, from, to, {}, 0.0, 0.0, 0.0, from, to, width, width};
    }
    double Turn() const { return sweep > 0.0 ? 1.0 : -1.0; }
    Vec3 StartTangent() const { return arc ? LeftOf(Polar(start)) * Turn() : Normalized(b - a); }
    Vec3 EndTangent() const { return arc ? LeftOf(Polar(start + sweep)) * Turn() : Normalized(b - a); }
    double Length() const { return arc ? std::fabs(sweep) * radius : host::Length(b - a); }
    double Bulge() const { return arc ? std::tan(sweep / 4.0) : 0.0; }
};

// The segment from one vertex to the next, or nothing when it has no length.
std::optional<Segment> SourceSegment(const PolylineVertex& from, const PolylineVertex& to, double tolerance) {
    const Vec3 p{from.x, from.y, 0.0};
    const Vec3 q{to.x, to.y, 0.0};
    const Vec3 chord = q - p;
    const double length = Length(chord);
    if (!(length > tolerance))
        return std::nullopt;
    Segment segment{false, p, q, {}, 0.0, 0.0, 0.0, p, q, from.startWidth, from.endWidth};
    const double sweep = 4.0 * std::atan(from.bulge);
    if (std::isfinite(sweep) && std::fabs(sweep) > 1e-12) {
        segment.arc = true;
        segment.sweep = sweep;
        segment.centre = (p + q) * 0.5 + LeftOf(chord / length) * (length / 2.0 / std::tan(sweep / 2.0));
        segment.radius = length / (2.0 * std::fabs(std::sin(sweep / 2.0)));
        segment.start = AngleOf(p - segment.centre);
    }
    return segment;
}

std::vector<Segment> SourceSegments(const std::vector<PolylineVertex>& vertices, bool closed,
                                    double tolerance) {
    std::vector<Segment> segments;
    const std::size_t count = vertices.size() < 2 ? 0 : (closed ? vertices.size() : vertices.size() - 1);
    for (std::size_t i = 0; i < count; ++i)
        if (std::optional<Segment> segment =
                SourceSegment(vertices[i], vertices[(i + 1) % vertices.size()], tolerance))
            segments.push_back(*segment);
    return segments;
}

// The segment moved sideways (left for a positive distance); nothing for an arc whose radius would be
// used up.
std::optional<Segment> Moved(Segment segment, double distance, double tolerance) {
    if (!segment.arc) {
        const Vec3 shift = LeftOf(Normalized(segment.b - segment.a)) * distance;
        segment.a = segment.a + shift;
        segment.b = segment.b + shift;
        return segment;
    }
    // The left of an arc turning left is its centre's side.
    const double radius = segment.radius - distance * segment.Turn();
    if (!(radius > tolerance))
        return std::nullopt;
    segment.radius = radius;
    segment.a = segment.centre + Polar(segment.start) * radius;
    segment.b = segment.centre + Polar(segment.start + segment.sweep) * radius;
    return segment;
}

void AddLineCircle(const Vec3& base, const Vec3& direction, const Vec3& centre, double radius,
                   std::vector<Vec3>& found) {
    const Vec3 along = Normalized(direction);
    const Vec3 from = base - centre;
    const double b = Dot(from, along);
    double discriminant = b * b - (Dot(from, from) - radius * radius);
    if (discriminant < 0.0) {
        if (discriminant < -1e-12 * radius * radius)
            return;
        discriminant = 0.0; // touching within rounding
    }
    const double root = std::sqrt(discriminant);
    found.push_back(base + along * (-b - root));
    found.push_back(base + along * (-b + root));
}

void AddCircleCircle(const Segment& s, const Segment& t, std::vector<Vec3>& found) {
    const Vec3 between = t.centre - s.centre;
    const double d = Length(between);
    if (!(d > 1e-12 * std::fmax(s.radius, t.radius)))
        return; // concentric
    const double along = (s.radius * s.radius - t.radius * t.radius + d * d) / (2.0 * d);
    double h2 = s.radius * s.radius - along * along;
    if (h2 < 0.0) {
        if (h2 < -1e-12 * s.radius * s.radius)
            return;
        h2 = 0.0;
    }
    const Vec3 axis = between / d;
    const Vec3 foot = s.centre + axis * along;
    const double h = std::sqrt(h2);
    found.push_back(foot + LeftOf(axis) * h);
    found.push_back(foot - LeftOf(axis) * h);
}

// Where the two segments, lines taken without ends and arcs as whole circles, meet nearest to a point.
std::optional<Vec3> NearestMeeting(const Segment& s, const Segment& t, const Vec3& near) {
    std::vector<Vec3> found;
    if (!s.arc && !t.arc) {
        const Vec3 u = Normalized(s.b - s.a);
        const Vec3 v = Normalized(t.b - t.a);
        const double denominator = CrossZ(u, v);
        if (std::fabs(denominator) > 1e-12)
            found.push_back(s.a + u * (CrossZ(t.a - s.a, v) / denominator));
    } else if (!s.arc) {
        AddLineCircle(s.a, s.b - s.a, t.centre, t.radius, found);
    } else if (!t.arc) {
        AddLineCircle(t.a, t.b - t.a, s.centre, s.radius, found);
    } else {
        AddCircleCircle(s, t, found);
    }
    std::optional<Vec3> best;
    for (const Vec3& point : found)
        if (!best || Distance(point, near) < Distance(*best, near))
            best = point;
    return best;
}

// The segment with its end (or start) moved to a point on its line or circle; false when that turns
// the segment back over its other end.
bool MoveEnd(Segment& segment, const Vec3& point, double tolerance) {
    if (!segment.arc) {
        if (!(Dot(point - segment.a, segment.b - segment.a) > tolerance * Length(segment.b - segment.a)))
            return false;
        segment.b = point;
        return true;
    }
    const double sweep =
        segment.sweep + Wrapped(AngleOf(point - segment.centre) - segment.start - segment.sweep);
    if (!(sweep * segment.sweep > 0.0) || !(std::fabs(sweep) * segment.radius > tolerance) ||
        std::fabs(sweep) >= kTwoPi)
        return false;
    segment.sweep = sweep;
    segment.b = point;
    return true;
}

bool MoveStart(Segment& segment, const Vec3& point, double tolerance) {
    if (!segment.arc) {
        if (!(Dot(segment.b - point, segment.b - segment.a) > tolerance * Length(segment.b - segment.a)))
            return false;
        segment.a = point;
        return true;
    }
    const double change = Wrapped(AngleOf(point - segment.centre) - segment.start);
    const double sweep = segment.sweep - change;
    if (!(sweep * segment.sweep > 0.0) || !(std::fabs(sweep) * segment.radius > tolerance) ||
        std::fabs(sweep) >= kTwoPi)
        return false;
    segment.start += change;
    segment.sweep = sweep;
    segment.a = point;
    return true;
}

// Joins consecutive offset segments (first one, then the other) and closes the gaps of outer corners.
class Joiner {
public:
    enum class Result { Joined, FirstGone, SecondGone };

    Joiner(double distance, OffsetGap gap, double tolerance)
        : distance_(distance), gap_(gap), tolerance_(tolerance) {}

    // Makes `first` end where `second` starts: at the point where they meet on the inner side of a
    // corner (where one of them may be used up), by the gap pieces (put into `between`) on the outer
    // side, or by a straight piece when they do not meet.
    Result Join(Segment& first, Segment& second, std::vector<Segment>& between) const {
        between.clear();
        if (Distance(first.b, second.a) <= tolerance_) {
            second.a = first.b;
            return Result::Joined;
        }
        const Vec3 t1 = first.EndTangent();
        const Vec3 t2 = second.StartTangent();
        const double turn = CrossZ(t1, t2);
        const bool reversal = std::fabs(turn) <= 1e-12 && Dot(t1, t2) < 0.0;
        if (reversal || turn * distance_ < 0.0) {
            between = OuterGap(first, second);
            return Result::Joined;
        }
        std::optional<Vec3> meeting = NearestMeeting(first, second, (first.b + second.a) * 0.5);
        if (!meeting)
            return Result::Joined;
        Segment shortFirst = first;
        Segment shortSecond = second;
        if (!MoveEnd(shortFirst, *meeting, tolerance_))
            return Result::FirstGone;
        if (!MoveStart(shortSecond, *meeting, tolerance_))
            return Result::SecondGone;
        first = shortFirst;
        second = shortSecond;
        return Result::Joined;
    }

private:
    std::vector<Segment> OuterGap(Segment& first, Segment& second) const {
        if (gap_ == OffsetGap::Extend) {
            if (std::optional<Vec3> meeting = NearestMeeting(first, second, (first.b + second.a) * 0.5)) {
                Segment longFirst = first;
                Segment longSecond = second;
                if (MoveEnd(longFirst, *meeting, tolerance_) && MoveStart(longSecond, *meeting, tolerance_) &&
                    longFirst.Length() >= first.Length() - tolerance_ &&
                    longSecond.Length() >= second.Length() - tolerance_) {
                    first = longFirst;
                    second = longSecond;
                    return {};
                }
            }
            // Curves that do not meet on the outer side are rounded instead.
        }
        // Rounding and chamfering go about the source corner; segments that came together only
        // because the ones between them were used up are joined straight.
        const Vec3 corner = first.cornerAfter;
        if (Distance(corner, second.cornerBefore) > tolerance_)
            return {};
        const Vec3 from = first.b - corner;
        const Vec3 to = second.a - corner;
        double sweep = std::atan2(CrossZ(from, to), Dot(from, to));
        if (std::fabs(CrossZ(from, to)) <= tolerance_ * Length(from) && Dot(from, to) < 0.0)
            sweep = distance_ > 0.0 ? -kPi : kPi; // a reversal goes round the far side of the corner
        const double width = first.endWidth;
        if (gap_ != OffsetGap::Chamfer) {
            Segment round{true,    first.b,  second.a, corner, std::fabs(distance_), AngleOf(from), sweep,
                          first.b, second.a, width,    width};
            return {round};
        }
        // The chamfer touches the rounding arc at its middle: its ends lie on the tangents at the
        // segments' ends, |d| tan(θ/4) along them.
        const double reach = std::fabs(distance_) * std::tan(std::fabs(sweep) / 4.0);
        const Vec3 p1 = first.b + first.EndTangent() * reach;
        const Vec3 p2 = second.a - second.StartTangent() * reach;
        std::vector<Segment> pieces;
        if (first.arc)
            pieces.push_back(Segment::Line(first.b, p1, width));
        else
            first.b = p1;
        pieces.push_back(Segment::Line(p1, p2, width));
        if (second.arc)
            pieces.push_back(Segment::Line(p2, second.a, width));
        else
            second.a = p2;
        return pieces;
    }

    double distance_;
    OffsetGap gap_;
    double tolerance_;
};

double ChainTolerance(const std::vector<PolylineVertex>& vertices, double distance) {
    double size = std::fabs(distance);
    for (const PolylineVertex& vertex : vertices)
        size = std::fmax(size, std::fmax(std::fabs(vertex.x), std::fabs(vertex.y)));
    return ScaledTolerance(size, 1e-9);
}

// A point's distance from a segment and its side of it (as NearestSegmentSide gives them).
SegmentSide SideOf(const Segment& segment, const Vec3& p, double tolerance) {
    SegmentSide found;
    if (!segment.arc) {
        const Vec3 chord = segment.b - segment.a;
        const double t = std::clamp(Dot(p - segment.a, chord) / Dot(chord, chord), 0.0, 1.0);
        found.distance = Distance(p, segment.a + chord * t);
        const double cross = CrossZ(chord, p - segment.a) / Length(chord);
        found.side = std::fabs(cross) <= tolerance ? 0 : (cross > 0.0 ? 1 : -1);
        return found;
    }
    const double rho = Distance(p, segment.centre);
    const double angle = AngleOf(p - segment.centre);
    const double along = NormalizeAngle(segment.sweep > 0.0 ? angle - segment.start : segment.start - angle);
    found.distance = along <= std::fabs(segment.sweep)
                         ? std::fabs(rho - segment.radius)
                         : std::fmin(Distance(p, segment.a), Distance(p, segment.b));
    const bool inside = rho < segment.radius;
    found.side =
        std::fabs(rho - segment.radius) <= tolerance ? 0 : (inside == (segment.sweep > 0.0) ? 1 : -1);
    return found;
}

// Whether some piece of the offset chain keeps the offset distance from the source: when none does,
// the offset has swallowed the whole chain (a closed one offset inwards beyond its middle).
bool KeepsDistance(const std::vector<Segment>& chain, const std::vector<Segment>& source, double distance,
                   double tolerance) {
    for (const Segment& piece : chain) {
        const Vec3 middle = piece.arc ? piece.centre + Polar(piece.start + piece.sweep / 2.0) * piece.radius
                                      : (piece.a + piece.b) * 0.5;
        bool kept = true;
        for (const Segment& segment : source)
            if (SideOf(segment, middle, tolerance).distance <
                std::fabs(distance) * (1.0 - 1e-6) - tolerance) {
                kept = false;
                break;
            }
        if (kept)
            return true;
    }
    return false;
}

} // namespace

std::optional<SegmentSide> NearestSegmentSide(const std::vector<PolylineVertex>& vertices, bool closed,
                                              double x, double y) {
    const double tolerance = ChainTolerance(vertices, 0.0);
    std::optional<SegmentSide> nearest;
    for (const Segment& segment : SourceSegments(vertices, closed, tolerance)) {
        const SegmentSide found = SideOf(segment, {x, y, 0.0}, tolerance);
        if (!nearest || found.distance < nearest->distance)
            nearest = found;
    }
    return nearest;
}

std::optional<std::vector<PolylineVertex>> OffsetVertices(const std::vector<PolylineVertex>& vertices,
                                                          bool closed, double distance, OffsetGap gap) {
    const double tolerance = ChainTolerance(vertices, distance);
    const Joiner joiner(distance, gap, tolerance);
    std::vector<Segment> chain;
    std::vector<Segment> between;
    const std::vector<Segment> sources = SourceSegments(vertices, closed, tolerance);
    for (const Segment& source : sources) {
        std::optional<Segment> next = Moved(source, distance, tolerance);
        if (!next)
            continue;
        bool gone = false;
        while (!chain.empty()) {
            Joiner::Result result = joiner.Join(chain.back(), *next, between);
            if (result == Joiner::Result::FirstGone) {
                chain.pop_back();
                continue;
            }
            gone = result == Joiner::Result::SecondGone;
            break;
        }
        if (gone)
            continue;
        chain.insert(chain.end(), between.begin(), between.end());
        between.clear();
        chain.push_back(*next);
    }
    while (closed && chain.size() >= 2) {
        Joiner::Result result = joiner.Join(chain.back(), chain.front(), between);
        if (result == Joiner::Result::FirstGone) {
            chain.pop_back();
        } else if (result == Joiner::Result::SecondGone) {
            chain.erase(chain.begin());
        } else {
            chain.insert(chain.end(), between.begin(), between.end());
            break;
        }
    }
    if (chain.empty() || !KeepsDistance(chain, sources, distance, tolerance))
        return std::nullopt;

    std::vector<PolylineVertex> result;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        const Segment& segment = chain[i];
        result.push_back({segment.a.x, segment.a.y, segment.startWidth, segment.endWidth, segment.Bulge()});
        const Segment* following = i + 1 < chain.size() ? &chain[i + 1] : (closed ? &chain.front() : nullptr);
        if (!following || Distance(segment.b, following->a) > tolerance)
            result.push_back({segment.b.x, segment.b.y, segment.endWidth, segment.endWidth, 0.0});
    }
    if (closed && result.size() < 2)
        return std::nullopt;
    return result;
}

} // namespace host
