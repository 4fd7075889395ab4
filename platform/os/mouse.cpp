#include "platform/os/mouse.h"

#include "platform/os/mouse_internal.h"
#include "platform/os/window_internal.h"

namespace os {

namespace {

constexpr int WHEEL_COUNTS_PER_NOTCH = 120;

// Motion, wheel, buttons and focus are kept from the events the message pump
// sees, so that events pushed by a test move and click as a player's mouse does.
HWND acquiredWindow = nullptr;
bool windowHasFocus = false;
int motionX = 0, motionY = 0;
int wheelCounts = 0;
Uint32 heldButtons = 0;
// Buttons pressed since the last read: a click whose press and release come
// between two reads (a tap on a touch pad) still reads as held once.
Uint32 pressedSinceRead = 0;

void dropCountedMotion() {
    motionX = motionY = 0;
    wheelCounts = 0;
    pressedSinceRead = 0;
}

} // namespace

bool acquireMouse(HWND window) {
    if (!window) return false;
    // Taken again for the same window (every device restore), the focus and
    // buttons the events told stay; a new window starts from what SDL knows.
    if (window != acquiredWindow) {
        windowHasFocus = (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_INPUT_FOCUS) != 0;
        heldButtons = SDL_GetMouseState(nullptr, nullptr);
    }
    acquiredWindow = window;
    // Where relative mode is not offered (headless drivers), motion events
    // still count; only the pointer stays free.
    SDL_SetRelativeMouseMode(SDL_TRUE);
    dropCountedMotion();
    return true;
}

void unacquireMouse() {
    if (!acquiredWindow) return;
    SDL_SetRelativeMouseMode(SDL_FALSE);
    acquiredWindow = nullptr;
}

void mouseWindowDestroyed(HWND window) {
    if (window && window == acquiredWindow) unacquireMouse();
}

void mouseSawEvent(const SDL_Event& e) {
    if (!acquiredWindow) return;
    if (e.type == SDL_MOUSEWHEEL) {
        int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        wheelCounts += notches * WHEEL_COUNTS_PER_NOTCH;
    } else if (e.type == SDL_MOUSEMOTION) {
        motionX += e.motion.xrel;
        motionY += e.motion.yrel;
    } else if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button < 32) {
        heldButtons |= SDL_BUTTON(e.button.button);
        pressedSinceRead |= SDL_BUTTON(e.button.button);
    } else if (e.type == SDL_MOUSEBUTTONUP && e.button.button < 32) {
        heldButtons &= ~SDL_BUTTON(e.button.button);
    } else if (e.type == SDL_WINDOWEVENT) {
        // The pointer is given back while another window has the focus.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            SDL_SetRelativeMouseMode(SDL_FALSE);
            windowHasFocus = false;
            heldButtons = 0;
        }
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            SDL_SetRelativeMouseMode(SDL_TRUE);
            windowHasFocus = true;
            dropCountedMotion();
        }
    }
}

void fillMouseState(MouseState& state, int dx, int dy, int wheel, Uint32 buttonMask) {
    state = MouseState{};
    state.x = dx;
    state.y = dy;
    state.wheel = wheel;
    const int order[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE, SDL_BUTTON_X1,
                         SDL_BUTTON_X2};
    for (int i = 0; i < 5; ++i)
        if (buttonMask & SDL_BUTTON(order[i])) state.buttons[i] = MOUSE_BUTTON_HELD;
}

bool readMouse(MouseState& state) {
    state = MouseState{};
    if (!acquiredWindow) return false;
    int dx = motionX, dy = motionY, wheel = wheelCounts;
    Uint32 buttons = heldButtons | pressedSinceRead;
    dropCountedMotion();
    if (!windowHasFocus) return false;
    fillMouseState(state, dx, dy, wheel, buttons);
    return true;
}

} // namespace os
