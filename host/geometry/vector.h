// Points and vectors of three doubles, the host's basic geometric value.
#pragma once

#include <cmath>

namespace host {

struct Vec3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    static constexpr Vec3 From(const double* p) { return {p[0], p[1], p[2]}; }
    constexpr void To(double* p) const {
        p[0] = x;
        p[1] = y;
        p[2] = z;
    }
};

constexpr Vec3 operator+(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vec3 operator-(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vec3 operator-(const Vec3& a) { return {-a.x, -a.y, -a.z}; }
constexpr Vec3 operator*(const Vec3& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vec3 operator*(double s, const Vec3& a) { return a * s; }
constexpr Vec3 operator/(const Vec3& a, double s) { return {a.x / s, a.y / s, a.z / s}; }
constexpr bool operator==(const Vec3& a, const Vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

constexpr double Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double Length(const Vec3& a) { return std::sqrt(Dot(a, a)); }
inline double Distance(const Vec3& a, const Vec3& b) { return Length(a - b); }
inline double DistanceXY(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The vector scaled to length 1; the zero vector stays zero.
inline Vec3 Normalized(const Vec3& a) {
    const double length = Length(a);
    return length > 0.0 ? a / length : Vec3{};
}

constexpr Vec3 Lerp(const Vec3& a, const Vec3& b, double t) { return a + (b - a) * t; }

// A tolerance that grows with the size of the coordinates involved, for tests of coincidence.
inline double ScaledTolerance(double magnitude, double relative = 1e-10) {
    return relative * std::fmax(1.0, std::fabs(magnitude));
}

inline double MaxAbs(const Vec3& a) {
    return std::fmax(std::fabs(a.x), std::fmax(std::fabs(a.y), std::fabs(a.z)));
}

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// The angle brought into [0, 2π).
inline double NormalizeAngle(double angle) {
    double a = std::fmod(angle, kTwoPi);
    if (a < 0.0) {
        a += kTwoPi;
    }
    return a >= kTwoPi ? 0.0 : a;
}

} // namespace host
