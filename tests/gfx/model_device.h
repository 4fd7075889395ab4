// A window and device shared by the model drawing tests, set as the
// application's device; each test starts from a Reset and a cleared
// back buffer, with the model folder and texture cache emptied afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "base/types.h"
#include "platform/gpu/d3d8.h"
#include "tests/support/app_context_guard.h"
#include "tests/support/headless_device.h"
#include "tests/support/temp_folder.h"

class ModelDeviceTest : public ::testing::Test {
  public:
    static constexpr UINT SCREEN_SIZE = 64;
    static constexpr uint32_t BACKGROUND = 0xff000040;

    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // View from eye toward at, with a vertical field of view in radians.
    static void look(const Vec3& eye, const Vec3& at, const Vec3& up, float fov);
    // Where a world point lands in the back buffer under the last look.
    static void project(const Vec3& world, float& x, float& y);
    static std::vector<uint32_t> backBuffer() { return screen.backBuffer(); }
    static uint32_t pixel(UINT x, UINT y) { return screen.pixel(x, y); }
    // Back-buffer pixels that differ from the background.
    static int coveredPixels();

    // A fresh folder for the test's files; removed after the test.
    std::filesystem::path folder();

    // The shared window and device, and its parts by their short names.
    static inline HeadlessDevice screen;
    static inline HWND& window = screen.window;
    static inline IDirect3D8*& d3d = screen.d3d;
    static inline IDirect3DDevice8*& device = screen.device;
    static D3DMATRIX viewProjection;

  private:
    std::unique_ptr<TempFolder> folder_;
    AppContextGuard context_; // the application's device of other tests, given back after each test
};

void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

// A 2 x 2 uncompressed true-colour TGA image of one colour.
std::vector<uint8_t> solidTga(uint8_t r, uint8_t g, uint8_t b);

#define EXPECT_COLOUR(actual, expected) EXPECT_COLOUR_NEAR(actual, expected, 3)
