// What every subsystem reads of the application: the device, the window, the
// frame time, the back-buffer size and the volume and brightness bytes.
// GameApp derives from it, so these are reached as gameApp.device and so on.
//
// How the game's code gets the device: an operation that is handed a device
// (Model::draw(device), BitmapFont::create(..., device), ...) uses that one and
// hands it on to everything it calls; an operation without a device parameter
// (Mesh::load, Mesh::render, TexturedQuad::init, loadLightsFile, ...) reads
// gameApp.device once, at its top, and hands it on. Nothing below an
// operation reads gameApp.device again, so a drawing never mixes two devices.
#pragma once

#include "platform/gpu/d3d8.h"

struct AppContext {
    IDirect3DDevice8* device = nullptr;
    HWND window = nullptr;
    float frameTime = 0;              // seconds since the previous frame
    D3DSURFACE_DESC backBufferDesc{}; // its width and height are the back-buffer size
    BYTE brightnessByte = 0;          // gamma factor 100..255
    BYTE soundVolumeByte = 0;         // sound-effect volume 50..100
    BYTE musicVolumeByte = 0;         // music volume 0..100; the stream plays at this x 0.01
};
