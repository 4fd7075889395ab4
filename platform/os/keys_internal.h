// What the message pump tells the key state; game code never includes this.
#pragma once

#include <SDL.h>

namespace os {

// A message pump begins: the taps and presses of the one before are dropped.
void keysNewPump();
// A key went down or up.
void keySawEvent(const SDL_Event& e);
// Every key up (the window went away).
void releaseAllKeys();

} // namespace os
