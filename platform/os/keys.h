// Key state by Windows virtual-key code.
#pragma once

#include <cstdint>
#include <vector>

namespace os {

// The physical keys (SDL scancodes, US layout) behind a virtual-key code:
// two for Enter, Shift and Ctrl, which exist twice; 0 where there is none.
struct KeyScancodes {
    int first = 0;
    int second = 0;
};

KeyScancodes scancodesForVirtualKey(int virtualKey);

// Held at the moment of the call (as of the last message pump), or pressed
// during that pump: a tap whose press and release come between two frames
// reads as held until the next pump. An unknown code is never held.
bool isVirtualKeyHeld(int virtualKey);
// Tests only: holds a virtual key (0..255) as if pressed, or lets it go,
// whatever the keyboard says.
void injectKeyState(int virtualKey, bool held);

// A key that went down (not the keyboard's own repeats), with Shift as it
// was held then.
struct KeyPress {
    int virtualKey = 0;
    bool shift = false;
};
// The presses of the last message pump, in order; each is given out once,
// and those nobody took are dropped by the next pump.
std::vector<KeyPress> takeKeyPresses();
// Tests only: a press as if the last pump had brought it.
void injectKeyPress(int virtualKey, bool shift = false);
// The same test on a keyboard state of one byte per scancode (nonzero = down).
bool isVirtualKeyHeldIn(const uint8_t* state, int count, int virtualKey);

} // namespace os
