// The object frame: axes, turning, aligning, motion and spin.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

#include "base/object_frame.h"

namespace {

constexpr float HALF_PI = 1.5707964f;

// A tolerance of 0 asks for exact equality, used where a value is set or left alone rather than
// calculated.
void expectVec(const Vec3& v, float x, float y, float z, float tolerance = 1e-6f) {
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

} // namespace

TEST(ObjectFrame, ConstructionZeroesEverythingThenResets) {
    ObjectFrame f;
    // Pins the two flags to the first two bytes of the object, which also means that visible takes
    // a single byte.
    EXPECT_EQ(offsetof(ObjectFrame, visible), 0u);
    EXPECT_EQ(offsetof(ObjectFrame, active), 1u);
    EXPECT_EQ(f.visible, 0);
    EXPECT_EQ(f.active, 1);
    expectVec(f.forward, 0, 0, 1, 0);
    expectVec(f.up, 0, 1, 0, 0);
    expectVec(f.right, 1, 0, 0, 0);
    EXPECT_EQ(f.moveSpeed, 0.0f);
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
            EXPECT_EQ(f.orientationMatrix.m[i][j], 0.0);

    // Reset keeps the speed, the visible flag and the matrices.
    f.visible = 1;
    f.active = 0;
    f.moveSpeed = 7;
    f.cruiseSpeed = 3;
    f.position.set(1, 2, 3);
    f.alignMatrix.identity();
    f.reset();
    EXPECT_EQ(f.visible, 1);
    EXPECT_EQ(f.active, 1);
    EXPECT_EQ(f.moveSpeed, 7.0f);
    EXPECT_EQ(f.cruiseSpeed, 0.0f);
    expectVec(f.position, 0, 0, 0, 0);
    // The identity set before the reset is still there.
    EXPECT_EQ(f.alignMatrix.m[1][1], 1.0);
}

TEST(Matrix4d, AxisRotationSignAndProductOrder) {
    // About +z by +90 degrees, +x goes to -y.
    Matrix4d r = Matrix4d::setAxisRotation(Vec3(0, 0, 2), HALF_PI);
    // The axis has length 2, yet the point keeps its distance from the origin, so the axis is
    // normalised first.
    expectVec(Matrix4d::transformPoint(r, Vec3(1, 0, 0)), 0, -1, 0);
    // Rotating about u x v by the angle between them carries v onto u.
    Vec3 u(1, 0, 0), v(0, 1, 0);
    expectVec(Matrix4d::transformPoint(Matrix4d::setAxisRotation(u.cross(v), HALF_PI), v), 1, 0, 0);

    // a x b applies a first: a quarter turn about z, then a move along x.
    Matrix4d move;
    move.identity();
    // Matrices are indexed from 1, and row 4 holds the translation, as for points written as row
    // vectors.
    move.m[4][1] = 5;
    // Turning first gives (0, -1, 0), then the move adds 5 to x. The other order moves to (6, 0,
    // 0) and turns that into (0, -6, 0); its wider tolerance allows for the rounding error growing
    // with the distance.
    expectVec(Matrix4d::transformPoint(Matrix4d::multiply(r, move), Vec3(1, 0, 0)), 5, -1, 0);
    expectVec(Matrix4d::transformPoint(Matrix4d::multiply(move, r), Vec3(1, 0, 0)), 0, -6, 0,
              1e-5f);
}

TEST(ObjectFrame, RotateTurnsTheAxesAndKeepsThePosition) {
    ObjectFrame f;
    f.position.set(4, 5, 6);
    f.rotate(Vec3(0, 1, 0), HALF_PI);
    // With this sign, a quarter turn about +y takes +z to -x and +x to +z, while the axis itself
    // stays.
    expectVec(f.forward, -1, 0, 0);
    expectVec(f.right, 0, 0, 1);
    expectVec(f.up, 0, 1, 0);
    expectVec(f.position, 4, 5, 6, 0);
}

TEST(ObjectFrame, TurnTowardBringsForwardOntoTheTarget) {
    ObjectFrame f;
    f.position.set(3, 0, 3);
    // The target is a point, not a direction: from (3, 0, 3) to (4, 0, 3) gives +x.
    f.turnToward(f.forward, f.position + Vec3(1, 0, 0));
    expectVec(f.forward, 1, 0, 0);
    expectVec(f.up, 0, 1, 0);

    // Straight ahead: no turn at all.
    ObjectFrame g;
    // Forward and the direction to the target are parallel here, so their cross product is zero
    // and gives no axis to turn about; the frame must come through unchanged.
    g.turnToward(g.forward, Vec3(0, 0, 10));
    expectVec(g.forward, 0, 0, 1);
    expectVec(g.up, 0, 1, 0);
    expectVec(g.right, 1, 0, 0);

    // A target up and to the side.
    ObjectFrame h;
    h.turnToward(h.forward, Vec3(0, 3, 4));
    // (0, 3, 4) has length 5, hence 0.6 and 0.8.
    expectVec(h.forward, 0, 0.6f, 0.8f, 1e-6f);
}

TEST(ObjectFrame, AlignToDefaultCarriesTheDefaultAxesOntoTheFrame) {
    ObjectFrame f;
    f.alignToDefault();
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j)
            EXPECT_NEAR(f.orientationMatrix.m[i][j], i == j, 1e-6);

