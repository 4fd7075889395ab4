// The game's application object and the globals it shares with every subsystem.
#pragma once

#include <string>

#include "app/app_context.h"

class GameApp : public AppContext {
  public:
    // The game's shut-down operation: nothing to do yet; answers 0.
    int shutdown() { return 0; }
};

extern GameApp gameApp;

// Factors from the virtual 1000 x 750 screen to back-buffer pixels.
extern float uiScaleX, uiScaleY;

// The working folder at start-up; the music player builds track paths from it.
extern std::string programFolder;
