// What platform code knows of the window; game code never includes this.
#pragma once

#include <SDL.h>

namespace os {

struct Window {
    SDL_Window* sdl = nullptr;
    bool fullScreen = false;
    // Where the window was before it went full screen.
    int windowedX = 0, windowedY = 0, windowedWidth = 0, windowedHeight = 0;
    // Shows the window's last picture again; called by pumpMessages, after
    // the events it drained, when one of them said the window was uncovered.
    void (*showAgain)(void* context) = nullptr;
    void* showAgainContext = nullptr;
};

} // namespace os