    ObjectFrame g;
    g.rotate(Vec3(0, 1, 0), 0.6f);
    // Turns about the right axis as the first turn left it, so the matrix has to combine two
    // different rotations.
    g.rotate(g.right, 0.3f);
    g.alignToDefault();
    Vec3 forward = Matrix4d::transformPoint(g.orientationMatrix, Vec3(0, 0, 1));
    Vec3 up = Matrix4d::transformPoint(g.orientationMatrix, Vec3(0, 1, 0));
    expectVec(forward, g.forward.x, g.forward.y, g.forward.z, 1e-5f);
    expectVec(up, g.up.x, g.up.y, g.up.z, 1e-5f);
}

TEST(ObjectFrame, MotionMovesAtItsSpeedAndStopsBelowFive) {
    ObjectFrame f;
    // The direction is normalised, so its length 2 does not add to the speed. The step moves 10 *
    // 0.1 = 1 with the speed it had at the start, and only then slows to 9.5.
    f.setMotion(Vec3(0, 0, 2), 10, 0.5f);
    expectVec(f.moveDirection, 0, 0, 1);
    f.stepMotion(0.1f);
    expectVec(f.position, 0, 0, 1);
    EXPECT_FLOAT_EQ(f.moveSpeed, 9.5f);

    ObjectFrame slow;
    // 4.9 is under the limit of 5, so the step clears the speed before moving and the position
    // stays exactly zero.
    slow.setMotion(Vec3(1, 0, 0), 4.9f, 0);
    slow.stepMotion(0.1f);
    expectVec(slow.position, 0, 0, 0, 0);
    EXPECT_EQ(slow.moveSpeed, 0.0f);
}

TEST(ObjectFrame, SpinBelowAHundredthStopsAndFasterSpinTurnsAndDecays) {
    ObjectFrame f;
    f.spinAxis.set(0, 1, 0);
    // Below 0.01 the rate is cleared and the frame does not turn at all, even for this step.
    f.spinRate = 0.005f;
    f.stepSpin(1);
    EXPECT_EQ(f.spinRate, 0.0f);
    expectVec(f.forward, 0, 0, 1, 0);

    f.spinRate = HALF_PI;
    // The step turns by the full quarter first and halves the rate afterwards.
    f.spinDamping = 0.5f;
    f.stepSpin(1);
    expectVec(f.forward, -1, 0, 0);
    EXPECT_FLOAT_EQ(f.spinRate, HALF_PI * 0.5f);
}
