// The game's application object and the globals it shares with every subsystem.
#pragma once

#include <string>

#include "platform/gpu/d3d8.h"

class GameApp {
  public:
    IDirect3DDevice8* device = nullptr;
    HWND window = nullptr;
    float frameTime = 0;              // seconds since the previous frame
    D3DSURFACE_DESC backBufferDesc{}; // its width and height are the back-buffer size
    BYTE brightnessByte = 0;          // gamma factor 100..255
    BYTE soundVolumeByte = 0;         // sound-effect volume 50..100
    BYTE musicVolumeByte = 0;         // music volume 0..100; the stream plays at this x 0.01

    // The game's shut-down operation: nothing to do yet; answers 0.
    int shutdown() { return 0; }
};

extern GameApp gameApp;

// Factors from the virtual 1000 x 750 screen to back-buffer pixels.
extern float uiScaleX, uiScaleY;

// The working folder at start-up; the music player builds track paths from it.
extern std::string programFolder;
