// The base of the tests that use the device: the shared device, a scratch
// working folder, nothing recorded as bound, and the caches emptied after.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "device_support.h"
#include "gfx/lights.h"
#include "gfx/mesh.h"
#include "gfx/texture_cache.h"
#include "test_support.h"

// The small hand-written files of these tests.
inline const std::string gfxFixtures = std::string(TOBRIK_FIXTURES_DIR) + "/gfx/";

class GfxDeviceTest : public testing::Test {
  protected:
    void SetUp() override {
        device = testDevice();
        if (!device) GTEST_SKIP() << "no device";
        currentTexture = nullptr;
    }
    void TearDown() override {
        spriteTextureCache.clear();
        quadTextureCache.clear();
        releaseMeshCache();
        sceneLights.clear();
    }

    ScratchFolder folder;
    IDirect3DDevice8* device = nullptr;
};
