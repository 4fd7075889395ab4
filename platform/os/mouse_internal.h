// What the message pump and the graphics layer tell the mouse; game code
// never includes this.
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

// Where the picture of pictureWidth x pictureHeight is shown: the rectangle
// it covers in the window, in window pixels, y down. Until told, the picture
// covers the window at its own size from the top left corner.
void setPicturePlace(int x, int y, int width, int height, int pictureWidth, int pictureHeight);
struct PicturePlace {
    int x = 0, y = 0, width = 0, height = 0, pictureWidth = 0, pictureHeight = 0;
};
PicturePlace picturePlace();

// The pointer stands on window pixel (x, y), moved there by a device that
// gives positions, or one that gives counts (which came as motion events).
void mouseSawPointer(int x, int y, bool givesPositions);

// A pointer motion the X server told of a window (XInput 2).
struct PointerMotion {
    unsigned long window = 0;
    int x = 0, y = 0;
    bool givesPositions = false; // the device that moved it is a tablet or the like
};
bool readX11PointerMotion(const SDL_Event& e, PointerMotion& out);
// The X window of an SDL window; 0 where it is none.
unsigned long x11WindowOf(SDL_Window* window);
// What devices give is asked again.
void forgetX11Devices();

} // namespace os
