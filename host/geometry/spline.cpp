/*
 * Checks and repairs a spline definition once, then evaluates and samples the curve. Make is the
 * gate: the other methods index and divide without checks of their own and rely on the counts,
 * ascending knots and positive weights it leaves behind. At evaluates one parameter, and
 * SampleWithParams refines repeated calls of it into a polyline. Sample keeps only the points of
 * that polyline, while EvenPoints uses its parameters to turn a length along the curve back into a
 * point.
 */
#include "geometry/spline.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

// Gives controlCount + degree + 1 knots and needs controlCount > degree, or inner is zero or wraps
// around. Degree 3 with 5 controls has inner = 2 and yields 0 0 0 0 0.5 1 1 1 1.
std::vector<double> ClampedUniformKnots(int degree, size_t controlCount) {
    std::vector<double> knots;
    const size_t inner = controlCount - static_cast<size_t>(degree);
    for (int i = 0; i < degree; ++i) {
        knots.push_back(0.0);
    }
    for (size_t i = 0; i <= inner; ++i) {
        knots.push_back(static_cast<double>(i) / static_cast<double>(inner));
    }
    for (int i = 0; i < degree; ++i) {
        knots.push_back(1.0);
    }
    return knots;
}

// Distance from p to the segment a-b, not to its endless line. The clamp holds the foot point on
// the segment, and a segment of no length is handled first to avoid dividing by zero.
double Deviation(const Vec3& p, const Vec3& a, const Vec3& b) {
    const Vec3 d = b - a;
    const double dd = Dot(d, d);
    if (dd == 0.0) {
        return Distance(p, a);
    }
    const double t = std::clamp(Dot(p - a, d) / dd, 0.0, 1.0);
    return Distance(p, a + d * t);
}

} // namespace

std::optional<Spline> Spline::Make(const SplineDefinition& definition) {
    Spline spline;
    // Fit points count only when there are no control points at all. They become the controls of a
    // degree 1 spline, which passes through each of them.
    if (definition.controlPoints.empty()) {
        if (definition.fitPoints.size() < 2) {
            return std::nullopt;
        }
        spline.degree_ = 1;
        spline.controls_ = definition.fitPoints;
        spline.knots_ = ClampedUniformKnots(1, spline.controls_.size());
        spline.weights_.assign(spline.controls_.size(), 1.0);
        return spline;
    }
    spline.degree_ = definition.degree;
    spline.controls_ = definition.controlPoints;
    const size_t n = spline.controls_.size();
    if (spline.degree_ < 1 || n < 2) {
        return std::nullopt;
    }
    // A degree needs at least degree + 1 controls. This must come before the knot count is
    // checked: degree 3 with 3 controls drops to 2, so 7 knots supplied for degree 3 no longer
    // match the 6 required and are replaced.
    spline.degree_ = std::min(spline.degree_, static_cast<int>(n) - 1);
    spline.knots_ = definition.knots;
    if (spline.knots_.size() != n + static_cast<size_t>(spline.degree_) + 1) {
        spline.knots_ = ClampedUniformKnots(spline.degree_, n);
    }
    for (size_t i = 1; i < spline.knots_.size(); ++i) {
        // Equal neighbours are allowed, as repeated knots are normal; only a decrease is refused.
        if (spline.knots_[i] < spline.knots_[i - 1]) {
            return std::nullopt;
        }
    }
    // The usable range must have some length. The negated form also refuses NaN.
    if (!(spline.ParamEnd() > spline.ParamBegin())) {
        return std::nullopt;
    }
    spline.weights_ = definition.weights;
    // One weight that is zero, negative or NaN discards the whole set. Positive weights keep the
    // final division in At away from zero.
    if (spline.weights_.size() != n ||
        std::any_of(spline.weights_.begin(), spline.weights_.end(), [](double w) { return !(w > 0.0); })) {
        spline.weights_.assign(n, 1.0);
    }
    return spline;
}

Vec3 Spline::At(double t) const {
    const int p = degree_;
    const size_t n = controls_.size();
    t = std::clamp(t, ParamBegin(), ParamEnd());
    // The knot span: knots_[k] <= t < knots_[k + 1], the last span taking the end.
    size_t k = static_cast<size_t>(p);
    // The >= steps over the empty spans of repeated knots, and the bound stops k at n - 1, the
    // last index that has a control point.
    while (k + 1 < n && t >= knots_[k + 1]) {
        ++k;
    }
    // De Boor's algorithm on homogeneous points.
    struct Weighted {
        Vec3 point;
        double weight;
    };
    // The p + 1 controls that shape this span, multiplied by their weights so that plain linear
    // blending is valid for rational curves too.
    std::vector<Weighted> d(static_cast<size_t>(p) + 1);
    for (int j = 0; j <= p; ++j) {
        const size_t index = k - static_cast<size_t>(p) + static_cast<size_t>(j);
        d[static_cast<size_t>(j)] = {controls_[index] * weights_[index], weights_[index]};
    }
    for (int r = 1; r <= p; ++r) {
        // Runs downwards because d is overwritten in place: entry j needs entry j - 1 as the
        // previous round left it.
        for (int j = p; j >= r; --j) {
            const size_t i = k - static_cast<size_t>(p) + static_cast<size_t>(j);
            const double denominator =
                knots_[i + static_cast<size_t>(p) + 1 - static_cast<size_t>(r)] - knots_[i];
            // Repeated knots can make the denominator zero; alpha 0 then takes the previous entry
            // instead of dividing.
            const double alpha = denominator == 0.0 ? 0.0 : (t - knots_[i]) / denominator;
            Weighted& current = d[static_cast<size_t>(j)];
            const Weighted& previous = d[static_cast<size_t>(j) - 1];
            current = {previous.point * (1.0 - alpha) + current.point * alpha,
                       previous.weight * (1.0 - alpha) + current.weight * alpha};
        }
    }
    const Weighted& result = d[static_cast<size_t>(p)];
    return result.point / result.weight;
}

