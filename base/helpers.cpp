/*
 * Supplies random integers, geometric tests on segments and triangles, and the matrix and
 * quaternion steps that pose bones. Angles are in radians. A pose runs from Euler angles to a
 * quaternion, is blended by slerpQuaternion, and becomes the rotation part of a Matrix3x4 that can
 * then be chained and applied to points. The functions keep no state of their own; randomInt draws
 * on the C library's shared sequence, so std::srand decides its results.
 */
#include "base/helpers.h"

#include <cmath>
#include <cstdlib>

int randomInt(int lo, int hi) {
    if (hi <= lo) return lo;
    // The upper bound is excluded: randomInt(2, 5) yields 2, 3 or 4.
    return lo + std::rand() % (hi - lo);
}

float angleBetween(Vec3 a, Vec3 b) {
    a.normalize();
    b.normalize();
    float d = a.dot(b);
    // Rounding can push the dot product of two unit vectors just past 1, where acos returns
    // not-a-number.
    if (d > 1.0f) d = 1.0f;
    if (d < -1.0f) d = -1.0f;
    return std::acos(d);
}

float distanceSquared(const Vec3& a, const Vec3& b) {
    float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

float distance(const Vec3& a, const Vec3& b) {
    return std::sqrt(distanceSquared(a, b));
}

// Not normalised: the length is twice the triangle's area, and swapping b and c flips the
// direction.
Vec3 triangleNormal(const Vec3& a, const Vec3& b, const Vec3& c) {
    return (b - a).cross(c - a);
}

void edgeCross(const Vec3& a, const Vec3& b, const Vec3& c, Vec3& out) {
    out = triangleNormal(a, b, c);
}

bool intersectSegmentPlane(const Vec3& p0, const Vec3& p1, const Vec3& a, const Vec3& b,
                           const Vec3& c, Vec3& out) {
    Vec3 n = (b - a).cross(c - a);
    Vec3 d = p1 - p0;
    float denom = d.dot(n);
    // Nearly parallel to the plane. Since n is not a unit vector, this limit also depends on the
    // size of the triangle and the length of the segment.
    if (std::fabs(denom) < 0.001f) return false;
    float t = (a - p0).dot(n) / denom;
    // t is the fraction of the way from p0 to p1; outside 0..1 the plane is met beyond the
    // segment, and out stays untouched.
    if (t < 0.0f || t > 1.0f) return false;
    out = p0 + d * t;
    return true;
}

// Seen from a point inside, the three corners span a full turn, about 6.283; from outside or off
// the plane the sum is smaller. At a corner it is pi plus the triangle's angle there, so the
// answer is false.
bool isPointInTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c) {
    Vec3 u = p - a, v = p - b, w = p - c;
    u.normalize();
    v.normalize();
    w.normalize();
    float sum = std::acos(u.dot(v)) + std::acos(v.dot(w)) + std::acos(w.dot(u));
    if (sum < -6.5f) return false;
    return std::fabs(sum - 6.28f) < 0.01f;
}

bool vectorsNearlyEqual(const Vec3& a, const Vec3& b) {
    return std::fabs(a.x - b.x) <= 0.001f && std::fabs(a.y - b.y) <= 0.001f &&
           std::fabs(a.z - b.z) <= 0.001f;
}

void multiplyMatrix3x4(const Matrix3x4& a, const Matrix3x4& b, Matrix3x4& out) {
    // Built in a local so that out may be the same matrix as a or b.
    Matrix3x4 r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
        // The unstored fourth row counts as 0 0 0 1, so a's translation enters column 3 alone.
        r.m[i][3] += a.m[i][3];
    }
    out = r;
}

// Multiplies by the transpose of the 3x3 part and ignores the translation: for a pure rotation
// this undoes the turn that transformPoint3x4 applies.
void rotateVector3x4(const Vec3& v, const Matrix3x4& m, Vec3& out) {
    out.set(v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0],
            v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]);
}

void transformPoint3x4(const Vec3& v, const Matrix3x4& m, Vec3& out) {
    float r[3];
    for (int i = 0; i < 3; ++i)
        r[i] = m.m[i][0] * v.x + m.m[i][1] * v.y + m.m[i][2] * v.z + m.m[i][3];
    out.set(r[0], r[1], r[2]);
}

// The combined turn is about x first, then y, then z; angles (pi, 0, 0) give about (1, 0, 0, 0).
void eulerToQuaternion(const Vec3& angles, Quaternion out) {
    float sx = std::sin(angles.x * 0.5f), cx = std::cos(angles.x * 0.5f);
    float sy = std::sin(angles.y * 0.5f), cy = std::cos(angles.y * 0.5f);
    float sz = std::sin(angles.z * 0.5f), cz = std::cos(angles.z * 0.5f);
    out[0] = cz * cy * sx - sz * cx * sy;
    out[1] = cz * cx * sy + sz * cy * sx;
    out[2] = sz * cy * cx - cz * sx * sy;
    out[3] = cz * cy * cx + sz * sx * sy;
}

// Expects a unit quaternion and leaves column 3, the translation, as it was.
void quaternionToMatrix(const Quaternion q, Matrix3x4& m) {
    float x = q[0], y = q[1], z = q[2], w = q[3];
    m.m[0][0] = 1 - 2 * y * y - 2 * z * z;
    m.m[0][1] = 2 * x * y - 2 * z * w;
    m.m[0][2] = 2 * x * z + 2 * y * w;
    m.m[1][0] = 2 * x * y + 2 * z * w;
    m.m[1][1] = 1 - 2 * x * x - 2 * z * z;
    m.m[1][2] = 2 * y * z - 2 * x * w;
    m.m[2][0] = 2 * x * z - 2 * y * w;
    m.m[2][1] = 2 * y * z + 2 * x * w;
    m.m[2][2] = 1 - 2 * x * x - 2 * y * y;
}

void slerpQuaternion(const Quaternion p, Quaternion q, float t, Quaternion out) {
    float a = 0, b = 0;
    for (int i = 0; i < 4; ++i) {
        a += (p[i] - q[i]) * (p[i] - q[i]);
        b += (p[i] + q[i]) * (p[i] + q[i]);
    }
    // q and -q stand for the same rotation; a and b are the squared distances from p to each, and
    // the nearer one is taken.
    if (a > b)
        for (int i = 0; i < 4; ++i)
            q[i] = -q[i];
    float cosom = p[0] * q[0] + p[1] * q[1] + p[2] * q[2] + p[3] * q[3];
    float kp, kq;
    // For almost equal quaternions sinom nears 0 and the division would fail, so a linear blend
    // takes over.
    if (1.0f - cosom > 1e-8f) {
        float omega = std::acos(cosom);
        float sinom = std::sin(omega);
        kp = std::sin((1.0f - t) * omega) / sinom;
        kq = std::sin(t * omega) / sinom;
    } else {
        kp = 1.0f - t;
        kq = t;
    }
    for (int i = 0; i < 4; ++i)
        out[i] = kp * p[i] + kq * q[i];
}
