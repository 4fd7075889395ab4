// The game-state globals that the frame, the world and the screens share.
#pragma once

#include <cstdint>

#include "base/types.h"
#include "platform/os/mouse.h"

constexpr int GAME_TIMER_COUNT = 20;

extern int32_t menuActive;        // game mode: 0 play, 1 interface
extern int32_t currentScreen;     // screen updated and drawn in interface mode
extern uint8_t gameInProgress;    // a game can be continued from the main menu
extern float inputCooldown;       // seconds until the next key or click action is taken
extern os::MouseState mouseState; // this frame's relative motion and buttons
extern uint8_t mouseHeld;         // left button down in this frame
extern uint8_t mouseReleased;     // left button went up in this frame (interface mode)
extern uint8_t mouseWasHeld;      // mouseHeld of the previous frame
extern Timer gameTimers[GAME_TIMER_COUNT];
extern uint8_t renderSuspended; // while set, nothing is drawn

// Advances all twenty shared timers, index 0 first, as a play frame does.
void tickGameTimers(float dt);

// Puts every global above back to its value at program start (tests use it
// between cases).
void resetGameState();
