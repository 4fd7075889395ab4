/*
 * Implements the vector, colour, box and countdown types that the rest of the game builds on.
 * Vectors and colours are plain values changed in place. A box keeps its unrotated min and max and
 * derives its corners from them, either directly or along the axes of an ObjectFrame. A timer is
 * armed with set and then advanced by tick once per step.
 */
#include "base/types.h"

#include <cmath>

#include "base/object_frame.h"

Vec3& Vec3::set(float x_, float y_, float z_) {
    x = x_;
    y = y_;
    z = z_;
    return *this;
}

Vec3& Vec3::operator+=(const Vec3& v) {
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
}

Vec3& Vec3::operator-=(const Vec3& v) {
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
}

Vec3& Vec3::operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
}

Vec3 Vec3::operator/(float s) const {
    if (s == 0.0f) s = 0.0001f;
    return {x / s, y / s, z / s};
}

void Vec3::scaleComponents(float fx, float fy, float fz) {
    x *= fx;
    y *= fy;
    z *= fz;
}

// Order matters: x cross y gives +z, and swapping the operands flips the sign.
Vec3 Vec3::cross(const Vec3& v) const {
    return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
}

float Vec3::length() const {
    if (x == 0.0f && y == 0.0f && z == 0.0f) return 0.0f;
    return std::sqrt(x * x + y * y + z * z);
}

void Vec3::normalize() {
    // The added term only guards against division by zero; at ordinary lengths it vanishes in
    // rounding, so (3, 4, 0) becomes (0.6, 0.8, 0).
    float d = length() + 1e-11f;
    x /= d;
    y /= d;
    z /= d;
}

void Color4::set(float r_, float g_, float b_, float a_) {
    r = r_;
    g = g_;
    b = b_;
    a = a_;
}

static float clampChannel(float v) {
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// Whatever goes past a limit is lost: 250 plus 20 stores 255, and taking 20 away again leaves 235.
void Color4::addClamped(float dr, float dg, float db, float da) {
    r = clampChannel(r + dr);
    g = clampChannel(g + dg);
    b = clampChannel(b + db);
    a = clampChannel(a + da);
}

uint32_t Color4::toArgb() const {
    // Clamping comes before the cast because a negative float has no valid unsigned value and one
    // above 255 would spill into the next channel. Fractions are dropped.
    auto byte = [](float v) { return static_cast<uint32_t>(clampChannel(v)); };
    return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

void BoundingBox::clear() {
    min.clear();
    max.clear();
    for (Vec3& c : corners)
        c.clear();
    centre.clear();
}

// Corners in the fixed order: the face at y0 walked 0..3, then the face at y1.
static void buildCorners(Vec3 corners[8], const Vec3& lo, const Vec3& hi, float y0, float y1) {
    corners[0].set(hi.x, y0, hi.z);
    corners[1].set(hi.x, y0, lo.z);
    corners[2].set(lo.x, y0, lo.z);
    corners[3].set(lo.x, y0, hi.z);
    corners[4].set(hi.x, y1, hi.z);
    corners[5].set(hi.x, y1, lo.z);
    corners[6].set(lo.x, y1, lo.z);
    corners[7].set(lo.x, y1, hi.z);
}

void BoundingBox::set(const Vec3& min_, const Vec3& max_, const Vec3& centre_) {
    min = min_;
    max = max_;
    buildCorners(corners, min, max, min.y, max.y);
    centre = centre_;
}

// Starts from the unrotated min and max each time, so repeated calls do not add up turns. centre
// becomes the frame's position, which must be added to a corner to get its place in the world.
void BoundingBox::orientToFrame(const ObjectFrame& frame) {
    centre = frame.position;
    buildCorners(corners, min, max, min.y + 1000.0f, max.y - 1000.0f);
    for (Vec3& c : corners)
        c = frame.forward * c.z + frame.up * c.y + frame.right * c.x;
}

// The fraction of repeatCount is dropped.
void Timer::set(float seconds, float repeatCount) {
    remaining = period = seconds;
    repeats = static_cast<int32_t>(repeatCount);
}

// A finite timer runs repeats + 1 periods: set(2, 1) counts 2 s, reloads once, counts 2 s more and
// then rests at 0. A reload restores the full period and discards the overshoot, which
// reloadedThisFrame relies on, and one call reloads at most once however large dt is.
void Timer::tick(float dt) {
    remaining -= dt;
    if (remaining > 0) return;
    remaining = 0;
    if (repeats > 0 && repeats < TIMER_REPEAT_FOREVER) {
        remaining = period;
        repeats -= 1;
    }
    // Counts of 9999 and above are endless and are not decremented.
    if (repeats > TIMER_REPEAT_FOREVER - 1) remaining = period;
}
