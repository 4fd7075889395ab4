// The matrix and vector helpers, checked through what they do to points.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/gpu/d3dx8.h"

namespace {

// p' = p M with p = (x, y, z, 1), divided by w.
D3DXVECTOR3 transform(const D3DXMATRIX& m, float x, float y, float z) {
    float r[4];
    for (int j = 0; j < 4; ++j)
        r[j] = x * m(0, j) + y * m(1, j) + z * m(2, j) + m(3, j);
    return {r[0] / r[3], r[1] / r[3], r[2] / r[3]};
}

void expectNear(const D3DXVECTOR3& v, float x, float y, float z, float tolerance = 1e-5f) {
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

} // namespace

TEST(D3DXMath, BuildingBlocksMoveScaleAndTurnPoints) {
    D3DXMATRIX m;
    expectNear(transform(*D3DXMatrixIdentity(&m), 1, 2, 3), 1, 2, 3);
    expectNear(transform(*D3DXMatrixTranslation(&m, 1, -2, 3), 1, 1, 1), 2, -1, 4);
    expectNear(transform(*D3DXMatrixScaling(&m, 2, 3, -1), 1, 1, 1), 2, 3, -1);
    // Left-handed: a quarter turn about +y carries +x to -z and +z to +x.
    D3DXMatrixRotationY(&m, 1.5707964f);
    expectNear(transform(m, 1, 0, 0), 0, 0, -1);
    expectNear(transform(m, 0, 0, 1), 1, 0, 0);
}

TEST(D3DXMath, MultiplyAppliesTheLeftMatrixFirstAndMayWriteOverItsInput) {
    D3DXMATRIX scale, move, both;
    D3DXMatrixScaling(&scale, 2, 2, 2);
    D3DXMatrixTranslation(&move, 1, 0, 0);
    D3DXMatrixMultiply(&both, &scale, &move);
    expectNear(transform(both, 1, 1, 1), 3, 2, 2);
    D3DXMatrixMultiply(&scale, &scale, &move); // out aliases a
    expectNear(transform(scale, 1, 1, 1), 3, 2, 2);
}

TEST(D3DXMath, InverseUndoesAMatrixAndRefusesASingularOne) {
    D3DXMATRIX turn, move, scale, m, inverse, product;
    D3DXMatrixRotationY(&turn, 0.7f);
    D3DXMatrixTranslation(&move, 3, -4, 5);
    D3DXMatrixScaling(&scale, 2, 0.5f, 4);
    D3DXMatrixMultiply(&m, &scale, &turn);
    D3DXMatrixMultiply(&m, &m, &move);
    float det = 0;
    ASSERT_NE(D3DXMatrixInverse(&inverse, &det, &m), nullptr);
    EXPECT_NEAR(det, 4.0f, 1e-4f);
    D3DXMatrixMultiply(&product, &m, &inverse);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(product(i, j), i == j ? 1.0f : 0.0f, 1e-5f);

    D3DXMATRIX flat;
    D3DXMatrixScaling(&flat, 1, 0, 1);
    inverse = D3DXMATRIX();
    EXPECT_EQ(D3DXMatrixInverse(&inverse, nullptr, &flat), nullptr);
    EXPECT_EQ(inverse(0, 0), 0.0f); // left alone
}

TEST(D3DXMath, LookAtPutsTheTargetOnThePositiveZAxis) {
    D3DXMATRIX view;
    D3DXVECTOR3 eye(0, 10, 0), at(0, 10, 1), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    expectNear(transform(view, 0, 10, 5), 0, 0, 5);
    expectNear(transform(view, 1, 11, 0), 1, 1, 0); // +x right, +y up

    // Looking down from above with +z up on the screen.
    D3DXVECTOR3 eye2(0, 120, -25), at2(0, 0, -5), up2(0, 0, 1);
    D3DXMatrixLookAtLH(&view, &eye2, &at2, &up2);
    D3DXVECTOR3 target = transform(view, 0, 0, -5);
    EXPECT_NEAR(target.x, 0, 1e-4f);
    EXPECT_NEAR(target.y, 0, 1e-4f);
    EXPECT_NEAR(target.z, std::sqrt(120.0f * 120 + 20 * 20), 1e-3f);
}

TEST(D3DXMath, PerspectiveMapsNearAndFarToDepthZeroAndOne) {
    D3DXMATRIX p;
    D3DXMatrixPerspectiveFovLH(&p, 0.7853982f, 4.0f / 3.0f, 10, 1200);
    expectNear(transform(p, 0, 0, 10), 0, 0, 0);
    expectNear(transform(p, 0, 0, 1200), 0, 0, 1);
    // The top edge of the view at depth 10 is at y = 10 tan(pi/8).
    float top = 10 * std::tan(0.3926991f);
    expectNear(transform(p, 0, top, 10), 0, 1, 0);
    expectNear(transform(p, top * 4 / 3, 0, 10), 1, 0, 0);
}

TEST(D3DXMath, NormalizeGivesUnitLengthAndKeepsZeroAtZero) {
    D3DXVECTOR3 v(3, 0, 4), out;
    expectNear(*D3DXVec3Normalize(&out, &v), 0.6f, 0, 0.8f);
    D3DXVECTOR3 zero;
    out = D3DXVECTOR3(1, 1, 1);
    expectNear(*D3DXVec3Normalize(&out, &zero), 0, 0, 0, 0);
    EXPECT_FALSE(std::isnan(out.x));
}
