// What the message pump tells the mouse; game code never includes this.
#pragma once

#include <SDL.h>

#include "platform/os/mouse.h"

namespace os {

// Wheel turns and focus changes of the acquired window.
void mouseSawEvent(const SDL_Event& e);
// The window goes away: a mouse acquired for it is released.
void mouseWindowDestroyed(HWND window);
// The state for SDL's relative motion, wheel counts and button mask.
void fillMouseState(MouseState& state, int dx, int dy, int wheel, Uint32 buttonMask);

} // namespace os
