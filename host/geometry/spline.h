// Splines evaluated from their control points, knots and weights (a rational B-spline), as the drawing
// stores them (groups 70, 71, 40, 41, 10, 11 of SPLINE).
#pragma once

#include "geometry/vector.h"

#include <optional>
#include <vector>

namespace host {

struct SplineDefinition {
    int degree = 3;
    std::vector<double> knots;
    std::vector<Vec3> controlPoints;
    std::vector<double> weights;
    std::vector<Vec3> fitPoints;
};

class Spline {
public:
    // Knots missing or of the wrong count are replaced by clamped uniform ones, weights missing or of the
    // wrong count by 1. Without control points a spline runs straight through its fit points. Nothing
    // when neither gives a curve (fewer than two points, a degree below 1, knots that do not ascend).
    static std::optional<Spline> Make(const SplineDefinition& definition);

    double ParamBegin() const { return knots_[degree_]; }
    double ParamEnd() const { return knots_[controls_.size()]; }
    Vec3 At(double t) const;

    // Points along the curve, end points included, with a chord error of at most sagitta.
    std::vector<Vec3> Sample(double sagitta) const;
    // Count points of the curve at equal distances along it, end points included (count >= 2); for a
    // closed curve the end point, which repeats the start, is left out and the points share the whole
    // length.
    std::vector<Vec3> EvenPoints(int count, bool closed) const;
    // The size of the control polygon's bounding box, for relative tolerances.
    double Size() const;

private:
    struct SamplePoint {
        double param;
        Vec3 point;
    };
    // The samples of Sample with the parameter of each.
    std::vector<SamplePoint> SampleWithParams(double sagitta) const;

    int degree_ = 1;
    std::vector<double> knots_;
    std::vector<Vec3> controls_;
    std::vector<double> weights_;
};

} // namespace host
