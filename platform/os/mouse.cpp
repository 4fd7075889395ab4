#include "platform/os/mouse.h"

#include "platform/os/mouse_internal.h"
#include "platform/os/window_internal.h"

namespace os {

namespace {

constexpr int WHEEL_COUNTS_PER_NOTCH = 120;

// Motion, wheel, buttons and focus are kept from the events the message pump
// sees, so that events pushed by a test move and click as a player's mouse does.
HWND acquiredWindow = nullptr;
unsigned long acquiredX11Window = 0;
bool windowHasFocus = false;
int motionX = 0, motionY = 0;
int wheelCounts = 0;
Uint32 heldButtons = 0;
// Buttons pressed since the last read: a click whose press and release come
// between two reads (a tap on a touch pad) still reads as held once.
Uint32 pressedSinceRead = 0;

// The pointer's place as the window system tells it, and the counts that
// came since: a device that gives counts sends both for one motion.
bool pointerKnown = false;
int pointerX = 0, pointerY = 0;
int countsSincePointerX = 0, countsSincePointerY = 0;
// Where a device that gives positions put the pointer since the last read,
// and the counts that came with it, which are no motion.
bool pointedSinceRead = false;
int pointedX = 0, pointedY = 0;
int placeCountsX = 0, placeCountsY = 0;
// The place the last read saw, in pixels of the picture.
bool pointedAtRead = false;
float pointedPictureX = 0, pointedPictureY = 0;

PicturePlace place;

// What one read takes; the pointer's place stays known.
void dropReadMotion() {
    motionX = motionY = 0;
    wheelCounts = 0;
    pressedSinceRead = 0;
    countsSincePointerX = countsSincePointerY = 0;
    pointedSinceRead = false;
    placeCountsX = placeCountsY = 0;
}

void dropCountedMotion() {
    dropReadMotion();
    pointerKnown = false;
}

// Pointer positions reach the mouse while its window has the focus. Where
// SDL warps the pointer itself to count motion, the positions are its own.
void tellPointerPositions(bool on) {
    bool sdlWarps = SDL_GetHintBoolean(SDL_HINT_MOUSE_RELATIVE_MODE_WARP, SDL_FALSE);
    SDL_EventState(SDL_SYSWMEVENT, on && !sdlWarps ? SDL_ENABLE : SDL_DISABLE);
}

// The X server's part of an event is there only while the event is sent,
// and the motion and the pointer's place are paired in the order they come.
int watchPointer(void*, SDL_Event* e) {
    if (!acquiredWindow) return 0;
    if (e->type == SDL_MOUSEMOTION) {
        countsSincePointerX += e->motion.xrel;
        countsSincePointerY += e->motion.yrel;
    }
    PointerMotion motion;
    if (readX11PointerMotion(*e, motion) &&
        (acquiredX11Window == 0 || motion.window == acquiredX11Window))
        mouseSawPointer(motion.x, motion.y, motion.givesPositions);
    return 0;
}

} // namespace

bool acquireMouse(HWND window) {
    if (!window) return false;
    // Taken again for the same window (every device restore), the focus and
    // buttons the events told stay; a new window starts from what SDL knows.
    if (window != acquiredWindow) {
        windowHasFocus = (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_INPUT_FOCUS) != 0;
        heldButtons = SDL_GetMouseState(nullptr, nullptr);
        acquiredX11Window = x11WindowOf(window->sdl);
        SDL_DelEventWatch(watchPointer, nullptr);
        SDL_AddEventWatch(watchPointer, nullptr);
    }
    acquiredWindow = window;
    // Where relative mode is not offered (headless drivers), motion events
    // still count; only the pointer stays free.
    SDL_SetRelativeMouseMode(SDL_TRUE);
    tellPointerPositions(windowHasFocus);
    forgetX11Devices();
    dropCountedMotion();
    return true;
}

void unacquireMouse() {
    if (!acquiredWindow) return;
    SDL_SetRelativeMouseMode(SDL_FALSE);
    tellPointerPositions(false);
    SDL_DelEventWatch(watchPointer, nullptr);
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
            tellPointerPositions(false);
            windowHasFocus = false;
            heldButtons = 0;
        }
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            SDL_SetRelativeMouseMode(SDL_TRUE);
            tellPointerPositions(true);
            windowHasFocus = true;
            dropCountedMotion();
        }
    }
}

// A device that gives counts moves the pointer and sends the counts; one
// that gives positions sends none (a warped pointer), counts that equal the
// new place rather than the way to it (positions sent as counts, as remote
// desktops do), or counts SDL made of its positions (a tablet).
void mouseSawPointer(int x, int y, bool givesPositions) {
    if (!acquiredWindow || !windowHasFocus) return;
    int cx = countsSincePointerX, cy = countsSincePointerY;
    bool counted = cx != 0 || cy != 0;
    bool moved = !pointerKnown || x != pointerX || y != pointerY;
    bool countsAreThePlace = counted && cx == x && cy == y &&
                             (!pointerKnown || x - pointerX != cx || y - pointerY != cy);
    if (givesPositions || (!counted && moved) || countsAreThePlace) {
        pointedSinceRead = true;
        pointedX = x;
        pointedY = y;
        placeCountsX += cx;
        placeCountsY += cy;
    }
    pointerKnown = true;
    pointerX = x;
    pointerY = y;
    countsSincePointerX = countsSincePointerY = 0;
}

void setPicturePlace(int x, int y, int width, int height, int pictureWidth, int pictureHeight) {
    place = {x, y, width, height, pictureWidth, pictureHeight};
}

PicturePlace picturePlace() {
    return place;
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
    pointedAtRead = false;
    if (!acquiredWindow) return false;
    int dx = motionX - placeCountsX, dy = motionY - placeCountsY, wheel = wheelCounts;
    Uint32 buttons = heldButtons | pressedSinceRead;
    bool pointed = pointedSinceRead;
    float px = float(pointedX - place.x), py = float(pointedY - place.y);
    if (place.width > 0 && place.height > 0) {
        px = px * float(place.pictureWidth) / float(place.width);
        py = py * float(place.pictureHeight) / float(place.height);
    }
    dropReadMotion();
    if (!windowHasFocus) return false;
    fillMouseState(state, dx, dy, wheel, buttons);
    pointedAtRead = pointed;
    pointedPictureX = px;
    pointedPictureY = py;
    return true;
}

bool pointedPlace(float& x, float& y) {
    x = pointedPictureX;
    y = pointedPictureY;
    return pointedAtRead;
}

} // namespace os
