// Reading back what a device drew, for tests, benchmarks and screenshots; not
// part of the Direct3D shape.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gpu/d3d8.h"

namespace gpu {

// The back buffer as ARGB words, top row first; false when there is none or
// the device is not one of this platform's.
bool readBackBuffer(IDirect3DDevice8* device, std::vector<uint32_t>& argb, UINT& width,
                    UINT& height);
// What the last Present put into the window, the same way, read from the
// window's back buffer: while the device draws straight into the window,
// with what was drawn since.
bool readWindow(IDirect3DDevice8* device, std::vector<uint32_t>& argb, UINT& width, UINT& height);
// Waits until everything asked of the device so far is drawn and presented;
// false when the device is not one of this platform's.
bool finishFrame(IDirect3DDevice8* device);
// The GL renderer's name behind a device of this platform's; empty otherwise.
std::string rendererName(IDirect3DDevice8* device);

} // namespace gpu
