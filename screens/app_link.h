// What the screens ask of the application, in one place. The application
// points these at its own operations when it is built (a test may put its
// own); an entry left empty does nothing.
#pragma once

#include "platform/gpu/d3d8.h"

struct AppLink {
    // Resets the device at the back-buffer size last set.
    HRESULT (*resetDevice)() = nullptr;
    // The back-buffer size of the next device reset.
    void (*setBackBufferSize)(UINT width, UINT height) = nullptr;
    // Stores the brightness byte and sets the gamma ramp.
    void (*setBrightness)(BYTE brightness) = nullptr;

    HRESULT reset() const { return resetDevice ? resetDevice() : E_FAIL; }
    void backBufferSize(UINT width, UINT height) const {
        if (setBackBufferSize) setBackBufferSize(width, height);
    }
    void brightness(BYTE value) const {
        if (setBrightness) setBrightness(value);
    }
};

extern AppLink appLink;
