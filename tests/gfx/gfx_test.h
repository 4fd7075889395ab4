// The base of the tests that use the device: the shared test screen as the
// application's, a scratch working folder, nothing recorded as bound, and
// the caches emptied after.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "gfx/lights.h"
#include "gfx/mesh.h"
#include "gfx/texture_cache.h"
#include "tests/support/image_files.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_screen_test.h"

// The small hand-written files of these tests.
inline const std::string GFX_FIXTURES = std::string(TOBRIK_FIXTURES_DIR) + "/gfx/";

class GfxDeviceTest : public TestScreenTest {
  protected:
    void SetUp() override {
        TestScreenTest::SetUp();
        if (IsSkipped()) return;
        folder.enter();
        forgetCurrentTexture();
    }
    void TearDown() override {
        emptyTextureCaches();
        releaseMeshCache();
        sceneLights.clear();
    }

    TempFolder folder;
};
