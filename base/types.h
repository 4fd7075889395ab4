// Small value types shared by every part of the game. All arithmetic is
// single precision.
#pragma once

#include <cstdint>

struct ObjectFrame;

struct Vec3 {
    float x = 0, y = 0, z = 0;

    Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    Vec3& set(float x_, float y_, float z_);
    void clear() { x = y = z = 0; }

    Vec3 operator+(const Vec3& v) const { return {x + v.x, y + v.y, z + v.z}; }
    Vec3 operator-(const Vec3& v) const { return {x - v.x, y - v.y, z - v.z}; }
    Vec3& operator+=(const Vec3& v);
    Vec3& operator-=(const Vec3& v);
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3& operator*=(float s);
    // A divisor of exactly 0 is replaced by 0.0001.
    Vec3 operator/(float s) const;
    void scaleComponents(float fx, float fy, float fz);
    Vec3 negated() const { return {-x, -y, -z}; }
    float dot(const Vec3& v) const { return x * v.x + y * v.y + z * v.z; }
    Vec3 cross(const Vec3& v) const;
    float length() const;
    // Divides by (length + 1e-11): the zero vector stays zero.
    void normalize();
    bool operator==(const Vec3& v) const { return x == v.x && y == v.y && z == v.z; }
};

// Colour channels on a 0..255 scale.
struct Color4 {
    float r = 0, g = 0, b = 0, a = 0;

    void set(float r_, float g_, float b_, float a_);
    void clear() { r = g = b = a = 0; }
    // Adds each delta, then clamps each channel to 0..255.
    void addClamped(float dr, float dg, float db, float da);
    // The 32-bit ARGB word written into vertices.
    uint32_t toArgb() const;
};

struct BoundingBox {
    Vec3 min, max;
    Vec3 corners[8];
    Vec3 centre;

    void clear();
    // Corners 0..3 are the face at min.y, 4..7 the face at max.y.
    void set(const Vec3& min_, const Vec3& max_, const Vec3& centre_);
    // Corners become offsets from the frame's position along its axes.
    void orientToFrame(const ObjectFrame& frame);
};

constexpr int TIMER_REPEAT_FOREVER = 9999;

struct Timer {
    float remaining = 0;
    float period = 0;
    int32_t repeats = 0;

    void set(float seconds, float repeatCount);
    void tick(float dt);
};
