// One window and device shared by the device tests; each test starts from a
// Reset, so every state is back at its default.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "gfx/vertex_formats.h"
#include "platform/gpu/d3d8.h"
#include "platform/gpu/d3dx8.h"
#include "platform/os/window.h"
#include "tests/support/headless_device.h"

class DeviceTest : public ::testing::Test {
  public:
    static constexpr UINT SCREEN_WIDTH = 64, SCREEN_HEIGHT = 48;

    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    static D3DPRESENT_PARAMETERS windowedParams(UINT width = SCREEN_WIDTH,
                                                UINT height = SCREEN_HEIGHT);
    // ARGB of one back-buffer pixel (x right, y down).
    static uint32_t pixel(UINT x, UINT y) { return screen.pixel(x, y); }
    // A pre-transformed rectangle as a strip of two clockwise triangles.
    static void drawScreenRect(float x0, float y0, float x1, float y1, D3DCOLOR colour,
                               float z = 0.5f);
    // A texture of one level filled with one ARGB colour.
    static IDirect3DTexture8* solidTexture(D3DFORMAT format, uint32_t texel, UINT levels = 1);
    // Writes every texel of every level, row by row, with what texel() answers
    // (its low bytes for formats of fewer than 32 bits).
    static void fillTexture(IDirect3DTexture8* texture, const std::function<uint32_t()>& texel);

    // The shared window and device, and its parts by their short names.
    static inline HeadlessDevice screen;
    static inline HWND& window = screen.window;
    static inline IDirect3D8*& d3d = screen.d3d;
    static inline IDirect3DDevice8*& device = screen.device;
};

#define EXPECT_COLOUR(actual, expected) EXPECT_COLOUR_NEAR(actual, expected, 2)
