// Key state by Windows virtual-key code.
#pragma once

namespace os {

// Held at the moment of the call; an unknown code is never held.
bool isVirtualKeyHeld(int virtualKey);
// The SDL scancode for a virtual-key code, or 0 when the table has none.
int scancodeForVirtualKey(int virtualKey);

} // namespace os
