// What platform code knows of the window; game code never includes this.
#pragma once

#include <SDL.h>

namespace os {

struct Window {
    SDL_Window* sdl = nullptr;
    bool fullScreen = false;
};

} // namespace os
