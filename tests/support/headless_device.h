// A window and a windowed device with a depth buffer for the tests and
// benchmarks, with the back buffer read back; SDL's offscreen driver is used
// when no display is named.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/gpu/d3d8.h"
#include "platform/gpu/read_back.h"
#include "platform/os/window.h"

struct HeadlessDevice {
    HWND window = nullptr;
    IDirect3D8* d3d = nullptr;
    IDirect3DDevice8* device = nullptr;
    UINT width = 0, height = 0;

    // A windowed back buffer of that size with a 16-bit depth buffer.
    static D3DPRESENT_PARAMETERS windowedParams(HWND window, UINT width, UINT height) {
        D3DPRESENT_PARAMETERS p{};
        p.BackBufferWidth = width;
        p.BackBufferHeight = height;
        p.BackBufferFormat = D3DFMT_X8R8G8B8;
        p.BackBufferCount = 1;
        p.SwapEffect = D3DSWAPEFFECT_COPY;
        p.hDeviceWindow = window;
        p.Windowed = TRUE;
        p.EnableAutoDepthStencil = TRUE;
        p.AutoDepthStencilFormat = D3DFMT_D16;
        return p;
    }
    D3DPRESENT_PARAMETERS windowedParams() const { return windowedParams(window, width, height); }

    // False when no window or device can be had; what was made is left for
    // close().
    bool open(const char* title, UINT backBufferWidth, UINT backBufferHeight) {
        if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY"))
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        width = backBufferWidth;
        height = backBufferHeight;
        window = os::createWindow(title, int(width), int(height), false);
        d3d = window ? Direct3DCreate8(D3D_SDK_VERSION) : nullptr;
        if (!d3d) return false;
        D3DPRESENT_PARAMETERS p = windowedParams();
        if (d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                              D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device) == D3D_OK)
            return true;
        device = nullptr;
        return false;
    }

    // Every state back at the device's default, and target and depth cleared.
    bool resetAndClear(D3DCOLOR colour) const {
        D3DPRESENT_PARAMETERS p = windowedParams();
        if (device->Reset(&p) != D3D_OK) return false;
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, colour, 1.0f, 0);
        return true;
    }

    // ARGB, top row first; empty when the back buffer cannot be read or is
    // not of the screen's size.
    std::vector<uint32_t> backBuffer() const {
        std::vector<uint32_t> argb;
        UINT w = 0, h = 0;
        if (!gpu::readBackBuffer(device, argb, w, h) || w != width || h != height) argb.clear();
        return argb;
    }
    // ARGB of one pixel (x right, y down); 0 outside the back buffer.
    uint32_t pixel(UINT x, UINT y) const {
        std::vector<uint32_t> argb;
        UINT w = 0, h = 0;
        if (!gpu::readBackBuffer(device, argb, w, h) || x >= w || y >= h) return 0;
        return argb[size_t(y) * w + x];
    }

    void close() {
        if (device) device->Release();
        if (d3d) d3d->Release();
        if (window) os::destroyWindow(window);
        device = nullptr;
        d3d = nullptr;
        window = nullptr;
    }
};

// True when every channel of a and b differs by at most `tolerance`.
inline bool closeColour(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8) {
        int d = int((a >> shift) & 0xff) - int((b >> shift) & 0xff);
        if (d < -tolerance || d > tolerance) return false;
    }
    return true;
}

#define EXPECT_COLOUR_NEAR(actual, expected, tolerance)                                            \
    EXPECT_PRED2([](uint32_t got, uint32_t want) { return closeColour(got, want, tolerance); },    \
                 actual, expected)

inline int redOf(uint32_t rgb) {
    return static_cast<int>(rgb >> 16 & 0xff);
}
inline int greenOf(uint32_t rgb) {
    return static_cast<int>(rgb >> 8 & 0xff);
}
inline int blueOf(uint32_t rgb) {
    return static_cast<int>(rgb & 0xff);
}

constexpr UINT TEST_WIDTH = 160, TEST_HEIGHT = 120;

// One screen of TEST_WIDTH x TEST_HEIGHT for the whole test program, opened at
// the first call; its device is null when none can be had.
inline HeadlessDevice& testScreen() {
    static HeadlessDevice screen = [] {
        HeadlessDevice s;
        s.open("test", TEST_WIDTH, TEST_HEIGHT);
        return s;
    }();
    return screen;
}
inline IDirect3DDevice8* testDevice() {
    return testScreen().device;
}

// The back buffer after the frame (the scene is ended): pixel (x, y) from
// the top left, RGB only.
class Pixels {
  public:
    explicit Pixels(IDirect3DDevice8* device) {
        device->EndScene();
        gpu::readBackBuffer(device, argb_, width_, height_);
    }
    uint32_t at(UINT x, UINT y) const {
        return x < width_ && y < height_ ? argb_[y * width_ + x] & 0xffffff : 0xdeadbe;
    }
    // At a fraction of the width and height.
    uint32_t atFraction(float fx, float fy) const {
        return at(static_cast<UINT>(fx * width_), static_cast<UINT>(fy * height_));
    }
    UINT width() const { return width_; }
    UINT height() const { return height_; }

  private:
    std::vector<uint32_t> argb_;
    UINT width_ = 0, height_ = 0;
};
