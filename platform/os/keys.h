// Key state by Windows virtual-key code.
#pragma once

#include <cstdint>

namespace os {

// The physical keys (SDL scancodes, US layout) behind a virtual-key code:
// two for Enter, Shift and Ctrl, which exist twice; 0 where there is none.
struct KeyScancodes {
    int first = 0;
    int second = 0;
};

KeyScancodes scancodesForVirtualKey(int virtualKey);

// Held at the moment of the call (as of the last message pump); an unknown
// code is never held.
bool isVirtualKeyHeld(int virtualKey);
// Tests only: holds a virtual key (0..255) as if pressed, or lets it go,
// whatever the keyboard says.
void injectKeyState(int virtualKey, bool held);
// The same test on a keyboard state of one byte per scancode (nonzero = down).
bool isVirtualKeyHeldIn(const uint8_t* state, int count, int virtualKey);

} // namespace os
