// A window and a windowed device with a depth buffer for the tests and
// benchmarks; SDL's offscreen driver is used when no display is named.
#pragma once

#include <cstdlib>

#include "app/game_app.h"
#include "platform/gpu/d3d8.h"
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
        D3DPRESENT_PARAMETERS p = windowedParams(window, width, height);
        if (d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                              D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device) == D3D_OK)
            return true;
        device = nullptr;
        return false;
    }

    // Makes this the application's device and window, with the interface
    // scale of its back buffer. The device is null when open() failed.
    IDirect3DDevice8* makeApplicationDevice() const {
        gameApp.device = device;
        gameApp.window = window;
        gameApp.backBufferDesc.Width = width;
        gameApp.backBufferDesc.Height = height;
        uiScaleX = width * 0.001f;
        uiScaleY = height * 0.0013333333f;
        return device;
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
