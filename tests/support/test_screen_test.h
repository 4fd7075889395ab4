// The base of tests that draw through the application's device.
#pragma once

#include <gtest/gtest.h>

#include "base/scene.h"
#include "gfx/lights.h"
#include "gfx/texture_cache.h"
#include "platform/gpu/d3dx8.h"
#include "tests/support/app_context_guard.h"
#include "tests/support/headless_device.h"

// Clears the test screen to black and resets every state to the device's
// defaults (nothing is bound), with identity transforms (world coordinates -1..1 span the back
// buffer), no culling and no depth test; then begins the scene.
inline void beginTestFrame(IDirect3DDevice8* device) {
    D3DPRESENT_PARAMETERS params = testScreen().windowedParams();
    device->Reset(&params);
    forgetCurrentTexture();
    D3DMATRIX identity{};
    for (int i = 0; i < 4; ++i)
        identity.m[i][i] = 1;
    device->SetTransform(D3DTS_WORLD, &identity);
    device->SetTransform(D3DTS_VIEW, &identity);
    device->SetTransform(D3DTS_PROJECTION, &identity);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000, 1.0f, 0);
    device->BeginScene();
}

// The base of tests that draw through the application's device: the shared
// test screen is the application's for the test (skipped without a device).
class TestScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        device = testDevice();
        if (!device) GTEST_SKIP() << "no device";
        context.use(testScreen());
    }

    // The back buffer at width x height with the device state the game has
    // after a restore: its projection, material, states and the scene lights
    // of "lights1.txt" (read from the working folder).
    void useGameDeviceState(UINT width, UINT height) {
        D3DPRESENT_PARAMETERS params = testScreen().windowedParams();
        params.BackBufferWidth = width, params.BackBufferHeight = height;
        ASSERT_EQ(device->Reset(&params), D3D_OK);
        context.setBackBufferSize(width, height);
        gameApp.setPlayDeviceState();
    }

    AppContextGuard context;
    IDirect3DDevice8* device = nullptr;
};
