// Small value types for positions, directions and colours.
//
// Conventions: the world is y-up; gameplay happens in the x–z plane. A 2D direction
// (x, y) from input or AI maps to the world direction (x, 0, y). Angles are degrees.
#pragma once

#include <algorithm>
#include <cmath>

namespace eng {

inline constexpr float kDeg2Rad = 0.017453292f;
inline constexpr float kRad2Deg = 57.29578f;

// Float trigonometry that gives the same bits with every C library. The float versions
// (sinf, atan2f, ...) of glibc and of the browser build's libc disagree in the last bit
// or two for a good share of arguments; their double versions are accurate enough that
// the result rounded to float agrees. Anything whose result can steer play (a heading,
// a body's turn, a spawn point ahead of a fish) goes through these so that a seeded run
// plays out the same on the desktop and in the browser. Drawing-only code may use std::.
inline float Sin(float rad) { return static_cast<float>(std::sin(static_cast<double>(rad))); }
inline float Cos(float rad) { return static_cast<float>(std::cos(static_cast<double>(rad))); }
inline float Asin(float v) { return static_cast<float>(std::asin(static_cast<double>(v))); }
inline float Acos(float v) { return static_cast<float>(std::acos(static_cast<double>(v))); }
inline float Atan2(float y, float x) {
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;
    float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    /// Unit vector, or zero for a (near) zero vector.
    Vec2 Normalized() const {
        float m = Magnitude();
        return m > 1e-5f ? Vec2{x / m, y / m} : Vec2{};
    }
    static float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Magnitude(); }
    static Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};
inline constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vec3 Normalized() const {
        float m = Magnitude();
        return m > 1e-5f ? Vec3{x / m, y / m, z / m} : Vec3{};
    }
    static float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    /// The ground-plane part (x, z) as a 2D vector.
    constexpr Vec2 XZ() const { return {x, z}; }
    /// A 2D plane direction lifted into the world: (x, y) -> (x, 0, y).
    static constexpr Vec3 FromXZ(Vec2 v, float y = 0) { return {v.x, y, v.y}; }
};
inline constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

/// Linear RGBA colour, each channel 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static Color Lerp(Color c1, Color c2, float t) {
        return {c1.r + (c2.r - c1.r) * t, c1.g + (c2.g - c1.g) * t, c1.b + (c2.b - c1.b) * t, c1.a + (c2.a - c1.a) * t};
    }
};
/// `c` with its alpha scaled by `alpha` (0: see-through, 1: as it is): how a picture
/// fades a colour in and out.
constexpr Color Faded(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

/// Unit quaternion for object rotations. Euler angles are degrees, applied Z, then X,
/// then Y (the order level designers expect from a y-up editor).
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr bool operator==(const Quat&) const = default;
    static Quat Identity() { return {}; }
    static Quat AngleAxis(float deg, Vec3 axis) {
        Vec3 a = axis.Normalized();
        float h = deg * kDeg2Rad * 0.5f, s = Sin(h);
        return {a.x * s, a.y * s, a.z * s, Cos(h)};
    }
    static Quat FromEuler(Vec3 e) {
        return AngleAxis(e.y, {0, 1, 0}) * AngleAxis(e.x, {1, 0, 0}) * AngleAxis(e.z, {0, 0, 1});
    }
    Quat operator*(const Quat& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    Vec3 Rotate(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = Vec3::Cross(u, v) * 2.0f;
        return v + t * w + Vec3::Cross(u, t);
    }
    Quat Inverse() const { return {-x, -y, -z, w}; }
    /// Euler degrees in the same Z-X-Y convention, each in [0, 360).
    Vec3 ToEuler() const {
        float sinx = 2 * (w * x - y * z);
        sinx = std::clamp(sinx, -1.0f, 1.0f);
        float ex = Asin(sinx);
        float ey, ez;
        if (std::fabs(sinx) < 0.9999f) {
            ey = Atan2(2 * (w * y + x * z), 1 - 2 * (x * x + y * y));
            ez = Atan2(2 * (w * z + x * y), 1 - 2 * (x * x + z * z));
        } else {
            ey = Atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z));
            ez = 0;
        }
        auto wrap = [](float d) {
            d = std::fmod(d * kRad2Deg, 360.0f);
            return d < 0 ? d + 360.0f : d;
        };
        return {wrap(ex), wrap(ey), wrap(ez)};
    }
};

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float MoveTowards(float cur, float target, float maxDelta) {
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
}

}  // namespace eng
