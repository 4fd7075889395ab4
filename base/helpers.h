// Free helpers: random numbers, key state, distances, file tests, triangle
// tests and the bone-matrix math of the skeletal models.
#pragma once

#include "base/types.h"

// lo <= n < hi from the C library's rand(); an empty range (hi <= lo) answers lo.
int randomInt(int lo, int hi);

// The key with this virtual-key code is held now.
bool isKeyDown(int virtualKey);

float angleBetween(Vec3 a, Vec3 b);
float distance(const Vec3& a, const Vec3& b);
float distanceSquared(const Vec3& a, const Vec3& b);

// Relative to the current folder, through the platform's name resolver.
bool fileExists(const char* path);
// Missing file with exitWhenMissing set: the process ends at once with code 1.
bool fileExistsOrExit(const char* path, const char* caption, const char* text,
                      bool exitWhenMissing);

Vec3 triangleNormal(const Vec3& a, const Vec3& b, const Vec3& c);
void edgeCross(const Vec3& a, const Vec3& b, const Vec3& c, Vec3& out);
bool intersectSegmentPlane(const Vec3& p0, const Vec3& p1, const Vec3& a, const Vec3& b,
                           const Vec3& c, Vec3& out);
bool isPointInTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c);
bool vectorsNearlyEqual(const Vec3& a, const Vec3& b);

// Three rows of four: columns 0..2 rotate, column 3 translates (p' = R p + t).
struct Matrix3x4 {
    float m[3][4] = {};
};

// Quaternion as x, y, z, w (scalar last).
using Quaternion = float[4];

void multiplyMatrix3x4(const Matrix3x4& a, const Matrix3x4& b, Matrix3x4& out);
void rotateVector3x4(const Vec3& v, const Matrix3x4& m, Vec3& out);
void transformPoint3x4(const Vec3& v, const Matrix3x4& m, Vec3& out);
void eulerToQuaternion(const Vec3& angles, Quaternion out);
void quaternionToMatrix(const Quaternion q, Matrix3x4& m);
// May negate q in place so that the shorter arc is taken.
void slerpQuaternion(const Quaternion p, Quaternion q, float t, Quaternion out);
