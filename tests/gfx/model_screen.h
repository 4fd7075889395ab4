// A window and a windowed device with a depth buffer, for the model tests
// and benchmarks; SDL's offscreen driver is used when no display is named.
#pragma once

#include <cstdlib>

#include "platform/gpu/d3d8.h"
#include "platform/os/window.h"

// The three handles depend on one another: open gains the window, then the Direct3D object, then
// the device, and stops at the first failure. There is no destructor, so the owner must call
// close, also after open has returned false.
struct ModelScreen {
    HWND window = nullptr;
    IDirect3D8* d3d = nullptr;
    IDirect3DDevice8* device = nullptr;

    static D3DPRESENT_PARAMETERS parameters(HWND window, UINT width, UINT height) {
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

    bool open(const char* title, UINT width, UINT height) {
        // The driver has to be chosen before the window is created, since SDL reads the variable
        // when its video part starts. A driver or display already named by the user is left alone.
        if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY"))
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        window = os::createWindow(title, int(width), int(height), false);
        d3d = window ? Direct3DCreate8(D3D_SDK_VERSION) : nullptr;
        if (!d3d) return false;
        D3DPRESENT_PARAMETERS p = parameters(window, width, height);
        return d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                 D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device) == D3D_OK;
    }

    void close() {
        // Releases in the reverse order of open. Null checks and the resets below make a second
        // call harmless.
        if (device) device->Release();
        if (d3d) d3d->Release();
        if (window) os::destroyWindow(window);
        device = nullptr;
        d3d = nullptr;
        window = nullptr;
    }
};
