// What the screens read and write of the world, in one place.
#pragma once

#include <cstdint>

// The world's score cut to an integer (the final score at game over).
int32_t worldScore();
// The start-of-game tip is not opened again.
void stopTipCountdown();