// The length of the box's diagonal: controls spread over 3 by 4 in a plane give 5. Needs at least
// one control, which Make ensures.
double Spline::Size() const {
    Vec3 lo = controls_.front();
    Vec3 hi = controls_.front();
    for (const Vec3& c : controls_) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
    }
    return Distance(lo, hi);
}

std::vector<Vec3> Spline::Sample(double sagitta) const {
    std::vector<Vec3> points;
    for (const SamplePoint& sample : SampleWithParams(sagitta))
        points.push_back(sample.point);
    return points;
}

std::vector<Spline::SamplePoint> Spline::SampleWithParams(double sagitta) const {
    // Each knot span in equal steps, then halved where the curve leaves the chord by more than sagitta.
    std::vector<double> params;
    // A degree 1 span is straight, so its ends suffice. Otherwise eight starting steps make it
    // less likely that an S-shaped span, whose middle lies on its chord, passes as flat.
    const int perSpan = degree_ == 1 ? 1 : 8;
    for (size_t k = static_cast<size_t>(degree_); k < controls_.size(); ++k) {
        const double a = knots_[k];
        const double b = knots_[k + 1];
        if (b <= a) {
            continue;
        }
        for (int i = 0; i < perSpan; ++i) {
            params.push_back(a + (b - a) * i / perSpan);
        }
    }
    // Each span adds its start and inner steps but not its end, which is the start of the next, so
    // the final end is added here once.
    params.push_back(ParamEnd());
    std::vector<SamplePoint> samples;
    samples.push_back({params.front(), At(params.front())});
    struct Interval {
        double a, b;
        Vec3 pa, pb;
        int depth;
    };
    for (size_t i = 0; i + 1 < params.size(); ++i) {
        std::vector<Interval> stack{{params[i], params[i + 1], At(params[i]), At(params[i + 1]), 0}};
        while (!stack.empty()) {
            const Interval interval = stack.back();
            stack.pop_back();
            const double middle = 0.5 * (interval.a + interval.b);
            const Vec3 pm = At(middle);
            // Flatness is judged at the middle parameter. The depth limit caps each starting step
            // at 4096 pieces, so the loop ends even for a sagitta of 0.
            if (degree_ > 1 && interval.depth < 12 && Deviation(pm, interval.pa, interval.pb) > sagitta) {
                // The second half goes first onto the stack, so the first half is emitted first.
                stack.push_back({middle, interval.b, pm, interval.pb, interval.depth + 1});
                stack.push_back({interval.a, middle, interval.pa, pm, interval.depth + 1});
                continue;
            }
            // Adds only the end of the interval, since its start is already the last sample.
            samples.push_back({interval.b, interval.pb});
        }
    }
    return samples;
}

std::vector<Vec3> Spline::EvenPoints(int count, bool closed) const {
    const std::vector<SamplePoint> dense = SampleWithParams(Size() * 1e-7);
    std::vector<double> lengths(1, 0.0);
    for (size_t i = 1; i < dense.size(); ++i) {
        lengths.push_back(lengths.back() + Distance(dense[i - 1].point, dense[i].point));
    }
    const double total = lengths.back();
    // A closed curve of length 12 with 4 points gives the targets 0, 3, 6, 9; an open one gives 0,
    // 4, 8, 12.
    const int intervals = closed ? count : count - 1;
    std::vector<Vec3> points;
    // Kept across the points: the targets ascend, so the search never has to step back.
    size_t segment = 1;
    for (int i = 0; i < count; ++i) {
        const double target = total * i / intervals;
        while (segment + 1 < lengths.size() && lengths[segment] < target) {
            ++segment;
        }
        // The ends are copied from the samples, free of interpolation rounding.
        if (i == 0 || (!closed && i == count - 1)) {
            points.push_back(i == 0 ? dense.front().point : dense.back().point);
            continue;
        }
        // The point of the curve itself (not of the chord) at the place along the sampled length.
        const double span = lengths[segment] - lengths[segment - 1];
        // A segment from length 4 to 6 with target 5 gives f = 0.5. Coinciding samples have no
        // span and use the segment's start.
        const double f = span > 0.0 ? std::clamp((target - lengths[segment - 1]) / span, 0.0, 1.0) : 0.0;
        points.push_back(
            At(dense[segment - 1].param + (dense[segment].param - dense[segment - 1].param) * f));
    }
    return points;
}

} // namespace host
