// Small vector maths for building shapes; single precision like the game.
#pragma once

#include <cmath>

// A vector of three floats, handled by value, and the scalar helpers that go with it; apart from
// +=, the operators return a new vector and leave their operands alone.
struct V3 {
    float x = 0, y = 0, z = 0;

    constexpr V3() = default;
    constexpr V3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    constexpr V3 operator+(const V3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr V3 operator-(const V3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr V3 operator-() const { return {-x, -y, -z}; }
    constexpr V3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr V3 operator/(float s) const { return {x / s, y / s, z / s}; }
    V3& operator+=(const V3& o) { return *this = *this + o; }
    constexpr bool operator==(const V3& o) const = default;

    constexpr float dot(const V3& o) const { return x * o.x + y * o.y + z * o.z; }
    constexpr V3 cross(const V3& o) const {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    float length() const { return std::sqrt(dot(*this)); }
    // A vector too short to have a usable direction gives the zero vector instead of a division by
    // almost nothing, so the result is not certain to have length 1.
    V3 normalized() const {
        float l = length();
        return l > 1e-12f ? *this / l : V3();
    }
    // Component-wise product.
    constexpr V3 scaled(const V3& s) const { return {x * s.x, y * s.y, z * s.z}; }
};

constexpr float kPi = 3.14159265358979f;

inline float clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
// t is not clamped, so values outside 0..1 run on past a and b.
inline float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
// The slope is zero at both edges. e0 and e1 must differ; halfway between them gives 0.5, a
// quarter of the way 0.15625.
inline float smoothstep(float e0, float e1, float x) {
    float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
