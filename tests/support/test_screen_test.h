// The base of tests that draw through the application's device.
#pragma once

#include <gtest/gtest.h>

#include "tests/support/app_context_guard.h"
#include "tests/support/headless_device.h"

// The base of tests that draw through the application's device: the shared
// test screen is the application's for the test (skipped without a device).
class TestScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        device = testDevice();
        if (!device) GTEST_SKIP() << "no device";
        context.use(testScreen());
    }

    AppContextGuard context;
    IDirect3DDevice8* device = nullptr;
};
