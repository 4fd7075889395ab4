// The system mouse in relative mode, read once per frame.
#pragma once

#include <cstdint>

#include "platform/wintypes.h"

namespace os {

// Motion in counts since the last read, then the buttons (0 left, 1 right,
// 2 middle, 3 and 4 the side buttons); a held button reads MOUSE_BUTTON_HELD.
struct MouseState {
    int32_t x = 0;
    int32_t y = 0;
    int32_t wheel = 0; // 120 per notch, positive away from the user
    uint8_t buttons[8] = {};
};
static_assert(sizeof(MouseState) == 20);

constexpr uint8_t MOUSE_BUTTON_HELD = 0x80;

// Takes the mouse for the window: the pointer is hidden and motion is counted
// instead of positioned (but for devices that give only positions). False
// without a window. Acquiring again is safe and drops the motion counted so
// far.
bool acquireMouse(HWND window);
void unacquireMouse();

// Zeroes the state, then fills it. While the mouse is not acquired or its
// window lacks the input focus, the read fails: no motion and no buttons.
bool readMouse(MouseState& state);

// Where a device that gives positions (a tablet, a remote desktop, a warped
// pointer) put the pointer by the time of the last read, in pixels of the
// picture, y down (outside it over the bars around it). False when it put
// it nowhere: then only the counts moved it.
bool pointedPlace(float& x, float& y);

} // namespace os
