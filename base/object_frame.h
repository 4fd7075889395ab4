// The placement of everything in the 3D world: axes, position, linear motion
// and spin with damping. Embedded by value; owns nothing.
#pragma once

#include "base/types.h"

// 4x4 double matrix addressed m[1..4][1..4]; row 0 and column 0 are unused.
// Row-vector convention: p' = p M.
struct Matrix4d {
    double m[5][5] = {};

    void clear();
    void identity();
    static Matrix4d multiply(const Matrix4d& a, const Matrix4d& b);
    static Vec3 transformPoint(const Matrix4d& m, const Vec3& p);
    // Rotating about a = u x v by the angle between u and v carries v onto u.
    static Matrix4d setAxisRotation(Vec3 axis, double angle);
};

struct ObjectFrame {
    uint8_t visible = 0; // the owner's drawn flag
    uint8_t active = 1;  // cleared by owners when the object leaves play
    // As reset() leaves them.
    Vec3 forward{0, 0, 1}, up{0, 1, 0}, right{1, 0, 0};
    Vec3 position;
    float cruiseSpeed = 0; // the owner's own base speed; never read here
    float moveDamping = 0;
    float moveSpeed = 0;
    Vec3 moveDirection;
    float spinRate = 0;
    float spinDamping = 0;
    Vec3 spinAxis;
    Matrix4d orientationMatrix;
    Matrix4d alignMatrix;

    constexpr ObjectFrame() = default;

    // Keeps moveSpeed, visible and the two matrices.
    void reset();
    void rotate(const Vec3& axis, float angle);
    void normalizeAxes();
    void turnToward(const Vec3& reference, const Vec3& target);
    void alignTo(const Vec3& fromForward, const Vec3& fromUp);
    void alignToDefault();
    void setMotion(const Vec3& direction, float speed, float damping);
    void stepMotion(float dt);
    void stepSpin(float dt);
};

// The frame from which the world is seen.
extern ObjectFrame camera;
