// The scene helpers around a frame, on the real device.
#include <cstring>

#include "app/game_app.h"
#include "base/scene.h"
#include "tests/gpu/device_fixture.h"
#include "tests/support/app_context_guard.h"

namespace {

// Multiplies the point as a row vector, so the translation is row 3 of the matrix. There is no
// division by w, which suits world and view matrices but not a projection.
D3DXVECTOR3 transform(const D3DMATRIX& m, float x, float y, float z) {
    const float p[4] = {x, y, z, 1};
    float r[3];
    for (int j = 0; j < 3; ++j)
        r[j] = p[0] * m.m[0][j] + p[1] * m.m[1][j] + p[2] * m.m[2][j] + p[3] * m.m[3][j];
    return {r[0], r[1], r[2]};
}

} // namespace

TEST_F(DeviceTest, BeginSceneClearsAndLooksFromTheCameraFrame) {
    // Switched off beforehand, so that finding it on below proves that beginScene sets it.
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    ObjectFrame cameraFrame;
    cameraFrame.position.set(0, 10, 0);
    beginScene(device, cameraFrame);
    // Two opposite corners show that the clear covers the whole target.
    EXPECT_EQ(pixel(0, 0), 0xff66aaeeu);
    EXPECT_EQ(pixel(SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1), 0xff66aaeeu);
    DWORD z = 0;
    device->GetRenderState(D3DRS_ZENABLE, &z);
    EXPECT_EQ(z, 1u);
    D3DMATRIX view;
    device->GetTransform(D3DTS_VIEW, &view);
    // Looking along +z from (0, 10, 0) with +y up.
    D3DXVECTOR3 ahead = transform(view, 0, 10, 5);
    EXPECT_NEAR(ahead.x, 0, 1e-6f);
    EXPECT_NEAR(ahead.y, 0, 1e-6f);
    EXPECT_NEAR(ahead.z, 5, 1e-6f);
    // One to the right and two above the camera at (0, 10, 0), so x is 1 and y is 2 in view space.
    D3DXVECTOR3 above = transform(view, 1, 12, 0);
    EXPECT_NEAR(above.x, 1, 1e-6f);
    EXPECT_NEAR(above.y, 2, 1e-6f);

    EXPECT_EQ(endScene(device), D3D_OK);
    // No scene is open any more, so the device refuses the second call.
    EXPECT_EQ(endScene(device), D3DERR_INVALIDCALL); // its result is passed on
}

TEST_F(DeviceTest, ResetWorldTransformSetsTheIdentityOnTheDeviceItIsGiven) {
    auto expectIdentity = [&](const char* what) {
        D3DMATRIX world;
        device->GetTransform(D3DTS_WORLD, &world);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                EXPECT_EQ(world.m[i][j], i == j ? 1.0f : 0.0f) << what;
    };
    D3DXMATRIX move;
    D3DXMatrixTranslation(&move, 1, 2, 3);
    AppContextGuard context;
    // With no application device, the reset can only work through the one passed in.
    gameApp.device = nullptr;
    device->SetTransform(D3DTS_WORLD, &move);
    resetWorldTransform(device); // not the application's device
    expectIdentity("given device");

    // Puts the translation back, or the identity left by the first reset would hide a second one
    // that did nothing.
    device->SetTransform(D3DTS_WORLD, &move);
    context.use(screen);
    resetWorldTransform();
    // The call without an argument goes by gameApp.device and must accept null; the identity set
    // just before has to survive it.
    gameApp.device = nullptr;
    resetWorldTransform(); // without a device nothing happens
    expectIdentity("application device");
}

TEST(SceneRecords, SetupMaterialFillsDiffuseAndAmbientOnly) {
    D3DMATERIAL8 m;
    // Fills the record with nonzero bytes first, so each zero read below was written by
    // setupMaterial and did not just happen to be there.
    std::memset(&m, 0x55, sizeof m);
    setupMaterial(m, 0.75f, 0.5f, 0.25f, 1.0f);
    EXPECT_EQ(m.Diffuse.r, 0.75f);
    EXPECT_EQ(m.Diffuse.a, 1.0f);
    EXPECT_EQ(m.Ambient.g, 0.5f);
    EXPECT_EQ(m.Ambient.b, 0.25f);
    EXPECT_EQ(m.Specular.r, 0.0f);
    EXPECT_EQ(m.Emissive.g, 0.0f);
    EXPECT_EQ(m.Power, 0.0f);
}

TEST(SceneRecords, SetupLightPointsAlongItsNormalisedPositionWithRange1000) {
    D3DLIGHT8 l;
    std::memset(&l, 0x55, sizeof l);
    // The direction is the position divided by its length: (0, -3, 4) / 5 is (0, -0.6, 0.8). The
    // position itself is stored unscaled.
    setupLight(l, D3DLIGHT_DIRECTIONAL, 0, -3, 4);
    EXPECT_EQ(l.Type, D3DLIGHT_DIRECTIONAL);
    EXPECT_EQ(l.Diffuse.r, 1.0f);
    EXPECT_EQ(l.Diffuse.a, 0.0f);
    EXPECT_EQ(l.Position.y, -3.0f);
    EXPECT_NEAR(l.Direction.y, -0.6f, 1e-6f);
    EXPECT_NEAR(l.Direction.z, 0.8f, 1e-6f);
    EXPECT_EQ(l.Range, 1000.0f);
    EXPECT_EQ(l.Specular.g, 0.0f);
    EXPECT_EQ(l.Attenuation0, 0.0f);
    EXPECT_EQ(l.Phi, 0.0f);

    // A light at the origin has no direction rather than a broken one.
    setupLight(l, D3DLIGHT_POINT, 0, 0, 0);
    // Dividing by the zero length would give NaN, which would fail these comparisons.
    EXPECT_EQ(l.Direction.x, 0.0f);
    EXPECT_EQ(l.Direction.z, 0.0f);
}
