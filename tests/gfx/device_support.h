// A headless device shared by the drawing tests, small image files and
// reading pixels back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "platform/gpu/d3dx8.h"
#include "tests/support/headless_device.h"

constexpr UINT testWidth = 160, testHeight = 120;

// A headless window and device of that size made the application's, with
// the interface scale of that back buffer, open until the program ends;
// null when none can be had. Called once for each program.
inline IDirect3DDevice8* makeApplicationDevice(UINT width, UINT height) {
    static HeadlessDevice screen;
    screen.open("gfx", width, height);
    return screen.makeApplicationDevice();
}

// The application's device of testWidth x testHeight, made once for the
// test program.
inline IDirect3DDevice8* testDevice() {
    static IDirect3DDevice8* device = makeApplicationDevice(testWidth, testHeight);
    return device;
}

// Clears to black and resets every state to the device's defaults, with
// identity transforms: world coordinates -1..1 span the back buffer.
inline void beginTestFrame(IDirect3DDevice8* device) {
    D3DPRESENT_PARAMETERS params =
        HeadlessDevice::windowedParams(gameApp.window, testWidth, testHeight);
    device->Reset(&params);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    device->SetTransform(D3DTS_WORLD, &identity);
    device->SetTransform(D3DTS_VIEW, &identity);
    device->SetTransform(D3DTS_PROJECTION, &identity);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000, 1.0f, 0);
    device->BeginScene();
}

// The back buffer after the frame: pixel (x, y) from the top left, RGB only.
class Pixels {
  public:
    explicit Pixels(IDirect3DDevice8* device) {
        device->EndScene();
        device->readBackBuffer(argb_, width_, height_);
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

inline int redOf(uint32_t rgb) {
    return static_cast<int>(rgb >> 16 & 0xff);
}
inline int greenOf(uint32_t rgb) {
    return static_cast<int>(rgb >> 8 & 0xff);
}
inline int blueOf(uint32_t rgb) {
    return static_cast<int>(rgb & 0xff);
}

// Uncompressed 32-bit targa, top row first, ARGB pixels.
inline void makeParentFolder(const std::string& path) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent);
}

inline void writeTga(const std::string& path, int width, int height,
                     const std::vector<uint32_t>& argb) {
    makeParentFolder(path);
    std::string b(18, '\0');
    b[2] = 2;
    b[12] = static_cast<char>(width & 0xff);
    b[13] = static_cast<char>(width >> 8);
    b[14] = static_cast<char>(height & 0xff);
    b[15] = static_cast<char>(height >> 8);
    b[16] = 32;
    b[17] = 0x28; // top-left origin, 8 alpha bits
    for (uint32_t p : argb)
        for (int shift : {0, 8, 16, 24})
            b.push_back(static_cast<char>(p >> shift & 0xff));
    std::ofstream(path, std::ios::binary) << b;
}

// Uncompressed 24-bit bitmap, ARGB pixels top row first (alpha dropped).
inline void writeBmp(const std::string& path, int width, int height,
                     const std::vector<uint32_t>& argb) {
    makeParentFolder(path);
    int stride = (width * 3 + 3) / 4 * 4;
    auto put32 = [](std::string& b, uint32_t v) {
        for (int shift : {0, 8, 16, 24})
            b.push_back(static_cast<char>(v >> shift & 0xff));
    };
    std::string b = "BM";
    put32(b, static_cast<uint32_t>(54 + stride * height));
    put32(b, 0);
    put32(b, 54);
    put32(b, 40);
    put32(b, static_cast<uint32_t>(width));
    put32(b, static_cast<uint32_t>(height));
    put32(b, 1 | 24 << 16); // planes, bits
    for (int i = 0; i < 6; ++i)
        put32(b, i == 2 || i == 3 ? 2835 : 0);
    for (int row = height - 1; row >= 0; --row) {
        size_t start = b.size();
        for (int x = 0; x < width; ++x) {
            uint32_t p = argb[static_cast<size_t>(row * width + x)];
            for (int shift : {0, 8, 16})
                b.push_back(static_cast<char>(p >> shift & 0xff));
        }
        b.resize(start + static_cast<size_t>(stride), '\0');
    }
    std::ofstream(path, std::ios::binary) << b;
}

// A one-colour image of 4 x 4 texels.
inline std::vector<uint32_t> solid(uint32_t argb) {
    return std::vector<uint32_t>(16, argb);
}
