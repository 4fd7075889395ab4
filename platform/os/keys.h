// Key state by Windows virtual-key code.
#pragma once

#include <cstdint>
#include <vector>

namespace os {

// The Windows virtual-key codes the game reads by name. Digits and letters
// are their own characters, '0'..'9' and 'A'..'Z'.
enum VirtualKey : int {
    VK_BACK = 8,
    VK_TAB = 9,
    VK_RETURN = 13,
    VK_SHIFT = 16,
    VK_CONTROL = 17,
    VK_ESCAPE = 27,
    VK_SPACE = 32,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    // The keypad's * + - /.
    VK_MULTIPLY = 106,
    VK_ADD = 107,
    VK_SUBTRACT = 109,
    VK_DIVIDE = 111,
    // The punctuation keys of a US layout.
    VK_OEM_1 = 186, // ; and :
    VK_OEM_PLUS = 187,
    VK_OEM_COMMA = 188,
    VK_OEM_MINUS = 189,
    VK_OEM_PERIOD = 190,
    VK_OEM_2 = 191, // / and ?
    VK_OEM_3 = 192, // ` and ~
    VK_OEM_4 = 219, // [ and {
    VK_OEM_5 = 220, // \ and |
    VK_OEM_6 = 221, // ] and }
    VK_OEM_7 = 222, // ' and "
};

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
