// What every layer below the application reads of it: the device, the
// window, the frame time, the back-buffer size, the volume and brightness
// bytes and the window's title; beside it the interface scale and the
// folders. GameApp derives from AppContext and binds itself as the one
// context, so the layers below reach these as appContext().device and so on.
//
// How the game's code gets the device: an operation that is handed a device
// (Model::draw(device), BitmapFont::create(..., device), ...) uses that one and
// hands it on to everything it calls; an operation without a device parameter
// (Mesh::load, Mesh::render, TexturedQuad::init, loadLightsFile, ...) reads
// appContext().device once, at its top, and hands it on. Nothing below an
// operation reads appContext().device again, so a drawing never mixes two devices.
#pragma once

#include <string>

#include "platform/gpu/d3d8.h"

struct AppContext {
    IDirect3DDevice8* device = nullptr;
    HWND window = nullptr;
    float frameTime = 0;                // seconds since the previous frame
    D3DSURFACE_DESC backBufferDesc{};   // its width and height are the back-buffer size
    BYTE brightnessByte = 0;            // gamma factor 100..255
    BYTE soundVolumeByte = 0;           // sound-effect volume 50..100
    BYTE musicVolumeByte = 0;           // music volume 0..100; the stream plays at this x 0.01
    const char* windowTitle = "Tobrik"; // also the title of the game's message boxes
};

// The application's context. Until the application binds its own (and in
// programs without one) it is a context of its own with every field at its
// default.
AppContext& appContext();
void bindAppContext(AppContext& context);

// Factors from the virtual 1000 x 750 screen to back-buffer pixels.
extern float uiScaleX, uiScaleY;

// The working folder at start-up; the music player builds track paths from it.
extern std::string programFolder;

// The picture behind the loading bar.
extern std::string loadingPicture;
