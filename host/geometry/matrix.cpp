/*
 * Builds affine matrices from displacements, scales, rotations, frames and plain arrays, and
 * applies, inverts and multiplies them. The builders that set single elements start from the
 * identity of a default Matrix4 and rely on it for the rest. Applying a matrix never reads its
 * last row, so results are right only while that row is 0 0 0 1.
 */
#include "geometry/matrix.h"

#include "geometry/coordinate_system.h"

#include <cmath>

namespace host {

Matrix4 Matrix4::Translation(const Vec3& offset) {
    Matrix4 r;
    r.m[0][3] = offset.x;
    r.m[1][3] = offset.y;
    r.m[2][3] = offset.z;
    return r;
}

Matrix4 Matrix4::Scale(const Vec3& factors) {
    Matrix4 r;
    r.m[0][0] = factors.x;
    r.m[1][1] = factors.y;
    r.m[2][2] = factors.z;
    return r;
}

// The angle is in radians, counter-clockwise seen from positive z.
Matrix4 Matrix4::RotationZ(double angle) {
    Matrix4 r;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    r.m[0][0] = c;
    r.m[0][1] = -s;
    r.m[1][0] = s;
    r.m[1][1] = c;
    return r;
}

// The axes become the columns, so the point (1,0,0) of the frame goes to origin + xAxis. Nothing
// is normalized: axes that are not unit vectors scale.
Matrix4 Matrix4::FromFrame(const Frame& frame) {
    Matrix4 r;
    const Vec3* axes[3] = {&frame.xAxis, &frame.yAxis, &frame.zAxis};
    for (int column = 0; column < 3; ++column) {
        r.m[0][column] = axes[column]->x;
        r.m[1][column] = axes[column]->y;
        r.m[2][column] = axes[column]->z;
    }
    r.m[0][3] = frame.origin.x;
    r.m[1][3] = frame.origin.y;
    r.m[2][3] = frame.origin.z;
    return r;
}

// All 16 elements are copied, the last row included and unchecked.
Matrix4 Matrix4::FromArray(const double (*rows)[4]) {
    Matrix4 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r.m[i][j] = rows[i][j];
        }
    }
    return r;
}

void Matrix4::ToArray(double (*rows)[4]) const {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            rows[i][j] = m[i][j];
        }
    }
}

Vec3 Matrix4::ApplyToPoint(const Vec3& p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

Vec3 Matrix4::ApplyToVector(const Vec3& v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

// Divides the adjugate of the linear part by its determinant. On failure the output is left as it
// was.
bool Matrix4::InvertAffine(Matrix4& inverse) const {
    const double a = m[0][0], b = m[0][1], c = m[0][2];
    const double d = m[1][0], e = m[1][1], f = m[1][2];
    const double g = m[2][0], h = m[2][1], i = m[2][2];
    const double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // An absolute limit: it stops division by practically zero and does not judge how well
    // conditioned the matrix is.
    if (std::fabs(det) < 1e-300) {
        return false;
    }
    Matrix4 r;
    r.m[0][0] = (e * i - f * h) / det;
    r.m[0][1] = (c * h - b * i) / det;
    r.m[0][2] = (b * f - c * e) / det;
    r.m[1][0] = (f * g - d * i) / det;
    r.m[1][1] = (a * i - c * g) / det;
    r.m[1][2] = (c * d - a * f) / det;
    r.m[2][0] = (d * h - e * g) / det;
    r.m[2][1] = (b * g - a * h) / det;
    r.m[2][2] = (a * e - b * d) / det;
    // The last column of r is still zero here, so this applies the linear inverse alone. The
    // inverse of x -> 2x + 6 has 0.5 and thus -3 as its displacement.
    const Vec3 t = r.ApplyToVector({m[0][3], m[1][3], m[2][3]});
    r.m[0][3] = -t.x;
    r.m[1][3] = -t.y;
    r.m[2][3] = -t.z;
    // Assigned last, so a matrix may be inverted into itself.
    inverse = r;
    return true;
}

// Order matters: Translation by 10 times Scale by 2 takes x = 3 to 16, the reverse product takes
// it to 26.
Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
    Matrix4 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) {
                sum += a.m[i][k] * b.m[k][j];
            }
            r.m[i][j] = sum;
        }
    }
    return r;
}

} // namespace host
