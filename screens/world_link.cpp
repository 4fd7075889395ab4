/*
 * Both functions work directly on the global world, and the cast rounds the score toward zero.
 */
#include "screens/world_link.h"

#include "world/world.h"

int32_t worldScore() {
    return static_cast<int32_t>(world.score);
}

void stopTipCountdown() {
    world.tipCountdown = 0;
}
