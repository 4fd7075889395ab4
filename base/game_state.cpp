/*
 * Holds the mode, screen, mouse and timer globals; resetGameState repeats their initial values, so
 * the two sets must be changed together.
 */
#include "base/game_state.h"

int32_t menuActive = 0;
int32_t currentScreen = 0;
uint8_t gameInProgress = 0;
float inputCooldown = 0.3f;
os::MouseState mouseState{};
uint8_t mouseHeld = 0;
uint8_t mouseReleased = 0;
uint8_t mouseWasHeld = 0;
Timer gameTimers[GAME_TIMER_COUNT];
uint8_t renderSuspended = 0;

void resetGameState() {
    menuActive = 0;
    currentScreen = 0;
    gameInProgress = 0;
    inputCooldown = 0.3f;
    mouseState = {};
    mouseHeld = 0;
    mouseReleased = 0;
    mouseWasHeld = 0;
    for (Timer& timer : gameTimers)
        timer = Timer{};
    renderSuspended = 0;
}

void tickGameTimers(float dt) {
    for (Timer& timer : gameTimers)
        timer.tick(dt);
}

// Exact float equality works because Timer::tick copies period into remaining; a timer just armed
// also answers true.
bool reloadedThisFrame(GameTimer timer) {
    return gameTimers[timer].remaining == gameTimers[timer].period;
}

// With a period of 0.5 s this is true while remaining is above 0.375.
bool blinkHides() {
    const Timer& blink = gameTimers[HALF_SECOND_TIMER];
    return blink.remaining > 0.75f * blink.period;
}
