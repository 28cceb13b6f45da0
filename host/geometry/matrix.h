// 4 x 4 affine transformations in the host's convention: a point is a column vector, the displacement
// stands in the last column (elements [0][3], [1][3], [2][3]), stored row by row like TransformMatrix.
#pragma once

#include "geometry/vector.h"

namespace host {

struct Frame;

struct Matrix4 {
    double m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix4 Identity() { return {}; }
    static Matrix4 Translation(const Vec3& offset);
    static Matrix4 Scale(const Vec3& factors);
    static Matrix4 RotationZ(double angle);
    // The matrix taking coordinates in the frame to world coordinates.
    static Matrix4 FromFrame(const Frame& frame);
    static Matrix4 FromArray(const double (*rows)[4]);

    void ToArray(double (*rows)[4]) const;
    Vec3 ApplyToPoint(const Vec3& p) const;
    // Directions and displacements: the last column is left out.
    Vec3 ApplyToVector(const Vec3& v) const;
    // Inverse of an affine matrix (last row 0 0 0 1); false when its linear part is singular.
    bool InvertAffine(Matrix4& inverse) const;
};

// a * b: b is applied first.
Matrix4 operator*(const Matrix4& a, const Matrix4& b);

} // namespace host
