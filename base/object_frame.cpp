/*
 * Moves and turns the frames that place objects and the camera. Turns are built as Matrix4d axis
 * rotations and applied to the three axes as row vectors. setMotion starts a movement that
 * stepMotion advances and damps, while stepSpin does the same for the spin fields, which owners
 * fill directly. alignTo turns the current axes into a matrix for drawing or placing things
 * modelled in another pose, so it must be called again after the axes change.
 */
#include "base/object_frame.h"

#include <cmath>

// constinit forces compile-time initialisation, so constructors of other global objects can
// already use the camera.
constinit ObjectFrame camera;

void Matrix4d::clear() {
    for (auto& row : m)
        for (double& v : row)
            v = 0;
}

void Matrix4d::identity() {
    clear();
    m[1][1] = m[2][2] = m[3][3] = m[4][4] = 1;
}

// With row vectors the product applies a first and b second.
Matrix4d Matrix4d::multiply(const Matrix4d& a, const Matrix4d& b) {
    Matrix4d r;
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) {
            double s = 0;
            for (int k = 1; k <= 4; ++k)
                s += a.m[i][k] * b.m[k][j];
            r.m[i][j] = s;
        }
    return r;
}

Vec3 Matrix4d::transformPoint(const Matrix4d& m, const Vec3& p) {
    double x = p.x, y = p.y, z = p.z;
    return Vec3(static_cast<float>(x * m.m[1][1] + y * m.m[2][1] + z * m.m[3][1] + m.m[4][1]),
                static_cast<float>(x * m.m[1][2] + y * m.m[2][2] + z * m.m[3][2] + m.m[4][2]),
                static_cast<float>(x * m.m[1][3] + y * m.m[2][3] + z * m.m[3][3] + m.m[4][3]));
}

// The sign follows the row-vector use: a quarter turn about +z carries +x to -y. The axis may have
// any length except zero, since a zero axis yields no rotation.
Matrix4d Matrix4d::setAxisRotation(Vec3 axis, double angle) {
    axis.normalize();
    double x = axis.x, y = axis.y, z = axis.z;
    double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    Matrix4d r;
    r.m[1][1] = c + t * x * x;
    r.m[1][2] = t * x * y - z * s;
    r.m[1][3] = t * x * z + y * s;
    r.m[2][1] = t * x * y + z * s;
    r.m[2][2] = c + t * y * y;
    r.m[2][3] = t * y * z - x * s;
    r.m[3][1] = t * x * z - y * s;
    r.m[3][2] = t * y * z + x * s;
    r.m[3][3] = c + t * z * z;
    r.m[4][4] = 1;
    return r;
}

void ObjectFrame::reset() {
    forward.set(0, 0, 1);
    up.set(0, 1, 0);
    right.set(1, 0, 0);
    position.clear();
    moveDirection.clear();
    spinAxis.clear();
    cruiseSpeed = moveDamping = spinRate = spinDamping = 0;
    active = 1;
}

void ObjectFrame::rotate(const Vec3& axis, float angle) {
    Matrix4d r = Matrix4d::setAxisRotation(axis, angle);
    forward = Matrix4d::transformPoint(r, forward);
    up = Matrix4d::transformPoint(r, up);
    right = Matrix4d::transformPoint(r, right);
    // Stops rounding from changing the axis lengths over many turns; it does not restore the right
    // angles between them.
    normalizeAxes();
}

void ObjectFrame::normalizeAxes() {
    forward.normalize();
    up.normalize();
    right.normalize();
}

// Turns the whole frame by the rotation that carries reference onto the direction to target.
// Passing the frame's own forward makes it face the target; reference must be a unit vector for
// the angle to be right.
void ObjectFrame::turnToward(const Vec3& reference, const Vec3& target) {
    Vec3 dir = target - position;
    dir.normalize();
    // The tiny offset keeps the cross product from vanishing when both directions lie along the
    // same coordinate axis, which would leave no axis to turn about.
    Vec3 a = (dir + Vec3(1e-8f, 1e-8f, 1e-8f)).cross(reference);
    a.normalize();
    a += Vec3(1e-8f, 1e-8f, 1e-8f);
    float d = dir.dot(reference);
    if (d > 1.0f) d = 1.0f;
    if (d < -1.0f) d = -1.0f;
    rotate(a, std::acos(d));
}

// Axis and angle that carry `from` onto `to`; a failed angle (not a number)
// falls back to a tiny turn about +y.
static Matrix4d rotationOnto(const Vec3& to, const Vec3& from) {
    Vec3 axis = to.cross(from);
    axis.normalize();
    float angle = std::acos(to.dot(from));
    // Written as a negated range test because not-a-number fails both comparisons and so lands
    // here.
    if (!(angle > -6.31f && angle < 6.31f)) {
        axis.set(0, 1, 0);
        angle = 0.001f;
    }
    return Matrix4d::setAxisRotation(axis, angle);
}

// Two turns: r1 brings fromForward onto forward, then r2 brings the already turned fromUp onto up.
// With fromUp at right angles to fromForward, r2 turns about forward and does not disturb the
// first step. Position is not included.
void ObjectFrame::alignTo(const Vec3& fromForward, const Vec3& fromUp) {
    alignMatrix.identity();
    Vec3 f = forward * 500.0f;
    f.normalize();
    Vec3 g = fromForward;
    g.normalize();
    Matrix4d r1 = rotationOnto(f, g);
    Vec3 h = Matrix4d::transformPoint(r1, fromUp);
    h.normalize();
    Vec3 u = up * 500.0f;
    u.normalize();
    Matrix4d r2 = rotationOnto(u, h);
    alignMatrix = Matrix4d::multiply(alignMatrix, r1);
    alignMatrix = Matrix4d::multiply(alignMatrix, r2);
}

void ObjectFrame::alignToDefault() {
    alignTo(Vec3(0, 0, 1), Vec3(0, 1, 0));
    // A separate copy, so a later alignTo with other reference axes leaves orientationMatrix
    // alone.
    orientationMatrix = alignMatrix;
}

void ObjectFrame::setMotion(const Vec3& direction, float speed, float damping) {
    moveDirection = direction;
    moveDirection.normalize();
    moveSpeed = speed;
    moveDamping = damping;
}

void ObjectFrame::stepMotion(float dt) {
    // Proportional damping never reaches zero by itself, so slow movement is cut off here; a speed
    // set below 5 therefore never moves the object.
    if (moveSpeed < 5.0f) moveSpeed = 0;
    position += moveDirection * moveSpeed * dt;
    // Speed 100 with damping 2 and dt 0.1 moves 10 units, then drops to 80.
    moveSpeed -= dt * moveDamping * moveSpeed;
}

void ObjectFrame::stepSpin(float dt) {
    // The same cut-off for spin, in both directions, in radians per second.
    if (spinRate > -0.01f && spinRate < 0.01f) spinRate = 0;
    if (spinRate != 0) {
        rotate(spinAxis, spinRate * dt);
        spinRate -= dt * spinDamping * spinRate;
    }
}
