#include "screens/world_link.h"

#if __has_include("world/world.h")
#include "world/world.h"

int32_t worldScore() {
    return static_cast<int32_t>(world.score);
}

void stopTipCountdown() {
    world.tipCountdown = 0;
}
#else
// The world is not in this build yet: there is no score and no tip countdown.
int32_t worldScore() {
    return 0;
}

void stopTipCountdown() {}
#endif
