/*
 * Pins down the arithmetic of the vector, colour, timer, box, matrix and quaternion types and the
 * geometry helpers, with small inputs whose results can be worked out by hand. Results that come
 * out exact in float are compared with ==, and those that pass through roots, sines or long sums
 * with a tolerance. Several tests fix conventions that callers rely on: argument order, corner
 * order, inclusive ends and arguments changed in place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

#include "base/helpers.h"
#include "base/object_frame.h"
#include "base/types.h"

static void expectNear(const Vec3& v, float x, float y, float z, float tolerance = 1e-5f) {
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

// Dividing by a length of 0 would fill the vector with NaN, so normalize has to leave it as it is.
TEST(Vec3, ZeroVectorStaysZeroWhenNormalised) {
    Vec3 v;
    EXPECT_EQ(v.length(), 0.0f);
    v.normalize();
    EXPECT_EQ(v, Vec3(0, 0, 0));
}

TEST(Vec3, Arithmetic) {
    Vec3 v(3, 0, 4);
    EXPECT_EQ(v.length(), 5.0f);
    v.normalize();
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_FLOAT_EQ(v.z, 0.8f);

    Vec3 q = Vec3(1, 2, 3) / 0.0f; // divides by 0.0001
    EXPECT_FLOAT_EQ(q.x, 10000.0f);
    EXPECT_FLOAT_EQ(q.y, 20000.0f);
    EXPECT_FLOAT_EQ(q.z, 30000.0f);
    EXPECT_EQ(Vec3(2, 4, 6) / 2.0f, Vec3(1, 2, 3));

    // The order of the operands matters: x cross y is +z, and swapping them gives -z.
    EXPECT_EQ(Vec3(1, 0, 0).cross(Vec3(0, 1, 0)), Vec3(0, 0, 1));
    EXPECT_EQ(Vec3(0, 1, 0).cross(Vec3(1, 0, 0)), Vec3(0, 0, -1));
    Vec3 s(1, 2, 3);
    s.scaleComponents(2, 3, -1);
    EXPECT_EQ(s, Vec3(2, 6, -3));
    EXPECT_FALSE(Vec3(1, 2, 3) == Vec3(1, 2, 3.0001f));
}

// 250 + 10 stops at 255 and 10 - 20 at 0. toArgb puts alpha in the top byte, then red, green and
// blue, so an alpha of 128 gives the leading 0x80.
TEST(Color4, AddClampedClampsEachChannel) {
    Color4 c;
    c.set(250, 10, 0, 255);
    c.addClamped(10, -20, 0, 0);
    EXPECT_EQ(c.r, 255.0f);
    EXPECT_EQ(c.g, 0.0f);
    EXPECT_EQ(c.b, 0.0f);
    EXPECT_EQ(c.a, 255.0f);
    EXPECT_EQ(c.toArgb(), 0xFFFF0000u);
    c.set(1, 2, 3, 128);
    EXPECT_EQ(c.toArgb(), 0x80010203u);
}

// Each row sets a timer, ticks it and gives the time and count left. For {2, 1, 2.5, 2} the first
// tick passes zero, reloads 2 and uses up the one repeat; the second finds no repeat and leaves
// the time at 0. A negative count does not reload either.
TEST(Timer, CountsDownReloadsAndStopsAtZero) {
    struct Case {
        float seconds, repeats;
        float dt;
        int ticks;
        float remaining;
        int32_t repeatsLeft;
    } cases[] = {
        {0.5f, 0, 0.3f, 1, 0.5f - 0.3f, 0},
        {0.5f, 0, 0.3f, 2, 0.0f, 0},
        {0.5f, 0, 0.3f, 5, 0.0f, 0},
        {1, 9999, 1.2f, 1, 1.0f, 9999}, // for ever: the count stays
        {1, 9999, 1.2f, 7, 1.0f, 9999},
        {1, 9998, 1.2f, 1, 1.0f, 9997}, // 9998 is still a count
        {2, 1, 1.5f, 1, 0.5f, 1},
        {2, 1, 2.0f, 1, 2.0f, 0}, // the overshoot is dropped on a reload
        {2, 1, 2.5f, 2, 0.0f, 0},
        {2, 1.9f, 2.5f, 1, 2.0f, 0}, // counts truncate toward zero
        {2, -3.7f, 2.5f, 1, 0.0f, -3},
    };
    for (const Case& c : cases) {
        Timer t;
        t.set(c.seconds, c.repeats);
        EXPECT_EQ(t.remaining, c.seconds);
        EXPECT_EQ(t.period, c.seconds);
        for (int i = 0; i < c.ticks; ++i)
            t.tick(c.dt);
        EXPECT_EQ(t.remaining, c.remaining) << c.seconds << " " << c.repeats << " x" << c.ticks;
        EXPECT_EQ(t.repeats, c.repeatsLeft) << c.seconds << " " << c.repeats << " x" << c.ticks;
    }
}

// Expiry is tested as "not above zero" after the subtraction, so even a tick of no length reloads
// a timer that stands at 0 and has a repeat left.
TEST(Timer, AZeroTickAtZeroIsAnExpiry) {
    Timer t;
    t.set(2, 1);
    t.remaining = 0;
    t.tick(0);
    EXPECT_EQ(t.remaining, 2.0f);
    EXPECT_EQ(t.repeats, 0);
}

TEST(RandomInt, UsesTheLibraryRandInItsRange) {
    std::srand(7);
    int r = std::rand();
    // The same seed makes the library give the same number again, which shows that randomInt draws
    // once and takes the remainder by the width of the range, 10 here.
    std::srand(7);
    EXPECT_EQ(randomInt(10, 20), 10 + r % 10);

    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        // The upper end is excluded: the range 0 to 1 has 0 as its only result, and 5 to 8 gives
        // 5, 6 and 7.
        EXPECT_EQ(randomInt(0, 1), 0);
        seen.insert(randomInt(5, 8));
    }
    EXPECT_EQ(seen, (std::set<int>{5, 6, 7}));
    // An empty range answers its lower end.
    EXPECT_EQ(randomInt(3, 3), 3);
    EXPECT_EQ(randomInt(4, -2), 4);
}

// For parallel vectors rounding can push the cosine just past 1 or -1, where acos gives NaN. The
// tolerance is as wide as 1e-3 because acos is steep there: a cosine 6e-8 short of 1 already gives
// an angle of about 0.00035.
TEST(AngleBetween, ClampsTheDotProduct) {
    const Vec3 vectors[] = {{1, 1, 1}, {0.1f, 0.2f, 0.3f}, {3, -7, 11}, {1e-3f, 5, 1e3f}};
    for (const Vec3& v : vectors) {
        float same = angleBetween(v, v * 3.0f);
        EXPECT_FALSE(std::isnan(same));
        EXPECT_NEAR(same, 0.0f, 1e-3f);
        float opposite = angleBetween(v, v.negated());
        EXPECT_FALSE(std::isnan(opposite));
        EXPECT_NEAR(opposite, 3.14159265f, 1e-3f);
    }
    EXPECT_FLOAT_EQ(angleBetween(Vec3(1, 0, 0), Vec3(0, 2, 0)), 1.5707964f);
    EXPECT_EQ(distanceSquared(Vec3(1, 2, 3), Vec3(4, 6, 3)), 25.0f);
    EXPECT_EQ(distance(Vec3(1, 2, 3), Vec3(4, 6, 3)), 5.0f);
}

// Corners 0 to 3 lie at the lowest y and 4 to 7 above them in the same order, so corner i + 4 is
// straight above corner i. Within each four, x and z run max/max, max/min, min/min, min/max.
TEST(BoundingBox, CornersFollowTheFixedOrder) {
    BoundingBox box;
    box.set(Vec3(-1, 0, -2), Vec3(1, 3, 2), Vec3(7, 7, 7));
    const Vec3 expected[8] = {{1, 0, 2}, {1, 0, -2}, {-1, 0, -2}, {-1, 0, 2},
                              {1, 3, 2}, {1, 3, -2}, {-1, 3, -2}, {-1, 3, 2}};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(box.corners[i], expected[i]) << i;
    EXPECT_EQ(box.centre, Vec3(7, 7, 7)); // stored, not computed

    box.clear();
    EXPECT_EQ(box.max, Vec3());
    EXPECT_EQ(box.corners[6], Vec3());
}

TEST(BoundingBox, OrientToFrameGivesOffsetsAlongTheAxes) {
    BoundingBox box;
    box.set(Vec3(-1, 0, -2), Vec3(1, 3, 2), Vec3());
    ObjectFrame frame;
    frame.position.set(10, 20, 30);
    frame.forward.set(1, 0, 0);
    frame.right.set(0, 0, -1);
    box.orientToFrame(frame);
    EXPECT_EQ(box.centre, Vec3(10, 20, 30));
    // corner = forward * z + up * y + right * x, with y moved 1000 inwards.
    EXPECT_EQ(box.corners[0], Vec3(2, 1000, -1));
    EXPECT_EQ(box.corners[2], Vec3(-2, 1000, 1));
    EXPECT_EQ(box.corners[4], Vec3(2, -997, -1));
}

// Both ends of the segment count as crossings, and the triangle only defines the plane. In the
// last two rows d is (0, -0.0002, 0): with the unit triangle |d.n| is 0.0002 and counts as
// parallel; edges ten times longer make the normal 100 long and |d.n| 0.02, so the same segment
// crosses.
TEST(SegmentPlane, CrossingsOfTheTrianglePlane) {
    // The plane y = 0, normal (0, 1, 0) for the unit triangle; (0, 100, 0)
    // scaled ten times: the parallel test is on the unnormalised vectors.
    const Vec3 a(0, 0, 0), b(0, 0, 1), c(1, 0, 0);
    struct Case {
        Vec3 p0, p1;
        float scale;
        bool crosses;
        Vec3 point;
    } cases[] = {
        {{0.2f, 1, 0.2f}, {0.2f, -1, 0.2f}, 1, true, {0.2f, 0, 0.2f}},
        {{0.2f, 1, 0.2f}, {0.2f, 0, 0.2f}, 1, true, {0.2f, 0, 0.2f}},  // t = 1
        {{0.2f, 0, 0.2f}, {0.2f, -1, 0.2f}, 1, true, {0.2f, 0, 0.2f}}, // t = 0
        {{5, 1, 5}, {5, -1, 5}, 1, true, {5, 0, 5}}, // the plane, not the triangle
        {{0, 0, 0}, {1, 0, 1}, 1, false, {}},        // lying in the plane
        {{0.2f, 2, 0.2f}, {0.2f, 1, 0.2f}, 1, false, {}},
        {{0.2f, -1, 0.2f}, {0.2f, -2, 0.2f}, 1, false, {}},
        {{0, 0.0001f, 0}, {0, -0.0001f, 0}, 1, false, {}}, // |d.n| below 0.001
        {{0, 0.0001f, 0}, {0, -0.0001f, 0}, 10, true, {0, 0, 0}},
    };
    for (const Case& k : cases) {
        Vec3 out(9, 9, 9);
        bool crosses =
            intersectSegmentPlane(k.p0, k.p1, a * k.scale, b * k.scale, c * k.scale, out);
        EXPECT_EQ(crosses, k.crosses) << k.p0.y << " " << k.p1.y;
        // The point is compared only on a crossing; what `out` holds otherwise is not part of the
        // contract tested here.
        if (k.crosses) expectNear(out, k.point.x, k.point.y, k.point.z);
    }
    EXPECT_EQ(triangleNormal(a, b, c), Vec3(0, 1, 0));
    Vec3 n;
    // The last two points are passed in the other order than above, and the normal comes out with
    // the opposite sign.
    edgeCross(a, c, b, n);
    EXPECT_EQ(n, Vec3(0, -1, 0));
}

TEST(PointInTriangle, InsideAndOutside) {
    const Vec3 a(0, 0, 0), b(0, 0, 3), c(3, 0, 0);
    EXPECT_TRUE(isPointInTriangle(Vec3(1, 0, 1), a, b, c)); // centroid
    EXPECT_TRUE(isPointInTriangle(Vec3(0.1f, 0, 0.1f), a, b, c));
    EXPECT_FALSE(isPointInTriangle(Vec3(5, 0, 5), a, b, c));
    EXPECT_FALSE(isPointInTriangle(Vec3(-0.5f, 0, 1), a, b, c));
    // The allowed difference lies between 0.0009, which passes, and 0.002, which does not; it is
    // much looser than the == of Vec3.
    EXPECT_TRUE(vectorsNearlyEqual(Vec3(1, 2, 3), Vec3(1.0009f, 1.9995f, 3)));
    EXPECT_FALSE(vectorsNearlyEqual(Vec3(1, 2, 3), Vec3(1, 2, 3.002f)));
}

// multiplyMatrix3x4(a, b) applies b first and a second. Here b takes p to (4, 1.125, -3.25) and a
// takes that to (3.875, 2, -2.75), and the product must reach the same point in one step.
TEST(Matrix3x4, ComposesLikeApplyingInTurn) {
    Matrix3x4 a, b, ab;
    const float av[3][4] = {{0, -1, 0, 5}, {1, 0, 0, -2}, {0, 0, 1, 0.5f}};
    const float bv[3][4] = {{2, 0, 0, 1}, {0, 1, 0.5f, 3}, {0, 0, 3, -4}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) {
            a.m[i][j] = av[i][j];
            b.m[i][j] = bv[i][j];
        }
    multiplyMatrix3x4(a, b, ab);
    Vec3 p(1.5f, -2, 0.25f), viaB, twice, once;
    transformPoint3x4(p, b, viaB);
    transformPoint3x4(viaB, a, twice);
    transformPoint3x4(p, ab, once);
    expectNear(once, twice.x, twice.y, twice.z);

    // Writing into `a` while still reading from it would spoil later entries, so the product must
    // be complete before it is stored.
    multiplyMatrix3x4(a, b, a); // the result may be an argument
    expectNear(Vec3(a.m[0][3], a.m[1][3], a.m[2][3]), ab.m[0][3], ab.m[1][3], ab.m[2][3]);

    // rotateVector3x4 is the transpose: it undoes an orthonormal rotation.
    Vec3 turned, back;
    Matrix3x4 r;
    const float rv[3][3] = {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = rv[i][j];
    r.m[0][3] = 100;
    transformPoint3x4(p, r, turned);
    // rotateVector3x4 leaves the translation column out, so the shift of 100 is taken off by hand
    // before turning back.
    rotateVector3x4(turned - Vec3(100, 0, 0), r, back);
    expectNear(back, p.x, p.y, p.z);
}

TEST(Quaternion, EulerAnglesRotateXThenYThenZ) {
    const Vec3 angles(0.3f, -0.7f, 1.1f);
    Quaternion q;
    eulerToQuaternion(angles, q);
    Matrix3x4 all;
    all.m[1][3] = 42; // the translation column stays
    quaternionToMatrix(q, all);
    EXPECT_EQ(all.m[1][3], 42.0f);
    // transformPoint3x4 adds this column, so the 42 has to go before the matrix is compared with
    // the three single turns.
    all.m[1][3] = 0;

    Matrix3x4 axis[3];
    const Vec3 single[3] = {{angles.x, 0, 0}, {0, angles.y, 0}, {0, 0, angles.z}};
    for (int i = 0; i < 3; ++i) {
        Quaternion s;
        eulerToQuaternion(single[i], s);
        quaternionToMatrix(s, axis[i]);
    }
    Vec3 p(1, 2, 3), step = p, direct;
    for (const Matrix3x4& m : axis)
        transformPoint3x4(step, m, step);
    transformPoint3x4(p, all, direct);
    expectNear(direct, step.x, step.y, step.z);

    // A quarter turn about z carries x onto y.
    eulerToQuaternion(Vec3(0, 0, 1.5707964f), q);
    quaternionToMatrix(q, all);
    Vec3 x;
    transformPoint3x4(Vec3(1, 0, 0), all, x);
    expectNear(x, 0, 1, 0);
}

// The order is x, y, z, w. q is a quarter turn about z, stored as the sine and cosine of half its
// angle, so the midpoint holds those of an eighth of pi.
TEST(Quaternion, SlerpEndsAndShorterArc) {
    const float s = std::sin(0.7853982f), c = std::cos(0.7853982f);
    const Quaternion p = {0, 0, 0, 1};
    Quaternion q = {0, 0, s, c}, out;
    slerpQuaternion(p, q, 0, out);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(out[i], p[i], 1e-6f);
    slerpQuaternion(p, q, 1, out);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(out[i], q[i], 1e-6f);
    slerpQuaternion(p, q, 0.5f, out);
    EXPECT_NEAR(out[2], std::sin(0.3926991f), 1e-6f);
    EXPECT_NEAR(out[3], std::cos(0.3926991f), 1e-6f);

    // A quaternion and its negative are the same rotation. The dot product with p is negative
    // here, so the second argument is negated to take the shorter arc; callers must expect that
    // argument to change.
    Quaternion flipped = {0, 0, -s, -c}; // the same turn the long way round
    slerpQuaternion(p, flipped, 1, out);
    EXPECT_EQ(flipped[2], s); // negated in place
    EXPECT_EQ(flipped[3], c);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(out[i], q[i], 1e-6f);

    // Between equal quaternions the angle is 0, and dividing by its sine would give NaN. The
    // result has to be exactly the input.
    Quaternion same = {0, 0, 0, 1};
    slerpQuaternion(p, same, 0.3f, out);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(out[i], p[i]);
}
